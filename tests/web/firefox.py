"""Headless Firefox ESR from Debian, driven through its own WebDriver BiDi remote agent.

Debian has no geckodriver: firefox --remote-debugging-port opens a WebSocket that speaks WebDriver BiDi,
and this module is a small client of it over a plain socket (no package beyond python3). It gives the
part of selenium's driver the page's tests use: execute_script, get, find_element with an element's
text, attributes, click, send_keys and clear, and the errors in the browser's console.
"""
import base64
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time

# Keys held down while the others are typed: Control, Shift, Alt, Meta as WebDriver names them.
MODIFIERS = {'\ue009', '\ue008', '\ue00a', '\ue03d'}

# Nothing in the background: no updates, studies, telemetry or first-run pages that would reach the
# network or take time while the page is tested.
PREFS = {
    'app.update.disabledForTesting': True, 'app.normandy.enabled': False, 'browser.shell.checkDefaultBrowser': False,
    'browser.startup.homepage_override.mstone': 'ignore', 'datareporting.policy.dataSubmissionEnabled': False,
    'toolkit.telemetry.reportingpolicy.firstRun': False, 'messaging-system.rsexperimentloader.enabled': False,
    'browser.safebrowsing.update.enabled': False, 'network.captive-portal-service.enabled': False,
    'network.connectivity-service.enabled': False, 'services.settings.server': 'http://127.0.0.1:9/',
    'browser.aboutwelcome.enabled': False, 'extensions.update.enabled': False,
    # The interface (and so Intl's default locale) in English on any machine; the pages' languages are
    # set apart, by intl.accept_languages.
    'intl.locale.requested': 'en-US', 'intl.regional_prefs.use_os_locales': False,
}


def binary():
    """Debian's Firefox, or None."""
    return shutil.which('firefox-esr', path='/usr/bin') or shutil.which('firefox', path='/usr/bin')


class JavascriptError(Exception):
    pass


def _masked(data, mask):
    n = len(data)
    return (int.from_bytes(data, 'big') ^ int.from_bytes((mask * (n // 4 + 1))[:n], 'big')).to_bytes(n, 'big')


class _WebSocket:
    """A WebSocket client of RFC 6455, enough for one text conversation with a local server."""

    def __init__(self, host, port, path):
        self.sock = socket.create_connection((host, port), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f'GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n'
                           f'Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n')
                          .encode())
        head = b''
        while b'\r\n\r\n' not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError('the remote agent closed the connection')
            head += chunk
        head, self.buffer = head.split(b'\r\n\r\n', 1)
        if not head.startswith(b'HTTP/1.1 101'):
            raise ConnectionError(head.decode(errors='replace'))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError('the remote agent closed the connection')
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def _send(self, opcode, payload):
        mask = os.urandom(4)
        n = len(payload)
        head = bytes([0x80 | opcode])
        if n < 126:
            head += bytes([0x80 | n])
        elif n < 1 << 16:
            head += bytes([0x80 | 126]) + struct.pack('>H', n)
        else:
            head += bytes([0x80 | 127]) + struct.pack('>Q', n)
        masked = _masked(payload, mask)
        self.sock.sendall(head + mask + masked)

    def send(self, text):
        self._send(1, text.encode())

    def receive(self, timeout):
        """The next text message, put together from its fragments; pings are answered on the way."""
        self.sock.settimeout(timeout)
        message = b''
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack('>H', self._read(2))[0]
            elif n == 127:
                n = struct.unpack('>Q', self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            payload = self._read(n)
            if mask:
                payload = _masked(payload, mask)
            opcode = b0 & 0x0F
            if opcode == 8:
                raise ConnectionError('the remote agent closed the connection')
            if opcode == 9:
                self._send(10, payload)
                continue
            if opcode in (0, 1, 2):
                message += payload
                if b0 & 0x80:
                    return message.decode()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Element:
    """One element of the page, found again by its selector each time it is used."""

    def __init__(self, driver, selector):
        self.driver, self.selector = driver, selector

    def _run(self, body, *args):
        return self.driver.execute_script(
            f'const el = document.querySelector(arguments[0]); if (!el) throw new Error("no " + arguments[0]); {body}',
            self.selector, *args)

    @property
    def text(self):
        return self._run('return el.innerText.trim();')

    def get_attribute(self, name):
        return self._run('return arguments[1] in el ? String(el[arguments[1]]) : el.getAttribute(arguments[1]);', name)

    def is_displayed(self):
        return self._run('return el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";')

    def click(self):
        """A press of the mouse in the element's middle, as a person makes it."""
        self._run('el.scrollIntoView({block: "center"});')
        node = self.driver.node(self.selector)
        self.driver.actions([{'type': 'pointer', 'id': 'mouse', 'actions': [
            {'type': 'pointerMove', 'x': 0, 'y': 0, 'origin': {'type': 'element', 'element': node}},
            {'type': 'pointerDown', 'button': 0}, {'type': 'pointerUp', 'button': 0}]}])

    def clear(self):
        self._run('el.value = ""; el.dispatchEvent(new Event("input", {bubbles: true}));')

    def send_keys(self, *keys):
        """Keys typed into the element (focused first); a modifier is held down until the end."""
        self._run('el.focus();')
        actions, held = [], []
        for key in ''.join(keys):
            if key in MODIFIERS:
                actions.append({'type': 'keyDown', 'value': key})
                held.append(key)
            else:
                actions += [{'type': 'keyDown', 'value': key}, {'type': 'keyUp', 'value': key}]
        actions += [{'type': 'keyUp', 'value': k} for k in reversed(held)]
        self.driver.actions([{'type': 'key', 'id': 'keyboard', 'actions': actions}])


class Firefox:
    """A fresh headless Firefox with its own profile, its one tab under this driver."""

    def __init__(self, profile_dir, content='en-US, en'):
        prefs = {**PREFS, 'intl.accept_languages': content}
        with open(os.path.join(profile_dir, 'user.js'), 'w', encoding='utf-8') as f:
            for name, value in prefs.items():
                f.write(f'user_pref({json.dumps(name)}, {json.dumps(value)});\n')
        self.process = subprocess.Popen(
            [binary(), '--headless', '--no-remote', '--profile', profile_dir, '--remote-debugging-port=0',
             'about:blank'], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
            env={**os.environ, 'MOZ_CRASHREPORTER_DISABLE': '1'})
        self.timeout = 60
        self.next_id = 0
        self.errors = []
        self.ws = None
        self.reader = None
        try:
            port = self._listening_port()
            self.ws = _WebSocket('127.0.0.1', port, '/session')
            self.command('session.new', {'capabilities': {}})
            self.context = self.command('browsingContext.getTree', {})['contexts'][0]['context']
            self.command('session.subscribe', {'events': ['log.entryAdded']})
        except BaseException:
            self.quit()
            raise

    def _listening_port(self):
        found = {}

        def read():
            for line in self.process.stderr:
                m = re.search(r'WebDriver BiDi listening on ws://[^:]+:(\d+)', line)
                if m and 'port' not in found:
                    found['port'] = int(m.group(1))
        self.reader = threading.Thread(target=read, daemon=True)
        self.reader.start()
        deadline = time.monotonic() + 60
        while 'port' not in found:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError('Firefox did not open its remote agent')
            time.sleep(0.05)
        return found['port']

    def command(self, method, params):
        self.next_id += 1
        ask = self.next_id
        self.ws.send(json.dumps({'id': ask, 'method': method, 'params': params}))
        while True:
            reply = json.loads(self.ws.receive(self.timeout))
            if reply.get('type') == 'event':
                entry = reply['params']
                if reply['method'] == 'log.entryAdded' and entry.get('level') == 'error':
                    self.errors.append(entry.get('text'))
                continue
            if reply.get('id') != ask:
                continue
            if reply.get('type') == 'error':
                raise RuntimeError(f"{method}: {reply.get('error')}: {reply.get('message')}")
            return reply['result']

    def get(self, url):
        self.command('browsingContext.navigate', {'context': self.context, 'url': url, 'wait': 'complete'})

    def refresh(self):
        self.command('browsingContext.reload', {'context': self.context, 'wait': 'complete'})

    def set_script_timeout(self, seconds):
        self.timeout = seconds

    def execute_script(self, script, *args):
        """selenium's execute_script: the script's body runs with arguments, its return value (a promise's,
        once it settles) comes back; through JSON, which is all the tests pass and get."""
        wrapped = ('async function (json) { const result = await (function () {' + script + '\n}).apply(this, JSON.parse(json));'
                   ' return JSON.stringify(result === undefined ? null : result); }')
        result = self.command('script.callFunction', {
            'functionDeclaration': wrapped, 'arguments': [{'type': 'string', 'value': json.dumps(list(args))}],
            'target': {'context': self.context}, 'awaitPromise': True})
        if result['type'] == 'exception':
            raise JavascriptError(result['exceptionDetails'].get('text'))
        return json.loads(result['result']['value'])

    def node(self, selector):
        """The element as the remote agent names it, for an action's origin."""
        result = self.command('script.evaluate', {
            'expression': f'document.querySelector({json.dumps(selector)})',
            'target': {'context': self.context}, 'awaitPromise': False, 'resultOwnership': 'root'})
        return {'sharedId': result['result']['sharedId']}

    def actions(self, sources):
        self.command('input.performActions', {'context': self.context, 'actions': sources})

    def find_element(self, by, value):
        selector = '#' + value if by == 'id' else value
        if not self.execute_script('return !!document.querySelector(arguments[0])', selector):
            raise LookupError(f'no element {selector}')
        return Element(self, selector)

    def quit(self):
        if self.ws:
            try:
                self.command('browser.close', {})
            except (OSError, ConnectionError, RuntimeError):
                pass
            self.ws.close()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        if self.reader:
            self.reader.join(timeout=10)
        self.process.stderr.close()


def start(profile_dir, content='en-US, en'):
    return Firefox(profile_dir, content)


def starts():
    """Whether Firefox starts here and opens its remote agent; the reason if not."""
    if not binary():
        return 'firefox-esr is not installed'
    with tempfile.TemporaryDirectory() as profile:
        try:
            d = Firefox(profile)
        except (OSError, RuntimeError, ConnectionError) as e:
            return f'Firefox does not start here: {e}'
        try:
            d.get('data:text/html,<p>ok</p>')
            if d.execute_script('return document.body.textContent') != 'ok':
                return 'Firefox does not show a page here'
        except (OSError, RuntimeError, ConnectionError) as e:
            return f'Firefox does not show a page here: {e}'
        finally:
            d.quit()
    return None


def wait_ready(d, timeout=30):
    """Waits until the page has loaded its core; returns 'true', or 'failed' with the reason on the page."""
    deadline = time.monotonic() + timeout
    while True:
        ready = d.execute_script('return document.documentElement.dataset.ready || null')
        if ready or time.monotonic() > deadline:
            return ready
        time.sleep(0.05)
