// The page as an app, the way a user meets it: installed and started without a network,
// sent compressed and kept by the browser, honest about the files it is given, showing
// what to do on a first visit, still while nothing changes, and drawn in even pixels.
//
// Settings (environment): as helpers.mjs says.
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {chromiumOnly, compileWorld, engine, here, loadReferences, makeWorlds, nativeBuild, nextDownload, openBrowser,
        recordPuts, runNative, serve, site, sleep, statusText, stop, tap, timeout, waitForPicture} from './helpers.mjs';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmo-app-'));
const served = path.join(work, 'site');
const refs = path.join(work, 'refs');
const worlds = path.join(work, 'worlds');
const downloads = path.join(work, 'downloads');

// The automation mode's pictures, with the worlds `files` in its folder.
const native = (files, script, world) => runNative(work, files.map((f) => path.join(worlds, f)), script, refs, world);

const allRefs = ['title.png', 'select-demo.png', 'select-two.png', 'garden-start.png', 'walk-end.png', 'stopped.png'];
const nativeRecording = path.join(work, 'walk.txt');

// A walk through the garden recorded by the native player with --record and --poll-only, in
// a terminal (tmux) that presses its keys; the player is ended by closing the terminal. Four
// taps of 30 ms follow, which exact sampling mostly loses and kept taps would all walk.
async function recordWalk() {
  const dir = fs.mkdtempSync(path.join(work, 'record-'));
  const world = path.join(dir, 'garden.zzt');
  fs.copyFileSync(path.join(worlds, 'garden.zzt'), world);
  // The tmux server's socket lives in the test's folder, removed with it.
  const tmux = (...args) => execFileSync('tmux', ['-L', 'kelmo-app-' + process.pid, ...args],
                                         {env: {...process.env, TMUX_TMPDIR: dir}});
  // The session grows beside the recording's name until the player ends.
  const growing = () => {
    const partial = fs.readdirSync(work).find((n) => n.startsWith(path.basename(nativeRecording) + '.partial-'));
    return partial ? path.join(work, partial) : nativeRecording;
  };
  const recorded = async (line) => {
    const deadline = Date.now() + timeout;
    while (!(fs.existsSync(growing()) && fs.readFileSync(growing(), 'utf8').split('\n').includes(line))) {
      assert.ok(Date.now() < deadline, 'the recording has no line ' + line);
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  tmux('new-session', '-d', '-x', '100', '-y', '40',
       `${path.join(nativeBuild, 'kelmo')} --terminal --poll-only --seed 1 --record ${nativeRecording} ${world}`);
  try {
    await recorded('seed 1');
    await pause(800);
    tmux('send-keys', 'p');
    await recorded('up P');
    await pause(600);
    tmux('send-keys', 'Right');
    await recorded('up Right');
    await pause(600);
  } finally {
    tmux('kill-server');
  }
  // The hang-up ends the player in order: the recording then takes its name.
  const deadline = Date.now() + timeout;
  while (!fs.existsSync(nativeRecording)) {
    assert.ok(Date.now() < deadline, 'the recording was not put in place');
    await pause(50);
  }
  assert.doesNotMatch(fs.readFileSync(nativeRecording, 'utf8'), /^# taps:/m);
  fs.appendFileSync(nativeRecording, 'down Right\nwait 30\nup Right\nwait 300\n'.repeat(4));
  native(['demo.zzt', 'garden.zzt'], [fs.readFileSync(nativeRecording, 'utf8').trimEnd(), 'png @walk-end.png'],
         'garden.zzt');
}

function makeReferences() {
  fs.mkdirSync(refs, {recursive: true});
  native(['demo.zzt'], ['wait 500', 'png @title.png', 'tap W', 'wait 300', 'png @select-demo.png']);
  native(['demo.zzt', 'garden.zzt'], ['wait 500', 'tap W', 'wait 300', 'png @select-two.png']);
  native(['demo.zzt', 'garden.zzt'], ['wait 500', 'png @garden-start.png'], 'garden.zzt');
  compileWorld(path.join(here, 'worlds/stopped.kwt'), path.join(worlds, 'stopped.zzt'));
  native(['stopped.zzt'], ['wait 300', 'png @stopped.png'], 'stopped.zzt');
}

// The number of pixels that differ between two pictures, each a PNG or GIF file's bytes
// (a GIF's last frame) or 'canvas'; -1 when their sizes differ.
function picturesDiffer(page, a, b) {
  const wire = (p) => (p === 'canvas' ? p : {data: p.data.toString('base64'), type: p.type});
  return page.evaluate(async (a, b) => {
    const decode = async (p) => {
      const c = document.createElement('canvas');
      let source = document.getElementById('screen');
      if (p !== 'canvas') {
        const raw = Uint8Array.from(atob(p.data), (ch) => ch.charCodeAt(0));
        if (p.type === 'image/gif') {
          const decoder = new ImageDecoder({data: raw, type: p.type});
          await decoder.tracks.ready;
          source = (await decoder.decode({frameIndex: decoder.tracks.selectedTrack.frameCount - 1})).image;
        } else {
          source = await createImageBitmap(new Blob([raw], {type: p.type}));
        }
      }
      c.width = source.displayWidth || source.width;
      c.height = source.displayHeight || source.height;
      c.getContext('2d').drawImage(source, 0, 0);
      return c.getContext('2d').getImageData(0, 0, c.width, c.height);
    };
    const [x, y] = [await decode(a), await decode(b)];
    if (x.width !== y.width || x.height !== y.height) return -1;
    let differ = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      if (x.data[i] !== y.data[i] || x.data[i + 1] !== y.data[i + 1] || x.data[i + 2] !== y.data[i + 2]) ++differ;
    }
    return differ;
  }, wire(a), wire(b));
}

describe('the page as an app', () => {
  let browser, page, host;
  const problems = [];

  // The page; by default with no world loaded at the start (an empty ?world=), as the
  // reference pictures begin.
  async function open(query = '?world=') {
    await page.goto(host.origin + '/' + query);
    await loadReferences(page, refs, allRefs);
  }

  // The selector's list, by opening it with W and leaving it with Escape.
  async function selectorShows(name) {
    await tap(page, 'KeyW');
    await waitForPicture(page, name);
    await tap(page, 'Escape');
    await waitForPicture(page, 'title.png');
  }

  const hint = () => page.$eval('#hint', (e) => e.textContent);
  const cacheNames = () => page.evaluate(() => caches.keys());

  before(async () => {
    makeWorlds(worlds);
    fs.cpSync(site, served, {recursive: true});
    makeReferences();
    fs.mkdirSync(path.join(served, 'fixtures'));
    fs.copyFileSync(path.join(worlds, 'garden.zzt'), path.join(served, 'fixtures', 'garden.zzt'));
    await recordWalk();
    fs.copyFileSync(nativeRecording, path.join(served, 'fixtures', 'walk.txt'));
    host = await serve(served);
    fs.mkdirSync(downloads);
    ({browser, page} = await openBrowser(path.join(work, 'profile'), downloads));
    await page.setViewport({width: 1024, height: 800, deviceScaleFactor: 1});
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push('console: ' + m.text());
    });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    await page.evaluateOnNewDocument(recordPuts);
  });

  after(async () => {
    await browser?.close();
    if (host) await stop(host.server);
    fs.rmSync(work, {recursive: true, force: true});
  });

  it('comes compressed on a first visit and tells a new player what to do on each screen', async () => {
    await open();
    await waitForPicture(page, 'title.png');
    const bytes = await page.evaluate(() => performance.getEntriesByType('navigation')
      .concat(performance.getEntriesByType('resource')).reduce((n, e) => n + e.transferSize, 0));
    assert.ok(bytes <= 250000, `the first visit moved ${bytes} bytes`);
    assert.equal(await hint(), 'W, then Enter: choose a world \u2014 P: play');
    await tap(page, 'KeyW');
    await waitForPicture(page, 'select-demo.png');
    assert.match(await hint(), /^Up and Down: pick a world \u2014 Enter: open it/);
    await tap(page, 'Escape');
    await waitForPicture(page, 'title.png');
    // P with no world loaded plays nothing: the hints stay, and come back after Start again.
    await tap(page, 'KeyP');
    await sleep(1200);  // longer than a game must be on show to count as played
    assert.equal(await hint(), 'W, then Enter: choose a world \u2014 P: play');
    const box = await (await page.$('#screen')).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForSelector('#ended:not([hidden])', {timeout});
    await page.click('#restart');
    await waitForPicture(page, 'title.png');
    await page.waitForFunction(() => /^W, then Enter/.test(document.getElementById('hint').textContent), {timeout});
    // A game played: the hints are gone for good.
    await tap(page, 'KeyW');
    await waitForPicture(page, 'select-demo.png');
    await tap(page, 'Enter');
    await page.waitForFunction(() => !/^Up and Down/.test(document.getElementById('hint').textContent), {timeout});
    await tap(page, 'KeyP');
    await page.waitForFunction(() => document.getElementById('hint').textContent === '' &&
                               localStorage.getItem('kelmo.played') === '1', {timeout});
  });

  it('can be installed', {skip: chromiumOnly('Firefox tells no installability')}, async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    const session = await page.createCDPSession();
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    await session.detach();
  });

  it('is served compressed as the browser accepts, hashed files cached for good and the rest revalidated', async () => {
    const ask = (name, encodings) => new Promise((resolve, reject) => {
      http.get(host.origin + '/' + name, {headers: {'Accept-Encoding': encodings}}, (response) => {
        response.resume();
        response.on('end', () => resolve({encoding: response.headers['content-encoding'] || '',
                                          cache: response.headers['cache-control'],
                                          bytes: Number(response.headers['content-length'])}));
      }).on('error', reject);
    });
    const wasm = fs.readdirSync(served).find((f) => /^kelmo\.[0-9a-f]{12}\.wasm$/.test(f));
    const cases = [
      [wasm, 'gzip, deflate, br', 'br', wasm + '.br'],
      [wasm, 'gzip', 'gzip', wasm + '.gz'],
      [wasm, 'br;q=0, gzip;q=1', 'gzip', wasm + '.gz'],
      [wasm, 'identity', '', wasm],
      ['', 'gzip', 'gzip', 'index.html.gz'],
    ];
    for (const [name, encodings, encoding, file] of cases) {
      const got = await ask(name, encodings);
      assert.deepEqual([got.encoding, got.bytes], [encoding, fs.statSync(path.join(served, file)).size],
                       `${name || '/'} for ${encodings}`);
      assert.equal(got.cache, name ? 'public, max-age=31536000, immutable' : 'no-cache');
    }
    assert.equal((await ask('service_worker.js', 'gzip')).cache, 'no-cache');
  });

  it('asks the server nothing before the title shows on a second visit', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout});
    host.requests.length = 0;
    await open();
    await waitForPicture(page, 'title.png');
    // The browser's own check for a new service worker may go out; nothing of the page does.
    assert.deepEqual(host.requests.filter((r) => r !== '/service_worker.js'), []);
    // Played once: no more hints.
    assert.equal(await hint(), '');
  });

  it('starts with the server stopped, and a new build replaces the old cache', async () => {
    const [old] = await cacheNames();
    assert.match(old, /^kelmo-[0-9a-f]{12}$/);
    await stop(host.server);
    await page.reload();
    await loadReferences(page, refs, allRefs);
    await waitForPicture(page, 'title.png');
    host = await serve(served, host.port);
    // A build differs in its service worker's version.
    const worker = path.join(served, 'service_worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(old.slice(6), 'f00dfeedbeef'));
    for (const copy of ['.gz', '.br']) fs.rmSync(worker + copy, {force: true});
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForFunction(async () => (await caches.keys()).join() === 'kelmo-f00dfeedbeef', {timeout});
    await open();
    await waitForPicture(page, 'title.png');
  });

  it('keeps only the files the player\'s loader accepts, and says why it refuses the others', async () => {
    const cases = [
      ['broken.zzt', fs.readFileSync(path.join(worlds, 'broken.zzt')),
       /broken\.zzt \(not a world file: it ends after 700 bytes, inside its boards, or a board is damaged \(code -1\)\)/],
      ['short.sav', Buffer.from('Hello\n'),
       /short\.sav \(not a world file: it ends after 6 bytes, inside the header \(code -4\)\)/],
      ['notes.zzt', Buffer.alloc(600, 0x20), /notes\.zzt \(not a world file: it does not begin as one \(code -3\)\)/],
      ['huge.zzt', Buffer.alloc(8389377, 0xFF),
       /huge\.zzt \(not a world file: it has 8389377 bytes, and a world file has at most 8389376 \(code -3\)\)/],
      // A world the selector would never list.
      ['garden.txt', fs.readFileSync(path.join(worlds, 'garden.zzt')),
       /garden\.txt \(the world list shows only files named \.zzt, \.sav or \.brd\)/],
    ];
    for (const [name, bytes] of cases) fs.writeFileSync(path.join(work, name), bytes);
    await (await page.$('#open')).uploadFile(...cases.map(([name]) => path.join(work, name)));
    await page.waitForFunction(() => /Not added/.test(document.getElementById('status').textContent), {timeout});
    const status = await statusText(page);
    assert.doesNotMatch(status, /Added/);
    for (const [, , words] of cases) assert.match(status, words);
    await selectorShows('select-demo.png');
  });

  it('lists the kept worlds with their sizes in the Worlds panel, plays one and removes one until Undo', async () => {
    await (await page.$('#open')).uploadFile(path.join(worlds, 'garden.zzt'));
    await page.waitForFunction(() => /Added garden\.zzt/.test(document.getElementById('status').textContent),
                               {timeout});
    await page.click('#worlds');
    const rows = () => page.$$eval('#worlds-list li', (items) => items.map((li) => li.textContent));
    // The garden is smaller than a kilobyte, the demo larger.
    const garden = fs.statSync(path.join(worlds, 'garden.zzt')).size;
    const demoKb = (fs.statSync(path.join(worlds, 'demo.zzt')).size / 1024).toFixed(1);
    const kept = [`demo.zzt${demoKb} KBPlaycomes with the page`, `garden.zzt${garden} bytesPlayRemove`];
    assert.deepEqual(await rows(), kept);
    const small = await page.$$eval('#worlds-panel .control', (all) => all.map((e) => e.getBoundingClientRect())
      .filter((r) => r.width < 44 || r.height < 44).length);
    assert.equal(small, 0, 'a control of the panel is smaller than 44 px');
    await page.click('#worlds-list button[aria-label="Remove garden.zzt"]');
    await page.waitForFunction(() => /Removed garden\.zzt/.test(document.getElementById('status').textContent),
                               {timeout});
    assert.deepEqual(await rows(), [kept[0], 'garden.zzt (removed)Undo']);
    await selectorShows('select-demo.png');
    await page.click('#worlds-list button[aria-label="Bring back garden.zzt"]');
    await page.waitForFunction(() => /Brought back garden\.zzt/.test(document.getElementById('status').textContent),
                               {timeout});
    assert.deepEqual(await rows(), kept);
    await selectorShows('select-two.png');
    // Play starts the player anew on that world.
    await page.click('#worlds-list button[aria-label="Play garden.zzt"]');
    await waitForPicture(page, 'garden-start.png');
    assert.equal(await page.$eval('#worlds-panel', (e) => e.hidden), true);
    await page.click('#worlds');
    await page.click('#worlds-list button[aria-label="Remove garden.zzt"]');
    await page.waitForFunction(() => /Removed garden\.zzt/.test(document.getElementById('status').textContent),
                               {timeout});
    await page.click('#worlds-close');
    await open();
    await waitForPicture(page, 'title.png');
    await selectorShows('select-demo.png');
  });

  it('plays a ?world= file without keeping it, and keeps it when asked', async () => {
    await open('?world=fixtures/garden.zzt');
    await waitForPicture(page, 'garden-start.png');
    assert.match(await statusText(page), /Playing garden\.zzt from this site; it is not kept/);
    await open();
    await waitForPicture(page, 'title.png');
    await selectorShows('select-demo.png');
    await open('?world=fixtures/garden.zzt');
    await waitForPicture(page, 'garden-start.png');
    await page.click('#keep');
    await page.waitForFunction(() => /Kept garden\.zzt/.test(document.getElementById('status').textContent),
                               {timeout});
    await open();
    await waitForPicture(page, 'title.png');
    await selectorShows('select-two.png');
  });

  // A still screen puts no picture on the canvas: the selector, waiting for a key, draws
  // nothing in the second after it showed.
  it('puts no picture on the canvas while the file selector waits', async () => {
    await tap(page, 'KeyW');
    await waitForPicture(page, 'select-two.png');
    const before = await page.evaluate(() => window.kelmoPuts.length);
    await sleep(1000);
    assert.equal(await page.evaluate(() => window.kelmoPuts.length), before);
    await tap(page, 'Escape');
    await waitForPicture(page, 'title.png');
  });

  it('draws every glyph column equally wide at 1280 x 720 and 1920 x 1080, and fills the height in full screen',
     async () => {
    // Each line of the page's picture of the canvas must be some line of the canvas with
    // each pixel repeated `factor` times.
    const evenColumns = async (factor) => {
      const box = await (await page.$('#screen')).boundingBox();
      assert.equal(box.width, 640 * factor);
      assert.ok(Number.isInteger(box.x) && Number.isInteger(box.y), `the picture starts at ${box.x}, ${box.y}`);
      const shot = await page.screenshot({clip: box, encoding: 'base64'});
      return page.evaluate(async (shot, factor) => {
        const c = await window.kelmoDecodePng(shot);
        const got = c.data;
        const canvas = document.getElementById('screen');
        const want = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const lineMatches = (y, source) => {
          for (let x = 0; x < c.width; ++x) {
            const a = (y * c.width + x) * 4;
            const b = (source * canvas.width + Math.floor(x / factor)) * 4;
            if (got[a] !== want[b] || got[a + 1] !== want[b + 1] || got[a + 2] !== want[b + 2]) return false;
          }
          return true;
        };
        let source = 0;
        for (let y = 0; y < c.height; ++y) {
          while (source < canvas.height && !lineMatches(y, source)) ++source;
          if (source === canvas.height) return `line ${y} of the page shows no line of the picture`;
        }
        return '';
      }, shot, factor);
    };
    for (const [width, height, factor] of [[1280, 720, 1], [1920, 1080, 2]]) {
      await page.setViewport({width, height, deviceScaleFactor: 1});
      // The page at its new size, and the picture placed for it (1024 x 800 had factor 1 too).
      await page.waitForFunction((width, height, w) => window.innerWidth === width && window.innerHeight === height &&
                                   document.getElementById('screen').getBoundingClientRect().width === w,
                                 {timeout}, width, height, 640 * factor);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      assert.equal(await evenColumns(factor), '', `at ${width} x ${height}`);
    }
    // Full screen on a 1366 x 768 screen: one multiple (640) would leave most of the height
    // unused, so the picture takes the whole height.
    await page.setViewport({width: 1366, height: 768, deviceScaleFactor: 1});
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'stage', {timeout});
    await page.waitForFunction(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return Math.abs(box.height - innerHeight) < 1 && Math.abs(box.width - innerHeight * 4 / 3) < 1;
    }, {timeout});
    await page.keyboard.press('F11');
    await page.waitForFunction(() => !document.fullscreenElement, {timeout});
    await page.setViewport({width: 1024, height: 800, deviceScaleFactor: 1});
  });

  it('asks before Record ends a game in progress', async () => {
    await open('?world=fixtures/garden.zzt');
    await waitForPicture(page, 'garden-start.png');
    await tap(page, 'KeyP');
    await page.waitForFunction(() => Module.kelmo.screen === 4, {timeout});
    const asked = () => page.$eval('#ask', (e) => !e.hidden && e.textContent);
    await page.click('#record');
    await page.waitForSelector('#ask:not([hidden])', {timeout});
    assert.match(await asked(), /Recording starts the world anew: the game in progress ends\./);
    await page.click('#ask-no');
    await sleep(300);
    assert.equal(await page.$eval('#record', (e) => e.textContent), 'Record');
    assert.equal(await page.evaluate(() => Module.kelmo.screen), 4, 'the game did not go on');
    await page.click('#record');
    await page.click('#ask-yes');
    await page.waitForFunction(() => /^Recording/.test(document.getElementById('status').textContent), {timeout});
    await waitForPicture(page, 'garden-start.png');
  });

  it('records a session that the native player replays to the same picture, saved as PNG and GIF', async () => {
    await open('?world=fixtures/garden.zzt');
    await waitForPicture(page, 'garden-start.png');
    await page.click('#record');
    await page.waitForFunction(() => /^Recording/.test(document.getElementById('status').textContent), {timeout});
    await waitForPicture(page, 'garden-start.png');
    for (const key of ['KeyW', 'Escape', 'KeyP']) {
      await tap(page, key);
      await new Promise((r) => setTimeout(r, 400));
    }
    await page.keyboard.down('ArrowRight');
    await new Promise((r) => setTimeout(r, 700));
    await page.keyboard.up('ArrowRight');
    await new Promise((r) => setTimeout(r, 300));
    // Taps of 30 ms, which the page keeps for the next step: the recording says so, and the
    // native player replays them so too.
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.down('ArrowDown');
      await new Promise((r) => setTimeout(r, 30));
      await page.keyboard.up('ArrowDown');
      await new Promise((r) => setTimeout(r, 300));
    }
    await new Promise((r) => setTimeout(r, 300));
    await page.click('#save-png');
    const png = {type: 'image/png', data: (await nextDownload(downloads, /^kelmo-.*\.png$/)).data};
    assert.equal(await picturesDiffer(page, png, 'canvas'), 0);
    // Print Screen saves the same picture, as in the window (Firefox's automation has no
    // such key to press).
    if (engine === 'chromium') {
      await page.keyboard.press('PrintScreen');
      assert.deepEqual((await nextDownload(downloads, /^kelmo-.*\.png$/)).data, png.data);
    }
    await page.click('#save-gif');
    const gif = {type: 'image/gif', data: (await nextDownload(downloads, /^kelmo-.*\.gif$/)).data};
    assert.equal(await picturesDiffer(page, gif, 'canvas'), 0);
    await page.click('#record');
    const recording = await nextDownload(downloads, /^kelmo-.*\.txt$/);
    assert.match(recording.data.toString(), /^# taps: kept unless a screen used them, with their shift$/m);
    assert.match(await statusText(page), /Saved the recording kelmo-.*\.txt: kelmo --replay/);
    // The automation mode plays the recording on the same worlds and pictures its end.
    const dir = fs.mkdtempSync(path.join(work, 'replay-'));
    for (const f of ['demo.zzt', 'garden.zzt']) fs.copyFileSync(path.join(worlds, f), path.join(dir, f));
    const script = path.join(dir, 'session.txt');
    const replayed = path.join(dir, 'replayed.png');
    fs.writeFileSync(script, recording.data.toString() + 'png ' + replayed + '\n');
    execFileSync(path.join(nativeBuild, 'kelmo'), ['--headless', '--dir', dir, '--script', script,
                                                   path.join(dir, 'garden.zzt')]);
    assert.equal(await picturesDiffer(page, {type: 'image/png', data: fs.readFileSync(replayed)}, png), 0);
  });

  it('stops a session whose recording the browser cannot write, keeps none of it, and records again', async () => {
    // Beneath the player's writes, the browser's file system refuses those of the recording
    // from now on: as a full disk does, or as memory the browser cannot give the file.
    const refuse = (how) => page.evaluate((how) => {
      const ops = Module.FS.lookupPath('/kelmo/MODE437.cpi').node.stream_ops;  // every file's in memory
      if (!window.kelmoRefused) {
        const write = ops.write;
        ops.write = function (stream, ...rest) {
          if (window.kelmoRefused === 'full' && /^\/recordings\//.test(stream.path)) {
            throw new Module.FS.ErrnoError(51);  // ENOSPC in the player's C library
          }
          if (window.kelmoRefused === 'memory' && /^\/recordings\//.test(stream.path)) {
            throw new RangeError('Array buffer allocation failed');
          }
          return write.call(this, stream, ...rest);
        };
      }
      window.kelmoRefused = how;
    }, how);
    const recordingFiles = () => page.evaluate(() => Module.FS.readdir('/recordings').filter((n) => n[0] !== '.'));
    const startRecording = async () => {
      await page.click('#record');
      await page.waitForFunction(() => /^Recording/.test(document.getElementById('status').textContent), {timeout});
    };
    const stoppedSaying = async (reason) => {
      await page.waitForSelector('#ended:not([hidden])', {timeout});
      assert.equal(await statusText(page), `The recording could not be written: ${reason}. Nothing was saved.`);
      assert.equal(await page.$eval('#record', (e) => e.textContent), 'Record');
      assert.deepEqual(await recordingFiles(), []);
      await sleep(300);
      assert.deepEqual(fs.readdirSync(downloads), [], 'something was downloaded');
    };
    await open('?world=fixtures/garden.zzt');
    await waitForPicture(page, 'garden-start.png');
    // The disk fills up during the session: the reason on the message row, where the native
    // player shows it, for a few seconds; then the session ends.
    await startRecording();
    await waitForPicture(page, 'garden-start.png');
    await refuse('full');
    await tap(page, 'KeyP');
    await waitForPicture(page, 'stopped.png', [8 * 8, 24 * 14, (8 + 44) * 8, 25 * 14]);
    await stoppedSaying('No space left on device');
    // The browser has no memory for the recording from its first line: it ends at once.
    await refuse('memory');
    await page.click('#restart');
    await page.click('#record');
    await stoppedSaying('No space left on device');
    // With room again, a new game and a new recording work.
    await refuse('');
    await page.click('#restart');
    await waitForPicture(page, 'garden-start.png');
    await startRecording();
    await tap(page, 'KeyP');
    await page.waitForFunction(() => Module.kelmo.screen === 4, {timeout});
    await page.click('#record');
    const recording = (await nextDownload(downloads, /^kelmo-.*\.txt$/)).data.toString();
    assert.match(recording, /^seed .*\n(.*\n)*down P$/m);
    assert.match(await statusText(page), /^Saved the recording/);
    assert.deepEqual(await recordingFiles(), []);
  });

  it('plays a recording of the native player back, from ?replay= and dropped on the page', async () => {
    await open('?replay=fixtures/walk.txt&world=fixtures/garden.zzt');
    await waitForPicture(page, 'walk-end.png');
    await page.waitForSelector('#ended:not([hidden])', {timeout});
    assert.match(await statusText(page), /The replay has ended/);
    await open('?world=fixtures/garden.zzt');
    await waitForPicture(page, 'garden-start.png');
    // It names the garden where it was recorded: the page plays it on its own garden.zzt.
    const text = fs.readFileSync(nativeRecording, 'utf8');
    assert.match(text, /^# world: \/.*\/garden\.zzt$/m);
    // The replay of a few seconds may be over before the test looks, so what the status line
    // said is kept as it comes.
    await page.evaluate((text) => {
      window.kelmoStatuses = [];
      new MutationObserver(() => window.kelmoStatuses.push(document.getElementById('status').textContent))
        .observe(document.getElementById('status'), {childList: true, characterData: true, subtree: true});
      const files = new DataTransfer();
      files.items.add(new File([text], 'walk.txt'));
      document.getElementById('stage').dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true,
                                                                           cancelable: true}));
    }, text);
    await page.waitForFunction(() => window.kelmoStatuses.some((t) => /Playing back walk\.txt on garden\.zzt/.test(t)),
                               {timeout});
    await waitForPicture(page, 'walk-end.png');
    // A script that asks for pictures is not a recording: the page refuses it.
    await page.evaluate(() => {
      const files = new DataTransfer();
      files.items.add(new File(['# A Kelmo session\nwait 10\npng a.png\n'], 'pictures.txt'));
      document.getElementById('stage').dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true,
                                                                           cancelable: true}));
    });
    await page.waitForFunction(() => /Not a recording the player can play: line 3 asks for a file/.test(
      document.getElementById('status').textContent), {timeout});
    await waitForPicture(page, 'garden-start.png');
  });

  it('logged no errors', () => {
    assert.deepEqual(problems, []);
  });
});
