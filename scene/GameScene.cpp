// The scene's node tree, templates and wiring of the two roots.
#include "scene/GameScene.h"

#include "board/TypeAction.h"
#include "board/bar.h"
#include "flow/LostScript.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "flow/StartGameScript.h"
#include "flow/WinScript.h"
#include "level/CreaterMesh.h"
#include "level/CuberCreater.h"
#include "level/MatControl.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/LineRenderer.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransform.h"
#include "platform/TextMesh.h"
#include "presentation/BoomControl.h"
#include "presentation/Boxlet.h"
#include "presentation/LineControl.h"
#include "presentation/OrangeMest.h"
#include "presentation/TypeRivulo.h"
#include "scene/SceneClips.h"
#include "scene/Tuning.h"

namespace game {
namespace {

engine::Template TileTemplate() {
    return {[](engine::Node& parent) -> engine::Node& {
        engine::Node& n = parent.AddChild("Boxlet");
        Boxlet& b = n.AddComponent<Boxlet>();
        b.speedMove = tuning::kTileSpeedMove;
        b.duration = tuning::kTileDuration;
        b.durationPressDown = tuning::kTilePressDown;
        b.toUp = tuning::kTileUp;
        b.toDown = tuning::kTileDown;
        b.toUpFind = tuning::kTileUpFind;
        b.waiterTimeToMve = tuning::kTileGlideDelay;
        b.targetDownY = tuning::kTileTargetDownY;
        n.AddComponent<engine::BoxCollider>();
        engine::Node& face = n.AddChild("Face");
        face.SetLocalPosition({0.f, 0.f, 0.5f});
        face.AddComponent<engine::MeshRenderer>();
        return n;
    }};
}

engine::Template BurstTemplate() {
    return {[](engine::Node& parent) -> engine::Node& {
        engine::Node& n = parent.AddChild("Burst");
        // Lies in the board plane like a tile's face.
        n.SetLocalEulerAngles({-90.f, 0.f, 0.f});
        OrangeMest& burst = n.AddComponent<OrangeMest>();
        burst.unit = tuning::kBurstUnit;
        burst.duration = tuning::kBurstDuration;
        burst.speedRange = tuning::kBurstSpeedRange;
        burst.JumpHeightMin = tuning::kBurstJumpHeightMin;
        burst.jumpHeightMax = tuning::kBurstJumpHeightMax;
        burst.JumpTimeMin = tuning::kBurstJumpTimeMin;
        burst.JumpTimeMax = tuning::kBurstJumpTimeMax;
        for (int k = 0; k < OrangeMest::kFragments; ++k) {
            engine::Node& fragment = n.AddChild("Fragment" + std::to_string(k));
            const auto i = static_cast<std::size_t>(k);
            burst.listTrans[i] = &fragment;
            burst.listRender[i] = &fragment.AddComponent<engine::MeshRenderer>();
            // Fragment k sits at column k mod 3 and row k div 3, so part k + 1 puts the
            // picture back together.
            fragment.AddComponent<CreaterMesh>().part = k + 1;
        }
        return n;
    }};
}

}  // namespace

void GameScene::Build(engine::Scene& scene) {
    MainState::Restore();

    engine::Node& root = scene.root();
    root.AddComponent<SceneClips>();

    // --- camera
    engine::Node& cameraNode = scene.CreateNode("Main Camera");
    engine::Camera& camera = cameraNode.AddComponent<engine::Camera>();
    camera.orthographicSize = tuning::kCameraSize;
    cameraNode.SetEulerAngles({tuning::kCameraPitch, 0.f, 0.f});
    cameraNode.SetPosition({-tuning::kCameraMoveX, tuning::kCameraHeight,
                            tuning::kCameraMoveZ - tuning::kCameraHeight *
                                                       std::tan(glm::radians(90.f - tuning::kCameraPitch))});

    // --- board root and board-side objects
    engine::Node& boardNode = scene.CreateNode("Board");
    MainObjControl& board = boardNode.AddComponent<MainObjControl>();

    engine::Node& tilesNode = boardNode.AddChild("Boxlets");  // at the origin, unrotated, unit scale
    CuberCreater& builder = tilesNode.AddComponent<CuberCreater>();
    builder.boxletPrefabs = TileTemplate();
    board.cubeCreater = &builder;

    board.typeAction = &boardNode.AddChild("Rules").AddComponent<TypeAction>();
    board.typeRivulo = &boardNode.AddChild("Entry").AddComponent<TypeRivulo>();

    engine::Node& lineNode = boardNode.AddChild("Line");
    LineControl& line = lineNode.AddComponent<LineControl>();
    engine::LineRenderer& lineRenderer = lineNode.AddComponent<engine::LineRenderer>();
    lineRenderer.width = tuning::kLineWidth;
    lineRenderer.color = tuning::kLineColor;
    line.line = &lineRenderer;
    lineNode.SetActive(false);
    board.lineCtr = &line;

    BoomControl& bursts = boardNode.AddChild("Bursts").AddComponent<BoomControl>();
    bursts.boomPrefab = BurstTemplate();
    board.boomControl = &bursts;

    engine::Node& labelNode = boardNode.AddChild("LevelText");
    board.levelText = &labelNode.AddComponent<engine::TextMesh>();

    // --- screens
    engine::Node& canvasNode = scene.CreateNode("Canvas");
    MainCanvas& canvas = canvasNode.AddComponent<MainCanvas>();

    engine::Node& barNode = canvasNode.AddChild("TimerBar");
    barNode.AddComponent<engine::RectTransform>();
    bar& timer = barNode.AddComponent<bar>();
    timer.durationIn = tuning::kTimerFill;
    timer.barImage = &barNode.AddComponent<engine::Image>();
    board.barScript = &timer;

    canvas.startGameScript = &canvasNode.AddChild("HomePanel").AddComponent<StartGameScript>();

    engine::Node& winNode = canvasNode.AddChild("WinPanel");
    canvas.winScript = &winNode.AddComponent<WinScript>();
    engine::Node& lostNode = canvasNode.AddChild("LostPanel");
    canvas.lostScript = &lostNode.AddComponent<LostScript>();

    // --- audio
    engine::Node& audioNode = scene.CreateNode("Audio");
    MainAudio& audio = audioNode.AddComponent<MainAudio>();
    audio.listInputAudio = root.GetComponent<SceneClips>()->List();
}

}  // namespace game
