// The catalogue holds every symbol of the norm once, in its group, each
// with a sentence, its picture in words and a routine that draws it.

#include "atlas/catalogue.h"
#include "atlas/symbol_picture.h"
#include "diagram/grid.h"
#include "probe.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Expected {
    SymbolGroup group;
    const char *name;
    bool lessonDiffers;  // the lesson draws this idea with another shape
};

// The symbols by the names Czech sources give them (the Czech localisation of
// LibreOffice's flowchart shapes, Czech teaching pages on the norm), in the
// order the atlas shows them.
const Expected expected[] = {
    {SymbolGroup::Data, "data (vstup, výstup)", false},
    {SymbolGroup::Data, "uložená data", false},
    {SymbolGroup::Data, "vnitřní paměť", false},
    {SymbolGroup::Data, "paměť se sekvenčním přístupem", false},
    {SymbolGroup::Data, "paměť s\u00a0přímým přístupem", false},
    {SymbolGroup::Data, "dokument", false},
    {SymbolGroup::Data, "ruční vstup", false},
    {SymbolGroup::Data, "karta", false},
    {SymbolGroup::Data, "děrná páska", false},
    {SymbolGroup::Data, "zobrazení", false},
    {SymbolGroup::Process, "zpracování (příkaz)", false},
    {SymbolGroup::Process, "předem definovaný proces (podprogram)", false},
    {SymbolGroup::Process, "ruční operace", false},
    {SymbolGroup::Process, "příprava", true},
    {SymbolGroup::Process, "rozhodování", false},
    {SymbolGroup::Process, "paralelní zpracování", false},
    {SymbolGroup::Process, "mezní značka cyklu – začátek", true},
    {SymbolGroup::Process, "mezní značka cyklu – konec", true},
    {SymbolGroup::Lines, "spojnice (čára)", false},
    {SymbolGroup::Lines, "předání řízení", false},
    {SymbolGroup::Lines, "komunikační spojení", false},
    {SymbolGroup::Lines, "čárkovaná čára", false},
    {SymbolGroup::Special, "spojka", false},
    {SymbolGroup::Special, "mezní značka (začátek, konec)", false},
    {SymbolGroup::Special, "anotace (komentář)", false},
    {SymbolGroup::Special, "výpustka", false},
};

bool isSentence(const char *text)
{
    const QString s = QString::fromUtf8(text ? text : "").trimmed();
    return s.size() > 3 && s.front().isUpper() && s.endsWith(u'.');
}

TEST(Catalogue, HoldsEverySymbolOnceInItsGroupAndOrder)
{
    const auto catalogue = SymbolCatalogue();
    ASSERT_EQ(catalogue.size(), std::size(expected));
    std::set<std::string> keys;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const CatalogueEntry &entry = catalogue[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(entry.name, expected[i].name);
        EXPECT_EQ(entry.group, expected[i].group);
        ASSERT_NE(entry.key, nullptr);
        const std::string key = entry.key;
        EXPECT_FALSE(key.empty());
        EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char ch) { return (ch >= 'a' && ch <= 'z') || ch == '_'; }))
            << key;
        EXPECT_TRUE(keys.insert(key).second) << "key used twice: " << key;
        EXPECT_TRUE(isSentence(entry.sentence)) << (entry.sentence ? entry.sentence : "(none)");
        EXPECT_TRUE(isSentence(entry.picture)) << (entry.picture ? entry.picture : "(none)");
        EXPECT_NE(entry.draw, nullptr);
        EXPECT_EQ(entry.lessonNote != nullptr, expected[i].lessonDiffers);
        if (entry.lessonNote) {
            EXPECT_TRUE(isSentence(entry.lessonNote)) << entry.lessonNote;
        }
    }
}

// What the norm says of a symbol, where a sentence once said otherwise:
// words its sentence must hold, and words that would teach a wrong idea.
TEST(Catalogue, SentencesSayWhatTheNormSays)
{
    struct Row {
        const char *key;
        std::vector<const char *> holds;
        std::vector<const char *> never;
    };
    const Row rows[] = {
        // A transfer of control may come back; a jump never does.
        {"control_transfer", {"předání řízení", "vrátit", "druh předání", "volání"}, {"skok", "přenos"}},
        // The condition stands in whichever part it is tested in.
        {"loop_limit_start", {"podmínka", "před průchodem"}, {}},
        {"loop_limit_end", {"stejným jménem", "podmínka", "po průchodu"}, {}},
        // An arrowhead must be drawn against the reading direction, may be
        // drawn anywhere else (the atlas's own picture has one).
        {"flow_line", {"musí", "ani zleva", "smí"}, {}},
        {"dashed_line", {"Alternativní vztah", "ohraničuje", "anotace"}, {"možnost volby"}},
        {"manual_operation", {"proces", "člověk"}, {"stroj"}},
        {"ellipsis", {"druh ani počet", "spojnic"}, {"opakující"}},
        {"manual_input", {"na klávesnici"}, {"z\u00a0klávesnice"}},
        {"annotation", {"čárkovanou čarou", "skupině značek"}, {}},
    };
    const auto catalogue = SymbolCatalogue();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        const auto entry = std::find_if(catalogue.begin(), catalogue.end(),
                                        [&](const CatalogueEntry &e) { return std::string(e.key) == row.key; });
        ASSERT_NE(entry, catalogue.end());
        const QString sentence = QString::fromUtf8(entry->sentence);
        for (const char *word : row.holds)
            EXPECT_TRUE(sentence.contains(QString::fromUtf8(word))) << word << " in: " << entry->sentence;
        for (const char *word : row.never)
            EXPECT_FALSE(sentence.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
                << word << " in: " << entry->sentence;
    }
}

// Every text of the catalogue, as the atlas, the quiz and the handouts show
// and say it.
std::vector<std::pair<std::string, QString>> catalogueTexts()
{
    std::vector<std::pair<std::string, QString>> texts;
    for (const CatalogueEntry &entry : SymbolCatalogue()) {
        const std::string key = entry.key;
        texts.emplace_back(key + " name", QString::fromUtf8(entry.name));
        texts.emplace_back(key + " sentence", QString::fromUtf8(entry.sentence));
        texts.emplace_back(key + " picture", QString::fromUtf8(entry.picture));
        if (entry.lessonNote)
            texts.emplace_back(key + " lesson note", QString::fromUtf8(entry.lessonNote));
    }
    for (const SymbolGroup group : {SymbolGroup::Data, SymbolGroup::Process, SymbolGroup::Lines, SymbolGroup::Special})
        texts.emplace_back("group name", QString::fromUtf8(SymbolGroupName(group)));
    return texts;
}

// One term for one thing, and nothing a voice reads wrongly: "značka", not
// "symbol"; the loop limit is "mezní značka cyklu", never "mez cyklu"; no
// school custom that no source supports; no slash, which is read "lomeno".
TEST(Catalogue, OneTermForOneThingAndNothingReadWrongly)
{
    const char *const never[] = {"symbol", "mez cyklu", "meze cyklu", "zvyk", "/", "postupným přístupem",
                                 "přenos řízení", "čárkovaná spojnice", "skok"};
    for (const auto &[where, text] : catalogueTexts()) {
        SCOPED_TRACE(where);
        for (const char *word : never)
            EXPECT_FALSE(text.contains(QString::fromUtf8(word), Qt::CaseInsensitive)) << word << " in: " << text.toStdString();
    }
    // The lesson notes say what the norm calls the lesson's hexagon.
    for (const CatalogueEntry &entry : SymbolCatalogue())
        if (entry.lessonNote) {
            SCOPED_TRACE(entry.key);
            EXPECT_TRUE(QString::fromUtf8(entry.lessonNote).contains(QString::fromUtf8("příprav")));
            EXPECT_TRUE(QString::fromUtf8(entry.lessonNote).contains(QString::fromUtf8("šestiúhelník")));
        }
}

// The atlas and the handouts wrap these texts: a one-letter preposition or
// conjunction is bound to the word after it by a no-break space, so that no
// line ends with it.
TEST(Catalogue, NoLineEndsWithAOneLetterWord)
{
    const QRegularExpression plainSpaceAfterOneLetter(QStringLiteral("(^|[^\\p{L}])[aikosuvzAIKOSUVZ] "));
    for (const auto &[where, text] : catalogueTexts()) {
        SCOPED_TRACE(where);
        const QRegularExpressionMatch match = plainSpaceAfterOneLetter.match(text);
        EXPECT_FALSE(match.hasMatch()) << "plain space at " << match.capturedStart() << " in: " << text.toStdString();
    }
    // The check itself finds one.
    EXPECT_TRUE(plainSpaceAfterOneLetter.match(QString::fromUtf8("Obdélník s čarou.")).hasMatch());
    EXPECT_FALSE(plainSpaceAfterOneLetter.match(QString::fromUtf8("Obdélník s\u00a0čarou, ne kruh.")).hasMatch());
}

TEST(Catalogue, GroupNames)
{
    EXPECT_STREQ(SymbolGroupName(SymbolGroup::Data), "Datové značky");
    EXPECT_STREQ(SymbolGroupName(SymbolGroup::Process), "Značky zpracování");
    EXPECT_STREQ(SymbolGroupName(SymbolGroup::Lines), "Značky spojnic");
    EXPECT_STREQ(SymbolGroupName(SymbolGroup::Special), "Speciální značky");
}

// Each routine draws its own picture inside its cell, 10u wide, its stubs
// reaching 4u up and down to meet its neighbours': black lines, yellow only
// when highlighted, nothing outside, the brush white after;
// no two entries draw the same picture.
TEST(Catalogue, EachRoutineDrawsItsOwnPicture)
{
    Canvas canvas(QSize(200, 120));
    DiagramCanvas = &canvas;
    GridScale = 10;
    GridOriginX = 100;
    GridOriginY = 60;
    const QRect cell(100 - 50, 60 - 40, 100, 80);
    std::vector<QImage> pictures;
    for (const CatalogueEntry &entry : SymbolCatalogue()) {
        SCOPED_TRACE(entry.name);
        for (const int highlight : {0, 1}) {
            canvas.setBrushColor(clWhite);
            canvas.Rectangle(-1, -1, 201, 121);
            entry.draw(1, 1, highlight);
            EXPECT_EQ(canvas.brushColor(), clWhite);
            int black = 0, yellow = 0, outside = 0;
            const QImage &image = canvas.image();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const TColor colour = colourAt(image, x, y);
                    black += colour == clBlack;
                    yellow += colour == clYellow;
                    outside += colour != clWhite && !cell.contains(x, y);
                }
            }
            EXPECT_GT(black, 20);
            EXPECT_EQ(yellow > 0, highlight == 1);
            EXPECT_EQ(outside, 0);
            if (!highlight)
                pictures.push_back(image.copy());
        }
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << SymbolCatalogue()[i].name << " and " << SymbolCatalogue()[j].name;
    DiagramCanvas = nullptr;
}

}  // namespace

namespace {

// A picture for the atlas is drawn between the lesson's ticks: the grid and
// the canvas the lesson draws on are as they were afterwards.
TEST(SymbolPicture, LeavesTheLessonsGridAsItWas)
{
    Canvas lesson(QSize(10, 10));
    DiagramCanvas = &lesson;
    GridScale = 5;
    GridOriginX = 250;
    GridOriginY = 15;
    const QImage picture = SymbolPicture(SymbolCatalogue()[0], 1, 7, 2);
    EXPECT_EQ(DiagramCanvas, &lesson);
    EXPECT_EQ(GridScale, 5);
    EXPECT_EQ(GridOriginX, 250);
    EXPECT_EQ(GridOriginY, 15);
    // Drawn at twice the unit for a screen of density 2: 140 x 112 pixels
    // shown in 70 x 56.
    EXPECT_EQ(picture.size(), QSize(140, 112));
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(colourAt(picture, 70, 56), clYellow);
    EXPECT_EQ(colourAt(picture, 70, 56 - 2 * 14), clBlack) << "the top edge, one pixel thick";
    EXPECT_EQ(colourAt(picture, 70, 56 - 2 * 14 + 1), clYellow);
    DiagramCanvas = nullptr;
}

}  // namespace
