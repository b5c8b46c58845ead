#include "lesson/lesson_sequence.h"

#include "diagram/grid.h"
#include "lesson/lesson_steps.h"

#include <algorithm>

int LessonCounter = 0;

namespace {

constexpr int endCounter = 11;
constexpr int highestCounter = 12;

}  // namespace

void LessonSequence::click()
{
    stage_.stopStepTimers();
    if (LessonCounter < highestCounter)
        ++LessonCounter;
    GridScale = 1;
    stage_.setCaption(ContinueCaption);
    if (LessonCounter >= 1 && LessonCounter <= endCounter)
        stage_.startStepTimer(LessonCounter);
    else if (LessonCounter == highestCounter && stage_.isButtonEnabled())
        stage_.showEnd();  // this click stopped the end before its tick: it ends now
}

void LessonSequence::goToStep(int step)
{
    if (step < 1 || step > LessonStepCount)
        return;
    stage_.stopStepTimers();
    LessonCounter = step;
    GridScale = 1;
    stage_.setCaption(ContinueCaption);
    if (!stage_.isButtonEnabled())
        stage_.setButtonEnabled(true);
    stage_.restoreStepFont();
    stage_.startStepTimer(step);
}

void LessonSequence::goToStart()
{
    stage_.stopStepTimers();
    LessonCounter = 0;
    ZoomStep = 0;
    GridScale = 12;
    GridOriginX = 170;
    GridOriginY = 50;
    stage_.setCaption(StartCaption);
    if (!stage_.isButtonEnabled())
        stage_.setButtonEnabled(true);
    stage_.showStartupScreen();
    stage_.announce(QStringLiteral("Úvod"));
}

void LessonSequence::previous()
{
    if (LessonCounter <= 0)
        return;
    if (LessonCounter == 1)
        goToStart();
    else
        goToStep(std::min(LessonCounter - 1, LessonStepCount));
}
