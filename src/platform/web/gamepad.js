// Gamepads, read through the browser's Gamepad API once a frame while one is connected,
// in its standard button layout, as the window reads them (the map is the player's,
// KelmoConstants.gamepadButtons). A gamepad that goes away lets go of everything it held.
'use strict';
(function () {
  const kelmo = Module.kelmo;
  // How far the stick leans before it is an arrow (of 1), and the arrows.
  const deadZone = KelmoConstants.stickDeadZone;
  const stick = KelmoConstants.stickKeys;
  const buttonKeys = KelmoConstants.gamepadButtons;
  const held = new Map();  // gamepad index -> the key names it holds
  let polling = false;

  function wantedKeys(gamepad) {
    const keys = new Set();
    for (const [button, key] of buttonKeys) {
      if (gamepad.buttons[button] && gamepad.buttons[button].pressed) keys.add(key);
    }
    const x = Number(gamepad.axes[0]) || 0;
    const y = Number(gamepad.axes[1]) || 0;
    if (Math.max(Math.abs(x), Math.abs(y)) >= deadZone) {
      if (Math.abs(x) > Math.abs(y)) keys.add(x > 0 ? stick.right : stick.left);
      else keys.add(y > 0 ? stick.down : stick.up);
    }
    return keys;
  }

  function update(index, keys) {
    const holder = 'gamepad ' + index;
    for (const key of held.get(index) || []) if (!keys.has(key)) kelmo.hold(holder, key, false);
    // Held again every frame, so that a key released by a lost focus is pressed anew.
    for (const key of keys) kelmo.hold(holder, key, true);
    if (keys.size) held.set(index, keys);
    else held.delete(index);
  }

  function poll() {
    const present = new Set();
    for (const gamepad of navigator.getGamepads ? navigator.getGamepads() : []) {
      if (!gamepad || !gamepad.connected) continue;
      present.add(gamepad.index);
      update(gamepad.index, wantedKeys(gamepad));
    }
    for (const index of held.keys()) if (!present.has(index)) update(index, new Set());
    polling = present.size > 0;
    if (polling) requestAnimationFrame(poll);
  }

  function start() {
    if (!polling) {
      polling = true;
      requestAnimationFrame(poll);
    }
  }
  window.addEventListener('gamepadconnected', start);
  // A disconnect is seen by the next poll; one more poll runs in case it was the last.
  window.addEventListener('gamepaddisconnected', () => requestAnimationFrame(poll));
})();
