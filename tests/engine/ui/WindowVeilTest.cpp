// The colour a letterboxed window's bars take under the veils up: none, one, or one over
// another, and only images marked as veils count.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/services/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetLayout.h"
#include "engine/ui/WindowVeil.h"

namespace {

using engine::Node;

class WindowVeilTest : public ::testing::Test {
  protected:
    WindowVeilTest() : saved_(engine::App::screenSize()) {
        engine::App::SetScreen({550, 720});
        canvasNode.AddComponent<engine::Canvas>();
    }
    ~WindowVeilTest() override { engine::App::SetScreen(saved_); }

    // A whole-screen image of `color`, a veil or not.
    engine::Image& Shade(const std::string& name, glm::vec4 color, bool veil) {
        Node& n = canvasNode.AddChild(name);
        auto& r = n.AddComponent<engine::RectTransform>();
        r.anchorMin = {0.f, 0.f};
        r.anchorMax = {1.f, 1.f};
        auto& image = n.AddComponent<engine::Image>();
        image.color = color;
        image.veilsWindow = veil;
        return image;
    }
    glm::vec4 Veil() {
        engine::WidgetLayout layout;
        layout.Build(scene.root());
        return engine::WindowVeil::Of(layout);
    }
    static void ExpectColor(glm::vec4 got, glm::vec4 want) {
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "component " << i;
    }

    glm::ivec2 saved_;
    engine::Scene scene;
    Node& canvasNode = scene.CreateNode("canvas");
};

TEST_F(WindowVeilTest, WithNoVeilUpTheBarsKeepTheirOwnToneWhateverElseIsShaded) {
    Shade("panel", {0.2f, 0.3f, 0.4f, 0.8f}, false);
    ExpectColor(Veil(), glm::vec4(0.f));
}

TEST_F(WindowVeilTest, OneVeilIsTakenAsItIs) {
    Shade("behind the card", {0.14f, 0.08f, 0.04f, 0.62f}, true);
    Shade("card", {1.f, 1.f, 1.f, 1.f}, false);
    ExpectColor(Veil(), {0.14f, 0.08f, 0.04f, 0.62f});
}

TEST_F(WindowVeilTest, ALaterVeilLiesOverAnEarlierOneAndAHiddenOrClearOneAddsNothing) {
    Shade("card's shade", {1.f, 0.f, 0.f, 0.5f}, true);
    Shade("ad's shade", {0.f, 0.f, 1.f, 0.5f}, true);
    Shade("clear", {0.f, 1.f, 0.f, 0.f}, true);
    Shade("switched off", {0.f, 1.f, 0.f, 1.f}, true).SetEnabled(false);
    // Blue half over red half: three quarters cover, a third of it red and two thirds blue.
    ExpectColor(Veil(), {1.f / 3.f, 0.f, 2.f / 3.f, 0.75f});
}

}  // namespace
