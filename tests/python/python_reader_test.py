#!/usr/bin/env python3
"""Python programs read by the program's Python reader and run by --run
print the same bytes as python3 from the same standard input
(reader_cases.txt), and every construct beyond the subset is refused at
its line with its message and status 1, by --run and --check alike
(reader_refusals.txt)."""

import os
import subprocess
import sys
import tempfile

PROGRAM, CASES, REFUSALS = sys.argv[1], sys.argv[2], sys.argv[3]


def table(path):
    """Rows of "### name", the program, and what follows a "--- " line."""
    rows, name, program, extra, after = [], None, [], [], None
    for line in open(path, encoding="utf-8").read().splitlines() + ["### "]:
        if line.startswith("### "):
            if name:
                rows.append((name, "\n".join(program) + "\n", extra))
            name, program, extra, after = line[4:].strip(), [], [], None
        elif name is None:
            continue
        elif line.startswith("--- "):
            after = line[4:]
            if after != "vstup" or name is None:
                extra.append(after)
        elif after == "vstup":
            extra.append(line)
        else:
            program.append(line)
    return rows


def same_as_python(folder):
    failures = []
    for name, program, typed in table(CASES):
        path = os.path.join(folder, "program.py")
        with open(path, "w", encoding="utf-8") as f:
            f.write(program)
        stdin = "".join(line + "\n" for line in typed).encode()
        ours = subprocess.run([PROGRAM, "--run", path], input=stdin, capture_output=True, timeout=60)
        theirs = subprocess.run([sys.executable, path], input=stdin, capture_output=True, timeout=60)
        if "mimo 64 bitů" in typed:
            # Beyond 64 bits python3 goes on; --run stops there with its fault.
            if (ours.returncode != 1 or not theirs.stdout.startswith(ours.stdout) or ours.stdout == theirs.stdout
                    or "64 bitů" not in ours.stderr.decode()):
                failures.append(f"{name}: --run (status {ours.returncode}):\n{ours.stdout.decode()}{ours.stderr.decode()}")
            continue
        failed_alike = ours.returncode == 1 and theirs.returncode == 1
        if ours.stdout != theirs.stdout or not (failed_alike or ours.returncode == theirs.returncode == 0):
            failures.append(f"{name}:\n--run (status {ours.returncode}):\n{ours.stdout.decode()}{ours.stderr.decode()}\n"
                            f"python3 (status {theirs.returncode}):\n{theirs.stdout.decode()}{theirs.stderr.decode()}")
        elif failed_alike and not ours.stderr:
            failures.append(f"{name}: --run failed without saying why")
    return failures


def refused(folder):
    failures = []
    for name, program, expected in table(REFUSALS):
        path = os.path.join(folder, "odmitnuty.py")
        with open(path, "w", encoding="utf-8") as f:
            f.write(program)
        wanted = []
        for line in expected:  # "řádek N: zpráva"
            number, message = line[len("řádek "):].split(": ", 1)
            wanted.append(f"{path}:{number}: {message}")
        for option in ("--check", "--run"):
            result = subprocess.run([PROGRAM, option, path], capture_output=True, timeout=60)
            said = (result.stdout if option == "--check" else result.stderr).decode().splitlines()
            missing = [w for w in wanted if not any(s.startswith(w) for s in said)]
            if result.returncode != 1 or missing or len(said) != len(wanted):
                failures.append(f"{name} ({option}): status {result.returncode}, said:\n"
                                + "\n".join(said) + "\nwanted:\n" + "\n".join(wanted))
            if option == "--run" and result.stdout:  # nothing runs of a refused program
                failures.append(f"{name}: a refused program ran: {result.stdout.decode()}")
    return failures


def already_python(folder):
    """--python writes pseudo-code out; a Python program it leaves as it is."""
    path = os.path.join(folder, "uz.py")
    with open(path, "w", encoding="utf-8") as f:
        f.write("print(1)\n")
    result = subprocess.run([PROGRAM, "--python", path], capture_output=True, timeout=60)
    if result.returncode != 1 or result.stdout or not result.stderr:
        return [f"--python of a .py: status {result.returncode}, {result.stdout.decode()}"]
    return []


def main():
    with tempfile.TemporaryDirectory() as folder:
        failures = same_as_python(folder) + refused(folder) + already_python(folder)
    for failure in failures:
        print(failure, end="\n\n")
    print(f"{len(table(CASES))} programs, {len(table(REFUSALS))} refusals, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
