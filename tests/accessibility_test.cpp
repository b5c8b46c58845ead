// What a screen reader learns of the window, read through QAccessible.

#include "platform/image_panel.h"
#include "platform/text_panel.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QPushButton>

namespace {

QString accessibleText(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(kind) : QStringLiteral("<no interface>");
}

TEST_F(WindowTest, ControlsHaveCzechNames)
{
    EXPECT_EQ(accessibleText(window->Button1, QAccessible::Name), QStringLiteral("Další krok výuky"));
    EXPECT_EQ(accessibleText(window->Memo1, QAccessible::Name), QStringLiteral("Výklad"));
    EXPECT_EQ(accessibleText(window->Image1, QAccessible::Name), QStringLiteral("Obrázek vývojového diagramu"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->Image1)->role(), QAccessible::Graphic);
    EXPECT_EQ(accessibleText(window->Image1, QAccessible::Description),
              QStringLiteral("Příklad vývojového diagramu ve dvou sloupcích"));
}

TEST_F(WindowTest, AScreenReaderSeesTheThreeControlsOnly)
{
    window->show();
    QApplication::processEvents();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window.get());
    std::vector<QObject *> seen;
    for (int i = 0; i < face->childCount(); ++i)
        if (QAccessibleInterface *child = face->child(i); !child->state().invisible)
            seen.push_back(child->object());
    // The credit line's layer over the whole window is not among them.
    EXPECT_EQ(seen, (std::vector<QObject *>{window->Image1, window->Button1, window->Memo1}));
}

TEST_F(WindowTest, PictureDescriptionFollowsTheSteps)
{
    const char *const expected[] = {
        "Mez: začátek algoritmu", "Mez: konec algoritmu", "Příkaz (zpracování)", "Vstup nebo výstup dat",
        "Rozhodování (podmínka)", "Spojka", "Dvojice spojek se stejným číslem",
        "Předem definovaný proces (podprogram)", "Začátek cyklu", "Začátek a konec cyklu"};
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        window->Button1Click();
        tick(k);
        EXPECT_EQ(accessibleText(window->Image1, QAccessible::Description), QString::fromUtf8(expected[k - 1]));
    }
    window->Button1Click();
    tick(11);
    EXPECT_EQ(accessibleText(window->Image1, QAccessible::Description), QString::fromUtf8(expected[9]))
        << "the end leaves the last picture";
    EXPECT_EQ(accessibleText(window->Memo1, QAccessible::Value), QStringLiteral(" KONEC  PREZENTACE"));
}

}  // namespace
