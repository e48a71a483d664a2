#include "model/UiView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace play {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kInvisible = 0.002f;

// Where the corners of a rectangle land in the window: on-screen canvases are laid out in screen
// pixels already (y up); world rectangles go through the main camera.
struct Placement {
    const engine::Camera* camera = nullptr;  // null: screen pixels
    float windowHeight = 0.f;

    std::optional<Vector3> Place(Vector3 p) const {
        if (!camera) return Vector3{p.x, windowHeight - p.y, 0.f};
        const Vector3 s = camera->WorldToScreenPoint(p);
        if (s.z <= camera->nearClipPlane) return std::nullopt;
        return Vector3{s.x, windowHeight - s.y, s.z};
    }
};

// The rectangle's corners in the window, or nothing when part of it is behind the camera.
std::optional<std::array<Vector2, 4>> Quad(const engine::RectTransform& rt, const Placement& at, float* depth) {
    const auto corners = rt.GetWorldCorners();
    std::array<Vector2, 4> q{};
    float z = 0.f;
    for (size_t i = 0; i < 4; ++i) {
        const auto p = at.Place(corners[i]);
        if (!p) return std::nullopt;
        q[i] = {p->x, p->y};
        z += p->z * 0.25f;
    }
    if (depth) *depth = z;
    return q;
}

// The angle, in degrees, of the ray from c through p.
float AngleOf(Vector2 c, Vector2 p) { return std::atan2(p.y - c.y, p.x - c.x) * engine::Mathf::Rad2Deg; }

// Where the ray from c (inside or on the unit square) at the given angle leaves the square.
Vector2 Boundary(Vector2 c, float degrees) {
    const float r = degrees * engine::Mathf::Deg2Rad;
    const Vector2 d{std::cos(r), std::sin(r)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return c + d * t;
}

// A fan around c covering the part of the unit square swept from `start` through `sweep` degrees
// (positive: counter-clockwise), with the square's corners inside the sweep kept exact.
std::vector<Vector2> Pie(Vector2 c, float start, float sweep) {
    const float sign = sweep < 0.f ? -1.f : 1.f;
    const float span = std::abs(sweep);
    std::vector<std::pair<float, Vector2>> rim{{0.f, Boundary(c, start)}, {span, Boundary(c, start + sweep)}};
    for (Vector2 k : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}) {
        if (Vector2::Distance(k, c) < 1e-5f) continue;
        const float rel = std::fmod((AngleOf(c, k) - start) * sign + 720.f, 360.f);
        if (rel > 1e-3f && rel < span - 1e-3f) rim.push_back({rel, k});
    }
    std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vector2> fan{c};
    for (const auto& [rel, p] : rim) fan.push_back(p);
    return fan;
}

// A label's size in window pixels. On screen a font size counts canvas units. In the world it
// counts hundredths of a world unit, the usual scale of interface placed in a scene (a health
// label of size 22 on a canvas half a unit high), and a label is never taller than its box.
float FontPixels(const engine::Text& text, const engine::RectTransform& rt, const UiDraw& d, bool inWorld) {
    const engine::Rect r = rt.rect();
    const bool byHeight = r.height > 1e-4f;
    const float units = byHeight ? r.height : r.width;
    const float pixels = byHeight ? d.height() : d.width();
    if (units <= 1e-4f) return 0.f;
    const float perUnit = pixels / units;
    if (!inWorld) return static_cast<float>(text.fontSize) * perUnit;
    return std::min(static_cast<float>(text.fontSize) * UiView::kWorldFontUnit * perUnit, d.height());
}

// Whether any of the quad lies in the window.
bool InWindow(const std::array<Vector2, 4>& q, float width, float height) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (Vector2 p : q) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return x1 >= 0.f && y1 >= 0.f && x0 <= width && y0 <= height;
}

class Collector {
public:
    Collector(float windowWidth, float windowHeight) : windowWidth_(windowWidth), windowHeight_(windowHeight) {}

    std::vector<UiDraw> Run() {
        auto& ui = engine::Engine::Current().system<engine::UISystem>();
        std::vector<engine::Canvas*> roots = ui.rootCanvases();
        std::reverse(roots.begin(), roots.end());  // bottom-most first
        std::vector<UiDraw> screen;
        for (engine::Canvas* canvas : roots) {
            if (canvas->onScreen()) {
                Walk(canvas->gameObject(), "", Placement{nullptr, windowHeight_}, screen);
            } else if (const engine::Camera* cam = canvas->eventCamera()) {
                AddWorldGroup(canvas->gameObject(), cam, /*whole=*/true);
            }
        }
        if (const engine::Camera* cam = engine::Camera::main()) AddLooseGraphics(cam);
        std::stable_sort(world_.begin(), world_.end(), [](const Group& a, const Group& b) { return a.depth > b.depth; });
        std::vector<UiDraw> out;
        for (Group& g : world_)
            for (UiDraw& d : g.draws) out.push_back(std::move(d));
        for (UiDraw& d : screen) out.push_back(std::move(d));
        return out;
    }

private:
    struct Group {
        float depth;
        std::vector<UiDraw> draws;
    };

    void AddWorldGroup(engine::GameObject* root, const engine::Camera* cam, bool whole) {
        Group g{0.f, {}};
        const Placement at{cam, windowHeight_};
        if (whole) Walk(root, "", at, g.draws);
        else Emit(root, root->name, at, g.draws);
        if (g.draws.empty()) return;
        const auto p = at.Place(root->transform()->position());
        g.depth = p ? p->z : 0.f;
        for (UiDraw& d : g.draws) d.inWorld = true;
        world_.push_back(std::move(g));
    }

    // Labels and images outside any canvas stand in the world on their own.
    void AddLooseGraphics(const engine::Camera* cam) {
        for (const auto& scene : engine::Engine::Current().scenes()) {
            if (!scene->isLoaded()) continue;
            for (const auto& go : scene->objects()) {
                if (!go->activeInHierarchy()) continue;
                const auto* rt = go->GetComponent<engine::RectTransform>();
                if (rt && !rt->canvas() && go->GetComponent<engine::Graphic>()) AddWorldGroup(go.get(), cam, false);
            }
        }
    }

    void Walk(engine::GameObject* go, const std::string& parentPath, const Placement& at, std::vector<UiDraw>& out) {
        if (!go->activeInHierarchy()) return;
        const std::string path = parentPath.empty() ? go->name : parentPath + "/" + go->name;
        Emit(go, path, at, out);
        for (engine::Transform* child : go->transform()->children()) Walk(child->gameObject(), path, at, out);
    }

    void Emit(engine::GameObject* go, const std::string& path, const Placement& at, std::vector<UiDraw>& out) {
        for (const auto& c : go->components()) {
            auto* g = dynamic_cast<engine::Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            const engine::RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            UiDraw d;
            d.path = path;
            d.color = g->drawnColor();
            if (d.color.a <= kInvisible) continue;
            const auto quad = Quad(*rt, at, nullptr);
            if (!quad || !InWindow(*quad, windowWidth_, windowHeight_)) continue;
            d.quad = *quad;
            if (auto* image = dynamic_cast<engine::Image*>(g)) {
                EmitImage(*image, d);
            } else if (auto* text = dynamic_cast<engine::Text*>(g)) {
                if (text->text.empty()) continue;
                d.kind = UiDraw::Kind::Text;
                d.text = text->text;
                d.alignment = text->alignment;
                d.fontPixels = FontPixels(*text, *rt, d, at.camera != nullptr);
                if (d.fontPixels <= 0.f) continue;
            }
            out.push_back(std::move(d));
        }
    }

    static void EmitImage(const engine::Image& image, UiDraw& d) {
        d.kind = UiDraw::Kind::Image;
        d.sprite = image.sprite;
        if (image.type != engine::Image::Type::Filled) return;
        d.filled = true;
        if (image.fillAmount() <= 0.f) return;
        for (Vector2 uv : UiView::FillShape(image.fillMethod, image.fillOrigin, image.fillAmount(), image.fillClockwise))
            d.fill.push_back(UiView::OnQuad(d.quad, uv));
    }

    float windowWidth_;
    float windowHeight_;
    std::vector<Group> world_;
};

}  // namespace

std::vector<UiDraw> UiView::Collect() {
    return Collector(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())).Run();
}

Vector2 UiView::OnQuad(const std::array<Vector2, 4>& q, Vector2 uv) {
    const Vector2 bottom = q[0] + (q[3] - q[0]) * uv.x;
    const Vector2 top = q[1] + (q[2] - q[1]) * uv.x;
    return bottom + (top - bottom) * uv.y;
}

std::vector<Vector2> UiView::FillShape(engine::Image::FillMethod method, int origin, float amount, bool clockwise) {
    using M = engine::Image::FillMethod;
    const float a = engine::Mathf::Clamp01(amount);
    if (a <= 0.f) return {};
    origin = std::clamp(origin, 0, 3);
    switch (method) {
        case M::Horizontal:
            if (origin % 2 == 0) return {{0, 0}, {0, 1}, {a, 1}, {a, 0}};
            return {{1 - a, 0}, {1 - a, 1}, {1, 1}, {1, 0}};
        case M::Vertical:
            if (origin % 2 == 0) return {{0, 0}, {0, a}, {1, a}, {1, 0}};
            return {{0, 1 - a}, {0, 1}, {1, 1}, {1, 1 - a}};
        case M::Radial90: {
            // Centred on a corner (bottom-left, top-left, top-right, bottom-right).
            static const Vector2 kCorner[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float kLow[] = {0.f, 270.f, 180.f, 90.f};
            const float start = clockwise ? kLow[origin] + 90.f : kLow[origin];
            return Pie(kCorner[origin], start, (clockwise ? -90.f : 90.f) * a);
        }
        case M::Radial180: {
            // Centred on the middle of an edge (bottom, left, top, right).
            static const Vector2 kEdge[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float kLow[] = {0.f, 270.f, 180.f, 90.f};
            const float start = clockwise ? kLow[origin] + 180.f : kLow[origin];
            return Pie(kEdge[origin], start, (clockwise ? -180.f : 180.f) * a);
        }
        case M::Radial360: {
            // Starts from the middle of an edge (bottom, right, top, left).
            static const float kStart[] = {270.f, 0.f, 90.f, 180.f};
            return Pie({0.5f, 0.5f}, kStart[origin], (clockwise ? -360.f : 360.f) * a);
        }
    }
    return {};
}

}  // namespace play
