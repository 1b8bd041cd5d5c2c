// The page around the game: keeps one copy per browser profile, fits the 240 × 320 screen
// to the window, turns pointer events into taps, plays sounds through Web Audio, keeps
// the game offline through its service worker, and starts the program (tarnovelle.js),
// whose back end (platform/backend_web.cpp) reaches all this through Module.web.
'use strict';

(() => {
  const SCREEN_WIDTH = 240;
  const SCREEN_HEIGHT = 320;
  // Input kinds and key codes as platform/backend.h and platform.h number them; a test
  // (tests/platform/page_codes_test.cpp) holds the two together.
  const TAP = 0;
  const RAISE = 2;
  const KEY_DOWN = 3;
  const KEY_UP = 4;
  const KEYS_RELEASED = 5;
  const LOCK_NAME = 'tarnovelle-game';
  const CHANNEL_NAME = 'tarnovelle';

  const canvas = document.getElementById('screen');
  const inputs = [];
  let wake = null;
  const message = document.getElementById('message');
  // What tests and the curious may read: the sounds played, in order, the audio context's
  // state, and the scale. Whether the program waits for input with none queued: it has
  // drawn all it will; and when (performance.now()) the first frame, the last frame and
  // the last tap came.
  const status = { played: [], audio: () => (audio ? audio.state : 'none'), scale: 0,
                   frames: 0, raised: 0, waiting: false, queued: () => inputs.length,
                   firstFrameAt: 0, lastFrameAt: 0, lastTapAt: 0 };
  window.tarnovelle = status;

  function say(text) {
    message.textContent = text;
    message.hidden = false;
    canvas.hidden = true;
  }

  // ---- Screen ------------------------------------------------------------------------

  // The largest whole number of device pixels per screen pixel that fits, centred on
  // whole device pixels, so that every screen pixel is a sharp square block.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.round(window.innerWidth * ratio);
    const height = Math.round(window.innerHeight * ratio);
    const scale = Math.max(1, Math.min(Math.floor(width / SCREEN_WIDTH),
                                       Math.floor(height / SCREEN_HEIGHT)));
    const left = Math.max(0, Math.floor((width - SCREEN_WIDTH * scale) / 2));
    const top = Math.max(0, Math.floor((height - SCREEN_HEIGHT * scale) / 2));
    canvas.style.width = `${SCREEN_WIDTH * scale / ratio}px`;
    canvas.style.height = `${SCREEN_HEIGHT * scale / ratio}px`;
    canvas.style.left = `${left / ratio}px`;
    canvas.style.top = `${top / ratio}px`;
    status.scale = scale;
  }

  let context = null;
  let frame = null;

  function openDisplay() {
    context = canvas.getContext('2d', { alpha: false });
    if (!context) return false;
    frame = context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
    frame.data.fill(255);  // opaque, should a first frame come in parts
    fit();
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);
    // A change of zoom or of screen changes the device pixel ratio without a resize.
    const watchRatio = () => {
      window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
        .addEventListener('change', () => { fit(); watchRatio(); }, { once: true });
    };
    watchRatio();
    canvas.hidden = false;
    return true;
  }

  // Only the areas that changed (left, top, right, bottom, four numbers each) are put on
  // the canvas: a clock tick changes a few characters, and a whole frame costs
  // milliseconds of the page's time.
  function presentAreas(rgba, areas) {
    const pixels = frame.data;
    for (let i = 0; i + 3 < areas.length; i += 4) {
      const [left, top, right, bottom] = areas.subarray(i, i + 4);
      for (let y = top; y < bottom; ++y) {
        const start = (y * SCREEN_WIDTH + left) * 4;
        pixels.set(rgba.subarray(start, start + (right - left) * 4), start);
      }
      context.putImageData(frame, 0, 0, left, top, right - left, bottom - top);
    }
    status.frames += 1;
    status.lastFrameAt = performance.now();
    if (status.frames === 1) status.firstFrameAt = status.lastFrameAt;
  }

  // ---- Input -------------------------------------------------------------------------


  function queue(input) {
    inputs.push(input);
    if (wake) wake();
  }

  function waitForInput(milliseconds) {
    return new Promise((resolve) => {
      if (inputs.length) {
        resolve();
        return;
      }
      let timer = null;
      status.waiting = true;
      wake = () => {
        if (timer !== null) clearTimeout(timer);
        wake = null;
        status.waiting = false;
        resolve();
      };
      if (milliseconds >= 0) timer = setTimeout(wake, milliseconds);
    });
  }

  // Touch, pen and mouse alike: a tap is a pointer down at the screen pixel under it.
  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    unlockAudio();
    if (!event.isPrimary && event.pointerType === 'touch') return;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * SCREEN_WIDTH / box.width);
    const y = Math.floor((event.clientY - box.top) * SCREEN_HEIGHT / box.height);
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return;
    status.lastTapAt = event.timeStamp;
    queue({ kind: TAP, x, y });
  });
  for (const name of ['contextmenu', 'dblclick', 'selectstart', 'dragstart']) {
    document.addEventListener(name, (event) => event.preventDefault());
  }
  // Keys reach the game as on the desktop: the platform's key codes (platform.h), the
  // modifier keys held with them, and no key held once the page loses the keyboard.
  const NAMED_KEYS = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0D, Alt: 0x12, Escape: 0x1B, ' ': 0x20,
    PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26,
    ArrowRight: 0x27, ArrowDown: 0x28, Insert: 0x2D, Delete: 0x2E,
  };
  const MODIFIERS = ['Shift', 'Control', 'Meta', 'OS', 'CapsLock', 'NumLock', 'AltGraph',
                     'ScrollLock', 'Fn', 'Hyper', 'Super'];
  const KEY_F1 = 0x70;
  const KEY_UNNAMED = 0xFF;
  const HELD_SHIFT = 0x1;
  const HELD_CTRL = 0x2;
  const HELD_ALT = 0x4;

  function keyCodeOf(event) {
    const letter = /^Key([A-Z])$/.exec(event.code);
    if (letter) return letter[1].charCodeAt(0);
    const digit = /^(?:Digit|Numpad)([0-9])$/.exec(event.code);
    if (digit) return digit[1].charCodeAt(0);
    const f = /^F([1-9]|1[0-2])$/.exec(event.key);
    if (f) return KEY_F1 + Number(f[1]) - 1;
    if (event.key in NAMED_KEYS) return NAMED_KEYS[event.key];
    if (MODIFIERS.includes(event.key)) return 0;
    return KEY_UNNAMED;
  }

  function onKey(kind, event) {
    const key = keyCodeOf(event);
    if (key === 0) return;
    // The browser's own shortcuts (Ctrl or Cmd with a key, reload, full screen, the
    // developer tools) stay the browser's; the game's keys do not scroll or move focus.
    if (!event.ctrlKey && !event.metaKey && !['F5', 'F11', 'F12'].includes(event.key)) {
      event.preventDefault();
    }
    const held = (event.shiftKey ? HELD_SHIFT : 0) | (event.ctrlKey ? HELD_CTRL : 0) |
                 (event.altKey ? HELD_ALT : 0);
    queue({ kind, key, held });
  }
  window.addEventListener('keydown', (event) => onKey(KEY_DOWN, event));
  window.addEventListener('keyup', (event) => onKey(KEY_UP, event));
  window.addEventListener('blur', () => queue({ kind: KEYS_RELEASED }));
  window.addEventListener('focus', () => queue({ kind: KEYS_RELEASED }));

  // Pinching on browsers that ignore the viewport's user-scalable=no.
  document.addEventListener('gesturestart', (event) => event.preventDefault());

  // ---- Sound -------------------------------------------------------------------------

  // Browsers allow no sound before a gesture: the first tap (the splash's) makes the
  // audio context. A refused or missing one leaves the game silent.
  let audio = null;
  let voice = null;
  const buffers = new Map();

  function unlockAudio() {
    if (audio) return;
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    try {
      audio = new AudioContextClass();
      audio.resume().catch(() => {});
      restAudioAfter(0);
    } catch (error) {
      audio = null;
    }
  }

  // A running audio context costs the page CPU every second, sound or none: it sleeps
  // once the last sound has had a moment to end, and wakes for the next. Sounds that come
  // close together keep it awake.
  const AUDIO_REST_MS = 1500;
  let audioRest = null;

  function wakeAudio() {
    clearTimeout(audioRest);
    audioRest = null;
    if (audio.state === 'suspended') audio.resume().catch(() => {});
  }

  function restAudioAfter(seconds) {
    clearTimeout(audioRest);
    audioRest = setTimeout(() => {
      audioRest = null;
      if (audio.state === 'running') audio.suspend().catch(() => {});
    }, seconds * 1000 + AUDIO_REST_MS);
  }

  function makeBuffer(rate, channels, bits, bytes) {
    const frameBytes = channels * (bits / 8);
    const frames = Math.floor(bytes.length / frameBytes);
    if (frames === 0) return null;
    const buffer = audio.createBuffer(channels, frames, rate);
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
    for (let channel = 0; channel < channels; ++channel) {
      const samples = buffer.getChannelData(channel);
      for (let i = 0; i < frames; ++i) {
        const at = i * frameBytes + channel * (bits / 8);
        samples[i] = bits === 8 ? (view.getUint8(at) - 128) / 128
                                : view.getInt16(at, true) / 32768;
      }
    }
    return buffer;
  }

  // One voice, as on the handheld: a new sound stops the one playing.
  function playSound(id, rate, channels, bits, bytes) {
    if (!audio) return;
    try {
      let buffer = buffers.get(id);
      if (!buffer) {
        buffer = makeBuffer(rate, channels, bits, bytes);
        if (!buffer) return;
        buffers.set(id, buffer);
      }
      if (voice) {
        try { voice.stop(); } catch (error) { /* already ended */ }
      }
      wakeAudio();
      voice = audio.createBufferSource();
      voice.buffer = buffer;
      voice.connect(audio.destination);
      voice.start();
      restAudioAfter(buffer.duration);
      status.played.push(id);
    } catch (error) {
      // No audio device, or a context the browser closed: silence, as on the desktop.
    }
  }

  // ---- The program -------------------------------------------------------------------

  function failedToLoad(what) {
    say(`Tarnovelle could not load ${what}. Check the connection and reload the page.`);
  }

  function seedFromAddress() {
    const seed = new URLSearchParams(window.location.search).get('seed');
    return seed !== null && /^\d+$/.test(seed) ? Number(seed) % 4294967296 : undefined;
  }

  function run(channel) {
    if (channel) {
      channel.onmessage = (event) => {
        if (event.data === 'raise') queue({ kind: RAISE, x: 0, y: 0 });
      };
    }
    window.Module = {
      web: {
        openDisplay,
        presentAreas,
        nextInput: () => inputs.shift() || null,
        waitForInput,
        playSound,
        setTitle: (title) => { document.title = title; },
        // ?seed=N fixes the random sequence, so that tests meet known outcomes.
        randomSeed: seedFromAddress(),
        raise: () => {
          status.raised += 1;
          window.focus();  // honoured where the browser lets a page bring itself forward
        },
      },
      onExit: () => {
        say('Tarnovelle has ended. Reload the page to play again.');
      },
      onAbort: (what) => {
        if (String(what).match(/fetch|wasm|WebAssembly|load/i)) failedToLoad('its program');
        else say(`Tarnovelle stopped: ${what}`);
      },
      onRuntimeInitialized: () => { status.startedAt = performance.now(); },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
    };
    // Only a tab that runs the game fetches its program: a second tab, which decided not
    // to, costs no download. The WebAssembly file is asked for beside the script, not
    // after it, as the script itself would.
    const wasm = document.createElement('link');
    wasm.rel = 'preload';
    wasm.href = 'tarnovelle.wasm';
    wasm.as = 'fetch';
    wasm.type = 'application/wasm';
    wasm.crossOrigin = 'anonymous';
    document.head.append(wasm);
    const script = document.createElement('script');
    script.src = 'tarnovelle.js';
    script.onerror = () => failedToLoad('its script');
    document.body.append(script);
  }

  // One game per browser profile: the first tab holds a lock for as long as it lives; a
  // later tab asks it to come forward and says so instead of starting a second game.
  function start() {
    if (typeof WebAssembly !== 'object') {
      say('Tarnovelle needs WebAssembly, which this browser does not have.');
      return;
    }
    // The service worker asks for every file again to keep them (each a 304 where the
    // server tags its files): after the page has loaded, so that it holds up no frame.
    if ('serviceWorker' in navigator) {
      window.addEventListener('load', () => {
        navigator.serviceWorker.register('sw.js').catch(() => {});
      });
    }
    const channel = 'BroadcastChannel' in window ? new BroadcastChannel(CHANNEL_NAME) : null;
    if (!navigator.locks) {
      run(channel);
      return;
    }
    navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
      if (!lock) {
        if (channel) channel.postMessage('raise');
        say('Tarnovelle is already running in another tab or window of this browser.');
        return undefined;
      }
      run(channel);
      return new Promise(() => {});  // held until the page goes
    });
  }

  start();
})();
