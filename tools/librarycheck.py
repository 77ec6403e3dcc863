#!/usr/bin/env python3
"""Checks the sentence library sources before they are committed.

Reports, per level folder: counts per category and tone, the forms of address (你, 该生, none),
sentences that mix forms or hold an ASCII apostrophe, examples outside 120-300 characters, and
pairs of sentences that look alike by overlapping 4-character shingles.

The test of the libraries applies the same rules; this tool lists every offender with its file and
line so that one of each pair can be rewritten by hand.

usage: tools/librarycheck.py [--threshold 0.25] [data/libraries/primary ...]
"""
import argparse
import itertools
import pathlib
import re
import sys
import unicodedata

TONES = {"表扬": 0, "一般": 1, "批评": 2}


def address(text):
    you = "你" in text
    third = "该生" in text
    if you and third:
        return "mixed"
    return "你" if you else "该生" if third else "none"


def shingles(text, n=4):
    # The same sentence in the other form of address is still the same sentence.
    t = "".join(c for c in text.replace("该生", "你")
                if not c.isspace() and not unicodedata.category(c).startswith("P"))
    return {t[i:i + n] for i in range(max(1, len(t) - n + 1))}


def similarity(a, b):
    return len(a & b) / len(a | b) if a and b else 0.0


def read_categories(folder):
    sentences = []  # (fl, lx, line number, text)
    for fl in range(9):
        path = folder / f"category-{fl}.txt"
        if not path.exists():
            continue
        lx = 0
        for no, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            line = raw.strip()
            if not line:
                continue
            if line.startswith("*"):
                lx = TONES.get(line[1:].strip(), lx)
                continue
            sentences.append((fl, lx, no, line))
    return sentences


def read_examples(folder):
    examples = []
    for lx in range(3):
        path = folder / f"examples-{lx}.txt"
        if not path.exists():
            continue
        current, header = [], True
        for raw in path.read_text(encoding="utf-8").splitlines() + [""]:
            if header and raw.startswith("*"):
                continue
            header = False
            if raw.strip():
                current.append(raw.strip())
            elif current:
                examples.append((lx, "".join(current)))
                current = []
    return examples


def check(folder, threshold):
    problems = 0
    sentences = read_categories(folder)
    print(f"== {folder}")
    for fl in range(9):
        row = []
        for lx in range(3):
            group = [s for s in sentences if s[0] == fl and s[1] == lx]
            if not group and fl >= 6:
                continue
            forms = [address(s[3]) for s in group]
            none = forms.count("none")
            row.append(f"lx{lx}:{len(group)} (none {none} 你 {forms.count('你')} "
                       f"该生 {forms.count('该生')})")
            if group and none * 3 < len(group):
                print(f"  fl {fl} lx {lx}: only {none} of {len(group)} without subject")
                problems += 1
        print(f"  fl {fl}: " + "; ".join(row))
    for fl, lx, no, text in sentences:
        bad = []
        if address(text) == "mixed":
            bad.append("mixes 你 and 该生")
        if "'" in text:
            bad.append("apostrophe")
        if bad:
            print(f"  category-{fl}.txt:{no}: {', '.join(bad)}: {text}")
            problems += 1
    examples = read_examples(folder)
    for lx in range(3):
        print(f"  examples lx{lx}: {sum(1 for e in examples if e[0] == lx)}")
    for lx, text in examples:
        n = len(re.sub(r"\s", "", text))
        if not 120 <= n <= 300:
            print(f"  example lx{lx} has {n} characters: {text[:30]}")
            problems += 1
        if address(text) == "mixed":
            print(f"  example lx{lx} mixes 你 and 该生: {text[:30]}")
            problems += 1
    prepared = [(s, shingles(s[3])) for s in sentences]
    pairs = []
    for (a, sa), (b, sb) in itertools.combinations(prepared, 2):
        score = similarity(sa, sb)
        if score > threshold:
            pairs.append((score, a, b))
    for score, a, b in sorted(pairs, reverse=True):
        print(f"  {score:.2f} category-{a[0]}.txt:{a[2]} {a[3]}\n"
              f"       category-{b[0]}.txt:{b[2]} {b[3]}")
    problems += len(pairs)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--threshold", type=float, default=0.25)
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parent.parent / "data" / "libraries"
    folders = [pathlib.Path(f) for f in args.folders] or sorted(p for p in root.iterdir()
                                                                  if p.is_dir())
    problems = sum(check(f, args.threshold) for f in folders)
    print(f"{problems} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
