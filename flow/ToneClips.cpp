// Additive synthesis of the placeholder sounds, each normalised to a common peak.
#include "flow/ToneClips.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace game {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = ToneClips::kSampleRate;

struct Note {
    float start;     // s into the clip
    float length;    // s
    float midiFrom;  // pitch at the start, as a MIDI note number
    float midiTo;    // pitch at the end; a glide when it differs
    float gain;
    float decay;  // 1/s: how fast the note dies away after its attack
};

double Hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Half a cosine from 0 to 1: no corner where an envelope starts or ends.
double Smooth(double x) {
    return 0.5 - 0.5 * std::cos(kPi * std::clamp(x, 0.0, 1.0));
}

void Render(std::vector<float>& mix, const Note& n) {
    const auto first = static_cast<std::size_t>(std::lround(n.start * kRate));
    const auto count = static_cast<std::size_t>(std::lround(n.length * kRate));
    if (count < 2) return;
    // Every note starts and ends at exactly zero, so notes may butt against each
    // other and against the clip's ends without a step in the wave.
    const double attack = std::min(0.006, n.length * 0.25);  // s
    const double release = std::min(0.025, n.length * 0.3);  // s
    // A glide moves evenly in pitch, so the frequency grows by a constant factor.
    double hz = Hz(n.midiFrom);
    const double glide =
        std::pow(2.0, (n.midiTo - n.midiFrom) / 12.0 / static_cast<double>(count - 1));
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double left = static_cast<double>(count - 1 - i) / kRate;
        const double env = std::exp(-n.decay * t) * Smooth(t / attack) * Smooth(left / release);
        // A touch of second and third harmonic so the tones read on phone speakers.
        const double wave = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
        mix[first + i] += static_cast<float>(n.gain * env * wave);
        phase += 2 * kPi * hz / kRate;
        hz *= glide;
    }
}

std::vector<float> Silence(float length) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(length * kRate)), 0.f);
}

engine::AudioClip ToClip(const char* name, const std::vector<float>& mix, float peak) {
    float loudest = 0.f;
    for (float s : mix) loudest = std::max(loudest, std::fabs(s));
    const float scale = loudest > 0.f ? peak / loudest : 0.f;
    engine::AudioClip clip;
    clip.name = name;
    clip.sampleRate = kRate;
    clip.channels = 1;
    clip.samples.reserve(mix.size());
    for (float s : mix) {
        const float v = std::clamp(s * scale, -1.f, 1.f);
        clip.samples.push_back(static_cast<int16_t>(std::lround(v * 32767.f)));
    }
    return clip;
}

engine::AudioClip Build(const char* name, float length, float peak,
                        std::initializer_list<Note> notes) {
    std::vector<float> mix = Silence(length);
    for (const Note& n : notes) Render(mix, n);
    return ToClip(name, mix, peak);
}

// Four chords of four plucked notes, a quarter second each, over a held bass note.
// The notes fill the clip end to end, so its last sample (zero) meets its first.
engine::AudioClip Music() {
    constexpr float kNote = 0.25f;  // s
    constexpr float kChords[4][4] = {
        {60, 64, 67, 72},  // C
        {59, 62, 67, 71},  // G
        {57, 60, 64, 69},  // A minor
        {57, 60, 65, 69},  // F
    };
    constexpr float kBass[4] = {48, 43, 45, 41};
    std::vector<float> mix = Silence(16 * kNote);
    for (int c = 0; c < 4; ++c) {
        const float bar = c * 4 * kNote;
        Render(mix, {bar, 4 * kNote, kBass[c], kBass[c], 0.35f, 1.2f});
        for (int k = 0; k < 4; ++k) {
            const float m = kChords[c][k];
            Render(mix, {bar + k * kNote, kNote, m, m, 0.5f, 6.f});
        }
    }
    // Quieter than the effects: it plays under everything.
    return ToClip("SoundBG", mix, 0.5f);
}

}  // namespace

ToneClips::ToneClips() {
    auto at = [this](TypeAudio t) -> engine::AudioClip& { return clips_[static_cast<int>(t)]; };
    // Bright rising fifth.
    at(TypeAudio::SoundTrue) =
        Build("SoundTrue", 0.28f, 0.7f,
              {{0.f, 0.12f, 84, 84, 0.5f, 14}, {0.08f, 0.2f, 91, 91, 0.6f, 10}});
    // A soft downward slide, disappointed rather than harsh.
    at(TypeAudio::SoundFalse) = Build("SoundFalse", 0.3f, 0.7f,
                                      {{0.f, 0.3f, 55, 50, 0.7f, 6}, {0.f, 0.3f, 62, 57, 0.3f, 8}});
    at(TypeAudio::SoundChoice) = Build("SoundChoice", 0.1f, 0.6f, {{0.f, 0.1f, 81, 86, 0.6f, 20}});
    // Four-note arpeggio up a G major chord.
    at(TypeAudio::SoundFind) = Build("SoundFind", 0.42f, 0.7f,
                                     {{0.f, 0.12f, 79, 79, 0.5f, 10},
                                      {0.08f, 0.12f, 83, 83, 0.5f, 10},
                                      {0.16f, 0.12f, 86, 86, 0.5f, 10},
                                      {0.24f, 0.18f, 91, 91, 0.6f, 8}});
    // Two voices sweeping up two octaves while the tiles are dealt anew.
    at(TypeAudio::SoundRenew) = Build(
        "SoundRenew", 0.5f, 0.7f, {{0.f, 0.5f, 67, 91, 0.5f, 3}, {0.f, 0.5f, 74, 98, 0.25f, 3}});
    at(TypeAudio::SoundClick) = Build("SoundClick", 0.1f, 0.5f, {{0.f, 0.1f, 93, 93, 0.6f, 45}});
    // Arpeggio into a ringing major chord.
    at(TypeAudio::SoundWin) = Build("SoundWin", 1.f, 0.7f,
                                    {{0.f, 0.15f, 72, 72, 0.5f, 6},
                                     {0.12f, 0.15f, 76, 76, 0.5f, 6},
                                     {0.24f, 0.15f, 79, 79, 0.5f, 6},
                                     {0.36f, 0.64f, 84, 84, 0.5f, 3},
                                     {0.36f, 0.64f, 88, 88, 0.35f, 3},
                                     {0.36f, 0.64f, 91, 91, 0.3f, 3}});
    // Three falling notes of a minor chord, the last one sagging.
    at(TypeAudio::SoundLose) = Build("SoundLose", 0.6f, 0.7f,
                                     {{0.f, 0.2f, 67, 67, 0.5f, 5},
                                      {0.18f, 0.2f, 63, 63, 0.5f, 5},
                                      {0.36f, 0.24f, 60, 59.5f, 0.5f, 4}});
    at(TypeAudio::SoundBG) = Music();
    at(TypeAudio::SoundStar) = Build(
        "SoundStar", 0.3f, 0.7f, {{0.f, 0.3f, 88, 88, 0.5f, 10}, {0.f, 0.3f, 95, 95, 0.3f, 12}});
}

const engine::AudioClip& ToneClips::Get(TypeAudio type) const {
    return clips_[static_cast<int>(type)];
}

std::vector<InputAudio> ToneClips::List() const {
    std::vector<InputAudio> list;
    list.reserve(kTypeAudioCount);
    for (int i = 0; i < kTypeAudioCount; ++i)
        list.push_back({static_cast<TypeAudio>(i), &clips_[i]});
    return list;
}

}  // namespace game
