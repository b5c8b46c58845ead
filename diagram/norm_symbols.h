#pragma once

#include <QString>

// The symbols of the norm beyond the lesson's ten, in the same conventions
// (diagram/symbols.h): placed at a grid cell, highlight > 0 fills the shape
// yellow, the brush is white afterwards. Closed shapes take three text lines
// as the box symbols do and draw the two flow stubs. The open symbols
// (lines, parallel mode, annotation, ellipsis) have no fill of their own: a
// highlighted one is drawn on a yellow band over its 6u x 4u envelope.
// Curves are polygons through points on the curve and dashes are short
// lines, so every symbol is made of the canvas's own verbs.

// Data symbols
void DrawStoredData(int col, int row, int highlight,
                    const QString &line1, const QString &line2, const QString &line3);
void DrawInternalStorage(int col, int row, int highlight,
                         const QString &line1, const QString &line2, const QString &line3);
void DrawSequentialStorage(int col, int row, int highlight,
                           const QString &line1, const QString &line2, const QString &line3);
void DrawDirectStorage(int col, int row, int highlight,
                       const QString &line1, const QString &line2, const QString &line3);
void DrawDocument(int col, int row, int highlight,
                  const QString &line1, const QString &line2, const QString &line3);
void DrawManualInput(int col, int row, int highlight,
                     const QString &line1, const QString &line2, const QString &line3);
void DrawCard(int col, int row, int highlight,
              const QString &line1, const QString &line2, const QString &line3);
void DrawPunchedTape(int col, int row, int highlight,
                     const QString &line1, const QString &line2, const QString &line3);
void DrawDisplay(int col, int row, int highlight,
                 const QString &line1, const QString &line2, const QString &line3);

// Process symbols
void DrawManualOperation(int col, int row, int highlight,
                         const QString &line1, const QString &line2, const QString &line3);
// The norm's hexagon; the lesson draws its loop start with the same outline.
void DrawPreparation(int col, int row, int highlight,
                     const QString &line1, const QString &line2, const QString &line3);
// One flow enters the upper bar, two leave the lower one.
void DrawParallelMode(int col, int row, int highlight);
// The norm's loop limits: the start has its upper corners cut, the end its
// lower corners.
void DrawLoopLimitStart(int col, int row, int highlight,
                        const QString &line1, const QString &line2, const QString &line3);
void DrawLoopLimitEnd(int col, int row, int highlight,
                      const QString &line1, const QString &line2, const QString &line3);

// Line symbols, drawn across the cell from cx - 3u to cx + 3u.
void DrawFlowLine(int col, int row, int highlight);
void DrawControlTransfer(int col, int row, int highlight);
void DrawCommunicationLink(int col, int row, int highlight);
void DrawDashedLine(int col, int row, int highlight);

// Special symbols. The annotation's bracket opens to the right with its text
// inside; its dashed line leads left to the symbol it explains.
void DrawAnnotation(int col, int row, int highlight,
                    const QString &line1, const QString &line2, const QString &line3);
void DrawEllipsis(int col, int row, int highlight);
