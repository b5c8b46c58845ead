#include "lesson/lesson_steps.h"

#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_texts.h"
#include "platform/text_panel.h"

#include <array>

int ZoomStep = 0;

namespace {

// Every symbol sits in column 1: the one of row 3 is centred at
// (250, 15 + 14u), a second one two rows lower.
const std::array<LessonStep, LessonStepCount> lessonSteps = {{
    {nullptr, ShowTerminalStartText,
     [] { DrawTerminalStart(1, 3, 1, QStringLiteral("    začátek")); }, "Mez, začátek algoritmu"},
    {nullptr, ShowTerminalEndText,
     [] { DrawTerminalEnd(1, 3, 1, QStringLiteral("konec")); }, "Mez, konec algoritmu"},
    {"t12_zprac.txt", nullptr,
     [] { DrawProcess(1, 3, 1, QString(), QStringLiteral("       příkaz"), QString()); },
     "Příkaz, zpracování"},
    {"t12_data.txt", nullptr,
     [] { DrawInputOutput(1, 3, 1, QStringLiteral("   čtení"), QStringLiteral("     nebo"),
                          QStringLiteral("       zápis")); },
     "Vstup nebo výstup dat"},
    {"t12_vetveni.txt", nullptr,
     [] { DrawDecision(1, 3, 1, 1, 0, 2, 1, 1, QString(), QStringLiteral("podmínka"), QString()); },
     "Rozhodování, podmínka"},
    {"t12_spojka1.txt", nullptr, [] { DrawConnectorIn(1, 3, 1, 1); }, "Spojka"},
    {"t12_spojka2.txt", nullptr,
     [] {
         DrawConnectorIn(1, 3, 1, 1);
         DrawConnectorOut(1, 5, 1, 1);
     },
     "Dvojice spojek se stejným číslem"},
    {"t12_podpr.txt", nullptr,
     [] { DrawPredefinedProcess(1, 3, 1, QStringLiteral("vypočti"), QStringLiteral("odmocninu a"),
                                QStringLiteral("a vlož do a")); },
     "Podprogram, předem definovaný proces"},
    {"t12_cyklus.txt", nullptr,
     [] { DrawLoopStart(1, 3, 1, 0, 0, 0, 0, QString(), QStringLiteral("       cyklus"), QString()); },
     "Začátek cyklu"},
    {"t12_cyklus2.txt", nullptr,
     [] {
         DrawLoopStart(1, 3, 1, 0, 0, 0, 0, QString(), QStringLiteral("       cyklus"), QString());
         // edgeLeft 3: the back edge leaves from the right vertex.
         DrawLoopEnd(1, 5, 1, 0, 3, -2, 1, QStringLiteral("     konec"), QStringLiteral("       cyklu"),
                     QString());
     },
     "Začátek a konec cyklu"},
}};

// A step reads its file on every tick; the cache spares it reading and
// decoding it again while it is unchanged.
LessonFileCache &stepFiles()
{
    static LessonFileCache cache;
    return cache;
}

}  // namespace

const LessonFileCache &LessonStepFiles()
{
    return stepFiles();
}

const LessonStep &LessonStepAt(int step)
{
    return lessonSteps.at(size_t(step - 1));
}

QString ShowLessonText(int step, TextPanel &memo)
{
    const LessonStep &lesson = LessonStepAt(step);
    if (!lesson.fileName) {
        lesson.showBuiltInText(memo);
        return {};
    }
    const LessonText text = stepFiles().load(QString::fromLatin1(lesson.fileName));
    if (text.ok())
        memo.setLines(text.lines);
    return text.error;
}

bool DrawLessonFrame(int step)
{
    Canvas &canvas = *DiagramCanvas;
    canvas.setBrushColor(LessonBackground);
    // With the current (black) pen: a 1-pixel frame around the lavender.
    canvas.Rectangle(0, 0, canvas.size().width(), canvas.size().height());

    // Starting from scale 1 the frames are drawn at 2, 3, ... 13; the
    // thirteenth tick draws 13 once more and finishes.
    bool finished = false;
    if (GridScale > 12) {
        ZoomStep = 0;
        finished = true;
    }
    if (GridScale < 5)
        ZoomStep = 1;
    GridScale += ZoomStep;

    GridOriginX = 250;
    GridOriginY = 15;
    LessonStepAt(step).drawSymbols();
    return finished;
}

QString LessonStepAnnouncement(int step)
{
    return QStringLiteral("%1. Krok %2 z %3.")
        .arg(QString::fromUtf8(LessonStepAt(step).symbolName))
        .arg(step)
        .arg(LessonStepCount);
}
