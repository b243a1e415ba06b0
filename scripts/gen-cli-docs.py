#!/usr/bin/env python3
"""Makes the man pages lingbo(1) and lingbo-cli(1) and the bash completion of
lingbo-cli from what the programs say of themselves, so that none of them can say
anything the programs do not: lingbo-cli's option declarations (lingbo-cli
--help-json, the same ones its parser and every --help are made from), its main
--help for the introduction, and lingbo --help.

usage: gen-cli-docs.py --cli LINGBO_CLI [--gui LINGBO] --out-dir DIR

Writes DIR/lingbo-cli.1.gz, DIR/lingbo.1.gz (with --gui) and DIR/lingbo-cli.bash.
Help texts are read as they are laid out: a "usage:" line, paragraphs, headings
("options:"), and entries "  --name [ARG]   text" or "  term   text" whose text
goes on in deeper-indented lines."""
import argparse
import gzip
import json
import os
import re
import subprocess
import sys

OPTION = re.compile(r"^  (--[a-z][a-z0-9-]*)(?:[ =](\S+))?(?:\s{2,}(\S.*))?$")
# A command's arguments may run into its text with one blank after "...".
COMMAND = re.compile(r"^  ([a-z][a-z-]*)((?: [A-Z][A-Za-z.]*)*)(?:(?:\s{2,}|(?<=\.\.\.) )(\S.*))?$")
TERM = re.compile(r"^  ([a-z][a-z0-9-]*)\s{2,}(\S.*)$")
WORD = r"[a-z][a-z0-9-]*(?: \([^)]*\))?"
CHOICES = re.compile(r"(?:%s, )+%s or %s" % (WORD, WORD, WORD))
# Values that name a file or a folder, by the word the help writes for them.
FILE_WORDS = {"FILE", "TABLE", "ARTICLE", "SOURCE", "SYMBOLFILE", "PATH"}
DIR_WORDS = {"DIR"}


def run_help(program, args):
    env = dict(os.environ, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([program] + args, env=env, capture_output=True, timeout=120)
    if done.returncode != 0:
        sys.exit("gen-cli-docs: %s %s exited with %d" % (program, " ".join(args), done.returncode))
    return done.stdout.decode("utf-8")


def parse(text):
    """Blocks of the help: ("usage", lines), ("text", lines), ("option", name, arg,
    lines), ("command", name, args, lines)."""
    blocks = []
    lines = text.rstrip("\n").split("\n")
    i = 0
    in_commands = False
    while i < len(lines):
        line = lines[i]
        if line.startswith("usage:"):
            usage = [line[len("usage:"):].strip()]
            i += 1
            while i < len(lines) and lines[i].startswith(" ") and lines[i].strip():
                usage.append(lines[i].strip())
                i += 1
            blocks.append(("usage", usage))
            continue
        if not line.strip():
            in_commands = False
            blocks.append(("blank",))
            i += 1
            continue
        if line.strip() == "commands:":
            in_commands = True
            i += 1
            continue
        m = OPTION.match(line)
        c = COMMAND.match(line) if in_commands else None
        t = TERM.match(line) if not (m or c) else None
        if t:
            # A term and its meaning ("  rime    Rime dictionary ..."), read like an option.
            body = [t.group(2)]
            i += 1
            while i < len(lines) and re.match(r"^ {4,}\S", lines[i]):
                body.append(lines[i].strip())
                i += 1
            blocks.append(("option", t.group(1), "", body))
            continue
        if m or c:
            first = (m.group(3) if m else c.group(3)) or ""
            body = [first] if first else []
            i += 1
            while i < len(lines) and re.match(r"^ {5,}\S", lines[i]):
                body.append(lines[i].strip())
                i += 1
            if m:
                blocks.append(("option", m.group(1), m.group(2) or "", body))
            else:
                blocks.append(("command", c.group(1), c.group(2).strip(), body))
            continue
        blocks.append(("text", [line]))
        i += 1
    return blocks


def roff(text):
    """Text as roff reads it literally."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text.startswith(".") or text.startswith("'"):
        text = "\\&" + text
    return text


def page_body(blocks, skip_usage=True):
    out = []
    para = []

    def flush():
        if para:
            out.append(".PP")
            out.extend(roff(l.strip()) if not l.startswith("  ") else roff(l) for l in para)
            para.clear()

    for b in blocks:
        kind = b[0]
        if kind == "usage":
            if not skip_usage:
                flush()
                out.append(".PP")
                out.append(".nf")
                out.extend(roff(u) for u in b[1])
                out.append(".fi")
        elif kind == "blank":
            flush()
        elif kind == "text":
            line = b[1][0]
            if re.match(r"^[a-z][a-z ]*:$", line):
                # "options:", "files:": a heading of their own.
                flush()
                out.append(".SS %s" % line[:-1].capitalize())
                continue
            if line.startswith("  ") and "  " not in line.strip():
                # Indented prose, not a table: filled like any paragraph.
                line = line.strip()
            if line.startswith("  ") and para and not para[-1].startswith("  "):
                flush()
            if line.startswith("  "):
                # Indented text (a list of formats, a section's lines) keeps its lines.
                if not para:
                    out.append(".PP")
                    out.append(".nf")
                    out.append(roff(line))
                    out.append(".fi")
                    continue
            para.append(line)
        elif kind == "option":
            flush()
            out.append(".TP")
            out.append("\\fB%s\\fR%s" % (roff(b[1]), (" \\fI%s\\fR" % roff(b[2])) if b[2] else ""))
            out.extend(roff(l) for l in b[3])
        elif kind == "command":
            flush()
            out.append(".TP")
            out.append("\\fB%s\\fR%s" % (roff(b[1]), (" \\fI%s\\fR" % roff(b[2])) if b[2] else ""))
            out.extend(roff(l) for l in b[3])
    flush()
    # Neighbouring .nf blocks read as one.
    return "\n".join(out).replace(".fi\n.PP\n.nf\n", "") + "\n"


def header(name, summary, version):
    return (
        '.TH %s 1 "" "%s %s" "User Commands"\n'
        ".SH NAME\n%s \\- %s\n" % (name.upper(), name, version, roff(name), summary)
    )


def synopsis(usage):
    out = [".SH SYNOPSIS", ".nf"]
    out.extend(roff(u) for u in usage)
    out.append(".fi")
    return "\n".join(out) + "\n"


def usage_of(blocks):
    for b in blocks:
        if b[0] == "usage":
            return b[1]
    return []


def option_entry(o):
    """A declared option as the parser's blocks: ("option", --name, VALUE, lines)."""
    text = o["help"]
    if o.get("repeatable"):
        text += " (repeatable)"
    if o.get("required"):
        text += " (required)"
    return ("option", "--" + o["name"], o.get("value", ""), [text])


def cli_page(cli, version):
    main = parse(run_help(cli, ["--help"]))
    commands = json.loads(run_help(cli, ["--help-json"]))["commands"]
    listed = [("command", c["name"], c.get("argument", ""), [c["summary"]]) for c in commands]
    page = header("lingbo-cli", "race Chinese input methods' code tables from scripts", version)
    page += synopsis(usage_of(main) + ["lingbo-cli --version"])
    page += ".SH DESCRIPTION\n" + page_body([b for b in main if b[0] != "command"])
    page += ".SH COMMANDS\n" + page_body(listed)
    for c in commands:
        page += '.SH "%s"\n' % ("LINGBO-CLI " + c["name"].upper())
        usage = [u.strip() for u in c["usage"].replace("usage:", "", 1).split("\n") if u.strip()]
        page += ".nf\n" + "\n".join(roff(u) for u in usage) + "\n.fi\n"
        page += page_body(parse(c.get("description", "")))
        page += page_body([option_entry(o) for o in c["options"] if o["name"] != "help"])
        if c.get("notes"):
            page += page_body(parse(c["notes"]))
        if c.get("refused"):
            page += ".PP\nExit status 1: %s.\n" % roff(c["refused"])
    page += ".SH SEE ALSO\n.BR lingbo (1)\n"
    return page, commands


def gui_page(gui, version):
    blocks = parse(run_help(gui, ["--help"]))
    page = header("lingbo", "race two Chinese input methods on one article (凌波键台)", version)
    page += synopsis(usage_of(blocks))
    page += ".SH DESCRIPTION\n" + page_body(blocks)
    page += ".SH SEE ALSO\n.BR lingbo\\-cli (1)\n"
    return page


def value_kind(arg):
    if "|" in arg:
        return "words", arg.split("|")
    word = re.sub(r"[^A-Z].*$", "", arg)
    if word in DIR_WORDS:
        return "dirs", []
    if word in FILE_WORDS:
        return "files", []
    return ("none", []) if arg else ("flag", [])


def completion(commands):
    out = [
        "# bash completion of lingbo-cli: its commands, options and file arguments.",
        "# Made by scripts/gen-cli-docs.py from lingbo-cli --help-json; do not edit.",
        "_lingbo_cli()",
        "{",
        "    local IFS=$'\\n'",
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}",
        "    COMPREPLY=()",
        "    if [ \"$COMP_CWORD\" -eq 1 ]; then",
        "        COMPREPLY=($(compgen -W '%s' -- \"$cur\"))"
        % "\n".join([c["name"] for c in commands] + ["--help", "--version"]),
        "        return",
        "    fi",
        "    local options='' files='' dirs='' values='' words=''",
        "    case ${COMP_WORDS[1]} in",
    ]
    for c in commands:
        opts, files, dirs, values, words = [], [], [], [], {}
        for o in c["options"]:
            name = "--" + o["name"]
            opts.append(name)
            kind, listed = value_kind(o.get("value", ""))
            if re.fullmatch(r"[A-Z]", o.get("value", "")):
                # A one-letter value is a choice its help lists: "text, csv, json or markdown".
                choices = CHOICES.search(o["help"])
                if choices:
                    kind = "words"
                    listed = re.findall(r"[a-z][a-z0-9-]*", re.sub(r"\([^)]*\)", "", choices.group(0)))
                    listed = [w for w in listed if w != "or"]
            if kind == "files":
                files.append(name)
            elif kind == "dirs":
                dirs.append(name)
            elif kind == "none":
                values.append(name)
            elif kind == "words":
                words[name] = listed
        # Choices the usage lines spell out: [--format text|csv|json|markdown].
        for name, listed in re.findall(r"(--[a-z-]+)[ =]([a-z-]+(?:\|[a-z-]+)+)", c["usage"]):
            if name in opts:
                words[name] = listed.split("|")
                values = [v for v in values if v != name]
        out.append("    %s)" % c["name"])
        out.append("        options='%s'" % "\n".join(opts))
        out.append("        files=' %s '" % " ".join(files))
        out.append("        dirs=' %s '" % " ".join(dirs))
        out.append("        values=' %s '" % " ".join(values))
        for name, listed in words.items():
            out.append("        [ \"$prev\" = %s ] && words='%s'" % (name, "\n".join(listed)))
        out.append("        ;;")
    out += [
        "    *) return ;;",
        "    esac",
        "    if [ -n \"$words\" ]; then",
        "        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))",
        "    elif [[ $dirs == *\" $prev \"* ]]; then",
        "        compopt -o filenames 2>/dev/null",
        "        COMPREPLY=($(compgen -d -- \"$cur\"))",
        "    elif [[ $values == *\" $prev \"* ]]; then",
        "        return",
        "    elif [[ $cur == -* ]]; then",
        "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))",
        "    else",
        "        # An option's file, or an argument: a file either way.",
        "        compopt -o filenames 2>/dev/null",
        "        COMPREPLY=($(compgen -f -- \"$cur\"))",
        "    fi",
        "}",
        "complete -F _lingbo_cli lingbo-cli",
        "",
    ]
    return "\n".join(out)


def write_gz(path, text):
    # No name or time in the header, so the same text gives the same bytes.
    with open(path, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as f:
            f.write(text.encode("utf-8"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--gui")
    ap.add_argument("--out-dir", required=True)
    a = ap.parse_args()
    os.makedirs(a.out_dir, exist_ok=True)
    version = run_help(a.cli, ["--version"]).split()[-1]
    page, commands = cli_page(a.cli, version)
    write_gz(os.path.join(a.out_dir, "lingbo-cli.1.gz"), page)
    if a.gui:
        write_gz(os.path.join(a.out_dir, "lingbo.1.gz"), gui_page(a.gui, version))
    with open(os.path.join(a.out_dir, "lingbo-cli.bash"), "w", encoding="utf-8") as f:
        f.write(completion(commands))


if __name__ == "__main__":
    main()
