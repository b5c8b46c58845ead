#!/usr/bin/env python3
"""Every example written out to Python (--python) and run by CPython prints
exactly what the program itself prints for it as a console program (--run),
from the same standard input: the bundled examples, and a table of small
programs, one per construct (cases.vdg, apart by lines "=== name")."""

import os
import subprocess
import sys
import tempfile

PROGRAM, EXAMPLES, CASES = sys.argv[1], sys.argv[2], sys.argv[3]


def standard_input(source):
    """The example's "vstupy:" as the lines a pupil types: one value a line."""
    for line in source.splitlines():
        if line.strip().startswith("vstupy:"):
            values, text, quote = [], "", None
            for c in line.split(":", 1)[1]:
                if quote:
                    if c in ('"', "“", "”") and (quote == '"') == (c == '"'):
                        quote = None
                    else:
                        text += c
                elif c in ('"', "„", "“"):
                    quote = c
                elif c == ",":
                    values.append(text.strip())
                    text = ""
                else:
                    text += c
            values.append(text.strip())
            return "".join(v + "\n" for v in values)
    return ""


def check(name, path, stdin, folder):
    """Returns a failure's description or None."""
    with open(path, encoding="utf-8") as f:
        stdin = stdin if stdin is not None else standard_input(f.read())
    ours = subprocess.run([PROGRAM, "--run", path], input=stdin.encode(), capture_output=True)
    py_file = os.path.join(folder, name + ".py")
    written = subprocess.run([PROGRAM, "--python", path, "-o", py_file], capture_output=True)
    if written.returncode != 0:
        return f"--python failed: {written.stderr.decode()}"
    theirs = subprocess.run([sys.executable, py_file], input=stdin.encode(), capture_output=True)
    if ours.returncode != 0 and theirs.returncode != 0:
        return None if ours.stdout == theirs.stdout else (
            f"both fail, but the output differs:\n--run:\n{ours.stdout.decode()}\npython3:\n{theirs.stdout.decode()}")
    if ours.returncode != theirs.returncode or ours.stdout != theirs.stdout:
        return (f"--run (status {ours.returncode}):\n{ours.stdout.decode()}{ours.stderr.decode()}\n"
                f"python3 (status {theirs.returncode}):\n{theirs.stdout.decode()}{theirs.stderr.decode()}")
    if not ours.stdout:
        return "printed nothing, so it shows nothing"
    return None


def cases(path):
    """The table: "=== name", the program, optionally "--- vstup" and its lines."""
    name, program, stdin, rows = None, [], None, []
    for line in open(path, encoding="utf-8").read().splitlines() + ["=== "]:
        if line.startswith("=== "):
            if name:
                rows.append((name, "\n".join(program) + "\n", stdin))
            name, program, stdin = line[4:].strip(), [], None
        elif line == "--- vstup":
            stdin = ""
        elif stdin is not None:
            stdin += line + "\n"
        else:
            program.append(line)
    return rows


def main():
    failures = 0
    count = 0
    with tempfile.TemporaryDirectory() as folder:
        for file in sorted(os.listdir(EXAMPLES)):
            if file.endswith(".vdg"):
                count += 1
                problem = check(file[:-4], os.path.join(EXAMPLES, file), None, folder)
                if problem:
                    failures += 1
                    print(f"FAIL {file}: {problem}")
        for name, program, stdin in cases(CASES):
            count += 1
            path = os.path.join(folder, name + ".vdg")
            with open(path, "w", encoding="utf-8") as f:
                f.write(program)
            problem = check(name, path, stdin if stdin is not None else "", folder)
            if problem:
                failures += 1
                print(f"FAIL {name}: {problem}\n{program}")
    print(f"{count - failures} of {count} programs print the same in Python")
    return 1 if failures else 0


sys.exit(main())
