// Makes the page an installed app's: its service worker keeps this build for use without
// a network. Registered once the page has loaded, so that it does not slow the start.
'use strict';
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service_worker.js').catch((e) => {
      document.getElementById('status').textContent = 'This page cannot be kept for use without a network: ' + e.message;
    });
  });
}
