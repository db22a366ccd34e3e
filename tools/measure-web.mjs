// Measures the browser page as tools/measure-web.sh describes and prints one line of
// JSON. Run through that script; the settings are those of tests/web/helpers.mjs.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {busyShare, chromiumOnly, loadReferences, makeWorlds, openBrowser, recordPuts, runNative, serve, site, sleep,
        stop, tap, timeout, waitForPicture} from '../tests/web/helpers.mjs';

const seconds = Number(process.argv[2] || 10);
const taskTimes = !chromiumOnly('no task times');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmo-measure-web-'));
const refs = path.join(work, 'refs');
const worlds = path.join(work, 'worlds');
const measured = {};

// How late the pictures of a stepping screen went out over `seconds`: each picture's
// distance behind the 150 ms step grid set by the earliest of them (mean and largest, ms).
async function stepLateness(page, seconds) {
  const first = await page.evaluate(() => window.kelmoPuts.length);
  await sleep(seconds * 1000);
  const puts = (await page.evaluate(() => window.kelmoPuts)).slice(first);
  const phase = puts.map((t) => (((t - puts[0]) % 150) + 225) % 150 - 75);
  const early = Math.min(...phase);
  const late = phase.map((p) => p - early);
  return {pictures: puts.length, mean: +(late.reduce((a, b) => a + b, 0) / late.length).toFixed(1),
          largest: +Math.max(...late).toFixed(1)};
}

let browser, server;
try {
  makeWorlds(worlds);
  fs.mkdirSync(refs);
  runNative(work, [path.join(worlds, 'demo.zzt')],
            ['wait 500', 'png @title.png', 'tap Q', 'wait 300', 'png @quit.png', 'tap Escape', 'wait 300', 'tap W',
             'wait 300', 'png @select-demo.png', 'tap Enter', 'wait 500', 'png @demo-title.png', 'tap P', 'wait 500',
             'png @game.png'], refs);
  const names = ['title.png', 'quit.png', 'select-demo.png', 'demo-title.png', 'game.png'];
  const served = await serve(site);
  server = served.server;
  const origin = served.origin;
  let page;
  ({browser, page} = await openBrowser(path.join(work, 'profile')));
  await page.setViewport({width: 1024, height: 800});
  await page.evaluateOnNewDocument(recordPuts);

  // The first visit: bytes moved, and when the title screen's last picture went out.
  await page.goto(origin + '/');
  await loadReferences(page, refs, names);
  await waitForPicture(page, 'title.png');
  const first = await page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    return {title: window.kelmoPuts.at(-1), load: nav.loadEventEnd,
            bytes: performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
              .reduce((n, e) => n + e.transferSize, 0)};
  });
  measured.firstVisitBytes = first.bytes;
  measured.titleAfterNavigationMs = Math.round(first.title);
  measured.titleAfterLoadEventMs = Math.round(first.title - first.load);
  measured.pageBytes = fs.readdirSync(site).filter((f) => /^kelmo\.[0-9a-f]{12}\.(js|wasm)$/.test(f))
    .reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0);
  if (taskTimes) measured.stillTitleBusyShare = await busyShare(page, seconds);

  // Q acts on release: the median time from it to the prompt on the canvas, of five.
  await page.evaluate(() => {
    window.kelmoReleases = [];
    window.addEventListener('keyup', () => window.kelmoReleases.push(performance.now()), true);
  });
  const delays = [];
  for (let i = 0; i < 5; ++i) {
    await tap(page, 'KeyQ');
    await waitForPicture(page, 'quit.png');
    delays.push(await page.evaluate(() => window.kelmoPuts.at(-1) - window.kelmoReleases.at(-1)));
    await tap(page, 'Escape');
    await waitForPicture(page, 'title.png');
  }
  measured.releaseToPromptMs = Math.round(delays.sort((a, b) => a - b)[2]);

  // The screens that wait: the selector, the demo world's title board, its game.
  await tap(page, 'KeyW');
  await waitForPicture(page, 'select-demo.png');
  if (taskTimes) measured.selectorBusyShare = await busyShare(page, seconds);
  await tap(page, 'Enter');
  await waitForPicture(page, 'demo-title.png', [480, 0, 640, 350]);
  const [share, lateness] = await Promise.all([taskTimes ? busyShare(page, seconds) : null, stepLateness(page, seconds)]);
  if (taskTimes) measured.titleBusyShare = share;
  measured.titleStepLatenessMs = lateness;
  await tap(page, 'KeyP');
  await waitForPicture(page, 'game.png', [480, 0, 640, 350]);
  if (taskTimes) measured.gameBusyShare = await busyShare(page, seconds);

  // The second visit, from the service worker's cache.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout});
  await page.goto(origin + '/');
  await loadReferences(page, refs, names);
  await waitForPicture(page, 'title.png');
  measured.secondVisitTitleMs = Math.round(await page.evaluate(() => window.kelmoPuts.at(-1)));
  console.log(JSON.stringify(measured));
} finally {
  await browser?.close();
  if (server) await stop(server);
  fs.rmSync(work, {recursive: true, force: true});
}
