// The canvas's edge rules, on tiny bitmaps where every decisive pixel is
// checked, including the ones that must stay unpainted.

#include "platform/canvas.h"
#include "probe.h"

#include <QPainter>

#include <functional>

namespace {

constexpr TColor B = clBlack, W = clWhite, Y = clYellow;

struct ShapeCase {
    const char *name;
    std::function<void(Canvas &)> draw;
    std::vector<Probe> probes;
};

Canvas tinyCanvas()
{
    Canvas canvas(QSize(12, 12));
    canvas.setBrushColor(clYellow);
    return canvas;
}

TEST(Canvas, ShapesPaintExactlyTheirPixels)
{
    const std::vector<ShapeCase> cases = {
        {"rectangle: outline on x1, x2 - 1, y1, y2 - 1, fill inside",
         [](Canvas &c) { c.Rectangle(2, 2, 8, 6); },
         {{2, 2, B}, {7, 2, B}, {2, 5, B}, {7, 5, B}, {8, 2, W}, {8, 5, W}, {2, 6, W}, {7, 6, W},
          {1, 2, W}, {2, 1, W}, {3, 3, Y}, {6, 4, Y}}},
        {"rectangle given right to left and bottom to top is normalised",
         [](Canvas &c) { c.Rectangle(8, 6, 2, 2); },
         {{2, 2, B}, {7, 5, B}, {8, 5, W}, {2, 6, W}, {4, 3, Y}}},
        {"rectangle one pixel wide is a line of outline",
         [](Canvas &c) { c.Rectangle(3, 3, 4, 7); },
         {{3, 3, B}, {3, 6, B}, {3, 7, W}, {4, 3, W}}},
        {"empty rectangle paints nothing", [](Canvas &c) { c.Rectangle(3, 3, 3, 9); },
         {{3, 3, W}, {3, 5, W}, {2, 5, W}}},
        {"ellipse touches the four sides of its box, not the corners",
         [](Canvas &c) { c.Ellipse(0, 0, 8, 8); },
         {{0, 3, B}, {0, 4, B}, {7, 3, B}, {7, 4, B}, {3, 0, B}, {4, 7, B}, {0, 0, W}, {7, 7, W},
          {8, 4, W}, {4, 8, W}, {4, 4, Y}, {3, 3, Y}}},
        {"ellipse box given right to left is normalised",
         [](Canvas &c) { c.Ellipse(8, 0, 0, 8); },
         {{0, 3, B}, {7, 4, B}, {8, 4, W}, {0, 0, W}, {4, 4, Y}}},
        {"ellipse of an empty box paints nothing", [](Canvas &c) { c.Ellipse(4, 2, 4, 9); },
         {{4, 2, W}, {4, 5, W}}},
        {"polygon: every vertex outlined, inside filled, outside untouched",
         [](Canvas &c) { c.Polygon({{1, 5}, {5, 9}, {9, 5}, {5, 1}}); },
         {{1, 5, B}, {5, 9, B}, {9, 5, B}, {5, 1, B}, {3, 3, B}, {5, 5, Y}, {4, 6, Y}, {0, 5, W},
          {10, 5, W}, {5, 0, W}, {5, 10, W}, {1, 1, W}, {9, 9, W}}},
        {"horizontal line stops before its end point",
         [](Canvas &c) { c.MoveTo(1, 1); c.LineTo(5, 1); },
         {{1, 1, B}, {4, 1, B}, {5, 1, W}, {0, 1, W}}},
        {"upward line stops before its end point",
         [](Canvas &c) { c.MoveTo(3, 8); c.LineTo(3, 4); },
         {{3, 8, B}, {3, 5, B}, {3, 4, W}, {3, 9, W}}},
        {"diagonal line", [](Canvas &c) { c.MoveTo(0, 0); c.LineTo(4, 4); },
         {{0, 0, B}, {1, 1, B}, {3, 3, B}, {4, 4, W}, {1, 0, W}}},
        {"shallow line rounds to the nearest row, a tie to the upper one",
         [](Canvas &c) { c.MoveTo(0, 0); c.LineTo(10, 3); },
         {{0, 0, B}, {2, 1, B}, {5, 1, B}, {5, 2, W}, {6, 2, B}, {9, 3, B}, {10, 3, W}}},
        {"the same line drawn upward: the tie still goes to the upper row",
         [](Canvas &c) { c.MoveTo(10, 3); c.LineTo(0, 0); },
         {{10, 3, B}, {5, 1, B}, {5, 2, W}, {1, 0, B}, {0, 0, W}}},
        {"steep line: a tie goes to the left column, both ways",
         [](Canvas &c) { c.MoveTo(0, 0); c.LineTo(2, 4); c.MoveTo(10, 8); c.LineTo(8, 4); },
         {{0, 0, B}, {0, 1, B}, {1, 1, W}, {1, 2, B}, {1, 3, B}, {2, 3, W}, {2, 4, W},
          {10, 8, B}, {9, 7, B}, {10, 7, W}, {9, 6, B}, {8, 5, B}, {9, 5, W}, {8, 4, W}}},
        {"consecutive lines meet: the corner belongs to the second",
         [](Canvas &c) { c.MoveTo(1, 1); c.LineTo(6, 1); c.LineTo(6, 6); },
         {{5, 1, B}, {6, 1, B}, {6, 5, B}, {6, 6, W}}},
        {"zero-length line paints nothing", [](Canvas &c) { c.MoveTo(2, 2); c.LineTo(2, 2); },
         {{2, 2, W}}},
    };
    for (const ShapeCase &shape : cases) {
        SCOPED_TRACE(shape.name);
        Canvas canvas = tinyCanvas();
        shape.draw(canvas);
        expectProbes(canvas.image(), shape.probes);
    }
}

TEST(Canvas, EllipseIsSymmetricAndClosed)
{
    for (const QRect box : {QRect(0, 0, 12, 12), QRect(1, 2, 9, 6), QRect(0, 0, 4, 4), QRect(2, 0, 3, 11)}) {
        SCOPED_TRACE(QString("box %1 x %2").arg(box.width()).arg(box.height()).toStdString());
        Canvas canvas = tinyCanvas();
        canvas.Ellipse(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
        const QImage &image = canvas.image();
        for (int y = box.top(); y < box.top() + box.height(); ++y) {
            for (int x = box.left(); x < box.left() + box.width(); ++x) {
                const int mirrorX = 2 * box.left() + box.width() - 1 - x;
                const int mirrorY = 2 * box.top() + box.height() - 1 - y;
                EXPECT_EQ(colourAt(image, x, y), colourAt(image, mirrorX, y));
                EXPECT_EQ(colourAt(image, x, y), colourAt(image, x, mirrorY));
                // Closed outline: fill never touches the outside directly.
                if (colourAt(image, x, y) == clYellow) {
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        EXPECT_NE(colourAt(image, x + dx, y + dy), clWhite) << x << "," << y;
                }
            }
        }
        // Every side of the box is touched.
        bool left = false, right = false, top = false, bottom = false;
        for (int i = 0; i < 12; ++i) {
            left |= colourAt(image, box.left(), std::min(i, 11)) == clBlack;
            right |= colourAt(image, box.left() + box.width() - 1, std::min(i, 11)) == clBlack;
            top |= colourAt(image, std::min(i, 11), box.top()) == clBlack;
            bottom |= colourAt(image, std::min(i, 11), box.top() + box.height() - 1) == clBlack;
        }
        EXPECT_TRUE(left && right && top && bottom);
    }
}

TEST(Canvas, PenPositionFollowsLinesButNotText)
{
    Canvas canvas = tinyCanvas();
    canvas.MoveTo(2, 3);
    EXPECT_EQ(canvas.penPos(), QPoint(2, 3));
    canvas.LineTo(7, 9);
    EXPECT_EQ(canvas.penPos(), QPoint(7, 9));
    canvas.TextOut(1, 1, QStringLiteral("x"));
    EXPECT_EQ(canvas.penPos(), QPoint(7, 9));
}

TEST(Canvas, TextBoxIsOpaqueInTheBrushColourAtItsTopLeftCorner)
{
    Canvas canvas(QSize(60, 30));
    canvas.setBrushColor(clYellow);
    const QString text = QStringLiteral("ne");
    canvas.TextOut(5, 7, text);
    const QRect box = textBox(canvas, 5, 7, text);
    ASSERT_GT(box.width(), 4);
    ASSERT_GT(box.height(), 8);

    QRect painted;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (colourAt(canvas.image(), x, y) != clWhite)
                painted |= QRect(x, y, 1, 1);
    EXPECT_EQ(painted, box);
    EXPECT_EQ(colourAt(canvas.image(), 5, 7), clYellow);
    EXPECT_EQ(colourAt(canvas.image(), box.right(), box.bottom()), clYellow);
}

// A text painted again, in the same or another style, edge to edge or cut
// by the bitmap's edge, has the pixels the painter gives its box alone.
TEST(Canvas, ATextPaintedAgainInAnyStyleHasItsOwnPixels)
{
    struct Style {
        const char *name;
        TColor brush, colour;
        int pixelSize, scale;
    };
    const Style styles[] = {
        {"white", clWhite, clBlack, 11, 1},     {"yellow", clYellow, clBlack, 11, 1},
        {"blue letters", clWhite, 0x00FF0000, 11, 1}, {"larger", clWhite, clBlack, 14, 1},
        {"scale 2", clYellow, clBlack, 11, 2},
    };
    const QString text = QStringLiteral("je b > max?");
    for (int round = 0; round < 2; ++round) {
        for (const Style &style : styles) {
            SCOPED_TRACE(style.name);
            for (const QPoint at : {QPoint(4, 3), QPoint(-6, -2), QPoint(70, 25)}) {
                Canvas canvas(QSize(90, 32), style.scale);
                QFont font = canvas.font();
                font.setPixelSize(style.pixelSize);
                canvas.setFont(font);
                canvas.setBrushColor(style.brush);
                canvas.setFontColor(style.colour);
                canvas.TextOut(at.x(), at.y(), text);

                const QRect box = textBox(canvas, at.x(), at.y(), text);
                QImage alone(box.size() * style.scale, QImage::Format_RGB32);
                QPainter painter(&alone);
                painter.fillRect(alone.rect(), QColor(toQRgb(style.brush)));
                font.setPixelSize(style.pixelSize * style.scale);
                painter.setFont(font);
                painter.setPen(QColor(toQRgb(style.colour)));
                painter.drawText(0, LineMetricsOf(canvas.font()).ascent * style.scale, text);
                painter.end();
                const QImage &shown = canvas.displayImage();
                const QRect inside = QRect(box.topLeft() * style.scale, alone.size()).intersected(shown.rect());
                ASSERT_FALSE(inside.isEmpty());
                EXPECT_EQ(shown.copy(inside), alone.copy(inside.translated(-box.topLeft() * style.scale)))
                    << "at " << at.x() << ", " << at.y();
            }
        }
    }
}

TEST(Canvas, EmptyTextPaintsNothing)
{
    Canvas canvas(QSize(20, 20));
    canvas.setBrushColor(clYellow);
    const QImage before = canvas.image().copy();
    int changes = 0;
    canvas.setChangeHandler([&](const QRect &) { ++changes; });
    canvas.TextOut(2, 2, QString());
    EXPECT_EQ(canvas.image(), before);
    EXPECT_EQ(changes, 0);
}

TEST(Canvas, ReportsTheChangedAreaClippedToTheBitmap)
{
    Canvas canvas(QSize(12, 12));
    std::vector<QRect> changes;
    canvas.setChangeHandler([&](const QRect &area) { changes.push_back(area); });
    canvas.Rectangle(2, 3, 6, 9);
    canvas.MoveTo(10, 1);
    canvas.LineTo(10, 30);
    canvas.Ellipse(20, 20, 30, 30);  // wholly outside: nothing to repaint
    // A line drawn up and to the left: its first pixel is in its area.
    canvas.MoveTo(9, 9);
    canvas.LineTo(3, 4);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], QRect(2, 3, 4, 6));
    EXPECT_EQ(changes[1], QRect(10, 1, 1, 11));
    EXPECT_EQ(canvas.image().pixel(9, 9), toQRgb(clBlack));
    EXPECT_TRUE(changes[2].contains(9, 9)) << changes[2].x() << "," << changes[2].y() << " " << changes[2].width()
                                           << "x" << changes[2].height();
}

// Resized, a canvas keeps the pixels inside both sizes, on its 1x bitmap and
// its display bitmap, and is white where it grew; a copy of its picture
// taken before keeps its own pixels.
TEST(Canvas, ResizedKeepsItsPictureAndIsWhiteWhereItGrew)
{
    struct Case {
        const char *name;
        std::vector<QSize> sizes;  // resized to each in turn
    };
    const std::vector<Case> cases = {
        {"taller and wider", {{20, 16}}},
        {"smaller", {{7, 5}}},
        {"narrower and taller", {{6, 18}}},
        {"shrunk, then grown back within its room", {{8, 8}, {13, 13}}},
        {"grown past its room, then shrunk", {{40, 40}, {5, 30}}},
    };
    for (const Canvas::Growth growth : {Canvas::Growth::Fixed, Canvas::Growth::Resized}) {
        for (const int scale : {1, 2}) {
            for (const Case &c : cases) {
                SCOPED_TRACE(testing::Message() << c.name << ", scale " << scale << ", growth " << int(growth));
                Canvas canvas(QSize(12, 12), scale, growth);
                canvas.setBrushColor(clYellow);
                canvas.Rectangle(1, 1, 11, 11);
                canvas.MoveTo(0, 11);
                canvas.LineTo(11, 0);
                // What a kept picture would be: the first drawing, then
                // each size in turn, white where it grows.
                QImage expected = canvas.image(), expectedDisplay = canvas.displayImage();
                const QImage held = canvas.image();
                for (const QSize size : c.sizes) {
                    canvas.resize(size);
                    for (QImage *image : {&expected, &expectedDisplay}) {
                        const int k = image == &expected ? 1 : scale;
                        QImage next(size * k, QImage::Format_RGB32);
                        next.fill(toQRgb(clWhite));
                        QPainter(&next).drawImage(0, 0, *image);
                        *image = next;
                    }
                    ASSERT_EQ(canvas.size(), size);
                    EXPECT_EQ(canvas.image(), expected);
                    EXPECT_EQ(canvas.displayImage(), expectedDisplay);
                }
                // Drawn on after the resize: the copy taken before is as it was.
                canvas.setBrushColor(clBlack);
                canvas.Rectangle(0, 0, 3, 3);
                EXPECT_EQ(canvas.image().pixel(0, 0), toQRgb(clBlack));
                EXPECT_EQ(held.pixel(0, 0), toQRgb(clWhite));
                EXPECT_EQ(held.pixel(2, 2), toQRgb(clYellow));
                // The calls drew on the old bounds: none are kept to be painted
                // again as vectors.
                QImage sheet(10, 10, QImage::Format_RGB32);
                QPainter painter(&sheet);
                EXPECT_FALSE(canvas.paintAsVectors(painter, {}));
            }
        }
    }
}

// Painted over whole after a resize, a canvas keeps its calls again.
TEST(Canvas, ResizedThenPaintedOverWholeKeepsItsCallsAgain)
{
    Canvas canvas(QSize(12, 12), 1, Canvas::Growth::Resized);
    canvas.resize(QSize(16, 10));
    canvas.Rectangle(0, 0, 16, 10);
    canvas.setBrushColor(clYellow);
    canvas.Ellipse(2, 2, 9, 9);
    QImage sheet(16, 10, QImage::Format_RGB32);
    QPainter painter(&sheet);
    EXPECT_TRUE(canvas.paintAsVectors(painter, {}));
}

TEST(Canvas, ColoursAreStoredAsBlueGreenRed)
{
    EXPECT_EQ(toQRgb(clYellow), qRgb(255, 255, 0));
    EXPECT_EQ(toQRgb(0x00FFE6E6), qRgb(230, 230, 255));
    EXPECT_EQ(toQRgb(0x000000FF), qRgb(255, 0, 0));
}

}  // namespace
