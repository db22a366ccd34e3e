// The page's status line lies over the foot of the picture, so that a message never moves
// it, and goes after a few seconds, or at the player's next key or touch once it has been
// on show for a moment. The page's scripts set it as text; this one only times it.
'use strict';
(function () {
  const line = document.getElementById('status');
  const shortestMs = 4000;
  const perCharacterMs = 50;
  const longestMs = 15000;
  // A key or a touch sooner than this after a message came is no sign it was read.
  const readMs = 1500;
  let shownAt = 0;
  let timer = 0;

  function clear() {
    clearTimeout(timer);
    timer = 0;
    line.textContent = '';
  }

  new MutationObserver(() => {
    clearTimeout(timer);
    timer = 0;
    const text = line.textContent;
    if (!text) return;
    shownAt = performance.now();
    timer = setTimeout(clear, Math.min(longestMs, shortestMs + perCharacterMs * text.length));
  }).observe(line, {childList: true, characterData: true, subtree: true});

  // "Loading…", there from the start, stays until the page is ready: it has no timer.
  for (const type of ['keydown', 'pointerdown']) {
    window.addEventListener(type, () => {
      if (timer && performance.now() - shownAt >= readMs) clear();
    }, true);
  }
})();
