// What the tests of the players' hands share: the browser, the static server, reference
// pictures made by the native automation mode, and comparing the canvas with them.
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = path.resolve(root, process.env.KELMO_WEB_SITE || 'build/web');
export const nativeBuild = path.resolve(root, process.env.KELMO_NATIVE_BUILD || 'build/debug');
export const timeout = 20000;
export const sidebar = [480, 0, 640, 350];

export function findChromium() {
  if (process.env.KELMO_CHROMIUM) return process.env.KELMO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH; set KELMO_CHROMIUM');
}

export function chromiumArgs() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

// The static server, as tools/web.sh runs it, on a free port.
export function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'tools/web_server.py'), '--port', '0', folder],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    server.on('error', reject);
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (text) => {
      const found = /http:\/\/[\d.]+:\d+\//.exec(text);
      if (found) resolve({server, origin: found[0].slice(0, -1)});
    });
  });
}

export function compileWorld(source, target) {
  execFileSync(path.join(nativeBuild, 'tools/world/kelmo-world'), ['compile', source, target]);
}

// Runs the native automation mode on a folder holding `worldFiles` with `script`, whose
// '@' stands for the folder `refs` the pictures go to.
// `world`, loaded before the title, is a name among `worldFiles` or a path of its own
// (a world the selector's folder does not hold, as the page's ?world= plays one).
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

// Loads reference pictures (served under refs/) into the page, with kelmoDiff(name, x0,
// y0, x1, y1): the pixels of the canvas that differ from one inside a rectangle, and
// kelmoCell(name, from, at): whether the canvas shows at cell `at` what the picture shows
// at cell `from`.
export async function loadReferences(page, names) {
  await page.evaluate(async (names) => {
    window.kelmoRefs = window.kelmoRefs || {};
    for (const name of names) {
      const image = new Image();
      image.src = 'refs/' + name;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      window.kelmoRefs[name] = g.getImageData(0, 0, c.width, c.height);
    }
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
    // The column of row `row` showing what cell `from` of picture `name` shows, or 0.
    window.kelmoFind = (name, from, row) => {
      for (let column = 1; column <= 60; ++column) if (window.kelmoCell(name, from, {column, row})) return column;
      return 0;
    };
  }, names);
}

// Waits until the canvas shows reference `name` (in `region`); fails with the number of
// pixels still different.
export async function waitForPicture(page, name, region = []) {
  try {
    await page.waitForFunction((name, region) => window.kelmoDiff && window.kelmoDiff(name, ...region) === 0,
                               {timeout, polling: 20}, name, region);
  } catch (e) {
    const differ = await page.evaluate((name, region) => window.kelmoDiff(name, ...region), name, region);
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
  await new Promise((r) => setTimeout(r, ms));
  return page.evaluate((before) => document.getElementById('ended').hidden &&
                                   document.getElementById('screen').toDataURL() === before, before);
}
