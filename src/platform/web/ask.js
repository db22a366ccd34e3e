// The question the page asks before it ends a game in progress (Record, Play in the Worlds
// panel): in words over the picture, with two thumb-sized answers.
'use strict';
(function () {
  const kelmo = Module.kelmo;
  // The shell's game screen and its exit-game prompt: there a game is in progress.
  const {game: Game, exitGamePrompt: ExitGamePrompt} = KelmoConstants.screens;
  const box = document.getElementById('ask');
  const text = document.getElementById('ask-text');
  const yes = document.getElementById('ask-yes');
  const no = document.getElementById('ask-no');
  const canvas = document.getElementById('screen');
  let answer = null;

  function close(result) {
    box.hidden = true;
    const told = answer;
    answer = null;
    canvas.focus();
    if (told) told(result);
  }
  yes.addEventListener('click', () => close(true));
  no.addEventListener('click', () => close(false));
  box.addEventListener('keydown', (e) => {
    if (e.code !== KelmoConstants.keys.Escape) return;
    e.preventDefault();
    close(false);
  });

  // Resolves to true at once when no game is in progress, else to the player's answer.
  kelmo.askBeforeEndingAGame = (question, yesText) => {
    if (!kelmo.running || (kelmo.screen !== Game && kelmo.screen !== ExitGamePrompt)) return Promise.resolve(true);
    if (answer) close(false);
    text.textContent = question;
    yes.textContent = yesText;
    no.textContent = 'Keep playing';
    box.hidden = false;
    no.focus();
    return new Promise((resolve) => {
      answer = resolve;
    });
  };
})();
