"""Headless Chromium from Debian, driven by chromedriver, and a local server for the built page.

Shared by the page's tests and its benchmark. No browser is downloaded: /usr/bin/chromium and
/usr/bin/chromedriver are Debian's, selenium is Debian's python3-selenium.
"""
import os

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

import localsite

# Nothing in the background: no updates, sync or first-run pages that would
# reach the network or take time while a page is measured.
FLAGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage', '--hide-scrollbars']

# The built page's server, for the tests and the benchmark.
serve = localsite.serve


def start(profile_dir, content=None):
    """A fresh Chromium whose profile lives in profile_dir (an empty folder), with these content languages
    (navigator.languages, "ru-RU,ru") if given."""
    o = webdriver.ChromeOptions()
    o.binary_location = '/usr/bin/chromium'
    for a in FLAGS + ['--user-data-dir=' + profile_dir]:
        o.add_argument(a)
    if content:
        o.add_experimental_option('prefs', {'intl': {'accept_languages': content}})
    if os.geteuid() == 0:
        o.add_argument('--no-sandbox')  # Chromium refuses to start its sandbox as root
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=o)


def content_languages(d, languages):
    """The reader's languages for pages, navigator.languages ("ru-RU,ru"), from now on in this tab."""
    d.execute_cdp_cmd('Emulation.setUserAgentOverride', {
        'userAgent': d.execute_script('return navigator.userAgent'), 'acceptLanguage': languages})


def resize(d, width, height):
    """The viewport of a phone or a laptop screen, in CSS pixels."""
    d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': width < 600})


def wait_ready(d, timeout=20):
    """Waits until the page has loaded its core; returns 'true', or 'failed' with the reason on the page."""
    from selenium.webdriver.support.ui import WebDriverWait
    WebDriverWait(d, timeout).until(lambda d: d.execute_script('return document.documentElement.dataset.ready'))
    return d.execute_script('return document.documentElement.dataset.ready')
