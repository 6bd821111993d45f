#!/usr/bin/python3
"""The web page in headless Firefox ESR, against the native companion.

The comparisons of tests/web/cases.py (bytes and messages of `show`, values and answers of `decode`, the
exercises, the separator of the content languages, the cases of tests/one_voice.tsv typed, pasted and
stepped through the page's own controls) run here as they run in Chromium; so do a learning and a
control session, the page opened from a file and the page offline after one visit. Left to the
Chromium run: what needs Chromium's DevTools (screenshots, emulated screens and media, the layout at
each width). Headless Firefox never has the focus of the desktop (document.hasFocus() is false), but
the focus inside the page moves as in a window: the Tab order is tested here too.

Environment: BITLAYOUT_CLI, BITLAYOUT_WEB_DIR as for test_page.py.
"""
import json
import os
import re
import time
import tempfile
import unittest

import firefox
import localsite
from cases import ARROW_UP, BITS, CONTROL, ENTER, SHOWN_SEPARATOR, TAB, Comparisons, cli, cli_lines

SITE = os.environ.get('BITLAYOUT_WEB_DIR', 'build/web')


class FirefoxPageTest(Comparisons, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server, cls.url = localsite.serve(SITE)
        cls.profiles = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.profiles.cleanup()
        print(f'\nFirefox: {cls.compared} texts and patterns held to the companion')

    def start(self, content='en-US, en'):
        d = firefox.start(tempfile.mkdtemp(dir=self.profiles.name), content)
        self.addCleanup(d.quit)
        return d

    def browser(self, content='en-US, en'):
        """A fresh headless Firefox showing the page to a reader of these languages, its core started."""
        d = self.start(content)
        d.get(self.url)
        self.assertEqual(firefox.wait_ready(d), 'true', d.find_element('id', 'message').text)
        self.assertEqual(d.errors, [])
        return d

    def test_opened_as_a_file_it_works(self):
        d = self.start()
        d.get('file://' + os.path.abspath(os.path.join(SITE, 'index.html')))
        self.assertEqual(firefox.wait_ready(d), 'true')
        self.assertEqual(d.find_element('id', 'message').text, '')
        self.assertEqual(d.execute_script("return window.bitlayout.show('Single', '0.1')"), 'CD CC CC 3D')

    def test_after_one_visit_it_works_offline(self):
        server, url = localsite.serve(SITE)
        d = self.start()
        d.get(url)
        self.assertEqual(firefox.wait_ready(d), 'true')
        deadline = time.monotonic() + 20
        while not d.execute_script('return !!navigator.serviceWorker.controller') and time.monotonic() < deadline:
            time.sleep(0.1)
        server.shutdown()
        server.server_close()
        d.refresh()
        self.assertEqual(firefox.wait_ready(d), 'true', d.find_element('id', 'message').text)
        self.choose(d, 'Double')
        self.press(d, '0.1')
        self.assertEqual(d.execute_script(BITS), json.loads(cli('show', '--format', 'json', 'Double', '0.1')[1])['bits'])
        # "Арифметика", never opened with the network, comes from the kept copy.
        self.open_calc(d)
        self.assertEqual(self.calc(d, 'Byte', '200', '+', '100', None)['rows'][2], ['результат', '00101100'])
        with open(os.path.join(SITE, 'sw.js'), encoding='utf-8') as f:
            version = re.search(r"const VERSION = '([^']+)'", f.read()).group(1)
        self.assertEqual(d.execute_script('return caches.keys()'), [version])

    def test_an_english_firefox_takes_a_russian_readers_comma(self):
        d = self.browser('ru-RU, ru')
        self.assertEqual(d.execute_script('return new Intl.NumberFormat().resolvedOptions().locale'), 'en-US')
        self.assertEqual(d.execute_script(SHOWN_SEPARATOR), ',')
        self.choose(d, 'Double')
        self.assertEqual(self.press(d, '0,1'), '')
        self.assertEqual(d.execute_script(BITS), json.loads(cli('show', '--format', 'json', 'Double', '0.1')[1])['bits'])
        self.assertEqual(self.meaning(d), cli_lines('show', '--decimal-separator', ',', 'Double', '0,1')[:-1])
        # A point is not this reader's separator: the companion's message, the bits stay.
        self.assertEqual(self.press(d, '0.5'), cli('show', '--decimal-separator', ',', 'Double', '0.5')[2].strip())
        self.assertEqual(d.execute_script(BITS), json.loads(cli('show', '--format', 'json', 'Double', '0.1')[1])['bits'])

    def test_learning_session(self):
        d = self.browser('ru-RU, ru')
        # A click flips a bit and the number field follows: 1, then 0,5; a step from a cell.
        self.choose(d, 'Single')
        self.press(d, '1')
        self.assertEqual(d.execute_script(BITS), '00111111 10000000 00000000 00000000')
        d.find_element('css selector', '#StringGrid3 .cell[data-column="0"]').click()
        self.assertEqual(d.find_element('id', 'Edit1').get_attribute('value'), '0,5')
        self.assertEqual(d.execute_script('return document.activeElement.title'), 'байт 2, бит 23 · порядок · вес 2^0')
        d.find_element('css selector', '#StringGrid1 .cell').send_keys(CONTROL, ARROW_UP)
        self.assertEqual(d.execute_script(BITS), '00111111 00000000 00000000 00000001')
        self.assertEqual(self.meaning(d)[1:], cli_lines('decode', '--hex', '--decimal-separator', ',', 'Single',
                                                        '01 00 00 3F')[:-1])
        # From the keyboard: the bits are one Tab stop, the two step buttons the next two. (Enter on a
        # button is left to Chromium: headless Firefox gives a button the key's events but not its click.)
        d.find_element('css selector', '#bits .cell[tabindex="0"]').send_keys(TAB)
        self.assertEqual(d.execute_script('return document.activeElement.id'), 'step-down')
        d.find_element('id', 'step-down').send_keys(TAB)
        self.assertEqual(d.execute_script('return document.activeElement.id'), 'step-up')
        # The step buttons, a refused integer and an integer the type cannot hold.
        self.choose(d, 'Byte')
        self.press(d, '255')
        d.find_element('id', 'step-up').click()
        self.assertEqual(self.meaning(d)[0], 'Большего значения в типе Byte нет.')
        for text in ['1,5', '300']:
            message = self.press(d, text)
            code, _, stderr = cli('show', '--decimal-separator', ',', 'Byte', text)
            self.assertEqual(message, stderr.strip() if code else '', text)
        self.assertEqual(self.meaning(d), cli_lines('show', '--decimal-separator', ',', 'Byte', '300')[:-1])

    def test_control_session(self):
        d = self.browser()
        d.find_element('id', 'N2').click()
        self.assertEqual(d.find_element('id', 'Button1').text, 'Контроль')
        _, sheet, _ = cli('exercise', '--count', '2')
        for line in sheet.splitlines():
            d.find_element('id', 'Button2').click()
            type_name = d.execute_script("const l = document.getElementById('ComboBox1'); return l.options[l.selectedIndex].text;")
            self.assertEqual(f'{type_name}\t{d.execute_script(BITS)}', line)
        type_name, bits = line.split('\t')
        d.find_element('css selector', '#StringGrid1 .cell').click()  # an exercise's bits never flip
        self.assertEqual(d.execute_script(BITS), bits)
        code, stdout, _ = cli('check', '--explain', '--decimal-separator', '.', type_name, '1', bits)
        verdict, *explanation = stdout.splitlines()
        self.assertEqual((code, self.press(d, '1')), (1, verdict))
        self.assertEqual(self.meaning(d), ['Какое число хранят эти биты?'] + (explanation or ['Ответ не совпадает с этими битами.']))
        d.find_element('id', 'show-answer').click()
        want = cli_lines('decode', '--decimal-separator', '.', type_name, bits)
        self.assertEqual(self.meaning(d), [want[-1]] + want[:-1])
        answer = want[-1].removeprefix('ответ: ')
        if not answer.startswith('— '):
            self.assertEqual(self.press(d, answer), 'Вы ответили правильно!')
            self.assertEqual(self.meaning(d), cli_lines('show', '--decimal-separator', '.', type_name, answer)[:-1])
        # A variant the page refuses is said so; back to learning, the window's Latin caption.
        variant = d.find_element('id', 'variant')
        variant.clear()
        variant.send_keys('-1' + ENTER)
        self.assertEqual(d.find_element('id', 'message').text, 'Вариант — целое число от 0 до 4294967295.')
        d.find_element('id', 'N1').click()
        self.assertEqual(d.find_element('id', 'Button1').text, 'PEREVOD')


if __name__ == '__main__':
    unittest.main(verbosity=2)
