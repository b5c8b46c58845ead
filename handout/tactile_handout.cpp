#include "handout/tactile_handout.h"

#include "handout/page_geometry.h"
#include "handout/page_units.h"
#include "handout/symbol_picture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const char *const pageTitle = "značky vývojových diagramů";
const char *const keyTitle = "klíč";

constexpr SymbolGroup groupOrder[] = {SymbolGroup::Data, SymbolGroup::Process, SymbolGroup::Lines,
                                      SymbolGroup::Special};

// A symbol's place: its picture, and below it, one element gap away, its
// label's braille line.
constexpr double slotWidth = 37;
constexpr double pictureHeight = 26;
constexpr double rowHeight = pictureHeight + TactileGap + BrailleCellHeight + TactileGap;
// A braille line followed by something else keeps one element gap.
constexpr double lineBlock = BrailleCellHeight + TactileGap;
constexpr int runoverIndent = 2;

struct Label {
    std::vector<BrailleCell> cells;  // under the symbol
    QPointF at;                      // its top-left corner, mm
};
struct Picture {
    const CatalogueEntry *entry;
    QRectF slot;  // mm
    Label label;
};
struct Page {
    std::vector<Label> lines;  // titles, headings and the key's lines
    std::vector<Picture> pictures;
};

}  // namespace

// Labels are read by touch, so they go without capital signs.
std::optional<std::vector<BrailleCell>> LabelCells(const QString &text)
{
    return BrailleCells(text.toLower());
}

void PaintBraille(QPainter &painter, const PageUnits &units, QPointF topLeft, const std::vector<BrailleCell> &cells)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const double radius = units.mm(BrailleDotDiameter / 2);
    for (size_t i = 0; i < cells.size(); ++i) {
        for (int dot = 0; dot < 6; ++dot) {
            if ((cells[i] & (1 << dot)) == 0)
                continue;
            const double x = topLeft.x() + double(i) * BrailleCellSpacing + (dot / 3) * BrailleDotSpacing;
            const double y = topLeft.y() + (dot % 3) * BrailleDotSpacing;
            painter.drawEllipse(units.mm(x + BrailleDotDiameter / 2, y + BrailleDotDiameter / 2), radius, radius);
        }
    }
    painter.restore();
}

double BrailleWidth(size_t cells)
{
    return cells == 0 ? 0 : double(cells - 1) * BrailleCellSpacing + BrailleCellWidth;
}

QString KeyCode(int n)
{
    QString code;
    for (++n; n > 0; n = (n - 1) / 26)
        code.prepend(QChar(u'a' + (n - 1) % 26));
    return code;
}

int BrailleCellsIn(double width)
{
    if (width < BrailleCellWidth)
        return 0;
    return 1 + int(std::floor((width - BrailleCellWidth) / BrailleCellSpacing + 1e-9));
}

std::vector<std::vector<BrailleCell>> WrapBraille(const std::vector<BrailleCell> &cells, int width)
{
    width = std::max(width, runoverIndent + 1);
    std::vector<std::vector<BrailleCell>> lines;
    std::vector<BrailleCell> current;
    bool lineHasWord = false;
    auto newLine = [&] {
        lines.push_back(std::move(current));
        current.assign(size_t(runoverIndent), 0);
        lineHasWord = false;
    };
    for (size_t i = 0; i < cells.size();) {
        if (cells[i] == 0) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < cells.size() && cells[end] != 0)
            ++end;
        if (lineHasWord && current.size() + 1 + (end - i) > size_t(width))
            newLine();
        if (lineHasWord)
            current.push_back(0);
        for (; i < end; ++i) {
            if (current.size() == size_t(width))  // a word longer than a line is cut
                newLine();
            current.push_back(cells[i]);
        }
        lineHasWord = true;
    }
    if (lineHasWord || lines.empty())
        lines.push_back(std::move(current));
    return lines;
}

bool PaintTactileHandout(QPagedPaintDevice &device, std::span<const CatalogueEntry> catalogue)
{
    QSizeF content;
    const PageUnits units = SetUpA4(device, TactileMargins, content);
    const int columns = std::max(1, int(std::floor((content.width() + TactileGap) / (slotWidth + TactileGap) + 1e-9)));
    const int labelRoom = BrailleCellsIn(slotWidth);
    const int lineRoom = BrailleCellsIn(content.width());

    std::vector<Page> pages(1);
    double y = 0;
    auto line = [&](const std::vector<BrailleCell> &cells, double x) {
        if (y + BrailleCellHeight > content.height()) {
            pages.emplace_back();
            y = 0;
        }
        pages.back().lines.push_back({cells, QPointF(x, y)});
        y += BrailleLineSpacing;
    };
    const std::optional<std::vector<BrailleCell>> title = LabelCells(QString::fromUtf8(pageTitle));
    if (!title)
        return false;
    for (const auto &part : WrapBraille(*title, lineRoom))
        line(part, 0);
    y += lineBlock - BrailleLineSpacing;

    struct KeyEntry {
        std::vector<BrailleCell> code, name;
    };
    std::vector<KeyEntry> key;
    for (const SymbolGroup group : groupOrder) {
        int column = 0;
        for (const CatalogueEntry &entry : catalogue) {
            if (entry.group != group)
                continue;
            if (column == 0) {
                // The heading stays with the group's first row.
                const std::optional<std::vector<BrailleCell>> heading =
                    LabelCells(QString::fromUtf8(SymbolGroupName(group)));
                if (!heading)
                    return false;
                const auto headingLines = WrapBraille(*heading, lineRoom);
                if (y > 0 && y + double(headingLines.size()) * BrailleLineSpacing + rowHeight > content.height()) {
                    pages.emplace_back();
                    y = 0;
                }
                for (const auto &part : headingLines)
                    line(part, 0);
                y += lineBlock - BrailleLineSpacing;
            } else if (column == columns) {
                column = 0;
                y += rowHeight;
            }
            if (column == 0 && y + rowHeight - TactileGap > content.height()) {
                pages.emplace_back();
                y = 0;
            }
            std::optional<std::vector<BrailleCell>> name = LabelCells(QString::fromUtf8(entry.name));
            if (!name)
                return false;
            Label label;
            if (int(name->size()) <= labelRoom) {
                label.cells = std::move(*name);
            } else {
                const std::optional<std::vector<BrailleCell>> code = LabelCells(KeyCode(int(key.size())));
                if (!code)
                    return false;
                label.cells = *code;
                key.push_back({*code, std::move(*name)});
            }
            const double x = column * (slotWidth + TactileGap);
            label.at = QPointF(x + (slotWidth - BrailleWidth(label.cells.size())) / 2,
                               y + pictureHeight + TactileGap);
            pages.back().pictures.push_back({&entry, QRectF(x, y, slotWidth, pictureHeight), std::move(label)});
            ++column;
        }
        if (column > 0)
            y += rowHeight;
    }

    if (!key.empty()) {
        pages.emplace_back();
        y = 0;
        const std::optional<std::vector<BrailleCell>> heading = LabelCells(QString::fromUtf8(keyTitle));
        if (!heading)
            return false;
        line(*heading, 0);
        y += lineBlock - BrailleLineSpacing;
        for (const KeyEntry &entry : key) {
            std::vector<BrailleCell> text = entry.code;
            text.push_back(0);
            text.insert(text.end(), entry.name.begin(), entry.name.end());
            for (const auto &part : WrapBraille(text, lineRoom))
                line(part, 0);
        }
    }

    PictureStyle picture;
    picture.gridScale = 12;
    picture.maxUnitsPerPixel = units.mm(1.0 / 3);
    picture.lineWidth = units.mm(TactileLineWidth);
    picture.withText = false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (size_t number = 0; number < pages.size(); ++number) {
        if (number > 0)
            device.newPage();
        for (const Label &label : pages[number].lines)
            PaintBraille(painter, units, label.at, label.cells);
        for (const Picture &symbol : pages[number].pictures) {
            PaintSymbol(painter, *symbol.entry, units.mm(symbol.slot), picture);
            PaintBraille(painter, units, symbol.label.at, symbol.label.cells);
        }
    }
    return painter.end();
}
