#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

// A layer over the window's controls that draws only when it has something
// to show: the whole of it in one colour (a cover, which takes the clicks
// that land on it), or a line of text in the window's colours. It is shown
// once with the window and never hidden, and screen readers do not meet
// it: the window's announcer tells them what it shows.
class Overlay : public QWidget {
    Q_OBJECT
public:
    explicit Overlay(QWidget *window);

    void cover(const QColor &color);
    void lift();
    bool isCovering() const { return covering_; }
    // Called when a click lifted the cover.
    void setLiftHandler(std::function<void()> handler) { onLifted_ = std::move(handler); }

    // A line of text at the left, centred vertically; empty shows nothing.
    void setText(const QString &text);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor color_;
    bool covering_ = false;
    QString text_;
    std::function<void()> onLifted_;
};
