// "Арифметика": A + B, A - B, A × B or A ÷ B in the page's selected type, as
// `bitlayout-cli calc` does it: the operands' and the result's bits in the
// grids' colours, both results where the 80-bit unit stores other bits than
// one rounding in the type, the comparison with an optional C, and every
// step. Its own module, core (bitlayout-calc) and style (calc.css), fetched
// when the part is first opened; app.js only opens it and tells it when the
// type changes.
import loadBitlayoutCalc from './bitlayout-calc.js';
import { lines, withTexts } from './core.js';
import { lineElement, showWhole } from './app.js';
import { speak } from './voice.js';

const decoder = new TextDecoder();

// What the fields hold when the part is first opened: the sum that is not
// 0.1 + 0.2, one click from its comparison with 0.3.
const EXAMPLE = { a: '0.1', op: 0, b: '0.2', c: '0.3' };

// The parts of an operation's lines as blc_part numbers them, named as the
// elements carry them; shown comparison and difference first, then the steps.
const PARTS = ['a', 'b', 'in-type', 'via-unit', 'difference', 'comparison'];
const SHOWN_ORDER = [5, 4, 0, 1, 2, 3];
const LEADING = new Set([4, 5]);

// The part's statuses (bindings_calc.cpp).
const DONE = 0;
const NO_RESULT = 1;
const REFUSED = 2;

class CalcCore {
  constructor(m) {
    this.m = m;
    this.ptr = m._blc_new();
  }

  out() {
    const p = this.m._blc_out(this.ptr);
    return decoder.decode(this.m.HEAPU8.subarray(p, p + this.m._blc_out_size(this.ptr)));
  }

  words() {
    this.m._blc_words(this.ptr);
    const [title, a, b, compare, aName, bName, cName, operation, compute, bits, ...ops] = this.out().split('\n');
    return {
      title, a, b, compare, aName, bName, cName, operation, compute, bits,
      operations: ops.map((row) => { const [sign, name] = row.split('\t'); return { sign, name }; }),
    };
  }

  typeLine(type) {
    this.m._blc_type_line(this.ptr, type);
    return this.out();
  }

  // { status, message, refused, heard }: the lines said under the fields,
  // the text refused (0 A, 1 B, 2 C, -1) and what a voice says.
  calc(type, a, op, b, c, separator) {
    const status = withTexts(this.m, [a, b, c ?? '', separator], (ap, an, bp, bn, cp, cn, sp, sn) =>
      this.m._blc_calc(this.ptr, type, ap, an, op, bp, bn, cp, cn, c === null ? 0 : 1, sp, sn));
    const message = status === DONE ? [] : lines(this.out());
    this.m._blc_heard(this.ptr);
    return { status, message, refused: this.m._blc_refused(this.ptr), heard: this.out() };
  }

  part(i) {
    this.m._blc_part(this.ptr, i);
    return lines(this.out());
  }

  // [{ name, bytes: [{ bits, hex, fields }] }], most significant byte first.
  rows() {
    this.m._blc_rows(this.ptr);
    const text = this.out();
    return text === '' ? [] : text.split('\n').map((row) => {
      const [name, bits, hex, fields] = row.split('\t');
      const hexes = hex.split(' ');
      return {
        name,
        bytes: bits.split(' ').map((b, i) => ({ bits: b, hex: hexes[i], fields: fields.slice(8 * i, 8 * i + 8) })),
      };
    });
  }
}

const el = (tag, attributes = {}, ...children) => {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) {
    if (k === 'className') e.className = v;
    else e.setAttribute(k, v);
  }
  e.append(...children);
  return e;
};

class CalcPart {
  constructor(core, page) {
    this.core = core;
    this.page = page;
    this.computed = false;
    this.stale = false;  // the type changed while the part was closed
    const w = core.words();
    const root = document.getElementById('calc');
    const field = (id, caption, name) => {
      const input = el('input', { id, type: 'text', spellcheck: 'false', autocapitalize: 'off', autocorrect: 'off',
        'aria-label': name });
      return [input, el('label', { className: 'field calc-field' }, caption, input)];
    };
    const [a, aLabel] = field('calc-a', w.a, w.aName);
    const [b, bLabel] = field('calc-b', w.b, w.bName);
    const [c, cLabel] = field('calc-c', w.compare, w.cName);
    const op = el('select', { id: 'calc-op', 'aria-label': w.operation },
      ...w.operations.map(({ sign, name }, i) => el('option', { value: String(i), 'aria-label': name }, sign)));
    const compute = el('button', { id: 'calc-compute', type: 'submit' }, w.compute);
    this.form = el('form', { id: 'calc-form', className: 'calc-form', autocomplete: 'off', novalidate: '' },
      aLabel, el('span', { className: 'calc-op' }, op), bLabel, cLabel, compute);
    this.fields = [a, b, c];
    this.op = op;
    this.typeLine = el('p', { id: 'calc-type', className: 'calc-type' });
    this.message = el('div', { id: 'calc-message', className: 'calc-message' });
    // What the page's voice said of the last operation, kept where a reader
    // finds it again; the rows and steps are read only on demand.
    this.said = el('p', { id: 'calc-said', className: 'said' });
    this.rowsBox = el('div', { id: 'calc-rows', className: 'calc-rows' });
    this.linesBox = el('div', { id: 'calc-lines', className: 'calc-lines' });
    this.result = el('div', { id: 'calc-result', className: 'calc-result', role: 'region', 'aria-label': w.bits },
      this.rowsBox, this.linesBox);
    root.replaceChildren(el('h2', { id: 'calc-title' }, w.title), this.typeLine, this.form, this.message, this.said,
      this.result);
    const sep = page.separator;
    a.value = EXAMPLE.a.replace('.', sep);
    b.value = EXAMPLE.b.replace('.', sep);
    c.value = EXAMPLE.c.replace('.', sep);
    op.value = String(EXAMPLE.op);

    this.form.addEventListener('submit', (ev) => {
      ev.preventDefault();
      this.compute(true);
    });
    this.linesBox.addEventListener('click', (ev) => {
      const toggle = ev.target.closest('.expand');
      if (toggle) showWhole(toggle, toggle.getAttribute('aria-expanded') !== 'true');
    });
    document.getElementById('ComboBox1').addEventListener('bitlayout-type', () => this.typeChanged());
    this.showType();
  }

  get open() {
    return !document.getElementById('calc').hidden;
  }

  showType() {
    this.typeLine.textContent = this.core.typeLine(this.page.type);
  }

  typeChanged() {
    this.showType();
    if (!this.computed) return;
    if (this.open) this.compute();
    else this.stale = true;
  }

  shown() {
    if (this.stale) this.compute();
    this.stale = false;
  }

  // Once per operation, in words (the spoken forms), through the page's one
  // voice when the student asked for it; following the type, only kept here.
  say(heard, asked) {
    this.said.replaceChildren(document.createTextNode(heard));
    if (asked) speak(heard);
  }

  // asked: from the part's own fields or button, which may take the caret
  // to a refused text; a change of type never moves it.
  compute(asked = false) {
    this.computed = true;
    this.stale = false;
    const [a, b, c] = this.fields.map((f) => f.value);
    const r = this.core.calc(this.page.type, a, Number(this.op.value), b, c === '' ? null : c, this.page.separator);
    for (const f of this.fields) {
      f.removeAttribute('aria-invalid');
      f.removeAttribute('aria-errormessage');
    }
    this.message.replaceChildren(...r.message.map((l) => el('p', { 'data-kind': l.kind }, l.text)));
    if (r.status === REFUSED && r.refused >= 0) {
      const f = this.fields[r.refused];
      f.setAttribute('aria-invalid', 'true');
      f.setAttribute('aria-errormessage', this.message.id);
      if (asked) {
        // The caret in the refused text, as the window puts it there.
        f.focus();
        f.select();
      }
    }
    if (r.status === DONE || r.status === NO_RESULT) this.render();
    else this.clear();
    this.say(r.heard, asked);
  }

  clear() {
    this.rowsBox.replaceChildren();
    this.linesBox.replaceChildren();
  }

  render() {
    this.rowsBox.replaceChildren(...this.core.rows().map(({ name, bytes }) => el('div',
      { className: 'calc-row', role: 'group', 'aria-label': name },
      el('span', { className: 'calc-row-name', 'aria-hidden': 'true' }, name),
      el('span', { className: 'calc-bytes' }, ...bytes.map(({ bits, hex, fields }) => el('span', { className: 'calc-byte' },
        el('span', { className: 'calc-bits' }, ...[...bits].map((d, k) => el('span', { className: `f-${fields[k]}` }, d))),
        el('span', { className: 'hex' }, hex)))))));
    const out = [];
    for (const i of SHOWN_ORDER) {
      for (const l of this.core.part(i)) {
        const e = l.kind === 'heading' ? el('h3', {}, l.text) : lineElement(l);
        e.dataset.part = PARTS[i];
        e.dataset.kind = l.kind;
        if (LEADING.has(i)) e.classList.add('leading');
        out.push(e);
      }
    }
    this.linesBox.replaceChildren(...out);
  }
}

let opening = null;  // the part, once its core and its style have loaded

// The part's look, fetched with its core; without it the part still works.
function stylesheet() {
  return new Promise((resolve) => {
    const link = el('link', { rel: 'stylesheet', href: 'calc.css' });
    link.addEventListener('load', resolve);
    link.addEventListener('error', resolve);
    document.head.append(link);
  });
}

// The button beside the modes opens and closes the part; the first opening
// builds it, with the caret in A.
export async function toggle(page) {
  opening ??= Promise.all([loadBitlayoutCalc(), stylesheet()]).then(([m]) => new CalcPart(new CalcCore(m), page))
    .catch((err) => { opening = null; throw err; });
  const part = await opening;
  const root = document.getElementById('calc');
  root.hidden = !root.hidden;
  document.getElementById('calc-open').setAttribute('aria-expanded', String(!root.hidden));
  if (root.hidden) return;
  part.shown();
  root.scrollIntoView({ block: 'nearest' });
  part.fields[0].focus();
}
