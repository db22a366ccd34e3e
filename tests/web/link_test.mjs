// Worlds shared as links, the way a user meets them: Share on one browser profile, the link
// opened in a fresh one (and again with the server stopped), Download of the world on
// show, and links that are cut, damaged or hold what no link should refused in words.
//
// Settings (environment): as helpers.mjs says.
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {compileWorld, engine, loadReferences, makeWorlds, nextDownload, openBrowser, runNative, serve, sidebar, site,
        statusText, stop, tap, timeout, waitForPicture} from './helpers.mjs';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmo-link-'));
const served = path.join(work, 'site');
const refs = path.join(work, 'refs');
const worlds = path.join(work, 'worlds');
const downloads = path.join(work, 'downloads');
const allRefs = ['title.png', 'select-demo.png', 'demo-chosen.png', 'demo-start.png', 'garden-start.png',
                 'select-two.png'];

const native = (files, script, world) => runNative(work, files.map((f) => path.join(worlds, f)), script, refs, world);

// The demo's title board moves: its pictures are compared on the sidebar, which names the
// world.
function makeReferences() {
  fs.mkdirSync(refs, {recursive: true});
  native(['demo.zzt'], ['wait 500', 'png @title.png', 'tap W', 'wait 300', 'png @select-demo.png', 'tap Enter',
                        'wait 500', 'png @demo-chosen.png']);
  native(['demo.zzt'], ['wait 500', 'png @demo-start.png'], 'demo.zzt');
  native(['demo.zzt', 'garden.zzt'], ['wait 500', 'png @garden-start.png'], 'garden.zzt');
  native(['demo.zzt', 'garden.zzt'], ['wait 500', 'tap W', 'wait 300', 'png @select-two.png']);
}

// Random bytes that the player shows as one line of text: no line break, and a letter
// first, so that the checker finds no command in them.
function noiseText(length) {
  const bytes = crypto.randomBytes(length);
  for (let i = 0; i < length; ++i) if (bytes[i] === 13) bytes[i] = 32;
  bytes[0] = 0x78;
  return bytes;
}

// A world no link can hold: boards of objects whose programs are random bytes, after a
// still title board.
function makeLargeWorld(target) {
  const border = '+' + '-'.repeat(60) + '+';
  const lines = ['health 100', 'startboard 0', 'legend @ player white-on-blue', 'legend O object white',
                 'board 0 "Still"', border, '|@', border, 'stat @ cycle 1'];
  for (let board = 1; board <= 4; ++board) {
    lines.push(`board ${board} "Noise"`, border, '|@O', border, 'stat @ cycle 1', 'stat O cycle 1', 'program hex',
               ...noiseText(10000).toString('hex').match(/.{1,64}/g), 'end');
  }
  const source = path.join(work, 'large.kwt');
  fs.writeFileSync(source, lines.join('\n') + '\n');
  compileWorld(source, target);
}

// The fragment a link of the page holds for `bytes`, made here with the usual gzip.
const fragmentOf = (bytes, name) => '#world=' + zlib.gzipSync(bytes).toString('base64url') + '&name=' + name;

describe('worlds shared as links', () => {
  let host, sharer, visitor;
  const problems = [];

  async function launch(name) {
    const opened = await openBrowser(path.join(work, name), downloads);
    await opened.page.setViewport({width: 1024, height: 800, deviceScaleFactor: 1});
    opened.page.on('pageerror', (e) => problems.push(name + ': page error: ' + e.message));
    opened.page.on('console', (m) => {
      if (m.type() === 'error') problems.push(name + ': console: ' + m.text());
    });
    return opened;
  }

  // Opens `address` (after a blank page, so that a new fragment loads the page anew).
  async function open(page, address) {
    await page.goto('about:blank');
    await page.goto(address);
    await loadReferences(page, refs, allRefs);
  }

  // The link Share gives for the world on show, and what the page says with it.
  async function share(page) {
    await page.click('#share');
    await page.waitForSelector('#share-panel:not([hidden])', {timeout});
    await page.waitForFunction(() => /copied|Copy it/.test(document.getElementById('share-text').textContent),
                               {timeout});
    return page.evaluate(() => ({link: document.getElementById('share-link').value,
                                 text: document.getElementById('share-text').textContent}));
  }

  before(async () => {
    makeWorlds(worlds);
    makeLargeWorld(path.join(worlds, 'large.zzt'));
    makeReferences();
    fs.cpSync(site, served, {recursive: true});
    fs.mkdirSync(path.join(served, 'fixtures'));
    for (const f of ['garden.zzt', 'large.zzt']) fs.copyFileSync(path.join(worlds, f), path.join(served, 'fixtures', f));
    fs.mkdirSync(downloads);
    host = await serve(served);
    sharer = await launch('sharer');
    visitor = await launch('visitor');
  });

  after(async () => {
    await sharer?.browser.close();
    await visitor?.browser.close();
    if (host) await stop(host.server);
    fs.rmSync(work, {recursive: true, force: true});
  });

  it('shares the demo as a link that a fresh profile opens to its title, offline too', async () => {
    const {page} = sharer;
    if (engine === 'chromium') {
      await sharer.browser.defaultBrowserContext().overridePermissions(host.origin,
                                                                      ['clipboard-read', 'clipboard-sanitized-write']);
    }
    await open(page, host.origin + '/');
    await waitForPicture(page, 'title.png');
    await page.click('#share');
    assert.match(await statusText(page), /^No world on show: choose one with W/);
    await tap(page, 'KeyW');
    await waitForPicture(page, 'select-demo.png');
    await tap(page, 'Enter');
    await waitForPicture(page, 'demo-chosen.png', sidebar);
    const {link, text} = await share(page);
    assert.ok(link.startsWith(host.origin + '/#world='), link.slice(0, 80));
    assert.match(text, new RegExp(`^The link is ${link.length.toLocaleString('en')} characters long`));
    if (engine === 'chromium') {
      assert.match(text, /It is copied to the clipboard\.$/);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
    }
    // Download gives the file of the world on show.
    await page.click('#download');
    assert.deepEqual((await nextDownload(downloads, /^demo\.zzt$/)).data, fs.readFileSync(path.join(worlds, 'demo.zzt')));

    await open(visitor.page, link);
    await waitForPicture(visitor.page, 'demo-start.png', sidebar);
    assert.match(await statusText(visitor.page), /^Playing demo\.zzt from a link; it is not kept among your worlds\./);
    assert.ok(!host.requests.some((r) => r.includes('world=')), 'the world went to the server');
    await visitor.page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout});
    await stop(host.server);
    try {
      await open(visitor.page, link);
      await waitForPicture(visitor.page, 'demo-start.png', sidebar);
    } finally {
      host = await serve(served, host.port);
    }
  });

  it('keeps the world of a link only when asked', async () => {
    const {page} = visitor;
    const garden = fs.readFileSync(path.join(worlds, 'garden.zzt'));
    await open(page, host.origin + '/' + fragmentOf(garden, 'garden.zzt'));
    await waitForPicture(page, 'garden-start.png');
    await page.click('#keep');
    await page.waitForFunction(() => /^Kept garden\.zzt/.test(document.getElementById('status').textContent),
                               {timeout});
    await open(page, host.origin + '/');
    await waitForPicture(page, 'title.png');
    await tap(page, 'KeyW');
    await waitForPicture(page, 'select-two.png');
  });

  it('refuses in words a cut link, a damaged one and a link of a damaged world, and starts as usual', async () => {
    const {page} = visitor;
    const demo = fragmentOf(fs.readFileSync(path.join(worlds, 'demo.zzt')), 'demo.zzt').split('&')[0];
    const cases = [
      [demo.slice(0, Math.floor(demo.length / 2)),
       /^Not played: the link is cut short or damaged \(not a world file: it ends after \d+ bytes, inside (its boards|the header)/],
      [demo.slice(0, 300) + '!' + demo.slice(301), /^Not played: the link is damaged: it holds characters/],
      [fragmentOf(fs.readFileSync(path.join(worlds, 'broken.zzt')), 'broken.zzt'),
       /^Not played: the world in the link \(not a world file: it ends after 700 bytes, inside its boards, or a board is damaged \(code -1\)\)\.$/],
      ['#world=' + 'A'.repeat(50000), /^Not played: the link is longer than any link of a world this page makes\.$/],
      // A link no longer than the page makes that unpacks to more than any world file.
      ['#world=' + zlib.gzipSync(Buffer.alloc(32 * 1024 * 1024 + 1), {level: 9}).toString('base64url'),
       /^Not played: the world in the link is too large to be a world file\.$/],
    ];
    for (const [fragment, words] of cases) {
      await open(page, host.origin + '/' + fragment);
      await waitForPicture(page, 'title.png');
      assert.match(await statusText(page), words, fragment.slice(0, 40));
      assert.ok(await page.$eval('#keep', (e) => e.hidden));
    }
  });

  it('refuses to share a world too large for a link, and downloads it instead', async () => {
    const {page} = sharer;
    await open(page, host.origin + '/?world=fixtures/large.zzt');
    await page.waitForFunction(() => /^Playing large\.zzt/.test(document.getElementById('status').textContent),
                               {timeout});
    await page.click('#share');
    await page.waitForFunction(() => /^Not shared/.test(document.getElementById('status').textContent), {timeout});
    assert.match(await statusText(page), /^Not shared: large\.zzt takes \d+\.\d KB compressed, more than a link can hold \(32\.0 KB\)\. Download gives the file itself\.$/);
    assert.ok(await page.$eval('#share-panel', (e) => e.hidden));
    await page.click('#download');
    assert.deepEqual((await nextDownload(downloads, /^large\.zzt$/)).data,
                     fs.readFileSync(path.join(worlds, 'large.zzt')));
  });

  it('logged no errors', () => {
    assert.deepEqual(problems, []);
  });
});
