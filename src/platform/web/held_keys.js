// The player's keys held by several hands at once: each key of the keyboard, each finger
// on the on-screen controls, each gamepad is a holder. A key is down while any holder
// holds it, so letting go of one does not release what another still holds.
'use strict';
function kelmoHeldKeys(send) {
  const holders = new Map();  // key name -> the names of its holders

  return {
    // `holder` holds (down) or lets go of the key named `code`; repeating either is harmless.
    // True when the key went down.
    hold(holder, code, down) {
      if (!code) return false;
      let by = holders.get(code);
      if (down) {
        if (!by) holders.set(code, (by = new Set()));
        if (by.has(holder)) return false;
        by.add(holder);
        if (by.size === 1) send(true, code);
        return by.size === 1;
      } else if (by && by.delete(holder) && by.size === 0) {
        holders.delete(code);
        send(false, code);
      }
      return false;
    },
    // The player let go of every key (the page lost focus): who held what is forgotten, and
    // a holder that holds a key again presses it anew.
    forget() {
      holders.clear();
    },
  };
}
