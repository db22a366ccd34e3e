// The picture's size on the page: by default the largest 4:3 area whose width is a whole
// multiple of the picture's in device pixels, placed on whole device pixels, so that every
// column of a glyph is equally wide; with "Fill the screen", with the touch controls shown
// (a phone's screen has no room to spare) or where not even one multiple fits, the
// largest 4:3 area there is.
'use strict';
(function () {
  const fillKey = 'kelmo.fill';
  const pictureWidth = KelmoConstants.screen.width;
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const fill = document.getElementById('fill');

  function fillChosen() {
    try {
      return localStorage.getItem(fillKey) === '1';
    } catch (e) {
      return false;
    }
  }

  function place() {
    const style = canvas.style;
    const box = stage.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const width = box.width * ratio;
    const height = box.height * ratio;
    const factor = Math.floor(Math.min(width / pictureWidth, height * 4 / 3 / pictureWidth));
    if (fill.checked || factor < 1 || document.body.classList.contains('touch')) {
      style.position = style.left = style.top = style.width = style.height = '';
      return;
    }
    const shownWidth = factor * pictureWidth;
    const shownHeight = factor * pictureWidth * 3 / 4;
    // Whole device pixels from the page's corner, which the stage's own edge may not be on.
    const left = Math.round(box.left * ratio + (width - shownWidth) / 2) - box.left * ratio;
    const top = Math.round(box.top * ratio + (height - shownHeight) / 2) - box.top * ratio;
    style.position = 'absolute';
    style.left = left / ratio + 'px';
    style.top = top / ratio + 'px';
    style.width = shownWidth / ratio + 'px';
    style.height = shownHeight / ratio + 'px';
  }

  fill.checked = fillChosen();
  fill.addEventListener('change', () => {
    try {
      localStorage.setItem(fillKey, fill.checked ? '1' : '0');
    } catch (e) {
      // The choice holds for this visit only.
    }
    place();
    canvas.focus();
  });
  new ResizeObserver(place).observe(stage);
  new MutationObserver(place).observe(document.body, {attributes: true, attributeFilter: ['class']});
  window.addEventListener('resize', place);
  place();
})();
