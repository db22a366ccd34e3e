// On-screen controls for touch screens, beside or below the picture: a direction pad, a
// fire button that holds Shift, and buttons for the keys the screen on show reads, named
// as that screen names them. A swipe on the picture steps once. The controls show on
// touch devices, or when the player asks (the Touch controls button; ?touch=1 or
// ?touch=0), and the choice is kept for the next visit.
'use strict';
(function () {
  const kelmo = Module.kelmo;
  const canvas = document.getElementById('screen');
  const bar = document.getElementById('bar');
  const storageName = 'kelmo.touch';
  // A swipe or a keyboard press of an on-screen key holds its key this long: one step.
  const tapMs = KelmoConstants.stepPeriodMs;
  const swipeMinPx = 24;
  // The middle of the pad, as a share of its size, where a finger holds no direction.
  const padDeadShare = 0.12;
  const screenPollMs = 100;

  // The keys the buttons can give, and what each screen calls them (by the application's
  // state: 1 title, 2 file selector, 3 quit prompt, 4 game with its message windows, 5
  // exit-game prompt).
  const commandKeys = {Enter: 'Enter', Escape: 'Esc', KeyY: 'Y', KeyN: 'N', KeyP: 'P', KeyW: 'W', KeyQ: 'Q'};
  const yesNo = {KeyY: 'Yes', KeyN: 'No', Escape: 'Back'};
  const state = KelmoConstants.screens;
  const screens = {
    [state.title]: {KeyW: 'World', KeyP: 'Play', KeyQ: 'Quit'},
    [state.selector]: {Enter: 'Open file', Escape: 'Back'},
    [state.quitPrompt]: yesNo,
    [state.game]: {Enter: 'Pick', Escape: 'Title', KeyQ: 'Quit'},
    [state.exitGamePrompt]: yesNo,
  };
  const directions = [['ArrowUp', 'Up', '\u25b2'], ['ArrowLeft', 'Left', '\u25c0'],
                      ['ArrowRight', 'Right', '\u25b6'], ['ArrowDown', 'Down', '\u25bc']];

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
    if (Math.abs(dx) > Math.abs(dy)) return dx > 0 ? 'ArrowRight' : 'ArrowLeft';
    return dy > 0 ? 'ArrowDown' : 'ArrowUp';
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
    kelmo.hold('fire armed', 'ShiftLeft', armed);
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
      holdWith(finger, 'ShiftLeft');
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
    const wasFire = finger.code === 'ShiftLeft';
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

  // A swipe on the picture: one step of the arrow of its larger direction.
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
    if (e.type === 'pointercancel' || Math.max(Math.abs(dx), Math.abs(dy)) < swipeMinPx) return;
    tap('swipe ' + e.pointerId,
        Math.abs(dx) > Math.abs(dy) ? (dx > 0 ? 'ArrowRight' : 'ArrowLeft') : (dy > 0 ? 'ArrowDown' : 'ArrowUp'));
  }
  canvas.addEventListener('pointerup', swipeEnd);
  canvas.addEventListener('pointercancel', swipeEnd);

  // The buttons of the screen on show, named as it names them; all of them while no
  // screen runs.
  let shownScreen = -1;
  function showScreen() {
    const screen = kelmo.running ? kelmo.screen : 0;
    if (screen === shownScreen) return;
    shownScreen = screen;
    const names = screens[screen];
    for (const b of commands) {
      const code = b.dataset.code;
      const name = names ? names[code] : '';
      b.hidden = names !== undefined && name === undefined;
      b.textContent = commandKeys[code] + (name ? ' ' + name : '');
      b.ariaLabel = commandKeys[code] + (name ? ': ' + name : '');
    }
  }

  kelmo.screenListeners.push(() => {
    if (document.body.classList.contains('touch')) showScreen();
  });

  // Showing the controls, and the button that switches them.
  const toggle = element('button', {type: 'button', id: 'touch-toggle', className: 'control',
                                    textContent: 'Touch controls'});
  bar.insertBefore(toggle, document.getElementById('status'));
  let screenTimer = 0;
  function show(on) {
    document.body.classList.toggle('touch', on);
    toggle.ariaPressed = String(on);
    clearInterval(screenTimer);
    if (!on) return;
    shownScreen = -1;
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
