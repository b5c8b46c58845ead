// Storms of clicks and ticks in a seeded random order, and long runs of the
// marquee and of whole presentations, with the invariants that must hold
// after every event.

#include "diagram/grid.h"
#include "platform/text_panel.h"
#include "window_fixture.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <fstream>
#include <random>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif

// Resident memory of this process in KiB.
long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class StormTest : public WindowTest {
protected:
    void expectInvariants(const char *after)
    {
        SCOPED_TRACE(after);
        ASSERT_LE(LessonCounter, 12);
        ASSERT_GE(LessonCounter, 0);
        const std::vector<int> active = activeLessonTimers();
        ASSERT_LE(active.size(), 1u);
        if (!active.empty()) {
            ASSERT_EQ(active[0], LessonCounter) << "only the current step's timer may run";
        }
        ASSERT_LE(GridScale, 13);
        ASSERT_GE(GridScale, 1);
        // The button is disabled only by the end of the presentation, at its
        // tick or by a click that came before it; it is never left enabled
        // past the end.
        if (!window->Button1->isEnabled()) {
            ASSERT_GE(LessonCounter, 11);
            ASSERT_TRUE(active.empty());
            ASSERT_EQ(window->Memo1->lines(), QStringList{QStringLiteral(" KONEC  PREZENTACE")});
        }
        if (LessonCounter == 12) {
            ASSERT_FALSE(window->Button1->isEnabled());
        }
        ASSERT_LE(errorBoxes().size(), 1u) << "one report at a time";
        ASSERT_TRUE(window->Timer12->isActive());
    }

    // The clicks stop: the running timer ticks until it stops. After the
    // eleventh click the end must then be shown and the button disabled.
    void clicksStop()
    {
        for (int guard = 0; !activeLessonTimers().empty() && guard < 20; ++guard)
            tick(activeLessonTimers()[0]);
        ASSERT_TRUE(activeLessonTimers().empty());
        if (LessonCounter >= 11) {
            ASSERT_FALSE(window->Button1->isEnabled()) << "the end is reached when the clicks stop";
            ASSERT_EQ(window->Memo1->lines(), QStringList{QStringLiteral(" KONEC  PREZENTACE")});
        }
    }

    // One random storm of `events` events in the current folder.
    void storm(unsigned seed, int events)
    {
        std::mt19937 random(seed);
        for (int n = 0; n < events; ++n) {
            const int kind = std::uniform_int_distribution<int>(0, 10)(random);
            if (kind < 3) {
                // An open report is modal: the button cannot be reached then.
                // A disabled button ignores the click; a double click is two.
                const int clicks = kind == 2 ? 2 : 1;
                for (int c = 0; c < clicks && errorBoxes().empty(); ++c)
                    window->Button1->click();
            } else if (kind == 10) {
                clicksStop();
                if (HasFatalFailure())
                    return;
            } else if (kind < 8) {
                // The running step timer fires; sometimes a late tick of a
                // timer that was just stopped arrives as well.
                const std::vector<int> active = activeLessonTimers();
                if (!active.empty())
                    tick(active[0]);
            } else {
                window->Timer12Timer();
            }
            expectInvariants("an event of the storm");
            if (HasFatalFailure())
                return;
            // A report is acknowledged now and then, as a user would.
            if (!errorBoxes().empty() && kind == 9)
                delete errorBoxes()[0];
            reachedTwelve += LessonCounter == 12;
            // After the end, a new presentation starts in a new window.
            if (!window->Button1->isEnabled()) {
                ++presentationsEnded;
                restartWindow();
            }
        }
    }

    int presentationsEnded = 0;
    int reachedTwelve = 0;
};

TEST_F(StormTest, ClicksAndTicksInAnyOrderKeepTheSequenceSound)
{
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        storm(seed, 4000);
        if (HasFatalFailure())
            return;
    }
    // The storms went through whole presentations, and past the end too.
    EXPECT_GT(presentationsEnded, 10);
    EXPECT_GT(reachedTwelve, 10);
}

TEST_F(StormTest, StormWithoutLessonFilesKeepsTheSequenceSound)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    QDir::setCurrent(empty.path());
    storm(99, 4000);
}

TEST_F(StormTest, LongRunsDoNotGrowMemory)
{
    // Warm up: fonts, file buffers and the text panel's layout reach their size.
    for (int n = 0; n < 2000; ++n)
        window->Timer12Timer();
    for (int p = 0; p < 3; ++p) {
        runPresentation();
        restartWindow();
    }
    const long before = residentKiB();

    for (int n = 0; n < 100000; ++n)
        window->Timer12Timer();
    for (int p = 0; p < 200; ++p) {
        runPresentation();
        ASSERT_FALSE(window->Button1->isEnabled());
        ASSERT_EQ(window->Memo1->lines(), QStringList{QStringLiteral(" KONEC  PREZENTACE")});
        restartWindow();
    }
    const long growth = residentKiB() - before;
    if (underAddressSanitizer) {
        // Its quarantine holds freed memory back; leaks are its own report.
        GTEST_SKIP() << "resident memory grew by " << growth << " KiB under AddressSanitizer";
    }
    EXPECT_LT(growth, 4 * 1024) << "resident memory grew by " << growth << " KiB";
}

}  // namespace
