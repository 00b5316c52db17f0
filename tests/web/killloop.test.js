// Closing the tab at any moment loses nothing that was flushed and persisted: the tab
// is closed at random moments (during screen changes, whose flushes are persisted right
// after them), reopened, and the save must open undamaged, with the player past the
// opening that the first persisted save already had behind it.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const b = require('./browser');

const KILLS = Number(process.env.LUMORA_WEB_KILLS || 6);

test(`the kill loop: ${KILLS} tabs closed at random moments`, async (t) => {
  const server = await b.serve();
  const profile = b.tempProfile();
  const context = await b.launchPhone(profile);
  t.after(async () => { await context.close(); server.stop(); fs.rmSync(profile, { recursive: true, force: true }); });

  // A player past the opening and the tutorial.
  let page = context.pages()[0] || await context.newPage();
  await page.goto(server.url);
  await b.tap(page, 'btnOk', 30);
  await b.tap(page, 'ProfileLayer/bg/btnOk', 10);
  await b.tap(page, 'btnStart', 30);
  await b.finishTutorial(page);
  await page.waitForFunction(() => !Module.lumoraSave.syncing && Module.lumoraSave.persisted > 0);
  await page.close();

  let survived = 0;
  // The seed is printed so that a failing run can be repeated.
  let seed = Number(process.env.LUMORA_WEB_SEED || Date.now() % 100000);
  const random = () => ((seed = (seed * 16807) % 2147483647) / 2147483647);
  t.diagnostic('seed ' + seed);
  for (let kill = 1; kill <= KILLS; kill++) {
    page = await context.newPage();
    const log = b.watchLog(page);
    await page.goto(server.url);
    await b.waitFor(page, '@TmTimeLineScene', 30);
    const opened = log.map((l) => /save store \/save\/save\.db open with (\d+) keys/.exec(l)).find(Boolean);
    assert.ok(opened, 'the save opened: ' + log.join('\n'));
    assert.ok(!log.some((l) => /damaged|unavailable/.test(l)), `kill ${kill - 1} damaged the save:\n` + log.join('\n'));
    assert.equal(await b.locate(page, '@OpeningScene'), null, 'back to the opening after a kill');
    if (kill > 1) survived++;

    // Screen changes (into the first conversation and back), then the tab closed at a
    // random moment within the next one.
    const changes = 1 + Math.floor(random() * 3);
    for (let i = 0; i < changes; i++) {
      const inConversation = (await b.locate(page, '@TmReplyScene')) !== null;
      const where = inConversation ? await b.waitFor(page, 'Header/spriteHead/spriteBack/btnBack', 10)
        : await b.waitFor(page, b.firstTmeetLine(1), 10, true);
      await page.touchscreen.tap(where.x, where.y);
      await page.waitForTimeout(i + 1 < changes ? 1500 : random() * 1200);
    }
    await page.close({ runBeforeUnload: false });
  }
  // The last reopening checks the last kill.
  page = await context.newPage();
  const log = b.watchLog(page);
  await page.goto(server.url);
  await b.waitFor(page, '@TmTimeLineScene', 30);
  assert.ok(!log.some((l) => /damaged|unavailable/.test(l)), log.join('\n'));
  survived++;
  t.diagnostic(`kills tried ${KILLS}, survived ${survived}`);
  assert.equal(survived, KILLS);
});
