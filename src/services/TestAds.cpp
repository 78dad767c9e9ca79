#include "services/TestAds.h"

#include "platform/StaticState.h"

namespace cl {

std::optional<std::string> TestAds::testAds;

void TestAds::Start() { label = N().GetComponent<CanvasText>(); }

void TestAds::Update() {
    // With no string to mirror the two always differ, so a routine starts every frame.
    if (CanvasText* t = label.Get(); t && (!testAds || t->text != *testAds)) StartRoutine(DisplayLog());
}

Routine TestAds::DisplayLog() {
    co_await Wait(4.0f);
    if (CanvasText* t = label.Get()) t->text = testAds.value_or("");
}

namespace {
const StaticState::Declaration kStatics{"TestAds"};
}  // namespace

void TestAds::RegisterStatics() {
    StaticState::Register(
        "TestAds", [] { return Json{{"testAds", testAds ? Json(*testAds) : Json(nullptr)}}; },
        [] { testAds.reset(); });
}

}  // namespace cl
