#!/usr/bin/env python3
"""Writes the seeds of fuzz_capture and fuzz_find under corpus/: native capture files, one
little-endian 32-bit word after another, with every kind of word the box reports or the capture
thread inserts, and find inputs (a byte of form choices, a byte of search choices, the search
text, the go-to-line text, then a capture). Run it again only when the seeds below change; the
other targets' seeds are files as the program writes or a user edits them."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RD = 0x00800000
PARITY, FRAMING, OVERRUN = 0x00080000, 0x00100000, 0x00200000


def kind(k, payload=0):
    return k << 24 | payload


def idle(ms):
    return kind(0x01, ms)


def minute_stamp(month, day, hour, minute):
    return kind(0x03, month << 18 | day << 12 | hour << 6 | minute)


def second_stamp(day, hour, minute, second):
    return kind(0x04, day << 18 | hour << 12 | minute << 6 | second)


def text(s, direction=0, signals=0):
    return [direction | signals | b for b in s]


EVERY_KIND = (
    [0x41, RD | 0x42, 0xFF00 | 0x43, RD | 0x5500 | 0x44, PARITY | 0x45, RD | FRAMING | 0x46,
     OVERRUN | 0x47, PARITY | FRAMING | OVERRUN | 0x48, 0x00, 0x7F, 0x0D, 0x0A, RD | 0xB1,
     idle(0), idle(1), idle(999), idle(0xFFFFFF), minute_stamp(12, 31, 23, 59),
     minute_stamp(63, 63, 63, 63), second_stamp(31, 23, 59, 59), second_stamp(0, 0, 0, 0)]
    + [kind(k, 0x123) for k in (0x02, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0E, 0x0F, 0x10,
                                0x80, 0xCF, 0xFF)]
    # Shift-JIS: a pair, a lead byte with a blank and with 0x7F after it, a lead byte alone.
    + [RD | 0x82, RD | 0xA0, 0x88, 0x9F, 0x82, 0x20, 0x82, 0x7F, RD | 0xE0, 0x40, RD | 0x81]
)

DIALOG = (
    [minute_stamp(4, 1, 9, 30)] + text(b"AT\r\n", signals=0x8900) + [idle(12)]
    + text(b"OK\r\n", RD, 0x4600) + [idle(250), second_stamp(1, 9, 30, 5)]
    + text("こんにちは".encode("cp932"), 0, 0x8000) + [idle(3)]
    + text("ｶﾅ テスト\n".encode("cp932"), RD, 0x4000) + [RD | PARITY | 0x3F, FRAMING | 0x00]
)

SEEDS = {
    "every_kind.pbin": EVERY_KIND,
    "dialog.pbin": DIALOG,
    "long_line.pbin": [(i & 0xFF) | (RD if i // 7 % 2 else 0) for i in range(300)],
}


HEX, DEC, CHARS = 0, 1, 2


def find_input(typed, switches, choices, text, jump, words):
    forms = typed | switches[0] << 2 | switches[1] << 4 | switches[2] << 6
    return (bytes([forms, choices]) + text.encode() + b"\0" + jump.encode() + b"\0"
            + b"".join(struct.pack("<I", w) for w in words))


# Choices: page in bits 0-1 (words, errors, signals), parity 0x04, framing 0x08, from the
# cursor 0x10, downwards 0x20; the signal lists take their choices from the low bits too.
FIND_SEEDS = {
    "hex_down.bin": find_input(HEX, (HEX, HEX, HEX), 0x20, "41 42", "0", DIALOG),
    "hex_to_chars_and_back.bin": find_input(HEX, (CHARS, HEX, DEC), 0x30, "82 A0 82 20 41", "3",
                                            EVERY_KIND),
    "chars_kanji.bin": find_input(CHARS, (CHARS, HEX, CHARS), 0x20, "こんにちは ｶﾅ", "-5", DIALOG),
    "dec_signed.bin": find_input(DEC, (HEX, DEC, DEC), 0x00, "-1 $41 0x42 x43 65", "x10",
                                 EVERY_KIND),
    "errors_up.bin": find_input(HEX, (HEX, HEX, HEX), 0x0D, "", "1", EVERY_KIND),
    # Faults the fuzzing found, kept as regression cases.
    "regress_jump_largest_line.bin": find_input(HEX, (HEX, HEX, HEX), 0x20, "", "2147483647",
                                                [0x41]),
    "signals.bin": find_input(HEX, (HEX, HEX, HEX), 0x3E, "", "", DIALOG),
    "bad_token.bin": find_input(DEC, (DEC, DEC, DEC), 0x20, "65 6x 66", "1e3", DIALOG),
}


def main():
    out = os.path.join(HERE, "corpus", "capture")
    os.makedirs(out, exist_ok=True)
    for name, words in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(b"".join(struct.pack("<I", w) for w in words))
    # A file cut inside its last word, and an empty one.
    with open(os.path.join(out, "cut_word.pbin"), "wb") as f:
        f.write(b"".join(struct.pack("<I", w) for w in DIALOG[:9]) + b"\x41\x00\x80")
    open(os.path.join(out, "empty.pbin"), "wb").close()
    out = os.path.join(HERE, "corpus", "find")
    os.makedirs(out, exist_ok=True)
    for name, data in FIND_SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
