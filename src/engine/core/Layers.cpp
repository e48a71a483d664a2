/*
 * Holds one program-wide table of 32 layer names, built on first use, which the lookups read and
 * Define fills in.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // free slot, such as 3.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer < 0 || layer > 31 ? std::string() : names()[static_cast<size_t>(layer)];
}

bool LayerMask::Define(int layer, const std::string& name) {
    if (layer < 0 || layer > 31 || name.empty()) return false;
    auto& slot = names()[static_cast<size_t>(layer)];
    // Repeating a layer's present name succeeds, so the same definitions can be run twice; only a
    // different name is refused.
    if (!slot.empty() && slot != name) {
        Log::Warning("Layer " + std::to_string(layer) + " is already named '" + slot + "'");
        return false;
    }
    slot = name;
    return true;
}

}  // namespace engine
