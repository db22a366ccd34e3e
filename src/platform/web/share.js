// Sharing what was played: a session recorded in the format of kelmo --record and saved
// as a file, a recording played back (?replay=PATH of this site, or dropped on the page),
// the picture on show saved as a PNG (Print Screen too) and the last seconds of play as
// an animated GIF, written by the player's own GIF writer.
'use strict';
(function () {
  const kelmo = Module.kelmo;
  const folder = '/recordings';
  const sessionPath = folder + '/session.txt';
  const replayPath = folder + '/replay.txt';
  const gifPath = folder + '/recent.gif';
  const recordingHeader = '# A Kelmo session';
  const canvas = document.getElementById('screen');
  const record = document.getElementById('record');
  const status = document.getElementById('status');

  function setStatus(text) {
    status.textContent = text;
  }

  function stamp() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-${two(d.getHours())}${two(d.getMinutes())}` +
           two(d.getSeconds());
  }

  function download(name, data, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], {type}));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // `lostBecause`: why the player could not write the recording whole ('' when it did),
  // which then is not kept at all.
  function saveRecording(lostBecause) {
    if (lostBecause) {
      setStatus('The recording could not be written: ' + lostBecause + '. Nothing was saved.');
      return;
    }
    let data;
    try {
      data = Module.FS.readFile(sessionPath);
      Module.FS.unlink(sessionPath);
    } catch (e) {
      setStatus('The recording could not be read back.');
      return;
    }
    const name = 'kelmo-' + stamp() + '.txt';
    download(name, data, 'text/plain');
    setStatus('Saved the recording ' + name +
              ': kelmo --replay ' + name + ' WORLD plays it back, and so does this page when it is dropped here.');
  }

  kelmo.endedListeners.push((result) => {
    if (kelmo.recordTo) {
      kelmo.recordTo = '';
      record.textContent = 'Record';
      saveRecording(result);
    }
    if (kelmo.replayFrom) {
      kelmo.replayFrom = '';
      if (result) {
        // Refused before it started: the player starts as it would have.
        setStatus('Not a recording the player can play: ' + result + '.');
        setTimeout(kelmo.run, 0);
        return true;
      }
      if (!kelmo.restarting) setStatus('The replay has ended.');
    }
    return kelmo.restarting;
  });

  // Recording starts the world anew: a game in progress is ended only once the player says so.
  record.addEventListener('click', async () => {
    if (kelmo.recordTo) {
      kelmo.restartWith(() => {});
    } else if (kelmo.ready && await kelmo.askBeforeEndingAGame('Recording starts the world anew: the game in progress ends.',
                                                              'Record from the start')) {
      kelmo.restartWith(() => {
        kelmo.recordTo = sessionPath;
        record.textContent = 'Stop and save recording';
        setStatus('Recording: the session is saved as a file when you stop.');
      });
    }
    canvas.focus();
  });

  // The world a recording names (# world: PATH): that file when the page has it (a
  // recording made here), else the kept world of that file name; '' when there is none.
  function recordedWorld(text) {
    const named = /^# world: (.*)$/m.exec(text);
    if (!named) return '';
    for (const path of [named[1], '/worlds/' + named[1].split('/').pop()]) {
      try {
        if (Module.FS.isFile(Module.FS.stat(path).mode)) return path;
      } catch (e) {
        // Not there: the next place, or none.
      }
    }
    return '';
  }

  function replay(data, label, world) {
    Module.FS.writeFile(replayPath, data);
    const text = new TextDecoder().decode(data.subarray(0, 4096));
    return kelmo.restartWith(() => {
      kelmo.replayFrom = replayPath;
      kelmo.replayWorld = world || recordedWorld(text);
      setStatus('Playing back ' + label + (kelmo.replayWorld ? ' on ' + kelmo.replayWorld.split('/').pop() : '') +
                ': Escape ends it.');
    });
  }

  // A recording dropped on the page plays back; world files dropped with it are added.
  window.addEventListener('drop', async (e) => {
    if (!kelmo.ready || !e.dataTransfer) return;
    const files = Array.from(e.dataTransfer.files);
    const heads = await Promise.all(files.map((f) => f.slice(0, recordingHeader.length).text()));
    const found = files.findIndex((f, i) => heads[i] === recordingHeader);
    if (found < 0) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    const rest = files.filter((f, i) => i !== found);
    if (rest.length) await kelmo.worlds.add(rest);
    if (files[found].size > 64 * 1024 * 1024) {
      setStatus('Not played: ' + files[found].name + ' is too large for a recording.');
      return;
    }
    await replay(new Uint8Array(await files[found].arrayBuffer()), files[found].name);
  }, true);

  // ?replay=PATH (of this site) plays that recording back instead of starting the player,
  // on the ?world= file when one is given.
  kelmo.beforeFirstRun = async (startWorld) => {
    Module.FS.mkdir(folder);
    const wanted = new URLSearchParams(location.search).get('replay');
    if (!wanted) return;
    let url;
    try {
      url = new URL(wanted, location.href);
    } catch (e) {
      setStatus('Not a recording address: ' + wanted);
      return;
    }
    if (url.origin !== location.origin) {
      setStatus('Only recordings of this site can be played: ' + wanted);
      return;
    }
    try {
      const response = await fetch(url, {credentials: 'same-origin'});
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      const data = new Uint8Array(await response.arrayBuffer());
      Module.FS.writeFile(replayPath, data);
      kelmo.replayFrom = replayPath;
      kelmo.replayWorld = startWorld || recordedWorld(new TextDecoder().decode(data.subarray(0, 4096)));
      setStatus('Playing back ' + wanted + ': Escape ends it.');
    } catch (e) {
      setStatus('Could not fetch ' + wanted + ': ' + e.message);
    }
  };

  function savePicture() {
    canvas.toBlob((png) => {
      const name = 'kelmo-' + stamp() + '.png';
      download(name, png, 'image/png');
      setStatus('Saved the picture ' + name + '.');
    }, 'image/png');
  }

  // The player's kelmo_web_save_gif: '' when the GIF was written, else why not.
  function writeGif(path) {
    const error = kelmo.worlds.callWithText(Module._kelmo_web_save_gif, path);
    return new TextDecoder().decode(Module.HEAPU8.subarray(error, Module.HEAPU8.indexOf(0, error)));
  }

  function saveGif() {
    const error = writeGif(gifPath);
    if (error) {
      setStatus('No GIF: ' + error + '.');
      return;
    }
    const data = Module.FS.readFile(gifPath);
    Module.FS.unlink(gifPath);
    const name = 'kelmo-' + stamp() + '.gif';
    download(name, data, 'image/gif');
    setStatus('Saved the last seconds of play as ' + name + '.');
  }

  // Print Screen saves the picture, as in the window; the player never sees the key.
  window.addEventListener('keydown', (e) => {
    if (e.code !== 'PrintScreen' || document.activeElement !== canvas) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) savePicture();
  }, true);
  window.addEventListener('keyup', (e) => {
    if (e.code === 'PrintScreen') e.stopImmediatePropagation();
  }, true);
  document.getElementById('save-png').addEventListener('click', () => {
    savePicture();
    canvas.focus();
  });
  document.getElementById('save-gif').addEventListener('click', () => {
    if (kelmo.ready) saveGif();
    canvas.focus();
  });
})();
