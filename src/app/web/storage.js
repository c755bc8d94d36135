// The game's data directory on the browser's IndexedDB. It is loaded before the game starts
// (main waits for it); after that every file the game writes, removes or renames in it is
// stored again: the program calls Module.zelWriteBack() after every frame, and the page calls
// it when it is hidden, frozen or left, after the game has saved (Module._zel_web_put_aside).
//
// A write-back is one IndexedDB transaction, made at once, holding the files changed since
// the last one as they are now (or their removal). Transactions of one store run in the order
// they are made, so the files reach IndexedDB in the order the game changed them: a saved game
// deleted at the end of a game stays deleted, whatever the next game writes after it. Being
// made at once, the last one is also made while a page that is being left still runs.
(function () {
  var dataDir = '/data';  // the program's data directory (kWebDataDir)
  var dirty = {};         // paths changed since their last write-back
  var storing = 0;        // write-backs made and not yet complete

  function inData(path) {
    return typeof path === 'string' && (path === dataDir || path.indexOf(dataDir + '/') === 0);
  }
  function mark(path) {
    if (inData(path) && path !== dataDir) dirty[path] = true;
  }

  // The node of a file, or null.
  function nodeAt(path) {
    try {
      return FS.lookupPath(path).node;
    } catch (e) {
      return null;
    }
  }

  // Notes every change the game makes under the data directory.
  function watchChanges() {
    var open = FS.open, write = FS.write, rename = FS.rename, unlink = FS.unlink;
    var mkdir = FS.mkdir, rmdir = FS.rmdir;
    var createOrTruncate = 64 | 512;  // O_CREAT | O_TRUNC
    FS.open = function (path, flags) {
      var bits = typeof flags === 'string' ? FS.modeStringToFlags(flags) : flags;
      if (bits & createOrTruncate) mark(typeof path === 'string' ? path : '');
      return open.apply(FS, arguments);
    };
    FS.write = function (stream) {
      if (stream) mark(stream.path);
      return write.apply(FS, arguments);
    };
    FS.rename = function (from, to) {
      mark(from);
      mark(to);
      // This runtime's rename over an existing file keeps the replaced file in its table of
      // names: once the new file is removed, the path would find the old one again (a saved
      // game deleted at the end of a game would come back as it was saved before). The
      // replaced file leaves the table first.
      var replaced = nodeAt(to);
      if (!replaced || replaced === nodeAt(from) || !FS.isFile(replaced.mode))
        return rename.apply(FS, arguments);
      FS.hashRemoveNode(replaced);
      try {
        return rename.apply(FS, arguments);
      } catch (e) {
        FS.hashAddNode(replaced);  // not renamed: the old file stays where it was
        throw e;
      }
    };
    FS.unlink = function (path) {
      mark(path);
      return unlink.apply(FS, arguments);
    };
    FS.mkdir = function (path) {
      mark(path);
      return mkdir.apply(FS, arguments);
    };
    FS.rmdir = function (path) {
      mark(path);
      return rmdir.apply(FS, arguments);
    };
  }

  // A file or folder as IndexedDB keeps it, or null when it is not there.
  function entryOf(path) {
    var entry = null;
    if (!nodeAt(path)) return null;
    IDBFS.loadLocalEntry(path, function (error, loaded) {
      if (!error) entry = loaded;
    });
    return entry;
  }

  function warn(what) {
    console.warn('zelvora: cannot store the game data in this browser: ' + what);
  }

  // Paths of a write-back that did not complete are stored again with the next one.
  function remark(paths) {
    paths.forEach(function (path) {
      dirty[path] = true;
    });
  }

  Module['zelWriteBack'] = function () {
    var paths = Object.keys(dirty).sort();
    if (!paths.length) return;
    dirty = {};
    // The database was opened by the load, so this answers at once.
    IDBFS.getDB(dataDir, function (error, db) {
      if (error) {
        remark(paths);
        warn(error);
        return;
      }
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        paths.forEach(function (path) {
          var entry = entryOf(path);
          if (entry) {
            store.put(entry, path);
          } else {
            store.delete(path);
          }
        });
      } catch (e) {
        if (transaction) transaction.abort();
        remark(paths);
        warn(e);
        return;
      }
      storing++;
      var failed = false;
      transaction.oncomplete = function () {
        storing--;
      };
      transaction.onabort = function () {
        storing--;
        if (failed) return;
        failed = true;
        remark(paths);
        warn(transaction.error || 'the write was abandoned');
      };
      // Nothing more joins it: the browser may write it at once.
      if (transaction.commit) transaction.commit();
    });
  };
  // True once everything the game wrote is in IndexedDB.
  Module['zelStored'] = function () {
    return Object.keys(dirty).length === 0 && storing === 0;
  };

  // A page hidden, frozen or left may not run again: the game in progress is saved (where
  // saving is allowed) and everything is stored now.
  function putAside() {
    if (Module['_zel_web_put_aside'] && Module['calledRun']) Module['_zel_web_put_aside']();
    Module['zelWriteBack']();
  }
  addEventListener('pagehide', putAside);
  document.addEventListener('freeze', putAside);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') putAside();
  });

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('zelvora-data');
    FS.syncfs(true, function (error) {
      if (error) console.warn('zelvora: cannot read the stored game data: ' + error);
      watchChanges();
      removeRunDependency('zelvora-data');
    });
  });
})();
