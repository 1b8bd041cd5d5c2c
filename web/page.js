// The page around the game: keeps one copy per browser profile, fits the frame (the screen
// and the button bar under it or beside it) to the window, turns pointer events into taps,
// plays sounds through Web Audio, keeps the game offline through its service worker, and
// starts the program (tarnovelle.js),
// whose back end (platform/backend_web.cpp) reaches all this through Module.web.
'use strict';

(() => {
  const SCREEN_WIDTH = 240;
  const FRAME_HEIGHT = 320 + 24;  // the 240 × 320 screen and today's button bar under it
  // A finger's target: Apple asks for 44 × 44 points, Material for 48 dp; the bar's buttons
  // are made at least this many CSS pixels both ways.
  const TOUCH_TARGET_CSS = 44;
  // The sounds played that status.played keeps for tests: at least this many of the latest.
  const RECORDS_KEPT = 1000;
  // Pinch-zoomed, the screen is drawn again for the device pixels it then covers, up to a
  // canvas of this many pixels (48 MB), once the fingers have rested this long.
  const MOST_ZOOMED_PIXELS = 12_000_000;
  const ZOOM_SETTLE_MS = 150;
  // Input kinds and key codes as platform/backend.h and platform.h number them; a test
  // (tests/platform/page_codes_test.cpp) holds the two together.
  const TAP = 0;
  const RAISE = 2;
  const KEY_DOWN = 3;
  const KEY_UP = 4;
  const KEYS_RELEASED = 5;
  const RELEASE = 6;
  const LAYOUT = 7;
  const MOVE = 8;
  const LOCK_NAME = 'tarnovelle-game';
  const CHANNEL_NAME = 'tarnovelle';

  const canvas = document.getElementById('screen');
  // The elements a screen reader reads over the canvas (web/a11y.js), when it loaded.
  const accessibility = window.tarnovelleAccessibility || null;
  const inputs = [];
  let wake = null;
  const message = document.getElementById('message');
  // What tests and the curious may read: the sounds played, in order, the audio context's
  // state, and the scale. Whether the program waits for input with none queued: it has
  // drawn all it will; and when (performance.now()) the first frame, the last frame and
  // the last tap came. placeScreen is the layout rule, as the page calls it, and minButton
  // the buttons' side in device pixels it asks for; frameWidth and frameHeight the frame
  // shown (the screen and the bar).
  const status = { played: [], audio: () => (audio ? audio.state : 'none'), scale: 0,
                   whole: true, frames: 0, raised: 0, waiting: false,
                   frameWidth: SCREEN_WIDTH, frameHeight: FRAME_HEIGHT, minButton: 0,
                   queued: () => inputs.length, firstFrameAt: 0, lastFrameAt: 0, lastTapAt: 0,
                   ended: false, placeScreen };
  window.tarnovelle = status;

  function say(text) {
    message.textContent = text;
    message.hidden = false;
    canvas.hidden = true;
  }

  // ---- Screen ------------------------------------------------------------------------

  // Where the frame goes in an area of device pixels and how it is laid out: the program's
  // own rule (platform/screen_fit.cpp), called in it, so that the desktop and the page never
  // differ. As large as fits and centred; a whole factor close to the fit is used as it is,
  // otherwise `scale` is the next whole factor above, which the frame is repeated to before
  // it is smoothed down to width × height. Buttons of `minButton` device pixels make the bar
  // thicker, under the screen or beside it (frameWidth × frameHeight).
  function placeScreen(areaWidth, areaHeight, minButton = 0) {
    const at = Module._tarnovelle_place_screen(areaWidth, areaHeight, minButton) >> 2;
    const [scale, whole, left, top, width, height, frameWidth, frameHeight] =
      HEAP32.subarray(at, at + 8);
    return { scale, whole: whole === 1, left, top, width, height, frameWidth, frameHeight };
  }

  let context = null;
  // The last frame (240 × 344 with today's bar).
  const frameCanvas = document.createElement('canvas');
  frameCanvas.width = SCREEN_WIDTH;
  frameCanvas.height = FRAME_HEIGHT;
  const frameContext = frameCanvas.getContext('2d', { alpha: false });
  let frame = null;
  // Where the frame goes in the page's box, in device pixels: its layout and its place.
  let place = null;
  // Where it is drawn: as placed, or while the page is pinch-zoomed as placed in the zoomed
  // box, so that the canvas has the device pixels the zoomed screen covers (when that keeps
  // the layout); the area of device pixels that is, with the buttons' side asked for, and
  // the zoom. The box the canvas is shown in is `place` either way.
  let drawn = null;
  let area = null;
  let zoomDrawn = 1;
  let canvasZoom = 1;  // the zoom the canvas was last sized for
  // The page's box in device pixels, as last fitted.
  let pageBox = null;
  // The layout the program was last told of; it starts with today's.
  let laidOut = { width: SCREEN_WIDTH, height: FRAME_HEIGHT };

  // The canvas's own size: at a whole factor the frame itself, which the browser repeats
  // to the device pixels it covers (image-rendering: pixelated), so that a clock tick
  // hands the compositor 240 × 344 pixels, not millions; between factors at least the
  // device pixels it covers, so that nothing is scaled again by the browser. A canvas of
  // millions of pixels made anew costs the browser hundreds of milliseconds over its first
  // frames, so between factors it is only ever made larger: a resize within it draws on
  // the canvas there is, and the box shows its top left part (shownSize()) pixel for pixel.
  // A zoom in or out makes it anew, at the size it needs: a zoomed canvas is large.
  function canvasSize() {
    if (drawn.whole) return { width: drawn.frameWidth, height: drawn.frameHeight };
    if (canvasZoom !== zoomDrawn) return { width: drawn.width, height: drawn.height };
    return { width: Math.max(canvas.width, drawn.width),
             height: Math.max(canvas.height, drawn.height) };
  }

  // The part of the canvas the box shows: the frame at a whole factor, else the drawn size.
  function shownSize() {
    return drawn.whole ? { width: drawn.frameWidth, height: drawn.frameHeight }
                       : { width: drawn.width, height: drawn.height };
  }

  // How far the page is pinch-zoomed, as far as the canvas may grow for it; 1 when it is
  // not (or hardly).
  function pinchZoom(placed) {
    const scale = window.visualViewport ? window.visualViewport.scale : 1;
    const most = Math.sqrt(MOST_ZOOMED_PIXELS / (placed.width * placed.height));
    const zoom = Math.min(scale, most);
    return zoom > 1.01 ? zoom : 1;
  }

  // Whether the last frame is of the layout placed: after a turn of the page the canvas
  // waits for the program's frame of the new layout.
  function frameFits() {
    return frameCanvas.width === place.frameWidth && frameCanvas.height === place.frameHeight;
  }

  // Draws the whole frame on the canvas as placed. At a whole factor the frame as it is;
  // between factors each pixel is first repeated to the next whole factor and that is
  // smoothed down ("sharp bilinear": crisp edges, at most one device pixel of blend, no
  // uneven rows), which the program does by the desktop's numbers and puts on the canvas
  // itself (putSmoothed), then again for each area that changes.
  function draw() {
    if (!context || !place) return;
    const size = canvasSize();
    if (canvas.width !== size.width || canvas.height !== size.height) {
      canvas.width = size.width;
      canvas.height = size.height;
    }
    canvasZoom = zoomDrawn;
    if (!status.ended) Module._tarnovelle_frame_placed(area.width, area.height, area.minButton);
    if (drawn.whole && frameFits()) context.drawImage(frameCanvas, 0, 0);
  }
  status.drawWhole = draw;

  function drawAreas(areas) {
    // Between factors the program has put the areas' smoothed pixels on the canvas.
    if (!context || !place || !drawn.whole) return;
    if (!frameFits() || canvas.width !== place.frameWidth ||
        canvas.height !== place.frameHeight) {
      draw();
      return;
    }
    for (let i = 0; i + 3 < areas.length; i += 4) {
      const [left, top, right, bottom] = areas.subarray(i, i + 4);
      context.drawImage(frameCanvas, left, top, right - left, bottom - top, left, top,
                        right - left, bottom - top);
    }
  }

  function putSmoothed(image, left, top) {
    if (context) context.putImageData(image, left, top);
  }

  // Puts the canvas's box exactly on the placed device pixels. Layout rounds a box's
  // place and size to 1/64 of a CSS pixel, which at most ratios falls between device
  // pixels (170.667 CSS pixels become 170.656: a row of the screen shown a device pixel
  // short); a transform keeps exact numbers. The box is the shown part's size in CSS
  // pixels, showing the canvas's top left part unscaled (object-fit: none), and scaled to
  // the placed size.
  function putOnDevicePixels(ratio) {
    const shown = shownSize();
    canvas.style.width = `${shown.width}px`;
    canvas.style.height = `${shown.height}px`;
    canvas.style.objectFit = 'none';
    canvas.style.objectPosition = '0 0';
    canvas.style.transform =
      `translate(${Math.max(0, place.left) / ratio}px, ${Math.max(0, place.top) / ratio}px) ` +
      `scale(${place.width / shown.width / ratio}, ${place.height / shown.height / ratio})`;
  }

  // Sizes the screen to the page's box in device pixels, as the browser reports it
  // exactly: CSS pixels times the ratio land on fractions of device pixels, which would
  // make a row or column of the screen a device pixel short.
  function fit(deviceWidth, deviceHeight) {
    const ratio = window.devicePixelRatio || 1;
    status.minButton = Math.ceil(TOUCH_TARGET_CSS * ratio);
    pageBox = { width: deviceWidth, height: deviceHeight };
    area = { width: deviceWidth, height: deviceHeight, minButton: status.minButton };
    place = placeScreen(deviceWidth, deviceHeight, status.minButton);
    drawn = place;
    zoomDrawn = 1;
    const zoom = pinchZoom(place);
    if (zoom > 1) {
      const zoomedArea = { width: Math.round(deviceWidth * zoom),
                           height: Math.round(deviceHeight * zoom),
                           minButton: Math.ceil(status.minButton * zoom) };
      const zoomed = placeScreen(zoomedArea.width, zoomedArea.height, zoomedArea.minButton);
      if (zoomed.frameWidth === place.frameWidth && zoomed.frameHeight === place.frameHeight) {
        drawn = zoomed;
        area = zoomedArea;
        zoomDrawn = zoom;
      }
    }
    status.zoom = zoomDrawn;
    // The program lays its frame out as told, before any tap in the new layout's pixels.
    if (place.frameWidth !== laidOut.width || place.frameHeight !== laidOut.height) {
      laidOut = { width: place.frameWidth, height: place.frameHeight };
      queue({ kind: LAYOUT, x: laidOut.width, y: laidOut.height });
    }
    putOnDevicePixels(ratio);
    status.scale = place.scale;
    status.whole = place.whole;
    draw();
    if (accessibility) accessibility.placed();
  }

  function watchPageSize() {
    const stage = document.getElementById('stage');
    const byCssPixels = () => {
      const ratio = window.devicePixelRatio || 1;
      fit(Math.round(window.innerWidth * ratio), Math.round(window.innerHeight * ratio));
    };
    if (!('ResizeObserver' in window)) {
      byCssPixels();
      window.addEventListener('resize', byCssPixels);
      return;
    }
    // A pinch zoom changes no layout: once it rests, the screen is drawn again for it.
    if (window.visualViewport) {
      let settling = 0;
      window.visualViewport.addEventListener('resize', () => {
        clearTimeout(settling);
        settling = setTimeout(() => {
          if (place && pageBox && pinchZoom(place) !== zoomDrawn) fit(pageBox.width, pageBox.height);
        }, ZOOM_SETTLE_MS);
      });
    }
    new ResizeObserver((entries) => {
      // Taken only where it agrees with the CSS box: a browser that emulates another
      // ratio (as its developer tools do) may report the box at the real one.
      const ratio = window.devicePixelRatio || 1;
      const box = entries[0].devicePixelContentBoxSize?.[0];
      const css = entries[0].contentBoxSize?.[0];
      if (box && css && Math.abs(box.inlineSize - css.inlineSize * ratio) < 1 &&
          Math.abs(box.blockSize - css.blockSize * ratio) < 1) {
        fit(box.inlineSize, box.blockSize);
      } else {
        byCssPixels();
      }
    }).observe(stage);
    byCssPixels();  // at once, not a frame later
  }

  function openDisplay() {
    context = canvas.getContext('2d', { alpha: false });
    if (!context || !frameContext) return false;
    frame = frameContext.createImageData(SCREEN_WIDTH, FRAME_HEIGHT);
    frame.data.fill(255);  // opaque, should a first frame come in parts
    watchPageSize();
    canvas.hidden = false;
    return true;
  }

  // Only the areas that changed (left, top, right, bottom, four numbers each) are put on
  // the frame and drawn again: a clock tick changes a few characters, and a whole frame
  // costs milliseconds of the page's time. Between whole factors the program then puts the
  // areas' smoothed pixels on the canvas.
  function presentAreas(rgba, areas, width, height) {
    if (frameCanvas.width !== width || frameCanvas.height !== height) {
      frameCanvas.width = width;
      frameCanvas.height = height;
      frame = frameContext.createImageData(width, height);
      frame.data.fill(255);
      status.frameWidth = width;
      status.frameHeight = height;
    }
    const pixels = frame.data;
    for (let i = 0; i + 3 < areas.length; i += 4) {
      const [left, top, right, bottom] = areas.subarray(i, i + 4);
      for (let y = top; y < bottom; ++y) {
        const start = (y * width + left) * 4;
        pixels.set(rgba.subarray(start, start + (right - left) * 4), start);
      }
      frameContext.putImageData(frame, 0, 0, left, top, right - left, bottom - top);
    }
    drawAreas(areas);
    status.frames += 1;
    status.lastFrameAt = performance.now();
    if (status.frames === 1) status.firstFrameAt = status.lastFrameAt;
  }

  // ---- Input -------------------------------------------------------------------------


  function queue(input) {
    if (status.ended) return;  // nothing answers any more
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

  // The frame pixel under a pointer event (the bar's beside the screen's), or null off the
  // frame. The canvas is the frame as placed whatever its size, so its box maps straight back.
  function screenPoint(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * place.frameWidth / box.width);
    const y = Math.floor((event.clientY - box.top) * place.frameHeight / box.height);
    return x < 0 || y < 0 || x >= place.frameWidth || y >= place.frameHeight ? null : { x, y };
  }

  // Touch, pen and mouse alike: a tap is a pointer down at the screen pixel under it, and
  // the pointer's lifting over the screen ends a drag (the platform decides what it does).
  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    startAudioSoon();
    if (!event.isPrimary) return;
    const point = screenPoint(event);
    if (!point) return;
    // The lifting reaches the canvas wherever it happens.
    try { canvas.setPointerCapture(event.pointerId); } catch (error) { /* pointer gone */ }
    status.lastTapAt = event.timeStamp;
    queue({ kind: TAP, ...point });
  });
  // Lifted off the frame (or taken away by the browser): a release off it, so that a drag
  // ends and a bar button held down lets go.
  const OFF_FRAME = { x: -1, y: -1 };
  canvas.addEventListener('pointerup', (event) => {
    if (!event.isPrimary) return;
    queue({ kind: RELEASE, ...(screenPoint(event) || OFF_FRAME) });
  });
  canvas.addEventListener('pointercancel', (event) => {
    if (event.isPrimary) queue({ kind: RELEASE, ...OFF_FRAME });
  });
  // A pressed pointer's slide: only where it is now matters, so a slide not yet taken
  // replaces the one before it.
  canvas.addEventListener('pointermove', (event) => {
    if (!event.isPrimary || !(event.buttons & 1)) return;
    const point = screenPoint(event);
    if (!point) return;
    const last = inputs[inputs.length - 1];
    if (last && last.kind === MOVE) inputs.pop();
    queue({ kind: MOVE, ...point });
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
    if (status.ended) return;  // the keys are the page's again (Play again's Enter)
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

  // A reader's activation of an element over the canvas: a tap in its middle.
  if (accessibility) {
    accessibility.attach({
      canvas,
      tap: (x, y) => {
        startAudioSoon();
        status.lastTapAt = performance.now();
        queue({ kind: TAP, x, y });
        queue({ kind: RELEASE, x, y });
      },
    });
  }

  // ---- Sound -------------------------------------------------------------------------

  // Browsers allow no sound before a gesture: the first tap (the splash's) makes the
  // audio context. A refused or missing one leaves the game silent.
  let audio = null;
  let voice = null;
  let audioStarting = false;
  let soundWaiting = null;  // asked for before the context was made: played once it is
  const buffers = new Map();

  // Making the context takes a browser a few hundred milliseconds: made at once it would
  // hold back the first tap's frame. It is made just after that frame is painted (the
  // tap's activation still allows it), and the tap's sound follows.
  function startAudioSoon() {
    if (audio || audioStarting) return;
    audioStarting = true;
    requestAnimationFrame(() => setTimeout(() => {
      unlockAudio();
      const waiting = soundWaiting;
      soundWaiting = null;
      if (waiting) playSound(...waiting);
    }, 0));
  }

  function unlockAudio() {
    if (audio || status.ended) return;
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
    if (!audio) {
      if (audioStarting) soundWaiting = [id, rate, channels, bits, bytes.slice()];
      return;
    }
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
      // What tests read; a long session keeps only the latest.
      if (status.played.length > 2 * RECORDS_KEPT) status.played.splice(0, RECORDS_KEPT);
    } catch (error) {
      // No audio device, or a context the browser closed: silence, as on the desktop.
    }
  }

  // ---- The program -------------------------------------------------------------------

  // After Exit, a button under the line that says so starts a new game: an app installed
  // from the page runs in a window with no reload control of its own. The new game is the
  // page loaded again (from the service worker's copy, offline too): the ended program's
  // runtime lives in the page's globals and its memory, and a second run beside them would
  // start from whatever the first left there.
  function offerPlayAgain() {
    const again = document.createElement('button');
    again.id = 'play-again';
    again.type = 'button';
    again.textContent = 'Play again';
    Object.assign(again.style, {
      display: 'block', margin: '1em auto 0', minWidth: '44px', minHeight: '44px',
      padding: '0 1.5em', font: 'inherit', touchAction: 'manipulation',
    });
    again.addEventListener('click', () => window.location.reload());
    message.append(again);
    again.focus();
  }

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
    // exit() ends the program by unwinding it with an ExitStatus, which, thrown inside an
    // awaited wait, surfaces as a rejected promise: the end of the game, not an error.
    window.addEventListener('unhandledrejection', (event) => {
      if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
    });
    window.Module = {
      web: {
        openDisplay,
        presentAreas,
        putSmoothed,
        nextInput: () => inputs.shift() || null,
        waitForInput,
        playSound,
        setTitle: (title) => { document.title = title; },
        accessibility: (json) => { if (accessibility) accessibility.update(json); },
        // ?seed=N fixes the random sequence, so that tests meet known outcomes.
        randomSeed: seedFromAddress(),
        raise: () => {
          status.raised += 1;
          window.focus();  // honoured where the browser lets a page bring itself forward
        },
      },
      onExit: () => {
        status.ended = true;
        inputs.length = 0;
        say('Tarnovelle has ended.');
        if (accessibility) accessibility.ended(message.textContent);
        if (audio) audio.close().catch(() => {});
        releaseLock();  // a reload, or another tab, may start a new game at once
        offerPlayAgain();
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

  let releaseLock = () => {};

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
      return new Promise((resolve) => { releaseLock = resolve; });  // held while the game runs
    });
  }

  start();
})();
