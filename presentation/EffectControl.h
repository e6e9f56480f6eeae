// Timed transitions (tweens) for nodes and widgets, built as frame tasks the caller starts.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Every operation returns its task unstarted: the caller starts it on one of its own
// components, so the tween belongs to the caller and ends when the caller stops it or
// the caller's node is deactivated, whatever happens to the animated node.
//
// The animated node or widget is held by reference and must outlive the task; the
// scene never destroys nodes while it lives, so that holds for every caller. Vectors
// and callbacks are taken by value because a coroutine keeps its parameters for its
// whole life.
//
// Two step orders are used and both are deliberate, since they decide in which frame
// the callback runs: "place, then advance" writes the value for the current elapsed
// time before adding the frame time (the first step writes the start value again),
// and "advance, then place" adds the frame time first. Durations must be positive.
class EffectControl {
  public:
    // Completion callback; an empty one is skipped.
    using Callback0 = std::function<void()>;

    // Linear on the local position, place then advance, scaled time. Ends exactly at
    // `to`, early (at once) when `obj` itself is deactivated; `fn` runs in the same
    // step as the final placement.
    static engine::Task MoveLocal(engine::Node& obj, glm::vec3 to, float duration, Callback0 fn);
    // Linear on the anchored position, advance then place; the last placement is at
    // `to` (clamped) and `fn` runs one frame after it.
    static engine::Task MoveAnchor(engine::RectTransform& rec, glm::vec2 to, float duration,
                                   Callback0 fn);
    // Quartic ease-in-out on the local scale, advance then place. There is no final
    // placement: the last scale written is the eased value of the first step past the
    // duration, a hair short of `to`. `fn` runs one frame after it.
    static engine::Task Scale(engine::Node& trans, glm::vec3 to, float duration, Callback0 fn);
    // As MoveLocal on the world position, without the inactive check.
    static engine::Task Move(engine::Node& obj, glm::vec3 to, float duration, Callback0 fn);
    // Waits `time` scaled seconds, then moves local x and z from their values at that
    // moment to `to`, leaving the height to whoever else moves it.
    static engine::Task MoveLocalWaiter(engine::Node& obj, glm::vec3 to, float duration,
                                        float time);
    // Moves only the local height to `to`.y, leaving x and z to whoever else moves them.
    static engine::Task MoveLocalSpecial(engine::Node& obj, glm::vec3 to, float duration);
    // Local Euler angles (degrees) componentwise, no wrap-around, advance then place;
    // ends by setting exactly `to`.
    static engine::Task RotateLocalZ(engine::Node& obj, glm::vec3 to, float duration);
    // Alpha from 1 to 0, keeping the colour's current red, green and blue; advance then place.
    static engine::Task FadeOut(engine::Image& image, float duration, Callback0 fn);
    // Deactivates `obj` after `duration` scaled seconds, then calls `fn`.
    static engine::Task DeActive(engine::Node& obj, float duration, Callback0 fn);
    // Jitters the world position around its start on unscaled time, so it also runs
    // while the game is paused; ends back at the start position.
    static engine::Task StartShakeGO(engine::Node& obj, float shakeRange, float duration);

    // Uniform in [-|range|, |range|].
    static float RandomShakeRange(float range);
    // Ends once `time` unscaled seconds have passed since its first step, checking
    // once per frame; a time of zero or less ends at once.
    static engine::Task WaitForRealSeconds(float time);
    // 0 at 0, 0.5 at 0.5, 1 at 1, flat at both ends; past 1 it falls back below 1.
    static float quartEaseInOut(float time);
};

}  // namespace game
