#pragma once

#include "examples/diagram_drawing.h"
#include "examples/layout.h"
#include "examples/program.h"
#include "diagram/grid.h"
#include "diagram/grid_override.h"
#include "platform/canvas.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

#include <vector>

class QPagedPaintDevice;
class QPainter;
struct PageUnits;

// The parts the print and the tactile pages of a worked example share.
namespace example_pages {

// The flowchart drawn once on a canvas of its own, and where its symbols'
// centres are in the canvas's pixels.
struct DrawnDiagram {
    DrawnDiagram(const ExampleProgram &program)
        : layout(LayOutExample(program)), canvas(DiagramSizeOf(layout))
    {
        const GridOverride grid(canvas, GridScale, GridOriginX, GridOriginY);
        DrawExampleDiagram(layout, -1);
        for (const PlacedSymbol &symbol : layout.symbols) {
            const CellCentre c = CellCentreOf(symbol.col, symbol.row);
            centres.push_back(QPointF(c.x, c.y));
        }
    }
    ExampleLayout layout;
    Canvas canvas;
    std::vector<QPointF> centres;  // by symbol
};

// Where the diagram goes on the page: its top-left corner and the size of
// one canvas pixel, in mm.
struct Placement {
    QPointF at;
    double mmPerPixel = 0;
};

Placement fit(QSize size, const QRectF &box, double lineWidth, double largest);
bool paintDiagram(QPainter &painter, const PageUnits &units, const DrawnDiagram &diagram, const Placement &place,
                  double lineWidth, bool withText);

// The tactile pages: the raised flowchart with its codes, then the key and
// the pseudo-code in braille.
bool PaintTactileExample(QPagedPaintDevice &device, const ExampleProgram &program);

}  // namespace example_pages
