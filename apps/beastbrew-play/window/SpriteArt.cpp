/*
 * Draws the interface's pictures from ImGui primitives, chosen by sprite name. Draw tests the
 * names in order and passes the quad and tint to one helper, which places its parts by fractions
 * of the quad through At and sizes them by the shorter side. Helpers multiply their own colours by
 * the tint, so a white tint shows them unchanged and a tint with low alpha fades the whole
 * picture. No state is kept between calls; later shapes simply cover earlier ones.
 */
#include "window/SpriteArt.h"

#include <algorithm>
#include <cmath>

#include "model/UiView.h"

namespace play {
namespace {

using engine::Color;
using engine::Vector2;
using Quad = std::array<Vector2, 4>;

ImVec2 V(Vector2 p) { return {p.x, p.y}; }
ImVec2 At(const Quad& q, float u, float v) { return V(UiView::OnQuad(q, {u, v})); }
// Both lengths are measured along the quad's own edges, so they stay right when it is rotated.
float Width(const Quad& q) { return Vector2::Distance(q[1], q[2]); }
float Height(const Quad& q) { return Vector2::Distance(q[0], q[1]); }

void QuadFill(ImDrawList& dl, const Quad& q, ImU32 c) { dl.AddQuadFilled(V(q[0]), V(q[1]), V(q[2]), V(q[3]), c); }

// A rounded panel over the quad's bounding box (rounded corners need an axis-aligned box).
void Panel(ImDrawList& dl, const Quad& q, Color fill, Color border) {
    // The box starts inside out, so the first corner sets both ends.
    ImVec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vector2 p : q) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The corner radius is a quarter of the shorter side: a box of 80 by 40 pixels gets 10.
    const float r = std::min(hi.x - lo.x, hi.y - lo.y) * 0.25f;
    dl.AddRectFilled(lo, hi, SpriteArt::ToImColor(fill), r);
    dl.AddRect(lo, hi, SpriteArt::ToImColor(border), r, 0, 2.f);
}

// A badge: a light pill with a round icon at its left end, for the resource counters.
void Badge(ImDrawList& dl, const Quad& q, Color tint, Color icon) {
    Panel(dl, q, SpriteArt::Multiply({1.f, 1.f, 1.f, 0.82f}, tint), SpriteArt::Multiply({0.2f, 0.2f, 0.2f, 0.6f}, tint));
    const float r = std::min(Height(q), Width(q)) * 0.36f;
    // The icon's centre lies 1.3 radii from the left end, expressed as a fraction of the width. On
    // a quad of 120 by 40 pixels, r is 14.4 and u is 0.156, about 19 pixels in. The divisor is
    // kept at 1 or more, so a quad without width does not divide by zero.
    const float u = std::min(0.5f, (r * 1.3f) / std::max(1.f, Width(q)));
    const ImVec2 c = At(q, u, 0.5f);
    dl.AddCircleFilled(c, r, SpriteArt::ToImColor(SpriteArt::Multiply(icon, tint)), 28);
    dl.AddCircle(c, r, SpriteArt::ToImColor(SpriteArt::Multiply({0.15f, 0.1f, 0.05f, 0.8f}, tint)), 28, 2.f);
}

void Coin(ImDrawList& dl, const Quad& q, Color tint) {
    Badge(dl, q, tint, {1.f, 0.78f, 0.1f, 1.f});
    const float r = std::min(Height(q), Width(q)) * 0.2f;
    // Repeats the icon position worked out in Badge, with the same 0.36 and 1.3, so that the inner
    // ring stays concentric with the coin's disc. Change both places together.
    const float u = std::min(0.5f, (std::min(Height(q), Width(q)) * 0.36f * 1.3f) / std::max(1.f, Width(q)));
    dl.AddCircle(At(q, u, 0.5f), r, SpriteArt::ToImColor(SpriteArt::Multiply({0.75f, 0.5f, 0.f, 1.f}, tint)), 24, 2.f);
}

// The pointer: an arrow along the quad's up direction.
void Arrow(ImDrawList& dl, const Quad& q, Color tint) {
    const ImU32 fill = SpriteArt::ToImColor(SpriteArt::Multiply({1.f, 0.85f, 0.1f, 1.f}, tint));
    const ImU32 edge = SpriteArt::ToImColor(SpriteArt::Multiply({0.3f, 0.15f, 0.f, 1.f}, tint));
    // The outline runs from the tip clockwise around the head and shaft. Points 0, 1 and 6 form
    // the head and 2 to 5 the shaft; the fill is split this way because the whole outline is not
    // convex.
    const ImVec2 pts[7] = {At(q, 0.5f, 1.f),   At(q, 1.f, 0.5f),  At(q, 0.68f, 0.5f), At(q, 0.68f, 0.f),
                           At(q, 0.32f, 0.f), At(q, 0.32f, 0.5f), At(q, 0.f, 0.5f)};
    dl.AddTriangleFilled(pts[0], pts[1], pts[6], fill);
    dl.AddQuadFilled(pts[2], pts[3], pts[4], pts[5], fill);
    dl.AddPolyline(pts, 7, edge, ImDrawFlags_Closed, 2.f);
}

void Gear(ImDrawList& dl, const Quad& q, Color tint) {
    const ImVec2 c = At(q, 0.5f, 0.5f);
    const float r = std::min(Width(q), Height(q)) * 0.32f;
    const ImU32 col = SpriteArt::ToImColor(SpriteArt::Multiply({0.25f, 0.27f, 0.3f, 0.95f}, tint));
    // Eight teeth, 45 degrees apart, are thick lines from 0.6 to 1.3 radii. The disc drawn
    // afterwards hides their inner ends, and the light hub goes on top of it. The angles are in
    // window space, so the teeth do not turn with the quad.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * engine::Mathf::PI / 4.f;
        const ImVec2 d{std::cos(a), std::sin(a)};
        dl.AddLine({c.x + d.x * r * 0.6f, c.y + d.y * r * 0.6f}, {c.x + d.x * r * 1.3f, c.y + d.y * r * 1.3f}, col, r * 0.45f);
    }
    dl.AddCircleFilled(c, r, col, 24);
    dl.AddCircleFilled(c, r * 0.42f, SpriteArt::ToImColor(SpriteArt::Multiply({0.9f, 0.9f, 0.9f, 1.f}, tint)), 16);
}

// A round toggle with a caption; "off" crosses it out.
void Toggle(ImDrawList& dl, const Quad& q, Color tint, const char* caption, bool on, ImFont* font) {
    const ImVec2 c = At(q, 0.5f, 0.5f);
    const float r = std::min(Width(q), Height(q)) * 0.45f;
    dl.AddCircleFilled(c, r, SpriteArt::ToImColor(SpriteArt::Multiply({0.95f, 0.95f, 0.95f, 0.9f}, tint)), 28);
    dl.AddCircle(c, r, SpriteArt::ToImColor(SpriteArt::Multiply({0.2f, 0.2f, 0.2f, 1.f}, tint)), 28, 2.f);
    // Without a font the caption is left out and the disc still drawn. The text is measured
    // unwrapped, then moved back by half its size to centre it.
    if (font) {
        const float size = r * 0.55f;
        const ImVec2 t = font->CalcTextSizeA(size, 1e9f, 0.f, caption);
        dl.AddText(font, size, {c.x - t.x * 0.5f, c.y - t.y * 0.5f},
                   SpriteArt::ToImColor(SpriteArt::Multiply({0.15f, 0.15f, 0.15f, 1.f}, tint)), caption);
    }
    // The stroke is drawn last, so it crosses the caption as well. Window y grows downwards, so it
    // rises from lower left to upper right.
    if (!on)
        dl.AddLine({c.x - r * 0.7f, c.y + r * 0.7f}, {c.x + r * 0.7f, c.y - r * 0.7f},
                   SpriteArt::ToImColor(SpriteArt::Multiply({0.85f, 0.1f, 0.1f, 1.f}, tint)), r * 0.15f);
}

// Red at the edges of the window, clear in the middle.
void Vignette(ImDrawList& dl, const Quad& q, Color tint) {
    // The upper-left and lower-right corners are taken as the ends of the box, so this drawing
    // expects an upright quad, unlike those placed through At.
    const ImVec2 lo = V(q[1]), hi = V(q[3]);
    // Each band is 22 percent of the shorter side deep: about 158 pixels in a window of 1280 by
    // 720.
    const float band = std::min(hi.x - lo.x, hi.y - lo.y) * 0.22f;
    const ImU32 edge = SpriteArt::ToImColor(tint);
    // The clear end keeps the tint's red, green and blue, so only the opacity changes across the
    // band and the hue stays the same.
    const ImU32 none = SpriteArt::ToImColor({tint.r, tint.g, tint.b, 0.f});
    // ImGui takes the corner colours in the order upper left, upper right, lower right, lower
    // left. The four bands overlap in the corners of the window, which makes the colour stronger
    // there.
    dl.AddRectFilledMultiColor(lo, {hi.x, lo.y + band}, edge, edge, none, none);
    dl.AddRectFilledMultiColor({lo.x, hi.y - band}, hi, none, none, edge, edge);
    dl.AddRectFilledMultiColor(lo, {lo.x + band, hi.y}, edge, none, none, edge);
    dl.AddRectFilledMultiColor({hi.x - band, lo.y}, hi, none, edge, edge, none);
}

void Hand(ImDrawList& dl, const Quad& q, Color tint) {
    // The fingertip lies towards the upper left of the quad. A thick line joins it to the disc of
    // the palm, and a dark ring marks the spot being pointed at.
    const ImVec2 tip = At(q, 0.3f, 0.85f);
    const float r = std::min(Width(q), Height(q)) * 0.16f;
    dl.AddCircleFilled(At(q, 0.55f, 0.4f), r * 2.f, SpriteArt::ToImColor(SpriteArt::Multiply({1.f, 0.86f, 0.72f, 0.95f}, tint)), 28);
    dl.AddLine(tip, At(q, 0.45f, 0.45f), SpriteArt::ToImColor(SpriteArt::Multiply({1.f, 0.86f, 0.72f, 0.95f}, tint)), r * 1.4f);
    dl.AddCircle(tip, r, SpriteArt::ToImColor(SpriteArt::Multiply({0.4f, 0.25f, 0.15f, 0.9f}, tint)), 20, 2.f);
}

// Round marks of the stage track: a disc with a border, and a small sign inside.
enum class Sign { None, Ring, Check, Skull };
void Mark(ImDrawList& dl, const Quad& q, Color tint, Color fill, Sign sign) {
    const ImVec2 c = At(q, 0.5f, 0.5f);
    const float r = std::min(Width(q), Height(q)) * 0.42f;
    const ImU32 edge = SpriteArt::ToImColor(SpriteArt::Multiply({0.15f, 0.15f, 0.2f, 0.9f}, tint));
    // A fill with zero alpha leaves the inside open, as the current stage does, so whatever is
    // behind the mark shows through its border.
    if (fill.a > 0.f) dl.AddCircleFilled(c, r, SpriteArt::ToImColor(SpriteArt::Multiply(fill, tint)), 28);
    dl.AddCircle(c, r, edge, 28, 2.f);
    const ImU32 ink = SpriteArt::ToImColor(SpriteArt::Multiply({1.f, 1.f, 1.f, 1.f}, tint));
    switch (sign) {
        // The ring lies outside the disc at 1.25 radii, or 0.525 of the quad's shorter side, so it
        // reaches slightly past the quad.
        case Sign::Ring: dl.AddCircle(c, r * 1.25f, SpriteArt::ToImColor(SpriteArt::Multiply({1.f, 0.85f, 0.1f, 1.f}, tint)), 28, r * 0.18f); break;
        case Sign::Check:
            // The two strokes of the tick share the point 0.1 radii left of and 0.35 below the
            // centre; y grows downwards.
            dl.AddLine({c.x - r * 0.45f, c.y}, {c.x - r * 0.1f, c.y + r * 0.35f}, ink, r * 0.2f);
            dl.AddLine({c.x - r * 0.1f, c.y + r * 0.35f}, {c.x + r * 0.5f, c.y - r * 0.35f}, ink, r * 0.2f);
            break;
        case Sign::Skull:
            dl.AddCircleFilled({c.x - r * 0.32f, c.y - r * 0.1f}, r * 0.2f, edge, 12);
            dl.AddCircleFilled({c.x + r * 0.32f, c.y - r * 0.1f}, r * 0.2f, edge, 12);
            dl.AddLine({c.x - r * 0.3f, c.y + r * 0.45f}, {c.x + r * 0.3f, c.y + r * 0.45f}, edge, r * 0.12f);
            break;
        case Sign::None: break;
    }
}

// A push button: a green rounded face with a darker rim.
void PushButton(ImDrawList& dl, const Quad& q, Color tint) {
    Panel(dl, q, SpriteArt::Multiply({0.3f, 0.72f, 0.35f, 1.f}, tint), SpriteArt::Multiply({0.1f, 0.35f, 0.12f, 1.f}, tint));
}

Color PartColor(const std::string& sprite) {
    if (sprite == "part_ant") return {0.55f, 0.12f, 0.1f, 1.f};
    if (sprite == "part_scorpion") return {0.9f, 0.6f, 0.15f, 1.f};
    if (sprite == "part_crab") return {0.95f, 0.35f, 0.2f, 1.f};
    // A part name without a colour of its own still gets a badge, in purple.
    return {0.55f, 0.3f, 0.75f, 1.f};
}

}  // namespace

ImU32 SpriteArt::ToImColor(Color c) {
    // Clamping comes before packing because a channel outside 0 to 255 would spill into its
    // neighbours' bits. Rounding takes 0.5 to 128.
    auto b = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

Color SpriteArt::Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The exact names and the prefixes are tested from top to bottom and the first match draws. A new
// name must be added above the last line, which gives everything unmatched the plain panel. The
// font may be null, since only the toggles use it and they check.
void SpriteArt::Draw(ImDrawList& dl, const std::string& sprite, const Quad& q, Color tint, ImFont* labels) {
    if (sprite.empty()) return QuadFill(dl, q, ToImColor(tint));
    if (sprite == "coin") return Coin(dl, q, tint);
    // Searching backwards from position 0 can only match at the start of the name, so this is a
    // prefix test.
    if (sprite.rfind("part_", 0) == 0) return Badge(dl, q, tint, PartColor(sprite));
    if (sprite == "arrow") return Arrow(dl, q, tint);
    if (sprite == "gear") return Gear(dl, q, tint);
    if (sprite == "damage_vignette") return Vignette(dl, q, tint);
    if (sprite == "tutorial_hand") return Hand(dl, q, tint);
    if (sprite == "button") return PushButton(dl, q, tint);
    if (sprite == "stage_icon") return Mark(dl, q, tint, {0.25f, 0.55f, 0.9f, 1.f}, Sign::None);
    if (sprite == "stage_empty") return Mark(dl, q, tint, {0.85f, 0.85f, 0.85f, 0.6f}, Sign::None);
    if (sprite == "stage_current") return Mark(dl, q, tint, {0.f, 0.f, 0.f, 0.f}, Sign::Ring);
    if (sprite == "stage_done") return Mark(dl, q, tint, {0.3f, 0.75f, 0.35f, 1.f}, Sign::Check);
    if (sprite == "stage_boss" || sprite.rfind("boss_", 0) == 0) return Mark(dl, q, tint, {0.85f, 0.2f, 0.2f, 1.f}, Sign::Skull);
    if (sprite == "sound_on" || sprite == "sound_off") return Toggle(dl, q, tint, "Sound", sprite == "sound_on", labels);
    if (sprite == "vibration_on" || sprite == "vibration_off")
        return Toggle(dl, q, tint, "Vibe", sprite == "vibration_on", labels);
    Panel(dl, q, Multiply({0.93f, 0.93f, 0.9f, 1.f}, tint), Multiply({0.25f, 0.25f, 0.25f, 1.f}, tint));
}

}  // namespace play
