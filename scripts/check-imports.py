#!/usr/bin/env python3
"""Checks `lingbo-cli import` against each table format's own listing tool.

For every installed Chinese table (fcitx 4 .mb, libime .main.dict, ibus-table
.db, Rime .dict.yaml) the (word, code) pairs the importer prints are compared,
as multisets, with the pairs the format's tool lists (mb2txt, libime_tabledict,
sqlite3; Rime dictionaries are read here, as Rime reads them). Candidate order
within each code is compared too. The double-pinyin schemas have no reference
tool: their entry counts and a few known syllables are checked.

usage: check-imports.py [BIN_DIR]     (run by scripts/check-imports.sh)
"""

import collections
import glob
import os
import re
import subprocess
import sys
import tempfile
import time
import unicodedata

FCITX_DIR = "/usr/share/fcitx/table"
LIBIME_DIR = "/usr/share/libime"
IBUS_DIR = "/usr/share/ibus-table/tables"
RIME_DIR = "/usr/share/rime-data"
TIMEOUT = 900
EXAMPLES = 5


def is_qt_space(ch):
    # The importer tests QChar::isSpace: C0 blanks, NEL, NBSP and the Z categories.
    return ch in "\t\n\v\f\r \x85\xa0" or unicodedata.category(ch) in ("Zs", "Zl", "Zp")


def unusable(word, code):
    """What the importer skips: empty, or holding white space."""
    return (not word or not code or any(is_qt_space(c) for c in word)
            or any(is_qt_space(c) for c in code))


class Reference:
    def __init__(self):
        self.rows = []          # (word, code, sort key or None) in file order
        self.skipped = 0        # rows the importer is expected to skip
        self.order = "file"     # "file" or "key": how candidates of a code are ranked
        self.notes = []
        self.vocab_keys = None  # Rime's ranking with its preset vocabulary, row by row


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=TIMEOUT, **kw)


def decode(data):
    return data.decode("utf-8", errors="replace")


# ---------------------------------------------------------------- fcitx text dump

def fcitx_dump_rows(text, ref):
    """Reads the text that mb2txt or libime_tabledict -d prints."""
    marks = []
    in_data = False
    for line in text.split("\n"):
        if not in_data:
            key, eq, value = line.partition("=")
            if eq and key in ("Pinyin", "Prompt", "ConstructPhrase", "拼音", "提示", "构词"):
                if value:
                    marks.append(value)
            elif line.strip() in ("[Data]", "[数据]"):
                in_data = True
            continue
        if line == "":
            continue
        # The tools print "code word": the code never holds a blank, the word may.
        code, _, word = line.partition(" ")
        if any(code.startswith(m) for m in marks):
            ref.excluded += 1
            continue
        add_row(ref, word, code, None)
    if not in_data:
        raise RuntimeError("no [Data] section in the dump")


def add_row(ref, word, code, key):
    if unusable(word, code):
        ref.skipped += 1
        return False
    ref.rows.append((word, code, key))
    return True


def ref_mb(path):
    ref = Reference()
    ref.excluded = 0
    p = run(["mb2txt", path])
    if p.returncode != 0:
        raise RuntimeError("mb2txt failed: " + decode(p.stderr).strip())
    fcitx_dump_rows(decode(p.stdout), ref)
    ref.notes.append("%d marked lines (pinyin/prompt/phrase rules) left out" % ref.excluded)
    return ref


def ref_libime(path):
    ref = Reference()
    ref.excluded = 0
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "dump.txt")
        p = run(["libime_tabledict", "-d", path, out])
        if p.returncode != 0:
            raise RuntimeError("libime_tabledict failed: " + decode(p.stderr).strip())
        with open(out, "rb") as f:
            fcitx_dump_rows(decode(f.read()), ref)
    ref.notes.append("%d marked lines (pinyin/prompt/phrase rules) left out" % ref.excluded)
    return ref


# ---------------------------------------------------------------- ibus-table

def ref_ibus(path):
    ref = Reference()
    ref.order = "key"
    # -ascii separates fields with 0x1F and rows with 0x1E, which no phrase holds.
    p = run(["sqlite3", "-readonly", "-ascii", "file:%s?immutable=1" % path,
             "SELECT phrase, tabkeys, freq, user_freq, id FROM phrases"])
    if p.returncode != 0:
        raise RuntimeError("sqlite3 failed: " + decode(p.stderr).strip())
    out = decode(p.stdout)
    for rec in out.split("\x1e"):
        if rec == "":
            continue
        f = rec.split("\x1f")
        if len(f) != 5:
            raise RuntimeError("unexpected sqlite3 row %r" % rec[:80])
        phrase, tabkeys, freq, user_freq, rid = f

        def num(s):
            try:
                return float(s) if s else 0.0
            except ValueError:
                return 0.0
        add_row(ref, phrase, tabkeys, (-num(freq), -num(user_freq), int(rid)))
    return ref


# ---------------------------------------------------------------- Rime

def strip_yaml_comment(line):
    quote = None
    for i, c in enumerate(line):
        if quote:
            if c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif c == "#" and (i == 0 or line[i - 1] in " \t"):
            return line[:i]
    return line


def yaml_scalar(v):
    v = v.strip()
    if len(v) >= 2 and v[0] in "\"'" and v[-1] == v[0]:
        return v[1:-1]
    return v


def rime_header(lines):
    """Top-level keys of the header (until "..."): scalars and lists."""
    head = {}
    current = None
    end = None
    for i, raw in enumerate(lines):
        if raw.rstrip() == "...":
            end = i
            break
        line = strip_yaml_comment(raw).rstrip()
        if not line.strip() or line.strip() == "---":
            continue
        if not line[0].isspace() and not line.startswith("-"):
            key, _, value = line.partition(":")
            key, value = key.strip(), value.strip()
            current = None
            if value.startswith("["):
                head[key] = [yaml_scalar(x) for x in value.strip("[]").split(",") if x.strip()]
            elif value == "":
                head[key] = []
                current = key
            else:
                head[key] = yaml_scalar(value)
        elif current is not None and line.strip().startswith("-"):
            head[current].append(yaml_scalar(line.strip()[1:]))
    if end is None:
        raise RuntimeError("no \"...\" line ends the header")
    return head, end


def load_vocabulary(name):
    """Rime's preset vocabulary: word TAB frequency lines."""
    weights = {}
    path = os.path.join(RIME_DIR, name + ".txt")
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        for line in decode(f.read()).split("\n"):
            word, _, n = line.partition("\t")
            try:
                weights[word] = float(n.split("\t")[0])
            except ValueError:
                pass
    return weights


def rime_file_rows(path, preset_vocabulary, sort_original, ref, order_index, vocab=None):
    """Rows of one dictionary file, read the way Rime's entry collector reads them."""
    with open(path, "rb") as f:
        text = decode(f.read())
    if text.startswith("\ufeff"):
        text = text[1:]
    lines = text.split("\n")
    head, end = rime_header(lines)
    columns = head.get("columns") or ["text", "code", "weight"]
    if isinstance(columns, str):
        columns = [columns]
    col = {name: i for i, name in reversed(list(enumerate(columns)))}
    tcol, ccol, wcol = col.get("text"), col.get("code"), col.get("weight")
    comments = True
    for line in lines[end + 1:]:
        # Rime skips empty lines, and "#" lines until one starts with "# no comment".
        if line == "":
            continue
        if comments and line.startswith("#"):
            if line.startswith("# no comment"):
                comments = False
            continue
        f = line.split("\t")
        word = f[tcol] if tcol is not None and tcol < len(f) else ""
        code = f[ccol] if ccol is not None and ccol < len(f) else ""
        weight = f[wcol] if wcol is not None and wcol < len(f) else ""
        if word == "":
            ref.notes.append("Rime drops a line without text: %r" % line[:40])
            ref.rime_dropped += 1
            continue
        if code == "":
            # Rime hands phrases without a code to its encoder.
            ref.codeless += 1
            ref.skipped += 1
            continue
        code = code.replace(" ", "")
        key = None
        if not sort_original:
            w = weight.strip()
            if w.endswith("%") or w == "":
                # Scaled from, or taken from, the preset vocabulary's frequencies when
                # the dictionary uses one; 0 otherwise.
                key = None if preset_vocabulary else (0.0, order_index[0])
            else:
                try:
                    key = (-float(w), order_index[0])
                except ValueError:
                    key = (0.0, order_index[0])
        if add_row(ref, word, code, key) and vocab is not None:
            w = weight.strip()
            try:
                if w.endswith("%"):
                    v = vocab.get(word, 0.0) * float(w[:-1]) / 100.0
                elif w == "":
                    v = vocab.get(word, 0.0)
                else:
                    v = float(w)
            except ValueError:
                v = 0.0
            ref.vocab_keys.append((-v, order_index[0]))
        order_index[0] += 1


def ref_rime(path):
    ref = Reference()
    ref.codeless = 0
    ref.rime_dropped = 0
    with open(path, "rb") as f:
        head, _ = rime_header(decode(f.read()).lstrip("\ufeff").split("\n"))
    sort_original = head.get("sort") == "original"
    preset = head.get("use_preset_vocabulary") == "true"
    ref.order = "file" if sort_original else "key"
    # Rime reads the dictionary itself, then each table it imports (one level).
    files = [path]
    imports = head.get("import_tables") or []
    if isinstance(imports, str):
        imports = [imports]
    for name in imports:
        files.append(os.path.join(os.path.dirname(path), name + ".dict.yaml"))
    vocab = None
    if preset and not sort_original:
        vocab = load_vocabulary(head.get("vocabulary") or "essay")
        if vocab is not None:
            ref.vocab_keys = []
    order_index = [0]
    for f in files:
        rime_file_rows(f, preset, sort_original, ref, order_index, vocab)
    if imports:
        ref.notes.append("imports " + ", ".join(imports))
    if ref.codeless:
        ref.notes.append("%d phrases without a code (left to Rime's encoder)" % ref.codeless)
    if preset and not sort_original:
        ref.notes.append("order checked only among entries with absolute weights "
                         "(others take the preset vocabulary's)")
    # Rime keeps one of each repeated single-syllable (word, code); counted, not applied.
    seen = collections.Counter((w, c) for w, c, _ in ref.rows)
    dups = sum(n - 1 for n in seen.values() if n > 1)
    if dups:
        ref.notes.append("%d repeated (word, code) lines kept as the file has them" % dups)
    return ref


# ---------------------------------------------------------------- comparison

def import_table(cli, path):
    p = run([cli, "import", path])
    err = decode(p.stderr)
    if p.returncode != 0:
        return None, None, err.strip()
    pairs = []
    for line in decode(p.stdout).split("\n"):
        if line == "":
            continue
        word, tab, code = line.partition("\t")
        if not tab:
            return None, None, "line without a tab: %r" % line[:60]
        pairs.append((word, code))
    m = re.search(r"(\d+) entries, (\d+) skipped", err)
    if not m:
        return pairs, None, "no \"N entries, M skipped\" on stderr: " + err.strip()[:200]
    if int(m.group(1)) != len(pairs):
        return pairs, None, "stderr says %s entries, stdout has %d" % (m.group(1), len(pairs))
    return pairs, int(m.group(2)), err.strip()


def expected_order(ref):
    """Words of each code in the order the format ranks them (None: undetermined)."""
    groups = collections.OrderedDict()
    for word, code, key in ref.rows:
        groups.setdefault(code, []).append((key, word))
    out = {}
    for code, items in groups.items():
        if ref.order == "file":
            out[code] = [w for _, w in items]
        else:
            known = [(k, w) for k, w in items if k is not None]
            out[code] = [w for _, w in sorted(known, key=lambda kw: kw[0])]
    return out


def vocabulary_order_note(ref, pairs):
    """How many codes Rime, weighing by its preset vocabulary, would rank otherwise."""
    want = collections.OrderedDict()
    for (word, code, _), key in zip(ref.rows, ref.vocab_keys):
        want.setdefault(code, []).append((key, word))
    got = collections.OrderedDict()
    for w, c in pairs:
        got.setdefault(c, []).append(w)
    bad = []
    for code, items in want.items():
        words = [w for _, w in sorted(items, key=lambda kw: kw[0])]
        if words != got.get(code):
            bad.append((code, words, got.get(code, [])))
    if not bad:
        return None
    ex = "; ".join("%s: Rime %s, imported %s" % (c, " ".join(w[:4]), " ".join(g[:4]))
                   for c, w, g in bad[:3])
    return ("weighed by the preset vocabulary, as Rime does, %d of %d codes would rank "
            "their candidates otherwise, e.g. %s" % (len(bad), len(want), ex))


def subsequence_of(words, allowed):
    """The imported words of a code, keeping only those the reference ranks."""
    budget = collections.Counter(allowed)
    kept = []
    for w in words:
        if budget[w] > 0:
            budget[w] -= 1
            kept.append(w)
    return kept


def compare(ref, pairs):
    problems = []
    want = collections.Counter((w, c) for w, c, _ in ref.rows)
    got = collections.Counter(pairs)
    missing = want - got
    extra = got - want
    if missing:
        problems.append("%d pairs missing from the import, e.g. %s" % (
            sum(missing.values()), fmt_pairs(missing)))
    if extra:
        problems.append("%d pairs the reference lacks, e.g. %s" % (
            sum(extra.values()), fmt_pairs(extra)))
    if not missing and not extra:
        order = expected_order(ref)
        imported = collections.OrderedDict()
        for w, c in pairs:
            imported.setdefault(c, []).append(w)
        bad = []
        for code, words in order.items():
            mine = imported.get(code, [])
            if len(words) != len(mine):
                mine = subsequence_of(mine, words)
            if mine != words:
                bad.append((code, words, imported.get(code, [])))
        if bad:
            ex = "; ".join("%s: want %s got %s" % (c, " ".join(w[:6]), " ".join(g[:6]))
                           for c, w, g in bad[:EXAMPLES])
            problems.append("candidate order differs in %d codes, e.g. %s" % (len(bad), ex))
    return problems


def fmt_pairs(counter):
    items = sorted(counter.items())[:EXAMPLES]
    return ", ".join("%s/%s%s" % (visible(w), visible(c), "" if n == 1 else " (x%d)" % n)
                     for (w, c), n in items)


def visible(s):
    # Invisible characters (BOM, controls, blanks) would make an example unreadable.
    return "".join("<U+%04X>" % ord(ch) if unicodedata.category(ch)[0] in "CZ" else ch
                   for ch in s)


# ---------------------------------------------------------------- double pinyin

KNOWN_SYLLABLES = {
    # schema file: [(word, code)], spellings known by hand
    "double_pinyin_flypy.schema.yaml": [("装", "vl"), ("昂", "ah")],
}


def check_schema(cli, path):
    pairs, skipped, err = import_table(cli, path)
    if pairs is None:
        return None, None, ["import failed: " + err]
    problems = []
    have = set(pairs)
    for word, code in KNOWN_SYLLABLES.get(os.path.basename(path), []):
        if (word, code) not in have:
            problems.append("%s is not typed %s" % (word, code))
    if not pairs:
        problems.append("no entries")
    return len(pairs), skipped, problems


# ---------------------------------------------------------------- main

def tables():
    found = []
    for f in sorted(glob.glob(os.path.join(FCITX_DIR, "*.mb"))):
        found.append((f, "fcitx .mb", ref_mb))
    for f in sorted(glob.glob(os.path.join(LIBIME_DIR, "*.main.dict"))):
        found.append((f, "libime .main.dict", ref_libime))
    for f in sorted(glob.glob(os.path.join(IBUS_DIR, "*.db"))):
        found.append((f, "ibus-table .db", ref_ibus))
    for f in sorted(glob.glob(os.path.join(RIME_DIR, "*.dict.yaml"))):
        found.append((f, "Rime .dict.yaml", ref_rime))
    return found


def main():
    bin_dir = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
    cli = os.path.abspath(os.path.join(bin_dir, "lingbo-cli"))
    if not os.access(cli, os.X_OK):
        sys.exit("no lingbo-cli in %s" % bin_dir)
    start = time.time()
    summary = []
    failures = 0
    for path, fmt, reference in tables():
        t0 = time.time()
        name = os.path.basename(path)
        print("== %s (%s)" % (path, fmt), flush=True)
        try:
            ref = reference(path)
        except (RuntimeError, OSError, subprocess.TimeoutExpired) as e:
            print("   reference failed: %s" % e)
            summary.append((name, fmt, "-", "-", "-", "NO REFERENCE"))
            failures += 1
            continue
        pairs, skipped, err = import_table(cli, path)
        problems = []
        if pairs is None:
            problems.append("import failed: " + err)
        else:
            problems += compare(ref, pairs)
            if skipped is None:
                problems.append(err)
            elif skipped != ref.skipped:
                problems.append("importer skipped %d, the reference %d" % (skipped, ref.skipped))
        if pairs is not None and ref.vocab_keys is not None and not problems:
            note = vocabulary_order_note(ref, pairs)
            if note:
                ref.notes.append(note)
        for n in ref.notes[:8]:
            print("   note: %s" % n)
        print("   reference %d pairs, imported %s, skipped %s (reference %d), %.1fs" % (
            len(ref.rows), "-" if pairs is None else len(pairs),
            "-" if skipped is None else skipped, ref.skipped, time.time() - t0))
        for p in problems:
            print("   DIFF: " + p)
        result = "DIFF" if problems else "OK"
        if problems:
            failures += 1
        print("   " + result, flush=True)
        summary.append((name, fmt, len(ref.rows), "-" if pairs is None else len(pairs),
                        "-" if skipped is None else skipped, result))

    for path in sorted(glob.glob(os.path.join(RIME_DIR, "double_pinyin*.schema.yaml"))):
        name = os.path.basename(path)
        print("== %s (Rime schema, no reference tool)" % path, flush=True)
        try:
            count, skipped, problems = check_schema(cli, path)
        except subprocess.TimeoutExpired:
            count, skipped, problems = None, None, ["timed out"]
        checked = ", ".join("%s→%s" % wc for wc in KNOWN_SYLLABLES.get(name, []))
        print("   imported %s, skipped %s%s" % (count, skipped,
                                               ", checked " + checked if checked else ""))
        for p in problems:
            print("   DIFF: " + p)
        result = "DIFF" if problems else ("OK (" + checked + ")" if checked else "ran")
        if problems:
            failures += 1
        summary.append((name, "Rime .schema.yaml", "-", "-" if count is None else count,
                        "-" if skipped is None else skipped, result))

    print()
    print("| file | format | reference | imported | skipped | result |")
    print("| --- | --- | ---: | ---: | ---: | --- |")
    for row in summary:
        print("| %s |" % " | ".join(str(x) for x in row))
    print()
    print("%d files, %d with differences, %.0f s" % (len(summary), failures, time.time() - start))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
