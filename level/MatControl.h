// Tile face materials: both picture sets, the face shader and a per-kind cache of spares.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace game {

class MatControl {
  public:
    MatControl() = delete;

    // First in, first out over a ring of slots: taking the front and appending at the
    // back never allocate once the ring has grown to the most a kind ever held.
    class MatList {
      public:
        // Eight slots from the start: kinds are dealt evenly, so on the default board a
        // kind never holds more than 2 x ceil(48 pairs / 16 kinds) = 6 materials and the
        // ring never grows in play.
        MatList() : slots_(8, nullptr) {}

        bool empty() const { return count_ == 0; }
        std::size_t size() const { return count_; }
        // The i-th material from the front.
        engine::Material* operator[](std::size_t i) const {
            return slots_[(head_ + i) % slots_.size()];
        }
        engine::Material* PopFront();
        void PushBack(engine::Material* mat);
        bool Contains(const engine::Material* mat) const;

      private:
        std::vector<engine::Material*> slots_;
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };

    static inline std::vector<MatList> materials;  // spare materials of kind k in list k
    static inline std::vector<const engine::Texture*> textures1;  // first face set
    static inline std::vector<const engine::Texture*> textures2;  // second face set
    static inline const engine::Shader* myShader = nullptr;

    // Loads "Images1" and "Images2" and makes one empty list per picture of the first set.
    static void SetListMat();
    // A material showing picture `number` of the chosen set; from the cache when it
    // holds one, else new.
    static engine::Material* GetMat(int number, bool isType1);
    // Takes a material back into the cache of kind `number` and clears its "_Value".
    static void SetMat(engine::Material* mat, int number);
    // Puts picture `number` of the chosen set on the material ("_MainTex"); a kind
    // without a picture gets no texture.
    static void SetTexture(engine::Material* mat, int number, bool isType1);

    // Materials created so far; every one lives until Clear.
    static std::size_t createdCount() { return owned.size(); }
    // Forgets the pictures and the cache and destroys every material: only once
    // nothing renders them any more (scene teardown, tests).
    static void Clear();

  private:
    static engine::Material* CreateMat(int number, bool isType1);

    static inline std::vector<std::unique_ptr<engine::Material>> owned;
};

}  // namespace game
