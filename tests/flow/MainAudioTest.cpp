// The audio player on the recording device: its sources, restarts, switches and master mute.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/scene/Scene.h"
#include "flow/MainAudio.h"
#include "flow/ToneClips.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/GameWorld.h"

namespace {

using game::InputAudio;
using game::MainAudio;
using game::TypeAudio;

// The samples are all zero, since only the length and the name matter here: 0.5 s becomes half of
// sampleRate samples, with a fraction cut off.
engine::AudioClip Clip(const char* name, double seconds) {
    engine::AudioClip c;
    c.name = name;
    c.samples.assign(static_cast<std::size_t>(seconds * c.sampleRate), 0);
    return c;
}

struct MainAudioTest : ::testing::Test {
    game::test::GameWorld world;  // first: outlives the scene
    engine::RecordingAudio& dev = world.audio;
    // Optional so that a test can end the scene early with reset, or swap in a new one with
    // emplace, while the world and its device live on.
    std::optional<engine::Scene> scene;
    engine::AudioClip chime = Clip("chime", 0.5);
    engine::AudioClip buzz = Clip("buzz", 0.5);
    engine::AudioClip tune = Clip("tune", 4.0);
    engine::AudioClip ping = Clip("ping", 0.5);
    // The music sits between effects so that a source found by position, not by its
    // sound, shows up. A fresh device numbers voices in creation order, so the voice
    // of entry i is i.
    std::vector<InputAudio> entries{{TypeAudio::SoundTrue, &chime},
                                    {TypeAudio::SoundFalse, &buzz},
                                    {TypeAudio::SoundBG, &tune},
                                    {TypeAudio::SoundStar, &ping}};
    // Each number serves both as an index into entries and audio.sound and as a voice number,
    // which holds only for the first player built on a device from the full list.
    static constexpr int kTrue = 0, kFalse = 1, kMusic = 2, kStar = 3;

    void SetUp() override { scene.emplace(); }
    void TearDown() override {
        scene.reset();  // the sources give their voices back to this device
    }

    // The list and the mute flag must be in place before Awaken, because that is when the sources
    // are made: the tests find them without a single Step. The returned reference is valid only as
    // long as the current scene.
    MainAudio& Build(std::vector<InputAudio> list, bool mute = false) {
        auto& audio = scene->CreateNode("audio").AddComponent<MainAudio>();
        audio.listInputAudio = std::move(list);
        audio.isMute = mute;
        scene->Awaken();
        return audio;
    }
    // entries is copied into the parameter, so the tests can still compare against it afterwards.
    MainAudio& Build() { return Build(entries); }
    void Step(int frames = 1) { engine::HeadlessDriver(*scene).Step(frames); }
    // Counts the starts recorded since the last ClearPlays; each comparison adds 0 or 1.
    std::size_t PlaysOf(int voice) const {
        std::size_t n = 0;
        for (const auto& p : dev.plays()) n += p.voice == voice;
        return n;
    }
};

TEST_F(MainAudioTest, GivesEachEntryItsOwnSourceOnItsNodeAndRegistersBeforeAnyStart) {
    MainAudio& audio = Build();
    EXPECT_EQ(MainAudio::Main(), &audio);
    ASSERT_EQ(audio.sound.size(), entries.size());
    // A set drops duplicates, so it keeps the full size only if no two entries share a source.
    std::set<engine::AudioSource*> distinct(audio.sound.begin(), audio.sound.end());
    EXPECT_EQ(distinct.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(audio.sound[i], nullptr);
        EXPECT_EQ(audio.sound[i]->node(), audio.node());
        EXPECT_EQ(audio.sound[i]->clip, entries[i].audioClip);
        EXPECT_EQ(audio.audioDict[static_cast<int>(entries[i].type)], audio.sound[i]);
    }
    // The dictionary is indexed by the type's number, and a type without an entry holds null
    // there.
    EXPECT_EQ(audio.audioDict[static_cast<int>(TypeAudio::SoundWin)], nullptr);
    EXPECT_TRUE(dev.plays().empty());  // nothing plays by itself when created

    // Each sound plays on the source of its own entry.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        audio.PlaySound(entries[i].type);
        // Exactly one new record per call, checked before back() is read, so an earlier play
        // cannot pass for this one.
        ASSERT_EQ(dev.plays().size(), i + 1);
        EXPECT_EQ(dev.plays().back().voice, static_cast<int>(i));
        EXPECT_EQ(dev.plays().back().clip, entries[i].audioClip->name);
    }

    // Ending the scene has to clear the static pointer as well, or later callers would reach a
    // destroyed player. The reset in TearDown then finds nothing left to do.
    scene.reset();
    EXPECT_EQ(MainAudio::Main(), nullptr);
}

TEST_F(MainAudioTest, SceneStartLoopsTheMusicAtItsOwnVolumeAndLeavesEffectsAtFull) {
    MainAudio& audio = Build();
    // The music waits for the first frame; building the player alone starts nothing.
    Step();
    ASSERT_EQ(dev.plays().size(), 1u);
    const auto& play = dev.plays().front();
    EXPECT_EQ(play.voice, kMusic);
    EXPECT_EQ(play.clip, "tune");
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.volume, 0.65f);
    Step(60 * 5);  // longer than the 4 s clip
    EXPECT_TRUE(audio.sound[kMusic]->isPlaying());
    // Still one record after 300 frames, so the loop is a property of the play and not a second
    // start.
    EXPECT_EQ(dev.plays().size(), 1u);
    EXPECT_FLOAT_EQ(dev.VolumeOf(kTrue), 1.f);
    EXPECT_FLOAT_EQ(dev.VolumeOf(kStar), 1.f);
}

TEST_F(MainAudioTest, PlayingASoundAgainRestartsItsOwnSourceWhileOthersOverlap) {
    MainAudio& audio = Build();
    Step();
    // Drops the music's start from the record, so the plays below are numbered from 0 and a later
    // count of 0 for the music proves it was not restarted.
    dev.ClearPlays();
    audio.PlaySound(TypeAudio::SoundTrue);
    Step(18);  // 0.3 s into the 0.5 s chime
    audio.PlaySound(TypeAudio::SoundStar);
    audio.PlaySound(TypeAudio::SoundTrue);
    // In order: chime at 0 s, ping at 0.3 s, chime again at 0.3 s.
    ASSERT_EQ(dev.plays().size(), 3u);
    EXPECT_EQ(PlaysOf(kTrue), 2u);
    EXPECT_GT(dev.plays()[2].time, dev.plays()[0].time);
    // The first chime would have ended at 0.5 s; the restarted one and the ping run from 0.3 s to
    // 0.8 s.
    Step(18);  // 0.6 s after the first play: only a restart keeps the chime going
    EXPECT_TRUE(audio.sound[kTrue]->isPlaying());
    EXPECT_TRUE(audio.sound[kStar]->isPlaying());
    EXPECT_TRUE(audio.sound[kMusic]->isPlaying());
    EXPECT_EQ(PlaysOf(kMusic), 0u);
}

TEST_F(MainAudioTest, MuteSoundSetsEveryEffectVolumeAndLeavesTheMusicAlone) {
    MainAudio& audio = Build();
    Step();
    // Puts one effect in use beforehand, so the switch is tried on a source that has been started
    // as well as on idle ones.
    audio.PlaySound(TypeAudio::SoundFalse);
    // The argument says whether effects are audible, so false gives volume 0 despite the method's
    // name. The third case switches off again after on.
    const std::pair<bool, float> cases[] = {{false, 0.f}, {true, 1.f}, {false, 0.f}};
    for (const auto& [audible, volume] : cases) {
        SCOPED_TRACE(audible);
        audio.MuteSound(audible);
        for (int voice : {kTrue, kFalse, kStar}) EXPECT_FLOAT_EQ(dev.VolumeOf(voice), volume);
        EXPECT_FLOAT_EQ(dev.VolumeOf(kMusic), 0.65f);
        // Effects still start while switched off, silently.
        audio.PlaySound(TypeAudio::SoundStar);
        EXPECT_FLOAT_EQ(dev.plays().back().volume, volume);
    }
    EXPECT_TRUE(audio.sound[kMusic]->isPlaying());
}

TEST_F(MainAudioTest, MuteMusicOnlyChangesTheMusicVolumeSoTheLoopPlaysOnAtZero) {
    MainAudio& audio = Build();
    Step();
    // As with MuteSound, false means silent and true brings the sound back.
    audio.MuteMusic(false);
    EXPECT_FLOAT_EQ(dev.VolumeOf(kMusic), 0.f);
    // Five seconds at volume 0 take the 4 s loop past its end, where a play that had lost its loop
    // would stop.
    Step(60 * 5);
    EXPECT_TRUE(audio.sound[kMusic]->isPlaying());
    audio.MuteMusic(true);
    EXPECT_FLOAT_EQ(dev.VolumeOf(kMusic), 0.65f);
    EXPECT_EQ(PlaysOf(kMusic), 1u);  // resumed where the loop is, not restarted
    EXPECT_FLOAT_EQ(dev.VolumeOf(kTrue), 1.f);
    EXPECT_FLOAT_EQ(dev.VolumeOf(kStar), 1.f);
}

TEST_F(MainAudioTest, IsMuteStartsNothingNotEvenTheMusicWhileTheSwitchesStillWork) {
    MainAudio& audio = Build(entries, /*mute=*/true);
    Step();
    for (const InputAudio& e : entries) audio.PlaySound(e.type);
    EXPECT_TRUE(dev.plays().empty());
    EXPECT_FALSE(audio.sound[kMusic]->isPlaying());
    // The switches set the volume of the sources themselves, so they take effect even where
    // nothing has ever played.
    audio.MuteSound(false);
    audio.MuteMusic(false);
    EXPECT_FLOAT_EQ(dev.VolumeOf(kTrue), 0.f);
    EXPECT_FLOAT_EQ(dev.VolumeOf(kMusic), 0.f);
}

TEST_F(MainAudioTest, SoundsWithoutAnEntryAreIgnoredAndStopBGSoundStopsTheMusic) {
    MainAudio& audio = Build();
    Step();
    audio.PlaySound(TypeAudio::SoundWin);
    // A number that matches no entry must be dropped as quietly as a known type without one.
    audio.PlaySound(static_cast<TypeAudio>(42));
    // The one record is the music's start from the first frame.
    EXPECT_EQ(dev.plays().size(), 1u);
    audio.StopBGSound();
    EXPECT_FALSE(audio.sound[kMusic]->isPlaying());
}

TEST_F(MainAudioTest, AListWithoutMusicStartsSilentlyAndIgnoresTheMusicCalls) {
    MainAudio& audio = Build({{TypeAudio::SoundClick, &chime}});
    Step();
    // Neither call has a music source to act on, so each must return without touching one.
    audio.MuteMusic(true);
    audio.StopBGSound();
    EXPECT_TRUE(dev.plays().empty());
    audio.PlaySound(TypeAudio::SoundClick);
    EXPECT_EQ(dev.plays().size(), 1u);
}

TEST_F(MainAudioTest, PlaysTheGeneratedClipsUnderTheirOwnNames) {
    const game::ToneClips clips;
    MainAudio& audio = Build(clips.List());
    Step();
    ASSERT_EQ(dev.plays().size(), 1u);
    EXPECT_EQ(dev.plays().back().clip, clips.Get(TypeAudio::SoundBG).name);
    // Walks all type numbers from 0 up to the count, so a type added without a generated clip
    // fails here.
    for (int i = 0; i < game::kTypeAudioCount; ++i) {
        const auto type = static_cast<TypeAudio>(i);
        audio.PlaySound(type);
        EXPECT_EQ(dev.plays().back().clip, clips.Get(type).name);
    }
}

}  // namespace

// The browser brings the music after the first frame: its clip is there, empty, from the
// start, and is filled in place when the file arrives.
TEST_F(MainAudioTest, MusicStillOnItsWayBeginsInTheFirstFrameItHasSamplesAtTheSwitchesVolume) {
    const struct {
        const char* name;
        bool musicOn;
        float volume;
    } cases[] = {{"music on", true, 0.65f}, {"music off", false, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // emplace destroys the previous scene with its player before making the new one; the
        // records are cleared next so that each case counts from zero.
        scene.emplace();
        dev.ClearPlays();
        engine::AudioClip late;
        late.name = "late";
        MainAudio& audio = Build({{TypeAudio::SoundTrue, &chime}, {TypeAudio::SoundBG, &late}});
        Step(30);
        EXPECT_TRUE(dev.plays().empty());  // nothing to play yet, and not forgotten
        // The switch is set while nothing plays, so the player has to keep it for the start that
        // comes later.
        audio.MuteMusic(c.musicOn);
        // Assigning to the same object keeps its address, which is what the player's entry points
        // to.
        late = Clip("late", 4.0);
        // One frame has to be enough for the player to notice the samples and start.
        Step();
        ASSERT_EQ(dev.plays().size(), 1u);
        EXPECT_EQ(dev.plays().front().clip, "late");
        EXPECT_TRUE(dev.plays().front().loop);
        EXPECT_FLOAT_EQ(dev.plays().front().volume, c.volume);
        Step(30);
        EXPECT_EQ(dev.plays().size(), 1u);  // begun once, then looping
    }
}

TEST_F(MainAudioTest, MusicArrivingAfterTheMasterMuteOrAStopStaysSilent) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "muted");
        scene.emplace();
        dev.ClearPlays();
        engine::AudioClip late;
        late.name = "late";
        // One cause of silence per round: the stopped round is not muted, and the muted round
        // never calls StopBGSound.
        MainAudio& audio = Build({{TypeAudio::SoundBG, &late}}, !stopped);
        // Lets the scene start run on the empty clip first, so the stop has to cancel a start that
        // is already pending.
        Step();
        if (stopped) audio.StopBGSound();
        late = Clip("late", 4.0);
        // Five frames, where the music would otherwise begin in the first one.
        Step(5);
        EXPECT_TRUE(dev.plays().empty());
    }
}
