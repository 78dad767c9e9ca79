// The connectivity probe against a local server: what counts as connected,
// the 80-character buffer, and the log line written once the background
// fetch is done.
#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/CheckInternet.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace cl {
namespace {

using test::HttpAnswer;

HttpAnswer Page(const std::string& target) {
    if (target == "/missing") return {404, "<html>Example Domain</html>"};
    if (target == "/late-marker") return {200, std::string(100, ' ') + "Example Domain"};
    if (target == "/short") return {200, "<p>Example Domain</p>"};
    if (target == "/empty") return {200, ""};
    if (target == "/slow") return {200, "Example Domain", 400};
    return {500, ""};
}

TEST(CheckInternet, ProbeTextAndVerdict) {
    test::LocalHttpServer server(Page);
    const std::string shortBody = "<p>Example Domain</p>";
    struct Case { const char* path; std::string text; bool connected; };
    const Case cases[] = {
        {"/missing", "", false},
        {"/late-marker", std::string(80, ' '), false},  // the marker lies past the first 80 characters
        {"/short", shortBody + std::string(80 - shortBody.size(), '\0'), true},
        {"/empty", std::string(80, '\0'), false},
        {"/error", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string text = CheckInternet::GetHtmlFromUri(server.Url() + c.path);
        EXPECT_EQ(text.size(), c.text.size());
        EXPECT_EQ(text, c.text);
        CheckInternet probe;
        probe.probeAddress = server.Url() + c.path;
        LogCapture log;
        EXPECT_EQ(probe.IsInternetConnected(), c.connected);
        EXPECT_TRUE(log.Contains(Log::Escape("web " + c.text)));
    }
    EXPECT_EQ(CheckInternet::GetHtmlFromUri("http://127.0.0.1:1/"), "");
}

TEST(CheckInternet, FirstFrameProbesOffTheMainThreadAndLogsWhenDone) {
    test::LocalHttpServer server(Page);
    Engine engine;
    LogCapture log;
    auto* probe = Node::Create("probe")->AddComponent<CheckInternet>();
    probe->probeAddress = server.Url() + "/slow";
    // The log escapes the padding's NUL characters.
    const std::string expected = Log::Escape("web Example Domain" + std::string(80 - 14, '\0'));
    int frames = 0;
    for (; frames < 2000 && !log.Contains(expected); ++frames) {
        engine.Step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(log.Contains(expected));
    // The reply took 0.4 s: frames kept running meanwhile.
    EXPECT_GT(frames, 20);
}

}  // namespace
}  // namespace cl
