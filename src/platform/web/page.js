// The page around the player: the canvas's keys and mouse, world files from the picker,
// from drops and from ?world=, keeping them across visits, full screen, and starting the
// player again after it has ended.
'use strict';
(function () {
  const worldFolder = '/worlds';
  const visitFolder = '/visit';
  const appFolder = '/kelmo';
  // Larger files cannot be worlds; refusing them keeps the page's memory in bounds.
  const maxWorldBytes = 32 * 1024 * 1024;
  // The page's events as the backend reads them (web_bridge.h).
  const KeyDown = 1, KeyUp = 2, FocusLost = 3, MousePress = 4;

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const statusLine = document.getElementById('status');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const restart = document.getElementById('restart');
  const picker = document.getElementById('open');
  const keepButton = document.getElementById('keep');

  const kelmo = {events: [], wake: null, canvas: canvas, running: false, aborted: false};
  let startWorld = '';

  function setStatus(text) {
    statusLine.textContent = text;
  }

  function queue(type, code) {
    if (!kelmo.running) return;
    kelmo.events.push({type: type, code: code});
    if (kelmo.wake) kelmo.wake();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    canvas.focus();
  }

  // Keys go to the player while the canvas has focus; the page does nothing with them but
  // for Tab (moving the focus) and the browser's shortcuts with Ctrl or Meta. F11 and
  // Alt+Enter switch full screen.
  canvas.addEventListener('keydown', (e) => {
    if (e.code === 'F11' || (e.code === 'Enter' && e.altKey)) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (e.code === 'Tab' || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    if (!e.repeat) queue(KeyDown, e.code);
  });
  canvas.addEventListener('keyup', (e) => {
    if (e.code !== 'Tab') e.preventDefault();
    queue(KeyUp, e.code);
  });
  canvas.addEventListener('blur', () => queue(FocusLost, ''));
  window.addEventListener('blur', () => queue(FocusLost, ''));
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) queue(FocusLost, '');
  });
  canvas.addEventListener('mousedown', (e) => {
    e.preventDefault();
    queue(MousePress, '');
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  document.getElementById('fullscreen').addEventListener('click', toggleFullScreen);
  restart.addEventListener('click', () => {
    if (kelmo.aborted) location.reload();
    else run();
  });

  // A file name as the world folder can hold it, or null.
  function fileName(name) {
    if (!name || name === '.' || name === '..' || name.length > 255 || /[\/\\\0]/.test(name)) return null;
    return name;
  }

  function persist() {
    return new Promise((resolve) => {
      Module.FS.syncfs(false, (error) => {
        if (error) setStatus('The world files could not be kept for the next visit.');
        resolve();
      });
    });
  }

  function writeWorld(name, data) {
    Module.FS.writeFile(worldFolder + '/' + name, data);
  }

  async function addWorldFiles(files) {
    await kelmo.worlds.add(files);
    canvas.focus();
  }

  picker.addEventListener('change', () => {
    const files = Array.from(picker.files);
    picker.value = '';
    if (kelmo.ready) addWorldFiles(files);
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    if (kelmo.ready && e.dataTransfer) addWorldFiles(Array.from(e.dataTransfer.files));
  });

  // The world named by ?world= (on this site only), played from a folder that is not kept:
  // the player keeps it among the worlds only when asked to. The path the player loads it
  // from, or '' when there is none.
  async function fetchStartWorld() {
    const wanted = new URLSearchParams(location.search).get('world');
    if (!wanted) return '';
    let url;
    try {
      url = new URL(wanted, location.href);
    } catch (e) {
      setStatus('Not a world address: ' + wanted);
      return '';
    }
    const name = fileName(decodeURIComponent(url.pathname.split('/').pop()));
    if (url.origin !== location.origin || !name) {
      setStatus('Only world files of this site can be opened: ' + wanted);
      return '';
    }
    let data;
    try {
      const response = await fetch(url, {credentials: 'same-origin'});
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      data = new Uint8Array(await response.arrayBuffer());
      if (data.length > maxWorldBytes) throw new Error('too large for a world');
    } catch (e) {
      setStatus('Could not fetch ' + wanted + ': ' + e.message);
      return '';
    }
    Module.FS.writeFile(visitFolder + '/' + name, data);
    const why = kelmo.worlds.check(data);
    if (why) {
      setStatus(wanted + ': ' + why + '.');
    } else if (!kelmo.worlds.listed(name)) {
      setStatus('Playing ' + name + ' from this site; the world list shows only files named .zzt, .sav or .brd.');
    } else {
      setStatus('Playing ' + name + ' from this site; it is not kept among your worlds.');
      keepButton.hidden = false;
      keepButton.onclick = async () => {
        keepButton.hidden = true;
        await kelmo.worlds.keep(name, data);
        setStatus('Kept ' + name + ': press W on the title screen to choose it again.');
        canvas.focus();
      };
    }
    return visitFolder + '/' + name;
  }

  // Runs the player: as it is, recording the session into kelmo.recordTo, or playing the
  // recording kelmo.replayFrom back (share.js sets those); kelmo.onEnded may take over
  // what follows the end.
  function run() {
    ended.hidden = true;
    kelmo.events.length = 0;
    kelmo.running = true;
    canvas.focus();
    const ran = kelmo.replayFrom
      ? Module.ccall('kelmo_web_replay', 'string', ['string', 'string'], [kelmo.replayFrom, kelmo.replayWorld || ''],
                     {async: true})
      : Module.ccall('kelmo_web_run', 'number', ['string', 'string'], [startWorld, kelmo.recordTo || ''],
                     {async: true});
    kelmo.finished = ran.then((result) => {
      kelmo.running = false;
      if (kelmo.onEnded && kelmo.onEnded(result)) return;
      endedText.textContent = 'The player has ended.';
      ended.hidden = false;
      restart.focus();
    });
  }
  kelmo.run = run;

  async function start() {
    const FS = Module.FS;
    FS.mkdir(worldFolder);
    FS.mount(FS.filesystems.IDBFS, {}, worldFolder);
    await new Promise((resolve) => {
      FS.syncfs(true, (error) => {
        if (error) setStatus('World files cannot be kept across visits in this browser.');
        resolve();
      });
    });
    writeWorld('demo.zzt', FS.readFile(appFolder + '/demo.zzt'));
    FS.mkdir(visitFolder);
    kelmo.worlds = window.KelmoWorlds({Module, folder: worldFolder, builtIn: 'demo.zzt', maxBytes: maxWorldBytes,
                                      fileName, persist, setStatus});
    kelmo.ready = true;
    setStatus('');
    startWorld = await fetchStartWorld();
    if (kelmo.beforeFirstRun) await kelmo.beforeFirstRun(startWorld);
    run();
  }

  window.Module = {
    kelmo: kelmo,
    onRuntimeInitialized: start,
    onAbort: () => {
      kelmo.running = false;
      kelmo.aborted = true;
      endedText.textContent = 'The player has stopped on an error.';
      ended.hidden = false;
    },
  };
})();
