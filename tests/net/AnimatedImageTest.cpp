// The animated-image player: loads a GIF from an address, reports ready,
// plays its frames by their delays in real time, and stays empty on a bad one.
#include "platform/Assets.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/image/AnimatedImage.h"
#include "support/LocalHttpServer.h"
#include "support/PictureBytes.h"
#include "support/TestEngine.h"

#include <chrono>
#include <thread>

namespace cl {
namespace {

class AnimatedImageTest : public test::EngineFixture {
protected:
    test::LocalHttpServer server{[](const std::string& t) -> test::HttpAnswer {
        if (t == "/anim.gif")
            return {200, test::MakeGif(4, 4, {{Color(1, 0, 0, 1), 50}, {Color(0, 1, 0, 1), 100}}), 0, "image/gif"};
        if (t == "/broken.gif") return {200, "GIF89a...", 0, "image/gif"};
        return {404, ""};
    }};
    AnimatedImagePlayer* MakePlayer(const std::string& path) {
        Node* n = Node::Create("picture");
        n->AddComponent<RectTransform>();
        image = n->AddComponent<CanvasImage>();
        auto* p = n->AddComponent<AnimatedImagePlayer>();
        p->fileName = server.Url() + path;
        p->OnReady(nullptr, [this] { ++readyCount; });
        p->Initialise();
        return p;
    }
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    CanvasImage* image = nullptr;
    int readyCount = 0;
};

TEST_F(AnimatedImageTest, PlaysFramesByTheirDelaysInRealTimeWhileGameTimeIsFrozen) {
    AnimatedImagePlayer* p = MakePlayer("/anim.gif");
    EXPECT_EQ(p->CurrentTexture(), nullptr);
    ASSERT_TRUE(RunUntil([p] { return p->Ready(); }));
    EXPECT_EQ(readyCount, 1);
    EXPECT_EQ(p->FrameCount(), 2);
    EXPECT_EQ(image->texture, p->CurrentTexture());
    EXPECT_EQ(p->FrameIndex(), 0);
    Time::timeScale = 0;
    Frame(29);  // 0.48 s of the first frame's 0.5 s
    EXPECT_EQ(p->FrameIndex(), 0);
    Frame(2);
    EXPECT_EQ(p->FrameIndex(), 1);
    EXPECT_EQ(image->texture->GetPixel(0, 0), Color(0, 1, 0, 1));
    Frame(60);  // the second frame's 1 s, then round again
    EXPECT_EQ(p->FrameIndex(), 0);
    Time::timeScale = 1;
    // The same address again is not fetched again; it is only reported ready once more.
    const size_t requests = server.Requests().size();
    p->Initialise();
    Frame(2);
    EXPECT_EQ(readyCount, 2);
    EXPECT_EQ(server.Requests().size(), requests);
}

TEST_F(AnimatedImageTest, ABadPictureIsLoggedAndLeavesThePlayerEmpty) {
    for (const char* path : {"/broken.gif", "/missing.gif"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        AnimatedImagePlayer* p = MakePlayer(path);
        ASSERT_TRUE(RunUntil([&log] { return !log.Lines().empty(); }));
        EXPECT_EQ(log.Lines()[0].rfind("Animated picture " + server.Url() + path + " could not be loaded: ", 0), 0u)
            << log.Lines()[0];
        EXPECT_FALSE(p->Ready());
        EXPECT_EQ(p->CurrentTexture(), nullptr);
        EXPECT_EQ(readyCount, 0);
    }
}

}  // namespace
}  // namespace cl
