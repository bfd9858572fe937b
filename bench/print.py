#!/usr/bin/env python3
"""Times the print in headless Chromium on a league of 1,000 typical teams, with the results
shown and the roster checks ended: the browser's own Print (its beforeprint event, as Ctrl+P
sends it) at once after the checks' end, from the event to the print part drawn; the print
kept drawn, from the checks' end to the print part ready, with the longest task on the page's
thread in that span; and "Print the results" after that, from the click to the call of the
browser's print. Prints the medians of a few rounds, and the longest task of all.

usage: print.py PAGE MAKE_LEAGUE FOLDER   (ROUNDS=5 by default; KEYS=1 for the browser's Print)
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from chromium import By, chromium  # noqa: E402  the same headless Chromium as the tests

page_path, make_league, folder = (os.path.abspath(a) for a in sys.argv[1:4])
rounds = int(os.environ.get("ROUNDS", "5"))
if not os.path.exists(os.path.join(folder, "teams.dir")):
    subprocess.run([make_league, folder, "1000", "20261222", "typical"], check=True)

# Notes long tasks, and when the page calls the browser's print in place of opening its dialog.
HOOK = """
window.bench = { tasks: [], printed: 0 };
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) window.bench.tasks.push([entry.startTime, entry.duration]);
}).observe({ type: 'longtask' });
window.print = () => { window.bench.printed = performance.now(); };
"""


def wait(driver, script, seconds=120):
    deadline = time.time() + seconds
    while not driver.execute_script(script):
        if time.time() > deadline:
            raise RuntimeError(f"waited for {script}")
        time.sleep(0.02)


spans, longest, keys, kept, kept_longest = [], [], [], [], []
driver = chromium()
try:
    for _ in range(rounds):
        driver.get("file://" + page_path)
        wait(driver, "return document.getElementById('statistic').options.length === 25")
        driver.execute_script(HOOK)
        driver.find_element(By.ID, "folder").send_keys(folder)
        wait(driver, "return !document.getElementById('run').disabled")
        driver.find_element(By.ID, "run").click()
        driver.set_script_timeout(120)
        # The browser's own Print as soon as the checks end, as a key press would ask for it.
        keyed = driver.execute_async_script("""
          const done = arguments[arguments.length - 1];
          const watch = () => {
            if (document.body.dataset.players !== 'ready' || document.body.dataset.checked !== 'yes') {
              setTimeout(watch, 0);
              return;
            }
            const at = performance.now();
            window.dispatchEvent(new Event('beforeprint'));
            done([at, performance.now() - at, document.getElementById('print-out').childElementCount]);
          };
          watch();""") if os.environ.get("KEYS") else None
        checked_at = driver.execute_async_script("""
          const done = arguments[arguments.length - 1];
          const watch = () => {
            if (document.body.dataset.players === 'ready' && document.body.dataset.checked === 'yes') done(performance.now());
            else setTimeout(watch, 5);
          };
          watch();""") if not keyed else keyed[0]
        wait(driver, "return document.body.dataset.printed === 'ready'")
        kept_at = driver.execute_script("return performance.now()")
        if keyed:
            keys.append(keyed[1])
        else:
            tasks = driver.execute_script("return window.bench.tasks")
            kept.append(kept_at - checked_at)
            kept_longest.append(max([d for t, d in tasks if checked_at <= t <= kept_at], default=0))
        clicked = driver.execute_script(
            "const at = performance.now(); document.getElementById('print').click(); return at;")
        wait(driver, "return window.bench.printed")
        printed = driver.execute_script("return window.bench.printed")
        tasks = driver.execute_script("return window.bench.tasks")
        spans.append(printed - clicked)
        longest.append(max([d for t, d in tasks if clicked <= t <= printed], default=0))
finally:
    driver.quit()
if keys:
    print(f"{rounds} rounds on 1,000 teams: the browser's Print at the checks' end to the print "
          f"drawn, median {statistics.median(keys):.0f} ms, at most {max(keys):.0f} ms")
else:
    print(f"{rounds} rounds on 1,000 teams: the checks' end to the print kept drawn, median "
          f"{statistics.median(kept):.0f} ms; the longest task in it, median "
          f"{statistics.median(kept_longest):.0f} ms, at most {max(kept_longest):.0f} ms")
print(f"{rounds} rounds on 1,000 teams: click to the print, median {statistics.median(spans):.0f} ms "
      f"(of {', '.join(f'{s:.0f}' for s in spans)}); the longest task in it, median "
      f"{statistics.median(longest):.0f} ms, at most {max(longest):.0f} ms")
