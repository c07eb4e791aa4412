// The save folder (/save) kept in IndexedDB. Linked into game.js ahead of the game (--pre-js):
// before main() runs the stored files are written into the game's file system, and after each
// commit of the store the game calls Module.syncSave() to copy the folder back.
(function () {
  var DB_NAME = 'scraprun';
  var STORE = 'files';
  var FOLDER = '/save';

  function openDb() {
    return new Promise(function (resolve, reject) {
      var req = indexedDB.open(DB_NAME, 1);
      req.onupgradeneeded = function () { req.result.createObjectStore(STORE); };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { reject(req.error); };
    });
  }
  function done(tx) {
    return new Promise(function (resolve, reject) {
      tx.oncomplete = function () { resolve(); };
      tx.onerror = tx.onabort = function () { reject(tx.error); };
    });
  }
  var dbPromise = null;
  function db() {
    if (!dbPromise) dbPromise = openDb();
    return dbPromise;
  }

  function folderFiles() {
    var files = {};
    FS.readdir(FOLDER).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = FOLDER + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
    });
    return files;
  }

  // Writes the whole folder in one transaction, so the store and its log never disagree in
  // IndexedDB. Commits that come while a copy is under way are folded into one more copy.
  var busy = false, again = false, frozen = false;
  function sync() {
    if (frozen) return Promise.resolve();
    if (busy) { again = true; return Promise.resolve(); }
    busy = true;
    var files = folderFiles();
    return db().then(function (d) {
      var tx = d.transaction(STORE, 'readwrite');
      var store = tx.objectStore(STORE);
      store.getAllKeys().onsuccess = function (e) {
        e.target.result.forEach(function (k) { if (!(k in files)) store.delete(k); });
        Object.keys(files).forEach(function (k) { store.put(files[k], k); });
      };
      return done(tx);
    }).catch(function (e) {
      console.error('save: cannot copy to the browser storage: ' + e);
    }).then(function () {
      busy = false;
      if (again) { again = false; return sync(); }
    });
  }

  Module.syncSave = sync;
  // Replaces the stored save with `files` ({name: Uint8Array}) and stops copying, so the game
  // still running cannot write its old save over the new one before the page reloads.
  Module.replaceSave = function (files) {
    frozen = true;
    return db().then(function (d) {
      var tx = d.transaction(STORE, 'readwrite');
      var store = tx.objectStore(STORE);
      store.clear();
      Object.keys(files).forEach(function (k) { store.put(files[k], k); });
      return done(tx);
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(FOLDER);
    addRunDependency('save');
    db().then(function (d) {
      var tx = d.transaction(STORE, 'readonly');
      var store = tx.objectStore(STORE);
      var names, values;
      store.getAllKeys().onsuccess = function (e) { names = e.target.result; };
      store.getAll().onsuccess = function (e) { values = e.target.result; };
      return done(tx).then(function () {
        names.forEach(function (name, i) { FS.writeFile(FOLDER + '/' + name, values[i]); });
      });
    }).catch(function (e) {
      // Private windows and full disks: the game still runs, with a save that does not last.
      console.error('save: no browser storage, progress will not be kept: ' + e);
    }).then(function () { removeRunDependency('save'); });
  });
})();
