// Every player's hands on the browser page, through the browser's own input paths: touch
// (Chromium's touch emulation on phone and tablet sizes), the mouse, the keyboard with
// other layouts' key events, and a gamepad given to the page as the Gamepad API gives it.
// Pictures are compared with the native automation mode's of the same moments.
//
// Settings (environment): as helpers.mjs says, and KELMO_WEB_SCREENSHOTS, a folder that
// gets pictures of the touch layouts (docs/screenshots/ for the README).
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromiumOnly, compileWorld, engine, here, launchBrowser, loadReferences, nativeBuild, playerCell, runNative,
        serve, sidebar, site, sleep, staysStill, stop, timeout, waitForPicture, waitInPage} from './helpers.mjs';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmo-hands-'));
const refs = path.join(work, 'refs');
const demo = path.join(work, 'demo.zzt');
const range = path.join(work, 'range.zzt');
// The message window of the courtyard's guide, inside its frame.
const guideWindow = [40, 42, 432, 294];

// A step of the game is 150 ms: a held key of the automation mode's script.
const hold = (key, steps) => [`down ${key}`, `wait ${150 * steps}`, `up ${key}`, 'wait 40'];
const fire = (key) => ['down LShift', `down ${key}`, 'wait 150', `up ${key}`, 'up LShift', 'wait 300'];

function makeReferences() {
  fs.mkdirSync(refs, {recursive: true});
  fs.copyFileSync(path.join(nativeBuild, 'demo.zzt'), demo);
  compileWorld(path.join(here, 'worlds/range.kwt'), range);
  // The demo: the guide's window, both ammo containers, a shot, both prompts.
  runNative(work, [demo], [
    'wait 500', 'png @title.png', 'tap Q', 'wait 300', 'png @quit.png', 'tap Escape', 'wait 300', 'tap W', 'wait 300', 'png @select-demo.png', 'tap Enter', 'wait 500',
    'png @demo-title.png', 'tap P', 'wait 500', 'png @game.png', 'screen @game.txt',
    ...hold('Up', 3), 'wait 300', 'png @guide.png', 'tap Enter', 'wait 300', ...hold('Down', 1),
    ...hold('Right', 17), 'wait 300', 'png @ammo.png', ...fire('Left'), 'png @fired.png',
    'tap Q', 'wait 300', 'png @exit.png', 'tap N', 'wait 300', 'png @back.png', 'tap Escape', 'wait 500',
    'png @title-after.png', 'tap Q', 'wait 300', 'png @quit-after.png'], refs);
  // The range, opened from ?world= (which plays it without keeping it in the page's
  // worlds): the selector, a shot, the quit prompt.
  runNative(work, [demo], [
    'wait 500', 'png @range-start.png', 'tap W', 'wait 300', 'png @range-select.png', 'tap Escape', 'wait 300',
    'tap P', 'wait 500', 'png @range-game.png', 'screen @range-game.txt', ...fire('Left'), 'png @range-fired.png',
    'tap Escape', 'wait 500', 'tap Escape', 'wait 300', 'png @range-quit.png'], refs, range);
  fs.mkdirSync(path.join(work, 'site', 'fixtures'));
  fs.copyFileSync(range, path.join(work, 'site', 'fixtures', 'range.zzt'));
}

const allRefs = ['title.png', 'quit.png', 'select-demo.png', 'demo-title.png', 'game.png', 'guide.png', 'ammo.png', 'fired.png',
                 'exit.png', 'back.png', 'title-after.png', 'quit-after.png', 'range-start.png', 'range-select.png',
                 'range-game.png', 'range-fired.png', 'range-quit.png'];

async function middle(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  assert.ok(box, selector + ' is not shown');
  return {x: box.x + box.width / 2, y: box.y + box.height / 2, box};
}

// A tap on a control, once it is shown (the buttons follow the screen within a tenth of a
// second).
async function touch(page, selector) {
  await page.waitForSelector(selector, {visible: true, timeout});
  const {x, y} = await middle(page, selector);
  await page.touchscreen.tap(x, y);
}

// A finger on the pad towards `direction`, lifted once `test` holds in the page (or after
// `test` milliseconds).
async function padUntil(page, direction, test, ...args) {
  const {box} = await middle(page, '#pad');
  const lean = {up: [0, -0.35], down: [0, 0.35], left: [-0.35, 0], right: [0.35, 0]}[direction];
  const finger = await page.touchscreen.touchStart(box.x + box.width * (0.5 + lean[0]),
                                                    box.y + box.height * (0.5 + lean[1]));
  try {
    if (typeof test === 'number') await sleep(test);
    else await waitInPage(page, test, ...args);
  } finally {
    await finger.end();
  }
}

// Waits until the on-screen command buttons shown read `names`.
async function commandsRead(page, names) {
  const shown = () => page.$$eval('#commands .touch-key', (keys) => keys.filter((k) => !k.hidden)
                                                                       .map((k) => k.textContent));
  const deadline = Date.now() + timeout;
  while (JSON.stringify(await shown()) !== JSON.stringify(names) && Date.now() < deadline) await sleep(20);
  assert.deepEqual(await shown(), names);
}

const sidebarIs = (name, region) => window.kelmoDiff(name, ...region) === 0;

const keyPositions = chromiumOnly('Firefox\'s automation presses a key by its character only, never a position ' +
                                  'that types another letter');

describe('the players\' hands on the browser page', () => {
  let browser, server, origin;
  const problems = [];

  // A page in a context of its own (nothing kept from another test), with a touch screen
  // of `width` x `height` or a desktop's mouse.
  async function openPage({width, height, touchScreen, query = ''}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push('console: ' + m.text());
    });
    await page.setViewport({width, height, isMobile: touchScreen, hasTouch: touchScreen});
    // Firefox's automation emulates no touch screen (the page finds no touch points), but
    // its touches reach the page: there the controls are switched on as a user would.
    if (touchScreen && engine === 'firefox') query += (query ? '&' : '?') + 'touch=1';
    await page.goto(origin + '/' + query);
    await loadReferences(page, refs, allRefs);
    return page;
  }

  before(async () => {
    fs.cpSync(site, path.join(work, 'site'), {recursive: true});
    makeReferences();
    ({server, origin} = await serve(path.join(work, 'site')));
    browser = await launchBrowser(path.join(work, 'profile'));
  });

  after(async () => {
    await browser?.close();
    if (server) await stop(server);
    fs.rmSync(work, {recursive: true, force: true});
  });

  it('lays the controls out beside or below the picture at phone and tablet sizes', async () => {
    const shots = process.env.KELMO_WEB_SCREENSHOTS;
    for (const [width, height] of [[390, 844], [844, 390], [1024, 1366], [1366, 1024]]) {
      const page = await openPage({width, height, touchScreen: true});
      await waitForPicture(page, 'title.png');
      await touch(page, '#key-w');
      await waitForPicture(page, 'select-demo.png');
      await touch(page, '#key-enter');
      await waitForPicture(page, 'demo-title.png', sidebar);
      await touch(page, '#key-p');
      await waitForPicture(page, 'game.png', sidebar);
      const layout = await page.evaluate(() => {
        const rect = (e) => e.getBoundingClientRect().toJSON();
        // The controls on show (the editor's wait hidden while it does not run).
        const controls = [...document.querySelectorAll('.touch-key, #bar .control')]
          .filter((k) => !k.hidden && k.getClientRects().length > 0).map(rect);
        return {picture: rect(document.getElementById('screen')), pad: rect(document.getElementById('pad')),
                fire: rect(document.getElementById('fire')), controls};
      });
      const {picture, pad} = layout;
      const where = `${width} x ${height}`;
      for (const c of layout.controls) {
        assert.ok(c.width >= 44 && c.height >= 44, `${where}: a control of ${c.width} x ${c.height}`);
        assert.ok(c.left >= 0 && c.top >= 0 && c.right <= width && c.bottom <= height, `${where}: off the page`);
        const covers = c.left < picture.right && c.right > picture.left && c.top < picture.bottom &&
                       c.bottom > picture.top;
        assert.ok(!covers, `${where}: a control covers the picture`);
      }
      assert.ok(picture.width >= 0.35 * width, `${where}: a picture of ${picture.width} x ${picture.height}`);
      if (height > width) {
        assert.ok(Math.abs(picture.width - width) < 1, `${where}: the picture is not at full width`);
        assert.ok(pad.top >= picture.bottom && layout.fire.top >= picture.bottom, `${where}: controls not below`);
      } else {
        assert.ok(pad.right <= picture.left && layout.fire.left >= picture.right, `${where}: controls not beside`);
      }
      if (shots) await page.screenshot({path: path.join(shots, `touch-${width}x${height}.png`)});
      await page.browserContext().close();
    }
  });

  it('plays the demo by touch alone on a phone held upright', async () => {
    const page = await openPage({width: 390, height: 844, touchScreen: true});
    await waitForPicture(page, 'title.png');
    // Neither a tap nor a long press on the picture ends the player.
    const {x, y} = await middle(page, '#screen');
    await page.touchscreen.tap(x, y);
    const press = await page.touchscreen.touchStart(x, y);
    await sleep(800);
    await press.end();
    assert.ok(await staysStill(page, 300), 'a touch on the picture ended the player');
    await waitForPicture(page, 'title.png');

    await commandsRead(page, ['P Play', 'W World', 'Q Quit']);
    await touch(page, '#key-w');
    await waitForPicture(page, 'select-demo.png');
    await commandsRead(page, ['Enter Open file', 'Esc Back']);
    await touch(page, '#key-enter');
    await waitForPicture(page, 'demo-title.png', sidebar);
    await touch(page, '#key-p');
    await waitForPicture(page, 'game.png', sidebar);
    await commandsRead(page, ['Enter Pick', 'Esc Title', 'Q Quit']);

    // Up into the guide (the window shows once Up is let go), whose window Enter closes.
    const start = playerCell(path.join(refs, 'game.txt'));
    const standsAt = (start, row) => window.kelmoCell('game.png', start, {column: start.column, row});
    await padUntil(page, 'up', standsAt, start, start.row - 2);
    await padUntil(page, 'up', 300);
    await waitForPicture(page, 'guide.png', guideWindow);
    await touch(page, '#key-enter');
    await waitInPage(page, standsAt, start, start.row - 2);

    // A swipe down on the picture: one step, and no more.
    const swipe = await page.touchscreen.touchStart(x, y - 20);
    await swipe.move(x, y);
    await swipe.move(x, y + 20);
    await swipe.end();
    await waitInPage(page, standsAt, start, start.row - 1);
    await sleep(450);
    assert.ok(await page.evaluate(standsAt, start, start.row - 1), 'a swipe moved the player more than one step');

    // Right over both ammo containers, then fire held with the pad: one shot to the left.
    await padUntil(page, 'right', sidebarIs, 'ammo.png', sidebar);
    const {x: fx, y: fy} = await middle(page, '#fire');
    const fireFinger = await page.touchscreen.touchStart(fx, fy);
    try {
      await padUntil(page, 'left', sidebarIs, 'fired.png', sidebar);
    } finally {
      await fireFinger.end();
    }

    // Both prompts, and quitting.
    await touch(page, '#key-q');
    await waitForPicture(page, 'exit.png', sidebar);
    await commandsRead(page, ['Esc Back', 'Y Yes', 'N No']);
    await touch(page, '#key-n');
    await waitForPicture(page, 'back.png', sidebar);
    await touch(page, '#key-esc');
    await waitForPicture(page, 'title-after.png', sidebar);
    await touch(page, '#key-q');
    await waitForPicture(page, 'quit-after.png', sidebar);
    await touch(page, '#key-y');
    await page.waitForSelector('#ended:not([hidden])', {timeout});
    await page.browserContext().close();
  });

  it('opens files, fires with one thumb and goes full screen on a phone held sideways; a mouse click ends', async () => {
    const page = await openPage({width: 844, height: 390, touchScreen: true, query: '?world=fixtures/range.zzt'});
    await waitForPicture(page, 'range-start.png');
    // World files open by touch too.
    const [chooser] = await Promise.all([page.waitForFileChooser({timeout}), touch(page, '#open-label')]);
    await chooser.accept([demo]);
    await waitInPage(page, () => /Added demo\.zzt/.test(document.getElementById('status').textContent));
    await touch(page, '#key-p');
    await waitForPicture(page, 'range-game.png', sidebar);
    // Fire tapped alone stays armed for the next direction, and only for it.
    await touch(page, '#fire');
    assert.equal(await page.$eval('#fire', (f) => f.ariaPressed), 'true');
    await padUntil(page, 'left', sidebarIs, 'range-fired.png', sidebar);
    await waitInPage(page, () => document.getElementById('fire').ariaPressed === 'false');
    // A finger slid across the pad turns the player round without a shot.
    const start = playerCell(path.join(refs, 'range-game.txt'));
    const column = () => page.evaluate((start) => window.kelmoFind('range-game.png', start, start.row), start);
    const {box} = await middle(page, '#pad');
    const finger = await page.touchscreen.touchStart(box.x + box.width * 0.15, box.y + box.height / 2);
    try {
      await waitInPage(page, (start) => {
        const at = window.kelmoFind('range-game.png', start, start.row);
        return at > 0 && at < start.column - 1;
      }, start);
      const turned = await column();
      await finger.move(box.x + box.width / 2, box.y + box.height / 2);
      await finger.move(box.x + box.width * 0.85, box.y + box.height / 2);
      await waitInPage(page, (start, turned) => window.kelmoFind('range-game.png', start, start.row) > turned, start,
                       turned);
    } finally {
      await finger.end();
    }
    await waitForPicture(page, 'range-fired.png', sidebar);
    // A flick of 60 ms after Fire fires too (the pad lets go of Shift with the arrow), also
    // when steps have seen Fire armed before it: the ammo count changes, and the player
    // stays where it stands.
    const standing = await column();
    await touch(page, '#fire');
    await sleep(500);
    await padUntil(page, 'left', 60);
    await waitInPage(page, (region) => window.kelmoDiff('range-fired.png', ...region) > 0, sidebar);
    assert.equal(await column(), standing);

    // Full screen keeps the controls.
    await touch(page, '#fullscreen');
    await waitInPage(page, () => document.fullscreenElement === document.documentElement);
    assert.ok(await page.$eval('#pad', (pad) => pad.getBoundingClientRect().width >= 132));
    await touch(page, '#fullscreen');
    await waitInPage(page, () => !document.fullscreenElement);

    const {x, y} = await middle(page, '#screen');
    await page.mouse.click(x, y);
    await page.waitForSelector('#ended:not([hidden])', {timeout});
    await page.browserContext().close();
  });

  it('gives focus back to the picture and reaches every control with Tab', async () => {
    const page = await openPage({width: 1200, height: 700, touchScreen: false});
    await waitForPicture(page, 'title.png');
    const focused = () => page.evaluate(() => document.activeElement.id);
    const opensSelector = async () => {
      await page.keyboard.press('KeyW', {delay: 30});
      await waitForPicture(page, 'select-demo.png');
      await page.keyboard.press('Escape', {delay: 30});
      await waitForPicture(page, 'title.png');
    };
    // The margin beside the picture, and the bar.
    const {box} = await middle(page, '#screen');
    const bar = await middle(page, '#bar');
    for (const [mx, my] of [[box.x / 2, box.y + box.height / 2], [bar.box.x + bar.box.width - 5, bar.y]]) {
      await page.focus('#fullscreen');
      await page.mouse.click(mx, my);
      assert.equal(await focused(), 'screen');
      await opensSelector();
    }
    assert.equal(await page.$eval('#ended', (e) => e.hidden), true);
    // A cancelled file picker.
    const [chooser] = await Promise.all([page.waitForFileChooser({timeout}), page.click('#open-label')]);
    await chooser.cancel();
    await waitInPage(page, () => document.activeElement.id === 'screen');
    await opensSelector();

    // Tab from the top of the page, with the touch controls on too.
    await page.click('#touch-toggle');
    await page.evaluate(() => document.activeElement.blur());
    const reached = new Map();
    for (let i = 0; i < 25; ++i) {
      await page.keyboard.press('Tab');
      const [id, name] = await page.evaluate(() => {
        const e = document.activeElement;
        const label = e.closest('label') || (e.labels && e.labels[0]);
        return [e.id, (e.ariaLabel || e.getAttribute('aria-label') || (label && label.textContent) ||
                       e.textContent || '').trim()];
      });
      reached.set(id, name);
    }
    const controls = await page.$$eval('button, input, canvas', (all) => all.filter((e) => e.offsetParent !== null ||
                                                                                        e.id === 'open').map((e) => e.id));
    for (const id of controls) {
      assert.ok(reached.has(id), `Tab does not reach #${id}`);
      assert.ok(reached.get(id), `#${id} has no name`);
    }
    assert.ok(reached.has('pad-up') && reached.has('fire') && reached.has('screen'));

    // The browser's shortcuts are left alone.
    const taken = await page.evaluate(() => ['Alt ArrowLeft', 'Control KeyR', 'Control KeyL'].map((keys) => {
      const [modifier, code] = keys.split(' ');
      const event = new KeyboardEvent('keydown', {code, key: code, cancelable: true, bubbles: true,
                                                 altKey: modifier === 'Alt', ctrlKey: modifier === 'Control'});
      document.getElementById('screen').dispatchEvent(event);
      return event.defaultPrevented;
    }));
    assert.deepEqual(taken, [false, false, false]);
    await page.browserContext().close();
  });

  // The letters of each layout where its keyboard has them: [position, character].
  const layouts = {
    AZERTY: {W: ['KeyZ', 'w'], Q: ['KeyA', 'q'], N: ['KeyN', 'n'], Y: ['KeyY', 'y'], other: ['KeyW', 'z']},
    QWERTZ: {W: ['KeyW', 'w'], Q: ['KeyQ', 'q'], N: ['KeyN', 'n'], Y: ['KeyZ', 'y'], other: ['KeyY', 'z']},
    Dvorak: {W: ['Comma', 'w'], Q: ['KeyX', 'q'], N: ['KeyL', 'n'], Y: ['KeyT', 'y'], other: ['KeyW', ',']},
  };

  it('takes letter commands from the letter on the key in AZERTY, QWERTZ and Dvorak', {skip: keyPositions},
     async () => {
    const page = await openPage({width: 1024, height: 800, touchScreen: false});
    const cdp = await page.createCDPSession();
    const press = async ([code, key]) => {
      const text = key.length === 1 ? key : undefined;
      await cdp.send('Input.dispatchKeyEvent', {type: text ? 'keyDown' : 'rawKeyDown', code, key, text});
      await sleep(30);
      await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', code, key});
    };
    const escape = ['Escape', 'Escape'];
    for (const [layout, keys] of Object.entries(layouts)) {
      await waitForPicture(page, 'title.png');
      // The key where a US keyboard has W types another character here, and does nothing.
      await press(keys.other);
      assert.ok(await staysStill(page, 300), `${layout}: ${keys.other[0]} acted`);
      await waitForPicture(page, 'title.png');
      await press(keys.W);
      await waitForPicture(page, 'select-demo.png');
      await press(escape);
      await waitForPicture(page, 'title.png');
      await press(keys.Q);
      await waitForPicture(page, 'quit.png');
      await press(keys.N);
      await waitForPicture(page, 'title.png');
      await press(keys.Q);
      await waitForPicture(page, 'quit.png');
      await press(keys.Y);
      await page.waitForSelector('#ended:not([hidden])', {timeout});
      await page.click('#restart');
    }
    // Keys by position: W where a US keyboard has it; the keypad's Enter is Enter.
    await page.goto(origin + '/?keys=position');
    await loadReferences(page, refs, allRefs);
    await waitForPicture(page, 'title.png');
    assert.equal(await page.$eval('#keys-position', (box) => box.checked), true);
    await press(layouts.AZERTY.W);
    assert.ok(await staysStill(page, 300), 'W by its letter acted with keys by position');
    await press(layouts.AZERTY.other);
    await waitForPicture(page, 'select-demo.png');
    await press(['NumpadEnter', 'Enter']);
    await waitForPicture(page, 'demo-title.png', sidebar);
    await page.browserContext().close();
  });

  it('plays with a gamepad plugged in and out during play', async () => {
    const page = await openPage({width: 1024, height: 800, touchScreen: false, query: '?world=fixtures/range.zzt'});
    await waitForPicture(page, 'range-start.png');
    // A gamepad in the standard layout, as navigator.getGamepads() gives one.
    await page.evaluate(() => {
      window.testPad = {index: 0, id: 'test pad', mapping: 'standard', connected: true, axes: [0, 0, 0, 0],
                        buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
      navigator.getGamepads = () => [window.testPad.connected ? window.testPad : null];
      window.dispatchEvent(new Event('gamepadconnected'));
    });
    const button = (index, pressed) => page.evaluate((index, pressed) => {
      window.testPad.buttons[index] = {pressed, value: pressed ? 1 : 0};
    }, index, pressed);
    const click = async (index) => {
      await button(index, true);
      await sleep(60);
      await button(index, false);
    };
    const stick = (x, y) => page.evaluate((x, y) => { window.testPad.axes = [x, y, 0, 0]; }, x, y);
    const plug = (connected) => page.evaluate((connected) => {
      window.testPad.connected = connected;
      window.dispatchEvent(new Event(connected ? 'gamepadconnected' : 'gamepaddisconnected'));
    }, connected);
    const [south, east, west, north, shoulder, back, start, left] = [0, 1, 2, 3, 4, 8, 9, 14];

    await click(shoulder);
    await waitForPicture(page, 'range-select.png');
    await click(back);
    await waitForPicture(page, 'range-start.png', sidebar);
    await click(west);
    await waitForPicture(page, 'range-game.png', sidebar);
    // Inside the dead zone the stick does nothing; past it, it walks.
    const cell = playerCell(path.join(refs, 'range-game.txt'));
    const column = () => page.evaluate((cell) => window.kelmoFind('range-game.png', cell, cell.row), cell);
    await stick(0.3, 0.2);
    await sleep(450);
    assert.equal(await column(), cell.column);
    await stick(0.9, 0.1);
    await waitInPage(page, (cell) => window.kelmoFind('range-game.png', cell, cell.row) > cell.column, cell);
    await stick(0, 0);
    // South held with the d-pad fires.
    await button(south, true);
    await button(left, true);
    try {
      await waitForPicture(page, 'range-fired.png', sidebar);
    } finally {
      await button(left, false);
      await button(south, false);
    }
    // Unplugged while walking: the player stops; plugged in again, it plays on.
    await stick(0.9, 0);
    const walked = await column();
    await waitInPage(page, (cell, walked) => window.kelmoFind('range-game.png', cell, cell.row) > walked, cell, walked);
    await plug(false);
    // The player stops: its column stays the same for four steps, within the deadline.
    const deadline = Date.now() + timeout;
    let stopped = await column();
    for (let since = Date.now(); Date.now() - since < 600;) {
      assert.ok(Date.now() < deadline, 'the player walks on after the gamepad went away');
      await sleep(50);
      const now = await column();
      if (now !== stopped) [stopped, since] = [now, Date.now()];
    }
    // (The range's east wall is in column 30: a player that walked on would stop at 29.)
    assert.ok(stopped < 29, 'the player walked on to the wall after the gamepad went away');
    await stick(0, 0);
    await plug(true);
    await click(back);
    await waitForPicture(page, 'range-start.png', sidebar);
    await click(back);
    await waitForPicture(page, 'range-quit.png', sidebar);
    await click(east);
    await waitForPicture(page, 'range-start.png', sidebar);
    // Start is Enter: the selector opens the first world listed, the demo.
    await click(shoulder);
    await waitForPicture(page, 'range-select.png');
    await click(start);
    await waitForPicture(page, 'demo-title.png', sidebar);
    await click(back);
    await waitForPicture(page, 'quit-after.png', sidebar);
    await click(north);
    await page.waitForSelector('#ended:not([hidden])', {timeout});
    await page.browserContext().close();
  });

  // Each visit is a new page of one browser context, which keeps what the last one stored.
  it('remembers Fill the screen, Keys by position and Touch controls on the next visit', async () => {
    const context = await browser.createBrowserContext();
    const visit = async () => {
      const page = await context.newPage();
      page.on('pageerror', (e) => problems.push('page error: ' + e.message));
      await page.setViewport({width: 1024, height: 800});
      await page.goto(origin + '/');
      await page.waitForSelector('#keys-position');
      return page;
    };
    // What the user sees of each setting: the box ticked, the picture filling the stage
    // (no fixed place of its own), the touch controls shown.
    const settings = (page) => page.evaluate(() => ({
      fill: document.getElementById('fill').checked && document.getElementById('screen').style.position === '',
      position: document.getElementById('keys-position').checked,
      touch: document.body.classList.contains('touch'),
    }));
    const none = {fill: false, position: false, touch: false};
    let page = await visit();
    assert.deepEqual(await settings(page), none);
    for (const control of ['#fill', '#keys-position', '#touch-toggle']) await page.click(control);
    await page.close();
    page = await visit();
    assert.deepEqual(await settings(page), {fill: true, position: true, touch: true});
    // Switched off again, they stay off.
    for (const control of ['#fill', '#keys-position', '#touch-toggle']) await page.click(control);
    await page.close();
    page = await visit();
    assert.deepEqual(await settings(page), none);
    await context.close();
  });

  it('logged no errors', () => {
    assert.deepEqual(problems, []);
  });
});
