// Worlds handed on as links: Share puts the whole file of the world on show into the
// address's fragment (#world=, gzip by the browser's CompressionStream, then base64url),
// which browsers never send to a server; opening such a link plays that world without
// keeping it (#edit=, made while editing, opens it in the editor). Download gives the
// file itself.
'use strict';
(function () {
  const kelmo = Module.kelmo;
  // The most a link holds: larger worlds are offered as a download instead.
  const maxPackedBytes = 32 * 1024;
  const maxLinkChars = Math.ceil(maxPackedBytes / 3) * 4;
  const visitFolder = KelmoConstants.visitFolder;
  const fallbackName = 'shared.zzt';

  function toBase64Url(bytes) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The bytes of base64url `text`, or null when it is not base64url.
  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (text.length % 4)) % 4));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  async function pack(data) {
    const stream = new Blob([data]).stream().pipeThrough(new CompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // What `packed` unpacks to, at most `limit` bytes: {bytes, whole} (whole: false when
  // the data ends early or fails its check), or {tooLarge: true}.
  async function unpack(packed, limit) {
    const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip')).getReader();
    const parts = [];
    let size = 0;
    let whole = true;
    try {
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        size += value.length;
        if (size > limit) {
          reader.cancel().catch(() => {});
          return {tooLarge: true};
        }
        parts.push(value);
      }
    } catch (e) {
      whole = false;
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return {bytes, whole};
  }

  // The link that holds `packed` (a world file named `name`) to be played, or with `edit`
  // to be edited, on this page's address.
  function linkTo(packed, name, edit) {
    const page = location.href.split('#')[0];
    return page + (edit ? '#edit=' : '#world=') + toBase64Url(packed) + '&name=' + encodeURIComponent(name);
  }

  // The world of link fragment `fragment` ('#world=...' or '#edit=...'): {name, data,
  // edit}, {refusal} (why not, in words), or null when the fragment names no world.
  async function readLink(fragment, worlds) {
    const fields = new URLSearchParams(fragment.replace(/^#/, ''));
    const edit = !fields.has('world');
    const text = edit ? fields.get('edit') : fields.get('world');
    if (text === null) return null;
    const asked = worlds.fileName(fields.get('name') || '');
    const name = asked && worlds.listed(asked) ? asked : fallbackName;
    if (text.length > maxLinkChars) return {refusal: 'the link is longer than any link of a world this page makes'};
    const packed = fromBase64Url(text);
    if (!packed) return {refusal: 'the link is damaged: it holds characters a link of a world never has'};
    const got = await unpack(packed, worlds.maxBytes);
    if (got.tooLarge) return {refusal: 'the world in the link is too large to be a world file'};
    const why = worlds.check(got.bytes);
    if (!got.whole) {
      return {refusal: 'the link is cut short or damaged (' + (why || 'its last bytes are missing') + ')'};
    }
    if (why) return {refusal: 'the world in the link (' + why + ')'};
    return {name, data: got.bytes, edit};
  }

  function download(name, data) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  {
    const canvas = document.getElementById('screen');
    const panel = document.getElementById('share-panel');
    const heading = document.getElementById('share-heading');
    const said = document.getElementById('share-text');
    const field = document.getElementById('share-link');
    const setStatus = (text) => kelmo.setStatus(text);

    // The world on show (or edited): {name, data}, or null when there is none.
    function worldOnShow() {
      const path = kelmo.editedWorld() || kelmo.worlds.onShow();
      if (!path) return null;
      try {
        return {name: path.split('/').pop(), data: Module.FS.readFile(path)};
      } catch (e) {
        return null;
      }
    }

    const noWorld = 'No world on show: choose one with W (World) on the title screen first.';

    async function share() {
      const world = worldOnShow();
      if (!world) return setStatus(noWorld);
      const packed = await pack(world.data);
      if (packed.length > maxPackedBytes) {
        panel.hidden = true;
        const {sizeText} = kelmo.worlds;
        setStatus('Not shared: ' + world.name + ' takes ' + sizeText(packed.length) + ' compressed, more than a ' +
                  'link can hold (' + sizeText(maxPackedBytes) + '). Download gives the file itself.');
        return;
      }
      const link = linkTo(packed, world.name, Boolean(kelmo.editedWorld && kelmo.editedWorld()));
      heading.textContent = 'A link to ' + world.name;
      field.value = link;
      const length = 'The link is ' + link.length.toLocaleString('en') + ' characters long and holds the whole ' +
                     'world; opening it ' + (link.includes('#edit=') ? 'opens the world in the editor.' :
                                                                         'plays the world.');
      said.textContent = length;
      panel.hidden = false;
      try {
        await navigator.clipboard.writeText(link);
        said.textContent = length + ' It is copied to the clipboard.';
      } catch (e) {
        said.textContent = length + ' Copy it from here.';
        field.focus();
        field.select();
      }
      setStatus('Made a link to ' + world.name + ' (' + link.length.toLocaleString('en') + ' characters).');
    }

    // The keys go back to the picture, unless the link waits in its field to be copied.
    document.getElementById('share').addEventListener('click', async () => {
      if (kelmo.ready) await share();
      if (document.activeElement !== field) canvas.focus();
    });
    document.getElementById('share-close').addEventListener('click', () => {
      panel.hidden = true;
      canvas.focus();
    });
    document.getElementById('download').addEventListener('click', () => {
      if (!kelmo.ready) return;
      const world = worldOnShow();
      if (!world) return setStatus(noWorld);
      download(world.name, world.data);
      setStatus('Downloaded ' + world.name + '.');
      canvas.focus();
    });
    // A link pasted into the address of the page on show changes only its fragment.
    window.addEventListener('hashchange', () => {
      if (/^#(world|edit)=|&(world|edit)=/.test(location.hash)) location.reload();
    });

    // The path the player opens the link's world from ('' when the address holds no
    // world, or a refused one), written where worlds are not kept; an #edit= link's
    // world is opened in the editor.
    kelmo.openLinkedWorld = async () => {
      const got = await readLink(location.hash, kelmo.worlds);
      if (!got) return '';
      if (got.refusal) {
        setStatus('Not played: ' + got.refusal + '.');
        return '';
      }
      const path = visitFolder + '/' + got.name;
      Module.FS.writeFile(path, got.data);
      kelmo.offerKeep(got.name, path, (got.edit ? 'Editing ' : 'Playing ') + got.name + ' from a link');
      if (got.edit) kelmo.editPath = path;
      return path;
    };
  }
})();
