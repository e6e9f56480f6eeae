// Finds what a screen point shows in the 3D scene: a ray from a camera through the point,
// tested against the box colliders (oriented boxes in their nodes' local space), the nearest
// hit winning; and the other way, where a world point appears on the screen. Screen points
// are framebuffer pixels with the origin at the top left.
#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {

class BoxCollider;
class Camera;
class Node;

class Picking {
  public:
    struct Ray {
        glm::vec3 origin;     // on the camera's near plane
        glm::vec3 direction;  // to the far plane: points are origin + t * direction, t 0..1
    };
    struct Hit {
        Node* node = nullptr;
        float t = 0.f;  // along the ray, 0 at the near plane and 1 at the far plane
    };

    // The first enabled camera on an active node under `root` (tree order): the one the
    // renderer draws with.
    static Camera* FirstCamera(Node& root);

    static Ray ScreenRay(const Camera& camera, glm::vec2 px, glm::ivec2 screen);
    // Where the ray first meets the box, in its parameter; none when it misses.
    static std::optional<float> Intersect(const Ray& ray, const BoxCollider& box);
    // The nearest enabled collider on an active node under `root` that the ray meets.
    static Hit Nearest(Node& root, const Ray& ray);
    // The node of the collider under `px` as seen through `camera`; null when none.
    static Node* PickCollider(Node& root, const Camera& camera, glm::vec2 px, glm::ivec2 screen);

    static glm::vec2 WorldToScreen(const Camera& camera, glm::vec3 world, glm::ivec2 screen);
    // A screen point where a tap reaches `box` through `camera`: the centre of one of its
    // faces turned to the camera, most squarely turned first, or else its centre, whichever
    // no other collider covers first. A tile's top when the board is seen from above, even
    // where a neighbour in front hides the tile's middle. None when all of them are covered.
    static std::optional<glm::vec2> TapPoint(Node& root, const Camera& camera,
                                             const BoxCollider& box, glm::ivec2 screen);
};

}  // namespace engine
