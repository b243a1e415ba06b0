#!/usr/bin/env python3
"""Writes the data files that the core library compiles in: the forced-conversion
table, the Chinese character set and the three key-pair tables of the fingering
statistics. Usage: gen_core_resources.py OUTDIR"""
import os
import sys

CRLF = "\r\n"

# Unshifted keys per finger, in the order the pair tables walk them.
LEFT = [("little", "`1qaz"), ("ring", "2wsx"), ("middle", "3edc"), ("index", "45rtfgvb")]
RIGHT = [("index", "67yuhjnm"), ("middle", "8ik,"), ("ring", "9ol."), ("little", "0-=p[];'/\\")]

# Unicode 3.0 extension A holes that the set leaves out.
EXT_A_HOLES = """3447 3473 359E 360E 361A 3918 396E 39CF 39D0 39DF 3A73 3B4E 3C6E 3CE0 4056
415F 4337 43AC 43B1 43DD 44D6 464C 4661 4723 4729 477C 478D 4947 497A 497D 4982 4983 4985
4986 499B 499F 49B6 49B7 4C77 4C9F 4CA0 4CA1 4CA2 4CA3 4D13 4D14 4D15 4D16 4D17 4D18 4D19
4DAE"""
COMPAT = """F92C F979 F995 F9E7 F9F1 FA0C FA0D FA0E FA0F FA11 FA13 FA14 FA18 FA1F FA20 FA21 FA23
FA24 FA27 FA28 FA29"""


def hanzi_code_points():
    holes = {int(h, 16) for h in EXT_A_HOLES.split()}
    cps = [0x3007]
    cps += [c for c in range(0x3400, 0x4DB6) if c not in holes]
    cps += list(range(0x4E00, 0x9FA6))
    cps += list(range(0xE815, 0xE865))
    cps += [int(c, 16) for c in COMPAT.split()]
    assert len(cps) == 27534 and len(set(cps)) == 27534
    return cps


def forced_rows():
    rows = [(c, c) for c in "abcdefghijklmnopqrstuvwxyz"]
    rows += [(c, c) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"]
    rows += [(c, c) for c in "1234567890"]
    rows += [(c, "\u2193" + c + "\u2193") for c in ";',."]
    rows += [(c, c) for c in "-=`[]\\/"]
    assert len(rows) == 73
    return rows


def same_finger_lines():
    lines = []
    for _, keys in LEFT + RIGHT:
        lines += [a + b for a in keys for b in keys]
    assert len(lines) == 317
    return lines + ["__", "====_"]


def same_hand_lines():
    lines = []
    for hand in (LEFT, RIGHT):
        for fa, ka in hand:
            for fb, kb in hand:
                if fa != fb:
                    lines += [a + b for a in ka for b in kb]
    assert len(lines) == 800
    return lines


def space_left_lines():
    return [k + "_" for _, keys in RIGHT for k in keys]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    forced = "".join(c + "\t" + k + CRLF for c, k in forced_rows())
    write(os.path.join(out, "强制转换.txt"), forced.encode("gbk"))
    hanzi = "".join(chr(c) + CRLF for c in hanzi_code_points())
    write(os.path.join(out, "汉字.txt"), b"\xef\xbb\xbf" + hanzi.encode("utf-8"))
    write(os.path.join(out, "同指连击.txt"), CRLF.join(same_finger_lines()).encode("utf-8"))
    write(os.path.join(out, "同手异指连击.txt"),
          b"\xef\xbb\xbf" + CRLF.join(same_hand_lines()).encode("utf-8"))
    sl = space_left_lines()
    assert len(sl) == 26
    write(os.path.join(out, "空格左手.txt"), "".join(l + CRLF for l in sl).encode("utf-8"))


if __name__ == "__main__":
    main()
