"""What the page is held to in any browser: the companion's results for many texts and patterns, and the
tests that need no more of a browser than a script run in the page (selenium's execute_script, which
tests/web/firefox.py gives Firefox as well).

Environment: BITLAYOUT_CLI (the native bitlayout-cli).
"""
import base64
import concurrent.futures
import json
import os
import random
import subprocess
import tempfile
import time

CLI = os.environ.get('BITLAYOUT_CLI', 'build/default/cli/bitlayout-cli')

TYPES = ['Single', 'Real', 'Double', 'Extended', 'Byte', 'ShortInt', 'Word', 'Integer', 'LongInt']
FLOATING = TYPES[:4]
SIZES = {'Single': 4, 'Real': 6, 'Double': 8, 'Extended': 10, 'Byte': 1, 'ShortInt': 1, 'Word': 2,
         'Integer': 2, 'LongInt': 4}
SIGNED = {'ShortInt', 'Integer', 'LongInt'}

BITS = """
    return [...document.querySelectorAll('#bits .byte:not([hidden])')]
      .map(g => [...g.querySelectorAll('.cell')].map(c => c.textContent).join('')).join(' ');"""
LINES = "return [...document.querySelectorAll('#meaning p')].map(p => [p.dataset.kind, p.innerText.trim()]);"
# A type chosen in the list, as its change event tells the page.
CHOOSE = """
    const list = document.getElementById('ComboBox1');
    list.value = [...list.options].find(o => o.text === arguments[0]).value;
    list.dispatchEvent(new Event('change', {bubbles: true}));"""


# WebDriver's key values, which selenium's Keys and Firefox's remote agent both take.
ENTER, CONTROL, ARROW_UP, ARROW_DOWN, TAB = '\ue007', '\ue009', '\ue013', '\ue015', '\ue004'

# The decimal separator the page takes for the reader's content languages: the first one Intl knows, past
# tags that are no language or one it does not have.
SEPARATORS = [(['ru-RU', 'en-US'], ','), (['en-GB', 'ru'], '.'), (['de-CH', 'de-DE'], '.'), (['de-DE'], ','),
              (['xx-unknown', 'fr-FR'], ','), (['not a tag', 'ru'], ','), (['pt-BR'], ','), (['ja'], '.')]
# The separator shown beside the number field, once the page has worked it out (in a task of its own after
# its start), or '' when it has not within five seconds.
SHOWN_SEPARATOR = """
    const until = Date.now() + 5000;
    return new Promise((resolve) => {
      const look = () => {
        const s = document.getElementById('separator-symbol').textContent;
        if (s || Date.now() > until) resolve(s);
        else setTimeout(look, 10);
      };
      look();
    });"""
# The page's separator once navigator.languages reads arguments[0] and the browser said it changed.
SEPARATOR_FOR = """
    Object.defineProperty(navigator, 'languages', {get: () => arguments[0], configurable: true});
    window.dispatchEvent(new Event('languagechange'));
    return document.getElementById('separator-symbol').textContent;"""


def cli(*args):
    r = subprocess.run([CLI, *args], capture_output=True, text=True, env={**os.environ, 'LC_ALL': 'C'})
    return r.returncode, r.stdout, r.stderr


def cli_lines(*args):
    """What the companion prints under its picture (`show`, `decode`): the explanation's lines, from the value's."""
    code, stdout, stderr = cli(*args)
    assert code == 0, (args, stderr)
    rows = stdout.splitlines()
    return rows[next(i for i, r in enumerate(rows) if r.startswith('значение: ')):]


def cli_result(code, stdout, stderr):
    """What the page's contract must give for one run: the output or the error, and the code."""
    text = stdout if code == 0 else stderr
    if code == 64:
        text = text.removeprefix('bitlayout-cli: ')
    return [text.rstrip('\n'), code]


def floating_texts(rng, sep, count):
    """Decimal texts of every shape the syntax takes, a few it rejects, with this separator."""
    out = ['0', '-0', '1', '0' + sep + '1', '-2' + sep + '5', '1e4932', '1e-4951', '3' + sep + '4e38',
           '1' + sep + '7976931348623157e308', '1e309', '5e-324', '1e-46', '1' + sep, sep + '5', '',
           ' 1', '1 ', '+1', 'abc', '1e', '$10', '1' + ('.' if sep == ',' else ',') + '5', '1' + sep + '5мм',
           '1' + sep + '2' + sep + '3', '-', 'e5', '1E+05', '9' * 30, '0' + sep + '0000000000000000000001']
    while len(out) < count:
        digits = ''.join(rng.choice('0123456789') for _ in range(rng.randint(1, 24)))
        point = rng.randint(0, len(digits))
        text = digits[:point] + (sep if rng.random() < 0.7 else '') + digits[point:]
        if rng.random() < 0.4:
            text += rng.choice('eE') + rng.choice(['', '+', '-']) + str(rng.choice([rng.randint(0, 40),
                                                                                   rng.randint(0, 5000)]))
        if rng.random() < 0.3:
            text = '-' + text
        out.append(text)
    return out


def integer_texts(rng, count):
    """Integer texts in and out of range, in both notations, and some the syntax rejects."""
    out = ['0', '-1', '255', '256', '300', '-128', '-129', '65535', '65536', '2147483647', '2147483648',
           '-2147483648', '-2147483649', '$FF', '$ffffffff', '$100000000', ' 5', '5 ', '+5', '', '1.5',
           '1e3', '$', 'abc', '0x10', '٣']
    while len(out) < count:
        if rng.random() < 0.3:
            out.append('$' + format(rng.getrandbits(rng.randint(1, 32)), rng.choice(['x', 'X'])))
        else:
            out.append(str(rng.randint(-2 ** rng.randint(1, 33), 2 ** rng.randint(1, 33))))
    return out


# "Арифметика": one operation per row, each named by what it shows; the page's rows of bits, lines and
# messages are held to `bitlayout-cli calc`'s.
CALC_CASES = [
    ('Double', '0.1', '+', '0.2', '0.3'),     # the example the part opens with: the sum is not 0.3
    ('Double', '1', '+', '1.110765125711399292640635394491255283355712890625e-16', None),  # double rounding: two results
    ('Single', '0.1', '+', '0.2', None),      # one result, and why Single never differs
    ('Extended', '1', '/', '3', None),        # the 80-bit unit is the type: one way
    ('Byte', '200', '+', '100', None),        # wraps to 44, the carry flag set
    ('Byte', '1', '-', '2', '255'),           # a borrow; equal to C
    ('ShortInt', '-128', '/', '-1', None),    # the one overflowing division: no result
    ('Word', '5', '/', '0', None),            # division by zero: no result
    ('Real', '1e38', '*', '1e38', None),      # Real has no infinity: no result
    ('Double', '0.1', '+', 'abc', None),      # B refused
    ('Single', '1', '+', '2', '1e39'),        # C refused
]
OPERATIONS = ['+', '-', '*', '/']
# What a voice says after the first row, as the window says it: the result, its error, the comparison.
EXAMPLE_SAID = ('значение: 0.3000000000000000444 и ещё 33 цифры. ошибка операции, хранится минус точно: '
                '2.7755575615628913510 и так далее, умножить на десять в степени минус семнадцать; относительная '
                '9.252, умножить на десять в степени минус семнадцать; 0.5 единицы последнего разряда. 0.1 плюс 0.2 '
                'не равно 0.3: другие биты.')
# The part's rows of bits, its lines (each with its part and its whole text), its message, what it said and
# which field has the caret.
CALC_SHOWN = """
    const rows = [...document.querySelectorAll('#calc-rows .calc-row')].map((r) =>
      [r.getAttribute('aria-label'), [...r.querySelectorAll('.calc-bits')].map((b) => b.textContent).join(' ')]);
    const lines = [...document.querySelectorAll('#calc-lines [data-part]')].map((e) => {
      const cut = e.querySelector('.expand');
      return [e.dataset.part, cut ? cut.title : e.textContent];
    });
    const message = [...document.querySelectorAll('#calc-message p')].map((p) => p.textContent);
    return {rows, lines, message, said: document.getElementById('calc-said').textContent,
            focus: document.activeElement.id, invalid: document.activeElement.getAttribute('aria-invalid')};"""
# The order of the companion's steps.
CALC_PARTS = ['a', 'b', 'in-type', 'via-unit', 'difference', 'comparison']


def calc_expected(type_name, a, op, b, c):
    """What `bitlayout-cli calc --format json` gives: (code, its JSON or its message)."""
    args = ['calc', '--format', 'json', '--decimal-separator', '.', '--', type_name, a, op, b] + ([c] if c else [])
    code, stdout, stderr = cli(*args)
    return code, json.loads(stdout) if code == 0 else stderr.rstrip('\n')


class Comparisons:
    """Mixed into a unittest.TestCase whose browser() gives a driver showing the page, its core started."""
    compared = 0  # texts and patterns held to the companion so far

    @staticmethod
    def choose(d, type_name):
        d.execute_script(CHOOSE, type_name)

    @staticmethod
    def press(d, text):
        """The text typed into the number field and Enter; the message the page gives."""
        field = d.find_element('id', 'Edit1')
        field.clear()
        field.send_keys(text + ENTER)
        return d.find_element('id', 'message').text

    @staticmethod
    def meaning(d):
        return [text for _, text in d.execute_script(LINES)]

    def test_show_gives_the_companions_bytes_and_messages(self):
        rng = random.Random(14)
        rows = []
        for sep in ['.', ',']:
            for t in TYPES:
                texts = floating_texts(rng, sep, 220) if t in FLOATING else integer_texts(rng, 120)
                rows += [(t, text, sep) for text in texts]
        # A separator of two UTF-8 bytes (U+066B, the Arabic decimal separator) works like '.'.
        rows += [(t, text, '\u066b') for t in FLOATING for text in ['1\u066b5', '-0\u066b1e-3', '1.5', '\u066b']]
        # Usage mistakes: an unknown type, a separator of two characters, none.
        rows += [('Quad', '1', '.'), ('single', '1', '..'), ('DOUBLE', '1', '')]
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            expected = list(pool.map(
                lambda r: cli_result(*cli('show', '--format', 'hex', '--decimal-separator', r[2], '--', r[0], r[1])),
                rows))
        d = self.browser()
        type(self).compared += len(rows)
        got = d.execute_script("""
            return arguments[0].map(([type, text, sep]) => {
              try { return [window.bitlayout.show(type, text, sep), 0]; }
              catch (e) { return [e.message, e.code]; }
            });""", rows)
        mismatches = [(r, e, g) for r, e, g in zip(rows, expected, got) if e != g]
        self.assertEqual(mismatches[:10], [], f'{len(mismatches)} of {len(rows)} rows differ')
        self.assertTrue(any(e[1] == 2 for e in expected) and any(e[1] == 0 for e in expected))

    def test_decode_gives_the_companions_value_and_answer(self):
        # Each type's edges and every class of pattern, then random bytes, in memory order.
        special = {
            'Single': ['00 00 00 00', '00 00 00 80', '01 00 00 00', 'FF FF 7F 7F', '00 00 80 7F', '00 00 C0 7F',
                       '01 00 80 FF', '00 00 80 3F'],
            'Double': ['00 00 00 00 00 00 00 80', '01 00 00 00 00 00 00 00', 'FF FF FF FF FF FF EF 7F',
                       '00 00 00 00 00 00 F0 FF', '00 00 00 00 00 00 F8 7F', '9A 99 99 99 99 99 B9 3F'],
            'Extended': ['01 00 00 00 00 00 00 00 00 00', 'FF FF FF FF FF FF FF FF FE 7F',
                         '00 00 00 00 00 00 00 80 FF 7F', '00 00 00 00 00 00 00 C0 FF FF',
                         '00 00 00 00 00 00 00 00 FF 3F', '00 00 00 00 00 00 00 80 00 00',
                         '01 00 00 00 00 00 00 40 FF 7F',
                         # Between two values that texts reach: no text gives it.
                         'EE 99 7A A1 BE A3 4F DB 78 45'],
            'Real': ['00 00 00 00 00 00', '00 00 00 00 00 80', '00 01 00 00 00 00', 'FF FF FF FF FF 7F',
                     '81 00 00 00 00 00', '7D CD CC CC CC 4C'],
            'Byte': ['00', 'FF'], 'ShortInt': ['80', '7F', 'FF'], 'Word': ['FF FF'], 'Integer': ['00 80', 'FF 7F'],
            'LongInt': ['00 00 00 80', 'FF FF FF 7F'],
        }
        rng = random.Random(10)
        rows = []
        for t in TYPES:
            patterns = special[t] + [' '.join(f'{rng.getrandbits(8):02X}' for _ in range(SIZES[t])) for _ in range(25)]
            rows += [(t, p, sep) for p in patterns for sep in ['.', ',']]

        def expected(row):
            code, stdout, stderr = cli('decode', '--format', 'json', '--hex', '--decimal-separator', row[2], row[0], row[1])
            self.assertEqual(code, 0, stderr)
            j = json.loads(stdout)
            return {k: j[k] for k in ['value', 'answer', 'no_answer'] if k in j}

        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            want = list(pool.map(expected, rows))
        d = self.browser()
        type(self).compared += len(rows)
        d.set_script_timeout(600)
        got = d.execute_script("""
            return arguments[0].map(([type, hex, sep]) => window.bitlayout.decode(type, hex, sep));""", rows)
        mismatches = [(r, w, g) for r, w, g in zip(rows, want, got) if w != g]
        self.assertEqual(mismatches[:5], [], f'{len(mismatches)} of {len(rows)} patterns differ')
        self.assertTrue(any('no_answer' in w for w in want) and any(w['value'] is None for w in want))

    def test_exercises_are_the_companions_sequence(self):
        code, stdout, _ = cli('exercise', '--count', '500')
        self.assertEqual(code, 0)
        d = self.browser()
        self.assertEqual(d.execute_script('return window.bitlayout.exercises(500)'), stdout.splitlines())
        # A variant's seed, and the companion's usage hints for counts and seeds it refuses.
        for count, seed in [(50, 4294967295), (0, 0), (1000001, 0), (1.5, 0), (1, -1), (1, 4294967296)]:
            code, stdout, stderr = cli('exercise', '--count', str(count), '--seed', str(seed))
            got = d.execute_script("""
                try { return [window.bitlayout.exercises(arguments[0], arguments[1]).join('\\n') + '\\n', 0]; }
                catch (e) { return [e.message, e.code]; }""", count, seed)
            self.assertEqual(got, [stdout, 0] if code == 0 else cli_result(code, stdout, stderr), (count, seed))

    def test_the_sheet_forms_files_are_the_companions(self):
        """"Лист заданий" loads its generator when opened, and its two files, for a roster typed in its field
        (Cyrillic names, HTML's own characters), are `sheet`'s bytes."""
        names = ['Анна Смирнова', 'Ёжиков Пётр', '  "Tom" & <Jerry>  ']
        d = self.browser()
        got = d.execute_script("""
            const blobs = [];
            const create = URL.createObjectURL;
            URL.createObjectURL = (blob) => { blobs.push(blob); return create.call(URL, blob); };
            HTMLAnchorElement.prototype.click = function () {};  // the file is read here, not saved
            const form = document.getElementById('sheet-form');
            document.getElementById('sheet-kit').open = true;
            const settle = (done) => new Promise(function wait(resolve) {
              if (done()) resolve(); else setTimeout(() => wait(resolve), 50);
            });
            return settle(() => form.dataset.ready === 'true').then(() => {
              document.getElementById('sheet-seed').value = '2024';
              document.getElementById('sheet-count').value = '3';
              document.getElementById('sheet-kind').value = '2';
              document.getElementById('sheet-roster').value = arguments[0];
              document.getElementById('sheet-html').click();
              document.getElementById('sheet-moodle').click();
              return settle(() => blobs.length === 2);
            }).then(() => Promise.all(blobs.map((b) => b.arrayBuffer()))).then((files) => files.map((f) => {
              let s = '';
              for (const byte of new Uint8Array(f)) s += String.fromCharCode(byte);
              return btoa(s);
            }));""", '\n'.join(names))
        with tempfile.TemporaryDirectory() as folder:
            roster = os.path.join(folder, 'roster.txt')
            with open(roster, 'w', encoding='utf-8') as f:
                f.write('\n'.join(names))
            for fmt, file in zip(['html', 'moodle'], got):
                want = subprocess.run([CLI, 'sheet', '--seed', '2024', '--count', '3', '--kind', 'both', '--roster',
                                       roster, '--format', fmt], capture_output=True, check=True).stdout
                self.assertEqual(base64.b64decode(file), want, fmt)
                self.assertIn('Ёжиков Пётр'.encode(), want)

    def test_the_separator_follows_the_content_languages(self):
        d = self.browser()
        for languages, separator in SEPARATORS:
            self.assertEqual(d.execute_script(SEPARATOR_FOR, languages), separator, languages)

    def test_the_one_voice_cases_say_what_the_companion_says(self):
        """tests/one_voice.tsv, the cases the window is held to as well: typed numbers, bit patterns of every
        class and steps at the ends, each giving the companion's sentences."""
        d = self.browser()
        table = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'one_voice.tsv')
        with open(table, encoding='utf-8') as f:
            rows = [line.rstrip('\n').split('\t') for line in f if line.strip() and not line.startswith('#')]
        # Control mode draws its own bits; its misreadings are held to check --explain in the control sessions.
        rows = [r for r in rows if r[0] != 'mistake']
        type(self).compared += len(rows)
        for row in rows:
            kind, type_name = row[0], row[1]
            with self.subTest(row=row):
                self.choose(d, type_name)
                if kind == 'number':
                    self.press(d, row[2])
                    self.assertEqual(self.meaning(d), cli_lines('show', type_name, row[2])[:-1])
                    continue
                bits = ' '.join(f'{int(row[2][i:i + 2], 16):08b}' for i in range(0, len(row[2]), 2))
                self.press(d, '0')
                field = d.find_element('id', 'paste-text')
                field.clear()
                field.send_keys(bits + ENTER)
                self.assertEqual(d.execute_script(BITS), bits)
                if kind == 'bits':
                    said = [t for k, t in d.execute_script(LINES) if k not in ('note', 'error')]
                    self.assertEqual(said, cli_lines('decode', type_name, bits)[:-1])
                    continue
                d.find_element('id', 'Edit1').send_keys(CONTROL, ARROW_UP if row[3] == 'up' else ARROW_DOWN)
                self.assertIn(row[4], [t for k, t in d.execute_script(LINES) if k == 'note'])

    def open_calc(self, d):
        """"Арифметика" opened by its button, its core loaded."""
        d.find_element('id', 'calc-open').click()
        deadline = time.monotonic() + 20
        while not d.execute_script("return !!document.getElementById('calc-a')") and time.monotonic() < deadline:
            time.sleep(0.05)

    @staticmethod
    def calc(d, type_name, a, op, b, c):
        """The operation typed into the part's fields and Enter in the last; what the part shows."""
        d.execute_script(CHOOSE, type_name)
        for field, text in [('calc-a', a), ('calc-b', b), ('calc-c', c or '')]:
            d.find_element('id', field).clear()
            if text:
                d.find_element('id', field).send_keys(text)
        d.execute_script("document.getElementById('calc-op').value = arguments[0]", str(OPERATIONS.index(op)))
        d.find_element('id', 'calc-c').send_keys(ENTER)
        return d.execute_script(CALC_SHOWN)

    def test_arithmetic_says_what_the_companion_says(self):
        d = self.browser()
        self.open_calc(d)
        type(self).compared += len(CALC_CASES)
        for row in CALC_CASES:
            type_name, a, op, b, c = row
            with self.subTest(row=row):
                code, want = calc_expected(*row)
                got = self.calc(d, type_name, a, op, b, c)
                # Said once, in words: no sign a voice would read as punctuation.
                self.assertTrue(got['said'])
                self.assertFalse(set(got['said']) & set('+×÷=≠^…'), got['said'])
                if code == 0:
                    lines = sorted(got['lines'], key=lambda l: CALC_PARTS.index(l[0]))
                    self.assertEqual([text for _, text in lines], want['steps'])
                    # What the operation teaches first: the comparison and whether the two ways differ.
                    shown = list(dict.fromkeys(p for p, _ in got['lines']))
                    self.assertEqual(shown, [p for p in ['comparison', 'difference', 'a', 'b', 'in-type', 'via-unit']
                                             if p in shown])
                    results = [want['result'], want['unit_result']] if want.get('differ') else [want['result']]
                    bits = [want['a']['bits'], want['b']['bits']] + [r['bits'] for r in results if r]
                    self.assertEqual([b for _, b in got['rows']], bits + ([want['c']['bits']] if 'c' in want else []))
                    self.assertEqual(got['message'], [])
                    continue
                self.assertEqual(code, 2)
                if len(got['message']) == 1:
                    # No result to store: the companion's message, and the operands' bits.
                    self.assertEqual(got['message'], [want])
                    self.assertEqual([name for name, _ in got['rows']], ['A', 'B'])
                else:
                    # A refused text: which one, the companion's message, what the type's syntax takes; the caret in it.
                    refused = 'B' if b == 'abc' else 'C'
                    self.assertEqual(got['message'][:2], [f'{refused} не переводится в {type_name}:', want])
                    self.assertEqual((got['focus'], got['invalid']), (f'calc-{refused.lower()}', 'true'))
                    self.assertEqual((got['rows'], got['lines']), ([], []))
        # The first row's words, as a voice says them.
        self.assertEqual(self.calc(d, *CALC_CASES[0])['said'], EXAMPLE_SAID)
