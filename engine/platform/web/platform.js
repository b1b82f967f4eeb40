// The page side of engine/platform/PlatformWeb.cpp, linked in front of the game's JavaScript (--pre-js).
// - The data directory (preferences, analytics, the log) is an IndexedDB-backed folder, read before the game
//   starts and written back after each preferences flush and when the page is hidden or closed.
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
  Module.preRun.push(function () {
    // The assets are packed into the download at /assets.
    ENV.HERDHOP_ASSETS = '/assets';
    FS.mkdir(dataRoot);
    FS.mount(IDBFS, {}, dataRoot);
    addRunDependency('herd-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Herd Hop: the stored data could not be read (' + err + '); starting afresh');
      try { FS.mkdir(dataDir); } catch (e) { /* already there */ }
      removeRunDependency('herd-data');
    });
  });

  // One copy to IndexedDB at a time; a request during one runs once it is done.
  var persisting = false;
  var persistAgain = false;
  Module.herdPersist = function () {
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    FS.syncfs(false, function (err) {
      persisting = false;
      if (err) console.warn('Herd Hop: the data could not be stored (' + err + ')');
      if (persistAgain) { persistAgain = false; Module.herdPersist(); }
    });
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
