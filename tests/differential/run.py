#!/usr/bin/env python3
"""The interpreter judged by CPython: random programs and a table of single
operations at the edges, each run by `vyvojove-diagramy --trace` and by its
Python translation (generate.py, vdrt.py); their output lines, fault lines
and step counts must agree. A disagreement is reported with the smallest
program that still shows it, both outputs and its Python translation.

    run.py PROGRAM [--seed N] [--count N] [--operations N] [--keep DIR]

CTest runs one seed; run others by hand after a change to the interpreter,
e.g. for s in $(seq 20); do run.py build/vyvojove-diagramy --seed $s; done.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402
import vdrt  # noqa: E402

# Single operations where the numbers have edges: the 64-bit limit, signs of
# div and mod, rounding at the tenth place, square roots of large numbers.
MAX = '9223372036854775807'
EDGES = [
    f'{MAX} + 0', f'{MAX} + 1', f'-{MAX} - 1', f'-{MAX} - 0', f'{MAX} * -1', f'-{MAX} div -1',
    f'-{MAX} mod -1', '4611686018427387904 * 2', '4611686018427387904 * 2 - 1', '3037000499 * 3037000499',
    '3037000500 * 3037000500', f'1 / {MAX}', f'1 / {MAX} / 2', f'1 / {MAX} + 1', f'{MAX} / 2',
    f'({MAX} / 2) * 2', f'abs(-{MAX})', f'-(-{MAX})', f'{MAX} mod 10', '9223372036854775808',
    '-7 div 2', '7 div -2', '-7 div -2', '7 div 2', '-7 mod 2', '7 mod -2', '-7 mod -2', '7 mod 2',
    '-6 div 3', '-6 mod 3', '0 div -5', '0 mod -5', '-1 div 5', '-1 mod 5', '1 mod -5', f'-{MAX} div 2',
    f'-{MAX} mod 2', f'{MAX} div -2', f'{MAX} mod -2', '2 div 0', '0 mod 0', '2.5 div 2', '5 mod 0.5',
    '0.5 div 0.25', '2.5 div 0', '1 / 0', '0 / 0',
    '2 / 3', '-2 / 3', '1 / 3', '1 / 7', '1 / 2048', '-1 / 2048', '1 / 1024', '0.99999999999',
    '0.99999999995', '0.9999999999', '0.99999999994', '-0.99999999999', '0.00000000005', '0.00000000004',
    '-0.00000000005', '-0.00000000004', '1 / 100000000000', '-1 / 100000000000', '1 / 30000000000',
    '2 / 30000000000', '1 / 3000000000000000000', '0.12000000004', '0.12000000005', '9.99999999995',
    '9.999999999949', '1 - 1 / 3000000000', '1 + 1 / 3000000000', '123456789.12345678905',
    '5 / 9', '-5 / 9', '0.00000000015', '1 / 9999999999', '1 / 99999999999', '999999999999 / 1000000000000',
    '0.1 + 0.2', '1.00000000000000000000', '007', '92233720368547758.08', '922337203685477580.8',
    '0.9223372036854775808', '9223372036854775807.5', '12345678901234567890', '0000000000000000000000001', '1.5 * 2', '0 - 0.5',
    'odmocnina(2)', 'odmocnina(2.25)', 'odmocnina(0)', 'odmocnina(1 / 4)', 'odmocnina(1 / 2)',
    'odmocnina(-1)', 'odmocnina(-0.25)', 'odmocnina(2) * odmocnina(2)', 'odmocnina(4) * odmocnina(2)',
    'odmocnina(2) - odmocnina(2)', '0 * odmocnina(2)', 'odmocnina(2) * 0', '0 / odmocnina(2)',
    'odmocnina(2) div 1', 'odmocnina(4) div 1', 'odmocnina(2) mod 1', 'abs(-odmocnina(2))',
    'odmocnina(odmocnina(16))', 'odmocnina(odmocnina(2))', 'odmocnina(2) * 1000000000',
    f'odmocnina({MAX})', '9223372036854775806 * 0 + odmocnina(9223372036854775806)',
    'odmocnina(5831392667303369830)', 'odmocnina(3037000499 * 3037000499 - 1)',
    'odmocnina(3037000499 * 3037000499 + 1)', 'odmocnina(3037000498 * 3037000498 + 3037000498)',
    'odmocnina(1000000000000000000 - 1)', 'odmocnina(1000000000000000000 + 1)', 'odmocnina(1 / 3)',
    f'odmocnina(1 / {MAX})', 'odmocnina(0.0000000001)', 'odmocnina(0.00000000000000000001)',
    'odmocnina(2) + 1 / 3', 'odmocnina(99980001)', 'odmocnina(99980000)',
    'odmocnina(2) * odmocnina(2) * odmocnina(2) * odmocnina(2)', '-odmocnina(4) * odmocnina(2) div 1',
]

# The page's own examples of how values are shown; the oracle must say so.
SHOWN_ON_THE_PAGE = {
    '2 / 3': '0,6666666667…', '1 / 2048': '0,0004882813…', '0.99999999999': '0,99999999999',
    '1.00000000000000000000': '1', 'odmocnina(2.25)': '1,5', 'odmocnina(2)': '1,414213562…',
    'odmocnina(2) - odmocnina(2) + 2': '≈2',
}

# Whole programs at edges the random ones seldom reach.
EDGE_PROGRAMS = [
    'pro i od 9223372036854775805 do 9223372036854775807\n  vypiš i\nkonec\nvypiš i\n',
    'pro i od -9223372036854775805 do -9223372036854775807 krok -1\n  vypiš i\nkonec\nvypiš i\n',
    'pro i od 9223372036854775800 do 9223372036854775807 krok 5\n  vypiš i\nkonec\nvypiš i\n',
    'pro i od 4611686018427387900.5 do 4611686018427387905\n  vypiš i\nkonec\nvypiš i\n',
    'pro i od 1 do 0\n  vypiš i\nkonec\nvypiš i\n',
    'pro i od 0 do 1 krok 1 / 3\n  vypiš i\nkonec\nvypiš i\n',
    'pro i od 1 do 10\n  i := i * 2\n  vypiš i\nkonec\nvypiš i\n',
    'i := 5\npro i od 1 do i + 1\n  vypiš i\nkonec\n',
    'n := 3\npro i od 1 do n\n  n := n + 1\n  vypiš i, " ", n\nkonec\n',
    'pro i od 1 do 3 krok 0\nkonec\n',
    'x := 0\nopakuj\n  x := x + 1\ndokud x < 100000\n',
    'x := 0\ndokud x < 49999\n  x := x + 1\nkonec\n',
    'x := 0\ndokud x < 49999\n  x := x + 1\nkonec\nvypiš x\n',
    'x := 0\ndokud x < 50000\n  x := x + 1\nkonec\nvypiš x\n',
    'x := 0\nkdyž x ≠ 0 a 10 / x > 1\n  vypiš "ano"\njinak\n  vypiš "ne"\nkonec\n',
    'x := 0\nkdyž x = 0 nebo 10 / x > 1\n  vypiš "ano"\nkonec\nkdyž ne (x = 0) nebo 1 / x > 0\nkonec\n',
    'vstupy: 1.5, -2\nčti a, b\nvypiš a * b, " ", a div 1\n',
    'vstupy: 9223372036854775807, -9223372036854775807\nčti a, b\nvypiš a + b\nvypiš a - b\n',
    'když 0.1 * 3 = 0.3\n  vypiš "rovno"\nkonec\nkdyž odmocnina(2) = 1.414213562\n  vypiš "rovno"\nkonec\n',
    'čti x\n',
    'vypiš y\n',
    '# jen poznámka\n',
    'pro i od odmocnina(2) do 3\n  vypiš i\nkonec\nvypiš i\n',
    'pro i od 1 do -1 krok -0.5\n  vypiš i\nkonec\nvypiš i\n',
    'pro i od 1 do 1 / 0\nkonec\n',
    'pro i od 1 do 100000\nkonec\n',
    'pro i od 1 do 99999\nkonec\n',
    'opakuj\ndokud 1 = 1\n',
    'n := 0\nopakuj\n  opakuj dokud n < 3\n    n := n + 1\n  konec\n  n := n + 1\ndokud n < 10\nvypiš n\n',
    'x := 1\nkdyž x > 0\njinak\nkonec\npokud x < 0\nkonec\nvypiš "#", x, "", „“, “a”\n',
    'a := 1\nkdyž a = 1 a a < 2 a ne ne a > 0\n  vypiš a\nkonec\n',
    'x := 0\nkdyž x = 0 a 1 / x > 0 nebo x > 1\nkonec\n',
    'x := 0\nkdyž x = 1 a 1 / x > 0 nebo x < 1 nebo 1 / x > 0\n  vypiš "ano"\nkonec\n',
    'x := 0\ndokud x < 5 nebo 1 / (x - 5) > 0\n  x := x + 1\nkonec\n',
]


def run_binary(binary, text, cli, folder, name):
    path = os.path.join(folder, name + '.vdg')
    with open(path, 'w', encoding='utf-8', newline='') as f:
        f.write(text)
    command = [binary, '--trace', path] + (['--input', cli] if cli is not None else [])
    env = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
    env['LANG'] = 'C.UTF-8'
    try:
        done = subprocess.run(command, capture_output=True, env=env, timeout=120)
    except subprocess.TimeoutExpired:
        return ['no end in 120 s']
    out = done.stdout.decode('utf-8', 'replace').splitlines()
    kept = [line for line in out if line.startswith(('výstup: ', 'chyba na řádku ', 'konec po '))]
    if not kept or not kept[-1].startswith(('chyba na řádku ', 'konec po ')) or done.returncode not in (0, 1):
        # not a run to its end: the whole of what it said
        said = out + done.stderr.decode('utf-8', 'replace').splitlines()
        return [f'status {done.returncode}'] + [line.replace(path, 'FILE') for line in said]
    return kept


def outputs(binary, folder, program, name):
    """The program's text, translation and --input, and the lines of both runs."""
    text, code, names, inputs, cli, faults = generate.render(program)
    if faults:  # the file is refused: each fault of it, and status 1
        expected = ['status 1'] + [f'FILE:{line}: {message}' for line, message in faults]
    else:
        expected = vdrt.execute(code, inputs, names)
    return text, code, cli, expected, run_binary(binary, text, cli, folder, name)


class Judge:
    def __init__(self, binary, folder, keep):
        self.binary = binary
        self.folder = folder
        self.keep = keep
        self.compared = 0
        self.disagreements = []

    def outputs(self, program, name):
        return outputs(self.binary, self.folder, program, name)

    def judge(self, program, name, pool_result=None):
        """Compares one program; on a disagreement keeps the smallest."""
        text, code, cli, expected, actual = pool_result or self.outputs(program, name)
        self.compared += 1
        if expected == actual:
            return True
        program = self.shrink(program, name)
        text, code, cli, expected, actual = self.outputs(program, name)
        self.report(name, text, code, cli, expected, actual)
        return False

    def shrink(self, program, name):
        smaller = True
        while smaller:
            smaller = False
            for candidate in generate.smaller_programs(program):
                try:
                    _, _, _, expected, actual = self.outputs(candidate, name + '-shrink')
                except RecursionError:
                    continue
                if expected != actual:
                    program, smaller = candidate, True
                    break
        return program

    def report(self, name, text, code, cli, expected, actual):
        # the lines around the first that differs, and the last
        first = next((i for i, (a, e) in enumerate(zip(actual, expected)) if a != e), min(len(actual), len(expected)))
        start = max(0, first - 3)

        def around(output):
            shown = output[start:first + 3]
            if first + 3 < len(output) - 1:
                shown += [f'… ({len(output)} lines in all)', output[-1]]
            return (['…'] if start else []) + shown

        lines = [f'=== {name}: the program and CPython disagree', '--- program' + (f' (--input {cli})' if cli else ''),
                 text.rstrip('\n'), '--- vyvojove-diagramy --trace', *around(actual),
                 '--- CPython (the manual page)', *around(expected)]
        if self.keep:
            os.makedirs(self.keep, exist_ok=True)
            with open(os.path.join(self.keep, name + '.vdg'), 'w', encoding='utf-8') as f:
                f.write(text)
            with open(os.path.join(self.keep, name + '.py'), 'w', encoding='utf-8') as f:
                f.write(code)
        self.disagreements.append('\n'.join(lines))
        print(self.disagreements[-1], flush=True)


def edge_program_tree(source):
    """Reads the few statements of EDGE_PROGRAMS into a tree."""
    lines = [l.strip() for l in source.splitlines()]
    pos = [0]
    inputs = None

    def block(closers):
        body = []
        while pos[0] < len(lines):
            line = lines[pos[0]]
            word = line.split(' ')[0]
            if word in closers:
                return body
            pos[0] += 1
            if not line or line.startswith('#'):
                continue
            if line.startswith('opakuj dokud '):
                c = generate.parse(line[13:])
                inner = block(('konec',))
                pos[0] += 1
                body.append(('while', 'opakuj dokud', c, inner))
            elif line.startswith('vstupy:'):
                nonlocal inputs
                inputs = [v.strip() for v in line[7:].split(',')]
            elif word == 'čti':
                body.append(('read', [n.strip() for n in line[4:].split(',')]))
            elif word == 'vypiš':
                items = []
                for part in split_items(line[6:]):
                    quotes = next((q for q in generate.QUOTES if part.startswith(q[0])), None)
                    items.append(('text', part[1:-1], quotes) if quotes else ('expr', generate.parse(part)))
                body.append(('write', items))
            elif ':=' in line:
                name, value = line.split(':=')
                body.append(('assign', name.strip(), generate.parse(value)))
            elif word in ('když', 'pokud'):
                c = generate.parse(line[len(word) + 1:])
                then = block(('jinak', 'konec'))
                otherwise = None
                if lines[pos[0]] == 'jinak':
                    pos[0] += 1
                    otherwise = block(('konec',))
                pos[0] += 1
                body.append(('if', word, c, then, otherwise))
            elif word == 'dokud':
                c = generate.parse(line[6:])
                inner = block(('konec',))
                pos[0] += 1
                body.append(('while', 'dokud', c, inner))
            elif word == 'opakuj':
                inner = block(('dokud',))
                c = generate.parse(lines[pos[0]][6:])
                pos[0] += 1
                body.append(('repeat', inner, c))
            elif word == 'pro':
                head = line[4:]
                name, rest = head.split(' od ')
                start, rest = rest.split(' do ')
                step = None
                if ' krok ' in rest:
                    rest, step = rest.split(' krok ')
                    step = generate.parse(step)
                inner = block(('konec',))
                pos[0] += 1
                body.append(('for', name, generate.parse(start), generate.parse(rest), step, inner))
            else:
                raise ValueError(f'edge program: cannot read {line!r}')
        return body

    stmts = block(())
    return {'title': None, 'inputs': inputs, 'cli': None, 'stmts': stmts, 'style': None}


def split_items(text):
    items, current, quoted = [], '', False
    for c in text:
        if c == '"':
            quoted = not quoted
        if c == ',' and not quoted:
            items.append(current.strip())
            current = ''
        else:
            current += c
    return items + [current.strip()]


def plain(program):
    """Written without cosmetics: the edge programs read as they are written."""
    return dict(program, style=None)


# Random single operations ------------------------------------------------

def operand(rng):
    r = rng.random()
    big = [2**63 - 1, 2**63 - 2, 2**62, 2**62 + 1, 3037000499, 3037000500, 2**32, 10**18, 10**18 + 1,
           999999999999999999]
    if r < 0.3:
        n = rng.choice(big) - rng.randint(0, 3)
    elif r < 0.55:
        n = rng.randint(-20, 20)
    elif r < 0.7:
        n = rng.randint(0, 2**63 - 1)
    elif r < 0.85:  # a fraction
        q = rng.choice([3, 7, 9, 2048, 10**10, 3 * 10**10, 10**11, 999999999, 2**62, rng.randint(2, 10**12)])
        p = rng.randint(-min(3 * q, vdrt.LIMIT), min(3 * q, vdrt.LIMIT))
        return ('par', ('bin', '/', number(p), ('lit', str(q))))
    else:  # a decimal of ten or eleven places
        places = rng.choice([9, 10, 11, 12])
        n = rng.randint(0, 10**(places + 2))
        text = str(n).rjust(places + 1, '0')
        text = text[:-places] + '.' + text[-places:]
        return ('neg', ('lit', text)) if rng.random() < 0.3 else ('lit', text)
    return number(n)


def number(n):
    return ('par', ('neg', ('lit', str(-n)))) if n < 0 else ('lit', str(n))


def operation(rng):
    r = rng.random()
    a, b = operand(rng), operand(rng)
    if r < 0.6:
        return ('bin', rng.choice(['+', '-', '*', '/', 'div', 'mod']), a, b)
    if r < 0.75:
        return ('fn', 'odmocnina', a if rng.random() < 0.5 else ('fn', 'abs', a))
    if r < 0.85:  # beside a large square
        n = rng.randint(10**8, 3037000499)
        return ('fn', 'odmocnina', ('lit', str(n * n + rng.choice([-2, -1, 1, 2, n, -n, 0]))))
    return ('bin', rng.choice(['+', '-', '*']), ('fn', 'odmocnina', a), b)


def operation_programs(rng, count):
    """Single operations, a vypiš a line; a program ends after one that
    faults (a run stops there) or after 200 lines."""
    programs, stmts = [], []
    for _ in range(count):
        stmts.append(('write', [('expr', operation(rng))]))
        text, code, names, inputs, cli, faults = generate.render(plain({'title': None, 'inputs': None, 'cli': None,
                                                                       'stmts': stmts[-1:]}))
        assert not faults, text
        if not vdrt.execute(code, inputs, names)[-1].startswith('konec') or len(stmts) == 200:
            programs.append(stmts)
            stmts = []
    if stmts:
        programs.append(stmts)
    return [{'title': None, 'inputs': None, 'cli': None, 'stmts': s, 'style': None} for s in programs]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('program')
    parser.add_argument('--seed', type=int, default=2026)
    parser.add_argument('--count', type=int, default=400)
    parser.add_argument('--operations', type=int, default=2000)
    parser.add_argument('--keep', help='a folder for the programs that disagree')
    parser.add_argument('--jobs', type=int, default=4)
    args = parser.parse_args()

    # The oracle first: it shows values as the page's own examples do.
    for text, shown in SHOWN_ON_THE_PAGE.items():
        _, code, names, inputs, _, _ = generate.render(plain({'title': None, 'inputs': None, 'cli': None,
                                                           'stmts': [('write', [('expr', generate.parse(text))])]}))
        got = vdrt.execute(code, inputs, names)[0]
        if got != 'výstup: ' + shown:
            sys.exit(f'the oracle shows {text} as {got!r}, the page as {shown!r}')

    binary = os.path.abspath(args.program)
    with tempfile.TemporaryDirectory() as folder:
        judge = Judge(binary, folder, args.keep)
        rng = random.Random(args.seed)
        programs = {}
        # each edge read as it is written, so both sides see the program of the table
        for i, text in enumerate(EDGES):
            programs[f'edge-{i}'] = plain({'title': None, 'inputs': None, 'cli': None,
                                           'stmts': [('write', [('expr', generate.parse(text))])]})
            if generate.render(programs[f'edge-{i}'])[0] != f'vypiš {text}\n':
                sys.exit(f'the edge {text!r} is read otherwise')
        for i, source in enumerate(EDGE_PROGRAMS):
            programs[f'edge-program-{i}'] = edge_program_tree(source)
            written = generate.render(programs[f'edge-program-{i}'])[0]
            if [line for line in written.splitlines() if line] != \
                    [line for line in source.splitlines() if line and not line.startswith('#')]:
                sys.exit(f'the edge program {source!r} is read as {written!r}')
        for i, program in enumerate(operation_programs(rng, args.operations)):
            programs[f'operations-{args.seed}-{i}'] = program
        for i in range(args.count):
            programs[f'program-{args.seed}-{i}'] = generate.Generator(rng.randrange(2**64)).program()

        # CPython's side and the program's side of each in a process of its own
        with ProcessPoolExecutor(args.jobs) as pool:
            futures = {name: pool.submit(outputs, binary, folder, program, name) for name, program in programs.items()}
            results = {name: future.result() for name, future in futures.items()}
        outcomes = {}
        for name, program in programs.items():
            judge.judge(program, name, results[name])
            if name.startswith('program-'):
                last = results[name][3][-1]
                kind = 'konec' if last.startswith('konec') else last.split(': ', 1)[-1].split(' ')[0]
                outcomes[kind] = outcomes.get(kind, 0) + 1
        print('the random programs ended:', ', '.join(f'{k} {v}' for k, v in sorted(outcomes.items())))

        operations = sum(len(p['stmts']) for n, p in programs.items() if n.startswith('operations-'))
        print(f'{judge.compared} programs compared ({args.count} random, {len(EDGES)} edge operations, '
              f'{len(EDGE_PROGRAMS)} edge programs, {operations} random operations in '
              f'{sum(n.startswith("operations-") for n in programs)} programs); '
              f'{len(judge.disagreements)} disagree')
        return 1 if judge.disagreements else 0


if __name__ == '__main__':
    sys.exit(main())
