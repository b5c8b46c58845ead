#include "examples/narrator.h"

#include "examples/spoken.h"

namespace {

QString yesNo(bool value) { return value ? QStringLiteral("Ano.") : QStringLiteral("Ne."); }

// A sentence begins with a capital letter.
QString sentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

ValueText valuesOf(const ExampleRun &run)
{
    return [&run](const QString &name) {
        for (const ExampleRun::Variable &variable : run.variables()) {
            if (variable.name == name)
                return variable.value.toText();
        }
        return name;
    };
}

// "a je nyní 3, b je nyní 7" for the variables a step set.
QString newValues(const QStringList &names, const ValueText &values, const QString &verb)
{
    QStringList said;
    for (const QString &name : names)
        said.append(name + verb + SpokenNumberText(values(name)));
    return said.join(QStringLiteral(", "));
}

// A "pro" loop's test of its variable: "je 2 menší nebo rovno 3?". A loop
// whose next value would not fit ends with its variable kept.
QString loopQuestion(const QString &name, const StepEvent &event, const ValueText &values)
{
    if (event.changed.isEmpty())
        return QStringLiteral("Další hodnota by byla mimo rozsah čísel.");
    return QStringLiteral("Je %1 %2 %3?")
        .arg(SpokenNumberText(values(name)),
             event.upward ? QStringLiteral("menší nebo rovno") : QStringLiteral("větší nebo rovno"),
             SpokenNumber(event.limit));
}

QString spokenRan(const ExampleProgram &program, const ExampleRun &run, const StepEvent &event, Telling telling)
{
    const FlowNode &n = program.nodes[size_t(event.node)];
    const Statement &s = program.statements[size_t(n.statement)];
    const ValueText values = valuesOf(run);
    const bool brief = telling == Telling::Running;
    switch (n.kind) {
    case NodeKind::Input:
        if (brief)
            return QStringLiteral("Čtení: %1.").arg(newValues(event.changed, values, QStringLiteral(" je ")));
        return QStringLiteral("%1: %2.")
            .arg(sentence(SpokenNode(program, event.node)), newValues(event.changed, values, QStringLiteral(" je nyní ")));
    case NodeKind::Assign: {
        const QString &name = s.names.value(0);
        if (brief)
            return QStringLiteral("%1: %2.").arg(SpokenNode(program, event.node), SpokenNumberText(values(name)));
        return QStringLiteral("Přiřazení: %1. %2 je nyní %3.")
            .arg(SpokenNode(program, event.node), name, SpokenNumberText(values(name)));
    }
    case NodeKind::Decision: {
        const QString question = SpokenQuestion(program, s.expr);
        const QString filled = SpokenQuestion(program, s.expr, values);
        if (brief)
            return sentence(question) + QLatin1Char(' ') + yesNo(event.taken == 1);
        if (filled == question)
            return QStringLiteral("Podmínka: %1 %2").arg(question, yesNo(event.taken == 1));
        return QStringLiteral("Podmínka: %1 %2 %3").arg(question, sentence(filled), yesNo(event.taken == 1));
    }
    case NodeKind::LoopStart:
    case NodeKind::LoopEnd: {
        const QString &name = s.names.value(0);
        const QString head = n.kind == NodeKind::LoopStart ? QStringLiteral("Cyklus pro ") + name
                                                           : QStringLiteral("Konec cyklu pro ") + name;
        if (brief)
            return QStringLiteral("%1: %2 je %3, %4").arg(head, name, SpokenNumberText(values(name)),
                                                         yesNo(event.taken == 1).toLower());
        const QString what = n.kind == NodeKind::LoopStart ? QStringLiteral("Cyklus ") + SpokenNode(program, event.node) : head;
        return QStringLiteral("%1: %2 je nyní %3. %4 %5")
            .arg(what, name, SpokenNumberText(values(name)), loopQuestion(name, event, values), yesNo(event.taken == 1));
    }
    default:
        return QString();
    }
}

}  // namespace

QString SpokenStep(const ExampleProgram &program, const ExampleRun &run, const StepEvent &event, Telling telling)
{
    switch (event.kind) {
    case StepEvent::Kind::Ran:
        return spokenRan(program, run, event, telling);
    case StepEvent::Kind::Output:
        return QStringLiteral("Výstup: %1.").arg(SpokenText(event.output));
    case StepEvent::Kind::AwaitingInput:
        return QStringLiteral("Čtení: zadejte hodnotu proměnné %1.").arg(event.prompt);
    case StepEvent::Kind::InvalidInput:  // what is wrong with the value typed, and to type it again
        return SpokenText(event.detail) + QLatin1Char('.');
    case StepEvent::Kind::Finished:
        return QStringLiteral("Konec příkladu %1.").arg(StepsText(run.steps()));
    case StepEvent::Kind::Fault: {
        const int line = event.node >= 0 ? program.nodes[size_t(event.node)].line : 0;
        return QStringLiteral("Chyba na řádku %1: %2.").arg(line).arg(SpokenText(event.fault));
    }
    }
    return QString();
}

QString SpokenNode(const ExampleProgram &program, int node)
{
    const FlowNode &n = program.nodes[size_t(node)];
    if (n.statement < 0)
        return n.kind == NodeKind::Start ? QStringLiteral("začátek") : QStringLiteral("konec");
    const Statement &s = program.statements[size_t(n.statement)];
    switch (n.kind) {
    case NodeKind::Input:
        return QStringLiteral("čtení ") + s.names.join(QStringLiteral(", "));
    case NodeKind::Output: {
        QStringList items;
        for (const OutputItem &item : s.items)
            items.append(item.expr >= 0 ? SpokenExpression(program, item.expr) : SpokenText(item.text.trimmed()));
        return QStringLiteral("výstup ") + items.join(QStringLiteral(", "));
    }
    case NodeKind::Assign:
        return s.names.value(0) + QStringLiteral(" dostane hodnotu ") + SpokenExpression(program, s.expr);
    case NodeKind::Decision:
        return SpokenExpression(program, s.expr);
    case NodeKind::LoopStart: {
        QString text = QStringLiteral("pro %1 od %2 do %3")
                           .arg(s.names.value(0), SpokenExpression(program, s.from), SpokenExpression(program, s.to));
        if (s.step >= 0)
            text += QStringLiteral(" krok ") + SpokenExpression(program, s.step);
        return text;
    }
    case NodeKind::LoopEnd:
        return QStringLiteral("konec cyklu pro ") + s.names.value(0);
    default:
        return QString();
    }
}
