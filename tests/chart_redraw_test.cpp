// A chart drawn again after a change only where it changed ends with the
// pixels of the chart drawn whole: over edits of every bundled example
// (lines inserted and deleted as a pupil types them, the canvas resized to
// the chart), a symbol turned yellow as a run steps, and run counts and
// stops, at display scales 1 and 2.

#include "algorithm/chart_fit.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/reader.h"
#include "diagram/grid.h"
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

namespace {

struct Chart {
    ExampleLayout layout;
    int highlight = -1;
    DiagramMarks marks;
};

class Redrawn {
public:
    explicit Redrawn(int scale) : scale_(scale) {}

    // Draws `chart` on the canvas kept from the last one, resized to it as
    // the view does, and checks it against the chart drawn whole on a new
    // canvas.
    void draw(const Chart &chart)
    {
        const QSize size = DiagramSizeOf(chart.layout);
        const bool same = bool(canvas_);
        if (same) {
            resized += canvas_->size() != size;
            canvas_->resize(size);
        } else {
            canvas_ = std::make_unique<Canvas>(size, scale_, Canvas::Growth::Resized);
        }
        Canvas *previous = DiagramCanvas;
        DiagramCanvas = canvas_.get();
        const QRegion area = painter_.draw(chart.layout, chart.highlight, chart.marks, same);
        Canvas whole(size, scale_);
        DiagramCanvas = &whole;
        DrawExampleDiagram(chart.layout, chart.highlight, chart.marks);
        DiagramCanvas = previous;
        if (area.boundingRect() != QRect(QPoint(0, 0), size))
            ++partial;
        ASSERT_TRUE(canvas_->displayImage() == whole.displayImage()) << "drawn " << area.rectCount() << " pieces";
        ASSERT_TRUE(canvas_->image() == whole.image());
    }
    int partial = 0;
    int resized = 0;  // drawings on a canvas resized to them

private:
    int scale_;
    std::unique_ptr<Canvas> canvas_;
    ExampleChartPainter painter_;
};

ParsedExample read(const QString &text) { return ReadExample(text.toUtf8(), QStringLiteral("x")); }

const ChartPanel panel{{316, 603}, 1.0};

TEST(ChartRedraw, EditsOfEveryBundledExampleEndAsTheChartDrawnWhole)
{
    const QDir folder(QStringLiteral(VD_DATA_DIR "/priklady"));
    const QStringList names = folder.entryList({QStringLiteral("*.vdg")});
    ASSERT_GE(names.size(), 10);
    int partial = 0, resized = 0;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const ParsedExample first = read(text);
        if (!first.ok())
            continue;
        Redrawn redrawn(1);
        Chart chart{LayOutForPanel(first.program, panel), -1, {}};
        redrawn.draw(chart);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int at = 1; at < lines.size(); at += 2) {
            // A line typed before line `at`, at its indentation, then taken back.
            const QString indent = lines[at].left(lines[at].size() - lines[at].trimmed().size());
            QStringList edited = lines;
            edited.insert(at, indent + QStringLiteral("vypiš \"nový řádek\""));
            for (const QStringList &version : {edited, lines}) {
                const ParsedExample parsed = read(version.join(QLatin1Char('\n')));
                if (!parsed.ok())
                    continue;
                chart.layout = LayOutForPanel(parsed.program, panel, -1, &chart.layout);
                redrawn.draw(chart);
            }
        }
        // A run stepping: each symbol yellow in turn, counts going up, a stop.
        chart.marks.counts.assign(first.program.nodes.size(), 0);
        chart.marks.stops.assign(first.program.nodes.size(), false);
        chart.layout = LayOutForPanel(first.program, panel);
        for (int node = 0; node < int(first.program.nodes.size()); node += 3) {
            chart.highlight = node;
            chart.marks.counts[size_t(node)] += node % 2 ? 1 : 10;
            chart.marks.stops[size_t(node)] = node % 4 == 0;
            redrawn.draw(chart);
        }
        partial += redrawn.partial;
        resized += redrawn.resized;
    }
    EXPECT_GT(partial, 100) << "the charts were drawn whole nearly every time";
    EXPECT_GT(resized, 20) << "hardly any edit changed the chart's size";
}

TEST(ChartRedraw, AtDisplayScaleTwo)
{
    const QString text = QStringLiteral("čti n\ns := 0\npro i od 1 do n\n    když i mod 2 = 0\n        s := s + i\n"
                                        "    konec\nkonec\nvypiš s\n");
    Redrawn redrawn(2);
    const ParsedExample parsed = read(text);
    ASSERT_TRUE(parsed.ok());
    Chart chart{LayOutForPanel(parsed.program, panel), -1, {}};
    for (int node = -1; node < int(parsed.program.nodes.size()); ++node) {
        chart.highlight = node;
        redrawn.draw(chart);
    }
    EXPECT_GT(redrawn.partial, 0);
    // Lines added and taken away: the canvas grows and shrinks.
    QString longer = text;
    for (int k = 0; k < 12; ++k) {
        longer.replace(QStringLiteral("vypiš s\n"), QStringLiteral("vypiš s\nvypiš s + %1\n").arg(k));
        const ParsedExample more = read(longer);
        ASSERT_TRUE(more.ok());
        chart.layout = LayOutForPanel(more.program, panel, -1, &chart.layout);
        redrawn.draw(chart);
    }
    chart.layout = LayOutForPanel(parsed.program, panel, -1, &chart.layout);
    redrawn.draw(chart);
    EXPECT_GT(redrawn.resized, 2);
}

}  // namespace
