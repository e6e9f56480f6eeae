// Camera matrices from the node pose and the current screen.
#include "engine/scene/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Node.h"
#include "engine/services/App.h"

namespace engine {

float Camera::aspect() const {
    const glm::ivec2 s = App::screenSize();
    return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.f;
}

glm::mat4 Camera::ViewMatrix() const {
    const glm::vec3 eye = node()->position();
    const glm::quat r = node()->rotation();
    const glm::vec3 forward = r * glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 up = r * glm::vec3(0.f, 1.f, 0.f);
    // The scene is authored with +x to the right of a camera looking along +z;
    // a right-handed view flips x to keep it so.
    const glm::mat4 flip = glm::scale(glm::mat4(1.f), glm::vec3(-1.f, 1.f, 1.f));
    return flip * glm::lookAt(eye, eye + forward, up);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float h = orthographicSize;
    const float w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
}

}  // namespace engine
