// The core in WebAssembly, wrapped for JavaScript: texts go in and come out
// as UTF-8, each call's result text is read back from the session at once.
import loadBitlayoutCore from './bitlayout-core.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The companion's exit codes, which the core's calls return as statuses.
export const DONE = 0;
export const WRONG = 1;
export const REJECTED = 2;
export const USAGE = 64;

// The companion's limits for --count and --seed.
const MAX_EXERCISES = 1000000;
const MAX_SEED = 0xffffffff;

// Calls fn with each text copied into module m's memory as a pointer and a
// byte count, and frees them afterwards.
export function withTexts(m, texts, fn) {
  const args = [];
  const blocks = [];
  for (const t of texts) {
    const bytes = encoder.encode(t);
    const p = m._malloc(Math.max(bytes.length, 1));
    m.HEAPU8.set(bytes, p);
    blocks.push(p);
    args.push(p, bytes.length);
  }
  try {
    return fn(...args);
  } finally {
    for (const p of blocks) m._free(p);
  }
}

export class Core {
  static async load() {
    // Compiled by index.html while the page was laid out: instantiated here with no wait for a response and
    // a compilation after the page's first paint, which came first (about a tenth of the start).
    const compiled = await (window.bitlayoutCoreCompiling || null);
    const options = !compiled ? {} : {
      instantiateWasm: (imports, receive) => {
        receive(new WebAssembly.Instance(compiled, imports), compiled);
        return {};
      },
    };
    return new Core(await loadBitlayoutCore(options));
  }

  constructor(module) {
    this.m = module;
  }

  withTexts(texts, fn) {
    return withTexts(this.m, texts, fn);
  }

  newSession() {
    return new Session(this);
  }

  findType(name) {
    return this.withTexts([String(name)], (p, n) => this.m._bl_find_type(p, n));
  }

  typeSize(type) {
    return this.m._bl_type_size(type);
  }

  isFloating(type) {
    return this.m._bl_type_is_floating(type) !== 0;
  }

  captionLabels(type) {
    return this.m._bl_caption_labels(type);
  }

  // What to say when there is no memory for a session.
  noMemory() {
    const p = this.m._bl_no_memory();
    const end = this.m.HEAPU8.indexOf(0, p);
    return decoder.decode(this.m.HEAPU8.subarray(p, end));
  }
}

// One program state with its ten byte grids, as the window owns one.
export class Session {
  constructor(core) {
    this.core = core;
    this.m = core.m;
    this.ptr = this.m._bl_new();
    if (this.ptr === 0) throw new Error(core.noMemory());
  }

  dispose() {
    this.m._bl_delete(this.ptr);
    this.ptr = 0;
  }

  out() {
    const p = this.m._bl_out(this.ptr);
    const n = this.m._bl_out_size(this.ptr);
    return decoder.decode(this.m.HEAPU8.subarray(p, p + n));
  }

  get seed() {
    return this.m._bl_seed(this.ptr) >>> 0;
  }

  set seed(value) {
    this.m._bl_set_seed(this.ptr, value >>> 0);
  }

  localeSeparator(symbol) {
    this.core.withTexts([symbol], (p, n) => this.m._bl_locale_separator(this.ptr, p, n));
    return this.out();
  }

  typeName(type) {
    this.m._bl_type_name(this.ptr, type);
    return this.out();
  }

  // 'sign' the caption over a sign bit, 'significand' the one under the significand.
  captionText(role) {
    this.m._bl_caption_text(this.ptr, role === 'sign' ? 0 : 1);
    return this.out();
  }

  // One letter per bit, bit 0 of byte 0 first: s sign, e exponent,
  // i explicit integer bit, f fraction, v value bits of an integer.
  fieldMap(type) {
    this.m._bl_field_map(this.ptr, type);
    return this.out();
  }

  // Each bit's tooltip, bit 0 of byte 0 first.
  cellsAbout(type) {
    this.m._bl_cells_about(this.ptr, type);
    const text = this.out();
    return text === '' ? [] : text.split('\n');
  }

  // What a screen reader names each of the 80 cells by, bit 0 of byte 0 first.
  cellsSpoken(type) {
    this.m._bl_cells_spoken(this.ptr, type);
    return this.out().split('\n');
  }

  // The caption of a byte; value is the byte, or null while its cells hold no whole byte.
  byteCaption(byte, value) {
    this.m._bl_byte_caption(this.ptr, byte, value === null ? -1 : value);
    return this.out();
  }

  // A floating type's fields in the order they stand: [{ field, name }]
  // with the field's letter as fieldMap gives it.
  legend(type) {
    this.m._bl_legend(this.ptr, type);
    const text = this.out();
    return text === '' ? [] : text.split('\n').map((row) => {
      const [field, name] = row.split('\t');
      return { field, name };
    });
  }

  typesTable() {
    this.m._bl_types_table(this.ptr);
    return this.out().split('\n').filter((l) => l !== '').map((l) => l.split('\t'));
  }

  // The 80 cells, grid 1 column 0 first, a blank for a cell never written.
  cellsText() {
    this.m._bl_cells(this.ptr);
    return this.out();
  }

  // cells()[k - 1][c]: grid k, column c; '0', '1' or '' for a cell never written.
  cells() {
    const flat = this.cellsText();
    const grids = [];
    for (let k = 0; k < 10; ++k) {
      grids.push([...flat.slice(8 * k, 8 * k + 8)].map((ch) => (ch === ' ' ? '' : ch)));
    }
    return grids;
  }

  flip(grid, column) {
    this.m._bl_flip(this.ptr, grid, column);
  }

  // The cells step to the neighbouring stored value: { outcome, note } with
  // outcome 'stepped', 'end' (nothing beyond), 'no-value' or 'no-bits', and
  // the note's line: the gap, or why nothing moved.
  step(type, up, separator) {
    const status = this.core.withTexts([separator], (p, n) => this.m._bl_step(this.ptr, type, up ? 1 : 0, p, n));
    return { outcome: ['stepped', 'end', 'no-value', 'no-bits'][status], note: lines(this.out())[0] };
  }

  // ShowBits: { status, text } with the hex bytes or the message.
  show(type, text, separator) {
    const status = this.core.withTexts([text, separator], (t, tn, s, sn) =>
      this.m._bl_show(this.ptr, type, t, tn, s, sn));
    return { status, text: this.out() };
  }

  // CheckAnswer against the grids: { status, text } with the verdict or the message.
  check(type, text, separator) {
    const status = this.core.withTexts([text, separator], (t, tn, s, sn) =>
      this.m._bl_check(this.ptr, type, t, tn, s, sn));
    return { status, text: this.out() };
  }

  // Why the type refuses the text: its refusal line, or [] for a text it takes.
  refusalLines(type, text, separator) {
    this.core.withTexts([text, separator], (t, tn, s, sn) => this.m._bl_refusal_line(this.ptr, type, t, tn, s, sn));
    return lines(this.out());
  }

  // What the cells mean read as the type: the meaning lines, or the line
  // saying that the cells hold no complete value; [] for no type.
  meaning(type, separator) {
    const status = this.core.withTexts([separator], (p, n) => this.m._bl_meaning(this.ptr, type, p, n));
    if (status !== DONE) throw new Error(this.out());
    return lines(this.out());
  }

  // After "Перевод", or a right answer (right): the conversion error of the
  // text, or what was stored for an integer the type cannot hold; [] when
  // nothing applies.
  // The numbers that store the cells' bits: one line, or [] for no whole value.
  acceptedLines(type, separator) {
    const status = this.core.withTexts([separator], (p, n) => this.m._bl_accepted_line(this.ptr, type, p, n));
    return status === DONE ? lines(this.out()) : [];
  }

  errorLines(type, text, separator, right) {
    const status = this.core.withTexts([text, separator], (t, tn, s, sn) =>
      this.m._bl_error_lines(this.ptr, type, t, tn, s, sn, right ? 1 : 0));
    return status === DONE ? lines(this.out()) : [];
  }

  // After a wrong verdict: the misreading that gives this answer, or that
  // the answer is not these bits.
  mistakeLines(type, text, separator) {
    const status = this.core.withTexts([text, separator], (t, tn, s, sn) =>
      this.m._bl_mistake_line(this.ptr, type, t, tn, s, sn));
    return status === DONE ? lines(this.out()) : [];
  }

  // The shortest text that gives the shown bits: { found, text }, with the
  // reason in text when none does; null when the cells hold no complete
  // value of the type.
  answer(type, separator) {
    const status = this.core.withTexts([separator], (p, n) => this.m._bl_answer(this.ptr, type, p, n, 0));
    if (status === 3) return null;
    if (status === REJECTED) throw new Error(this.out());
    return { found: status === 0, text: this.out() };
  }

  // "Показать ответ": the answer line, or [] when the cells hold no complete value.
  answerLines(type, separator) {
    const status = this.core.withTexts([separator], (p, n) => this.m._bl_answer(this.ptr, type, p, n, 1));
    if (status === 3) return [];
    if (status === REJECTED) throw new Error(this.out());
    return lines(this.out());
  }

  // The lines that need no bits: 'question' (control mode), 'hidden' (the
  // grids hidden), 'no-type', 'unanswerable' (no text gives an exercise's bits).
  lessonLines(which) {
    this.m._bl_lesson_line(this.ptr, ['question', 'hidden', 'no-type', 'unanswerable'].indexOf(which));
    return lines(this.out());
  }

  // The mode after a change of it.
  modeLines(learning) {
    this.m._bl_lesson_line(this.ptr, learning ? 7 : 8);
    return lines(this.out());
  }

  // A new exercise's type, said before its question.
  exerciseLines(type) {
    this.m._bl_exercise_line(this.ptr, type);
    return lines(this.out());
  }

  // The cell of bit `bit` (bit 0 of byte 0 is 0) as it now stands, said after a flip.
  cellLines(bit) {
    this.m._bl_cell_line(this.ptr, bit);
    return lines(this.out());
  }

  // What a voice says after an action, as one utterance: the lead lines,
  // then those the window says of the shown lines after `what` ('converted',
  // 'changed', 'drawn', 'verdict', 'answer', 'refused'; null for the lead
  // alone), each in its spoken form.
  heard(what, lead, shown) {
    const code = HEARD.indexOf(what);
    this.core.withTexts([toRows(lead), toRows(shown)], (l, ln, s, sn) => this.m._bl_heard(this.ptr, code, l, ln, s, sn));
    return this.out();
  }

  // The page's control words: 'next', 'previous' (the step buttons), 'whole' (a cut line's hint).
  word(which) {
    this.m._bl_lesson_line(this.ptr, 4 + ['next', 'previous', 'whole'].indexOf(which));
    return this.out();
  }

  // How long a refused text is, beside its quoted ends.
  lengthNote(count) {
    this.m._bl_length_note(this.ptr, count);
    return this.out();
  }

  // The message for a variant field's text that is no variant.
  variantRefusal() {
    this.m._bl_variant_refusal(this.ptr);
    return this.out();
  }

  // The type's shown bytes (byte 0 first) written into its grids.
  setShown(type, bytes) {
    const p = this.m._malloc(Math.max(bytes.length, 1));
    try {
      this.m.HEAPU8.set(bytes, p);
      this.m._bl_set_shown(this.ptr, type, p, bytes.length);
    } finally {
      this.m._free(p);
    }
  }

  // Every digit of the value the cells hold as the type; null for an
  // infinity or a NaN, undefined when the cells hold no complete value.
  exactValue(type, separator) {
    const status = this.core.withTexts([separator], (p, n) => this.m._bl_exact_value(this.ptr, type, p, n));
    if (status === 3) return undefined;
    if (status === 1) return null;
    if (status !== DONE) throw new Error(this.out());
    return this.out();
  }

  // The bytes' commands in words: { memory, paste, copy, prompt, items }
  // with the copy items in the order copyBytes numbers the forms.
  byteWords(type) {
    this.m._bl_byte_words(this.ptr, type);
    const [memory, paste, copy, prompt, ...items] = this.out().split('\n');
    return { memory, paste, copy, prompt, items };
  }

  // A pasted text read as the type's bytes in any form: { read, lines },
  // the cells set when read, as they were when not.
  pasteBytes(type, text) {
    const status = this.core.withTexts([text], (p, n) => this.m._bl_paste_bytes(this.ptr, type, p, n));
    return { read: status === DONE, lines: lines(this.out()) };
  }

  // The shown bytes in form 0..4 (bits, memory-order hex, hex word, C,
  // Pascal); null when the cells hold no complete value.
  copyBytes(type, form) {
    return this.m._bl_copy_bytes(this.ptr, type, form) === DONE ? this.out() : null;
  }

  // The bytes in memory order: { bytes: [{ offset, hex, bits, name }], line },
  // or null when the cells hold no complete value.
  memoryView(type) {
    if (this.m._bl_memory_view(this.ptr, type) !== DONE) return null;
    const rows = this.out().split('\n');
    const line = lines(rows.pop())[0];
    return { bytes: rows.map((r) => { const [offset, hex, bits, name] = r.split('\t'); return { offset, hex, bits, name }; }), line };
  }

  // A new exercise: { type, line } with the line `exercise` prints.
  exercise() {
    const type = this.m._bl_exercise(this.ptr);
    return { type, line: this.out() };
  }
}

const UNESCAPED = { '\\': '\\', t: '\t', n: '\n' };
const ESCAPED = { '\\': '\\\\', '\t': '\\t', '\n': '\\n' };

// The actions the voice speaks after, in the core's order.
const HEARD = ['converted', 'changed', 'drawn', 'verdict', 'answer', 'refused'];

// The explanation layer's lines as the core gives them, one a row: kind,
// tab, text and, where the text cuts a long number short, tab and the
// whole; into { kind, text, title } with the whole as the title.
export function lines(rows) {
  const unescape = (t) => t.replace(/\\(.)/g, (_, c) => UNESCAPED[c] ?? c);
  return rows === '' ? [] : rows.split('\n').map((row) => {
    const [kind, text, whole] = row.split('\t');
    return whole === undefined ? { kind, text: unescape(text) } : { kind, text: unescape(text), title: unescape(whole) };
  });
}

// Lines back into the core's rows, as lines() reads them.
function toRows(list) {
  const escape = (t) => t.replace(/[\\\t\n]/g, (c) => ESCAPED[c]);
  return list.map(({ kind, text, title }) => [kind, escape(text), ...(title ? [escape(title)] : [])].join('\t')).join('\n');
}

function contractError(message, code) {
  const e = new Error(message);
  e.code = code;
  return e;
}

// The companion's contract for scripts and tests: show(type, text, separator)
// gives what `bitlayout-cli show --format hex` prints, decode(type, hex,
// separator) the value and the answer `decode` finds, exercises(count) the
// lines `bitlayout-cli exercise --count N` prints, exercises(count, seed)
// those of `exercise --count N --seed S`. A failure throws an Error
// whose message is the companion's (its usage hints without the program
// name) and whose code is its exit code; decode takes the bytes only as
// show gives them, and throws with code 2 for anything else. The separator
// defaults to defaultSeparator(), the page's at the time of the call.
export function contract(core, defaultSeparator) {
  return {
    show(type, text, separator = defaultSeparator()) {
      const index = core.findType(type);
      if (index < 0) throw contractError(`unknown type '${type}' (see bitlayout-cli types)`, USAGE);
      const s = core.newSession();
      try {
        const r = s.show(index, String(text), String(separator));
        if (r.status !== DONE) throw contractError(r.text, r.status);
        return r.text;
      } finally {
        s.dispose();
      }
    },
    // The keys value, answer and no_answer of `bitlayout-cli decode --hex
    // --format json TYPE BYTES`, for bytes in memory order as show gives them.
    decode(type, hex, separator = defaultSeparator()) {
      const index = core.findType(type);
      if (index < 0) throw contractError(`unknown type '${type}' (see bitlayout-cli types)`, USAGE);
      const bytes = String(hex).split(' ').map((b) => (/^[0-9A-Fa-f]{2}$/.test(b) ? parseInt(b, 16) : NaN));
      if (bytes.length !== core.typeSize(index) || bytes.some(Number.isNaN)) {
        throw contractError(`${type} takes ${core.typeSize(index)} bytes as hex pairs, one blank apart`, REJECTED);
      }
      const s = core.newSession();
      try {
        s.setShown(index, bytes);
        const answer = s.answer(index, String(separator));
        return {
          value: s.exactValue(index, String(separator)),
          answer: answer.found ? answer.text : null,
          ...(answer.found ? {} : { no_answer: answer.text }),
        };
      } finally {
        s.dispose();
      }
    },
    exercises(count = 1, seed = 0) {
      if (!Number.isInteger(count) || count < 1 || count > MAX_EXERCISES) {
        throw contractError(`--count takes a whole number from 1 to ${MAX_EXERCISES}`, USAGE);
      }
      if (!Number.isInteger(seed) || seed < 0 || seed > MAX_SEED) {
        throw contractError(`--seed takes a whole number from 0 to ${MAX_SEED}`, USAGE);
      }
      const s = core.newSession();
      try {
        s.seed = seed;
        const lines = [];
        for (let i = 0; i < count; ++i) lines.push(s.exercise().line);
        return lines;
      } finally {
        s.dispose();
      }
    },
  };
}
