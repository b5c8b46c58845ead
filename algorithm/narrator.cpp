/*
 * Turns the events of an example's run into Czech sentences to be spoken. SpokenStep chooses by
 * the event's kind; a Ran event goes to spokenRan, which finds the flow node and its statement
 * and, by the node's kind, joins the node's wording from SpokenNode with the values the step left.
 * Those values are read from the run's variables at the time of the call, through the lookup that
 * valuesOf builds. Telling::Running gives a short form, and any other telling says "je nyní" and,
 * for a condition, repeats it with the values filled in.
 */
#include "algorithm/narrator.h"

#include "algorithm/spoken.h"

namespace {

// The short loop form lowers this to "ano."/"ne." to continue its sentence, keeping the full stop.
QString yesNo(bool value) { return value ? QStringLiteral("Ano.") : QStringLiteral("Ne."); }

// A sentence begins with a capital letter.
QString sentence(QString text)
{
    // Only the first QChar is raised, so "čtení" becomes "Čtení"; an empty text is returned
    // unchanged.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// A value as valuesOf gives it: a number in words, a text or an array said already.
QString spokenValueText(const QString &text)
{
    // An empty text has a null first QChar, which matches no test, so it is returned as it is.
    const QChar first = text.isEmpty() ? QChar() : text.front();
    // A leading digit, minus sign or "≈" marks a number, which is said in words; anything else is
    // assumed to be spoken already.
    if (first.isDigit() || first == QLatin1Char('-') || first == QChar(0x2248))
        return SpokenNumberText(text);
    return text;
}

ValueText valuesOf(const ExampleRun &run)
{
    // The lookup captures `run` by reference, so it must not outlive the run, and each call reads
    // the variables as they are then. A number is returned as its text so that spokenValueText can
    // say it; other values are returned already spoken. A name with no variable is returned
    // unchanged.
    return [&run](const QString &name) {
        for (const ExampleRun::Variable &variable : run.variables()) {
            if (variable.name == name)
                return variable.value.isNumber() ? variable.value.toText() : SpokenValue(variable.value);
        }
        return name;
    };
}

// "a je nyní 3, b je nyní 7" for the variables a step set.
QString newValues(const QStringList &names, const ValueText &values, const QString &verb)
{
    // With no names the result is an empty text.
    QStringList said;
    for (const QString &name : names)
        said.append(name + verb + spokenValueText(values(name)));
    return said.join(QStringLiteral(", "));
}

// A "pro" loop's test of its variable: "je 2 menší nebo rovno 3?". A loop
// whose next value would not fit ends with its variable kept.
QString loopQuestion(const QString &name, const StepEvent &event, const ValueText &values)
{
    // An empty `changed` list is the loop's sign of an out-of-range next value. Otherwise `upward`
    // picks the comparison and `limit` is the bound, e.g. "Je 2 menší nebo rovno 3?".
    if (event.changed.isEmpty())
        return QStringLiteral("Další hodnota by byla mimo rozsah čísel.");
    return QStringLiteral("Je %1 %2 %3?")
        .arg(spokenValueText(values(name)),
             event.upward ? QStringLiteral("menší nebo rovno") : QStringLiteral("větší nebo rovno"),
             SpokenNumber(event.limit));
}

// The number of items in the array variable `name`, or 0 when there is no such variable or it is
// not an array.
qsizetype lookupLength(const ExampleRun &run, const QString &name)
{
    for (const ExampleRun::Variable &variable : run.variables()) {
        if (variable.name == name && variable.value.isArray())
            return qsizetype(variable.value.items().size());
    }
    return 0;
}

// The item an assignment set, in words.
QString itemValue(const ExampleRun &run, const QString &name, int item)
{
    for (const ExampleRun::Variable &variable : run.variables()) {
        // `item` counts from 1, so item 3 reads items()[2]. An item past the end, or a missing
        // array, leaves the text empty.
        if (variable.name == name && variable.value.isArray() && item <= int(variable.value.items().size()))
            return SpokenValue(variable.value.items()[size_t(item - 1)]);
    }
    return QString();
}

// Says a step that ran one node. Node kinds not handled below give an empty text.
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
        // A positive `item` means the assignment set one item of an array rather than the whole
        // variable.
        if (event.item > 0) {  // "a na místě i dostane hodnotu 8. a[3] je nyní 8."
            const QString item = QStringLiteral("%1[%2]").arg(name).arg(event.item);
            const QString value = itemValue(run, name, event.item);
            if (brief)
                return QStringLiteral("%1: %2.").arg(SpokenNode(program, event.node), value);
            return QStringLiteral("Přiřazení: %1. %2 je nyní %3.").arg(SpokenNode(program, event.node), item, value);
        }
        if (brief)
            return QStringLiteral("%1: %2.").arg(SpokenNode(program, event.node), spokenValueText(values(name)));
        return QStringLiteral("Přiřazení: %1. %2 je nyní %3.")
            .arg(SpokenNode(program, event.node), name, spokenValueText(values(name)));
    }
    case NodeKind::Decision: {
        const QString question = SpokenQuestion(program, s.expr);
        const QString filled = SpokenQuestion(program, s.expr, values);
        if (brief)
            return sentence(question) + QLatin1Char(' ') + yesNo(event.taken == 1);
        // When filling in the values left the question unchanged (nothing in it to fill), it is
        // said only once.
        if (filled == question)
            return QStringLiteral("Podmínka: %1 %2").arg(question, yesNo(event.taken == 1));
        return QStringLiteral("Podmínka: %1 %2 %3").arg(question, sentence(filled), yesNo(event.taken == 1));
    }
    case NodeKind::Append: {
        const QString &name = s.names.value(0);
        const qsizetype count = lookupLength(run, name);
        // Czech plural forms: 1 gives "1 prvek", 2 to 4 give "prvky", and 0 or 5 and more give
        // "prvků", so 5 gives "5 prvků".
        const QString items = count == 1                ? QStringLiteral("1 prvek")
                              : count >= 2 && count <= 4 ? QStringLiteral("%1 prvky").arg(count)
                                                         : QStringLiteral("%1 prvků").arg(count);
        return QStringLiteral("%1. %2 má nyní %3.").arg(sentence(SpokenNode(program, event.node)), name, items);
    }
    case NodeKind::LoopStart:
    case NodeKind::LoopEnd:
        // A "pro každé" loop is said the same way in both tellings; a `taken` other than 1 means
        // no item was left and the loop ends.
        if (s.kind == StatementKind::ForEach) {
            const QString &name = s.names.value(0);
            const QString head = n.kind == NodeKind::LoopStart ? QStringLiteral("Cyklus ") + SpokenNode(program, event.node)
                                                               : QStringLiteral("Konec cyklu pro každé ") + name;
            if (event.taken != 1)
                return QStringLiteral("%1: další prvek není, cyklus končí.").arg(head);
            return QStringLiteral("%1: %2 je nyní %3.").arg(head, name, SpokenText(values(name)));
        } else {
        const QString &name = s.names.value(0);
        const QString head = n.kind == NodeKind::LoopStart ? QStringLiteral("Cyklus pro ") + name
                                                           : QStringLiteral("Konec cyklu pro ") + name;
        // The short form, e.g. "Cyklus pro i: i je 2, ano." for a loop start.
        if (brief)
            return QStringLiteral("%1: %2 je %3, %4").arg(head, name, spokenValueText(values(name)),
                                                         yesNo(event.taken == 1).toLower());
        // At a loop start the full telling names the whole loop head, e.g. "Cyklus pro i od 1 do
        // 3".
        const QString what = n.kind == NodeKind::LoopStart ? QStringLiteral("Cyklus ") + SpokenNode(program, event.node) : head;
        return QStringLiteral("%1: %2 je nyní %3. %4 %5")
            .arg(what, name, spokenValueText(values(name)), loopQuestion(name, event, values), yesNo(event.taken == 1));
        }
    default:
        return QString();
    }
}

}  // namespace

QString SpokenStep(const ExampleProgram &program, const ExampleRun &run, const StepEvent &event, Telling telling)
{
    // Every kind of event returns its own sentence; the final return is reached only for a value
    // outside the enumerated kinds.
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
        // The closing sentence adds the run's count of steps in the words StepsText gives.
        return QStringLiteral("Konec příkladu %1.").arg(StepsText(run.steps()));
    case StepEvent::Kind::Called: {
        QStringList said;
        for (const Value &value : event.arguments)
            said.append(SpokenValue(value));
        // With no arguments the callee is named alone; with one argument the sentence says "s
        // hodnotou", and with more it says "s hodnotami" before the list.
        if (said.isEmpty())
            return QStringLiteral("Volání podprogramu %1.").arg(event.callee);
        return QStringLiteral("Volání podprogramu %1 %2 %3.")
            .arg(event.callee, said.size() == 1 ? QStringLiteral("s hodnotou") : QStringLiteral("s hodnotami"),
                 said.join(QStringLiteral(", ")));
    }
    case StepEvent::Kind::Returned:
        if (event.returned)
            return QStringLiteral("Návrat z podprogramu %1, hodnota %2.").arg(event.callee, SpokenValue(*event.returned));
        return QStringLiteral("Návrat z podprogramu %1.").arg(event.callee);
    case StepEvent::Kind::Fault: {
        const int line = event.node >= 0 ? program.nodes[size_t(event.node)].line : 0;
        return QStringLiteral("Chyba na řádku %1: %2.").arg(line).arg(SpokenText(event.fault));
    }
    }
    return QString();
}

// The wording of a node itself, in lower case, used inside the step sentences above.
QString SpokenNode(const ExampleProgram &program, int node)
{
    const FlowNode &n = program.nodes[size_t(node)];
    // Nodes without a statement are the terminals. In a subprogram's chart the start names the
    // subprogram and the end is "návrat"; in the main program they are "začátek" and "konec".
    if (n.statement < 0) {
        if (n.chart >= 0)
            return n.kind == NodeKind::Start ? QStringLiteral("podprogram ") + program.subprograms[size_t(n.chart)].name
                                             : QStringLiteral("návrat");
        return n.kind == NodeKind::Start ? QStringLiteral("začátek") : QStringLiteral("konec");
    }
    const Statement &s = program.statements[size_t(n.statement)];
    switch (n.kind) {
    case NodeKind::Input:
        return (s.readsText ? QStringLiteral("čtení textu ") : QStringLiteral("čtení ")) + s.names.join(QStringLiteral(", "));
    case NodeKind::Append:
        return QStringLiteral("přidání %1 do %2").arg(SpokenExpression(program, s.expr), s.names.value(0));
    case NodeKind::Call:
        return QStringLiteral("volání ") + SpokenExpression(program, s.expr);
    case NodeKind::Return:
        return s.expr >= 0 ? QStringLiteral("návrat s hodnotou ") + SpokenExpression(program, s.expr)
                           : QStringLiteral("návrat");
    case NodeKind::Output: {
        QStringList items;
        for (const OutputItem &item : s.items)
            items.append(item.expr >= 0 ? SpokenExpression(program, item.expr) : SpokenText(item.text.trimmed()));
        return QStringLiteral("výstup ") + items.join(QStringLiteral(", "));
    }
    case NodeKind::Assign:
        // An assignment without an index, or whose first index is negative, names the plain
        // variable; otherwise it says "a na místě i".
        return (s.indexes.empty() || s.indexes[0] < 0
                    ? s.names.value(0)
                    : QStringLiteral("%1 na místě %2").arg(s.names.value(0), SpokenExpression(program, s.indexes[0])))
               + QStringLiteral(" dostane hodnotu ") + SpokenExpression(program, s.expr);
    case NodeKind::Decision:
        return SpokenExpression(program, s.expr);
    case NodeKind::LoopStart: {
        if (s.kind == StatementKind::ForEach)
            return QStringLiteral("pro každé %1 z %2").arg(s.names.value(0), SpokenExpression(program, s.expr));
        QString text = QStringLiteral("pro %1 od %2 do %3")
                           .arg(s.names.value(0), SpokenExpression(program, s.from), SpokenExpression(program, s.to));
        // A negative `step` means the loop gave no step, so no "krok" is said.
        if (s.step >= 0)
            text += QStringLiteral(" krok ") + SpokenExpression(program, s.step);
        return text;
    }
    case NodeKind::LoopEnd:
        return QStringLiteral("konec cyklu pro ") + s.names.value(0);
    // A jump node is said as "break" unless its statement is a Break, in which case "continue" is
    // used.
    case NodeKind::Jump:
        return s.kind == StatementKind::Break ? QStringLiteral("break, konec cyklu")
                                              : QStringLiteral("continue, další průchod cyklu");
    default:
        return QString();
    }
}
