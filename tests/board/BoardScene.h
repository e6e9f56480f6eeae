// Test fixture for the board rules: a small real scene with the board root, the
// builder and its tiles, the board rules, timer, line, burst pool, win and lose
// screens and the audio player, all wired, and helpers to lay out boards by picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "engine/services/Random.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/tasks/Time.h"
#include "flow/LostScript.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/Settings.h"
#include "flow/WinScript.h"
#include "level/CuberCreater.h"
#include "level/MatControl.h"
#include "platform/headless/HeadlessDriver.h"
#include "presentation/BoomControl.h"
#include "presentation/Boxlet.h"
#include "presentation/LineControl.h"
#include "presentation/OrangeMest.h"
#include "tests/GameWorld.h"

namespace game::test {

// Everything that must outlive the scene: audio device, prefs store, picture sets.
struct BoardWorld {
    GameWorld globals;
    engine::RecordingAudio& audio = globals.audio;
    engine::MemoryPrefs& prefs = globals.prefs;
    std::vector<engine::AudioClip> clips;

    BoardWorld() {
        engine::Resources::Provide("Images1", Pictures("first"));
        engine::Resources::Provide("Images2", Pictures("second"));
        MatControl::SetListMat();
        for (const char* name : {"true", "false", "choice", "find", "renew"}) {
            engine::AudioClip c;
            c.name = name;
            c.samples.assign(441, 0);  // 10 ms
            clips.push_back(c);
        }
    }
    ~BoardWorld() {
        MatControl::Clear();
        engine::Resources::Clear();
    }

    static std::vector<engine::Texture> Pictures(const std::string& prefix) {
        std::vector<engine::Texture> set(CuberCreater::kMaxKinds);
        for (int k = 0; k < CuberCreater::kMaxKinds; ++k) {
            set[k].name = prefix + std::to_string(k);
            set[k].width = set[k].height = 2;
            set[k].rgba.assign(2 * 2 * 4, static_cast<uint8_t>(k));
        }
        return set;
    }
};

// One picture line per grid row, ring included: '.' an empty cell (its tile removed
// and hidden), a letter a live tile of that kind ('a' is kind 0).
using Picture = std::vector<std::string>;

class BoardScene {
  public:
    BoardWorld world;  // first: outlives the scene
    engine::Material burstMaterial{engine::Shader::Find("Unlit/Texture")};
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};

    engine::Node& boardNode = scene.CreateNode("board");
    MainObjControl& root = boardNode.AddComponent<MainObjControl>();
    CuberCreater& builder = boardNode.AddComponent<CuberCreater>();
    engine::Node& rulesNode = scene.CreateNode("rules");
    TypeAction& rules = rulesNode.AddComponent<TypeAction>();
    engine::Node& timerNode = scene.CreateNode("timer");
    bar& timer = timerNode.AddComponent<bar>();
    engine::Node& lineNode = scene.CreateNode("line");
    engine::LineRenderer& lineRenderer = lineNode.AddComponent<engine::LineRenderer>();
    LineControl& line = lineNode.AddComponent<LineControl>();
    engine::Node& boomNode = scene.CreateNode("booms");
    BoomControl& boom = boomNode.AddComponent<BoomControl>();
    // The screen root only registers here; its scene-start preload is the screens' business.
    engine::Node& canvasNode = scene.CreateNode("canvas");
    MainCanvas& canvas = canvasNode.AddComponent<MainCanvas>();
    engine::Node& screensNode = scene.CreateNode("screens");
    WinScript& win = screensNode.AddComponent<WinScript>();
    LostScript& lost = screensNode.AddComponent<LostScript>();
    engine::Node& audioNode = scene.CreateNode("audio");
    MainAudio& sounds = audioNode.AddComponent<MainAudio>();

    explicit BoardScene(int rows = 10, int cols = 14, int level = 1, uint64_t seed = 7) {
        engine::Random::Seed(seed);
        root.cubeCreater = &builder;
        root.typeAction = &rules;
        root.barScript = &timer;
        root.lineCtr = &line;
        root.boomControl = &boom;
        line.line = &lineRenderer;
        lineNode.SetActive(false);
        canvas.winScript = &win;
        canvas.lostScript = &lost;
        canvasNode.SetActive(false);
        rules.cuberCreater = &builder;
        sounds.listInputAudio = {{TypeAudio::SoundTrue, &world.clips[0]},
                                 {TypeAudio::SoundFalse, &world.clips[1]},
                                 {TypeAudio::SoundChoice, &world.clips[2]},
                                 {TypeAudio::SoundFind, &world.clips[3]},
                                 {TypeAudio::SoundRenew, &world.clips[4]}};
        builder.numberRow = rows;
        builder.numberCol = cols;
        builder.boxletPrefabs = TileTemplate();
        boom.boomPrefab = BurstTemplate();
        scene.Awaken();

        builder.CreateBoxlet();
        rules.PreLoad();
        StartLevel(level);
    }

    // The level start as the screens run it: reset, deal, board type, tiles brought
    // onto their cells, input open.
    void StartLevel(int level) {
        Settings::SetLevel(level);
        rules.Reset();
        builder.ResetFromLevel(level);
        rules.SetTypePlay(level);
        for (int r = 1; r < rules.row - 1; ++r) {
            for (int c = 1; c < rules.col - 1; ++c) NodeAt(r, c).SetLocalPosition(rules.POS(r, c));
        }
        MainState::state = MainState::State::Ingame;
        MainState::allowButton = true;
    }

    Boxlet& TileAt(int r, int c) { return *builder.listScipt(r, c); }
    engine::Node& NodeAt(int r, int c) { return *builder.listBoxlet(r, c); }
    Boxlet& TileAt(Vec2 v) { return TileAt(v.R, v.C); }

    // A tap as the tile forwards it: its own node, row and column.
    void Tap(int r, int c) {
        Boxlet& tile = TileAt(r, c);
        rules.SetMapValue(*tile.node(), tile.row, tile.col);
    }
    void Tap(Vec2 v) { Tap(v.R, v.C); }

    // Lays the picture over the dealt board: kinds of the live tiles, removed tiles
    // (die and hidden, as a removal leaves them) at the empty cells.
    void Lay(const Picture& picture) {
        for (int r = 1; r < rules.row - 1; ++r) {
            for (int c = 1; c < rules.col - 1; ++c) {
                const char ch =
                    picture.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c));
                Boxlet& tile = TileAt(r, c);
                if (ch == '.') {
                    tile.SetDie();
                    NodeAt(r, c).SetActive(false);
                    rules.map(r, c) = false;
                } else {
                    tile.index = ch - 'a';
                    rules.map(r, c) = true;
                }
            }
        }
    }

    // The board as a picture of kinds, as the board rules see it.
    Picture Show() const {
        Picture p(static_cast<std::size_t>(rules.row),
                  std::string(static_cast<std::size_t>(rules.col), '.'));
        for (int r = 1; r < rules.row - 1; ++r) {
            for (int c = 1; c < rules.col - 1; ++c) {
                if (rules.map(r, c)) {
                    p[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                        static_cast<char>('a' + builder.listScipt(r, c)->index);
                }
            }
        }
        return p;
    }

    // How often a sound was played since the last ClearSounds.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& p : world.audio.plays()) n += p.clip == clip;
        return n;
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& p : world.audio.plays()) out.push_back(p.clip);
        return out;
    }
    void ClearSounds() { world.audio.ClearPlays(); }

    // Steps until every glide, rise and sink has ended.
    void Settle() { driver.StepSeconds(2.0); }

    std::vector<glm::vec3> LinePoints() const {
        std::vector<glm::vec3> out;
        for (int i = 0; i < lineRenderer.positionCount(); ++i)
            out.push_back(lineRenderer.GetPosition(i));
        return out;
    }

  private:
    static engine::Template TileTemplate() {
        return {[](engine::Node& parent) -> engine::Node& {
            engine::Node& n = parent.AddChild("tile");
            n.AddComponent<Boxlet>();
            n.AddComponent<engine::BoxCollider>();
            n.AddChild("face").AddComponent<engine::MeshRenderer>();
            return n;
        }};
    }

    engine::Template BurstTemplate() {
        return {[this](engine::Node& parent) -> engine::Node& {
            engine::Node& n = parent.AddChild("boom");
            auto& mest = n.AddComponent<OrangeMest>();
            for (int k = 0; k < OrangeMest::kFragments; ++k) {
                engine::Node& piece = n.AddChild("piece");
                auto& render = piece.AddComponent<engine::MeshRenderer>();
                render.material = &burstMaterial;
                mest.listTrans[static_cast<std::size_t>(k)] = &piece;
                mest.listRender[static_cast<std::size_t>(k)] = &render;
            }
            return n;
        }};
    }
};

// A picture of rows x cols empty cells.
inline Picture Empty(int rows, int cols) {
    return Picture(static_cast<std::size_t>(rows),
                   std::string(static_cast<std::size_t>(cols), '.'));
}

}  // namespace game::test
