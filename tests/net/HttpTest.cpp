// The HTTP client against a local server: replies, failures of every kind
// reported as errors, pictures decoded, and a routine that waits for a fetch
// while frames go on.
#include "platform/Assets.h"
#include "platform/net/Http.h"
#include "support/LocalHttpServer.h"
#include "support/PictureBytes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace cl {
namespace {

using test::HttpAnswer;
using test::LocalHttpServer;

// Plays the server's side for all tests here, choosing the answer by path. The third field of an
// answer is its delay in milliseconds and the fourth its content type. An unknown path gives 500,
// so a mistyped address shows up as an error.
HttpAnswer Serve(const std::string& target) {
    if (target == "/text") return {200, "hello"};
    if (target == "/missing") return {404, "nope"};
    if (target == "/big") return {200, std::string(2 << 20, 'x')};
    if (target == "/slow") return {200, "late", 3000};
    if (target == "/png") return {200, test::MakePng(6, 4, Color(0, 1, 0, 1)), 0, "image/png"};
    if (target == "/gif") return {200, test::MakeGif(5, 5, {{Color(1, 0, 0, 1)}, {Color(0, 0, 1, 1)}}), 0, "image/gif"};
    if (target == "/tofile") return {302, ""};
    return {500, "?"};
}

// Waits for a fetch with a bound, as a test must.
template <typename J>
bool Await(const std::shared_ptr<J>& job) {
    // Allows at least five seconds of real time, then returns whether the job is done, so the
    // caller fails an assertion instead of hanging.
    for (int i = 0; i < 1000 && !job->Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return job->Done();
}

class HttpTest : public ::testing::Test {
protected:
    // The settings are static. Resetting them here also covers a test that left early through a
    // failed ASSERT.
    void TearDown() override { Http::settings = HttpSettings{}; }
    LocalHttpServer server{Serve};
};

TEST_F(HttpTest, TextRepliesAndEveryFailureAsAnError) {
    // One second is below the three-second delay of /slow, while the immediate local replies have
    // ample time.
    Http::settings.totalTimeout = 1;
    // A status of 0 or an empty body means that the value is not checked. For /big, for example,
    // only the error and the status 200 are compared.
    struct Case { std::string url; bool error; long status; std::string body; };
    const Case cases[] = {
        {server.Url() + "/text", false, 200, "hello"},
        {server.Url() + "/missing", true, 404, "nope"},
        {server.Url() + "/big", true, 200, ""},       // over the cap
        {server.Url() + "/slow", true, 0, ""},        // over the time-out
        {"file:///etc/hostname", true, 0, ""},        // not a web address
        {"gopher://127.0.0.1:1/", true, 0, ""},
        {"http://127.0.0.1:1/", true, 0, ""},         // nobody listens
        {"", true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto fetch = Http::Get(c.url);
        ASSERT_TRUE(Await(fetch));
        EXPECT_EQ(fetch->reply.error, c.error);
        if (c.error) { EXPECT_FALSE(fetch->reply.errorText.empty()); }
        if (c.status) { EXPECT_EQ(fetch->reply.status, c.status); }
        if (!c.body.empty()) { EXPECT_EQ(fetch->reply.body, c.body); }
    }
}

TEST_F(HttpTest, PicturesAndAnimationsArriveDecoded) {
    auto still = Http::GetPicture(server.Url() + "/png");
    auto anim = Http::GetAnimation(server.Url() + "/gif");
    auto firstFrame = Http::GetPicture(server.Url() + "/gif");
    auto notPicture = Http::GetPicture(server.Url() + "/text");
    auto notGif = Http::GetAnimation(server.Url() + "/png");
    // All five requests are started before the first wait, so they may overlap. The list holds
    // addresses of the shared pointers, which works because both calls return the same type.
    for (auto* f : {&still, &anim, &firstFrame, &notPicture, &notGif}) ASSERT_TRUE(Await(*f));
    ASSERT_FALSE(still->reply.error) << still->reply.errorText;
    ASSERT_TRUE(still->texture);
    EXPECT_EQ(still->texture->Width(), 6);
    EXPECT_EQ(still->texture->GetPixel(0, 0), Color(0, 1, 0, 1));
    ASSERT_TRUE(anim->animation);
    EXPECT_EQ(anim->animation->frames.size(), 2u);
    ASSERT_TRUE(firstFrame->texture);
    // A GIF asked for as a still picture gives its first frame, which is red; the second is blue.
    EXPECT_EQ(firstFrame->texture->GetPixel(2, 2), Color(1, 0, 0, 1));
    EXPECT_TRUE(notPicture->reply.error);
    EXPECT_FALSE(notPicture->texture);
    EXPECT_TRUE(notGif->reply.error);
}

TEST_F(HttpTest, BlockingGetGivesStatusAndBody) {
    const HttpReply ok = Http::GetBlocking(server.Url() + "/text", 5);
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.body, "hello");
    const HttpReply missing = Http::GetBlocking(server.Url() + "/missing", 5);
    EXPECT_TRUE(missing.error);
    EXPECT_EQ(missing.status, 404);
    // The limit is given per call in seconds, and half a second runs out before the three-second
    // answer.
    const HttpReply late = Http::GetBlocking(server.Url() + "/slow", 0.5);
    EXPECT_TRUE(late.error);
}

// Start launches a routine that waits for the fetch while Update goes on counting frames. An empty
// got means that the reply is still out, so a failure is stored as the word error to end the wait.
// A successful reply with an empty body would look unfinished.
class Fetcher : public Behaviour {
public:
    std::string url;
    std::string got;
    long framesWhileWaiting = 0;
    void Start() override { StartRoutine(Run()); }
    void Update() override {
        if (got.empty()) ++framesWhileWaiting;
    }
    Routine Run() {
        auto fetch = Http::Get(url);
        // The routine is suspended here and frames continue. The fetch is a local of the routine,
        // so it stays alive across the wait.
        co_await WaitFor(fetch);
        got = fetch->reply.error ? "error" : fetch->reply.body;
    }
};

TEST_F(HttpTest, ARoutineWaitsForItsFetchWithoutHoldingFrames) {
    Engine engine;
    auto* f = Node::Create("fetcher")->AddComponent<Fetcher>();
    f->url = server.Url() + "/slow";
    // The limit must exceed the server's three seconds and be set before the first step, since
    // Start issues the request.
    Http::settings.totalTimeout = 10;
    // The server's delay is real time, so the loop sleeps between steps; simulated time alone
    // would race ahead of the reply. It gives up after 2000 turns, at least ten seconds.
    for (int i = 0; i < 2000 && f->got.empty(); ++i) {
        engine.Step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(f->got, "late");
    // The three-second reply took many frames, each of them run while it was under way.
    EXPECT_GT(f->framesWhileWaiting, 50);
}

}  // namespace
}  // namespace cl
