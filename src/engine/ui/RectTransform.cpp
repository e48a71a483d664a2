#include "engine/ui/RectTransform.h"

#include <bit>

#include "engine/core/Engine.h"
#include "engine/core/HierarchyMoves.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Equal to the bit, so a layout from the same values is known to give the same results
// (a negative zero or a not-a-number included).
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Same(const Rect& a, const Rect& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.width, b.width) && Same(a.height, b.height);
}
bool Same(Vector3 a, Vector3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(Quaternion a, Quaternion b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w); }

// Parents and canvases above a rectangle change only when objects move in the hierarchy (a
// rectangle or canvas made or gone counts in the structure version).
uint64_t HierarchyNow() { return HierarchyMoves::count(); }
}  // namespace

RectTransform::RectTransform() { StructureChanged(); }
RectTransform::~RectTransform() { StructureChanged(); }

void RectTransform::Awake() { MarkDirty(); }
void RectTransform::OnDestroy() { StructureChanged(); }

bool RectTransform::LaidOutBeforeStructureChange() const {
    return !hasLaidRect_ || laidStructure_ != structureVersion_ || laidHierarchy_ != HierarchyNow();
}

void RectTransform::Relink() const {
    Transform* p = transform()->parent();
    parentRect_ = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    ownCanvas_ = GetComponent<Canvas>();
    rootCanvas_ = ownCanvas_ && ownCanvas_->isRootCanvas();
    linkedHierarchy_ = HierarchyNow();
    linkedStructure_ = structureVersion_;
    linked_ = true;
}

RectTransform* RectTransform::parentRect() const {
    UpdateLinks();
    return parentRect_;
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* RectTransform::DrivingCanvas() const {
    UpdateLinks();
    // A world-space canvas never drives its rectangle, whatever its parents.
    return rootCanvas_ && ownCanvas_->renderMode != Canvas::RenderMode::WorldSpace ? ownCanvas_ : nullptr;
}

std::optional<Rect> RectTransform::ParentRectangle() const {
    const RectTransform* p = parentRect();
    return p ? std::optional<Rect>(p->rect()) : std::nullopt;
}

Rect RectTransform::rect() const {
    // A screen canvas' rectangle is the screen's, whatever is above it.
    const Canvas* driving = DrivingCanvas();
    return driving ? RectIn(driving, std::nullopt) : RectIn(nullptr, ParentRectangle());
}

Rect RectTransform::RectIn(const Canvas* driving, const std::optional<Rect>& parent) const {
    Vector2 size;
    if (driving) size = driving->size();
    else size = Mul(parent ? parent->size() : Vector2::zero(), anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vector2 RectTransform::AnchorReference(const std::optional<Rect>& parent) const {
    if (!parent) return Vector2::zero();
    const Vector2 weighted = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parent->position() + Mul(parent->size(), weighted);
}

void RectTransform::ApplyCanvas(const Canvas& c) const {
    // The canvas sits centred on the screen, unturned, scaled by its scale factor, whatever its
    // parent; only what differs from that is written.
    const float s = c.scaleFactor();
    Transform* t = transform();
    const Transform* p = t->parent();
    const Vector3 centre = c.screenCentre();
    const Vector3 position = p ? p->InverseTransformPoint(centre) : centre;
    const Quaternion rotation = p ? (p->rotation().inverse() * Quaternion::identity()).normalized() : Quaternion::identity();
    const Vector3 ps = p ? p->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
    const Vector3 scale{div(s, ps.x), div(s, ps.y), div(s, ps.z)};
    writing_ = true;
    if (!Same(t->localPosition(), position)) t->SetLocalPosition(position);
    if (!Same(t->localRotation(), rotation)) t->SetLocalRotation(rotation);
    if (!Same(t->localScale(), scale)) t->SetLocalScale(scale);
    writing_ = false;
    sizeDelta_ = c.size();
    const Vector3 lp = t->localPosition();
    written_ = anchored_ = {lp.x, lp.y};
    bound_ = true;
}

void RectTransform::RefreshLocal() const { LayOut(ParentRectangle()); }

Rect RectTransform::LayOut(const std::optional<Rect>& parent) const {
    transform()->MarkLaidOut(&RectTransform::TransformWritten);
    const Canvas* driving = DrivingCanvas();
    if (driving) {
        ApplyCanvas(*driving);
    } else {
        const Vector2 reference = AnchorReference(parent);
        const Vector3 lp = transform()->localPosition();
        if (!bound_ || lp.x != written_.x || lp.y != written_.y) {
            anchored_ = Vector2{lp.x, lp.y} - reference;
            bound_ = true;
        }
        WriteAt(reference);
    }
    dirty_ = false;
    laidHierarchy_ = HierarchyNow();
    laidStructure_ = structureVersion_;
    const Rect r = RectIn(driving, parent);
    // The children are placed in this rectangle: when it changed, each of them moves.
    if (!hasLaidRect_ || !Same(r, laidRect_)) {
        laidRect_ = r;
        hasLaidRect_ = true;
        MarkChildren();
    }
    return r;
}

void RectTransform::Refresh() const {
    const bool stale = LaidOutBeforeStructureChange();
    const RectTransform* p = parentRect();
    if (p) p->Refresh();
    // A rectangle with no mark, laid out since the hierarchy last changed, would be laid out where
    // it is (a new parent rectangle marks it); the screen canvas is always looked at (the screen
    // or its scaling may have changed).
    if (stale || dirty_ || DrivingCanvas()) LayOut(p ? std::optional<Rect>(p->laidRect_) : std::nullopt);
}

void RectTransform::MarkDirty() const {
    dirty_ = true;
    MarkAbove(*transform());
}

void RectTransform::MarkAbove(const Transform& from) {
    ++marks_;
    // Each rectangle above learns which of its children the mark is below.
    const Transform* below = &from;
    for (const Transform* t = from.parent(); t; below = t, t = t->parent()) {
        const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        rt->NoteMarkedChild(below);
        // Every rectangle above a marked one is marked already, and knows the way down to it.
        if (rt->dirtyBelow_) return;
        rt->dirtyBelow_ = true;
    }
}

void RectTransform::MarkChildren() const {
    ++marks_;
    bool any = false;
    for (const Transform* c : transform()->children())
        if (const RectTransform* rt = c->gameObject()->GetComponent<RectTransform>()) {
            rt->dirty_ = true;
            any = true;
        }
    if (any) allChildrenMarked_ = true;
    if (!any || dirtyBelow_) return;
    dirtyBelow_ = true;
    MarkAbove(*transform());
}

void RectTransform::TransformWritten(Transform& t) {
    const RectTransform* rt = t.gameObject()->GetComponent<RectTransform>();
    if (rt && !rt->writing_) rt->MarkDirty();
}

void RectTransform::Write() const {
    if (DrivingCanvas()) return;
    // Every setter refreshes before it writes, and Refresh leaves the parent laid out from the
    // rectangles above it as they are now: its last layout is the rectangle it has, which working
    // it out again from the top would only repeat.
    const RectTransform* p = parentRect();
    WriteAt(AnchorReference(p ? std::optional<Rect>(p->laidRect_) : std::nullopt));
}

void RectTransform::WriteAt(Vector2 reference) const {
    Transform* t = transform();
    const Vector3 lp = t->localPosition();
    const Vector2 want = reference + anchored_;
    if (want.x != lp.x || want.y != lp.y) {
        writing_ = true;
        t->SetLocalPosition({want.x, want.y, lp.z});
        writing_ = false;
    }
    written_ = want;
}

Vector2 RectTransform::anchoredPosition() const {
    Refresh();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Refresh();
    anchored_ = v;
    Write();
}

Vector2 RectTransform::sizeDelta() const {
    Refresh();
    return sizeDelta_;
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Refresh();
    sizeDelta_ = v;
    Write();
    MarkDirty();
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Refresh();
    anchorMin_ = min;
    anchorMax_ = max;
    Write();
    MarkDirty();
}

void RectTransform::SetPivot(Vector2 v) {
    Refresh();
    pivot_ = v;
    Write();
    MarkDirty();
}

Vector2 RectTransform::offsetMin() const {
    Refresh();
    return anchored_ - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    Refresh();
    return anchored_ + Mul(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 d = v - offsetMin();
    Refresh();
    sizeDelta_ -= d;
    anchored_ += Mul(d, Vector2::one() - pivot_);
    Write();
    MarkDirty();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 d = v - offsetMax();
    Refresh();
    sizeDelta_ += d;
    anchored_ += Mul(d, pivot_);
    Write();
    MarkDirty();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Refresh();
    // Refresh leaves this rectangle laid out from its parent's as they are now.
    const Rect r = laidRect_;
    const Transform* t = transform();
    return {t->TransformPoint({r.xMin(), r.yMin(), 0.f}), t->TransformPoint({r.xMin(), r.yMax(), 0.f}),
            t->TransformPoint({r.xMax(), r.yMax(), 0.f}), t->TransformPoint({r.xMax(), r.yMin(), 0.f})};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i) corners[i] = c[static_cast<size_t>(i)];
}

}  // namespace engine
