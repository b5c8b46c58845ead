"""What the manual page vyvojove-diagramy(5) says a run does, in Python.

The generated programs are translated into Python that CPython runs with
this module: numbers are fractions.Fraction, the operators are Python's own
(// and % round down and take the divisor's sign, `and` and `or` stop at the
side that decides, ZeroDivisionError is division by zero), and what Python
does not know is written here from the page: the 64-bit limit, how a value
is shown, the rounded square root and its mark, the step limit.
"""

import math
from fractions import Fraction

LIMIT = 2**63 - 1  # numerator and denominator, in magnitude
MAX_STEPS = 100000
SHOWN_DECIMALS = 10
ROOT_DECIMALS = 9
ELLIPSIS = '\u2026'
ABOUT = '\u2248'

TOO_LARGE = 'číslo je příliš velké'
BY_ZERO = 'dělení nulou'
STEPS = 'příklad se nejspíš zacyklil (víc než 100\u00a0000 kroků)'
ZERO_STEP = 'krok cyklu „pro“ je nula, cyklus by neskončil'


class Fault(Exception):
    """A run-time fault; the run stops with it on the current step's line."""

    def __init__(self, message):
        super().__init__(message)
        self.message = message


class V:
    """A value: an exact fraction, marked when computed from a rounded root."""

    __slots__ = ('f', 'approx')

    def __init__(self, f, approx=False):
        if type(f) is not Fraction:
            f = Fraction(f)
        if abs(f.numerator) > LIMIT or f.denominator > LIMIT:
            raise Fault(TOO_LARGE)
        self.f = f
        self.approx = approx

    def _with(self, other, f):
        return V(f, self.approx or other.approx)

    def __add__(self, other):
        return self._with(other, self.f + other.f)

    def __sub__(self, other):
        return self._with(other, self.f - other.f)

    def __mul__(self, other):  # a product with an exact zero is exactly zero
        exact_zero = (self.f == 0 and not self.approx) or (other.f == 0 and not other.approx)
        return V(self.f * other.f, not exact_zero and (self.approx or other.approx))

    def __truediv__(self, other):  # and so is an exact zero divided
        exact_zero = self.f == 0 and not self.approx
        return V(self.f / other.f, not exact_zero and (self.approx or other.approx))

    def _whole_only(self, other, word):
        if self.f.denominator == 1 and other.f.denominator == 1:
            return
        if self.f.denominator != 1 and other.f.denominator != 1:
            raise Fault(f'„{word}“ počítá jen s celými čísly; {show(self)} ani {show(other)} nejsou celá čísla')
        raise Fault(f'„{word}“ počítá jen s celými čísly; {show(self if self.f.denominator != 1 else other)} '
                    'není celé číslo')

    def __floordiv__(self, other):
        q = self.f // other.f  # ZeroDivisionError first, as the page lists it
        self._whole_only(other, 'div')
        return self._with(other, q)

    def __mod__(self, other):
        r = self.f % other.f
        self._whole_only(other, 'mod')
        return self._with(other, r)

    def __neg__(self):
        return V(-self.f, self.approx)

    def __abs__(self):
        return V(abs(self.f), self.approx)

    def __eq__(self, other):
        return self.f == other.f

    def __ne__(self, other):
        return self.f != other.f

    def __lt__(self, other):
        return self.f < other.f

    def __le__(self, other):
        return self.f <= other.f

    def __gt__(self, other):
        return self.f > other.f

    def __ge__(self, other):
        return self.f >= other.f

    def whole(self):
        return self.f.denominator == 1


def sqrt(v):
    """Exact when the value is the square of a fraction, otherwise the
    nearest number of nine decimal places, marked."""
    if v.f < 0:
        raise Fault('odmocnina ze záporného čísla ' + show(v))
    n, d = v.f.numerator, v.f.denominator
    rn, rd = math.isqrt(n), math.isqrt(d)
    if rn * rn == n and rd * rd == d:
        return V(Fraction(rn, rd), v.approx)
    scaled = v.f * 10**(2 * ROOT_DECIMALS)
    k = math.isqrt(math.floor(scaled))
    if Fraction(2 * k + 1, 2)**2 < scaled:  # nearer to k + 1
        k += 1
    return V(Fraction(k, 10**ROOT_DECIMALS), True)


def show(v):
    """The value as the page says it is shown: a decimal comma; up to ten
    places as they are; more rounded at the tenth (a 5 up) and marked "…",
    keeping more places while the rounding would show a whole number; a
    value computed from a rounded root is marked, "≈2" when whole."""
    m = abs(v.f)
    whole, places, rounded = m.numerator // m.denominator, '', False
    p = SHOWN_DECIMALS
    while m.denominator != 1:
        scaled = m * 10**p
        if scaled.denominator == 1:  # ends within these places: as it is
            whole, rest = divmod(scaled.numerator, 10**p)
            places = str(rest).rjust(p, '0').rstrip('0')
            break
        whole, rest = divmod(math.floor(scaled + Fraction(1, 2)), 10**p)
        places = str(rest).rjust(p, '0').rstrip('0')
        if places:
            rounded = True
            break
        p += 1
    text = ('-' if v.f < 0 else '') + str(whole) + (',' + places if places else '')
    if rounded or (v.approx and places):
        return text + ELLIPSIS
    return ABOUT + text if v.approx else text


def steps_text(steps):
    return 'konec po 1 kroku' if steps == 1 else f'konec po {steps} krocích'


class Run:
    """One run of a translated program: its steps, its inputs, its lines."""

    def __init__(self, inputs):
        self.inputs = list(inputs)
        self.steps = 0
        self.line = 0
        self.lines = []

    def step(self, line):
        self.line = line
        if self.steps >= MAX_STEPS:
            raise Fault(STEPS)
        self.steps += 1

    def out(self, *items):
        self.lines.append('výstup: ' + ''.join(item if isinstance(item, str) else show(item) for item in items))

    def read(self, name):
        if not self.inputs:
            raise Fault(f'pro „{name}“ nezbyla žádná vstupní hodnota')
        return V(self.inputs.pop(0))


def execute(code, inputs, names):
    """Runs a translation; returns the lines a --trace run compares:
    výstup lines, then the fault line or the end line."""
    run = Run(inputs)
    scope = {'V': V, 'Fraction': Fraction, 'sqrt': sqrt, 'Fault': Fault, 'ZERO_STEP': ZERO_STEP, 'LIMIT': LIMIT,
             'step': run.step, 'out': run.out, 'read': run.read}
    try:
        exec(code, scope)
    except Fault as fault:
        run.lines.append(f'chyba na řádku {run.line}: {fault.message}')
    except ZeroDivisionError:
        run.lines.append(f'chyba na řádku {run.line}: {BY_ZERO}')
    except NameError as error:
        if error.name not in names:
            raise
        run.lines.append(f'chyba na řádku {run.line}: proměnná „{names[error.name]}“ zatím nemá hodnotu')
    else:
        run.lines.append(steps_text(run.steps))
    return run.lines
