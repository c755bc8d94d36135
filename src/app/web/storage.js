// The game's data directory on the browser's IndexedDB. It is loaded before the game starts
// (main waits for it), and written back after the game writes, removes or renames a file in
// it: the program calls Module.zelWriteBack() after every frame and when the page is hidden,
// and only a changed directory is written.
//
// One tab owns the storage (a Web Lock, or where there is none a BroadcastChannel handshake):
// a second tab loads what is stored but never writes it back. Storage that is refused in any
// way (no IndexedDB in a private window, blocked site data, a full quota, a failing write)
// leaves the game playing from memory. Either way the player is told once, on screen
// (Module.zelTakeStorageNote, which the program asks for every frame), and a refused write is
// tried again after a growing delay.
(function () {
  var dataDir = '/data';  // the program's data directory (kWebDataDir)
  var changed = false;
  var writing = false;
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

  // Notes every change the game makes under the data directory.
  function watchChanges() {
    var write = FS.write, rename = FS.rename, unlink = FS.unlink;
    FS.write = function (stream) {
      if (stream && inData(stream.path)) changed = true;
      return write.apply(FS, arguments);
    };
    FS.rename = function (from, to) {
      if (inData(from) || inData(to)) changed = true;
      return rename.apply(FS, arguments);
    };
    FS.unlink = function (path) {
      if (inData(path)) changed = true;
      return unlink.apply(FS, arguments);
    };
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
    retryDelay = retryDelay ? Math.min(2 * retryDelay, kLastRetry) : kFirstRetry;
    retryTimer = setTimeout(function () {
      retryTimer = null;
      Module['zelWriteBack']();
    }, retryDelay);
  }

  function wroteBack(error) {
    writing = false;
    if (error) {
      changed = true;  // kept, and tried again after a wait
      tellPlayer(kNotKept, 'cannot store the game data in this browser (' + error +
                 '); progress is kept in memory only, and storing is tried again later');
      retryLater();
      return;
    }
    if (retryDelay) console.info('zelvora: the game data is stored again');
    retryDelay = 0;
    // Changes made while writing go out with the next frame's write-back.
  }

  // Writes the changed data directory back; while a refused write waits for its retry, only a
  // forced write (the page is being hidden) goes ahead.
  Module['zelWriteBack'] = function (force) {
    if (force && retryTimer && !writing) {
      clearTimeout(retryTimer);
      retryTimer = null;
    }
    if (!owner || !stored || !changed || writing || retryTimer) return;
    changed = false;
    writing = true;
    try {
      FS.syncfs(false, wroteBack);
    } catch (e) {
      wroteBack(e);
    }
  };
  // True once everything the game wrote is in IndexedDB.
  Module['zelStored'] = function () {
    return !changed && !writing;
  };
  // What the player is to be told about the storage, once; null when there is nothing.
  Module['zelTakeStorageNote'] = function () {
    var text = note;
    note = null;
    return text;
  };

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
