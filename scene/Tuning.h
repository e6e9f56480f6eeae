// Tuning values of the scene, chosen by playing; every magic number of the scene data lives here.
#pragma once

#include <glm/glm.hpp>

namespace game::tuning {

// Tile motions (world heights, seconds, cells per second). A tile at rest sits at its
// cell's height, where the deal and a reshuffle put it: a sink ends there, so a released
// tile lines up with its untouched neighbours, and the press-down dips just below it.
inline constexpr float kTileSpeedMove = 14.f;
inline constexpr float kTileDuration = 0.12f;
inline constexpr float kTilePressDown = 0.05f;
inline constexpr float kTileUp = 0.45f;
inline constexpr float kTileDown = -0.1f;  // the board rules' cell height
inline constexpr float kTileUpFind = 0.6f;
inline constexpr float kTileGlideDelay = 0.06f;
inline constexpr float kTileTargetDownY = kTileDown - 0.08f;

// Tile meshes: side in the tile's own units (0.48 of it shows on the board), and the
// share of the top the picture covers.
inline constexpr float kTileMeshSide = 1.9f;
inline constexpr float kTileFaceShare = 0.97f;

// Removal burst: nine fragments, each a ninth of the face (0.33 of its side), scaled so
// they tile the face as it shows on the board.
inline constexpr float kBurstScale = kTileMeshSide * kTileFaceShare * 0.48f;
inline constexpr float kBurstUnit = 0.33f;
inline constexpr float kBurstDuration = 0.55f;
inline constexpr float kBurstSpeedRange = 1.6f;
inline constexpr float kBurstJumpHeightMin = 0.25f;
inline constexpr float kBurstJumpHeightMax = 0.6f;
inline constexpr float kBurstJumpTimeMin = 0.15f;
inline constexpr float kBurstJumpTimeMax = 0.3f;
// Bursts made at scene start: a burst lives 1.2 x kBurstDuration, two per removal, so this
// covers four removals within 0.66 s, quicker than a person taps.
inline constexpr int kBurstPreload = 8;

// Level timer: seconds the bar takes to fill at the start of a level.
inline constexpr float kTimerFill = 1.2f;

// Board camera: pitched down, orthographic, its line of sight meeting the ground at the
// board's centre line.
inline constexpr float kCameraHeight = 20.f;
inline constexpr float kCameraPitch = 60.f;  // degrees below the horizon
inline constexpr float kCameraSize = 8.9f;   // half the view height at 16:9, world units
inline constexpr float kCameraMoveX = 0.f;
inline constexpr float kCameraMoveZ = 0.6f;

// Background: a warm paper colour behind everything.
inline constexpr glm::vec4 kBackgroundColor{0.96f, 0.91f, 0.80f, 1.f};
inline constexpr float kBackgroundDistance = 60.f;  // in front of the camera, behind the board

// Tile bodies: a soft wood tone under the picture faces.
inline constexpr glm::vec4 kTileBodyColor{0.86f, 0.66f, 0.42f, 1.f};

// Timer bar above the board (world units); its left end keeps kTimerBarMoveIn from the
// view's left edge.
inline constexpr glm::vec3 kTimerBarPosition{0.f, 0.5f, 7.85f};
inline constexpr float kTimerBarMoveIn = 1.05f;
inline constexpr float kTimerBarLength = 7.9f;
inline constexpr float kTimerBarThickness = 0.22f;
inline constexpr glm::vec4 kTimerBarTrackColor{0.42f, 0.30f, 0.22f, 1.f};
inline constexpr glm::vec4 kTimerBarFillColor{0.40f, 0.78f, 0.36f, 1.f};

// The board-side level label, above the timer bar.
inline constexpr glm::vec3 kLevelLabelPosition{0.f, 0.5f, 8.55f};
inline constexpr float kLevelLabelSize = 0.55f;
inline constexpr glm::vec4 kLevelLabelColor{0.36f, 0.25f, 0.18f, 1.f};

// The connecting line.
inline constexpr float kLineWidth = 0.12f;
inline constexpr glm::vec4 kLineColor{1.f, 0.78f, 0.18f, 1.f};

}  // namespace game::tuning
