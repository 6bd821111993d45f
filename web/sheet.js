// "Лист заданий": the fields of `bitlayout-cli sheet` and two downloads,
// made by the companion's sheet generator compiled to its own WebAssembly
// module (web/sheet_bindings.cpp). web/kit.js imports this when the form is
// first opened.
import loadBitlayoutSheet from './bitlayout-sheet.js';

const $ = (id) => document.getElementById(id);

const encoder = new TextEncoder();
const decoder = new TextDecoder();

async function loadSheets() {
  const m = await loadBitlayoutSheet();
  const copy = (bytes) => {
    const p = m._malloc(Math.max(bytes.length, 1));
    m.HEAPU8.set(bytes, p);
    return p;
  };
  return {
    // { seed, count } as typed, types a mask (bit t for type t), kind 0
    // number, 1 bits, 2 both, format 0 HTML, 1 Moodle XML, roster the
    // roster's UTF-8 bytes or null, file the name of the file they came
    // from, if they did. The sheet's bytes, as the companion
    // writes them, or { field, message }: 1 the seed, 2 the count, 3 the
    // types, 4 the roster, 5 none (the core's failure).
    make({ seed, count, types, kind, format, roster, file }) {
      const texts = [encoder.encode(seed), encoder.encode(count), roster || new Uint8Array(), encoder.encode(file || '')];
      const blocks = texts.map(copy);
      try {
        const status = m._bl_sheet(blocks[0], texts[0].length, blocks[1], texts[1].length, types, kind, format,
          roster ? blocks[2] : 0, texts[2].length, blocks[3], texts[3].length);
        const p = m._bl_sheet_out();
        const out = m.HEAPU8.slice(p, p + m._bl_sheet_out_size());
        return status === 0 ? { bytes: out } : { field: status, message: decoder.decode(out) };
      } finally {
        for (const p of blocks) m._free(p);
      }
    },
  };
}

const KIND_FORMAT = { html: 0, moodle: 1 };
const FILE_NAME = { html: (seed) => `sheet-${seed}.html`, moodle: (seed) => `moodle-${seed}.xml` };
const FIELD_OF = ['', 'sheet-seed', 'sheet-count', 'sheet-types', 'sheet-roster'];

// "Лист заданий": the fields of `bitlayout-cli sheet`, two downloads.
class SheetForm {
  constructor(session, sheets) {
    this.el = {
      root: $('sheet-kit'), form: $('sheet-form'), seed: $('sheet-seed'), count: $('sheet-count'),
      kind: $('sheet-kind'), types: $('sheet-types'), roster: $('sheet-roster'), file: $('sheet-roster-file'),
      message: $('sheet-message'),
    };
    this.rosterFile = null;  // { bytes, text } of the chosen file, while the field still shows it
    this.sheets = sheets;
    this.boxes = [];
    for (let t = 0; t < 9; ++t) {
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.checked = true;
      box.value = String(t);
      label.append(box, ` ${session.typeName(t)}`);
      this.el.types.append(label);
      this.boxes.push(box);
    }
    this.el.file.addEventListener('change', () => this.readFile());
    this.el.form.addEventListener('submit', (ev) => {
      ev.preventDefault();
      const format = ev.submitter && ev.submitter.value in KIND_FORMAT ? ev.submitter.value : 'html';
      this.download(format);
    });
  }

  // A chosen file shows in the field; as long as the field is not edited,
  // the file's own bytes make the roster, as the companion reads them.
  async readFile() {
    const file = this.el.file.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    this.el.roster.value = new TextDecoder().decode(bytes);
    // As the field holds it (its line breaks made "\n"), to tell an edit.
    this.rosterFile = { bytes, text: this.el.roster.value, name: file.name };
  }

  // { roster, file }: the roster's bytes (null for none) and the name of
  // the file they came from.
  roster() {
    const text = this.el.roster.value;
    if (this.rosterFile && this.rosterFile.text === text) return { roster: this.rosterFile.bytes, file: this.rosterFile.name };
    return { roster: text === '' ? null : encoder.encode(text), file: '' };
  }

  say(text, error) {
    const m = this.el.message;
    m.textContent = text;
    m.className = `message${error ? ' error' : ''}`;
    m.setAttribute('role', error ? 'alert' : 'status');
  }

  download(format) {
    for (const id of FIELD_OF) if (id) $(id).removeAttribute('aria-invalid');
    const types = this.boxes.reduce((mask, b, t) => (b.checked ? mask | (1 << t) : mask), 0);
    const r = this.sheets.make({
      seed: this.el.seed.value, count: this.el.count.value, types, kind: Number(this.el.kind.value),
      format: KIND_FORMAT[format], ...this.roster(),
    });
    if (r.bytes === undefined) {
      this.say(r.message, true);
      const field = FIELD_OF[r.field];
      if (field) {
        $(field).setAttribute('aria-invalid', 'true');
        (field === 'sheet-types' ? this.boxes[0] : $(field)).focus();
      }
      return;
    }
    this.say('', false);
    const type = format === 'html' ? 'text/html;charset=utf-8' : 'application/xml;charset=utf-8';
    const url = URL.createObjectURL(new Blob([r.bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = FILE_NAME[format](this.el.seed.value.trim());
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }
}

// The form, its generator loaded; ready for the page's tests once it can make files.
export async function openSheetForm(session) {
  const form = new SheetForm(session, await loadSheets());
  form.el.form.dataset.ready = 'true';
  return form;
}
