// What the browser tests share: the site served on 127.0.0.1, Debian's Chromium with a
// phone's profile, and the ways a player acts on the game (touches on the canvas at
// the place of a named node, text through the page's input, the page hidden).
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const repo = path.resolve(__dirname, '../..');
const site = process.env.LUMORA_WEB_SITE || path.join(repo, 'build-web/site');
const res = process.env.LUMORA_WEB_RES || path.join(repo, 'build-web/native/res');
const shots = process.env.LUMORA_WEB_SHOTS || path.join(repo, 'build-web/screenshots');

// Serves the site on a free port; resolves to its address and a stop function.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('/usr/bin/python3', [path.join(repo, 'tools/wasm/serve.py'), site, '0', '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (data) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(data));
      if (m) resolve({ url: m[0], stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error('the site server ended: ' + code)));
  });
}

// A phone: touch, 390 x 844 CSS pixels at a pixel ratio of 3. The profile folder keeps
// IndexedDB and the service worker's cache between launches, as a phone's browser does.
async function launchPhone(profileDir, options = {}) {
  return chromium.launchPersistentContext(profileDir, {
    ...options,
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required'],
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
    locale: 'ja-JP',
    timezoneId: 'Asia/Tokyo',
  });
}

function tempProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'lumora-web-profile-'));
}

// The game's log lines, kept per page.
function watchLog(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('PAGEERROR ' + e.message));
  return lines;
}

async function locate(page, nodePath, byText = false) {
  const where = await page.evaluate(([p, t]) => {
    if (!window.Module || !Module.calledRun) return '';
    const found = Module.ccall(t ? 'lumora_locate_text' : 'lumora_locate', 'string', ['string'], [p]);
    if (!found) return '';
    const [x, y] = found.split(',').map(Number);
    const box = Module.canvas.getBoundingClientRect();
    return { x: box.left + x, y: box.top + y };
  }, [nodePath, byText]);
  return where || null;
}

// The box of the node path names, { x, y, width, height } in page pixels, or null.
async function boxOf(page, nodePath) {
  const box = await page.evaluate((p) => {
    if (!window.Module || !Module.calledRun) return '';
    const found = Module.ccall('lumora_locate_box', 'string', ['string'], [p]);
    if (!found) return '';
    const [x, y, width, height] = found.split(',').map(Number);
    const canvas = Module.canvas.getBoundingClientRect();
    return { x: canvas.left + x, y: canvas.top + y, width, height };
  }, nodePath);
  return box || null;
}

async function waitFor(page, nodePath, seconds = 20, byText = false) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const where = await locate(page, nodePath, byText);
    if (where) return where;
    if (Date.now() > end) throw new Error(`"${nodePath}" did not show within ${seconds} s`);
    await page.waitForTimeout(200);
  }
}

// Touches the node (a finger, never the mouse), once it shows.
async function tap(page, nodePath, seconds = 20, byText = false) {
  const where = await waitFor(page, nodePath, seconds, byText);
  await page.touchscreen.tap(where.x, where.y);
  await page.waitForTimeout(300);
}

// A screenshot once the screen has settled (a screen change fades over about a second).
async function shot(page, name) {
  await page.waitForTimeout(1200);
  fs.mkdirSync(shots, { recursive: true });
  const file = path.join(shots, name + '.png');
  await page.screenshot({ path: file });
  return file;
}

// The first line of a follower's first tmeet, from the book the site was built with.
function firstTmeetLine(follower) {
  const plist = fs.readFileSync(path.join(res, 'settings.plist'), 'utf8');
  const start = plist.indexOf('<key>first_tmeet</key>');
  const texts = [...plist.slice(start).matchAll(/<key>tmeet<\/key>\s*<string>([^<]*)<\/string>/g)];
  const decode = (s) => s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'").replace(/&amp;/g, '&');
  return decode(texts[follower - 1][1]).split('\n')[0];
}

// A follower's name as the timeline shows it, from the book the site was built with.
function followerName(follower) {
  const plist = fs.readFileSync(path.join(res, 'settings.plist'), 'utf8');
  const list = /<key>name<\/key>\s*<array>([\s\S]*?)<\/array>/.exec(plist)[1];
  return [...list.matchAll(/<string>([^<]*)<\/string>/g)][follower - 1][1];
}

// The texts of a follower's choices by the kind of answer ("cool", "warm", "hot",
// "neutral", "end"), from the story source the book is compiled from.
function choiceTexts(follower) {
  const dir = path.join(repo, 'assets/story');
  const file = fs.readdirSync(dir).find((f) => f.startsWith(String(follower).padStart(2, '0') + '_'));
  const lines = fs.readFileSync(path.join(dir, file), 'utf8').split('\n');
  const texts = { cool: [], warm: [], hot: [], neutral: [], end: [] };
  lines.forEach((line, i) => {
    const kind = /^- (cool|warm|hot|neutral|end)\b/.exec(line);
    const shown = /^\s+> (.*)$/.exec(lines[i + 1] || '');
    if (kind && shown) texts[kind[1]].push(shown[1]);
  });
  return texts;
}

// Where a choice whose text holds text shows on the open reply bar, or null.
async function locateChoice(page, text) {
  const where = await page.evaluate((t) => {
    const found = Module.ccall('lumora_locate_text_in', 'string', ['string', 'string'], ['Reply/spriteChoice', t]);
    if (!found) return '';
    const [x, y] = found.split(',').map(Number);
    const box = Module.canvas.getBoundingClientRect();
    return { x: box.left + x, y: box.top + y };
  }, text);
  return where || null;
}

// In a follower's conversation: opens the reply bar and picks the gentlest answer (a
// goodbye when there is one, else the cool one) until the conversation ends in its
// closing message (DialogEnd, which leads to the clear dialog), calling onAnswer after
// each. Returns the number of answers given.
async function playToClearing(page, follower, onAnswer = async () => {}, limit = 40) {
  const texts = choiceTexts(follower);
  for (let picks = 0; picks < limit; picks++) {
    if (await locate(page, 'DialogEnd')) return picks;
    await tap(page, 'btnOpen', 15);
    await page.waitForTimeout(500);
    let where = null;
    for (const text of [...texts.end, ...texts.cool]) {
      if ((where = await locateChoice(page, text))) break;
    }
    if (!where) throw new Error(`answer ${picks + 1}: no cool choice on the reply bar`);
    await page.touchscreen.tap(where.x, where.y);
    // The answer, the follower's reply and the gauge take about 3.5 s.
    await page.waitForTimeout(3500);
    await onAnswer();
  }
  throw new Error(`no clearing after ${limit} answers`);
}

// The page hidden and then shown again. Headless Chromium keeps every tab visible, so
// the page is told what a phone's browser tells it when the player switches away: its
// visibility turns "hidden" and a visibilitychange event fires; then the reverse.
async function hideFor(page, ms) {
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(ms);
  await setHidden(false);
  await page.waitForTimeout(300);
}

// From the timeline's first notice to the end of the tutorial: the first conversation,
// its profile card and gauge pages, the reply bar opened (which ends the tutorial),
// and back to the timeline.
async function finishTutorial(page, onReply = async () => {}) {
  await tap(page, 'DialogTmeetNotice/bg/spriteDialog/btnClose', 15);
  await tap(page, firstTmeetLine(1), 10, true);
  await waitFor(page, '@TmReplyScene', 10);
  for (const dialog of ['DialogProfile', 'DialogTutorial00', 'DialogTutorial01']) {
    await tap(page, dialog + '/bg/spriteDialog/btnClose', 10);
  }
  await onReply();
  await tap(page, 'btnOpen', 10);
  await page.waitForTimeout(500);
  await tap(page, 'Header/spriteHead/spriteBack/btnBack', 10);
  await waitFor(page, '@TmTimeLineScene', 10);
}

module.exports = { finishTutorial, serve, launchPhone, tempProfile, watchLog, locate, boxOf, waitFor, tap, shot,
  firstTmeetLine, followerName, choiceTexts, locateChoice, playToClearing, hideFor, site };
