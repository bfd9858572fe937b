#!/usr/bin/env python3
"""Writes the web page as one file: the page's HTML with its style, the Emscripten glue (which
holds the WebAssembly module), the engine and the worker as texts, and the page's script. The
Content-Security-Policy names the hashes of the style and of the one script that runs inline.

usage: make_page.py WEB_FOLDER ENGINE_JS VERSION OUTPUT
"""

import base64
import hashlib
import sys

web, engine_js, version, output = sys.argv[1:5]


def read(name):
    with open(f"{web}/{name}", encoding="utf-8") as f:
        return f.read()


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


with open(engine_js, encoding="utf-8") as f:
    glue = f.read()
# A text in a script element ends at the first "</script", and "<!--" changes how the rest is
# parsed; none may hold either.
for name, text in (("glue", glue), ("engine", read("engine.mjs")),
                   ("worker", read("worker.js")), ("page", read("page.mjs"))):
    if "</script" in text.lower() or "<!--" in text:
        sys.exit(f"make_page.py: the {name} holds </script or <!--")
style = read("page.css")
page = read("page.mjs")
csp = ("default-src 'none'; "
       f"script-src {digest(page)} 'wasm-unsafe-eval'; "
       f"style-src {digest(style)}; "
       "worker-src blob:; connect-src 'none'; img-src data:; "
       "base-uri 'none'; form-action 'none'")
html = read("page.html")
for key, value in (("@CSP@", csp), ("@VERSION@", version), ("@STYLE@", style),
                   ("@GLUE@", glue), ("@ENGINE@", read("engine.mjs")),
                   ("@WORKER@", read("worker.js")), ("@PAGE@", page)):
    html = html.replace(key, value)
with open(output, "w", encoding="utf-8", newline="\n") as f:
    f.write(html)
