// Loads the game: the program's code (zelvora.js), its WebAssembly and its assets
// (zelvora-data.js, which fetches zelvora.data) are asked for at once, and the WebAssembly is
// compiled while it downloads.
(function () {
  function cannotLoad(what) {
    Module.zelShowProblem('The game could not be downloaded (' + what + '). ' +
                          'Check the connection and reload the page.');
  }

  // The assets' loader reports a failed download by throwing from its request's handler.
  function onLoadError(event) {
    var message = String((event && event.message) || '');
    if (message.indexOf('zelvora.data') >= 0) cannotLoad(message.replace(/^Uncaught Error: /, ''));
  }

  function compile(response, imports) {
    if (!response.ok) throw new Error('zelvora.wasm: ' + response.status + ' ' + response.statusText);
    var type = response.headers.get('Content-Type') || '';
    if (typeof WebAssembly.instantiateStreaming === 'function' && type.indexOf('application/wasm') === 0) {
      return WebAssembly.instantiateStreaming(response, imports);
    }
    // A server that does not say application/wasm: compiled once all of it is here.
    return response.arrayBuffer().then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    });
  }

  function addScript(src) {
    var script = document.createElement('script');
    script.src = src;
    script.async = false;  // run in the order added
    script.onerror = function () { cannotLoad(src); };
    document.body.appendChild(script);
  }

  function load() {
    var wasm = fetch('zelvora.wasm', { credentials: 'same-origin' });
    Module.instantiateWasm = function (imports, receive) {
      wasm.then(function (response) { return compile(response, imports); })
        .then(function (result) { receive(result.instance, result.module); },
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
