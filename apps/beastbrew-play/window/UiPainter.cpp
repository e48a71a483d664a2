/*
 * Puts a frame's interface draws on an ImGui draw list in the order given, so later draws cover
 * earlier ones. Prepare first registers the characters of the labels with the font atlas; Paint
 * then sends images to SpriteArt or fills their visible polygon, and breaks labels into lines that
 * it places one by one. Sizes and positions are in window pixels with y growing downwards.
 */
#include "window/UiPainter.h"

#include <algorithm>

#include "window/SpriteArt.h"

namespace play {
namespace {

using Anchor = engine::Text::Anchor;

// 0 left / top, 0.5 centre, 1 right / bottom.
float Horizontal(Anchor a) {
    switch (a) {
        case Anchor::UpperCenter: case Anchor::MiddleCenter: case Anchor::LowerCenter: return 0.5f;
        case Anchor::UpperRight: case Anchor::MiddleRight: case Anchor::LowerRight: return 1.f;
        default: return 0.f;
    }
}
float Vertical(Anchor a) {
    switch (a) {
        case Anchor::MiddleLeft: case Anchor::MiddleCenter: case Anchor::MiddleRight: return 0.5f;
        case Anchor::LowerLeft: case Anchor::LowerCenter: case Anchor::LowerRight: return 1.f;
        default: return 0.f;
    }
}

}  // namespace

void UiPainter::Prepare(const std::vector<UiDraw>& draws) {
    for (const UiDraw& d : draws)
        if (d.kind == UiDraw::Kind::Text) fonts_.Want(d.text);
}

void UiPainter::Paint(ImDrawList& dl, const std::vector<UiDraw>& draws) const {
    for (const UiDraw& d : draws) {
        if (d.kind == UiDraw::Kind::Image) PaintImage(dl, d);
        else PaintText(dl, d);
    }
}

void UiPainter::PaintImage(ImDrawList& dl, const UiDraw& d) const {
    if (!d.filled) return SpriteArt::Draw(dl, d.sprite, d.quad, d.color, fonts_.labels());
    // Fewer than three points enclose no area, so an image filled to nothing draws nothing.
    if (d.fill.size() < 3) return;
    // The visible part of a filled image is a fan around its first point.
    const ImU32 col = SpriteArt::ToImColor(d.color);
    // The white texel leaves the vertex colour unchanged, since this geometry goes through the
    // font texture.
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    const int tris = static_cast<int>(d.fill.size()) - 2;
    dl.PrimReserve(tris * 3, tris * 3);
    // Five points give three triangles: 0 1 2, 0 2 3 and 0 3 4. The index is written before its
    // vertex because writing the vertex advances the current index; the counts must match the nine
    // of each reserved above.
    for (int i = 0; i < tris; ++i)
        for (size_t k : {size_t{0}, static_cast<size_t>(i) + 1, static_cast<size_t>(i) + 2}) {
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(dl._VtxCurrentIdx));
            dl.PrimWriteVtx({d.fill[k].x, d.fill[k].y}, uv, col);
        }
}

std::vector<std::string> UiPainter::Lines(const std::string& text, float size, float width) const {
    ImFont* font = fonts_.labels();
    std::vector<std::string> out;
    size_t start = 0;
    // The test includes the end of the text, so a trailing newline yields a last empty line, and
    // an empty text yields one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const char* b = text.data() + start;
        const char* e = text.data() + end;
        while (b < e) {
            // A box no wider than the font size is not wrapped at all.
            const char* cut = width > size ? font->CalcWordWrapPositionA(size / font->FontSize, b, e, width) : e;
            if (cut == b) ++cut;  // always make progress, even for a glyph wider than the box
            out.emplace_back(b, cut);
            b = cut;
            while (b < e && *b == ' ') ++b;
        }
        if (start == end) out.emplace_back();
        start = end + 1;
    }
    return out;
}

void UiPainter::PaintText(ImDrawList& dl, const UiDraw& d) const {
    ImFont* font = fonts_.labels();
    if (!font || d.fontPixels < 1.f) return;
    ImVec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (engine::Vector2 p : d.quad) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const float size = d.fontPixels;
    const std::vector<std::string> lines = Lines(d.text, size, hi.x - lo.x);
    const float lineHeight = size * 1.1f;
    const float block = lineHeight * static_cast<float>(lines.size());
    // Two lines of size 20 make a block of 44 pixels; centred in a box 100 high, it starts 28
    // below the top. A block taller than its box sticks out equally at both ends.
    float y = lo.y + (hi.y - lo.y - block) * Vertical(d.alignment);
    const ImU32 col = SpriteArt::ToImColor(d.color);
    // Labels in the world stand over the scene with no panel behind them: a dark edge keeps them
    // readable on any ground.
    const ImU32 shadow = SpriteArt::ToImColor({0.f, 0.f, 0.f, d.color.a * 0.6f});
    for (const std::string& line : lines) {
        const ImVec2 s = font->CalcTextSizeA(size, 1e9f, 0.f, line.c_str());
        // Each line is aligned by its own measured width.
        const float x = lo.x + (hi.x - lo.x - s.x) * Horizontal(d.alignment);
        if (d.inWorld) dl.AddText(font, size, {x + 1.5f, y + 1.5f}, shadow, line.c_str());
        dl.AddText(font, size, {x, y}, col, line.c_str());
        y += lineHeight;
    }
}

}  // namespace play
