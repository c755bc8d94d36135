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
//
// One tab owns the storage (a Web Lock, or where there is none a BroadcastChannel handshake):
// a second tab loads what is stored but never writes it back. Storage that is refused in any
// way (no IndexedDB in a private window, blocked site data, a full quota, a failing write)
// leaves the game playing from memory. Either way the player is told once, on screen
// (Module.zelTakeStorageNote, which the program asks for every frame), and a refused write is
// tried again after a growing delay.
(function () {
  var dataDir = '/data';  // the program's data directory (kWebDataDir)
  var dirty = {};          // paths changed since their last write-back
  var storing = 0;         // write-backs made and not yet complete
  var owner = true;        // this tab owns the stored data
  var stored = true;       // the data directory is on IndexedDB (not only in memory)
  var retryTimer = null;
  var retryDelay = 0;      // milliseconds before the next try of a refused write
  var note = null;         // what the player is to be told, until the program takes it
  var noted = false;
  var claimed = false;     // this tab has found that it owns the storage

  var kFirstRetry = 1000, kLastRetry = 60000;
  var kNotKept = 'THIS BROWSER KEEPS NO GAME DATA:\nPROGRESS WILL NOT BE KEPT';
  var kOtherTab = 'THE GAME IS OPEN IN ANOTHER TAB:\nPROGRESS HERE IS NOT KEPT';

  function inData(path) {
    return typeof path === 'string' && (path === dataDir || path.indexOf(dataDir + '/') === 0);
  }
  function mark(path) {
    if (inData(path) && path !== dataDir) dirty[path] = true;
  }
  function anyDirty() {
    for (var path in dirty) return true;
    return false;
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

  // Tells the player once why progress is not kept; the console hears it once as well.
  function tellPlayer(text, why) {
    if (noted) return;
    noted = true;
    note = text;
    console.warn('zelvora: ' + why);
  }

  // The browser's IndexedDB, or null where there is none or it may not be touched.
  function indexedDbOrNull() {
    try {
      return typeof indexedDB !== 'undefined' && indexedDB ? indexedDB : null;
    } catch (e) {
      return null;
    }
  }

  // Asks for the storage; done(true) when this tab owns it. A Web Lock is held for the life of
  // the page; without Web Locks (an insecure address), the tabs ask each other on a channel.
  function claimStorage(done) {
    try {
      if (navigator.locks && navigator.locks.request) {
        navigator.locks.request('zelvora-data', { ifAvailable: true }, function (lock) {
          done(Boolean(lock));
          return lock ? new Promise(function () {}) : undefined;
        }).catch(function () { done(true); });
        return;
      }
    } catch (e) {}
    if (typeof BroadcastChannel === 'undefined') return done(true);
    // The channel stays open for the life of the page, to answer the tabs that come later.
    var channel = new BroadcastChannel('zelvora-data');
    var answered = false;
    channel.onmessage = function (event) {
      if (event.data === 'mine?' && claimed) channel.postMessage('mine');
      if (event.data === 'mine') answered = true;
    };
    channel.postMessage('mine?');
    setTimeout(function () {
      claimed = !answered;
      done(claimed);
    }, 200);
  }

  // A write that was refused is tried again later, each time after twice the wait before.
  function retryLater() {
    if (retryTimer) return;
    retryDelay = retryDelay ? Math.min(2 * retryDelay, kLastRetry) : kFirstRetry;
    retryTimer = setTimeout(function () {
      retryTimer = null;
      Module['zelWriteBack']();
    }, retryDelay);
  }

  // The end of a write-back of paths: refused ones are stored again with the next, after a wait.
  function wroteBack(paths, error) {
    if (error) {
      paths.forEach(function (path) {
        dirty[path] = true;
      });
      tellPlayer(kNotKept, 'cannot store the game data in this browser (' + error +
                 '); progress is kept in memory only, and storing is tried again later');
      retryLater();
      return;
    }
    if (retryDelay && !retryTimer) {
      console.info('zelvora: the game data is stored again');
      retryDelay = 0;
    }
  }

  // Stores the paths changed since the last write-back, in one transaction made now.
  function writeBack(paths) {
    // The database was opened by the load, so this answers at once.
    IDBFS.getDB(dataDir, function (error, db) {
      if (error) return wroteBack(paths, error);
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
        try {
          if (transaction) transaction.abort();
        } catch (ignored) {}
        return wroteBack(paths, e);
      }
      storing++;
      var ended = false;
      function end(error) {
        if (ended) return;
        ended = true;
        storing--;
        wroteBack(paths, error);
      }
      transaction.oncomplete = function () {
        end(null);
      };
      transaction.onabort = function () {
        end(transaction.error || 'the write was abandoned');
      };
      // Nothing more joins it: the browser may write it at once.
      if (transaction.commit) transaction.commit();
    });
  }

  // Writes the changed files back; while a refused write waits for its retry, only a forced
  // write (the page is being hidden or left) goes ahead.
  Module['zelWriteBack'] = function (force) {
    if (force && retryTimer) {
      clearTimeout(retryTimer);
      retryTimer = null;
    }
    if (!owner || !stored || retryTimer || !anyDirty()) return;
    var paths = Object.keys(dirty).sort();
    dirty = {};
    writeBack(paths);
  };
  // True once everything the game wrote is in IndexedDB.
  Module['zelStored'] = function () {
    return !anyDirty() && storing === 0;
  };
  // What the player is to be told about the storage, once; null when there is nothing.
  Module['zelTakeStorageNote'] = function () {
    var text = note;
    note = null;
    return text;
  };

  // A page hidden, frozen or left may not run again: the game in progress is saved (where
  // saving is allowed) and everything is stored now.
  function putAside() {
    if (Module['_zel_web_put_aside'] && Module['calledRun']) Module['_zel_web_put_aside']();
    Module['zelWriteBack'](true);
  }
  addEventListener('pagehide', putAside);
  document.addEventListener('freeze', putAside);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') putAside();
  });

  // Loads the stored data into the data directory; without IndexedDB, or when it refuses, the
  // directory stays in memory. A load that failed is never followed by a write-back: it would
  // put the game played from memory over the progress that could not be read.
  function loadStoredData(done) {
    var db = indexedDbOrNull();
    if (!db) {
      stored = false;
      tellPlayer(kNotKept, 'this browser offers no IndexedDB; progress is kept in memory only');
      return done();
    }
    FS.mount(IDBFS, {}, dataDir);
    try {
      FS.syncfs(true, function (error) {
        if (error) {
          stored = false;
          tellPlayer(kNotKept, 'cannot read the stored game data (' + error +
                     '); progress is kept in memory only');
        }
        done();
      });
    } catch (e) {
      stored = false;
      tellPlayer(kNotKept, 'cannot read the stored game data (' + e + ')');
      done();
    }
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(dataDir);
    addRunDependency('zelvora-data');
    claimStorage(function (mine) {
      owner = mine;
      if (!mine)
        tellPlayer(kOtherTab, 'the game is open in another tab, which keeps its progress; ' +
                   'nothing played here is stored');
      loadStoredData(function () {
        watchChanges();
        removeRunDependency('zelvora-data');
      });
    });
  });
})();
