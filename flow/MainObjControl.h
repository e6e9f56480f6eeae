// The board root: the one object through which every board-side component is reached.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TextMesh;
}

namespace game {

class CuberCreater;
class TypeRivulo;
class BoomControl;
class bar;
class TypeAction;
class LineControl;

class MainObjControl : public engine::Component {
  public:
    ~MainObjControl() override;

    static MainObjControl* Instant() { return main; }

    CuberCreater* cubeCreater = nullptr;
    TypeRivulo* typeRivulo = nullptr;
    BoomControl* boomControl = nullptr;
    bar* barScript = nullptr;
    TypeAction* typeAction = nullptr;
    LineControl* lineCtr = nullptr;
    engine::TextMesh* levelText = nullptr;

  protected:
    void Awake() override;

  private:
    static inline MainObjControl* main = nullptr;
};

}  // namespace game
