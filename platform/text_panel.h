#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// Most text the text panel takes in one piece. Lesson files larger than
// this are refused before they are read whole.
inline constexpr qint64 TextPanelCapacity = 2 * 1024 * 1024;  // bytes of a lesson file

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
