#!/usr/bin/env python3
"""Sets the FileDescription of a Windows executable's version text in place.

    set_file_description.py uninstall.exe "Removes normcalc 1.0.0"

The installer's uninstaller is written from the installer's own stub and
carries the installer's version text, so it would call itself the installer.
This rewrites the one value in place: the new text takes the old one's room,
with the rest filled with NUL characters, and nothing else in the file moves.
A text longer than the old one does not fit and is refused, as is a file with
no FileDescription or more than one.

The uninstaller checks its own integrity before it runs: its last four bytes
are the CRC-32 of everything from byte 512 on up to them. That sum is checked
before the change, so that a file laid out otherwise is refused rather than
spoilt, and made again after it.
"""
import struct
import sys
import zlib

CHECKED_FROM = 512

KEY = "FileDescription\0".encode("utf-16-le")


def set_description(data: bytearray, text: str) -> None:
    found = []
    start = 0
    while (at := data.find(KEY, start)) >= 0:
        found.append(at)
        start = at + 2
    # A version block's String entry: wLength, wValueLength (in UTF-16 units,
    # the closing NUL included), wType = 1 (text), then the key, then the value
    # on the next 32-bit boundary of the entry.
    entries = []
    for key_at in found:
        entry = key_at - 6
        if entry < 0 or entry % 2:
            continue
        length, value_units, kind = struct.unpack_from("<HHH", data, entry)
        if kind != 1:
            continue
        value_at = entry + (6 + len(KEY) + 3) // 4 * 4
        if value_at + 2 * value_units > entry + length:
            continue
        entries.append((value_at, value_units))
    if len(entries) != 1:
        sys.exit(f"expected one FileDescription entry, found {len(entries)}")
    value_at, value_units = entries[0]
    new = text.encode("utf-16-le")
    room = 2 * (value_units - 1)
    if len(new) > room:
        old = data[value_at : value_at + room].decode("utf-16-le")
        sys.exit(f'"{text}" is longer than the description it replaces, "{old}"')
    data[value_at : value_at + 2 * value_units] = new.ljust(2 * value_units, b"\0")


def integrity_sum(data: bytearray) -> int:
    return zlib.crc32(data[CHECKED_FROM:-4])


def main() -> None:
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    path, text = sys.argv[1], sys.argv[2]
    with open(path, "rb") as file:
        data = bytearray(file.read())
    if struct.unpack_from("<I", data, len(data) - 4)[0] != integrity_sum(data):
        sys.exit(f"{path} does not end in the integrity sum of an uninstaller")
    set_description(data, text)
    struct.pack_into("<I", data, len(data) - 4, integrity_sum(data))
    with open(path, "wb") as file:
        file.write(data)


if __name__ == "__main__":
    main()
