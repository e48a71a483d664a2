/*
 * Collects the characters that texts need and rebuilds ImGui's font atlas from them. Want only
 * records characters and marks the atlas dirty; Rebuild does the costly work, and returns at once
 * when nothing is new. After a rebuild the old ImFont pointers are gone, so labels() and panels()
 * must be read again.
 */
#include "window/FontAtlas.h"

#include <cstdio>
#include <filesystem>

#include "model/Utf8.h"

namespace play {

bool FontAtlas::Want(std::string_view text) {
    bool added = false;
    for (char32_t c : Utf8::Decode(text)) {
        if (c < 0x100 || c > 0xFFFF) continue;  // Latin-1 is always in; ImGui 1.86 keeps 16-bit glyphs
        if (wanted_.insert(static_cast<ImWchar>(c)).second) added = true;
    }
    if (added) dirty_ = true;
    return added;
}

bool FontAtlas::Rebuild() {
    if (!dirty_) return false;
    dirty_ = false;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    for (ImWchar c : wanted_) builder.AddChar(c);
    builder.AddChar(static_cast<ImWchar>(Utf8::kReplacement));
    // The atlas keeps a pointer to these ranges until Build, so they live in a member and not in a
    // local.
    ranges_.clear();
    builder.BuildRanges(&ranges_);
    hasFile_ = std::filesystem::exists(path_);
    if (hasFile_) {
        ImFontConfig config;
        config.FontNo = 0;
        config.OversampleH = 1;
        config.PixelSnapH = true;
        labels_ = io.Fonts->AddFontFromFileTTF(path_.c_str(), kLabelPixels, &config, ranges_.Data);
        panels_ = io.Fonts->AddFontFromFileTTF(path_.c_str(), kPanelPixels, &config, ranges_.Data);
    }
    // Clear has freed the fonts of an earlier build, so without the file the old pointers are
    // non-null but dead; hasFile_ catches that case.
    if (!labels_ || !panels_ || !hasFile_) {
        static bool told = false;
        if (!told) std::fprintf(stderr, "beastbrew-play: font %s not found; Chinese text will not show\n", path_.c_str());
        told = true;
        hasFile_ = false;
        io.Fonts->Clear();
        ImFontConfig big;
        big.SizePixels = 26.f;
        labels_ = io.Fonts->AddFontDefault(&big);
        panels_ = io.Fonts->AddFontDefault();
    }
    io.Fonts->Build();
    io.FontDefault = panels_;
    return true;
}

}  // namespace play
