#pragma once
// Short paths from the world's components to the things they talk to: the level registry, the
// UI root, the saved record, the message line, and "does this collider carry a T".
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"

class GameScene;
class GameData;

class WorldLinks {
public:
    // GameC::Instance()->GameScene, or null when no level runs.
    static GameScene* Scene();
    // The saved progress record.
    static GameData& Game();
    // Activates the message line and shows the text.
    static void ShowMassage(std::string_view text);
    // Activates the tutorial light of the level, if it exists.
    static void ShowLight(size_t index);
    // Refreshes the part counters of the HUD.
    static void UpdateResHud();

    // Entry i of a saved per-object array; the default when the stored array is shorter.
    template <class T>
    static T At(const std::vector<T>& v, int i) {
        return i >= 0 && i < static_cast<int>(v.size()) ? T(v[static_cast<size_t>(i)]) : T{};
    }
    // Writes entry i, growing an array read from an older, shorter text.
    template <class T, class U>
    static void Set(std::vector<T>& v, int i, U value) {
        if (i < 0) return;
        if (i >= static_cast<int>(v.size())) v.resize(static_cast<size_t>(i) + 1);
        v[static_cast<size_t>(i)] = static_cast<T>(value);
    }

    // The component T on the collider's object, or null.
    template <class T>
    static T* Carried(engine::Collider* other) {
        if (!other || !other->gameObject()) return nullptr;
        return other->gameObject()->GetComponent<T>();
    }
};
