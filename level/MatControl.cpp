// Face materials, created only while a kind's cache is empty and kept for the whole run.
#include "level/MatControl.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/services/Log.h"

namespace game {

engine::Material* MatControl::MatList::PopFront() {
    if (count_ == 0) return nullptr;
    engine::Material* m = slots_[head_];
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return m;
}

void MatControl::MatList::PushBack(engine::Material* mat) {
    if (count_ == slots_.size()) {
        // Grow and unroll the ring so the front sits at slot 0 again.
        std::vector<engine::Material*> grown(slots_.size() * 2, nullptr);
        for (std::size_t i = 0; i < count_; ++i) grown[i] = (*this)[i];
        slots_.swap(grown);
        head_ = 0;
    }
    slots_[(head_ + count_) % slots_.size()] = mat;
    ++count_;
}

bool MatControl::MatList::Contains(const engine::Material* mat) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if ((*this)[i] == mat) return true;
    }
    return false;
}

namespace {

// The two sets picture the same critters under the same file names, kind k being the k-th
// of each. A file missing from one set would shift every kind after it in that set only,
// so it is named, and the run ends as for any missing asset.
void NameMissing(const std::vector<const engine::Texture*>& set, const std::string& folder,
                 const std::vector<const engine::Texture*>& other) {
    for (const engine::Texture* want : other) {
        const bool there = std::any_of(set.begin(), set.end(), [&](const engine::Texture* t) {
            return t->name == want->name;
        });
        if (there) continue;
        const std::string path =
            (std::filesystem::path(engine::Resources::root()) / folder / (want->name + ".png"))
                .string();
        // A picture that did not decode has had its line already.
        const std::vector<std::string>& broken = engine::Resources::broken();
        if (std::find(broken.begin(), broken.end(), path) != broken.end()) continue;
        engine::Log::Error("missing picture " + path);
        engine::Resources::MarkBroken(path);
    }
}

}  // namespace

void MatControl::SetListMat() {
    textures1 = engine::Resources::LoadAll("Images1");
    textures2 = engine::Resources::LoadAll("Images2");
    NameMissing(textures1, "Images1", textures2);
    NameMissing(textures2, "Images2", textures1);
    materials.assign(textures1.size(), MatList());
    myShader = engine::Shader::Find("Unlit/BoxletShader");
}

engine::Material* MatControl::GetMat(int number, bool isType1) {
    if (number < 0 || static_cast<std::size_t>(number) >= materials.size() ||
        materials[static_cast<std::size_t>(number)].empty()) {
        return CreateMat(number, isType1);
    }
    engine::Material* m = materials[static_cast<std::size_t>(number)].PopFront();
    SetTexture(m, number, isType1);
    return m;
}

void MatControl::SetMat(engine::Material* mat, int number) {
    if (!mat || number < 0) return;
    const auto k = static_cast<std::size_t>(number);
    // A kind beyond the picture sets has no list yet; giving it one keeps its
    // materials reusable instead of creating new ones every level.
    if (k >= materials.size()) materials.resize(k + 1);
    mat->SetFloat("_Value", 0.f);
    // Returning a material twice would later hand one material to two tiles.
    if (!materials[k].Contains(mat)) materials[k].PushBack(mat);
}

void MatControl::SetTexture(engine::Material* mat, int number, bool isType1) {
    if (!mat) return;
    const std::vector<const engine::Texture*>& set = isType1 ? textures1 : textures2;
    const bool has = number >= 0 && static_cast<std::size_t>(number) < set.size();
    mat->SetTexture("_MainTex", has ? set[static_cast<std::size_t>(number)] : nullptr);
}

engine::Material* MatControl::CreateMat(int number, bool isType1) {
    owned.push_back(std::make_unique<engine::Material>(myShader));
    engine::Material* m = owned.back().get();
    SetTexture(m, number, isType1);
    return m;
}

void MatControl::Clear() {
    materials.clear();
    textures1.clear();
    textures2.clear();
    myShader = nullptr;
    owned.clear();
}

}  // namespace game
