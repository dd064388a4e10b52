// Drives the browser build in Debian's Chromium (headless, SwiftShader's WebGL 2) for
// scripts/test-web.sh. One check per call:
//   node run.js title URL OUT.png         the page starts on a key, shows the logo and then the title;
//                                         no error in the console; prints the time to the first frame
//   node run.js replay URL OUTDIR         the replay driver's page (URL with its query) plays its script;
//                                         its pictures are written to OUTDIR
//   node run.js damaged-save URL OUT.png  a save of random bytes in IndexedDB: the title still appears
//   node run.js no-webgl2 URL             WebGL 2 switched off: the page says so
// Exit status 0 when the check passed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function launch(extra = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lanternfall-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-quic', '--autoplay-policy=user-gesture-required', '--window-size=1000,800', ...extra],
    defaultViewport: { width: 1000, height: 800 },
  });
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
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction(() => window.replayDone === true, { timeout: 900000, polling: 1000 });
      const status = await page.evaluate(() => window.replayStatus);
      const shots = await page.evaluate(() => window.replayShots);
      fs.mkdirSync(arg, { recursive: true });
      for (const [name, data] of Object.entries(shots)) fs.writeFileSync(path.join(arg, name), Buffer.from(data, 'base64'));
      console.log(`web: the replay ended with status ${status}, ${Object.keys(shots).length} pictures`);
      if (status !== 0) process.exitCode = 1;
    } finally {
      await browser.close();
    }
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
