// Line points and the hide timer.
#include "presentation/LineControl.h"

#include "engine/scene/Node.h"

namespace game {
namespace {

constexpr float kShowTime = 0.6f;  // s

// Points closer than this (squared distance) count as the same point.
bool Same(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 9.99999944e-11f;
}

}  // namespace

void LineControl::SetLine(glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 p4) {
    if (line) {
        if (Same(p1, p2) && Same(p2, p3)) {
            const glm::vec3 points[2] = {p1, p4};
            line->SetPositions(points, 2);
        } else {
            // Repeated neighbours stay: they are zero-length segments and draw nothing.
            const glm::vec3 points[4] = {p1, p2, p3, p4};
            line->SetPositions(points, 4);
        }
    }
    node()->SetActive(true);
    // A later SetLine does not extend an earlier timer: the first to expire hides the line,
    // and hiding the node ends the others with it.
    StartTask(StartLine());
}

engine::Task LineControl::StartLine() {
    co_await engine::Seconds(kShowTime);
    node()->SetActive(false);
}

}  // namespace game
