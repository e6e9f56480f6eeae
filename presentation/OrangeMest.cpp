// Burst layout, fragment flights and the return to the pool.
#include "presentation/OrangeMest.h"

#include <algorithm>

#include "engine/render/Shader.h"
#include "engine/services/Random.h"
#include "engine/tasks/Time.h"
#include "flow/MainObjControl.h"
#include "presentation/BoomControl.h"

namespace game {
namespace {
constexpr float kDepthJitter = 0.02f;  // keeps overlapping fragments from flickering
constexpr float kReturnFactor = 1.2f;  // the burst outlives its fragments' flight by this much
}  // namespace

void OrangeMest::Awake() {
    const engine::Shader* shader = engine::Shader::Find("Unlit/Texture");
    for (int k = 0; k < kFragments; ++k) {
        engine::MeshRenderer* render = listRender[static_cast<std::size_t>(k)];
        if (!render) continue;
        // A material the template gave is copied, not written: it may be shared with other
        // fragments or other bursts.
        auto& own = materials_[static_cast<std::size_t>(k)];
        own = render->material ? std::make_unique<engine::Material>(*render->material)
                               : std::make_unique<engine::Material>(shader);
        render->material = own.get();
    }
}

void OrangeMest::Boom(glm::vec3 pos, const engine::Texture* tex) {
    node()->SetPosition(pos);
    Reset(tex);
}

void OrangeMest::Reset(const engine::Texture* tex) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const auto k = static_cast<std::size_t>(3 * r + c);
            engine::Node* box = listTrans[k];
            if (!box) continue;
            const float z = engine::Random::Range(-kDepthJitter, kDepthJitter);
            box->SetLocalPosition(glm::vec3(-unit + static_cast<float>(c) * unit,
                                            -unit + static_cast<float>(r) * unit, z));
            box->SetLocalScale(glm::vec3(1.f));
            if (materials_[k]) materials_[k]->SetTexture("_MainTex", tex);
            StartTask(Jump(*box));
        }
    }
    StartTask(WaitReturn());
}

engine::Task OrangeMest::Jump(engine::Node& box) {
    float counter = 0.f;
    const float speedX = engine::Random::Range(-speedRange, speedRange);
    const float JumpHeight = engine::Random::Range(JumpHeightMin, jumpHeightMax);
    const float JumpTime = engine::Random::Range(JumpTimeMin, JumpTimeMax);
    while (counter < duration) {
        const float dt = engine::Time::deltaTime();
        counter += dt;
        // The world step is applied as an offset in the parent's space: going through the world
        // position and back would nudge a paused fragment by rounding every frame.
        const glm::vec3 step(speedX * dt, 0.f, dt * GetSpeedZ(counter, JumpHeight, JumpTime));
        const glm::mat4 toParent =
            box.parent() ? glm::inverse(box.parent()->WorldMatrix()) : glm::mat4(1.f);
        box.SetLocalPosition(box.localPosition() + glm::vec3(toParent * glm::vec4(step, 0.f)));
        const float t = std::clamp(counter / duration, 0.f, 1.f);
        box.SetLocalScale(glm::mix(glm::vec3(1.f), glm::vec3(0.f), t));
        co_await engine::NextFrame();
    }
}

engine::Task OrangeMest::WaitReturn() {
    co_await engine::Seconds(kReturnFactor * duration);
    SetBoom();
}

float OrangeMest::GetSpeedZ(float timeJumpCounter, float JumpHeight, float JumpTime) {
    return 2.f * JumpHeight / JumpTime -
           (2.f * JumpHeight / (JumpTime * JumpTime)) * timeJumpCounter;
}

void OrangeMest::SetBoom() {
    MainObjControl* root = MainObjControl::Instant();
    if (root && root->boomControl) root->boomControl->SetBoom(*node());
}

}  // namespace game
