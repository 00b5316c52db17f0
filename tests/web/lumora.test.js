// The game in Debian's Chromium with a phone's profile: a first start through the
// opening with a name typed through the page's input (composed as an IME does), the
// tutorial into the first conversation, a reload that continues, the page hidden and
// shown again catching up a wait, and an offline start through the service worker.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const b = require('./browser');

const NAME = 'ルミ';

test('the game in a phone browser', async (t) => {
  const server = await b.serve();
  const profile = b.tempProfile();
  let context = await b.launchPhone(profile);
  t.after(async () => { await context.close(); server.stop(); fs.rmSync(profile, { recursive: true, force: true }); });
  let page = context.pages()[0] || await context.newPage();
  let log = b.watchLog(page);

  await t.test('a first start through the opening, the name typed through the input', async () => {
    await page.goto(server.url);
    await b.waitFor(page, '@OpeningScene', 30);
    await b.shot(page, 'web-opening');
    await b.tap(page, 'btnOk', 30);
    const field = await b.waitFor(page, 'ProfileLayer/bg/@EditBox[0]', 10);
    await page.touchscreen.tap(field.x, field.y);
    // The input lies over the edit box and has the focus: a phone shows its keyboard.
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'textinput');
    const box = await page.evaluate(() => document.getElementById('textinput').getBoundingClientRect().toJSON());
    assert.ok(Math.abs(box.x + box.width / 2 - field.x) < box.width, 'the input covers the edit box');
    // Clear the default name, then compose it as the Japanese IME does.
    for (let i = 0; i < 10; i++) await page.keyboard.press('Backspace');
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.imeSetComposition', { text: 'る', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: 'るみ', selectionStart: 2, selectionEnd: 2 });
    await b.shot(page, 'web-profile-composing');
    await cdp.send('Input.insertText', { text: NAME });
    await page.keyboard.press('Enter');
    await b.shot(page, 'web-profile');
    await b.tap(page, 'ProfileLayer/bg/btnOk');
    await b.tap(page, 'btnStart', 30);
    await b.waitFor(page, '@TmTimeLineScene', 15);
    // The name the player typed is what the save keeps.
    await page.waitForFunction((name) => {
      const bytes = new TextEncoder().encode(name);
      const has = (file) => {
        try {
          const data = FS.readFile(file);
          outer: for (let i = 0; i + bytes.length <= data.length; i++) {
            for (let j = 0; j < bytes.length; j++) if (data[i + j] !== bytes[j]) continue outer;
            return true;
          }
        } catch (e) { /* no such file */ }
        return false;
      };
      return has('/save/save.db') || has('/save/save.db-wal');
    }, NAME, { timeout: 5000 });
  });

  await t.test('the tutorial into the first conversation and back', async () => {
    await b.shot(page, 'web-timeline');
    await b.finishTutorial(page, () => b.shot(page, 'web-reply'));
  });

  await t.test('a reload continues where the player was', async () => {
    // The save reaches IndexedDB after each flush; wait for the last one to land.
    await page.waitForFunction(() => !Module.lumoraSave.syncing && Module.lumoraSave.persisted > 0);
    await page.reload();
    log = b.watchLog(page);
    await b.waitFor(page, '@TmTimeLineScene', 30);
    assert.ok(log.some((l) => /save store \/save\/save\.db open with [1-9]\d* keys/.test(l)), 'the save was loaded');
    assert.ok(!log.some((l) => l.includes('@OpeningScene')));
    assert.equal(await b.locate(page, '@OpeningScene'), null, 'no second opening');
  });

  await t.test('hidden and shown again is the background and the foreground', async () => {
    const before = log.length;
    await b.hideFor(page, 2500);
    const lines = log.slice(before);
    assert.ok(lines.some((l) => l.includes('minimised after')), lines.join('\n'));
    const away = lines.map((l) => /経過時間:(\d+)/.exec(l)).filter(Boolean).map((m) => Number(m[1]));
    assert.ok(away.length > 0 && away[0] >= 2, 'the time away shortens the waits: ' + away);
    assert.ok(lines.some((l) => /restored: \d+ frames presented and 0 run while minimised/.test(l)),
      'no frame drawn while hidden: ' + lines.join('\n'));
  });

  await t.test('turned to landscape, the canvas follows, letterboxed', async () => {
    const before = log.length;
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(800);
    const canvas = await page.evaluate(() => ({
      css: Module.canvas.getBoundingClientRect().toJSON(), width: Module.canvas.width, height: Module.canvas.height }));
    assert.ok(canvas.css.width <= canvas.css.height * 640 / 1136 + 1, JSON.stringify(canvas));
    assert.ok(canvas.css.x > 0, 'centred between bars');
    assert.equal(canvas.height, Math.round(canvas.css.height * 3), 'drawn at the pixel ratio');
    await b.shot(page, 'web-landscape');
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForTimeout(800);
    assert.equal(await page.evaluate(() => Module.canvas.width), 1170);
    assert.ok(log.length >= before);
  });

  await t.test('an offline start through the service worker', async () => {
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
      null, { timeout: 15000 }).catch(() => page.reload());
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
    await context.setOffline(true);
    await page.reload();
    log = b.watchLog(page);
    await b.waitFor(page, '@TmTimeLineScene', 30);
    await b.shot(page, 'web-offline-timeline');
    await context.setOffline(false);
  });
});
