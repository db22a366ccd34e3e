// The page around the player: the canvas's keys and mouse, the focus, world files from
// the picker, from drops and from ?world=, keeping them across visits, full screen, and
// starting the player again after it has ended.
'use strict';
(function () {
  const {worldFolder, visitFolder, appFolder} = KelmoConstants;
  const builtInWorld = 'demo.zzt';
  // No world file is larger; refusing larger files keeps the page's memory in bounds.
  const maxWorldBytes = KelmoConstants.maxWorldBytes;
  // The page's events as the backend reads them (web_bridge.h).
  const {keyDown: KeyDown, keyUp: KeyUp, keyRepeat: KeyRepeat, focusLost: FocusLost, mousePress: MousePress,
         close: Close} = KelmoConstants.events;

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const statusLine = document.getElementById('status');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const restart = document.getElementById('restart');
  const picker = document.getElementById('open');
  const keepButton = document.getElementById('keep');

  // `screen` is the application's state on show, told by the player to `screenListeners`.
  // `editing` is whether the editor reads the pointer, told to `editingListeners`.
  // `startWorld` is the world the player starts on ('' none); `editPath` the world the
  // board editor opens instead ('' a new one, null: the player runs).
  const kelmo = {events: [], wake: null, canvas: canvas, running: false, aborted: false, screen: 0,
                 screenListeners: [], editing: false, editingListeners: [], endedListeners: [], startWorld: '',
                 editPath: null};

  function setStatus(text) {
    statusLine.textContent = text;
  }
  kelmo.setStatus = setStatus;

  function queue(type, code) {
    if (!kelmo.running) return;
    kelmo.events.push({type: type, code: code});
    if (kelmo.wake) kelmo.wake();
  }

  // Full screen shows the picture alone, or the whole page while the touch controls show.
  function toggleFullScreen() {
    const whole = document.body.classList.contains('touch') ? document.documentElement : stage;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (whole.requestFullscreen) whole.requestFullscreen().catch(() => {});
    canvas.focus();
  }

  // The keys the player reads go to it while the canvas has focus, but for the browser's
  // shortcuts with Ctrl, Meta or Alt; the page leaves it every other key (Tab moves the
  // focus). F11 and Alt+Enter switch full screen. Which key of the player a key is:
  // key_mapping.js.
  const held = kelmoHeldKeys((down, code) => queue(down ? KeyDown : KeyUp, code));
  kelmo.hold = held.hold;
  const keyboardNames = new Map();  // the key name each held key of the keyboard gave
  const playerKeys = new Set(Object.values(KelmoConstants.keys));
  canvas.addEventListener('keydown', (e) => {
    if (e.code === 'F11' || (e.code === KelmoConstants.keys.Enter && e.altKey)) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    // While the editor runs, its own rule (page_editor.js) says which keys it takes; the
    // player takes only the keys it reads. The browser keeps every other one (F5).
    const name = KelmoKeyMapping.nameOf(e);
    if (kelmo.editing ? !kelmo.editorTakes(e, name) : e.ctrlKey || e.metaKey || e.altKey || !playerKeys.has(name)) {
      return;
    }
    e.preventDefault();
    // The keyboard's repeat of a key held is a press again for the editor, as in the
    // window; the player reads which keys are held, and takes no repeat.
    const heldAs = keyboardNames.get(e.code);
    if (heldAs || e.repeat) {
      if (heldAs && e.repeat && kelmo.editing) {
        kelmo.pressTyping(e, () => {
          queue(KeyRepeat, heldAs);
          return true;
        });
      }
      return;
    }
    keyboardNames.set(e.code, name);
    const press = () => held.hold('key ' + e.code, name, true);
    // The editor also hears what the key typed (page_editor.js).
    if (kelmo.editing) kelmo.pressTyping(e, press);
    else press();
  });
  canvas.addEventListener('keyup', (e) => {
    const name = keyboardNames.get(e.code);
    if (!name) return;
    e.preventDefault();
    keyboardNames.delete(e.code);
    held.hold('key ' + e.code, name, false);
  });
  function focusLost() {
    keyboardNames.clear();
    held.forget();
    queue(FocusLost, '');
  }
  canvas.addEventListener('blur', focusLost);
  window.addEventListener('blur', focusLost);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) focusLost();
  });
  // A mouse click on the picture ends the player; a touch or a pen on it never does.
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'mouse') return;
    e.preventDefault();
    queue(MousePress, '');
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // Focus comes back to the picture from wherever no control of the page is in use: a
  // click on the margin or the bar, and the file picker once it is opened (chosen from or
  // cancelled alike).
  document.addEventListener('mousedown', (e) => {
    if (e.target === canvas || e.target.closest('button, input, label, select, textarea, a, [tabindex]')) return;
    e.preventDefault();
    canvas.focus();
  });
  picker.addEventListener('click', () => setTimeout(() => canvas.focus(), 0));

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

  // The world the player starts with, as the path it loads it from: the demo, or the world
  // named by ?world= (on this site only), played from a folder that is not kept (the
  // player keeps it among the worlds only when asked to); none ('') for an empty ?world=.
  async function fetchStartWorld() {
    const query = new URLSearchParams(location.search);
    if (!query.has('world')) return worldFolder + '/' + builtInWorld;  // the demo
    const wanted = query.get('world');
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
      if (data.length > maxWorldBytes) throw new Error(kelmo.worlds.check(data));
    } catch (e) {
      setStatus('Could not fetch ' + wanted + ': ' + e.message);
      return '';
    }
    Module.FS.writeFile(visitFolder + '/' + name, data);
    const why = kelmo.worlds.check(data);
    if (why) {
      setStatus(wanted + ': ' + why + '.');
    } else if (!kelmo.worlds.listed(name)) {
      setStatus('Playing ' + name + ' from this site; the world list shows only files named ' +
                kelmo.worlds.extensionsText + '.');
    } else {
      offerKeep(name, visitFolder + '/' + name, 'Playing ' + name + ' from this site');
    }
    return visitFolder + '/' + name;
  }

  // Says what plays (`playing`) and that it is not kept, and offers Keep this world, which
  // keeps the file at `path` as it is then.
  function offerKeep(name, path, playing) {
    setStatus(playing + '; it is not kept among your worlds.');
    keepButton.hidden = false;
    keepButton.onclick = async () => {
      keepButton.hidden = true;
      await kelmo.worlds.keep(name, Module.FS.readFile(path));
      setStatus('Kept ' + name + ': choose it again with W (World) on the title screen.');
      canvas.focus();
    };
  }
  kelmo.offerKeep = offerKeep;

  // Runs the player: as it is, recording the session into kelmo.recordTo, playing the
  // recording kelmo.replayFrom back (share.js sets those), or the board editor on
  // kelmo.editPath (page_editor.js). Each of kelmo.endedListeners hears of the end; one
  // that returns true takes over what follows it.
  function run() {
    ended.hidden = true;
    kelmo.events.length = 0;
    keyboardNames.clear();
    held.forget();
    kelmo.running = true;
    canvas.focus();
    const ran = kelmo.editPath !== null
      ? Module.ccall('kelmo_web_edit', 'string', ['string'], [kelmo.editPath], {async: true})
      : kelmo.replayFrom
      ? Module.ccall('kelmo_web_replay', 'string', ['string', 'string'], [kelmo.replayFrom, kelmo.replayWorld || ''],
                     {async: true})
      : Module.ccall('kelmo_web_run', 'string', ['string', 'string'], [kelmo.startWorld, kelmo.recordTo || ''],
                     {async: true});
    kelmo.finished = ran.then((result) => {
      kelmo.running = false;
      if (kelmo.endedListeners.map((ended) => ended(result)).includes(true)) return;
      endedText.textContent = 'The player has ended.';
      ended.hidden = false;
      restart.focus();
    });
  }
  kelmo.run = run;

  // Ends the running player, as closing its window does, and runs it again set up anew.
  kelmo.restartWith = async (setUp) => {
    if (kelmo.running) {
      kelmo.restarting = true;
      queue(Close, '');
      await kelmo.finished;
      kelmo.restarting = false;
    }
    setUp();
    run();
  };

  // Starts the player anew on the world at `path` (asked first during a game).
  kelmo.playWorld = async (path, name) => {
    if (!await kelmo.askBeforeEndingAGame('Playing ' + name + ' ends the game in progress.', 'Play ' + name)) return;
    await kelmo.restartWith(() => {
      kelmo.startWorld = path;
      keepButton.hidden = true;
    });
    setStatus(name + ' is loaded: P plays it.');
  };

  async function start() {
    const FS = Module.FS;
    FS.mkdir(worldFolder);
    FS.mount(FS.filesystems.IDBFS, {}, worldFolder);
    FS.mkdir(visitFolder);
    FS.mount(FS.filesystems.IDBFS, {}, visitFolder);
    await new Promise((resolve) => {
      FS.syncfs(true, (error) => {
        if (error) setStatus('World files cannot be kept across visits in this browser.');
        resolve();
      });
    });
    writeWorld(builtInWorld, FS.readFile(appFolder + '/' + builtInWorld));
    // Of the worlds played without being kept, the browser keeps only the editor's recovery
    // files (page_editor.js), for the next visit to edit the same world.
    for (const name of FS.readdir(visitFolder)) {
      const path = visitFolder + '/' + name;
      if (FS.isFile(FS.stat(path).mode) && !name.endsWith('.recovery')) FS.unlink(path);
    }
    kelmo.worlds = window.KelmoWorlds({Module, folder: worldFolder, builtIn: builtInWorld, maxBytes: maxWorldBytes,
                                      fileName, persist, setStatus});
    kelmo.ready = true;
    setStatus('');
    // A world in the address's fragment (world_link.js) plays instead of a ?world= file.
    kelmo.startWorld = (await kelmo.openLinkedWorld()) ||
                       (/(world|edit)=/.test(location.hash) ? '' : await fetchStartWorld());
    kelmo.resumeEditing();
    // ?replay= plays on the world the address names, else on the one the recording names.
    const demoStart = worldFolder + '/' + builtInWorld;
    if (kelmo.beforeFirstRun) await kelmo.beforeFirstRun(kelmo.startWorld === demoStart ? '' : kelmo.startWorld);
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
