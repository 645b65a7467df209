/*
 * Checks the sound mixer by driving it frame by frame: a test fills a buffer with known samples,
 * changes its state, mixes an exact number of frames and compares the output with values worked
 * out beforehand. Playback advances as frames are mixed, so the frame counts act as the clock.
 * Stops, releases and changes of level or position are smoothed over kRampFrames, so tests mix
 * that many frames before they read a steady value. Later tests load good and malformed WAV bytes
 * through files, and the last one mixes on a second thread while buffers come and go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "common/wav.h"
#include "support/virtual_fixture.h"
#include "support/wav.h"

namespace sd = sound_device;

namespace {

// Buffers are made at 22050 Hz unless a test asks otherwise. That is the device rate, so one
// source frame gives one output frame and expected values can be read straight from the samples.
class MixerTest : public VirtualTest {
protected:
    // A buffer holding the given samples (interleaved when stereo).
    sd::SoundBuffer Make(const std::vector<int16_t>& samples, uint16_t channels = 1, uint32_t rate = 22050) {
        sd::SoundBuffer b = 0;
        sd::Error err;
        // The size is in bytes, two for each 16-bit sample across all channels. This is EXPECT and
        // not ASSERT because a failing ASSERT returns without a value, which a function returning
        // a handle cannot do.
        EXPECT_TRUE(sd::CreateEmpty(b, static_cast<uint32_t>(samples.size() * 2), {channels, rate}, "test", err))
            << err.description;
        sd::Write(b, reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * 2);
        return b;
    }

    // Mixes `frames` frames and returns them interleaved.
    static std::vector<int16_t> Mix(int frames) {
        // Two samples per frame, since the output is always stereo. The filler is neither silence
        // nor a value the tests expect, so a frame that the mixer left unwritten shows up instead
        // of passing as quiet.
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
        sd::Mix(out.data(), frames);
        return out;
    }

    // Takes every second sample starting at ch: 0 gives the left channel, 1 the right.
    static std::vector<int16_t> Channel(const std::vector<int16_t>& mixed, int ch) {
        std::vector<int16_t> v;
        for (size_t i = static_cast<size_t>(ch); i < mixed.size(); i += 2) v.push_back(mixed[i]);
        return v;
    }

    // The loudest absolute sample, so 0 means complete silence. Widening to int first lets -32768
    // become 32768, which int16_t cannot hold.
    static int Peak(const std::vector<int16_t>& v) {
        int p = 0;
        for (int16_t s : v) p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    }
};

// The buffer lasts exactly 100 output frames. After 99 it must still report playing, and mixing
// the 100th must both deliver that frame and clear the status, with no further mix needed to
// notice the end.
TEST_F(MixerTest, StatusFollowsPlayLoopStopAndReadsZeroTheMomentTheEndIsPassed) {
    sd::SoundBuffer b = Make(std::vector<int16_t>(100, 1000));
    EXPECT_EQ(sd::GetStatus(b), 0);
    sd::Play(b, true);
    EXPECT_EQ(sd::GetStatus(b), sd::kStatusPlaying | sd::kStatusLooping);
    sd::Stop(b);
    EXPECT_EQ(sd::GetStatus(b), 0);
    sd::Stop(b);  // harmless on a stopped buffer
    EXPECT_EQ(sd::GetStatus(b), 0);

    sd::SetPosition(b, 0);
    sd::Play(b, false);
    EXPECT_EQ(sd::GetStatus(b), 1);
    Mix(99);
    EXPECT_EQ(sd::GetStatus(b), 1);
    const auto last = Mix(1);
    EXPECT_EQ(last[0], 1000);  // the last frame was still heard
    EXPECT_EQ(sd::GetStatus(b), 0);
    // Were the buffer still running or wrapping round, some of its constant 1000 would be heard
    // here.
    EXPECT_EQ(Peak(Mix(50)), 0);

    // A finished sound plays again from its start.
    sd::Play(b, false);
    EXPECT_EQ(sd::GetStatus(b), 1);
    EXPECT_EQ(Peak(Mix(10)), 1000);
}

// The ramp gives each of the 64 frames its own value, so a frame skipped or repeated at the wrap
// shifts all later comparisons. 64 * 5 + 7 frames cover five whole passes and the start of a
// sixth. Frame 0 must already be at full level: a start from the beginning is not faded in.
TEST_F(MixerTest, LoopingRepeatsTheSoundSampleForSample) {
    std::vector<int16_t> ramp(64);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(100 * (i + 1));
    sd::SoundBuffer b = Make(ramp);
    sd::Play(b, true);
    const auto left = Channel(Mix(64 * 5 + 7), 0);
    for (size_t i = 0; i < left.size(); ++i) ASSERT_EQ(left[i], ramp[i % 64]) << "frame " << i;
    EXPECT_EQ(sd::GetStatus(b), 5);
}

// The samples rise by 10 per frame, so an output value at full level tells which frame was read.
// Index 150 + kRampFrames must stay inside the 400 samples, which limits kRampFrames to 249.
TEST_F(MixerTest, StopKeepsThePositionAndSetPositionRestarts) {
    std::vector<int16_t> ramp(400);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 10);
    sd::SoundBuffer b = Make(ramp);
    sd::Play(b, false);
    Mix(40);
    sd::Stop(b);
    EXPECT_EQ(sd::GetStatus(b), 0);
    // The fade-out is heard after Stop has already cleared the status. It must not move the resume
    // position, which the check on the resumed sound below relies on.
    const auto fading = Channel(Mix(sd::kRampFrames), 0);
    EXPECT_GT(fading.front(), fading.back()) << "what was sounding fades out";
    EXPECT_EQ(Peak(Mix(30)), 0);
    sd::Play(b, false);  // resumes where it stopped, fading in
    const auto resumed = Channel(Mix(sd::kRampFrames + 1), 0);
    // Frame 40 holds 400, so the 0 here comes from the gain starting at zero and not from the
    // sample itself.
    EXPECT_EQ(resumed.front(), 0);
    // Resuming reads on from frame 40, so the output at index kRampFrames is source frame 40 +
    // kRampFrames, now at full gain.
    EXPECT_EQ(resumed.back(), ramp[40 + sd::kRampFrames]);
    sd::SetPosition(b, 0);  // while playing: replays from the start, at once at full level
    // The sound from the old position may still be fading out underneath, so the exact comparison
    // waits until the ramp is over.
    Mix(sd::kRampFrames);
    EXPECT_EQ(Mix(1)[0], ramp[sd::kRampFrames]);
    EXPECT_EQ(sd::GetStatus(b), 1);
    sd::SetPosition(b, 2 * 150);  // byte offset of frame 150
    Mix(sd::kRampFrames);
    EXPECT_EQ(Mix(1)[0], ramp[150 + sd::kRampFrames]);
}

// The gain is 10^(volume / 2000): -600 gives 10^-0.3 = 0.50119, so 20000 becomes about 10024.
// Values are clamped to the range -10000 to 0, and reading back gives the clamped value: -20000
// returns -10000, and 500 returns 0.
TEST_F(MixerTest, VolumeReadsBackExactlyAndScalesByHundredthsOfADecibel) {
    sd::SoundBuffer b = Make(std::vector<int16_t>(1000, 20000));
    struct Case {
        int32_t set, get;
        double gain;
    };
    const Case cases[] = {
        {0, 0, 1.0},          {-1, -1, 0.998849},    {-600, -600, 0.50119}, {-2000, -2000, 0.1},
        {-1234, -1234, 0.241546}, {-10000, -10000, 0.0}, {-20000, -10000, 0.0},  {500, 0, 1.0},
    };
    // Looping keeps the sound alive through all the cases, which share this one buffer.
    sd::Play(b, true);
    for (const Case& c : cases) {
        sd::SetVolume(b, c.set);
        EXPECT_EQ(sd::GetVolume(b), c.get) << c.set;
        // Lets the gain travel from the previous case's level to the new one, or out[0] would hold
        // a value in between.
        Mix(sd::kRampFrames);
        const auto out = Mix(4);
        EXPECT_NEAR(out[0], 20000 * c.gain, 1.0) << c.set;
        // These are the left and right samples of the same frame, equal because no pan is set.
        EXPECT_EQ(out[0], out[1]) << c.set;
    }
}

// Pan uses the same scale as volume. A negative pan lowers the right channel and a positive one
// the left, while the other stays at full level: -600 leaves the left at 30000 and brings the
// right to about 15036.
TEST_F(MixerTest, PanAttenuatesOnlyTheOppositeChannel) {
    sd::SoundBuffer b = Make(std::vector<int16_t>(2000, 30000));
    sd::Play(b, true);
    struct Case {
        int32_t pan;
        double left, right;
    };
    const Case cases[] = {
        {-10000, 30000, 0},  // full left: right silent
        {10000, 0, 30000},   // full right: left silent
        {0, 30000, 30000},
        {-600, 30000, 30000 * 0.50119},
        {2000, 30000 * 0.1, 30000},
    };
    for (const Case& c : cases) {
        sd::SetPan(b, c.pan);
        EXPECT_EQ(sd::GetPan(b), c.pan);
        Mix(sd::kRampFrames);
        const auto out = Mix(200);
        const auto l = Channel(out, 0), r = Channel(out, 1);
        EXPECT_NEAR(Peak(l), c.left, 1.0) << c.pan;
        EXPECT_NEAR(Peak(r), c.right, 1.0) << c.pan;
        // Lowest equal to highest means that all 200 frames have one level, so the ramp really
        // ended within kRampFrames.
        EXPECT_EQ(*std::min_element(l.begin(), l.end()), Peak(l)) << "steady level, pan " << c.pan;
    }
    // Volume and pan combine.
    sd::SetPan(b, -10000);
    // The volume applies to both channels on top of the pan: the left drops to about 15036, while
    // the right stays silent.
    sd::SetVolume(b, -600);
    Mix(sd::kRampFrames);
    const auto out = Mix(10);
    EXPECT_NEAR(out[0], 30000 * 0.50119, 1.0);
    EXPECT_EQ(out[1], 0);
}

TEST_F(MixerTest, ReleaseFadesTheSoundOutAtOnceAndItsHandleGoesDead) {
    sd::SoundBuffer b = Make(std::vector<int16_t>(500, 8000));
    sd::SoundBuffer keep = Make(std::vector<int16_t>(500, 100));
    sd::Play(b, true);
    EXPECT_EQ(Mix(10)[0], 8000);
    // Release sets the caller's variable to 0, so a copy is needed to test what the old handle
    // does afterwards.
    const sd::SoundBuffer stale = b;
    sd::Release(b);
    EXPECT_EQ(b, 0);
    const auto fading = Channel(Mix(sd::kRampFrames), 0);
    // 8000 / 40 is 200, so the last frame of the ramp must be below 2.5% of the original level.
    EXPECT_LT(fading.back(), 8000 / 40) << "faded out within the ramp";
    // 600 frames are more than one pass of the 500-frame loop, so a buffer still looping would be
    // heard.
    EXPECT_EQ(Peak(Mix(600)), 0);
    // Counts buffers that exist, not ones that sound: keep was never played.
    EXPECT_EQ(sd::ActiveBuffers(), 1);
    EXPECT_EQ(sd::GetStatus(stale), 0);

    // The slot is reused, but the stale handle does not reach the new sound.
    sd::SoundBuffer fresh = Make(std::vector<int16_t>(500, 3000));
    EXPECT_NE(fresh, stale);
    // Both calls through the dead handle must be ignored. If they reached the reused slot, fresh
    // would report playing and a volume of -10000 below.
    sd::Play(stale, true);
    sd::SetVolume(stale, -10000);
    EXPECT_EQ(sd::GetStatus(fresh), 0);
    EXPECT_EQ(sd::GetVolume(fresh), 0);
    sd::SoundBuffer zero = 0;
    sd::Release(zero);  // harmless
    sd::Release(keep);
    // The one left is fresh.
    EXPECT_EQ(sd::ActiveBuffers(), 1);

    // Nor does a handle from before ReleaseAll.
    sd::ReleaseAll();
    sd::SoundBuffer after = Make(std::vector<int16_t>(500, 3000));
    EXPECT_NE(after, fresh);
    sd::Play(fresh, false);
    EXPECT_EQ(sd::GetStatus(after), 0);
}

TEST_F(MixerTest, SeveralSoundsSumWithClipping) {
    sd::SoundBuffer a = Make(std::vector<int16_t>(100, 1000));
    sd::SoundBuffer b = Make(std::vector<int16_t>(100, -300));
    sd::Play(a, false);
    sd::Play(b, false);
    // Full level from the first frame: 1000 - 300 = 700.
    EXPECT_EQ(Mix(1)[0], 700);

    sd::SoundBuffer c = Make(std::vector<int16_t>(100, 30000));
    sd::SoundBuffer d = Make(std::vector<int16_t>(100, 30000));
    sd::SoundBuffer e = Make(std::vector<int16_t>(100, -30000));
    sd::SoundBuffer f = Make(std::vector<int16_t>(100, -30000));
    sd::Stop(a);
    sd::Stop(b);
    // Mixes out the tails of the stopped sounds so that only the new pair is measured.
    Mix(sd::kRampFrames);
    sd::Play(c, false);
    sd::Play(d, false);
    // The sum of 60000 must saturate at the int16_t limit. Wrapping round would turn it into
    // -5536.
    EXPECT_EQ(Mix(1)[0], 32767);
    sd::Stop(c);
    sd::Stop(d);
    // Needed for the check below: the tails of c and d, starting near +60000, would cancel the
    // -60000 of e and f.
    Mix(sd::kRampFrames);
    sd::Play(e, false);
    sd::Play(f, false);
    EXPECT_EQ(Mix(1)[0], -32768);
}

// A buffer is stepped through at its own rate divided by the device rate. At 11025 Hz that is half
// a source frame per output frame, so 5512 samples last 11024 frames; at 44100 Hz it is two, so
// 1000 frames last 500.
TEST_F(MixerTest, SlowerBuffersAreResampledAndKeepTheirDuration) {
    // Half a second at 11025 Hz lasts 11025 frames at the device rate.
    std::vector<int16_t> tone(5512);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(i % 2 ? 4000 : -4000);
    sd::SoundBuffer b = Make(tone, 1, 11025);
    sd::Play(b, false);
    const auto first = Mix(4);
    // Linear interpolation halfway between -4000 and 4000 is 0.
    EXPECT_EQ(first[0], -4000);
    // Even indices are the left channel, so these are output frames 0, 1 and 2, read at source
    // positions 0, 0.5 and 1.
    EXPECT_EQ(first[2], 0);
    EXPECT_EQ(first[4], 4000);
    // With the 4 frames above this makes 11023 of 11024, so exactly one frame is left.
    Mix(5512 * 2 - 5);
    EXPECT_EQ(sd::GetStatus(b), 1);
    Mix(1);
    EXPECT_EQ(sd::GetStatus(b), 0);

    // A 44100 Hz stereo buffer: twice as fast, channels kept apart.
    std::vector<int16_t> st;
    // Left counts up and right counts down, so a swapped or blended channel changes the sign or
    // the size of a value.
    for (int i = 0; i < 1000; ++i) {
        st.push_back(static_cast<int16_t>(i));
        st.push_back(static_cast<int16_t>(-i));
    }
    sd::SoundBuffer s = Make(st, 2, 44100);
    sd::Play(s, false);
    const auto out = Mix(3);
    EXPECT_EQ(out[0], 0);
    // Output frame 1 is source frame 2, that is left 2 and right -2; output frame 2 is source
    // frame 4, hence the -4 on its right.
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(out[3], -2);
    EXPECT_EQ(out[5], -4);
    // 3 + 496 = 499 of the 500 output frames.
    Mix(496);
    EXPECT_EQ(sd::GetStatus(s), 1);
    Mix(1);
    EXPECT_EQ(sd::GetStatus(s), 0);
}

// A step in the output larger than any in the sound itself is a click. Each way of
// silencing, moving or turning a sound is tried where it hurts most: at the sine's peak.
TEST_F(MixerTest, NothingTheGameDoesToASoundStepsTheOutputMoreThanTheSoundItself) {
    std::vector<int16_t> sine(22050);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<int16_t>(std::lround(20000 * std::sin(2 * std::numbers::pi * 440.0 * i / 22050)));
    int own = 0;
    // The steepest step of the sine itself, about 20000 * 2 * pi * 440 / 22050, or roughly 2500.
    // It is the limit that each case is held to.
    for (size_t i = 1; i < sine.size(); ++i) own = std::max(own, std::abs(sine[i] - sine[i - 1]));
    // Finds the first sample near a crest from frame 1000 on. The search ends within about a
    // period: samples lie 0.125 radians apart, while the sine stays above 19900 for about 0.2
    // radians around each crest.
    size_t atPeak = 1000;
    while (sine[atPeak] < 19900) ++atPeak;

    struct Case {
        const char* what;
        void (*act)(sd::SoundBuffer& b);
    };
    // Each action runs while the output is near +20000. Frame 3044 is 60.74 cycles into the sine,
    // close to a trough, so an unsmoothed jump there would step by nearly 40000.
    const Case cases[] = {
        {"stop", [](sd::SoundBuffer& b) { sd::Stop(b); }},
        {"release (a sound cut by the next)", [](sd::SoundBuffer& b) { sd::Release(b); }},
        {"mute", [](sd::SoundBuffer& b) { sd::SetVolume(b, sd::kVolumeSilent); }},
        {"volume jump", [](sd::SoundBuffer& b) { sd::SetVolume(b, -2000); }},
        {"pan jump", [](sd::SoundBuffer& b) { sd::SetPan(b, -10000); }},
        {"jump to the trough", [](sd::SoundBuffer& b) { sd::SetPosition(b, 2 * 3044); }},
        {"resume after a stop", [](sd::SoundBuffer& b) {
             // No frame is mixed between the two calls, so the fade-out of the stop and the
             // fade-in of the resume have to overlap without a step.
             sd::Stop(b);
             sd::Play(b, false);
         }},
    };
    for (const Case& c : cases) {
        sd::ReleaseAll();
        sd::SoundBuffer b = Make(sine);
        sd::Play(b, false);
        std::vector<int16_t> out = Mix(static_cast<int>(atPeak));
        c.act(b);
        const auto after = Mix(300);
        // Joining the two parts puts the step at the moment of the action into the comparison as
        // well.
        out.insert(out.end(), after.begin(), after.end());
        // Both channels are checked because the pan case changes only the right one.
        for (int ch = 0; ch < 2; ++ch) {
            const auto v = Channel(out, ch);
            int worst = 0;
            for (size_t i = 1; i < v.size(); ++i) worst = std::max(worst, std::abs(v[i] - v[i - 1]));
            EXPECT_LE(worst, own + 1) << c.what << ", channel " << ch;  // +1: rounding
        }
    }
    // Without the ramps a stop at the peak would step by the whole 20000.
    EXPECT_LT(own, 3000);
}

TEST_F(MixerTest, CreateEmptyRoundsToWholeFramesAndWriteFillsAtMostTheBuffer) {
    sd::SoundBuffer b = 0;
    sd::Error err;
    ASSERT_TRUE(sd::CreateEmpty(b, 7, {2, 44100}, "numbers/1.wav", err));
    // A stereo frame takes 4 bytes, so a request for 7 holds one whole frame.
    EXPECT_EQ(sd::SizeBytes(b), 4u);
    EXPECT_EQ(sd::Format(b).channels, 2);
    EXPECT_EQ(sd::Format(b).sampleRate, 44100u);
    EXPECT_EQ(sd::Name(b), "numbers/1.wav");
    const int16_t data[4] = {111, 222, 333, 444};
    // Only the first 4 of these 8 bytes fit, so the loop consists of the single frame 111, 222.
    sd::Write(b, reinterpret_cast<const uint8_t*>(data), sizeof data);  // more than it holds
    sd::Play(b, true);
    const auto out = Mix(2);
    EXPECT_EQ(out[0], 111);
    EXPECT_EQ(out[1], 222);

    sd::SoundBuffer bad = 0;
    // Three channels and a rate of zero are both refused with an error, and the handle stays 0.
    EXPECT_FALSE(sd::CreateEmpty(bad, 100, {3, 22050}, "x", err));
    EXPECT_NE(err.number, 0);
    EXPECT_FALSE(sd::CreateEmpty(bad, 100, {1, 0}, "x", err));
    EXPECT_EQ(bad, 0);
}

TEST_F(MixerTest, EveryCallIsTracedWithTheSoundsName) {
    const auto path = WriteFile("sounds/bell.wav", testwav::Pcm16(1, 22050, std::vector<int16_t>(50, 5)));
    sd::SoundBuffer b = 0;
    sd::Error err;
    ASSERT_TRUE(sd::CreateFromFile(b, path.string(), err)) << err.description;
    // Moves the virtual clock to 3 between the load and the first play, so the trace times can
    // tell the two apart.
    Pump(3);
    sd::Play(b, false);
    sd::Play(b, true);
    sd::SetVolume(b, -300);
    sd::SetPan(b, 2500);
    sd::SetPosition(b, 0);
    sd::Stop(b);
    const uint8_t bytes[4] = {};
    sd::Write(b, bytes, 4);
    // Kept because Release clears b, while the trace entries must still carry the original handle.
    const sd::SoundBuffer handle = b;
    sd::Release(b);
    const auto& t = vplat::SoundTrace();
    // In call order. Play is recorded under two names, "play" for once and "loop" for repeating.
    const char* ops[] = {"create", "play", "loop", "volume", "pan", "position", "stop", "write", "release"};
    // Must be ASSERT: with a longer trace the loop below would read past the end of ops.
    ASSERT_EQ(t.size(), std::size(ops));
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].op, ops[i]);
        EXPECT_EQ(t[i].buffer, handle);
        EXPECT_EQ(t[i].name, path.string());
    }
    EXPECT_EQ(t[0].time, 0u);
    EXPECT_EQ(t[1].time, 3u);
    EXPECT_EQ(t[3].value, -300);
    EXPECT_EQ(t[4].value, 2500);
}

// The reader has to find chunks by name in any order, skip unknown ones, honour the pad byte after
// an odd length and cope with its absence at the end of the file. Four samples make 8 bytes in
// each case; the case with a ninth byte drops it, since a stereo frame needs 4.
TEST_F(MixerTest, WavFilesLoadWithTheirOwnFormatAndAnyChunkLayout) {
    using namespace testwav;
    const std::vector<int16_t> s = {10, -20, 30, -40};
    struct Case {
        const char* what;
        std::string bytes;
        uint16_t channels;
        uint32_t rate;
        uint32_t size;
    };
    const Case cases[] = {
        {"plain mono", Pcm16(1, 22050, s), 1, 22050, 8},
        {"stereo at 44100", Pcm16(2, 44100, s), 2, 44100, 8},
        {"odd chunk padded, data before a trailing chunk",
         Riff(Chunk("LIST", "abc") + Chunk("fmt ", Fmt(1, 1, 8000, 16)) + Chunk("data", Samples(s)) +
              Chunk("cue ", "12345")),
         1, 8000, 8},
        {"data before fmt", Riff(Chunk("data", Samples(s)) + Chunk("fmt ", Fmt(1, 1, 22050, 16))), 1, 22050, 8},
        {"extended fmt chunk", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16) + std::string(2, '\0')) +
                                    Chunk("data", Samples(s))),
         1, 22050, 8},
        {"odd data length drops the partial frame", Riff(Chunk("fmt ", Fmt(1, 2, 22050, 16)) +
                                                         Chunk("data", Samples(s) + "x")),
         2, 22050, 8},
        {"last odd chunk without its pad byte",
         Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16)) + Chunk("data", Samples(s)) + std::string("LIST\x03\0\0\0abc", 11)),
         1, 22050, 8},
    };
    for (const Case& c : cases) {
        const auto path = WriteFile("t.wav", c.bytes);
        sd::SoundBuffer b = 0;
        sd::Error err;
        ASSERT_TRUE(sd::CreateFromFile(b, path.string(), err)) << c.what << ": " << err.description;
        EXPECT_EQ(sd::Format(b).channels, c.channels) << c.what;
        EXPECT_EQ(sd::Format(b).sampleRate, c.rate) << c.what;
        EXPECT_EQ(sd::SizeBytes(b), c.size) << c.what;
        sd::Release(b);
    }
    // The samples arrive intact.
    const auto path = WriteFile("u.wav", Pcm16(1, 22050, s));
    sd::SoundBuffer b = 0;
    sd::Error err;
    ASSERT_TRUE(sd::CreateFromFile(b, path.string(), err));
    sd::Play(b, false);
    // Reads the right channel, which shows that a mono file feeds both sides. At the device rate
    // the samples come through without interpolation.
    EXPECT_EQ(Channel(Mix(4), 1), s);
}

// The game and the archive builder read recordings alike: every shape the builder packs
// plays with the same samples.
TEST_F(MixerTest, TheGameLoadsEveryShapeTheBuilderAccepts) {
    using namespace testwav;
    // Six samples are 12 bytes, three stereo frames or six mono ones. The partial-frame case adds
    // 2 bytes, half a stereo frame, which both readers must drop.
    const std::vector<int16_t> samples = {1, -2, 3, -4, 5, -6};
    const std::string data = Samples(samples);
    struct Case {
        const char* what;
        std::string wav;
        uint16_t channels;
        size_t bytes;
    };
    // The last case declares 4000 bytes for a trailing chunk that holds 4. That is accepted
    // because format and data are already complete; a data chunk cut short is refused in the next
    // test.
    const Case cases[] = {
        {"plain", Pcm16(2, 22050, samples), 2, 12},
        {"extensible stereo", Riff(Chunk("fmt ", ExtensibleFmt(2, 22050)) + Chunk("data", data)), 2, 12},
        {"extensible mono", Riff(Chunk("fmt ", ExtensibleFmt(1, 44100)) + Chunk("data", data)), 1, 12},
        {"data before fmt", Riff(Chunk("data", data) + Chunk("fmt ", Fmt(1, 2, 22050, 16))), 2, 12},
        {"partial frame", Riff(Chunk("fmt ", Fmt(1, 2, 22050, 16)) + Chunk("data", data + "\x7f\x7f")), 2, 12},
        {"trailing chunk cut short",
         Riff(Chunk("fmt ", Fmt(1, 2, 22050, 16)) + Chunk("data", data) + Chunk("LIST", "INFO", 4000)), 2, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = WriteFile("shape.wav", c.wav);
        sd::SoundBuffer b = 0;
        sd::Error err;
        ASSERT_TRUE(sd::CreateFromFile(b, path.string(), err)) << err.description;
        EXPECT_EQ(sd::Format(b).channels, c.channels);
        EXPECT_EQ(sd::SizeBytes(b), c.bytes);
        wav::Pcm16 packed;
        std::string why;
        // The same bytes go through the builder's parser, and both readers must agree on channels,
        // rate and length.
        ASSERT_TRUE(wav::Parse(reinterpret_cast<const uint8_t*>(c.wav.data()), c.wav.size(), packed, why)) << why;
        EXPECT_EQ(packed.channels, sd::Format(b).channels);
        EXPECT_EQ(packed.sampleRate, sd::Format(b).sampleRate);
        EXPECT_EQ(packed.bytes, c.bytes);
        sd::Release(b);
    }
}

// Each refusal must clear the handle and fill in both the error number and the text. Sizes are
// checked against the bytes really present, including ones like 0xFFFFFFFF that would overflow a
// 32-bit offset when added to it.
TEST_F(MixerTest, BadWavFilesAreRefusedWithAnErrorTheCallerCanShow) {
    using namespace testwav;
    const std::string data = Samples({1, 2, 3, 4});
    const std::string good = Pcm16(1, 22050, {1, 2, 3, 4});
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"8-bit", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 8)) + Chunk("data", "abcd"))},
        {"24-bit", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 24)) + Chunk("data", "abcdef"))},
        {"float", Riff(Chunk("fmt ", Fmt(3, 1, 22050, 32)) + Chunk("data", data))},
        {"ADPCM", Riff(Chunk("fmt ", Fmt(2, 1, 22050, 16)) + Chunk("data", data))},
        {"three channels", Riff(Chunk("fmt ", Fmt(1, 3, 22050, 16)) + Chunk("data", data + data))},
        {"rate zero", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + Chunk("data", data))},
        {"no data chunk", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16)))},
        {"no fmt chunk", Riff(Chunk("data", data))},
        {"fmt chunk too short", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16).substr(0, 12)) + Chunk("data", data))},
        {"data cut short", good.substr(0, good.size() - 3)},
        {"data size beyond the file", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16)) + Chunk("data", data, 0x7FFFFFF0))},
        {"fmt size beyond the file", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16), 0xFFFFFFFF))},
        {"header only", good.substr(0, 12)},
        {"cut inside the header", good.substr(0, 7)},
        {"empty", ""},
        {"garbage", "This is not a sound at all, just some text that goes on."},
        {"RIFF but not WAVE", std::string("RIFF\x10\0\0\0AVI LIST\x04\0\0\0abcd", 24)},
    };
    // One live buffer as a baseline: the final count of 1 shows that failed loads neither leave a
    // buffer behind nor release someone else's.
    sd::SoundBuffer keep = 0;
    sd::Error err;
    ASSERT_TRUE(sd::CreateEmpty(keep, 4, {}, "keep", err));
    for (const Case& c : cases) {
        const auto path = WriteFile("bad.wav", c.bytes);
        sd::SoundBuffer b = 12345;  // overwritten even on failure
        sd::Error e;
        EXPECT_FALSE(sd::CreateFromFile(b, path.string(), e)) << c.what;
        EXPECT_EQ(b, 0) << c.what;
        EXPECT_NE(e.number, 0) << c.what;
        EXPECT_FALSE(e.description.empty()) << c.what;
    }
    sd::SoundBuffer b = 0;
    sd::Error e;
    EXPECT_FALSE(sd::CreateFromFile(b, (Folder() / "no such.wav").string(), e));
    // The message has to name the file that could not be loaded.
    EXPECT_NE(e.description.find("no such.wav"), std::string::npos) << e.description;
    EXPECT_FALSE(sd::CreateFromFile(b, Folder().string(), e)) << "a folder is no sound";
    EXPECT_NE(e.number, 0);
    EXPECT_EQ(sd::ActiveBuffers(), 1);
    EXPECT_EQ(vplat::SoundTrace().size(), 1u) << "failed loads are not traced as creations";
}

TEST_F(MixerTest, TheAudioThreadMixesSafelyWhileTheGameChangesBuffers) {
    // Under the sanitizers this catches a mixer that reads a buffer while it is freed.
    std::atomic<bool> done{false}, released{false};
    std::atomic<int> callbacks{0}, peakAfterRelease{0};
    std::thread audio([&] {
        int16_t out[256 * 2];
        int mixesAfter = 0;
        // The flag is read before the mix, so a mix counts as "after" only if it began once
        // everything was released. From the second such mix on the output must be silent, so a
        // fade-out has to fit into 256 frames.
        while (!done) {
            // The first mix after the last release may still hold its fade-out.
            const bool after = released.load() && ++mixesAfter > 1;
            sd::Mix(out, 256);
            if (after)
                for (int16_t v : out) peakAfterRelease = std::max<int>(peakAfterRelease, std::abs(v));
            ++callbacks;
        }
    });
    for (int round = 0; round < 300; ++round) {
        // Varies length, channels and rate. Odd rounds are stereo with an odd number of samples:
        // round 1 offers 4002 bytes, of which the buffer holds 4000.
        sd::SoundBuffer b = Make(std::vector<int16_t>(static_cast<size_t>(2000 + round), 500),
                                 static_cast<uint16_t>(1 + round % 2), round % 3 ? 22050 : 11025);
        sd::Play(b, round % 2 == 0);
        sd::SetVolume(b, -round);
        sd::SetPan(b, round * 10);
        sd::SetPosition(b, 0);
        // Released right after starting, so it can happen while the other thread is mixing this
        // very buffer.
        sd::Release(b);
    }
    released = true;
    const int seen = callbacks;
    // Waits up to about 5 seconds for three more mixes. The first may have begun before the flag
    // was set, the second may hold the fade-out, and the third is the one whose silence is
    // checked.
    for (int wait = 0; wait < 5000 && callbacks < seen + 3; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    done = true;
    // Every check above is an EXPECT, so this line is reached even after a failure. Leaving with
    // the thread still joinable would end the whole program.
    audio.join();
    EXPECT_GE(callbacks, seen + 3) << "the audio thread stalled";
    EXPECT_EQ(peakAfterRelease, 0);
    EXPECT_EQ(sd::ActiveBuffers(), 0);
}

}  // namespace
