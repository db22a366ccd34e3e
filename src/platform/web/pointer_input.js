// The pointer on the picture while the editor's screens are on show (page_editor.js): the mouse's presses, drags, right
// button and wheel as they come, and touch turned into them: a tap is a click of the
// touch tool's button (editor_controls.js; the left one, which plots, when there is none)
// followed by the tool's key, a drag drags that button, and a long press is a right click
// (which picks the cell into the brush). Points are sent in the picture's own pixels; the
// player finds the cell.
'use strict';
(function () {
  const kelmo = Module.kelmo;
  const canvas = kelmo.canvas;
  const Pointer = KelmoConstants.events.pointer;
  // A touch held this long where it started is a long press; moving this far makes it a drag.
  const longPressMs = 450;
  const dragPx = 10;
  // A tool's button by its name, as MouseEvent.button and MouseEvent.buttons give it.
  const buttons = KelmoConstants.pointerButtons;

  // The point of `e` in the picture's pixels.
  function pictureAt(e) {
    const box = canvas.getBoundingClientRect();
    return [(e.clientX - box.left) * canvas.width / box.width, (e.clientY - box.top) * canvas.height / box.height];
  }

  // Queues a pointer event for the player: `type` as the browser names it, at `at`.
  function send(type, at, button, buttons, deltaY = 0) {
    if (!kelmo.running) return;
    const last = kelmo.events[kelmo.events.length - 1];
    const pointer = [at[0], at[1], button, buttons, deltaY];
    // Moves not read yet count as the latest one alone.
    if (type === 'pointermove' && last && last.code === type && last.pointer[3] === buttons) last.pointer = pointer;
    else kelmo.events.push({type: Pointer, code: type, pointer});
    if (kelmo.wake) kelmo.wake();
  }

  // The touch on the picture being read, if any: {id, start, last, startPx, state, timer,
  // tool}; state 'waiting' (not yet a tap, a drag or a long press), 'drag' or 'picked'.
  let touch = null;

  function endTouch() {
    if (touch) clearTimeout(touch.timer);
    touch = null;
  }

  canvas.addEventListener('pointerdown', (e) => {
    if (!kelmo.editorShown) return;
    e.preventDefault();
    canvas.focus();
    if (e.pointerType === 'mouse') {
      canvas.setPointerCapture(e.pointerId);
      send('pointerdown', pictureAt(e), e.button, e.buttons);
      return;
    }
    if (touch) return;  // one finger draws; others are ignored
    canvas.setPointerCapture(e.pointerId);
    const at = pictureAt(e);
    touch = {id: e.pointerId, start: at, last: at, startPx: [e.clientX, e.clientY], state: 'waiting',
             tool: kelmo.touchTool || {button: 'left', code: ''}};
    touch.timer = setTimeout(() => {
      if (!touch || touch.state !== 'waiting') return;
      touch.state = 'picked';
      const [right, held] = buttons.right;
      send('pointerdown', touch.start, right, held);
      send('pointerup', touch.start, right, 0);
      if (navigator.vibrate) navigator.vibrate(15);
    }, longPressMs);
  });

  canvas.addEventListener('pointermove', (e) => {
    if (!kelmo.editorShown) return;
    if (e.pointerType === 'mouse') {
      send('pointermove', pictureAt(e), -1, e.buttons);
      return;
    }
    if (!touch || touch.id !== e.pointerId) return;
    if (touch.state === 'waiting') {
      if (Math.hypot(e.clientX - touch.startPx[0], e.clientY - touch.startPx[1]) < dragPx) return;
      touch.state = 'drag';
      clearTimeout(touch.timer);
      const [button, held] = buttons[touch.tool.button];
      send('pointerdown', touch.start, button, held);
    }
    if (touch.state === 'drag') {
      touch.last = pictureAt(e);
      send('pointermove', touch.last, -1, buttons[touch.tool.button][1]);
    }
  });

  function pointerUp(e) {
    if (e.pointerType === 'mouse') {
      if (kelmo.editorShown) send('pointerup', pictureAt(e), e.button, e.buttons);
      return;
    }
    if (!touch || touch.id !== e.pointerId) return;
    // A tap is a click where it began; a drag ends where it was last seen. The tool's key
    // follows either.
    const tapped = touch.state === 'waiting' && e.type === 'pointerup';
    const [button, held] = buttons[touch.tool.button];
    if (kelmo.editorShown && tapped) send('pointerdown', touch.start, button, held);
    if (kelmo.editorShown && (tapped || touch.state === 'drag')) {
      send('pointerup', touch.last, button, 0);
      if (touch.tool.code) kelmo.pressEditorKey(touch.tool.modifiers, touch.tool.code);
    }
    endTouch();
  }
  canvas.addEventListener('pointerup', pointerUp);
  canvas.addEventListener('pointercancel', pointerUp);

  canvas.addEventListener('wheel', (e) => {
    if (!kelmo.editorShown || e.deltaY === 0) return;
    e.preventDefault();
    send('wheel', pictureAt(e), -1, e.buttons, e.deltaY);
  }, {passive: false});

  kelmo.editingListeners.push((on) => {
    if (!on) endTouch();
  });
})();
