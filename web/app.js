// The page: the desktop window's controls and modes over the same core, in
// WebAssembly. The bits live in the core's session; the page holds what the
// window's widgets hold (the selected type, the mode, which grids and
// captions show) and what the lines beside the bits may say: the last
// action's notes, the conversion the cells still hold, whether an exercise
// is still open.
import { Core, DONE, WRONG, contract } from './core.js';
import { Score, sheetFormOnOpen } from './kit.js';
import { SPOKEN_BY_CSS, announce, speak, speakLinesWith } from './voice.js';

const GRID_COUNT = 10;
const COLUMNS = 8;
const SIGN_LABELS = 0x3f;         // Label1..Label6 stand over sign bits
const SIGNIFICAND_LABELS = 0x1c0; // Label7..Label9 lie under the significand

// The hint on a line cut short, from the core once it has started.
let wholeHint = '';

// The phone layout of style.css: the lines stand under the bits there.
const PHONE_LAYOUT = '(max-width: 32rem)';
// A refused text longer than this is quoted in the message by its two ends.
const QUOTE_LIMIT = 60;

const $ = (id) => document.getElementById(id);

// The decimal symbol of the first of the reader's content languages
// (navigator.languages, the browser's preferred languages for pages) that
// Intl knows, as the window takes its locale's. Not Intl's default locale:
// that is the browser's interface language, which a student may not read
// pages in (a Russian student in an English Firefox types 0,1).
function browserDecimalSymbol() {
  const valid = (tag) => {
    try {
      return Intl.getCanonicalLocales(tag).length === 1;
    } catch {
      return false;
    }
  };
  const languages = [...(navigator.languages || []), navigator.language].filter((t) => typeof t === 'string' && valid(t));
  try {
    const parts = new Intl.NumberFormat(languages).formatToParts(1.5);
    const decimal = parts.find((p) => p.type === 'decimal');
    return decimal ? decimal.value : '';
  } catch {
    return '';
  }
}

// A message that quotes a long refused text (a pasted page of digits) with
// the text's start and end and its length (lengthNote says it), so that the
// message stays a line or two and a screen reader does not read the text out whole.
function quotedShort(message, text, lengthNote) {
  if (text.length <= QUOTE_LIMIT) return message;
  const cut = `${text.slice(0, 24)}…${text.slice(-12)}`;
  const quoted = `'${text}'`;
  // Replaced through functions: a text may hold "$", which a replacement string reads as a pattern.
  return message.includes(quoted) ? message.replace(quoted, () => `'${cut}' ${lengthNote(text.length)}`)
    : message.replace(text, () => `${cut} ${lengthNote(text.length)}`);
}

class Page {
  constructor(core) {
    this.core = core;
    this.session = core.newSession();
    this.learning = true;
    this.visible = new Array(GRID_COUNT + 1).fill(true);  // [k] for grid k; all shown at start
    this.captions = 0;  // the caption labels shown, bit L-1 for Label L
    this.notes = [];    // the lines the last action has to say beside the bits
    this.converted = null;  // { type, text, right } of the "Перевод" or right answer whose bits the cells hold
    this.answerNotes = [];  // control: what "Показать ответ" said of the open exercise
    this.exerciseOpen = false;  // control: an exercise is shown and not yet revealed
    this.exerciseNotes = [];  // control: what is said of the open exercise before it is revealed
    this.knownSeparator = null;  // worked out when first asked for (the getter separator)
    this.toSay = null;  // what the last action has a voice say once the lines are drawn: { what, lead }
    this.el = {
      type: $('ComboBox1'), number: $('Edit1'), button1: $('Button1'), button2: $('Button2'),
      showAnswer: $('show-answer'),
      panel: $('Panel1'), message: $('message'), meaning: $('meaning'), bits: $('bits'), legend: $('legend'),
      variant: $('variant'), variantField: $('variant-field'), learning: $('N1'), control: $('N2'),
      separator: $('separator-symbol'), stepUp: $('step-up'), stepDown: $('step-down'),
      bitDetails: $('bit-details'),
      memoryToggle: $('memory-order'), memory: $('memory'), memoryLine: $('memory-line'),
      pasteForm: $('paste-form'), pasteText: $('paste-text'), copyAs: $('copy-as'), byteIo: $('byte-io'),
    };
    this.el.stepUp.querySelector('.word').textContent = this.session.word('next');
    this.el.stepDown.querySelector('.word').textContent = this.session.word('previous');
    wholeHint = this.session.word('whole');
    speakLinesWith((lines) => this.session.heard(null, lines, []));
    this.buildTypeList();
    this.buildGrids();
    this.buildTypesTable();
    this.buildByteTools();
    this.score = new Score(this.session, () => this.separator);
    sheetFormOnOpen(this.session);
    this.bind();
    this.render();
  }

  get type() {
    return Number(this.el.type.value);
  }

  buildTypeList() {
    for (let t = 0; t < 9; ++t) {
      const o = document.createElement('option');
      o.value = String(t);
      o.textContent = this.session.typeName(t);
      this.el.type.append(o);
    }
  }

  // Grid 10 first: the most significant byte stands on the left.
  buildGrids() {
    this.grids = [];
    for (let k = GRID_COUNT; k >= 1; --k) {
      const g = document.createElement('div');
      g.className = 'byte';
      g.id = `StringGrid${k}`;
      g.setAttribute('role', 'group');
      const sign = document.createElement('div');
      sign.className = 'sign-caption';
      sign.textContent = this.session.captionText('sign');
      const row = document.createElement('div');
      row.className = 'cells';
      const cells = [];
      for (let c = 0; c < COLUMNS; ++c) {
        const cell = document.createElement('span');
        cell.className = 'cell';
        cell.setAttribute('role', 'button');
        // The tooltip is for the eye: the name says it in words, and a
        // description made of the tooltip would be read after it in symbols.
        cell.setAttribute('aria-description', '');
        cell.tabIndex = -1;
        cell.dataset.grid = String(k);
        cell.dataset.column = String(c);
        row.append(cell);
        cells.push(cell);
      }
      const significand = document.createElement('div');
      significand.className = 'significand-caption';
      significand.textContent = this.session.captionText('significand');
      const info = document.createElement('div');
      info.className = 'byte-info';
      // The group's name says the same to a screen reader.
      info.setAttribute('aria-hidden', 'true');
      info.innerHTML = '<span class="byte-number"></span> <span class="hex"></span>';
      info.querySelector('.byte-number').textContent = this.session.byteCaption(k - 1, null);
      g.append(sign, row, significand, info);
      this.el.bits.append(g);
      this.grids[k] = { root: g, sign, cells, significand, hex: info.querySelector('.hex') };
    }
  }

  // The memory view's option, the paste field and a copy button per form.
  buildByteTools() {
    const w = this.session.byteWords(-1);
    $('memory-order-label').textContent = w.memory;
    $('paste').textContent = w.paste;
    this.el.pasteText.setAttribute('aria-label', w.paste);
    $('copy-as-label').textContent = `${w.copy}:`;
    this.el.memory.setAttribute('aria-label', w.memory);
    this.copyButtons = w.items.map((item, form) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = item;
      b.dataset.form = String(form);
      this.el.copyAs.append(b);
      return b;
    });
    this.lastCopy = null;  // what a copy button put on the clipboard
  }

  // "Вставить байты", or a paste on the bits: the cells take the bytes and
  // the lines follow as after a flip; a text refused changes nothing.
  pasteBytes(text) {
    if (!this.learning || this.type < 0 || !this.visible[1]) return;
    const r = this.session.pasteBytes(this.type, text);
    if (r.read) {
      this.cellsChanged(r.lines);
      this.hear('changed');
    } else {
      this.say('', '');
      this.notes = r.lines;
      this.hear('refused');
    }
  }

  copyBytes(form) {
    const text = this.session.copyBytes(this.type, form);
    if (text === null) return;
    this.lastCopy = text;
    if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
  }

  renderMemory(type, fields) {
    const e = this.el;
    const view = e.memoryToggle.checked && this.learning && type >= 0 && this.visible[1]
      ? this.session.memoryView(type) : null;
    e.memory.hidden = e.memoryLine.hidden = !view;
    e.pasteForm.hidden = !this.learning;
    if (this.promptType !== type) {
      this.promptType = type;
      e.pasteText.title = type >= 0 ? this.session.byteWords(type).prompt : '';
    }
    for (const b of this.copyButtons) b.disabled = type < 0 || !this.visible[1] || this.session.copyBytes(type, 0) === null;
    if (!view) return;
    const key = JSON.stringify(view) + fields;
    if (key === this.memoryKey) return;
    this.memoryKey = key;
    e.memory.replaceChildren(...view.bytes.map(({ offset, hex, bits, name }, i) => {
      const b = document.createElement('div');
      b.className = 'mem-byte';
      b.setAttribute('role', 'group');
      b.setAttribute('aria-label', name);
      const o = document.createElement('span');
      o.className = 'offset';
      o.textContent = offset;
      const h = document.createElement('span');
      h.className = 'hex';
      h.textContent = hex;
      const d = document.createElement('span');
      d.className = 'mem-bits';
      for (let k = 0; k < 8; ++k) {
        const bit = document.createElement('span');
        bit.className = `f-${fields[8 * i + 7 - k]}`;
        bit.textContent = bits[k];
        d.append(bit);
      }
      b.append(o, h, d);
      return b;
    }));
    e.memoryLine.textContent = view.line.text;
  }

  buildTypesTable() {
    const table = $('types-table');
    this.session.typesTable().forEach((row, r) => {
      const tr = document.createElement('tr');
      for (const text of row) {
        const cell = document.createElement(r === 0 ? 'th' : 'td');
        cell.textContent = text;
        tr.append(cell);
      }
      table.append(tr);
    });
  }

  // The reader's decimal separator, worked out when first asked for: a page's first number format costs
  // it 20 to 35 ms, the largest part of its start, and nothing on the page needs the separator before the
  // reader acts. start() asks for it in a task of its own once the controls are built, which also shows it
  // beside the number field.
  get separator() {
    if (this.knownSeparator === null) this.readSeparator();
    return this.knownSeparator;
  }

  readSeparator() {
    this.knownSeparator = this.session.localeSeparator(browserDecimalSymbol());
    this.el.separator.textContent = this.knownSeparator;
  }

  bind() {
    const e = this.el;
    e.type.addEventListener('change', () => this.guard(() => this.ComboBox1Change()));
    e.panel.addEventListener('submit', (ev) => {
      ev.preventDefault();
      this.guard(() => this.Button1Click());
      if (this.learning && this.converted) this.linesIntoView();
    });
    // The same steps as Ctrl+Up and Ctrl+Down, for a touch screen.
    e.stepUp.addEventListener('click', () => this.guard(() => this.step(true)));
    e.stepDown.addEventListener('click', () => this.guard(() => this.step(false)));
    e.meaning.addEventListener('click', (ev) => {
      const toggle = ev.target.closest('.expand');
      if (toggle) showWhole(toggle, toggle.getAttribute('aria-expanded') !== 'true');
    });
    e.button2.addEventListener('click', () => this.guard(() => this.Button2Click()));
    e.showAnswer.addEventListener('click', () => this.guard(() => this.showAnswer()));
    e.learning.addEventListener('change', () => this.guard(() => this.N1Click()));
    e.control.addEventListener('change', () => this.guard(() => this.N2Click()));
    e.variant.addEventListener('change', () => this.guard(() => this.setVariant()));
    // Enter in the variant field takes the variant; the form's "Контроль" is for the number field.
    e.variant.addEventListener('keydown', (ev) => {
      if (ev.key !== 'Enter') return;
      ev.preventDefault();
      this.guard(() => this.setVariant());
    });
    window.addEventListener('languagechange', () => this.guard(() => this.readSeparator()));
    e.memoryToggle.addEventListener('change', () => this.guard(() => {}));
    e.pasteForm.addEventListener('submit', (ev) => {
      ev.preventDefault();
      this.guard(() => this.pasteBytes(e.pasteText.value));
    });
    // Ctrl+V or Ctrl+Shift+V on the bits pastes the clipboard's text as bytes.
    e.bits.addEventListener('paste', (ev) => {
      ev.preventDefault();
      const text = ev.clipboardData ? ev.clipboardData.getData('text/plain') : '';
      this.guard(() => this.pasteBytes(text));
    });
    e.copyAs.addEventListener('click', (ev) => {
      const b = ev.target.closest('button');
      if (b) this.guard(() => this.copyBytes(Number(b.dataset.form)));
    });
    e.bits.addEventListener('click', (ev) => {
      const cell = ev.target.closest('.cell');
      if (cell) this.guard(() => this.cellChosen(cell, true));
    });
    e.bits.addEventListener('keydown', (ev) => {
      const cell = ev.target.closest('.cell');
      // Keys with a modifier other than Ctrl+↑ and Ctrl+↓ stay the browser's (Alt+← is back).
      const plain = !ev.altKey && !ev.ctrlKey && !ev.metaKey && !ev.shiftKey;
      if (cell && (this.stepKey(ev) || (plain && this.cellKey(cell, ev.key)))) ev.preventDefault();
    });
    e.number.addEventListener('keydown', (ev) => {
      if (this.stepKey(ev)) ev.preventDefault();
    });
  }

  // The visible cells in screen order, most significant bit first.
  visibleCells() {
    const out = [];
    for (let k = GRID_COUNT; k >= 1; --k) if (this.visible[k]) out.push(...this.grids[k].cells);
    return out;
  }

  stepKey(ev) {
    if (!ev.ctrlKey || (ev.key !== 'ArrowUp' && ev.key !== 'ArrowDown')) return false;
    this.guard(() => this.step(ev.key === 'ArrowUp'));
    return true;
  }

  // Arrows, Home and End move along the bits; Space or Enter flips one.
  cellKey(cell, key) {
    const cells = this.visibleCells();
    const at = cells.indexOf(cell);
    const to = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: cells.length - 1 }[key];
    if (to !== undefined) {
      const next = cells[Math.max(0, Math.min(cells.length - 1, to))];
      this.current = next;
      this.render();
      next.focus();
      return true;
    }
    if (key === ' ' || key === 'Enter') {
      this.guard(() => this.cellChosen(cell, true));
      return true;
    }
    return false;
  }

  // A click or a key on a cell makes it the current one; in learning mode,
  // on a cell of the selected type, it flips the bit. Control mode's bits
  // are the exercise and never change.
  cellChosen(cell, flip) {
    this.current = cell;
    const grid = Number(cell.dataset.grid);
    if (!flip || !this.learning || grid > this.core.typeSize(this.type)) return;
    const column = Number(cell.dataset.column);
    this.session.flip(grid, column);
    this.cellsChanged([]);
    this.hear('changed', this.session.cellLines(8 * (grid - 1) + 7 - column));
    cell.focus();
  }

  // Learning mode's Ctrl+Up and Ctrl+Down: the next larger or smaller value
  // the type stores, with the gap to it. Bits not on screen (control mode
  // hid them, no type was chosen since) never step.
  step(up) {
    if (!this.learning || this.type < 0 || !this.visible[1]) return;
    const s = this.session.step(this.type, up, this.separator);
    if (s.outcome === 'stepped') {
      this.cellsChanged([s.note]);
    } else {
      this.say('', '');
      this.notes = [s.note];
    }
    this.hear('changed');
  }

  // After a flip or a step: the number field follows the bits where a text
  // gives them; where none does it keeps its text and the line says why.
  cellsChanged(notes) {
    this.say('', '');
    this.converted = null;
    const answer = this.session.answer(this.type, this.separator);
    if (answer && answer.found) this.el.number.value = answer.text;
    this.notes = [...notes, ...(answer && !answer.found ? [{ kind: 'note', text: answer.text }] : [])];
  }

  // Control mode: the text that gives the shown bits, or why none does; the
  // fields show from now on. Hidden bits give no answer.
  showAnswer() {
    if (this.type < 0) throw new Error(this.session.lessonLines('no-type')[0].text);
    if (!this.visible[1]) {
      this.notes = [];
      return;
    }
    this.notes = this.session.answerLines(this.type, this.separator);
    this.answerNotes = this.notes;
    this.score.shown(this.type);
    this.exerciseOpen = false;
    this.hear('answer');
  }

  // The lines under the controls: what the visible bits mean, as far as the
  // mode reveals it, and the last action's notes.
  lines() {
    const type = this.type;
    const out = [];
    const hidden = !this.learning && this.exerciseOpen;
    if (hidden) out.push(...this.session.lessonLines('question'), ...this.exerciseNotes);
    out.push(...this.notes);
    if (hidden || type < 0) return out;
    if (!this.visible[1]) return [...out, ...this.session.lessonLines('hidden')];
    // Cached: an Extended's exact value may run to 16,000 digits, and the
    // lines are drawn again on every key.
    const key = `${type}|${this.separator}|${this.session.cellsText()}`;
    if (!this.meaningCache || this.meaningCache.key !== key) {
      this.meaningCache = {
        key,
        meaning: this.session.meaning(type, this.separator),
        accepted: this.session.acceptedLines(type, this.separator),
      };
    }
    out.push(...this.meaningCache.meaning);
    // After "Перевод", or a right answer in control mode: its conversion error.
    const c = this.converted;
    if (c && c.type === type) out.push(...this.session.errorLines(type, c.text, this.separator, c.right));
    out.push(...this.meaningCache.accepted);
    return out;
  }

  // On a phone the lines stand under the bits, below the screen after
  // "Перевод": they are brought up, without motion where it is not wanted.
  linesIntoView() {
    if (!window.matchMedia(PHONE_LAYOUT).matches) return;
    const still = window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    this.el.meaning.scrollIntoView({ block: 'nearest', behavior: still ? 'auto' : 'smooth' });
  }

  // The window's guard: a failure is shown and said, and the page goes on.
  // What the action has to say is said once the lines are drawn, picked
  // from them as the window picks it.
  guard(action) {
    this.toSay = null;
    try {
      action();
    } catch (err) {
      const message = err && err.message ? err.message : String(err);
      this.say(message, 'error');
      this.hear(null, [{ kind: 'note', text: message }]);
    }
    this.render();
    if (this.toSay) {
      const { what, lead } = this.toSay;
      this.toSay = null;
      speak(this.session.heard(what, lead, this.lines()));
    }
    // A new count of the score is said after the verdict or the answer.
    const score = this.score.takeChange();
    if (score) announce([score]);
  }

  // After this action a voice says the lead lines, then what the window
  // says after `what` (see Session.heard).
  hear(what, lead = []) {
    this.toSay = { what, lead };
  }

  // The message under the controls; no live region: the voice says it with
  // the lines it goes with.
  say(text, kind) {
    const m = this.el.message;
    m.textContent = text;
    m.className = `message ${kind || ''}`;
  }

  showCaptionsOf(type) {
    this.captions = this.core.captionLabels(type);
  }

  ComboBox1Change() {
    this.notes = [];
    this.answerNotes = [];
    const n = this.core.typeSize(this.type);
    for (let k = 1; k <= GRID_COUNT; ++k) this.visible[k] = k <= n;
    this.showCaptionsOf(this.type);
    this.el.type.dispatchEvent(new Event('bitlayout-type'));  // "Арифметика" follows the type
  }

  Button1Click() {
    const text = this.el.number.value;
    const r = this.learning ? this.session.show(this.type, text, this.separator)
      : this.session.check(this.type, text, this.separator);
    if (r.status !== DONE && r.status !== WRONG) {
      // The cells keep their bits, but no longer the text they were converted from;
      // the lines say beside the message why the text was refused.
      this.converted = null;
      const message = quotedShort(r.text, text, (count) => this.session.lengthNote(count));
      this.say(message, 'error');
      const refusal = this.session.refusalLines(this.type, text, this.separator);
      this.notes = [...(this.learning || this.exerciseOpen ? [] : this.answerNotes), ...refusal];
      this.hear('refused', [{ kind: 'note', text: message }]);
      return;
    }
    if (this.learning) {
      this.say('', '');
      this.notes = [];
      this.converted = this.type >= 0 ? { type: this.type, text, right: false } : null;
      this.hear('converted');
      return;
    }
    this.say(r.text, r.status === DONE ? 'right' : 'wrong');
    if (this.visible[1]) this.score.checked(this.type, text, r.status === DONE);
    this.hear('verdict', [{ kind: 'note', text: r.text }]);
    if (r.status === WRONG) {
      // The mistake when a misreading explains the answer; never the right
      // answer itself, unless "Показать ответ" has given it, which stays.
      const mistake = this.session.mistakeLines(this.type, text, this.separator);
      this.notes = [...(this.exerciseOpen ? [] : this.answerNotes), ...mistake];
    } else {
      // The cells hold what the answer converts to: the lines read them with
      // its conversion error, as after "Перевод".
      this.notes = [];
      this.exerciseOpen = false;
      this.converted = this.type >= 0 ? { type: this.type, text, right: true } : null;
    }
  }

  Button2Click() {
    const { type } = this.session.exercise();
    this.el.type.value = String(type);
    this.ComboBox1Change();
    this.say('', '');
    this.notes = [];
    this.converted = null;
    this.exerciseOpen = true;
    this.score.drawn();
    // Said at once when no text gives the bits; why stays behind "Показать ответ".
    const answer = this.session.answer(type, this.separator);
    this.exerciseNotes = answer && !answer.found ? this.session.lessonLines('unanswerable') : [];
    this.hear('drawn', this.session.exerciseLines(type));
  }

  N1Click() {
    if (this.learning) return;
    this.learning = true;
    this.el.button1.textContent = 'PEREVOD';
    this.captions = 0;
    this.say('', '');
    this.notes = [];
    this.exerciseOpen = false;
    this.score.clear();
    this.hear(null, this.session.modeLines(true));
  }

  N2Click() {
    if (!this.learning) return;
    this.learning = false;
    for (let k = 1; k <= GRID_COUNT; ++k) this.visible[k] = false;
    this.el.button1.textContent = 'Контроль';
    this.captions = 0;
    this.say('', '');
    this.notes = [];
    this.answerNotes = [];
    this.converted = null;
    this.score.clear();
    this.hear(null, this.session.modeLines(false));
  }

  // A variant starts the exercise sequence from its seed, as `exercise --seed` does.
  // An empty field is variant 0; a text the field cannot read as a number
  // (a lone "-") is refused, not taken as empty. A variant taken ends the
  // refusal of an earlier one.
  setVariant() {
    const field = this.el.variant;
    const v = field.validity.badInput ? NaN : Number(field.value);
    if (!Number.isInteger(v) || v < 0 || v > 0xffffffff) {
      throw new Error(this.session.variantRefusal());
    }
    this.session.seed = v;
    if (this.el.message.classList.contains('error')) this.say('', '');
  }

  render() {
    const e = this.el;
    // The lines are written only when they change: a screen reader reading
    // them keeps its place while the arrows move along the bits.
    const lines = this.lines();
    const key = JSON.stringify(lines.map(({ kind, text, title }) => [kind, text, title || '']));
    if (key !== this.linesKey) {
      this.linesKey = key;
      e.meaning.replaceChildren(...lines.map((l) => lineElement(l, this.session.heard(null, [l], []))));
    }
    e.stepUp.parentElement.hidden = !this.learning;
    e.stepUp.disabled = e.stepDown.disabled = this.type < 0 || !this.visible[1];
    e.button2.hidden = this.learning;
    e.showAnswer.hidden = this.learning;
    e.variantField.hidden = this.learning;
    const type = this.type;
    if (!this.aboutCache || this.aboutCache.type !== type) {
      this.aboutCache = { type, fields: this.session.fieldMap(type), about: this.session.cellsAbout(type) };
    }
    const { fields, about } = this.aboutCache;
    const n = fields.length / 8;
    const cells = this.session.cells();
    // The cells' names hold their bits: made again only when a bit or the type changed.
    const namesKey = `${type}|${this.session.cellsText()}`;
    if (!this.namesCache || this.namesCache.key !== namesKey) {
      this.namesCache = { key: namesKey, names: this.session.cellsSpoken(type) };
    }
    const { names } = this.namesCache;
    const signShown = (this.captions & SIGN_LABELS) !== 0;
    const significandShown = (this.captions & SIGNIFICAND_LABELS) !== 0;
    const flippable = this.learning && type >= 0;
    const shownCells = this.visibleCells();
    if (!shownCells.includes(this.current)) this.current = shownCells[0];
    let topSignificandGrid = 0;
    for (let k = 1; k <= n; ++k) {
      for (let c = 0; c < COLUMNS; ++c) {
        const f = fields[8 * (k - 1) + 7 - c];
        if (f === 'f' || f === 'i') topSignificandGrid = k;
      }
    }
    let details = '';
    for (let k = 1; k <= GRID_COUNT; ++k) {
      const g = this.grids[k];
      g.root.hidden = !this.visible[k];
      let hex = 0;
      let complete = true;
      let signHere = false;
      for (let c = 0; c < COLUMNS; ++c) {
        const bit = 8 * (k - 1) + 7 - c;
        const text = cells[k - 1][c];
        const f = k <= n ? fields[bit] : '';
        const cell = g.cells[c];
        if (cell.textContent !== text) cell.textContent = text;
        cell.className = `cell${f ? ` f-${f}` : ''}${significandShown && (f === 'f' || f === 'i') ? ' sig' : ''}`;
        cell.title = k <= n ? about[bit] : '';
        // Set only when it changes: each new name is an event a screen reader takes in.
        if (cell.getAttribute('aria-label') !== names[bit]) cell.setAttribute('aria-label', names[bit]);
        cell.setAttribute('aria-disabled', String(!(flippable && k <= n)));
        cell.tabIndex = cell === this.current ? 0 : -1;
        cell.classList.toggle('current', cell === this.current && k <= n);
        if (cell === this.current) details = k <= n ? cell.title : '';
        if (f === 's') signHere = true;
        if (text === '0' || text === '1') hex = hex * 2 + Number(text);
        else complete = false;
      }
      g.sign.classList.toggle('shown', signShown && signHere);
      g.significand.classList.toggle('shown', significandShown && k === topSignificandGrid);
      const hexText = complete ? hex.toString(16).toUpperCase().padStart(2, '0') : '';
      if (g.hex.textContent !== hexText) g.hex.textContent = hexText;
      g.root.setAttribute('aria-label', this.session.byteCaption(k - 1, complete ? hex : null));
    }
    this.renderMemory(type, fields);
    this.score.render(!this.learning);
    // A touch screen shows no tooltips: the current cell's are spelt out here.
    if (e.bitDetails.textContent !== details) e.bitDetails.textContent = details;
    e.legend.hidden = !(type >= 0 && this.core.isFloating(type) && this.visible[1]);
    if (this.legendType !== type) {
      this.legendType = type;
      e.legend.replaceChildren(...this.session.legend(type).flatMap(({ field, name }, i) => {
        const span = document.createElement('span');
        span.className = `f-${field}`;
        span.textContent = name;
        // The dot between names is for the eye; a voice would read it as punctuation.
        const dot = document.createElement('span');
        dot.setAttribute('aria-hidden', 'true');
        dot.textContent = '·';
        return i === 0 ? [span] : [' ', dot, ' ', span];
      }));
    }
  }
}

// A line of the meaning, read by a screen reader in its spoken form; one cut
// short is a button, named by the spoken form, that shows the whole under it,
// with the whole as its tooltip. The tooltip stands on the button, whose
// description is the hint: on the line it would be the line's name, read
// before the line. Without a spoken form the line is read as it is shown.
export function lineElement({ kind, text, title }, spoken = null) {
  const p = document.createElement('p');
  p.dataset.kind = kind;
  if (!title) {
    if (!SPOKEN_BY_CSS || spoken === null) {
      p.textContent = text;
      return p;
    }
    const shown = document.createElement('span');
    shown.setAttribute('aria-hidden', 'true');
    shown.textContent = text;
    p.append(shown);
    p.dataset.spoken = spoken;
    return p;
  }
  const toggle = document.createElement('button');
  toggle.type = 'button';
  toggle.className = 'expand';
  toggle.textContent = text;
  toggle.title = title;
  if (spoken !== null) toggle.setAttribute('aria-label', spoken);
  toggle.setAttribute('aria-description', wholeHint);
  const whole = document.createElement('span');
  whole.className = 'whole';
  whole.textContent = title;
  p.append(toggle, whole);
  showWhole(toggle, false);
  return p;
}

export function showWhole(toggle, shown) {
  toggle.setAttribute('aria-expanded', String(shown));
  toggle.nextElementSibling.hidden = !shown;
}

async function start() {
  try {
    const core = await Core.load();
    const page = new Page(core);
    window.bitlayout = contract(core, () => page.separator);
    window.lastCopy = () => page.lastCopy;  // what the last copy button put on the clipboard
    // "Арифметика" is a module and a core of its own, fetched when first opened.
    $('calc-open').addEventListener('click', () => import('./calc.js').then((m) => m.toggle(page))
      .catch((err) => page.guard(() => { throw err; })));
    document.documentElement.dataset.ready = 'true';
    performance.mark('bitlayout-ready');
    // The separator in a task of its own after the start (see Page's separator), marked for bench/web_bench.py.
    setTimeout(() => page.guard(() => {
      void page.separator;
      performance.mark('bitlayout-separator');
    }));
  } catch (err) {
    if (location.protocol === 'file:') {
      window.openThroughServer();
      return;
    }
    const m = $('message');
    m.textContent = `Не удалось запустить программу: ${err && err.message ? err.message : err}`;
    m.className = 'message error';
    document.documentElement.dataset.ready = 'failed';
  }
}

start();

// Offline after one visit: the worker keeps the page and its core. A file://
// address has no workers.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
