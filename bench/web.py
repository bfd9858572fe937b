#!/usr/bin/env python3
"""Times the web page on the benchmark's league of 10,000 typical teams, in headless Chromium,
as its user waits, in interleaved rounds against the native program on the same league, and
prints the ratios of the medians:
- the engine's run in the page against the native run;
- from the click to the frame that shows the whole league table, against the click to the frame
  that shows the sums;
- a sort of the league table (by goals, and by team name) against the click to the sums;
- from the click to the frame that shows the leading players, against the click to the sums;
  a sort of the players by name, one row per player across teams, and their filter by a team's
  name, from the press or the typing to the frame that shows them, against the click to the
  sums;
- the longest task on the page's thread from the click to the last sort, in milliseconds;
- the renderer's peak resident memory, as a process (VmHWM), in MB, each in a browser of its
  own: the 10,000 teams picked, run, sorted, scrolled and saved; 20,000 teams; a team list of
  100 MB (100,000 names, each padded with white space to 1,000 bytes); a million names of 100
  bytes; one name of 100 MiB; with the longest task from the click;
- a list of 4,000 names each in another letter case than its file, against the same list in
  exact case, through quorvel-cli.mjs and in the page;
- from the pick, with "Add it up" clicked as soon as it is offered, to the frame that shows the
  sums, against a bare page of ours that reads the whole of every picked file, from its pick;
- the same span through a folder held by its handle, from the click on "Pick the folder" to the
  sums, against the files input's, both from a server on 127.0.0.1, each a fresh load of the
  page: the league is copied once into the origin's private file system, which a stand-in for
  the browser's folder picker hands to the page; and from the click to the sums, likewise;
- the longest task on the page's thread after the pick's own, through the run, and through the
  results shown, sorted and saved at a million names;
- from the sums' frame to the findings' frame, and a second run's click to its sums, against the
  click to the sums and the bare reading;
- the renderer's growth from its loaded, idle size through the whole results, against a bare page
  that keeps every picked file whole, each in a browser of its own, at 10,000 and 20,000 teams;
- the renderer's settled memory (after its JavaScript heaps are collected) over six runs of one
  pick, against a bare page that reads the first 64 KiB of every file once a round.
Also the page's size.

usage: bench/web.py PAGE NATIVE MAKE_LEAGUE FOLDER   (ROUNDS=N, default 7; ONLY=held for the
       held folder's figure alone; ONLY=sheet BEFORE=PAGE for the sheet's reading against the
       page before it: the click to the sums, the findings, the mended league's save and the
       growth; ONLY=mend for the mended league's save alone; ONLY=growth BEFORE=PAGE for the
       growth alone; ONLY=stages [BEFORE=PAGE] for the growth by stage at 10,000 and 20,000
       teams: the files read, the sums, the players, the checks' end, the peak, and after a
       collection, each against the bare page's peak, or its own after a collection; ONLY=pick
       BEFORE=PAGE for the pick, clicked at once, to the sums and to the findings; ONLY=user
       BEFORE=PAGE for the click to the sums and the table, the sorts, the findings and the
       longest task, against the page before)
"""

import functools
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from chromium import By, chromium  # noqa: E402  the same headless Chromium as the tests

page_path, native, make_league, folder = (os.path.abspath(a) for a in sys.argv[1:5])
cli = os.path.join(os.path.dirname(page_path), "quorvel-cli.mjs")
rounds = int(os.environ.get("ROUNDS", "7"))
only = os.environ.get("ONLY", "")
if not os.path.exists(os.path.join(folder, "teams.dir")):
    subprocess.run([make_league, folder, "10000", "20261222", "typical"], check=True)
# 4,000 teams listed as their files are named, and the same files listed in upper case.
exact, other_case = folder + "-4000", folder + "-4000-upper"
if only != "held" and not os.path.exists(os.path.join(other_case, "teams.dir")):
    shutil.rmtree(exact, ignore_errors=True)
    shutil.rmtree(other_case, ignore_errors=True)
    subprocess.run([make_league, exact, "4000", "20261222", "typical"], check=True)
    shutil.copytree(exact, other_case)
    with open(os.path.join(exact, "teams.dir"), encoding="ascii") as f:
        names = f.read()
    with open(os.path.join(other_case, "teams.dir"), "w", encoding="ascii") as f:
        f.write(names.upper())


def timed_ms(command, cwd):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, input=b"18\n", stdout=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1000


def renderer_mb(field="VmHWM"):
    """The largest of a figure of Chromium's renderers' memory, in MB: by default the peak
    resident memory; VmRSS for the resident memory now."""
    largest = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if b"--type=renderer" not in f.read():
                    continue
            with open(f"/proc/{pid}/status", encoding="ascii") as f:
                for line in f:
                    if line.startswith(f"{field}:"):
                        largest = max(largest, int(line.split()[1]) // 1024)
        except OSError:
            continue
    return largest


# Watches the page's thread for long tasks, from the page's load on.
WATCH = """
window.bench = { tasks: [] };
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) window.bench.tasks.push([entry.startTime, entry.duration]);
}).observe({ type: 'longtask' });
"""
# Clicks "Add it up" and notes the frames that first show the sums and the whole table.
CLICK = """
const m = window.bench;
m.sums = 0; m.table = 0; m.players = 0; m.checked = 0; m.clicked = performance.now();
document.getElementById('run').click();
const frame = () => {
  const now = performance.now();
  if (!m.sums && document.getElementById('sums').tBodies[0].rows.length > 0) m.sums = now;
  if (!m.table && document.body.dataset.status) m.table = now;
  if (!m.players && document.body.dataset.players === 'ready') m.players = now;
  if (!m.checked && document.body.dataset.checked === 'yes') m.checked = now;
  // A league beyond what the page shows has no players and no checks.
  if (!(m.players && m.checked) && (!m.table || now - m.table < 30000)) requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
"""
# Sorts by a column and notes the frame that shows it.
SORT = """
const m = window.bench;
m.sorted = 0;
const started = performance.now();
document.getElementById('league-table').tHead.rows[0].cells[arguments[0]].click();
requestAnimationFrame(() => { m.sorted = performance.now() - started; });
"""
# Sorts the players by a column, joins or parts their rows across teams (true), or filters them
# by words, and notes the frame that shows them.
ORDER = """
const m = window.bench;
m.ordered = 0;
const before = document.body.dataset.ordered;
const started = performance.now();
if (arguments[1] === null) {
  document.getElementById('players').tHead.rows[0].cells[arguments[0]].click();
} else if (arguments[1] === true) {
  document.getElementById('players-joined').click();
} else {
  const filter = document.getElementById('players-filter');
  filter.value = arguments[1];
  filter.dispatchEvent(new Event('input'));
}
const frame = () => {
  if (document.body.dataset.ordered !== before) m.ordered = performance.now() - started;
  else requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
"""


# A bare page: it reads the whole of every picked file on its own thread, so many at a time, and
# notes when the last read ends, from its pick.
BARE = """<!DOCTYPE html><meta charset="utf-8"><title>bare</title>
<input type="file" id="folder" webkitdirectory multiple>
<script>
document.getElementById('folder').onchange = async (event) => {
  const picked = performance.now();
  const files = [...event.target.files];
  let next = 0;
  const lane = async () => {
    while (next < files.length) await files[next++].arrayBuffer();
  };
  await Promise.all(Array.from({ length: 32 }, lane));
  document.body.dataset.read = String(performance.now() - picked);
};
</script>"""
# A bare page that keeps what it reads: the whole of every picked file, held; or, at each press
# of its button, the first 64 KiB of each, let go.
BARE_KEEP = BARE.replace("await files[next++].arrayBuffer();",
                         "window.kept.push(await files[next++].arrayBuffer());").replace(
    "<script>", "<script>\nwindow.kept = [];")
BARE_FIRST = """<!DOCTYPE html><meta charset="utf-8"><title>bare</title>
<input type="file" id="folder" webkitdirectory multiple><button id="read">read</button>
<script>
document.getElementById('read').onclick = async () => {
  document.body.dataset.read = '';
  const files = [...document.getElementById('folder').files];
  let next = 0;
  const lane = async () => {
    while (next < files.length) await files[next++].slice(0, 65536).arrayBuffer();
  };
  await Promise.all(Array.from({ length: 32 }, lane));
  document.body.dataset.read = 'yes';
};
</script>"""
# Clicks "Add it up" as soon as the pick offers it, and notes the pick and the frame that first
# shows the sums. Through the files input it listens after the page's own handler, which takes
# the pick first; with a folder held (true), the pick is its click on "Pick the folder", which
# asks the picker for the folder's handle.
PICK_AND_CLICK = """
const m = window.bench;
m.sums = 0; m.picked = 0; m.clicked = 0;
const folder = document.getElementById('folder');
const picked = () => {
  m.picked = performance.now();
  const run = document.getElementById('run');
  const click = () => {
    if (run.disabled) { setTimeout(click, 0); return; }
    m.clicked = performance.now();
    run.click();
    const frame = () => {
      if (document.getElementById('sums').tBodies[0].rows.length > 0) m.sums = performance.now();
      else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  };
  click();
};
if (arguments[0]) {
  picked();
  folder.click();
} else {
  folder.addEventListener('change', picked, { once: true });
}
"""
# A page that copies the files picked through its input into the origin's private file system,
# many at a time, after emptying it, and tells how many it wrote.
COPY = """<!DOCTYPE html><meta charset="utf-8"><title>copy</title>
<input type="file" id="folder" webkitdirectory multiple>
<script>
document.getElementById('folder').onchange = async (event) => {
  try {
    const root = await navigator.storage.getDirectory();
    for await (const name of root.keys()) await root.removeEntry(name, { recursive: true });
    const files = [...event.target.files];
    let next = 0;
    const lane = async () => {
      while (next < files.length) {
        const file = files[next++];
        const handle = await root.getFileHandle(file.name, { create: true });
        const writable = await handle.createWritable();
        await writable.write(file);
        await writable.close();
      }
    };
    await Promise.all(Array.from({ length: 32 }, lane));
    let count = 0;
    for await (const name of root.keys()) count += 1;
    document.body.dataset.copied = String(count);
  } catch (error) {
    document.body.dataset.copied = String(error);
  }
};
</script>"""
# Hands the page the root of the origin's private file system in place of the folder picker's
# answer, as the browser tests do.
HOLD = """
const done = arguments[arguments.length - 1];
navigator.storage.getDirectory().then((root) => {
  window.showDirectoryPicker = async () => root;
  done('');
}, (error) => done(String(error)));
"""


def bare_read_ms(driver, bare_page, where):
    driver.get("file://" + bare_page)
    driver.find_element(By.ID, "folder").send_keys(where)
    while not driver.execute_script("return document.body.dataset.read"):
        time.sleep(0.02)
    return float(driver.execute_script("return document.body.dataset.read"))


def pick_to_sums_ms(driver, where, url=None, held=False):
    """From the pick to the sums' frame, with the click at once, in a fresh load of the page
    (from url, else its file); the longest task after the pick's own until then; and from the
    click to the sums' frame. With held, the folder is the one in the origin's private file
    system, and where goes unused."""
    driver.get(url or "file://" + page_path)
    driver.execute_script(WATCH)
    while driver.execute_script("return document.getElementById('statistic').options.length") != 25:
        time.sleep(0.05)
    if held:
        said = driver.execute_async_script(HOLD)
        if said:
            sys.exit(f"the page could not hold the private file system's folder: {said}")
    driver.execute_script(PICK_AND_CLICK, held)
    if not held:
        driver.find_element(By.ID, "folder").send_keys(where)
    while not driver.execute_script("return window.bench.sums && document.body.dataset.status"):
        time.sleep(0.02)
    bench = driver.execute_script("return window.bench")
    after = [d for t, d in bench["tasks"] if t > bench["clicked"]]
    return bench["sums"] - bench["picked"], max(after, default=0), bench["sums"] - bench["clicked"]


def pick(driver, where):
    driver.execute_script("document.body.dataset.status = ''; document.body.dataset.files = ''; "
                          "document.getElementById('folder').value = ''; "
                          "document.getElementById('picked').textContent = ''")
    driver.find_element(By.ID, "folder").send_keys(where)
    # Every file is with the worker, and the rosters that the list names are read ahead.
    while driver.execute_script("return document.body.dataset.files") != "ready":
        time.sleep(0.02)


def page_run(driver, where):
    """Runs the page over where; returns the bench's record and the page's own times."""
    pick(driver, where)
    driver.execute_script(CLICK)
    while not driver.execute_script("return window.bench.table"):
        time.sleep(0.02)
    return (driver.execute_script("return window.bench"),
            json.loads(driver.execute_script("return document.body.dataset.times")))


def sorted_ms(driver, column):
    driver.execute_script(SORT, column)
    while not driver.execute_script("return window.bench.sorted"):
        time.sleep(0.01)
    return driver.execute_script("return window.bench.sorted")


def ordered_ms(driver, column, words=None):
    driver.execute_script(ORDER, column, words)
    while not driver.execute_script("return window.bench.ordered"):
        time.sleep(0.01)
    return driver.execute_script("return window.bench.ordered")


def players_ready(driver):
    """Waits for the players' frame of the run; returns the bench's record."""
    while not driver.execute_script("return window.bench.players"):
        time.sleep(0.02)
    return driver.execute_script("return window.bench")


def open_page():
    """A new browser with the page loaded and ready, its long tasks watched."""
    driver = chromium(window="1366,768")
    driver.get("file://" + page_path)
    driver.execute_script(WATCH)
    while driver.execute_script("return document.getElementById('statistic').options.length") != 25:
        time.sleep(0.05)
    return driver


def sort_scroll_and_save(driver):
    """Sorts the league table by goals and by team and, where a run has them, the players by
    name and by a team's name; scrolls the table to its middle and saves the four files."""
    sorted_ms(driver, 18)
    sorted_ms(driver, 0)
    if driver.execute_script("return document.body.dataset.players") == "ready":
        ordered_ms(driver, 1)
        ordered_ms(driver, None, "t0001")
    driver.execute_script("const view = document.getElementById('league-view');"
                          "view.scrollTop = view.scrollHeight / 2;")
    for button in ("save-sums", "save-console", "save-csv", "save-players"):
        driver.execute_script("const b = document.getElementById(arguments[0]);"
                              "if (!b.disabled) b.click();", button)
    time.sleep(1)


def peak_of_one_run(where):
    """The renderer's peak memory over one pick, run, two sorts, a scroll and the saves in a new
    browser, the run's status, and the longest task on the page's thread from the click on."""
    driver = open_page()
    try:
        bench, _ = page_run(driver, where)
        sort_scroll_and_save(driver)
        tasks = driver.execute_script("return window.bench.tasks")
        longest = max([d for t, d in tasks if t >= bench["clicked"]], default=0)
        return (renderer_mb(), driver.execute_script("return document.body.dataset.status"),
                longest)
    finally:
        driver.quit()


def hostile_folders():
    """Folders of 20,000 teams, of a 100 MB team list and of one name of 100 MiB."""
    many = folder + "-20000"
    if not os.path.exists(os.path.join(many, "teams.dir")):
        subprocess.run([make_league, many, "20000", "20261222", "typical"], check=True)
    roster = os.path.join(folder, "t00001.txt")
    made = {"20,000 teams": many}
    for name, text in (("a 100 MB team list", ("a.txt" + " " * 994 + "\n") * 100_000),
                       ("a million names", ("./" * 47 + "a.txt\n") * 1_000_000),
                       ("a name of 100 MiB", "a.txt\n" + "N" * 100 * 1024 * 1024 + "\na.txt\n")):
        where = folder + "-" + name.replace(" ", "-").replace(",", "")
        if not os.path.exists(os.path.join(where, "teams.dir")):
            os.makedirs(where, exist_ok=True)
            shutil.copy(roster, os.path.join(where, "a.txt"))
            with open(os.path.join(where, "teams.dir"), "w", encoding="ascii") as f:
                f.write(text)
        made[name] = where
    return made


def settled_mb(driver):
    """The renderer's resident memory once its JavaScript heaps have been collected: the page's
    by the debugger, the worker's at a critical memory pressure, which the renderer's every
    isolate hears."""
    driver.execute_cdp_cmd("Memory.simulatePressureNotification", {"level": "critical"})
    driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    time.sleep(1)
    return renderer_mb("VmRSS")


def whole_results(driver, where):
    """Picks where, runs it and waits for every result: the sums, the table, the players and
    the roster checks; sorts the table and the players, filters them, scrolls and saves."""
    bench, _ = page_run(driver, where)
    while driver.execute_script("return document.body.dataset.status") == "0" and not \
            driver.execute_script("return window.bench.players && window.bench.checked"):
        time.sleep(0.02)
    sort_scroll_and_save(driver)
    return bench


def growth_mb(where, bare):
    """How far the renderer's peak grows above its loaded, idle size in a new browser: through
    the page's whole results, or through the bare page that keeps every picked file whole."""
    driver = chromium(window="1366,768")
    try:
        driver.get("file://" + (bare_keep_page if bare else page_path))
        if not bare:
            driver.execute_script(WATCH)
            while driver.execute_script(
                    "return document.getElementById('statistic').options.length") != 25:
                time.sleep(0.05)
        idle = settled_mb(driver)
        if bare:
            driver.find_element(By.ID, "folder").send_keys(where)
            while not driver.execute_script("return document.body.dataset.read"):
                time.sleep(0.02)
            time.sleep(1)
        else:
            whole_results(driver, where)
        return renderer_mb() - idle
    finally:
        driver.quit()


def growth_by_stage(where, page):
    """The renderer's peak growth above its loaded, idle size in a new browser at each stage of
    the page's whole results, in MB: the pick's files read, the sums, the players, the checks'
    end, the peak through the sorts and saves after, and its resident growth once its
    JavaScript heaps are collected."""
    driver = chromium(window="1366,768")
    try:
        driver.get("file://" + page)
        driver.execute_script(WATCH)
        while driver.execute_script("return document.getElementById('statistic').options.length") != 25:
            time.sleep(0.05)
        idle = settled_mb(driver)
        stages = {}
        pick(driver, where)
        stages["read"] = renderer_mb() - idle
        driver.execute_script(CLICK)
        for stage, field in (("sums", "sums"), ("players", "players"), ("checks", "checked")):
            while not driver.execute_script(f"return window.bench.{field}"):
                if driver.execute_script("return document.body.dataset.status") not in ("", "0"):
                    break
                time.sleep(0.01)
            stages[stage] = renderer_mb() - idle
        sort_scroll_and_save(driver)
        stages["peak"] = renderer_mb() - idle
        stages["settled"] = settled_mb(driver) - idle
        return stages
    finally:
        driver.quit()


def bare_growth_by_stage(where):
    """The bare page's that keeps every file: its peak growth once every file is read, and its
    resident growth once its heaps are collected, in MB."""
    driver = chromium(window="1366,768")
    try:
        driver.get("file://" + bare_keep_page)
        idle = settled_mb(driver)
        driver.find_element(By.ID, "folder").send_keys(where)
        while not driver.execute_script("return document.body.dataset.read"):
            time.sleep(0.02)
        time.sleep(1)
        return {"peak": renderer_mb() - idle, "settled": settled_mb(driver) - idle}
    finally:
        driver.quit()


def six_runs_climb(where):
    """The renderer's settled memory after each of six runs of one pick, and the same for the
    bare page that reads the first 64 KiB of every file once a round: how much each climbs
    from the second round to the sixth."""
    climbs = []
    for bare in (False, True):
        driver = chromium(window="1366,768")
        try:
            driver.get("file://" + (bare_first_page if bare else page_path))
            if bare:
                driver.find_element(By.ID, "folder").send_keys(where)
            else:
                driver.execute_script(WATCH)
                while driver.execute_script(
                        "return document.getElementById('statistic').options.length") != 25:
                    time.sleep(0.05)
                pick(driver, where)
            settled = []
            for _ in range(6):
                if bare:
                    driver.execute_script("document.getElementById('read').click()")
                    while driver.execute_script("return document.body.dataset.read") != "yes":
                        time.sleep(0.02)
                else:
                    driver.execute_script(CLICK)
                    while not driver.execute_script(
                            "return window.bench.table && window.bench.checked"):
                        time.sleep(0.02)
                settled.append(settled_mb(driver))
            climbs.append(settled[5] - settled[1])
        finally:
            driver.quit()
    return climbs


def second_run_ms(driver, where):
    """A run of the league picked and run before, with the next statistic: from its click to the
    frame that shows its sums."""
    driver.execute_script("document.getElementById('statistic').value = '19';"
                          "document.body.dataset.status = ''")
    driver.execute_script(CLICK)
    while not driver.execute_script("return window.bench.table"):
        time.sleep(0.02)
    bench = driver.execute_script("return window.bench")
    driver.execute_script("document.getElementById('statistic').value = '18'")
    return bench["sums"] - bench["clicked"]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def held_against_input(where):
    """From the pick to the sums, clicked at once, through a folder held and through the files
    input, in rounds that take turns at going first, from a server on 127.0.0.1 (the private
    file system is a web origin's): the medians of each, in ms, from the pick and from the
    click."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=os.path.dirname(page_path)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    origin = f"http://127.0.0.1:{server.server_address[1]}/"
    driver = chromium(window="1366,768")
    try:
        # The league goes into the private file system once; it stays there for every load.
        driver.get(origin + os.path.basename(copy_page))
        driver.find_element(By.ID, "folder").send_keys(where)
        while not driver.execute_script("return document.body.dataset.copied"):
            time.sleep(0.1)
        copied = driver.execute_script("return document.body.dataset.copied")
        if copied != str(len(os.listdir(where))):
            sys.exit(f"the league could not be copied into the private file system: {copied}")
        url = origin + os.path.basename(page_path)
        held, files = [], []
        for round_ in range(rounds):
            for is_held in ((True, False) if round_ % 2 == 0 else (False, True)):
                (held if is_held else files).append(
                    pick_to_sums_ms(driver, where, url, held=is_held))
    finally:
        driver.quit()
        server.shutdown()
    return [(statistics.median(t[k] for t in held), statistics.median(t[k] for t in files))
            for k in (0, 2)]


def print_held(medians):
    for (held, files), span in zip(medians, ("pick", "click")):
        print(f"held folder, {span} to the sums, clicked at once / the files input's:  "
              f"{held / files:.2f} ({held:.0f} ms / {files:.0f} ms, medians of {rounds})")


bare_page = os.path.join(os.path.dirname(page_path), "bench-bare.html")
bare_keep_page = os.path.join(os.path.dirname(page_path), "bench-bare-keep.html")
bare_first_page = os.path.join(os.path.dirname(page_path), "bench-bare-first.html")
copy_page = os.path.join(os.path.dirname(page_path), "bench-copy.html")
for path, text in ((bare_page, BARE), (bare_keep_page, BARE_KEEP), (bare_first_page, BARE_FIRST),
                   (copy_page, COPY)):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
# Presses "Save the mended league" and notes how long until the zip is saved.
MEND = """
const m = window.bench;
m.mended = 0;
const before = Number(document.body.dataset.mended ?? 0);
const started = performance.now();
m.mendStarted = started;
document.getElementById('save-mended').click();
const wait = () => {
  if (Number(document.body.dataset.mended ?? 0) > before) m.mended = performance.now() - started;
  else setTimeout(wait, 5);
};
wait();
"""


def exports_folder(where):
    """The league of where as a spreadsheet exports it: each roster tab-separated, without its
    line of dashes, so that each has findings of the sheet's and is mended."""
    exported = where + "-exports"
    if os.path.exists(os.path.join(exported, "teams.dir")):
        return exported
    shutil.rmtree(exported, ignore_errors=True)
    os.makedirs(exported)
    for name in os.listdir(where):
        with open(os.path.join(where, name), "rb") as f:
            data = f.read()
        if name != "teams.dir":
            lines = data.split(b"\n")
            data = b"\n".join(b"\t".join(line.split()) for k, line in enumerate(lines) if k != 1)
        with open(os.path.join(exported, name), "wb") as f:
            f.write(data)
    return exported


def reload(driver):
    """Loads the page afresh, its long tasks watched, and waits until it is ready."""
    driver.get("file://" + page_path)
    driver.execute_script(WATCH)
    while driver.execute_script("return document.getElementById('statistic').options.length") != 25:
        time.sleep(0.05)


def mended_ms(driver, where):
    """Runs the page over where and waits for its checks; returns the time from the press of
    "Save the mended league" to the zip's save, and the longest task on the page's thread
    meanwhile."""
    page_run(driver, where)
    while not driver.execute_script("return window.bench.checked"):
        time.sleep(0.02)
    driver.execute_script(MEND)
    while not driver.execute_script("return window.bench.mended"):
        time.sleep(0.02)
    bench = driver.execute_script("return window.bench")
    after = [d for t, d in bench["tasks"] if t >= bench["mendStarted"]]
    return bench["mended"], max(after, default=0)


def sheet_figures(before_page):
    """The sheet's bounds: the click to the sums and the findings after them, this page's
    against the page before the sheet's reading (before_page), on the league and on its
    exports; the mended league's save against a bare reading; the growth of each page."""
    global page_path
    exported = exports_folder(folder)
    this_page = page_path
    runs = {(page, where): [] for page in ("now", "before") for where in ("typical", "exports")}
    mends, longest, bares = [], [], []
    for _ in range(rounds):
        for page, path in (("now", this_page), ("before", before_page)):
            page_path = path
            driver = open_page()
            try:
                for where, league in (("typical", folder), ("exports", exported)):
                    bench, _ = page_run(driver, league)
                    while not driver.execute_script("return window.bench.checked"):
                        time.sleep(0.02)
                    bench = driver.execute_script("return window.bench")
                    runs[(page, where)].append((bench["sums"] - bench["clicked"],
                                                bench["checked"] - bench["sums"]))
                if page == "now":
                    bares.append(bare_read_ms(driver, bare_page, exported))
                    reload(driver)
                    took, task = mended_ms(driver, exported)
                    mends.append(took)
                    longest.append(task)
            finally:
                driver.quit()
    page_path = this_page
    for where in ("typical", "exports"):
        now = [statistics.median(x) for x in zip(*runs[("now", where)])]
        then = [statistics.median(x) for x in zip(*runs[("before", where)])]
        print(f"{where} league, click to the sums, this page / the page before: "
              f"{now[0] / then[0]:.2f} ({now[0]:.0f} ms / {then[0]:.0f} ms)")
        print(f"{where} league, the findings after the sums / the click to the sums: "
              f"{now[1] / now[0]:.2f} (the page before: {then[1] / then[0]:.2f})")
    bare = statistics.median(bares)
    print(f"the mended league of 10,000 exports saved / a bare reading of them: "
          f"{statistics.median(mends) / bare:.2f} ({statistics.median(mends):.0f} ms / "
          f"{bare:.0f} ms), longest task meanwhile {statistics.median(longest):.0f} ms")
    for where, league in (("typical", folder), ("exports", exported)):
        ratios = []
        for page, path in (("now", this_page), ("before", before_page)):
            page_path = path
            grown = [growth_mb(league, bare=False) for _ in range(max(1, rounds // 2))]
            bare_grown = [growth_mb(league, bare=True) for _ in range(max(1, rounds // 2))]
            ratios.append(statistics.median(grown) / max(statistics.median(bare_grown), 1))
        page_path = this_page
        print(f"{where} league, renderer's growth against a bare page keeping every file: "
              f"this page {ratios[0]:.2f}, the page before {ratios[1]:.2f}")


if only == "sheet":
    sheet_figures(os.path.abspath(os.environ["BEFORE"]))
    sys.exit(0)
if only == "growth":
    # The renderer's growth on each league, this page's and the page before's, in turns.
    this_page, before_page = page_path, os.path.abspath(os.environ["BEFORE"])
    for where, league in (("typical", folder), ("exports", exports_folder(folder))):
        ratios = {"now": [], "before": []}
        for _ in range(rounds):
            bare_grown = growth_mb(league, bare=True)
            for name, path in (("now", this_page), ("before", before_page)):
                page_path = path
                ratios[name].append(growth_mb(league, bare=False) / max(bare_grown, 1))
            page_path = this_page
        print(f"{where} league, renderer's growth against a bare page keeping every file: this "
              f"page {statistics.median(ratios['now']):.2f}, the page before "
              f"{statistics.median(ratios['before']):.2f} (medians of {rounds}: "
              + ", ".join(f"{k} {' '.join(f'{r:.2f}' for r in v)}" for k, v in ratios.items())
              + ")")
    sys.exit(0)
if only == "user":
    # As the user waits, this page against the page before, in rounds that take turns, each
    # in a browser of its own: the click to the sums and to the table drawn, a sort by goals and
    # one of the players by name, the findings, and the longest task from the click on.
    pages = {"now": page_path, "before": os.path.abspath(os.environ["BEFORE"])}
    found = {name: [] for name in pages}
    for _ in range(rounds):
        for name, path in pages.items():
            page_path = path
            driver = open_page()
            try:
                bench, _ = page_run(driver, folder)
                while not driver.execute_script("return window.bench.players && window.bench.checked"):
                    time.sleep(0.02)
                bench = driver.execute_script("return window.bench")
                goals = sorted_ms(driver, 18)
                by_name = ordered_ms(driver, 1)
                tasks = driver.execute_script("return window.bench.tasks")
                found[name].append((bench["sums"] - bench["clicked"], bench["table"] - bench["clicked"],
                                    goals, by_name, bench["checked"] - bench["clicked"],
                                    max([d for t, d in tasks if t >= bench["clicked"]], default=0)))
            finally:
                driver.quit()
    page_path = pages["now"]
    medians = {name: [statistics.median(x) for x in zip(*runs)] for name, runs in found.items()}
    for k, what in enumerate(("click to the sums", "click to the table", "a sort by goals",
                              "the players by name", "click to the findings", "the longest task")):
        now, then = medians["now"][k], medians["before"][k]
        print(f"{what}: this page {now:.0f} ms, the page before {then:.0f} ms, "
              f"ratio {now / max(then, 1):.2f} (medians of {rounds})")
    sys.exit(0)
if only == "pick":
    # From the pick, clicked at once, to the sums and to the findings, this page's and the page
    # before's, against the bare page's reading of every file, in rounds that take turns.
    pages = {"now": page_path, "before": os.path.abspath(os.environ["BEFORE"])}
    found = {name: [] for name in pages}
    bares = []
    driver = chromium(window="1366,768")
    try:
        for _ in range(rounds):
            bares.append(bare_read_ms(driver, bare_page, folder))
            for name, path in pages.items():
                page_path = path
                to_sums, _, _ = pick_to_sums_ms(driver, folder)
                while not driver.execute_script("return document.body.dataset.checked"):
                    time.sleep(0.02)
                checked = driver.execute_script("return performance.now() - window.bench.picked")
                found[name].append((to_sums, checked))
    finally:
        driver.quit()
    bare = statistics.median(bares)
    for name, runs in found.items():
        sums, checks = (statistics.median(x) for x in zip(*runs))
        print(f"{name}: pick to the sums / the bare reading {sums / bare:.2f} ({sums:.0f} / "
              f"{bare:.0f} ms); pick to the findings {checks:.0f} ms (medians of {rounds})")
    sys.exit(0)
if only == "stages":
    # The growth by stage of this page and of the page before, against the bare page's, at
    # 10,000 and 20,000 teams, in rounds that take turns; medians.
    pages = {"now": page_path}
    if os.environ.get("BEFORE"):
        pages["before"] = os.path.abspath(os.environ["BEFORE"])
    for where, league in (("10,000 teams", folder), ("20,000 teams", hostile_folders()["20,000 teams"])):
        found = {name: [] for name in pages}
        bares = []
        for _ in range(rounds):
            bares.append(bare_growth_by_stage(league))
            for name, path in pages.items():
                found[name].append(growth_by_stage(league, path))
        bare = {k: statistics.median(b[k] for b in bares) for k in ("peak", "settled")}
        print(f"{where}: the bare page keeping every file grows {bare['peak']:.0f} MB at its peak, "
              f"{bare['settled']:.0f} MB held after a collection (medians of {rounds})")
        for name, runs in found.items():
            med = {k: statistics.median(r[k] for r in runs) for k in runs[0]}
            print(f"  {name}: " + ", ".join(
                f"{k} {v:.0f} MB ({v / max(bare['settled' if k == 'settled' else 'peak'], 1):.2f})"
                for k, v in med.items()))
    sys.exit(0)
if only == "mend":
    exported = exports_folder(folder)
    mends, bares = [], []
    driver = open_page()
    try:
        for _ in range(rounds):
            bares.append(bare_read_ms(driver, bare_page, exported))
            reload(driver)
            mends.append(mended_ms(driver, exported))
    finally:
        driver.quit()
    took = statistics.median(m for m, _ in mends)
    print(f"the mended league of 10,000 exports saved / a bare reading of them: "
          f"{took / statistics.median(bares):.2f} ({took:.0f} ms / {statistics.median(bares):.0f} "
          f"ms), longest task meanwhile {max(t for _, t in mends):.0f} ms")
    sys.exit(0)
held_medians = held_against_input(folder)
if only == "held":
    print_held(held_medians)
    sys.exit(0)
driver = open_page()
try:
    samples = {key: [] for key in ("native", "sumRan", "toSums", "toTable", "toPlayers",
                                   "sortPlayers", "joinPlayers", "filterPlayers", "sortGoals",
                                   "sortTeam", "longest", "pick", "readAhead", "cliExact", "cliCase",
                                   "pageExact", "pageCase", "bare", "pickToSums", "pickLongest",
                                   "findings", "secondRun")}
    for _ in range(rounds):
        samples["bare"].append(bare_read_ms(driver, bare_page, folder))
        to_sums, longest, _ = pick_to_sums_ms(driver, folder)
        samples["pickToSums"].append(to_sums)
        samples["pickLongest"].append(longest)
        driver.get("file://" + page_path)
        driver.execute_script(WATCH)
        while driver.execute_script(
                "return document.getElementById('statistic').options.length") != 25:
            time.sleep(0.05)
        samples["native"].append(timed_ms([native], folder))
        bench, times = page_run(driver, folder)
        samples["sumRan"].append(times["sumRan"])
        samples["pick"].append(float(driver.execute_script("return document.body.dataset.pickTime")))
        samples["readAhead"].append(float(driver.execute_script(
            "return document.body.dataset.readAhead")))
        samples["toSums"].append(bench["sums"] - bench["clicked"])
        samples["toTable"].append(bench["table"] - bench["clicked"])
        ready = players_ready(driver)
        samples["toPlayers"].append(ready["players"] - bench["clicked"])
        while not driver.execute_script("return window.bench.checked"):
            time.sleep(0.02)
        samples["findings"].append(driver.execute_script("return window.bench.checked")
                                   - bench["sums"])
        samples["sortPlayers"].append(ordered_ms(driver, 1))
        samples["joinPlayers"].append(ordered_ms(driver, None, True))
        ordered_ms(driver, None, True)
        samples["filterPlayers"].append(ordered_ms(driver, None, "t0001"))
        samples["sortGoals"].append(sorted_ms(driver, 18))
        samples["sortTeam"].append(sorted_ms(driver, 0))
        tasks = driver.execute_script("return window.bench.tasks")
        samples["longest"].append(max([d for t, d in tasks if t >= bench["clicked"]], default=0))
        samples["secondRun"].append(second_run_ms(driver, folder))
        samples["cliExact"].append(timed_ms(["node", cli], exact))
        samples["cliCase"].append(timed_ms(["node", cli], other_case))
        samples["pageExact"].append(page_run(driver, exact)[0]["sums"] - driver.execute_script(
            "return window.bench.clicked"))
        samples["pageCase"].append(page_run(driver, other_case)[0]["sums"] - driver.execute_script(
            "return window.bench.clicked"))
finally:
    driver.quit()
# The page's growth against the bare page's that keeps every file, in rounds that take turns.
growth = {}
for name, where in (("10,000 teams", folder), ("20,000 teams", hostile_folders()["20,000 teams"])):
    ratios = []
    for _ in range(max(1, rounds // 2)):
        page_growth = growth_mb(where, bare=False)
        bare_growth = growth_mb(where, bare=True)
        ratios.append((page_growth / max(bare_growth, 1), page_growth, bare_growth))
    growth[name] = sorted(ratios)[len(ratios) // 2]
climb, bare_climb = six_runs_climb(folder)
peaks = {"10,000 teams": peak_of_one_run(folder)}
for name, where in hostile_folders().items():
    peaks[name] = peak_of_one_run(where)
median = {key: statistics.median(values) for key, values in samples.items()}
print(f"{rounds} rounds on 10,000 teams; medians in ms: " +
      ", ".join(f"{k} {v:.0f}" for k, v in median.items()))
print(f"pick to the sums, clicked at once / a bare page's reading of every file: "
      f"{median['pickToSums'] / median['bare']:.2f}")
print_held(held_medians)
print(f"longest task after the pick's own, to the sums:       {median['pickLongest']:.0f} ms")
print(f"engine's run in the page / native run:               {median['sumRan'] / median['native']:.2f}")
print(f"click to the whole table / click to the sums:        {median['toTable'] / median['toSums']:.2f}")
print(f"click to the players / click to the sums:            {median['toPlayers'] / median['toSums']:.2f}")
print(f"a sort of the players by name / click to the sums:   {median['sortPlayers'] / median['toSums']:.2f}")
print(f"one row per player, from the click / click to sums:  {median['joinPlayers'] / median['toSums']:.2f}")
print(f"the players' filter by a team / click to the sums:   {median['filterPlayers'] / median['toSums']:.2f}")
print(f"a sort by goals / click to the sums:                 {median['sortGoals'] / median['toSums']:.2f}")
print(f"a sort by team / click to the sums:                  {median['sortTeam'] / median['toSums']:.2f}")
print(f"longest task on the page's thread:                   {median['longest']:.0f} ms")
print(f"the findings after the sums / click to the sums:     {median['findings'] / median['toSums']:.2f}")
print(f"a second run's click to its sums / a bare reading:   {median['secondRun'] / median['bare']:.2f}")
for name, (ratio, page_growth, bare_growth) in growth.items():
    print(f"renderer's growth, {name}, the page's whole results / a bare page keeping every "
          f"file: {ratio:.2f} ({page_growth} MB / {bare_growth} MB, median of "
          f"{max(1, rounds // 2)})")
print(f"settled memory's climb from the second run to the sixth: {climb} MB, a bare page's "
      f"reading of every file's first 64 KiB: {bare_climb} MB")
for name, (peak, status, longest) in peaks.items():
    print(f"renderer's peak resident memory, {name + ':':23}{peak} MB, status {status}, "
          f"longest task from the click {longest:.0f} ms")
print(f"4,000 names in other case / exact, quorvel-cli.mjs:  {median['cliCase'] / median['cliExact']:.2f}")
print(f"4,000 names in other case / exact, in the page:      {median['pageCase'] / median['pageExact']:.2f}")
print(f"pick to every file with the worker:                  {median['pick']:.0f} ms")
print(f"reading ahead the rosters that the list names:       {median['readAhead']:.0f} ms")
print(f"page size: {os.path.getsize(page_path) / 1024:.1f} KiB")
