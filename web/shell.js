// The page around the game: downloads it with a progress bar, keeps the canvas full-screen and
// landscape, starts sound and the motion sensor on a gesture as browsers require, and offers
// export and import of the save while the menu is up.
'use strict';
(function () {
  var bar = document.getElementById('bar-fill');
  var statusLine = document.getElementById('status');
  var loading = document.getElementById('loading');
  var saveTools = document.getElementById('save-tools');
  var notice = document.getElementById('notice');
  var canvas = document.getElementById('canvas');

  function say(text, seconds) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(say.timer);
    if (seconds) say.timer = setTimeout(function () { notice.hidden = true; }, seconds * 1000);
  }
  function fail(text) {
    loading.hidden = false;
    loading.style.display = 'flex';
    statusLine.textContent = text;
    console.error('page: ' + text);
  }

  // --- no page gestures: the canvas gets every touch --------------------------------------
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) {
      if (!e.target.closest || !e.target.closest('button')) e.preventDefault();
    }, { passive: false });
  });

  // --- safe area: the insets in device pixels, for the game's controls --------------------
  var safeProbe = document.getElementById('safe-area');
  function measureSafeArea() {
    var st = getComputedStyle(safeProbe), dpr = window.devicePixelRatio || 1;
    window.Module && (Module.safeInsets = ['left', 'right', 'top', 'bottom'].map(function (side) {
      return (parseFloat(st[side]) || 0) * dpr;
    }));
  }
  window.addEventListener('resize', measureSafeArea);
  window.addEventListener('orientationchange', function () { setTimeout(measureSafeArea, 300); });

  // --- sound: Web Audio starts suspended until a gesture; touchend and keydown count -------
  var audioContexts = [];
  var NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    var Tracked = function (options) {
      var ctx = new NativeAudioContext(options);
      audioContexts.push(ctx);
      return ctx;
    };
    Tracked.prototype = NativeAudioContext.prototype;
    window.AudioContext = window.webkitAudioContext = Tracked;
  }
  function resumeAudio() {
    audioContexts.forEach(function (c) { if (c.state !== 'running') c.resume(); });
  }

  // --- motion sensor: gravity in the device's own axes, as the native accelerometer gives --
  var isApple = /iPad|iPhone|iPod/.test(navigator.userAgent) ||
      (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1);
  var motionListening = false;
  function listenToMotion() {
    if (motionListening) return;
    motionListening = true;
    window.addEventListener('devicemotion', function (e) {
      var g = e.accelerationIncludingGravity;
      if (!g || g.x === null) return;
      // Apple's browsers report the opposite sign to everyone else.
      var s = isApple ? -1 : 1;
      Module.gravity = [s * g.x, s * g.y, s * g.z];
    });
  }
  function askForMotion() {
    // Asked for only once the game wants the sensor (tilt steering), and from a gesture.
    if (!Module.motionWanted || motionListening) return;
    var D = window.DeviceMotionEvent;
    if (D && typeof D.requestPermission === 'function') {
      D.requestPermission().then(function (answer) {
        if (answer === 'granted') listenToMotion();
        else say('Tilt steering needs motion access; change it in the browser settings.', 4);
      }).catch(function () {});
    } else {
      listenToMotion();
    }
  }

  // --- first gesture: full screen, landscape, sound -----------------------------------------
  function onGesture() {
    resumeAudio();
    askForMotion();
    var el = document.documentElement;
    if (!document.fullscreenElement && el.requestFullscreen && matchMedia('(pointer: coarse)').matches) {
      el.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
    }
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, onGesture, { capture: true, passive: true });
  });

  // --- save export and import, offered on the menu ------------------------------------------
  document.getElementById('export').addEventListener('click', function () {
    if (!Module._scraprun_prepare_export || !Module._scraprun_prepare_export()) {
      say('There is no save to export yet.', 3);
      return;
    }
    var bytes = Module.FS.readFile('/save/progress.db');
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = 'scraprun-save.db';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  });
  var picker = document.getElementById('import-file');
  document.getElementById('import').addEventListener('click', function () { picker.click(); });
  picker.addEventListener('change', function () {
    var file = picker.files && picker.files[0];
    picker.value = '';
    if (file) file.arrayBuffer().then(function (buf) { importSave(new Uint8Array(buf)); });
  });
  function importSave(bytes) {
    var path = '/tmp/import.db';
    Module.FS.writeFile(path, bytes);
    var why = Module.UTF8ToString(Module.ccall('scraprun_check_save', 'number', ['string'], [path]));
    Module.FS.unlink(path);
    if (why) {
      say('That file is not a save this game can open: ' + why + '.', 5);
      return Promise.resolve(false);
    }
    return Module.replaceSave({ 'progress.db': bytes }).then(function () {
      location.reload();
      return true;
    });
  }

  // --- what the game prints: scene changes and failures --------------------------------------
  var started = performance.now();
  window.scraprunTimes = {};
  window.scraprunFrames = 0;
  function onLine(line) {
    console.log(line);
    var scene = /^scene (\S+) /.exec(line);
    if (scene) {
      if (scene[1] === 'Menu' && scraprunTimes.menu === undefined) scraprunTimes.menu = performance.now() - started;
      saveTools.hidden = scene[1] !== 'Menu';
    } else if (line.indexOf('scraprun: stopped: ') === 0) {
      fail('The game stopped: ' + line.slice(19));
    }
  }
  function afterFrame() {
    if (window.scraprunFrames++ === 0) {
      scraprunTimes.firstFrame = performance.now() - started;
      loading.style.display = 'none';
    }
  }

  // --- download with one progress bar, then start -------------------------------------------
  function download(url, onProgress) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      var total = +r.headers.get('Content-Length') || 0;
      if (!r.body || !total) return r.arrayBuffer().then(function (b) { onProgress(b.byteLength, b.byteLength); return b; });
      var reader = r.body.getReader(), parts = [], got = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var out = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { out.set(p, at); at += p.length; });
            return out.buffer;
          }
          parts.push(step.value);
          got += step.value.length;
          onProgress(got, total);
          return pump();
        });
      }
      return pump();
    });
  }
  var progress = { wasm: [0, 1], data: [0, 1] };
  function showProgress() {
    var got = progress.wasm[0] + progress.data[0], total = progress.wasm[1] + progress.data[1];
    bar.style.width = Math.round(100 * got / total) + '%';
    statusLine.textContent = 'Loading ' + (got / 1048576).toFixed(1) + ' / ' + (total / 1048576).toFixed(1) + ' MB';
  }

  window.Module = {
    canvas: canvas,
    print: onLine,
    printErr: onLine,
    postMainLoop: afterFrame,
    setStatus: function () {},
    onAbort: function (what) { fail('The game stopped: ' + what); },
  };
  measureSafeArea();
  Promise.all([
    download('game.wasm', function (g, t) { progress.wasm = [g, t]; showProgress(); }),
    download('game.data', function (g, t) { progress.data = [g, t]; showProgress(); }),
  ]).then(function (files) {
    statusLine.textContent = 'Starting';
    Module.wasmBinary = files[0];
    Module.getPreloadedPackage = function () { return files[1]; };
    var script = document.createElement('script');
    script.src = 'game.js';
    script.onerror = function () { fail('Cannot load game.js'); };
    document.body.appendChild(script);
  }).catch(function (e) { fail('Cannot download the game (' + e.message + '). Check the connection and reload.'); });

  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.log('page: no offline start: ' + e); });
  }
})();
