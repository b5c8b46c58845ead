#pragma once

#include "examples/layout.h"

#include <QWidget>

#include <memory>

class Canvas;

// The examples' flowchart: the diagram drawn at the examples' grid on its
// own canvas and shown scaled to fit, sharp at the screen's density. The
// symbol of the editor's line is outlined in blue (yellow stays the symbol
// that runs); while the text has faults the last faultless diagram stays,
// dimmed. A click on a symbol names its flow node.
class ExampleDiagramView : public QWidget {
    Q_OBJECT
public:
    explicit ExampleDiagramView(QWidget *parent = nullptr);
    ~ExampleDiagramView() override;

    void setDiagram(const ExampleLayout *layout);  // nullptr: nothing to show
    void setHighlight(int node);
    void setOutline(int node);  // -1: none
    int outline() const { return outline_; }
    void setDimmed(bool dimmed);
    bool dimmed() const { return dimmed_; }
    const Canvas *canvas() const { return canvas_.get(); }
    // Draws the diagram again now, as a step does.
    void redraw();
    // Where the canvas stands in the widget, scaled to fit.
    QRect pictureRect() const;

signals:
    void symbolClicked(int node);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    const ExampleLayout *layout_ = nullptr;
    int highlight_ = -1;
    int outline_ = -1;
    bool dimmed_ = false;
    std::unique_ptr<Canvas> canvas_;
};
