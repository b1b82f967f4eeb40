// The browser version played in Debian's Chromium (headless, software WebGL), driven over the DevTools
// protocol by touch, the way a phone player plays it, served by the project's own server
// (scripts/web/serve.py): a first visit over emulated 4G (bytes on the wire, the time to the first frame), the
// policy, the name typed on the phone's keyboard, the tutorial, a race that loses its GL context and gets it
// back, the results and the leaderboard, a save that fails and is tried again, the first tap on each button
// of the results and the pause, then a reload that finds the profile kept, an update from one build to the
// next, a start without IndexedDB and an offline start. Any console error fails it.
//
// usage: node browser_test.mjs SITE_DIR OUT_DIR
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [siteArg, outDir] = process.argv.slice(2);
if (!siteArg || !outDir) {
  console.error('usage: node browser_test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
const siteDir = path.resolve(siteArg);
fs.mkdirSync(outDir, { recursive: true });

// A fixed seed and frame time make every run the same race; the self player's rider races on the bots'
// brain (the interface is still worked by touch).
const QUERY = `?seed=${process.env.HERD_WEB_SEED || 7}&fixed-dt=0.04&autopilot`;
const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, mobile: true };
const PLAY = { ...PHONE, deviceScaleFactor: 1 };
// A name in two scripts: its Chinese letters come from the font the page fetches when they first show.
const NAME = 'Maya \u5c0f\u660e';

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}
function fatal(what) {
  throw new Error(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the project's server on 127.0.0.1, serving a link to the site (switched to another build later) --------
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'herdhop-web-test-'));
const siteLink = path.join(scratch, 'site');
fs.symlinkSync(siteDir, siteLink);
// Every answer the server sent: the file, its status, its coding and the bytes of its body on the wire.
const sent = [];
const server = spawn('python3', [path.join(repo, 'scripts/web/serve.py'), '--port', '0', siteLink],
                     { stdio: ['ignore', 'pipe', 'pipe'] });
let serverLog = '';
server.stderr.on('data', (d) => {
  serverLog += d;
  let end;
  while ((end = serverLog.indexOf('\n')) >= 0) {
    const line = serverLog.slice(0, end);
    serverLog = serverLog.slice(end + 1);
    const m = line.match(/"GET ([^ ]+) HTTP\/1\.[01]" (\d+) (\S+) (\d+)$/);
    if (m) sent.push({ name: decodeURIComponent(m[1].replace(/\?.*/, '')).replace(/^\/+/, '') || 'index.html',
                       status: Number(m[2]), coding: m[3], bytes: Number(m[4]) });
  }
});
const origin = await new Promise((resolve, reject) => {
  let text = '';
  server.stdout.on('data', (d) => {
    text += d;
    const m = text.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
    if (m) resolve(m[0]);
  });
  server.once('exit', (code) => reject(new Error(`the server stopped (${code})`)));
});
const megabytes = (list) => (list.reduce((sum, f) => sum + f.bytes, 0) / 1e6).toFixed(2);
const listing = (list) => list.filter((f) => f.status === 200).map((f) => `${f.name} ${f.coding} ${(f.bytes / 1e6).toFixed(2)}`)
  .join(', ');

// What the server answers a browser that takes Brotli and one that takes nothing: the same file either way.
function fetchRaw(name, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding ? { 'Accept-Encoding': acceptEncoding } : {};
    http.get(origin + name, { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}
const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };

// ---- Chromium over the DevTools pipe (fd 3 in, fd 4 out, NUL-separated JSON) ------------------------------
function findChromium() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  fatal('no chromium on PATH');
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'herdhop-chromium-'));
const flags = ['--headless=new', '--no-first-run', '--disable-background-networking', '--disable-component-update',
               '--disable-sync', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
               `--user-data-dir=${profile}`, '--remote-debugging-pipe', '--autoplay-policy=document-user-activation-required',
               '--window-size=360,640', 'about:blank'];
if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
const chrome = spawn(findChromium(), flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let chromeLog = '';
chrome.stderr.on('data', (d) => { chromeLog += d; });

let nextId = 1;
const pending = new Map();
const listeners = [];
let inbox = Buffer.alloc(0);
chrome.stdio[4].on('data', (chunk) => {
  inbox = Buffer.concat([inbox, chunk]);
  let end;
  while ((end = inbox.indexOf(0)) >= 0) {
    const message = JSON.parse(inbox.subarray(0, end).toString());
    inbox = inbox.subarray(end + 1);
    if (message.id && pending.has(message.id)) {
      const { resolve, reject, method } = pending.get(message.id);
      pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
    } else if (message.method) {
      for (const l of listeners) l(message);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  chrome.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject, method }));
}

const { targetInfos } = await send('Target.getTargets');
const page = targetInfos.find((t) => t.type === 'page');
const { sessionId } = await send('Target.attachToTarget', { targetId: page.targetId, flatten: true });
const cdp = (method, params) => send(method, params, sessionId);

const consoleErrors = [];
const consoleLog = fs.createWriteStream(path.join(outDir, 'console.log'));
listeners.push((m) => {
  if (m.sessionId !== sessionId) return;
  if (m.method === 'Runtime.consoleAPICalled')
    consoleLog.write(`${m.params.type}: ${m.params.args.map((a) => a.value ?? a.description).join(' ')}\n`);
  if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error')
    consoleErrors.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
  if (m.method === 'Runtime.exceptionThrown')
    consoleErrors.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
  if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error')
    consoleErrors.push(`${m.params.entry.text} ${m.params.entry.url || ''}`);
});
await cdp('Runtime.enable');
await cdp('Log.enable');
await cdp('Page.enable');
await cdp('Network.enable');
// The first run plays at devicePixelRatio 1 (software WebGL draws a quarter of the pixels); the reload is a
// phone's, at 2.
await cdp('Emulation.setDeviceMetricsOverride', PLAY);
await cdp('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

async function evaluate(expression) {
  const r = await cdp('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
  return r.result.value;
}
async function state() {
  const text = await evaluate("typeof Module !== 'undefined' && Module.herdInspect && runtimeInitialized ? " +
                              "Module.herdInspect('state') : ''");
  return text ? JSON.parse(text) : null;
}
// Waits for the game to reach a state, within `gameSeconds` of its (fixed-step) clock: the bound holds however
// slowly software WebGL draws on a busy machine. A page whose frames stop for `stallSeconds` fails at once.
// The player's rank as the stored board has it (null while there is none).
function storedSelfRank(st) {
  try {
    const text = st && st.prefs && st.prefs.leaderboard;
    const board = typeof text === 'string' ? JSON.parse(text) : text;
    const self = board && board.users && board.users.find((user) => user.id === 'self');
    return self ? self.rank : null;
  } catch (e) {
    return null;
  }
}
async function waitFor(what, test, gameSeconds = 60, stallSeconds = 60) {
  let last = null;
  let start = null;
  let lastFrame = -1;
  let lastProgress = Date.now();
  let lastReport = Date.now();
  for (;;) {
    last = await state();
    if (last && test(last)) return last;
    if (last) {
      if (start === null) start = last.realtime;
      if (last.frame !== lastFrame) { lastFrame = last.frame; lastProgress = Date.now(); }
      if (last.realtime > start + gameSeconds) break;
    }
    if (Date.now() - lastProgress > stallSeconds * 1000) break;
    if (Date.now() - lastReport > 20000) {
      lastReport = Date.now();
      console.log(`.... waiting for ${what}: ${last ? `frame ${last.frame}, game time ${last.realtime.toFixed(1)} s, ` +
        `panels ${JSON.stringify(last.panels)}, popups ${JSON.stringify(last.popups)}` : 'the game has not started'}`);
    }
    await sleep(200);
  }
  const loop = await evaluate(`(async () => JSON.stringify({ aborted: typeof ABORT !== 'undefined' && ABORT,
    looping: typeof Browser !== 'undefined' && !!Browser.mainLoop.func, visibility: document.visibilityState,
    focus: document.activeElement && (document.activeElement.id || document.activeElement.tagName),
    animationFrames: await new Promise((r) => { requestAnimationFrame(() => r('run')); setTimeout(() => r('stopped'), 2000); }),
    loopFrames: [Browser.mainLoop.currentFrameNumber, await new Promise((r) => setTimeout(() => r(Browser.mainLoop.currentFrameNumber), 1000))],
    exitStatus: typeof EXITSTATUS !== 'undefined' ? EXITSTATUS : null, exited: typeof runtimeExited !== 'undefined' && runtimeExited
  }))()`);
  fatal(`timed out waiting for ${what}; page ${loop}; last state: ${JSON.stringify(last)?.slice(0, 2000)}`);
}
async function loadPage() {
  await cdp('Page.navigate', { url: origin + QUERY });
  return waitFor('the game to start', (s) => s.frame > 2, 60, 300);
}

// ---- touch ------------------------------------------------------------------------------------------------
async function elementPoint(elementPath) {
  const answer = JSON.parse(await evaluate(`Module.herdInspect(${JSON.stringify('element ' + elementPath)})`));
  if (!answer) fatal(`no element ${elementPath} on screen`);
  const ratio = await evaluate('Module.canvas.width / Module.canvas.clientWidth');
  return { x: answer.x / ratio, y: answer.y / ratio };
}
const touch = (type, points) => cdp('Input.dispatchTouchEvent', { type, touchPoints: points });
async function tap(point) {
  await touch('touchStart', [point]);
  await sleep(120);
  await touch('touchEnd', []);
  await sleep(120);
}
async function waitForElement(elementPath, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await evaluate(`Module.herdInspect(${JSON.stringify('element ' + elementPath)})`) !== 'null') return;
    await sleep(200);
  }
  fatal(`timed out waiting for ${elementPath}`);
}
async function tapElement(elementPath) {
  await tap(await elementPoint(elementPath));
}
const pressKey = (key, code, keyCode) => cdp('Input.dispatchKeyEvent', {
  type: 'keyDown', key, code, windowsVirtualKeyCode: keyCode }).then(() => cdp('Input.dispatchKeyEvent', {
  type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode }));

// ---- screenshots: decoded, so a blank (one colour) frame is seen for what it is ---------------------------
function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const kind = buffer.toString('ascii', pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + length);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
    } else if (kind === 'IDAT') idat.push(data);
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      pixels[y * stride + x] = (v + [0, a, b, (a + b) >> 1, paeth][filter]) & 255;
    }
  }
  return { width, height, channels, pixels };
}
async function screenshot(name) {
  const { data } = await cdp('Page.captureScreenshot', { format: 'png' });
  const png = Buffer.from(data, 'base64');
  fs.writeFileSync(path.join(outDir, `${name}.png`), png);
  const { width, height, channels, pixels } = decodePng(png);
  const colours = new Set();
  for (let y = 0; y < height; y += 4)
    for (let x = 0; x < width; x += 4) {
      const i = (y * width + x) * channels;
      colours.add((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3);
    }
  check(colours.size >= 16, `screenshot ${name} (${width}x${height}) shows a picture: ${colours.size} colours`);
}

// Polls a page expression until it is true (false after `seconds`).
async function becomes(expression, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await evaluate(expression)) return true;
    await sleep(100);
  }
  return false;
}

const audioStates = () => evaluate('Object.keys(AL.contexts).map((id) => AL.contexts[id].audioCtx.state)');
// A source is playing a sound the game decoded (its Ogg files) of more than a second: the music.
const musicPlays = "Object.values(AL.contexts).some((c) => Object.values(c.sources).some((s) => " +
  's.state === 0x1012 && s.bufQueue.some((b) => b.audioBuf && b.length > b.frequency)))';

// ---- the run -----------------------------------------------------------------------------------------------
// Emulated 4G: 9 Mbit/s each way, 170 ms round trips.
const FOUR_G = { offline: false, latency: 170, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };
const NO_THROTTLE = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
const startedAt = Date.now();
try {
  // The server's answers: Brotli or gzip when taken, the whole file when not, and asked after each time.
  for (const name of ['herdhop.wasm', 'herdhop.data', 'herdhop.js', 'index.html']) {
    const file = fs.readFileSync(path.join(siteDir, name));
    const plain = await fetchRaw(name, '');
    check(!plain.headers['content-encoding'] && plain.body.equals(file), `${name} is served whole to a browser that takes no coding`);
    for (const coding of ['br', 'gzip']) {
      const packed = await fetchRaw(name, coding === 'br' ? 'gzip, deflate, br' : 'gzip');
      const same = packed.headers['content-encoding'] === coding && decoders[coding](packed.body).equals(file);
      check(same && packed.body.length < file.length && packed.headers['cache-control'] === 'no-cache' &&
            /accept-encoding/i.test(packed.headers.vary || '') && !!packed.headers.etag,
            `${name} is served with ${coding}: ${packed.body.length} of ${file.length} bytes, ${
              JSON.stringify([packed.headers['content-encoding'], packed.headers['cache-control'], packed.headers.vary])}`);
    }
  }
  sent.splice(0);

  await cdp('Network.emulateNetworkConditions', FOUR_G);
  let s = await loadPage();
  const firstFrame = await evaluate('Module.herdFirstFrameAt');
  await cdp('Network.emulateNetworkConditions', NO_THROTTLE);
  console.log(`     the first frame came ${(firstFrame / 1000).toFixed(2)} s after the start of the page, on emulated 4G`);
  check(await evaluate("document.getElementById('fill').style.width === '100%' && " +
                       "getComputedStyle(document.getElementById('loading')).display === 'none'"),
        'the loading bar was full when the game came up');
  const pageLoad = sent.filter((f) => f.status === 200);
  check(['herdhop.wasm', 'herdhop.data', 'herdhop.js'].every((name) =>
          pageLoad.some((f) => f.name === name && (f.coding === 'br' || f.coding === 'gzip'))),
        `the game's files come compressed: ${listing(pageLoad)}`);
  check(await becomes("typeof Module.herdStoragePersistent === 'boolean'", 10),
        `the page asked to keep its storage (granted: ${await evaluate('Module.herdStoragePersistent')})`);
  const canvas = await evaluate('[Module.canvas.width, Module.canvas.height]');
  check(canvas[0] === 360 && canvas[1] === 640, `portrait canvas: ${canvas}`);
  const before = await audioStates();
  check(before.join() === 'suspended', `audio waits for a tap: ${before}`);

  s = await waitFor('the policy popup', (st) => st.popups.shown.includes('policy'));
  await waitForElement('Canvas/Popups/PolicyPopup/Card/Accept');
  await sleep(1000);
  await screenshot('1-policy');
  // The first tap lands beside the card, on no button: no sound plays, so only the page's own unlock can
  // start the audio (the browser starts a suspended context by itself when a sound starts after a tap).
  await tap({ x: PLAY.width / 2, y: PLAY.height * 0.03 });
  check(await becomes("Object.keys(AL.contexts).every((id) => AL.contexts[id].audioCtx.state === 'running')", 5),
        `the first tap starts the audio: ${await audioStates()}`);
  check(await becomes(musicPlays, 5), 'the music plays, decoded from its Ogg file');
  check((await state()).popups.shown.includes('policy'), 'a tap beside the card leaves the policy up');
  await tapElement('Canvas/Popups/PolicyPopup/Card/Accept');

  // The name, typed on the phone's keyboard: the hidden field takes the focus when the name field does.
  // (The panel takes taps once it has come in: a tap during its animation is tried again.)
  await waitForElement('Canvas/Panels/NamePanel/Card/Name');
  let focused = false;
  for (let attempt = 0; attempt < 4 && !focused; attempt++) {
    await tapElement('Canvas/Panels/NamePanel/Card/Name');
    focused = await becomes("document.activeElement && document.activeElement.id === 'herd-text-field'", 3);
  }
  check(focused, 'the name field raises the keyboard (the hidden text field has the focus)');
  // One key a frame, as fingers type: the game reads one Backspace a frame.
  for (let i = 0; i < 14; i++) {
    const frame = (await state()).frame;
    await pressKey('Backspace', 'Backspace', 8);
    await waitFor('a frame after a key', (st) => st.frame >= frame + 2, 10);
  }
  await cdp('Input.insertText', { text: NAME });
  await waitFor('the name drawn whole, the Chinese font fetched',
                (st) => (st.texts || []).some((t) => t.text === NAME && t.missingGlyphs === 0), 30);
  await screenshot('2-name');
  await tapElement('Canvas/Panels/NamePanel/Card/Confirm');

  // The tutorial: hold to walk, release to leap, tap to land once time stands still.
  s = await waitFor('the tutorial', (st) => st.panels.active === 'Tutorial' && st.tutorial);
  const centre = { x: PHONE.width / 2, y: PHONE.height * 0.47 };
  await touch('touchStart', [centre]);
  s = await waitFor('walking', (st) => st.tutorial.status === 'Walk');
  const walkStart = s.realtime;
  await waitFor('a walk of 2.5 s', (st) => st.realtime >= walkStart + 2.5);
  await touch('touchEnd', []);
  s = await waitFor('the leap to stop time', (st) => st.tutorial.status === 'Jump' && st.timeScale === 0);
  await screenshot('3-tutorial');
  await tap(centre);
  await waitFor('the ride', (st) => st.tutorial.status === 'Ride');
  s = await waitFor('the race after the tutorial', (st) => st.scenes.join() === '0,1' && st.game.isGameStart, 300);
  check(s.prefs.tutorial === 1, 'the tutorial is stored as done');

  // Landscape for the race: the canvas follows the screen.
  await cdp('Emulation.setDeviceMetricsOverride', { ...PLAY, width: PLAY.height, height: PLAY.width });
  const turned = await becomes('Module.canvas.width === 640 && Module.canvas.height === 360');
  check(turned, `landscape canvas: ${await evaluate('[Module.canvas.width, Module.canvas.height]')}`);
  await screenshot('4-race-landscape');
  await cdp('Emulation.setDeviceMetricsOverride', PLAY);

  // The GL context lost mid-race (a phone in the background, or short of memory): the race waits, nothing is
  // drawn; once the context is back every GL object is made again and the race goes on.
  await evaluate("(window.herdLoseContext = Module.ctx.getExtension('WEBGL_lose_context')).loseContext(), true");
  check(await becomes("JSON.parse(Module.herdInspect('state')).pause.graphicsLost"), 'a lost context pauses the game');
  const lost = await state();
  await sleep(1500);
  const stillLost = await state();
  check(stillLost.pause.paused && stillLost.time === lost.time,
        `the race waits while the context is gone: game time ${lost.time} -> ${stillLost.time}`);
  await evaluate('herdLoseContext.restoreContext(), true');
  s = await waitFor('the race to go on after the context is back',
                    (st) => !st.pause.paused && st.time > lost.time + 1, 60);
  await sleep(500);
  await screenshot('4b-context-restored');

  const rankBefore = storedSelfRank(await state());
  check(rankBefore !== null, `the stored board holds the player's rank: ${rankBefore}`);
  s = await waitFor('the finish panel', (st) => st.panels.shown.includes('Finish'), 600);
  check(true, `"Finish" after ${s.time.toFixed(1)} s of game time`);
  const cups = s.profile.cups;
  const finishedAt = s.realtime;
  // The board comes up when the new cups move the player's row up; cups that leave the player's rank as it was
  // (a 4th place, or a 3rd place's 5 cups short of the next row) leave it hidden, with the rank stored again.
  s = await waitFor('the leaderboard', (st) => st.leaderboard && st.leaderboard.rows > 0 &&
                                             (st.leaderboard.alpha > 0.99 ||
                                              (st.realtime > finishedAt + 3 && storedSelfRank(st) === rankBefore)),
                    30);
  await sleep(1500);
  await screenshot('5-results');
  check(true, `the leaderboard has ${s.leaderboard.rows} rows, ${cups} cups won (place ${
    s.riders.find((r) => !r.bot)?.place})`);

  // Each save is copied to IndexedDB at once: the stored preferences are the game's before the page is
  // hidden or closed (a tab closed now would lose nothing).
  const stored = `(async () => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/persistent');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return null; }
    const entry = await new Promise((resolve, reject) => {
      const request = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
                        .get('/persistent/herdhop/prefs.json');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    db.close();
    return entry && entry.contents ? new TextDecoder().decode(entry.contents) : null;
  })()`;
  // The race's result is what a closed tab must not lose: the profile with its cups.
  const storedProfile = async () => {
    const text = await evaluate(stored);
    try {
      const user = JSON.parse(JSON.parse(text).user);
      return { name: user.name, cups: user.cups };
    } catch (_) {
      return text;
    }
  };
  const expected = JSON.stringify({ name: NAME, cups });
  let inStore = null;
  for (let end = Date.now() + 10000; Date.now() < end; await sleep(200)) {
    inStore = JSON.stringify(await storedProfile());
    if (inStore === expected) break;
  }
  check(inStore === expected, `IndexedDB holds the profile right after the race: ${inStore} (expected ${expected})`);

  // Site data cleared mid-session: the database is gone and the game's connection with it. The next save
  // fails, opens the database anew and is stored on its next try, and the player is not bothered with it.
  await evaluate(`(async () => {
    IDBFS.dbs['/persistent'].close();
    await new Promise((resolve, reject) => {
      const request = indexedDB.deleteDatabase('/persistent');
      request.onsuccess = resolve;
      request.onerror = () => reject(request.error);
    });
    Module.herdPersist();
    return true;
  })()`);
  check(await becomes('Module.herdSaveFailures >= 1', 5), 'the save after the database went fails');
  inStore = null;
  for (let end = Date.now() + 15000; Date.now() < end; await sleep(200)) {
    inStore = JSON.stringify(await storedProfile());
    if (inStore === expected) break;
  }
  check(inStore === expected && (await evaluate('Module.herdSaveFailures')) === 0,
        `the save is tried again into a new database: ${inStore}`);
  check(await evaluate("document.getElementById('notice').hidden"), 'one failed save says nothing to the player');

  // The first tap on each button of the results and of the pause does what it says.
  await tapElement('Canvas/Panels/Finish/PlayAgain');
  s = await waitFor('"Play again" to close the results', (st) => !st.panels.shown.includes('Finish'), 5);
  s = await waitFor('the next race', (st) => st.game.isGameStart && st.game.matchCount === 2, 60);
  check(true, '"Play again" takes the first tap');
  const pauseTaps = [
    ['Canvas/Panels/Game/Pause', (st) => st.pause.paused, 'the pause button pauses'],
    ['Canvas/Pause/Sheet/Card/Sound', (st, before) => st.prefs.sound !== before.prefs.sound, 'the sound switch switches'],
    ['Canvas/Pause/Sheet/Card/Sound', (st, before) => st.prefs.sound !== before.prefs.sound, 'and back'],
    ['Canvas/Pause/Sheet/Card/Resume', (st) => !st.pause.paused, 'Resume resumes'],
    ['Canvas/Panels/Game/Pause', (st) => st.pause.paused, 'the pause button pauses again'],
    ['Canvas/Pause/Sheet/Card/Restart', (st) => !st.pause.paused && st.game.matchCount === 3, 'Restart starts the race again'],
  ];
  for (const [element, done, what] of pauseTaps) {
    await waitForElement(element);
    const before = await state();
    await tapElement(element);
    const after = await waitFor(`${element} after one tap`, (st) => done(st, before), 30);
    check(done(after, before), `one tap: ${what}`);
  }

  // Another tab hides the page: its frames stop, its audio is suspended and the game is stored. Back on it,
  // the game waits at its pause panel, its clocks where they were and its audio paused, until the player
  // resumes.
  const other = await send('Target.createTarget', { url: 'about:blank', newWindow: false, background: false });
  check(await becomes("document.visibilityState === 'hidden'"), 'a second tab hides the page');
  await sleep(500);
  const hidden = await state();
  check(hidden.pause.hidden && hidden.pause.paused, `a hidden page pauses the game: ${JSON.stringify(hidden.pause)}`);
  check((await audioStates()).join() === 'suspended', `a hidden page has its audio suspended: ${await audioStates()}`);
  await sleep(1500);
  await send('Target.closeTarget', { targetId: other.targetId });
  await send('Target.activateTarget', { targetId: page.targetId });
  check(await becomes("document.visibilityState === 'visible'"), 'closing the tab shows the page again');
  s = await waitFor('frames after the page is shown', (st) => st.frame >= hidden.frame + 10, 30);
  check(s.pause.paused && s.time === hidden.time,
        `the game waits where it was: ${JSON.stringify(s.pause)}, game time ${hidden.time} -> ${s.time}`);
  check((await audioStates()).join() === 'suspended', `its audio waits with it: ${await audioStates()}`);
  await waitForElement('Canvas/Pause/Sheet/Card/Resume');
  await screenshot('6-paused');
  await tapElement('Canvas/Pause/Sheet/Card/Resume');
  s = await waitFor('the game to go on', (st) => !st.pause.paused && st.time > hidden.time, 30);
  check(await becomes("Object.keys(AL.contexts).every((id) => AL.contexts[id].audioCtx.state === 'running')"),
        `resuming the game resumes its audio: ${await audioStates()}`);

  // Everything the first visit downloaded, the service worker's offline copy included (it asks the server
  // again for each file and is told that the browser's copy is current); a font fetched because a name needed
  // its letters (fonts/...) is counted apart, as only such a name brings it.
  const downloaded = sent.splice(0);
  const firstVisit = downloaded.filter((f) => !f.name.startsWith('fonts/'));
  const lateFonts = downloaded.filter((f) => f.name.startsWith('fonts/') && f.status === 200);
  check(megabytes(firstVisit) <= 3, `the first visit downloads ${megabytes(firstVisit)} MB on the wire (${
    listing(firstVisit)}; ${firstVisit.filter((f) => f.status === 304).length} answered "not modified"), and the fonts a name needed ${
    megabytes(lateFonts)} MB (${lateFonts.map((f) => f.name).join(', ')})`);
  check(lateFonts.length === 1, 'the Chinese font was fetched once, when the name needed it');

  // A reload is a new launch: straight to a race, the profile and its cups kept in IndexedDB.
  await sleep(1000);
  await cdp('Emulation.setDeviceMetricsOverride', PHONE);
  s = await loadPage();
  const sharp = await evaluate('[Module.canvas.width, Module.canvas.height]');
  check(sharp[0] === 720 && sharp[1] === 1280, `portrait canvas at devicePixelRatio 2: ${sharp}`);
  s = await waitFor('the race after the reload', (st) => st.scenes.join() === '0,1' && st.profile);
  check(!s.popups.shown.includes('policy'), 'no policy popup after the reload');
  check(s.profile.name === NAME && s.profile.cups === cups,
        `the profile is kept: ${JSON.stringify(s.profile)} (expected ${NAME}, ${cups} cups)`);
  await screenshot('7-reloaded');
  console.log(`     the reload downloaded ${megabytes(sent)} MB (${listing(sent) || 'nothing'})`);

  // A phone's screen at devicePixelRatio 3, either way up: the canvas fills it and draws every pixel.
  for (const [name, width, height] of [['8-landscape-dpr3', 640, 360], ['9-portrait-dpr3', 360, 640]]) {
    await cdp('Emulation.setDeviceMetricsOverride', { ...PHONE, width, height, deviceScaleFactor: 3 });
    const fills = await becomes(`Module.canvas.width === ${width * 3} && Module.canvas.height === ${height * 3}`);
    const box = await evaluate(`JSON.stringify([Module.canvas.getBoundingClientRect(), innerWidth, innerHeight])`);
    const [rect, innerWidth, innerHeight] = JSON.parse(box);
    check(fills && rect.left === 0 && rect.top === 0 && rect.width === innerWidth && rect.height === innerHeight,
          `${name}: the canvas fills the ${innerWidth}x${innerHeight} screen at ${
            await evaluate('[Module.canvas.width, Module.canvas.height].join("x")')}`);
    const frame = (await state()).frame;
    await waitFor('a frame at the new size', (st) => st.frame >= frame + 3, 30);
    await screenshot(name);
    // Every button a finger can hit (44 CSS pixels or more each way) and every text an eye can read (14 or
    // more), whichever way the phone is turned; the 3D picture takes at most two pixels per CSS pixel.
    const layout = JSON.parse(await evaluate("Module.herdInspect('layout')"));
    const small = layout.buttons.filter((b) => b.width < 44 || b.height < 44);
    check(layout.buttons.length > 0 && small.length === 0, `${name}: ${layout.buttons.length} buttons, the smallest ${
      Math.min(...layout.buttons.map((b) => Math.min(b.width, b.height))).toFixed(0)} px${
      small.length ? ': too small ' + JSON.stringify(small) : ''}`);
    check(layout.smallestText && layout.smallestText.size >= 14,
          `${name}: the smallest text is ${layout.smallestText && layout.smallestText.size.toFixed(1)} px (${
            layout.smallestText && layout.smallestText.path})`);
    const render = (await state()).render;
    check(render.sceneSize[0] <= width * render.pixelRatioCap && render.sceneSize[1] <= height * render.pixelRatioCap,
          `${name}: the 3D picture is drawn at ${render.sceneSize.join('x')} (scale ${render.scale}, ${
            render.shadowTaps} shadow taps, ${render.frameMs.toFixed(0)} ms a frame)`);
  }

  // A phone with a notch and a home indicator: the buttons keep out of both.
  const INSETS = { top: 47, bottom: 34, left: 0, right: 0 };
  let insetsEmulated = true;
  try {
    await cdp('Emulation.setSafeAreaInsetsOverride', { insets: INSETS });
  } catch (e) {
    insetsEmulated = false;
    console.log(`     (this Chromium cannot emulate a notch: ${e.message})`);
  }
  if (insetsEmulated) {
    await evaluate("window.dispatchEvent(new Event('resize')), true");
    const frame = (await state()).frame;
    await waitFor('a frame with the notch', (st) => st.frame >= frame + 3, 30);
    const layout = JSON.parse(await evaluate("Module.herdInspect('layout')"));
    const outside = layout.buttons.filter((b) => b.top < INSETS.top - 0.5 || b.top + b.height > 640 - INSETS.bottom + 0.5);
    check(layout.buttons.length > 0 && outside.length === 0,
          `the buttons keep clear of a notch and a home indicator${outside.length ? ': ' + JSON.stringify(outside) : ''}`);
    await screenshot('9b-portrait-notch');
    await cdp('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 0, left: 0, right: 0 } });
    await evaluate("window.dispatchEvent(new Event('resize')), true");
  }
  await cdp('Emulation.setDeviceMetricsOverride', PHONE);

  const { installabilityErrors } = await cdp('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `installable: ${JSON.stringify(installabilityErrors)}`);

  // An update: the server switches to the next build. The page still plays the build it started with, the
  // new one installs beside it and the page offers it; a tap on the offer reloads into it, and the old
  // build's offline copy goes.
  const nextSite = path.join(scratch, 'next');
  fs.cpSync(siteDir, nextSite, { recursive: true });
  for (const stale of ['index.html.br', 'index.html.gz', 'sw.js.br', 'sw.js.gz']) fs.rmSync(path.join(nextSite, stale), { force: true });
  const nextPage = fs.readFileSync(path.join(nextSite, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(nextSite, 'index.html'),
                   nextPage.replace('<head>', '<head>\n<meta name="herd-build" content="next">'));
  const worker = fs.readFileSync(path.join(nextSite, 'sw.js'), 'utf8');
  const oldVersion = worker.match(/const VERSION = '([^']+)'/)[1];
  fs.writeFileSync(path.join(nextSite, 'sw.js'), worker.replace(`'${oldVersion}'`, "'next-build'"));
  fs.unlinkSync(siteLink);
  fs.symlinkSync(nextSite, siteLink);
  const buildShown = "(document.querySelector('meta[name=herd-build]') || { content: 'first' }).content";
  s = await loadPage();
  check(await evaluate(buildShown) === 'first', 'the page plays the build it has until the player takes the new one');
  check(await becomes("!document.getElementById('update').hidden", 60),
        `the new build is offered: "${await evaluate("document.getElementById('update').textContent")}"`);
  await screenshot('10-update-offered');
  const offer = JSON.parse(await evaluate("JSON.stringify(document.getElementById('update').getBoundingClientRect())"));
  check(offer.height >= 44, `the offer is a target a finger hits: ${offer.width.toFixed(0)}x${offer.height.toFixed(0)} px`);
  await tap({ x: offer.x + offer.width / 2, y: offer.y + offer.height / 2 });
  check(await becomes(`${buildShown} === 'next'`, 30), 'a tap on the offer reloads into the new build');
  s = await waitFor('the new build to start', (st) => st.frame > 2, 60, 300);
  check(s.profile && s.profile.name === NAME, 'the new build keeps the profile');
  const caches = await evaluate('caches.keys()');
  check(caches.length === 1 && caches[0] === 'herdhop-next-build', `only the new build's offline copy is kept: ${caches}`);

  // A browser without IndexedDB (some private modes): the game runs on, and says that progress is not kept.
  const { identifier } = await cdp('Page.addScriptToEvaluateOnNewDocument', {
    source: "Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });" });
  s = await loadPage();
  check(await evaluate("Module.herdStorage") === 'memory' && s.popups.shown.includes('policy'),
        'without IndexedDB the game starts as a first launch, in memory');
  check(await becomes("!document.getElementById('notice').hidden", 10),
        `and says so: "${await evaluate("document.getElementById('notice').textContent")}"`);
  await screenshot('11-no-indexeddb');
  await cdp('Page.removeScriptToEvaluateOnNewDocument', { identifier });

  // Offline: the service worker serves the whole game.
  const stopped = new Promise((r) => server.once('exit', r));
  server.kill();
  await stopped;
  await cdp('Network.emulateNetworkConditions', { ...NO_THROTTLE, offline: true });
  s = await loadPage();
  check(s.profile && s.profile.name === NAME, 'the game starts offline');
  check(await evaluate(buildShown) === 'next', 'offline, the new build starts');
  await cdp('Network.emulateNetworkConditions', NO_THROTTLE);
} catch (e) {
  failures++;
  console.log(`FAIL ${e.message}`);
  try { await screenshot('failure'); } catch (_) { /* the page may be gone */ }
}
check(consoleErrors.length === 0, `no console errors${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
console.log(`browser run took ${((Date.now() - startedAt) / 1000).toFixed(0)} s`);
const exited = new Promise((r) => chrome.once('exit', r));
chrome.kill();
await exited;
if (server.exitCode === null && server.signalCode === null) {
  const stopped = new Promise((r) => server.once('exit', r));
  server.kill();
  await stopped;
}
fs.rmSync(scratch, { recursive: true, force: true });
// Chromium's helper processes may still write into the profile for a moment after the browser exits: the
// temporary profile goes with a few tries, and one that cannot go yet is left for the system's cleaning.
try {
  fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 });
} catch (e) {
  console.log(`note: the temporary profile ${profile} stays: ${e.message}`);
}
if (failures) console.log(chromeLog.split('\n').slice(-20).join('\n'));
process.exit(failures ? 1 : 0);
