// The board builder: the tiles, created once, dealt anew each level, and their face set.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "board/Grid.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "level/GameDefine.h"

namespace game {

class Boxlet;

class CuberCreater : public engine::Component {
  public:
    // The kind count is the level plus this, up to kMaxKinds (16 kinds at level 1).
    static constexpr int kKindsBeyondLevel = 15;
    static constexpr int kMaxKinds = 44;

    engine::Template boxletPrefabs;  // a node with a Boxlet; its first child renders the face
    int numberCol = GameDefine::kDefaultCols;  // ring included
    int numberRow = GameDefine::kDefaultRows;  // ring included
    Grid<engine::Node*> listBoxlet;            // tile node of each inner cell; ring entries null
    Grid<Boxlet*> listScipt;         // tile component of each inner cell; ring entries null
    Grid<glm::vec3> listPost;        // local home position of each inner cell; ring zero
    std::vector<int> pool;           // the deal: one kind per inner cell, row-major
    std::vector<int> listIntBoxlet;  // kinds not yet drawn in this cycle of the deal
    float startX = 0.f;
    float startZ = 0.f;
    bool isType1 = true;  // first face set in use; read back from the store at each deal
    int stt = 0;          // running index into pool while a level is dealt

    // Once for the run: one tile per inner cell at its home position.
    void CreateBoxlet();
    void InstantNewBoxlet(glm::vec3 pos, int row, int col);
    // Deals a fresh random set of kinds onto the tiles and parks them out of sight.
    void ResetFromLevel(int currenrLevel);
    void RandomMap(int currenrLevel);
    // Draws a kind from the bag without replacement, refilling the bag when it is empty.
    int GetIndexBoxlet(int lenght);
    void GetFullList(int lenght);
    // Shows the other face set on every tile and stores the choice.
    void ResetAllTextureMat();

  private:
    // Dealing before CreateBoxlet (or after the grid size changed) has nothing to deal onto.
    bool HasTiles() const;

    std::vector<int> shuffleList;  // working list of the shuffle, reserved once
};

}  // namespace game
