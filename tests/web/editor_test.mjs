// The board editor on the page, the way an author meets it: Edit, then a session by mouse
// and keys and one by touch and the touch controls, each saved and compared byte for byte
// with what the native editor saves for the same session in the automation mode.
//
// Settings (environment): as helpers.mjs says.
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

// A session on a new world: cells are screen columns and rows from 1, as the automation
// mode counts them; keys are its key names.
const session = [
  {click: [5, 5]},
  {drag: [10, 5, 20, 8]},
  {key: 'E'}, {click: [25, 12]},  // the palette: an object
  {click: [30, 10]},
  {ctrl: 'Z'}, {ctrl: 'Y'},
  {key: 'Down'},                  // the cursor onto an empty cell
  {key: 'E'}, {click: [5, 7]},    // the palette: water
  {key: 'F'},                     // fills the empty cells
  {rclick: [5, 5]},               // the first plot's cell into the brush
  {click: [40, 20]},
  {ctrl: 'S'}, {key: 'Enter'},    // saved under the name offered, world.zzt
];

// What the native editor saves for the session: the bytes of world.zzt.
function nativeResult() {
  const dir = fs.mkdtempSync(path.join(work, 'native-'));
  const lines = ['wait 100'];
  for (const step of session) {
    if (step.click) lines.push(`click ${step.click.join(' ')}`);
    if (step.rclick) lines.push(`rclick ${step.rclick.join(' ')}`);
    if (step.drag) lines.push(`drag ${step.drag.join(' ')}`);
    if (step.key) lines.push(`tap ${step.key}`);
    if (step.ctrl) lines.push('down LControl', `tap ${step.ctrl}`, 'up LControl');
  }
  lines.push('wait 100', 'tap Escape', 'wait 100');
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

  async function openPage(viewport, query = '') {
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

  async function startEditing(page) {
    await page.click('#edit');
    await waitInPage(page, () => window.Module.kelmo.editing);
    assert.match(await statusText(page), /^Editing a new world: Ctrl\+S saves it among your worlds\./);
  }

  // The world the page saved, as Download gives it, and kept: listed after a reload.
  async function savedWorld(page) {
    await page.click('#download');
    const {data} = await nextDownload(downloads, /^world\.zzt$/);
    await page.reload();
    await waitInPage(page, () => window.Module?.kelmo?.running);
    await page.click('#worlds');
    assert.ok((await page.$$eval('#worlds-list .world-name', (names) => names.map((n) => n.textContent)))
      .includes('world.zzt'));
    return data;
  }

  before(async () => {
    fs.mkdirSync(downloads);
    expected = nativeResult();
    host = await serve(site);
    browser = await launchBrowser(path.join(work, 'profile'));
  });

  after(async () => {
    await browser?.close();
    if (host) await stop(host.server);
    fs.rmSync(work, {recursive: true, force: true});
  });

  it('draws, fills, places, undoes, redoes and saves by mouse and keys as the native editor does', async () => {
    const page = await openPage({width: 1024, height: 800, deviceScaleFactor: 1});
    await startEditing(page);
    for (const step of session) {
      if (step.click) await page.mouse.click(...Object.values(await cellPoint(page, step.click)));
      if (step.rclick) await page.mouse.click(...Object.values(await cellPoint(page, step.rclick)), {button: 'right'});
      if (step.drag) {
        const [from, to] = [await cellPoint(page, step.drag.slice(0, 2)), await cellPoint(page, step.drag.slice(2))];
        await page.mouse.move(from.x, from.y);
        await page.mouse.down();
        // One move, as the automation mode's drag makes: the editor draws the line between.
        await page.mouse.move(to.x, to.y);
        await page.mouse.up();
      }
      if (step.key) await page.keyboard.press(codeOf(step.key), {delay: 30});
      if (step.ctrl) {
        await page.keyboard.down('Control');
        await page.keyboard.press(codeOf(step.ctrl), {delay: 30});
        await page.keyboard.up('Control');
      }
      await sleep(120);
    }
    await sleep(200);
    assert.deepEqual(await savedWorld(page), expected);
    await page.close();
  });

  it('logged no errors', () => {
    assert.deepEqual(problems, []);
  });
});
