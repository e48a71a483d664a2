/*
 * Works out a canvas' scale factor, its size and whether it is a root, keeping the results in
 * mutable fields so that repeated reads stay cheap. scaleFactor and size go through Rescale, which
 * recomputes only when the screen count, the engine or a setting differs from the recorded inputs.
 * isRootCanvas keeps its answer until the hierarchy count or structure version moves, so creating
 * and destroying a canvas must both report a structure change.
 */
#include "engine/ui/Canvas.h"

#include <bit>
#include <cmath>

#include "engine/core/HierarchyMoves.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// Compares bits, so a NaN setting equals itself and does not force a recompute on every read.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace

Canvas::Canvas() { RectTransform::StructureChanged(); }
Canvas::~Canvas() { RectTransform::StructureChanged(); }

Canvas::ScaleInputs Canvas::ScaleInputsNow() const {
    const Engine* engine = Engine::CurrentOrNull();
    return {Screen::sizeChanges(), engine ? engine->serial() : 0, renderMode, uiScaleMode, referenceResolution, matchWidthOrHeight,
            constantScaleFactor};
}

bool Canvas::SameInputs(const ScaleInputs& a, const ScaleInputs& b) {
    return a.screenChanges == b.screenChanges && a.engine == b.engine && a.renderMode == b.renderMode &&
           a.uiScaleMode == b.uiScaleMode &&
           Same(a.referenceResolution.x, b.referenceResolution.x) && Same(a.referenceResolution.y, b.referenceResolution.y) &&
           Same(a.matchWidthOrHeight, b.matchWidthOrHeight) && Same(a.constantScaleFactor, b.constantScaleFactor);
}

float Canvas::scaleFactor() const {
    Rescale();
    return scale_;
}

void Canvas::Recompute() const {
    // The scale comes first because the size divides by it: 2160 pixels at scale 2 make 1080
    // units.
    scale_ = ComputeScaleFactor();
    const int width = Screen::width(), height = Screen::height();
    screenSize_ = {static_cast<float>(width) / scale_, static_cast<float>(height) / scale_};
    screenCentre_ = {width * 0.5f, height * 0.5f, 0.f};
    // Taken after the screen was read: a screen that came to be just now is counted in it.
    scaledFrom_ = ScaleInputsNow();
    scaled_ = true;
}

float Canvas::ComputeScaleFactor() const {
    if (!onScreen()) return 1.f;
    // A zero, negative or NaN factor falls back to 1, since Recompute divides by the result.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.f ? constantScaleFactor : 1.f;
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
    // Blend in log space, so a screen twice as wide and half as high stays at scale 1 at 0.5.
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    // With a 1080x1920 reference on a 2160x1920 screen, w is 1 and h is 0: match 0 gives 2, match
    // 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(w + (h - w) * Mathf::Clamp01(matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    // Asking the rectangle cannot loop back here: it takes its size from its own canvas only when
    // that is an on-screen root.
    if (!onScreen() || !isRootCanvas()) {
        const RectTransform* rt = GetComponent<RectTransform>();
        return rt ? rt->rect().size() : Vector2::zero();
    }
    Rescale();
    return screenSize_;
}

bool Canvas::isRootCanvas() const {
    const uint64_t hierarchy = HierarchyMoves::count();
    if (rootKnown_ && rootHierarchy_ == hierarchy && rootStructure_ == RectTransform::structureVersion()) return root_;
    root_ = true;
    for (Transform* t = transform()->parent(); t && root_; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) root_ = false;
    rootKnown_ = true;
    rootHierarchy_ = hierarchy;
    rootStructure_ = RectTransform::structureVersion();
    return root_;
}

// Walks all the way up, so the outermost canvas wins; with none above, the result is this one.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

Camera* Canvas::eventCamera() const {
    if (Camera* c = worldCamera.get()) return c;
    return Camera::main();
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() { Engine::Current().system<UISystem>().Add(this); }

void Canvas::OnDisable() {
    if (auto* ui = Engine::Current().findSystem<UISystem>()) ui->Remove(this);
}

void Canvas::OnDestroy() { RectTransform::StructureChanged(); }

}  // namespace engine
