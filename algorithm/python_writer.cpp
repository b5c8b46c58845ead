/*
 * Turns an ExampleProgram into the text of a Python program. The Writer constructor walks every
 * expression and statement once: it sets the flags that decide which imports and helper texts
 * write() emits, and it renames the example's names that clash with pythonWords. write() emits a
 * header, the imports, the helpers, each subprogram and then the top chart, going through block()
 * and statement(). Expressions are built by expr() and at(), which use the Level order to add only
 * the parentheses that are needed. chart_ must point at the chart being written before its
 * statements are built, because counted() searches that chart.
 */
#include "algorithm/python_writer.h"

#include <QHash>
#include <QSet>

#include "algorithm/limits.h"

#include <algorithm>

namespace {

// Python's keywords and the builtins the written program calls: a name of
// the example spelt like one of them gets a "_".
const char16_t *const pythonWords[] = {
    u"False", u"None", u"True", u"and", u"as", u"assert", u"async", u"await", u"break", u"class",
    u"continue", u"def", u"del", u"elif", u"else", u"except", u"finally", u"for", u"from", u"global",
    u"if", u"import", u"in", u"is", u"lambda", u"nonlocal", u"not", u"or", u"pass", u"raise",
    u"return", u"try", u"while", u"with", u"yield",
    u"print", u"input", u"int", u"len", u"abs", u"range", u"isinstance", u"str", u"list",
    u"Fraction", u"math", u"random",
    // The helpers written at the top.
    u"text", u"čti_číslo", u"abecedně", u"odmocnina", u"náhodné", u"Náhoda", u"Přibližně", u"_se_značkou", u"_jméno",
    u"ABECEDA", u"BEZ_ČÁREK", u"náhoda", u"sys",
};

// Binding strength in Python, loosest first; the pseudo-code's levels are
// the same ones in the same order.
enum Level { OrLevel, AndLevel, NotLevel, CompareLevel, SumLevel, ProductLevel, SignLevel, AtomLevel };

// Emitted into every program, since print and read statements call these helpers. text() returns
// strings as they are, writes lists with "; " and quoted strings, and writes whole numbers by
// their numerator. Other numbers get at least ten decimals, and more only while rounding would
// leave the fraction zero. For 5/2, 2.5·10^10 is whole, so divmod gives (2, 5000000000) and the
// result is "2,5". For 2/3, (4·10^10+3)//6 = 6666666667, so the result is "0,6666666667…".
// čti_číslo gives an int when the line has no point, and otherwise a Fraction, collapsed to an int
// when it is whole.
const char *helperText = R"(def text(x):
    """Hodnota, jak ji ukazuje příklad: 2,5; 0,6666666667…; [1; "Eva"]."""
    if isinstance(x, str):
        return x
    if isinstance(x, list):
        return "[" + "; ".join('"' + i + '"' if isinstance(i, str) else text(i) for i in x) + "]"
    if x.denominator == 1:
        return ("≈" if type(x).__name__ == "Přibližně" else "") + str(x.numerator)
    znaménko = "-" if x < 0 else ""
    x = abs(x)
    míst = 10
    while True:  # nejvýš deset desetinných míst, víc jen když by číslo vypadalo celé
        škála = 10 ** míst
        if (x * škála).denominator == 1:
            celá, zbytek = divmod(x.numerator * škála // x.denominator, škála)
            return (znaménko + str(celá) + "," + str(zbytek).rjust(míst, "0").rstrip("0")
                    + ("…" if type(x).__name__ == "Přibližně" else ""))
        celá, zbytek = divmod((2 * x.numerator * škála + x.denominator) // (2 * x.denominator), škála)
        if zbytek != 0:
            return znaménko + str(celá) + "," + str(zbytek).rjust(míst, "0").rstrip("0") + "…"
        míst += 1


def čti_číslo():
    """Řádek vstupu jako číslo, s desetinnou čárkou i tečkou; desetinné přesně."""
    řádek = input().strip().replace(",", ".")
    if "." not in řádek:
        return int(řádek)
    from fractions import Fraction
    x = Fraction(řádek)
    return x.numerator if x.denominator == 1 else x
)";

// Emitted only when texts_ is set. abecedně builds a key in which "ch" counts as one letter and
// the listed accented letters map to their base letter. Letters missing from ABECEDA get ord(p) -
// 1000000, which is negative, so they sort before every alphabet letter. Ties are broken by the
// lower-case text, then by the pattern of capitals. Values that are not strings are returned
// unchanged, so numbers still compare as numbers.
const char *collationText = R"(

ABECEDA = "a b c č d e f g h ch i j k l m n o p q r ř s š t u v w x y z ž".split()
BEZ_ČÁREK = str.maketrans("áéěíóúůýďťň", "aeeiouuydtn")


def abecedně(x):
    """Klíč pro < a >: texty podle české abecedy („ch“ za „h“, „č“ za „c“)."""
    if not isinstance(x, str):
        return x
    malé = x.lower()
    písmena = []
    i = 0
    while i < len(malé):
        délka = 2 if malé[i:i + 2] == "ch" else 1
        písmena.append(malé[i:i + délka].translate(BEZ_ČÁREK))
        i += délka
    pořadí = tuple(ABECEDA.index(p) if p in ABECEDA else ord(p) - 1000000 for p in písmena)
    return (pořadí, malé, tuple(c.isupper() for c in x))
)";

// Emitted only when roots_ is set; that flag also sets fractions_, so Fraction and math are
// already imported above. Each listed operator of Přibližně is replaced, so that results stay
// Přibližně. Two cases give a plain result: a product with an exact zero, and rtruediv when the
// other operand, hodnoty[1], is zero. odmocnina is exact when both numerator and denominator are
// perfect squares. Otherwise it rounds to nine decimals: for 2, isqrt(8·10^18) = 2828427124, +1
// and //2 gives 1414213562, which is 1.414213562.
const char *rootText = R"(

class Přibližně(Fraction):
    """Zaokrouhlená odmocnina a vše, co se z ní spočítá: příklad je ukazuje s „…“."""


def _se_značkou(jméno):
    operace = getattr(Fraction, jméno)

    def počítej(*hodnoty):
        výsledek = operace(*(Fraction(h) if isinstance(h, Fraction) else h for h in hodnoty))
        přesná_nula = any(h == 0 and not isinstance(h, Přibližně) for h in hodnoty)
        if jméno in ("__mul__", "__rmul__") and přesná_nula or jméno == "__rtruediv__" and hodnoty[1] == 0:
            return výsledek
        return Přibližně(výsledek)
    return počítej


for _jméno in ("add", "radd", "sub", "rsub", "mul", "rmul", "truediv", "rtruediv",
               "floordiv", "rfloordiv", "mod", "rmod", "neg", "abs"):
    setattr(Přibližně, "__%s__" % _jméno, _se_značkou("__%s__" % _jméno))


def odmocnina(x):
    """Přesná, je-li x druhou mocninou zlomku; jinak zaokrouhlená na devět míst."""
    přibližná = isinstance(x, Přibližně)
    x = Fraction(x)
    n, d = math.isqrt(x.numerator), math.isqrt(x.denominator)
    if n * n == x.numerator and d * d == x.denominator:
        odmocnina = Fraction(n, d)
    else:
        odmocnina = Přibližně((math.isqrt(4 * x.numerator * 10 ** 18 // x.denominator) + 1) // 2, 10 ** 9)
    return Přibližně(odmocnina) if přibližná else odmocnina
)";

// The example's generator (the 64-bit Mersenne twister), so that a seed
// draws the same numbers as in the program.
const char *chanceText = R"(

class Náhoda:
    """Táž čísla jako v programu Vývojové diagramy se stejným semínkem (mt19937_64)."""

    def __init__(self, semínko):
        self.stav = [semínko]
        for i in range(1, 312):
            p = self.stav[-1]
            self.stav.append((6364136223846793005 * (p ^ (p >> 62)) + i) & (2 ** 64 - 1))
        self.místo = 312

    def další(self):
        if self.místo == 312:
            for i in range(312):
                x = (self.stav[i] & ~0x7FFFFFFF & (2 ** 64 - 1)) | (self.stav[(i + 1) % 312] & 0x7FFFFFFF)
                self.stav[i] = self.stav[(i + 156) % 312] ^ (x >> 1) ^ (0xB5026F5AA96619E9 if x & 1 else 0)
            self.místo = 0
        y = self.stav[self.místo]
        self.místo += 1
        y ^= (y >> 29) & 0x5555555555555555
        y ^= (y << 17) & 0x71D67FFFEDA60000
        y ^= (y << 37) & 0xFFF7EEE000000000
        return (y ^ (y >> 43)) & (2 ** 64 - 1)

    def náhodné(self, a, b):
        rozsah = b - a + 1
        mez = 2 ** 64 // rozsah * rozsah
        x = self.další()
        while x >= mez:
            x = self.další()
        return a + x % rozsah
)";

// Writes a double-quoted Python literal. Only backslash, the double quote and tab are escaped, so
// Eva "A" becomes "Eva \"A\"".
QString pythonText(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// One Writer serves one write() call. fresh() and write() change taken_ and chart_, so WritePython
// builds a new Writer each time.
class Writer {
public:
    explicit Writer(const ExampleProgram &program) : p_(program)
    {
        // taken_ starts with Python's words, so that the example's names are checked against them
        // and later fresh names avoid them.
        for (const char16_t *word : pythonWords)
            taken_.insert(QString::fromUtf16(word));
        for (const Expr &e : p_.exprs) {
            if (e.kind == ExprKind::Literal && !e.value.isWhole())
                fractions_ = true;
            // Every "/" is written as a Fraction division, so the Fraction import is needed even
            // when no literal is fractional.
            if (e.kind == ExprKind::Binary && e.op == Operator::Divide)
                fractions_ = true;
            // A root needs both the Fraction import and the rootText helpers.
            if (e.kind == ExprKind::Unary && e.op == Operator::Sqrt)
                fractions_ = roots_ = true;
            if (e.kind == ExprKind::Builtin && e.op == Operator::Random)
                chance_ = true;
            if (e.kind == ExprKind::Text)
                texts_ = true;
        }
        // A statement that reads text also turns on abecedně, even when no text literal appears in
        // any expression.
        for (const Statement &s : p_.statements)
            texts_ = texts_ || s.readsText;
        // The example's own names keep theirs, unless Python has them.
        QSet<QString> own;
        for (const Expr &e : p_.exprs)
            if (e.kind == ExprKind::Variable || e.kind == ExprKind::Call)
                own.insert(e.name);
        for (const Statement &s : p_.statements)
            for (const QString &name : s.names)
                own.insert(name);
        for (const Subprogram &sub : p_.subprograms) {
            own.insert(sub.name);
            for (const QString &name : sub.parameters)
                own.insert(name);
        }
        // A clashing name maps to fresh(name), for example "len" to "len_". A name with no clash
        // stays out of names_, and name_() returns it unchanged.
        for (const QString &name : own)
            if (taken_.contains(name))
                names_[name] = fresh(name);
        // Added after the renaming, so that later fresh() calls, for the "_do" and "_krok" loop
        // names, avoid the example's own names.
        for (const QString &name : own)
            taken_.insert(name);
    }

    QString write()
    {
        QString out = QStringLiteral("# %1\n# Napsáno programem Vývojové diagramy z jeho pseudokódu.\n")
                          .arg(p_.title);
        if (!p_.task.isEmpty())
            out += QStringLiteral("# Zadání: %1\n").arg(p_.task);
        out += QLatin1Char('\n');
        // Calls of subprograms nest up to ExampleLimits::MaxCallDepth deep, past Python's own 1000.
        const bool deep = std::any_of(p_.subprograms.begin(), p_.subprograms.end(),
                                      [this](const Subprogram &sub) { return callsIn(sub.body); });
        if (fractions_)
            out += QStringLiteral("from fractions import Fraction\n");
        if (roots_)
            out += QStringLiteral("import math\n");
        // With a seed, the Náhoda class from chanceText draws the numbers instead of the random
        // module.
        if (chance_ && !p_.seed)
            out += QStringLiteral("import random\n");
        if (deep)
            out += QStringLiteral("import sys\n");
        // Two blank lines separate the imports from the helpers, but only when some import was
        // written.
        if (fractions_ || roots_ || (chance_ && !p_.seed) || deep)
            out += QLatin1String("\n\n");
        // The limit is set 100 above ExampleLimits::MaxCallDepth, leaving room for the frames
        // Python needs beyond the example's own calls.
        if (deep)
            out += QStringLiteral("sys.setrecursionlimit(%1)  # podprogramy se vnořují až %2krát\n\n\n")
                       .arg(ExampleLimits::MaxCallDepth + 100)
                       .arg(ExampleLimits::MaxCallDepth);
        out += QString::fromUtf8(helperText);
        if (texts_)
            out += QString::fromUtf8(collationText);
        if (roots_)
            out += QString::fromUtf8(rootText);
        if (chance_ && p_.seed)
            out += QString::fromUtf8(chanceText);
        // Subprograms are written before the top chart, so every def exists before the top-level
        // code calls it.
        for (const Subprogram &sub : p_.subprograms) {
            // counted() looks through *chart_ for other reads of a loop variable, so chart_ must
            // be the chart whose statements are being written.
            chart_ = &sub.body;
            QStringList parameters;
            for (const QString &name : sub.parameters)
                parameters.append(name_(name));
            out += QStringLiteral("\n\ndef %1(%2):  # %3\n")
                       .arg(name_(sub.name), parameters.join(QStringLiteral(", ")), sourceLine(sub.line));
            out += block(sub.body, 1);
        }
        chart_ = &p_.top;
        out += QLatin1String("\n\n");
        // Created after the defs but before the top chart runs. Subprograms look up the global
        // náhoda only when they are called.
        if (chance_ && p_.seed)
            out += QStringLiteral("náhoda = Náhoda(%1)  # náhoda: %1\n").arg(*p_.seed);
        out += block(p_.top, 0);
        return out;
    }

private:
    // A name no other has: `name` itself unless `rename`, else with "_" added.
    QString fresh(const QString &name, bool rename = true)
    {
        // With rename false, the name itself is tried first. "i_do" becomes "i_do_" only if "i_do"
        // is already taken. The chosen name is reserved, so two loops over i get different limit
        // names.
        QString candidate = rename ? name + QLatin1Char('_') : name;
        while (taken_.contains(candidate))
            candidate += QLatin1Char('_');
        taken_.insert(candidate);
        return candidate;
    }
    QString name_(const QString &name) const { return names_.value(name, name); }
    QString sourceLine(int line) const
    {
        // Lines are counted from 1. A number of 0 or one out of range gives an empty text, and
        // line() then adds no comment.
        return line >= 1 && line <= p_.sourceLines.size() ? p_.sourceLines[line - 1].trimmed() : QString();
    }

    // The expression and how tightly it binds.
    std::pair<QString, int> expr(int index) const
    {
        const Expr &e = p_.exprs[size_t(index)];
        switch (e.kind) {
        case ExprKind::Literal:
            // A negative literal is written with a leading minus, so it binds like a unary minus
            // and is parenthesised wherever an atom is required, such as before "[".
            return {literal(e.value), e.value.isNegative() ? SignLevel : AtomLevel};
        case ExprKind::Variable:
            return {name_(e.name), AtomLevel};
        case ExprKind::Text:
            return {pythonText(e.name), AtomLevel};
        case ExprKind::ArrayOf:
            return {QLatin1Char('[') + list(e.args) + QLatin1Char(']'), AtomLevel};
        case ExprKind::Index:
            return {at(e.left) + QLatin1Char('[') + shifted(e.right) + QLatin1Char(']'), AtomLevel};
        case ExprKind::Call:
            return {name_(e.name) + QLatin1Char('(') + list(e.args) + QLatin1Char(')'), AtomLevel};
        case ExprKind::Builtin:
            return {builtin(e), AtomLevel};
        case ExprKind::Unary:
            return unary(e);
        case ExprKind::Binary:
            return binary(e);
        }
        return {};
    }
    QString at(int index, int level = AtomLevel) const
    {
        const auto [text, own] = expr(index);
        // Parentheses are added only when the expression binds looser than the context needs. For
        // a + b as the right operand of "*", SumLevel is below ProductLevel + 1, which gives "(a +
        // b)".
        return own < level ? QLatin1Char('(') + text + QLatin1Char(')') : text;
    }
    QString list(const std::vector<int> &args) const
    {
        QStringList parts;
        // Arguments are separated by commas, so even the loosest expression needs no parentheses.
        for (const int arg : args)
            parts.append(at(arg, OrLevel));
        return parts.join(QStringLiteral(", "));
    }
    static QString literal(const Number &value)
    {
        // Whole values are written as plain Python ints. Other values become Fractions so that
        // arithmetic stays exact.
        if (value.isWhole())
            return QString::number(value.numerator());
        const QString shown = value.toText();
        // A value whose text does not end in "…" is rewritten with a decimal point, so a text such
        // as 2,5 becomes Fraction("2.5"). Other values are written as their exact numerator and
        // denominator.
        if (!shown.endsWith(QChar(0x2026)))
            return QStringLiteral("Fraction(\"%1\")").arg(QString(shown).replace(QLatin1Char(','), QLatin1Char('.')));
        return QStringLiteral("Fraction(%1, %2)").arg(value.numerator()).arg(value.denominator());
    }
    // An index counted from 1 as one counted from 0: "a[i - 1]", "a[2]" for a[3].
    QString shifted(int index) const
    {
        const Expr &e = p_.exprs[size_t(index)];
        // A whole literal index is shifted when the program is written, so a[3] becomes "a[2]".
        if (e.kind == ExprKind::Literal && e.value.isWhole())
            return QString::number(e.value.numerator() - 1);
        // The operand is taken at SumLevel, so "i + 1" gives "i + 1 - 1" without parentheses,
        // while a comparison used as an index would be parenthesised.
        return at(index, SumLevel) + QStringLiteral(" - 1");
    }
    QString builtin(const Expr &e) const
    {
        switch (e.op) {
        case Operator::Length:
            return QStringLiteral("len(%1)").arg(list(e.args));
        case Operator::ToText:
            return QStringLiteral("text(%1)").arg(list(e.args));
        case Operator::MakeArray:
            // The size is taken above ProductLevel, so a sum or a product used as the size is
            // parenthesised after "[0] *".
            return QStringLiteral("[0] * %1").arg(at(e.args[0], ProductLevel + 1));
        case Operator::Random:
            // Both randint and náhodné include both bounds, so the same argument list serves
            // either one.
            return (p_.seed ? QStringLiteral("náhoda.náhodné(%1)") : QStringLiteral("random.randint(%1)")).arg(list(e.args));
        default:
            return QString();
        }
    }
    std::pair<QString, int> unary(const Expr &e) const
    {
        switch (e.op) {
        case Operator::Not:
            // Comparisons bind tighter than NotLevel, so "not a == b" needs no parentheses.
            return {QStringLiteral("not ") + at(e.left, NotLevel), NotLevel};
        case Operator::Negate:
            // A sum is parenthesised under the minus, giving "-(a + b)".
            return {QStringLiteral("-") + at(e.left, SignLevel), SignLevel};
        case Operator::Sqrt:
            return {QStringLiteral("odmocnina(%1)").arg(at(e.left, OrLevel)), AtomLevel};
        case Operator::Abs:
            return {QStringLiteral("abs(%1)").arg(at(e.left, OrLevel)), AtomLevel};
        default:
            return {};
        }
    }
    // Every operator is written infix with its own level from the rows table. The left operand is
    // taken at that level and the right one a level higher, so a - (b - c) keeps its parentheses
    // and (a - b) - c loses them.
    std::pair<QString, int> binary(const Expr &e) const
    {
        struct Row {
            Operator op;
            const char *sign;
            int level;
        };
        static const Row rows[] = {
            {Operator::Add, " + ", SumLevel},          {Operator::Subtract, " - ", SumLevel},
            {Operator::Multiply, " * ", ProductLevel}, {Operator::Divide, " / ", ProductLevel},
            {Operator::WholeDiv, " // ", ProductLevel}, {Operator::Mod, " % ", ProductLevel},
            {Operator::Equal, " == ", CompareLevel},   {Operator::NotEqual, " != ", CompareLevel},
            {Operator::Less, " < ", CompareLevel},     {Operator::Greater, " > ", CompareLevel},
            {Operator::LessEqual, " <= ", CompareLevel}, {Operator::GreaterEqual, " >= ", CompareLevel},
            {Operator::And, " and ", AndLevel},        {Operator::Or, " or ", OrLevel},
        };
        for (const Row &row : rows) {
            if (row.op != e.op)
                continue;
            QString left = at(e.left, row.level), right = at(e.right, row.level + 1);
            const bool ordering = e.op == Operator::Less || e.op == Operator::Greater
                                  || e.op == Operator::LessEqual || e.op == Operator::GreaterEqual;
            // Both sides get abecedně and lose their own parentheses, since they now sit inside a
            // call. Numbers pass through abecedně unchanged.
            if (ordering && texts_) {  // texts in Czech order
                left = QStringLiteral("abecedně(%1)").arg(at(e.left, OrLevel));
                right = QStringLiteral("abecedně(%1)").arg(at(e.right, OrLevel));
            }
            // Exact division: Python's "/" of two whole numbers gives a float.
            const Expr &l = p_.exprs[size_t(e.left)];
            // With a rounded root about, "Fraction(1) *" keeps its mark.
            if (e.op == Operator::Divide && !(l.kind == ExprKind::Binary && l.op == Operator::Divide))
                left = roots_ ? QStringLiteral("Fraction(1) * ") + at(e.left, ProductLevel)
                              : QStringLiteral("Fraction(%1)").arg(at(e.left, OrLevel));
            return {left + QLatin1String(row.sign) + right, row.level};
        }
        return {};
    }

    // Statements -----------------------------------------------------------

    QString line(int depth, const QString &code, int sourceLineNumber) const
    {
        // Each depth step indents by four spaces.
        QString out = QString(depth * 4, QLatin1Char(' ')) + code;
        const QString source = sourceLine(sourceLineNumber);
        if (sourceLineNumber > 0 && !source.isEmpty())
            out += QStringLiteral("  # ") + source;
        return out + QLatin1Char('\n');
    }
    QString block(const std::vector<int> &body, int depth)
    {
        if (body.empty())
            return line(depth, QStringLiteral("pass"), 0);
        QString out;
        for (const int s : body)
            out += statement(s, depth);
        return out;
    }
    QString target(const Statement &s, qsizetype k) const
    {
        const QString name = name_(s.names[k]);
        // indexes may be shorter than names, and a negative entry means the name itself is the
        // target, not an element of it.
        if (k < qsizetype(s.indexes.size()) && s.indexes[size_t(k)] >= 0)
            return name + QLatin1Char('[') + shifted(s.indexes[size_t(k)]) + QLatin1Char(']');
        return name;
    }
    QString statement(int index, int depth)
    {
        const Statement &s = p_.statements[size_t(index)];
        switch (s.kind) {
        case StatementKind::Read: {
            QString out;
            for (qsizetype k = 0; k < s.names.size(); ++k)
                out += line(depth, target(s, k) + (s.readsText ? QStringLiteral(" = input()") : QStringLiteral(" = čti_číslo()")),
                            k == 0 ? s.line : 0);
            return out;
        }
        case StatementKind::Write: {
            QStringList parts;
            for (const OutputItem &item : s.items) {
                // A negative expr marks a literal piece of output, which is quoted directly.
                if (item.expr < 0)
                    parts.append(pythonText(item.text));
                else if (p_.exprs[size_t(item.expr)].kind == ExprKind::Text)
                    parts.append(at(item.expr));
                else
                    parts.append(QStringLiteral("text(%1)").arg(at(item.expr, OrLevel)));
            }
            // sep="" joins the parts with nothing between them, and print's default end still ends
            // the line.
            parts.append(QStringLiteral("sep=\"\""));
            return line(depth, QStringLiteral("print(%1)").arg(parts.join(QStringLiteral(", "))), s.line);
        }
        case StatementKind::Assign:
            return line(depth, target(s, 0) + QStringLiteral(" = ") + at(s.expr, OrLevel), s.line);
        case StatementKind::Append:
            return line(depth, QStringLiteral("%1.append(%2)").arg(name_(s.names.value(0)), at(s.expr, OrLevel)), s.line);
        case StatementKind::Call:
            return line(depth, at(s.expr), s.line);
        case StatementKind::Return:
            return line(depth, s.expr >= 0 ? QStringLiteral("return ") + at(s.expr, OrLevel) : QStringLiteral("return"), s.line);
        case StatementKind::If:
            return branch(s, depth, QStringLiteral("if"));
        case StatementKind::While:
            return line(depth, QStringLiteral("while %1:").arg(at(s.expr, OrLevel)), s.line) + block(s.body, depth + 1);
        case StatementKind::Repeat:
            // A repeat-until loop runs its body at least once and leaves when the condition holds.
            // The test is parenthesised, so that "not" applies to the whole condition, and it
            // carries the comment of the loop's end line.
            return line(depth, QStringLiteral("while True:"), s.line) + block(s.body, depth + 1)
                   + line(depth + 1, QStringLiteral("if not (%1):").arg(at(s.expr, OrLevel)), s.endLine)
                   + line(depth + 2, QStringLiteral("break"), 0);
        case StatementKind::Break:
            return line(depth, QStringLiteral("break"), s.line);
        case StatementKind::Continue:
            return line(depth, QStringLiteral("continue"), s.line);
        case StatementKind::For:
            return counted(index, depth);
        case StatementKind::ForEach:
            return line(depth, QStringLiteral("for %1 in %2:").arg(name_(s.names.value(0)), at(s.expr, OrLevel)), s.line)
                   + block(s.body, depth + 1);
        }
        return QString();
    }
    QString branch(const Statement &s, int depth, const QString &keyword)
    {
        QString out = line(depth, QStringLiteral("%1 %2:").arg(keyword, at(s.expr, OrLevel)), s.line)
                      + block(s.body, depth + 1);
        if (!s.hasElse)
            return out;
        // An else whose only statement is an If is written as elif, and branch() is called again
        // for it, so a chain of else-ifs stays at one depth.
        if (s.elseBody.size() == 1 && p_.statements[size_t(s.elseBody[0])].kind == StatementKind::If)
            return out + branch(p_.statements[size_t(s.elseBody[0])], depth, QStringLiteral("elif"));
        // "else:" has no pseudo-code line of its own, so it gets no comment.
        return out + line(depth, QStringLiteral("else:"), 0) + block(s.elseBody, depth + 1);
    }

    // Whether a subprogram is called in the expression, or in the statements.
    bool calls(int index) const
    {
        // A negative index means the expression is absent.
        if (index < 0)
            return false;
        const Expr &e = p_.exprs[size_t(index)];
        return e.kind == ExprKind::Call || calls(e.left) || calls(e.right)
               || std::any_of(e.args.begin(), e.args.end(), [this](int arg) { return calls(arg); });
    }
    bool callsIn(const std::vector<int> &body) const
    {
        for (const int index : body) {
            const Statement &s = p_.statements[size_t(index)];
            // Looks at every expression a statement holds, and searches its nested bodies too.
            bool found = calls(s.expr) || calls(s.from) || calls(s.to) || calls(s.step) || callsIn(s.body)
                         || callsIn(s.elseBody);
            for (const int i : s.indexes)
                found = found || calls(i);
            for (const OutputItem &item : s.items)
                found = found || calls(item.expr);
            if (found)
                return true;
        }
        return false;
    }

    // Whether the expression tree reads the variable.
    bool reads(int index, const QString &name) const
    {
        if (index < 0)
            return false;
        const Expr &e = p_.exprs[size_t(index)];
        if (e.kind == ExprKind::Variable && e.name == name)
            return true;
        if (reads(e.left, name) || reads(e.right, name))
            return true;
        for (const int arg : e.args)
            if (reads(arg, name))
                return true;
        return false;
    }
    // Whether a statement (and its blocks) reads or, with `writes`, sets the variable.
    bool touches(int index, const QString &name, bool writes) const
    {
        const Statement &s = p_.statements[size_t(index)];
        // In write mode only assignments, reads and loops that bind the name count. An append
        // changes a list without binding the name, so it does not count.
        if (writes && (s.kind == StatementKind::Assign || s.kind == StatementKind::Read || s.kind == StatementKind::For
                       || s.kind == StatementKind::ForEach)
            && s.names.contains(name))
            return true;
        // In read mode every expression of the statement is checked, including loop bounds and
        // step, indexes and output items.
        if (!writes) {
            bool read = reads(s.expr, name) || reads(s.from, name) || reads(s.to, name) || reads(s.step, name);
            for (const int i : s.indexes)
                read = read || reads(i, name);
            for (const OutputItem &item : s.items)
                read = read || reads(item.expr, name);
            if (read)
                return true;
        }
        for (const int b : s.body)
            if (touches(b, name, writes))
                return true;
        for (const int b : s.elseBody)
            if (touches(b, name, writes))
                return true;
        return false;
    }
    // Whether the chart reads the variable outside this loop, where Python's
    // "for" would leave it another value than the loop's. Another counted
    // loop over the same variable sets it first.
    bool readElsewhere(const std::vector<int> &body, int loop, const QString &name) const
    {
        for (const int index : body) {
            const Statement &s = p_.statements[size_t(index)];
            // The loop itself is skipped, together with any other counted loop over the same
            // variable, body included.
            if (index == loop || (s.kind == StatementKind::For && s.names.value(0) == name))
                continue;
            // A statement without blocks is checked as a whole. A block statement checks its own
            // expressions and then recurses, so statements beside the loop inside the same block
            // are still checked.
            if (s.body.empty() && s.elseBody.empty()) {
                if (touches(index, name, false))
                    return true;
                continue;
            }
            // A block: its own expressions, then its statements, the loop's among them.
            if (reads(s.expr, name) || reads(s.from, name) || reads(s.to, name) || reads(s.step, name)
                || readElsewhere(s.body, loop, name) || readElsewhere(s.elseBody, loop, name))
                return true;
        }
        return false;
    }
    // Writes a counted loop either as a range loop or as a while loop. After "for i in range(1,
    // 4)" Python leaves i = 3, while the example ends with i = 4. range is therefore used only
    // when nothing else in the chart reads the variable and the body does not assign it.
    QString counted(int index, int depth)
    {
        const Statement &s = p_.statements[size_t(index)];
        const QString var = s.names.value(0), name = name_(var);
        std::optional<std::int64_t> step = 1;
        if (s.step >= 0) {
            const Expr &e = p_.exprs[size_t(s.step)];
            // Only a nonzero whole literal step is known when the program is written. Any other
            // step is left to be checked when the program runs.
            step = e.kind == ExprKind::Literal && e.value.isWhole() && !e.value.isZero()
                       ? std::optional<std::int64_t>(e.value.numerator())
                       : std::nullopt;
        }
        bool sets = false;
        for (const int b : s.body)
            sets = sets || touches(b, var, true);
        // range takes only whole numbers, and when the program uses fractions its bounds might not
        // be whole.
        if (step && !fractions_ && !sets && !readElsewhere(*chart_, index, var)) {
            const Expr &to = p_.exprs[size_t(s.to)];
            // The stop is one step past the bound. From 1 to 10 with step 2 gives "range(1, 11,
            // 2)", and from 10 down to 5 with step -1 gives "range(10, 4, -1)".
            const QString past = to.kind == ExprKind::Literal && to.value.isWhole()
                                     ? QString::number(to.value.numerator() + (*step > 0 ? 1 : -1))
                                     : at(s.to, SumLevel) + (*step > 0 ? QStringLiteral(" + 1") : QStringLiteral(" - 1"));
            QString args = at(s.from, OrLevel) + QStringLiteral(", ") + past;
            if (*step != 1)
                args += QStringLiteral(", %1").arg(*step);
            return line(depth, QStringLiteral("for %1 in range(%2):").arg(name, args), s.line) + block(s.body, depth + 1);
        }
        // A loop "range" cannot say: the bounds read once, from the left, before the
        // variable is set, as the example reads them.
        const QString limit = fresh(var + QStringLiteral("_do"), false);
        QString out, stepText, test;
        if (step) {
            stepText = QString::number(*step);
            test = QStringLiteral("%1 %2 %3").arg(name, *step > 0 ? QStringLiteral("<=") : QStringLiteral(">="), limit);
            // A tuple assignment evaluates both bounds before it sets the variable, so a bound
            // that reads the variable still sees its old value.
            out = line(depth, QStringLiteral("%1, %2 = %3, %4").arg(name, limit, at(s.from, OrLevel), at(s.to, OrLevel)), s.line);
        } else {
            stepText = fresh(var + QStringLiteral("_krok"), false);
            out = line(depth, QStringLiteral("%1, %2, %3 = %4, %5, %6")
                                  .arg(name, limit, stepText, at(s.from, OrLevel), at(s.to, OrLevel), at(s.step, OrLevel)),
                       s.line);
            // With an unknown step, its sign is checked on each pass, choosing <= for a positive
            // step and >= otherwise.
            test = QStringLiteral("(%1 <= %2 if %3 > 0 else %1 >= %2)").arg(name, limit, stepText);
        }
        out += line(depth, QStringLiteral("while %1:").arg(test), 0);
        out += block(s.body, depth + 1);
        // The increment is written at the end of the body and carries the comment of the loop's
        // end line.
        out += line(depth + 1, QStringLiteral("%1 += %2").arg(name, stepText), s.endLine);
        return out;
    }

    // A reference, so the program must outlive the Writer; WritePython keeps it alive for the
    // whole call.
    const ExampleProgram &p_;
    QSet<QString> taken_;
    // Holds only the renamed names; name_() falls back to the name itself.
    QHash<QString, QString> names_;
    // Set by write() before each chart is written, and read by counted().
    const std::vector<int> *chart_ = nullptr;
    // Set by the constructor and read afterwards; each flag decides one import or helper and how
    // some expressions are written.
    bool fractions_ = false, roots_ = false, chance_ = false, texts_ = false;
};

}  // namespace

QString WritePython(const ExampleProgram &program)
{
    // A fresh Writer each time, because writing changes taken_ and chart_.
    return Writer(program).write();
}
