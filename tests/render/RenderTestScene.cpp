// The renderer's test scene.
#include "tests/render/RenderTestScene.h"

#include <algorithm>

#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/Text.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rendertest {
namespace {

using engine::Node;

// A square picture in one colour with a darker frame, like a tile's face.
std::unique_ptr<engine::Texture> Picture(const char* name, glm::vec4 inner, int size = 64) {
    auto t = std::make_unique<engine::Texture>();
    t->name = name;
    t->width = t->height = size;
    t->rgba.resize(static_cast<std::size_t>(size * size * 4));
    // Integer division sets the frame's width: 6 pixels for a size of 64, 1 pixel for 16.
    const int frame = size / 10;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool edge = x < frame || y < frame || x >= size - frame || y >= size - frame;
            const glm::vec4 c = edge ? inner * 0.6f : inner;
            uint8_t* p = &t->rgba[static_cast<std::size_t>((y * size + x) * 4)];
            // Adding 0.5 rounds to the nearest step instead of cutting off: 0.85 * 255 = 216.75 is
            // stored as 217, not 216.
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(c[i] * 255.f + 0.5f);
            // The darkening also scales the fourth component, so alpha is written separately to
            // keep the frame opaque.
            p[3] = 255;
        }
    }
    return t;
}

// Adds a new RectTransform on each call, so it is called once for a node, before its Image or Text
// is added.
engine::RectTransform& Rect(Node& n, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                            glm::vec2 position, glm::vec2 size) {
    auto& r = n.AddComponent<engine::RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

}  // namespace

// Builds the camera, the optional background, the board, a line and the widgets, and records the
// nodes and colours that checks need later. Nodes belong to the scene, while textures and
// materials belong to this object and are handed out as raw pointers, so it must live as long as
// the scene is drawn.
RenderTestScene::RenderTestScene(engine::Scene& scene, const Options& options) {
    const engine::Shader* color = engine::Shader::Find("Unlit/Color");
    const engine::Shader* boxlet = engine::Shader::Find("Unlit/BoxletShader");
    const engine::Shader* texture = engine::Shader::Find("Unlit/Texture");

    // Pitched 60 degrees down, aimed at the board's centre on the ground.
    Node& camNode = scene.CreateNode("camera");
    camera = &camNode.AddComponent<engine::Camera>();
    camera->orthographicSize = options.orthographicSize;
    camera->clearColor = kClear;
    const float height = 10.f, pitch = 60.f;
    // Places the camera so that its axis meets the ground at the origin: tan(30 degrees) is about
    // 0.577, so it stands at z = -5.77, and from height 10 a 60 degree slope covers 5.77 forwards.
    camNode.SetPosition({0.f, height, -height * std::tan(glm::radians(90.f - pitch))});
    camNode.SetEulerAngles({pitch, 0.f, 0.f});

    const glm::vec4 palette[] = {{0.90f, 0.20f, 0.15f, 1.f}, {0.15f, 0.70f, 0.25f, 1.f},
                                 {0.20f, 0.35f, 0.90f, 1.f}, {0.95f, 0.80f, 0.15f, 1.f},
                                 {0.60f, 0.25f, 0.80f, 1.f}, {0.10f, 0.75f, 0.80f, 1.f}};
    // Keeps the count within the palette's six colours and above zero, which the modulo below
    // needs.
    const int kinds = std::clamp(options.pictures, 1, 6);
    // A small board cannot show every picture: 2 by 2 tiles with 6 kinds use only 4. The expected
    // number of draw calls depends on this.
    distinctPictures = std::min(kinds, options.cols * options.rows);
    std::vector<engine::Texture*> pictures;
    for (int k = 0; k < kinds; ++k) {
        textures_.push_back(Picture("face", palette[k]));
        // The raw pointer stays valid when textures_ grows, since only the owning pointers move
        // and not the textures.
        pictures.push_back(textures_.back().get());
    }

    if (options.background) {
        textures_.push_back(Picture("background", {0.55f, 0.75f, 0.85f, 1.f}, 16));
        materials_.push_back(std::make_unique<engine::Material>(texture));
        materials_.back()->SetTexture("_MainTex", textures_.back().get());
        Node& bg = scene.CreateNode("background");
        auto& r = bg.AddComponent<engine::MeshRenderer>();
        r.mesh = &engine::Primitives::Quad();
        r.material = materials_.back().get();
        // Far behind the board, square to the camera, filling the view.
        const glm::vec3 forward = camNode.rotation() * glm::vec3(0.f, 0.f, 1.f);
        bg.SetPosition(camNode.position() + forward * 60.f);
        bg.SetRotation(camNode.rotation());
        bg.SetLocalScale({4.f * options.orthographicSize, 2.f * options.orthographicSize, 1.f});
    }

    materials_.push_back(std::make_unique<engine::Material>(color));
    engine::Material* body = materials_.back().get();
    // All cubes share this one material, which is what allows their bodies to go into a single
    // draw call.
    body->color = kBody;
    Node& board = scene.CreateNode("board");
    for (int r = 0; r < options.rows; ++r) {
        for (int c = 0; c < options.cols; ++c) {
            // Counts row by row from the front left, and also chooses the picture, so the pictures
            // repeat in this order.
            const int i = r * options.cols + c;
            Node& cube = board.AddChild("tile");
            // Centres the board on the origin with tiles one unit apart: 8 columns run from -3.5
            // to 3.5. The 0.9 scale leaves gaps of 0.1.
            cube.SetLocalPosition({static_cast<float>(c) - 0.5f * (options.cols - 1), 0.f,
                                   static_cast<float>(r) - 0.5f * (options.rows - 1)});
            cube.SetLocalScale(glm::vec3(0.9f));
            cube.AddComponent<engine::BoxCollider>();
            auto& br = cube.AddComponent<engine::MeshRenderer>();
            br.mesh = &engine::Primitives::Cube();
            br.material = body;
            Node& face = cube.AddChild("face");
            // Scaled by the cube's 0.9, this is 0.4509 against a top at 0.45, so the face lies
            // just above it and the two do not compete for the same depth.
            face.SetLocalPosition({0.f, 0.501f, 0.f});
            // Tips the upright quad flat on the tile's top.
            face.SetLocalEulerAngles({90.f, 0.f, 0.f});
            face.SetLocalScale(glm::vec3(0.88f));
            // Each face has its own material so that _Value can be set for one tile without
            // changing others with the same picture.
            materials_.push_back(std::make_unique<engine::Material>(boxlet));
            engine::Material* fm = materials_.back().get();
            fm->SetTexture("_MainTex", pictures[static_cast<std::size_t>(i % kinds)]);
            fm->SetFloat("_Value", 0.f);
            auto& fr = face.AddComponent<engine::MeshRenderer>();
            fr.mesh = &engine::Primitives::Quad();
            fr.material = fm;
            // Keeps the plain palette colour, which is the expected pixel at the middle of the
            // face.
            tiles.push_back({&cube, &face, palette[i % kinds]});
        }
    }
    // A single tile is left plain, so a board needs at least two tiles to have a highlighted one.
    if (tiles.size() > 1) {
        highlighted = tiles.back().node;
        tiles.back().face->GetComponent<engine::MeshRenderer>()->material->SetFloat("_Value", 1.f);
    }

    // A path through the empty ring: along the front of the board, then up its right side.
    line = &scene.CreateNode("line");
    auto& lr = line->AddComponent<engine::LineRenderer>();
    // With 12 rows this is -6.5, while the front tiles end at -5.95, so the line runs clear of
    // them. The right side is spaced the same way.
    const float front = -0.5f * static_cast<float>(options.rows) - 0.5f;
    const float side = 0.5f * static_cast<float>(options.cols) + 0.5f;
    const glm::vec3 points[3] = {
        {-side + 1.f, 0.5f, front}, {side, 0.5f, front}, {side, 0.5f, 0.f}};
    lr.SetPositions(points, 3);
    lr.width = 0.15f;
    lr.color = kLine;
    // The middle of the first stretch, away from the corner: with 8 columns x runs from -3.5 to
    // 4.5, which gives 0.5.
    lineMiddle = 0.5f * (points[0] + points[1]);

    Node& labelNode = scene.CreateNode("board label");
    labelNode.SetPosition({0.f, 0.5f, 0.5f * static_cast<float>(options.rows) + 0.8f});
    auto& tm = labelNode.AddComponent<engine::TextMesh>();
    tm.text = "level 7";
    tm.characterSize = 0.6f;
    tm.color = {1.f, 0.95f, 0.8f, 1.f};

    Node& canvasNode = scene.CreateNode("canvas");
    canvasNode.AddComponent<engine::Canvas>();
    banner = &canvasNode.AddChild("banner");
    Rect(*banner, {0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -40.f}, {640.f, 150.f});
    banner->AddComponent<engine::Image>().color = kBanner;
    // The label is a child of the banner and covers its centre, so the banner's own colour has to
    // be sampled near an edge.
    label = &banner->AddChild("label");
    Rect(*label, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-40.f, -20.f});
    auto& text = label->AddComponent<engine::Text>();
    text.text = "Critter 42";
    text.fontSize = 90.f;
    text.color = kLabel;
    text.effect = engine::Text::Effect::Outline;
    text.effectDistance = {6.f, 6.f};
    // The text check repeats this colour as numbers to count outline pixels.
    text.effectColor = {0.3f, 0.05f, 0.15f, 1.f};

    timer = &canvasNode.AddChild("timer");
    Rect(*timer, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 260.f}, {800.f, 60.f});
    auto& bar = timer->AddComponent<engine::Image>();
    bar.color = kTimer;
    // Half full, so that one quarter point of the bar is drawn and the other is cut away.
    bar.fillAmount = 0.5f;

    button = &canvasNode.AddChild("button");
    Rect(*button, {1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {-60.f, 60.f}, {180.f, 180.f});
    // The colour is in the texture and not in the image's tint. The button checks repeat its
    // numbers and sample the centre, inside the darker frame.
    textures_.push_back(Picture("button", {0.95f, 0.55f, 0.10f, 1.f}));
    button->AddComponent<engine::Image>().texture = textures_.back().get();
}

}  // namespace rendertest
