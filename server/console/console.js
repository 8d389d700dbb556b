// The operator console: one page, four views, all data from /admin/api/ (JSON, session cookie).
// Index: 1. calls and small helpers · 2. sign-in · 3. withdrawals · 4. players ·
// 5. configuration · 6. plots
'use strict';

// ---- 1. calls and small helpers -------------------------------------------------------------

const STATUS = ['审核中', '人工审核通过', '人工审核失败', '支付中', '支付完成', '支付失败', '未实名'];
// The moves an order's status allows, as the server checks them.
const MOVES = [
  ['approve', 'Approve', [0]],
  ['reject', 'Reject (refund)', [0, 1, 5]],
  ['paying', 'Paying', [1, 5]],
  ['paid', 'Paid', [3]],
  ['failed', 'Payment failed', [3]],
  ['norealname', 'No real name (refund)', [0, 1, 5]],
];

async function call(method, path, body) {
  const response = await fetch('/admin/api/' + path, {
    method,
    headers: body ? { 'Content-Type': 'application/json' } : {},
    body: body ? JSON.stringify(body) : undefined,
    credentials: 'same-origin',
  });
  let data = {};
  try { data = await response.json(); } catch (e) { data = { error: 'the server answered ' + response.status }; }
  if (response.status === 401 && path !== 'signin') showSignIn('Your session has ended; sign in again.');
  return { status: response.status, ok: response.ok, data };
}

const $ = (id) => document.getElementById(id);
function el(tag, text, className) {
  const node = document.createElement(tag);
  if (text !== undefined && text !== null) node.textContent = String(text);
  if (className) node.className = className;
  return node;
}
function row(cells, className) {
  const tr = el('tr', null, className);
  for (const cell of cells) {
    const td = el('td');
    if (cell instanceof Node) td.appendChild(cell);
    else if (typeof cell === 'number') { td.textContent = String(cell); td.className = 'num'; }
    else td.textContent = cell === null || cell === undefined ? '' : String(cell);
    tr.appendChild(td);
  }
  return tr;
}
function table(headers, rows) {
  const t = el('table');
  const head = el('tr');
  for (const h of headers) head.appendChild(el('th', h));
  t.appendChild(el('thead')).appendChild(head);
  const body = t.appendChild(el('tbody'));
  for (const r of rows) body.appendChild(r);
  return t;
}
const yuan = (fen) => (fen / 100).toFixed(2);
function statusBadge(status) { return el('span', status + ' ' + STATUS[status], 'status s' + status); }
function change(value) { return el('span', (value > 0 ? '+' : '') + value, value >= 0 ? 'plus' : 'minus'); }
let toastTimer = 0;
function toast(text) {
  const t = $('toast');
  t.textContent = text;
  t.hidden = false;
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => { t.hidden = true; }, 3000);
}

// ---- 2. sign-in -----------------------------------------------------------------------------

function showSignIn(message) {
  $('app').hidden = true;
  $('signin').hidden = false;
  $('signin-error').textContent = message || '';
}

async function showApp(name) {
  $('who').textContent = name;
  $('signin').hidden = true;
  $('app').hidden = false;
  await openView(location.hash.slice(1) || 'orders');
}

$('signin-form').addEventListener('submit', async (event) => {
  event.preventDefault();
  $('signin-button').disabled = true;
  const answer = await call('POST', 'signin', { name: $('signin-name').value, password: $('signin-password').value });
  $('signin-button').disabled = false;
  $('signin-password').value = '';
  if (answer.ok) await showApp(answer.data.name);
  else $('signin-error').textContent = answer.data.error || 'Sign-in failed';
});

$('signout').addEventListener('click', async () => {
  await call('POST', 'signout', {});
  showSignIn('Signed out.');
});

const views = { orders: loadOrders, players: () => {}, config: loadConfig, plots: loadPlots };
async function openView(name) {
  if (!views[name]) name = 'orders';
  $('toast').hidden = true;
  for (const tab of document.querySelectorAll('.tab')) tab.classList.toggle('active', tab.dataset.view === name);
  for (const view of Object.keys(views)) $('view-' + view).hidden = view !== name;
  history.replaceState(null, '', '#' + name);
  await views[name]();
}
for (const tab of document.querySelectorAll('.tab')) tab.addEventListener('click', () => openView(tab.dataset.view));

// ---- 3. withdrawals -------------------------------------------------------------------------

let orderFilter = '0';
let chosenOrder = null;

async function loadOrders() {
  const answer = await call('GET', 'orders' + (orderFilter === '' ? '' : '?status=' + orderFilter));
  if (!answer.ok) return;
  const filters = $('status-filters');
  filters.replaceChildren();
  const total = Object.values(answer.data.counts).reduce((a, b) => a + b, 0);
  for (const [value, label] of [['', 'All (' + total + ')'], ...STATUS.map((text, i) => [String(i), i + ' ' + text + ' (' + (answer.data.counts[i] || 0) + ')'])]) {
    const button = el('button', label, value === orderFilter ? 'active' : '');
    button.dataset.status = value;
    button.addEventListener('click', () => { orderFilter = value; loadOrders(); });
    filters.appendChild(button);
  }
  const body = $('orders-table').querySelector('tbody');
  body.replaceChildren();
  for (const order of answer.data.orders) {
    const tr = row([order.orderid, order.playerid, order.degree, yuan(order.cash), statusBadge(order.status), order.insertTime, order.updatedAt],
                   'pick' + (order.orderid === chosenOrder ? ' chosen' : ''));
    tr.dataset.order = order.orderid;
    tr.addEventListener('click', () => showOrder(order.orderid));
    body.appendChild(tr);
  }
  $('orders-empty').hidden = answer.data.orders.length > 0;
}

function playerFacts(player) {
  const facts = el('div', null, 'facts');
  for (const [value, label] of [
    [player.playerid, 'player id'], [player.openid || '—', 'open id'], [player.loginday, 'login days'],
    [player.videonum, 'videos'], [player.bestScore, 'best score'], [yuan(player.totalcash), 'balance (yuan)'],
    [yuan(player.totalpay), 'withdrawn (yuan)'], [player.createdAt, 'since']]) {
    const fact = el('div', null, 'fact');
    fact.appendChild(el('b', value));
    fact.appendChild(el('span', label));
    facts.appendChild(fact);
  }
  return facts;
}

function ledgerTable(lines) {
  const box = el('div', null, 'scroll');
  box.appendChild(table(['When', 'Was', 'Now', 'Change', 'Source'],
    lines.map((line) => row([line.at, line.old, line.new, change(line.change), line.source]))));
  if (lines.length === 0) box.appendChild(el('p', 'No balance changes yet.', 'muted'));
  return box;
}

async function showOrder(orderId) {
  chosenOrder = orderId;
  for (const tr of $('orders-table').querySelectorAll('tbody tr')) tr.classList.toggle('chosen', Number(tr.dataset.order) === orderId);
  const answer = await call('GET', 'order?id=' + orderId);
  if (answer.ok) renderOrder(answer.data);
}

function renderOrder(data) {
  const detail = $('order-detail');
  detail.replaceChildren();
  const { order, player } = data;
  const title = el('h2', 'Order ' + order.orderid + ' · ' + yuan(order.cash) + ' yuan · tier ' + order.degree + ' ');
  title.appendChild(statusBadge(order.status));
  detail.appendChild(title);
  detail.appendChild(playerFacts(player));
  const moves = el('div', null, 'moves');
  for (const [command, label, from] of MOVES) {
    const button = el('button', label, command === 'approve' || command === 'paid' ? '' : 'secondary');
    button.dataset.command = command;
    button.disabled = !from.includes(order.status);
    button.addEventListener('click', () => moveOrder(order.orderid, command));
    moves.appendChild(button);
  }
  detail.appendChild(moves);
  detail.appendChild(el('h2', "Player's ledger"));
  detail.appendChild(ledgerTable(data.ledger));
  detail.appendChild(el('h2', 'History'));
  const reviews = data.reviews.map((r) => row([r.at, r.operator, r.detail]));
  const events = data.history.map((e) => row([e.at, e.from === null ? 'placed' : e.from + ' ' + STATUS[e.from], '→ ' + e.to + ' ' + STATUS[e.to]]));
  detail.appendChild(table(['When', 'From', 'To'], events));
  if (reviews.length) detail.appendChild(table(['When', 'Operator', 'Did'], reviews));
}

async function moveOrder(orderId, command) {
  const answer = await call('POST', 'order/move', { orderid: orderId, command });
  if (!answer.ok) { toast(answer.data.error || 'refused'); return; }
  toast('Order ' + orderId + ': ' + STATUS[answer.data.order.status]);
  renderOrder(answer.data);
  await loadOrders();
}

// ---- 4. players -----------------------------------------------------------------------------

$('player-form').addEventListener('submit', async (event) => {
  event.preventDefault();
  const answer = await call('GET', 'player?q=' + encodeURIComponent($('player-query').value.trim()));
  const detail = $('player-detail');
  detail.replaceChildren();
  $('player-error').textContent = answer.ok ? '' : answer.data.error;
  if (!answer.ok) return;
  const card = detail.appendChild(el('div', null, 'card'));
  card.appendChild(el('h2', 'Player ' + answer.data.player.playerid + (answer.data.player.nickname ? ' · ' + answer.data.player.nickname : '')));
  card.appendChild(playerFacts(answer.data.player));
  const split = detail.appendChild(el('div', null, 'split'));
  const ledger = split.appendChild(el('div', null, 'card grow'));
  ledger.appendChild(el('h2', 'Ledger'));
  ledger.appendChild(ledgerTable(answer.data.ledger));
  const orders = split.appendChild(el('div', null, 'card grow'));
  orders.appendChild(el('h2', 'Orders'));
  orders.appendChild(table(['Order', 'Tier', 'Cash', 'Status', 'Placed'],
    answer.data.orders.map((o) => row([o.orderid, o.degree, yuan(o.cash), statusBadge(o.status), o.insertTime]))));
});

// ---- 5. configuration -----------------------------------------------------------------------

async function loadConfig() {
  const answer = await call('GET', 'config');
  if (!answer.ok) return;
  $('config-text').value = answer.data.text;
  $('config-text').classList.remove('refused');
  $('config-error').textContent = '';
  const body = $('versions-table').querySelector('tbody');
  body.replaceChildren();
  const from = $('diff-from'), to = $('diff-to');
  from.replaceChildren(); to.replaceChildren();
  for (const v of answer.data.versions) {
    const back = el('button', v.served ? 'served' : 'serve again', 'secondary');
    back.disabled = v.served;
    back.addEventListener('click', () => revert(v.version));
    body.appendChild(row([v.version, v.at, v.operator, back]));
    from.appendChild(new Option(String(v.version), v.version));
    to.appendChild(new Option(String(v.version), v.version));
  }
  if (answer.data.versions.length > 1) from.selectedIndex = 1;
  $('versions-empty').hidden = answer.data.versions.length > 0;
  $('diff-controls').hidden = $('diff-table').hidden = answer.data.versions.length < 2;
}

// Where a member path ("levelConfigs[1].maxColor") starts and ends in a JSON text: a small
// scanner over the text, so the editor can select the refused member where the operator typed it.
function locate(text, path) {
  const want = [];
  for (const part of path.match(/[^.[\]]+|\[\d+\]/g) || []) want.push(part[0] === '[' ? Number(part.slice(1, -1)) : part);
  let at = 0;
  const space = () => { while (at < text.length && /\s/.test(text[at])) ++at; };
  const string = () => { const start = ++at; while (at < text.length && text[at] !== '"') at += text[at] === '\\' ? 2 : 1; return JSON.parse(text.slice(start - 1, ++at)); };
  const skip = () => {
    space();
    if (text[at] === '"') return string();
    if (text[at] === '{' || text[at] === '[') {
      const close = text[at] === '{' ? '}' : ']';
      ++at;
      for (space(); text[at] !== close && at < text.length; space()) {
        if (close === '}') { string(); space(); ++at; }
        skip(); space();
        if (text[at] === ',') ++at;
      }
      ++at;
      return null;
    }
    while (at < text.length && !/[,}\]\s]/.test(text[at])) ++at;
    return null;
  };
  for (const step of want) {
    space();
    if (text[at] === '{' && typeof step === 'string') {
      ++at;
      for (;;) {
        space();
        if (text[at] !== '"') return null;
        const keyStart = at;
        const key = string(); space(); ++at;
        if (key === step) { if (step === want[want.length - 1]) { const valueStart = keyStart; skip(); return [valueStart, at]; } break; }
        skip(); space();
        if (text[at] !== ',') return null;
        ++at;
      }
    } else if (text[at] === '[' && typeof step === 'number') {
      ++at;
      for (let i = 0; i < step; ++i) { skip(); space(); if (text[at] !== ',') return null; ++at; }
      space();
      if (step === want[want.length - 1]) { const start = at; skip(); return [start, at]; }
    } else return null;
  }
  return null;
}

async function saveConfig() {
  $('config-status').textContent = 'checking…';
  const answer = await call('POST', 'config', { text: $('config-text').value });
  $('config-status').textContent = '';
  if (!answer.ok) {
    $('config-text').classList.add('refused');
    $('config-error').textContent = 'Refused: ' + answer.data.error;
    const span = answer.data.path ? locate($('config-text').value, answer.data.path) : null;
    if (span) {
      const editor = $('config-text');
      editor.focus();
      editor.setSelectionRange(span[0], span[1]);
      // bring the selection into view: the lines above it, at the editor's line height
      const line = editor.value.slice(0, span[0]).split('\n').length;
      editor.scrollTop = Math.max(0, (line - 5) * parseFloat(getComputedStyle(editor).lineHeight));
    }
    return;
  }
  toast('Version ' + answer.data.version + ' is served');
  await loadConfig();
}
$('config-save').addEventListener('click', saveConfig);

async function revert(version) {
  const answer = await call('POST', 'config/revert', { version });
  if (!answer.ok) { toast(answer.data.error); return; }
  toast('Version ' + version + ' is served again as version ' + answer.data.version);
  await loadConfig();
}

$('diff-show').addEventListener('click', async () => {
  const answer = await call('GET', 'config/diff?from=' + $('diff-from').value + '&to=' + $('diff-to').value);
  const body = $('diff-table').querySelector('tbody');
  body.replaceChildren();
  if (!answer.ok) return;
  const show = (v) => (v === null ? '—' : JSON.stringify(v));
  for (const c of answer.data.changes) body.appendChild(row([c.path, show(c.from), show(c.to)], 'changed'));
  if (answer.data.changes.length === 0) body.appendChild(row(['no difference', '', '']));
});

// ---- 6. plots -------------------------------------------------------------------------------

const charts = {};
function plot(id, type, labels, datasets, options) {
  if (charts[id]) charts[id].destroy();
  charts[id] = new Chart($(id), {
    type,
    data: { labels, datasets },
    options: Object.assign({ responsive: true, maintainAspectRatio: false, animation: false, plugins: { legend: { display: datasets.length > 1 } } }, options || {}),
  });
}
const colour = '#d9480f', colour2 = '#1c7ed6';

async function loadPlots() {
  const answer = await call('GET', 'stats');
  if (!answer.ok) return;
  const s = answer.data;
  const series = (rows, label, c) => [{ label, data: rows.map((r) => r[1]), backgroundColor: c, borderColor: c }];
  plot('plot-levels', 'bar', s.bestScoresPerDay.map((r) => r[0]), series(s.bestScoresPerDay, 'players', colour));
  plot('plot-rewards', 'bar', s.rewardsPerDay.map((r) => r[0]), series(s.rewardsPerDay, 'fen', colour));
  plot('plot-paid', 'bar', s.paidPerDay.map((r) => r[0]), series(s.paidPerDay, 'fen', colour2));
  plot('plot-videos', 'bar', s.videosPerPlayer.map((r) => 'player ' + r[0]), series(s.videosPerPlayer, 'videos', colour2));
}

$('config-simulate').addEventListener('click', async () => {
  $('config-status').textContent = 'simulating…';
  const answer = await call('POST', 'simulate', { text: $('config-text').value, games: 200 });
  $('config-status').textContent = '';
  if (!answer.ok) { $('config-error').textContent = 'Not simulated: ' + answer.data.error; return; }
  $('config-error').textContent = '';
  $('config-text').classList.remove('refused');
  const run = answer.data.strategies[0];
  $('sim-card').hidden = false;
  $('sim-summary').textContent = run.games.count + ' games, ' + run.players.count + ' players over ' + answer.data.options.days +
    ' days; ' + Math.round(run.levelsPerSecond) + ' levels per second';
  plot('sim-pass', 'bar', run.levels.map((l) => 'level ' + l.level),
    [{ label: 'pass rate (%)', data: run.levels.map((l) => Math.round(l.passRate * 1000) / 10), backgroundColor: colour }],
    { plugins: { legend: { display: true } }, scales: { y: { min: 0, max: 100 } } });
  const credits = run.players.credits;
  plot('sim-credits', 'bar', ['new user', 'start', 'level', 'online', 'total'],
    [{ label: 'mean credits per player (fen)', data: [credits.nuser, credits.start, credits.level, credits.online, credits.total], backgroundColor: colour2 }],
    { plugins: { legend: { display: true } } });
});

// ---- start: signed in already? --------------------------------------------------------------

(async () => {
  const answer = await call('GET', 'me');
  if (answer.ok) await showApp(answer.data.name);
  else showSignIn('');
})();
