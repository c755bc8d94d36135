// The page's side of the game: the loading view and its progress, problems shown in words,
// and the hook through which tests read the game's state and play script commands.
(function () {
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');

  function showProblem(message) {
    loading.classList.add('done');
    document.getElementById('problem-text').textContent = message;
    document.getElementById('problem').hidden = false;
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    // The runtime reports "Downloading data... (loaded/total)" while the assets arrive.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) progress.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, '').replace(/\.+$/, '') + '…';
    },
    onRuntimeInitialized: function () {
      progress.style.width = '100%';
    },
    postRun: [function () {
      if (document.getElementById('problem').hidden) loading.classList.add('done');
    }],
    zelShowProblem: showProblem,
    onAbort: function (what) {
      showProblem('The game stopped: ' + what);
    },
  };

  // The test hook: state() is the snapshot of the headless `state` command; run(line) plays
  // one script command and returns what it printed.
  window.zelvora = {
    ready: function () {
      return Boolean(Module.calledRun) && document.getElementById('problem').hidden;
    },
    state: function () {
      return JSON.parse(Module.ccall('zel_web_state', 'string', [], []));
    },
    run: function (line) {
      return Module.ccall('zel_web_run', 'string', ['string'], [line]);
    },
    stored: function () {
      return Module.zelStored();
    },
  };
})();
