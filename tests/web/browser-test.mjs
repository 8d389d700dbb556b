// The game in Debian's headless Chromium, served by gwnet-server --web beside the backend:
//   1. the page loads and draws its first frame, the game logs in at the backend beside the page
//      (through the browser's fetch), and the start button is pressed by touch, after which the
//      game's sound is heard from the page;
//   2. the tutorial's first step is played by touch on the block it points at, and the crush
//      scores and moves the tutorial on;
//   3. the page is reloaded and the game is found where it was (tutorial step, score, board);
//   4. a screenshot with the Chinese texts of the game screen is written to --out.
// Prints the figures it measured (time to the first drawn frame, frame times during a crush,
// the sizes of what the page downloaded) and, last, one line "N passed, N failed".
//
// usage: node browser-test.mjs --server GWNET_SERVER --web BUILD_WEB_DIR --settings FILE
//                              --tutorial TutorialConfig.json --out DIR
//        node browser-test.mjs --url http://127.0.0.1:PORT/ --web DIR --tutorial FILE --out DIR
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const CHROMIUM = '/usr/bin/chromium';

function argument(name) {
  const i = process.argv.indexOf('--' + name);
  if (i < 0 || i + 1 >= process.argv.length) throw new Error('missing --' + name);
  return process.argv[i + 1];
}

// ---- the server ----------------------------------------------------------------------------

// gwnet-server on a free loopback port, serving the page; resolves with its address.
function startServer(binary, webDir, settings, dataDir) {
  const child = spawn(binary, ['--listen', '127.0.0.1:0', '--db', 'sqlite:' + path.join(dataDir, 'server.db'),
                               '--settings', settings, '--web', webDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', d => { errors += d; });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('gwnet-server did not start: ' + errors)), 20000);
    child.stdout.on('data', d => {
      out += d;
      const m = out.match(/listening on ([\d.]+):(\d+)/);
      if (m) { clearTimeout(timer); resolve({ child, url: `http://${m[1]}:${m[2]}/` }); }
    });
    child.on('exit', code => { clearTimeout(timer); reject(new Error(`gwnet-server exited with ${code}: ${errors}`)); });
  });
}

// ---- the page ------------------------------------------------------------------------------

// The loudest sample SDL's audio in the page puts out over `ms` (0 to 1), with the page's audio
// state; the browser lets a page sound only after a touch, a click or a key.
async function listen(page, ms) {
  return page.evaluate(ms => new Promise(resolve => {
    const sdl = Module.SDL2;
    const node = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
    if (!node) return resolve({ state: sdl && sdl.audioContext ? sdl.audioContext.state : 'no audio', peak: 0 });
    const fill = node.onaudioprocess;
    let peak = 0;
    node.onaudioprocess = e => {
      fill(e);
      for (const v of e.outputBuffer.getChannelData(0)) peak = Math.max(peak, Math.abs(v));
    };
    setTimeout(() => { node.onaudioprocess = fill; resolve({ state: sdl.audioContext.state, peak }); }, ms);
  }), ms);
}

async function dump(page) { return page.evaluate(() => Module.nimboDump()); }

// Waits until `test(dump)` holds; fails with the last dump's game section otherwise.
async function waitForGame(page, what, test, seconds = 20) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await page.evaluate(() => (window.Module && Module.nimboDump ? Module.nimboDump() : null)).catch(() => null);
    if (last && test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; the game was ${JSON.stringify(last && last.game)}`);
}

// A touch on a point of the game's screen (pixels from the bottom-left corner of a screen of
// d.screen pixels).
async function touch(page, d, screen) {
  const box = await page.locator('#canvas').boundingBox();
  const x = box.x + (screen[0] / d.screen[0]) * box.width;
  const y = box.y + (1 - screen[1] / d.screen[1]) * box.height;
  await page.touchscreen.tap(x, y);
}

function objectWithText(d, text) { return d.objects.find(o => o.text === text); }

// The screen point of board cell `index`: the blocks on the board stand in a grid whose columns
// run left to right and whose rows run top (row 0) to bottom.
function cellPoint(d, index, width) {
  const blocks = d.objects.filter(o => /(^|\/)Block$/.test(o.path));
  const xs = [...new Set(blocks.map(b => Math.round(b.screen[0])))].sort((a, b) => a - b);
  const ys = [...new Set(blocks.map(b => Math.round(b.screen[1])))].sort((a, b) => b - a);
  const x = index % width, y = Math.floor(index / width);
  return x < xs.length && y < ys.length ? [xs[x], ys[y]] : null;
}

// ---- the test ------------------------------------------------------------------------------

async function main() {
  const results = [];
  const check = (name, ok, detail = '') => {
    results.push(ok);
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  };
  const out = argument('out');
  fs.mkdirSync(out, { recursive: true });
  const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'nimbo-browser-'));
  // --url: a page served already (by hand); otherwise gwnet-server serves it.
  const given = process.argv.includes('--url') ? argument('url') : null;
  const server = given ? { url: given, child: { kill() {} } } : await startServer(argument('server'), argument('web'), argument('settings'), temp);
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
                '--disable-default-apps', '--mute-audio', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(path.join(temp, 'profile'), {
    executablePath: CHROMIUM, headless: true, args, hasTouch: true, isMobile: false,
    viewport: { width: 405, height: 720 }, deviceScaleFactor: 1,
  });
  const page = context.pages()[0] || await context.newPage();
  const logs = [];
  page.on('console', m => { logs.push(m.text()); if (process.env.NIMBO_TEST_VERBOSE) console.log('page: ' + m.text()); });
  page.on('pageerror', e => logs.push('page error: ' + e.message));
  const downloads = {};
  page.on('response', async r => {
    const name = new URL(r.url()).pathname.split('/').pop();
    if (r.request().method() !== 'GET') return;  // the game's own posts to the backend
    if (/\.(wasm|data|js|html)$/.test(name) || name === '') downloads[name || 'index.html'] = r;
  });
  try {
    // 1. Load, first frame, start.
    await page.goto(server.url);
    let d = await waitForGame(page, 'the login menu', g => objectWithText(g, '开始游戏'), 60);
    const firstFrameLine = () => logs.map(l => l.match(/first frame drawn (\d+) ms/)).find(Boolean);
    for (let i = 0; i < 100 && !firstFrameLine(); i++) await page.waitForTimeout(100);
    const firstFrame = firstFrameLine();
    console.log(`figure: first frame drawn ${firstFrame ? firstFrame[1] : '?'} ms after the page began to load`);
    check('the page draws the login menu', true);
    const backend = (await waitForGame(page, 'the login at the backend', g => g.backend && g.backend.playerId > 0, 20)).backend;
    check('the game logs in, through fetch, at the backend that served the page', backend.failed === 0,
          `player ${backend.playerId}, ${backend.sent} requests to ${backend.address}, ${backend.failed} failed`);
    await touch(page, d, objectWithText(d, '开始游戏').screen);
    const sound = await listen(page, 1500);
    check('after the touch the page plays the game\'s sound', sound.state === 'running' && sound.peak > 0.01,
          `audio ${sound.state}, peak ${sound.peak.toFixed(3)} of full scale`);

    // 2. The tutorial's first step, by touch on the block it points at.
    const tutorial = JSON.parse(fs.readFileSync(argument('tutorial'), 'utf8'));
    const step = tutorial.stepConfig[0];
    d = await waitForGame(page, 'the tutorial', g => g.game.tutorial.guiding && g.game.isAllBlockReady, 30);
    const width = d.game.board[0].length;
    const point = cellPoint(d, step.blockIndex, width);
    check('the tutorial points at a block on the board', point !== null, `cell ${step.blockIndex}`);
    const frameTimes = await page.evaluate(() => {
      window.nimboFrames = [];
      let last = performance.now();
      const tick = now => { window.nimboFrames.push(now - last); last = now; if (window.nimboFrames.length < 180) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
      return true;
    });
    await touch(page, d, point);
    d = await waitForGame(page, 'the first step played', g => g.game.tutorial.step > step.stepId || g.game.score > 0, 20);
    check('touching the block crushes its group and scores', d.game.score > 0, `score ${d.game.score}`);
    const before = await waitForGame(page, 'the next step', g => g.game.tutorial.step === step.stepId + 1 && g.game.isAllBlockReady, 20);
    check('the tutorial moves on to its second step', before.game.tutorial.step === step.stepId + 1);
    const frames = await page.evaluate(() => window.nimboFrames.slice(1));
    if (frameTimes && frames.length) {
      const sorted = [...frames].sort((a, b) => a - b);
      console.log(`figure: frame time during the crush: median ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} ms, ` +
                  `worst ${sorted[sorted.length - 1].toFixed(1)} ms over ${frames.length} frames`);
    }

    // 3. Reload: the game is where it was.
    await page.reload();
    d = await waitForGame(page, 'the login menu after the reload', g => objectWithText(g, '开始游戏'), 60);
    await touch(page, d, objectWithText(d, '开始游戏').screen);
    const after = await waitForGame(page, 'the game after the reload', g => g.game.isAllBlockReady && g.game.board.length > 0, 30);
    check('after the reload the tutorial is at the same step', after.game.tutorial.step === before.game.tutorial.step,
          `${before.game.tutorial.step} then ${after.game.tutorial.step}`);
    check('after the reload the score is the same', after.game.score === before.game.score,
          `${before.game.score} then ${after.game.score}`);
    check('after the reload the board is the same', JSON.stringify(after.game.board) === JSON.stringify(before.game.board));

    // 4. The screenshot, with the game's Chinese texts on it.
    const shot = path.join(out, 'browser-game.png');
    await page.screenshot({ path: shot });
    const texts = after.objects.filter(o => o.text && /[\u4e00-\u9fff]/.test(o.text)).map(o => o.text);
    check('the game screen shows Chinese texts', texts.length > 0, texts.slice(0, 4).join(' / '));
    console.log('screenshot: ' + shot);

    // Figures: what a player downloads.
    let total = 0, gzipped = 0;
    for (const [name, response] of Object.entries(downloads)) {
      const body = await response.body().catch(() => null);
      if (!body) continue;
      const z = zlib.gzipSync(body, { level: 9 }).length;
      total += body.length;
      gzipped += z;
      console.log(`figure: download ${name}: ${body.length} bytes, ${z} gzipped`);
    }
    console.log(`figure: download total ${total} bytes, ${gzipped} gzipped`);
  } catch (e) {
    check('the browser run', false, e.message);
    console.log(logs.slice(-30).join('\n'));
  } finally {
    await context.close();
    server.child.kill('SIGTERM');
    fs.rmSync(temp, { recursive: true, force: true });
  }
  const failed = results.filter(r => !r).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch(e => { console.error(e); console.log('0 passed, 1 failed'); process.exit(1); });
