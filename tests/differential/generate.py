"""Random pseudo-code programs within the grammar of vyvojove-diagramy(5),
each with its Python translation (run with vdrt.py).

A program is a tree of tuples; render() writes it as a .vdg file and as
Python, with the same line numbers, so a fault's line can be compared.
Expressions:  ('lit', text) ('var', name) ('neg', e) ('bin', op, l, r)
              ('fn', 'odmocnina' | 'abs', e) ('par', e)
Conditions:   ('cmp', op, l, r) ('and', l, r) ('or', l, r) ('not', c) ('cpar', c)
Statements:   ('assign', name, e) ('write', [('text', s, quotes) | ('expr', e)])
              ('read', [names]) ('if', word, c, body, else or None)
              ('while', word, c, body) ('repeat', body, c) ('for', name, a, b, step or None, body)
"""

import random
import re
from fractions import Fraction

# Names a pupil writes: Czech letters, digits, _, and "a", which is a name
# except between two conditions.
NAMES = ['x', 'y', 'z', 'a', 'n', 'součet', 'počet', 'číslo', '_t', 'x1', 'Ž', 'délka']
LOOP_NAMES = ['i', 'j', 'k', 'řádek']
QUOTES = [('"', '"'), ('„', '“'), ('“', '”')]
TEXT_CHARS = '\tabc xyz ščřžýáíéůú =:#,.;-()+*/1234567890<>„"a'
COMPARISONS = {'=': '==', '≠': '!=', '<>': '!=', '<': '<', '>': '>', '≤': '<=', '<=': '<=', '≥': '>=', '>=': '>='}
ARITHMETIC = {'+': '+', '-': '-', '*': '*', '/': '/', 'div': '//', 'mod': '%'}
PRECEDENCE = {'or': 1, 'and': 2, 'not': 3, 'cmp': 4, '+': 5, '-': 5, '*': 6, '/': 6, 'div': 6, 'mod': 6,
              'neg': 7}
LIMIT = 2**63 - 1

SMALL = ['0', '1', '2', '3', '5', '7', '10', '12', '100', '007']
DECIMALS = ['0.5', '2.25', '0.1', '1.000', '3.14159', '0.125', '1.5', '0.3333333333', '0.00000000005',
            '0.99999999999', '12.34567890123', '0.0004882812', '6.25', '00.500', '922337203685477580.7',
            '92233720368547758.08', '0.9223372036854775808']
LARGE = ['9223372036854775807', '4611686018427387904', '3037000499', '3037000500', '1000000000000000000',
         '4294967296', '9223372036854775806', '999999999999999999']


class Generator:
    def __init__(self, seed):
        self.rng = random.Random(seed)

    def chance(self, p):
        return self.rng.random() < p

    # Expressions -------------------------------------------------------
    def literal(self):
        r = self.rng.random()
        if r < 0.6:
            return ('lit', self.rng.choice(SMALL))
        if r < 0.8:
            return ('lit', str(self.rng.randint(0, 1000)))
        if r < 0.95:
            return ('lit', self.rng.choice(DECIMALS))
        return ('lit', self.rng.choice(LARGE))

    def number(self, depth, names, whole=False):
        """A numeric expression; `whole` asks for one that is likely whole."""
        if depth <= 0 or self.chance(0.35):
            counters = [n for n in names if n in LOOP_NAMES]
            if whole and counters and self.chance(0.4):
                return ('var', self.rng.choice(counters))
            if names and self.chance(0.1 if whole else 0.55):
                # rarely one that may have no value yet
                return ('var', self.rng.choice(NAMES if self.chance(0.005) else names))
            lit = self.literal()
            return ('lit', self.rng.choice(SMALL)) if whole and '.' in lit[1] else lit
        r = self.rng.random()
        if r < 0.12:
            return ('neg', self.number(depth - 1, names, whole))
        if r < 0.18:
            return ('par', self.number(depth - 1, names, whole))
        if r < 0.23:
            return ('fn', 'abs', self.number(depth - 1, names, whole))
        if r < 0.28 and not whole:
            inner = self.number(depth - 1, names)
            return ('fn', 'odmocnina', ('fn', 'abs', inner) if self.chance(0.5) else inner)
        ops = ['+', '-', '*', 'div', 'mod'] if whole else ['+', '+', '-', '-', '*', '/', 'div', 'mod']
        op = self.rng.choice(ops)
        operands_whole = whole or op in ('div', 'mod')
        left = self.number(depth - 1, names, operands_whole)
        if op in ('/', 'div', 'mod') and self.chance(0.7):  # mostly a divisor that is not zero
            return ('bin', op, left, self.rng.choice([('lit', d) for d in ('2', '3', '7', '10', '12')]
                                                     + [('neg', ('lit', '3'))] + [('lit', '0.5')] * (not operands_whole)))
        return ('bin', op, left, self.number(depth - 1, names, operands_whole))

    def condition(self, depth, names):
        r = self.rng.random()
        if depth <= 0 or r < 0.55:
            op = self.rng.choice(list(COMPARISONS))
            return ('cmp', op, self.number(2, names), self.number(2, names))
        if r < 0.7:
            return ('and', self.condition(depth - 1, names), self.condition(depth - 1, names))
        if r < 0.85:
            return ('or', self.condition(depth - 1, names), self.condition(depth - 1, names))
        if r < 0.93:
            return ('not', self.condition(depth - 1, names))
        return ('cpar', self.condition(depth - 1, names))

    # Statements --------------------------------------------------------
    def text(self):
        opening, closing = self.rng.choice(QUOTES)
        chars = [c for c in TEXT_CHARS if c not in (opening, closing, '"' if opening == '"' else '“')]
        return ('text', ''.join(self.rng.choice(chars) for _ in range(self.rng.randint(0, 12))), (opening, closing))

    def write(self, names):
        items = []
        for _ in range(self.rng.randint(1, 4)):
            items.append(self.text() if self.chance(0.35) else ('expr', self.number(3, names)))
        return ('write', items)

    def block(self, depth, names, loops, size):
        body = []
        for _ in range(size):
            body.append(self.statement(depth, names, loops))
        return body

    def statement(self, depth, names, loops):
        r = self.rng.random()
        if depth >= 4 or r < 0.3:
            name = self.rng.choice(NAMES)
            statement = ('assign', name, self.number(3, names))
            if name not in names:
                names.append(name)
            return statement
        if r < 0.5:
            return self.write(names)
        if r < 0.51:
            name = self.rng.choice(NAMES)
            if name not in names:
                names.append(name)
            return ('read', [name])
        if r < 0.7:
            c = self.condition(2, names)
            body = self.block(depth + 1, list(names), loops, self.rng.randint(0, 3))
            otherwise = self.block(depth + 1, list(names), loops, self.rng.randint(0, 3)) if self.chance(0.5) else None
            return ('if', self.rng.choice(['když', 'když', 'pokud']), c, body, otherwise)
        if r < 0.85:
            return self.counted(depth, names, loops)
        return self.conditional_loop(depth, names, loops)

    def counted(self, depth, names, loops):
        name = self.rng.choice([n for n in LOOP_NAMES if n not in loops] or LOOP_NAMES)
        start = self.number(1, names)
        end = ('bin', '+', start, ('lit', str(self.rng.randint(0, 6)))) if self.chance(0.5) else self.number(1, names)
        step = None
        if self.chance(0.4):
            step = self.rng.choice([('lit', '2'), ('neg', ('lit', '1')), ('lit', '0.5'), ('lit', '0.25'),
                                    ('neg', ('lit', '2')), ('lit', '3'), self.number(1, names)])
            if self.chance(0.03):
                step = ('lit', '0')
        inner = list(names) + [name]
        body = self.block(depth + 1, inner, loops + [name], self.rng.randint(0, 3))
        if self.chance(0.1):  # the body changes the values that follow
            body.insert(self.rng.randint(0, len(body)), ('assign', name, ('bin', '+', ('var', name), ('lit', '1'))))
        if name not in names:
            names.append(name)
        return ('for', name, start, end, step, body)

    def conditional_loop(self, depth, names, loops):
        """A loop with a counter that ends it after a few passes, unless
        its condition ends it sooner (or, rarely, it never ends)."""
        counter = self.rng.choice([n for n in LOOP_NAMES if n not in loops] or LOOP_NAMES)
        passes = ('lit', str(self.rng.randint(0, 8)))
        bounded = ('cmp', '<', ('var', counter), passes)
        if self.chance(0.5):
            bounded = ('and', bounded, self.condition(1, names + [counter]))
        if self.chance(0.02):  # a loop without end: the step limit
            bounded = ('cmp', '≥', ('var', counter), ('lit', '0'))
        inner = list(names) + [counter]
        body = self.block(depth + 1, inner, loops + [counter], self.rng.randint(0, 3))
        body.insert(self.rng.randint(0, len(body)), ('assign', counter, ('bin', '+', ('var', counter), ('lit', '1'))))
        if counter not in names:
            names.append(counter)
        if self.chance(0.3):
            loop = ('repeat', body, bounded)
        else:
            loop = ('while', self.rng.choice(['dokud', 'dokud', 'opakuj dokud']), bounded, body)
        return ('seq', [('assign', counter, ('lit', '0')), loop])

    def program(self):
        names = []
        stmts = []
        inputs = None
        if self.chance(0.5):
            read = self.rng.sample(NAMES, self.rng.randint(1, 4))
            count = len(read) + self.rng.randint(0, 3) - (self.chance(0.1))  # rarely one too few
            inputs = [self.value() for _ in range(count)] or None  # no values: no "vstupy:" line
            stmts.append(('read', read))
            names.extend(read)
        for name in self.rng.sample(NAMES, self.rng.randint(0, 3)):
            if name not in names:
                stmts.append(('assign', name, self.number(2, names)))
                names.append(name)
        stmts += self.block(0, names, [], self.rng.randint(2, 8))
        stmts = flatten(stmts)
        title = self.rng.choice([None, 'Příklad', 'Součet: „čísla“'])
        on_command_line = inputs is not None and self.chance(0.3)
        # --input replaces the file's values, if it has any
        in_file = [self.value() for _ in range(self.rng.randint(1, 3))] if self.chance(0.3) else None
        return {'title': title, 'inputs': in_file if on_command_line else inputs,
                'cli': inputs if on_command_line else None, 'stmts': stmts, 'style': self.rng.randrange(2**32)}

    def value(self):
        r = self.rng.random()
        if r < 0.6:
            return str(self.rng.randint(-20, 50))
        if r < 0.9:
            return self.rng.choice(['-2.5', '0.125', '12.5', '1.00', '0.3', '-0.75', '-0', '00.500', '.5', '0.00000000001',
                                   '-0.99999999999', '123456789.123456789'])
        return self.rng.choice(['9223372036854775807', '-9223372036854775807', '1000000000000'])


def flatten(stmts, in_repeat=False):
    """Writes out the ('seq', …) a conditional loop is made of; directly
    inside an opakuj loop a dokud loop is written "opakuj dokud"."""
    out = []
    for s in stmts:
        if s[0] == 'seq':
            out += flatten(s[1], in_repeat)
        elif s[0] == 'while' and in_repeat:
            out.append((s[0], 'opakuj dokud', s[2], flatten(s[3])))
        elif s[0] == 'if':
            out.append((s[0], s[1], s[2], flatten(s[3]), None if s[4] is None else flatten(s[4])))
        elif s[0] == 'while':
            out.append((s[0], s[1], s[2], flatten(s[3])))
        elif s[0] == 'repeat':
            out.append((s[0], flatten(s[1], True), s[2]))
        elif s[0] == 'for':
            out.append(s[:5] + (flatten(s[5]),))
        else:
            out.append(s)
    return out


# Writing -----------------------------------------------------------------

def pseudo(e, ctx=0, tight=False):
    """An expression as the file writes it, with the parentheses the
    page's precedence needs (and those the tree asks for)."""
    tag = e[0]
    if tag == 'lit':
        return e[1]
    if tag == 'var':
        return e[1]
    if tag == 'par' or tag == 'cpar':
        return '(' + pseudo(e[1], 0, tight) + ')'
    if tag == 'fn':
        return e[1] + '(' + pseudo(e[2], 0, tight) + ')'
    if tag == 'neg':
        own, text = 7, '-' + pseudo(e[1], 7, tight)
    elif tag == 'bin':
        own = PRECEDENCE[e[1]]
        gap = '' if tight and e[1] in '+-*/' else ' '
        text = pseudo(e[2], own, tight) + gap + e[1] + gap + pseudo(e[3], own + 1, tight)
    elif tag == 'cmp':
        own = 4
        gap = '' if tight else ' '
        text = pseudo(e[2], 5, tight) + gap + e[1] + gap + pseudo(e[3], 5, tight)
    elif tag == 'and':
        own, text = 2, pseudo(e[1], 2, tight) + ' a ' + pseudo(e[2], 3, tight)
    elif tag == 'or':
        own, text = 1, pseudo(e[1], 1, tight) + ' nebo ' + pseudo(e[2], 2, tight)
    else:  # not
        own, text = 3, 'ne ' + pseudo(e[1], 3, tight)
    return '(' + text + ')' if own < ctx else text


def python(e, names, constants):
    tag = e[0]
    if tag == 'lit':
        if e[1] not in constants:
            constants[e[1]] = f'_k{len(constants)}'
        return constants[e[1]]
    if tag == 'var':
        return names.setdefault(e[1], f'v{len(names)}')
    if tag in ('par', 'cpar'):
        return python(e[1], names, constants)
    if tag == 'fn':
        return ('sqrt' if e[1] == 'odmocnina' else 'abs') + '(' + python(e[2], names, constants) + ')'
    if tag == 'neg':
        return '(-' + python(e[1], names, constants) + ')'
    if tag == 'bin':
        return f'({python(e[2], names, constants)} {ARITHMETIC[e[1]]} {python(e[3], names, constants)})'
    if tag == 'cmp':
        return f'({python(e[2], names, constants)} {COMPARISONS[e[1]]} {python(e[3], names, constants)})'
    if tag == 'and' or tag == 'or':
        return f'({python(e[1], names, constants)} {tag} {python(e[2], names, constants)})'
    return '(not ' + python(e[1], names, constants) + ')'


def value_list(values, rng):
    text = ''
    for i, value in enumerate(values):
        if i:
            # never a comma between two digits: that is a decimal comma
            if rng is None:
                text += ', '
            else:
                text += rng.choice([', ', ' , ', ',\t']) if value[0].isdigit() else rng.choice([',', ', '])
        text += value
    return text


class Writer:
    def __init__(self, program):
        # style None: written plainly, as the table of edge cases is
        self.plain = program['style'] is None
        self.rng = random.Random(program['style'])
        self.lines = []
        self.faults = []  # the reader's: (line, message)
        self.literals = []  # those of the line being written
        self.py = []
        self.names = {}
        self.constants = {}
        self.loops = 0
        self.indent = '  ' if self.plain else self.rng.choice(['  ', '    ', '\t', ''])
        self.tight = not self.plain and self.rng.random() < 0.3

    def line(self, depth, text):
        comment = ''
        if not self.plain:
            if self.rng.random() < 0.1:
                self.lines.append(self.rng.choice(['', '# poznámka', '   ']))
            comment = self.rng.choice(['', '', '', '  # i „takhle“ := 1'])
        self.lines.append(self.indent * depth + text + comment)
        # a number the file cannot hold is a fault of its line, the first one
        for literal in self.literals:
            problem = literal_problem(literal)
            if problem:
                self.faults.append((len(self.lines), problem))
                break
        self.literals = []
        return len(self.lines)

    def emit(self, depth, text):
        self.py.append('    ' * depth + text)

    def expr(self, e):
        self.literals += [part[1] for part in parts(e) if part[0] == 'lit']
        return pseudo(e, 0, self.tight)

    def block(self, stmts, depth, pydepth):
        if not stmts:
            self.emit(pydepth, 'pass')
        for s in stmts:
            self.statement(s, depth, pydepth)

    def var(self, name):
        return self.names.setdefault(name, f'v{len(self.names)}')

    def statement(self, s, depth, d):
        py = lambda e: python(e, self.names, self.constants)  # noqa: E731
        tag = s[0]
        if tag == 'assign':
            line = self.line(depth, f'{s[1]} := {self.expr(s[2])}')
            self.emit(d, f'step({line})')
            self.emit(d, f'{self.var(s[1])} = {py(s[2])}')
        elif tag == 'write':
            parts, args = [], []
            for item in s[1]:
                if item[0] == 'text':
                    parts.append(item[2][0] + item[1] + item[2][1])
                    args.append(repr(item[1]))
                else:
                    parts.append(self.expr(item[1]))
                    args.append(py(item[1]))
            line = self.line(depth, 'vypiš ' + ', '.join(parts))
            self.emit(d, f'step({line})')
            self.emit(d, f'out({", ".join(args)})')
        elif tag == 'read':
            line = self.line(depth, 'čti ' + ', '.join(s[1]))
            self.emit(d, f'step({line})')
            for name in s[1]:
                self.emit(d, f'{self.var(name)} = read({name!r})')
        elif tag == 'if':
            line = self.line(depth, f'{s[1]} {self.expr(s[2])}')
            self.emit(d, f'step({line})')
            self.emit(d, f'if {py(s[2])}:')
            self.block(s[3], depth + 1, d + 1)
            if s[4] is not None:
                self.line(depth, 'jinak')
                self.emit(d, 'else:')
                self.block(s[4], depth + 1, d + 1)
            self.line(depth, 'konec')
        elif tag == 'while':
            line = self.line(depth, f'{s[1]} {self.expr(s[2])}')
            self.emit(d, 'while True:')
            self.emit(d + 1, f'step({line})')
            self.emit(d + 1, f'if not {py(s[2])}: break')
            self.block(s[3], depth + 1, d + 1)
            self.line(depth, 'konec')
        elif tag == 'repeat':
            self.line(depth, 'opakuj')
            self.emit(d, 'while True:')
            self.block(s[1], depth + 1, d + 1)
            line = self.line(depth, f'dokud {self.expr(s[2])}')
            self.emit(d + 1, f'step({line})')
            self.emit(d + 1, f'if not {py(s[2])}: break')
        elif tag == 'for':
            n = self.loops
            self.loops += 1
            text = f'pro {s[1]} od {self.expr(s[2])} do {self.expr(s[3])}'
            if s[4] is not None:
                text += f' krok {self.expr(s[4])}'
            line = self.line(depth, text)
            i = self.var(s[1])
            self.emit(d, f'step({line})')
            self.emit(d, f'_a{n} = {py(s[2])}; _b{n} = {py(s[3])}; _s{n} = {py(s[4]) if s[4] else "V(1)"}')
            self.emit(d, f'if _s{n}.f == 0: raise Fault(ZERO_STEP)')
            self.emit(d, f'{i} = _a{n}')
            self.emit(d, f'while ({i} <= _b{n}) if _s{n}.f > 0 else ({i} >= _b{n}):')
            self.block(s[5], depth + 1, d + 1)
            end = self.line(depth, 'konec')
            self.emit(d + 1, f'step({end})')
            # the page: a next value that would be whole beyond 64 bits ends the loop
            self.emit(d + 1, f'if {i}.whole() and _s{n}.whole() and abs(({i}.f + _s{n}.f)) > LIMIT: break')
            self.emit(d + 1, f'_n = {i} + _s{n}')
            self.emit(d + 1, f'{i} = _n')


def render(program):
    """The program as (.vdg text, Python code, {Python name: name}, inputs,
    --input text or None, the reader's faults as (line, message))."""
    w = Writer(program)
    if program['title'] is not None:
        w.line(0, 'název: ' + program['title'])
    values = program['cli'] if program['cli'] is not None else program['inputs']
    if program['inputs'] is not None:
        indent = '' if w.plain else w.rng.choice(['', ' ', '\t'])
        w.lines.append(indent + 'vstupy: ' + value_list(program['inputs'], None if w.plain else w.rng))
    w.block(program['stmts'], 0, 0)
    prelude = [f'{name} = V(Fraction({text!r}))' for text, name in w.constants.items()]
    code = '\n'.join(prelude + w.py) + '\n'
    cli = value_list(program['cli'], w.rng) if program['cli'] is not None else None
    # as a teacher's editor may save it: line ends of Windows, a byte order mark
    end = '\r\n' if not w.plain and w.rng.random() < 0.1 else '\n'
    mark = '\ufeff' if not w.plain and w.rng.random() < 0.05 else ''
    return (mark + end.join(w.lines) + end, code, {v: k for k, v in w.names.items()},
            [Fraction(v) for v in values or []], cli, w.faults)


# Smaller programs, for the report of a disagreement ----------------------

def smaller_expressions(e):
    """Expressions like e but smaller: its parts, or one of them made smaller."""
    tag = e[0]
    numeric = tag in ('lit', 'var', 'neg', 'bin', 'fn', 'par')
    if tag == 'lit':
        if e[1] not in ('0', '1'):
            yield ('lit', '1')
        return
    if tag == 'var':
        yield ('lit', '1')
        return
    children = [i for i, c in enumerate(e) if isinstance(c, tuple)]
    for i in children:
        c = e[i]
        if (c[0] in ('lit', 'var', 'neg', 'bin', 'fn', 'par')) == numeric:
            yield c
    for i in children:
        for smaller in smaller_expressions(e[i]):
            yield e[:i] + (smaller,) + e[i + 1:]


def smaller_blocks(stmts):
    for i in range(len(stmts)):
        yield stmts[:i] + stmts[i + 1:]
    for i, s in enumerate(stmts):
        for smaller in smaller_statements(s):
            yield stmts[:i] + smaller + stmts[i + 1:]


def smaller_statements(s):
    """Each as a list of statements that may stand in its place."""
    tag = s[0]
    blocks = {'if': [3, 4], 'while': [3], 'repeat': [1], 'for': [5]}.get(tag, [])
    for i in blocks:
        if s[i]:
            yield s[i]
    if tag == 'if' and s[4] is not None:
        yield [s[:4] + (None,)]
    if tag == 'for' and s[4] is not None:
        yield [s[:4] + (None,) + s[5:]]
    for i in blocks:
        if s[i] is not None:
            for smaller in smaller_blocks(s[i]):
                yield [s[:i] + (smaller,) + s[i + 1:]]
    for i, part in enumerate(s):
        if isinstance(part, tuple):
            for smaller in smaller_expressions(part):
                yield [s[:i] + (smaller,) + s[i + 1:]]
    if tag == 'write':
        items = s[1]
        for i in range(len(items)):
            if len(items) > 1:
                yield [('write', items[:i] + items[i + 1:])]
            if items[i][0] == 'expr':
                for smaller in smaller_expressions(items[i][1]):
                    yield [('write', items[:i] + [('expr', smaller)] + items[i + 1:])]
    if tag == 'read' and len(s[1]) > 1:
        for i in range(len(s[1])):
            yield [('read', s[1][:i] + s[1][i + 1:])]


def smaller_programs(program):
    for stmts in smaller_blocks(program['stmts']):
        if valid(stmts):
            yield dict(program, stmts=stmts)
    if program['title'] is not None:
        yield dict(program, title=None)
    for key in ('inputs', 'cli'):
        values = program[key]
        if values:
            yield dict(program, **{key: values[:-1] or None})


# A reader of single expressions, for the table of edge cases -------------

TOKEN = re.compile(r'\s*(\d+(?:\.\d+)?|[^\W\d]\w*|:=|<>|<=|>=|[-+*/()=<>≠≤≥])')


def parse(text):
    """An expression or condition written as in a file, read by the page's
    precedence: nebo; a; ne; comparisons; + -; * / div mod; a leading minus."""
    tokens = TOKEN.findall(text)
    if ''.join(tokens) != re.sub(r'\s', '', text):
        raise ValueError(f'cannot read {text!r}')
    pos = [0]

    def peek():
        return tokens[pos[0]] if pos[0] < len(tokens) else None

    def take(expected=None):
        token = peek()
        if expected is not None and token != expected:
            raise ValueError(f'{text!r}: expected {expected!r}, got {token!r}')
        pos[0] += 1
        return token

    def disjunction():
        left = conjunction()
        while peek() == 'nebo':
            take()
            left = ('or', left, conjunction())
        return left

    def conjunction():
        left = negation()
        while peek() == 'a':
            take()
            left = ('and', left, negation())
        return left

    def negation():
        if peek() == 'ne':
            take()
            return ('not', negation())
        left = term()
        if peek() in COMPARISONS:
            return ('cmp', take(), left, term())
        return left

    def term():
        left = factor()
        while peek() in ('+', '-'):
            op = take()
            left = ('bin', op, left, factor())
        return left

    def factor():
        left = unary()
        while peek() in ('*', '/', 'div', 'mod'):
            op = take()
            left = ('bin', op, left, unary())
        return left

    def unary():
        if peek() == '-':
            take()
            return ('neg', unary())
        token = take()
        if token == '(':
            inner = disjunction()
            take(')')
            return ('cpar' if inner[0] in ('cmp', 'and', 'or', 'not', 'cpar') else 'par', inner)
        if token in ('odmocnina', 'abs'):
            take('(')
            inner = disjunction()
            take(')')
            return ('fn', token, inner)
        if token[0].isdigit():
            return ('lit', token)
        return ('var', token)

    tree = disjunction()
    if peek() is not None:
        raise ValueError(f'{text!r}: left over {peek()!r}')
    return tree


def parts(e):
    """An expression and all its parts, in the order they are written."""
    yield e
    for part in e[1:]:
        if isinstance(part, tuple):
            yield from parts(part)


def literal_problem(text):
    """The reader's fault of a number written in the file, or None: at most
    19 digits before the point, and a value a 64-bit fraction holds."""
    whole, _, decimals = text.partition('.')
    whole, decimals = whole.lstrip('0'), decimals.rstrip('0')
    if len(whole) > 19 or int(whole or '0') > LIMIT:
        return f'číslo {text} je příliš velké'
    f = Fraction(text)
    if abs(f.numerator) > LIMIT or f.denominator > LIMIT:
        return f'číslo {text} má příliš mnoho desetinných míst'
    return None


def valid(stmts, in_repeat=False):
    """Whether a block keeps to the page: no dokud loop directly inside an
    opakuj loop (there a line that starts with dokud closes the opakuj)."""
    for s in stmts:
        if s[0] == 'while' and s[1] == 'dokud' and in_repeat:
            return False
        blocks = {'if': [3, 4], 'while': [3], 'repeat': [1], 'for': [5]}.get(s[0], [])
        if not all(s[i] is None or valid(s[i], s[0] == 'repeat') for i in blocks):
            return False
    return True
