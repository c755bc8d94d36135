// Loads the game: the program's code (zelvora.js), its WebAssembly and its assets
// (zelvora-data.js, which fetches zelvora.data) are asked for at once, and the WebAssembly is
// compiled while it downloads.
(function () {
  function cannotLoad(what) {
    Module.zelShowProblem('The game could not be loaded (' + what + '). ' +
                          'Check the connection and reload the page.');
  }

  // The assets' loader reports a failed download by throwing from its request's handler.
  function onLoadError(event) {
    var message = String((event && event.message) || '');
    if (message.indexOf('zelvora.data') >= 0) cannotLoad(message.replace(/^Uncaught Error: /, ''));
  }

  // Compiled as it downloads, while the program's code is still on its way: compiling needs
  // nothing from the program, only starting it does.
  function compile(response) {
    if (!response.ok) throw new Error('zelvora.wasm: ' + response.status + ' ' + response.statusText);
    var type = response.headers.get('Content-Type') || '';
    if (typeof WebAssembly.compileStreaming === 'function' && type.indexOf('application/wasm') === 0) {
      return WebAssembly.compileStreaming(response);
    }
    // A server that does not say application/wasm: compiled once all of it is here.
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  }

  function addScript(src) {
    var script = document.createElement('script');
    script.src = src;
    script.async = false;  // run in the order added
    script.onerror = function () { cannotLoad(src); };
    document.body.appendChild(script);
  }

  function load() {
    var compiled = fetch('zelvora.wasm', { credentials: 'same-origin' }).then(compile);
    Module.instantiateWasm = function (imports, receive) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          return { instance: instance, module: module };
        });
      }).then(function (loaded) { receive(loaded.instance, loaded.module); },
              function (error) { cannotLoad(String(error.message || error)); });
      return {};
    };
    window.addEventListener('error', onLoadError);
    Module.postRun.push(function () {
      window.removeEventListener('error', onLoadError);
      zelvoraOffline.afterStart();
    });
    addScript('zelvora-data.js');
    addScript('zelvora.js');
  }

  load();
})();
