#!/usr/bin/python3
"""Writes a .zip that depends only on the files' contents and names.

    make_zip.py --date YYYY-MM-DD [--folder FOLDER] OUT.zip DIR [NAME ...]

Stores each NAME (a file under DIR; all files under DIR, recursively, when no
NAME is given) under its path relative to DIR (inside FOLDER/ when given),
in sorted order, every entry
dated DATE at noon, plain read-write (or read-execute, for programs) and with
no extra fields: the build's times, the user's umask and time zone stay out
of it, so that the same files make the same archive byte for byte.
"""
import argparse
import datetime
import pathlib
import stat
import zipfile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--date", required=True, type=datetime.date.fromisoformat)
    parser.add_argument("--folder", help="the folder in the archive that holds the files")
    parser.add_argument("out")
    parser.add_argument("dir")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()

    top = pathlib.Path(args.dir)
    if args.names:
        paths = [top / name for name in args.names]
    else:
        paths = [path for path in top.rglob("*") if path.is_file()]
    names = sorted(path.relative_to(top).as_posix() for path in paths)
    # Noon, so that no reader's time zone moves the date.
    stamp = (args.date.year, args.date.month, args.date.day, 12, 0, 0)
    with zipfile.ZipFile(args.out, "w") as archive:
        for name in names:
            path = top / name
            stored = f"{args.folder}/{name}" if args.folder else name
            info = zipfile.ZipInfo(stored, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            executable = path.stat().st_mode & stat.S_IXUSR
            info.external_attr = (stat.S_IFREG | (0o755 if executable else 0o644)) << 16
            info.create_system = 3  # Unix, so that the modes above are read
            archive.writestr(info, path.read_bytes(), compresslevel=9)


if __name__ == "__main__":
    main()
