#include "app/marquee.h"

#include "platform/fonts.h"
#include "platform/window_canvas.h"

#include <QString>

char16_t CreditText[CreditLength] = {};
int MarqueePos = 0;

namespace {

void storeCreditText()
{
    static constexpr char16_t line[] = u"Výuka diagramů, 2026";
    static_assert(std::size(line) - 1 == CreditLength, "the credit line has 20 characters");
    for (int i = 0; i < CreditLength; ++i)
        CreditText[i] = line[i];
}

}  // namespace

std::mt19937 &MarqueeRandom()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void MarqueeTick(WindowCanvas &canvas, int outerHeight)
{
    storeCreditText();
    // Only the family changes: the size stays that of the window's font.
    canvas.setFontFamily(MonoFontFamily());
    ++MarqueePos;
    if (MarqueePos > CreditLength) {
        MarqueePos = 1;
        // As $00BBGGRR a value 0..255 is a shade from black to pure red.
        canvas.setFontColor(TColor(std::uniform_int_distribution<int>(0, 255)(MarqueeRandom())));
    }
    canvas.TextOut(8 * MarqueePos, outerHeight - 48, QString(QChar(CreditText[MarqueePos - 1])));
}
