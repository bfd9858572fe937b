#!/usr/bin/env python3
"""The Windows console, end to end: runs quorvel on a pseudo-terminal, so that Wine gives it a
console, and checks what the screen shows. A name shows as written, whether the team list holds
it in UTF-8, in code page 1252 or in UTF-16; the files keep the bytes as listed.

usage: console.py QUORVEL
QUORVEL_EMULATOR is put in front of the program (Wine). The terminal is UTF-8 (LC_ALL=C.UTF-8).
"""

import os
import pty
import re
import select
import shlex
import shutil
import signal
import sys
import tempfile
import termios
import time

QUORVEL = os.path.abspath(sys.argv[1])
EMULATOR = shlex.split(os.environ.get("QUORVEL_EMULATOR", ""))
HERE = os.path.dirname(os.path.abspath(__file__))
UTF8_NAME = "Atl\u00e9tico.txt".encode()
CP1252_NAME = "Atl\u00e9tico.txt".encode("cp1252")
SHOWN = "Included Atl\u00e9tico.txt"


def screen_text(raw):
    """The terminal's bytes as text: a cursor move right is blanks, other controls are dropped."""
    text = re.sub(rb"\x1b\[(\d*)C", lambda m: b" " * int(m.group(1) or b"1"), raw)
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", text)
    return text.replace(b"\r", b"").decode("utf-8", "replace")


def run_on_terminal(folder, keys, seconds=60):
    """Runs quorvel in folder on a new terminal, types keys once it reads; returns status, screen."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.environ["LC_ALL"] = "C.UTF-8"
        os.execvp((EMULATOR + [QUORVEL])[0], EMULATOR + [QUORVEL])
    raw = b""
    typed = False
    prompted = None
    status = None
    deadline = time.time() + seconds
    while status is None and time.time() < deadline:
        if select.select([fd], [], [], 0.1)[0]:
            try:
                raw += os.read(fd, 65536)
            except OSError:  # the terminal closed: the program ended
                pass
        # The keys go in once the console reads the terminal raw, or else a while after the
        # prompt, as a user types them.
        # The old console wrote a byte at a time between cursor controls, so the prompt is looked
        # for in the text shown.
        if not typed and "-->" in screen_text(raw):
            prompted = prompted or time.time()
            if not termios.tcgetattr(fd)[3] & termios.ICANON or time.time() > prompted + 2:
                os.write(fd, keys)
                typed = True
        done, code = os.waitpid(pid, os.WNOHANG)
        if done:
            status = os.waitstatus_to_exitcode(code)
    if status is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    try:
        while select.select([fd], [], [], 0.2)[0]:
            raw += os.read(fd, 65536)
    except OSError:
        pass
    os.close(fd)
    return status, screen_text(raw)


def main():
    failures = []
    work = tempfile.mkdtemp(prefix="quorvel-console.")
    try:
        folder = os.path.join(work, "league")
        os.mkdir(folder)
        shutil.copy(os.path.join(HERE, "fixtures", "league", "a.txt"),
                    os.path.join(folder, UTF8_NAME.decode()))
        with open(os.path.join(folder, "teams.dir"), "wb") as f:
            f.write(UTF8_NAME + b"\r\n" + CP1252_NAME + b"\r\n")
        status, screen = run_on_terminal(folder, b"18\r")
        want = "\n" + SHOWN + "\n" + SHOWN
        if status != 0:
            failures.append(f"exit status {status}, expected 0")
        if "Quorvel+ v3.0" not in screen or not screen.endswith(want):
            failures.append(f"the screen ends {screen[-120:]!r}, expected {want!r}")
        with open(os.path.join(folder, "quorvel.txt"), "rb") as f:
            sums = f.read()
        want_sums = b"\r\n" + UTF8_NAME + b" 11\r\n" + CP1252_NAME + b" 11"
        if sums != want_sums:
            failures.append(f"quorvel.txt holds {sums!r}, expected {want_sums!r}")

        # A failure's messages and the pause take the same route, in order.
        with open(os.path.join(folder, "teams.dir"), "wb") as f:
            f.write(CP1252_NAME + b" \xd1and\xfa.txt\r\n")
        status, screen = run_on_terminal(folder, b"18\r")
        want = "\n" + SHOWN + "Failed to open file \u00d1and\u00fa.txt\n\nPress Enter."
        if status != 1:
            failures.append(f"after a missing roster: exit status {status}, expected 1")
        if not screen.endswith(want):
            failures.append(f"after a missing roster the screen ends {screen[-120:]!r}, "
                            f"expected {want!r}")

        # A list that PowerShell wrote, in UTF-16: the name opens and shows as written.
        cyrillic = "\u041a\u0443\u0431\u0430\u043d\u044c.txt"
        shutil.copy(os.path.join(HERE, "fixtures", "league", "a.txt"),
                    os.path.join(folder, cyrillic))
        with open(os.path.join(folder, "teams.dir"), "wb") as f:
            f.write(("\ufeff" + cyrillic + "\r\n").encode("utf-16-le"))
        status, screen = run_on_terminal(folder, b"18\r")
        want = "\nIncluded " + cyrillic
        if status != 0 or not screen.endswith(want):
            failures.append(f"a UTF-16 list: exit status {status}, the screen ends "
                            f"{screen[-60:]!r}, expected {want!r}")

        # A name too long for any file goes to the screen in pieces: none may cut a character.
        long_name = "a" * 65535 + "\u00e9\u00e9tail"
        with open(os.path.join(folder, "teams.dir"), "wb") as f:
            f.write(long_name.encode() + b"\r\n")
        status, screen = run_on_terminal(folder, b"18\r")
        want = "a" * 20 + "\u00e9\u00e9tail\n\nPress Enter."
        if status != 1:
            failures.append(f"after a long name: exit status {status}, expected 1")
        if not screen.endswith(want):
            failures.append(f"after a long name the screen ends {screen[-60:]!r}, "
                            f"expected {want!r}")

        # A name that is not UTF-8 as a whole shows by its code page reading throughout, even
        # where it is written in pieces whose first ones are valid UTF-8: é (C3 A9) shows as Ã©,
        # and only the last one, E9, as é. The terminal wraps the long line.
        for count in (32768, 49152):
            name = b"\xc3\xa9" * count + b"\xe9.txt"
            with open(os.path.join(folder, "teams.dir"), "wb") as f:
                f.write(name + b"\r\n")
            status, screen = run_on_terminal(folder, b"18\r")
            flat = screen.replace("\n", "")
            want = "\u00c3\u00a9" * 20 + "\u00e9.txtPress Enter."
            if status != 1 or not flat.endswith(want) or flat.count("\u00e9") != 1:
                failures.append(f"a long name of {len(name)} bytes not in UTF-8: exit status "
                                f"{status}, {flat.count(chr(0xe9))} times \u00e9 on the screen, "
                                f"which ends {flat[-60:]!r}, expected 1 and {want!r}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    print(f"console: {'failed' if failures else 'passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
