#!/usr/bin/env python3
"""Writes a release zip of a folder, the same bytes on every run.

Usage: make_zip.py FOLDER ZIP EPOCH

Every file under FOLDER becomes one entry, named by its path below FOLDER
with "/", in sorted order (of the UTF-8 bytes of the names), with no
folder entries. Every entry carries the same time, EPOCH (seconds since
1970, UTC; the commit's time), MS-DOS as the system that made it and no
attributes, so neither the clock, the umask nor the order the file system
lists files in can change a byte. Names that are not ASCII are stored in
UTF-8 with the zip's UTF-8 flag, which Windows' own "Extract all" reads.
"""
import os
import sys
import time
import zipfile


def main():
    folder, target, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    # The MS-DOS time has two-second steps and starts in 1980.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    names = []
    for parent, _dirs, files in os.walk(folder):
        for name in files:
            path = os.path.join(parent, name)
            names.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    names.sort(key=lambda n: n.encode("utf-8"))
    partial = target + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in names:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 0
            info.external_attr = 0
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(partial, target)


if __name__ == "__main__":
    main()
