#pragma once
// The fonts of the window, from the wqy-microhei collection (face 0) so the game's Chinese text
// shows. An atlas of every CJK glyph would be huge, so the atlas holds ASCII, Latin-1 and the
// characters the game has actually shown; when new text brings new characters the atlas is built
// again before the next frame. Without the font file ImGui's built-in font stands in (ASCII only).
#include <set>
#include <string>
#include <string_view>

#include <imgui.h>

namespace play {

class FontAtlas {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr float kLabelPixels = 56.f;  // labels are drawn scaled from this size
    static constexpr float kPanelPixels = 20.f;  // the window's own panels (pause, advertisement)

    explicit FontAtlas(std::string path = kDefaultPath) : path_(std::move(path)) {}

    // Notes the characters of a text; true when some were new.
    bool Want(std::string_view text);
    // Builds the atlas when characters were added since the last build (call outside a frame);
    // true when it was rebuilt, so the renderer's font texture must be made again.
    bool Rebuild();

    ImFont* labels() const { return labels_; }
    ImFont* panels() const { return panels_; }
    bool hasFontFile() const { return hasFile_; }

private:
    std::string path_;
    std::set<ImWchar> wanted_;
    bool dirty_ = true;
    bool hasFile_ = false;
    ImVector<ImWchar> ranges_;
    ImFont* labels_ = nullptr;
    ImFont* panels_ = nullptr;
};

}  // namespace play
