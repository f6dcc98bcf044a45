#!/usr/bin/env python3
"""Writes the capture and the expected text-export files that uDrawingManager_test compares with.

An independent model of how a capture is cut into display lines and exported as text, written
from the file format alone; run it again only when the capture below changes, and read the
files it writes before committing them.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RD = 0x00800000


def idle(ms):
    return 0x01000000 | ms


def minute_stamp(month, day, hour, minute):
    return 0x03000000 | month << 18 | day << 12 | hour << 6 | minute


def second_stamp(day, hour, minute, second):
    return 0x04000000 | day << 18 | hour << 12 | minute << 6 | second


CAPTURE = [
    0x41, 0x0D, RD | 0x20, idle(1500), RD | 0x380000 | 0xE9, idle(3),
    minute_stamp(12, 24, 4, 13), 0x0A, RD | 0xFF, 0x0A000123, second_stamp(3, 12, 34, 56),
    RD | 0x82, RD | 0xA0, idle(3900000), 0x7F, 0x00, idle(12345), RD | 0x0D, 0x31, 0x4F, 0x4B,
    0x0D, 0x0A, RD | 0x0A, idle(13), RD | 0x41, 0x42, idle(269), minute_stamp(1, 2, 0, 10), 0x30,
    0xFF61, RD | 0x20,
]
NUM_OF_COL = 4
IDLE_TIME = 5

NAMES = ["NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF", "VT", "FF",
         "CR", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",
         "SUB", "ESC", "FS", "GS", "RS", "US"]


def char_name(b):
    if b < 32:
        return NAMES[b].encode()
    if b == 32:
        return b"\x81\xa0"
    if b == 127:
        return b"DEL"
    return bytes([b])


def shown(w, cells):
    kind = w >> 24
    if kind == 0:
        return True
    if kind == 1:
        return cells and (w & 0xFFFFFF) >= IDLE_TIME
    if kind in (3, 4):
        return cells
    return False


def split(words, mode, cells):
    """Display lines as [first, last, count]; the last one is the line being filled."""
    lines = [[0, 0, 0]]
    target = 0
    for index, w in enumerate(words):
        line = lines[-1]
        if line[2] == 0:
            line[0] = index
        line[1] = index
        ended = moved = False
        if shown(w, cells):
            if mode == "packet" and (w >> 24) != 1:
                direction = 1 if w & RD else 0
                if line[2] == 0:
                    target = direction
                moved = direction != target
            elif mode == "cr":
                ended = (w & 0xFF) == 13
            elif mode == "lf":
                ended = (w & 0xFF) == 10
            if not moved:
                line[2] += 1
        if moved:
            line[1] = index - 1
            target = 1 if w & RD else 0
            lines.append([index, index, 1])
        elif ended or line[2] >= NUM_OF_COL:
            target = 0
            lines.append([0, 0, 0])
    return lines


def byte_text(b, style):
    if style == "dec":
        return str(b).encode()
    if style == "ascii":
        return char_name(b) if b < 128 else b"$%02X" % b
    return b"%02X" % b


def idle_texts(t):
    if t >= 3600000:
        return b"%d.%02d" % (t // 3600000, t % 3600000 // 60000), b"hou"
    if t >= 60000:
        return b"%d.%02d" % (t // 60000, t % 60000 // 1000), b"min"
    if t >= 1000:
        return b"%d.%03d" % (t // 1000, t % 1000), b"sec"
    return b"%d" % t, b"ms"


def rows(words, line, style, cells):
    width = 3 if cells or style in ("dec", "ascii") else 2

    def column(text):
        return b" " + (text + b"    ")[:width]

    upper = lower = b""
    for w in words[line[0]:line[1] + 1]:
        if not shown(w, cells):
            continue
        kind = w >> 24
        if kind == 0:
            text = byte_text(w & 0xFF, style)
            upper += column(b"" if w & RD else text)
            lower += column(text if w & RD else b"")
        elif kind == 1:
            value, unit = idle_texts(w & 0xFFFFFF)
            upper += column(value)
            lower += column(unit)
        else:
            shift = 6 if kind == 3 else 0
            upper += column(b"%02d" % ((w << shift) >> 12 & 63))
            lower += column(b"%02d" % ((w << shift) >> 6 & 63))
    return upper, lower


def export(words, mode, style, cells):
    out = b""
    number = 0
    for line in split(words, mode, cells):
        if line[2] == 0:
            continue
        upper, lower = rows(words, line, style, cells)
        field = b"%10d" % number
        out += field + b" SD:" + upper + b"\r\n" + field + b" RD:" + lower + b"\r\n\r\n"
        number += 1
    return out


def main():
    with open(os.path.join(HERE, "export_capture.pbin"), "wb") as f:
        f.write(b"".join(struct.pack("<I", w) for w in CAPTURE))
    for mode in ("heap", "packet", "cr", "lf"):
        for style in ("hex", "dec", "ascii", "kanji", "kanjibin"):
            for cells in (False, True):
                name = "export_%s_%s_%s.txt" % (mode, style, "cells" if cells else "plain")
                with open(os.path.join(HERE, name), "wb") as f:
                    f.write(export(CAPTURE, mode, style, cells))


if __name__ == "__main__":
    main()
