#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A cover over the whole window in one colour, above every control, while
// a teacher talks: the next click on it lifts it. The window lifts it on
// the next key.
class BlankScreen : public QWidget {
    Q_OBJECT
public:
    explicit BlankScreen(QWidget *window);

    void cover(const QColor &color);
    void lift();
    bool isCovering() const { return covering_; }

    // Called when a click lifted the cover.
    void setLiftHandler(std::function<void()> handler) { onLifted_ = std::move(handler); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor color_;
    bool covering_ = false;
    std::function<void()> onLifted_;
};
