// The browser backend's calls into the page. The page (page.js) keeps its events in
// Module.kelmo.events and wakes a waiting yield through Module.kelmo.wake.
mergeInto(LibraryManager.library, {
  kelmo_web_next_event: function (code, capacity, pointer) {
    var event = Module['kelmo'].events.shift();
    if (!event) return 0;
    stringToUTF8(event.code || '', code, capacity);
    // A pointer event's numbers, in the order of WebPointerField (web_bridge.h).
    if (event.pointer) {
      for (var i = 0; i < event.pointer.length; i++) HEAPF64[(pointer >> 3) + i] = event.pointer[i];
    }
    return event.type;
  },

  kelmo_web_wait: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      var page = Module['kelmo'];
      var timer = 0;
      var resume = function () {
        clearTimeout(timer);
        if (page.wake === resume) page.wake = null;
        wakeUp();
      };
      timer = setTimeout(resume, ms);
      if (ms > 0) page.wake = resume;
    });
  },

  kelmo_web_put: function (rgba, width, height, top, bottom) {
    var page = Module['kelmo'];
    var canvas = page.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (!page.context) page.context = canvas.getContext('2d', {alpha: false});
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    page.context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, top, width, bottom - top);
  },

  kelmo_web_now: function () {
    return performance.now();
  },

  kelmo_web_screen: function (state) {
    var page = Module['kelmo'];
    page.screen = state;
    for (var i = 0; i < page.screenListeners.length; i++) page.screenListeners[i](state);
  },

  kelmo_web_editing: function (on) {
    var page = Module['kelmo'];
    page.editing = on !== 0;
    for (var i = 0; i < page.editingListeners.length; i++) page.editingListeners[i](page.editing);
  },

  // The page's files are kept in the browser's memory: one the browser cannot let grow is
  // full, as a disk would be, so its writer fails with "No space left on device" (and says
  // so) instead of the player stopping on an uncaught error.
  $kelmoFilesFillUp__deps: ['$FS'],
  $kelmoFilesFillUp__postset: 'kelmoFilesFillUp();',
  $kelmoFilesFillUp: function () {
    var write = FS.write;
    FS.write = function () {
      try {
        return write.apply(FS, arguments);
      } catch (e) {
        if (e instanceof RangeError) throw new FS.ErrnoError({{{ cDefine('ENOSPC') }}});
        throw e;
      }
    };
  },

  kelmo_web_seconds_since_midnight__deps: ['$kelmoFilesFillUp'],
  kelmo_web_seconds_since_midnight: function () {
    var d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
  },
});
