#!/usr/bin/env python3
"""The web page in a real browser: headless Chromium, driven by Selenium, opens quorvel.html from
a server on 127.0.0.1 and from file://, picks a league folder, runs it and compares what the page
shows and saves with the native program's run. A case whose page folder differs from the native
one (a name that the page opens by its letter case, its Windows-1252 reading or a "\\") compares
with the native run over the folder that those names mean on Linux. It also checks that the page
makes no request after it loads and breaks no rule of its Content-Security-Policy, and saves a
screenshot of the example league's run beside the page.

usage: browser.py PAGE NATIVE_QUORVEL EXAMPLE_LEAGUE FIXTURES
"""

import base64
import csv
import datetime
import fnmatch
import functools
import http.server
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

from chromium import By, chromium
from selenium.webdriver.common.keys import Keys

PAGE, NATIVE, EXAMPLE, FIXTURES = (os.path.abspath(a) for a in sys.argv[1:5])
CYRILLIC = "\u041a\u0443\u0431\u0430\u043d\u044c.txt"
NFC, NFD = "Caf\u00e9.txt", "Cafe\u0301.txt"
ATLETICO = "Atl\u00e9tico.txt"


def make_folder(root, files):
    """files: {relative path, text or bytes: bytes}; returns the folder."""
    os.makedirs(root)
    for name, data in files.items():
        name = os.fsencode(name)
        path = os.path.join(os.fsencode(root), *name.split(b"/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return root


def fixture(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


def example_files():
    return {name: open(os.path.join(EXAMPLE, name), "rb").read() for name in os.listdir(EXAMPLE)}


def native_run(folder, answer):
    """Status, console bytes and quorvel.txt bytes (None: no file) of the native program."""
    done = subprocess.run([NATIVE], cwd=folder, input=answer, capture_output=True, timeout=60)
    sums_path = os.path.join(folder, "quorvel.txt")
    sums = open(sums_path, "rb").read() if os.path.exists(sums_path) else None
    return done.returncode, done.stdout, sums


def shown(data):
    """Bytes as the page shows them: UTF-8 where valid, else Windows-1252, a line at a time."""
    lines = []
    for line in data.split(b"\n"):
        try:
            lines.append(line.decode("utf-8"))
        except UnicodeDecodeError:
            lines.append(bytes(b if b not in (0x81, 0x8d, 0x8f, 0x90, 0x9d) else 0x3f
                               for b in line).decode("cp1252"))
    return "\n".join(lines)


# The isolates that the page sets names apart with, for direction.
ISOLATES = {0x2066: None, 0x2067: None, 0x2068: None, 0x2069: None}


def words(text):
    """The text without the isolates around the names that it quotes."""
    return text.translate(ISOLATES)


def team_lines(data):
    if not data:
        return []
    return [line.rsplit(" ", 1) for line in shown(data[1:]).split("\n")]


class Page:
    def __init__(self, driver, url, downloads):
        self.driver = driver
        self.url = url
        self.downloads = downloads

    def run(self, folder, answer, pick="folder", before_click=None):
        """Picks folder whole, or (pick "files") the files at its top, and runs the page;
        before_click, if given, is called once the page has the files and has read ahead."""
        d = self.driver
        d.get(self.url)
        deadline = time.time() + 30
        while d.execute_script("return document.getElementById('statistic').options.length") != 25:
            if time.time() > deadline:
                raise RuntimeError("the page did not get ready")
            time.sleep(0.05)
        d.execute_script("document.getElementById('picked').textContent = ''")
        if pick == "files":
            d.find_element(By.ID, "files").send_keys("\n".join(
                os.path.join(folder, name) for name in sorted(os.listdir(folder))))
        else:
            d.find_element(By.ID, "folder").send_keys(folder)
        while not d.find_element(By.ID, "picked").text.endswith(" picked.") or \
                d.execute_script("return document.body.dataset.counted") != "yes":
            if time.time() > deadline:
                raise RuntimeError("the page did not count the list's names")
            time.sleep(0.05)
        if before_click:
            while d.execute_script("return document.body.dataset.files") != "ready":
                if time.time() > deadline:
                    raise RuntimeError("the page did not read ahead")
                time.sleep(0.05)
            before_click()
        d.execute_script("document.getElementById('statistic').value = arguments[0]", answer)
        d.find_element(By.ID, "run").click()
        while not d.execute_script("return document.body.dataset.status"):
            if time.time() > deadline:
                raise RuntimeError("the run did not end")
            time.sleep(0.05)
        return d.execute_script("return document.body.dataset.status")

    def text(self, element):
        """The element's words, without the isolates around its names."""
        return words(self.raw_text(element))

    def raw_text(self, element):
        return self.driver.find_element(By.ID, element).get_attribute("textContent")

    def rows(self, table):
        return self.driver.execute_script(
            "return [...document.getElementById(arguments[0]).tBodies[0].rows]"
            ".map(r => [...r.cells].map(c => c.textContent))", table)

    def named_rows(self, table):
        """The rows of table as rows() gives them, each team's cell by its name alone, without
        the count of findings that the checks may have put beside it."""
        return self.driver.execute_script(
            "return [...document.getElementById(arguments[0]).tBodies[0].rows]"
            ".map(r => [...r.cells].map(c => c.querySelector('button.team-rows')?.textContent"
            " ?? c.textContent))", table)

    def header(self, table):
        return self.driver.execute_script(
            "return [...document.getElementById(arguments[0]).tHead.rows[0].cells]"
            ".map(c => c.textContent)", table)

    def save(self, button, name):
        """Clicks button and returns the bytes of the file it saves under name, a glob pattern."""
        for old in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, old))
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})
        self.driver.find_element(By.ID, button).click()
        deadline = time.time() + 20
        while True:
            saved = os.listdir(self.downloads)
            found = fnmatch.filter(saved, name)
            if found and not any(n.endswith(".crdownload") for n in saved):
                break
            if time.time() > deadline:
                raise RuntimeError(f"{name} was not saved: {saved}")
            time.sleep(0.05)
        with open(os.path.join(self.downloads, found[0]), "rb") as f:
            return f.read()


def csv_name(what, statistic=None, partial=False):
    """The name of a saved CSV of what ("league" or "players") of a run of today under the
    statistic; any statistic where None."""
    return (f"quorvel-{what}-{statistic or '*'}-{datetime.date.today():%Y-%m-%d}"
            f"{'-partial' if partial else ''}.csv")


# Checks at pick time, before any run: name, files, what the check says, and whether "Add it
# up" is offered.
PICK_CHECKS = [
    ("no-team-list", {"a.txt": b"x"}, "The picked files hold no teams.dir", False),
    ("team-list-in-a-subfolder", {"league/teams.dir": b"a.txt", "league/a.txt": b"x"},
     "Pick the folder league itself instead", False),
    ("a parent of two seasons", {"2024-25/teams.dir": b"a.txt", "2024-25/a.txt": b"x",
                                 "2023-24/teams.dir": b"a.txt", "2023-24/a.txt": b"x"},
     "A team list teams.dir is in each of the 2 folders 2023-24 and 2024-25, not at the top of "
     "what you picked. Pick one of those folders itself instead.", False),
    ("names-that-match-nothing", {"teams.dir": b"a.txt x.txt A.TXT y.txt", "a.txt": b"x"},
     "2 names in teams.dir match no picked file: x.txt, y.txt.", True),
    ("one-name-that-matches-nothing", {"teams.dir": b"x.txt", "a.txt": b"x"},
     "1 name in teams.dir matches no picked file: x.txt.", True),
    # Hints with their mends: Notepad's name for the list, a name without its extension, and
    # one a letter off.
    ("notepad-team-list", {"teams.dir.txt": b"a.txt", "a.txt": b"x"},
     "The team list is saved as teams.dir.txt", False),
    ("a-name-without-its-extension", {"teams.dir": b"t_plain a.txt", "t_plain.txt": b"x",
                                      "a.txt": b"x"},
     "teams.dir lists t_plain, which no picked file is named: did you mean t_plain.txt?", True),
    ("a-name-a-letter-off", {"teams.dir": b"a.txt asj.txt", "a.txt": b"x", "ash.txt": b"x",
                             "oak.txt": b"x"},
     "teams.dir lists asj.txt, which no picked file is named: did you mean ash.txt?", True),
]


AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core",
                   "axe.min.js")
# axe-core's rules for WCAG 2.0, 2.1 and 2.2 at levels A and AA.
WCAG = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"]


def axe_violations(driver, rules=None):
    """axe-core's findings on the page as it is, of the WCAG rules or those named: "rule: what"
    for each."""
    with open(AXE, encoding="utf-8") as f:
        driver.execute_script(f.read())
    found = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, { runOnly: arguments[0] })"
        "  .then((r) => done(r.violations.map((v) => `${v.id}: ${v.nodes.length} of ${v.help} `"
        "    + `(${v.nodes.slice(0, 3).map((n) => n.target).join(', ')})`)))"
        "  .catch((e) => done([`axe failed: ${e}`]));",
        {"type": "rule", "values": rules} if rules else {"type": "tag", "values": WCAG})
    return found


def check_accessibility(page, work, failures):
    """axe-core's WCAG 2.2 A and AA rules in eight states of the page, in the light theme and the
    dark one: loaded, after a run, with a team's rows open and the players shown, with another
    statistic chosen after it, with the league table sorted, after a failed run, with findings
    of every kind, and with the help open."""
    d = page.driver
    where = page.url.split(":")[0]
    good = make_folder(os.path.join(work, "axe", "good"), example_files())
    bad = make_folder(os.path.join(work, "axe", "bad"),
                      {"teams.dir": b"a.txt missing.txt", "a.txt": fixture("a.txt")})
    kinds = make_folder(os.path.join(work, "axe", "kinds"), kinds_league())
    d.set_script_timeout(60)
    for theme in ("light", "dark"):
        d.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": theme}]})
        states = []
        d.get(page.url)
        while d.execute_script("return document.getElementById('statistic').options.length") != 25:
            time.sleep(0.05)
        states.append(("loaded", axe_violations(d)))
        page.run(good, "18")
        states.append(("after a run", axe_violations(d)))
        wait_players(page)
        d.find_element(By.CSS_SELECTOR, "#league-table button.team-rows").click()
        while not d.execute_script("return document.querySelector('div.team-rows table')"):
            time.sleep(0.05)
        states.append(("a team's rows open, the players shown", axe_violations(d)))
        d.execute_script("const s = document.getElementById('statistic'); s.value = '19';"
                         "s.dispatchEvent(new Event('change'));")
        states.append(("statistic changed after a run", axe_violations(d)))
        d.execute_script("document.getElementById('league-table').tHead.rows[0].cells[18]"
                         ".querySelector('button').click()")
        states.append(("sorted", axe_violations(d)))
        page.run(bad, "18")
        states.append(("after a failed run", axe_violations(d)))
        page.run(kinds, "25")
        while d.execute_script("return document.body.dataset.checked") != "yes":
            time.sleep(0.05)
        states.append(("findings of every kind", axe_violations(d)))
        d.execute_script("document.getElementById('guide').open = true")
        states.append(("the help open", axe_violations(d)))
        for state, found in states:
            for violation in found:
                failures.append(f"{where} axe, {theme}, {state}: {violation}")
    d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


def check_reading(page, work, failures):
    """What the page shows around the sums, each on a small league of its own: a new pick
    clears the last run; the sums under the statistic's name, ranked with the leader marked,
    and marked as the last run's when another statistic is chosen; a failed run said in plain
    words, with the line after the console; the league table sorted by keyboard, Team A to Z
    and back, a statistic high to low and back, and list order again; a CSV whose names never
    run as formulas."""
    d = page.driver
    where = page.url.split(":")[0]
    a, b = fixture("a.txt"), fixture("b.txt")

    def problem(text):
        failures.append(f"{where} {text}")

    def js(script, *args):
        return d.execute_script(script, *args)

    # Ranks and the leader; then another statistic chosen; then a new pick, which clears all.
    folder = make_folder(os.path.join(work, "reading", "ranks"),
                         {"teams.dir": b"b.txt a.txt b.txt", "a.txt": a, "b.txt": b})
    page.run(folder, "18")
    if page.header("sums")[:3] != ["Team", "Goals", "Rank"]:
        problem(f"ranks: the sums' heading is {page.header('sums')}")
    # The leader is named once the roster checks have said whether its roster has findings.
    early = page.rows("sums")
    if not js("return document.body.dataset.checked") and "1 (leader)" in [r[2] for r in early]:
        problem(f"ranks: a leader named before the checks end: {early}")
    wait_until(page, "return document.body.dataset.checked")
    if [row[:3] for row in page.rows("sums")] != [["b.txt", "7", "2"], ["a.txt", "11", "1 (leader)"],
                                                   ["b.txt", "7", "2"]]:
        problem(f"ranks: the sums are {page.rows('sums')}")
    js("const s = document.getElementById('statistic'); s.value = '19';"
       "s.dispatchEvent(new Event('change'));")
    if "from the last run" not in page.text("sums-caption") or \
            "stale" not in js("return document.getElementById('sums').className"):
        problem(f"another statistic: the sums say {page.text('sums-caption')!r}")
    js("document.getElementById('folder').value = ''")
    d.find_element(By.ID, "folder").send_keys(make_folder(
        os.path.join(work, "reading", "next"), {"teams.dir": b"a.txt", "a.txt": a}))
    while page.text("picked") != "2 files picked.":
        time.sleep(0.05)
    left = [page.rows("sums"), page.rows("league-table"), page.text("console"),
            d.find_element(By.ID, "save-sums").is_enabled(),
            d.find_element(By.ID, "save-csv").is_enabled()]
    if left != [[], [], "", False, False]:
        problem(f"a new pick leaves {left}")

    # A sum that rests on a column its roster lacks: the program's value, marked, with no bar
    # and no rank, in the sums and in the league table.
    folder = make_folder(os.path.join(work, "reading", "marks"),
                         {"teams.dir": b"a.txt b.txt", "a.txt": a, "b.txt": b})
    page.run(folder, "24")
    wait_until(page, "return document.body.dataset.checked")
    if page.rows("sums") != [["a.txt", "-2997", "\u2013", "no Abl column in this roster"],
                             ["b.txt", "2100", "1 (leader)", ""]]:
        problem(f"marks: the sums are {page.rows('sums')}")
    marked = js("return [...document.querySelectorAll('#league-table td.lacked')]"
                ".map((td) => [td.parentNode.cells[0].textContent, td.cellIndex, td.title])")
    want = [["a.txt", 24, "no Abl column in this roster"]] + [
        ["b.txt", k, "no KAb column in this roster"] for k in (9,)] + [
        ["b.txt", k, f"no {key} column in this roster"]
        for k, key in ((10, "TAb"), (11, "PAb"), (12, "SAb"), (21, "Mom"), (22, "Min"), (23, "Con"))]
    if sorted(marked) != sorted(want):
        problem(f"marks: the league table marks {marked}")

    # The roster checks: a notice that sums them up and links to the list, each finding with
    # its file, line and reason; rosters that only hold columns the program ignores say so.
    header = a.split(b"\n")[0] + b"\n"
    row = a.split(b"\n")[2] + b"\n"
    folder = make_folder(os.path.join(work, "reading", "checks"), {
        "teams.dir": b"sheet.txt a.txt spaced.txt",
        "a.txt": a,
        "sheet.txt": header + b"--\n" + row + row.replace(b" eng ", b" ", 1),
        "spaced.txt": header + b"--\n" + b"S Popescu" + row[row.index(b" "):]})
    page.run(folder, "18")
    while js("return document.body.dataset.checked") != "yes":
        time.sleep(0.05)
    items = [words(i) for i in
             js("return [...document.querySelectorAll('#findings li')].map((li) => li.textContent)")]
    if "2 rosters have rows or columns that may make their sums wrong." not in page.text("notices") or \
            not js("return !!document.querySelector('#notices a[href=\"#findings\"]')") or \
            not any(i.startswith("sheet.txt, line 4: ") for i in items) or \
            not any(i.startswith("spaced.txt, line 3: ") for i in items):
        problem(f"checks: the notices say {page.text('notices')!r}, the list {items}")
    page.run(make_folder(os.path.join(work, "reading", "clean"), {"teams.dir": b"a.txt", "a.txt": a}),
             "18")
    while js("return document.body.dataset.checked") != "yes":
        time.sleep(0.05)
    if js("return document.querySelectorAll('#findings li').length") != 0 or \
            "may make" in page.text("notices"):
        problem(f"checks: a clean roster gives {page.text('notices')!r}")

    # A failed run: the notice, the line after the console, the console left open.
    folder = make_folder(os.path.join(work, "reading", "failed"),
                         {"teams.dir": b"a.txt b.txt gone.txt a.txt", "a.txt": a, "b.txt": b})
    page.run(folder, "18")
    said = page.text("notices")
    if "could not open gone.txt" not in said or "those of the 2 teams before it" not in said:
        problem(f"a failed run: the notice says {said!r}")
    if not d.find_element(By.ID, "console-end").is_displayed() or \
            not js("return document.getElementById('console-fold').open"):
        problem("a failed run: no line after the open console")
    if said.strip() not in page.text("said"):
        problem(f"a failed run: the live region says {page.text('said')!r}")

    # The table by keyboard: Tab to a heading's button, Enter or Space presses it.
    names = ["b.txt", "c.txt", "a.txt"]
    folder = make_folder(os.path.join(work, "reading", "keys"),
                         {"teams.dir": " ".join(names).encode(), "a.txt": a, "b.txt": b,
                          "c.txt": a})
    page.run(folder, "18")
    wait_until(page, "return document.body.dataset.checked")
    if page.text("said") != "3 teams summed. No roster has a finding.":
        problem(f"a run: the live region says {page.text('said')!r}")
    if js("return document.getElementById('console-fold').open"):
        problem("a good run: the console stays open")

    def press(column, key):
        button = d.find_element(By.CSS_SELECTOR, f"#league-table thead th:nth-child({column + 1}) button")
        button.send_keys(key)
        return ([r[0] for r in page.rows("league-table")],
                js("return document.querySelector(`#league-table thead th:nth-child(${arguments[0]})`)"
                   ".getAttribute('aria-sort')", column + 1))

    from selenium.webdriver.common.keys import Keys
    for column, key, want in ((0, Keys.ENTER, (["a.txt", "b.txt", "c.txt"], "ascending")),
                              (0, Keys.SPACE, (["c.txt", "b.txt", "a.txt"], "descending")),
                              (18, Keys.ENTER, (["c.txt", "a.txt", "b.txt"], "descending")),
                              (18, Keys.ENTER, (["b.txt", "c.txt", "a.txt"], "ascending"))):
        got = press(column, key)
        if got != want:
            problem(f"sorted by keyboard on column {column}: {got}, expected {want}")
    d.find_element(By.ID, "list-order").click()
    if [r[0] for r in page.rows("league-table")] != names:
        problem(f"list order again: {page.rows('league-table')}")

    # A name's direction marks reach no further than its cell.
    folder = make_folder(os.path.join(work, "reading", "direction"),
                         {"teams.dir": "\u202ex.txt a.txt".encode(), "\u202ex.txt": a, "a.txt": b})
    page.run(folder, "18")
    isolated = js("return [...document.querySelectorAll('#sums tbody td:first-child, "
                  "#league-table tbody td:first-child')].map((td) => getComputedStyle(td).unicodeBidi)")
    if not isolated or set(isolated) != {"isolate"}:
        problem(f"direction: the name cells are {isolated}")

    # Names that a spreadsheet would run: kept, with an apostrophe that makes them text.
    risky = ["=1+1.txt", "+1+1.txt", "-1.txt", "@SUM(1+1).txt", "plain.txt"]
    folder = make_folder(os.path.join(work, "reading", "csv"),
                         {"teams.dir": " ".join(risky).encode(), **{n: a for n in risky}})
    page.run(folder, "18")
    rows = list(csv.reader(io.StringIO(page.save("save-csv", csv_name("league", "goals"))
                                       .decode("utf-8-sig"))))
    if [r[0] for r in rows[1:]] != ["'" + n for n in risky[:4]] + ["plain.txt"] or \
            rows[1][18] != "11":
        problem(f"the CSV's names: {[r[0] for r in rows[1:]]}")


def check_pick(page, work, name, files, said, offered, failures):
    """Picks files and checks what the page says of them before any run."""
    d = page.driver
    d.get(page.url)
    while d.execute_script("return document.getElementById('statistic').options.length") != 25:
        time.sleep(0.05)
    d.find_element(By.ID, "folder").send_keys(make_folder(os.path.join(work, name), files))
    deadline = time.time() + 20
    while said not in page.text("check"):
        if time.time() > deadline:
            failures.append(f"{page.url.split(':')[0]} {name}: the check says {page.text('check')!r}")
            return
        time.sleep(0.05)
    if d.find_element(By.ID, "run").is_enabled() != offered:
        failures.append(f"{page.url.split(':')[0]} {name}: \"Add it up\" is "
                        f"{'off' if offered else 'on'}")


def check_run(page, work, name, page_files, native_files, answer, failures, setup=None,
              before_click=None):
    """Runs the page over page_files and compares with the native run over native_files. A
    name ending in "-files" picks the files, not their folder. setup(folder), if given, is
    called on the page's folder before the pick, before_click(folder) after it."""
    folder = make_folder(os.path.join(work, name, "page"), page_files)
    native = make_folder(os.path.join(work, name, "native"), native_files)
    status, out, sums = native_run(native, (answer + "\n").encode())
    if setup:
        setup(folder)
    problems = []
    count = (sum(len(files) for _, _, files in os.walk(folder)) if not name.endswith("-files")
             else len(os.listdir(folder)))
    got_status = page.run(folder, answer, "files" if name.endswith("-files") else "folder",
                          before_click and (lambda: before_click(folder)))
    # Counts in words, one file or many.
    want_picked = f"{count:,} file{'' if count == 1 else 's'} picked."
    if page.text("picked") != want_picked:
        problems.append(f"says {page.text('picked')!r}, expected {want_picked!r}")
    if got_status != str(status):
        problems.append(f"status {got_status}, expected {status}")
    console = page.text("console")
    if len(out) <= 2 * 65536 and console != shown(out):
        problems.append(f"console ends {console[-80:]!r}, expected {shown(out)[-80:]!r}")
    if len(out) > 2 * 65536:
        # Its first and last 64 KiB, and between them a line that counts the bytes left out.
        text = shown(out)
        if not (console.startswith(text[:60000]) and console.endswith(text[-60000:])
                and " bytes not shown here" in console and len(console) < 2 * 65536 + 200):
            problems.append(f"the console of {len(out)} bytes shows {len(console)} characters")
    if page.save("save-console", "quorvel-console.txt") != out:
        problems.append("the saved console text differs from the native program's")
    # The league table holds the run's teams, and says so when the run stopped short.
    teams = [t for t, _ in team_lines(sums)]
    if len(teams) <= 20 and [r[0] for r in page.named_rows("league-table")] != teams:
        problems.append(f"the league table holds {page.named_rows('league-table')[:3]}")
    stopped = "The run stopped" in page.text("notices")
    if stopped != (status != 0):
        problems.append(f"the notices say {page.text('notices')!r}")
    # The rows in view are drawn, the first ones after a run.
    want_sums = [[t, s] for t, s in team_lines(sums)]
    drawn = [row[:2] for row in page.named_rows("sums")]
    if drawn != want_sums[:len(drawn)] or len(drawn) < min(len(want_sums), 20):
        problems.append(f"sums table {drawn[:3]}, expected {want_sums[:3]}")
    enabled = page.driver.find_element(By.ID, "save-sums").is_enabled()
    if sums is None:
        if enabled:
            problems.append("quorvel.txt can be saved, though the run left none")
    elif page.save("save-sums", "quorvel.txt") != sums:
        problems.append("the saved quorvel.txt differs from the native program's")
    for problem in problems:
        failures.append(f"{page.url.split(':')[0]} {name}: {problem}")
    return folder, native


# The keys of the columns that the 25 statistics read, in the order of the program's column table.
KEYS_READ = ["Age", "St", "Tk", "Ps", "Sh", "Ag", "KAb", "TAb", "PAb", "SAb", "Abl", "Gam", "Min",
             "Mom", "Con", "Sav", "Ktk", "Kps", "Sht", "Gls", "Ass", "DP", "Inj", "Sus"]


def columns_missing(roster):
    """The keys read that a roster's header does not name among its first 31 names."""
    names = roster.split(b"\n", 1)[0].decode("latin-1").split()[:31]
    return ",".join(key for key in KEYS_READ if key not in names)


def big_league():
    """1,500 teams made of the example's and the fixtures' rosters, each under a name of its own."""
    rosters = [data for name, data in sorted(example_files().items()) if name != "teams.dir"]
    rosters += [fixture("a.txt"), fixture("b.txt")]
    files = {f"t{i:04d}.txt": rosters[i % len(rosters)] for i in range(1500)}
    files["teams.dir"] = "\n".join(sorted(files)).encode()
    return files


def check_league_table(page, work, failures, name, files):
    """The league table and its CSV against 25 native runs: the rows in view, sorted by goals,
    and scrolled to the end."""
    folder = make_folder(os.path.join(work, name, "page"), files)
    page.run(folder, "1")
    names, columns = None, []
    for statistic in range(1, 26):
        native = make_folder(os.path.join(work, name, str(statistic)), files)
        status, out, sums = native_run(native, f"{statistic}\n".encode())
        lines = team_lines(sums)
        names = [t for t, _ in lines]
        columns.append([s for _, s in lines])
    want = [[team] + [columns[k][i] for k in range(25)] for i, team in enumerate(names)]
    missing = [columns_missing(files[team]) for team in names]
    menu = native_run(make_folder(os.path.join(work, name, "menu"), {"teams.dir": b""}),
                      b"1\n")[1].decode()
    statistic_names = [line.split(" - ", 1)[1] for line in menu.split("\n") if " - " in line]
    where = f"{page.url.split(':')[0]} {name}"
    if page.header("league-table") != ["Team"] + statistic_names:
        failures.append(f"{where}: header {page.header('league-table')}")

    def drawn_as(expected, what):
        drawn = page.rows("league-table")
        at = expected.index(drawn[0]) if drawn and drawn[0] in expected else -1
        if at < 0 or drawn != expected[at:at + len(drawn)] or len(drawn) < min(20, len(expected)):
            failures.append(f"{where}: {what}: {drawn[:2]}, expected from {expected[:2]}")
        return at

    if drawn_as(want, "in list order") != 0:
        failures.append(f"{where}: the first rows are not drawn first")
    # Each team's findings that may make its sums wrong, counted from those saved: all but the
    # header names that are no key.
    wait_until(page, "return document.body.dataset.checked")
    found = {}
    if page.driver.execute_script("return Boolean(document.getElementById('save-findings'))"):
        # The first line is the heading.
        for line in page.save("save-findings", "quorvel-findings.txt").decode().splitlines()[1:]:
            if "the program reads no column named" not in line:
                team = line[:line.index(", line")]
                found[team] = found.get(team, 0) + 1
    saved = page.save("save-csv", csv_name("league", None))
    rows = list(csv.reader(io.StringIO(saved.decode("utf-8-sig"))))
    # These leagues' rosters are read by the program as their sheets mean them.
    with_missing = [row + [keys, str(found.get(row[0], 0)), ""] for row, keys in zip(want, missing)]
    if rows != [["Team"] + statistic_names + ["Columns missing", "Findings", "Sheet's sums"]] \
            + with_missing:
        failures.append(f"{where}: the CSV holds {rows[:2]}")
    # Sorted by goals, most first, ties in list order; then scrolled to its end.
    by_goals = sorted(want, key=lambda row: -int(row[18]))
    page.driver.execute_script("document.getElementById('league-table').tHead.rows[0].cells[18].click()")
    drawn_as(by_goals, "sorted by goals")
    # The CSV holds the rows in the order shown.
    rows = list(csv.reader(io.StringIO(page.save("save-csv", csv_name("league")).decode("utf-8-sig"))))
    if rows[1:] != sorted(with_missing, key=lambda row: -int(row[18])):
        failures.append(f"{where}: the CSV sorted by goals holds {rows[1:3]}")
    page.driver.execute_script("const view = document.getElementById('league-view');"
                               "view.scrollTop = view.scrollHeight;")
    time.sleep(0.3)
    if page.rows("league-table")[-1:] != by_goals[-1:]:
        failures.append(f"{where}: scrolled to the end shows {page.rows('league-table')[-1:]}")
    drawn_as(by_goals, "sorted by goals and scrolled")


def roster_players(data, key="Gls"):
    """The players that the program reads from a roster, as the reader takes its lines: each
    (line, name, nat, value of key), name and nat cut as the reader keeps them."""
    lines = data.split(b"\n")
    header = lines[0].split()[:31]
    at = {name: k for k, name in enumerate(header)}
    found = []
    for number, line in enumerate(lines[2:], start=3):
        tokens = line.split()[:31]
        if len(tokens) < 19:
            continue
        if len(found) == 51:
            break
        field = lambda name: tokens[at[name]] if name in at and at[name] < len(tokens) else b""
        found.append((number, kept(field(b"Name"), 34), kept(field(b"Nat"), 4),
                      int(field(key.encode()) or 0)))
    return found


def kept(token, width):
    """A token as the page shows what the reader keeps of it: its first width bytes, less a
    UTF-8 character cut at their end, which an ellipsis then marks."""
    held = token[:width]
    if len(token) > width:
        for cut in range(4):
            try:
                token.decode("utf-8")
                return held[:len(held) - cut].decode("utf-8") + ("\u2026" if cut else "")
            except UnicodeDecodeError:
                continue
    return shown(held)


def ranked(players):
    """(rank, player...) for players sorted by value, highest first, ties in list order; equal
    values share a rank."""
    order = sorted(players, key=lambda p: -p[-1])
    ranks = []
    for k, player in enumerate(order):
        same = k > 0 and order[k - 1][-1] == player[-1]
        ranks.append(ranks[-1] if same else k + 1)
    return [(str(rank),) + player for rank, player in zip(ranks, order)]


def players_csv(page, name=None):
    saved = page.save("save-players", name or csv_name("players", None))
    if not saved.startswith(b"\xef\xbb\xbf") or b"\n" in saved.replace(b"\r\n", b""):
        raise RuntimeError(f"the players' CSV is no UTF-8 with CR LF: {saved[:40]!r}")
    return list(csv.reader(io.StringIO(saved.decode("utf-8-sig"), newline="")))


# Sorts the players by name as soon as the page shows them, while the roster checks still run.
SORT_AT_ONCE = '''
const watch = new MutationObserver(() => {
  if (document.body.dataset.players !== 'ready') return;
  watch.disconnect();
  document.querySelector('#players thead th:nth-child(2) button').click();
});
watch.observe(document.body, { attributes: true });
'''


def wait_players(page):
    deadline = time.time() + 60
    while page.driver.execute_script("return document.body.dataset.players") != "ready":
        if time.time() > deadline:
            raise RuntimeError("the players were not shown")
        time.sleep(0.05)


def check_players(page, work, failures):
    """The leading players against the rosters read here: the example league's goals, a team
    listed twice, a formula-like name in the CSV, sorting and the filter by keyboard, 1,500 teams
    scrolled to the end; and a team's rows opened as read, a short row, a row past player 51 and
    a missing column among them, their total against the team's sum."""
    d = page.driver
    where = page.url.split(":")[0]

    def problem(text):
        failures.append(f"{where} players: {text}")

    def expected(files, key="Gls"):
        teams = files["teams.dir"].split()
        return [(name, nat, shown(team), line, value) for team in teams
                for line, name, nat, value in roster_players(files[team.decode()], key)]

    def in_table(rows):
        """Players as the table shows them: with no line."""
        return [[str(v) for k, v in enumerate(row) if k != 4] for row in rows]

    example = example_files()
    page.run(make_folder(os.path.join(work, "players", "example"), example), "18")
    wait_players(page)
    if where == "http":
        # A team's rows opened from the league table, with the players under them.
        d.find_element(By.CSS_SELECTOR, "#league-table button.team-rows[data-team='2']").click()
        while not d.execute_script("return document.querySelector('div.team-rows table')"):
            time.sleep(0.05)
        d.execute_script("document.querySelector('#league h2').scrollIntoView()")
        d.save_screenshot(os.path.join(os.path.dirname(PAGE), "quorvel-players.png"))
        d.find_element(By.CSS_SELECTOR, "div.team-rows button").click()
    want = ranked(expected(example))
    rows = players_csv(page, csv_name("players", "goals"))
    if rows[0] != ["Rank", "Player", "Nationality", "Team", "Line", "Goals", "Columns missing"]:
        problem(f"the CSV's heading is {rows[0]}")
    if [tuple(row[:6]) for row in rows[1:]] != [tuple(map(str, row)) for row in want]:
        problem(f"the example's players are {rows[1:4]}, not {want[:3]}")
    if page.header("players") != ["Rank", "Player", "Nationality", "Team", "Goals"] or \
            page.rows("players")[:3] != in_table(want[:3]):
        problem(f"the table shows {page.header('players')} {page.rows('players')[:3]}")
    # Each team's players add up to its sum.
    sums = {row[0]: int(row[1]) for row in page.rows("sums")}
    for team, total in sums.items():
        if sum(int(row[5]) for row in rows[1:] if row[3] == team) != total:
            problem(f"{team}'s players do not add up to its sum {total}")

    # Sorted by keyboard: the player's heading, then a second press; the filter narrows.
    def press(column, keys):
        count = d.execute_script("return document.body.dataset.ordered ?? ''")
        button = d.find_element(By.CSS_SELECTOR, f"#players thead th:nth-child({column + 1}) button")
        button.send_keys(keys)
        deadline = time.time() + 20
        while d.execute_script("return document.body.dataset.ordered ?? ''") == count:
            if time.time() > deadline:
                raise RuntimeError("the players were not put in order")
            time.sleep(0.02)
        return d.execute_script(
            "return document.querySelector(`#players thead th:nth-child(${arguments[0]})`)"
            ".getAttribute('aria-sort')", column + 1)

    # Ties keep list order: the teams' order, then the rows'.
    teams = [shown(name) for name in example["teams.dir"].split()]
    listed = sorted(want, key=lambda row: (teams.index(row[3]), row[4]))
    by_name = sorted(listed, key=lambda row: (row[1].lower(), row[1]))
    if press(1, Keys.ENTER) != "ascending" or [r[1] for r in page.rows("players")] != \
            [r[1] for r in by_name][:len(page.rows("players"))]:
        problem(f"sorted by name: {page.rows('players')[:3]}")
    if press(1, Keys.SPACE) != "descending" or page.rows("players")[0][1] != by_name[-1][1]:
        problem(f"sorted by name, Z to A: {page.rows('players')[:2]}")
    if [tuple(r[:6]) for r in players_csv(page)[1:]] != \
            [tuple(map(str, r)) for r in sorted(listed, key=lambda r: (r[1].lower(), r[1]), reverse=True)]:
        problem("the CSV does not hold the players in the order shown")
    if press(4, Keys.ENTER) != "descending" or page.rows("players")[:1] != in_table(want[:1]):
        problem(f"sorted by goals again: {page.rows('players')[:2]}")
    team = want[-1][3]
    count = d.execute_script("return document.body.dataset.ordered")
    field = d.find_element(By.ID, "players-filter")
    field.send_keys(team.upper())
    deadline = time.time() + 20
    while d.execute_script("return document.body.dataset.ordered") == count and time.time() < deadline:
        time.sleep(0.02)
    filtered = in_table([row for row in want if row[3] == team])
    if page.rows("players") != filtered or \
            page.text("players-count") != f"{len(filtered)} of {len(want)} players.":
        problem(f"filtered by {team}: {page.rows('players')[:2]}, {page.text('players-count')!r}")
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(want[0][1][2:].lower())
    time.sleep(0.6)
    if not page.rows("players") or any(want[0][1][2:].lower() not in row[1].lower() and
                                       want[0][1][2:].lower() not in row[3].lower()
                                       for row in page.rows("players")):
        problem(f"filtered by a name: {page.rows('players')[:3]}")

    # A team listed twice stands twice, and a name a formula could start is guarded.
    # Names beyond the ASCII letters: one cut inside a character, one in Windows-1252.
    a = fixture("a.txt").replace(b"Ann_Vesk", b"=SUM(A1)")
    b = fixture("b.txt").split(b"\n")
    b[2] = "Åsa_Öberg_Lindqvist_Håkanssons_Sö ".encode() + b[2].split(None, 1)[1]
    b[3] = b"J\xf6ns " + b[3].split(None, 1)[1]
    twice = {"teams.dir": b"a.txt b.txt a.txt", "a.txt": a, "b.txt": b"\n".join(b)}
    page.run(make_folder(os.path.join(work, "players", "twice"), twice), "18")
    wait_players(page)
    rows = players_csv(page)
    want = ranked(expected(twice))
    if [tuple(row[:6]) for row in rows[1:]] != \
            [tuple(map(str, row[:1])) + (("'" + row[1]) if row[1].startswith("=") else row[1],)
             + tuple(map(str, row[2:])) for row in want]:
        problem(f"a team listed twice: {rows[1:4]}, not {want[:3]}")
    if sum(row[3] == "a.txt" for row in rows[1:]) != 2 * len(roster_players(a)):
        problem("the team listed twice is not there twice")

    # A roster with a short row, a row past player 51 and no Gls column, opened by keyboard.
    odd = fixture("a.txt").split(b"\n")
    header = odd[0].replace(b" Gls ", b" Glz ")
    player = odd[2]
    lines = [header, odd[1], player, b"Short row here", b""] + [player] * 51 + [b"after", b""]
    odd_files = {"teams.dir": b"b.txt odd.txt", "b.txt": fixture("b.txt"),
                 "odd.txt": b"\n".join(lines)}
    page.run(make_folder(os.path.join(work, "players", "odd"), odd_files), "18")
    wait_players(page)
    button = d.find_element(By.CSS_SELECTOR, "#sums button.team-rows[data-team='1']")
    button.send_keys(Keys.ENTER)
    deadline = time.time() + 20
    while not d.execute_script("return document.querySelector('div.team-rows table')"):
        if time.time() > deadline:
            raise RuntimeError("the team's rows did not open")
        time.sleep(0.05)
    read = d.execute_script(
        "return [...document.querySelectorAll('div.team-rows tr')].map(r => [...r.cells]"
        ".map(c => c.textContent))")
    said = {row[0]: words(row[1]) for row in read if row and row[0]}
    total = read[-1]
    checks = {
        "1": "Glz (not read)", "2": "the separator line", "4": "not a player: 3 values",
        "5": "a blank line", "56": "not read: it comes after player 51",
    }
    for line, text in checks.items():
        if text not in said.get(line, ""):
            problem(f"line {line} of odd.txt reads {said.get(line)!r}")
    if said.get("3") != "a player" or said.get("55") != "a player":
        problem(f"the players of odd.txt read {said.get('3')!r}, {said.get('55')!r}")
    if not any("line 57: not read either" in row[1] for row in read if len(row) > 1):
        problem("the lines past the first not read are not said")
    if not any(words(row[1]).startswith("Finding: not read: this row and those after it")
               for row in read if len(row) > 1):
        problem("the finding past player 51 stands nowhere")
    sum_shown = page.rows("sums")[1][1]
    if total[-1] != sum_shown or "the team's sum in the sums table" not in total[1]:
        problem(f"odd.txt's total is {total}, its sum {sum_shown}")
    marked = d.execute_script("return document.querySelectorAll('div.team-rows td.lacked').length")
    if marked != 51:
        problem(f"{marked} of odd.txt's values are marked as resting on the missing Gls column")
    d.switch_to.active_element.send_keys(Keys.ESCAPE)
    time.sleep(0.2)
    if d.execute_script("return document.querySelector('div.team-rows')") or d.execute_script(
            "const a = document.activeElement; return a.dataset.team === '1' && "
            "a.getAttribute('aria-expanded')") != "false":
        problem("Escape does not close the rows back to the team's name")
    # The name's button opens the rows, and a second press closes them, the focus on it.
    for want_open in (True, False):
        d.find_element(By.CSS_SELECTOR, "#sums button.team-rows[data-team='1']").send_keys(Keys.ENTER)
        time.sleep(0.5)
        is_open = d.execute_script("return Boolean(document.querySelector('div.team-rows'))")
        expanded = d.execute_script("return document.querySelector(\"#sums button.team-rows[data-team='1']\")"
                                    ".getAttribute('aria-expanded')")
        if is_open != want_open or expanded != str(want_open).lower():
            problem(f"pressed {'once' if want_open else 'again'}, the rows are open: {is_open}, {expanded}")
    if d.execute_script("return document.activeElement.dataset.team") != "1":
        problem("closed by its button, the focus is not on the team's name")

    # A roster of over 200 lines shows its players and the lines with findings, and counts the
    # others; the 250 lines of one finding show it once, at its first line.
    long_roster = b"\n".join([header, odd[1]] + [b"x"] * 250 + [player, b""])
    page.run(make_folder(os.path.join(work, "players", "long"),
                         {"teams.dir": b"long.txt", "long.txt": long_roster}), "18")
    wait_players(page)
    d.find_element(By.CSS_SELECTOR, "#league-table button.team-rows").send_keys(Keys.ENTER)
    while not d.execute_script("return document.querySelector('div.team-rows table')"):
        time.sleep(0.05)
    read = d.execute_script(
        "return [...document.querySelectorAll('div.team-rows tbody tr')].map(r => [...r.cells]"
        ".map(c => c.textContent))")
    lines = [row[0] for row in read if row[0]]
    findings = [row[1] for row in read if not row[0] and row[1].startswith("Finding")]
    shown_lines = len(lines)
    if lines[:2] != ["1", "3"] or "253" not in lines or not \
            read[-1][1].startswith(f"and {253 - shown_lines} other lines") or \
            findings[-1:] != ["Finding, lines 3–252: skipped: 1 value, and a player needs 19 what it means"]:
        problem(f"a roster of 253 lines shows lines {lines[:4]}...{lines[-2:]}, {read[-1]}, "
                f"findings {findings}")

    # 1,500 teams: the last player is drawn once scrolled to the end.
    big = big_league()
    # One team's players in capitals: their names are alike others' but for letter case.
    lines = big["t0007.txt"].split(b"\n")
    big["t0007.txt"] = b"\n".join(lines[:2] + [line.upper() for line in lines[2:]])
    big_folder = make_folder(os.path.join(work, "players", "big"), big)
    page.run(big_folder, "18")
    wait_players(page)
    want = ranked(expected(big))
    d.execute_script("const view = document.getElementById('players-view');"
                     "view.scrollTop = view.scrollHeight;")
    time.sleep(0.4)
    last = d.execute_script("const rows = document.getElementById('players').tBodies[0].rows;"
                            "return [rows[rows.length - 1].getAttribute('aria-rowindex'),"
                            " document.getElementById('players').getAttribute('aria-rowcount')]")
    if page.rows("players")[-1:] != in_table(want[-1:]) or \
            last != [str(len(want) + 1), str(len(want) + 1)]:
        problem(f"1,500 teams scrolled to the end: {page.rows('players')[-1:]} {last}, "
                f"not {want[-1]} of {len(want)}")
    # Sorted by name, with thousands of names alike, some but for letter case: in the order of
    # the browser's collation for the page's language, as the teams are, ties in list order.
    teams = big["teams.dir"].decode().split()
    listed = sorted(want, key=lambda row: (teams.index(row[3]), row[4]))
    places = d.execute_script("const c = new Intl.Collator(); return arguments[0].map((n, i) => i)"
                              ".sort((x, y) => c.compare(arguments[0][x], arguments[0][y]) || x - y)",
                              [row[1] for row in listed])
    by_name = [listed[i] for i in places]
    press(1, Keys.ENTER)
    if [tuple(r[:6]) for r in players_csv(page)[1:]] != [tuple(map(str, r)) for r in by_name]:
        problem("1,500 teams sorted by name: the CSV is not in the order of the names")

    # The roster checks after a run pause for a sort asked for meanwhile, and end as those of a
    # run left alone.
    def findings():
        deadline = time.time() + 60
        while d.execute_script("return document.body.dataset.checked") != "yes":
            if time.time() > deadline:
                raise RuntimeError("the roster checks did not end")
            time.sleep(0.05)
        return page.text("notices"), page.text("findings")
    alone = findings()
    page.run(big_folder, "18", before_click=lambda: d.execute_script(SORT_AT_ONCE))
    wait_players(page)
    deadline = time.time() + 20
    while d.execute_script("return document.body.dataset.ordered") is None:
        if time.time() > deadline:
            raise RuntimeError("the players were not put in order")
        time.sleep(0.05)
    first = page.rows("players")[:1]
    if findings() != alone or not alone[1] or first != in_table(by_name[:1]):
        problem(f"a sort during the roster checks: {first} not {by_name[0]}, or the findings "
                f"{findings()[1][:200]!r}, not {alone[1][:200]!r}")


def load(page):
    """Opens the page afresh and waits until it is ready to run."""
    page.driver.get(page.url)
    while page.driver.execute_script(
            "return document.getElementById('statistic').options.length") != 25:
        time.sleep(0.05)


def pick_folder(page, folder):
    """Picks folder through the folder input, over whatever the page holds, and waits for the
    pick to be said and its list's names counted, after which "Add it up" may be pressed."""
    d = page.driver
    d.execute_script("document.getElementById('folder').value = '';"
                     "document.getElementById('picked').textContent = ''")
    d.find_element(By.ID, "folder").send_keys(folder)
    while not page.text("picked").endswith(" picked.") or \
            d.execute_script("return document.body.dataset.counted") != "yes":
        time.sleep(0.02)


def wait_for_status(page, seconds=60):
    deadline = time.time() + seconds
    while not page.driver.execute_script("return document.body.dataset.status"):
        if time.time() > deadline:
            raise RuntimeError("the run did not end")
        time.sleep(0.05)
    return page.driver.execute_script("return document.body.dataset.status")


def rosters(count):
    """count rosters r00000.txt... made of the fixtures, and a team list of them all."""
    made = [fixture("a.txt"), fixture("b.txt"), fixture("nogls.txt")]
    files = {f"r{i:05d}.txt": made[i % 3] for i in range(count)}
    files["teams.dir"] = " ".join(sorted(files)).encode()
    return files


def check_picks(page, work, failures):
    """Each run belongs to its pick: a new pick during the reading of an old one, whose run sees
    only the new files; a first pick without a team list and a second with one; a new pick
    during a slow run, after which nothing of that run appears, waited for until it would have
    ended."""
    d = page.driver
    where = page.url.split(":")[0]
    a, b = fixture("a.txt"), fixture("b.txt")

    def problem(text):
        failures.append(f"{where} {text}")

    def sums_rows():
        return [row[:2] for row in page.rows("sums")]

    def expect_native(name, folder, native_folder):
        status, out, sums = native_run(native_folder, b"18\n")
        got = wait_for_status(page)
        if got != str(status) or sums_rows() != [[t, s] for t, s in team_lines(sums)] or \
                page.save("save-console", "quorvel-console.txt") != out:
            problem(f"{name}: status {got}, sums {sums_rows()}, expected {status}, "
                    f"{team_lines(sums)}")

    # The second pick names a roster of the first one's only; it opens nothing.
    many = make_folder(os.path.join(work, "picks", "many"), rosters(3000))
    second = {"teams.dir": b"b1.txt r00000.txt", "b1.txt": b, "other.txt": a}
    few = make_folder(os.path.join(work, "picks", "few"), second)
    native_few = make_folder(os.path.join(work, "picks", "few-native"), second)
    load(page)
    pick_folder(page, many)
    pick_folder(page, few)
    d.find_element(By.ID, "run").click()
    expect_native("a pick during the reading of another", few, native_few)
    if page.text("picked") != "3 files picked.":
        problem(f"a pick during the reading of another: {page.text('picked')!r}")

    # No team list in the first pick, one in the second: the second's check is its own.
    bare = dict(rosters(2000))
    del bare["teams.dir"]
    nolist = make_folder(os.path.join(work, "picks", "nolist"), bare)
    withlist = {"teams.dir": b"a.txt b.txt", "a.txt": a, "b.txt": b}
    listed = make_folder(os.path.join(work, "picks", "listed"), withlist)
    load(page)
    pick_folder(page, nolist)
    pick_folder(page, listed)
    time.sleep(1.5)
    if page.text("check") != "" or not d.find_element(By.ID, "run").is_enabled():
        problem(f"a list after none: the check says {page.text('check')!r}")
    d.find_element(By.ID, "run").click()
    expect_native("a list after none", listed,
                  make_folder(os.path.join(work, "picks", "listed-native"), withlist))

    # A slow run: 3,000 rosters, which every run reads, each listed 20 times, and one with rows
    # that the checks name. Timed once whole; then stopped by a new pick, whose own run,
    # clicked at once, shows only its own results; then a pick made as a run ends, before its
    # roster checks, which never show.
    short = a.split(b"\n")
    short = b"\n".join(short[:3] + [b"X 1 2 3"] + short[3:])
    slow_files = rosters(3000)
    slow_files["teams.dir"] = (slow_files["teams.dir"] + b" s.txt ") * 20
    slow_files["s.txt"] = short
    slow = make_folder(os.path.join(work, "picks", "slow"), slow_files)
    load(page)
    pick_folder(page, slow)
    started = time.time()
    d.find_element(By.ID, "run").click()
    wait_for_status(page, 120)
    took = time.time() - started
    while d.execute_script("return document.body.dataset.checked") != "yes":
        time.sleep(0.05)
    pick_folder(page, slow)
    time.sleep(0.5)
    d.find_element(By.ID, "run").click()
    time.sleep(0.1)
    pick_folder(page, listed)
    stopped = "stopped by this pick"
    left = [sums_rows(), page.rows("league-table"), page.text("console"),
            d.execute_script("return document.body.dataset.status")]
    if left != [[], [], "", ""] or stopped not in page.text("notices") or \
            stopped not in page.text("said"):
        problem(f"a pick during a slow run ({took:.1f} s) leaves {str(left)[:200]}, the notices "
                f"{page.text('notices')!r}, the live region {page.text('said')!r}")
    d.find_element(By.ID, "run").click()
    wait_for_status(page)
    time.sleep(took + 2)
    expect_native("a run after a stopped one", listed,
                  make_folder(os.path.join(work, "picks", "after-native"), withlist))
    pick_folder(page, slow)
    time.sleep(0.5)
    d.find_element(By.ID, "run").click()
    wait_for_status(page, 120)
    pick_folder(page, listed)
    time.sleep(took + 2)
    if d.execute_script("return document.body.dataset.checked") or page.text("findings"):
        problem(f"a pick as a run ends gets its findings: {page.text('findings')[:200]!r}")


# What is done to a roster after the page has read it ahead: the browser no longer reads it as
# picked. A folder in its place stands for a file made unreadable, which root can always read.
CHANGES = {
    "modified": lambda path: open(path, "ab").write(b"\n"),
    "truncated": lambda path: open(path, "r+b").truncate(10),
    "deleted": os.remove,
    "replaced-by-a-folder": lambda path: (os.remove(path), os.mkdir(path)),
}
if hasattr(os, "geteuid") and os.geteuid() != 0:
    CHANGES["made-unreadable"] = lambda path: os.chmod(path, 0)


def changed_roster_cases():
    """A small roster and one of over 64 KiB, each changed after the read-ahead in every way:
    the run stops at that file, as the program does at a roster it cannot open."""
    a, b = fixture("a.txt"), fixture("b.txt")
    cases = []
    for size, roster in (("small", a), ("big", b"Pad" + b" " * 70000 + a)):
        for change, do in CHANGES.items():
            page_files = {"teams.dir": b"a.txt x.txt b.txt", "a.txt": a, "b.txt": b, "x.txt": roster}
            native_files = {"teams.dir": b"a.txt x.txt b.txt", "a.txt": a, "b.txt": b}
            cases.append((f"{size}-roster-{change}", page_files, native_files, "18",
                          {"before_click": lambda folder, do=do: do(os.path.join(folder, "x.txt")),
                           "notice": "could not read x.txt"}))
    return cases


# Writes a league into the origin's private file system, which gives the page a real folder
# handle, and hands that to the page in place of the picker's.
OPFS_LEAGUE = """
const [files, done] = [arguments[0], arguments[arguments.length - 1]];
(async () => {
  const root = await navigator.storage.getDirectory();
  for await (const name of root.keys()) await root.removeEntry(name, { recursive: true });
  for (const [name, text] of Object.entries(files)) {
    const writable = await (await root.getFileHandle(name, { create: true })).createWritable();
    await writable.write(text);
    await writable.close();
  }
  window.showDirectoryPicker = async () => root;
})().then(() => done(''), (error) => done(String(error)));
"""


def write_held(driver, files, clear=False):
    """Writes files ({name: text}) into the held folder, over what it holds, or in place of it
    all where clear."""
    script = OPFS_LEAGUE if clear else OPFS_LEAGUE.replace(
        "for await (const name of root.keys()) await root.removeEntry(name, "
        "{ recursive: true });", "")
    said = driver.execute_async_script(script, files)
    if said:
        raise RuntimeError(f"the league could not be written: {said}")


def check_folder_handle(page, work, failures):
    """A folder held through its handle: a roster mended after a run is read mended by the next
    run, with no new pick."""
    d = page.driver
    a, b = fixture("a.txt").decode(), fixture("b.txt").decode()
    files = {"teams.dir": "a.txt b.txt", "a.txt": a, "b.txt": b}
    load(page)
    d.set_script_timeout(30)
    said = d.execute_async_script(OPFS_LEAGUE, files)
    if said:
        failures.append(f"folder handle: the league could not be written: {said}")
        return
    d.execute_script("document.getElementById('folder').click()")
    while page.text("picked") != "3 files picked." or \
            d.execute_script("return document.body.dataset.counted") != "yes":
        time.sleep(0.05)
    if "each run reads its files as they are then" not in page.text("reads"):
        failures.append(f"folder handle: the page says {page.text('reads')!r}")
    for round_ in ("first", "mended"):
        if round_ == "mended":
            # One more goal for the first player of a.txt, and a team listed once more.
            lines = a.split("\n")
            header = lines[0].split()
            row = lines[2].split()
            row[header.index("Gls")] = str(int(row[header.index("Gls")]) + 1)
            files = {"a.txt": "\n".join(lines[:2] + [" ".join(row)] + lines[3:]),
                     "teams.dir": "a.txt b.txt a.txt"}
            d.execute_async_script(OPFS_LEAGUE.replace(
                "for await (const name of root.keys()) await root.removeEntry(name, "
                "{ recursive: true });", ""), files)
            files = {"teams.dir": "a.txt b.txt a.txt", "a.txt": files["a.txt"], "b.txt": b}
        d.execute_script("document.body.dataset.status = ''")
        d.find_element(By.ID, "run").click()
        status = wait_for_status(page)
        native = make_folder(os.path.join(work, "handle", round_),
                             {k: v.encode() for k, v in files.items()})
        want_status, _, sums = native_run(native, b"18\n")
        got = [row[:2] for row in page.rows("sums")]
        if status != str(want_status) or got != [[t, s] for t, s in team_lines(sums)]:
            failures.append(f"folder handle, {round_} run: status {status}, sums {got}, expected "
                            f"{team_lines(sums)}")
        # The run after the mend tells what changed in the files that it read.
        said = "3 files picked." + (" 2 files changed since the run before." if round_ == "mended"
                                    else "")
        if page.text("picked") != said:
            failures.append(f"folder handle: after the {round_} run the page says "
                            f"{page.text('picked')!r}")


def wait_until(page, script, seconds=30):
    """Waits until script returns something true, and returns it."""
    deadline = time.time() + seconds
    while not (value := page.driver.execute_script(script)):
        if time.time() > deadline:
            raise RuntimeError(f"waited in vain for {script}")
        time.sleep(0.05)
    return value


def saves_after(page, script, wait=3):
    """Runs script, which may save files, and returns [(name, text)] of what the page saved
    within wait seconds, in order. The saves are taken from the page itself, since the browser
    lets a page save only one file at a time without a click of its own."""
    d = page.driver
    d.execute_script("""
        window.saved = [];
        const blobs = new Map();
        const made = URL.createObjectURL;
        URL.createObjectURL = (blob) => { const url = made(blob); blobs.set(url, blob); return url; };
        HTMLAnchorElement.prototype.click = function () {
          window.saved.push([this.download, blobs.get(this.href)]);
        };""")
    d.execute_script(script)
    time.sleep(wait)
    d.set_script_timeout(30)
    return d.execute_async_script("""const done = arguments[arguments.length - 1];
        Promise.all(window.saved.map(([name, blob]) => blob.text().then((text) => [name, text])))
          .then(done);""")


# Picks, from within the page, the files given as {name: text} through the files input, in the
# same task as whatever came before in the script.
PICK_IN_PAGE = """
const pickFiles = (files) => {
  const list = new DataTransfer();
  for (const [name, text] of Object.entries(files)) list.items.add(new File([text], name));
  const input = document.getElementById('files');
  input.files = list.files;
  input.dispatchEvent(new Event('change'));
};
"""


def run_ended(page, status):
    """Whether the run that ended shows status, a notice, words in the live region and the
    controls back."""
    d = page.driver
    return (d.execute_script("return document.body.dataset.status") == status
            and page.text("notices") != "" and page.text("said") != ""
            and d.find_element(By.ID, "run").is_enabled()
            and d.find_element(By.ID, "statistic").is_enabled())


def check_requests(page, work, failures):
    """Every request is answered to the one that asked, and every run ends: a team list that
    fails, a quorvel.txt that is a folder and an error thrown while the results are drawn each
    end the run in plain words with the controls back; a save, a sort and a save give two files,
    each of its moment; a name pressed three times opens one table of rows; an old pick's save
    is dropped; a roster mended after the run shows in its rows as changed; six runs of one pick
    read the same; and a new pick during a roster of 90 MiB does not wait for it."""
    d = page.driver
    where = page.url.split(":")[0]
    a, b = fixture("a.txt"), fixture("b.txt")

    def problem(text):
        failures.append(f"{where} requests: {text}")

    league = {"teams.dir": b"a.txt b.txt", "a.txt": a, "b.txt": b}
    for name, files, change, said in (
            ("a team list changed after the pick", league,
             lambda folder: open(os.path.join(folder, "teams.dir"), "ab").write(b" a.txt"),
             "teams.dir, the team list, could not be read"),
            ("a team list cut after the pick", league,
             lambda folder: open(os.path.join(folder, "teams.dir"), "r+b").truncate(3),
             "teams.dir, the team list, could not be read"),
            ("quorvel.txt as a folder", {**league, "quorvel.txt/x": b"x"}, None,
             "quorvel.txt could not be made")):
        folder = make_folder(os.path.join(work, "requests", name.replace(" ", "-")), files)
        status = page.run(folder, "18", before_click=change and (lambda folder=folder: change(folder)))
        if not run_ended(page, "1") or said not in page.text("notices"):
            problem(f"{name}: status {status}, the notices say {page.text('notices')!r}, the live "
                    f"region {page.text('said')!r}")

    # An error thrown while the sums are drawn ends the run as the engine's own failure would.
    example = make_folder(os.path.join(work, "requests", "example"), example_files())
    load(page)
    pick_folder(page, example)
    d.execute_script("Float64Array.prototype.keys = () => { throw new Error('planted'); };")
    d.find_element(By.ID, "run").click()
    wait_for_status(page)
    if not run_ended(page, "error") or "The page could not finish (planted)" not in page.text("notices"):
        problem(f"an error thrown in the results: the notices say {page.text('notices')!r}")

    # Six runs of one pick, each of every file as it is then, with the same results each time.
    load(page)
    pick_folder(page, example)
    results = []
    for _ in range(6):
        d.execute_script("document.body.dataset.status = ''; document.body.dataset.checked = ''")
        d.find_element(By.ID, "run").click()
        wait_for_status(page)
        wait_until(page, "return document.body.dataset.checked")
        results.append((page.rows("sums"), page.text("findings"), page.text("notices")))
    if any(r != results[0] for r in results) or not results[0][0]:
        problem(f"six runs differ: {[r[0][:1] for r in results]}")

    # Save, sort by player and save again, in one task: two files, of the order at each click.
    wait_until(page, "return document.body.dataset.players === 'ready'")
    saved = saves_after(page, """
        document.getElementById('save-players').click();
        [...document.querySelectorAll('#players th button')][1].click();
        document.getElementById('save-players').click();""")
    orders = [[row[1] for row in csv.reader(io.StringIO(text))][1:] for _, text in saved]
    if len(orders) != 2 or orders[0] == orders[1] or orders[1] != sorted(orders[1], key=str.lower) \
            or sorted(orders[0]) != sorted(orders[1]):
        problem(f"save, sort, save: {[name for name, _ in saved]}, "
                f"{[str(o)[:80] for o in orders]}")

    # A team's name pressed three times before its rows come: one table, in one panel.
    d.execute_script("const b = document.querySelector('#sums button.team-rows[data-team=\"1\"]');"
                     "b.click(); document.querySelector('#sums button.team-rows[data-team=\"1\"]')"
                     ".click(); document.querySelector('#sums button.team-rows[data-team=\"1\"]')"
                     ".click();")
    wait_until(page, "return document.querySelector('div.team-rows table')")
    time.sleep(0.5)
    tables = d.execute_script("return [document.querySelectorAll('div.team-rows').length, "
                              "document.querySelectorAll('div.team-rows table').length]")
    if tables != [1, 1]:
        problem(f"a name pressed three times: {tables} panels and tables")

    # A roster mended after the run: its rows say that the browser no longer reads it as picked.
    d.execute_script("document.querySelector('div.team-rows button').click()")
    with open(os.path.join(example, "brk.txt"), "ab") as f:
        f.write(b"\n")
    d.execute_script("document.querySelector('#sums button.team-rows[data-team=\"1\"]').click()")
    said = wait_until(page, "const p = document.querySelector('div.team-rows p');"
                      "return p && p.textContent !== 'Reading the roster…' && p.textContent")
    if "has changed since it was picked" not in said or \
            d.execute_script("return document.querySelector('div.team-rows table')"):
        problem(f"rows of a roster mended after the run: {said!r}")

    # An old pick's save, asked for in the task of a new pick, is never made.
    for button in ("save-csv", "save-players"):
        load(page)
        pick_folder(page, example)
        d.find_element(By.ID, "run").click()
        wait_for_status(page)
        wait_until(page, "return document.body.dataset.players === 'ready'")
        saved = saves_after(page, PICK_IN_PAGE + f"""
            document.getElementById('{button}').click();
            pickFiles({{'teams.dir': 'a.txt', 'a.txt': 'x'}});""")
        if saved:
            problem(f"{button} of an old pick after a new one: {[name for name, _ in saved]}")

    # A new pick stops the old pick's work at once, even inside a roster of 90 MiB that is read
    # to its end, and its run ends long before that roster's would have.
    big = b"Name Age\n----\n" + (b" " * 1023 + b"\n") * (90 * 1024) + a.split(b"\n", 2)[2]
    huge = make_folder(os.path.join(work, "requests", "huge"),
                       {"teams.dir": b"big.txt", "big.txt": big})
    small = make_folder(os.path.join(work, "requests", "small"), league)
    native = make_folder(os.path.join(work, "requests", "small-native"), league)
    _, _, sums = native_run(native, b"18\n")
    load(page)
    pick_folder(page, huge)
    started = time.time()
    d.find_element(By.ID, "run").click()
    wait_for_status(page, 300)
    alone = time.time() - started
    for during in ("run", "rows"):
        load(page)
        pick_folder(page, huge)
        d.find_element(By.ID, "run").click()
        if during == "rows":
            wait_for_status(page, 300)
            d.find_element(By.CSS_SELECTOR, "#sums button.team-rows").click()
        time.sleep(0.5)
        started = time.time()
        pick_folder(page, small)
        d.find_element(By.ID, "run").click()
        wait_for_status(page, 300)
        took = time.time() - started
        got = [row[:2] for row in page.rows("sums")]
        if got != [[t, v] for t, v in team_lines(sums)] or took > alone / 2:
            problem(f"a new pick during the {during} of a 90 MiB roster: {took:.1f} s against "
                    f"{alone:.1f} s for that roster, sums {got}")


def check_handle_lists(page, work, failures):
    """A folder held through its handle is listed anew for each run: a team list deleted
    between runs fails the run, which ends, and one written back is found; a roster mended
    after a run shows mended in its rows; a list grown past the page's limit is summed without
    its tables."""
    d = page.driver
    a, b = fixture("a.txt"), fixture("b.txt")

    def problem(text):
        failures.append(f"folder handle lists: {text}")

    def write(files, clear=False):
        write_held(d, files, clear)

    def click_run():
        d.execute_script("document.body.dataset.status = ''")
        d.find_element(By.ID, "run").click()
        return wait_for_status(page, 120)

    load(page)
    d.set_script_timeout(60)
    write({"teams.dir": "a.txt b.txt", "a.txt": a.decode(), "b.txt": b.decode()}, clear=True)
    d.execute_script("document.getElementById('folder').click()")
    while page.text("picked") != "3 files picked." or \
            d.execute_script("return document.body.dataset.counted") != "yes":
        time.sleep(0.05)
    click_run()
    d.execute_async_script("""const done = arguments[arguments.length - 1];
        navigator.storage.getDirectory().then((root) => root.removeEntry('teams.dir')).then(
          () => done(''), (error) => done(String(error)));""")
    status = click_run()
    if status != "1" or not run_ended(page, "1") or \
            "teams.dir, the team list, could not be read" not in page.text("notices"):
        problem(f"teams.dir deleted: status {status}, the notices say {page.text('notices')!r}")
    write({"teams.dir": "b.txt"})
    status = click_run()
    if status != "0" or [row[0] for row in page.rows("sums")] != ["b.txt"]:
        problem(f"teams.dir written back: status {status}, sums {page.rows('sums')}")

    # One more goal for the first player of b.txt after the run: its rows read it mended.
    lines = b.decode().split("\n")
    header = lines[0].split()
    row = lines[2].split()
    row[header.index("Gls")] = str(int(row[header.index("Gls")]) + 1)
    write({"b.txt": "\n".join(lines[:2] + [" ".join(row)] + lines[3:])})
    d.find_element(By.CSS_SELECTOR, "#sums button.team-rows").click()
    total = wait_until(page, "const t = document.querySelector('div.team-rows tfoot');"
                       "return t && t.textContent")
    if "the roster has changed since the run" not in total:
        problem(f"rows of a roster mended after the run say {total!r}")

    # A list grown from one name to more than the page shows.
    write({"teams.dir": "a.txt\n" * 100001})
    status = click_run()
    if status != "0" or page.rows("sums") or page.rows("league-table") or \
            "more than the page can show" not in page.text("check") or \
            "the page shows no sums or league table" not in page.text("notices"):
        problem(f"a list grown past the limit: status {status}, {len(page.rows('sums'))} sums, "
                f"the check says {page.text('check')!r}")


# Holds back the page's reads of picked files until window.openReads() is called, so that a test
# may change a file between the pick and the read-ahead's reading of it.
HOLD_READS = """
const real = Blob.prototype.stream;
const gate = new Promise((resolve) => { window.openReads = resolve; });
Blob.prototype.stream = function () {
  const blob = this;
  let reader = null;
  return new ReadableStream({
    async pull(controller) {
      await gate;
      reader ??= real.call(blob).getReader();
      const { done, value } = await reader.read();
      if (done) controller.close();
      else controller.enqueue(value);
    },
    cancel() { return reader?.cancel(); },
  });
};
"""


def open_rows_of(page, team, where="sums"):
    """Opens the rows of the team-th name of the sums (or the league table) and returns the
    words of its panel once its roster is read."""
    page.driver.execute_script(
        f"document.querySelector('#{where} button.team-rows[data-team=\"{team}\"]').click()")
    return wait_until(page, "const p = document.querySelector('div.team-rows');"
                      "const said = p && p.querySelector('p');"
                      "return said && said.textContent !== 'Reading the roster…' && p.textContent")


def check_refused_files(page, work, failures):
    """A roster that the browser refuses fails the run, as the program fails on a file it cannot
    read, whatever its size: one deleted and one emptied between the pick and the read-ahead's
    reading of it, and one empty at the pick and written after the run, in the run, the roster
    checks and a team's rows."""
    d = page.driver
    a, b = fixture("a.txt"), fixture("b.txt")

    def problem(text):
        failures.append(f"refused files: {text}")

    league = {"teams.dir": b"a.txt x.txt b.txt", "a.txt": a, "b.txt": b}
    native = make_folder(os.path.join(work, "refused", "native"),
                         {"teams.dir": league["teams.dir"], "a.txt": a, "b.txt": b})
    want_status, want_out, want_sums = native_run(native, b"18\n")
    for name, change in (("deleted", os.remove),
                         ("emptied", lambda path: open(path, "r+b").truncate(0))):
        folder = make_folder(os.path.join(work, "refused", name), {**league, "x.txt": a})
        load(page)
        d.execute_script(HOLD_READS)
        d.find_element(By.ID, "folder").send_keys(folder)
        wait_until(page, "return document.getElementById('picked').textContent")
        change(os.path.join(folder, "x.txt"))
        d.execute_script("window.openReads()")
        wait_until(page, "return document.body.dataset.counted === 'yes'")
        d.find_element(By.ID, "run").click()
        status = wait_for_status(page)
        wait_until(page, "return document.body.dataset.checked")
        if status != str(want_status) or page.text("console") != shown(want_out) or \
                [row[:2] for row in page.rows("sums")] != [[t, s] for t, s in team_lines(want_sums)] \
                or "could not read x.txt" not in page.text("notices") \
                or "x.txt" in page.text("findings"):
            problem(f"a roster {name} before the read-ahead: status {status}, console "
                    f"{page.text('console')[-60:]!r}, notices {page.text('notices')!r}")

    # Empty at the pick, so of size 0, and written after the run: its rows and the next run
    # are refused too, where the size would have said "empty".
    files = {"teams.dir": b"a.txt x.txt", "a.txt": a, "x.txt": b""}
    folder = make_folder(os.path.join(work, "refused", "written"), files)
    status = page.run(folder, "18")
    wait_until(page, "return document.body.dataset.checked")
    with open(os.path.join(folder, "x.txt"), "wb") as f:
        f.write(a)
    said = open_rows_of(page, 1)
    if status != "0" or "has changed since it was picked" not in said or \
            d.execute_script("return document.querySelector('div.team-rows table')"):
        problem(f"rows of an empty roster written after the run: status {status}, {said!r}")
    d.execute_script("document.body.dataset.status = ''")
    d.find_element(By.ID, "run").click()
    if wait_for_status(page) != "1" or "could not read x.txt" not in page.text("notices"):
        problem(f"a run after an empty roster was written: {page.text('notices')!r}")


def check_state(page, work, failures):
    """Nothing is decided from a value not yet known, and every control acts on the record that
    it was drawn for: 100,001 names clicked in the pick's own task, the old results' controls
    pressed as a held folder is listed anew, a reordered team list's rows, a slow listing and a
    slow drop overtaken by a later pick, a held folder's first run over what its pick read, the
    progress bar and the sort after a new pick, a teams.dir changed after the run, the findings'
    save and a team listed twice."""
    d = page.driver
    a, b = fixture("a.txt"), fixture("b.txt")

    def problem(text):
        failures.append(f"state: {text}")

    def hold(files):
        """Writes files as the held folder, picks it and waits for its count."""
        load(page)
        d.set_script_timeout(60)
        write_held(d, files, clear=True)
        d.execute_script("document.getElementById('folder').click()")
        wait_until(page, "return document.body.dataset.counted === 'yes'")

    def click_run(checks=True):
        d.execute_script("document.body.dataset.status = ''; document.body.dataset.checked = ''")
        d.find_element(By.ID, "run").click()
        status = wait_for_status(page, 120)
        if checks:
            wait_until(page, "return document.body.dataset.checked || "
                       "document.body.dataset.status !== '0'")
        return status

    # 100,001 names, "Add it up" clicked in the pick's own task: the click waits for the count,
    # and the limit holds either way.
    load(page)
    d.execute_script(PICK_IN_PAGE + """
        pickFiles({'teams.dir': 'a.txt\\n'.repeat(100001), 'a.txt': arguments[0]});
        document.getElementById('run').click();""", a.decode())
    wait_until(page, "return document.body.dataset.counted === 'yes'")
    time.sleep(1)
    if page.rows("sums") or "more than the page can show" not in page.text("check"):
        problem(f"100,001 names clicked at once: {len(page.rows('sums'))} sums, the check says "
                f"{page.text('check')!r}")
    status = click_run(checks=False)
    if status != "0" or page.rows("sums") or page.rows("league-table") or \
            "the page shows no sums or league table" not in page.text("notices"):
        problem(f"100,001 names: status {status}, {len(page.rows('sums'))} sums")

    # The old results' controls pressed as a held folder is listed anew, held from before the
    # click: nothing is saved, no rows open, nothing fails.
    hold({"teams.dir": "a.txt b.txt", "a.txt": a.decode(), "b.txt": b.decode()})
    click_run()
    saved = saves_after(page, """
        const name = document.querySelector('#sums button.team-rows');
        const mark = document.querySelector('#league-table button.team-rows');
        document.getElementById('run').click();
        name.click();
        mark.click();
        for (const id of ['save-sums', 'save-csv', 'save-players']) document.getElementById(id).click();""")
    wait_for_status(page)
    if saved or d.execute_script("return document.querySelector('div.team-rows')"):
        problem(f"the old results pressed in the re-listing window: saved {saved}")

    # A reordered list: a team's rows are those of its name, and say that the list has changed.
    write_held(d, {"teams.dir": "b.txt a.txt"})
    said = open_rows_of(page, 0)
    if not words(said).startswith("a.txt, as the program read it") or \
            "lists a.txt at another place now" not in words(said) or \
            "the team's sum in the sums table" not in said:
        problem(f"rows after the list was reordered: {said[:300]!r}")
    write_held(d, {"teams.dir": "b.txt"})
    d.execute_script("document.querySelector('div.team-rows button').click()")
    said = open_rows_of(page, 0)
    if "no longer lists a.txt" not in words(said):
        problem(f"rows of a name no longer listed: {said[:300]!r}")

    # A held folder's first run sums what the pick read, but for a file changed since; a file
    # added to the folder, and one added to the list, are found; and no "changed since the run
    # before" comes without a run before.
    for name, change, want in (
            ("a roster mended", {"a.txt": b.decode()}, {"teams.dir": "a.txt b.txt", "a.txt": b, "b.txt": b}),
            ("a file added", {"c.txt": a.decode()}, {"teams.dir": "a.txt b.txt", "a.txt": a, "b.txt": b}),
            ("a roster listed", {"c.txt": a.decode(), "teams.dir": "a.txt b.txt c.txt"},
             {"teams.dir": "a.txt b.txt c.txt", "a.txt": a, "b.txt": b, "c.txt": a})):
        hold({"teams.dir": "a.txt b.txt", "a.txt": a.decode(), "b.txt": b.decode()})
        wait_until(page, "return document.body.dataset.files === 'ready'")
        write_held(d, change)
        status = click_run()
        native = make_folder(os.path.join(work, "state", name.replace(" ", "-")),
                             {k: v.encode() if isinstance(v, str) else v for k, v in want.items()})
        want_status, _, sums = native_run(native, b"18\n")
        if status != str(want_status) or \
                [row[:2] for row in page.rows("sums")] != [[t, s] for t, s in team_lines(sums)] \
                or "since the run before" in page.text("picked"):
            problem(f"a held folder's first run after {name}: status {status}, sums "
                    f"{page.rows('sums')}, {page.text('picked')!r}")

    # A slow listing of a held folder, and a slow walk of a dropped one, each overtaken by a
    # pick through "or some files": the later pick stays.
    slow_walk = """
        const file = (name, text) => ({ isFile: true, isDirectory: false, name,
          file: (ok) => ok(new File([text], name)) });
        DataTransferItem.prototype.webkitGetAsEntry = () => ({
          isFile: false, isDirectory: true, name: 'slow',
          createReader() {
            let given = false;
            return { readEntries(ok) {
              setTimeout(() => {
                ok(given ? [] : [file('teams.dir', 'x.txt'), file('x.txt', ''), file('y.txt', '')]);
                given = true;
              }, 1500);
            } };
          },
        });
        const list = new DataTransfer();
        list.items.add(new File(['x'], 'x'));
        document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: list }));"""
    slow_listing = """
        const later = window.showDirectoryPicker;
        window.showDirectoryPicker = () => new Promise((ok) => { setTimeout(() => ok(later()), 1500); });
        document.getElementById('folder').click();"""
    for name, script in (("a dropped folder", slow_walk), ("a held folder", slow_listing)):
        hold({"teams.dir": "a.txt b.txt", "a.txt": a.decode(), "b.txt": b.decode()})
        d.execute_script(PICK_IN_PAGE + script + "pickFiles({'teams.dir': 'a.txt', 'a.txt': arguments[0]});",
                         a.decode())
        time.sleep(3)
        if page.text("picked") != "2 files picked.":
            problem(f"{name} overtaken by a pick: {page.text('picked')!r}")

    # A new pick during a run ends its progress bar, and the league table's sort.
    slow_files = rosters(3000)
    slow_files["teams.dir"] = (slow_files["teams.dir"] + b" ") * 20
    slow = make_folder(os.path.join(work, "state", "slow"), slow_files)
    small = make_folder(os.path.join(work, "state", "small"),
                        {"teams.dir": b"a.txt b.txt", "a.txt": a, "b.txt": b})
    load(page)
    pick_folder(page, small)
    click_run()
    d.execute_script("document.querySelector('#league-table th button').click()")
    sorted_before = d.execute_script("return [...document.querySelectorAll('#league-table th')]"
                                     ".some((th) => th.hasAttribute('aria-sort'))")
    pick_folder(page, slow)
    d.find_element(By.ID, "run").click()
    time.sleep(0.6)
    bar = d.execute_script("return !document.getElementById('progress').hidden")
    pick_folder(page, small)
    left = d.execute_script("return !document.getElementById('progress').hidden")
    click_run()
    sorted_ = d.execute_script("return [...document.querySelectorAll('#league-table th')]"
                               ".some((th) => th.hasAttribute('aria-sort'))")
    if not bar or left or sorted_ or not sorted_before:
        problem(f"a new pick during a run: the bar was {'on' if bar else 'off'}, is "
                f"{'on' if left else 'off'}; the table is {'sorted' if sorted_ else 'in list order'}")

    # teams.dir changed after the run, through the folder input: the rows name the list.
    folder = make_folder(os.path.join(work, "state", "list-changed"),
                         {"teams.dir": b"a.txt b.txt", "a.txt": a, "b.txt": b})
    page.run(folder, "18")
    with open(os.path.join(folder, "teams.dir"), "ab") as f:
        f.write(b" a.txt")
    said = words(open_rows_of(page, 0))
    if "could not read teams.dir" not in said or "has changed since it was picked" not in said \
            or "the team's sum in the sums table" not in said:
        problem(f"rows after teams.dir changed: {said[:300]!r}")

    # A name that a spreadsheet takes for a formula, listed twice, with findings: its findings
    # are counted once and saved with the name guarded.
    short = a.split(b"\n")
    short = b"\n".join(short[:3] + [b"X 1 2 3"] + short[3:])
    folder = make_folder(os.path.join(work, "state", "formula"),
                         {"teams.dir": b"=x.txt =x.txt", "=x.txt": short})
    page.run(folder, "18")
    wait_until(page, "return document.body.dataset.checked")
    saved = saves_after(page, "document.getElementById('save-findings')?.click()")
    # The first line is the heading, which names the league.
    lines = saved[0][1].splitlines()[1:] if saved else []
    if not lines or not all(line.startswith("'=x.txt, ") for line in lines) or \
            f"{len(lines)} finding" not in page.text("said") or "in 1 roster" not in page.text("said"):
        problem(f"a formula's name listed twice: saved {lines[:2]}, said {page.text('said')!r}")


# Workers that end: each pick's worker but the first (which compiles the engine) with a script
# that does not parse, or one that closes itself on the run's request, with no word. Their
# scripts are the page's own blob with a line before it.
ENDING_WORKERS = {
    "pick-worker-that-fails-to-start": "(",
    "worker-closed-mid-run": "self.addEventListener('message', (event) => { if (event.data && "
                             "event.data.type === 'run') { event.stopImmediatePropagation(); close(); } });",
}
ENDING_WORKER = """
const [Real, made, blobs] = [window.Worker, URL.createObjectURL, new Map()];
URL.createObjectURL = (blob) => { const url = made(blob); blobs.set(url, blob); return url; };
let count = 0;
window.Worker = function (url) {
  count += 1;
  if (count === 1) return new Real(url);
  return new Real(made(new Blob([%s + '\\n', blobs.get(url)], { type: 'text/javascript' })));
};
"""

# Answers of the type in window.plant, once the page has set it, come with none of their
# fields, so that applying them throws.
PLANTED_ANSWERS = """
const Real = window.Worker;
window.Worker = function (url) {
  const worker = new Real(url);
  const types = new Map();
  const post = worker.postMessage.bind(worker);
  worker.postMessage = (message, moved) => {
    if (message && message.id) types.set(message.id, message.type);
    post(message, moved);
  };
  let handler = null;
  worker.addEventListener('message', (event) => handler?.(event.data.type === 'answer' && window.plant
    && types.get(event.data.id) === window.plant ? { data: { type: 'answer', id: event.data.id } } : event));
  Object.defineProperty(worker, 'onmessage', { set(given) { handler = given; }, get: () => handler });
  return worker;
};
"""


def check_ending_workers(url, work, failures):
    """A pick's worker that cannot start, or that stops mid-run without a word, fails what was
    asked of it in words and turns "Add it up" off until a new pick; an answer whose applying
    throws ends what it was for in words, for every kind of answer."""
    example = make_folder(os.path.join(work, "ending", "example"), example_files())
    for name, line in ENDING_WORKERS.items():
        driver = chromium(os.path.join(work, f"{name}-net.json"))
        try:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": ENDING_WORKER % json.dumps(line)})
            page = Page(driver, url, work)
            load(page)
            driver.find_element(By.ID, "folder").send_keys(example)
            if name == "worker-closed-mid-run":
                wait_until(page, "return document.body.dataset.counted === 'yes'")
                driver.find_element(By.ID, "run").click()
            status = wait_until(page, "return document.body.dataset.status", 20)
            time.sleep(0.5)
            said = page.text("notices")
            if status != "error" or "The page could not finish" not in said or \
                    driver.find_element(By.ID, "run").is_enabled() or \
                    driver.find_element(By.ID, "progress").is_displayed():
                failures.append(f"{name}: status {status}, the notices say {said!r}, \"Add it up\" "
                                f"is {'on' if driver.find_element(By.ID, 'run').is_enabled() else 'off'}")
        finally:
            driver.quit()
    driver = chromium(os.path.join(work, "planted-net.json"))
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PLANTED_ANSWERS})
        page = Page(driver, url, work)
        for plant in ("pick", "run", "players", "checks", "order", "rows"):
            load(page)
            driver.execute_script("window.plant = arguments[0]", plant if plant == "pick" else "")
            driver.find_element(By.ID, "folder").send_keys(example)
            if plant != "pick":
                wait_until(page, "return document.body.dataset.counted === 'yes'")
                driver.execute_script("window.plant = arguments[0]", plant)
                driver.find_element(By.ID, "run").click()
            if plant in ("order", "rows"):
                wait_until(page, "return document.body.dataset.players === 'ready'")
            if plant == "order":
                driver.execute_script("[...document.querySelectorAll('#players th button')][1].click()")
            if plant == "rows":
                said = open_rows_of(page, 0)
                if "The roster could not be read" not in said:
                    failures.append(f"a throw applying the rows: {said[:200]!r}")
                continue
            status = wait_until(page, "return document.body.dataset.status === 'error' && 'error'", 20)
            if "The page could not finish" not in page.text("notices"):
                failures.append(f"a throw applying the {plant} answer: status {status}, the notices "
                                f"say {page.text('notices')!r}")
    except RuntimeError as error:
        failures.append(f"a throw applying the {plant} answer: {error}")
    finally:
        driver.quit()


# Broken workers, planted before the page's script runs: one whose script does not parse, and
# one whose engine fails on the run's first message.
BROKEN_WORKERS = {
    "worker-that-fails-to-start": """
        const Real = window.Worker;
        window.Worker = function (url) {
          return new Real(URL.createObjectURL(new Blob(['('], { type: 'text/javascript' })));
        };
    """,
    "engine-that-throws": """
        const Real = window.Worker;
        window.Worker = function (url) {
          const worker = new Real(url);
          const post = worker.postMessage.bind(worker);
          worker.postMessage = (message, moved) => {
            // A module that is none: the run's engine fails to start.
            if (message && message.type === 'run') post({ type: 'init', module: 'none', columns: [] });
            post(message, moved);
          };
          return worker;
        };
    """,
}


def check_limits_and_failures(url, work, failures):
    """A folder of 6,000 files in a browser that may hold only 1,024 files open, and workers
    that fail: each failure ends in a plain message, with "Add it up" on again where the engine
    could start, and the status "error"."""
    driver = chromium(os.path.join(work, "limits-net.json"), open_files=1024)
    try:
        downloads = os.path.join(work, "limits-downloads")
        os.makedirs(downloads)
        page = Page(driver, url, downloads)
        rosters = [fixture("a.txt"), fixture("b.txt"), fixture("nogls.txt")]
        files = {f"r{i:04d}.txt": rosters[i % 3] for i in range(6000)}
        files["teams.dir"] = " ".join(f"r{i:04d}.txt" for i in range(0, 6000, 2)).encode()
        check_run(page, os.path.join(work, "limits"), "6000-files-1024-open", files, files, "18",
                  failures)
    finally:
        driver.quit()
    for name, script in BROKEN_WORKERS.items():
        driver = chromium(os.path.join(work, f"{name}-net.json"))
        try:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
            driver.get(url)
            folder = make_folder(os.path.join(work, name), example_files())
            if name == "engine-that-throws":
                page = Page(driver, url, work)
                page.run(folder, "18")
            deadline = time.time() + 20
            while driver.execute_script("return document.body.dataset.status") != "error":
                if time.time() > deadline:
                    failures.append(f"{name}: the status is not 'error'")
                    break
                time.sleep(0.05)
            said = driver.find_element(By.ID, "notices").get_attribute("textContent")
            if "The page could not finish" not in said:
                failures.append(f"{name}: the notices say {said!r}")
            if name == "engine-that-throws" and not driver.find_element(By.ID, "run").is_enabled():
                failures.append(f"{name}: \"Add it up\" stays off")
        finally:
            driver.quit()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def open_marks(text):
    """The isolates, embeddings and overrides still open at the end of text, matched as the
    Unicode bidirectional algorithm matches them: a PDI closes the last isolate open and all
    opened after it, a PDF the last embedding or override opened after that isolate."""
    stack = []
    for c in text:
        o = ord(c)
        if 0x2066 <= o <= 0x2068:
            stack.append("isolate")
        elif o == 0x2069 and "isolate" in stack:
            while stack.pop() != "isolate":
                pass
        elif 0x202A <= o <= 0x202E and o != 0x202C:
            stack.append("embedding")
        elif o == 0x202C and stack and stack[-1] == "embedding":
            stack.pop()
    return len(stack)


def kinds_league():
    """A league with a roster for each kind of finding, two that sum right, and three whose
    header only names columns that the program does not read, one of them a hostile name."""
    a = fixture("a.txt")
    lines = a.split(b"\n")
    header, rows = lines[0], b"\n".join(lines[2:])
    return {
        "teams.dir": " ".join(["nosep.txt", "wide.txt", "sheet.txt", "empty.txt", "header.txt",
                               "mac.txt", "extra.txt", "whole.txt", "a.txt", ATLETICO,
                               "r\u202eevil.txt"]).encode(),
        "nosep.txt": header + b"\n" + rows,
        "wide.txt": header.replace(b" Sus", b"") + b" Xa Xb Xc Xd Xe Sus\n---\n" + rows,
        "sheet.txt": b"Name,Age,Gls\nAnn,24,3\nBo,19,1\n",
        "empty.txt": b"",
        "header.txt": header + b"\n----\n",
        "mac.txt": a.replace(b"\n", b"\r"),
        "extra.txt": a.replace(b" Fit", b" Fitness", 1),
        "whole.txt": a.replace(b"Ann_Vesk   24", b"Ann_Vesk  +24").replace(b"Bo_Quill   29",
                                                                          b"Bo_Quill 29.0"),
        "a.txt": a,
        ATLETICO: a.replace(b" Fit", b" " + ("x" * 39 + "\u00e9tico").encode(), 1),
        "r\u202eevil.txt": a.replace(b" Fit", " G\u2067ls".encode(), 1),
    }


# The exports that a spreadsheet program made, kept beside the roster library's tests, with the
# players and the goals that their sheets hold.
SHEET_EXPORTS = {"tab_title_totals.txt": (12, 67), "comma_typo.csv": (14, 91),
                 "semicolon_named.csv": (11, 64), "unicode_spaces.txt": (13, 84),
                 "order_empty.txt": (15, 78), "top_totals.txt": (10, 45),
                 "space_team_total.txt": (12, 79)}


def check_sheet_exports(page, work, failures):
    """A league of spreadsheet exports: a team whose goals its sheet sums otherwise shows both,
    in the sums, the league table and its CSV, and its findings open with both sums; "Save the
    mended league" gives a zip whose teams.dir names a file listed without its extension in
    full, and in which the native program sums every statistic as the sheets mean it."""
    d = page.driver

    def problem(text):
        failures.append(f"sheet exports: {text}")

    sheets = os.path.join(os.path.dirname(FIXTURES), "sheets")
    files = {name: open(os.path.join(sheets, name), "rb").read() for name in SHEET_EXPORTS}
    # The last name is listed without its extension, which the run stops at.
    names = list(SHEET_EXPORTS)
    files["teams.dir"] = " ".join(names[:-1] + [names[-1].rsplit(".", 1)[0]]).encode()
    page.run(make_folder(os.path.join(work, "sheet-exports"), files), "18")
    wait_until(page, "return document.body.dataset.checked")
    # The run's date and time stand with its results.
    if not re.fullmatch(r"Summed on \w+ \d+, \d{4} at \d+:\d\d [AP]M\.", page.text("ran-at")):
        problem(f"the results' date says {page.text('ran-at')!r}")
    sums = {row[0].split(" finding")[-1]: row for row in page.rows("sums")}
    rows = d.execute_script("return [...document.querySelectorAll('#sums tbody tr')].map((r) => ["
                            "r.querySelector('button').textContent, r.cells[1].textContent])")
    for name, value in rows:
        goals = SHEET_EXPORTS[name][1]
        shown_sum = value.split(" ")[0]
        if (f"{goals} in the sheet" in value) != (shown_sum != str(goals)):
            problem(f"{name}'s sum shows {value!r}, its sheet's goals being {goals}")
    if len(rows) != len(names) - 1:
        problem(f"the sums hold {len(rows)} teams: {sums}")
    heads = d.execute_script("return [...document.querySelectorAll('#findings li.sheet-sum')]"
                             ".map((li) => li.textContent)")
    for name, (_, goals) in list(SHEET_EXPORTS.items())[:-1]:
        if not any(words(h).startswith(f"{name}: the sheet's Goals add up to {goals:,}; the "
                                       "program reads ") for h in heads if name in h) and \
                any(name == n and v.split(" ")[0] != str(goals) for n, v in rows):
            problem(f"no words open {name}'s findings with its sheet's sum: {heads}")
    d.execute_script("document.querySelector('#findings li.sheet-sum')?.scrollIntoView()")
    d.save_screenshot(os.path.join(os.path.dirname(PAGE), "quorvel-sheet.png"))
    d.execute_script("document.getElementById('result').scrollIntoView()")
    d.save_screenshot(os.path.join(os.path.dirname(PAGE), "quorvel-sheet-sums.png"))
    # The run stopped at the last name, so the CSV is of the teams before it.
    table = list(csv.reader(io.StringIO(
        page.save("save-csv", csv_name("league", partial=True)).decode("utf-8-sig"))))
    header = table[0]
    sheet_sums = {}
    for row in table[1:]:
        apart = dict(item.rsplit(" ", 1) for item in row[-1].split("; ") if item)
        sheet_sums[row[0]] = [int(apart.get(h, row[k])) for k, h in enumerate(header[1:26], 1)]
    for name, (players, goals) in list(SHEET_EXPORTS.items())[:-1]:
        if name in sheet_sums and (sheet_sums[name][0], sheet_sums[name][17]) != (players, goals):
            problem(f"the CSV's sheet sums of {name}: {sheet_sums[name][:1]} players, "
                    f"{sheet_sums[name][17]} goals")
    # A roster mended alone, from the button under its sheet's sum: comma_typo.csv first, as its
    # sum differs most, saved under its own name and read by the native program as its sheet.
    for old in os.listdir(page.downloads):
        os.remove(os.path.join(page.downloads, old))
    d.execute_cdp_cmd("Browser.setDownloadBehavior",
                      {"behavior": "allow", "downloadPath": page.downloads})
    d.execute_script("document.querySelector('#findings button.mend-roster').click()")
    one = os.path.join(page.downloads, "comma_typo.csv")
    deadline = time.time() + 20
    while not os.path.exists(one) or any(n.endswith(".crdownload") for n in os.listdir(page.downloads)):
        if time.time() > deadline:
            problem("the mended roster was not saved")
            break
        time.sleep(0.05)
    if os.path.exists(one):
        alone = os.path.join(work, "sheet-one")
        os.makedirs(alone)
        shutil.copy(one, alone)
        with open(os.path.join(alone, "teams.dir"), "wb") as f:
            f.write(b"comma_typo.csv")
        status, _, out = native_run(alone, b"18\n")
        if status != 0 or (out or b"").split() != [b"comma_typo.csv", b"91"]:
            problem(f"the mended comma_typo.csv sums its goals as {out!r}, status {status}")
    # The mended league, unzipped, read by the native program.
    mended = zipfile.ZipFile(io.BytesIO(page.save("save-mended", "mended-league.zip")))
    folder = os.path.join(work, "sheet-exports-mended")
    os.makedirs(folder)
    mended.extractall(folder)
    listed = open(os.path.join(folder, "teams.dir"), "rb").read().split()
    if listed != [name.encode() for name in names]:
        problem(f"the mended teams.dir lists {listed}")
    # Notepad's teams.dir.txt, with no teams.dir: the mended league's list is named teams.dir.
    notepad = {name: files[name] for name in names[:2]}
    notepad["teams.dir.txt"] = " ".join(names[:2]).encode()
    d.get(page.url)
    wait_until(page, "return document.getElementById('statistic').options.length === 25")
    d.find_element(By.ID, "folder").send_keys(make_folder(os.path.join(work, "sheet-notepad"), notepad))
    wait_until(page, "return document.getElementById('save-mended-list')")
    zipped = zipfile.ZipFile(io.BytesIO(page.save("save-mended-list", "mended-league.zip")))
    if sorted(zipped.namelist()) != sorted(["teams.dir"] + names[:2]) or \
            zipped.read("teams.dir") != notepad["teams.dir.txt"]:
        problem(f"the mended league of a teams.dir.txt holds {zipped.namelist()}")
    for k in range(1, 26):
        status, _, out = native_run(folder, f"{k}\n".encode())
        got = dict(line.rsplit(maxsplit=1) for line in (out or b"").decode().splitlines() if line)
        for name in names:
            want = sheet_sums.get(name, [None] * 25)[k - 1]
            if k == 1:
                want = SHEET_EXPORTS[name][0]
            if k == 18:
                want = SHEET_EXPORTS[name][1]
            if status != 0 or (want is not None and got.get(name) != str(want)):
                problem(f"the mended league sums statistic {k} of {name} as {got.get(name)}, "
                        f"its sheet as {want} (status {status})")
                break


def check_exports(page, work, failures):
    """What real exports do, said where it matters: the findings of every kind, in two lists
    whose counts add up, each reachable and saved; the mark of a column past the 31st; names
    that hold direction marks kept in their place; a name split at its space, a name of 100 KiB,
    a leading U+FEFF and a ";" in the CSV; no leader among equal sums; no real sum; a failed
    run's table and CSV; the statistic during a run; the tables' row counts for screen readers;
    and a phone's window."""
    d = page.driver

    def problem(text):
        failures.append(f"exports: {text}")

    def js(script, *args):
        return d.execute_script(script, *args)

    def checked():
        while js("return document.body.dataset.checked") != "yes":
            time.sleep(0.05)

    a, b = fixture("a.txt"), fixture("b.txt")
    kinds = make_folder(os.path.join(work, "exports", "kinds"), kinds_league())
    page.run(kinds, "25")
    checked()
    lists = js("return [...document.querySelectorAll('#findings h3')].map((h) => [h.textContent,"
               " [...h.nextElementSibling.children].filter((li) => !li.matches('.sheet-sum'))"
               ".map((li) => li.textContent)])")
    found = {title: items for title, items in lists}
    wrong = [words(i) for i in found.get("What may make the sums wrong", [])]
    ignored = [words(i) for i in found.get("Columns the program does not read", [])]
    for start in ("nosep.txt, line 2: the sheet's first player stands on line 2, which the "
                  "program skips as the separator line",
                  "wide.txt, line 1: Sus stands past the 31st column",
                  "sheet.txt, line 1: the sheet's cells are separated by commas",
                  "empty.txt, line 1: the file is empty",
                  "header.txt, line 1: no player is read from this roster",
                  "mac.txt, line 1: the lines end in CR alone"):
        if not any(item.startswith(start) for item in wrong):
            problem(f"no finding {start!r} in {wrong}")
    for start in ("extra.txt, line 1: the program reads no column named Fitness",
                  f"{ATLETICO}, line 1: the program reads no column named {'x' * 39};",
                  "r\u202eevil.txt, line 1: the program reads no column named G\u2067ls;"):
        if not any(item.startswith(words(start)) for item in ignored):
            problem(f"no finding {start!r} in {ignored}")
    if [i for i in wrong + ignored if i.startswith(("whole.txt", "a.txt"))] or \
            len([i for i in wrong if i.startswith("sheet.txt")]) != 2:
        problem(f"findings where there should be none: {wrong + ignored}")
    said = "6 rosters have rows or columns that may make their sums wrong, and 3 other rosters " \
           "only columns that the program does not read."
    if said not in page.text("notices"):
        problem(f"the notice says {page.text('notices')!r}")
    for item in found.get("Columns the program does not read", []):
        if "evil" in item and (open_marks(item[:item.index(", line")]) or open_marks(item)):
            problem(f"a finding's marks reach past its names: {item!r}")
    d.find_element(By.CSS_SELECTOR, "#notices a[href='#findings']").click()
    if js("return document.activeElement.textContent") != "What may make the sums wrong":
        problem("\"See the findings\" leaves focus on "
                f"{js('return document.activeElement.outerHTML.slice(0, 80)')}")
    d.save_screenshot(os.path.join(os.path.dirname(PAGE), "quorvel-findings.png"))
    heading, *saved = page.save("save-findings", "quorvel-findings.txt").decode("utf-8").splitlines()
    if len(saved) != len(wrong) + len(ignored) or not saved[0].startswith("nosep.txt, line 2: "):
        problem(f"the saved findings are {saved[:3]}")
    if not re.fullmatch(r"quorvel findings: kinds, Fit and Eligible players, summed on \w+ \d+, \d{4} at \d+:\d\d [AP]M\.",
                        heading):
        problem(f"the saved findings' heading is {heading!r}")
    # Each team whose findings may make its sum wrong carries their count, linked to the first
    # of them; one with no player read, or its values joined by commas, says so in its mark.
    sums = js("return [...document.querySelectorAll('#sums tbody tr')].map((r) => ["
              "r.querySelector('button').textContent, r.querySelector('a.flag')?.textContent ?? '',"
              " r.querySelector('a.flag')?.getAttribute('href') ?? '', r.cells[2].textContent,"
              " r.cells[3].textContent])")
    marks = {name: (flag, rank, mark) for name, flag, _, rank, mark in sums}
    expected = {"wide.txt": "the Sus column is past the 31 that the program reads",
                "sheet.txt": "values separated by commas", "empty.txt": "no player read",
                "header.txt": "no player read", "mac.txt": "no player read"}
    for name, (flag, rank, mark) in marks.items():
        flagged = name in expected or name == "nosep.txt"
        if (flag != "") == flagged and words(mark) == expected.get(name, mark) and \
                (rank == "–") == (mark in expected.values() and name != "wide.txt" or name == "wide.txt"):
            continue
        problem(f"the sums' marks: {name}: {flag!r}, rank {rank!r}, {mark!r}")
    for name, flag, href, *_ in sums:
        if flag and not js("return Boolean(document.querySelector(`#findings ${arguments[0]}`))", href):
            problem(f"the findings link of {name} leads nowhere: {href!r}")
    page.run(make_folder(os.path.join(work, "exports", "example"), example_files()), "18")
    checked()
    if js("return document.querySelectorAll('#notices .notice').length"):
        problem(f"the example league warns: {page.text('notices')!r}")

    # Names at pick time and in a failure: split at a space, holding direction marks, 100 KiB.
    long_name = "n" * 102400
    folder = make_folder(os.path.join(work, "exports", "names"), {
        "teams.dir": "a.txt r\u202egone\u2067.txt Real Madrid.txt b.txt".encode(),
        "a.txt": a, "b.txt": b, "Real Madrid.txt": a})
    page.run(folder, "18")
    check = page.raw_text("check")
    if "teams.dir separates names by white space, so Real Madrid.txt is read as two names, Real " \
            "and Madrid.txt: rename the file Real Madrid.txt without spaces, and list it so in " \
            "teams.dir." not in words(check) or \
            open_marks(check[:check.index(", ", check.index("gone"))]) or open_marks(check):
        problem(f"names at pick time: the check says {check!r}")
    for box in ("notices", "said"):
        text = page.raw_text(box)
        if words("could not open r\u202egone\u2067.txt") not in words(text) or \
                open_marks(text[:text.index(": no picked file")]) or open_marks(text):
            problem(f"a failure at a name with direction marks: {box} says {text!r}")
    folder = make_folder(os.path.join(work, "exports", "long"), {
        "teams.dir": f"a.txt {long_name}".encode(), "a.txt": a})
    page.run(folder, "18")
    for box in ("check", "notices"):
        text = page.text(box)
        if "(102,400 bytes)" not in text or len(text) > 1500:
            problem(f"a name of 100 KiB: {box} says {text[:300]!r}… ({len(text)} characters)")

    # A leading U+FEFF kept, a ";" quoted, equal sums with no leader.
    folder = make_folder(os.path.join(work, "exports", "csv"), {
        "teams.dir": "a.txt \ufeffb.txt x;=1+2.txt".encode(), "a.txt": a, "\ufeffb.txt": b,
        "x;=1+2.txt": a})
    page.run(folder, "18")
    if [row[0] for row in page.rows("sums")] != ["a.txt", "\ufeffb.txt", "x;=1+2.txt"]:
        problem(f"names in the sums: {page.rows('sums')}")
    saved = page.save("save-csv", csv_name("league"))
    if b'\r\n"x;=1+2.txt",' not in saved or b"\r\n\xef\xbb\xbfb.txt," not in saved:
        problem(f"the CSV holds {saved[-200:]!r}")
    page.run(make_folder(os.path.join(work, "exports", "equal"),
                         {"teams.dir": b"a.txt a.txt", "a.txt": a}), "18")
    if [row[2] for row in page.rows("sums")] != ["1", "1"] or \
            js("return document.querySelectorAll('#sums tr.leader').length"):
        problem(f"equal sums: {page.rows('sums')}")
    page.run(make_folder(os.path.join(work, "exports", "unreal"),
                         {"teams.dir": b"nogls.txt", "nogls.txt": fixture("nogls.txt")}), "18")
    if "No sum of Goals is real" not in page.text("notices") or \
            page.text("sums-caption") != "Goals of each team":
        problem(f"no real sum: {page.text('notices')!r}, {page.text('sums-caption')!r}")
    page.run(make_folder(os.path.join(work, "exports", "partial"),
                         {"teams.dir": b"a.txt gone.txt", "a.txt": a}), "18")
    if page.text("league-caption") != "The 1 team summed before the run stopped, against every " \
            "statistic":
        problem(f"a failed run's table: {page.text('league-caption')!r}")
    page.save("save-csv", csv_name("league", partial=True))

    # 5,000 findings, 20 a roster, all saved, and those not listed counted by roster.
    first = a.split(b"\n")[2]
    many = {f"m{i:03d}.txt": b"\n".join(a.split(b"\n")[:2] + [
        first.replace(b"Ann_Vesk", b"P%d" % k).replace(b"   0  4   0", b" %dx  4   0" % k)
        for k in range(20)]) for i in range(250)}
    many["teams.dir"] = " ".join(sorted(many)).encode()
    page.run(make_folder(os.path.join(work, "exports", "many"), many), "18")
    checked()
    saved = page.save("save-findings", "quorvel-findings.txt").decode("utf-8").splitlines()[1:]
    listed = page.text("findings")
    if "And 4,000 more findings in 200 more rosters, which the saved findings hold." not in listed \
            or "m049.txt: and 10 more in this roster" not in listed or len(saved) != 5000 or \
            "m050.txt" in listed:
        problem(f"5,000 findings: {len(saved)} saved, the list says {listed[-300:]!r}")

    # The statistic stays during a run, whose sums come under its name.
    page.run(make_folder(os.path.join(work, "exports", "during"), rosters(200)), "18")
    load(page)
    pick_folder(page, os.path.join(work, "exports", "during"))
    # Asked in the same task as the click, so that a quick run cannot end before the question.
    if not js("const s = document.getElementById('statistic'); s.value = '19';"
              "document.getElementById('run').click(); return s.disabled"):
        problem("the statistic can be changed during a run")
    wait_for_status(page)
    if js("return document.getElementById('statistic').disabled") or \
            page.header("sums")[1] != "Assists":
        problem(f"after the run: {page.header('sums')}")

    # Screen readers learn every row's place in the tables, though only those in view are drawn.
    for table, view in (("sums", "sums-view"), ("league-table", "league-view")):
        js("const v = document.getElementById(arguments[0]); v.scrollTop = v.scrollHeight;", view)
        time.sleep(0.3)
        # The rows in view are drawn in the next frame, which a busy machine may delay.
        drawn = "return document.getElementById(arguments[0]).tBodies[0].rows.length"
        deadline = time.time() + 10
        while not js(drawn, table) and time.time() < deadline:
            time.sleep(0.05)
        if not js(drawn, table):
            rowcount = js("return document.getElementById(arguments[0]).getAttribute("
                          "'aria-rowcount')", table)
            problem(f"{table}: no row drawn after a scroll to its end, the status "
                    f"{js('return document.body.dataset.status')!r}, rows counted {rowcount}")
            continue
        counts = js("const t = document.getElementById(arguments[0]); return [t.getAttribute("
                    "'aria-rowcount'), [...t.tBodies[0].rows].at(-1).getAttribute('aria-rowindex'),"
                    " t.tBodies[0].rows[0].getAttribute('aria-rowindex')]", table)
        if counts[:2] != ["201", "201"] or int(counts[2]) <= 2:
            problem(f"{table}: rows counted {counts}")

    # A phone: nothing wider than the screen, the sums whole.
    d.set_window_size(390, 844)
    try:
        for name, folder in (("kinds", kinds), ("example", os.path.join(work, "exports", "example"))):
            page.run(folder, "18")
            checked()
            widths = js("const v = document.getElementById('sums-view'); const e = "
                        "document.documentElement; return [e.scrollWidth, e.clientWidth, "
                        "v.scrollWidth, v.clientWidth]")
            if widths[0] > widths[1] or widths[2] > widths[3]:
                problem(f"390 px, {name}: widths {widths}")
        d.save_screenshot(os.path.join(os.path.dirname(PAGE), "quorvel-phone.png"))
    finally:
        d.set_window_size(1200, 1800)


def player_row(template, name, nat=b"eng", goals=None):
    """A player's row of the fixtures' a.txt, under another name and nationality, and goals."""
    tokens = template.split()
    tokens[0], tokens[2] = name, nat
    if goals is not None:
        tokens[21] = b"%d" % goals
    return b" ".join(tokens)


def check_what_is_said(page, work, failures):
    """What the page says of what spreadsheets add to a roster, and of the players: a totals row
    found, and marked in the players and the team's rows, its team marked though it leads; a
    title line; a header joined by ";" read as the reader reads it; the live region's count of
    findings; a mark read by a tap; players in the locale's order, found by each word with no
    accent, and joined across teams against this test's own reading of the files; and a phone
    that shows every first value."""
    d = page.driver

    def problem(text):
        failures.append(f"what is said: {text}")

    def js(script, *args):
        return d.execute_script(script, *args)

    def checked():
        wait_until(page, "return document.body.dataset.checked === 'yes'")

    def ordered(act):
        count = js("return document.body.dataset.ordered ?? ''")
        act()
        wait_until(page, f"return (document.body.dataset.ordered ?? '') !== {json.dumps(count)}")

    def filter_by(text):
        ordered(lambda: js("const f = document.getElementById('players-filter'); f.value = "
                           "arguments[0]; f.dispatchEvent(new Event('input'));", text))

    def open_rows(team):
        d.find_element(By.CSS_SELECTOR, f"#sums button.team-rows[data-team='{team}']").click()
        wait_until(page, "return document.querySelector('div.team-rows table')")
        return js("return [...document.querySelectorAll('div.team-rows tr')].slice(1)"
                  ".map((r) => [...r.cells].map((c) => c.textContent))")

    a = fixture("a.txt")
    lines = [line for line in a.split(b"\n") if line.strip()]
    header, rows = lines[0], lines[2:]
    columns = [[int(t) for t in row.split()[3:]] for row in rows]
    total = b"TOTAL 25 ALL " + b" ".join(b"%d" % sum(c) for c in zip(*columns))
    semi = header.replace(b"Name      Age", b"Name;Age", 1)
    files = {
        "teams.dir": b"a.txt totals.txt title.txt semi.txt",
        "a.txt": a,
        "totals.txt": b"\n".join(lines + [total]) + b"\n",
        "title.txt": b"Ash Rovers - season 2024/25\n" + a,
        "semi.txt": a.replace(header, semi, 1),
    }
    page.run(make_folder(os.path.join(work, "said", "exports"), files), "18")
    wait_players(page)
    checked()
    items = js("return [...document.querySelectorAll('#findings li:not(.sheet-sum)')]"
               ".map((li) => li.textContent)")
    totals_line = len(lines) + 1
    want = [f"totals.txt, line {totals_line}: the sheet's totals row, which the program counts "
            "as a player: delete the row",
            "title.txt, line 1: the sheet's headings are on line 2, and the program takes line 1 "
            "as the header, so it reads no column as the sheet has it: delete the rows above the "
            "headings",
            "semi.txt, line 1: the header joins names by semicolons in Name;Age, which the program "
            "reads as one name each and so as no column"]
    for start in want:
        if not any(words(item).startswith(start) for item in items):
            problem(f"no finding {start!r} in {[words(i) for i in items]}")
    if any("title.txt" in item and ("dashes" in item or "reads no column named" in item)
           for item in items):
        problem(f"a title line also gets the separator's or the ignored columns' words: {items}")
    said = page.text("said")
    if not said.endswith(f" {len(items)} findings in 3 rosters."):
        problem(f"the live region says {said!r}")
    sums = js("return [...document.querySelectorAll('#sums tbody tr')].map((r) => ["
              "r.querySelector('button').textContent, r.querySelector('a.flag')?.textContent ?? '',"
              " r.cells[2].textContent])")
    # The shifted values of the ";" header make it lead, with its finding.
    if ["totals.txt", "1 finding", "2"] not in sums or ["semi.txt", "1 finding", "1 (leader)"] \
            not in sums:
        problem(f"the sums' marks: {sums}")
    js("document.getElementById('findings').scrollIntoView()")
    d.save_screenshot(os.path.join(os.path.dirname(PAGE), "quorvel-totals.png"))
    js("document.getElementById('result').scrollIntoView()")
    d.save_screenshot(os.path.join(os.path.dirname(PAGE), "quorvel-marks.png"))
    filter_by("totals.txt")
    marked = [row[1] for row in page.rows("players") if "(a totals row)" in row[1]]
    if marked != ["TOTAL (a totals row)"]:
        problem(f"the totals row among the players: {page.rows('players')}")
    shown_rows = open_rows(1)
    if not any(row[1:3] == ["a player, though it looks like the totals row", "TOTAL"]
               for row in shown_rows if row[0] == str(totals_line)):
        problem(f"the totals row in the team's rows: {shown_rows[-4:]}")
    shown_rows = open_rows(3)
    head = words(shown_rows[0][1])
    if "Name;Age (not read), Nat, St" not in head or \
            words(shown_rows[-1][1]) != "Total of 3 players: the team's sum in the sums table":
        problem(f"the ';' header's rows: {head!r}, {shown_rows[-1]}")

    # Names in the locale's order, the filter without accents or letter case, each word in the
    # team or the name; one row per player across teams.
    people = {
        "teams.dir": b"oak.txt elm.txt",
        "oak.txt": b"\n".join(lines[:2] + [
            player_row(rows[0], "Zed".encode(), goals=1), player_row(rows[0], "\u00d3scar".encode(), goals=2),
            player_row(rows[0], "M\u00fcller".encode(), b"ger", 3), player_row(rows[0], b"Bo", goals=4)]) + b"\n",
        "elm.txt": b"\n".join(lines[:2] + [
            player_row(rows[0], "\u00c1lvarez".encode(), b"esp", 5),
            player_row(rows[0], "M\u00fcller".encode(), b"ger", 6),
            player_row(rows[0], "M\u00fcller".encode(), b"aut", 7)]) + b"\n",
    }
    page.run(make_folder(os.path.join(work, "said", "people"), people), "18")
    wait_players(page)
    ordered(lambda: d.find_element(By.CSS_SELECTOR, "#players thead th:nth-child(2) button").click())
    names = [row[1] for row in page.rows("players")]
    if names != ["\u00c1lvarez", "Bo", "M\u00fcller", "M\u00fcller", "M\u00fcller", "\u00d3scar", "Zed"]:
        problem(f"players by name: {names}")
    for text, want in (("ALVAREZ", [["\u00c1lvarez", "elm.txt"]]),
                       ("oak muller", [["M\u00fcller", "oak.txt"]]),
                       ("m\u00dcller elm", [["M\u00fcller", "elm.txt"], ["M\u00fcller", "elm.txt"]])):
        filter_by(text)
        got = [[row[1], row[3]] for row in page.rows("players")]
        if got != want:
            problem(f"the filter {text!r} shows {got}")
    filter_by("zzz")
    if page.rows("players") or page.text("players-sum") != "No player matches.":
        problem(f"a filter that matches nobody says {page.text('players-sum')!r}")
    filter_by("")
    if page.text("players-sum") != "The 7 players shown: Goals 28 in all.":
        problem(f"the players' total says {page.text('players-sum')!r}")
    # This test's own joining of the files' players by name and nationality.
    joined = {}
    for team in people["teams.dir"].split():
        for _, name, nat, goals in roster_players(people[team.decode()]):
            entry = joined.setdefault((name, nat), [[], 0])
            if team.decode() not in entry[0]:
                entry[0].append(team.decode())
            entry[1] += goals
    want = sorted([name, nat, ", ".join(teams), str(goals)] for (name, nat), (teams, goals)
                  in joined.items())
    ordered(lambda: d.find_element(By.ID, "players-joined").click())
    got = sorted(row[1:] for row in page.rows("players"))
    if got != want or page.text("players-count") != "6 players.":
        problem(f"one row per player: {got}, {page.text('players-count')!r}, not {want}")
    saved = sorted(row[1:4] + row[5:6] for row in players_csv(page)[1:])
    if saved != want:
        problem(f"the joined players' CSV holds {saved}")
    # A player of three teams of long names: the list wraps whole in its row at a laptop's
    # width, and the CSV gives each team's line.
    clubs = [f"{name}.txt" for name in ("Saint-Aubin-de-Baubigné_FC", "Kirkcudbright_Amateurs_AFC",
                                        "Llanfair_Caereinion_Town")]
    ann = player_row(rows[0], b"Ann", goals=2)
    long_names = {"teams.dir": "\n".join(clubs).encode()}
    for k, club in enumerate(clubs):
        long_names[club] = b"\n".join(lines[:2] + [player_row(rows[0], b"Bo")] * k + [ann]) + b"\n"
    d.set_window_size(1366, 900)
    try:
        page.run(make_folder(os.path.join(work, "said", "clubs"), long_names), "18")
        wait_players(page)
        ordered(lambda: d.find_element(By.ID, "players-joined").click())
        shown_list = js("const td = [...document.querySelectorAll('#players tbody tr')].find((r) => "
                        "r.cells[1].textContent === 'Ann').cells[3]; const div = td.firstChild;"
                        "const range = document.createRange(); range.selectNodeContents(div);"
                        "return [div.textContent, div.scrollHeight - div.clientHeight, "
                        "new Set([...range.getClientRects()].map((r) => r.top)).size, "
                        "td.getBoundingClientRect().right <= document.getElementById('players-view')"
                        ".getBoundingClientRect().right]")
        if shown_list != [", ".join(clubs), 0, 2, True]:
            problem(f"a joined row's list of long team names shows as {shown_list}")
        lines_saved = [row[4] for row in players_csv(page)[1:] if row[1] == "Ann"]
        if lines_saved != ["; ".join(f"{club} {3 + k}" for k, club in enumerate(clubs))]:
            problem(f"the joined CSV gives Ann's lines as {lines_saved}")
    finally:
        d.set_window_size(1200, 1800)

    # A phone: the first value of the players and of a team's rows in view, a mark by a tap.
    d.set_window_size(390, 844)
    try:
        page.run(make_folder(os.path.join(work, "said", "phone"), {
            "teams.dir": b"a.txt nogls.txt", "a.txt": a, "nogls.txt": fixture("nogls.txt")}), "18")
        wait_players(page)
        edges = js("const v = document.getElementById('players-view').getBoundingClientRect();"
                   "const c = document.querySelector('#players tbody tr').cells[4]"
                   ".getBoundingClientRect(); return [c.right, v.right]")
        if edges[0] > edges[1]:
            problem(f"390 px: the players' first value ends at {edges[0]}, the view at {edges[1]}")
        js("document.getElementById('players-section').scrollIntoView()")
        d.save_screenshot(os.path.join(os.path.dirname(PAGE), "quorvel-phone-players.png"))
        open_rows(0)
        edges = js("const p = document.querySelector('div.team-rows');"
                   "const row = [...p.querySelectorAll('tbody tr')].find((r) => "
                   "r.cells[1].textContent === 'a player'); const range = document.createRange();"
                   "range.selectNodeContents(row.cells[1]); return [row.cells[4]"
                   ".getBoundingClientRect().right, p.getBoundingClientRect().right, "
                   "p.scrollWidth - p.clientWidth, range.getClientRects().length]")
        if edges[0] > edges[1] or edges[2] > 0 or edges[3] != 1:
            problem(f"390 px: a team's rows: value's edge, panel's edge, sideways scroll, lines "
                    f"of 'a player': {edges}")
        d.find_element(By.CSS_SELECTOR, "#sums td.lacked").click()
        if not js("return !document.getElementById('tip').hidden") or \
                page.text("tip") != "no Gls column in this roster. what it means":
            problem(f"a tapped mark shows {page.text('tip')!r}")
    finally:
        d.set_window_size(1200, 1800)


def pdf_pages(pdf, work, name):
    """The text of each page of a PDF, laid out as printed, and whether each is landscape."""
    path = os.path.join(work, f"{name}.pdf")
    with open(path, "wb") as f:
        f.write(pdf)
    text = subprocess.run(["pdftotext", "-layout", path, "-"], check=True, capture_output=True,
                          text=True).stdout
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "9999", path], check=True,
                          capture_output=True, text=True).stdout
    sizes = re.findall(r"^Page +\d+ size: +([\d.]+) x ([\d.]+)", info, re.M)
    return text.split("\f")[:len(sizes)], [float(w) > float(h) for w, h in sizes]


# The count of teams past which the page draws its print only when asked for, as the page sets it.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "print.mjs")) as f:
    PRINT_KEPT = int(re.search(r"PRINT_KEPT = (\d+);", f.read()).group(1))

CONTROLS = ("Print the results", "Add it up", "Save as CSV", "Save quorvel.txt", "Pick the folder",
            "Team or player", "Save the findings", "List order", "One row per player",
            "Save the mended")


def totals_roster():
    """The fixtures' a.txt with a spreadsheet's totals row under its players."""
    lines = [line for line in fixture("a.txt").split(b"\n") if line.strip()]
    columns = [[int(t) for t in row.split()[3:]] for row in lines[2:]]
    return b"\n".join(lines + [b"TOTAL 25 ALL " + b" ".join(b"%d" % sum(c) for c in zip(*columns))]) + b"\n"


def print_league(count):
    """count rosters as rosters() makes them, some with defaulted columns, where the first few
    are a totals row's, one with no player and one with no separator line."""
    files = rosters(count)
    a = fixture("a.txt")
    header = a.split(b"\n", 1)[0]
    files["r00000.txt"] = totals_roster()
    files["r00001.txt"] = header + b"\n----\n"
    files["r00003.txt"] = header + b"\n" + b"\n".join(a.split(b"\n")[2:])
    return files


def printed_pdf(page, work, name):
    """The page printed to PDF as the browser's own Print prints it: its pages' text, and which
    are landscape."""
    pdf = base64.b64decode(page.driver.execute_cdp_cmd("Page.printToPDF",
                                                       {"preferCSSPageSize": True})["data"])
    return pdf_pages(pdf, work, name)


def check_print(page, work, failures):
    """The results on paper, printed to PDF by Chromium as its own Print does, with no press of
    "Print the results" on 60 teams and past the count of teams whose print is kept drawn, and
    by the button on 1,000: every team's name and sum, every league table cell of a sampled team
    on its page, the marks' words, the table's heading on each of its pages, the players and the
    findings, and no control's words; the first two pages of the 60 teams saved as images."""
    d = page.driver

    def problem(text):
        failures.append(f"print: {text}")

    for count, how in ((60, "keys"), (1000, "button"), (PRINT_KEPT + 1, "keys")):
        where = f"{count} teams, {how}"
        files = print_league(count)
        folder = make_folder(os.path.join(work, "print", str(count)), files)
        page.run(folder, "18")
        wait_players(page)
        wait_until(page, "return document.body.dataset.checked === 'yes'")
        if how == "button":
            # The dialog of a headless browser is none; the PDF is printed here, as print media.
            d.execute_script("window.print = () => { document.body.dataset.printCalled = 'yes'; }")
            d.find_element(By.ID, "print").click()
            wait_until(page, "return document.body.dataset.printed === 'ready' && "
                             "document.body.dataset.printCalled === 'yes'", 60)
        pages, wide = printed_pdf(page, work, f"print-{count}")
        text = "\n".join(pages)
        native = make_folder(os.path.join(work, "print", f"{count}-native"), files)
        _, _, sums = native_run(native, b"18\n")
        teams = team_lines(sums)
        missing = [team for team, value in teams if not re.search(
            rf"^ *{re.escape(team)}( \([^)]*\))? +{re.escape(value)}( ?\u2020)? ", text, re.M)]
        if missing:
            problem(f"{where}: no sum printed of {missing[:5]}")
        league = [k for k, landscape in enumerate(wide) if landscape]
        if not league or any("Team" not in pages[k] for k in league):
            problem(f"{where}: the league table's pages {league} lack their heading")
        # A team from the middle, with its 25 sums on its lines of the two parts; one that lacks
        # a column, with its marks.
        team = teams[len(teams) // 2 // 3 * 3][0]
        cells = []
        for k in range(1, 26):
            status, _, sums = native_run(native, f"{k}\n".encode())
            cells.append(dict(team_lines(sums))[team])
        printed = [[cell for cell in line.replace("\u2020", " ").split()] for k in league
                   for line in pages[k].split("\n") if line.split()[:1] == [team]]
        if [cells[:13], cells[13:]] != [row[1:] for row in printed]:
            problem(f"{where}: {team}'s league table lines are {printed}, not {cells}")
        marked = [line for k in league for line in pages[k].split("\n")
                  if line.split()[:1] == ["r00002.txt"]]
        if len(marked) != 2 or "\u2020" not in "".join(marked):
            problem(f"{where}: r00002.txt's league table lines are {marked}")
        said = [label for label in CONTROLS if label in text]
        if said:
            problem(f"{where}: the print holds the controls {said}")
        for heading in ("The sums", "The league table", "The leading players", "The findings"):
            if heading not in text:
                problem(f"{where}: no {heading!r} in the print")
        if f"The first 100 of " not in text:
            problem(f"{where}: the players' part says {text[text.find('The leading'):][:200]!r}")
        flat = re.sub(r"\s+", " ", text)
        for words in ("r00000.txt (1 finding)", "r00001.txt (1 finding, no player read)",
                      "\u2020 r00002.txt: no KAb, TAb, PAb, SAb, Gls, Mom, Min or Con column",
                      "TOTAL (a totals row)", "no Gls column in this roster",
                      "r00003.txt line 2: the sheet's first player stands on line 2") + (
                          ("\u2020 r00002.txt: no Gls column in this roster.",) if count == 60 else ()):
            if words not in flat:
                problem(f"{where}: no {words!r} in the print")
        if count == 60:
            subprocess.run(["pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "2",
                            os.path.join(work, "print-60.pdf"),
                            os.path.join(os.path.dirname(PAGE), "quorvel-print")], check=True)
        elif count > PRINT_KEPT:
            # A big league's print is not kept once printed.
            if d.execute_script("return document.getElementById('print-out').childElementCount"):
                problem(f"{where}: the print is kept after it was printed")


# The boxes of the page's controls as they show: each clipped by the views it scrolls in, with
# its element's kind, id or class and text, and whether it is a link inside a sentence, which
# the target size rule leaves alone; hidden ones and the file inputs inside their labels left out.
CONTROL_BOXES = """
const clipped = (node) => {
  let box = node.getBoundingClientRect();
  box = { left: box.left, top: box.top, right: box.right, bottom: box.bottom };
  for (let up = node.parentElement; up; up = up.parentElement) {
    if (getComputedStyle(up).overflow === 'visible') continue;
    const view = up.getBoundingClientRect();
    box = { left: Math.max(box.left, view.left), top: Math.max(box.top, view.top),
            right: Math.min(box.right, view.right), bottom: Math.min(box.bottom, view.bottom) };
  }
  return box;
};
return [...document.querySelectorAll('button, a[href], input, select, summary, label.button')]
  .filter((node) => node.getClientRects().length > 0 && !node.closest('label.button input, .hidden-text')
    && !(node.tagName === 'INPUT' && node.closest('label.button')))
  .map((node) => [`${node.tagName.toLowerCase()}#${node.id}.${node.className} ${node.textContent.slice(0, 30)}`,
                  clipped(node), [node.getBoundingClientRect().width, node.getBoundingClientRect().height],
                  node.tagName === 'A' && !node.classList.contains('flag')])
  .filter(([, box]) => box.right - box.left > 0.5 && box.bottom - box.top > 0.5);
"""


def check_phone(page, work, failures):
    """A phone, 390 by 844 px, on a league with findings of every kind: no control drawn over
    another, every control a finger's width, axe's target size rule passed, every team's name
    shown beside its findings' count, each table's first value whole in view, and a tapped
    team's rows opened with their heading at the top; the sums saved as an image."""
    d = page.driver

    def problem(text):
        failures.append(f"phone: {text}")

    def js(script, *args):
        return d.execute_script(script, *args)

    d.set_window_size(390, 844)
    try:
        page.run(make_folder(os.path.join(work, "phone"), kinds_league()), "18")
        wait_players(page)
        wait_until(page, "return document.body.dataset.checked === 'yes'")
        for section in ("sums-view", "league-view", "players-view", "findings"):
            js("document.getElementById(arguments[0]).scrollIntoView({ block: 'start' })", section)
            if section == "sums-view":
                d.save_screenshot(os.path.join(os.path.dirname(PAGE), "quorvel-phone-sums.png"))
            boxes = js(CONTROL_BOXES)
            for k, (name, box, _, _) in enumerate(boxes):
                for other, with_box, _, _ in boxes[k + 1:]:
                    if min(box["right"], with_box["right"]) - max(box["left"], with_box["left"]) > 0.5 \
                            and min(box["bottom"], with_box["bottom"]) - max(box["top"], with_box["top"]) > 0.5:
                        problem(f"{section}: {name!r} is drawn over {other!r}")
            small = [(name, round(size[0]), round(size[1])) for name, _, size, inline in boxes
                     if not inline and min(size) < 23.5]
            if small:
                problem(f"{section}: controls under 24 by 24 px: {small[:5]}")
        # Each team's name stands whole or cut with an ellipsis, its count of findings beside it.
        for table in ("sums", "league-table"):
            js("document.getElementById(arguments[0]).scrollIntoView({ block: 'start' })", table)
            names = js("""return [...document.querySelectorAll(`#${arguments[0]} td.team`)].map((td) => {
                const button = td.querySelector('button'); const style = getComputedStyle(button);
                td.scrollIntoView({ block: 'nearest' });
                const box = button.getBoundingClientRect(); const link = td.querySelector('a.flag');
                const seen = document.elementFromPoint(box.left + 4, box.top + box.height / 2);
                return [button.textContent, button.scrollWidth <= button.clientWidth || style.textOverflow === 'ellipsis',
                        box.width, seen === button, link ? link.getBoundingClientRect().width : -1];
              })""", table)
            for name, whole, width, on_top, link in names:
                if not whole or width < 24 or not on_top or link == 0:
                    problem(f"{table}: {name!r} shows as (whole or cut, width, on top, link's width) "
                            f"{whole, width, on_top, link}")
            if {name for name, *_ in names} != set(kinds_league()) - {"teams.dir"}:
                problem(f"{table}: the names shown are {[name for name, *_ in names]}")
        for view, table in (("sums-view", "sums"), ("league-view", "league-table"), ("players-view", "players")):
            edges = js("const v = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "const c = document.querySelector(`#${arguments[1]} tbody td.n`)"
                       ".getBoundingClientRect(); return [c.left, c.right, v.left, v.right]", view, table)
            if edges[0] < edges[2] or edges[1] > edges[3]:
                problem(f"{table}: the first value spans {edges[:2]}, its view {edges[2:]}")
        violations = axe_violations(d, ["target-size"])
        for violation in violations:
            problem(f"axe: {violation}")
        # A tapped team's rows open with their heading at the top of the window.
        js("document.getElementById('sums-view').scrollIntoView({ block: 'end' })")
        d.find_element(By.CSS_SELECTOR, "#sums button.team-rows[data-team='2']").click()
        wait_until(page, "return document.querySelector('div.team-rows table')")
        top = js("return document.querySelector('div.team-rows h3').getBoundingClientRect().top")
        if not 0 <= top < 60:
            problem(f"a tapped team's rows have their heading at {top} px")
    finally:
        d.set_window_size(1200, 1800)


def check_help(page, work, failures):
    """The help, "What the page reads": each statistic's columns against the native program's
    sums of a roster whose columns each hold another bit, and its count of players; every
    finding's link to its entry in the help, which opens it."""
    d = page.driver

    def problem(text):
        failures.append(f"help: {text}")

    load(page)
    items = d.execute_script("return [...document.querySelectorAll('#guide li[id^=\"help-statistic-\"]')]"
                             ".map((li) => li.textContent)")
    if len(items) != 25:
        problem(f"{len(items)} statistics in the help")
        return
    keys = ["Age", "St", "Tk", "Ps", "Sh", "Ag", "KAb", "TAb", "PAb", "SAb", "Abl", "Gam", "Sub",
            "Min", "Mom", "Con", "Cls", "IBn", "Sav", "Ktk", "Kps", "Sht", "Gls", "Ass", "DP",
            "Mor", "Inj", "Sus", "Fit"]
    header = " ".join(["Name", "Nat"] + keys).encode()

    runs = []

    def sum_of(values, statistic):
        row = " ".join(["Ann", "eng"] + [str(values.get(key, 0)) for key in keys]).encode()
        runs.append(statistic)
        folder = make_folder(os.path.join(work, "help", str(len(runs))),
                             {"teams.dir": b"a.txt", "a.txt": header + b"\n---\n" + row + b"\n"})
        return int(team_lines(native_run(folder, f"{statistic}\n".encode())[2])[0][1])

    bits = {key: 1 << k for k, key in enumerate(keys)}
    for k, item in enumerate(items, start=1):
        said = re.findall(r"\b([A-Za-z]+) \(", item.split(": ", 1)[1])
        total = sum_of(bits, k)
        if k in (1, 25):
            # A count: each key that the help names, and only those, turns it to 0 where it is 1.
            read = [key for key in keys if sum_of({key: 1}, k) == 0]
            if read != said or sum_of({}, k) != 1 or ("number of players" not in item):
                problem(f"statistic {k}: the help says {item!r}; the program reads {read}")
        elif said != [key for key in keys if total & bits[key]]:
            problem(f"statistic {k}: the help says {item!r}; the program sums {total:#x}")
    folder = make_folder(os.path.join(work, "help", "kinds"), kinds_league())
    page.run(folder, "25")
    wait_until(page, "return document.body.dataset.checked === 'yes'")
    links = d.execute_script("return [...document.querySelectorAll('#findings li a.help')]"
                             ".map((a) => a.getAttribute('href'))")
    if not links or any(not d.execute_script("return Boolean(document.querySelector(arguments[0]))",
                                             href) for href in links):
        problem(f"the findings' links lead nowhere: {links}")
    if d.execute_script("return document.getElementById('guide').open"):
        problem("the help is open before it is asked for")
    d.find_element(By.CSS_SELECTOR, "#findings li a.help").click()
    seen = d.execute_script("const e = document.querySelector(arguments[0]).getBoundingClientRect();"
                            "return document.getElementById('guide').open && e.top >= 0 && "
                            "e.bottom <= innerHeight", links[0])
    if not seen:
        problem(f"a finding's link does not show its entry {links[0]}")


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def page_requests(net_log, page_url):
    """The requests of the page and its worker in the browser's net log, beyond the page's own
    load: those that a page started (they name its origin as their initiator) and those made
    for the page's origin. The browser's own requests name no origin."""
    with open(net_log, encoding="utf-8") as f:
        text = f.read()
    # The log of a browser that was ended may lack its closing brackets.
    try:
        log = json.loads(text)
    except json.JSONDecodeError:
        log = json.loads(text.rstrip().rstrip(",") + "]}")
    start = log["constants"]["logEventTypes"]["URL_REQUEST_START_JOB"]
    found = []
    for event in log["events"]:
        params = event.get("params") or {}
        if event["type"] != start or "url" not in params:
            continue
        from_page = params.get("initiator", "not an origin") != "not an origin"
        for_page = "127.0.0.1" in params.get("network_isolation_key", "")
        if (from_page or for_page) and params["url"] != page_url:
            found.append(params["url"])
    return found


def main():
    if not os.path.exists(AXE):
        # axe-core at the version that tests/package-lock.json pins, from the npm registry.
        print("browser: installing axe-core")
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--prefix",
                        os.path.dirname(os.path.abspath(__file__))], check=True,
                       stdout=subprocess.DEVNULL)
    if not os.access(NATIVE, os.X_OK):
        # The developer build's program, when the page is built first.
        source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        print(f"browser: building {NATIVE}")
        subprocess.run(["cmake", "--preset", "dev"], cwd=source, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "dev", "--target", "quorvel"], cwd=source,
                       check=True, stdout=subprocess.DEVNULL)
    failures = []
    work = tempfile.mkdtemp(prefix="quorvel-browser.")
    server = serve(os.path.dirname(PAGE))
    origins = {"http": f"http://127.0.0.1:{server.server_address[1]}/{os.path.basename(PAGE)}",
               "file": "file://" + PAGE}
    a, b = fixture("a.txt"), fixture("b.txt")
    utf16_list = ("\ufeff" + CYRILLIC + "\r\nb.txt\r\n").encode("utf-16-le")
    cases = [
        # name, page folder, native folder (None: the same), answer
        ("example-18", example_files(), None, "18"),
        ("example-1", example_files(), None, "1"),
        ("example-25", example_files(), None, "25"),
        ("example-files", example_files(), None, "19"),
        ("missing-roster", {"teams.dir": b"a.txt missing.txt b.txt", "a.txt": a, "b.txt": b},
         None, "18"),
        ("powershell-list", {"teams.dir": utf16_list, CYRILLIC: a, "b.txt": b}, None, "18"),
        ("windows-1252-list", {"teams.dir": b"Atl\xe9tico.txt\r\n", ATLETICO: a},
         {"teams.dir": b"Atl\xe9tico.txt\r\n", b"Atl\xe9tico.txt": a}, "18"),
        ("letter-case", {"teams.dir": b"A.TXT b.Txt", "a.txt": a, "b.txt": b},
         {"teams.dir": b"A.TXT b.Txt", "A.TXT": a, "b.Txt": b}, "18"),
        ("backslash-folder", {"teams.dir": b"clubs\\north\\a.txt", "clubs/north/a.txt": a},
         {"teams.dir": b"clubs\\north\\a.txt", "clubs\\north\\a.txt": a}, "18"),
        # Names as a Mac and Windows open them: composed and decomposed spellings are one name,
        # letter case by current Unicode data; a trailing separator or a drive opens nothing.
        ("nfd-file-from-nfc-list", {"teams.dir": NFC.encode(), NFD: a},
         {"teams.dir": NFC.encode(), NFC: a}, "18"),
        ("nfc-file-from-nfd-list", {"teams.dir": NFD.encode(), NFC: a},
         {"teams.dir": NFD.encode(), NFD: a}, "18"),
        ("two-normalizations", {"teams.dir": f"b.txt {NFC}".encode(), NFC: a, NFD: a, "b.txt": b},
         {"teams.dir": f"b.txt {NFC}".encode(), "b.txt": b}, "18"),
        ("letter-pairs", {"teams.dir": "\u24b6.txt \u00c4.TXT stra\u1e9ee.txt".encode(),
                          "\u24d0.txt": a, "\u00e4.txt": b, "stra\u00dfe.txt": a},
         {"teams.dir": "\u24b6.txt \u00c4.TXT stra\u1e9ee.txt".encode(),
          "\u24b6.txt": a, "\u00c4.TXT": b}, "18"),
        ("trailing-separator", {"teams.dir": b"a.txt/", "a.txt": a}, {"teams.dir": b"a.txt/"},
         "18"),
        ("drive", {"teams.dir": b"b.txt C:\\a.txt", "a.txt": a, "b.txt": b},
         {"teams.dir": b"b.txt C:\\a.txt", "b.txt": b}, "18"),
        # The run reads the quorvel.txt that it writes, and the table holds the same teams.
        ("lists-quorvel-txt", {"teams.dir": b"a.txt quorvel.txt b.txt", "a.txt": a, "b.txt": b},
         None, "18"),
        # A console of over 128 KiB shows its two ends, and saves whole.
        ("long-console", {"teams.dir": " ".join(["./" * 30 + "a.txt"] * 2500).encode(), "a.txt": a},
         None, "18"),
        # A 1 GB file beside the rosters is never read.
        ("beside-a-1-GB-file", example_files(), None, "18",
         {"setup": lambda folder: open(os.path.join(folder, "huge.bin"), "wb").truncate(2**30)}),
        # A roster that the browser cannot read once the run reaches it: the program's own
        # failure, and a notice naming the file. Its players lie past the first 64 KiB, which is
        # read ahead, so the run reads on after the file is gone.
        ("unreadable-roster", {"teams.dir": b"a.txt far.txt b.txt", "a.txt": a, "b.txt": b,
                               "far.txt": b"Pad" + b" " * 70000 + a},
         {"teams.dir": b"a.txt far.txt b.txt", "a.txt": a, "b.txt": b}, "18",
         {"before_click": lambda folder: os.remove(os.path.join(folder, "far.txt")),
          "notice": "could not read far.txt"}),
        # "Add it up" clicked as soon as the pick is said, while the page still reads.
        ("2000-files-click-at-once", rosters(2000), None, "18"),
    ] + changed_roster_cases()
    try:
        for origin, url in origins.items():
            net_log = os.path.join(work, f"{origin}-net.json")
            downloads = os.path.join(work, f"{origin}-downloads")
            os.makedirs(downloads)
            driver = chromium(net_log)
            try:
                page = Page(driver, url, downloads)
                for name, page_files, native_files, answer, *more in cases:
                    native_files = page_files if native_files is None else native_files
                    options = dict(more[0]) if more else {}
                    notice = options.pop("notice", None)
                    check_run(page, os.path.join(work, origin), name, page_files,
                              native_files, answer, failures, **options)
                    if notice and notice not in page.text("notices"):
                        failures.append(f"{origin} {name}: the notices say {page.text('notices')!r}")
                    if notice:
                        # The checks stop at the refused roster too, and make no finding of it.
                        refused = notice.split()[-1]
                        wait_until(page, "return document.body.dataset.checked")
                        if refused in page.text("findings") or "empty" in page.text("notices"):
                            failures.append(f"{origin} {name}: a finding of the refused "
                                            f"{refused}: {page.text('findings')[:200]!r}")
                    if name == "example-18" and origin == "http":
                        driver.save_screenshot(os.path.join(os.path.dirname(PAGE),
                                                            "quorvel-example.png"))
                check_accessibility(page, os.path.join(work, origin), failures)
                check_reading(page, os.path.join(work, origin), failures)
                check_picks(page, os.path.join(work, origin), failures)
                if origin == "http":
                    check_folder_handle(page, os.path.join(work, origin), failures)
                    check_handle_lists(page, os.path.join(work, origin), failures)
                    check_requests(page, os.path.join(work, origin), failures)
                    check_refused_files(page, os.path.join(work, origin), failures)
                    check_state(page, os.path.join(work, origin), failures)
                    check_exports(page, os.path.join(work, origin), failures)
                    check_sheet_exports(page, os.path.join(work, origin), failures)
                    check_what_is_said(page, os.path.join(work, origin), failures)
                    check_print(page, os.path.join(work, origin), failures)
                    check_phone(page, os.path.join(work, origin), failures)
                    check_help(page, os.path.join(work, origin), failures)
                check_players(page, os.path.join(work, origin), failures)
                for name, files, said, offered in PICK_CHECKS:
                    check_pick(page, os.path.join(work, origin), name, files, said, offered,
                               failures)
                check_league_table(page, os.path.join(work, origin), failures, "table",
                                   example_files())
                check_league_table(page, os.path.join(work, origin), failures, "big-table",
                                   big_league())
                for entry in driver.get_log("browser"):
                    message = entry.get("message", "")
                    if "Content Security Policy" in message or "Refused" in message or \
                            entry.get("level") == "SEVERE":
                        failures.append(f"{origin}: the console says {message}")
            finally:
                driver.quit()
            extra = page_requests(net_log, url)
            if extra:
                failures.append(f"{origin}: requests beyond the page's load: {extra[:5]}")
        check_limits_and_failures(origins["http"], work, failures)
        check_ending_workers(origins["http"], work, failures)
    finally:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    print(f"browser: {'failed' if failures else 'passed'}, {len(cases) + len(PICK_CHECKS) + 4} "
          "cases from each of "
          f"{len(origins)} origins")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
