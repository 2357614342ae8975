#!/usr/bin/env python3
"""Makes the portable zip from the staged folder: every file under ROOT/FOLDER, entries sorted by
path, each with the same fixed time and plain permissions, so that the same files always make the
same zip, byte for byte.

Usage: make_zip.py OUT.zip ROOT FOLDER YYYY-MM-DD
"""
import os
import sys
import zipfile


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    out, root, folder, date = argv[1:]
    year, month, day = (int(part) for part in date.split("-"))
    paths = []
    for base, _, files in os.walk(os.path.join(root, folder)):
        for name in files:
            paths.append(os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/"))
    temporary = out + ".part"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path in sorted(paths):
            entry = zipfile.ZipInfo(path, date_time=(year, month, day, 12, 0, 0))
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 0  # MS-DOS: no Unix owner or mode to vary
            entry.external_attr = 0x20  # the archive attribute, as Windows' own zips have
            with open(os.path.join(root, path), "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)
    os.replace(temporary, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
