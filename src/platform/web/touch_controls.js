// On-screen controls for touch screens, beside or below the picture: a direction pad, a
// fire button that holds Shift, and buttons for the keys the screen on show reads, named
// as that screen names them. A swipe on the picture steps once. The controls show on
// touch devices, or when the player asks (the Touch controls button; ?touch=1 or
// ?touch=0), and the choice is kept for the next visit.
'use strict';
(function () {
  const kelmo = Module.kelmo;
  const canvas = document.getElementById('screen');
  const storageName = 'kelmo.touch';
  // A swipe or a keyboard press of an on-screen key holds its key this long: well under a
  // step, which still reads a key pressed since the one before, so it is exactly one step.
  const tapMs = Math.round(KelmoConstants.stepPeriodMs * 0.4);
  const swipeMinPx = 24;
  // The middle of the pad, as a share of its size, where a finger holds no direction.
  const padDeadShare = 0.12;
  const screenPollMs = 100;

  // The player's keys by their browser names (KelmoConstants.keys); Fire holds the left Shift.
  const key = KelmoConstants.keys;
  const fireKey = key.LShift;
  // The keys the buttons can give, each labelled by the key's name (Escape as Esc), and what
  // each screen calls them (by the shell's screens), and in a message window of the game,
  // with a line of text or an option selected.
  const keyNames = Object.fromEntries(Object.entries(key).map(([name, code]) => [code, name]));
  const commandKeys = Object.fromEntries([key.Enter, key.Escape, key.Y, key.N, key.P, key.W, key.Q].map(
      (code) => [code, code === key.Escape ? 'Esc' : keyNames[code]]));
  const yesNo = {[key.Y]: 'Yes', [key.N]: 'No', [key.Escape]: 'Back'};
  const state = KelmoConstants.screens;
  const screens = {
    [state.title]: {[key.W]: 'World', [key.P]: 'Play', [key.Q]: 'Quit'},
    [state.selector]: {[key.Enter]: 'Open file', [key.Escape]: 'Back'},
    [state.quitPrompt]: yesNo,
    [state.game]: {[key.Escape]: 'Title', [key.Q]: 'Quit'},
    [state.exitGamePrompt]: yesNo,
  };
  const windowScreens = {text: {[key.Enter]: 'Close'}, option: {[key.Enter]: 'Choose', [key.Escape]: 'Close'}};
  // The screens that read the pad and Fire (the title browses its boards with Up and Down).
  const padScreens = new Set([state.title, state.selector, state.game]);
  const directions = [[key.Up, 'Up', '\u25b2'], [key.Left, 'Left', '\u25c0'],
                      [key.Right, 'Right', '\u25b6'], [key.Down, 'Down', '\u25bc']];

  function element(tag, props, children = []) {
    const e = Object.assign(document.createElement(tag), props);
    e.append(...children);
    return e;
  }
  function button(id, text, name) {
    return element('button', {type: 'button', id, className: 'touch-key', textContent: text,
                              ariaLabel: name});
  }

  const pad = element('div', {id: 'pad', role: 'group', ariaLabel: 'Direction pad'},
                      directions.map(([code, name, glyph]) => {
                        const b = button('pad-' + name.toLowerCase(), glyph, name);
                        b.dataset.code = code;
                        return b;
                      }));
  const fire = button('fire', 'Fire', 'Fire: hold with a direction, or tap and then a direction');
  const commands = Object.keys(commandKeys).map((code) => {
    const b = button('key-' + commandKeys[code].toLowerCase(), commandKeys[code], commandKeys[code]);
    b.dataset.code = code;
    return b;
  });
  const padPanel = element('div', {id: 'pad-panel', className: 'touch-panel'}, [pad]);
  const keyPanel = element('div', {id: 'key-panel', className: 'touch-panel'},
                           [fire, element('div', {id: 'commands'}, commands)]);
  document.body.insertBefore(padPanel, document.getElementById('stage').nextSibling);
  document.body.insertBefore(keyPanel, padPanel.nextSibling);

  // A held direction of the pad, per finger: the one under it, by the larger distance
  // from the middle.
  function padDirection(x, y) {
    const r = pad.getBoundingClientRect();
    const dx = (x - r.left) / r.width - 0.5;
    const dy = (y - r.top) / r.height - 0.5;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < padDeadShare) return '';
    if (Math.abs(dx) > Math.abs(dy)) return dx > 0 ? key.Right : key.Left;
    return dy > 0 ? key.Down : key.Up;
  }

  // What each finger on the controls holds: pointer id -> {holder, code, onPad}.
  const fingers = new Map();
  function holdWith(finger, code) {
    if (finger.code === code) return;
    kelmo.hold(finger.holder, finger.code, false);
    finger.code = code;
    kelmo.hold(finger.holder, code, true);
  }
  function tap(holder, code) {
    kelmo.hold(holder, code, true);
    setTimeout(() => kelmo.hold(holder, code, false), tapMs);
  }

  // Fire: held, it holds Shift while the pad moves; tapped with no direction during it, it
  // stays armed for the next direction, so one thumb can fire too.
  let fireArmed = false;
  let fireUsedPad = false;
  function setArmed(armed) {
    fireArmed = armed;
    fire.classList.toggle('armed', armed);
    fire.ariaPressed = String(armed);
    kelmo.hold('fire armed', fireKey, armed);
  }

  function controlOf(target) {
    return target.closest ? target.closest('#pad, .touch-key') : null;
  }
  function pointerDown(e) {
    const control = controlOf(e.target);
    if (!control) return;
    e.preventDefault();
    control.setPointerCapture(e.pointerId);
    const onPad = control === pad || pad.contains(control);
    const finger = {holder: 'finger ' + e.pointerId, code: '', onPad};
    fingers.set(e.pointerId, finger);
    if (onPad) {
      fireUsedPad = true;
      holdWith(finger, padDirection(e.clientX, e.clientY));
    } else if (control === fire) {
      fireUsedPad = false;
      holdWith(finger, fireKey);
    } else if (windowShown()) {
      // A message window's buttons press and let go at once: the window closes, and a key
      // still held would go on to the screen under it (Escape to the title).
      fingers.delete(e.pointerId);
      kelmo.hold(finger.holder, control.dataset.code, true);
      kelmo.hold(finger.holder, control.dataset.code, false);
    } else {
      holdWith(finger, control.dataset.code);
    }
  }
  // Sliding a finger over the pad changes its direction.
  function pointerMove(e) {
    const finger = fingers.get(e.pointerId);
    if (finger && finger.onPad) holdWith(finger, padDirection(e.clientX, e.clientY));
  }
  function pointerUp(e) {
    const finger = fingers.get(e.pointerId);
    if (!finger) return;
    fingers.delete(e.pointerId);
    const wasFire = finger.code === fireKey;
    holdWith(finger, '');
    if (wasFire) setArmed(!fireArmed && !fireUsedPad && e.type === 'pointerup');
    else if (finger.onPad && fireArmed) setArmed(false);
  }
  // A finger is lifted wherever it ends, also when its button hides under it as the
  // screen changes (the capture is lost then).
  document.addEventListener('pointerup', pointerUp);
  document.addEventListener('pointercancel', pointerUp);
  for (const panel of [padPanel, keyPanel]) {
    panel.addEventListener('pointerdown', pointerDown);
    panel.addEventListener('pointermove', pointerMove);
    panel.addEventListener('lostpointercapture', pointerUp);
    // The controls never take the focus from the picture, nor start a selection.
    panel.addEventListener('mousedown', (e) => e.preventDefault());
    panel.addEventListener('contextmenu', (e) => e.preventDefault());
    // Enter or Space on a control reached with Tab gives its key once.
    panel.addEventListener('click', (e) => {
      const control = controlOf(e.target);
      if (!control || e.detail !== 0) return;
      if (control === fire) setArmed(!fireArmed);
      else if (control.dataset.code) tap('keyboard ' + control.id, control.dataset.code);
    });
  }

  // The message window on show: 'text' or 'option' by what its selection row holds, or ''
  // when none is.
  function windowShown() {
    if (!kelmo.running || kelmo.screen !== state.game || !Module._kelmo_web_window_shown()) return '';
    return Module._kelmo_web_window_selects_option() ? 'option' : 'text';
  }

  // A tap on an option of a message window chooses it: the window scrolls there and takes
  // Enter, each key a press of its own. `x` and `y` are the tap's place on the picture.
  function chooseOptionAt(x, y) {
    const r = canvas.getBoundingClientRect();
    const px = Math.floor((x - r.left) * canvas.width / r.width);
    const py = Math.floor((y - r.top) * canvas.height / r.height);
    const onOption = Module._malloc(4);
    if (!onOption) return;
    let steps = 0;
    let found = false;
    try {
      steps = Module._kelmo_web_window_option(px, py, onOption);
      found = new Int32Array(Module.HEAPU8.buffer, onOption, 1)[0] === 1;
    } finally {
      Module._free(onOption);
    }
    if (!found) return;
    const code = steps > 0 ? key.Down : key.Up;
    for (let i = 0; i < Math.abs(steps); ++i) {
      kelmo.hold('option tap', code, true);
      kelmo.hold('option tap', code, false);
    }
    kelmo.hold('option tap', key.Enter, true);
    kelmo.hold('option tap', key.Enter, false);
  }

  // A swipe on the picture: one step of the arrow of its larger direction. A tap (too
  // short for a swipe) on an option of a message window chooses it.
  const swipes = new Map();
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'mouse' && !kelmo.editorShown) swipes.set(e.pointerId, {x: e.clientX, y: e.clientY});
  });
  function swipeEnd(e) {
    const start = swipes.get(e.pointerId);
    if (!start) return;
    swipes.delete(e.pointerId);
    const dx = e.clientX - start.x;
    const dy = e.clientY - start.y;
    if (e.type === 'pointercancel') return;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < swipeMinPx) {
      if (windowShown()) chooseOptionAt(start.x, start.y);
      return;
    }
    tap('swipe ' + e.pointerId,
        Math.abs(dx) > Math.abs(dy) ? (dx > 0 ? key.Right : key.Left) : (dy > 0 ? key.Down : key.Up));
  }
  canvas.addEventListener('pointerup', swipeEnd);
  canvas.addEventListener('pointercancel', swipeEnd);

  // The buttons the screen on show reads, named as it names them; none while no screen
  // runs (loading, or after the player has ended). The pad and Fire keep their places
  // when the screen does not read them, so that nothing else moves.
  let shownScreen = '';
  function showScreen() {
    const screen = kelmo.running ? kelmo.screen : 0;
    const inWindow = windowShown();
    const shown = screen + ' ' + inWindow;
    if (shown === shownScreen) return;
    shownScreen = shown;
    const names = (inWindow ? windowScreens[inWindow] : screens[screen]) || {};
    for (const b of commands) {
      const code = b.dataset.code;
      const name = names[code];
      b.hidden = name === undefined;
      b.textContent = commandKeys[code] + (name ? ' ' + name : '');
      b.ariaLabel = commandKeys[code] + (name ? ': ' + name : '');
    }
    pad.classList.toggle('unread', !padScreens.has(screen));
    fire.classList.toggle('unread', screen !== state.game || inWindow !== '');
    if (fire.classList.contains('unread') && fireArmed) setArmed(false);
  }

  kelmo.screenListeners.push(() => {
    if (document.body.classList.contains('touch')) showScreen();
  });

  // Showing the controls, and the button that switches them.
  const toggle = element('button', {type: 'button', id: 'touch-toggle', className: 'control',
                                    textContent: 'Touch controls'});
  document.getElementById('menu-items').insertBefore(toggle, document.getElementById('keep'));
  let screenTimer = 0;
  function show(on) {
    document.body.classList.toggle('touch', on);
    toggle.ariaPressed = String(on);
    clearInterval(screenTimer);
    if (!on) return;
    shownScreen = '';
    showScreen();
    screenTimer = setInterval(showScreen, screenPollMs);
  }
  function wanted() {
    const asked = new URLSearchParams(location.search).get('touch');
    if (asked === '1' || asked === '0') return asked === '1';
    try {
      const kept = localStorage.getItem(storageName);
      if (kept === 'on' || kept === 'off') return kept === 'on';
    } catch (e) {
      // Nothing kept in this browser.
    }
    return navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
  }
  toggle.addEventListener('click', () => {
    const on = !document.body.classList.contains('touch');
    show(on);
    try {
      localStorage.setItem(storageName, on ? 'on' : 'off');
    } catch (e) {
      // Kept for this visit only.
    }
    canvas.focus();
  });
  show(wanted());
})();
