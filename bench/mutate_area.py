#!/usr/bin/env python3
"""Writes COUNT damaged copies of an area file: bytes dropped, repeated or replaced by the
characters the token readers treat specially, so that a checker's fast paths meet bad numbers,
push-back, quotes, tildes and line ends in every position.

    mutate_area.py SEED COUNT AREA OUTDIR
"""

import os
import random
import sys

SPECIAL = [b" ", b"\n", b"\r", b"\t", b"~", b"|", b"-", b"+", b"'", b'"', b"#", b"$", b"Q",
           b"QZ", b"BV", b"BV31", b"BV99", b"5", b"0", b"x", b"_", b"ACT_", b"\xff", b"\x00",
           b"%", b">", b"S", b"D", b"E", b"A", b"M", b"U", b"\r\n"]


def mutate(rng, data):
    data = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        at = rng.randrange(len(data) + 1)
        choice = rng.random()
        if choice < 0.3 and at < len(data):
            del data[at:at + rng.randint(1, 4)]
        elif choice < 0.45 and at < len(data):
            data[at:at] = data[at:at + rng.randint(1, 12)]
        else:
            data[at:at] = rng.choice(SPECIAL)
    return bytes(data)


def main():
    seed, count, area, outdir = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    rng = random.Random(seed)
    with open(area, "rb") as source:
        data = source.read()
    name = os.path.basename(area)
    for index in range(count):
        with open(os.path.join(outdir, f"{name}.{seed}.{index}"), "wb") as target:
            target.write(mutate(rng, data))


if __name__ == "__main__":
    main()
