// Browser tests of the operator console: a real gwnet-server on loopback ports with a SQLite
// store in a temporary folder, seeded through the game's own protocol, and Debian's Chromium
// driven headless. Screenshots go to $CONSOLE_SCREENSHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const serverBinary = process.env.GWNET_SERVER_BINARY;
const simBinary = process.env.NIMBO_SIM_BINARY || '';
const shots = process.env.CONSOLE_SCREENSHOTS || path.join(tmpdir(), 'console-screens');
const PASSWORD = 'correct horse battery staple';

let dir, server, game, console_, browser, page;

// ---- the server and its seed ------------------------------------------------------------------

function startServer() {
  const settings = JSON.parse(readFileSync(path.join(root, 'server/config/server-settings.json'), 'utf8'));
  writeFileSync(path.join(dir, 'game-config.json'), readFileSync(path.join(root, 'server/config/game-config.json')));
  const hashed = spawnSync(serverBinary, ['hash-password'], { input: PASSWORD + '\n', encoding: 'utf8' });
  assert.equal(hashed.status, 0, hashed.stderr);
  const hash = hashed.stdout.trim();
  assert.match(hash, /^\$argon2id\$/);
  settings.gameConfigFile = path.join(dir, 'game-config.json');
  settings.console = { listen: '127.0.0.1:0', sessionMinutes: 30, operators: [{ name: 'ops', passwordHash: hash }] };
  if (simBinary) settings.console.simulator = simBinary;
  const settingsFile = path.join(dir, 'settings.json');
  writeFileSync(settingsFile, JSON.stringify(settings));
  assert.ok(!readFileSync(settingsFile, 'utf8').includes(PASSWORD), 'the password is never stored in the clear');
  const child = spawn(serverBinary, ['--listen', '127.0.0.1:0', '--db', 'sqlite:' + path.join(dir, 'gwnet.db'),
                                     '--settings', settingsFile, '--threads', '2', '--workers', '4'],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  child.stderr.on('data', (chunk) => { if (process.env.CONSOLE_VERBOSE) process.stderr.write(chunk); });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + out)), 30000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const g = out.match(/listening on ([\d.]+:\d+)/), c = out.match(/console on (http:\/\/[\d.]+:\d+)/);
      if (g && c) { clearTimeout(timer); resolve({ child, game: 'http://' + g[1], console: c[1] }); }
    });
    child.on('exit', (code) => reject(new Error('the server quit with ' + code + ': ' + out)));
  });
}

async function action(name, playerid, members = {}) {
  const response = await fetch(game + '/', {
    method: 'POST',
    body: JSON.stringify({ action: name, playerid, packagename: 'com.nimbo.blocks', version: 1, channel: 'test', ...members }),
  });
  const answer = await response.json();
  assert.equal(answer.ec, 0, name + ': ' + JSON.stringify(answer));
  return answer;
}

// A player who earned `cash` fen, watched `videos` videos, reached `score`, and asked for tier 1.
async function playerWithOrder(openid, cash, videos, score) {
  const { playerid } = await action('login', 0);
  await action('bindWxOpenid', playerid, { openid });
  await action('updatePlayerData', playerid, { info: JSON.stringify({ totalcash: cash }) });
  await action('updatePlayerData', playerid, { info: JSON.stringify({ maxlevel: score }) });
  for (let i = 0; i < videos; ++i) await action('updatePlayerData', playerid, { event: 'videonum' });
  const { orderid } = await action('withdraw', playerid, { openid, degree: 1, type: 'cash' });
  return { playerid, orderid };
}

// The admin API as another client would call it (no browser).
async function admin(method, call, { cookie, body, base = console_ } = {}) {
  const response = await fetch(base + '/admin/api/' + call, {
    method, body: body ? JSON.stringify(body) : undefined, headers: cookie ? { Cookie: cookie } : {},
  });
  return { status: response.status, data: await response.json().catch(() => ({})), headers: response.headers };
}

async function signIn(password = PASSWORD, name = 'ops') {
  const answer = await admin('POST', 'signin', { body: { name, password } });
  const cookie = (answer.headers.get('set-cookie') || '').split(';')[0];
  return { ...answer, cookie };
}

let alice, bob, carol;

before(async () => {
  assert.ok(serverBinary, 'GWNET_SERVER_BINARY names the server to test');
  dir = mkdtempSync(path.join(tmpdir(), 'console-test-'));
  mkdirSync(shots, { recursive: true });
  ({ child: server, game, console: console_ } = await startServer());
  alice = await playerWithOrder('alice-openid', 500, 4, 3000);
  bob = await playerWithOrder('bob-openid', 800, 6, 4000);
  carol = await playerWithOrder('carol-openid', 120, 3, 1500);
  const userData = mkdtempSync(path.join(tmpdir(), 'console-chromium-'));
  browser = await chromium.launchPersistentContext(userData, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid() !== 0,  // the sandbox does not start as root
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
    viewport: { width: 1440, height: 900 },
  });
  page = browser.pages()[0] || await browser.newPage();
});

after(async () => {
  if (browser) await browser.close();
  if (server) { server.kill('SIGTERM'); await new Promise((resolve) => server.once('exit', resolve)); }
  if (dir) rmSync(dir, { recursive: true, force: true });
});

// ---- refusals without a browser ---------------------------------------------------------------

test('admin calls are refused without a live session, and never answered on the game address', async () => {
  const wrong = await signIn('not the password');
  assert.equal(wrong.status, 401);
  assert.equal(wrong.cookie, '');
  const unknown = await signIn(PASSWORD, 'nobody');
  assert.equal(unknown.status, 401);
  const good = await signIn();
  assert.equal(good.status, 200);
  const cookieHeader = good.headers.get('set-cookie');
  for (const attribute of ['Secure', 'HttpOnly', 'SameSite=Strict', 'Max-Age=1800']) {
    assert.ok(cookieHeader.includes(attribute), cookieHeader + ' lacks ' + attribute);
  }
  const cases = [
    ['no cookie', {}, 401],
    ['a made-up session', { cookie: 'nimbo_console=' + 'ab'.repeat(32) }, 401],
    ['another cookie only', { cookie: 'other=1' }, 401],
    ['the live session', { cookie: good.cookie }, 200],
    ['the live session on the game address', { cookie: good.cookie, base: game }, 404],
  ];
  for (const [what, options, status] of cases) {
    assert.equal((await admin('GET', 'orders', options)).status, status, what);
    assert.equal((await admin('POST', 'order/move', { ...options, body: { orderid: carol.orderid, command: 'approve' } })).status,
                 status === 200 ? 200 : status, what + ' (a move)');
    if (status === 200) await admin('POST', 'order/move', { ...options, body: { orderid: carol.orderid, command: 'reject' } });
  }
  // the game's one address takes no admin action either
  const response = await fetch(game + '/', { method: 'POST', body: JSON.stringify({ action: 'order/move', playerid: 0, packagename: 'x', version: 1, channel: 'x' }) });
  assert.equal((await response.json()).ec, 2);
  // signed out: the same cookie is refused
  assert.equal((await admin('POST', 'signout', { cookie: good.cookie, body: {} })).status, 200);
  assert.equal((await admin('GET', 'orders', { cookie: good.cookie })).status, 401);
});

// ---- the console in the browser ---------------------------------------------------------------

async function orderStatus(orderid) {
  const { cookie } = await signIn();
  return (await admin('GET', 'order?id=' + orderid, { cookie })).data;
}

test('sign-in refuses a wrong password and takes the right one', async () => {
  await page.goto(console_ + '/console/');
  await page.fill('#signin-name', 'ops');
  await page.fill('#signin-password', 'wrong');
  await page.click('#signin-button');
  await page.waitForFunction(() => document.getElementById('signin-error').textContent.includes('wrong name or password'));
  assert.equal(await page.isVisible('#app'), false);
  await page.fill('#signin-password', PASSWORD);
  await page.click('#signin-button');
  await page.waitForSelector('#app:not([hidden])');
  assert.equal(await page.textContent('#who'), 'ops');
  // the browser kept the Secure, HttpOnly cookie over plain HTTP on loopback, and scripts cannot read it
  const cookies = await browser.cookies(console_);
  const session = cookies.find((c) => c.name === 'nimbo_console');
  assert.ok(session && session.secure && session.httpOnly && session.sameSite === 'Strict', JSON.stringify(cookies));
  assert.equal(await page.evaluate(() => document.cookie), '');
  // a reload stays signed in
  await page.reload();
  await page.waitForSelector('#app:not([hidden])');
});

test('approve and reject orders: statuses, balances and ledgers change', async () => {
  await page.click('.tab[data-view="orders"]');
  await page.waitForSelector(`#orders-table tr[data-order="${alice.orderid}"]`);
  // approve alice's order
  await page.click(`#orders-table tr[data-order="${alice.orderid}"]`);
  await page.waitForFunction((id) => document.querySelector('#order-detail h2')?.textContent.startsWith('Order ' + id), alice.orderid);
  await page.screenshot({ path: path.join(shots, 'review-queue.png'), fullPage: true });
  await page.click('#order-detail button[data-command="approve"]');
  await page.waitForFunction(() => document.querySelector('#order-detail h2 .status')?.textContent === '1 人工审核通过');
  assert.equal((await orderStatus(alice.orderid)).order.status, 1);
  // then paid through paying
  await page.click('#order-detail button[data-command="paying"]');
  await page.waitForFunction(() => document.querySelector('#order-detail h2 .status')?.textContent === '3 支付中');
  await page.click('#order-detail button[data-command="paid"]');
  await page.waitForFunction(() => document.querySelector('#order-detail h2 .status')?.textContent === '4 支付完成');
  const paid = await orderStatus(alice.orderid);
  assert.deepEqual(paid.history.map((e) => e.to), [0, 1, 3, 4]);
  assert.deepEqual(paid.reviews.map((r) => r.detail.split(':')[0]), ['approve', 'paying', 'paid']);
  // the queue under review no longer lists it
  await page.waitForFunction((id) => !document.querySelector(`#orders-table tr[data-order="${id}"]`), alice.orderid);
  // reject bob's: the cash goes back to his balance, with a ledger line
  const before = (await orderStatus(bob.orderid)).player.totalcash;
  await page.click(`#orders-table tr[data-order="${bob.orderid}"]`);
  await page.waitForFunction((id) => document.querySelector('#order-detail h2')?.textContent.startsWith('Order ' + id), bob.orderid);
  await page.click('#order-detail button[data-command="reject"]');
  await page.waitForFunction(() => document.querySelector('#order-detail h2 .status')?.textContent === '2 人工审核失败');
  const after = await orderStatus(bob.orderid);
  assert.equal(after.player.totalcash, before + 30);
  assert.equal(after.ledger.at(-1).source, 'refund of order ' + bob.orderid);
  assert.equal(after.reviews.at(-1).operator, 'ops');
  const ledgerText = await page.textContent('#order-detail .scroll');
  assert.ok(ledgerText.includes('refund of order ' + bob.orderid), ledgerText);
  // a move the status does not allow is offered disabled, and refused by the server
  assert.equal(await page.isDisabled('#order-detail button[data-command="approve"]'), true);
  const { cookie } = await signIn();
  assert.equal((await admin('POST', 'order/move', { cookie, body: { orderid: bob.orderid, command: 'approve' } })).status, 409);
});

test('a player is found by id or open id, with ledger and orders', async () => {
  await page.click('.tab[data-view="players"]');
  for (const query of [String(bob.playerid), 'bob-openid']) {
    await page.fill('#player-query', query);
    await page.click('#player-form button');
    await page.waitForFunction((text) => document.querySelector('#player-detail h2')?.textContent === text, 'Player ' + bob.playerid);
  }
  const text = await page.textContent('#player-detail');
  assert.ok(text.includes('bob***') && !text.includes('bob-openid'), 'the open id is masked');
  assert.ok(text.includes('withdraw order ' + bob.orderid) && text.includes('refund of order ' + bob.orderid), text);
  await page.screenshot({ path: path.join(shots, 'player-ledger.png'), fullPage: true });
  await page.fill('#player-query', '999999');
  await page.click('#player-form button');
  await page.waitForFunction(() => document.getElementById('player-error').textContent.includes('no player'));
});

test('the configuration editor refuses a mistyped member with its path and serves a good one', async () => {
  await page.click('.tab[data-view="config"]');
  await page.waitForFunction(() => document.getElementById('config-text').value.includes('"version"'));
  const served = JSON.parse(await page.inputValue('#config-text'));
  // refused: the game's reader would drop it
  const bad = structuredClone(served);
  bad.levelConfigs[1].maxColor = '5';
  await page.fill('#config-text', JSON.stringify(bad, null, 2));
  await page.click('#config-save');
  await page.waitForFunction(() => document.getElementById('config-error').textContent.includes('levelConfigs[1].maxColor'));
  const selected = await page.evaluate(() => { const e = document.getElementById('config-text'); return e.value.slice(e.selectionStart, e.selectionEnd); });
  assert.equal(selected, '"maxColor": "5"', 'the refused member is selected in the editor');
  await page.screenshot({ path: path.join(shots, 'config-refused.png'), fullPage: true });
  assert.equal((await action('getGameConfig', 0)).gameConfig.version, served.version, 'the refused text is not served');
  // accepted, served at once, and kept as a version with its diff
  const good = structuredClone(served);
  good.version = '1.0.1';
  good.redConfig.nuserRedAmount = 66;
  await page.fill('#config-text', JSON.stringify(good, null, 2));
  await page.click('#config-save');
  await page.waitForFunction(() => document.querySelectorAll('#versions-table tbody tr').length === 2);
  assert.equal((await action('getGameConfig', 0)).gameConfig.version, '1.0.1');
  await page.click('#diff-show');
  await page.waitForSelector('#diff-table tbody tr');
  const diff = await page.textContent('#diff-table');
  assert.ok(diff.includes('version') && diff.includes('"1.0.1"') && diff.includes('redConfig.nuserRedAmount'), diff);
  // the way back: the first version is served again
  await page.click('#versions-table tbody tr:last-child button');
  await page.waitForFunction(() => document.querySelectorAll('#versions-table tbody tr').length === 3);
  assert.equal((await action('getGameConfig', 0)).gameConfig.version, served.version);
});

test('the plots draw the store figures, and the simulator figures of an unsaved configuration', async () => {
  await page.click('.tab[data-view="plots"]');
  await page.waitForFunction(() => window.Chart && Chart.getChart('plot-rewards'));
  const counts = await page.evaluate(() => ['plot-levels', 'plot-rewards', 'plot-paid', 'plot-videos']
    .map((id) => Chart.getChart(id).data.datasets[0].data.reduce((a, b) => a + b, 0)));
  assert.equal(counts[0], 3, 'three best scores this week');
  assert.equal(counts[1], 500 + 800 + 120);
  assert.equal(counts[2], 30, "alice's order was paid");
  assert.equal(counts[3], 4 + 6 + 3);
  await page.screenshot({ path: path.join(shots, 'plots.png'), fullPage: true });
  if (!simBinary) return;
  await page.click('.tab[data-view="config"]');
  await page.waitForFunction(() => document.getElementById('config-text').value.includes('"version"'));
  await page.click('#config-simulate');
  await page.waitForSelector('#sim-card:not([hidden])', { timeout: 120000 });
  const passRates = await page.evaluate(() => Chart.getChart('sim-pass').data.datasets[0].data);
  assert.ok(passRates.length > 0 && passRates[0] > 0, JSON.stringify(passRates));
  await page.locator('#sim-card').scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(shots, 'simulated.png'), fullPage: true });
});

test('repeated failed sign-ins are slowed down', async () => {
  const statuses = [];
  for (let i = 0; i < 5; ++i) statuses.push((await signIn('guess ' + i, 'intruder')).status);
  assert.deepEqual(statuses.slice(0, 3), [401, 401, 401]);
  assert.equal(statuses.at(-1), 429);
  // refused unchecked while the wait lasts, even with the right password
  assert.equal((await signIn(PASSWORD)).status, 429);
});
