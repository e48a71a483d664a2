#pragma once
// Surface settings of a renderer: a shader name and named float and colour properties, such as
// the "_Fill" level of a potion or the main colour "_Color". A material is shared between the
// renderers that use it until one of them asks for its own copy (Renderer::material()).
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Material {
public:
    static constexpr const char* kColor = "_Color";

    explicit Material(std::string materialName = "Default-Material", std::string shaderName = "Standard")
        : name(std::move(materialName)), shader(std::move(shaderName)) {}

    std::string name;
    std::string shader;

    bool HasProperty(const std::string& property) const { return floats_.count(property) || colors_.count(property); }
    bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
    // Properties that were never set read as 0 and as white: what an unset shader input shows.
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color value) { colors_[property] = value; }
    // The main colour, "_Color".
    Color color() const { return GetColor(kColor); }
    void SetColor(Color value) { SetColor(kColor, value); }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

}  // namespace engine
