// The scene's node tree, templates and wiring of the two roots.
#include "scene/GameScene.h"

#include "board/TypeAction.h"
#include "board/bar.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/services/AdsSdk.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/MainAudio.h"
#include "flow/MainCanvas.h"
#include "flow/MainObjControl.h"
#include "flow/MainState.h"
#include "level/BgScale.h"
#include "level/CameraPos.h"
#include "level/CreaterMesh.h"
#include "level/CuberCreater.h"
#include "level/GameDefine.h"
#include "level/MatControl.h"
#include "level/TimerBarPos.h"
#include "presentation/BoomControl.h"
#include "presentation/Boxlet.h"
#include "presentation/LineControl.h"
#include "presentation/OrangeMest.h"
#include "presentation/TypeRivulo.h"
#include "scene/SceneClips.h"
#include "scene/SceneMaterials.h"
#include "scene/ScreensBuilder.h"
#include "scene/Tuning.h"
#include "scene/WorldBar.h"

namespace game {
namespace {

engine::Template TileTemplate(engine::Material* body) {
    return {[body](engine::Node& parent) -> engine::Node& {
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
        // The tile node is scaled to 0.48 x 0.48 x 0.15 when laid on the board, so its
        // meshes are built a little under two units wide: the pictures then nearly fill
        // their cells with a thin gap between neighbours.
        n.AddComponent<engine::BoxCollider>().size = glm::vec3(tuning::kTileMeshSide);
        // The thickness axis (local z) points up on the board; the face sits just above the
        // body's top, turned so the picture reads upright to the camera.
        engine::Node& face = n.AddChild("Face");
        face.SetLocalPosition({0.f, 0.f, tuning::kTileMeshSide * 0.5f + 0.02f});
        face.SetLocalEulerAngles({180.f, 0.f, 0.f});
        face.SetLocalScale(glm::vec3(tuning::kTileMeshSide * tuning::kTileFaceShare));
        face.AddComponent<engine::MeshRenderer>().mesh = &engine::Primitives::Quad();
        engine::Node& bodyNode = n.AddChild("Body");
        bodyNode.SetLocalScale(glm::vec3(tuning::kTileMeshSide));
        engine::MeshRenderer& cube = bodyNode.AddComponent<engine::MeshRenderer>();
        cube.mesh = &engine::Primitives::Cube();
        cube.material = body;
        // The shadow falls on the board under a resting tile and on the tiles around it.
        cube.castsShadow = true;
        cube.shadowPlane =
            tuning::kTileDown - tuning::kTileMeshSide * 0.5f * GameDefine::boxletYScale;
        return n;
    }};
}

engine::Template BurstTemplate() {
    return {[](engine::Node& parent) -> engine::Node& {
        engine::Node& n = parent.AddChild("Burst");
        // Lies in the board plane facing up, its layout rows along the board's columns,
        // so the nine pieces reassemble the tile's face as the camera sees it.
        n.SetLocalEulerAngles({90.f, 0.f, 0.f});
        n.SetLocalScale(glm::vec3(tuning::kBurstScale));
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
    // What follows every frame of the game: the ads stand-in's loads and events (after the
    // frame's own changes), then saving what the frame changed.
    scene.AddFrameHook([](double realtime) { engine::AdsSdk::Tick(realtime); });
    scene.AddFrameHook([](double realtime) { engine::PrefsStore::Current().Tick(realtime); });

    engine::Node& root = scene.root();
    root.AddComponent<SceneClips>();

    SceneMaterials& materials = root.AddComponent<SceneMaterials>();

    // --- camera and background
    engine::Node& cameraNode = scene.CreateNode("Main Camera");
    engine::Camera& camera = cameraNode.AddComponent<engine::Camera>();
    camera.orthographicSize = tuning::kCameraSize;
    camera.clearColor = tuning::kBackgroundColor;
    cameraNode.SetPosition({0.f, tuning::kCameraHeight, 0.f});
    cameraNode.SetEulerAngles({tuning::kCameraPitch, 0.f, 0.f});
    engine::Node& background = cameraNode.AddChild("Background");
    background.SetLocalPosition({0.f, 0.f, tuning::kBackgroundDistance});
    engine::MeshRenderer& backgroundQuad = background.AddComponent<engine::MeshRenderer>();
    backgroundQuad.mesh = &engine::Primitives::Quad();
    backgroundQuad.material = materials.background.get();
    background.AddComponent<BgScale>().cam = &camera;

    // --- board root and board-side objects
    engine::Node& boardNode = scene.CreateNode("Board");
    MainObjControl& board = boardNode.AddComponent<MainObjControl>();

    engine::Node& tilesNode =
        boardNode.AddChild("Boxlets");  // at the origin, unrotated, unit scale
    CuberCreater& builder = tilesNode.AddComponent<CuberCreater>();
    builder.boxletPrefabs = TileTemplate(materials.tileBody.get());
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
    bursts.preload = tuning::kBurstPreload;
    board.boomControl = &bursts;

    engine::Node& labelNode = boardNode.AddChild("LevelText");
    labelNode.SetPosition(tuning::kLevelLabelPosition);
    labelNode.SetEulerAngles({tuning::kCameraPitch, 0.f, 0.f});
    board.levelText = &labelNode.AddComponent<engine::TextMesh>();
    board.levelText->characterSize = tuning::kLevelLabelSize;
    board.levelText->color = tuning::kLevelLabelColor;

    // --- audio, before the screens: components start in the order they were added, and
    // the music's start sets its volume, so the screen root's first reset (which applies
    // the stored music and sound switches) must come after it or a stored "off" is undone
    // until the next reset. Any sound switch also calls the player when it is created.
    engine::Node& audioNode = scene.CreateNode("Audio");
    MainAudio& audio = audioNode.AddComponent<MainAudio>();
    audio.listInputAudio = root.GetComponent<SceneClips>()->List();

    // --- screens
    engine::Node& canvasNode = scene.CreateNode("Canvas");
    engine::Canvas& widgetCanvas = canvasNode.AddComponent<engine::Canvas>();
    widgetCanvas.referenceResolution = {1080.f, 1920.f};
    widgetCanvas.matchWidthOrHeight = 0.f;
    MainCanvas& canvas = canvasNode.AddComponent<MainCanvas>();

    // Fitted before the timer bar is placed, so the bar follows a widened view.
    CameraPos& fit = cameraNode.AddComponent<CameraPos>();
    fit.moveX = tuning::kCameraMoveX;
    fit.moveZ = tuning::kCameraMoveZ;
    fit.cam = &camera;
    fit.cs = &widgetCanvas;

    // The timer bar stands in the scene above the board, facing the camera.
    engine::Node& barNode = boardNode.AddChild("TimerBar");
    barNode.SetPosition(tuning::kTimerBarPosition);
    barNode.SetEulerAngles({tuning::kCameraPitch, 0.f, 0.f});
    bar& timer = barNode.AddComponent<bar>();
    timer.durationIn = tuning::kTimerFill;
    timer.barImage = &barNode.AddComponent<engine::Image>();
    board.barScript = &timer;
    TimerBarPos& barPlace = barNode.AddComponent<TimerBarPos>();
    barPlace.moveIn = tuning::kTimerBarMoveIn;
    barPlace.cam = &camera;
    engine::Node& track = barNode.AddChild("Track");
    track.SetLocalPosition({tuning::kTimerBarLength * 0.5f, 0.f, 0.f});
    track.SetLocalScale({tuning::kTimerBarLength + 0.08f, tuning::kTimerBarThickness + 0.08f, 1.f});
    engine::MeshRenderer& trackQuad = track.AddComponent<engine::MeshRenderer>();
    trackQuad.mesh = &engine::Primitives::Quad();
    trackQuad.material = materials.barTrack.get();
    engine::Node& fillNode = barNode.AddChild("Fill");
    engine::MeshRenderer& fillQuad = fillNode.AddComponent<engine::MeshRenderer>();
    fillQuad.mesh = &engine::Primitives::Quad();
    fillQuad.material = materials.barFill.get();
    WorldBar& worldBar = barNode.AddComponent<WorldBar>();
    worldBar.image = timer.barImage;
    worldBar.fill = &fillNode;
    worldBar.length = tuning::kTimerBarLength;
    worldBar.thickness = tuning::kTimerBarThickness;

    ScreensBuilder::Build(scene, canvas);
}

}  // namespace game
