// The teacher's kit on the page: control mode's score and list of
// exercises, and the opening of "Лист заданий". The score lives in the
// core's session (bl_score_* in web/bindings.cpp) and its words in the
// explanation layer; the sheet's form and generator (web/sheet.js, a
// WebAssembly module of its own) load when the form is first opened, so
// that the page's first load stays the core alone.
import { lines } from './core.js';
import { SPOKEN_BY_CSS } from './voice.js';

const $ = (id) => document.getElementById(id);

// The score beside the verdict and the list under the bits. The page tells
// it what happened; it asks the core for the lines only when they changed.
export class Score {
  constructor(session, separator) {
    this.session = session;
    this.m = session.m;
    this.separator = separator;
    this.version = 0;
    this.el = { score: $('score'), section: $('exercises'), title: $('exercises-title'), list: $('exercises-list') };
    this.session.m._bl_score_title(session.ptr);
    this.el.title.textContent = session.out();
  }

  withText(text, fn) {
    return this.session.core.withTexts([text, this.separator()], fn);
  }

  // "Генерация числа" drew a new exercise: the next verdict opens its entry.
  drawn() {
    this.m._bl_score_drawn(this.session.ptr);
    ++this.version;
  }

  // A verdict on the typed text, on bits on screen.
  checked(type, text, right) {
    this.withText(text, (t, tn, s, sn) => this.m._bl_score_checked(this.session.ptr, type, t, tn, s, sn, right ? 1 : 0));
    ++this.version;
  }

  // "Показать ответ" on bits on screen: from now on the entry gives the answer.
  shown(type) {
    this.session.core.withTexts([this.separator()], (s, sn) => this.m._bl_score_shown(this.session.ptr, type, s, sn));
    ++this.version;
  }

  // A change of mode starts over.
  clear() {
    this.m._bl_score_clear(this.session.ptr);
    ++this.version;
  }

  // The score's line when its count changed since the last call, for the voice; else null.
  takeChange() {
    const line = this.change ?? null;
    this.change = null;
    return line;
  }

  spoken() {
    this.m._bl_score_spoken(this.session.ptr);
    return this.session.out().split('\n');
  }

  lines() {
    this.m._bl_score_lines(this.session.ptr);
    return lines(this.session.out());
  }

  // Written only when the score or an entry changed; a new count is said
  // once, after what the action itself says (takeChange). The score stays
  // in place, empty, until the first exercise counts.
  render(control) {
    const e = this.el;
    const count = control ? this.m._bl_score_count(this.session.ptr) : 0;
    const key = `${count}|${this.version}`;
    if (key === this.key) return;
    this.key = key;
    e.section.hidden = count === 0;
    const [score, ...entries] = count === 0 ? [{ text: '' }] : this.lines();
    if (e.score.textContent !== score.text) {
      e.score.textContent = score.text;
      if (count > 0) this.change = score;
    }
    // Read in its spoken form (the bytes in hex), where the browser gives a
    // reader the alternative text of generated content; shown as written.
    const spoken = count === 0 ? [] : this.spoken();
    e.list.replaceChildren(...entries.map((l, i) => {
      const item = document.createElement('li');
      if (SPOKEN_BY_CSS && spoken[i]) {
        const shown = document.createElement('span');
        shown.setAttribute('aria-hidden', 'true');
        shown.textContent = l.text;
        item.append(shown);
        item.dataset.spoken = spoken[i];
      } else {
        item.textContent = l.text;
      }
      return item;
    }));
    // The newest entry stays in view in a list that scrolls.
    e.list.scrollTop = e.list.scrollHeight;
  }
}

// "Лист заданий": its form and generator (web/sheet.js) load when the
// section is first opened. What stops the load (no network, the files not
// yet kept) is said under the form, and the next opening tries again.
export function sheetFormOnOpen(session) {
  const root = $('sheet-kit');
  const form = $('sheet-form');
  let loading = null;
  // The form is the page's, never sent: before its generator is there a submit does nothing.
  form.addEventListener('submit', (ev) => ev.preventDefault());
  root.addEventListener('toggle', () => {
    if (!root.open || loading) return;
    form.setAttribute('aria-busy', 'true');
    loading = import('./sheet.js').then((m) => m.openSheetForm(session)).catch((err) => {
      loading = null;
      const m = $('sheet-message');
      m.textContent = err && err.message ? err.message : String(err);
      m.className = 'message error';
      m.setAttribute('role', 'alert');
    }).finally(() => form.removeAttribute('aria-busy'));
  });
}
