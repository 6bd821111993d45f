#!/usr/bin/python3
"""The web page in a real headless Chromium, against the native companion.

The page's core is the same C++ compiled to WebAssembly; these tests hold it
to the native build of bitlayout-cli, which is run at test time for the
expected results, and drive the page through its own controls.

Environment: BITLAYOUT_CLI (the native bitlayout-cli), BITLAYOUT_WEB_DIR (the
built page, build/web), BITLAYOUT_WEB_OUT (where screenshots go).
"""
import base64
from decimal import Decimal
import json
import os
import re
import struct
import subprocess
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

import chromium
from cases import CLI, EXAMPLE_SAID, SHOWN_SEPARATOR, TYPES, Comparisons, cli, cli_lines

SITE = os.environ.get('BITLAYOUT_WEB_DIR', 'build/web')
OUT = os.environ.get('BITLAYOUT_WEB_OUT', 'build/web-test')

PHONE = (390, 844)
NARROW_PHONE = (320, 640)  # the narrowest screen the page is laid out for
LAPTOP = (1366, 800)
# A phone, a tablet and a laptop, and the widths between them where a layout could tip over.
TOUCH_WIDTHS = [320, 360, 390, 768, 1024, 1280]
SHOT_WIDTHS = {360, 768, 1280}

# What sticks out sideways (outside a box that scrolls on its own), what takes a tap in a box smaller
# than 24 by 24 CSS pixels, and each byte whose cells break over two lines or that lost its number or
# hex caption; each as a short description of the element.
LAYOUT_FAULTS = """
  const name = (el) => el.id || `${el.tagName.toLowerCase()}.${el.className}:${el.textContent.slice(0, 20)}`;
  const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
  const scrolls = (el) => {
    for (let p = el.parentElement; p; p = p.parentElement) if (getComputedStyle(p).overflowX !== 'visible') return true;
    return false;
  };
  const width = document.documentElement.clientWidth;
  const overflow = [...document.body.querySelectorAll('*')].filter((el) => {
    const r = el.getBoundingClientRect();
    return shown(el) && (r.left < -0.5 || r.right > width + 0.5) && !scrolls(el);
  }).map(name);
  const small = [...document.querySelectorAll('button, select, input, summary, a[href], [role="button"], [tabindex]')]
    .filter((el) => {
      const r = el.getBoundingClientRect();
      return shown(el) && (r.width < 24 || r.height < 24);
    }).map((el) => `${name(el)} ${el.getBoundingClientRect().width}x${el.getBoundingClientRect().height}`);
  const broken = [...document.querySelectorAll('#bits .byte:not([hidden])')].filter((g) => {
    const tops = new Set([...g.querySelectorAll('.cell')].map((c) => c.getBoundingClientRect().top));
    return tops.size !== 1 || !shown(g.querySelector('.byte-number')) || !g.querySelector('.hex').textContent;
  }).map(name);
  return {overflow, small, broken};
"""


def short_form(value):
    """The first 20 significant digits of a Decimal, '…' and the exponent, with a comma."""
    sign, digits, _ = value.as_tuple()
    lead = ''.join(map(str, digits[:20]))
    return f"{'-' if sign else ''}{lead[0]},{lead[1:]}…e{value.adjusted()}"


def flip(bits, at):
    """BITS with the character at this index turned over."""
    return bits[:at] + ('0' if bits[at] == '1' else '1') + bits[at + 1:]


def exercise_oracle(seed):
    """The first exercise type from a seed: the generator as it is defined, one step of it."""
    seed = (seed * 0x08088405 + 1) & 0xFFFFFFFF
    return TYPES[(seed * 9) >> 32]


class PageTest(Comparisons, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server, cls.url = chromium.serve(SITE)
        cls.profiles = tempfile.TemporaryDirectory()
        os.makedirs(OUT, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.profiles.cleanup()

    def browser(self, locale='en-US', size=LAPTOP):
        """A fresh headless Chromium with its own profile, showing the page to a reader of this language:
        the content language; the interface stays English."""
        d = chromium.start(tempfile.mkdtemp(dir=self.profiles.name))
        self.addCleanup(d.quit)
        chromium.resize(d, *size)
        chromium.content_languages(d, locale)
        d.get(self.url)
        self.assertEqual(chromium.wait_ready(d), 'true', d.find_element(By.ID, 'message').text)
        self.assertEqual([e for e in d.get_log('browser') if e['level'] == 'SEVERE'], [])
        return d

    def screenshot(self, d, name, between=None):
        """The whole page, not only the part in view, or its rows from the top of the first element of one
        CSS selector to the bottom of the last of another; nothing may stick out sideways."""
        self.assertLessEqual(d.execute_script('return document.documentElement.scrollWidth'),
                             d.execute_script('return document.documentElement.clientWidth'), name)
        top, height = 0, d.execute_script('return Math.ceil(document.body.getBoundingClientRect().bottom + scrollY)')
        if between:
            top, bottom = d.execute_script("""
                const last = [...document.querySelectorAll(arguments[1])].pop();
                return [Math.floor(document.querySelector(arguments[0]).getBoundingClientRect().top + scrollY),
                        Math.ceil(last.getBoundingClientRect().bottom + scrollY)];""",
                *between)
            top, height = max(top - 8, 0), bottom - top + 16
        width = d.execute_script('return document.documentElement.clientWidth')
        shot = d.execute_cdp_cmd('Page.captureScreenshot', {
            'format': 'png', 'captureBeyondViewport': True,
            'clip': {'x': 0, 'y': top, 'width': width, 'height': height, 'scale': 1}})
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(base64.b64decode(shot['data']))

    @staticmethod
    def shown_bits(d):
        """The visible grids' cells, most significant byte first, as the companion prints BITS."""
        return d.execute_script("""
            return [...document.querySelectorAll('#bits .byte:not([hidden])')]
              .map(g => [...g.querySelectorAll('.cell')].map(c => c.textContent).join('')).join(' ');""")

    @staticmethod
    def meaning(d):
        return [p.text for p in d.find_elements(By.CSS_SELECTOR, '#meaning p')]

    @staticmethod
    def choose(d, type_name):
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text(type_name)

    def download(self, d, button, expected=True):
        """The name and bytes of the one file the button downloads; None when, expected not to, it
        downloads nothing within a second."""
        folder = tempfile.mkdtemp(dir=self.profiles.name)
        d.execute_cdp_cmd('Page.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': folder})
        d.find_element(By.ID, button).click()
        for _ in range(100 if expected else 10):
            names = os.listdir(folder)
            if names and not any(n.endswith('.crdownload') for n in names):
                self.assertEqual(len(names), 1, names)
                with open(os.path.join(folder, names[0]), 'rb') as f:
                    return names[0], f.read()
            time.sleep(0.1)
        return None

    @staticmethod
    def open_sheet_form(d):
        d.find_element(By.CSS_SELECTOR, '#sheet-kit summary').click()
        WebDriverWait(d, 20).until(lambda d: d.find_element(By.ID, 'sheet-form').get_attribute('data-ready') == 'true')

    @staticmethod
    def sheet_fields(d, seed='0', count='10', kind='0', types=TYPES, roster=''):
        """The form's fields set as the companion's options would be."""
        d.execute_script("""
            const [seed, count, kind, types, roster] = arguments;
            document.getElementById('sheet-seed').value = seed;
            document.getElementById('sheet-count').value = count;
            document.getElementById('sheet-kind').value = kind;
            for (const box of document.querySelectorAll('#sheet-types input'))
              box.checked = types.includes(box.parentElement.textContent.trim());
            document.getElementById('sheet-roster').value = roster;""", seed, count, kind, list(types), roster)

    def test_bytes_paste_copy_and_the_memory_view(self):
        d = self.browser(size=(360, 780))
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Single')
        self.press(d, '0.1')
        d.find_element(By.ID, 'memory-order').click()
        names = d.execute_script("return [...document.querySelectorAll('#memory .mem-byte')].map(b => b.getAttribute('aria-label'))")
        self.assertEqual(names, ['адрес +0: CD, биты 11001101', 'адрес +1: CC, биты 11001100',
                                 'адрес +2: CC, биты 11001100', 'адрес +3: 3D, биты 00111101'])
        self.assertTrue(d.find_element(By.ID, 'memory-line').text.startswith('Знак — в старшем бите байта +3:'))
        # The sign bit of byte +3 in the sign's colour, the designed grids as they were.
        self.assertEqual(d.execute_script("return document.querySelector('#memory .mem-byte:last-child .mem-bits span').className"), 'f-s')
        self.assertEqual(self.shown_bits(d), '00111101 11001100 11001100 11001101')
        faults = d.execute_script(LAYOUT_FAULTS)
        self.assertEqual(faults['overflow'] + faults['small'], [])
        self.screenshot(d, 'memory-view-single-0.1-360.png')

        # Each form pasted gives decode --bytes's bits and its line; each refused, its message and no change.
        field = d.find_element(By.ID, 'paste-text')
        for t, text in [('Single', 'CD CC CC 3D'), ('Single', 'cd-cc-cc-3d'), ('Single', 'cdcccc3d'),
                        ('Single', '0x3DCCCCCD'), ('Single', '$3DCCCCCD'), ('Single', '{0xCD, 0xCC, 0xCC, 0x3D}'),
                        ('Single', '($CD,$CC,$CC,$3D)'), ('Word', 'unsigned char x[2] = {0x0A, 0xFF};'),
                        ('Double', '00111111 10111001 10011001 10011001 10011001 10011001 10011001 10011010'),
                        ('Single', 'CD CC CC'), ('Double', '0x3DCCCCCD'), ('Extended', 'пи')]:
            with self.subTest(type=t, text=text):
                Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text(t)
                self.press(d, '1')
                before = self.shown_bits(d)
                field.clear()
                field.send_keys(text + Keys.ENTER)
                code, out, err = cli('decode', '--bytes', '--format', 'json', t, text)
                if code == 0:
                    self.assertEqual(self.shown_bits(d), json.loads(out)['bits'])
                    self.assertEqual(self.meaning(d)[0], cli_lines('decode', '--bytes', t, text)[-1])
                else:
                    self.assertEqual(self.shown_bits(d), before)
                    self.assertEqual(self.meaning(d)[0], err.removeprefix('bitlayout-cli: ').rstrip('\n'))
                    self.assertEqual(d.find_element(By.ID, 'Edit1').get_attribute('value'), '1')

        # A paste event on the bits (Ctrl+V, Ctrl+Shift+V) reads the clipboard's text the same way.
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Single')
        d.execute_script("""
            const data = new DataTransfer(); data.setData('text/plain', '$3FC00000');
            document.querySelector('#bits .cell').dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true}));""")
        self.assertEqual(d.find_element(By.ID, 'Edit1').get_attribute('value'), '1.5')

        # Each copy is what show --format prints, or the form's own writing of the bytes.
        self.press(d, '0.1')
        copies = d.execute_script("""
            return [...document.querySelectorAll('#copy-as button')].map(b => { b.click(); return window.lastCopy(); });""")
        self.assertEqual(copies, ['00111101 11001100 11001100 11001101', cli('show', '--format', 'hex', 'Single', '0.1')[1].rstrip(),
                                  '0x3DCCCCCD', cli('show', '--format', 'c', 'Single', '0.1')[1].rstrip(),
                                  cli('show', '--format', 'pascal', 'Single', '0.1')[1].rstrip()])

    def test_arithmetic_opens_on_demand_and_reads_well(self):
        d = self.browser(size=(360, 780))
        fetched = "return performance.getEntriesByType('resource').map((e) => e.name.split('/').pop())"
        # The first load carries none of it.
        self.assertFalse({'calc.js', 'calc.css', 'bitlayout-calc.js', 'bitlayout-calc.wasm'} & set(d.execute_script(fetched)))
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
        # From the keyboard: the button beside the modes opens it with the caret in A, which holds the example.
        toggle = d.find_element(By.ID, 'calc-open')
        d.execute_script('arguments[0].focus()', toggle)
        toggle.send_keys(Keys.ENTER)
        WebDriverWait(d, 20).until(lambda d: d.execute_script("return document.activeElement.id") == 'calc-a')
        self.assertEqual(toggle.get_attribute('aria-expanded'), 'true')
        self.assertIn('bitlayout-calc.wasm', d.execute_script(fetched))
        self.assertEqual(d.find_element(By.ID, 'calc-title').text, toggle.text)
        self.assertEqual(d.find_element(By.ID, 'calc-type').text, 'тип: Double')
        # Each control named, the operation a real list whose items are said by name; Tab goes A, the
        # operation, B, C, the button.
        order = []
        for _ in range(5):
            order.append(d.execute_script("""
                const e = document.activeElement;
                return [e.id, e.getAttribute('aria-label') || e.textContent, e.closest('label') ? e.closest('label').textContent.trim() : '',
                        e.value];"""))
            d.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(order, [['calc-a', 'число A', 'A', '0.1'], ['calc-op', 'операция', '', '0'],
                                 ['calc-b', 'число B', 'B', '0.2'],
                                 ['calc-c', 'сравнить результат с числом C, необязательно', 'сравнить с C', '0.3'],
                                 ['calc-compute', 'Вычислить', '', '']])
        self.assertEqual(d.execute_script("return [...document.querySelectorAll('#calc-op option')].map((o) => [o.text, o.getAttribute('aria-label')])"),
                         [['+', 'сложение'], ['-', 'вычитание'], ['×', 'умножение'], ['÷', 'деление']])
        # One click on the button: 0.1 + 0.2 against 0.3, said once in a polite region of its own; the
        # rows and steps are no live region.
        d.execute_script("""
            window.said = [];
            new MutationObserver(() => window.said.push(document.getElementById('calc-said').textContent))
              .observe(document.getElementById('calc-said'), {childList: true, characterData: true, subtree: true});""")
        d.find_element(By.ID, 'calc-compute').send_keys(Keys.ENTER)
        self.assertEqual(d.execute_script('return window.said'),
                         [EXAMPLE_SAID])
        # Said through the page's one voice; what it said stays in the part, no live region of its own.
        self.assertIsNone(d.find_element(By.ID, 'calc-said').get_attribute('aria-live'))
        self.assertIsNone(d.execute_script("return document.getElementById('calc-result').closest('[aria-live]')"))
        first = d.find_element(By.CSS_SELECTOR, '#calc-lines [data-part]')
        self.assertTrue(first.text.startswith('0.1 + 0.2 ≠ 0.3: биты результата'), first.text)
        # The bits in the grids' colours: the sign, the exponent and the fraction of each row.
        self.assertEqual(d.execute_script("""
            const row = document.querySelector('#calc-rows .calc-row:nth-child(3) .calc-bits');
            return [...row.children].map((b) => b.className).join(' ');"""), ' '.join(['f-s'] + ['f-e'] * 7))
        self.assertEqual(d.execute_script("return getComputedStyle(document.querySelector('#calc-rows .f-e')).color"),
                         d.execute_script("return getComputedStyle(document.querySelector('#bits .cell.f-e')).color"))
        faults = d.execute_script(LAYOUT_FAULTS)
        self.assertEqual(faults['overflow'] + faults['small'], [])
        # The picture of the README (docs/web-calc.png): the type, the fields, the bits and what they teach.
        self.screenshot(d, 'arithmetic-phone.png', ('#Panel1', '#calc-lines .leading'))
        chromium.resize(d, *NARROW_PHONE)  # four bytes a row still, Extended's ten the widest
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Extended')
        faults = d.execute_script(LAYOUT_FAULTS)
        self.assertEqual(faults['overflow'] + faults['small'], [])
        self.assertEqual(len({b.rect['y'] for b in d.find_elements(By.CSS_SELECTOR, '#calc-rows .calc-row:first-child .calc-byte')}), 3)
        self.screenshot(d, 'arithmetic-narrow-phone.png', ('#calc', '#calc-rows'))
        chromium.resize(d, 360, 780)

        # The part follows the type, said again; a type with two results shows both rows. A type that refuses
        # the texts says so, and the caret stays in the type list.
        d.execute_script('window.said = []')
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Single')
        self.assertEqual(d.find_element(By.ID, 'calc-type').text, 'тип: Single')
        self.assertIn('Для Single так всегда', ' '.join(p.text for p in d.find_elements(By.CSS_SELECTOR, '#calc-lines p')))
        self.assertEqual(len(d.execute_script('return window.said')), 1)
        d.find_element(By.ID, 'ComboBox1').send_keys('Byte')
        self.assertEqual(d.find_element(By.CSS_SELECTOR, '#calc-message p').text, 'A не переводится в Byte:')
        self.assertEqual(d.execute_script('return document.activeElement.id'), 'ComboBox1')
        chromium.resize(d, 1366, 768)
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
        for field, text in [('calc-a', '1'), ('calc-b', '1.110765125711399292640635394491255283355712890625e-16'),
                            ('calc-c', '')]:
            d.find_element(By.ID, field).clear()
            d.find_element(By.ID, field).send_keys(text)
        d.find_element(By.ID, 'calc-b').send_keys(Keys.ENTER)
        self.assertEqual([r.get_attribute('aria-label') for r in d.find_elements(By.CSS_SELECTOR, '#calc-rows .calc-row')],
                         ['A', 'B', 'результат в типе', 'результат через сопроцессор'])
        faults = d.execute_script(LAYOUT_FAULTS)
        self.assertEqual(faults['overflow'] + faults['small'], [])
        self.screenshot(d, 'arithmetic-laptop.png', ('header', '#calc'))

        # An exercise's type is followed too; closed, the part keeps its fields and is recomputed when opened.
        toggle.click()
        self.assertEqual((toggle.get_attribute('aria-expanded'), d.find_element(By.ID, 'calc').is_displayed()),
                         ('false', False))
        d.find_element(By.ID, 'N2').click()
        d.find_element(By.ID, 'Button2').click()
        selected = Select(d.find_element(By.ID, 'ComboBox1')).first_selected_option.text
        toggle.click()
        self.assertEqual(d.find_element(By.ID, 'calc-type').text, f'тип: {selected}')
        self.assertEqual(d.find_element(By.ID, 'calc-b').get_attribute('value'),
                         '1.110765125711399292640635394491255283355712890625e-16')

    def test_after_one_visit_it_works_offline(self):
        server, url = chromium.serve(SITE)
        d = chromium.start(tempfile.mkdtemp(dir=self.profiles.name))
        self.addCleanup(d.quit)
        d.get(url)
        self.assertEqual(chromium.wait_ready(d), 'true')
        WebDriverWait(d, 20).until(lambda d: d.execute_script('return !!navigator.serviceWorker.controller'))
        self.assertTrue(d.execute_script('return !!document.querySelector(\'link[rel="manifest"]\')'))
        server.shutdown()
        server.server_close()
        d.refresh()
        self.assertEqual(chromium.wait_ready(d), 'true', d.find_element(By.ID, 'message').text)
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
        self.press(d, '0.1')
        self.assertEqual(self.shown_bits(d), json.loads(cli('show', '--format', 'json', 'Double', '0.1')[1])['bits'])
        # "Арифметика", never opened with the network, comes from the kept copy.
        self.open_calc(d)
        self.assertEqual(self.calc(d, 'Byte', '200', '+', '100', None)['rows'][2], ['результат', '00101100'])
        # The sheet generator, never fetched before, came into the cache with the page.
        self.open_sheet_form(d)
        self.sheet_fields(d, seed='3', count='2')
        self.assertEqual(self.download(d, 'sheet-moodle')[1],
                         subprocess.run([CLI, 'sheet', '--seed', '3', '--count', '2', '--format', 'moodle'],
                                        capture_output=True, check=True).stdout)
        keys = d.execute_async_script('caches.keys().then(arguments[arguments.length - 1])')
        with open(os.path.join(SITE, 'sw.js'), encoding='utf-8') as f:
            version = re.search(r"const VERSION = '([^']+)'", f.read()).group(1)
        self.assertEqual(keys, [version])

    def test_control_mode_keeps_a_score_and_a_list(self):
        _, sheet, _ = cli('exercise', '--count', '5', '--answers')
        rows = [r.split('\t') for r in sheet.splitlines()]
        answerable = [i for i, r in enumerate(rows) if not r[2].startswith('— ')]
        d = self.browser(size=LAPTOP)
        d.find_element(By.ID, 'N2').click()
        score, section = d.find_element(By.ID, 'score'), d.find_element(By.ID, 'exercises')
        # No live region of its own: the page's voice says a new count after the verdict.
        self.assertEqual((score.get_attribute('aria-live'), score.text, section.is_displayed()), (None, '', False))
        # Each change of the score is written once: the voice says it once.
        d.execute_script("""
            window.scoreChanges = [];
            new MutationObserver(() => window.scoreChanges.push(document.getElementById('score').textContent))
              .observe(document.getElementById('score'), {childList: true, subtree: true, characterData: true});""")
        entries = lambda: [li.text for li in d.find_elements(By.CSS_SELECTOR, '#exercises-list li')]
        generate, reveal = d.find_element(By.ID, 'Button2'), d.find_element(By.ID, 'show-answer')
        self.assertTrue({0, 1, 2} <= set(answerable), rows)
        heads = [f'{n}. {t} {bits}: ' for n, (t, bits, _) in enumerate(rows, 1)]
        answers = [a for _, _, a in rows]
        # Right at once: it counts, and the answer is known.
        generate.click()
        self.assertEqual(self.press(d, answers[0]), 'Вы ответили правильно!')
        self.assertEqual(entries(), [heads[0] + f'верно «{answers[0]}»; ответ: {answers[0]}'])
        self.assertEqual(score.text, 'Верно: 1 из 1')
        # A reader hears an entry with its bytes in hex, not its 32 digits.
        spoken = d.execute_script("return document.querySelector('#exercises-list li').dataset.spoken")
        self.assertTrue(spoken.startswith('1. ' + rows[0][0] + ', байты ') and not re.search('[01]{8}', spoken), spoken)
        # Wrong first: listed without the answer, which a right answer after it gives; not counted right.
        generate.click()
        self.assertEqual(self.press(d, '12345'), 'Вы ответили неправильно!')
        self.assertEqual(entries()[1:], [heads[1] + 'неверно «12345»'])
        self.assertEqual(self.press(d, answers[1]), 'Вы ответили правильно!')
        self.assertEqual(entries()[1:], [heads[1] + f'неверно «12345», верно «{answers[1]}»; ответ: {answers[1]}'])
        self.assertEqual(score.text, 'Верно: 1 из 2')
        # The answer shown first: it counts, not right, even answered after.
        generate.click()
        reveal.click()
        self.assertEqual(entries()[2:], [heads[2] + f'ответ показан; ответ: {answers[2]}'])
        self.press(d, answers[2])
        self.assertEqual(score.text, 'Верно: 1 из 3')
        # An exercise drawn over with nothing done is not listed; a text refused is no verdict.
        generate.click()
        generate.click()
        self.press(d, 'abc')
        self.assertEqual(len(entries()), 3)
        self.assertEqual(self.press(d, '12345'), 'Вы ответили неправильно!')
        self.assertEqual(entries()[3:], [heads[4].replace('5. ', '4. ', 1) + 'неверно «12345»'])
        reveal.click()
        self.assertEqual(entries()[3:], [heads[4].replace('5. ', '4. ', 1) + f'неверно «12345», ответ показан; ответ: {answers[4]}'])
        self.assertEqual(score.text, 'Верно: 1 из 4')
        # Each count was written once, and moving along the bits rewrites nothing.
        d.find_element(By.CSS_SELECTOR, '#StringGrid1 .cell').send_keys(Keys.ARROW_LEFT)
        self.assertEqual(d.execute_script('return window.scoreChanges'), [f'Верно: 1 из {n}' for n in range(1, 5)])
        # A real list, reached with Tab, named by its title.
        self.assertEqual(d.execute_script(
            "const l = document.getElementById('exercises-list'); return [l.tagName, l.children.length, "
            "document.getElementById(l.getAttribute('aria-labelledby')).textContent]"), ['OL', 4, 'Упражнения'])
        reveal.send_keys(Keys.TAB)
        for _ in range(40):
            if d.switch_to.active_element.get_attribute('id') == 'exercises-list':
                break
            d.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(d.switch_to.active_element.get_attribute('id'), 'exercises-list')
        d.execute_script('document.activeElement.blur()')
        # On a laptop the score stands in the verdict's row, to the right of it.
        verdict, mark = d.find_element(By.ID, 'message').rect, score.rect
        self.assertTrue(abs(verdict['y'] - mark['y']) < verdict['height'] and mark['x'] > verdict['x'], (verdict, mark))
        for size, name in [((1366, 768), 'score-laptop.png'), ((360, 780), 'score-phone.png')]:
            chromium.resize(d, *size)
            faults = d.execute_script(LAYOUT_FAULTS)
            self.assertEqual(faults['overflow'] + faults['small'], [], size)
            self.screenshot(d, name)
        # A change of mode clears both; back in control mode they start from nothing.
        d.find_element(By.ID, 'N1').click()
        self.assertEqual((score.text, section.is_displayed()), ('', False))
        d.find_element(By.ID, 'N2').click()
        self.assertEqual((score.text, section.is_displayed()), ('', False))
        generate.click()
        reveal.click()
        self.assertEqual((score.text, len(entries())), ('Верно: 0 из 1', 1))

    def test_the_sheet_form_downloads_the_companions_files(self):
        d = self.browser('ru-RU')
        # The generator is its own module, fetched only when the form opens.
        scripts = "return performance.getEntriesByType('resource').map((r) => r.name.split('/').pop())"
        self.assertNotIn('bitlayout-sheet.wasm', d.execute_script(scripts))
        self.open_sheet_form(d)
        self.assertIn('bitlayout-sheet.wasm', d.execute_script(scripts))
        folder = tempfile.mkdtemp(dir=self.profiles.name)
        roster = os.path.join(folder, 'roster.txt')
        names = ['Анна Смирнова', 'Ёжиков Пётр', "O'Brien & <Sons>", 'Zoë']
        with open(roster, 'wb') as f:
            f.write(('\ufeff' + '\r\n'.join(names[:2]) + '\r\n\r\n  ' + '\n'.join(names[2:]) + '\t\n').encode())
        kinds = {'number': '0', 'bits': '1', 'both': '2'}
        for options, roster_from in [
                (dict(seed='12345', count='5', kind='both', types=['Single', 'Word', 'Extended']), None),
                (dict(seed='7', count='3', kind='number', types=TYPES), 'field'),
                (dict(seed='4294967295', count='4', kind='bits', types=['Real', 'Double', 'LongInt']), 'file')]:
            args = ['--seed', options['seed'], '--count', options['count'], '--kind', options['kind'],
                    '--types', ','.join(options['types'])]
            if roster_from:
                args += ['--roster', roster]
            self.sheet_fields(d, options['seed'], options['count'], kinds[options['kind']], options['types'],
                              '\n'.join(names) if roster_from == 'field' else '')
            if roster_from == 'file':
                d.find_element(By.ID, 'sheet-roster-file').send_keys(roster)
                WebDriverWait(d, 5).until(lambda d: d.find_element(By.ID, 'sheet-roster').get_attribute('value'))
            for button, fmt, name in [('sheet-html', 'html', f"sheet-{options['seed']}.html"),
                                      ('sheet-moodle', 'moodle', f"moodle-{options['seed']}.xml")]:
                with self.subTest(options=options, roster=roster_from, format=fmt):
                    want = subprocess.run([CLI, 'sheet', *args, '--format', fmt], capture_output=True, check=True).stdout
                    got = self.download(d, button)
                    self.assertIsNotNone(got)
                    self.assertEqual(got[0], name)
                    self.assertEqual(got[1], want)
                    if roster_from:
                        self.assertIn(names[0].encode(), got[1])
        self.screenshot(d, 'sheet-form-laptop.png')

        # Input to correct: the message, the field marked and focused, and no file.
        self.sheet_fields(d)
        for field, value, message in [
                ('sheet-seed', 'abc', 'Вариант — целое число от 0 до 4294967295.'),
                ('sheet-seed', '4294967296', 'Вариант — целое число от 0 до 4294967295.'),
                ('sheet-seed', ' 12', 'Вариант — целое число от 0 до 4294967295.'),
                ('sheet-count', '0', 'Число вопросов — целое число от 1 до 1000.'),
                ('sheet-count', '1001', 'Число вопросов — целое число от 1 до 1000.'),
                ('sheet-roster', ' \n\t\n', 'В списке учеников нет ни одного имени: нужно по имени на строке; для '
                                               'одного листа варианта оставьте поле пустым.'),
                ('sheet-types', None, 'Выберите хотя бы один тип.')]:
            with self.subTest(field=field, value=value):
                self.sheet_fields(d, types=[] if value is None else TYPES)
                if value is not None:
                    d.execute_script('document.getElementById(arguments[0]).value = arguments[1]', field, value)
                self.assertIsNone(self.download(d, 'sheet-html', expected=False))
                shown = d.find_element(By.ID, 'sheet-message')
                self.assertEqual((shown.text, shown.get_attribute('role')), (message, 'alert'))
                self.assertEqual(d.find_element(By.ID, field).get_attribute('aria-invalid'), 'true')
                self.assertEqual(d.execute_script('return document.getElementById(arguments[0]).contains('
                                                  'document.activeElement)', field), True, field)
        # A chosen file that names nobody is said by its name.
        blank = os.path.join(folder, 'blank.txt')
        with open(blank, 'wb') as f:
            f.write('\ufeff\r\n \t\r\n'.encode())
        self.sheet_fields(d)
        d.find_element(By.ID, 'sheet-roster-file').send_keys(blank)
        WebDriverWait(d, 5).until(lambda d: d.find_element(By.ID, 'sheet-roster').get_attribute('value'))
        self.assertIsNone(self.download(d, 'sheet-moodle', expected=False))
        self.assertEqual(d.find_element(By.ID, 'sheet-message').text,
                         'В списке учеников «blank.txt» нет ни одного имени: нужно по имени на строке.')
        chromium.resize(d, 360, 780)
        faults = d.execute_script(LAYOUT_FAULTS)
        self.assertEqual(faults['overflow'] + faults['small'], [])
        self.screenshot(d, 'sheet-form-phone.png')

    def test_opened_as_a_file_it_says_what_to_do(self):
        d = chromium.start(tempfile.mkdtemp(dir=self.profiles.name))
        self.addCleanup(d.quit)
        d.get('file://' + os.path.abspath(os.path.join(SITE, 'index.html')))
        self.assertEqual(chromium.wait_ready(d), 'failed')
        self.assertIn('через веб-сервер', d.find_element(By.ID, 'message').text)

    def test_an_english_chromium_takes_a_russian_readers_comma(self):
        # The interface in English, the pages the reader asks for in Russian: the page is Russian and so
        # is its separator; and the other way round.
        for interface, content, separator in [('en-US', 'ru-RU,ru', ','), ('ru-RU', 'en-US,en', '.')]:
            d = chromium.start(tempfile.mkdtemp(dir=self.profiles.name), content=content)
            self.addCleanup(d.quit)
            d.execute_cdp_cmd('Emulation.setLocaleOverride', {'locale': interface})
            d.get(self.url)
            self.assertEqual(chromium.wait_ready(d), 'true')
            self.assertEqual(d.execute_script('return new Intl.NumberFormat().resolvedOptions().locale'), interface)
            self.assertEqual(d.execute_script(SHOWN_SEPARATOR), separator, interface)
            Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
            self.assertEqual(self.press(d, f'0{separator}1'), '')
            self.assertEqual(self.shown_bits(d), json.loads(cli('show', '--format', 'json', 'Double', '0.1')[1])['bits'])

    def test_types_table_is_the_companions_and_fits_a_phone(self):
        _, stdout, _ = cli('types')
        header, *lines = stdout.splitlines()
        starts = [m.start() for m in re.finditer(r'\S+', header)] + [None]
        want = [[line[a:b].strip() for a, b in zip(starts, starts[1:])] for line in [header] + lines]
        d = self.browser('ru-RU', size=PHONE)
        d.find_element(By.CSS_SELECTOR, '#types summary').click()
        self.assertEqual(d.execute_script("""
            return [...document.querySelectorAll('#types-table tr')].map((r) => [...r.cells].map((c) => c.textContent));"""),
            want)
        self.screenshot(d, 'types-phone.png')
        chromium.resize(d, *NARROW_PHONE)  # there the table scrolls in its place, the page does not
        self.screenshot(d, 'types-narrow-phone.png')

    def test_learning_mode_in_a_comma_locale(self):
        d = self.browser('ru-RU')
        self.assertEqual(d.execute_script(SHOWN_SEPARATOR), ',')
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
        self.assertEqual(self.press(d, '0,1'), '')
        _, stdout, _ = cli('show', '--format', 'json', '--decimal-separator', ',', 'Double', '0,1')
        self.assertEqual(self.shown_bits(d), json.loads(stdout)['bits'])
        # What the bits mean, line for line as the companion prints it under its picture (all but its
        # answer): the exact value (Python's Decimal of the same double is the oracle), the class, the
        # fields, and how far the stored value lies from what was typed.
        bits = json.loads(stdout)['bits'].replace(' ', '')
        error = Decimal(0.1) - Decimal('0.1')
        self.assertEqual(self.meaning(d), cli_lines('show', '--decimal-separator', ',', 'Double', '0,1')[:-1])
        self.assertEqual(self.meaning(d)[0], 'значение: ' + str(Decimal(0.1)).replace('.', ','))
        self.assertIn('мантисса: ' + bits[12:] + ';', self.meaning(d)[4])
        self.assertIn(f'(хранится - введено): {short_form(error)}; относительная 5,551e-17', self.meaning(d)[5])
        hexes = [e.text for e in d.find_elements(By.CSS_SELECTOR, '#bits .byte:not([hidden]) .hex')]
        self.assertEqual(hexes, ['3F', 'B9', '99', '99', '99', '99', '99', '9A'])
        # Each byte's group is named by its caption, and the legend names the fields in their colours.
        self.assertEqual([d.find_element(By.ID, f'StringGrid{k}').get_attribute('aria-label') for k in (8, 1)],
                         ['байт 7: 3F', 'байт 0: 9A'])
        self.assertEqual(d.find_element(By.ID, 'legend').text, 'знак · порядок · мантисса')
        signs = d.find_elements(By.CSS_SELECTOR, '#StringGrid8 .sign-caption.shown')
        self.assertEqual(len(signs), 1)
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, '.cell.f-e')), 11)
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, '.cell.f-f.sig')), 52)
        self.screenshot(d, 'learning-laptop.png')
        chromium.resize(d, *PHONE)
        self.screenshot(d, 'learning-phone.png')

        # Each cell says what it is; a click flips a bit, and so do the arrows and Space.
        bits = json.loads(stdout)['bits']
        cell = d.find_element(By.CSS_SELECTOR, '#StringGrid7 .cell[data-column="3"]')
        self.assertEqual(cell.get_attribute('title'), 'байт 6, бит 52 · порядок · вес 2^0')
        self.assertEqual(cell.get_attribute('aria-label'), 'байт 6, бит 52: 1, порядок, вес два в степени ноль')
        self.assertEqual(d.find_element(By.CSS_SELECTOR, '#StringGrid7 .cell[data-column="4"]').get_attribute('title'),
                         'байт 6, бит 51 · мантисса · вес 2^-1')
        cell.click()
        flipped = flip(bits, 1 + 8 + 3)
        self.assertEqual(self.shown_bits(d), flipped)
        # The lines beside the bits are a live region: moving along the bits leaves them be, so that a
        # screen reader does not read them out again on every arrow; a flip changes them.
        d.execute_script("""
            window.lineChanges = 0;
            new MutationObserver((m) => { window.lineChanges += m.length; }).observe(
              document.getElementById('meaning'), {childList: true, subtree: true, characterData: true});""")
        cell.send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(d.execute_script('return window.lineChanges'), 0)
        # With Alt the arrows are the browser's (back, forward), and Shift+Space is no flip.
        d.switch_to.active_element.send_keys(Keys.ALT, Keys.ARROW_RIGHT)
        d.switch_to.active_element.send_keys(Keys.SHIFT, Keys.SPACE)
        self.assertEqual(d.switch_to.active_element.get_attribute('title'), 'байт 6, бит 51 · мантисса · вес 2^-1')
        self.assertEqual(self.shown_bits(d), flipped)
        d.switch_to.active_element.send_keys(Keys.SPACE)
        self.assertEqual(self.shown_bits(d), flip(flipped, 1 + 8 + 4))
        self.assertGreater(d.execute_script('return window.lineChanges'), 0)
        d.switch_to.active_element.send_keys(Keys.SPACE)
        cell.click()
        self.assertEqual(self.shown_bits(d), bits)

        # A flip sets the number field to the text that gives the new bits (0,5; then 2^127); where
        # none does, the field keeps its text and the line says why: 0 11111111 000... is +infinity.
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Single')
        self.press(d, '1')
        self.assertEqual(self.shown_bits(d), '00111111 10000000 00000000 00000000')
        d.find_element(By.CSS_SELECTOR, '#StringGrid3 .cell[data-column="0"]').click()
        self.assertEqual(d.find_element(By.ID, 'Edit1').get_attribute('value'), '0,5')
        d.find_element(By.CSS_SELECTOR, '#StringGrid4 .cell[data-column="1"]').click()
        self.assertEqual(d.find_element(By.ID, 'Edit1').get_attribute('value'), '1,7014118e38')
        self.assertEqual(cli('show', '--format', 'hex', '--decimal-separator', ',', 'Single', '1,7014118e38')[1],
                         '00 00 00 7F\n')
        d.find_element(By.CSS_SELECTOR, '#StringGrid3 .cell[data-column="0"]').click()
        self.assertEqual(d.find_element(By.ID, 'Edit1').get_attribute('value'), '1,7014118e38')
        # The reason is the companion's "ответ: — …", the lines under it its reading of the bits.
        want = cli_lines('decode', '--hex', '--decimal-separator', ',', 'Single', '00 00 80 7F')
        self.assertEqual(self.meaning(d), [want[-1].removeprefix('ответ: — ')] + want[:-1])
        self.assertIn('бесконечность', self.meaning(d)[0])

        # Every field's digits stand out from their background by at least 4.5:1 (WCAG AA).
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Extended')
        self.press(d, '1')
        contrasts = d.execute_script("""
            const luminance = (css) => {
              const [r, g, b] = css.match(/[0-9.]+/g).slice(0, 3).map((v) => {
                const c = Number(v) / 255;
                return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
              });
              return 0.2126 * r + 0.7152 * g + 0.0722 * b;
            };
            const out = {};
            for (const f of ['s', 'e', 'i', 'f']) {
              const style = getComputedStyle(document.querySelector(`#bits .cell.f-${f}`));
              const [a, b] = [luminance(style.color), luminance(style.backgroundColor)].sort((x, y) => y - x);
              out[f] = (a + 0.05) / (b + 0.05);
            }
            return out;""")
        for field, ratio in contrasts.items():
            self.assertGreaterEqual(ratio, 4.5, field)
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Single')

        # Ctrl+Up and Ctrl+Down step to the neighbouring stored values, from the field or a cell.
        self.press(d, '1')
        field = d.find_element(By.ID, 'Edit1')
        field.send_keys(Keys.CONTROL, Keys.ARROW_UP)
        self.assertEqual(self.shown_bits(d), '00111111 10000000 00000000 00000001')
        self.assertEqual(field.get_attribute('value'), '1,0000001')
        # The gap, then the new bits read as the companion reads them; no error, as no text was typed.
        self.assertEqual(self.meaning(d), ['шаг +2^-23 = 1,1920928955078125e-7'] + cli_lines(
            'decode', '--hex', '--decimal-separator', ',', 'Single', '01 00 80 3F')[:-1])
        self.assertEqual(self.meaning(d)[1], 'значение: 1,00000011920928955078125')
        d.find_element(By.CSS_SELECTOR, '#StringGrid1 .cell').send_keys(Keys.CONTROL, Keys.ARROW_DOWN)
        d.find_element(By.CSS_SELECTOR, '#StringGrid1 .cell').send_keys(Keys.CONTROL, Keys.ARROW_DOWN)
        self.assertEqual(self.shown_bits(d), '00111111 01111111 11111111 11111111')
        self.assertEqual(self.meaning(d)[0], 'шаг -2^-24 = -5,9604644775390625e-8')
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Byte')
        self.press(d, '0')
        field.send_keys(Keys.CONTROL, Keys.ARROW_DOWN)
        self.assertEqual(self.meaning(d)[0], 'Меньшего значения в типе Byte нет.')

        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
        self.press(d, '0,1')

        # A point is not this locale's separator: the core's message, nothing changes, and the first line
        # says what the syntax takes; so for an integer's syntax and a number too large.
        meaning = self.meaning(d)
        for type_name, text, refusal in [
                ('Double', '0.5', 'Не число: дробную часть отделяет «,», порядок пишут после e: 1,5e-3.'),
                ('Single', '1e39', 'Число слишком велико для Single: перевод даёт переполнение.'),
                ('Byte', '1,5', 'Не целое число: Byte принимает десятичные цифры со знаком или без (от -2147483648 '
                                'до 2147483647, хранятся младшие 8 бит: 0…255) или $ и шестнадцатеричные цифры; '
                                'после цифр ничего.')]:
            Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text(type_name)
            message = self.press(d, text)
            self.assertEqual(message, cli('show', '--decimal-separator', ',', type_name, text)[2].strip())
            self.assertEqual(self.meaning(d)[0], refusal)
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
        self.assertEqual(self.shown_bits(d), json.loads(stdout)['bits'])
        self.assertEqual(self.meaning(d), meaning[:-3] + meaning[-1:])  # the bits stay, the typed text's error goes

        # A value too long for the line: its short form, the whole in the tooltip.
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Single')
        self.press(d, '1e-45')
        smallest = Decimal(struct.unpack('<f', bytes.fromhex('01000000'))[0])
        line = d.find_element(By.CSS_SELECTOR, '#meaning p')
        self.assertEqual(line.text, f'значение: {short_form(smallest)} (150 цифр)')
        toggle = line.find_element(By.CSS_SELECTOR, '.expand')
        self.assertEqual(toggle.get_attribute('title'), 'значение: ' + format(smallest, 'f').replace('.', ','))
        self.assertEqual(toggle.get_attribute('aria-label'), 'значение: 1,4012984643248170709 и так далее, '
                                                             'умножить на десять в степени минус сорок пять, всего 150 цифр.')
        self.assertEqual(self.meaning(d), cli_lines('show', '--decimal-separator', ',', 'Single', '1e-45')[:-1])
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
        self.press(d, '0,1')

        # A narrower type keeps its cells; the window's captions follow the type.
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Byte')
        self.assertEqual(self.shown_bits(d), json.loads(stdout)['bits'][-8:])
        self.assertEqual(d.find_elements(By.CSS_SELECTOR, '.sign-caption.shown'), [])

        # An integer the type cannot hold: what is stored instead, and no error for one that fits; the
        # lines are the companion's.
        for type_name, text, line in [
                ('Byte', '300', '300 не помещается в Byte (0…255): хранится 300 - 256 = 44'),
                ('ShortInt', '-129', '-129 не помещается в ShortInt (-128…127): хранится -129 + 256 = 127'),
                ('ShortInt', '$FF', '255 не помещается в ShortInt (-128…127): хранится 255 - 256 = -1'),
                ('Integer', '-32768', 'ошибка перевода: 0 — хранится само введённое число'),
                ('Word', '-1', '-1 не помещается в Word (0…65535): хранится -1 + 65536 = 65535')]:
            Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text(type_name)
            self.press(d, text)
            self.assertEqual(self.meaning(d), cli_lines('show', '--decimal-separator', ',', type_name, text)[:-1],
                             (type_name, text))
            self.assertEqual(self.meaning(d)[-2], line, (type_name, text))
        self.assertEqual(self.meaning(d)[2], 'биты: 1111111111111111 = 65535 без знака, -1 со знаком')

        # The reader's language changes to one with a point (the browser tells the page by the event
        # languagechange): the separator, the lines and bitlayout.show's default follow at once.
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
        self.press(d, '0,1')
        chromium.content_languages(d, 'en-US')
        d.execute_script("window.dispatchEvent(new Event('languagechange'))")
        self.assertEqual(d.find_element(By.ID, 'separator-symbol').text, '.')
        # The text typed with a comma is no number with a point: the lines read the bits only.
        self.assertEqual(self.meaning(d), cli_lines('decode', '--hex', '--decimal-separator', '.', 'Double',
                                                    '9A 99 99 99 99 99 B9 3F')[:-1])
        self.assertEqual(self.meaning(d)[0], 'значение: ' + str(Decimal(0.1)))
        self.assertEqual(d.execute_script("return window.bitlayout.show('Double', '0.5')") + '\n',
                         cli('show', '--format', 'hex', '--decimal-separator', '.', 'Double', '0.5')[1])

    def assert_fits_every_width(self, d, mode):
        """At each width nothing sticks out, every target is big enough, and every byte is whole."""
        for width in TOUCH_WIDTHS:
            chromium.resize(d, width, 800)
            self.assertEqual(d.execute_script(LAYOUT_FAULTS), {'overflow': [], 'small': [], 'broken': []},
                             f'{mode}, {width} px')
            if width in SHOT_WIDTHS:
                self.screenshot(d, f'touch-{mode}-{width}.png')

    def test_every_width_fits_and_every_target_takes_a_finger(self):
        # The widest bytes (an Extended's ten) with the types table and a whole value open; then control
        # mode's three buttons and variant field over an exercise.
        d = self.browser('ru-RU')
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Extended')
        self.press(d, '0,1')
        d.find_element(By.CSS_SELECTOR, '#types summary').click()
        d.find_element(By.CSS_SELECTOR, '#meaning .expand').click()
        self.assert_fits_every_width(d, 'learning')
        d.find_element(By.ID, 'N2').click()
        d.find_element(By.ID, 'Button2').click()
        self.assert_fits_every_width(d, 'control')

    def test_touch_reaches_steps_bit_details_and_whole_values(self):
        d = self.browser('ru-RU', size=(360, 740))
        field = d.find_element(By.ID, 'Edit1')
        up, down = d.find_element(By.ID, 'step-up'), d.find_element(By.ID, 'step-down')
        self.assertEqual((up.accessible_name, down.accessible_name), ('Следующее значение', 'Предыдущее значение'))

        # The buttons do what Ctrl+Up and Ctrl+Down do, to the bits, the number field and the lines:
        # a step inside a binade, one across it, and the two ends of an integer type.
        def state():
            return self.shown_bits(d), field.get_attribute('value'), self.meaning(d), \
                d.find_element(By.ID, 'message').text
        for type_name, text, key, button in [('Single', '1', Keys.ARROW_UP, up),
                                             ('Single', '1', Keys.ARROW_DOWN, down),
                                             ('Double', '-0,1', Keys.ARROW_UP, up),
                                             ('Byte', '0', Keys.ARROW_DOWN, down),
                                             ('Byte', '255', Keys.ARROW_UP, up)]:
            Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text(type_name)
            self.press(d, text)
            field.send_keys(Keys.CONTROL, key)
            by_key = state()
            self.press(d, text)
            button.click()
            self.assertEqual(state(), by_key, (type_name, text))
        self.assertEqual(self.meaning(d)[0], 'Большего значения в типе Byte нет.')

        # From the keyboard: the bits are one Tab stop, the two buttons the next two; Enter steps.
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Single')
        self.press(d, '1')
        d.execute_script("document.querySelector('#bits .cell[tabindex=\"0\"]').focus()")
        d.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(d.switch_to.active_element.get_attribute('id'), 'step-down')
        d.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(d.switch_to.active_element.get_attribute('id'), 'step-up')
        d.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(self.shown_bits(d), '00111111 10000000 00000000 00000001')

        # A tapped cell flips as before, and the line beside the bits says what its tooltip says.
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
        self.press(d, '0,1')
        details = d.find_element(By.ID, 'bit-details')
        d.find_element(By.CSS_SELECTOR, '#StringGrid7 .cell[data-column="3"]').click()
        self.assertEqual(details.text, 'байт 6, бит 52 · порядок · вес 2^0')
        self.assertEqual(self.shown_bits(d)[9:17], '10101001')  # B9 with bit 52 turned over
        d.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(details.text, 'байт 6, бит 51 · мантисса · вес 2^-1')

        # A line cut short opens by a tap to the whole value, and stays open while the cursor moves
        # along the bits; a second tap closes it.
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Single')
        self.press(d, '1e-45')
        smallest = format(Decimal(struct.unpack('<f', bytes.fromhex('01000000'))[0]), 'f').replace('.', ',')
        toggle = d.find_element(By.CSS_SELECTOR, '#meaning p .expand')
        whole = d.find_element(By.CSS_SELECTOR, '#meaning p .whole')
        self.assertFalse(whole.is_displayed())
        toggle.click()
        self.assertEqual((toggle.get_attribute('aria-expanded'), whole.text), ('true', 'значение: ' + smallest))
        d.find_element(By.CSS_SELECTOR, '#StringGrid1 .cell').send_keys(Keys.ARROW_LEFT)
        self.assertTrue(whole.is_displayed())
        toggle.click()
        self.assertFalse(whole.is_displayed())

        # Control mode: no steps; a tapped cell keeps its bit and shows its details all the same.
        d.find_element(By.ID, 'N2').click()
        d.find_element(By.ID, 'Button2').click()
        self.assertFalse(up.is_displayed() or down.is_displayed())
        bits = self.shown_bits(d)
        d.find_element(By.CSS_SELECTOR, '#StringGrid1 .cell[data-column="7"]').click()
        self.assertEqual(self.shown_bits(d), bits)
        self.assertTrue(details.text.startswith('байт 0, бит 0'), details.text)

    def test_after_a_conversion_a_phone_brings_the_lines_into_view(self):
        # The reduced motion a reader asked for jumps at once; otherwise the page scrolls smoothly, so
        # that right after the click it has not yet arrived. A laptop shows the lines above the bits.
        click = """
            document.getElementById('Button1').click();
            const r = document.getElementById('meaning').getBoundingClientRect();
            return [scrollY, r.top >= 0 && r.bottom <= innerHeight + 1];"""
        in_view = "const r = document.getElementById('meaning').getBoundingClientRect(); " \
                  "return r.top >= 0 && r.bottom <= innerHeight + 1;"
        for size, motion, want in [((360, 640), 'reduce', 'at once'), ((360, 640), 'no-preference', 'smoothly'),
                                   (LAPTOP, 'reduce', 'not at all')]:
            d = self.browser('ru-RU', size=size)
            d.execute_cdp_cmd('Emulation.setEmulatedMedia', {
                'features': [{'name': 'prefers-reduced-motion', 'value': motion}]})
            Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Extended')
            d.find_element(By.ID, 'Edit1').send_keys('0,1')
            scrolled, seen = d.execute_script(click)
            if want == 'at once':
                self.assertTrue(scrolled > 0 and seen, (size, motion))
            elif want == 'smoothly':
                self.assertFalse(seen, (size, motion))
                WebDriverWait(d, 5).until(lambda d: d.execute_script(in_view))
            else:
                self.assertEqual((scrolled, seen), (0, True), (size, motion))

    def test_a_long_refused_text_is_quoted_by_its_ends(self):
        d = self.browser('ru-RU', size=PHONE)
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
        self.press(d, '0,1')
        self.assertTrue(self.meaning(d)[-3].startswith('ошибка перевода'))
        before = self.meaning(d)[:-3] + self.meaning(d)[-1:]
        # Up to 60 characters a text is quoted whole, past that by its ends and its length; a pasted
        # page of digits the same, and a "$" in a text is quoted as it is.
        for type_name, text in [('Double', '1' * 59 + 'x'), ('Double', '1' * 60 + 'x'),
                                ('Double', '1' * 100000), ('Byte', '$' + '9' * 99 + '$&')]:
            Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text(type_name)
            d.execute_script("document.getElementById('Edit1').value = arguments[0];"
                             "document.getElementById('Button1').click();", text)
            code, _, full = cli('show', '--decimal-separator', ',', type_name, text)
            full = full.strip()
            self.assertEqual(code, 2)
            # Scripts get the companion's whole message.
            self.assertEqual(d.execute_script(
                "try { window.bitlayout.show(arguments[0], arguments[1]); } catch (e) { return e.message; }",
                type_name, text), full)
            message = d.find_element(By.ID, 'message')
            if len(text) <= 60:
                self.assertEqual(message.text, full)
                continue
            quoted = message.text.split("'")[1]
            self.assertTrue(quoted.startswith(text[:20]) and '…' in quoted and quoted.endswith(text[-10:]),
                            message.text)
            self.assertIn(f"(всего знаков: {len(text)})", message.text)
            self.assertTrue(message.text.endswith(full.rsplit("'", 1)[1]), message.text)
            self.assertLess(message.rect['height'], 100, message.text)
        self.screenshot(d, 'refused-long-phone.png')
        # The cells keep the bits of 0,1, but the lines no longer set them beside another text.
        Select(d.find_element(By.ID, 'ComboBox1')).select_by_visible_text('Double')
        self.assertEqual(self.meaning(d), before)

    def test_an_exercise_no_text_gives_says_so_when_drawn(self):
        _, sheet, _ = cli('exercise', '--count', '20', '--answers')
        rows = [line.split('\t') for line in sheet.splitlines()]
        at = next(i for i, r in enumerate(rows) if r[2].startswith('— '))
        d = self.browser()
        d.find_element(By.ID, 'N2').click()
        for _ in range(at + 1):
            d.find_element(By.ID, 'Button2').click()
        type_name, bits, answer = rows[at]
        self.assertEqual(self.shown_bits(d), bits)
        self.assertEqual(self.meaning(d), ['Какое число хранят эти биты?',
                                           'Эти биты не даёт ни одно число; почему — скажет «Показать ответ».'])
        d.find_element(By.ID, 'show-answer').click()
        want = cli_lines('decode', '--decimal-separator', '.', type_name, bits)
        self.assertEqual(self.meaning(d), [want[-1]] + want[:-1])
        self.assertEqual(want[-1], 'ответ: ' + answer)

    # What the voice's live region says, one utterance an action, since the last call; and the page's
    # accessibility tree as Chromium gives it to a screen reader: role, name and description of a node.
    HEARD = """
      window.heard = [];
      new MutationObserver(() => {
        const p = document.querySelector('#voice p');
        if (p) window.heard.push(p.textContent);
      }).observe(document.getElementById('voice'), {childList: true});"""

    @staticmethod
    def heard(d, count=1):
        """What the voice said since the last call, once `count` utterances came (or after two seconds)."""
        try:
            WebDriverWait(d, 2).until(lambda d: d.execute_script('return window.heard.length') >= count)
        except Exception:
            pass
        time.sleep(0.3)  # nothing more comes after it
        return d.execute_script('return window.heard.splice(0)')

    @staticmethod
    def accessible(d, selector):
        d.execute_cdp_cmd('Accessibility.enable', {})
        root = d.execute_cdp_cmd('DOM.getDocument', {})['root']['nodeId']
        node = d.execute_cdp_cmd('DOM.querySelector', {'nodeId': root, 'selector': selector})['nodeId']
        ax = d.execute_cdp_cmd('Accessibility.getPartialAXTree', {'nodeId': node, 'fetchRelatives': False})['nodes'][0]
        return ax['role']['value'], ax.get('name', {}).get('value', ''), ax.get('description', {}).get('value', '')

    def test_a_screen_reader_hears_each_change_once_in_the_windows_order(self):
        d = self.browser('ru-RU')
        d.execute_script(self.HEARD)
        # One live region on the page; the message and the lines are text to read, not to announce.
        self.assertEqual(d.execute_script(
            "return [...document.querySelectorAll('[aria-live], [role=status], [role=alert]')].map((e) => e.id)"), ['voice'])
        self.choose(d, 'Double')
        self.assertEqual(self.heard(d, 0), [])  # a type chosen is said by the list itself
        # "Перевод": the value, the error in words, the class; the digits and powers in words.
        self.press(d, '0,1')
        self.assertEqual(self.heard(d), [
            'значение: 0,1000000000000000055 и ещё 36 цифр. хранится на 5,5511151231257827021 и так далее, умножить '
            'на десять в степени минус восемнадцать больше введённого. класс: нормализованное число.'])
        # The same again is said again: the student asked.
        self.press(d, '0,1')
        self.assertEqual(len(self.heard(d)), 1)
        # Each line is read in its spoken form and shown, and copied, in its written one.
        d.execute_cdp_cmd('Accessibility.enable', {})
        texts = [n.get('name', {}).get('value', '') for n in d.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
                 if not n.get('ignored') and n['role']['value'] == 'StaticText']
        self.assertIn('порядок: 0 1 1 1 1 1 1 1 0 1 1, равно 1019, степень двойки 1019 минус 1023 равно минус 4.', texts)
        self.assertNotIn(self.meaning(d)[3], texts)
        self.assertEqual(self.meaning(d)[3], 'порядок: 01111111011 = 1019, степень двойки 1019 - 1023 = -4')

        # The bits are a toolbar; each cell is named as the window names it, with no description after.
        self.assertEqual(self.accessible(d, '#bits')[0], 'toolbar')
        self.assertEqual(self.accessible(d, '#StringGrid8 .cell[data-column="2"]'),
                         ('button', 'байт 7, бит 61: 1, порядок, вес два в степени девять', ''))
        self.assertEqual(self.accessible(d, '#StringGrid1')[:2], ('group', 'байт 0: 9A'))
        self.assertEqual(self.accessible(d, '#StringGrid1 .cell[data-column="7"]')[1],
                         'байт 0, бит 0: 0, мантисса, вес два в степени минус пятьдесят два')
        # Moving along the bits says nothing beyond the cell; a flip says the cell, then the new value.
        cell = d.find_element(By.CSS_SELECTOR, '#StringGrid1 .cell[data-column="6"]')
        cell.click()
        self.assertEqual(self.heard(d), ['байт 0, бит 1: 0. значение: 0,0999999999999999777 и ещё 34 цифры.'])
        d.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.heard(d, 0), [])
        d.switch_to.active_element.send_keys(Keys.SPACE)
        self.assertEqual(self.heard(d), ['байт 0, бит 0: 1. значение: 0,0999999999999999916 и ещё 37 цифр.'])
        # A step: the value, then the gap.
        d.switch_to.active_element.send_keys(Keys.CONTROL, Keys.ARROW_UP)
        self.assertEqual(self.heard(d), [
            'значение: 0,1000000000000000055 и ещё 36 цифр. шаг плюс два в степени минус пятьдесят шесть равно '
            '1,3877787807814456755 и так далее, умножить на десять в степени минус семнадцать.'])
        # A refused text: the message, then what the syntax takes.
        self.press(d, '0.5')
        said = self.heard(d)
        self.assertEqual(len(said), 1)
        self.assertTrue(said[0].startswith(d.find_element(By.ID, 'message').text.rstrip('.')), said)
        self.assertTrue(said[0].endswith('Не число: дробную часть отделяет запятая, порядок пишут после e: '
                                         '1,5, умножить на десять в степени минус три.'), said)

        # Control mode, said once; a new exercise: its type, then the question. The focus stays where the
        # key was pressed, so that a screen reader says nothing of a move.
        focused = lambda: d.execute_script('return document.activeElement.id')  # noqa: E731
        d.find_element(By.ID, 'N2').click()
        self.assertEqual(self.heard(d), ['режим: контроль.'])
        d.find_element(By.ID, 'Button2').send_keys(Keys.SPACE)
        self.assertEqual(self.heard(d), ['упражнение: тип Single. Какое число хранят эти биты?'])
        self.assertEqual(focused(), 'Button2')
        # A wrong answer: the verdict, then why; "Показать ответ": the answer; a right answer: the verdict.
        self.press(d, '77')
        # The score after the verdict's lines, as the window says it; the answer and a later right
        # answer change no count, and it is not said again.
        self.assertEqual(self.heard(d), ['Вы ответили неправильно! Ответ не совпадает с этими битами. Верно: 0 из 1.'])
        self.assertEqual(focused(), 'Edit1')
        d.find_element(By.ID, 'show-answer').send_keys(Keys.ENTER)
        self.assertEqual(self.heard(d), ['ответ: 1,73578, умножить на десять в степени минус двадцать восемь.'])
        self.assertEqual(focused(), 'show-answer')
        self.press(d, '1,73578e-28')
        self.assertEqual(self.heard(d), ['Вы ответили правильно!'])
        d.find_element(By.ID, 'N1').click()
        self.assertEqual(self.heard(d), ['режим: обучение.'])

        # Another part of the page says the core's lines through the same voice, in their spoken forms.
        d.execute_script("""
            import('./voice.js').then((v) => v.announce([{kind: 'note', text: 'шаг +2^-23'}]));""")
        self.assertEqual(self.heard(d), ['шаг плюс два в степени минус двадцать три.'])

    def test_control_mode_session(self):
        d = self.browser(size=PHONE)
        d.find_element(By.ID, 'N2').click()
        self.assertEqual(d.find_element(By.ID, 'Button1').text, 'Контроль')
        self.assertEqual(self.shown_bits(d), '')
        generate = d.find_element(By.ID, 'Button2')
        # Enter in the variant field takes the variant (0, the window's) and checks no answer.
        variant = d.find_element(By.ID, 'variant')
        variant.clear()
        variant.send_keys('0' + Keys.ENTER)
        self.assertEqual(d.find_element(By.ID, 'message').text, '')

        # The page's exercises start where the window's do.
        _, sheet, _ = cli('exercise', '--count', '2')
        for line in sheet.splitlines():
            generate.click()
            selected = Select(d.find_element(By.ID, 'ComboBox1')).first_selected_option.text
            self.assertEqual(f'{selected}\t{self.shown_bits(d)}', line)
        type_name, bits = line.split('\t')
        # On the narrowest phone the field, the separator and the three buttons stay on the screen.
        chromium.resize(d, *NARROW_PHONE)
        self.screenshot(d, 'control-narrow-phone.png')
        chromium.resize(d, *PHONE)

        # The exercise's bits never flip.
        d.find_element(By.CSS_SELECTOR, '#StringGrid1 .cell').click()
        self.assertEqual(self.shown_bits(d), bits)

        # A text that does not convert: only the message, no verdict; the lines say what the syntax takes.
        code, _, stderr = cli('check', '--decimal-separator', '.', type_name, 'abc', bits)
        self.assertEqual((code, self.press(d, 'abc')), (2, stderr.strip()))
        self.assertEqual(self.meaning(d), ['Какое число хранят эти биты?',
                                           'Не число: дробную часть отделяет «.», порядок пишут после e: 1.5e-3.'])
        # A long one, the stored value of 0.1 with a comma here, wraps in the message on a phone.
        long_text = '0,1000000000000000055511151231257827021181583404541015625'
        code, _, stderr = cli('check', '--decimal-separator', '.', type_name, long_text, bits)
        self.assertEqual((code, self.press(d, long_text)), (2, stderr.strip()))
        self.screenshot(d, 'control-error-phone.png')
        # A wrong answer, as the companion judges it, and no more said than it says.
        code, stdout, _ = cli('check', '--explain', '--decimal-separator', '.', type_name, '1', bits)
        verdict, *explanation = stdout.splitlines()
        self.assertEqual((code, self.press(d, '1')), (1, verdict))
        self.assertEqual(verdict, 'Вы ответили неправильно!')
        self.assertEqual(self.meaning(d), ['Какое число хранят эти биты?'] + (explanation or ['Ответ не совпадает с этими битами.']))

        # "Показать ответ" gives the companion's answer line over its reading of the bits: a text that the
        # companion judges right, or why there is none.
        d.find_element(By.ID, 'show-answer').click()
        want = cli_lines('decode', '--decimal-separator', '.', type_name, bits)
        self.assertEqual(self.meaning(d), [want[-1]] + want[:-1])
        line = d.find_element(By.CSS_SELECTOR, '#meaning p')
        if not line.text.startswith('ответ: — '):
            answer = line.text.removeprefix('ответ: ')
            self.assertEqual(cli('check', '--decimal-separator', '.', type_name, answer, bits)[0], 0, answer)
            # A wrong answer after it keeps the answer beside the mistake, as the window does.
            revealed = self.meaning(d)
            self.assertEqual(self.press(d, '1'), 'Вы ответили неправильно!')
            self.assertEqual(self.meaning(d)[:2], [revealed[0], explanation[0] if explanation
                                                   else 'Ответ не совпадает с этими битами.'])
            # A right one reads the cells with its conversion error, as "Перевод" does.
            self.assertEqual(self.press(d, answer), 'Вы ответили правильно!')
            self.assertEqual(self.meaning(d), cli_lines('show', '--decimal-separator', '.', type_name, answer)[:-1])
            self.screenshot(d, 'control-right-phone.png')
            # A refused text after it: the cells keep their bits, the lines lose the right answer's error
            # and say why the text was refused.
            self.press(d, 'abc')
            self.assertEqual(self.meaning(d), [want[-1], 'Не число: дробную часть отделяет «.», порядок пишут '
                                               'после e: 1.5e-3.'] + want[:-1])
        else:
            self.assertIn('текст', line.text)

        # A variant the page refuses is said so, and answers are checked all the same.
        variant.clear()
        variant.send_keys('-1' + Keys.TAB)
        self.assertEqual(d.find_element(By.ID, 'message').text, 'Вариант — целое число от 0 до 4294967295.')
        self.assertEqual(self.press(d, '1'), 'Вы ответили неправильно!')
        for text in ['4294967296', '-', '1.5']:  # a lone '-' is no number, not variant 0
            variant.send_keys(Keys.CONTROL, 'a')
            variant.send_keys(text + Keys.TAB)
            self.assertEqual(d.find_element(By.ID, 'message').text, 'Вариант — целое число от 0 до 4294967295.', text)

        # A variant whose first exercise is an integer type, answered right; the refusal goes.
        seed = next(s for s in range(1, 1000) if exercise_oracle(s) == 'Word')
        variant.clear()
        variant.send_keys(str(seed) + Keys.TAB)
        self.assertEqual(d.find_element(By.ID, 'message').text, '')
        generate.click()
        self.assertEqual(Select(d.find_element(By.ID, 'ComboBox1')).first_selected_option.text, 'Word')
        bits = self.shown_bits(d)
        self.assertEqual(cli('exercise', '--seed', str(seed))[1], f'Word\t{bits}\n')
        self.assertEqual(self.meaning(d), ['Какое число хранят эти биты?'])
        # The bytes read the wrong way round: the page names the misreading as the companion does.
        high, low = bits.split(' ')
        reversed_answer = str(int(low + high, 2))
        if reversed_answer != str(int(high + low, 2)):
            _, stdout, _ = cli('check', '--explain', 'Word', reversed_answer, bits)
            self.assertEqual(self.press(d, reversed_answer), 'Вы ответили неправильно!')
            self.assertEqual(self.meaning(d)[1:], stdout.splitlines()[1:])
            self.assertIn('в обратном порядке', self.meaning(d)[1])
            self.screenshot(d, 'control-phone.png')
        answer = str(int(high + low, 2))
        self.assertEqual(self.press(d, answer), 'Вы ответили правильно!')
        self.assertEqual(cli('check', 'Word', answer, bits)[0], 0)
        self.assertEqual(self.meaning(d), cli_lines('show', 'Word', answer)[:-1])
        # The same bits typed as a number Word cannot hold: right, and the lines say what the bits store.
        wrapped = str(int(answer) - 65536)
        self.assertEqual(self.press(d, wrapped), 'Вы ответили правильно!')
        shown = cli_lines('show', 'Word', wrapped)
        self.assertEqual(self.meaning(d), shown[:-2] + [
            f'Биты те же, но {wrapped} не помещается в Word (0…65535): эти биты хранят {answer}.'] + shown[-2:-1])

        # Back to learning: the window's Latin caption, no generation button.
        d.find_element(By.ID, 'N1').click()
        self.assertEqual(d.find_element(By.ID, 'Button1').text, 'PEREVOD')
        self.assertFalse(generate.is_displayed())
        # Into control mode and back: the grids stay hidden until a type is chosen, as the line says
        # in the window's words; bits not on screen neither give an answer nor step.
        hidden = ['Ячейки скрыты: выберите тип данных, чтобы их показать.']
        d.find_element(By.ID, 'N2').click()
        self.assertEqual(self.meaning(d), hidden)
        d.find_element(By.ID, 'show-answer').click()
        self.assertEqual(self.meaning(d), hidden)
        d.find_element(By.ID, 'N1').click()
        field = d.find_element(By.ID, 'Edit1')
        field.send_keys(Keys.CONTROL, Keys.ARROW_UP)
        self.assertEqual((field.get_attribute('value'), self.meaning(d)), (wrapped, hidden))
        self.assertEqual(self.press(d, '1'), '')
        self.assertEqual((self.shown_bits(d), self.meaning(d)), ('', hidden))


if __name__ == '__main__':
    unittest.main(verbosity=2)
