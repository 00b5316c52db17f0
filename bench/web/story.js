#!/usr/bin/env node
// The page's peak memory (JS heap + wasm memory, target <= 150 MB) through the main
// story in headless Chromium with a phone's profile: the opening and the tutorial,
// followers 1 to 5 provoked until they flame, follower 6's mail answered kindly until it
// clears and the credits roll, then follower 7 answered kindly to the true ending.
// Memory is sampled twice a second and after every answer; the table gives the peak of
// each stage and where the overall peak fell.
//
//   node bench/web/story.js [--shots]      (after ./tools/web; about 15 minutes)
//
// The game's waits run in real time: an answer's 3 s wait and the gauge's animation are
// counted by the frame clock, not the wall clock, so moving the page's Date forward
// would not bring an answer sooner (only a return from the background reads it).
'use strict';
const fs = require('node:fs');
const b = require('../../tests/web/browser');

const mb = (n) => (n / 1e6).toFixed(1) + ' MB';
const withShots = process.argv.includes('--shots');

// The order in which a kind of player takes a set's replies, as the story's own length
// tool walks the routes: provoking ones flame followers 1 to 5, kind ones clear 6 and 7.
const PROVOKING = ['hot', 'warm', 'neutral', 'end', 'cool'];
const KIND = ['cool', 'neutral', 'end', 'warm', 'hot'];

const stages = [];
let stage = null;
function enter(name) {
  stage = { name, js: 0, wasm: 0, samples: 0, started: Date.now() };
  stages.push(stage);
  console.error(`[${new Date().toISOString().slice(11, 19)}] ${name}`);
}

(async () => {
  const server = await b.serve();
  const profile = b.tempProfile();
  const context = await b.launchPhone(profile);
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  const log = b.watchLog(page);

  // JS heap from the inspector (exact, where performance.memory is rounded and cached),
  // wasm memory as the module's heap buffer.
  const sample = async () => {
    if (!stage) return;
    let js = 0;
    let wasm = 0;
    try {
      js = (await cdp.send('Runtime.getHeapUsage')).usedSize;
      wasm = await page.evaluate(() => (window.Module && Module.HEAP8 ? Module.HEAP8.length : 0));
    } catch (e) {
      return;  // a navigation in between
    }
    stage.samples++;
    if (js + wasm > stage.js + stage.wasm) Object.assign(stage, { js, wasm });
  };
  let sampling = true;
  const sampler = (async () => {
    while (sampling) {
      await sample();
      await new Promise((r) => setTimeout(r, 500));
    }
  })();

  const shot = async (name) => { if (withShots) console.error('  ' + await b.shot(page, 'story-' + name)); };
  const box = async () => page.evaluate(() => Module.canvas.getBoundingClientRect().toJSON());

  // A drag of the finger by dy CSS pixels down the middle of the canvas, then the list's
  // inertia let run out.
  const drag = async (dy) => {
    const r = await box();
    const x = r.x + r.width / 2;
    const y0 = r.y + r.height / 2 - dy / 2;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: y0 }] });
    for (let s = 1; s <= 10; s++) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: y0 + (dy * s) / 10 }] });
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(200);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(1200);
  };

  // Taps the follower's first tmeet on the timeline once the list has brought it inside
  // its visible part (clear of the header and the footer over it) and it has held still:
  // the list may still coast, and posts arriving at the top push the rows below them
  // down, so a tap aimed where the post was a moment before can land on another. A tap
  // that opens nothing is shown in a screenshot and tried again.
  const openFromTimeline = async (follower) => {
    const line = b.firstTmeetLine(follower);
    const margin = 24;  // CSS pixels inside the list's edges, 40 design points
    for (let drags = 0, taps = 0; drags < 40; drags++) {
      await closeNotices();
      const list = await b.boxOf(page, '@TmTimeLineScene/#2000');  // the screen's list by its tag
      let where = await b.locate(page, line, true);
      for (let still = 0; where && still < 10; still++) {
        await page.waitForTimeout(300);
        const now = await b.locate(page, line, true);
        if (now && Math.abs(now.y - where.y) < 1) break;
        where = now;
      }
      if (list && where && where.y > list.y + margin && where.y < list.y + list.height - margin) {
        await page.touchscreen.tap(where.x, where.y);
        try {
          await b.waitFor(page, '@TmReplyScene', 10);
          return;
        } catch (e) {
          console.error(`  the tap at (${where.x}, ${where.y}) in the list ${JSON.stringify(list)} opened nothing: ` +
            await b.shot(page, `story-open-${follower}-${++taps}`));
          if (taps === 3) throw e;
          continue;
        }
      }
      // Towards the list's middle, or down the list when it is not laid out yet.
      const area = list || (await box());
      const middle = area.y + area.height / 2;
      const dy = where ? Math.max(-300, Math.min(300, middle - where.y)) : -300;
      await drag(dy);
    }
    throw new Error(`follower ${follower}'s first tmeet did not come into view`);
  };

  // Answers in the order given until the conversation ends: the closing message
  // (DialogEnd) of a clearing, the flaming's scene, or the true ending.
  const play = async (follower, order, barOpen = false) => {
    const texts = b.choiceTexts(follower);
    const done = async () => (await b.locate(page, 'DialogEnd')) || (await b.locate(page, '@FireEndingScene')) ||
      (await b.locate(page, '@TrueEndingScene'));
    for (let picks = 0; picks < 80; picks++) {
      if (await done()) return picks;
      await closeNotices();
      if (!barOpen) {
        await b.tap(page, 'btnOpen', 15);
        await page.waitForTimeout(500);
      }
      barOpen = false;
      let where = null;
      let chosen = '';
      for (const kind of order) {
        for (const text of texts[kind]) {
          if ((where = await b.locateChoice(page, text))) { chosen = text; break; }
        }
        if (where) break;
      }
      if (!where) throw new Error(`follower ${follower}, answer ${picks + 1}: none of the known choices on the bar`);
      process.stderr.write(`  ${picks + 1}: ${chosen}\n`);
      await page.touchscreen.tap(where.x, where.y);
      await page.waitForTimeout(500);
      const still = await b.locateChoice(page, chosen);
      if (still && still.y === where.y && !(await done())) {
        throw new Error(`follower ${follower}, answer ${picks + 1}: the tap on "${chosen}" was not taken`);
      }
      // The answer after 3 s, the gauge's flight after it.
      await page.waitForTimeout(3500);
      await sample();
      for (let i = 0; i < 10 && (await b.locate(page, 'btnOpen')) === null && !(await done()); i++) {
        await page.waitForTimeout(300);
      }
    }
    throw new Error(`follower ${follower}: no ending after 80 answers`);
  };

  // Notices that can come in front of a conversation: a follower's profile card the
  // first time it opens, the game's messages.
  const closeNotices = async () => {
    for (const name of ['DialogProfile', 'DialogNormal', 'DialogTmeetNotice']) {
      if (await b.locate(page, `${name}/bg/spriteDialog/btnClose`)) await dialog(name);
    }
  };
  const dialog = (name, button = 'btnClose', seconds = 10) => b.tap(page, `${name}/bg/spriteDialog/${button}`, seconds);
  const backToTimeline = async () => {
    await b.tap(page, 'Header/spriteHead/spriteBack/btnBack', 10);
    await b.waitFor(page, '@TmTimeLineScene', 10);
  };

  const answers = {};
  let failure = null;
  try {
    await story();
  } catch (e) {
    // The figures up to where it stopped are still worth printing.
    failure = e;
    console.error(log.slice(-30).join('\n'));
    console.error('  ' + await b.shot(page, 'story-failed').catch(() => ''));
  }
  async function story() {
  enter('loading, opening, profile and tutorial');
  await page.goto(server.url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
  await b.tap(page, 'btnOk', 30);
  await b.tap(page, 'ProfileLayer/bg/btnOk', 10);
  await b.tap(page, 'btnStart', 30);
  await dialog('DialogTmeetNotice', 'btnClose', 15);
  await b.tap(page, b.firstTmeetLine(1), 10, true);
  await b.waitFor(page, '@TmReplyScene', 10);
  for (const d of ['DialogProfile', 'DialogTutorial00', 'DialogTutorial01']) await dialog(d);

  for (let f = 1; f <= 5; f++) {
    enter(`follower ${f}'s conversation, provoked`);
    if (f > 1) await openFromTimeline(f);
    answers[f] = await play(f, PROVOKING);
    enter(`follower ${f}'s flaming`);
    await b.waitFor(page, '@FireEndingScene', 10);
    if (f === 1) await shot('fire-ending');
    await b.waitFor(page, 'DialogGameOver', 90);
    await dialog('DialogGameOver');
    await backToTimeline();
  }

  enter("follower 6's mail, answered kindly");
  await b.tap(page, 'Footer/spriteMenu/btnMail', 15);
  await b.waitFor(page, '@TmMailScene', 10);
  await dialog('DialogProfile');
  answers[6] = await play(6, KIND);
  await shot('mail-end');
  enter('the credits');
  await dialog('DialogEnd');
  await b.waitFor(page, '@EndRollScene', 10);
  await page.waitForTimeout(20000);
  await shot('credits');
  await b.waitFor(page, 'DialogNormal', 120);
  await dialog('DialogNormal');
  await b.waitFor(page, '@TmTimeLineScene', 10);

  enter("follower 7's conversation, answered kindly");
  await openFromTimeline(7);
  answers[7] = await play(7, KIND);
  enter('the true ending');
  await b.waitFor(page, '@TrueEndingScene', 10);
  await page.waitForTimeout(1000);
  const r = await box();
  for (let p = 1; p <= 3; p++) {
    await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
    await page.waitForTimeout(800);
    if (p === 2) await shot('true-ending');
  }
  await page.waitForTimeout(3500);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  await b.waitFor(page, '@TmTimeLineScene', 15);
  await dialog('DialogTrueEnd');
  await b.waitFor(page, '@TmTimeLineScene', 10);
  await page.waitForTimeout(2000);
  }

  sampling = false;
  await sampler;
  await sample();
  const faults = log.filter((l) => /^E\/|PAGEERROR/.test(l));

  console.log('| stage | answers | minutes | peak JS heap | peak wasm memory | peak sum |\n|---|---|---|---|---|---|');
  const ends = stages.map((s, i) => (stages[i + 1] ? stages[i + 1].started : Date.now()));
  stages.forEach((s, i) => {
    const f = /follower (\d)'s (conversation|mail)/.exec(s.name);
    console.log(`| ${s.name} | ${f ? answers[f[1]] : ''} | ${((ends[i] - s.started) / 60000).toFixed(1)} | ` +
      `${mb(s.js)} | ${mb(s.wasm)} | ${mb(s.js + s.wasm)} |`);
  });
  const top = stages.reduce((a, s) => (s.js + s.wasm > a.js + a.wasm ? s : a));
  console.log(`\npeak memory through the main story: ${mb(top.js + top.wasm)} (JS ${mb(top.js)}, wasm ` +
    `${mb(top.wasm)}) during "${top.name}"; target <= 150 MB`);
  console.log(`error lines in the game's log: ${faults.length}${faults.length ? '\n' + faults.slice(0, 20).join('\n') : ''}`);
  if (failure) console.log(`NOT through the main story: stopped in "${stage.name}": ${failure.message}`);
  await context.close();
  server.stop();
  if (failure) {
    // The save where it stopped: a page opened on this profile continues from there.
    console.log(`the browser profile is kept in ${profile}`);
    process.exit(1);
  }
  fs.rmSync(profile, { recursive: true, force: true });
})().catch((e) => { console.error(e); process.exit(1); });
