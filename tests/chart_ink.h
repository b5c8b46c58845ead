#pragma once

// Where a laid-out chart's ink may lie, for the tests that keep every text
// inside its symbol.

#include "diagram/grid.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/layout.h"
#include "platform/canvas.h"

#include <QImage>

#include <vector>

// Where a chart's ink may lie, drawn at a display scale: what it draws
// without its symbols' texts (outlines, flow lines, labels, connector
// numbers), and the inside of every symbol that holds a text.
class Ink {
public:
    // `shown`: the display bitmap a window drew, else drawn here.
    Ink(const ExampleLayout &layout, int scale, const QImage *shown = nullptr) : scale_(scale)
    {
        ExampleLayout textless = layout;
        for (PlacedSymbol &s : textless.symbols)
            s.lines = {};
        full_ = shown ? shown->convertToFormat(QImage::Format_RGB32) : drawn(layout);
        bare_ = drawn(textless);
        width_ = bare_.width();
        allowed_.assign(size_t(bare_.width()) * size_t(bare_.height()), false);
        for (int y = 0; y < bare_.height(); ++y)
            for (int x = 0; x < bare_.width(); ++x)
                if (inked(bare_, x, y))
                    allowed_[index(x, y)] = true;
        for (const PlacedSymbol &s : layout.symbols)
            if (s.node >= 0)
                fillInside(s);
    }

    // Pixels of texts outside every symbol, and pixels of outlines or lines
    // that a text's box wiped out.
    int strayInk() const { return count([&](int x, int y) { return inked(full_, x, y) && !allowed(x, y); }); }
    int wipedLines() const { return count([&](int x, int y) { return inked(bare_, x, y) && !inked(full_, x, y); }); }
    bool leaked() const { return leaked_; }

private:
    QImage drawn(const ExampleLayout &layout) const
    {
        Canvas canvas(DiagramSizeOf(layout), scale_);
        Canvas *previous = DiagramCanvas;
        DiagramCanvas = &canvas;
        DrawExampleDiagram(layout, -1);
        DiagramCanvas = previous;
        return canvas.displayImage().convertToFormat(QImage::Format_RGB32);
    }
    static bool inked(const QImage &image, int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); }
    size_t index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
    bool allowed(int x, int y) const { return allowed_[index(x, y)]; }

    // The symbol's inside, filled from its centre through the blank pixels
    // of the textless drawing; a fill that leaves the symbol's bounds means
    // its outline has a gap.
    void fillInside(const PlacedSymbol &s)
    {
        // The parallelogram's corners reach a unit past the bounds.
        const QRect bounds = SymbolBoundsOf(s).adjusted(-ExampleGridScale, 0, ExampleGridScale, 0);
        const QRect box(bounds.topLeft() * scale_, bounds.size() * scale_);
        std::vector<QPoint> todo{bounds.center() * scale_};
        while (!todo.empty()) {
            const QPoint p = todo.back();
            todo.pop_back();
            if (!box.contains(p)) {
                leaked_ = true;
                continue;
            }
            if (allowed(p.x(), p.y()) || inked(bare_, p.x(), p.y()))
                continue;
            allowed_[index(p.x(), p.y())] = true;
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                todo.push_back(p + step);
        }
    }

    template <typename Test>
    int count(Test test) const
    {
        int n = 0;
        for (int y = 0; y < full_.height(); ++y)
            for (int x = 0; x < full_.width(); ++x)
                n += test(x, y) ? 1 : 0;
        return n;
    }

    int scale_;
    int width_ = 0;
    QImage full_, bare_;
    std::vector<bool> allowed_;
    bool leaked_ = false;
};

