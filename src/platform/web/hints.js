// What to do on the screen the player shows, in the page's status line, until the player
// has played a game once in this browser.
'use strict';
(function () {
  const playedKey = 'kelmo.played';
  // By the shell's screen numbers (the player reports each change).
  const {title, selector, quitPrompt, game: Game} = KelmoConstants.screens;
  const hints = {
    [title]: 'W, then Enter: choose a world \u2014 P: play',
    [selector]: 'Up and Down: pick a world \u2014 Enter: open it \u2014 Esc: back',
    [quitPrompt]: 'Y: quit \u2014 N: stay',
  };
  const line = document.getElementById('hint');

  function played() {
    try {
      return localStorage.getItem(playedKey) === '1';
    } catch (e) {
      return false;
    }
  }

  Module.kelmo.screenListeners.push((screen) => {
    if (screen === Game && !played()) {
      try {
        localStorage.setItem(playedKey, '1');
      } catch (e) {
        // Without storage the hints come back on the next visit.
      }
    }
    line.textContent = played() || screen === Game ? '' : hints[screen] || '';
  });
})();
