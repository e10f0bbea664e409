// How a mass update is paced over turns of the event loop: the drafts turn by
// turn, then each finishing step in a turn of its own once the drafts have
// used a turn up, and all of it at once when the run must end now.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>

#include <chrono>
#include <string>
#include <vector>

#include "QuendralMornex/MassUpdate/MassUpdateApplyRun.h"
#include "QuendralMornex/QtTestSupport.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

/// Keeps the thread busy, as a draft's update or a finishing step does.
void busyFor(std::chrono::microseconds duration)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() < std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count()) {}
}

struct PacedRun {
    std::vector<std::string> log;
    int turn = 0;
    std::unique_ptr<MassUpdateApplyRun> run;

    PacedRun(std::size_t draftCount, std::chrono::microseconds draftWork, std::chrono::microseconds stepWork,
             std::chrono::microseconds budget)
    {
        std::vector<Uuid> ids(draftCount);
        for (auto& id : ids) id = Uuid::random();
        const auto step = [this, stepWork](std::string name) {
            return [this, stepWork, name] {
                busyFor(stepWork);
                log.push_back(name + "@" + std::to_string(turn));
            };
        };
        run = std::make_unique<MassUpdateApplyRun>(
            std::move(ids),
            MassUpdateApplyRun::Steps{.update =
                                          [this, draftWork](const Uuid&) {
                                              busyFor(draftWork);
                                              log.push_back("draft@" + std::to_string(turn));
                                              return true;
                                          },
                                      .afterTurn = {},
                                      .finishing = {step("announce"), step("result")}},
            budget);
        QObject::connect(run.get(), &MassUpdateApplyRun::progressed, [this] { ++turn; });
    }
};

TEST(MassUpdateApplyRunTest, FinishingStepsWaitForTurnsOfTheirOwnOnceTheDraftsUsedATurnUp)
{
    struct Case {
        const char* name;
        std::size_t drafts;
        std::chrono::microseconds draftWork, stepWork, budget;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        // A small update ends inside the click, as the seller expects.
        {"small", 2, 0us, 0us, 1s, {"draft@0", "draft@0", "announce@0", "result@0"}},
        // The drafts fill the first turn: the announcement waits for the next.
        {"drafts fill a turn", 1, 30ms, 0us, 20ms, {"draft@0", "announce@1", "result@1"}},
        // A long finishing step is not followed by another in its turn.
        {"long steps", 1, 30ms, 30ms, 20ms, {"draft@0", "announce@1", "result@2"}},
    };
    for (const Case& c : cases) {
        PacedRun paced(c.drafts, c.draftWork, c.stepWork, c.budget);
        paced.run->start();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return paced.run->isFinished(); })) << c.name;
        EXPECT_EQ(paced.log, c.expected) << c.name;
    }
}

TEST(MassUpdateApplyRunTest, FinishingNowRunsTheRestAndEveryFinishingStepAtOnce)
{
    PacedRun paced(3, 30ms, 0us, 20ms);
    paced.run->start();
    ASSERT_FALSE(paced.run->isFinished());
    paced.run->finishNow();
    EXPECT_TRUE(paced.run->isFinished());
    EXPECT_EQ(paced.log, (std::vector<std::string>{"draft@0", "draft@1", "draft@1", "announce@1", "result@1"}));

    // Asked from inside a long finishing step (the view starting afresh), the turn goes on to the end.
    std::vector<std::string> log;
    MassUpdateApplyRun* self = nullptr;
    MassUpdateApplyRun run({Uuid::random()},
                           {.update = [](const Uuid&) { return true; },
                            .afterTurn = {},
                            .finishing = {[&] {
                                              busyFor(30ms);
                                              log.push_back("announce");
                                              self->finishNow();
                                          },
                                          [&] { log.push_back("result"); }}},
                           20ms);
    self = &run;
    run.start();
    EXPECT_TRUE(run.isFinished());
    EXPECT_EQ(log, (std::vector<std::string>{"announce", "result"}));
}

} // namespace
} // namespace quendral
