#!/usr/bin/env python3
"""The shell completions of zortana against the built program: every flag that --help
lists is offered (and no flag it does not know), every value offered for a flag with a
fixed set of values is one that zortana accepts, and --set offers the record's own field
names. bash and fish are asked for real completions; zsh's script is checked for syntax
and for the same flags. A shell that is not installed is skipped (exit 77 when any was).

Usage: completion_test.py ZORTANA COMPLETION_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ZORTANA, FOLDER = sys.argv[1], sys.argv[2]
SKIP = 77
failures = []
skipped = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL", what)


def help_flags():
    text = subprocess.run([ZORTANA, "--help"], capture_output=True, text=True, check=True).stdout
    flags = set()
    for line in text.splitlines():
        m = re.match(r"  (-\w, )?(--[a-z0-9-]+)", line)
        if m:
            flags.add(m.group(2))
            if m.group(1):
                flags.add(m.group(1)[:2])
    return flags


def field_names():
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "blank.rec")
        subprocess.run([ZORTANA, "record", "new", path], check=True)
        text = subprocess.run([ZORTANA, "record", "show", path], capture_output=True, text=True,
                              check=True).stdout
    return {line.split()[0] for line in text.splitlines()[1:] if line.strip()}


def accepted(flag, value):
    """Whether zortana takes the value for the flag (a headless run: no window opens)."""
    done = subprocess.run([ZORTANA, flag, value, "--events", "click:1", "--out", os.devnull],
                          capture_output=True, text=True)
    return done.returncode != 64 or not done.stderr.startswith(f"zortana: {flag}:")


# The flags whose values come from a fixed set.
VALUE_FLAGS = ["--buttons", "--icon", "--sound", "--backend", "--position", "--default"]


def bash_complete(line):
    script = os.path.join(FOLDER, "zortana.bash")
    words = line.split(" ")
    program = (f"source {script!r}; COMP_WORDS=({' '.join(repr(w) for w in words)}); "
               f"COMP_CWORD={len(words) - 1}; COMP_LINE={line!r}; _zortana; "
               "printf '%s\\n' \"${COMPREPLY[@]}\"")
    done = subprocess.run(["bash", "--norc", "--noprofile", "-c", program], capture_output=True,
                          text=True, timeout=30)
    check(done.returncode == 0, f"bash '{line}': {done.stderr!r}")
    return {w for w in done.stdout.splitlines() if w}


def fish_complete(line):
    script = os.path.join(FOLDER, "zortana.fish")
    done = subprocess.run(["fish", "--no-config", "-c", f"source {script}; complete -C '{line}'"],
                          capture_output=True, text=True, timeout=30)
    check(done.returncode == 0, f"fish '{line}': {done.stderr!r}")
    return {w.split("\t")[0] for w in done.stdout.splitlines() if w}


def check_shell(name, complete, flags, fields):
    offered = {w for w in complete("zortana --") if w.startswith("--")}
    long_flags = {f for f in flags if f.startswith("--")}
    check(offered == long_flags, f"{name}: flags offered {sorted(offered ^ long_flags)} "
                                 "differ from --help")
    if name == "bash":
        short = complete("zortana -")
        check({"-h", "-V"} <= short, f"{name}: -h and -V not offered ({sorted(short)})")
    for flag in VALUE_FLAGS:
        values = complete(f"zortana {flag} ")
        check(values, f"{name}: nothing offered for {flag}")
        for value in values:
            check(accepted(flag, value), f"{name}: {flag} {value} offered but refused")
    named = complete("zortana --set ")
    check({v.rstrip("=") for v in named} == fields, f"{name}: --set offers "
                                                    f"{sorted(named)}, not the record's fields")
    check(complete("zortana record ") >= {"show", "new"}, f"{name}: record commands")
    # - stands for standard input or output wherever a record file goes.
    for line in ("zortana --record ", "zortana --out ", "zortana --trace ",
                 "zortana record show ", "zortana record new "):
        check("-" in complete(line), f"{name}: '{line}' does not offer -")


def main():
    flags = help_flags()
    fields = field_names()
    check({"--help", "--version", "-h", "-V"} <= flags, f"--help lists {sorted(flags)}")
    for name, complete in (("bash", bash_complete), ("fish", fish_complete)):
        if shutil.which(name) is None:
            skipped.append(name)
            continue
        check_shell(name, complete, flags, fields)
    if shutil.which("zsh") is None:
        skipped.append("zsh")
    else:
        script = os.path.join(FOLDER, "_zortana")
        done = subprocess.run(["zsh", "-n", script], capture_output=True, text=True)
        check(done.returncode == 0, f"zsh -n: {done.stderr!r}")
        text = open(script).read()
        written = set(re.findall(r"(?<![\w-])(--[a-z0-9-]+)", text)) - {"--json", "--force"}
        written |= {"--json"} if "'--json[" in text else set()
        long_flags = {f for f in flags if f.startswith("--")}
        check(written == long_flags, f"zsh: flags {sorted(written ^ long_flags)} differ from "
                                     "--help")
        check(all(f in text for f in sorted(fields)), "zsh: not every record field")
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    if skipped:
        print(f"SKIP: {', '.join(skipped)} not installed")
        return SKIP
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
