#!/usr/bin/env python3
"""The simple case folding of every code point of Basic Latin, Latin-1
Supplement, Latin Extended-A, Greek and Coptic, and Cyrillic that folds to
another, from Python's str.casefold. Where str.casefold gives more than one
code point (full folding only, as for U+00DF or U+0130) the code point has
no simple folding and is left out.

Writes, beside this script:
  simple-fold.txt  one "CODE FOLDED" pair of hexadecimal numbers a line
  simple-fold.inc  the same pairs as C++ initialisers, for the fuzz target

    python3 generate.py
"""
import os
import unicodedata

BLOCKS = [(0x0000, 0x017F), (0x0370, 0x03FF), (0x0400, 0x04FF)]


def pairs():
    for first, last in BLOCKS:
        for code in range(first, last + 1):
            folded = chr(code).casefold()
            if len(folded) == 1 and ord(folded) != code:
                yield code, ord(folded)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    header = "Simple case folding, Unicode %s, from Python's str.casefold (generate.py)" % unicodedata.unidata_version
    table = list(pairs())
    with open(os.path.join(here, "simple-fold.txt"), "w", encoding="ascii") as out:
        out.write("# %s\n" % header)
        for code, folded in table:
            out.write("%04X %04X\n" % (code, folded))
    with open(os.path.join(here, "simple-fold.inc"), "w", encoding="ascii") as out:
        out.write("// %s\n" % header)
        for code, folded in table:
            out.write("{0x%04X, 0x%04X},\n" % (code, folded))


if __name__ == "__main__":
    main()
