// The page around the game: a save that cannot persist is told once and play goes on;
// config.json is read as the settings file, and a bad one stops the game with a notice
// that names the setting.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const b = require('./browser');

// The service worker is kept out: the page's requests are then the test's to answer.
async function withPhone(t, fn) {
  const server = await b.serve();
  const profile = b.tempProfile();
  const context = await b.launchPhone(profile, { serviceWorkers: 'block' });
  t.after(async () => { await context.close(); server.stop(); fs.rmSync(profile, { recursive: true, force: true }); });
  const page = context.pages()[0] || await context.newPage();
  await fn(page, server.url);
}

const notice = (page) => page.evaluate(() => {
  const box = document.getElementById('notice');
  return box.hidden ? '' : box.textContent;
});

test('without IndexedDB the player is told once and plays on', async (t) => {
  await withPhone(t, async (page, url) => {
    await page.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { get: () => undefined }); });
    const log = b.watchLog(page);
    await page.goto(url);
    await b.tap(page, 'btnOk', 30);
    await b.tap(page, 'ProfileLayer/bg/btnOk', 10);
    assert.match(await notice(page), /保存できません/);
    assert.equal(log.filter((l) => l.includes('the save cannot persist')).length, 1, 'told once');
  });
});

test('config.json: a good one is used, a bad one stops the game naming the setting', async (t) => {
  await withPhone(t, async (page, url) => {
    await page.route('**/config.json', (route) => route.fulfill({
      contentType: 'application/json', body: JSON.stringify({ support_mail: 'help@example.org', ad_request_timeout: 3 }) }));
    await page.goto(url);
    await b.waitFor(page, '@OpeningScene', 30);
    assert.equal(await notice(page), '');

    await page.route('**/config.json', (route) => route.fulfill({
      contentType: 'application/json', body: JSON.stringify({ ad_request_timeout: 'soon' }) }));
    await page.reload();
    await page.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: 20000 });
    assert.match(await notice(page), /ad_request_timeout/);

    await page.route('**/config.json', (route) => route.fulfill({ contentType: 'application/json', body: '{"x": ' }));
    await page.reload();
    await page.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: 20000 });
    assert.match(await notice(page), /config\.json: not JSON/);
  });
});
