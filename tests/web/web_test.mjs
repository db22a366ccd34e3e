// The browser page played the way a user meets it: the static folder served on 127.0.0.1,
// driven in headless Chromium or Firefox. Pictures are compared pixel for pixel with the
// automation mode's `png` of the same state, made by the native player in the same run.
//
// Settings (environment): as helpers.mjs says, and KELMO_WEB_SCREENSHOT (a PNG path: a
// picture of the page while the demo plays).
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {engine, loadReferences, makeWorlds, openBrowser, playerCell, runNative, serve, sidebar, site, stop, tap,
        timeout, waitForPicture} from './helpers.mjs';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmo-web-'));
const refs = path.join(work, 'refs');
const worlds = path.join(work, 'worlds');

// Runs the native player's automation mode on a folder of `files` with `script`.
const native = (files, script, world) => runNative(work, files.map((f) => path.join(worlds, f)), script, refs, world);

function makeReferences() {
  fs.mkdirSync(refs, {recursive: true});
  native(['demo.zzt'], ['wait 500', 'png @title.png', 'tap Q', 'wait 300', 'png @quit.png', 'tap Escape',
                        'wait 300', 'tap W', 'wait 300', 'png @select-demo.png', 'tap Enter', 'wait 500',
                        'png @demo-title.png', 'tap P', 'wait 500', 'png @game.png', 'screen @game.txt']);
  // The damaged world is refused by the page, so only the garden joins the demo.
  native(['demo.zzt', 'garden.zzt'],
         ['wait 500', 'tap W', 'wait 300', 'png @select-two.png', 'tap Down', 'tap Enter', 'wait 500',
          'png @garden-title.png', 'tap P', 'wait 500', 'png @garden-game.png', 'screen @garden-game.txt']);
  native(['broken.zzt', 'demo.zzt', 'garden.zzt'], ['wait 500', 'png @garden-start.png'], 'garden.zzt');
  native(['broken.zzt', 'demo.zzt'], ['wait 500', 'png @broken-title.png'], 'broken.zzt');
  fs.copyFileSync(path.join(worlds, 'garden.zzt'), path.join(worlds, 'dropped.zzt'));
  native(['demo.zzt', 'dropped.zzt', 'garden.zzt'], ['wait 500', 'tap W', 'wait 300', 'png @select-dropped.png']);
}

const allRefs = ['title.png', 'quit.png', 'select-demo.png', 'demo-title.png', 'game.png', 'select-two.png',
                 'broken-title.png', 'garden-title.png', 'garden-game.png', 'garden-start.png', 'select-dropped.png'];

// Whether the canvas shows at cell `at` what reference `name` shows at cell `from`
// (1-based columns and rows).
function cellShows(page, name, from, at) {
  return page.evaluate((name, from, at) => window.kelmoCell(name, from, at), name, from, at);
}

// Holds `key` until the player, who stands at `start` in reference `name`, shows further
// right on the same row, and releases it.
async function holdUntilPlayerMoves(page, key, name, start) {
  await page.keyboard.down(key);
  try {
    const deadline = Date.now() + timeout;
    for (;;) {
      for (let column = start.column + 1; column <= 60; ++column) {
        if (await cellShows(page, name, start, {column, row: start.row})) return column;
      }
      assert.ok(Date.now() < deadline, 'the player did not move');
      await new Promise((r) => setTimeout(r, 50));
    }
  } finally {
    await page.keyboard.up(key);
  }
}

// Waits until the canvas has shown the same picture for `ms` milliseconds; returns it.
async function stillPicture(page, ms) {
  const handle = await page.waitForFunction((ms) => {
    const now = document.getElementById('screen').toDataURL();
    const seen = window.kelmoStill;
    if (!seen || seen.picture !== now) {
      window.kelmoStill = {picture: now, since: performance.now()};
      return false;
    }
    return performance.now() - seen.since >= ms ? now : false;
  }, {timeout, polling: 50}, ms);
  await page.evaluate(() => { window.kelmoStill = null; });
  return handle.jsonValue();
}

describe('the browser page', () => {
  let browser, page, server, origin;
  const problems = [];

  async function open(query = '') {
    await page.goto(origin + '/' + query);
    await loadReferences(page, refs, allRefs);
  }

  before(async () => {
    makeWorlds(worlds);
    fs.cpSync(site, path.join(work, 'site'), {recursive: true});
    makeReferences();
    fs.mkdirSync(path.join(work, 'site', 'fixtures'));
    fs.copyFileSync(path.join(worlds, 'garden.zzt'), path.join(work, 'site', 'fixtures', 'garden.zzt'));
    fs.copyFileSync(path.join(worlds, 'broken.zzt'), path.join(work, 'site', 'fixtures', 'broken.zzt'));
    ({server, origin} = await serve(path.join(work, 'site')));
    ({browser, page} = await openBrowser(path.join(work, 'profile')));
    await page.setViewport({width: 1024, height: 800});
    // The one error expected: the failed fetch of a world that is not there.
    page.on('console', (m) => {
      if (m.type() === 'error' && !(m.location().url || '').endsWith('/fixtures/missing.zzt'))
        problems.push('console: ' + m.text());
    });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('request', (r) => {
      const url = r.url();
      if (!url.startsWith(origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:'))
        problems.push('request off the origin: ' + url);
    });
  });

  after(async () => {
    await browser?.close();
    if (server) await stop(server);
    fs.rmSync(work, {recursive: true, force: true});
  });

  it('shows the title screen as the automation mode does once the page loads', async () => {
    await page.goto(origin + '/');
    await loadReferences(page, refs, allRefs);
    await waitForPicture(page, 'title.png');
  });

  it('asks before quitting and goes back with Escape', async () => {
    for (let i = 0; i < 2; ++i) {
      await tap(page, 'KeyQ');
      await waitForPicture(page, 'quit.png');
      await tap(page, 'Escape');
      await waitForPicture(page, 'title.png');
    }
  });

  it('opens the selector with W and loads the demo world with Enter', async () => {
    await tap(page, 'KeyW');
    await waitForPicture(page, 'select-demo.png');
    await tap(page, 'Enter');
    await waitForPicture(page, 'demo-title.png', sidebar);
  });

  it('plays the demo: P starts the game and a held arrow walks the player', async () => {
    await tap(page, 'KeyP');
    await waitForPicture(page, 'game.png', sidebar);
    if (process.env.KELMO_WEB_SCREENSHOT) await page.screenshot({path: process.env.KELMO_WEB_SCREENSHOT});
    const start = playerCell(path.join(refs, 'game.txt'));
    const floor = {column: start.column + 1, row: start.row};
    assert.ok(await cellShows(page, 'game.png', start, start));
    await holdUntilPlayerMoves(page, 'ArrowRight', 'game.png', start);
    // Where the player stood is floor again, as the cell to its right was.
    assert.ok(await cellShows(page, 'game.png', floor, start));
  });

  it('ends on a click on the canvas and starts again from the button', async () => {
    const box = await (await page.$('#screen')).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForSelector('#ended:not([hidden])', {timeout});
    assert.match(await page.$eval('#ended', (e) => e.textContent), /The player has ended/);
    await page.click('#restart');
    await page.waitForSelector('#ended[hidden]', {timeout});
    await waitForPicture(page, 'title.png');
  });

  it('takes worlds from the file picker, refuses a damaged one in words, lists the others and plays', async () => {
    const picker = await page.$('#open');
    await picker.uploadFile(path.join(worlds, 'garden.zzt'), path.join(worlds, 'broken.zzt'));
    await page.waitForFunction(() => /Added/.test(document.getElementById('status').textContent), {timeout});
    assert.match(await page.$eval('#status', (e) => e.textContent), /garden\.zzt/);
    assert.match(await page.$eval('#status', (e) => e.textContent),
                 /Not added: broken\.zzt \(not a world file: it ends after 700 bytes, .*\(code -1\)\)/);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await tap(page, 'KeyW');
    await waitForPicture(page, 'select-two.png');
    await tap(page, 'ArrowDown');
    await tap(page, 'Enter');
    await waitForPicture(page, 'garden-title.png');
    await tap(page, 'KeyP');
    await waitForPicture(page, 'garden-game.png');
    const start = playerCell(path.join(refs, 'garden-game.txt'));
    await holdUntilPlayerMoves(page, 'ArrowRight', 'garden-game.png', start);
  });

  it('takes the keys it reads from the page, leaves it the others, and lets go of them when the canvas loses focus',
     async () => {
    await page.evaluate(() => {
      window.kelmoKeys = [];
      window.addEventListener('keydown', (e) => window.kelmoKeys.push([e.code, e.defaultPrevented]));
    });
    // [key pressed, its code]: Firefox's automation names the space bar by its character
    // and sends the keypad's Enter for Enter.
    const keys = [['ArrowUp', 'ArrowUp'], ['ArrowDown', 'ArrowDown'],
                  engine === 'firefox' ? [' ', 'Space'] : ['Space', 'Space'],
                  ['Enter', engine === 'firefox' ? 'NumpadEnter' : 'Enter'],
                  ['F12', 'F12']];
    for (const [key] of keys) await tap(page, key);
    assert.deepEqual(await page.evaluate(() => window.kelmoKeys), keys.map(([, code]) => [code, true]));
    // Keys the player does not read are the browser's (F5 reloads), given as a browser
    // gives them, so that a real F5 does not reload the test's page.
    const taken = await page.evaluate(() => ['F1', 'F5', 'KeyA', 'F12'].map((code) => {
      const event = new KeyboardEvent('keydown', {code, key: code, cancelable: true, bubbles: true});
      document.getElementById('screen').dispatchEvent(event);
      document.getElementById('screen').dispatchEvent(new KeyboardEvent('keyup', {code, key: code, bubbles: true}));
      return event.defaultPrevented;
    }));
    assert.deepEqual(taken, [false, false, false, true]);

    const picture = () => page.evaluate(() => document.getElementById('screen').toDataURL());
    const start = playerCell(path.join(refs, 'garden-game.txt'));
    await page.keyboard.down('ArrowRight');
    try {
      const moving = await picture();
      await page.waitForFunction(async (before) => document.getElementById('screen').toDataURL() !== before,
                                 {timeout, polling: 20}, moving);
      await page.focus('#fullscreen');
      // Four steps without a change, then ten more.
      const stopped = await stillPicture(page, 600);
      await new Promise((r) => setTimeout(r, 1500));
      assert.equal(await picture(), stopped, 'the player walks on with the key let go by the focus');
    } finally {
      await page.keyboard.up('ArrowRight');
    }
    assert.ok(!(await cellShows(page, 'garden-game.png', start, start)));
  });

  it('fills the largest 4:3 area with "Fill the screen", in full screen too, from the button and from F11', async () => {
    await page.click('#fill');
    const area = () => page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      const s = document.getElementById('stage').getBoundingClientRect();
      return {width: c.width, height: c.height, stageWidth: s.width, stageHeight: s.height,
              full: document.fullscreenElement?.id || '', focus: document.activeElement.id};
    });
    const check = (a) => {
      assert.ok(Math.abs(a.width * 3 - a.height * 4) <= 4, `${a.width} x ${a.height} is not 4:3`);
      assert.ok(Math.abs(a.width - a.stageWidth) < 1 || Math.abs(a.height - a.stageHeight) < 1);
      assert.ok(a.width <= a.stageWidth + 0.5 && a.height <= a.stageHeight + 0.5);
    };
    check(await area());
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'stage', {timeout});
    const full = await area();
    check(full);
    assert.equal(full.focus, 'screen');
    await tap(page, 'F11');
    await page.waitForFunction(() => !document.fullscreenElement, {timeout});
    // Headless Firefox keeps the stage's container units of full screen after it (the
    // picture stays 12 px short of the stage's height): the size after is Chromium's to check.
    if (engine === 'chromium') check(await area());
    // The clicks on the button did not reach the player.
    assert.equal(await page.$eval('#ended', (e) => e.hidden), true);
  });

  it('still lists the worlds it was given after a reload', async () => {
    await page.reload();
    await loadReferences(page, refs, allRefs);
    await waitForPicture(page, 'title.png');
    await tap(page, 'KeyW');
    await waitForPicture(page, 'select-two.png');
  });

  it('loads the world of ?world= before the title screen, from its own site only', async () => {
    await open('?world=fixtures/garden.zzt');
    await waitForPicture(page, 'garden-start.png');
    // A damaged world plays too: the title shows the loader's code, the status line why.
    await open('?world=fixtures/broken.zzt');
    await waitForPicture(page, 'broken-title.png');
    assert.match(await page.$eval('#status', (e) => e.textContent),
                 /fixtures\/broken\.zzt: not a world file: it ends after 700 bytes/);
    await open('?world=http://192.0.2.1/garden.zzt');
    await waitForPicture(page, 'title.png');
    assert.match(await page.$eval('#status', (e) => e.textContent), /Only world files of this site/);
    await open('?world=fixtures/missing.zzt');
    await waitForPicture(page, 'title.png');
    assert.match(await page.$eval('#status', (e) => e.textContent), /Could not fetch fixtures\/missing\.zzt: 404/);
  });

  it('takes world files dropped on the page and refuses what cannot be one', async () => {
    await open();
    await waitForPicture(page, 'title.png');
    const bytes = Array.from(fs.readFileSync(path.join(worlds, 'garden.zzt')));
    await page.evaluate((bytes) => {
      const files = new DataTransfer();
      files.items.add(new File([new Uint8Array(bytes)], 'dropped.zzt'));
      files.items.add(new File(['x'], '..'));
      document.getElementById('stage').dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true,
                                                                           cancelable: true}));
    }, bytes);
    await page.waitForFunction(() => /Added dropped\.zzt/.test(document.getElementById('status').textContent),
                               {timeout});
    assert.match(await page.$eval('#status', (e) => e.textContent), /Not added: \.\./);
    await tap(page, 'KeyW');
    await waitForPicture(page, 'select-dropped.png');
  });

  it('logged no errors and asked nothing of another site', () => {
    assert.deepEqual(problems, []);
  });
});
