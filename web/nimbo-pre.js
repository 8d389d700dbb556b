// Runs inside the game's module before main: the persistent folder, its flushes, and the
// page's lifecycle.
//
//  - /nimbo is an IndexedDB-backed folder; its contents are read back before main starts, so the
//    save database of the last visit is there.
//  - Module.nimboFlushStorage() copies the folder to IndexedDB (the engine calls it at every pause
//    and at quit); flushes never overlap: one asked for during another runs after it.
//    Module.nimboStorage tells how many flushes were asked for and how many have landed.
//  - The page hidden or shown pauses or resumes the game at once; the page going away quits it.
//  (The first touch, click or key starts the audio: SDL's audio asks emscripten to resume it then.)
// A page that goes away cannot wait for IndexedDB: the folder's files are then also written,
// at once, to local storage (nimbo.lastWords), and the next visit lays them over what IndexedDB
// gave back before the game starts.
const LAST_WORDS = 'nimbo.lastWords';

function folderFiles(dir, out) {
  for (const name of FS.readdir(dir)) {
    if (name === '.' || name === '..') continue;
    const path = dir + '/' + name;
    if (FS.isDir(FS.stat(path).mode)) folderFiles(path, out);
    else out[path] = FS.readFile(path);
  }
  return out;
}

function writeLastWords() {
  try {
    const files = folderFiles('/nimbo', {});
    const text = {};
    for (const path in files) {
      let binary = '';
      const bytes = files[path];
      for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      text[path] = btoa(binary);
    }
    localStorage.setItem(LAST_WORDS, JSON.stringify(text));
  } catch (e) {
    console.warn('nimbo: the save could not be kept in local storage: ' + e);
  }
}

function takeLastWords() {
  const text = localStorage.getItem(LAST_WORDS);
  if (!text) return false;
  try {
    const files = JSON.parse(text);
    for (const path in files) {
      const binary = atob(files[path]);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
    }
  } catch (e) {
    console.warn('nimbo: the save kept in local storage is unreadable and is dropped: ' + e);
  }
  localStorage.removeItem(LAST_WORDS);
  return true;
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/nimbo');
  FS.mount(IDBFS, {}, '/nimbo');
  addRunDependency('nimbo-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('nimbo: the saved game could not be read from the browser storage: ' + err);
    if (takeLastWords()) Module.nimboFlushStorage();
    removeRunDependency('nimbo-storage');
  });
});

Module.nimboStorage = { asked: 0, landed: 0, running: false, again: false };
Module.nimboFlushStorage = function () {
  const s = Module.nimboStorage;
  s.asked++;
  if (s.running) { s.again = true; return; }
  s.running = true;
  const asked = s.asked;
  FS.syncfs(false, function (err) {
    s.running = false;
    if (err) console.warn('nimbo: the save could not be written to the browser storage: ' + err);
    else s.landed = asked;
    if (s.again) { s.again = false; s.asked--; Module.nimboFlushStorage(); }
  });
};

Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  const loading = document.getElementById('loading');
  if (loading) loading.style.display = 'none';
  document.addEventListener('visibilitychange', function () {
    _nimbo_page_visible(document.visibilityState === 'visible' ? 1 : 0);
    if (Module.nimboBridge) Module.nimboBridge.pageVisible(document.visibilityState === 'visible');
  });
  window.addEventListener('pagehide', function (e) {
    if (e.persisted) _nimbo_page_visible(0);
    else _nimbo_page_closing();
    writeLastWords();
  });
  window.addEventListener('pageshow', function (e) { if (e.persisted) _nimbo_page_visible(1); });
  Module.nimboDebugFiles = function () { return Object.keys(folderFiles('/nimbo', {})); };
  Module.nimboDump = function () { return JSON.parse(UTF8ToString(_nimbo_page_dump())); };
});
