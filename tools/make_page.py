#!/usr/bin/env python3
"""Writes the web page as one file: the page's HTML with its style, the Emscripten glue (which
holds the WebAssembly module), the worker's script, and the page's script. Each script is its
modules one after another, with their imports of each other taken out and their exports made
plain names, then shrunk by terser (tools/minify, installed from the npm registry at the version
that its lock file pins when it is missing); the worker's also holds fflate's zip (tools/zip). The Content-Security-Policy names the hashes of the style and of the one script
that runs inline.

usage: make_page.py WEB_FOLDER ENGINE_JS VERSION OUTPUT
"""

import base64
import gzip
import hashlib
import os
import re
import subprocess
import sys

import shared_module

web, engine_js, version, output = sys.argv[1:5]

# The modules of each script, each after those it imports.
WORKER = ("bytes.mjs", "shared.mjs", "engine.mjs", "fields.mjs", "store.mjs", "findings.mjs", "passes.mjs",
          "worker.js")
PAGE = ("bytes.mjs", "shared.mjs", "console.mjs", "fields.mjs", "findings.mjs", "guide.mjs", "table.mjs", "notices.mjs",
        "players.mjs", "rows.mjs", "reading.mjs", "channel.mjs", "print.mjs", "page.mjs")


def read(name):
    # The constants shared with the engine are made from its headers.
    if name == "shared.mjs":
        return shared_module.module(os.path.dirname(os.path.abspath(web)))
    with open(f"{web}/{name}", encoding="utf-8") as f:
        return f.read()


def uncommented(name):
    """The module without its lines that are only a comment and without indentation, which the
    page need not carry. A template literal over several lines could hold either, so none may
    span lines."""
    text = read(name)
    if any(line.count("`") % 2 for line in text.split("\n")):
        sys.exit(f"make_page.py: {name} has a template literal over several lines")
    # The lines' indentation goes too, which the same rule keeps out of any literal.
    return re.sub(r"^[ \t]+", "", re.sub(r"^[ \t]*//.*\n", "", text, flags=re.M), flags=re.M)


def joined(names):
    """The modules as one script: the modules' imports of each other go, as do "export "s and
    the lines that are only a comment."""
    texts = []
    for name in names:
        text = re.sub(r"^import \{[^}]*\} from '\./[a-z]+\.mjs';\n", "", uncommented(name),
                      flags=re.M)
        if re.search(r"^import ", text, flags=re.M):
            sys.exit(f"make_page.py: {name} imports what the page does not hold")
        texts.append(re.sub(r"^export ", "", text, flags=re.M))
    return "\n".join(texts)


MINIFY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "minify")
TERSER = os.path.join(MINIFY, "node_modules", "terser", "bin", "terser")


def shrunk(text, module):
    """The script as terser shrinks it: its local names shortened and its code compacted. Top
    names of a classic script stay, as the scripts of the worker call each other by them."""
    if not os.path.exists(TERSER):
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--prefix", MINIFY], check=True,
                       stdout=subprocess.DEVNULL)
    options = ["--module"] if module else []
    done = subprocess.run(["node", TERSER, "--compress", "--mangle", "--ecma", "2020", *options],
                          input=text, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"make_page.py: terser failed: {done.stderr}")
    return done.stdout.rstrip("\n")


ZIP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "zip")
FFLATE = os.path.join(ZIP, "node_modules", "fflate", "esm", "browser.js")


def zip_library():
    """fflate's streaming zip (tools/zip, installed from the npm registry at the version that
    its lock file pins when it is missing), as one name of the worker's script: its module's
    exports made plain names inside a function that gives those the worker uses, so that terser
    drops the rest."""
    if not os.path.exists(FFLATE):
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--prefix", ZIP], check=True,
                       stdout=subprocess.DEVNULL)
    with open(FFLATE, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"^export \{[^}]*\};\n", "", text, flags=re.M)
    text = re.sub(r"^export ", "", text, flags=re.M)
    with open(os.path.join(ZIP, "node_modules", "fflate", "package.json"), encoding="utf-8") as f:
        version = re.search(r'"version": "([^"]+)"', f.read()).group(1)
    return (f"/*! fflate {version}, (c) 2023 Arjun Barrett, MIT License */\n"
            f"const fflate = (() => {{\n{text}\nreturn {{ Zip, ZipPassThrough }};\n}})();")


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def packed(glue):
    """The glue with its WebAssembly module gzipped, which makes it less than half the size: the
    worker unpacks it with the browser's DecompressionStream (engine.mjs, wasmBytesOf). The
    same module makes the same bytes, as the gzip header holds no time."""
    found = re.search(r"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)", glue)
    if not found:
        sys.exit("make_page.py: the glue holds no WebAssembly module")
    module = gzip.compress(base64.b64decode(found.group(1)), compresslevel=9, mtime=0)
    return (glue[:found.start()] + "data:application/gzip;base64," + base64.b64encode(module).decode()
            + glue[found.end():])


with open(engine_js, encoding="utf-8") as f:
    glue = packed(shrunk(f.read(), False))
worker = shrunk(zip_library() + "\n" + joined(WORKER), False)
page = shrunk(joined(PAGE), True)
# A text in a script element ends at the first "</script", and "<!--" changes how the rest is
# parsed; none may hold either.
for name, text in (("glue", glue), ("worker", worker), ("page", page)):
    if "</script" in text.lower() or "<!--" in text:
        sys.exit(f"make_page.py: the {name} holds </script or <!--")
style = re.sub(r"^[ \t]+", "", read("page.css"), flags=re.M)
csp = ("default-src 'none'; "
       f"script-src {digest(page)} 'wasm-unsafe-eval'; "
       f"style-src {digest(style)}; "
       "worker-src blob:; connect-src 'none'; img-src data:; "
       "base-uri 'none'; form-action 'none'")
values = {"CSP": csp, "VERSION": version, "STYLE": style, "GLUE": glue, "WORKER": worker,
          "PAGE": page}
# One pass: a text put in is not looked through again, so one that holds "@PAGE@" stays so.
html = re.sub(r"@(CSP|VERSION|STYLE|GLUE|WORKER|PAGE)@", lambda m: values[m.group(1)],
              read("page.html"))
with open(output, "w", encoding="utf-8", newline="\n") as f:
    f.write(html)
