// The page side of engine/platform/PlatformWeb.cpp, linked in front of the game's JavaScript (--pre-js).
// - The data directory (preferences, analytics, the log) is an IndexedDB-backed folder, read before the game
//   starts and written back after each preferences flush and when the page is hidden or closed. The browser
//   is asked to keep it (navigator.storage.persist). A copy that fails opens the database again and is tried
//   again a little later (a connection the browser closed, when site data is cleared or evicted, fails every
//   later copy); the player hears of it only when it keeps failing. Without IndexedDB (some private modes)
//   the game runs on a folder in memory and says that its progress will not be kept.
// - Browsers start audio suspended until the user interacts; it is resumed from the first tap or key (a
//   touchstart alone does not count as one) and suspended at once when the page is hidden; the game's pause
//   resumes it when the game goes on.
// - Text fields type through a hidden <input>, which raises the phone's keyboard when it has the focus.

(function () {
  'use strict';
  var dataRoot = '/persistent';
  var dataDir = dataRoot + '/herdhop';

  Module.arguments = (Module.arguments || []).concat(['--data-dir', dataDir]);
  Module.preRun = [].concat(Module.preRun || []);
  // What the page shows the player (index.html's notice); the console has it too.
  function notice(text) {
    console.warn('Herd Hop: ' + text);
    if (typeof window !== 'undefined' && window.herdNotice) window.herdNotice(text);
  }

  function indexedDbAvailable() {
    try {
      return typeof indexedDB !== 'undefined' && indexedDB !== null && typeof indexedDB.open === 'function';
    } catch (e) {
      return false;  // a browser that forbids storage may throw on the mere look
    }
  }

  // The folder lives in memory only (no IndexedDB, or it could not be read): nothing is copied anywhere.
  var inMemory = false;
  function runInMemory(why) {
    inMemory = true;
    Module.herdStorage = 'memory';
    console.warn('Herd Hop: ' + why);
    notice('This browser keeps no saved data here: your progress lasts until the page closes.');
  }

  // IDBFS keeps its open connection for good; a closed one is dropped so that the next copy opens anew.
  function forgetConnection() {
    var db = IDBFS.dbs[dataRoot];
    if (!db) return;
    delete IDBFS.dbs[dataRoot];
    try { db.close(); } catch (e) { /* already closed */ }
  }
  function watchConnection() {
    var db = IDBFS.dbs[dataRoot];
    if (!db || db.herdWatched) return;
    db.herdWatched = true;
    // Another tab deleting the database, or the browser clearing site data, ends this connection.
    db.onversionchange = function () { forgetConnection(); };
    db.onclose = function () { if (IDBFS.dbs[dataRoot] === db) delete IDBFS.dbs[dataRoot]; };
  }

  function askToKeepStorage() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted()
      .then(function (kept) { return kept || navigator.storage.persist(); })
      .then(function (kept) { Module.herdStoragePersistent = kept; })
      .catch(function () { Module.herdStoragePersistent = false; });
  }

  Module.preRun.push(function () {
    // The assets are packed into the download at /assets.
    ENV.HERDHOP_ASSETS = '/assets';
    FS.mkdir(dataRoot);
    Module.herdStorage = 'indexeddb';
    if (!indexedDbAvailable()) {
      runInMemory('no IndexedDB in this browser; the data directory is kept in memory');
      FS.mkdir(dataDir);
      return;
    }
    FS.mount(IDBFS, {}, dataRoot);
    askToKeepStorage();
    addRunDependency('herd-data');
    var tries = 0;
    (function read() {
      FS.syncfs(true, function (err) {
        if (err && ++tries < 2) {
          forgetConnection();
          setTimeout(read, 200);
          return;
        }
        if (err) runInMemory('the stored data could not be read (' + err + '); starting afresh in memory');
        else watchConnection();
        try { FS.mkdir(dataDir); } catch (e) { /* already there */ }
        removeRunDependency('herd-data');
      });
    })();
  });

  // One copy to IndexedDB at a time; a request during one runs once it is done. A copy that fails is tried
  // again after 0.5, 1, 2 ... (at most 30) seconds with a fresh connection; the third failure in a row tells
  // the player, and the next copy that works says so.
  var persisting = false;
  var persistAgain = false;
  var failures = 0;
  var retry = null;
  Module.herdPersist = function () {
    if (inMemory) return;
    if (persisting) { persistAgain = true; return; }
    if (retry) { clearTimeout(retry); retry = null; }
    persisting = true;
    persistAgain = false;
    FS.syncfs(false, function (err) {
      persisting = false;
      if (err) {
        failures++;
        Module.herdSaveFailures = failures;
        console.warn('Herd Hop: the data could not be stored (' + err + '); trying again');
        forgetConnection();
        if (failures === 3) notice('Your progress could not be saved. Herd Hop keeps trying.');
        retry = setTimeout(function () { retry = null; Module.herdPersist(); },
                           Math.min(30000, 500 * Math.pow(2, failures - 1)));
        return;
      }
      watchConnection();
      if (failures >= 3) notice('Your progress is saved again.');
      failures = 0;
      Module.herdSaveFailures = 0;
      if (persistAgain) Module.herdPersist();
    });
  };

  // Buzzes only after the player's first tap: browsers refuse it before (and say so in the console).
  Module.herdVibrate = function (pattern) {
    if (!navigator.vibrate) return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try { navigator.vibrate(pattern); } catch (e) { /* a browser that refuses says nothing */ }
  };

  // The screen's safe area (a notch, rounded corners, a home indicator: env(safe-area-inset-*), which the
  // page's viewport-fit=cover makes non-zero on such phones), told to the game whenever it may change.
  var safeProbe = null;
  function tellSafeArea() {
    if (!Module._herd_web_safe_area || !runtimeInitialized) return;
    if (!safeProbe) {
      safeProbe = document.createElement('div');
      safeProbe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
        'env(safe-area-inset-left,0px);';
      document.body.appendChild(safeProbe);
    }
    var style = getComputedStyle(safeProbe);
    Module._herd_web_safe_area(parseFloat(style.paddingTop) || 0, parseFloat(style.paddingRight) || 0,
                               parseFloat(style.paddingBottom) || 0, parseFloat(style.paddingLeft) || 0);
  }
  window.addEventListener('resize', tellSafeArea);
  window.addEventListener('orientationchange', tellSafeArea);

  // The first frame the game drew: the page's loading is over (the page measures it).
  Module.herdFirstFrame = function () {
    Module.herdFirstFrameAt = performance.now();
    tellSafeArea();
    if (Module.onFirstFrame) Module.onFirstFrame();
  };

  Module.herdInspect = function (request) {
    var size = lengthBytesUTF8(request) + 1;
    var ptr = _malloc(size);
    stringToUTF8(request, ptr, size);
    var answer = UTF8ToString(Module._herd_web_inspect(ptr));
    _free(ptr);
    return answer;
  };

  function audioContexts() {
    if (typeof AL === 'undefined' || !AL.contexts) return [];
    return Object.keys(AL.contexts).map(function (id) { return AL.contexts[id].audioCtx; });
  }

  // The first tap or key that the browser counts as the player's starts the audio; the listeners go once it
  // runs. Later the game pauses and resumes its own audio (it is paused while the game is).
  var unlockEvents = ['touchend', 'pointerup', 'click', 'keydown'];
  function unlockAudio() {
    if (document.visibilityState !== 'visible' || typeof AL === 'undefined' || AL.paused) return;
    audioContexts().forEach(function (ctx) {
      if (ctx.state !== 'suspended') return;
      ctx.resume().then(function () {
        unlockEvents.forEach(function (type) { document.removeEventListener(type, unlockAudio, true); });
      });
    });
  }
  unlockEvents.forEach(function (type) { document.addEventListener(type, unlockAudio, true); });

  function tellGame(visible) {
    if (Module._herd_web_visibility && runtimeInitialized) Module._herd_web_visibility(visible ? 1 : 0);
  }
  // A hidden page's audio stops at once; the game, told of it, stays paused until it is shown again, and
  // then resumes its audio when it goes on.
  document.addEventListener('visibilitychange', function () {
    var visible = document.visibilityState === 'visible';
    if (!visible) audioContexts().forEach(function (ctx) { ctx.suspend(); });
    tellGame(visible);
  });
  window.addEventListener('pagehide', function () { tellGame(false); });

  // The hidden field: what it holds is compared with what it held, so that words the phone's keyboard
  // composes or corrects arrive as the Backspaces and text that turn one into the other.
  var field = null;
  var fieldText = '';
  var textWanted = false;
  function sendKey(code) { Module._herd_web_key(code); }
  function sendText(text) {
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    Module._herd_web_text(ptr);
    _free(ptr);
  }
  function onFieldInput() {
    var before = Array.from(fieldText);
    var now = Array.from(field.value);
    var same = 0;
    while (same < before.length && same < now.length && before[same] === now[same]) same++;
    for (var i = before.length; i > same; i--) sendKey(0);
    if (now.length > same) sendText(now.slice(same).join(''));
    fieldText = field.value;
  }
  function onFieldKey(e) {
    // The game reads the field's keys from here, not from the page's keyboard handler as well.
    e.stopPropagation();
    if (e.type !== 'keydown') return;
    if (e.key === 'Enter') { e.preventDefault(); sendKey(1); }
    else if (e.key === 'Backspace' && field.value === '') { e.preventDefault(); sendKey(0); }
  }
  function textField() {
    if (field) return field;
    field = document.createElement('input');
    field.type = 'text';
    field.id = 'herd-text-field';
    field.setAttribute('autocomplete', 'off');
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('spellcheck', 'false');
    field.setAttribute('aria-label', 'Name');
    // Out of sight but focusable; 16px keeps phones from zooming in on focus.
    field.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                          'font-size:16px;pointer-events:none;';
    field.addEventListener('input', onFieldInput);
    ['keydown', 'keyup', 'keypress'].forEach(function (type) { field.addEventListener(type, onFieldKey); });
    document.body.appendChild(field);
    return field;
  }
  Module.herdTextInput = function (active) {
    var f = textField();
    textWanted = active;
    f.value = '';
    fieldText = '';
    if (active) f.focus({ preventScroll: true });
    else f.blur();
  };
  // Some phones raise the keyboard only for a focus given inside a tap's own handler.
  document.addEventListener('touchend', function () {
    if (textWanted && field && document.activeElement !== field) field.focus({ preventScroll: true });
  }, true);
  // A press on the game would take the focus (and the keyboard) from the field while the game still types.
  document.addEventListener('mousedown', function (e) {
    if (textWanted && e.target !== field) e.preventDefault();
  }, true);
})();
