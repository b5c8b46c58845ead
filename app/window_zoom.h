#pragma once

#include <QObject>
#include <QString>

#include <vector>

class QShortcut;
class QWidget;

// Showing a window to a class: F11 and F5 put it in full screen and back,
// Esc leaves full screen; Ctrl+plus, Ctrl+minus and Ctrl+0 zoom every text
// of the window, and the zoom is kept between starts. The lesson window
// has its own keys and never uses this.
//
// Every widget of the window is watched: a font the window sets on a
// widget, now or later, is taken as that widget's size at zoom 1 and shown
// zoomed; widgets that inherit their font follow their parent. Pictures a
// window draws itself follow `zoomed`.
class WindowZoom : public QObject {
    Q_OBJECT
public:
    // `name` keys the zoom in the settings ("atlas", "priklady").
    WindowZoom(QWidget *window, const QString &name);

    // Takes the zoom kept from the last start; call once `zoomed` is connected.
    void restore();

    double factor() const { return factor_; }
    // The zoom steps, from the smallest.
    static const std::vector<double> &steps();
    void zoomIn();
    void zoomOut();
    void resetZoom();
    void toggleFullScreen();

signals:
    void zoomed(double factor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFactor(double factor);
    void watch(QWidget *widget);
    void zoomFont(QWidget *widget);

    QWidget *window_;
    QString key_;
    double factor_ = 1.0;
    bool applying_ = false;
    QShortcut *leave_ = nullptr;  // Esc, only while in full screen
};
