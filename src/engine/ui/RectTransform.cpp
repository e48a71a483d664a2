#include "engine/ui/RectTransform.h"

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* RectTransform::DrivingCanvas() const {
    Canvas* c = GetComponent<Canvas>();
    // The cheap test first: a world-space canvas never drives its rectangle, whatever its parents.
    return c && c->renderMode != Canvas::RenderMode::WorldSpace && c->isRootCanvas() ? c : nullptr;
}

std::optional<Rect> RectTransform::ParentRectangle() const {
    const RectTransform* p = parentRect();
    return p ? std::optional<Rect>(p->rect()) : std::nullopt;
}

Rect RectTransform::rect() const { return RectIn(DrivingCanvas(), ParentRectangle()); }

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
    const float s = c.scaleFactor();
    Transform* t = transform();
    t->SetPosition({Screen::width() * 0.5f, Screen::height() * 0.5f, 0.f});
    t->SetRotation(Quaternion::identity());
    const Vector3 ps = t->parent() ? t->parent()->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
    t->SetLocalScale({div(s, ps.x), div(s, ps.y), div(s, ps.z)});
    sizeDelta_ = c.size();
    const Vector3 lp = t->localPosition();
    written_ = anchored_ = {lp.x, lp.y};
    bound_ = true;
}

void RectTransform::RefreshLocal() const { LayOut(ParentRectangle()); }

Rect RectTransform::LayOut(const std::optional<Rect>& parent) const {
    transform()->MarkLaidOut();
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
    return RectIn(driving, parent);
}

void RectTransform::Refresh() const {
    if (const RectTransform* p = parentRect()) p->Refresh();
    RefreshLocal();
}

void RectTransform::Write() const {
    if (DrivingCanvas()) return;
    WriteAt(AnchorReference(ParentRectangle()));
}

void RectTransform::WriteAt(Vector2 reference) const {
    Transform* t = transform();
    const Vector3 lp = t->localPosition();
    const Vector2 want = reference + anchored_;
    if (want.x != lp.x || want.y != lp.y) t->SetLocalPosition({want.x, want.y, lp.z});
    written_ = want;
}

Vector2 RectTransform::anchoredPosition() const {
    Refresh();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Transform::LayoutInputChanged();
    Refresh();
    anchored_ = v;
    Write();
}

Vector2 RectTransform::sizeDelta() const {
    Refresh();
    return sizeDelta_;
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Transform::LayoutInputChanged();
    Refresh();
    sizeDelta_ = v;
    Write();
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Transform::LayoutInputChanged();
    Refresh();
    anchorMin_ = min;
    anchorMax_ = max;
    Write();
}

void RectTransform::SetPivot(Vector2 v) {
    Transform::LayoutInputChanged();
    Refresh();
    pivot_ = v;
    Write();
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
    Transform::LayoutInputChanged();
    const Vector2 d = v - offsetMin();
    Refresh();
    sizeDelta_ -= d;
    anchored_ += Mul(d, Vector2::one() - pivot_);
    Write();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Transform::LayoutInputChanged();
    const Vector2 d = v - offsetMax();
    Refresh();
    sizeDelta_ += d;
    anchored_ += Mul(d, pivot_);
    Write();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Refresh();
    const Rect r = rect();
    const Transform* t = transform();
    return {t->TransformPoint({r.xMin(), r.yMin(), 0.f}), t->TransformPoint({r.xMin(), r.yMax(), 0.f}),
            t->TransformPoint({r.xMax(), r.yMax(), 0.f}), t->TransformPoint({r.xMax(), r.yMin(), 0.f})};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i) corners[i] = c[static_cast<size_t>(i)];
}

}  // namespace engine
