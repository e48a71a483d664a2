#pragma once
// Named physics layers (0..31) and masks. The engine's own names are defined up front; content
// defines the game's layers before it builds scenes.
#include <cstdint>
#include <string>

namespace engine {

class LayerMask {
public:
    // Returns -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // Bit mask of the named layers; unknown names add nothing.
    template <class... Names>
    static uint32_t GetMask(const Names&... names) {
        uint32_t m = 0;
        ((m |= Bit(NameToLayer(names))), ...);
        return m;
    }
    static bool Define(int layer, const std::string& name);
    static uint32_t Bit(int layer) { return layer < 0 || layer > 31 ? 0u : (1u << layer); }
    static bool Contains(uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
    static constexpr uint32_t Everything = 0xffffffffu;
};

}  // namespace engine
