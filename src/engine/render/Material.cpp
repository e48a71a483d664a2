/*
 * Looks a property up once with find, so reading an unset name returns its default and adds no
 * entry.
 */
#include "engine/render/Material.h"

namespace engine {

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.f : it->second;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

}  // namespace engine
