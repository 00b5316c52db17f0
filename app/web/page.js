// The page's side of the game (run before the game's own script): the persisted save
// folder, the settings from config.json, page life, the host's calls, the text input
// over edit boxes and the canvas fitted to the screen. The C++ side calls in through
// Module.lumoraHost, Module.lumoraSave and Module.lumoraText.
// No shorthand properties or destructuring: with them, the packaged emscripten's JS
// minifier, which this file goes through, gave a page that failed on "index is not
// defined".
/* global Module, FS, IDBFS, addRunDependency, removeRunDependency, ccall */

Module.lumoraNotice = Module.lumoraNotice || function (text) {
  const box = document.getElementById('notice');
  if (!box) return;
  box.textContent = text;
  box.hidden = false;
};

// --- the save: a folder on IndexedDB ---------------------------------------------
// Loaded before the game opens its store; written back after every flush (the game
// calls persist) and when the page is hidden. When it cannot persist (private mode,
// no IndexedDB, quota), the player is told once and play goes on in memory.
Module.lumoraSave = {
  syncing: false,
  again: false,
  failed: false,
  persisted: 0,
  cannotPersist(why) {
    if (this.failed) return;
    this.failed = true;
    console.warn('lumora: the save cannot persist: ' + why);
    Module.lumoraNotice('このブラウザでは進行を保存できません（プライベートモードや容量不足など）。' +
      'このまま遊べますが、ページを閉じると進行は失われます。');
  },
  persist() {
    if (this.failed) return;
    if (this.syncing) { this.again = true; return; }
    this.syncing = true;
    FS.syncfs(false, (err) => {
      this.syncing = false;
      if (err) { this.cannotPersist(String(err)); return; }
      this.persisted++;
      if (this.again) { this.again = false; this.persist(); }
    });
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  addRunDependency('lumora-save');
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
    FS.mount(IDBFS, {}, '/save');
    FS.syncfs(true, (err) => {
      if (err) Module.lumoraSave.cannotPersist(String(err));
      removeRunDependency('lumora-save');
    });
  } catch (e) {
    Module.lumoraSave.cannotPersist(String(e));
    removeRunDependency('lumora-save');
  }
});

// --- the rest of the data, fetched after the first frame ---------------------------
// lumora.data (loaded before the start) holds what the splash and loading screens need;
// lumora-rest.data the rest. The game starts it after its first frame and holds the
// loading bar until it is in (fraction() reaching 1). A failed fetch is told and tried
// again every few seconds. The package: a 4-byte little-endian index length, the JSON
// index {"files": [[path, start, end], ...], "size": n}, then the files' bytes.
Module.lumoraRest = {
  state: 'waiting',  // then 'loading', 'done'
  received: 0,
  total: 0,
  told: false,
  fraction() {
    if (this.state === 'done') return 1;
    return this.total > 0 ? Math.min(this.received / this.total, 0.99) : 0;
  },
  start() {
    if (this.state !== 'waiting') return;
    this.state = 'loading';
    this.fetchOnce();
  },
  fetchOnce() {
    this.received = 0;
    fetch('lumora-rest.data').then((reply) => {
      if (!reply.ok) throw new Error('lumora-rest.data: HTTP ' + reply.status);
      return this.read(reply);
    }).then((bytes) => {
      this.unpack(bytes);
      this.state = 'done';
      if (this.told) document.getElementById('notice').hidden = true;
      if (Module.lumoraRestArrived) Module.lumoraRestArrived();
    }).catch((e) => {
      console.warn('lumora: the game data did not arrive: ' + (e.message || e) + '; trying again');
      if (!this.told) {
        this.told = true;
        Module.lumoraNotice('ゲームのデータを読み込めません。通信を確かめてください（自動で再試行します）。');
      }
      setTimeout(() => this.fetchOnce(), 3000);
    });
  },
  // The body, counting what has arrived (decoded bytes) for the loading bar. Once the
  // first chunk gives the package's length, the chunks go straight into one buffer.
  read(reply) {
    if (!reply.body || !reply.body.getReader) return reply.arrayBuffer().then((b) => new Uint8Array(b));
    const reader = reply.body.getReader();
    let parts = [], whole = null;
    const next = () => reader.read().then((chunk) => {
      if (chunk.done) {
        if (whole) return whole.subarray(0, this.received);
        const bytes = new Uint8Array(this.received);
        let at = 0;
        for (const part of parts) { bytes.set(part, at); at += part.length; }
        return bytes;
      }
      const value = chunk.value;
      if (this.received === 0) {
        this.total = this.sizeOf(value);
        if (this.total >= value.length) whole = new Uint8Array(this.total);
      }
      if (whole && this.received + value.length <= whole.length) {
        whole.set(value, this.received);
      } else {
        if (whole) { parts = [whole.subarray(0, this.received)]; whole = null; }
        parts.push(value);
      }
      this.received += value.length;
      return next();
    });
    return next();
  },
  // The package's index and where its files' bytes begin, or null while bytes does not
  // hold the whole index or it is not a JSON object.
  header(bytes) {
    if (bytes.length < 4) return null;
    const length = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (bytes[3] << 24);
    if (4 + length > bytes.length) return null;
    try {
      const index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
      return index && typeof index === 'object' ? { base: 4 + length, index: index } : null;
    } catch (e) {
      return null;
    }
  },
  // The package's whole length, from its index when the first chunk holds it (0 if not).
  sizeOf(chunk) {
    const head = this.header(chunk);
    return head ? head.base + head.index.size : 0;
  },
  unpack(bytes) {
    const head = this.header(bytes);
    if (!head) throw new Error('lumora-rest.data: its index is cut short or not a JSON object');
    const base = head.base, index = head.index;
    if (!Array.isArray(index.files) || base + index.size !== bytes.length)
      throw new Error('lumora-rest.data: ' + bytes.length + ' bytes, the index says ' + (base + index.size));
    // Every entry is checked before any file is written: a bad package leaves none.
    for (const entry of index.files) {
      const name = entry[0], start = entry[1], end = entry[2];
      if (typeof name !== 'string' || !name.startsWith('/res/') || name.includes('/../') ||
          !(start >= 0 && end >= start && end <= index.size))
        throw new Error('lumora-rest.data: a bad entry in the index: ' + JSON.stringify(entry));
    }
    // The files keep views of the package's buffer rather than copies of it.
    for (const entry of index.files) {
      const slash = entry[0].lastIndexOf('/');
      FS.mkdirTree(entry[0].slice(0, slash));
      FS.createDataFile(entry[0].slice(0, slash), entry[0].slice(slash + 1),
        bytes.subarray(base + entry[1], base + entry[2]), true, true, true);
    }
  },
};

// --- settings: config.json beside index.html, written as the game's settings file ---
Module.preRun.push(function () {
  FS.mkdir('/config');
  addRunDependency('lumora-config');
  fetch('config.json', {cache: 'no-cache'}).then((reply) => {
    if (reply.status === 404) return null;
    if (!reply.ok) throw new Error('config.json: HTTP ' + reply.status);
    return reply.text();
  }).then((text) => {
    if (text !== null) FS.writeFile('/config/lumora.conf', Module.lumoraConfigText(text));
    removeRunDependency('lumora-config');
  }).catch((e) => {
    // A bad file stops the game with a notice; offline without a cached copy, or a
    // network failure, means the defaults.
    if (String(e.message || e).startsWith('config.json')) Module.lumoraStopped(String(e.message));
    else removeRunDependency('lumora-config');
  });
});

// config.json is one object whose keys are the settings file's keys; each value is
// text, a whole number or true/false. It becomes "key = value" lines.
Module.lumoraConfigText = function (text) {
  let json;
  try { json = JSON.parse(text); } catch (e) { throw new Error('config.json: not JSON: ' + e.message); }
  if (json === null || typeof json !== 'object' || Array.isArray(json))
    throw new Error('config.json: not a JSON object');
  const lines = [];
  // (No destructuring here: the packaged emscripten's JS optimizer cannot read it.)
  for (const key of Object.keys(json)) {
    const value = json[key];
    if (!/^[a-z_]+$/.test(key)) throw new Error('config.json: "' + key + '" is not a setting name');
    let v;
    if (typeof value === 'string') v = value;
    else if (typeof value === 'boolean') v = value ? 'true' : 'false';
    else if (typeof value === 'number' && Number.isInteger(value)) v = String(value);
    else throw new Error('config.json: "' + key + '" is not text, a whole number or true/false');
    if (/[\r\n\0]/.test(v)) throw new Error('config.json: "' + key + '" holds a line break');
    lines.push(key + ' = ' + v);
  }
  return lines.join('\n') + '\n';
};

Module.lumoraStopped = function (why) {
  Module.lumoraNotice('Lumora を始められません: ' + why);
};

// --- page life: hidden is the background, shown again the foreground -------------
Module.lumoraPageHidden = function (hidden) {
  if (!Module._lumora_page_hidden || !Module.calledRun) return;
  Module._lumora_page_hidden(hidden ? 1 : 0);
  if (hidden) Module.lumoraSave.persist();
  else Module.lumoraHost.withdrawAll();
};
document.addEventListener('visibilitychange', () => Module.lumoraPageHidden(document.hidden));
window.addEventListener('pagehide', () => Module.lumoraPageHidden(true));
window.addEventListener('pageshow', (e) => { if (e.persisted) Module.lumoraPageHidden(false); });

// --- the host's calls -------------------------------------------------------------
Module.lumoraHost = {
  timers: new Map(),
  shown: new Map(),
  // A reply notice due after delaySeconds; shown only if the page is hidden then and
  // the player allowed notifications. The page must still be alive.
  scheduleNotice(id, text, delaySeconds) {
    this.cancelNotice(id);
    this.timers.set(id, setTimeout(() => {
      this.timers.delete(id);
      if (!document.hidden || typeof Notification === 'undefined' ||
          Notification.permission !== 'granted') return;
      try {
        const n = new Notification('Lumora', {body: text, tag: 'lumora-' + id, icon: 'icon-192.png'});
        this.shown.set(id, n);
      } catch (e) {
        console.warn('lumora: notification not shown: ' + e);
      }
    }, Math.max(0, delaySeconds) * 1000));
  },
  cancelNotice(id) {
    if (this.timers.has(id)) { clearTimeout(this.timers.get(id)); this.timers.delete(id); }
    if (this.shown.has(id)) { this.shown.get(id).close(); this.shown.delete(id); }
  },
  withdrawAll() {
    for (const n of this.shown.values()) n.close();
    this.shown.clear();
  },
  askNotificationPermission() {
    if (typeof Notification !== 'undefined' && Notification.permission === 'default')
      Notification.requestPermission().catch(() => {});
  },
  openTab(url) {
    window.open(url, '_blank', 'noopener,noreferrer');
  },
  share(text, fallbackUrl) {
    if (navigator.share) {
      navigator.share({text}).catch(() => {});
    } else if (fallbackUrl) {
      this.openTab(fallbackUrl);
    }
  },
  // Analytics stay in the browser: the last 500 events in local storage.
  keepEvent(line) {
    try {
      const kept = (localStorage.getItem('lumora.analytics') || '').split('\n').filter((l) => l);
      kept.push(line);
      localStorage.setItem('lumora.analytics', kept.slice(-500).join('\n'));
    } catch (e) { /* storage refused: the event is dropped */ }
  },
};

// --- text entry: a real input laid over the edit box while it has focus ----------
Module.lumoraText = {
  input: null,
  composing: false,
  send(kind, text, composing) {
    ccall('lumora_text_event', null, ['number', 'string', 'number'], [kind, text, composing ? 1 : 0]);
  },
  make() {
    const input = document.createElement('input');
    input.type = 'text';
    input.id = 'textinput';
    input.autocomplete = 'off';
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('enterkeyhint', 'done');
    input.hidden = true;
    document.body.appendChild(input);
    // The game draws the text itself; the input only collects it.
    const keep = (e) => e.stopPropagation();
    input.addEventListener('keypress', keep);
    input.addEventListener('keyup', keep);
    input.addEventListener('keydown', (e) => {
      e.stopPropagation();
      if (e.isComposing || e.keyCode === 229) return;
      if (e.key === 'Enter') { e.preventDefault(); this.send(2, '', false); }
      else if (e.key === 'Backspace' && input.value === '') { e.preventDefault(); this.send(3, '', false); }
      else if (e.key === 'Escape') { e.preventDefault(); this.send(4, '', false); }
    });
    input.addEventListener('compositionstart', () => { this.composing = true; });
    input.addEventListener('compositionupdate', (e) => this.send(1, e.data || '', true));
    input.addEventListener('compositionend', (e) => {
      this.composing = false;
      this.send(1, '', false);
      if (e.data) this.send(0, e.data, false);
      input.value = '';
    });
    input.addEventListener('input', (e) => {
      if (this.composing || e.isComposing) return;
      if (e.inputType === 'deleteContentBackward') this.send(3, '', false);
      else if (input.value) this.send(0, input.value, false);
      input.value = '';
    });
    this.input = input;
  },
  // x, y, w, h: the edit box in CSS pixels of the canvas.
  show(x, y, w, h) {
    if (!this.input) this.make();
    const canvas = Module.canvas.getBoundingClientRect();
    const s = this.input.style;
    s.left = (canvas.left + window.scrollX + x) + 'px';
    s.top = (canvas.top + window.scrollY + y) + 'px';
    s.width = Math.max(w, 20) + 'px';
    s.height = Math.max(h, 20) + 'px';
    this.input.hidden = false;
    this.input.value = '';
    this.input.focus({preventScroll: true});
  },
  hide() {
    if (!this.input) return;
    this.composing = false;
    this.input.blur();
    this.input.hidden = true;
  },
};

// --- the canvas: portrait, fitted to the safe viewport, letterboxed when wide -----
Module.lumoraFit = function () {
  const canvas = Module.canvas;
  if (!canvas) return;
  const frame = document.getElementById('frame');
  const width = frame.clientWidth, height = frame.clientHeight;
  // The game is laid out for 640 x 1136 and widens its frame on taller screens; a
  // screen wider than that shape shows the game in a centred column.
  const w = Math.min(width, Math.floor(height * 640 / 1136));
  canvas.style.width = w + 'px';
  canvas.style.height = height + 'px';
};
window.addEventListener('resize', () => Module.lumoraFit(), true);
window.addEventListener('orientationchange', () => Module.lumoraFit(), true);
Module.preRun.push(() => Module.lumoraFit());
