"""Rewrites a release archive (.tar.gz, .zip or .deb) in place so that its bytes depend only on
what it holds: members in name order, owned by root, with fixed permissions, and every time the
source date. The archiving tools take owners, modes and order from the build machine.

usage: normalize_archive.py ARCHIVE SOURCE_DATE
"""
import gzip
import io
import os
import sys
import tarfile
import time
import zipfile


def mode_for(is_dir, mode):
    """Directories and executables 755, everything else 644."""
    return 0o755 if is_dir or mode & 0o111 else 0o644


def tar_gz(path, date):
    with tarfile.open(path, "r:gz") as old:
        members = sorted(old.getmembers(), key=lambda m: m.name)
        contents = {m.name: old.extractfile(m).read() for m in members if m.isfile()}
    body = io.BytesIO()
    with tarfile.open(fileobj=body, mode="w", format=tarfile.GNU_FORMAT) as new:
        for member in members:
            member.uid = member.gid = 0
            member.uname = member.gname = "root"
            member.mtime = date
            member.mode = mode_for(member.isdir(), member.mode)
            member.pax_headers = {}
            data = contents.get(member.name)
            new.addfile(member, io.BytesIO(data) if data is not None else None)
    with open(path, "wb") as out:
        # No file name and no time in the gzip header.
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=out, mtime=0) as z:
            z.write(body.getvalue())


def zip_archive(path, date):
    with zipfile.ZipFile(path) as old:
        entries = [(info, old.read(info)) for info in sorted(old.infolist(), key=lambda i: i.filename)]
    stamp = time.gmtime(date)[:6]
    with zipfile.ZipFile(path, "w") as new:
        for old_info, data in entries:
            info = zipfile.ZipInfo(old_info.filename, date_time=stamp)
            info.create_system = 3  # Unix, so that the permissions below count
            is_dir = old_info.is_dir()
            info.external_attr = ((0o040000 if is_dir else 0o100000)
                                  | mode_for(is_dir, old_info.external_attr >> 16)) << 16
            if is_dir:
                info.external_attr |= 0x10  # the MS-DOS directory flag
            info.compress_type = zipfile.ZIP_STORED if is_dir else zipfile.ZIP_DEFLATED
            new.writestr(info, data, compresslevel=9)


def deb(path, date):
    # An ar archive of three members; only the headers carry the builder's umask and time.
    with open(path, "rb") as f:
        blob = bytearray(f.read())
    if blob[:8] != b"!<arch>\n":
        sys.exit(f"{path}: not an ar archive")
    at = 8
    while at < len(blob):
        header = blob[at:at + 60]
        size = int(header[48:58])
        header[16:28] = str(date).encode().ljust(12)
        header[28:34] = b"0".ljust(6)
        header[34:40] = b"0".ljust(6)
        header[40:48] = b"100644".ljust(8)
        blob[at:at + 60] = header
        at += 60 + size + (size & 1)
    with open(path, "wb") as f:
        f.write(blob)


def main():
    path, date = sys.argv[1], int(sys.argv[2])
    if path.endswith(".tar.gz"):
        tar_gz(path, date)
    elif path.endswith(".zip"):
        zip_archive(path, date)
    elif path.endswith(".deb"):
        deb(path, date)
    else:
        sys.exit(f"{path}: unknown kind of archive")
    os.utime(path, (date, date))


if __name__ == "__main__":
    main()
