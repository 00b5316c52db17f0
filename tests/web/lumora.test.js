// The game in Debian's Chromium with a phone's profile: a first start through the
// opening with a name typed through the page's input (composed as an IME does), sound
// starting at the first tap, the tutorial into the first conversation, the fonts' two
// weights, my page from the footer with its share and notification switches, follower
// 1's conversation to a clearing, a reload
// that continues, the page hidden and shown again catching up a wait, landscape, and an
// offline start through the service worker.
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
  // The share sheet and the notification permission are recorded, not shown: headless
  // Chromium has neither, and a test must see what the page asked of them.
  await context.addInitScript(() => {
    window.lumoraCalls = { share: [], ask: 0, shown: [] };
    Object.defineProperty(navigator, 'share', { configurable: true,
      value: (data) => { window.lumoraCalls.share.push(data); return Promise.resolve(); } });
    class RecordedNotification {
      constructor(title, options) { window.lumoraCalls.shown.push(options && options.body); }
      close() {}
      static requestPermission() {
        window.lumoraCalls.ask++;
        RecordedNotification.permission = 'granted';
        return Promise.resolve('granted');
      }
    }
    RecordedNotification.permission = 'default';
    window.Notification = RecordedNotification;
  });
  let page = context.pages()[0] || await context.newPage();
  let log = b.watchLog(page);
  const music = [];
  page.on('requestfinished', (r) => { if (/\/res\/sounds\/bgm_[^/]*\.ogg$/.test(r.url())) music.push(r.url()); });
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

  await t.test('a first start through the opening, the name typed through the input', async () => {
    await page.goto(server.url);
    await b.waitFor(page, '@OpeningScene', 30);
    await b.shot(page, 'web-opening');
    // A phone's browser lets sound start only at a gesture. Headless Chromium lets a
    // page play at once, so the context is put back to where a phone has it, suspended,
    // and the first tap must start it.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await audioState(), 'suspended');
    await b.tap(page, 'btnOk', 30);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
    // The opening's music is fetched when first played, then plays.
    for (let i = 0; i < 50 && !log.some((l) => /music started: sounds\/bgm_/.test(l)); i++) await page.waitForTimeout(200);
    assert.ok(music.length > 0, 'the music was fetched');
    assert.ok(log.some((l) => /music started: sounds\/bgm_/.test(l)), 'the music started: ' + log.join('\n'));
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

  await t.test('names in the bold weight, posts in the regular one', async () => {
    const face = (text) => page.evaluate((t) => Module.ccall('lumora_label_face', 'string', ['string'], [t]), text);
    const name = b.followerName(1);
    assert.match(await face(name), /NotoSansCJK-Bold-subset\.otf$/, 'the name ' + name);
    assert.match(await face(b.firstTmeetLine(1)), /NotoSansCJK-Regular-subset\.otf$/);
  });

  await t.test('my page from the footer: sharing and turning notifications on', async () => {
    await b.tap(page, 'Footer/spriteMenu/btnMypage', 10);
    await b.waitFor(page, '@TmMyPageScene', 5);
    await b.shot(page, 'web-mypage');
    await b.tap(page, 'btnTwitter', 5);
    const shared = await page.evaluate(() => window.lumoraCalls.share);
    assert.equal(shared.length, 1, 'the share sheet opened once');
    assert.match(shared[0].text, /Lumora/);
    // Notifications start on: off, then on again asks for the browser's permission.
    await b.tap(page, 'layoutSounds/btnNotice', 5);
    assert.equal(await page.evaluate(() => window.lumoraCalls.ask), 0, 'turning them off asks nothing');
    await b.tap(page, 'layoutSounds/btnNotice', 5);
    assert.equal(await page.evaluate(() => window.lumoraCalls.ask), 1);
    await b.tap(page, 'Footer/spriteMenu/btnTimeline', 10);
    await b.waitFor(page, '@TmTimeLineScene', 5);
  });

  await t.test("follower 1's conversation to a clearing", async () => {
    await b.tap(page, b.firstTmeetLine(1), 10, true);
    await b.waitFor(page, '@TmReplyScene', 10);
    const answers = await b.playToClearing(page, 1);
    t.diagnostic(`cleared after ${answers} answers`);
    await b.shot(page, 'web-conversation-end');
    // The book's photos in the conversation decoded (JPEG), none missing.
    const missing = log.filter((l) => /^E\/.*(cannot decode|not found)/.test(l));
    assert.deepEqual(missing, []);
    await b.tap(page, 'DialogEnd/bg/spriteDialog/btnClose', 10);
    await b.waitFor(page, 'DialogClear', 10);
    await b.shot(page, 'web-clear');
    await b.tap(page, 'DialogClear/bg/spriteDialog/btnClose', 10);
    await b.tap(page, 'Header/spriteHead/spriteBack/btnBack', 10);
    await b.waitFor(page, '@TmTimeLineScene', 10);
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
    const header = await b.locate(page, 'Header');
    assert.ok(header && header.y > canvas.css.y && header.y < canvas.css.y + 60, 'the header at the top: ' + JSON.stringify(header));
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
