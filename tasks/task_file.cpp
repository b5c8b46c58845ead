// The reader of task files (.vdu): header lines "klíč: hodnota", the
// indented lines of "zadání:" and "začátek:", and the tests.

#include "tasks/task_file.h"

#include "algorithm/limits.h"
#include "algorithm/source_text.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace {

enum class Key { Title, Assignment, Start, Test, HiddenTest, MaxSteps, Without };

struct KeyName {
    Key key;
    const char *name;
};

const KeyName keys[] = {
    {Key::Title, "úloha"},       {Key::Assignment, "zadání"}, {Key::Start, "začátek"},
    {Key::Test, "test"},         {Key::HiddenTest, "test skrytý"},
    {Key::MaxSteps, "nejvýše kroků"}, {Key::Without, "bez"},
};

const QString knownKeys =
    QStringLiteral("„úloha:“, „zadání:“, „začátek:“, „test:“, „test skrytý:“, „nejvýše kroků:“ nebo „bez:“");

// The statements "bez:" may name; "opakuj dokud … konec" is a "dokud" loop.
const ForbiddenStatement forbiddable[] = {
    {QStringLiteral("když"), StatementKind::If},       {QStringLiteral("pokud"), StatementKind::If},
    {QStringLiteral("dokud"), StatementKind::While},   {QStringLiteral("opakuj"), StatementKind::Repeat},
    {QStringLiteral("pro"), StatementKind::For},
};

QString keyText(Key key)
{
    for (const KeyName &known : keys) {
        if (known.key == key)
            return QString::fromUtf8(known.name);
    }
    return {};
}

QString withoutDiacritics(const QString &text)
{
    QString bare;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    }
    return bare;
}

bool isIndented(const QString &line)
{
    return !line.isEmpty() && (line[0] == QLatin1Char(' ') || line[0] == QLatin1Char('\t'));
}

// The quotes of the pseudo-code's texts: "…", „…“ and “…”. The closing
// quote of the text that `c` opens, or a null QChar.
QChar closingQuote(QChar c)
{
    switch (c.unicode()) {
    case u'"':
        return QLatin1Char('"');
    case u'\u201E':
        return QChar(u'\u201C');
    case u'\u201C':
        return QChar(u'\u201D');
    default:
        return QChar();
    }
}

// The positions in `line` of `separator` outside quoted texts.
QList<qsizetype> unquoted(const QString &line, QChar separator)
{
    QList<qsizetype> found;
    QChar closing;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!closing.isNull()) {
            if (line[i] == closing)
                closing = QChar();
        } else if (line[i] == separator) {
            found.append(i);
        } else {
            closing = closingQuote(line[i]);
        }
    }
    return found;
}

// A "#" outside quotes starts a comment.
QString withoutComment(const QString &line)
{
    const QList<qsizetype> hashes = unquoted(line, QLatin1Char('#'));
    return hashes.isEmpty() ? line : line.left(hashes.first());
}

// An expected line: "|" outside quotes separates lines, and a line wholly in
// quotes is taken without them, so it may hold "#", "|" and blanks at its ends.
QStringList expectedLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    QList<qsizetype> bars = unquoted(text, QLatin1Char('|'));
    bars.append(text.size());
    for (const qsizetype bar : bars) {
        QString line = text.mid(start, bar - start).trimmed();
        const QChar closing = line.isEmpty() ? QChar() : closingQuote(line[0]);
        if (line.size() >= 2 && !closing.isNull() && line.endsWith(closing))
            line = line.mid(1, line.size() - 2);
        lines.append(line);
        start = bar + 1;
    }
    return lines;
}

// What a fault quotes of a line: its start, so a long line stays readable.
QString quoted(const QString &text)
{
    constexpr int shown = 40;
    const QString trimmed = text.trimmed();
    return trimmed.size() <= shown ? trimmed : trimmed.left(shown) + QChar(0x2026);
}

class TaskReader {
public:
    explicit TaskReader(const QStringList &lines) : lines_(lines) {}

    ParsedTask read()
    {
        for (size_t i = 0; i < size_t(lines_.size()); ++i)
            i = readLine(i);
        finish();
        std::stable_sort(result_.faults.begin(), result_.faults.end(),
                         [](const ExampleFault &a, const ExampleFault &b) { return a.line < b.line; });
        return result_;
    }

private:
    void fault(size_t index, const QString &message) { result_.faults.push_back({int(index) + 1, message}); }

    // The indented lines after `index`, and the empty ones between them.
    size_t blockEnd(size_t index) const
    {
        size_t end = index + 1;
        while (end < size_t(lines_.size()) && (isIndented(lines_[qsizetype(end)]) || lines_[qsizetype(end)].trimmed().isEmpty()))
            ++end;
        return end;
    }

    // Reads the line at `index` and the block it opens; returns the index of
    // the last line it took.
    size_t readLine(size_t index)
    {
        const QString &raw = lines_[qsizetype(index)];
        const QString line = withoutComment(raw);
        if (line.trimmed().isEmpty())
            return index;
        if (isIndented(line)) {
            fault(index, QStringLiteral("odsazený řádek patří jen pod „zadání:“ nebo „začátek:“"));
            return index;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const std::optional<Key> key = colon < 0 ? std::nullopt : keyOf(index, line.left(colon));
        if (!key) {
            fault(index, QStringLiteral("neznámý řádek „%1“: úloha má řádky %2").arg(quoted(raw), knownKeys));
            return index;
        }
        const QString value = line.mid(colon + 1).trimmed();
        switch (*key) {
        case Key::Title:
            if (once(index, *key, seenTitle_) && value.isEmpty())
                fault(index, QStringLiteral("za „úloha:“ chybí název úlohy"));
            if (result_.task.title.isEmpty())
                result_.task.title = value;
            return index;
        case Key::Assignment:
            return readAssignment(index, value);
        case Key::Start:
            return readStart(index, raw.mid(raw.indexOf(QLatin1Char(':')) + 1));
        case Key::Test:
        case Key::HiddenTest:
            readTest(index, value, *key == Key::HiddenTest);
            return index;
        case Key::MaxSteps:
            readMaxSteps(index, value);
            return index;
        case Key::Without:
            readWithout(index, value);
            return index;
        }
        return index;
    }

    std::optional<Key> keyOf(size_t index, const QString &written)
    {
        const QString name = written.simplified().toLower();
        for (const KeyName &known : keys) {
            if (name == QString::fromUtf8(known.name))
                return known.key;
        }
        // "uloha:" for "úloha:" is read as meant, and said.
        for (const KeyName &known : keys) {
            const QString meant = QString::fromUtf8(known.name);
            if (withoutDiacritics(name) == withoutDiacritics(meant)) {
                fault(index, QStringLiteral("„%1:“ se píše „%2:“").arg(written.trimmed(), meant));
                return known.key;
            }
        }
        return std::nullopt;
    }

    // False (and a fault) when the line is there a second time.
    bool once(size_t index, Key key, bool &seen)
    {
        if (seen) {
            fault(index, QStringLiteral("řádek „%1:“ je v úloze podruhé").arg(keyText(key)));
            return false;
        }
        seen = true;
        return true;
    }

    size_t readAssignment(size_t index, const QString &value)
    {
        const size_t end = blockEnd(index);
        QStringList words;
        if (!value.isEmpty())
            words.append(value);
        for (size_t i = index + 1; i < end; ++i) {
            const QString more = withoutComment(lines_[qsizetype(i)]).trimmed();
            if (!more.isEmpty())
                words.append(more);
        }
        if (words.isEmpty())
            fault(index, QStringLiteral("za „zadání:“ chybí text zadání"));
        else
            result_.task.assignment.append(words.join(QLatin1Char(' ')));
        seenAssignment_ = true;
        return end - 1;
    }

    // The block is pseudo-code: its comments stay, its common indentation goes.
    size_t readStart(size_t index, const QString &sameLine)
    {
        const size_t end = blockEnd(index);
        const bool first = once(index, Key::Start, seenStart_);
        QStringList block;
        if (!sameLine.trimmed().isEmpty())
            block.append(sameLine.trimmed());
        qsizetype indent = -1;
        for (size_t i = index + 1; i < end; ++i) {
            const QString &line = lines_[qsizetype(i)];
            if (line.trimmed().isEmpty())
                continue;
            qsizetype blanks = 0;
            while (blanks < line.size() && line[blanks].isSpace())
                ++blanks;
            indent = indent < 0 ? blanks : std::min(indent, blanks);
        }
        for (size_t i = index + 1; i < end; ++i) {
            const QString &line = lines_[qsizetype(i)];
            block.append(line.trimmed().isEmpty() ? QString() : line.mid(indent));
        }
        while (!block.isEmpty() && block.last().isEmpty())
            block.removeLast();
        const QString text = block.join(QLatin1Char('\n'));
        if (text.toUtf8().size() > ExampleLimits::MaxFileBytes)
            fault(index, QStringLiteral("začátek řešení je delší než %1 KiB").arg(ExampleLimits::MaxFileBytes / 1024));
        else if (first)
            result_.task.startingText = text;
        return end - 1;
    }

    void readTest(size_t index, const QString &value, bool hidden)
    {
        sawTest_ = true;
        if (int(result_.task.tests.size()) >= TaskLimits::MaxTests) {
            if (!tooManyTests_)
                fault(index, QStringLiteral("úloha má víc než %1 testů").arg(TaskLimits::MaxTests));
            tooManyTests_ = true;
            return;
        }
        const qsizetype arrow = value.indexOf(QLatin1String("->"));
        if (arrow < 0) {
            fault(index, QStringLiteral("v testu chybí „->“ mezi vstupními hodnotami a očekávaným výstupem"));
            return;
        }
        TaskTest test;
        test.line = int(index) + 1;
        test.hidden = hidden;
        const QString inputs = value.left(arrow).trimmed();
        if (!inputs.isEmpty()) {
            const QString problem = ReadInputList(inputs, QStringLiteral("ve vstupních hodnotách testu"),
                                                  QStringLiteral("ve vstupních hodnotách testu"), test.inputs);
            if (!problem.isEmpty()) {
                fault(index, problem);
                return;
            }
        }
        const QString expected = value.mid(arrow + 2).trimmed();
        if (expected.isEmpty()) {
            fault(index, QStringLiteral("za „->“ chybí očekávaný výstup"));
            return;
        }
        if (expected.toUtf8().size() > TaskLimits::MaxExpectedBytes) {
            fault(index, QStringLiteral("očekávaný výstup testu je delší než %1 KiB").arg(TaskLimits::MaxExpectedBytes / 1024));
            return;
        }
        test.expected = expectedLines(expected);
        result_.task.tests.push_back(std::move(test));
    }

    void readMaxSteps(size_t index, const QString &value)
    {
        if (!once(index, Key::MaxSteps, seenMaxSteps_))
            return;
        bool whole = false;
        const qlonglong steps = value.toLongLong(&whole);
        if (!whole || steps < 1 || steps > ExampleLimits::MaxSteps) {
            fault(index, QStringLiteral("„nejvýše kroků:“ čeká celé číslo od 1 do %1").arg(ExampleLimits::MaxSteps));
            return;
        }
        result_.task.maxSteps = int(steps);
    }

    void readWithout(size_t index, const QString &value)
    {
        if (value.isEmpty()) {
            fault(index, QStringLiteral("za „bez:“ chybí příkaz, který úloha nedovoluje"));
            return;
        }
        for (const QString &item : value.split(QLatin1Char(','))) {
            const QString word = item.trimmed().toLower();
            const auto known = std::find_if(std::begin(forbiddable), std::end(forbiddable),
                                            [&word](const ForbiddenStatement &f) { return f.word == word; });
            if (known == std::end(forbiddable)) {
                fault(index, QStringLiteral("„bez:“ zná jen příkazy když, dokud, opakuj a pro, ne „%1“").arg(quoted(item)));
                return;
            }
            const bool already = std::any_of(result_.task.forbidden.begin(), result_.task.forbidden.end(),
                                             [&known](const ForbiddenStatement &f) { return f.kind == known->kind; });
            if (!already)
                result_.task.forbidden.push_back(*known);
        }
    }

    void finish()
    {
        if (!seenTitle_)
            result_.faults.push_back({1, QStringLiteral("úloze chybí řádek „úloha:“ s názvem")});
        if (!seenAssignment_)
            result_.faults.push_back({1, QStringLiteral("úloze chybí řádek „zadání:“ s textem pro žáka")});
        if (!sawTest_)
            result_.faults.push_back({1, QStringLiteral("úloha nemá žádný test („test:“ nebo „test skrytý:“)")});
        if (result_.task.maxSteps == 0)
            result_.task.maxSteps = ExampleLimits::MaxSteps;
    }

    const QStringList &lines_;
    ParsedTask result_;
    bool seenTitle_ = false;
    bool seenAssignment_ = false;
    bool seenStart_ = false;
    bool seenMaxSteps_ = false;
    bool tooManyTests_ = false;
    bool sawTest_ = false;  // a test line, read or faulty
};

ParsedTask failed(int line, const QString &message)
{
    ParsedTask result;
    result.faults.push_back({line, message});
    return result;
}

}  // namespace

ParsedTask ReadTask(const QByteArray &bytes)
{
    if (bytes.size() > TaskLimits::MaxFileBytes)
        return failed(1, QStringLiteral("soubor je větší než %1 KiB").arg(TaskLimits::MaxFileBytes / 1024));
    if (bytes.contains('\0'))
        return failed(1, QStringLiteral("soubor není text (obsahuje nulové bajty)"));
    const std::optional<QString> decoded = DecodeSourceText(bytes);
    if (!decoded)
        return failed(FirstNonUtf8Line(bytes), QStringLiteral("soubor není v kódování UTF-8"));
    const QStringList lines = decoded->normalized(QString::NormalizationForm_C).split(QLatin1Char('\n'));
    return TaskReader(lines).read();
}

ParsedTask ReadTaskFile(const QString &path)
{
    if (QFileInfo(path).isDir())
        return failed(0, QStringLiteral("je to složka, ne soubor"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(0, file.exists() ? QStringLiteral("soubor nelze otevřít") : QStringLiteral("soubor neexistuje"));
    const QByteArray bytes = file.read(TaskLimits::MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(0, QStringLiteral("soubor nelze přečíst"));
    return ReadTask(bytes);
}
