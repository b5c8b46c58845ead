#pragma once

#include "platform/text_capacity.h"

#include <QPlainTextEdit>
#include <QStringList>

// The text panel: a word-wrapping, editable plain-text panel without scroll
// bars whose content is set as a list of lines.
class TextPanel : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextPanel(QWidget *parent = nullptr);

    // Font size in points at 96 ppi; the font family and weight stay.
    void setFontPointSize(int points);
    int fontPointSize() const { return points_; }

    // The lines last set.
    const QStringList &lines() const { return lines_; }
    // Replaces the content. When the panel already shows exactly these lines
    // it is left alone, so caret and scroll position do not jump.
    void setLines(const QStringList &lines);

private:
    QStringList lines_;
    int points_ = 0;
};
