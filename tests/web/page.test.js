// The page around the game: a save that cannot persist is told once and play goes on;
// config.json is read as the settings file, and a bad one stops the game with a notice
// that names the setting; the data fetched after the first frame holds the loading bar
// until it is in, and a failed fetch is told and tried again.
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

test('the loading bar waits for the data fetched after the first frame', async (t) => {
  await withPhone(t, async (page, url) => {
    // The first fetch fails (the network gone), the second arrives only after the bar
    // would have filled.
    let fetches = 0;
    await page.route('**/lumora-rest.data', async (route) => {
      fetches++;
      if (fetches === 1) return route.abort('internetdisconnected');
      await new Promise((resolve) => setTimeout(resolve, 6000));
      return route.continue();
    });
    const log = b.watchLog(page);
    await page.goto(url);
    await page.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: 10000 });
    assert.match(await notice(page), /データを読み込めません/);
    await b.waitFor(page, '@LoadingScene', 10);
    for (let i = 0; i < 50 && !log.some((l) => l.includes('waiting for the game data')); i++) await page.waitForTimeout(200);
    assert.ok(log.some((l) => l.includes('waiting for the game data')), 'the bar held: ' + log.join('\n'));
    await b.shot(page, 'web-loading-waits');
    await page.waitForFunction(() => Module.lumoraRest.state === 'done', null, { timeout: 20000 });
    assert.equal(await b.locate(page, '@OpeningScene'), null, 'no screen before the data');
    await b.waitFor(page, '@OpeningScene', 10);
    assert.equal(fetches, 2);
    assert.equal(await notice(page), '', 'the notice goes once the data is in');
    // The opening's text is drawn in the fonts that came with it.
    assert.ok(!log.some((l) => /^E\/.*font/i.test(l)), log.join('\n'));
  });
});
