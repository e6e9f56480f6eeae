// Shared unit meshes for scenes built in code. Both live for the whole run, so renderers
// may keep pointers to them.
//
// Facing: this engine's cameras look along their local +z with +x to the right and +y up,
// so a surface faces the camera when its front points along -z. Every face below shows its
// picture upright and unmirrored when seen from outside, in front of it: u runs along the
// face's right, v along its up (v = 0 is the picture's bottom row).
#pragma once

#include "engine/render/Mesh.h"

namespace engine {

class Primitives {
  public:
    // A cube of side 1 centred on the origin: 24 vertices, four per face, each face with
    // the whole picture. Front (-z): u +x, v +y. Back (+z): u -x, v +y. Right (+x): u +z,
    // v +y. Left (-x): u -z, v +y. Top (+y): u +x, v +z, so it reads upright to a camera
    // pitched down over the board. Bottom (-y): u +x, v -z.
    static const Mesh& Cube();
    // A square of side 1 centred on the origin in the local x-y plane, front towards -z:
    // an unrotated quad faces a camera looking along +z, u along +x and v along +y.
    // Rotated (90, 0, 0) it lies face up with v along +z, like the cube's top.
    static const Mesh& Quad();
};

}  // namespace engine
