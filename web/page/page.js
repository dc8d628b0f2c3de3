// Starts endzone on this page: checks for WebGL 2, turns the address into the game's flags,
// shows the download's progress, keeps the saved level in IndexedDB and registers the worker
// that makes the page work offline.
'use strict';

(async () => {
  const params = new URLSearchParams(location.search);
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const statusLine = document.getElementById('status');

  const tell = (sentence) => {
    console.error(sentence);
    loading.hidden = true;
    document.getElementById('sentence').textContent = sentence;
    document.getElementById('message').hidden = false;
  };
  // What the executable's exit would say to a test: the same line its scripts end with.
  const endScript = (status) => console.log(JSON.stringify({event: 'ScriptEnd', status}));

  if (!document.createElement('canvas').getContext('webgl2')) {
    tell('endzone needs WebGL 2, which this browser does not offer: open the page in a recent Chrome, Firefox or Safari.');
    return;
  }

  // The address's hooks are the executable's flags; the game checks every value as it checks its
  // command line.
  const args = ['--prefs', '/prefs', '--render-scale', params.get('scale') || 'auto'];
  for (const [hook, flag] of [['events', '--events'], ['fixed', '--fixed-frames'], ['stats', '--stats']]) {
    if (params.get(hook) === '1') args.push(flag);
  }
  for (const name of ['seed', 'level', 'frames']) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  }
  let scriptText = null;
  if (params.has('script')) {
    // Only a file of this site: an address must not make the page play what another site serves.
    const url = new URL(params.get('script'), location.href);
    const response = url.origin === location.origin ? await fetch(url).catch(() => null) : null;
    if (!response || !response.ok) {
      console.error('endzone: ?script ' + url.pathname + ' cannot be read' + (response ? ' (' + response.status + ')' : ''));
      endScript(2);
      return;
    }
    scriptText = await response.text();
    args.push('--script', '/script.json');
  }

  // Progress of the download (the game's WebAssembly, nearly all of it), then of the compile.
  const wasm = [0, 0];
  const showProgress = () => {
    if (wasm[1] > 0) fill.style.width = Math.min(90, 90 * wasm[0] / wasm[1]) + '%';
  };

  let storageWarned = false;
  const storageRefused = (why) => {
    if (storageWarned) return;
    storageWarned = true;
    console.warn('endzone: the browser keeps no saved level (' + why + '); this game starts from level 1');
  };

  const log = (line) => {
    // The engine's lines on stderr begin with their level.
    if (line.startsWith('error') || line.startsWith('endzone:')) console.error(line);
    else if (line.startsWith('warning')) console.warn(line);
    else console.log(line);
  };

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: (line) => console.log(line),
    printErr: log,
    instantiateWasm: (imports, done) => {
      fetchWithProgress('endzone.wasm', wasm, showProgress)
        .then((bytes) => {
          statusLine.textContent = 'Starting';
          return WebAssembly.instantiate(bytes, imports);
        })
        .then((result) => done(result.instance, result.module))
        .catch((error) => tell('the game could not start (' + error + ')'));
      return {};
    },
    preRun: [() => {
      FS.mkdir('/prefs');
      if (scriptText !== null) FS.writeFile('/script.json', scriptText);
      // The preferences folder lives in IndexedDB: read before the game starts, written back
      // after each save. Where the browser refuses, the folder stays in memory for this visit.
      try {
        if (!window.indexedDB) throw new Error('no IndexedDB');
        FS.mount(IDBFS, {}, '/prefs');
      } catch (error) {
        storageRefused(error.message);
        return;
      }
      addRunDependency('prefs');
      FS.syncfs(true, (error) => {
        if (error) storageRefused(String(error));
        removeRunDependency('prefs');
      });
      // A save writes a file and renames it into place within one frame: the folder is written
      // back once that frame is over.
      let syncQueued = false;
      const syncAfterSave = () => {
        if (syncQueued || storageWarned) return;
        syncQueued = true;
        setTimeout(() => FS.syncfs(false, (error) => {
          syncQueued = false;
          if (error) storageRefused(String(error));
          else window.dispatchEvent(new Event('endzone-saved'));
        }), 0);
      };
      for (const name of ['close', 'rename']) {
        const original = FS[name];
        FS[name] = function (...args) {
          const path = name === 'close' ? args[0].path : args[1];
          const result = original.apply(this, args);
          if (typeof path === 'string' && path.startsWith('/prefs/')) syncAfterSave();
          return result;
        };
      }
    }],
    onFirstFrame: () => {
      fill.style.width = '100%';
      loading.hidden = true;
      window.endzoneFirstFrame = performance.now();
    },
    onRunEnded: (status) => {
      window.endzoneExitStatus = status;
      window.endzoneRunEnded = performance.now();
    },
    onAbort: (what) => tell('the game stopped (' + what + ')'),
  };

  // Browsers start sound only from a gesture: the game plays silently until the first touch
  // (emscripten's OpenAL resumes on touchstart; some browsers only count the lift).
  const resumeAudio = () => {
    for (const context of Object.values((window.AL && AL.contexts) || {})) {
      if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
    }
  };
  for (const name of ['touchend', 'pointerup', 'keydown']) document.addEventListener(name, resumeAudio, {passive: true});

  // A cancelled touch (a system gesture took it) must not count as a lift, which is what SDL
  // would make of it: the game hears of it here, before it reaches the canvas, and SDL never does
  // (it would also try to cancel the uncancellable event, which the browser reports).
  window.addEventListener('touchcancel', (event) => {
    event.stopImmediatePropagation();
    if (window.Module && Module._endzone_cancel_touches) Module._endzone_cancel_touches();
  }, {capture: true});

  // Keep the long-press menu and double-tap zoom off the game.
  document.addEventListener('contextmenu', (event) => event.preventDefault());
  document.addEventListener('touchmove', (event) => event.preventDefault(), {passive: false});
  document.addEventListener('dblclick', (event) => event.preventDefault());

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('endzone: no offline copy (' + error + ')'));
  }

  const script = document.createElement('script');
  script.src = 'endzone.js';
  script.onerror = () => tell('endzone could not load its files; check the connection and reload.');
  document.body.appendChild(script);
})();

// Fetches `url`, counting its bytes into `counter` ([loaded, total]) as they arrive.
async function fetchWithProgress(url, counter, changed) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ': ' + response.status);
  counter[1] = Number(response.headers.get('content-length')) || 0;
  if (!response.body || !counter[1]) return response.arrayBuffer();
  const reader = response.body.getReader();
  const parts = [];
  for (;;) {
    const {done, value} = await reader.read();
    if (done) break;
    parts.push(value);
    counter[0] += value.length;
    changed();
  }
  return new Blob(parts).arrayBuffer();
}
