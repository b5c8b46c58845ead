// The norm's data symbols beside the lesson's input/output: stored data, the
// three kinds of storage, document, manual input, card, punched tape and
// display. All fit the 6u x 4u envelope of the box symbols.

#include "diagram/grid.h"
#include "diagram/norm_symbols.h"
#include "diagram/shape_outline.h"
#include "platform/canvas.h"

namespace {

// Points per half ellipse and per wave period: smooth at the largest
// scales the atlas uses, and cheap.
constexpr int arcSegments = 16;
constexpr int waveSegments = 24;

}  // namespace

void DrawStoredData(int col, int row, int highlight,
                    const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    // Right side bowed in to cx + 2u, left side bowed out to cx - 3u.
    std::vector<QPoint> outline;
    AppendArc(outline, c.x + 3 * u, c.y, u, 2 * u, -90, -270, arcSegments);
    AppendArc(outline, c.x - 2 * u, c.y, u, 2 * u, 90, 270, arcSegments);
    DiagramCanvas->Polygon(outline);
    FinishClosedSymbol(c, c.y - 2 * u, c.y + 2 * u, 0, line1, line2, line3);
}

void DrawInternalStorage(int col, int row, int highlight,
                         const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    ApplyHighlight(highlight);
    canvas.Rectangle(c.x - 3 * u, c.y - 2 * u, c.x + 3 * u, c.y + 2 * u);
    // One unit in from the left and from the top.
    canvas.MoveTo(c.x - 2 * u, c.y - 2 * u);
    canvas.LineTo(c.x - 2 * u, c.y + 2 * u);
    canvas.MoveTo(c.x - 3 * u, c.y - u);
    canvas.LineTo(c.x + 3 * u, c.y - u);
    FinishClosedSymbol(c, c.y - 2 * u, c.y + 2 * u, u, line1, line2, line3);
}

void DrawSequentialStorage(int col, int row, int highlight,
                           const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    ApplyHighlight(highlight);
    // A reel of tape: a circle 4u across, the tape leaving along its bottom.
    canvas.Ellipse(c.x - 2 * u, c.y - 2 * u, c.x + 2 * u, c.y + 2 * u);
    canvas.MoveTo(c.x, c.y + 2 * u - 1);
    canvas.LineTo(c.x + 3 * u, c.y + 2 * u - 1);
    FinishClosedSymbol(c, c.y - 2 * u, c.y + 2 * u, u, line1, line2, line3);
}

void DrawDirectStorage(int col, int row, int highlight,
                       const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    // A cylinder lying on its side, its right end face towards the viewer.
    std::vector<QPoint> outline;
    AppendArc(outline, c.x + 2 * u, c.y, u, 2 * u, -90, 90, arcSegments);
    AppendArc(outline, c.x - 2 * u, c.y, u, 2 * u, 90, 270, arcSegments);
    DiagramCanvas->Polygon(outline);
    std::vector<QPoint> faceEdge;
    AppendArc(faceEdge, c.x + 2 * u, c.y, u, 2 * u, 270, 90, arcSegments);
    DrawPolyline(faceEdge);
    FinishClosedSymbol(c, c.y - 2 * u, c.y + 2 * u, 0, line1, line2, line3);
}

void DrawDocument(int col, int row, int highlight,
                  const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    // A sheet torn off along a wave: its lowest point at cy + 2u a quarter
    // from the left, its highest at cy + u a quarter from the right.
    std::vector<QPoint> outline = {{c.x - 3 * u, c.y - 2 * u}, {c.x + 3 * u, c.y - 2 * u}};
    AppendWave(outline, c.x + 3 * u, c.x - 3 * u, c.y + 3 * u / 2, u / 2, waveSegments);
    DiagramCanvas->Polygon(outline);
    FinishClosedSymbol(c, c.y - 2 * u, c.y + 3 * u / 2, 0, line1, line2, line3);
}

void DrawManualInput(int col, int row, int highlight,
                     const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    // A keyboard seen from the side: the top rises from cy - u on the left
    // to cy - 2u on the right.
    DiagramCanvas->Polygon({{c.x - 3 * u, c.y - u}, {c.x + 3 * u, c.y - 2 * u},
                            {c.x + 3 * u, c.y + 2 * u}, {c.x - 3 * u, c.y + 2 * u}});
    FinishClosedSymbol(c, c.y - 3 * u / 2, c.y + 2 * u, 0, line1, line2, line3);
}

void DrawCard(int col, int row, int highlight,
              const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    // The upper left corner cut off one unit across and down.
    DiagramCanvas->Polygon({{c.x - 2 * u, c.y - 2 * u}, {c.x + 3 * u, c.y - 2 * u},
                            {c.x + 3 * u, c.y + 2 * u}, {c.x - 3 * u, c.y + 2 * u},
                            {c.x - 3 * u, c.y - u}});
    FinishClosedSymbol(c, c.y - 2 * u, c.y + 2 * u, u, line1, line2, line3);
}

void DrawPunchedTape(int col, int row, int highlight,
                     const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    // A strip of tape: upper and lower edges the same wave, 3u apart.
    std::vector<QPoint> outline;
    AppendWave(outline, c.x - 3 * u, c.x + 3 * u, c.y - 3 * u / 2, u / 2, waveSegments);
    AppendWave(outline, c.x + 3 * u, c.x - 3 * u, c.y + 3 * u / 2, u / 2, waveSegments);
    DiagramCanvas->Polygon(outline);
    FinishClosedSymbol(c, c.y - 3 * u / 2, c.y + 3 * u / 2, 0, line1, line2, line3);
}

void DrawDisplay(int col, int row, int highlight,
                 const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    // Pointed at the left, bowed out at the right.
    std::vector<QPoint> outline = {{c.x - 3 * u, c.y}, {c.x - 2 * u, c.y - 2 * u}};
    AppendArc(outline, c.x + 2 * u, c.y, u, 2 * u, -90, 90, arcSegments);
    outline.emplace_back(c.x - 2 * u, c.y + 2 * u);
    DiagramCanvas->Polygon(outline);
    FinishClosedSymbol(c, c.y - 2 * u, c.y + 2 * u, u, line1, line2, line3);
}
