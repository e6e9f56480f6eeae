// A test base over the generated font set: the asset folder as the run's, its fonts.txt
// required, and the language the chain is ordered for put back afterwards.
#pragma once

#include <string>

#include "engine/assets/Resources.h"
#include "engine/render/Fonts.h"
#include "tests/assets/GeneratedAssets.h"

namespace engine {

class GeneratedFonts : public GeneratedAssets {
  protected:
    void SetUp() override {
        GeneratedAssets::SetUp();
        if (IsSkipped()) return;
        savedRoot_ = Resources::root();
        Resources::SetRoot(Dir());
        ASSERT_TRUE(Fonts::Require(Path("font")));
    }
    void TearDown() override {
        Fonts::SetLanguage("");
        if (!savedRoot_.empty()) Resources::SetRoot(savedRoot_);
    }

  private:
    std::string savedRoot_;
};

}  // namespace engine
