// The board entry animations: seven patterns that bring freshly dealt tiles onto their cells.
#pragma once

#include <glm/glm.hpp>

#include "board/Grid.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Task.h"

namespace game {

class TypeRivulo : public engine::Component {
  public:
    // Copies of the board builder's grids, taken afresh at every entry animation.
    Grid<glm::vec3> listPost;        // local cell positions under the tiles' parent
    Grid<engine::Node*> listBoxlet;  // tile node of each cell
    int numberRow = 0;               // ring included
    int numberCol = 0;               // ring included

    // Plays the next pattern of the stored cycle and advances the counter; input is opened
    // by the pattern once its last tile has been launched.
    void AnimationBoxlet();

    engine::Task Waiter0();  // rows fly out of the board's middle
    engine::Task Waiter1();  // tiles pop onto their cells one by one
    engine::Task Waiter2();  // columns slide in from one side
    engine::Task Waiter3();  // tiles fly in one by one from a corner
    engine::Task Waiter4();  // tiles grow in a snake order along the rows
    engine::Task Waiter5();  // tiles grow in a snake order along the columns
    engine::Task Waiter6();  // rows drop in from the far side

  private:
    int InnerRows() const { return numberRow - 2; }
    int InnerCols() const { return numberCol - 2; }
    engine::Node& Tile(int i, int j) const { return *listBoxlet(i, j); }
    void MoveTo(int i, int j, float seconds);
    void Grow(int i, int j);
};

}  // namespace game
