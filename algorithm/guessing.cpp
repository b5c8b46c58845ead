// "Hádej": the question before a step, read from the step itself, and the
// verdict on the pupil's answer.

#include "algorithm/guessing.h"

#include "algorithm/spoken.h"

namespace {

// What a shown number is without its marks of rounding: "0,333…" → "0,333".
QString unmarked(QString shown)
{
    // U+2026 and U+2248 are the marks a rounded number carries in its shown text; every occurrence
    // is removed, not only a trailing one.
    shown.remove(QChar(0x2026));
    shown.remove(QChar(0x2248));
    return shown;
}

// A text answer without the quotes a pupil may type around it.
QString unquoted(QString text)
{
    text = text.trimmed();
    static const QString quotes = QStringLiteral("\"„“”'");
    // Quotes are stripped from each end on its own, so unbalanced or mixed quotes go as well.
    while (!text.isEmpty() && quotes.contains(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && quotes.contains(text.back()))
        text.chop(1);
    return text;
}

}  // namespace

std::optional<Guessing::Question> Guessing::Ask(RunHistory &history, const ExampleProgram &program)
{
    // There is nothing to guess while a value is being typed, or when the newest step has already
    // ended the run.
    if (history.awaitingInput() || (history.atNewest() && (history.finished() || history.failed())))
        return std::nullopt;
    const int node = history.nextNode();
    // A step whose node index is out of range gives no question either.
    if (node < 0 || size_t(node) >= program.nodes.size() || program.nodes[size_t(node)].kind == NodeKind::Input)
        return std::nullopt;  // what a "čti" reads the pupil types anyway
    const int position = history.position();
    // The step is made for real and undone below. If forward does not advance exactly one step,
    // the history is put back and no question is asked.
    history.forward();
    if (history.position() != position + 1) {
        history.goTo(position);
        return std::nullopt;
    }
    std::optional<Question> question;
    const RunHistory::Step &step = history.step(position);
    if (step.eventKind() == StepEvent::Kind::Ran) {
        // A step that changed something asks only about its first change; a step with no change
        // but a taken branch asks which way it goes.
        if (int(step.firstChange) < history.changeEnd(position)) {
            const RunHistory::Change &change = history.changes()[step.firstChange];
            QString name = history.variableNames()[change.variable];
            // item counts from zero, so the name shows it from one: item 2 becomes a[3].
            if (change.item >= 0)
                name += QStringLiteral("[%1]").arg(change.item + 1);
            // An array value is not asked about, and the question stays empty.
            if (!change.value.isArray()) {
                question = Question{QStringLiteral("Jakou hodnotu bude mít %1?").arg(name), name, false, -1,
                                    change.value};
            }
        } else if (step.taken >= 0) {
            question = Question{QStringLiteral("Kudy se půjde, ano, nebo ne?"), {}, true, step.taken, std::nullopt};
        }
    }
    // The history always goes back to where it was, so the step is shown only after the answer.
    history.goTo(position);
    return question;
}

Guessing::Verdict Guessing::judge(const Question &question, const QString &answer)
{
    using Kind = Verdict::Kind;
    const QString typed = answer.trimmed();
    bool right = false;
    QString truth, spokenTruth;
    if (question.branch) {
        const QString word = typed.toLower();
        // Only a, ano, n and ne, in any case, are accepted; any other word is asked again and not
        // counted.
        const bool yes = word == QLatin1String("a") || word == QLatin1String("ano");
        const bool no = word == QLatin1String("n") || word == QLatin1String("ne");
        if (!yes && !no)
        {
            const QString again = QStringLiteral("Odpovězte prosím ano, nebo ne: klávesa A, nebo N.");
            return {Kind::AskAgain, again, again};
        }
        // taken is 1 for the yes branch, so yes is right exactly when taken is 1.
        right = yes == (question.taken == 1);
        truth = QStringLiteral("Ne, půjde se větví %1.").arg(question.taken == 1 ? QStringLiteral("ano") : QStringLiteral("ne"));
        spokenTruth = truth;
    } else if (question.value && question.value->isNumber()) {
        // The typed text is parsed with the flag true and, if that fails, with false; the pupil is
        // asked again only when both fail.
        std::optional<Number> number = Number::parse(typed, true);
        if (!number)
            number = Number::parse(typed, false);
        if (!number)
            return {Kind::AskAgain, QStringLiteral("To není číslo. Napište prosím číslo, třeba 7 nebo 2,5."),
                    QStringLiteral("To není číslo. Napište prosím číslo, třeba 7 nebo 2 celé 5.")};
        const Number &value = question.value->number();
        QString asShown = typed;
        asShown.replace(QLatin1Char('.'), QLatin1Char(','));
        // A value shown rounded ("0,3333333333…") is guessed as it is shown.
        right = *number == value || (value.toText() != unmarked(value.toText()) && asShown == unmarked(value.toText()));
        truth = QStringLiteral("Ne, %1 bude %2.").arg(question.variable, value.toText());
        spokenTruth = QStringLiteral("Ne, %1 bude %2.").arg(question.variable, SpokenNumber(value));
    } else if (question.value) {
        if (typed.isEmpty())
        {
            const QString again = QStringLiteral("Napište prosím hodnotu, kterou %1 bude mít.").arg(question.variable);
            return {Kind::AskAgain, again, again};
        }
        // Only a text value can be matched by typing; the answer is compared after trimming and
        // stripping quotes.
        right = question.value->isText() && unquoted(typed) == question.value->textValue();
        truth = QStringLiteral("Ne, %1 bude %2.").arg(question.variable, question.value->toText());
        spokenTruth = QStringLiteral("Ne, %1 bude %2.").arg(question.variable, SpokenValue(*question.value));
    } else {
        // A question with neither a branch nor a value cannot be judged, and the verdict carries
        // empty texts.
        return {Kind::AskAgain, QString(), QString()};
    }
    // Counting happens only here, after an answer was judged; every AskAgain return above leaves
    // the score as it was.
    ++asked_;
    if (right)
        ++right_;
    if (right)
        return {Kind::Right, QStringLiteral("Správně."), QStringLiteral("Správně.")};
    return {Kind::Wrong, truth, spokenTruth};
}

QString Guessing::scoreText() const
{
    // The non-breaking space keeps "z" and the count on one line.
    return QStringLiteral("Uhodnuto %1 z\u00a0%2").arg(right_).arg(asked_);
}

QString Guessing::endText() const
{
    return asked_ == 0 ? QString() : QStringLiteral("Hádání: uhodnuto %1 z\u00a0%2.").arg(right_).arg(asked_);
}
