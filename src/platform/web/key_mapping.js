// Which key of the player a keyboard event is, named as the backend reads keys: by the
// browser's name of a key position (KeyboardEvent.code). Letters follow the character the
// key types in the user's layout (KeyboardEvent.key), so W is the key labelled W on
// AZERTY, QWERTZ and Dvorak alike; arrows, Enter, Escape, Shift, Space and the F-keys stay
// by position. The keypad's Enter is Enter and its arrows (Num Lock off) are the arrows
// (KelmoConstants.keypadKeys).
// "Keys by position" (the page's setting, or ?keys=position) keeps every letter where a
// US keyboard has it.
'use strict';
const KelmoKeyMapping = (function () {
  const keypad = KelmoConstants.keypadKeys;
  const storageName = 'kelmo.keys';

  // The position name the player gets for `event`; '' for a key that is no key of the
  // player in this layout (a letter position typing a punctuation mark).
  function keyName(event, byPosition) {
    const code = event.code || '';
    // A keypad key acts as its key of the main block while it types that key, not a digit.
    if (Object.hasOwn(keypad, code) && event.key === keypad[code]) return keypad[code];
    if (byPosition) return code;
    const key = event.key || '';
    if (/^[a-z]$/i.test(key)) return 'Key' + key.toUpperCase();
    // A letter of another script, a dead key or an unknown character keeps its position.
    if (code.startsWith('Key') && Array.from(key).length === 1 && !/\p{L}/u.test(key)) return '';
    return code;
  }

  function readSetting() {
    const asked = new URLSearchParams(location.search).get('keys');
    if (asked === 'position' || asked === 'layout') return asked === 'position';
    try {
      return localStorage.getItem(storageName) === 'position';
    } catch (e) {
      return false;
    }
  }

  let byPosition = readSetting();

  // The setting, as a check box in the page's bar, kept for the next visit.
  const label = document.createElement('label');
  label.className = 'control';
  label.id = 'keys-label';
  label.title = 'Letter commands by where a US keyboard has them, not by the letter on the key';
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.id = 'keys-position';
  box.checked = byPosition;
  label.append(box, ' Keys by position');
  document.getElementById('menu-items').insertBefore(label, document.getElementById('keep'));
  box.addEventListener('change', () => {
    byPosition = box.checked;
    try {
      localStorage.setItem(storageName, byPosition ? 'position' : 'layout');
    } catch (e) {
      // Not kept across visits in this browser; it holds for this one.
    }
  });

  return {
    nameOf: (event) => keyName(event, byPosition),
  };
})();
