#!/usr/bin/env python3
"""Hostile inputs, end to end: rosters of random and unusual bytes, huge lines and tokens, a
1 GB tail, a team list of 100,000 names, a team name of 100 MB, the long row and name again in
UTF-16, a read error in the team list, closed standard input and a run killed while it waits.
Each case asserts the whole console output, the exit status and the bytes of quorvel.txt; the
big ones also assert that the peak resident memory stays near that of a small run.

Expected sums come from a plain model of the roster rules below, written without any of the
program's reading machinery, so random rosters have an exact expected outcome too.

usage: hostile.py QUORVEL PEAK_RSS [CASE-SUBSTRING]
PEAK_RSS is the tool that runs a command and reports its peak memory, or "-" for none.
QUORVEL_EMULATOR, when set, is put in front of the program; memory is then not measured, nor
when QUORVEL_SKIP_PEAK is set (a sanitizer build). QUORVEL_TEXT_MODE=windows expects CR LF line
breaks in the output and a byte 0x1A to end the file it is read from.
"""

import os
import random
import re
import shlex
import signal
import subprocess
import sys
import tempfile
import time

QUORVEL = os.path.abspath(sys.argv[1])
PEAK_RSS = None if sys.argv[2] == "-" else os.path.abspath(sys.argv[2])
ONLY = sys.argv[3] if len(sys.argv) > 3 else ""
# The library that injects a read error (tests/support/read_fault.cpp), where the build has one.
READ_FAULT = os.environ.get("QUORVEL_READ_FAULT")
EMULATOR = shlex.split(os.environ.get("QUORVEL_EMULATOR", ""))
MEASURE_PEAK = PEAK_RSS and not EMULATOR and not os.environ.get("QUORVEL_SKIP_PEAK")
WINDOWS = os.environ.get("QUORVEL_TEXT_MODE") == "windows"

MENU = (
    "\nQuorvel+ v3.0\nSum of:\n 1 - Number of players\n 2 - Ages\n 3 - Shot Stopping skills"
    "\n 4 - Tackling skills\n 5 - Passing skills\n 6 - Shooting skills"
    "\n 7 - Total skills (St+Tk+Ps+Sh)\n 8 - Aggessions\n 9 - St Ability points"
    "\n10 - Tk Ability points\n11 - Ps Ability points\n12 - Sh Ability points\n13 - Games"
    "\n14 - Saves\n15 - Key tackles\n16 - Key passes\n17 - Shots\n18 - Goals\n19 - Assists"
    "\n20 - Disciplinary points\n21 - Man of the matches\n22 - Minutes played"
    "\n23 - Goals conceded\n24 - Ability Points (1AB only)\n25 - Fit and Eligible players"
    "\n\n--> "
).encode()
PAUSE = b"\nPress Enter."

# ---- the model ----------------------------------------------------------------------------

KEYS = ("Name Nat Age St Tk Ps Sh Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con Cls IBn "
        "Sav Ktk Kps Sht Gls Ass DP Mor Inj Sus Fit").split()
DEFAULTS = {k: -999 for k in ("KAb", "TAb", "PAb", "SAb", "Abl")}
DEFAULTS.update({k: -1 for k in ("Sub", "Min", "Mom", "Con", "Cls", "IBn", "Mor", "Fit")})
SUMMED = {2: ["Age"], 3: ["St"], 4: ["Tk"], 5: ["Ps"], 6: ["Sh"], 7: ["St", "Tk", "Ps", "Sh"],
          8: ["Ag"], 9: ["KAb"], 10: ["TAb"], 11: ["PAb"], 12: ["SAb"], 13: ["Gam"],
          14: ["Sav"], 15: ["Ktk"], 16: ["Kps"], 17: ["Sht"], 18: ["Gls"], 19: ["Ass"],
          20: ["DP"], 21: ["Mom"], 22: ["Min"], 23: ["Con"], 24: ["Abl"]}
BLANKS = re.compile(rb"[ \t\n\v\f\r]+")


def tokens(line):
    return [t for t in BLANKS.split(line) if t][:31]


def integer(token):
    m = re.match(rb"[+-]?", token)
    digits = re.match(rb"[0-9]*", token[m.end():]).group()
    value = int(digits or b"0") % 2**32
    if m.group() == b"-":
        value = -value % 2**32
    return value - 2**32 if value >= 2**31 else value


def model_sum(data, statistic, eof_byte=False):
    """The team sum of statistic over roster bytes, as the roster rules define it."""
    if eof_byte and b"\x1a" in data:
        data = data[:data.index(b"\x1a")]
    lines = data.split(b"\n")
    header = tokens(lines[0])
    columns = [(at, name.decode("latin-1")) for at, name in enumerate(header)
               if name.decode("latin-1") in KEYS]
    players = []
    for line in lines[2:]:
        if len(players) == 51:
            break
        row = tokens(line)
        if len(row) < 19:
            continue
        player = dict(DEFAULTS)
        for at, key in columns:
            if at < len(row) and key not in ("Name", "Nat"):
                player[key] = integer(row[at])
        players.append(player)
    if statistic == 1:
        return len(players)
    if statistic == 25:
        return sum(1 for p in players if p.get("Inj", 0) == 0 and p.get("Sus", 0) == 0)
    return sum(p.get(key, 0) for p in players for key in SUMMED[statistic])

# ---- running the program ------------------------------------------------------------------


class Run:
    def __init__(self, status, out, sums, peak_kb):
        self.status, self.out, self.sums, self.peak_kb = status, out, sums, peak_kb


def run(folder, stdin=b"18\n", close_stdin=False, env=None):
    """Runs quorvel in folder, with env added to its environment; returns its status, output,
    quorvel.txt and peak memory."""
    pre = (lambda: os.close(0)) if close_stdin else None
    with tempfile.TemporaryFile() as peak:
        child = subprocess.Popen([PEAK_RSS or "env"] + EMULATOR + [QUORVEL], cwd=folder,
                                 env=dict(os.environ, **(env or {})),
                                 stdout=subprocess.PIPE, stderr=peak,
                                 stdin=None if close_stdin else subprocess.PIPE, preexec_fn=pre)
        if not close_stdin:
            child.stdin.write(stdin)
            child.stdin.close()
        out = child.stdout.read()
        child.wait()
        peak.seek(0)
        peak_kb = int(peak.read().split()[-1]) if PEAK_RSS else 0
    path = os.path.join(folder, "quorvel.txt")
    sums = open(path, "rb").read() if os.path.isfile(path) else None
    return Run(child.returncode, out, sums, peak_kb)


passed = failed = 0


def check(name, got, want_status, want_out, want_sums, peak_limit_kb=None):
    global passed, failed
    if WINDOWS:
        want_out = want_out.replace(b"\n", b"\r\n")
        want_sums = want_sums.replace(b"\n", b"\r\n") if want_sums is not None else None
    problems = []
    if got.status != want_status:
        problems.append(f"exit status {got.status}, expected {want_status}")
    if got.out != want_out:
        problems.append(f"standard output differs:\n    got      {got.out[-300:]!r}\n"
                        f"    expected {want_out[-300:]!r}")
    if want_sums is not None and got.sums != want_sums:
        problems.append(f"quorvel.txt differs:\n    got      {(got.sums or b'')[:300]!r}\n"
                        f"    expected {want_sums[:300]!r}")
    if peak_limit_kb is not None and MEASURE_PEAK and got.peak_kb > peak_limit_kb:
        problems.append(f"peak resident memory {got.peak_kb} KB, limit {peak_limit_kb} KB")
    if problems:
        failed += 1
        print(f"FAIL {name}")
        for p in problems:
            print("  " + p)
    else:
        passed += 1


def league(rosters, teams=None):
    folder = tempfile.mkdtemp(prefix="quorvel-hostile.", dir=WORK)
    for name, data in rosters.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    with open(os.path.join(folder, "teams.dir"), "w") as f:
        f.write(teams if teams is not None else "\n".join(rosters))
    return folder


def expected(names, sums):
    out = MENU + b"".join(b"\nIncluded " + n.encode() for n in names)
    lines = b"".join(b"\n%s %d" % (n.encode(), s) for n, s in zip(names, sums))
    return out, lines


def wanted(name):
    return ONLY in name

# ---- the rosters --------------------------------------------------------------------------


HEADER = b"Name Nat Age St Tk Ps Sh Ag KAb Abl Gam Min Mom Con Sav Ktk Kps Sht Gls Ass DP Inj Sus\n"
ROW = b"Ann_Vesk eng 24 1 12 9 3 7 500 -999 20 1800 2 0 0 14 22 9 4 6 11 0 0\n"


def random_roster(rng, size):
    """Bytes drawn mostly from what rosters hold, plus every troublesome byte."""
    pieces = [b"0123456789", b" ", b"  ", b"\n", b"-", b"+", b"\t", b"\r", b"\x00", b"\x1a",
              b"\x80", b"\xff", b"\xa0", b"Gls", b"x", b"\v", b"\f", b"12345678901"]
    weights = [30, 25, 5, 4, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1]
    body = b"".join(rng.choices(pieces, weights, k=size))
    return HEADER + b"-----\n" + body


def main():
    global WORK
    WORK = tempfile.mkdtemp(prefix="quorvel-hostile.")
    small = league({"a.txt": HEADER + b"---\n" + ROW * 3})
    baseline = run(small).peak_kb
    limit = baseline + 4096  # "within a few MB" of a small run

    if wanted("random-bytes"):
        rng = random.Random(20261222)
        rosters = {f"r{i:02d}.txt": random_roster(rng, rng.choice([50, 2000, 40000]))
                   for i in range(24)}
        rosters["no-final-break.txt"] = HEADER + b"---\n" + ROW + ROW[:-1]
        rosters["header-only.txt"] = HEADER
        rosters["separator-only.txt"] = b"-------\n"
        rosters["empty.txt"] = b""
        rosters["nul-and-high-bytes.txt"] = (HEADER + b"---\n" + ROW.replace(b" 4 ", b" 4\x007 ")
                                             + ROW.replace(b" 4 ", b" 5\xa06 ")
                                             + ROW.replace(b"Ann_Vesk", b"J\xc3\xb6rg\x00"))
        rosters["lone-cr.txt"] = HEADER + b"---\r" + ROW + ROW.replace(b" 22 ", b" 2\r2 ")
        folder = league(rosters)
        for statistic in (1, 7, 9, 18, 22, 25):
            names = list(rosters)
            sums = [model_sum(rosters[n], statistic, eof_byte=WINDOWS) for n in names]
            out, lines = expected(names, sums)
            check(f"random-bytes statistic {statistic}", run(folder, b"%d\n" % statistic),
                  0, out, lines)
        # A few of those outcomes, worked out by hand. A lone CR ends no line, so the first row
        # of lone-cr.txt belongs to its separator line, and the second one's split "2\r2"
        # moves its goals one column on.
        for name, statistic, value in (("no-final-break.txt", 18, 8), ("header-only.txt", 1, 0),
                                       ("separator-only.txt", 1, 0), ("empty.txt", 25, 0),
                                       ("nul-and-high-bytes.txt", 18, 13),
                                       ("lone-cr.txt", 18, 9)):
            assert model_sum(rosters[name], statistic) == value, name

    if wanted("long-line"):
        # One 50 MB row: a player whose white space between two columns is 50 MB long.
        row = ROW.replace(b" 9 4 ", b" 9" + b" " * 50_000_000 + b"4 ")
        folder = league({"wide.txt": HEADER + b"---\n" + row + ROW})
        check("long-line of 50 MB", run(folder), 0, *expected(["wide.txt"], [8]), limit)

    if wanted("long-token"):
        rows = (ROW.replace(b"Ann_Vesk", b"N" * 50_000_000)
                + ROW.replace(b" 4 ", b" " + b"0" * 50_000_000 + b"42 "))
        folder = league({"token.txt": HEADER + b"---\n" + rows})
        check("long-token of 50 MB", run(folder), 0, *expected(["token.txt"], [46]), limit)

    if wanted("crlf-beyond-one-read"):
        # CR LF lines past the reader's 64 KiB reads: on Windows each read returns fewer bytes
        # than it asked for, once the CRs are dropped, and must not be taken for the end.
        rows = b"".join(b"P" * 2000 + b" " + ROW.replace(b" 4 ", b" %d " % i).replace(b"\n", b"\r\n")
                        for i in range(1, 52))
        folder = league({"long.txt": b"Pad " + HEADER.replace(b"\n", b"\r\n") + b"---\r\n" + rows})
        check("crlf-beyond-one-read", run(folder), 0, *expected(["long.txt"], [sum(range(1, 52))]))

    if wanted("sparse-tail"):
        rows = b"".join(ROW.replace(b" 4 ", b" %d " % i) for i in range(1, 61))
        folder = league({"tail.txt": HEADER + b"---\n" + rows})
        os.truncate(os.path.join(folder, "tail.txt"), len(HEADER) + 4 + len(rows) + 2**30)
        check("sparse-tail of 1 GB after 60 players", run(folder), 0,
              *expected(["tail.txt"], [sum(range(1, 52))]), limit)

    if wanted("many-teams"):
        rosters = {"a.txt": HEADER + b"---\n" + ROW * 2, "b.txt": HEADER + b"---\n" + ROW}
        names = ["a.txt", "b.txt", "a.txt", "./b.txt"] * 25_000
        folder = league(rosters, " ".join(names))
        check("many-teams: 100,000 names", run(folder), 0,
              *expected(names, [8 if n == "a.txt" else 4 for n in names]), limit)

    if wanted("nul-in-team-name"):
        # No file name holds a NUL byte: the name is refused whole, a.txt is not opened instead.
        folder = league({"a.txt": HEADER + b"---\n" + ROW}, "a.txt a.txt\x00b.txt a.txt")
        want_out, want_sums = expected(["a.txt"], [4])
        check("nul-in-team-name", run(folder), 1,
              want_out + b"Failed to open file a.txt\x00b.txt\n" + PAUSE, want_sums)

    if wanted("long-team-name"):
        # A 100 MB token in the team list names no file: it is reported whole, as it is read,
        # without being held.
        name = b"N" * 100_000_000
        folder = league({"a.txt": HEADER + b"---\n" + ROW})
        with open(os.path.join(folder, "teams.dir"), "wb") as f:
            f.write(b"a.txt\n" + name + b"\na.txt\n")
        want_out, want_sums = expected(["a.txt"], [4])
        check("long-team-name of 100 MB", run(folder), 1,
              want_out + b"Failed to open file " + name + b"\n" + PAUSE, want_sums, limit)

    if wanted("utf16"):
        # The same in UTF-16, which goes through a decoder of its own: 100 MB on one row of a
        # roster, and a team name of 100 MB, each in bounded memory.
        row = ROW.replace(b" 9 4 ", b" 9" + b" " * 50_000_000 + b"4 ")
        roster = (HEADER + b"---\n" + row + ROW).decode().encode("utf-16-le")
        folder = league({"wide.txt": b"\xff\xfe" + roster})
        check("utf16-long-line of 100 MB", run(folder), 0, *expected(["wide.txt"], [8]), limit)
        name = b"N" * 50_000_000
        with open(os.path.join(folder, "teams.dir"), "wb") as f:
            f.write(b"\xff\xfe" + (b"wide.txt\n" + name + b"\nwide.txt\n").decode()
                    .encode("utf-16-le"))
        want_out, want_sums = expected(["wide.txt"], [8])
        check("utf16-long-team-name of 100 MB", run(folder), 1,
              want_out + b"Failed to open file " + name + b"\n" + PAUSE, want_sums, limit)

    if wanted("list-read-error") and READ_FAULT and not EMULATOR:
        # A read of the team list fails after the bytes shown. A name that the failure cut short
        # is not opened, although a file of that name exists; the error is reported instead,
        # after the teams read whole.
        rosters = {"a.txt": HEADER + b"---\n" + ROW, "atl": HEADER + b"---\n" + ROW * 2}
        utf16 = b"\xff\xfe" + "a.txt\natlanta.txt".encode("utf-16-le")
        for name, teams, after, done in (
                ("cut in a name", b"a.txt\natlanta.txt", 9, ["a.txt"]),
                ("cut after a name's end", b"a.txt\natl\n", 10, ["a.txt", "atl"]),
                ("cut at the first byte", b"a.txt\natl", 0, []),
                ("cut in a UTF-16 name", utf16, 2 + 2 * 9 + 1, ["a.txt"])):
            folder = league(rosters)
            with open(os.path.join(folder, "teams.dir"), "wb") as f:
                f.write(teams)
            fault = {"LD_PRELOAD": READ_FAULT, "QUORVEL_FAULT_FILE": "teams.dir",
                     "QUORVEL_FAULT_AFTER": str(after)}
            want_out, want_sums = expected(done, [4 if n == "a.txt" else 8 for n in done])
            check(f"list-read-error: {name}", run(folder, env=fault), 1,
                  want_out + b"Error ! Unable to open file teams.dir" + PAUSE, want_sums)

    if wanted("stdin-closed"):
        folder = league({"a.txt": HEADER + b"---\n" + ROW})
        with open(os.path.join(folder, "quorvel.txt"), "wb") as f:
            f.write(b"old line\n")
        check("stdin-closed", run(folder, close_stdin=True), 1,
              MENU + b"\nInput Error !!" + PAUSE, b"")

    if wanted("killed") and not WINDOWS:
        # Killed while it waits on a roster that blocks: every reported team's line is whole.
        folder = league({"a.txt": HEADER + b"---\n" + ROW * 2, "b.txt": HEADER + b"---\n" + ROW},
                        "a.txt b.txt blocks.txt a.txt")
        fifo = os.path.join(folder, "blocks.txt")
        os.mkfifo(fifo)
        child = subprocess.Popen(EMULATOR + [QUORVEL], cwd=folder, stdin=subprocess.PIPE,
                                 stdout=open(os.path.join(folder, "out"), "wb"))
        child.stdin.write(b"18\n")
        child.stdin.flush()
        writer = os.open(fifo, os.O_WRONLY)  # held open, never written
        want_out, want_sums = expected(["a.txt", "b.txt"], [8, 4])
        for _ in range(400):
            if open(os.path.join(folder, "out"), "rb").read() == want_out:
                break
            time.sleep(0.025)
        child.send_signal(signal.SIGKILL)
        child.wait()
        os.close(writer)
        got = Run(0, open(os.path.join(folder, "out"), "rb").read(),
                  open(os.path.join(folder, "quorvel.txt"), "rb").read(), 0)
        check("killed while blocked", got, 0, want_out, want_sums)

    subprocess.run(["rm", "-rf", WORK])
    print(f"hostile: {passed} passed, {failed} failed")
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
