// The browser's stand-in for the phone plugin, and a small in-page stand-in of the HTML5 games
// platform. The game calls Module.nimboBridge.call(class, method, args) through its bridge and
// gets a text or a boolean back; answers go to the game's scene objects with send(object,
// method, text), as the phone's plugin sends them. The same classes and methods as the desktop
// stand-in:
//
//   com.nimbo.plugin.mgr.AdManager        videos with a countdown (watched to the end: OnAdShow,
//                                         OnAdShowEnd, OnAdClose; closed early: OnAdClose),
//                                         interstitials, native ads, splashes, the banner
//   com.nimbo.plugin.mgr.PlatformManager  the WeChat login card, the platform data object (kept in
//                                         the browser's local storage), toasts, pages, the back
//                                         key's quit question, billing (succeeds at once)
//   com.nimbo.plugin.mgr.TrackManager     analytics, kept in Module.nimboBridge.analytics
//   com.nimbo.plugin.mgr.FbIgManager      the games platform: leaderboards and player data kept
//                                         in local storage, a share sheet; OnPause when hidden
//
// Index: state · panels · the four classes · dispatch
(function () {
  'use strict';
  const PLATFORM_KEY = 'nimbo.platformData';
  const GAMES_KEY = 'nimbo.gamesPlatform';
  const VIDEO_SECONDS = 5;
  const TOAST_SECONDS = 2;

  // ---- state ----------------------------------------------------------------------------------

  function readStore(key, fallback) {
    try { const v = JSON.parse(localStorage.getItem(key)); return v && typeof v === 'object' ? v : fallback(); }
    catch (e) { return fallback(); }
  }
  function writeStore(key, value) {
    try { localStorage.setItem(key, JSON.stringify(value)); } catch (e) { console.warn('nimbo bridge: ' + e); }
  }
  function deviceDigits(n) {
    let id = localStorage.getItem('nimbo.deviceId');
    if (!id) {
      const bytes = new Uint8Array(8);
      crypto.getRandomValues(bytes);
      id = Array.from(bytes, b => String(b % 10)).join('');
      localStorage.setItem('nimbo.deviceId', id);
    }
    return id.slice(0, n);
  }
  function defaultPlatformData() {
    return { kChannel: 'web', kPid: deviceDigits(8), kNickname: '网页玩家' + deviceDigits(4), kAvatarUrl: '',
             kIsRedVersion: true, kIsDebug: true, kIsDeviceRooted: false };
  }
  const platformData = readStore(PLATFORM_KEY, defaultPlatformData);
  const games = readStore(GAMES_KEY, () => ({ leaderboards: {}, playerData: {} }));
  const openId = 'o' + deviceDigits(8) + 'webwechat' + deviceDigits(8) + 'nimbo'.padEnd(10, '0');

  const bridge = {
    analytics: [],   // [method, text] of every analytics call
    toasts: [],      // every toast shown
    overlays: [],    // the panels on screen, topmost last: 'video', 'login', 'page', 'share', ...
    shares: [],      // what the games platform was asked to share
  };

  function send(object, method, text) {
    if (typeof Module._nimbo_bridge_message !== 'function') return;
    Module.ccall('nimbo_bridge_message', null, ['string', 'string', 'string'], [object, method, String(text)]);
  }

  // ---- panels ---------------------------------------------------------------------------------

  function layer() { return document.getElementById('overlay'); }

  // A panel with a title, a line and buttons [label, onClick, secondary]; closed by its buttons.
  function openPanel(kind, title, line, buttons) {
    const panel = document.createElement('div');
    panel.className = 'nimbo-panel';
    panel.dataset.kind = kind;
    const h = document.createElement('div');
    h.style.fontSize = '24px';
    h.textContent = title;
    const p = document.createElement('div');
    p.textContent = line;
    panel.append(h, p);
    const row = document.createElement('div');
    row.style.display = 'flex';
    row.style.gap = '12px';
    const close = () => {
      panel.remove();
      const i = bridge.overlays.lastIndexOf(kind);
      if (i >= 0) bridge.overlays.splice(i, 1);
    };
    for (const [label, onClick, secondary] of buttons) {
      const b = document.createElement('button');
      b.textContent = label;
      if (secondary) b.className = 'secondary';
      b.addEventListener('click', () => { close(); if (onClick) onClick(); });
      row.append(b);
    }
    panel.append(row);
    layer().append(panel);
    bridge.overlays.push(kind);
    return { panel, line: p, close };
  }

  function toast(text) {
    bridge.toasts.push(text);
    const t = document.createElement('div');
    t.className = 'nimbo-toast';
    t.textContent = text;
    layer().append(t);
    setTimeout(() => t.remove(), TOAST_SECONDS * 1000);
  }

  function topPanel() { const all = layer().querySelectorAll('.nimbo-panel'); return all[all.length - 1]; }

  // ---- com.nimbo.plugin.mgr.AdManager ---------------------------------------------------------

  let video = null;
  function showVideo(situation) {
    if (video) return;  // one video at a time
    let left = VIDEO_SECONDS;
    const watched = () => {
      video = null;
      send('AdManager', 'OnAdShow', 'Video');
      send('AdManager', 'OnAdShowEnd', 'Video');
      send('AdManager', 'OnAdClose', 'Video');
    };
    const early = () => { video = null; clearInterval(timer); send('AdManager', 'OnAdClose', 'Video'); };
    const p = openPanel('video', '激励视频（' + situation + '）', '剩余 ' + left + ' 秒', [['关闭', early, true]]);
    video = p;
    const timer = setInterval(() => {
      left--;
      p.line.textContent = left > 0 ? '剩余 ' + left + ' 秒' : '视频已看完';
      if (left > 0) return;
      clearInterval(timer);
      p.close();
      const done = openPanel('video', '视频已看完', '点击领取奖励', [['领取奖励', watched]]);
      video = done;
    }, 1000);
  }
  function showAd(kind, adType, title) {
    send('AdManager', 'OnAdShow', adType);
    openPanel(kind, title, '模拟广告', [['关闭', () => send('AdManager', 'OnAdClose', adType), true]]);
  }
  function banner(show) {
    const old = layer().querySelector('.nimbo-banner');
    if (!show) { if (old) old.remove(); return; }
    if (old) return;
    const b = document.createElement('div');
    b.className = 'nimbo-banner';
    b.textContent = '横幅广告';
    layer().append(b);
  }
  function ad(method, args) {
    switch (method) {
      case 'isVideoReady': case 'isBannerReady': return true;
      case 'showVideo': showVideo(args[0]); return '';
      case 'showInterstitial': case 'showOptimizedInter': showAd('interstitial', 'Interstitial', '插屏广告'); return '';
      case 'showVideoInterstitial': showAd('interstitial', 'VideoInterstitial', '插屏视频'); return '';
      case 'showNative': showAd('native', 'Native', '原生广告'); return '';
      case 'showSplash': case 'showHotSplash': openPanel('splash', '开屏广告', '模拟广告', [['跳过', null, true]]); return '';
      case 'showBanner': banner(true); return '';
      case 'hideBanner': banner(false); return '';
    }
    return undefined;
  }

  // ---- com.nimbo.plugin.mgr.PlatformManager ---------------------------------------------------

  function login(type) {
    if (type !== 1) { toast('暂不支持该登录方式'); return; }
    if (bridge.overlays.includes('login')) return;
    openPanel('login', '微信登录', '“方块消消乐”申请获得你的公开信息（昵称、头像）', [
      ['拒绝', null, true],
      ['允许', () => send('PlatformManager', 'OnLogin', JSON.stringify({ type: 1, id: openId }))],
    ]);
  }
  function goComment() {
    Module._nimbo_page_visible(0);
    openPanel('store', '应用商店', '感谢你的好评！', [['返回游戏', () => Module._nimbo_page_visible(1)]]);
  }
  function backPressed() {
    const top = topPanel();
    if (top) {
      if (top.dataset.kind !== 'video') top.querySelector('button.secondary, button').click();
      return;
    }
    openPanel('quit', '确定退出游戏吗？', '', [['取消', null, true], ['退出', () => Module._nimbo_page_closing()]]);
  }
  function platform(method, args) {
    switch (method) {
      case 'getData': return JSON.stringify(platformData);
      case 'setData':
        if (args.length < 2) { console.warn('nimbo bridge: setData needs a key and a value'); return ''; }
        platformData[String(args[0])] = args[1];
        writeStore(PLATFORM_KEY, platformData);
        return '';
      case 'login': login(Number(args[0])); return '';
      case 'logout': toast('已退出登录'); return '';
      case 'showToast': toast(String(args[0] ?? '')); return '';
      case 'goComment': goComment(); return '';
      case 'goGameCenter': openPanel('page', '游戏中心', '', [['关闭', null, true]]); return '';
      case 'showUserAgreement': openPanel('page', '用户协议', '', [['关闭', null, true]]); return '';
      case 'showPrivacyPolicy': openPanel('page', '隐私政策', '', [['关闭', null, true]]); return '';
      case 'onBackPressed': backPressed(); return '';
      case 'hideLoadingView': return '';
      case 'doBilling': toast('模拟支付成功：' + args[0]); send('PlatformManager', 'OnBillingSuccess', args[0]); return '';
    }
    return undefined;
  }

  // ---- com.nimbo.plugin.mgr.TrackManager ------------------------------------------------------

  function track(method, args) {
    if (method !== 'track' && method !== 'userSet' && method !== 'userAdd') return undefined;
    bridge.analytics.push([method, String(args[0] ?? '')]);
    return '';
  }

  // ---- com.nimbo.plugin.mgr.FbIgManager: the games platform -----------------------------------

  function uploadScore(name, score) {
    const board = games.leaderboards[name] || (games.leaderboards[name] = []);
    const me = board.find(e => e.playerId === openId);
    if (me) me.score = Math.max(me.score, score);
    else board.push({ playerId: openId, name: platformData.kNickname, score });
    board.sort((a, b) => b.score - a.score);
    writeStore(GAMES_KEY, games);
  }
  function getLeaderboard(name) {
    const board = (games.leaderboards[name] || []).map((e, i) => ({ rank: i + 1, name: e.name, score: e.score }));
    setTimeout(() => send('FbIgManager', 'OnGetLeaderboard', JSON.stringify(board)), 0);
  }
  function getPlayerData(key) {
    const answer = {};
    answer[key] = Object.prototype.hasOwnProperty.call(games.playerData, key) ? games.playerData[key] : null;
    setTimeout(() => send('FbIgManager', 'OnGetPlayerData', JSON.stringify(answer)), 0);
  }
  function share(text, image) {
    bridge.shares.push({ text, image });
    openPanel('share', '分享给好友', text, [['完成', null]]);
  }
  function gamesPlatform(method, args) {
    switch (method) {
      case 'uploadScore': uploadScore(String(args[0]), Number(args[1])); return '';
      case 'getLeaderboard': getLeaderboard(String(args[0])); return '';
      case 'getPlayerData': getPlayerData(String(args[0])); return '';
      case 'share': share(String(args[0] ?? ''), String(args[1] ?? '')); return '';
    }
    return undefined;
  }

  // ---- dispatch -------------------------------------------------------------------------------

  const classes = {
    'com.nimbo.plugin.mgr.AdManager': ad,
    'com.nimbo.plugin.mgr.PlatformManager': platform,
    'com.nimbo.plugin.mgr.TrackManager': track,
    'com.nimbo.plugin.mgr.FbIgManager': gamesPlatform,
  };
  bridge.call = function (cls, method, args) {
    const handler = classes[cls];
    const answer = handler ? handler(method, args || []) : undefined;
    if (answer === undefined) console.warn('nimbo bridge: the plugin has no method ' + cls + '.' + method);
    return answer;
  };
  bridge.pageVisible = function (visible) { if (!visible) send('FbIgManager', 'OnPause', ''); };
  bridge.platformData = platformData;
  bridge.games = games;

  window.Module = window.Module || {};
  Module.nimboBridge = bridge;
})();
