#pragma once

class TextPanel;

// The built-in texts of the two terminal steps, at 11 points.
void ShowTerminalStartText(TextPanel &memo);
void ShowTerminalEndText(TextPanel &memo);
