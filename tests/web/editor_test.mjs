// The board editor on the page, the way an author meets it: Edit, then a session by mouse
// and keys and one by touch and the touch controls (an object placed and programmed among
// them), each saved and compared byte for byte
// with what the native editor saves for the same session in the automation mode; the
// changes of an edit cut short offered again; the touch layouts of phones.
//
// Settings (environment): as helpers.mjs says, and KELMO_WEB_SCREENSHOTS, a folder that
// gets pictures of the editor's phone layouts (docs/screenshots/ for the README).
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {engine, launchBrowser, nativeBuild, nextDownload, serve, site, sleep, statusText, stop, timeout,
        waitInPage} from './helpers.mjs';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmo-editor-'));
const downloads = path.join(work, 'downloads');

// A session on a new world, as the automation mode plays it (`native`, in its columns and
// rows from 1 and its key names), by mouse and keyboard (`mouse`) and by touch and the
// touch controls (`touch`, which name the controls by their labels).
const click = (c, r) => ({native: [`click ${c} ${r}`], mouse: [['click', c, r]], touch: [['tap', c, r]]});
const key = (name, control) => ({native: [`tap ${name}`], mouse: [['key', name]], touch: [['control', control]]});
const ctrl = (name, control) => ({native: ['down LControl', `tap ${name}`, 'up LControl'], mouse: [['ctrl', name]],
                                  touch: [['control', control]]});
const taps = (name, n) => Array(n).fill(`tap ${name}`);
const session = [
  click(5, 5),
  {native: ['drag 10 5 20 8'], mouse: [['drag', 10, 5, 20, 8]], touch: [['drag', 10, 5, 20, 8]]},
  key('E', 'Element'), click(25, 12),  // the palette: an object
  click(30, 10),
  ctrl('Z', 'Undo'), ctrl('Y', 'Redo'),
  // The object's settings, and its program typed: the cursor is on it again after the redo.
  {native: ['tap Enter', ...taps('Down', 6), 'tap Enter', 'down LShift', 'tap 2', 'up LShift', ...'DOOR'.split('')
    .map((c) => `tap ${c}`), 'tap Enter', 'down LShift', 'tap 3', 'up LShift', 'tap E', 'tap N', 'tap D', 'tap Escape',
            'tap Escape'],
   mouse: [['key', 'Enter'], ...Array(6).fill(['key', 'Down']), ['key', 'Enter'], ['type', '@door'], ['key', 'Enter'],
           ['type', '#end'], ['key', 'Escape'], ['key', 'Escape']],
   touch: [['control', 'Enter'], ...Array(6).fill(['control', 'Down']), ['control', 'Enter'], ['type', '@door\n#end'],
           ['control', 'Esc'], ['control', 'Esc']]},
  key('E', 'Element'), click(5, 7),    // the palette: water
  // A fill of the empty cells from the one below the object.
  {native: ['tap Down', 'tap F'], mouse: [['key', 'Down'], ['key', 'F']],
   touch: [['tool', 'Fill'], ['tap', 30, 11], ['tool', 'Plot']]},
  // The first plot's cell into the brush, and a plot of it.
  {native: ['rclick 5 5'], mouse: [['rclick', 5, 5]], touch: [['hold', 5, 5]]},
  click(40, 20),
  // A play-test, and back.
  {native: ['tap F5', 'wait 600', 'tap Escape', 'wait 300'], mouse: [['play', 'key', 'F8'], ['back', 'key', 'Escape']],
   touch: [['play', 'control', 'Play'], ['back', 'playerControl', 'Esc']]},
  // Text typed from the cell at 2, 22.
  {native: ['down LControl', ...taps('Left', 3), 'up LControl', ...taps('Left', 8), ...taps('Down', 2), 'tap T',
            'down LShift', 'tap H', 'up LShift', 'tap I', 'tap Escape'],
   mouse: [['mclick', 2, 22], ['key', 'T'], ['type', 'Hi'], ['key', 'Escape']],
   touch: [['tool', 'Text'], ['tap', 2, 22], ['type', 'Hi'], ['control', 'Esc'], ['tool', 'Plot']]},
  // Boards 1 to 19 added (19 chosen, the list showing 1 to 19), the wheel turned up a notch
  // over the list, in a touchpad's small turns (0 to 18 on show: 18 chosen; by touch, Up),
  // and a plot on board 18.
  {native: ['tap B', ...taps('A', 19), 'wheel 30 10 1', 'tap Enter'],
   mouse: [['key', 'B'], ['type', 'a'.repeat(19)], ['wheel', 30, 10, 1, 20], ['key', 'Enter']],
   touch: [['control', 'Boards'], ['type', 'a'.repeat(19)], ['control', 'Up'], ['control', 'Enter']]},
  click(31, 13),
  ctrl('S', 'Save'), key('Enter', 'Enter'),  // saved under the name offered, world.zzt
];

// What the native editor saves for the session `steps` on a new world: the bytes of world.zzt.
function nativeResult(steps) {
  const dir = fs.mkdtempSync(path.join(work, 'native-'));
  const lines = ['wait 100', ...steps.flatMap((step) => step.native), 'wait 100', 'tap Escape', 'wait 100'];
  fs.writeFileSync(path.join(dir, 'script.txt'), lines.join('\n') + '\n');
  execFileSync(path.join(nativeBuild, 'kelmo'), ['--edit', '--headless', '--script', 'script.txt'], {cwd: dir});
  return fs.readFileSync(path.join(dir, 'world.zzt'));
}

// The browser's name of a key the automation mode names `name`.
const codeOf = (name) => (/^[A-Z]$/.test(name) ? 'Key' + name : /^(Up|Down|Left|Right)$/.test(name) ? 'Arrow' + name
                                                                                                   : name);

describe('the board editor on the page', () => {
  let browser, host, expected;
  const problems = [];

  // A page that starts with no world loaded (an empty ?world=), so that Edit makes a new one.
  async function openPage(viewport, query = '?world=') {
    const context = await browser.createBrowserContext({downloadBehavior: {policy: 'allow', downloadPath: downloads}});
    const page = await context.newPage();
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push('console: ' + m.text());
    });
    await page.setViewport(viewport);
    await page.goto(host.origin + '/' + query);
    await waitInPage(page, () => window.Module?.kelmo?.running);
    return page;
  }

  // The middle of cell (column, row) of the picture on the page.
  async function cellPoint(page, [column, row]) {
    const box = await (await page.$('#screen')).boundingBox();
    return {x: box.x + (column - 0.5) * box.width / 80, y: box.y + (row - 0.5) * box.height / 25};
  }

  // A control of the page's own, from the menu they fold into with the touch controls on.
  async function clickControl(page, selector) {
    if (await page.$eval('#menu', (menu) => menu.getClientRects().length > 0)) await page.click('#menu');
    await page.click(selector);
  }

  async function startEditing(page) {
    await clickControl(page, '#edit');
    await waitInPage(page, () => window.Module?.kelmo?.editing);
    assert.match(await statusText(page), /^Editing a new world: Ctrl\+S saves it among your worlds\./);
  }

  // The world the page saved, as Download gives it, and kept: listed after a reload.
  async function savedWorld(page) {
    await clickControl(page, '#download');
    const {data} = await nextDownload(downloads, /^world\.zzt$/);
    await page.reload();
    await waitInPage(page, () => window.Module?.kelmo?.running);
    await clickControl(page, '#worlds');
    assert.ok((await page.$$eval('#worlds-list .world-name', (names) => names.map((n) => n.textContent)))
      .includes('world.zzt'));
    return data;
  }

  before(async () => {
    fs.mkdirSync(downloads);
    expected = nativeResult(session);
    assert.ok(expected.includes('@door\r#end'), 'the session programs no object');
    host = await serve(site);
    browser = await launchBrowser(path.join(work, 'profile'));
  });

  after(async () => {
    await browser?.close();
    if (host) await stop(host.server);
    fs.rmSync(work, {recursive: true, force: true});
  });

  // Plays the `mode` actions of `steps` on the page.
  async function play(page, mode, steps = session) {
    const at = (c, r) => cellPoint(page, [c, r]);
    // Notches up (away from the user) for n > 0, as the automation mode's wheel, in turns of
    // `px` pixels (Chromium's notch is 100).
    const wheel = async (c, r, n, px = 100) => {
      const {x, y} = await at(c, r);
      await page.mouse.move(x, y);
      for (let turned = 0; turned < Math.abs(n) * 100; turned += px) {
        await page.mouse.wheel({deltaY: n > 0 ? -px : px});
      }
    };
    // Keys of a desktop keyboard as the browser reports them, [code, key, held, repeats]:
    // held '' or 'Shift', or 'AltGr' as Windows reports it (Ctrl and Alt held); the key held
    // down for `repeats` of the keyboard's repeats.
    const keyboard = (presses) => page.$eval('#screen', async (canvas, presses) => {
      const modifiers = {
        '': [],
        Shift: [['ShiftLeft', 'Shift', {shiftKey: true}]],
        AltGr: [['ControlLeft', 'Control', {ctrlKey: true}],
                ['AltRight', 'AltGraph', {ctrlKey: true, altKey: true, modifierAltGraph: true}]],
      };
      const send = async (type, code, key, flags) => {
        canvas.dispatchEvent(new KeyboardEvent(type, {code, key, ...flags, bubbles: true, cancelable: true}));
        await new Promise((resolve) => setTimeout(resolve, 15));
      };
      for (const [code, key, held = '', repeats = 0] of presses) {
        const mods = modifiers[held];
        const flags = Object.assign({}, ...mods.map(([, , f]) => f));
        for (const [c, k, f] of mods) await send('keydown', c, k, f);
        await send('keydown', code, key, flags);
        for (let i = 0; i < repeats; ++i) await send('keydown', code, key, {...flags, repeat: true});
        await send('keyup', code, key, flags);
        for (const [c, k] of mods.reverse()) await send('keyup', c, k, {});
      }
      // Handled by the editor before what comes next (which it could read first, as it reads
      // the pointer before keys): it waits for input again (kelmo.wake).
      const {kelmo} = Module;
      while (kelmo.events.length || !kelmo.wake) await new Promise((resolve) => setTimeout(resolve, 10));
    }, presses);
    const mouseActions = {
      click: async (c, r) => page.mouse.click(...Object.values(await at(c, r))),
      rclick: async (c, r) => page.mouse.click(...Object.values(await at(c, r)), {button: 'right'}),
      mclick: async (c, r) => page.mouse.click(...Object.values(await at(c, r)), {button: 'middle'}),
      // One move, as the automation mode's drag makes: the editor draws the line between.
      drag: async (c1, r1, c2, r2) => {
        const [from, to] = [await at(c1, r1), await at(c2, r2)];
        await page.mouse.move(from.x, from.y);
        await page.mouse.down();
        await page.mouse.move(to.x, to.y);
        await page.mouse.up();
      },
      wheel,
      keyboard,
      key: (name) => page.keyboard.press(codeOf(name), {delay: 30}),
      ctrl: async (name) => {
        await page.keyboard.down('Control');
        await page.keyboard.press(codeOf(name), {delay: 30});
        await page.keyboard.up('Control');
      },
      // As a hand types on a US keyboard: Shift held for a capital, @ and #.
      type: async (text) => {
        for (const c of text) {
          const shifted = {'@': 'Digit2', '#': 'Digit3'}[c] || (c !== c.toLowerCase() && 'Key' + c);
          if (shifted) await page.keyboard.down('Shift');
          await page.keyboard.press(shifted || 'Key' + c.toUpperCase(), {delay: 30});
          if (shifted) await page.keyboard.up('Shift');
        }
      },
    };
    const touchActions = {
      tap: async (c, r) => page.touchscreen.tap(...Object.values(await at(c, r))),
      hold: async (c, r) => {
        const finger = await page.touchscreen.touchStart(...Object.values(await at(c, r)));
        await sleep(700);
        await finger.end();
      },
      drag: async (c1, r1, c2, r2) => {
        const [from, to] = [await at(c1, r1), await at(c2, r2)];
        const finger = await page.touchscreen.touchStart(from.x, from.y);
        await finger.move(to.x, to.y);
        await finger.end();
      },
      wheel,
      keyboard,
      control: (label) => tapControl(page, '#edit-' + label.toLowerCase()),
      tool: (label) => tapControl(page, '#edit-' + label.toLowerCase()),
      playerControl: (label) => tapControl(page, '#key-' + label.toLowerCase()),
      // The device's keyboard, brought up by Keyboard.
      type: async (text) => {
        await tapControl(page, '#edit-keyboard');
        await page.keyboard.type(text, {delay: 60});
        // The page presses each character's key in turn.
        await sleep(200 * text.length + 200);
      },
    };
    const actions = mode === 'touch' ? touchActions : mouseActions;
    // The game (screen 4) shows while the editor play-tests, and goes when it comes back.
    const game = (shown) => waitInPage(page, (shown) => (window.Module?.kelmo?.screen === 4) === shown, shown);
    actions.play = async (name, ...args) => {
      await actions[name](...args);
      await game(true);
    };
    actions.back = async (name, ...args) => {
      await actions[name](...args);
      await game(false);
    };
    for (const step of steps) {
      for (const [name, ...args] of step[mode]) {
        await actions[name](...args);
        await sleep(150);
      }
    }
    await sleep(200);
  }

  async function tapControl(page, selector) {
    const control = await page.waitForSelector(selector, {visible: true, timeout});
    await control.evaluate((e) => e.scrollIntoView({block: 'nearest'}));
    const box = await control.boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  }

  it('draws, fills, places and programs, undoes, redoes, types, play-tests and saves by mouse and keys as the native ' +
     'editor does',
     async () => {
    const page = await openPage({width: 1024, height: 800, deviceScaleFactor: 1});
    await startEditing(page);
    // The keys the editor takes from the browser, and those it leaves it: F5 reloads, Ctrl+R
    // too, Alt is the browser's.
    const keys = [
      [{code: 'F5', key: 'F5'}, false], [{code: 'F8', key: 'F8'}, true], [{code: 'KeyS', key: 's', ctrlKey: true}, true],
      [{code: 'KeyR', key: 'r', ctrlKey: true}, false], [{code: 'ArrowLeft', key: 'ArrowLeft', altKey: true}, false],
      [{code: 'ShiftRight', key: 'Shift', shiftKey: true}, true], [{code: 'ControlLeft', key: 'Control', ctrlKey: true}, true],
      [{code: 'ArrowUp', key: 'ArrowUp', shiftKey: true}, true], [{code: 'KeyF', key: 'F', shiftKey: true}, true],
      [{code: 'Tab', key: 'Tab'}, true], [{code: 'F12', key: 'F12'}, false], [{code: 'Numpad8', key: 'ArrowUp'}, true],
      [{code: 'Numpad8', key: '8'}, true], [{code: 'Numpad7', key: 'Home'}, false],
    ];
    const taken = await page.evaluate((keys) => keys.map(([e]) => {
      const event = {ctrlKey: false, shiftKey: false, altKey: false, metaKey: false, ...e};
      return Module.kelmo.editorTakes(event, KelmoKeyMapping.nameOf(event));
    }), keys);
    assert.deepEqual(taken, keys.map(([, takes]) => takes));
    await play(page, 'mouse');
    assert.deepEqual(await savedWorld(page), expected);
    await page.close();
  });

  it('does the same by touch and the touch controls on a phone, and shares the world to edit elsewhere', async () => {
    const page = await openPage({width: 390, height: 844, isMobile: true, hasTouch: true},
                                engine === 'firefox' ? '?world=&touch=1' : '?world=');
    await startEditing(page);
    // Every control is thumb-sized.
    const sizes = await page.$$eval('.edit-panel .touch-key', (keys) => keys.map((k) => {
      const r = k.getBoundingClientRect();
      return [k.textContent, Math.min(r.width, r.height)];
    }));
    assert.ok(sizes.length > 20);
    for (const [label, size] of sizes) assert.ok(size >= 44, `${label} is ${size} px`);
    await play(page, 'touch');
    // Shared while editing, the world opens in the editor in another profile.
    await tapControl(page, '#menu');
    await tapControl(page, '#share');
    await waitInPage(page, () => /^The link is/.test(document.getElementById('share-text').textContent));
    const link = await page.$eval('#share-link', (e) => e.value);
    assert.match(link, new RegExp('^' + host.origin + '/(\\?touch=1)?#edit='), link.slice(0, 60));
    const other = await openPage({width: 390, height: 844, isMobile: true, hasTouch: true},
                                 link.slice(host.origin.length + 1));
    await waitInPage(other, () => window.Module?.kelmo?.editing);
    assert.match(await statusText(other), /^Editing world\.zzt from a link; it is not kept among your worlds\./);
    await clickControl(other, '#download');
    assert.deepEqual((await nextDownload(downloads, /^world\.zzt$/)).data, expected);
    await other.close();
    assert.deepEqual(await savedWorld(page), expected);
    await page.close();
  });

  it('types the font\'s characters beyond ASCII from the device\'s keyboard and keyboards of other layouts into a ' +
     'program and onto the board, and scrolls the program by small turns of the wheel',
     async () => {
    const page = await openPage({width: 390, height: 844, isMobile: true, hasTouch: true},
                                engine === 'firefox' ? '?world=&touch=1' : '?world=');
    await startEditing(page);
    await play(page, 'touch', [{touch: [
      ['control', 'Element'], ['tap', 25, 12], ['tap', 30, 10],  // an object, and its program
      ['control', 'Enter'], ...Array(6).fill(['control', 'Down']), ['control', 'Enter'],
      ['type', "'é½─☺♪€x"],
      // AZERTY's A (where a US keyboard has Q), é on 2, 2 with Shift, the comma where a US
      // keyboard has M, a dead circumflex and e; German ß; AltGr's @; British £ on Shift+3.
      ['keyboard', [['Enter', 'Enter'], ['KeyQ', 'a'], ['Digit2', 'é'], ['Digit2', '2', 'Shift'], ['KeyM', ','],
                    ['BracketLeft', 'Dead'], ['KeyE', 'ê'], ['Minus', 'ß'], ['Digit0', '@', 'AltGr'],
                    ['Digit3', '£', 'Shift']]],
      // 29 lines more: 22 on show, the cursor on the last. Two notches up in four turns of
      // half a notch move the lines on show 6 up, and the cursor with them.
      ['keyboard', Array(29).fill(['Enter', 'Enter'])], ['wheel', 30, 10, 2, 50], ['keyboard', [['KeyW', 'w']]],
      // Held keys repeat: z three times, Backspace and Left twice each.
      ['keyboard', [['KeyZ', 'z', '', 2], ['Backspace', 'Backspace', '', 1], ['ArrowLeft', 'ArrowLeft', '', 1],
                    ['KeyY', 'y']]],
      ['control', 'Esc'], ['control', 'Esc'],
      ['tool', 'Text'], ['tap', 2, 22], ['type', 'ü£▒♪'], ['control', 'Esc'], ['tool', 'Plot'],
      ['control', 'Save'], ['control', 'Enter']]}]);
    await clickControl(page, '#download');
    const file = path.join(work, 'typed.zzt');
    fs.writeFileSync(file, (await nextDownload(downloads, /^world\.zzt$/)).data);
    const dump = execFileSync(path.join(nativeBuild, 'tools', 'world', 'kelmo-world'), ['dump', file], {encoding: 'utf8'});
    // In the program ♪, the font's code 13, would end the line: it is not typed there; € is
    // not in the font. The keys of other layouts type what their labels say, and w lands 6
    // lines above the last (which, empty, the dump leaves out), held keys repeated after it. On the board ♪ is a
    // character like the others (the dump writes it as \x0D).
    assert.ok(dump.includes("program\n'é½─☺x\naé2,êß@£\n" + '\n'.repeat(22) + 'ywz\n' + '\n'.repeat(5) + 'end\n'),
              dump);
    assert.ok(dump.includes('text 2,22 yellow "ü£▒\\x0D"'), dump);
    await page.close();
  });

  it('lays the editor out on phones upright and sideways: thumb-sized controls beside the picture, none on it',
     async () => {
    for (const [width, height] of [[360, 640], [390, 844], [844, 390]]) {
      const page = await openPage({width, height, isMobile: true, hasTouch: true},
                                  engine === 'firefox' ? '?world=&touch=1' : '?world=');
      await startEditing(page);
      const {picture, controls} = await page.evaluate(() => {
        const rect = (e) => e.getBoundingClientRect().toJSON();
        return {picture: rect(document.getElementById('screen')),
                controls: [...document.querySelectorAll('.edit-panel .touch-key')]
                  .map((k) => [k.textContent, rect(k)])};
      });
      const where = `${width} x ${height}`;
      assert.ok(picture.left >= 0 && picture.top >= 0 && picture.right <= width && picture.bottom <= height,
                `${where}: the picture is not all on show`);
      assert.ok(controls.length > 20, where);
      for (const [label, c] of controls) {
        assert.ok(c.width >= 44 && c.height >= 44, `${where}: ${label} is ${c.width} x ${c.height}`);
        const apart = c.right <= picture.left || c.left >= picture.right || c.bottom <= picture.top ||
                      c.top >= picture.bottom;
        assert.ok(apart, `${where}: ${label} lies on the picture`);
      }
      const shots = process.env.KELMO_WEB_SCREENSHOTS;
      if (shots && engine === 'chromium') {
        await page.screenshot({path: path.join(shots, `editor-${width}x${height}.png`)});
      }
      await page.close();
    }
  });

  it('offers the changes of an edit cut short by closing the page, and saves them', async () => {
    const named = [ctrl('S', 'Save'), key('Enter', 'Enter')];
    const change = [click(5, 5)];
    const first = await openPage({width: 1024, height: 800, deviceScaleFactor: 1});
    await startEditing(first);
    await play(first, 'mouse', [...named, ...change]);
    // The recovery file is written 3 s after the latest change.
    await sleep(4000);
    const context = first.browserContext();
    await first.close();
    const page = await context.newPage();
    await page.setViewport({width: 1024, height: 800, deviceScaleFactor: 1});
    await page.goto(host.origin + '/');
    await waitInPage(page, () => window.Module?.kelmo?.running);
    for (const key of ['KeyW', 'ArrowDown', 'Enter']) {
      await page.keyboard.press(key, {delay: 30});
      await sleep(300);
    }
    await waitInPage(page, () => window.Module?.kelmo?.worlds?.onShow() === '/worlds/world.zzt');
    await page.click('#edit');
    await waitInPage(page, () => window.Module?.kelmo?.editing);
    // The editor asks whether to edit the changes kept.
    await sleep(300);
    await page.keyboard.press('KeyY', {delay: 30});
    await sleep(200);
    await play(page, 'mouse', [ctrl('S', 'Save')]);
    assert.deepEqual(await savedWorld(page), nativeResult([...named, ...change, ctrl('S', 'Save')]));
    await page.close();
  });

  it('logged no errors', () => {
    assert.deepEqual(problems, []);
  });
});
