#pragma once

// A fresh main window for each test, with the program-wide state as it is
// at start, working in a chosen folder.

#include "app/form1.h"
#include "app/marquee.h"
#include "lesson/lesson_steps.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(VD_DATA_DIR));
        LessonCounter = 0;
        ZoomStep = 0;
        MarqueePos = 0;
        window = std::make_unique<TForm1>();
    }
    void TearDown() override
    {
        for (QMessageBox *box : errorBoxes())
            delete box;
        window.reset();
        QDir::setCurrent(previousFolder);
    }

    // The timer handler of lesson step k (1..10), or of the end (11).
    void tick(int k)
    {
        using Handler = void (*)(TForm1 &);
        static constexpr Handler handlers[] = {
            [](TForm1 &f) { f.Timer1Timer(); }, [](TForm1 &f) { f.Timer2Timer(); },
            [](TForm1 &f) { f.Timer3Timer(); }, [](TForm1 &f) { f.Timer4Timer(); },
            [](TForm1 &f) { f.Timer5Timer(); }, [](TForm1 &f) { f.Timer6Timer(); },
            [](TForm1 &f) { f.Timer7Timer(); }, [](TForm1 &f) { f.Timer8Timer(); },
            [](TForm1 &f) { f.Timer9Timer(); }, [](TForm1 &f) { f.Timer10Timer(); },
            [](TForm1 &f) { f.Timer11Timer(); }};
        handlers[k - 1](*window);
    }

    QTimer *lessonTimer(int k) const
    {
        QTimer *timers[] = {window->Timer1, window->Timer2, window->Timer3, window->Timer4,
                            window->Timer5, window->Timer6, window->Timer7, window->Timer8,
                            window->Timer9, window->Timer10, window->Timer11};
        return timers[k - 1];
    }

    // Numbers of the lesson timers that run, in order.
    std::vector<int> activeLessonTimers() const
    {
        std::vector<int> active;
        for (int k = 1; k <= 11; ++k)
            if (lessonTimer(k)->isActive())
                active.push_back(k);
        return active;
    }

    // The error reports open now.
    static std::vector<QMessageBox *> errorBoxes()
    {
        std::vector<QMessageBox *> boxes;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                boxes.push_back(box);
        return boxes;
    }

    // Clicks through to step k and runs its ticks until its timer stops.
    void runStep(int k)
    {
        while (LessonCounter < k)
            window->Button1Click();
        for (int guard = 0; lessonTimer(k)->isActive() && guard < 100; ++guard)
            tick(k);
    }

    // A new window in place of the old one, as at a new start.
    void restartWindow()
    {
        window.reset();
        LessonCounter = 0;
        window = std::make_unique<TForm1>();
    }

    // All eleven clicks, each step ticked until its timer stops.
    void runPresentation()
    {
        for (int k = 1; k <= 11; ++k) {
            window->Button1Click();
            for (int guard = 0; lessonTimer(k)->isActive() && guard < 20; ++guard)
                tick(k);
        }
    }

    std::unique_ptr<TForm1> window;
    QString previousFolder;
};
