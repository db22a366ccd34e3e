// scratch: screenshots of the page at sizes (not committed)
import {launchBrowser, serve, stop, sleep} from './helpers.mjs';
import path from 'node:path';
const sizes = (process.argv[2] || '360x640,390x844,844x390').split(',').map((s) => s.split('x').map(Number));
const query = process.argv[3] || '';
const {server, origin} = await serve(path.resolve('../../build/web'));
const browser = await launchBrowser('/tmp/phone/profile-' + Date.now());
for (const [width, height] of sizes) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error', e.message));
  page.on('console', (m) => console.log('console', m.text()));
  await page.setViewport({width, height, isMobile: true, hasTouch: true});
  await page.goto(origin + '/' + query);
  await sleep(1500);
  if (process.env.ACT) await eval(process.env.ACT);
  await page.screenshot({path: `/tmp/phone/${width}x${height}.png`});
  const info = await page.evaluate(() => ({scroll: document.documentElement.scrollHeight,
    controls: [...document.querySelectorAll('button, label.control')].filter((e) => e.offsetParent).map((e) => {
      const r = e.getBoundingClientRect(); return `${e.id || e.textContent.trim()} ${Math.round(r.left)},${Math.round(r.top)} ${Math.round(r.width)}x${Math.round(r.height)}`; }),
    screen: JSON.stringify(document.getElementById('screen').getBoundingClientRect())}));
  console.log(width, height, JSON.stringify(info, null, 1));
  await context.close();
}
await browser.close();
await stop(server);
