// What the browser tests of the page share: the static server as tools/web.sh runs it,
// the browser (Debian's Chromium, or Firefox ESR with KELMO_BROWSER=firefox) started on a
// profile of its own, and the canvas compared pixel for pixel with the automation mode's
// pictures.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const timeout = 20000;
export const engine = process.env.KELMO_BROWSER === 'firefox' ? 'firefox' : 'chromium';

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
// {server, origin, port, requests}, where `requests` fills with the paths asked.
export function serve(root, folder, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'tools/web_server.py'), '--log', '--port', String(port), folder],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    const requests = [];
    let started = false;
    server.on('error', reject);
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

// The browser on `profile`, and a page of it whose downloads go to folder `downloads`.
export async function openBrowser(profile, downloads) {
  if (engine === 'firefox') {
    const browser = await puppeteer.launch({browser: 'firefox', executablePath: findBrowser(), headless: true,
                                            userDataDir: profile, defaultViewport: null});
    const context = await browser.createBrowserContext({downloadBehavior: {policy: 'allow', downloadPath: downloads}});
    return {browser, page: await context.newPage()};
  }
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: findBrowser(), headless: false, args, userDataDir: profile,
                                          defaultViewport: null});
  // The default profile, not a private one: only there can the page be installed.
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  return {browser, page: (await browser.pages())[0] || (await browser.newPage())};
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
// kelmoDiff(name): the number of canvas pixels that differ from one. They come from here,
// not from the server, so that they load with the server stopped too.
export async function loadReferences(page, refs, names) {
  const pictures = names.map((name) => [name, fs.readFileSync(path.join(refs, name)).toString('base64')]);
  await page.evaluate(async (pictures) => {
    window.kelmoRefs = window.kelmoRefs || {};
    for (const [name, data] of pictures) {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      window.kelmoRefs[name] = g.getImageData(0, 0, c.width, c.height);
    }
    window.kelmoDiff = (name) => {
      const ref = window.kelmoRefs[name];
      const canvas = document.getElementById('screen');
      if (canvas.width !== ref.width || canvas.height !== ref.height) return -1;
      const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let differ = 0;
      for (let i = 0; i < got.length; i += 4) {
        if (got[i] !== ref.data[i] || got[i + 1] !== ref.data[i + 1] || got[i + 2] !== ref.data[i + 2]) ++differ;
      }
      return differ;
    };
  }, pictures);
}

export async function waitForPicture(page, name) {
  try {
    await page.waitForFunction((name) => window.kelmoDiff && window.kelmoDiff(name) === 0,
                               {timeout, polling: 50}, name);
  } catch (e) {
    const differ = await page.evaluate((name) => window.kelmoDiff && window.kelmoDiff(name), name);
    assert.fail(`the canvas does not show ${name}: ${differ} pixels differ`);
  }
}

export async function tap(page, key) {
  await page.keyboard.press(key, {delay: 30});
}

// The main thread's busy share of the next `seconds`, from Chrome's task durations.
export async function busyShare(page, seconds) {
  const before = await page.metrics();
  const start = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const end = await page.metrics();
  return (end.TaskDuration - before.TaskDuration) / ((Date.now() - start) / 1000);
}

export function statusText(page) {
  return page.$eval('#status', (e) => e.textContent);
}
