#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <vector>

// Speaks a short text through the screen reader without moving the focus.
// Where Qt has announcement events (6.8 and later) the text is sent as one.
// Before, a screen reader speaks an object of the notification role when it
// appears: the announcer is such an object, one pixel in the window's
// corner, that takes the text as its name and is shown again for each text.
//
// A screen reader keeps only the newest of texts that come close together,
// and queues what it cannot say at once. With a minimum gap set, texts that
// come sooner wait and are told together, once the gap has passed and the
// window shows: one announcement at a time, never one that is stale.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *window);

    // The least time between two texts told, in milliseconds; 0 (the
    // default) tells each text at once.
    void setMinimumGap(int milliseconds);

    // A text that is told, alone or with others waiting.
    void announce(const QString &text);
    // A text of a run going on by itself: a later text replaces it while it
    // waits, and the next one waits until it has been said.
    void announceProgress(const QString &text);
    // A text that answers what the user asked for (a check's result): the
    // texts that wait are stale beside it and dropped, so it is told alone.
    void announceAlone(const QString &text);

    // The text last told.
    QString text() const { return accessibleName(); }
    // What waits to be told next; empty when nothing does.
    QString waiting() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Waiting {
        QString text;
        bool replaceable;
    };
    void add(const QString &text, bool replaceable);
    void schedule();
    void tell();
    void tellNow();
    void present(const QString &text);

    int minimumGap_ = 0;
    int nextGap_ = 0;             // after the text last told
    QElapsedTimer sinceTold_;     // invalid until the first text
    std::vector<Waiting> waiting_;
    QTimer timer_;
};
