#pragma once
// The rectangle of an interface object, laid out inside its parent's rectangle.
//
// The anchors (fractions of the parent's rectangle, anchorMin to anchorMax) mark the reference
// area; sizeDelta is what the object's size adds to that area; the pivot (fractions of the
// object's own rectangle) is the point anchoredPosition places, measured from the pivot-weighted
// point of the reference area. With both anchors at one point, sizeDelta is simply the size.
//
// The rectangle drives the object's Transform: its local x and y follow from the layout, and a
// write to the Transform (or a change of parent) is taken as a new anchoredPosition. Layout is
// brought up to date whenever the rectangle is read, so a parent that changed size moves its
// children before anyone looks. A root canvas on screen drives its own rectangle: the whole
// screen in canvas units, centred, scaled by the canvas' scale factor. For such a canvas, world
// coordinates are screen pixels.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Core.h"
#include "engine/core/HierarchyMoves.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    // Both anchors at once.
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const;
    void SetSizeDelta(Vector2 v);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in the object's own space, relative to its pivot.
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // The rectangle of the parent object, when it has one.
    RectTransform* parentRect() const;
    // The nearest canvas on this object or above it.
    Canvas* canvas() const;

    // Brings this rectangle (and those above it) up to date with its parents and the screen.
    void Refresh() const;
    // The same, trusting the parent to be up to date already (layout passes walk downward).
    void RefreshLocal() const;
    // One step of a downward layout pass, given the parent's rectangle (none: the parent has no
    // rectangle); returns this rectangle for the children, so a pass reads each one once.
    Rect LayOut(const std::optional<Rect>& parent) const;

    // A new rectangle waits for its first layout.
    void Awake() override;
    void OnDestroy() override;

    // Grows whenever a rectangle or a canvas is made or goes anywhere. With the count of moves in
    // the hierarchy it tells whether a remembered parent rectangle or root canvas still holds.
    static uint64_t structureVersion() { return structureVersion_; }
    static void StructureChanged() { ++structureVersion_; }

private:
    friend class UISystem;

    std::optional<Rect> ParentRectangle() const;
    Rect RectIn(const Canvas* driving, const std::optional<Rect>& parent) const;
    Vector2 AnchorReference(const std::optional<Rect>& parent) const;
    Canvas* DrivingCanvas() const;
    void ApplyCanvas(const Canvas& c) const;
    void Write() const;
    void WriteAt(Vector2 reference) const;

    // What layout needs of the hierarchy, remembered while nothing in it changes.
    bool LinksStale() const {
        return !linked_ || linkedStructure_ != structureVersion_ || linkedHierarchy_ != HierarchyMoves::count();
    }
    bool LaidOutBeforeStructureChange() const;
    // Asked several times for every rectangle read or laid out, and almost always still holding.
    void UpdateLinks() const {
        if (LinksStale()) Relink();
    }
    void Relink() const;
    // Layout marks. A rectangle is marked when a layout of it could move something: it is new, its
    // settings changed, its parent's rectangle changed, or its Transform was written. Marks stay on
    // hidden interface until it shows, and each rectangle with a mark at or below it says so to
    // the rectangles above, so a pass walks down only where something is marked.
    void MarkDirty() const;
    // Tells the rectangles above the object that a mark is below them.
    static void MarkAbove(const Transform& t);
    void MarkChildren() const;
    static void TransformWritten(Transform& t);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 sizeDelta_{100.f, 100.f};
    mutable Vector2 anchored_{};
    // The local x, y last written to the Transform; any other value there was written by
    // someone else and becomes the new anchoredPosition.
    mutable Vector2 written_{};
    mutable bool bound_ = false;

    mutable bool dirty_ = true;        // needs laying out itself
    mutable bool forceBelow_ = false;  // every rectangle below needs laying out (set on hidden interface)
    mutable bool dirtyBelow_ = false;  // some rectangle below carries a mark
    mutable bool writing_ = false;     // the layout is writing the Transform itself
    mutable bool parked_ = false;      // hidden with marks, set aside by the interface system
    // Which children lead down to a mark (while dirtyBelow_ is set): a pass walks only those
    // children of this rectangle, the others having nothing to lay out. A few are named; past
    // that, or when all the children were marked at once, every child is walked.
    static constexpr int kMarkedChildren = 4;
    mutable const Transform* markedChildren_[kMarkedChildren] = {};
    mutable std::uint8_t markedChildCount_ = 0;
    mutable bool allChildrenMarked_ = false;
    void NoteMarkedChild(const Transform* child) const {
        if (allChildrenMarked_) return;
        for (int i = 0; i < markedChildCount_; ++i)
            if (markedChildren_[i] == child) return;
        if (markedChildCount_ == kMarkedChildren) {
            allChildrenMarked_ = true;
            return;
        }
        markedChildren_[markedChildCount_++] = child;
    }
    // Whether a pass that is not laying out everything below must walk down to the child.
    bool ChildMayBeMarked(const Transform* child) const {
        if (allChildrenMarked_) return true;
        for (int i = 0; i < markedChildCount_; ++i)
            if (markedChildren_[i] == child) return true;
        return false;
    }
    // A pass has walked everything below.
    void ClearMarksBelow() const {
        forceBelow_ = false;
        dirtyBelow_ = false;
        markedChildCount_ = 0;
        allChildrenMarked_ = false;
    }
    mutable bool hasLaidRect_ = false;
    mutable Rect laidRect_{};          // the rectangle as of the last layout of this one

    // The hierarchy and structure versions of the last layout of this one: a rectangle laid out
    // before a change of either may have a new parent or canvas to follow.
    mutable uint64_t laidHierarchy_ = 0, laidStructure_ = 0;
    mutable bool linked_ = false;
    mutable uint64_t linkedHierarchy_ = 0, linkedStructure_ = 0;
    mutable RectTransform* parentRect_ = nullptr;
    mutable Canvas* ownCanvas_ = nullptr;
    mutable bool rootCanvas_ = false;  // the canvas on this object has none above it

    static inline uint64_t structureVersion_ = 0;
    // Grows with every mark set anywhere: a pass after which none was set has nothing to find.
    static inline uint64_t marks_ = 0;
};

}  // namespace engine
