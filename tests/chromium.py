"""Headless Chromium through Selenium, as the browser tests and the web benchmark start it."""

import os
import shutil
import sys
import tempfile

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By  # noqa: F401  for those that import it from here
except ModuleNotFoundError:
    sys.exit(f"{sys.executable} cannot import selenium. Debian's python3-selenium installs it for "
             f"/usr/bin/python3 (sudo apt-get install python3-selenium chromium chromium-driver): "
             f"run this script as /usr/bin/python3 {' '.join(sys.argv)}")


def chromium(net_log=os.devnull, window="1200,1800", open_files=None):
    """Starts headless Chromium, its network log in net_log; with open_files, the browser may
    hold no more files open than that."""
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--window-size={window}", f"--log-net-log={net_log}",
                     # The browser's own queries about a page's text fields, which the net log
                     # would count as the page's requests.
                     "--disable-features=AutofillServerCommunication"):
        options.add_argument(argument)
    # Chromium will not start as root without it; users' browsers keep their sandbox.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    binary = os.environ.get("QUORVEL_CHROMIUM") or shutil.which("chromium")
    if binary:
        options.binary_location = binary
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    if open_files is None:
        return webdriver.Chrome(options=options)
    # The limit is set on the driver, whose browser inherits it; as the hard limit too, since
    # Chromium raises its own soft limit as far as that.
    driver = os.environ.get("QUORVEL_CHROMEDRIVER") or shutil.which("chromedriver")
    wrapper = os.path.join(tempfile.mkdtemp(prefix="quorvel-driver."), "chromedriver")
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write(f'#!/bin/sh\nulimit -n {open_files} || exit 1\nexec "{driver}" "$@"\n')
    os.chmod(wrapper, 0o755)
    return webdriver.Chrome(service=Service(executable_path=wrapper), options=options)
