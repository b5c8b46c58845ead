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


def command_line(folder):
    """--run's faults and --python's output file: the failures' descriptions."""
    problems = []
    example = os.path.join(folder, "chyba.vdg")
    with open(example, "w", encoding="utf-8") as f:
        f.write('vypiš "před"\nčti x\nvypiš 1 / x\n')
    # (what, arguments, standard input, status, standard output, a piece of standard error)
    rows = [
        ("a fault at run time", ["--run", example], "0\n", 1, "před\n", example + ":3: "),
        ("input that runs out", ["--run", example], "", 1, "před\n", example + ":2: "),
        ("input that is no number", ["--run", example], "abc\n", 1, "před\n", example + ":2: "),
        ("--run without a file", ["--run"], "", 2, "", "--run"),
        ("--python without a file", ["--python"], "", 2, "", "--python"),
        ("--python into a folder", ["--python", example, "-o", folder], "", 1, "", folder),
        ("--python into a missing folder", ["--python", example, "-o", os.path.join(folder, "není", "x.py")],
         "", 1, "", "není"),
    ]
    for what, arguments, stdin, status, stdout, stderr in rows:
        result = subprocess.run([PROGRAM] + arguments, input=stdin.encode(), capture_output=True)
        if (result.returncode, result.stdout.decode()) != (status, stdout) or stderr not in result.stderr.decode():
            problems.append(f"{what}: status {result.returncode}, output {result.stdout.decode()!r}, "
                            f"error {result.stderr.decode()!r}")
    # A file that was there stays whole when the new one cannot be written
    # over it, and is replaced when it can.
    old = os.path.join(folder, "starý.py")
    with open(old, "w", encoding="utf-8") as f:
        f.write("old\n")
    broken = os.path.join(folder, "vadný.vdg")
    with open(broken, "w", encoding="utf-8") as f:
        f.write("vypiš (\n")
    result = subprocess.run([PROGRAM, "--python", broken, "-o", old], capture_output=True)
    if result.returncode != 1 or open(old, encoding="utf-8").read() != "old\n" or "vadný.vdg:1:" not in result.stderr.decode():
        problems.append(f"a faulty example over an old file: status {result.returncode}, {result.stderr.decode()!r}")
    result = subprocess.run([PROGRAM, "--python", example, "-o", old], capture_output=True)
    if result.returncode != 0 or "print(" not in open(old, encoding="utf-8").read():
        problems.append(f"--python -o over an old file: status {result.returncode}, {result.stderr.decode()!r}")
    # Chance from the same seed draws the same numbers in both, over small
    # ranges and one as wide as 64 bits.
    chance = os.path.join(folder, "náhoda.vdg")
    with open(chance, "w", encoding="utf-8") as f:
        f.write('pro i od 1 do 400\n    vypiš náhodné(1, 6), " ", náhodné(-1000000, 1000000), " ",'
                ' náhodné(0, 9223372036854775807), " ", náhodné(-9223372036854775807, 9223372036854775807)\nkonec\n')
    for seed in ("0", "2026", "4294967295"):
        ours = subprocess.run([PROGRAM, "--run", chance, "--seed=" + seed], capture_output=True)
        py_file = os.path.join(folder, "náhoda.py")
        subprocess.run([PROGRAM, "--python", chance, "--seed=" + seed, "-o", py_file], check=True)
        theirs = subprocess.run([sys.executable, py_file], capture_output=True)
        if ours.returncode != 0 or ours.stdout != theirs.stdout or len(ours.stdout.splitlines()) != 400:
            problems.append(f"chance from the seed {seed} draws other numbers: {theirs.stderr.decode()}")
    return problems


def main():
    failures = 0
    count = 0
    with tempfile.TemporaryDirectory() as folder:
        for problem in command_line(folder):
            failures += 1
            print(f"FAIL {problem}")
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
