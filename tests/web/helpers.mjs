// What the browser tests of the page share: the static server as tools/web.sh runs it, the
// browser (Debian's Chromium, or Firefox ESR with KELMO_BROWSER=firefox) started on a
// profile of its own, the native player that makes the test worlds and the reference
// pictures, and the canvas compared pixel for pixel with those pictures.
//
// Settings (environment): KELMO_WEB_SITE (default build/web), KELMO_NATIVE_BUILD, the
// native build whose kelmo and kelmo-world make the reference pictures and the test worlds
// (default build/debug), KELMO_BROWSER (chromium or firefox), KELMO_CHROMIUM and
// KELMO_FIREFOX (default: the browser found on PATH).
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = path.resolve(root, process.env.KELMO_WEB_SITE || 'build/web');
export const nativeBuild = path.resolve(root, process.env.KELMO_NATIVE_BUILD || 'build/debug');
export const timeout = 20000;
export const engine = process.env.KELMO_BROWSER === 'firefox' ? 'firefox' : 'chromium';
// The sidebar's rectangle, the part of a game screen that moves only with the game's state.
export const sidebar = [480, 0, 640, 350];
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The skip reason of a case that reads what only Chromium tells (task times, installability,
// its own protocol), or false in Chromium.
export const chromiumOnly = (why) => engine === 'firefox' && why;

// The browser's program: KELMO_CHROMIUM or KELMO_FIREFOX, else the first found on PATH.
export function findBrowser() {
  const chosen = engine === 'firefox' ? process.env.KELMO_FIREFOX : process.env.KELMO_CHROMIUM;
  if (chosen) return chosen;
  const names = engine === 'firefox' ? ['firefox-esr', 'firefox'] : ['chromium', 'chromium-browser'];
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error(`no ${names[0]} on PATH`);
}

// The server on `port` (0: a free one), printing each request it is asked: resolves to
// {server, origin, port, requests}, where `requests` fills with the paths asked; rejects
// when the server ends, or has not printed its address within the tests' timeout.
export function serve(folder, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'tools/web_server.py'), '--log', '--port', String(port), folder],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    const requests = [];
    let started = false;
    const giveUp = setTimeout(() => {
      server.kill();
      reject(new Error(`the server on port ${port} printed no address within ${timeout} ms`));
    }, timeout);
    server.on('error', (e) => {
      clearTimeout(giveUp);
      reject(e);
    });
    server.on('exit', (code) => {
      clearTimeout(giveUp);
      if (!started) reject(new Error(`the server on port ${port} ended with status ${code} before serving`));
    });
    server.stdout.setEncoding('utf8');
    let pending = '';
    server.stdout.on('data', (text) => {
      pending += text;
      const lines = pending.split('\n');
      pending = lines.pop();
      for (const line of lines) {
        const found = /http:\/\/([\d.]+):(\d+)\//.exec(line);
        if (found && !started) {
          started = true;
          clearTimeout(giveUp);
          resolve({server, origin: found[0].slice(0, -1), port: Number(found[2]), requests});
        }
        const asked = /^request GET (\S+)/.exec(line);
        if (asked) requests.push(asked[1]);
      }
    });
  });
}

export function stop(server) {
  return new Promise((resolve) => {
    if (server.exitCode !== null) return resolve();
    server.once('exit', resolve);
    server.kill();
  });
}

// The browser on `profile`.
export function launchBrowser(profile) {
  if (engine === 'firefox') {
    return puppeteer.launch({browser: 'firefox', executablePath: findBrowser(), headless: true, userDataDir: profile,
                             defaultViewport: null});
  }
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: findBrowser(), headless: false, args, userDataDir: profile,
                           defaultViewport: null});
}

// The browser on `profile`, and a page of it whose downloads go to folder `downloads`
// (none when it is not given).
export async function openBrowser(profile, downloads) {
  const browser = await launchBrowser(profile);
  if (engine === 'firefox') {
    const context = downloads
      ? await browser.createBrowserContext({downloadBehavior: {policy: 'allow', downloadPath: downloads}})
      : browser.defaultBrowserContext();
    return {browser, page: await context.newPage()};
  }
  // The default profile, not a private one: only there can the page be installed.
  if (downloads) {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  }
  return {browser, page: (await browser.pages())[0] || (await browser.newPage())};
}

// Test worlds in `folder`: the demo, the garden compiled from its source, and a damaged
// world (the demo cut short inside its first board).
export function makeWorlds(folder) {
  fs.mkdirSync(folder);
  fs.copyFileSync(path.join(nativeBuild, 'demo.zzt'), path.join(folder, 'demo.zzt'));
  compileWorld(path.join(here, 'worlds/garden.kwt'), path.join(folder, 'garden.zzt'));
  fs.writeFileSync(path.join(folder, 'broken.zzt'), fs.readFileSync(path.join(folder, 'demo.zzt')).subarray(0, 700));
}

export function compileWorld(source, target) {
  execFileSync(path.join(nativeBuild, 'tools/world/kelmo-world'), ['compile', source, target]);
}

// Runs the native automation mode on a folder holding `worldFiles` (paths) with `script`,
// whose '@' stands for the folder `refs` the pictures go to. `world`, loaded before the
// title, is a name among `worldFiles` or a path of its own (a world the selector's folder
// does not hold, as the page's ?world= plays one).
export function runNative(work, worldFiles, script, refs, world) {
  const dir = fs.mkdtempSync(path.join(work, 'dir-'));
  for (const f of worldFiles) fs.copyFileSync(f, path.join(dir, path.basename(f)));
  const scriptPath = path.join(dir, 'script.txt');
  fs.writeFileSync(scriptPath, script.map((line) => line.replace('@', refs + '/')).join('\n') + '\n');
  const args = ['--headless', '--seed', '1', '--dir', dir, '--script', scriptPath];
  if (world) args.push(path.isAbsolute(world) ? world : path.join(dir, world));
  execFileSync(path.join(nativeBuild, 'kelmo'), args);
}

// The player's cell (1-based column and row) in an automation `screen` file.
export function playerCell(file) {
  const rows = fs.readFileSync(file, 'utf8').split('\n').slice(0, 25);
  for (let r = 0; r < rows.length; ++r) {
    const c = Array.from(rows[r]).indexOf('\u263b');
    if (c >= 0 && c < 60) return {column: c + 1, row: r + 1};
  }
  throw new Error('no player in ' + file);
}

// Times at which pictures went onto the canvas (ms since navigation); for
// page.evaluateOnNewDocument.
export function recordPuts() {
  window.kelmoPuts = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.kelmoPuts.push(performance.now());
    return put.apply(this, args);
  };
}

// Reads the reference pictures (PNG files of folder `refs`) into the page, with
// kelmoDecodePng(base64): the pixels of a PNG file; kelmoDiff(name, x0, y0, x1, y1): the
// pixels of the canvas that differ from one inside a rectangle (-1 when the sizes differ);
// kelmoCell(name, from, at): whether the canvas shows at cell `at` what the picture shows
// at cell `from`; and kelmoFind(name, from, row): the column of `row` that shows it, or 0.
// They come from here, not from the server, so that they load with the server stopped too.
export async function loadReferences(page, refs, names) {
  const pictures = names.map((name) => [name, fs.readFileSync(path.join(refs, name)).toString('base64')]);
  await page.evaluate(async (pictures) => {
    // The pixels of a PNG file given in base64.
    window.kelmoDecodePng = async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    window.kelmoRefs = window.kelmoRefs || {};
    for (const [name, data] of pictures) window.kelmoRefs[name] = await window.kelmoDecodePng(data);
    const shown = () => {
      const canvas = document.getElementById('screen');
      return canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    };
    window.kelmoDiff = (name, x0 = 0, y0 = 0, x1 = 640, y1 = 350) => {
      const ref = window.kelmoRefs[name];
      const got = shown();
      if (got.width !== ref.width || got.height !== ref.height) return -1;
      let differ = 0;
      for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
          const i = (y * ref.width + x) * 4;
          if (got.data[i] !== ref.data[i] || got.data[i + 1] !== ref.data[i + 1] || got.data[i + 2] !== ref.data[i + 2])
            ++differ;
        }
      }
      return differ;
    };
    window.kelmoCell = (name, from, at) => {
      const ref = window.kelmoRefs[name];
      const got = shown().data;
      for (let y = 0; y < 14; ++y) {
        for (let x = 0; x < 8; ++x) {
          const a = (((at.row - 1) * 14 + y) * 640 + (at.column - 1) * 8 + x) * 4;
          const b = (((from.row - 1) * 14 + y) * 640 + (from.column - 1) * 8 + x) * 4;
          for (let k = 0; k < 3; ++k) if (got[a + k] !== ref.data[b + k]) return false;
        }
      }
      return true;
    };
    window.kelmoFind = (name, from, row) => {
      for (let column = 1; column <= 60; ++column) if (window.kelmoCell(name, from, {column, row})) return column;
      return 0;
    };
  }, pictures);
}

// Waits until the canvas shows reference `name` (in `region`); fails with the number of
// pixels still different.
export async function waitForPicture(page, name, region = []) {
  try {
    await page.waitForFunction((name, region) => window.kelmoDiff && window.kelmoDiff(name, ...region) === 0,
                               {timeout, polling: 20}, name, region);
  } catch (e) {
    const differ = await page.evaluate((name, region) => window.kelmoDiff && window.kelmoDiff(name, ...region),
                                       name, region);
    assert.fail(`the canvas does not show ${name}: ${differ} pixels differ`);
  }
}

// Waits until `test` (run in the page with `args`) holds.
export async function waitInPage(page, test, ...args) {
  await page.waitForFunction(test, {timeout, polling: 20}, ...args);
}

// Whether the player still runs `ms` milliseconds from now and shows what it showed.
export async function staysStill(page, ms) {
  const before = await page.evaluate(() => document.getElementById('screen').toDataURL());
  await sleep(ms);
  return page.evaluate((before) => document.getElementById('ended').hidden &&
                                   document.getElementById('screen').toDataURL() === before, before);
}

// The files the page downloads go to `folder`; waits for the next one whose name matches.
export async function nextDownload(folder, pattern) {
  const deadline = Date.now() + timeout;
  for (;;) {
    // Firefox makes the file empty at the start of a download and fills it from NAME.part,
    // so a file counts once it is not empty, has no part left and no longer grows.
    const names = fs.readdirSync(folder);
    const found = names.filter((f) => pattern.test(f) && !/\.(crdownload|part)$/.test(f) &&
                                      !names.includes(f + '.part') && !names.includes(f + '.crdownload'));
    if (found.length) {
      const file = path.join(folder, found[0]);
      const data = fs.readFileSync(file);
      await new Promise((r) => setTimeout(r, 50));
      if (data.length > 0 && fs.statSync(file).size === data.length && !fs.existsSync(file + '.part')) {
        fs.rmSync(file);
        return {name: found[0], data};
      }
    }
    assert.ok(Date.now() < deadline, 'nothing matching ' + pattern + ' was downloaded');
    await new Promise((r) => setTimeout(r, 50));
  }
}

export async function tap(page, key) {
  await page.keyboard.press(key, {delay: 30});
}

// The main thread's busy share of the next `seconds`, from Chromium's task durations.
export async function busyShare(page, seconds) {
  const before = await page.metrics();
  const start = Date.now();
  await sleep(seconds * 1000);
  const end = await page.metrics();
  return (end.TaskDuration - before.TaskDuration) / ((Date.now() - start) / 1000);
}

export function statusText(page) {
  return page.$eval('#status', (e) => e.textContent);
}
