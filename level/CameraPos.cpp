// Camera aim and screen fitting.
#include "level/CameraPos.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/services/App.h"

namespace game {
namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kTolerance = 0.05f;           // ratios this close to 16:9 change nothing
constexpr float kWideningSpan = 0.33333337f;  // ratio units from 8.9 to 10
}  // namespace

void CameraPos::Awake() {
    engine::Node& n = *cam->node();
    const float h = n.position().y;
    const float p = n.eulerAngles().x;
    n.SetPosition({-moveX, h, moveZ - h * std::tan((90.f - p) * kDegToRad)});
    sceneSize_ = cam->orthographicSize;
    sceneMatch_ = cs ? cs->matchWidthOrHeight : 0.f;
    FixScreen();
}

void CameraPos::FixScreen() {
    const glm::ivec2 screen = engine::App::screenSize();
    fittedScreen_ = screen;
    if (screen.x <= 0 || screen.y <= 0) return;
    // A new fit starts from the scene's own values, so fitting twice is fitting once.
    cam->orthographicSize = sceneSize_;
    if (cs) cs->matchWidthOrHeight = sceneMatch_;
    const float ratio = static_cast<float>(screen.y) / static_cast<float>(screen.x);
    if (ratio > kReferenceRatio + kTolerance) {
        cam->orthographicSize =
            kBaseSize + (kTallSize - kBaseSize) * (ratio - kReferenceRatio) / kWideningSpan;
    } else if (ratio < kReferenceRatio - kTolerance) {
        if (cs) cs->matchWidthOrHeight = 1.f;
    }
}

void CameraPos::Update() {
    if (engine::App::screenSize() != fittedScreen_) FixScreen();
}

}  // namespace game
