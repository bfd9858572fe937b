"""Checks what quorvel.exe carries: the version resource that Explorer shows, a fixed link time,
and imports from KERNEL32.dll and msvcrt.dll only. Needs Debian's python3-pefile.

usage: /usr/bin/python3 tools/check_pe.py QUORVEL.EXE VERSION
"""
import sys

import pefile

path, version = sys.argv[1], sys.argv[2]
four = ".".join((version.split(".") + ["0"] * 4)[:4])
pe = pefile.PE(path)
problems = []

strings = {}
for info in getattr(pe, "FileInfo", []):
    for entry in info:
        for table in getattr(entry, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
want = {"FileVersion": four, "ProductVersion": four, "ProductName": "quorvel",
        "OriginalFilename": "quorvel.exe"}
for key, value in want.items():
    if strings.get(key) != value:
        problems.append(f"{key} is {strings.get(key)!r}, expected {value!r}")
if not strings.get("FileDescription"):
    problems.append("no FileDescription")
fixed = pe.VS_FIXEDFILEINFO[0]
numbers = [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
           fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF]
if ".".join(map(str, numbers)) != four:
    problems.append(f"the fixed file version is {numbers}, expected {four}")

if pe.FILE_HEADER.TimeDateStamp != 0:
    problems.append(f"the PE header holds a link time, {pe.FILE_HEADER.TimeDateStamp}")

imports = sorted(entry.dll.decode() for entry in pe.DIRECTORY_ENTRY_IMPORT)
if imports != ["KERNEL32.dll", "msvcrt.dll"]:
    problems.append(f"imports {imports}, expected KERNEL32.dll and msvcrt.dll only")

for problem in problems:
    print(f"{path}: {problem}")
if problems:
    sys.exit(1)
print(f"{path}: version {four}, {strings['FileDescription']!r}, imports {', '.join(imports)}")
