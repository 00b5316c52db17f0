#!/usr/bin/env node
// The web build's load and run figures, in headless Chromium from a cold cache over
// loopback, against the targets: bytes before the first drawn frame (<= 6 MB
// compressed), the whole site (<= 20 MB), the first drawn frame (<= 1.5 s after
// navigation), the page's peak memory (JS heap + wasm memory, <= 150 MB), frame times
// on the timeline (median and worst), and the frames drawn while the page is hidden (0).
//
//   node bench/web/load.js [SITE_DIR]      (after ./tools/web; prints a table)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const b = require('../../tests/web/browser');

function siteSizes(site) {
  const rows = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (!/\.(gz|br)$/.test(entry.name)) {
        const raw = fs.statSync(full).size;
        const br = fs.existsSync(full + '.br') ? fs.statSync(full + '.br').size : raw;
        const gz = fs.existsSync(full + '.gz') ? fs.statSync(full + '.gz').size : raw;
        rows.push({ file: path.relative(site, full), raw, gz, br });
      }
    }
  };
  walk(site);
  return rows;
}

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

(async () => {
  const site = process.argv[2] || b.site;
  const rows = siteSizes(site);
  const groups = {
    'wasm': (r) => r.file.endsWith('.wasm'),
    'JS (glue, loader, page)': (r) => r.file.endsWith('.js'),
    'first data package (book, layouts, atlases, ICU data)': (r) => r.file === 'lumora.data',
    'data after the first frame (fonts, effects, photos)': (r) => r.file === 'lumora-rest.data',
    'music (fetched when first played)': (r) => r.file.startsWith('res/sounds/'),
    'other (page, manifest, icons)': () => true,
  };
  const taken = new Set();
  console.log('| part | raw | gzip | brotli |\n|---|---|---|---|');
  for (const [name, match] of Object.entries(groups)) {
    const part = rows.filter((r) => !taken.has(r) && match(r));
    part.forEach((r) => taken.add(r));
    const sum = (k) => part.reduce((a, r) => a + r[k], 0);
    console.log(`| ${name} | ${mb(sum('raw'))} | ${mb(sum('gz'))} | ${mb(sum('br'))} |`);
  }
  const total = (k) => rows.reduce((a, r) => a + r[k], 0);
  console.log(`| whole site | ${mb(total('raw'))} | ${mb(total('gz'))} | ${mb(total('br'))} |`);
  const fonts = path.join(path.dirname(site), 'stage/rest/res');
  for (const f of fs.existsSync(fonts) ? fs.readdirSync(fonts).filter((n) => n.endsWith('.otf')) : []) {
    const data = fs.readFileSync(path.join(fonts, f));
    console.log(`| font ${f} (inside the data after the first frame) | ${mb(data.length)} | ${mb(zlib.gzipSync(data).length)} | ${mb(zlib.brotliCompressSync(data).length)} |`);
  }

  const server = await b.serve();
  const profile = b.tempProfile();
  const context = await b.launchPhone(profile);
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  let firstFrameAt = null;
  const finished = [];
  cdp.on('Network.loadingFinished', (e) => {
    if (firstFrameAt === null) finished.push({ bytes: e.encodedDataLength });
  });
  const log = b.watchLog(page);
  page.on('console', (m) => {
    if (firstFrameAt === null && m.text().includes('first frame presented')) firstFrameAt = Date.now();
  });
  const peak = { js: 0, wasm: 0 };
  const sample = async () => {
    const m = await page.evaluate(() => ({
      js: performance.memory ? performance.memory.usedJSHeapSize : 0,
      wasm: window.Module && Module.HEAP8 ? Module.HEAP8.length : 0,
    })).catch(() => ({ js: 0, wasm: 0 }));
    if (m.js + m.wasm > peak.js + peak.wasm) Object.assign(peak, m);
  };

  await page.goto(server.url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
  while (firstFrameAt === null) await page.waitForTimeout(20);
  const sinceNavigation = () => page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    return performance.now() - (nav ? nav.startTime : 0);
  });
  const firstFrameMs = await sinceNavigation();
  // Every transfer that had finished when the first frame showed.
  const bytesBefore = finished.reduce((a, f) => a + f.bytes, 0);
  await sample();
  // The rest of the data, fetched after the first frame while the splash and the
  // loading bar show.
  await page.waitForFunction(() => Module.lumoraRest && Module.lumoraRest.state === 'done', null, { timeout: 60000 });
  const restMs = await sinceNavigation();
  await sample();

  // Through the opening, the profile and into the timeline, sampling memory.
  await b.tap(page, 'btnOk', 30); await sample();
  await b.tap(page, 'ProfileLayer/bg/btnOk', 10); await sample();
  await b.tap(page, 'btnStart', 30); await sample();
  await b.tap(page, 'DialogTmeetNotice/bg/spriteDialog/btnClose', 15); await sample();

  // Frame times on the timeline while a finger drags it up and down.
  await page.evaluate(() => {
    window.lumoraFrames = [];
    let last = performance.now();
    const tick = (now) => { window.lumoraFrames.push(now - last); last = now; if (window.lumoraFrames.length < 400) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const box = await page.evaluate(() => Module.canvas.getBoundingClientRect().toJSON());
  for (let i = 0; i < 4; i++) {
    const x = box.x + box.width / 2;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: 600 }] });
    for (let s = 1; s <= 10; s++) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: 600 + (i % 2 ? 1 : -1) * s * 30 }] });
      await page.waitForTimeout(16);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(300);
  }
  await page.waitForTimeout(1500);
  await sample();
  const frames = (await page.evaluate(() => window.lumoraFrames)).slice(5).sort((x, y) => x - y);
  const median = frames[Math.floor(frames.length / 2)];
  const worst = frames[frames.length - 1];

  // Hidden for two seconds: no frame may be drawn.
  const before = log.length;
  await b.hideFor(page, 2000);
  const restored = log.slice(before).map((l) => /restored: (\d+) frames presented and (\d+) run/.exec(l)).find(Boolean);

  // On through the rest of the tutorial, my page, and follower 1's conversation to its
  // clearing (the photos, the gauge, the endings' dialogs), sampling memory.
  await b.tap(page, b.firstTmeetLine(1), 10, true);
  await b.waitFor(page, '@TmReplyScene', 10); await sample();
  for (const dialog of ['DialogProfile', 'DialogTutorial00', 'DialogTutorial01']) {
    await b.tap(page, dialog + '/bg/spriteDialog/btnClose', 10);
  }
  const answers = await b.playToClearing(page, 1, sample);
  await b.tap(page, 'DialogEnd/bg/spriteDialog/btnClose', 10); await sample();
  await b.tap(page, 'DialogClear/bg/spriteDialog/btnClose', 10);
  await b.tap(page, 'Header/spriteHead/spriteBack/btnBack', 10);
  await b.waitFor(page, '@TmTimeLineScene', 10); await sample();
  await b.tap(page, 'Footer/spriteMenu/btnMypage', 10);
  await b.waitFor(page, '@TmMyPageScene', 10); await sample();

  console.log('\n| figure | measured | target |\n|---|---|---|');
  console.log(`| bytes transferred before the first drawn frame | ${mb(bytesBefore)} | <= 6 MB |`);
  console.log(`| first drawn frame after navigation | ${(firstFrameMs / 1000).toFixed(2)} s | <= 1.5 s |`);
  console.log(`| all the data in after navigation | ${(restMs / 1000).toFixed(2)} s | before the loading bar ends (about 5.5 s) |`);
  console.log(`| peak memory (JS heap + wasm memory), opening through follower 1's conversation to its clearing (${answers} answers) and my page | ${mb(peak.js + peak.wasm)} (JS ${mb(peak.js)}, wasm ${mb(peak.wasm)}) | <= 150 MB |`);
  console.log(`| frame interval on the timeline while dragged (median / worst, ${frames.length} frames) | ${median.toFixed(1)} ms / ${worst.toFixed(1)} ms | reported |`);
  console.log(`| frames presented / run while hidden 2 s | ${restored ? restored[1] + ' / ' + restored[2] : 'no restore line'} | 0 |`);
  await context.close();
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
})().catch((e) => { console.error(e); process.exit(1); });
