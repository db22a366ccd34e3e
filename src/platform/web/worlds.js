// The page's world files: each is checked by the player's own loader before it is kept,
// a refusal is told in words with the loader's result code, and the Worlds panel lists
// what is kept, with the space each file takes and a button that removes it.
'use strict';
window.KelmoWorlds = function (options) {
  const {Module, folder, builtIn, maxBytes, fileName, persist, setStatus} = options;
  const panel = document.getElementById('worlds-panel');
  const list = document.getElementById('worlds-list');
  const total = document.getElementById('worlds-total');

  const result = KelmoConstants.loadResults;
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

  // The loader's result code for the bytes, the running player's world left as it is.
  function loaderCode(data) {
    const at = Module._malloc(Math.max(1, data.length));
    if (!at) return result.noMemory;
    try {
      Module.HEAPU8.set(data, at);
      return Module._kelmo_web_check_world(at, data.length);
    } finally {
      Module._free(at);
    }
  }

  // Why the loader refuses a file of `size` bytes with result `code`.
  function refusal(code, size) {
    switch (code) {
      case result.readFailed:
        return 'not a world file: it ends after ' + plural(size, 'byte') +
               ', inside its boards, or a board is damaged (code ' + code + ')';
      case result.notWorld:
        return 'not a world file: it does not begin as one (code ' + code + ')';
      case result.badHeader:
        return size < KelmoConstants.headerBytes
                   ? 'not a world file: it ends after ' + plural(size, 'byte') + ', inside the header (code ' + code + ')'
                   : 'not a world file: its header is damaged (code ' + code + ')';
      case result.noMemory:
        return 'too large for the memory the page has (code ' + code + ')';
      default:
        return 'the player refuses it (code ' + code + ')';
    }
  }

  // Null when the player loads these bytes, else the words that say why not.
  function check(data) {
    if (data.length > maxBytes) return 'too large to be a world file (' + sizeText(data.length) + ')';
    const code = loaderCode(data);
    return code === result.ok ? null : refusal(code, data.length);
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
      if (file.size > maxBytes) {
        refused.push(name + ' (too large to be a world file)');
        continue;
      }
      try {
        const data = new Uint8Array(await file.arrayBuffer());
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

  async function remove(name) {
    try {
      Module.FS.unlink(folder + '/' + name);
    } catch (e) {
      setStatus('Could not remove ' + name + '.');
      return;
    }
    await persist();
    render();
    setStatus('Removed ' + name + '.');
  }

  function render() {
    const files = stored();
    list.replaceChildren(...files.map((file) => {
      const row = document.createElement('li');
      const name = document.createElement('span');
      name.className = 'world-name';
      name.textContent = file.name;
      const size = document.createElement('span');
      size.className = 'world-size';
      size.textContent = sizeText(file.bytes);
      row.append(name, size);
      if (file.name === builtIn) {
        const note = document.createElement('span');
        note.className = 'world-note';
        note.textContent = 'comes with the page';
        row.append(note);
      } else {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'control';
        button.textContent = 'Remove';
        button.setAttribute('aria-label', 'Remove ' + file.name);
        button.addEventListener('click', () => remove(file.name));
        row.append(button);
      }
      return row;
    }));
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
