// Offline play, the page's side of its service worker (sw.js): the look for a newer build at
// each start; once the game runs, the worker's registration (the first visit fills its cache);
// and the small "updated" note on the first start of a new build.
window.zelvoraOffline = (function () {
  var supported = 'serviceWorker' in navigator;
  var versionKey = 'zelvora-build';

  // At each start, the worker looks for a newer build. It fetches one in the background and
  // keeps it waiting while a page of the game is open; once none is (the game closed), the
  // browser lets the new build take over, so that the next start is the new build. Asked
  // before the game starts: a slow phone's page may be too busy drawing frames for the
  // browser to get to it afterwards. Offline, there is nothing to look for until next time.
  function lookForNewBuild() {
    if (!supported || navigator.onLine === false) return;
    navigator.serviceWorker.getRegistration().then(function (registration) {
      if (registration && registration.active) return registration.update();
    }).catch(function () {});
  }

  function remembered() {
    try { return localStorage.getItem(versionKey); } catch (error) { return null; }
  }
  function remember(version) {
    try { localStorage.setItem(versionKey, version); } catch (error) {}
  }

  function showNote(text) {
    var note = document.createElement('p');
    note.id = 'note';
    note.setAttribute('role', 'status');
    note.textContent = text;
    document.body.appendChild(note);
    setTimeout(function () { note.classList.add('gone'); }, 4000);
  }

  // Asks the worker in charge of the page which build it is; a build other than the one the
  // player last started is a new one.
  function noteBuild(worker) {
    var channel = new MessageChannel();
    channel.port1.onmessage = function (event) {
      var last = remembered();
      remember(event.data);
      if (last && last !== event.data) showNote('updated');
    };
    worker.postMessage('version', [channel.port2]);
  }

  // After the game runs: the registration, which on a first visit fills the cache (after the
  // game's own downloads, so as not to slow them).
  function afterStart() {
    if (!supported) return;
    var container = navigator.serviceWorker;
    if (container.controller) {
      noteBuild(container.controller);
    } else {
      container.addEventListener('controllerchange', function () {
        if (container.controller) noteBuild(container.controller);
      }, { once: true });
    }
    container.register('sw.js').catch(function (error) {
      console.warn('zelvora: no offline play in this browser: ' + error);
    });
  }

  lookForNewBuild();
  return { afterStart: afterStart };
})();
