// Screen rays, ray-box tests and projection to the screen.
#include "engine/scene/Picking.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Boxes scaled to nothing (a node shrunk away) cannot be hit.
constexpr float kDegenerate = 1e-12f;

// World to clip space: the view matrix applies first, so the factors cannot change places.
// ScreenRay inverts this same product, which keeps both directions of the conversion consistent.
glm::mat4 ViewProjection(const Camera& camera) {
    return camera.ProjectionMatrix() * camera.ViewMatrix();
}

// Walks depth first and hands each node's world matrix down, so a child needs one multiplication
// instead of a climb to the root. Only children have their active flag tested here; the caller
// checks the starting node. An inactive child cuts off its whole subtree.
void Collect(Node& n, const glm::mat4& parentWorld, const Picking::Ray& ray, Picking::Hit& best) {
    const glm::mat4 world = parentWorld * n.LocalMatrix();
    if (const BoxCollider* box = n.GetComponent<BoxCollider>(); box && box->enabled()) {
        if (std::fabs(glm::determinant(world)) > kDegenerate) {
            // The ray is moved into the box's space. The origin has w = 1 and the direction w = 0,
            // so translation affects only the origin. The direction must not be normalised: left
            // as it is, t means the same in every node's space and hits can be compared.
            const glm::mat4 inv = glm::inverse(world);
            const Picking::Ray local{glm::vec3(inv * glm::vec4(ray.origin, 1.f)),
                                     glm::vec3(inv * glm::vec4(ray.direction, 0.f))};
            if (const std::optional<float> t = Picking::Intersect(local, *box)) {
                // On equal t the node visited first stays. The null check matters because an empty
                // Hit has t = 0, which no hit could beat.
                if (!best.node || *t < best.t) best = {&n, *t};
            }
        }
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) {
        Node& c = n.child(i);
        if (c.activeSelf()) Collect(c, world, ray, best);
    }
}

}  // namespace

// A node is tried before its children, and the first match ends the recursion. A disabled camera
// does not stop the search below its node, but an inactive node does.
Camera* Picking::FirstCamera(Node& root) {
    if (!root.activeSelf()) return nullptr;
    if (Camera* c = root.GetComponent<Camera>(); c && c->enabled()) return c;
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        if (Camera* c = FirstCamera(root.child(i))) return c;
    }
    return nullptr;
}

Picking::Ray Picking::ScreenRay(const Camera& camera, glm::vec2 px, glm::ivec2 screen) {
    // A screen side of zero counts as one pixel, which avoids a division by zero.
    const glm::vec2 size = glm::max(glm::vec2(screen), glm::vec2(1.f));
    // Maps pixels to -1..1 and flips y, which grows downwards on screen: on 800 x 600 the pixel
    // (200, 150) becomes (-0.5, 0.5).
    const glm::vec2 ndc{2.f * px.x / size.x - 1.f, 1.f - 2.f * px.y / size.y};
    const glm::mat4 inv = glm::inverse(ViewProjection(camera));
    // Unprojects the pixel at both ends of the depth range, z = -1 and z = 1. The division by w
    // below is needed to undo the perspective.
    const glm::vec4 n = inv * glm::vec4(ndc, -1.f, 1.f);
    const glm::vec4 f = inv * glm::vec4(ndc, 1.f, 1.f);
    const glm::vec3 nearPoint = glm::vec3(n) / n.w;
    const glm::vec3 farPoint = glm::vec3(f) / f.w;
    return {nearPoint, farPoint - nearPoint};
}

// Narrows the range 0..1 by the two planes of each axis; whatever survives all three lies inside
// the box. With planes at -1 and 1, o = -5 and d = 10 leave 0.4..0.6. An origin inside the box
// gives 0.
std::optional<float> Picking::Intersect(const Ray& ray, const BoxCollider& box) {
    const glm::vec3 lo = box.center - 0.5f * box.size;
    const glm::vec3 hi = box.center + 0.5f * box.size;
    float tEnter = 0.f;
    float tExit = 1.f;
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i];
        const float d = ray.direction[i];
        // A negative size would put lo above hi, so the bounds are ordered first.
        const float a = std::min(lo[i], hi[i]);
        const float b = std::max(lo[i], hi[i]);
        // Parallel to this pair of planes, where dividing by d would be meaningless: the ray
        // either misses outright or the axis sets no limit.
        if (std::fabs(d) < 1e-12f) {
            if (o < a || o > b) return std::nullopt;
            continue;
        }
        float t0 = (a - o) / d;
        float t1 = (b - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return std::nullopt;
    }
    return tEnter;
}

Picking::Hit Picking::Nearest(Node& root, const Ray& ray) {
    Hit best;
    if (!root.activeSelf()) return best;
    // The root may itself sit inside a larger tree, so the walk starts from its parent's world
    // matrix.
    const glm::mat4 parent = root.parent() ? root.parent()->WorldMatrix() : glm::mat4(1.f);
    Collect(root, parent, ray, best);
    return best;
}

Node* Picking::PickCollider(Node& root, const Camera& camera, glm::vec2 px, glm::ivec2 screen) {
    return Nearest(root, ScreenRay(camera, px, screen)).node;
}

glm::vec2 Picking::WorldToScreen(const Camera& camera, glm::vec3 world, glm::ivec2 screen) {
    const glm::vec4 clip = ViewProjection(camera) * glm::vec4(world, 1.f);
    // Only a w of exactly zero is replaced, to keep the division defined.
    const glm::vec2 ndc = glm::vec2(clip) / (std::fabs(clip.w) > 0.f ? clip.w : 1.f);
    const glm::vec2 size(screen);
    return {(ndc.x + 1.f) * 0.5f * size.x, (1.f - ndc.y) * 0.5f * size.y};
}

std::optional<glm::vec2> Picking::TapPoint(Node& root, const Camera& camera, const BoxCollider& box,
                                           glm::ivec2 screen) {
    const Node* n = box.node();
    if (!n) return std::nullopt;
    const glm::mat4 world = n->WorldMatrix();
    if (std::fabs(glm::determinant(world)) <= kDegenerate) return std::nullopt;
    // The camera's local +z axis turned into the world and negated; this one direction serves for
    // all faces.
    const glm::vec3 toCamera = -(camera.node()->rotation() * glm::vec3(0.f, 0.f, 1.f));
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));

    struct Candidate {
        glm::vec3 point;
        float facing;
    };
    Candidate candidates[7];
    int count = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.f, 1.f}) {
            glm::vec3 offset(0.f), normal(0.f);
            offset[axis] = 0.5f * box.size[axis] * side;
            normal[axis] = side;
            const float facing = glm::dot(glm::normalize(normals * normal), toCamera);
            if (facing > 1e-3f) {
                candidates[count++] = {glm::vec3(world * glm::vec4(box.center + offset, 1.f)),
                                       facing};
            }
        }
    }
    // Most squarely turned first (at most three faces: a few swaps).
    for (int i = 1; i < count; ++i) {
        for (int k = i; k > 0 && candidates[k].facing > candidates[k - 1].facing; --k) {
            std::swap(candidates[k], candidates[k - 1]);
        }
    }
    // Added after the sort, so the centre is tried last.
    candidates[count++] = {glm::vec3(world * glm::vec4(box.center, 1.f)), 0.f};
    for (int i = 0; i < count; ++i) {
        const glm::vec2 px = WorldToScreen(camera, candidates[i].point, screen);
        if (PickCollider(root, camera, px, screen) == n) return px;
    }
    return std::nullopt;
}

}  // namespace engine
