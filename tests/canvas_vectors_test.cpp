// The canvas's calls painted again as vectors: every shape through the
// centres of the pixels the raster covers, texts as real text on their
// opaque boxes, and a symbol put on a page inside its slot.

#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "handout/symbol_picture.h"
#include "platform/canvas.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a painter was asked to draw, in the device's coordinates.
struct Drawn {
    enum class Kind { Rect, Ellipse, Polygon, Line, Text } kind;
    std::vector<QPointF> points;  // rect and ellipse: top-left, bottom-right
    QString text;
    double penWidth = 0;
    bool operator==(const Drawn &other) const
    {
        if (kind != other.kind || text != other.text || points.size() != other.points.size())
            return false;
        for (size_t i = 0; i < points.size(); ++i) {
            if (std::abs(points[i].x() - other.points[i].x()) > 1e-9 || std::abs(points[i].y() - other.points[i].y()) > 1e-9)
                return false;
        }
        return true;
    }
};

std::ostream &operator<<(std::ostream &out, const Drawn &drawn)
{
    out << int(drawn.kind) << " \"" << drawn.text.toStdString() << "\"";
    for (const QPointF &p : drawn.points)
        out << " (" << p.x() << ", " << p.y() << ")";
    return out;
}

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            pen_ = state.pen();
        if (state.state() & DirtyTransform)
            transform_ = state.transform();
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(Drawn::Kind::Rect, {rects[i].topLeft(), rects[i].bottomRight()});
    }
    void drawEllipse(const QRectF &rect) override { add(Drawn::Kind::Ellipse, {rect.topLeft(), rect.bottomRight()}); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        add(Drawn::Kind::Polygon, std::vector<QPointF>(points, points + count));
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(Drawn::Kind::Line, {lines[i].p1(), lines[i].p2()});
    }
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        add(Drawn::Kind::Text, {at}, item.text());
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}

    std::vector<Drawn> drawn;

private:
    void add(Drawn::Kind kind, std::vector<QPointF> points, const QString &text = QString())
    {
        for (QPointF &p : points)
            p = transform_.map(p);
        drawn.push_back({kind, std::move(points), text, pen_.widthF() * std::sqrt(std::abs(transform_.determinant()))});
    }
    QPen pen_;
    QTransform transform_;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }
};

std::vector<Drawn> paintedAsVectors(const Canvas &canvas, Canvas::VectorStyle style = {}, bool *painted = nullptr)
{
    RecordingDevice device;
    QPainter painter(&device);
    const bool ok = canvas.paintAsVectors(painter, style);
    if (painted != nullptr)
        *painted = ok;
    painter.end();
    return device.engine.drawn;
}

using Kind = Drawn::Kind;

Drawn shape(Kind kind, std::vector<QPointF> points)
{
    return {kind, std::move(points), QString()};
}

struct VectorCase {
    const char *name;
    std::function<void(Canvas &)> draw;
    std::vector<Drawn> expected;
};

TEST(CanvasVectors, ShapesRunThroughThePixelCentresTheRasterCovers)
{
    const std::vector<VectorCase> cases = {
        {"rectangle: outline on x1, x2 - 1, y1, y2 - 1", [](Canvas &c) { c.Rectangle(2, 2, 8, 6); },
         {shape(Kind::Rect, {{2.5, 2.5}, {7.5, 5.5}})}},
        {"rectangle given right to left is normalised", [](Canvas &c) { c.Rectangle(8, 6, 2, 2); },
         {shape(Kind::Rect, {{2.5, 2.5}, {7.5, 5.5}})}},
        {"empty rectangle draws nothing", [](Canvas &c) { c.Rectangle(3, 3, 3, 9); }, {}},
        {"ellipse box given right to left is normalised", [](Canvas &c) { c.Ellipse(8, 0, 0, 8); },
         {shape(Kind::Ellipse, {{0.5, 0.5}, {7.5, 7.5}})}},
        {"polygon through its vertices' centres",
         [](Canvas &c) { c.Polygon({{1, 5}, {5, 9}, {9, 5}}); },
         {shape(Kind::Polygon, {{1.5, 5.5}, {5.5, 9.5}, {9.5, 5.5}})}},
        {"line from the pen position, joined to the next at its end point",
         [](Canvas &c) { c.MoveTo(1, 1); c.LineTo(5, 1); c.LineTo(5, 7); },
         {shape(Kind::Line, {{1.5, 1.5}, {5.5, 1.5}}), shape(Kind::Line, {{5.5, 1.5}, {5.5, 7.5}})}},
        {"line to where the pen is draws nothing", [](Canvas &c) { c.MoveTo(4, 4); c.LineTo(4, 4); }, {}},
        {"calls before the bitmap is painted over whole are gone",
         [](Canvas &c) { c.MoveTo(1, 1); c.LineTo(5, 1); c.Rectangle(0, 0, 12, 12); c.Ellipse(2, 2, 4, 4); },
         {shape(Kind::Rect, {{0.5, 0.5}, {11.5, 11.5}}), shape(Kind::Ellipse, {{2.5, 2.5}, {3.5, 3.5}})}},
    };
    for (const VectorCase &row : cases) {
        SCOPED_TRACE(row.name);
        Canvas canvas(QSize(12, 12));
        row.draw(canvas);
        EXPECT_EQ(paintedAsVectors(canvas), row.expected);
    }
}

TEST(CanvasVectors, TextIsRealTextOnItsOpaqueBoxUnlessLeftOut)
{
    Canvas canvas(QSize(200, 40));
    canvas.TextOut(10, 5, QStringLiteral("příkaz"));
    canvas.TextOut(10, 20, QString());
    const QFontMetrics metrics(canvas.font());
    const LineMetrics lines = LineMetricsOf(canvas.font());

    const std::vector<Drawn> drawn = paintedAsVectors(canvas);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], shape(Kind::Rect, {{10, 5}, {10.0 + metrics.horizontalAdvance(QStringLiteral("příkaz")), 5.0 + lines.height()}}));
    EXPECT_EQ(drawn[1], (Drawn{Kind::Text, {{10, 5.0 + lines.ascent}}, QStringLiteral("příkaz")}));

    Canvas::VectorStyle noText;
    noText.withText = false;
    EXPECT_TRUE(paintedAsVectors(canvas, noText).empty());
    EXPECT_TRUE(canvas.vectorBounds(noText).isNull());
}

TEST(CanvasVectors, PenWidthIsTheStylesAndBoundsCoverEveryShape)
{
    Canvas canvas(QSize(40, 40));
    canvas.Rectangle(4, 6, 10, 12);
    canvas.MoveTo(20, 30);
    canvas.LineTo(30, 30);
    Canvas::VectorStyle style;
    style.penWidth = 2.5;
    for (const Drawn &drawn : paintedAsVectors(canvas, style))
        EXPECT_DOUBLE_EQ(drawn.penWidth, 2.5) << drawn;
    EXPECT_EQ(canvas.vectorBounds(style), QRectF(QPointF(4.5, 6.5), QPointF(30.5, 30.5)));
}

TEST(CanvasVectors, ACanvasThatStoppedKeepingItsCallsPaintsNothing)
{
    Canvas canvas(QSize(8, 8));
    for (int i = 0; i < 20001; ++i) {
        canvas.MoveTo(0, i % 8);
        canvas.LineTo(7, i % 8);
    }
    bool painted = true;
    EXPECT_TRUE(paintedAsVectors(canvas, {}, &painted).empty());
    EXPECT_FALSE(painted);
}

void drawBareProcess(int col, int row, int highlight)
{
    DrawProcess(col, row, highlight, QString(), QString(), QString());
}

TEST(SymbolPicture, FitsItsSlotCentredAndLeavesTheGridAsItWas)
{
    const CatalogueEntry process{"process", SymbolGroup::Process, "Zpracování", "", "", drawBareProcess, nullptr};
    Canvas lessonCanvas(QSize(10, 10));
    DiagramCanvas = &lessonCanvas;
    GridScale = 13;
    GridOriginX = 250;
    GridOriginY = 15;

    struct Row {
        const char *name;
        QRectF slot;
        double maxPerPixel;
        QSizeF expected;  // the process, 6u - 1 pixel centres wide, with its stubs 8u high, and the lines
    };
    const std::vector<Row> rows = {
        {"as large as the style allows in a roomy slot", QRectF(100, 100, 400, 400), 2.0,
         QSizeF((6 * 12 - 1) * 2.0 + 1, 8 * 12 * 2.0 + 1)},
        {"shrunk to a low slot", QRectF(0, 0, 400, 49), 2.0, QSizeF((48.0 / 96) * 71 + 1, 49)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDevice device;
        QPainter painter(&device);
        const QRectF painted = PaintSymbol(painter, process, row.slot, {12, row.maxPerPixel, 1.0, true});
        painter.end();
        EXPECT_NEAR(painted.width(), row.expected.width(), 1e-6);
        EXPECT_NEAR(painted.height(), row.expected.height(), 1e-6);
        EXPECT_NEAR(painted.center().x(), row.slot.center().x(), 1e-6);
        EXPECT_NEAR(painted.center().y(), row.slot.center().y(), 1e-6);
        ASSERT_FALSE(device.engine.drawn.empty());
        for (const Drawn &drawn : device.engine.drawn) {
            EXPECT_NEAR(drawn.penWidth, 1.0, 1e-9) << drawn;
            for (const QPointF &p : drawn.points)
                EXPECT_TRUE(painted.contains(p)) << drawn;
        }
    }
    EXPECT_EQ(DiagramCanvas, &lessonCanvas);
    EXPECT_EQ(GridScale, 13);
    EXPECT_EQ(GridOriginX, 250);
    EXPECT_EQ(GridOriginY, 15);
    DiagramCanvas = nullptr;
}

}  // namespace
