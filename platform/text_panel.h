#pragma once

#include "platform/text_capacity.h"

#include <QPlainTextEdit>
#include <QStringList>

// The text panel: a word-wrapping, editable plain-text panel without scroll
// bars whose content is set as a list of lines. Its lines lie one line of
// the font apart as the window system the program was made for spaces them
// (LineMetricsOf), and the caret is as tall as a line. Tab moves the focus
// on; it never inserts a tab character.
class TextPanel : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextPanel(QWidget *parent = nullptr);

    // Font size in points at 96 ppi; the font family and weight stay.
    void setFontPointSize(int points);
    int fontPointSize() const { return points_; }

    // Shows the text `zoom` times as large: the font and the margin around
    // the text; the font size in points stays what the lesson set.
    void setZoom(qreal zoom);

    // The lines last set.
    const QStringList &lines() const { return lines_; }
    // Replaces the content. When the panel already shows exactly these lines
    // it is left alone, so caret and scroll position do not jump.
    void setLines(const QStringList &lines);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateLineSpacing();
    void applyFontSize();
    // The slot of the line that holds the caret whose Qt rectangle is `caret`.
    QRect caretSlot(const QRect &caret) const;

    QStringList lines_;
    int lineHeight_ = 0;     // between the tops of two lines
    int baselineShift_ = 0;  // of the platform's baseline below Qt's
    int points_ = 0;
    qreal zoom_ = 1;
    qreal designMargin_ = 0;  // around the text at zoom 1
};
