#pragma once

class TextPanel;

// The title diagram: a two-column example flowchart drawn unhighlighted with
// the grid at scale 12 and origin (170, 50), which start-up sets first.
void ShowTitleDiagram();

// The introduction to flowcharts, at 11 points.
void ShowIntroText(TextPanel &memo);
