// The trace table: the history's steps as rows, read cell by cell.

#include "algorithm/trace_table.h"

#include "algorithm/program_text.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>

namespace {

// Returns the text unchanged unless it holds ';', '"', CR or LF. Otherwise it doubles every quote
// and wraps the whole field in quotes, so a;"b" becomes "a;""b""".
QString csvField(const QString &text)
{
    const auto special = [](QChar c) {
        return c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    if (std::none_of(text.begin(), text.end(), special))
        return text;
    QString quoted = text;
    // The inner quotes are doubled before the outer ones are added, otherwise the outer ones would
    // be doubled too.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Tab, LF and CR each become one space, so a field can neither start a new column nor a new line
// when pasted. The length stays the same: "a\tb" becomes "a b".
QString textField(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

// Every line of the table, heading first, its fields made by `field` and
// joined by `separator`.
template <typename Field>
QString tableLines(const TraceTable &table, Field field, QChar separator, const QString &lineEnd)
{
    QString text;
    const int columns = table.columnCount();
    // The separator goes only between fields, never after the last, and every line ends in
    // lineEnd, the last line included.
    const auto line = [&](auto cell) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                text += separator;
            text += field(cell(column));
        }
        text += lineEnd;
    };
    // The heading line comes from headingText and the rows from cellText, so the export shows
    // exactly what the view shows, with the same chosen columns.
    line([&](int column) { return table.headingText(column); });
    for (int row = 0; row < table.rowCount(); ++row)
        line([&](int column) { return table.cellText(row, column); });
    return text;
}

}  // namespace

// The symbol texts are made once, indexed by node, so cellText only looks them up. No view can be
// attached yet, so the counts are set without begin/end calls. cuts_ records the history's cuts()
// so that refresh() can tell when it changes.
TraceTable::TraceTable(const ExampleProgram &program, const RunHistory &history, QObject *parent)
    : QAbstractTableModel(parent), program_(program), history_(history)
{
    nodeTexts_.reserve(program.nodes.size());
    for (size_t node = 0; node < program.nodes.size(); ++node)
        nodeTexts_.push_back(NodeText(program, int(node)));
    columns_ = columnsNow();
    rowCount_ = rows();
    cuts_ = history.cuts();
}

// A last step of kind Finished is not shown: 5 steps ending in Finished give 4 rows. An empty
// history gives 0.
int TraceTable::rows() const
{
    const int steps = history_.size();
    if (steps > 0 && history_.step(steps - 1).eventKind() == StepEvent::Kind::Finished)
        return steps - 1;
    return steps;
}

// With no choice the columns are every variable index in the history's order. With a choice they
// follow the chosen order, a name the history lacks is skipped, and a name given twice gets two
// columns.
std::vector<int> TraceTable::columnsNow() const
{
    const QStringList &names = history_.variableNames();
    std::vector<int> columns;
    if (!chosen_) {
        for (int variable = 0; variable < names.size(); ++variable)
            columns.push_back(variable);
        return columns;
    }
    for (const QString &name : *chosen_) {
        const qsizetype variable = names.indexOf(name);
        if (variable >= 0)
            columns.push_back(int(variable));
    }
    return columns;
}

// The whole model is reset because the number and meaning of the columns change. columns_ changes
// between begin and end, so views never see half of the change.
void TraceTable::showVariables(const QStringList &names)
{
    beginResetModel();
    chosen_ = names;
    columns_ = columnsNow();
    endResetModel();
}

void TraceTable::showAllVariables()
{
    beginResetModel();
    chosen_.reset();
    columns_ = columnsNow();
    endResetModel();
}

// Built from columns_, so a chosen name that has no column yet is left out, and the order is the
// column order.
QStringList TraceTable::shownVariables() const
{
    QStringList names;
    for (const int variable : columns_)
        names.append(history_.variableNames()[variable]);
    return names;
}

void TraceTable::refresh()
{
    std::vector<int> columns = columnsNow();
    const int now = rows();
    // A change of columns or of the history's cuts() can change rows that are already shown, so
    // everything is reset. Otherwise only steps added or dropped at the end are announced:
    // rowCount_ 3 and now 5 insert rows 3 to 4.
    if (columns != columns_ || cuts_ != history_.cuts()) {
        beginResetModel();
        columns_ = std::move(columns);
        rowCount_ = now;
        cuts_ = history_.cuts();
        endResetModel();
    } else if (now > rowCount_) {
        beginInsertRows({}, rowCount_, now - 1);
        rowCount_ = now;
        endInsertRows();
    } else if (now < rowCount_) {
        beginRemoveRows({}, now, rowCount_ - 1);
        rowCount_ = now;
        endRemoveRows();
    }
}

int TraceTable::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rowCount_; }

int TraceTable::columnCount(const QModelIndex &parent) const
{
    // The fixed columns, one per shown variable, and the output's: with 2 variables that is 3 + 2
    // + 1 = 6, and the output is column 5.
    return parent.isValid() ? 0 : FixedColumns + int(columns_.size()) + 1;
}

QString TraceTable::headingText(int column) const
{
    switch (column) {
    case NumberColumn:
        return QStringLiteral("Krok");
    case SymbolColumn:
        return QStringLiteral("Značka");
    case AnswerColumn:
        return QStringLiteral("Odpověď");
    default:
        break;
    }
    const int variable = column - FixedColumns;
    if (variable < int(columns_.size()))
        return history_.variableNames()[columns_[size_t(variable)]];
    // Any column past the variables gets the output's heading.
    return QStringLiteral("Výstup");
}

QString TraceTable::cellText(int row, int column) const
{
    const RunHistory::Step &step = history_.step(row);
    switch (column) {
    case NumberColumn:
        // Rows count from 0; the step number shown counts from 1.
        return QString::number(row + 1);
    case SymbolColumn:
        // A step with a negative node has no symbol, so its cell is empty.
        return step.node >= 0 ? nodeTexts_[size_t(step.node)] : QString();
    case AnswerColumn:
        // A negative `taken` means the step asked no question; 1 is yes, and any other value is
        // no.
        return step.taken < 0 ? QString() : step.taken == 1 ? QStringLiteral("ano") : QStringLiteral("ne");
    default:
        break;
    }
    const int variable = column - FixedColumns;
    if (variable < int(columns_.size())) {
        return history_.valueTextAfter(columns_[size_t(variable)], row);
    }
    // A faulting step shows the history's fault message in the output's column instead of its
    // output.
    if (step.eventKind() == StepEvent::Kind::Fault)
        return QStringLiteral("chyba: ") + history_.fault();
    return history_.outputOf(row);
}

QVariant TraceTable::data(const QModelIndex &index, int role) const
{
    // Rows the history already has but refresh() has not yet announced are past rowCount_ and give
    // nothing.
    if (!index.isValid() || index.row() >= rowCount_ || index.column() >= columnCount())
        return {};
    const int variable = index.column() - FixedColumns;
    const bool isVariable = variable >= 0 && variable < int(columns_.size());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case ChangedRole:
        // Only variable columns can report a value set in this row's step; every other column
        // gives false.
        return isVariable && history_.setAt(columns_[size_t(variable)], index.row());
    case Qt::TextAlignmentRole:
        if (isVariable || index.column() == NumberColumn)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    default:
        return {};
    }
}

QVariant TraceTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the column headings have text; vertical headings, and any role but display, get an
    // empty value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return headingText(section);
}

QByteArray TraceTableCsv(const TraceTable &table)
{
    // The three bytes EF BB BF are the UTF-8 byte-order mark, placed before the encoded text.
    return QByteArray("\xEF\xBB\xBF") + tableLines(table, csvField, QLatin1Char(';'), QStringLiteral("\r\n")).toUtf8();
}

QString TraceTableText(const TraceTable &table)
{
    return tableLines(table, textField, QLatin1Char('\t'), QStringLiteral("\n"));
}

std::optional<FileWriteFault> WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    // A phrase with %1 gets `detail` in its place; the pair "%1", "%1" makes the reason just Qt's
    // own error text.
    const auto fault = [&](const char *czech, const char *english, const QString &detail = QString()) {
        const QString cz = QString::fromUtf8(czech), en = QString::fromUtf8(english);
        return FileWriteFault{QStringLiteral("Soubor „%1“ nelze zapsat: %2.")
                                  .arg(path, cz.contains(QLatin1String("%1")) ? cz.arg(detail) : cz),
                              QStringLiteral("The file '%1' cannot be written: %2.")
                                  .arg(path, en.contains(QLatin1String("%1")) ? en.arg(detail) : en)};
    };
    // These checks come before the write so that the common causes get a message of their own and
    // not a bare system error.
    if (target.isDir())
        return fault("je to složka", "it is a folder");
    if (!QFileInfo(target.absolutePath()).isDir())
        return fault("složka „%1“ neexistuje", "the folder '%1' does not exist", target.path());
    if (target.exists() && !target.isWritable())
        return fault("soubor je jen pro čtení", "the file is read-only");

    // Unbuffered, so that errno still tells the cause when a call fails.
    QSaveFile file(path);
    // Cleared so that a value left by an earlier call is not taken for the cause of this failure.
    errno = 0;
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Each step runs only if the one before succeeded; the target is replaced only by commit(),
    // and a QSaveFile that is never committed leaves the old file as it was.
    written = written && file.write(bytes) == bytes.size();
    written = written && file.commit();
    if (written)
        return std::nullopt;
    // ENOSPC, EDQUOT and EFBIG are all reported as a full disk.
    switch (errno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return fault("na disku není dost místa", "the disk is full");
    case EACCES:
    case EPERM:
        return fault("do složky „%1“ nemáte právo zapisovat", "no permission to write in the folder '%1'",
                     target.path());
    case EROFS:
        return fault("disk je připojen jen pro čtení", "the disk is mounted read-only");
    default: {
        // When errno names no known cause, the free space is compared with the size of the data.
        // If the storage cannot be read, Qt's error text is given instead.
        const QStorageInfo storage(target.absolutePath());
        if (storage.isValid() && storage.bytesAvailable() < bytes.size())
            return fault("na disku není dost místa", "the disk is full");
        return fault("%1", "%1", file.errorString());
    }
    }
}
