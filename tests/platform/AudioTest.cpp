/*
 * Checks audio playback without a sound device: the clock is moved by stepping frames, or by
 * asking the mixer for samples directly. The expected frame counts rest on a step of 1/60 second,
 * so a clip's length in seconds times 60 gives the frame on which it ends.
 */
#include "platform/Audio.h"
#include "support/TestEngine.h"

namespace cl::test {
namespace {

std::shared_ptr<AudioClip> Tone(float seconds) {
    // Every sample is 0.5, so a mixed value can be worked out by hand. Half a second at 8000
    // samples a second is 4000 samples.
    std::vector<float> s(static_cast<size_t>(seconds * 8000), 0.5f);
    return std::make_shared<AudioClip>("tone", 8000, std::move(s));
}

class AudioTest : public EngineFixture {
protected:
    AudioSource* MakeSource() { return Node::Create("speaker")->AddComponent<AudioSource>(); }
};

TEST_F(AudioTest, SilentOutputKeepsEachSourcesState) {
    AudioSource* s = MakeSource();
    s->clip = Tone(0.5f);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    // The clip lasts 30 frames: still playing after 29, done after one more.
    Frame(29);
    EXPECT_TRUE(s->IsPlaying());
    Frame(1);
    EXPECT_FALSE(s->IsPlaying());

    s->pitch = 2.0f;  // twice as fast: done in a quarter of a second
    s->Play();
    Frame(15);
    EXPECT_FALSE(s->IsPlaying());

    s->pitch = 1.0f;
    s->loop = true;
    s->Play();
    Frame(120);
    EXPECT_TRUE(s->IsPlaying());
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    const float at = s->Time();
    Frame(10);
    EXPECT_FLOAT_EQ(s->Time(), at);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndEndWithTheSource) {
    AudioSource* s = MakeSource();
    s->PlayOneShot(Tone(0.25f));
    s->PlayOneShot(Tone(0.5f), 0.5f);
    EXPECT_TRUE(s->IsPlaying());
    // The first shot ended at frame 15 and the second runs to frame 30, so at 20 the source still
    // counts as playing.
    Frame(20);
    EXPECT_TRUE(s->IsPlaying());
    Frame(10);
    EXPECT_FALSE(s->IsPlaying());
    s->PlayOneShot(Tone(1.0f));
    s->N().SetActive(false);  // leaving play silences it
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, MixerAddsSourcesWithVolume) {
    AudioSource* a = MakeSource();
    a->clip = Tone(1.0f);
    a->volume = 0.5f;
    a->Play();
    std::vector<float> out(2 * 100);
    engine->Module<AudioMixer>().Mix(out.data(), 100, 8000, 0);
    // Sample 0.5 times volume 0.5 is 0.25, which the mixer then passes through tanh. The output is
    // interleaved, so out[1] is the other channel of the same moment.
    EXPECT_NEAR(out[0], std::tanh(0.25f), 1e-5f);
    EXPECT_NEAR(out[1], out[0], 1e-7f);
    EXPECT_NEAR(a->Time(), 100.0f / 8000.0f, 1e-6f);
}

}  // namespace
}  // namespace cl::test
