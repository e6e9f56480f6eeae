// Tuning values of the scene, chosen by playing; every magic number of the scene data lives here.
#pragma once

#include <glm/glm.hpp>

namespace game::tuning {

// Tile motions (world heights, seconds, cells per second).
inline constexpr float kTileSpeedMove = 14.f;
inline constexpr float kTileDuration = 0.12f;
inline constexpr float kTilePressDown = 0.05f;
inline constexpr float kTileUp = 0.45f;
inline constexpr float kTileDown = 0.f;
inline constexpr float kTileUpFind = 0.6f;
inline constexpr float kTileGlideDelay = 0.06f;
inline constexpr float kTileTargetDownY = -0.08f;

// Removal burst: nine fragments a third of a tile apart (the tile is 0.48 wide).
inline constexpr float kBurstUnit = 0.16f;
inline constexpr float kBurstDuration = 0.55f;
inline constexpr float kBurstSpeedRange = 1.6f;
inline constexpr float kBurstJumpHeightMin = 0.25f;
inline constexpr float kBurstJumpHeightMax = 0.6f;
inline constexpr float kBurstJumpTimeMin = 0.15f;
inline constexpr float kBurstJumpTimeMax = 0.3f;

// Level timer: seconds the bar takes to fill at the start of a level.
inline constexpr float kTimerFill = 1.2f;

// Board camera: pitched down, orthographic, its line of sight meeting the ground at the
// board's centre line.
inline constexpr float kCameraHeight = 20.f;
inline constexpr float kCameraPitch = 60.f;  // degrees below the horizon
inline constexpr float kCameraSize = 8.9f;   // half the view height at 16:9, world units
inline constexpr float kCameraMoveX = 0.f;
inline constexpr float kCameraMoveZ = 0.6f;

// The connecting line.
inline constexpr float kLineWidth = 0.12f;
inline constexpr glm::vec4 kLineColor{1.f, 0.78f, 0.18f, 1.f};

}  // namespace game::tuning
