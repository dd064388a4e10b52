// Drives the browser build in Debian's Chromium (headless, SwiftShader's WebGL 2) for
// scripts/test-web.sh. One check per call:
//   node run.js title URL OUT.png         the page starts on a key, shows the logo and then the title;
//                                         no error in the console; prints the time to the first frame
//   node run.js replay URL OUTDIR         the replay driver's page (URL with its query) plays its script;
//                                         its pictures are written to OUTDIR
//   node run.js damaged-save URL OUT.png  a save of random bytes in IndexedDB: the title still appears
//   node run.js no-webgl2 URL             WebGL 2 switched off: the page says so
//   node run.js frames URL                (a benchmark) the game's time per frame on the page's thread
//                                         on the title and in the first day's room: p50, p99
//   node run.js playthrough URL OUT.png   a whole game to an ending with real key presses; then a
//                                         reload and a browser restart keep the tips it unlocked
// Exit status 0 when the check passed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function launchOptions(profile, extra = []) {
  return {
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-quic', '--autoplay-policy=user-gesture-required', '--window-size=1000,800', ...extra],
    defaultViewport: { width: 1000, height: 800 },
  };
}

async function launch(extra = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lanternfall-chromium-'));
  const browser = await puppeteer.launch(launchOptions(profile, extra));
  return { browser, profile };
}

function watch(page) {
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (process.env.LANTERNFALL_WEB_VERBOSE) console.log('console: ' + m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  return errors;
}

// Loads the page, waits until it asks for a gesture, gives one with a real key press and waits
// `seconds` of play; the canvas's picture goes to `out`.
async function startGame(page, url, out, seconds) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('#start', { visible: true, timeout: 120000 });
  await page.keyboard.press('Space');
  await page.waitForSelector('#canvas', { visible: true, timeout: 30000 });
  await sleep(seconds * 1000);
  const canvas = await page.$('#canvas');
  await canvas.screenshot({ path: out });
}

// The no-wake route: the items chosen on each day (the room's numbers), and the order the arrow
// keys go round the room ("calendar" is always offered during the choice).
const ROUTE = [1, 5, 6, 7, 4];
const ROUND = [4, 5, 9, 3, 'calendar', 1, 2, 6, 7, 8];

function offeredByDay(days) {
  let remaining = new Set([1, 3, 4, 5, 6, 7]);
  return days.map((item, d) => {
    if (d === 6) remaining = new Set([2]);
    const offered = new Set(remaining);
    remaining.delete(item);
    if (item === 7) remaining.add(8);
    if (item === 4) remaining.add(9);
    return offered;
  });
}

// The arrow presses from no selection to `item`, the shorter way round.
function movesTo(item, offered) {
  const ring = ROUND.filter((x) => x === 'calendar' || offered.has(x));
  const i = ring.indexOf(item);
  const forward = i + 1, backward = ring.length - i;
  return forward <= backward ? ['ArrowRight', forward] : ['ArrowLeft', backward];
}

const gameFrames = (page) => page.evaluate(() => Module.gameFrames || 0);
async function waitFrames(page, n) {
  await page.waitForFunction((n) => (Module.gameFrames || 0) >= n, { polling: 'raf', timeout: 120000 }, n);
}
// Presses `keys` in turn, one every `every` frames, until a console line matches `pattern`.
async function pressUntil(page, lines, pattern, keys, every, limitFrames) {
  const from = await gameFrames(page);
  for (let i = 0; ; ++i) {
    if (lines.some((l) => pattern.test(l))) return;
    const now = await gameFrames(page);
    if (now - from > limitFrames) throw new Error(`no ${pattern} within ${limitFrames} frames`);
    await page.keyboard.press(keys[i % keys.length]);
    await waitFrames(page, now + every);
  }
}
const readSave = (page) => page.evaluate(() => {
  try {
    return Array.from(Module.FS.readFile('/lanternfall/Save/savedata.bin'));
  } catch (e) {
    return null;
  }
});

async function playthrough(url, out) {
  let { browser, profile } = await launch();
  const lines = [];
  const errors = [];
  const follow = (page) => {
    page.on('console', (m) => {
      lines.push(m.text());
      if (m.type() === 'error') errors.push(m.text());
      if (process.env.LANTERNFALL_WEB_VERBOSE) console.log('console: ' + m.text());
    });
    page.on('pageerror', (e) => errors.push(String(e)));
  };
  try {
    let page = await browser.newPage();
    follow(page);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForSelector('#start', { visible: true, timeout: 120000 });
    const before = await readSave(page);
    await page.keyboard.press('Space');
    // The title's menu is lit by frame 400 (as in the desktop's keyboard playthrough).
    await waitFrames(page, 420);
    await page.keyboard.press('ArrowDown');
    await waitFrames(page, 424);
    await page.keyboard.press('Enter');
    const offered = offeredByDay(ROUTE);
    for (let day = 0; day < ROUTE.length; ++day) {
      await pressUntil(page, lines, new RegExp(`Day ${day}: the choice opens`), ['Enter'], 4, 6000);
      const [key, count] = movesTo(ROUTE[day], offered[day]);
      for (let i = 0; i < count; ++i) {
        await page.keyboard.press(key);
        await waitFrames(page, (await gameFrames(page)) + 2);
      }
      await page.keyboard.press('Enter');
      await waitFrames(page, (await gameFrames(page)) + 4);
      console.log(`web: day ${day} chosen at frame ${await gameFrames(page)}`);
    }
    await pressUntil(page, lines, /The [a-z -]+ ending begins/, ['Enter'], 4, 6000);
    // Through the ending; X answers no to the credits' skip question.
    await pressUntil(page, lines, /The tips were saved/, ['Enter', 'x'], 4, 15000);
    console.log(`web: the tips were saved at frame ${await gameFrames(page)}`);
    await sleep(3000);
    const after = await readSave(page);
    if (!after || !after.some((b) => b !== 0) || JSON.stringify(after) === JSON.stringify(before))
      errors.push('the ending left no unlocked tip in the save: ' + JSON.stringify(after));

    // A reload: the stored save is read back and the game starts on the title again.
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('#start', { visible: true, timeout: 120000 });
    const reloaded = await readSave(page);
    if (JSON.stringify(reloaded) !== JSON.stringify(after))
      errors.push('after a reload the save differs: ' + JSON.stringify(reloaded));
    await page.keyboard.press('Space');
    await waitFrames(page, 430);
    await (await page.$('#canvas')).screenshot({ path: out });

    // A browser restart with the same profile.
    await browser.close();
    browser = await puppeteer.launch({ ...launchOptions(profile) });
    page = await browser.newPage();
    follow(page);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForSelector('#start', { visible: true, timeout: 120000 });
    const restarted = await readSave(page);
    if (JSON.stringify(restarted) !== JSON.stringify(after))
      errors.push('after a browser restart the save differs: ' + JSON.stringify(restarted));
    console.log(`web: the save after the ending, a reload and a restart: ${JSON.stringify(after)}`);
  } catch (e) {
    errors.push(String(e && e.stack ? e.stack : e));
  } finally {
    await browser.close();
  }
  if (errors.length) {
    console.log('errors:\n  ' + errors.join('\n  '));
    process.exitCode = 1;
  }
}

// The game's own time in each frame: from the animation frame that resumes it to its next yield,
// which asks for the next animation frame (the page's one thread, so this is all of the game's
// work for the frame, its GL calls included).
function timeFrames() {
  window.lanternfallFrameMs = [];
  let resumed = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    if (resumed) window.lanternfallFrameMs.push(performance.now() - resumed);
    resumed = 0;
    return request((t) => {
      resumed = performance.now();
      callback(t);
    });
  };
}

async function frameFigures(page, from, count) {
  await waitFrames(page, from);
  await page.evaluate(() => { window.lanternfallFrameMs.length = 0; });
  await waitFrames(page, from + count);
  const ms = await page.evaluate(() => window.lanternfallFrameMs.slice());
  ms.sort((a, b) => a - b);
  const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))];
  return `p50 ${at(0.5).toFixed(2)} ms, p99 ${at(0.99).toFixed(2)} ms, max ${ms[ms.length - 1].toFixed(2)} ms (${ms.length} frames)`;
}

async function frames(url) {
  const { browser } = await launch();
  try {
    const page = await browser.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.evaluateOnNewDocument(timeFrames);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForSelector('#start', { visible: true, timeout: 120000 });
    await page.keyboard.press('Space');
    console.log(`web: title: ${await frameFigures(page, 420, 600)}`);
    await page.keyboard.press('ArrowDown');
    await waitFrames(page, (await gameFrames(page)) + 4);
    await page.keyboard.press('Enter');
    await pressUntil(page, lines, /Day 0: the choice opens/, ['Enter'], 4, 6000);
    const now = await gameFrames(page);
    console.log(`web: room (day 0's choice): ${await frameFigures(page, now + 10, 600)}`);
  } finally {
    await browser.close();
  }
}

async function main() {
  const [what, url, arg] = process.argv.slice(2);
  if (what === 'title' || what === 'damaged-save') {
    const { browser } = await launch();
    try {
      const page = await browser.newPage();
      const errors = watch(page);
      if (what === 'damaged-save') {
        // A first visit stores a save of random bytes the way the game stores its own.
        await page.goto(url, { waitUntil: 'load' });
        await page.waitForSelector('#start', { visible: true, timeout: 120000 });
        await page.evaluate(() => new Promise((resolve) => {
          const bytes = new Uint8Array(257);
          crypto.getRandomValues(bytes);
          Module.FS.writeFile('/lanternfall/Save/savedata.bin', bytes);
          Module.onPersisted = resolve;
          Module.lanternfallPersist();
        }));
      }
      const started = Date.now();
      await startGame(page, url, arg, 12);
      const firstFrame = await page.evaluate(() => Module.firstFrameAt || 0);
      console.log(`web: first frame ${firstFrame.toFixed(0)} ms after navigation (the start key pressed at once)`);
      const ended = await page.evaluate(() => document.getElementById('panel').style.display !== 'none');
      if (ended) errors.push('the game ended or stopped: ' + (await page.$eval('#message', (e) => e.textContent)));
      if (errors.length) {
        console.log('errors in the console:\n  ' + errors.join('\n  '));
        process.exitCode = 1;
      }
      void started;
    } finally {
      await browser.close();
    }
  } else if (what === 'replay') {
    const { browser } = await launch();
    try {
      const page = await browser.newPage();
      watch(page);
      page.on('error', (e) => console.log('web: the page crashed: ' + e));
      await page.goto(url, { waitUntil: 'load' });
      // Polled by hand: the page's context may be busy or replaced while the program ends.
      for (let waited = 0; ; waited += 1000) {
        let done = false;
        try {
          done = await page.evaluate(() => window.replayDone === true);
        } catch (e) {
          if (process.env.LANTERNFALL_WEB_VERBOSE) console.log('web: ' + e);
        }
        if (done) break;
        if (waited > 900000) throw new Error('the replay did not end within 15 minutes');
        await sleep(1000);
      }
      const status = await page.evaluate(() => window.replayStatus);
      const shots = await page.evaluate(() => window.replayShots);
      fs.mkdirSync(arg, { recursive: true });
      for (const [name, data] of Object.entries(shots)) fs.writeFileSync(path.join(arg, name), Buffer.from(data, 'base64'));
      console.log(`web: the replay ended with status ${status}, ${Object.keys(shots).length} pictures`);
      if (status !== 0) process.exitCode = 1;
    } finally {
      await browser.close();
    }
  } else if (what === 'frames') {
    await frames(url);
  } else if (what === 'playthrough') {
    await playthrough(url, arg);
  } else if (what === 'no-webgl2') {
    const { browser } = await launch(['--disable-webgl2']);
    try {
      const page = await browser.newPage();
      // Where the switch is not honoured, the context is refused by hand.
      await page.evaluateOnNewDocument(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
        };
      });
      await page.goto(url, { waitUntil: 'load' });
      const text = await page.$eval('#message', (e) => e.textContent);
      const visible = await page.$eval('#panel', (e) => getComputedStyle(e).display !== 'none');
      console.log('web: without WebGL 2 the page says: ' + text);
      if (!visible || !/WebGL 2/.test(text)) process.exitCode = 1;
    } finally {
      await browser.close();
    }
  } else {
    console.error('run.js: unknown check ' + what);
    process.exitCode = 2;
  }
}

main().catch((e) => {
  console.error('run.js: ' + (e && e.stack ? e.stack : e));
  process.exitCode = 1;
});
