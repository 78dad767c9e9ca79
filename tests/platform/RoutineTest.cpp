/*
 * Runs coroutines owned by a behaviour on an engine that is stepped by hand, and checks when they
 * resume and what ends them. A test starts a routine with StartRoutine, moves time on with Frame,
 * and reads Runner::steps to see how far the routine got and in which frame. Frames count from 0
 * and last a sixtieth of a second, which is where the expected numbers come from: a wait of 0.1 s
 * takes six frames.
 */
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/TestEngine.h"

#include <stdexcept>

namespace cl::test {
namespace {

class Runner : public Behaviour {
public:
    std::vector<std::string> steps;
    Routine Seconds(float s) {
        steps.push_back("begin");
        co_await Wait(s);
        steps.push_back("after " + std::to_string(Time::frameCount));
    }
    Routine Real(float s) {
        co_await WaitRealtime(s);
        steps.push_back("real " + std::to_string(Time::frameCount));
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back(std::string("f").append(std::to_string(Time::frameCount)));
            co_await NextFrame();
        }
    }
    // The loop has no exit, so this routine ends only when something else stops it.
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await Wait(0.1f);
        }
    }
    Routine StopSelf() {
        steps.push_back("stopping");
        // The routine stops itself while its own code is still running, so it carries on to the
        // next co_await and must not be resumed after that.
        StopAllRoutines();
        co_await NextFrame();
        steps.push_back("never");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
    // The job is taken by value, so the suspended coroutine holds its own share of it.
    Routine AwaitJob(std::shared_ptr<AsyncJob> job) {
        co_await WaitFor(job);
        steps.push_back("job done");
    }
    Routine Outer() {
        RoutineHandle inner = StartRoutine(Seconds(0.05f));
        co_await WaitRoutine(inner);
        steps.push_back("outer done");
    }
};

class RoutineTest : public EngineFixture {
protected:
    Runner* MakeRunner() { return Node::Create("r")->AddComponent<Runner>(); }
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndWaitsCountGameTime) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Seconds(0.1f));
    ASSERT_EQ(r->steps.size(), 1u);  // inside StartRoutine
    Frame(5);
    EXPECT_EQ(r->steps.size(), 1u);
    Frame(1);  // game time has reached 0.1 s at the sixth frame (frame 5)
    ASSERT_EQ(r->steps.size(), 2u);
    EXPECT_EQ(r->steps[1], "after 5");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesAndTinyScaleCrawls) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Seconds(0.1f));
    Time::timeScale = 0.0f;
    Frame(600);
    EXPECT_EQ(r->steps.size(), 1u);
    Time::timeScale = 0.001f;
    Frame(600);  // ten real seconds at 0.001 is 0.01 s of game time
    EXPECT_EQ(r->steps.size(), 1u);
    Time::timeScale = 1.0f;
    // Six frames at full speed add 0.1 s to the 0.01 s already counted, which completes the wait.
    Frame(6);
    EXPECT_EQ(r->steps.size(), 2u);
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
    Runner* r = MakeRunner();
    Time::timeScale = 0.0f;
    r->StartRoutine(r->Real(0.5f));
    // Half a second is 30 frames, so 29 are not enough. The thirtieth is frame 29, since counting
    // starts at 0.
    Frame(29);
    EXPECT_TRUE(r->steps.empty());
    Frame(1);
    ASSERT_EQ(r->steps.size(), 1u);
    EXPECT_EQ(r->steps[0], "real 29");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Frames(3));
    Frame(5);
    // "f0" is noted inside StartRoutine. A wait begun at frame 0 resumes in frame 1, not in frame
    // 0 itself, or "f0" would appear twice.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"f0", "f1", "f2"}));
}

TEST_F(RoutineTest, StopOneStopAllAndOwnerDeactivation) {
    Runner* r = MakeRunner();
    RoutineHandle a = r->StartRoutine(r->Forever());
    RoutineHandle b = r->StartRoutine(r->Forever());
    EXPECT_TRUE(engine->RoutineRunning(a));
    r->StopRoutine(a);
    EXPECT_FALSE(engine->RoutineRunning(a));
    EXPECT_TRUE(engine->RoutineRunning(b));
    r->StopAllRoutines();
    EXPECT_FALSE(engine->RoutineRunning(b));

    r->StartRoutine(r->Forever());
    // Clears the tick noted at the start, so an empty list at the end means that the routine did
    // not run again, even after reactivation.
    r->steps.clear();
    r->N().SetActive(false);  // deactivation ends routines for good
    Frame(30);
    r->N().SetActive(true);
    Frame(30);
    EXPECT_TRUE(r->steps.empty());

    // Disabling the behaviour alone does not.
    r->StartRoutine(r->Forever());
    r->SetEnabled(false);
    r->steps.clear();
    // Twelve frames are 0.2 s, enough for two ticks 0.1 s apart.
    Frame(12);
    EXPECT_EQ(r->steps.size(), 2u);
}

TEST_F(RoutineTest, DestroyedOwnerEndsItsRoutinesAndSelfStopIsSafe) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Forever());
    r->StartRoutine(r->StopSelf());
    Frame(3);
    // StopSelf ended the Forever routine as well as itself, so none are left.
    EXPECT_EQ(engine->RoutineCount(), 0u);
    for (auto& s : r->steps) EXPECT_NE(s, "never");
    r->StartRoutine(r->Forever());
    Destroy(r->GetNode());
    Frame(10);
    EXPECT_EQ(engine->RoutineCount(), 0u);
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedAndDisablesTheBehaviour) {
    LogCapture cap;
    Runner* r = MakeRunner();
    r->StartRoutine(r->Throws());
    // The routine throws when it is resumed, and the exception must not escape from Frame.
    Frame(2);
    EXPECT_FALSE(r->Enabled());
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_NE(cap.Lines()[0].find("routine broke"), std::string::npos);
}

TEST_F(RoutineTest, JobsAndNestedRoutines) {
    Runner* r = MakeRunner();
    auto job = std::make_shared<AsyncJob>();
    r->StartRoutine(r->AwaitJob(job));
    r->StartRoutine(r->Outer());
    // The inner wait of 0.05 s takes three frames, so Outer finishes well within ten, while the
    // unfinished job keeps its waiter suspended.
    Frame(10);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "job done"), 0);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "outer done"), 1);
    job->Finish();
    Frame();
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "job done"), 1);
}

}  // namespace
}  // namespace cl::test
