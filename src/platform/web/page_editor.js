// The board editor on the page: Edit opens it on the world on show (a new world when none
// is), in place for a world kept here and on a copy otherwise; what it saves in the world
// folder is kept by the browser as it is saved. Leaving it plays the world edited. While it
// runs, its Ctrl shortcuts and Tab go to it; F5 and the browser's other keys stay the
// browser's. The player comes in two builds: without the editor (a small first visit) and
// with it. The page loads the second for an #edit= link or when Edit hands it a world,
// which it does by loading the page again.
'use strict';
(function () {
  const kelmo = Module.kelmo;
  const handOverName = 'kelmo.edit';
  const builds = document.currentScript.dataset;
  let handedOver = null;
  try {
    handedOver = JSON.parse(sessionStorage.getItem(handOverName));
    sessionStorage.removeItem(handOverName);
  } catch (e) {
    // Nothing handed over.
  }
  const editorBuild = Boolean(handedOver) || /^#edit=|&edit=/.test(location.hash);
  // Once the page's other scripts have run.
  document.addEventListener('DOMContentLoaded', () => {
    document.body.append(Object.assign(document.createElement('script'),
                                       {src: editorBuild ? builds.editor : builds.player}));
  });

  const {worldFolder, visitFolder} = KelmoConstants;
  const builtIn = worldFolder + '/demo.zzt';
  const builtInCopy = 'my-demo.zzt';
  const canvas = document.getElementById('screen');
  const editButton = document.getElementById('edit');

  const setStatus = (text) => kelmo.setStatus(text);
  const cString = (at) => kelmo.worlds.textAt(at);

  // The file the editor saves to ('' before a new world's first save).
  function savePath() {
    const path = cString(Module._kelmo_web_edited_path());
    return !path || path.startsWith('/') ? path : worldFolder + '/' + path;
  }
  // The same while the editor runs, else ''.
  kelmo.editedWorld = () => (kelmo.editPath !== null && kelmo.running ? savePath() : '');

  // A file the editor saves into the world folder, and its recovery files there and in the
  // visit folder (each renamed over the old file once written whole, and removed by a save),
  // are handed to the browser's storage at once.
  let keeping = false;
  function keepWritten(path) {
    if (kelmo.editPath === null || keeping || !(path.startsWith(worldFolder + '/') ||
                                                (path.startsWith(visitFolder + '/') && path.endsWith('.recovery')))) {
      return;
    }
    keeping = true;
    setTimeout(async () => {
      keeping = false;
      await kelmo.worlds.persist();
      kelmo.worlds.render();
    }, 0);
  }

  // Whether the editor takes the key of `e` (named `name` as the player reads keys): one the
  // player's editor takes with Ctrl and Shift as held (kelmo_web_editor_takes: a key of its
  // table, or Shift and Ctrl themselves; F5 stays the browser's), or a character typed. Alt
  // and Meta stay the browser's, and so do its other keys.
  kelmo.editorTakes = (e, name) => {
    if (e.metaKey || e.altKey) return false;
    const takes = (at) => Module._kelmo_web_editor_takes(at, e.ctrlKey ? 1 : 0, e.shiftKey ? 1 : 0);
    return kelmo.worlds.callWithText(takes, name) === 1 || (!e.ctrlKey && e.key.length === 1);
  };

  // Hands the world on show to the editor build, through this tab's storage.
  function handOver() {
    const onShow = kelmo.worlds.onShow();
    const world = {path: onShow};
    if (onShow.startsWith(visitFolder + '/')) {
      world.data = btoa(Array.from(Module.FS.readFile(onShow), (b) => String.fromCharCode(b)).join(''));
    }
    try {
      sessionStorage.setItem(handOverName, JSON.stringify(world));
    } catch (e) {
      setStatus('The editor cannot be opened on this world here: the tab cannot hold it.');
      return;
    }
    location.reload();
  }

  // The world handed over, where the editor finds it.
  kelmo.resumeEditing = () => {
    if (!handedOver) return;
    const {path, data} = handedOver;
    if (data) Module.FS.writeFile(path, Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
    openEditor(path);
  };

  function startEditing() {
    if (!Module._kelmo_web_edit) {
      handOver();
      return;
    }
    kelmo.restartWith(() => openEditor(kelmo.worlds.onShow()));
  }

  // Sets the player up to run the editor on the world at `onShow` ('' a new one).
  function openEditor(onShow) {
    let path = onShow;
    if (onShow === builtIn) {
      path = visitFolder + '/' + builtInCopy;
      Module.FS.writeFile(path, Module.FS.readFile(onShow));
      kelmo.offerKeep(builtInCopy, path, 'Editing ' + builtInCopy + ', a copy of the demo');
    } else if (!onShow) {
      setStatus('Editing a new world: Ctrl+S saves it among your worlds.');
    } else if (onShow.startsWith(worldFolder + '/')) {
      setStatus('Editing ' + onShow.split('/').pop() + ': Ctrl+S saves it among your worlds.');
    } else {
      const name = onShow.split('/').pop();
      kelmo.offerKeep(name, onShow, 'Editing ' + name);
    }
    kelmo.editPath = path;
  }

  // Whether the editor's own screens are on show: not while it play-tests, when the game
  // (screen 4) or its exit prompt (5) is on show and the player's controls come back.
  function showEditor() {
    const {game, exitGamePrompt} = KelmoConstants.screens;
    const shown = kelmo.editing && kelmo.screen !== game && kelmo.screen !== exitGamePrompt;
    if (shown === kelmo.editorShown) return;
    kelmo.editorShown = shown;
    document.body.classList.toggle('editing', shown);
  }
  kelmo.editorShown = false;
  kelmo.editingListeners.push(showEditor);
  kelmo.screenListeners.push(showEditor);

  // While the editor runs, a name typed for a new world is one in the world folder.
  kelmo.editingListeners.push((on) => {
    if (!on) return;
    const FS = Module.FS;
    FS.chdir(worldFolder);
    if (FS.rename.keeps) return;
    const {rename, unlink} = FS;
    FS.rename = (from, to) => {
      rename(from, to);
      keepWritten(FS.lookupPath(to).path);
    };
    FS.rename.keeps = true;
    FS.unlink = (path) => {
      const absolute = path.startsWith('/') ? path : FS.cwd() + '/' + path;
      unlink(path);
      keepWritten(absolute);
    };
  });

  editButton.addEventListener('click', () => {
    if (kelmo.ready && kelmo.editPath === null) startEditing();
    canvas.focus();
  });

  // Leaving the editor plays the world it saved to (or the one it was opened on).
  kelmo.endedListeners.push((result) => {
    if (kelmo.editPath === null) return false;
    const saved = savePath();
    const opened = kelmo.editPath;
    kelmo.editPath = null;
    if (result) setStatus('The editor could not open the world: ' + result + '.');
    if (kelmo.restarting) return true;
    kelmo.startWorld = saved || opened;
    setTimeout(kelmo.run, 0);
    return true;
  });
})();
