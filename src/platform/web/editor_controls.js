// The touch controls while the editor runs, in place of the player's: the tools (what a
// finger on the board does), buttons for the editor's keys, and Keyboard, which brings up
// the device's own keyboard for text, names and programs. The player's editor names the
// controls and their keys (kelmo_web_editor_controls); a tool is a click of its button on
// the cell a finger taps (or a drag of it), then its key.
'use strict';
(function () {
  const kelmo = Module.kelmo;
  const canvas = document.getElementById('screen');
  // An on-screen key is held this long: one press, as the editor reads keys.
  const tapMs = 80;

  function element(tag, props, children = []) {
    const e = Object.assign(document.createElement(tag), props);
    e.append(...children);
    return e;
  }

  const tools = element('div', {id: 'edit-tools', role: 'radiogroup', ariaLabel: 'Tools'});
  const keys = element('div', {id: 'edit-keys', role: 'group', ariaLabel: 'Editor keys'});
  const typing = element('input', {id: 'edit-typing', type: 'text', autocomplete: 'off', autocapitalize: 'off',
                                   spellcheck: false, ariaLabel: 'Text for the editor'});
  const keyboard = element('button', {type: 'button', className: 'touch-key', id: 'edit-keyboard',
                                      textContent: 'Keyboard'});
  const moves = element('div', {id: 'edit-moves', role: 'group', ariaLabel: 'Cursor'});
  const toolPanel = element('div', {id: 'edit-tool-panel', className: 'touch-panel edit-panel'}, [tools, moves]);
  const keyPanel = element('div', {id: 'edit-key-panel', className: 'touch-panel edit-panel'},
                           [keys, element('div', {id: 'edit-typing-row'}, [keyboard, typing])]);
  document.body.insertBefore(toolPanel, document.getElementById('stage').nextSibling);
  document.body.insertBefore(keyPanel, toolPanel.nextSibling);

  // Presses a key of the editor: its modifier keys (their browser names joined by '+') held
  // around a short press of `code`.
  function press(modifiers, code) {
    const held = modifiers.split('+').filter(Boolean);
    const holder = 'edit control ' + code;
    for (const m of held) kelmo.hold(holder + m, m, true);
    kelmo.hold(holder, code, true);
    setTimeout(() => {
      kelmo.hold(holder, code, false);
      for (const m of held) kelmo.hold(holder + m, m, false);
    }, tapMs);
  }
  kelmo.pressEditorKey = press;

  function choose(tool, button) {
    kelmo.touchTool = tool;
    for (const b of tools.children) b.ariaChecked = String(b === button);
  }

  // The controls, once the player tells them: one button each.
  function build() {
    const lines = kelmo.worlds.textAt(Module._kelmo_web_editor_controls()).split('\n').filter(Boolean);
    for (const line of lines) {
      const [label, button, modifiers, code, side] = line.split('\t');
      const b = element('button', {type: 'button', className: 'touch-key', textContent: label,
                                   id: 'edit-' + label.toLowerCase()});
      if (button) {
        const tool = {label, button, modifiers, code};
        b.setAttribute('role', 'radio');
        b.addEventListener('click', () => choose(tool, b));
        tools.append(b);
        if (!kelmo.touchTool) choose(tool, b);
        continue;
      }
      if (code) {
        b.addEventListener('pointerdown', (e) => {
          e.preventDefault();
          press(modifiers, code);
        });
        // A press by keyboard or a screen reader, which sends no pointer.
        b.addEventListener('click', (e) => {
          if (e.detail === 0) press(modifiers, code);
        });
        (side === 'tools' ? moves : keys).append(b);
      }
    }
  }

  // The device's keyboard: each character typed is pressed as the key that types it on a
  // US layout, with Shift where it needs it; a line end as Enter and \b as Backspace. A
  // character no such key types (é, ½, ─) goes as itself: the player types it as the
  // font's, or drops it when the font lacks it.
  function typeCharacter(c) {
    const {callWithText, textAt} = kelmo.worlds;
    const [modifiers, code] = textAt(callWithText(Module._kelmo_web_key_typing, c)).split('\t');
    if (code) {
      press(modifiers, code);
    } else if (kelmo.running) {
      kelmo.events.push({type: KelmoConstants.events.text, code: c});
      if (kelmo.wake) kelmo.wake();
    }
  }
  // The characters go one by one, each after the one before has been let go.
  const pending = [];
  let typingBusy = false;
  function typeNext() {
    typingBusy = pending.length > 0;
    if (!typingBusy) return;
    typeCharacter(pending.shift());
    setTimeout(typeNext, tapMs * 2);
  }
  function type(...items) {
    pending.push(...items);
    if (!typingBusy) typeNext();
  }
  typing.addEventListener('beforeinput', (e) => {
    e.preventDefault();
    if (e.inputType === 'deleteContentBackward') type('\b');
    else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') type('\n');
    else if (e.data) type(...Array.from(e.data));
  });
  typing.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      type('\n');
    }
  });
  keyboard.addEventListener('click', () => typing.focus());

  kelmo.editingListeners.push((on) => {
    if (on && !tools.children.length) build();
    if (!on && document.activeElement === typing) canvas.focus();
  });
})();
