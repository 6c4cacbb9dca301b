// Starts the game on the page: the canvas fills the window at the screen's pixel density, fingers
// go to the game as touches, the saved progress lives in IndexedDB, and the loading card shows how
// much of the content has arrived. ?script=demo/NAME.script plays a driver script (the tests').
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const script = params.get('script');
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  let started = false;

  const args = [];
  if (script) {
    args.push('--script', '/' + script, '--shots', '/shots');
    if (params.has('no-java')) args.push('--no-java');
  }

  // The backing store follows the device's pixels; the game lays out for that many.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const cssWidth = window.innerWidth;
    const cssHeight = window.innerHeight;
    const width = Math.round(cssWidth * ratio);
    const height = Math.round(cssHeight * ratio);
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    if (started) Module._pomerle_resize(width, height);
  }
  fit();
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);

  // Browsers start sound only after a gesture: the first touch resumes it.
  function resumeSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume();
  }
  window.addEventListener('keydown', resumeSound, true);

  // Fingers: each pointer on the canvas is a touch of its own (several at once on a touch screen),
  // in canvas pixels. SDL's own mouse and touch handlers never see the canvas's events, so that each
  // finger reaches the game once.
  const fingers = new Map();  // pointerId → touch id
  function touchId(pointerId) {
    const used = new Set(fingers.values());
    let id = 0;
    while (used.has(id)) ++id;
    fingers.set(pointerId, id);
    return id;
  }
  function send(phase, event, id) {
    const box = canvas.getBoundingClientRect();
    const x = (event.clientX - box.left) * (canvas.width / box.width);
    const y = (event.clientY - box.top) * (canvas.height / box.height);
    if (started) Module._pomerle_touch(phase, id, x, y);
  }
  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    resumeSound();
    if (event.button > 0 || fingers.has(event.pointerId)) return;
    canvas.setPointerCapture(event.pointerId);
    send(0, event, touchId(event.pointerId));
  });
  canvas.addEventListener('pointermove', (event) => {
    if (fingers.has(event.pointerId)) send(1, event, fingers.get(event.pointerId));
  });
  for (const [type, phase] of [['pointerup', 2], ['pointercancel', 3], ['lostpointercapture', 3]]) {
    canvas.addEventListener(type, (event) => {
      if (!fingers.has(event.pointerId)) return;
      send(phase, event, fingers.get(event.pointerId));
      fingers.delete(event.pointerId);
    });
  }
  for (const type of ['mousedown', 'mouseup', 'mousemove', 'wheel', 'touchstart', 'touchmove', 'touchend',
    'touchcancel', 'contextmenu', 'selectstart', 'dblclick', 'gesturestart']) {
    window.addEventListener(type, (event) => {
      if (event.target !== canvas) return;
      event.stopImmediatePropagation();
      if (event.cancelable) event.preventDefault();  // no scrolling, zoom, pull-to-refresh or menu
    }, { capture: true, passive: false });
  }

  // A hidden page is a game in the background.
  function visibility() {
    if (document.hidden) PomerleGate.dismiss();  // a new question when the grown-up comes back
    if (started) Module._pomerle_visibility(document.hidden ? 1 : 0);
  }
  document.addEventListener('visibilitychange', visibility);
  window.addEventListener('pageshow', visibility);

  // Saving: IndexedDB is loaded into /data before the game reads its settings, and saved after
  // every settings write, one save at a time (a write during a save saves again after it).
  let loaded = false;
  let saving = false;
  let again = false;
  const afterSave = [];
  function save() {
    if (!loaded) return;
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, (error) => {
      saving = false;
      if (error) console.error('pomerle: the progress could not be saved: ' + error);
      Module.pomerleSaves = (Module.pomerleSaves || 0) + 1;
      if (again) {
        again = false;
        save();
      } else {
        afterSave.splice(0).forEach((run) => run());
      }
    });
  }

  function setProgress(fraction, words) {
    const percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (words) loadingText.textContent = words;
  }

  Object.assign(Module, {
    canvas,
    arguments: args,
    pomerleSave: save,
    pomerleSavedAll: () => !saving && !again,
    pomerleAfterSave(run) {
      if (saving) afterSave.push(run);
      else run();
    },
    // "Downloading data... (1234/5678)" while the content package arrives.
    setStatus(status) {
      const parts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(status || '');
      if (parts) setProgress(Number(parts[1]) / Number(parts[2]), 'Loading…');
    },
    preRun: [() => {
      FS.mkdir('/data');
      if (script) {
        // A script plays from a fresh install, as on the desktop, and its pictures stay in memory.
        FS.mkdir('/shots');
        addRunDependency('pomerle-script');
        fetch(script).then((response) => {
          if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
          return response.arrayBuffer();
        }).then((text) => {
          FS.mkdirTree('/' + script.slice(0, script.lastIndexOf('/')));
          FS.writeFile('/' + script, new Uint8Array(text));
        }).catch((error) => console.error('pomerle: cannot read ' + script + ': ' + error))
          .finally(() => removeRunDependency('pomerle-script'));
        loaded = true;
        return;
      }
      FS.mount(IDBFS, {}, '/data');
      addRunDependency('pomerle-progress');
      FS.syncfs(true, (error) => {
        if (error) console.error('pomerle: the saved progress could not be read: ' + error);
        loaded = true;
        removeRunDependency('pomerle-progress');
      });
    }],
    onRuntimeInitialized() {
      setProgress(1, 'Here we go!');
    },
    postRun: [() => {
      started = true;
      window.pomerleStarted = true;
      requestAnimationFrame(() => { window.pomerleFirstFrameAt = performance.now(); });
      fit();
      loading.hidden = true;
      // Registered once every file of this version has loaded, so that an update fetched now
      // never mixes into the files of the running page.
      if ('serviceWorker' in navigator && !script) {
        navigator.serviceWorker.register('sw.js').catch((error) => console.warn('pomerle: no offline copy: ' + error));
      }
    }],
    pomerleScriptEnded(passed, message) {
      const shots = FS.readdir('/shots').filter((name) => name.endsWith('.png')).sort();
      window.pomerleScript = { passed, message, shots };
    },
  });

})();
