// The page's world files: each is checked by the player's own loader before it is kept,
// a refusal is told in words with the loader's result code, and the Worlds panel lists
// what is kept, with the space each file takes, a button that plays it and one that
// removes it (which Undo takes back for a while).
'use strict';
window.KelmoWorlds = function (options) {
  const {Module, folder, builtIn, maxBytes, fileName, persist, setStatus} = options;
  const panel = document.getElementById('worlds-panel');
  const list = document.getElementById('worlds-list');
  const total = document.getElementById('worlds-total');

  // The extensions as a sentence lists them: ".a, .b or .c".
  const extensionsText = KelmoConstants.worldExtensions.slice(0, -1).join(', ') + ' or ' +
                         KelmoConstants.worldExtensions[KelmoConstants.worldExtensions.length - 1];

  function plural(n, word) {
    return n + ' ' + word + (n === 1 ? '' : 's');
  }

  function sizeText(bytes) {
    if (bytes < 1024) return plural(bytes, 'byte');
    if (bytes < 1024 * 1024) return (bytes / 1024).toFixed(1) + ' KB';
    return (bytes / 1024 / 1024).toFixed(1) + ' MB';
  }

  // Calls the player's `exported` with `text` as a C string. Not through ccall, which
  // waits for the player's pending sleep to end and then takes over its result.
  function callWithText(exported, text) {
    const bytes = new TextEncoder().encode(text + '\0');
    const at = Module._malloc(bytes.length);
    if (!at) throw new Error('out of memory');
    try {
      Module.HEAPU8.set(bytes, at);
      return exported(at);
    } finally {
      Module._free(at);
    }
  }

  function listed(name) {
    return callWithText(Module._kelmo_web_listed_name, name) === 1;
  }

  // Null when the player loads these bytes, else the words of its loader that say why not
  // (the running player's world is left as it is).
  function check(data) {
    const at = data.length > maxBytes ? 0 : Module._malloc(Math.max(1, data.length));
    try {
      if (at) Module.HEAPU8.set(data, at);
      return textAt(Module._kelmo_web_world_refusal(at, data.length)) || null;
    } finally {
      if (at) Module._free(at);
    }
  }

  // The C string the player keeps at `at`.
  function textAt(at) {
    return new TextDecoder().decode(Module.HEAPU8.subarray(at, Module.HEAPU8.indexOf(0, at)));
  }

  // The path of the file the world on show was loaded from; '' when no world is loaded.
  function onShow() {
    return textAt(Module._kelmo_web_world_path());
  }

  async function keep(name, data) {
    Module.FS.writeFile(folder + '/' + name, data);
    await persist();
    render();
  }

  // Checks and keeps the files the player gave; says what was added and what was not, and why.
  async function add(files) {
    const added = [];
    const refused = [];
    for (const file of files) {
      const name = fileName(file.name);
      if (!name) {
        refused.push(file.name + ' (not a name a file can have here)');
        continue;
      }
      if (!listed(name)) {
        refused.push(name + ' (the world list shows only files named ' + extensionsText + ')');
        continue;
      }
      try {
        // A file larger than any world is refused unread.
        const data = file.size > maxBytes ? {length: file.size} : new Uint8Array(await file.arrayBuffer());
        const why = check(data);
        if (why) {
          refused.push(name + ' (' + why + ')');
          continue;
        }
        Module.FS.writeFile(folder + '/' + name, data);
        added.push(name);
      } catch (e) {
        refused.push(name + ' (it could not be read)');
      }
    }
    if (added.length) await persist();
    render();
    const parts = [];
    if (added.length) parts.push('Added ' + added.join(', ') + ': choose them with W (World) on the title screen.');
    if (refused.length) parts.push('Not added: ' + refused.join('; ') + '.');
    setStatus(parts.join(' '));
  }

  function stored() {
    const FS = Module.FS;
    const files = [];
    for (const name of FS.readdir(folder)) {
      const stat = FS.stat(folder + '/' + name);
      if (!FS.isDir(stat.mode)) files.push({name, bytes: stat.size});
    }
    return files.sort((a, b) => (a.name.toLowerCase() < b.name.toLowerCase() ? -1 : 1));
  }

  // Worlds removed lately, by name, with their bytes, for Undo: each is forgotten after a
  // while, and the panel shows an Undo in its place until then.
  const undoMs = 15000;
  const removed = new Map();

  async function remove(name) {
    let data;
    try {
      data = Module.FS.readFile(folder + '/' + name);
      Module.FS.unlink(folder + '/' + name);
    } catch (e) {
      setStatus('Could not remove ' + name + '.');
      return;
    }
    removed.set(name, {data, timer: setTimeout(() => {
      removed.delete(name);
      render();
    }, undoMs)});
    await persist();
    render();
    // The button pressed is gone with its row: the keys go back to the picture.
    document.getElementById('screen').focus();
    setStatus('Removed ' + name + '.');
  }

  async function undoRemove(name) {
    const gone = removed.get(name);
    if (!gone) return;
    clearTimeout(gone.timer);
    removed.delete(name);
    await keep(name, gone.data);
    document.getElementById('screen').focus();
    setStatus('Brought back ' + name + '.');
  }

  function controlButton(text, label, act) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'control';
    button.textContent = text;
    button.setAttribute('aria-label', label);
    button.addEventListener('click', act);
    return button;
  }

  function span(className, text) {
    const part = document.createElement('span');
    part.className = className;
    part.textContent = text;
    return part;
  }

  function render() {
    const files = stored();
    const rows = files.map((file) => {
      const row = document.createElement('li');
      row.append(span('world-name', file.name), span('world-size', sizeText(file.bytes)));
      row.append(controlButton('Play', 'Play ' + file.name, () => {
        panel.hidden = true;
        Module.kelmo.playWorld(folder + '/' + file.name, file.name);
      }));
      if (file.name === builtIn) row.append(span('world-note', 'comes with the page'));
      else row.append(controlButton('Remove', 'Remove ' + file.name, () => remove(file.name)));
      return row;
    });
    for (const name of removed.keys()) {
      if (files.some((file) => file.name === name)) continue;
      const row = document.createElement('li');
      row.append(span('world-name world-removed', name + ' (removed)'),
                 controlButton('Undo', 'Bring back ' + name, () => undoRemove(name)));
      rows.push(row);
    }
    list.replaceChildren(...rows);
    const bytes = files.reduce((n, file) => n + file.bytes, 0);
    total.textContent = plural(files.length, 'file') + ', ' + sizeText(bytes) + ' kept in this browser';
  }

  document.getElementById('worlds').addEventListener('click', () => {
    render();
    panel.hidden = !panel.hidden;
  });
  document.getElementById('worlds-close').addEventListener('click', () => {
    panel.hidden = true;
    document.getElementById('screen').focus();
  });

  return {add, check, keep, listed, onShow, persist, render, callWithText, textAt, fileName, maxBytes, sizeText,
          extensionsText};
};
