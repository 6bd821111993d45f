// The page's voice: what a screen reader should say of a change that no
// move of the focus tells (the lines after "Перевод", a flip, a verdict),
// written into the page's one live region, #voice, so that it is said once,
// politely, after the key's own echo. Texts asked for within a moment of
// each other join into one utterance, in order.
//
// The moment matters: a conversion renames every cell, and a reader that
// gets the utterance among that flood of renames drops it.
const SETTLE_MS = 150;

// Whether the browser gives a screen reader the alternative text of generated
// content (content: "" / "…"): then a line's text is shown to the eye and its
// spoken form given to the ear, and neither is copied with the other.
export const SPOKEN_BY_CSS = typeof CSS !== 'undefined' && CSS.supports('content', '"" / "x"');

let pending = [];
let timer = 0;
let spokenOf = null;

// How the core's lines become an utterance in their spoken forms; the page
// sets it once, when its core has started.
export function speakLinesWith(toSpoken) {
  spokenOf = toSpoken;
}

// Says the core's lines ({ kind, text }), one after another, politely and
// once: what any part of the page calls to be heard.
export function announce(lines) {
  if (spokenOf && lines && lines.length > 0) speak(spokenOf(lines));
}

// Says a text already in its spoken form.
export function speak(text) {
  if (!text) return;
  if (pending[pending.length - 1] !== text) pending.push(text);
  clearTimeout(timer);
  timer = setTimeout(deliver, SETTLE_MS);
}

// A new paragraph each time, so that the same words asked for again (the
// same answer shown twice) are said again, and a reader reading additions
// says only the new text.
function deliver() {
  const region = document.getElementById('voice');
  const text = pending.join(' ');
  pending = [];
  if (!region || !text) return;
  const p = document.createElement('p');
  p.textContent = text;
  region.replaceChildren(p);
}
