// The board editor on the page: Edit opens it on the world on show (a new world when none
// is), in place for a world kept here and on a copy otherwise; what it saves in the world
// folder is kept by the browser as it is saved. Leaving it plays the world edited. While it
// runs, its Ctrl shortcuts and Tab go to it; F5 and the browser's other keys stay the
// browser's.
'use strict';
(function () {
  const kelmo = Module.kelmo;
  const worldFolder = '/worlds';
  const visitFolder = '/visit';
  const builtIn = worldFolder + '/demo.zzt';
  const builtInCopy = 'my-demo.zzt';
  // How often what the editor wrote is handed to the browser's storage.
  const keepEveryMs = 1000;
  const canvas = document.getElementById('screen');
  const status = document.getElementById('status');
  const editButton = document.getElementById('edit');

  function setStatus(text) {
    status.textContent = text;
  }

  function cString(at) {
    return new TextDecoder().decode(Module.HEAPU8.subarray(at, Module.HEAPU8.indexOf(0, at)));
  }

  // The file the editor saves to ('' before a new world's first save).
  function savePath() {
    const path = cString(Module._kelmo_web_edited_path());
    return !path || path.startsWith('/') ? path : worldFolder + '/' + path;
  }
  // The same while the editor runs, else ''.
  kelmo.editedWorld = () => (kelmo.editPath !== null && kelmo.running ? savePath() : '');

  // What the world folder holds, to see when the editor wrote there.
  function folderState() {
    const FS = Module.FS;
    return FS.readdir(worldFolder).filter((name) => name !== '.' && name !== '..').map((name) => {
      const stat = FS.stat(worldFolder + '/' + name);
      return name + ' ' + stat.size + ' ' + stat.mtime.getTime();
    }).join('\n');
  }

  let keptState = '';
  let keeping = 0;
  async function keepWhatWasWritten() {
    const now = folderState();
    if (now === keptState) return;
    keptState = now;
    await kelmo.worlds.persist();
    kelmo.worlds.render();
  }

  // The editor's keys that carry Ctrl: sent to it while it runs. Tab toggles its draw mode.
  kelmo.editorKeyRule = (e) => {
    if (e.code === 'F5' || e.metaKey || e.altKey) return false;
    if (e.code === 'ControlLeft' || e.code === 'ControlRight') return true;
    if (e.code === 'Tab') return !e.shiftKey && !e.ctrlKey;
    if (e.ctrlKey) return /^(Key[ZYCXVS]|Arrow(Up|Down|Left|Right))$/.test(e.code);
    return null;
  };

  function startEditing() {
    const onShow = kelmo.worlds.onShow();
    let path = onShow;
    if (onShow === builtIn) {
      path = visitFolder + '/' + builtInCopy;
      Module.FS.writeFile(path, Module.FS.readFile(onShow));
      kelmo.offerKeep(builtInCopy, path, 'Editing ' + builtInCopy + ', a copy of the demo');
    } else if (!onShow) {
      setStatus('Editing a new world: Ctrl+S saves it among your worlds.');
    } else if (onShow.startsWith(worldFolder + '/')) {
      setStatus('Editing ' + onShow.split('/').pop() + ': Ctrl+S saves it among your worlds.');
    }
    kelmo.restartWith(() => {
      kelmo.editPath = path;
    });
  }

  // While the editor runs, a name typed for a new world is one in the world folder, and
  // what it writes there is kept.
  kelmo.editingListeners.push((on) => {
    clearInterval(keeping);
    if (on) {
      Module.FS.chdir(worldFolder);
      keptState = folderState();
      keeping = setInterval(keepWhatWasWritten, keepEveryMs);
    } else {
      keepWhatWasWritten();
    }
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
