#!/usr/bin/env python3
"""Times the web page on the benchmark's league of 10,000 typical teams, in headless Chromium,
against the native program on the same league, in interleaved rounds, and prints the ratios of
the medians: the engine's run in the page against the native run; from picked folder to sums
against reading the picked files alone; the league table of all 25 statistics against one
statistic's run. Also the page's size.

usage: bench/web.py PAGE NATIVE MAKE_LEAGUE FOLDER   (ROUNDS=N, default 7)
"""

import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import browser  # noqa: E402  the same headless Chromium as the tests

from selenium.webdriver.common.by import By  # noqa: E402

page_path, native, make_league, folder = (os.path.abspath(a) for a in sys.argv[1:5])
rounds = int(os.environ.get("ROUNDS", "7"))
if not os.path.exists(os.path.join(folder, "teams.dir")):
    subprocess.run([make_league, folder, "10000", "20261222", "typical"], check=True)


def native_ms():
    start = time.perf_counter()
    subprocess.run([native], cwd=folder, input=b"18\n", stdout=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1000


driver = browser.chromium(os.devnull)
try:
    driver.get("file://" + page_path)
    while driver.execute_script("return document.getElementById('statistic').options.length") != 25:
        time.sleep(0.05)
    samples = {"native": [], "read": [], "toSums": [], "sumRan": [], "sum": [], "table": []}
    for _ in range(rounds):
        samples["native"].append(native_ms())
        driver.execute_script("document.body.dataset.status = ''; "
                              "document.getElementById('folder').value = ''; "
                              "document.getElementById('picked').textContent = ''")
        driver.find_element(By.ID, "folder").send_keys(folder)
        while "files picked" not in driver.find_element(By.ID, "picked").text:
            time.sleep(0.02)
        driver.find_element(By.ID, "run").click()
        while not driver.execute_script("return document.body.dataset.status"):
            time.sleep(0.02)
        times = json.loads(driver.execute_script("return document.body.dataset.times"))
        for key in ("read", "toSums", "sumRan", "sum", "table"):
            samples[key].append(times[key])
finally:
    driver.quit()
median = {key: statistics.median(values) for key, values in samples.items()}
print(f"{rounds} rounds on 10,000 teams; medians in ms: " +
      ", ".join(f"{k} {v:.0f}" for k, v in median.items()))
print(f"engine's run in the page / native run:        {median['sumRan'] / median['native']:.2f}")
print(f"picked folder to sums / reading the files:    "
      f"{(median['read'] + median['toSums']) / median['read']:.2f}")
print(f"league table of 25 statistics / one statistic: {median['table'] / median['sum']:.2f}")
print(f"page size: {os.path.getsize(page_path) / 1024:.1f} KiB")
