// The game's data directory on the browser's IndexedDB. It is loaded before the game starts
// (main waits for it), and written back after the game writes, removes or renames a file in
// it: the program calls Module.zelWriteBack() after every frame and when the page is hidden,
// and only a changed directory is written.
(function () {
  var dataDir = '/data';  // the program's data directory (kWebDataDir)
  var changed = false;
  var writing = false;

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

  Module['zelWriteBack'] = function () {
    if (!changed || writing) return;
    changed = false;
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) {
        changed = true;  // kept, and tried again after the next frame
        console.warn('zelvora: cannot store the game data in this browser: ' + error);
      }
      if (changed) Module['zelWriteBack']();
    });
  };
  // True once everything the game wrote is in IndexedDB.
  Module['zelStored'] = function () {
    return !changed && !writing;
  };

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
