#pragma once

#include "algorithm/chart_fit.h"
#include "algorithm/chart_part.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/layout.h"

#include <QWidget>

#include <memory>

class Canvas;
class QTimer;

// The examples' flowchart: the diagram drawn at the examples' grid on its
// own canvas and shown at the window's zoom (smaller when it does not fit),
// sharp at the screen's density; the window lays it out for the panel(). The
// symbol of the editor's line is outlined in blue (yellow stays the symbol
// that runs); while the text has faults the last faultless diagram stays,
// dimmed. The walk's selection (app/chart_keys.h) is a solid blue frame
// around a symbol or a flow line. A click on a symbol names its flow node,
// and any click the point of the canvas it fell on. The diagram is drawn
// when it is next shown or read, once however many changes came before;
// of a chart too large only its first part is drawn (algorithm/chart_part.h).
// After an edit or a step the canvas keeps its pixels, resized to the new
// chart, and only the symbols that changed are drawn again. A chart of more
// than SymbolsPerPart symbols drawn whole (on a new canvas, at a new
// density, or when more than that many of its symbols changed) is drawn
// that many symbols a turn of the event loop on a second canvas, so that
// typing never waits for it; the picture before it stays until it is
// complete.
class ExampleDiagramView : public QWidget {
    Q_OBJECT
public:
    explicit ExampleDiagramView(QWidget *parent = nullptr);
    ~ExampleDiagramView() override;

    static constexpr int SymbolsPerPart = 150;  // some 5 ms

    void setDiagram(const ExampleLayout *layout);  // nullptr: nothing to show
    const ExampleLayout *diagram() const { return source_; }
    // The part of it drawn: the whole or its first part (nullptr: none).
    const ExampleLayout *drawnDiagram() const { return layout_; }
    void setHighlight(int node);
    void setOutline(int node);  // -1: none
    int outline() const { return outline_; }
    // The selection's frame in canvas pixels; an empty one: none.
    void setSelectionBounds(const QRect &bounds);
    QRect selectionBounds() const { return selection_; }
    // A point of the canvas where the widget shows it.
    QPoint viewPointOf(QPoint canvasPoint) const;
    // The counts and stops drawn beside the symbols.
    void setMarks(DiagramMarks marks);
    const DiagramMarks &marks() const { return marks_; }
    void setDimmed(bool dimmed);
    bool dimmed() const { return dimmed_; }
    // The canvas, drawn up to date.
    const Canvas *canvas() const;
    // The canvas shown now: the picture before a drawing in parts under way.
    const Canvas *picture() const { return canvas_.get(); }
    // Whether a drawing in parts is under way, or a chart is to be drawn.
    bool isDrawing() const { return layout_ && (stale_ || drawing_); }
    // Draws the diagram again at the next paint: where it changed, or whole.
    void redraw();
    void redrawWhole();
    // Symbols left out of a chart too large to draw whole, 0 for none.
    int hiddenSymbols() const { return hiddenSymbols_; }
    // What the view says below such a chart; empty for a chart drawn whole.
    QString leftOutNote() const;
    // Where the canvas stands in the widget: at the window's zoom, or
    // smaller to fit.
    QRect pictureRect() const;
    // The panel a chart is laid out for: the view's size and the zoom.
    ChartPanel panel() const { return {size(), zoom_}; }
    void setZoom(double zoom);

signals:
    void symbolClicked(int node);
    // Any click on the picture, at its point of the canvas.
    void canvasClicked(QPoint canvasPoint, Qt::MouseButton button);
    // The panel's size or zoom changed (once however many changes came
    // before the event loop ran): the chart is to be laid out again.
    void panelChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool large() const;  // drawn whole in parts
    bool fits(const Canvas *canvas) const;  // the drawn part's size and the screen's density
    int displayScale() const;  // the drawn part's at the screen's density
    // Whether the chart is drawn on the shown canvas where it changed, the
    // canvas resized to it: not on a canvas without it or of another
    // density, nor a large chart changed in more symbols than a part.
    bool drawnWhereChanged() const;
    void newCanvas(std::unique_ptr<Canvas> &canvas) const;
    // Draws what is stale: a chart in parts from the next turn of the event
    // loop on, or at once if `whole`.
    void draw(bool whole) const;
    void drawPart() const;
    void panelChangedSoon();

    const ExampleLayout *source_ = nullptr;  // as given
    const ExampleLayout *layout_ = nullptr;  // as drawn
    ExampleLayout part_;  // the part drawn of a chart too large
    int hiddenSymbols_ = 0;
    mutable bool stale_ = false;
    int highlight_ = -1;
    int outline_ = -1;
    QRect selection_;
    bool dimmed_ = false;
    double zoom_ = 1.0;
    bool panelPending_ = false;
    DiagramMarks marks_;
    mutable std::unique_ptr<Canvas> canvas_;  // shown
    mutable bool canvasIsNew_ = true;         // nothing of the chart drawn on it yet
    mutable ExampleChartPainter painter_;
    mutable std::unique_ptr<Canvas> next_;    // the chart being drawn in parts
    mutable bool drawing_ = false;  // in parts, under way
    mutable int partHighlight_ = -1;
    mutable DiagramMarks partMarks_;
    QTimer *partTimer_ = nullptr;
};
