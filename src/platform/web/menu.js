// With the touch controls on, the page's own controls fold into one Menu button, which
// opens them over the page; choosing one, a touch elsewhere or Escape closes them again.
'use strict';
(function () {
  const menu = document.getElementById('menu');
  const items = document.getElementById('menu-items');
  const canvas = document.getElementById('screen');

  function isOpen() {
    return document.body.classList.contains('menu-open');
  }
  function setOpen(open) {
    document.body.classList.toggle('menu-open', open);
    menu.setAttribute('aria-expanded', String(open));
  }

  menu.addEventListener('click', () => setOpen(!isOpen()));
  // Closed once the control chosen has acted (a label passes its click on to its input).
  items.addEventListener('click', (e) => {
    if (e.target.closest('button, label')) setTimeout(() => setOpen(false), 0);
  });
  document.addEventListener('pointerdown', (e) => {
    if (isOpen() && !e.target.closest('#menu, #menu-items')) setOpen(false);
  }, true);
  document.addEventListener('keydown', (e) => {
    if (e.code !== KelmoConstants.keys.Escape || !isOpen()) return;
    setOpen(false);
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', () => setOpen(false));
})();
