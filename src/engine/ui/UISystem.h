#pragma once
// The interface's event system and layout keeper. Before Update it hit-tests the primary pointer
// against the interface and delivers pointer down, up and click (see PointerHandlers.h); after
// LateUpdate it brings every rectangle up to date so positions read in the next frame are current.
//
// Hit testing runs over the enabled root canvases, screen canvases first and higher sorting
// orders first, and within a canvas from the last drawn object back (later siblings and children
// draw over earlier ones). Images and labels catch the pointer when they are raycast targets;
// pointer areas catch it by their rectangle. On-screen canvases are tested in screen pixels;
// world-space canvases through their camera.
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Rect.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Button;
class RectTransform;

class UISystem final : public EngineSystem {
public:
    // The hit test's lists start with room for a screen's pointer targets and canvases.
    explicit UISystem(Engine&) {
        rootsScratch_.reserve(16);
        targetsScratch_.reserve(128);
    }

    void PreUpdate(float dt) override;
    void PostLateUpdate() override { Layout(); }
    // Reading a rectangle that is not up to date lays it out, which moves its object; so a
    // front-end drawing between two frames could change what the game sees in the next. The
    // interface is therefore up to date at both ends of a frame whoever looks: a scene that loaded
    // at the end of a frame is laid out before the frame ends, and a screen that changed size
    // between frames is laid out before the next one begins, hidden parts included (these passes
    // are rare; the one of every frame leaves hidden interface for when it shows).
    void SceneLoaded(Scene&) override { layoutAtEnd_ = true; }
    void EndFrame() override;
    void BeginFrame() override;

    void Add(Canvas* c);
    void Remove(Canvas* c);
    // Enabled root canvases in hit-test order (topmost first).
    std::vector<Canvas*> rootCanvases() const;
    void RootCanvases(std::vector<Canvas*>& out) const;

    // The objects that catch the pointer at a screen point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    GameObject* Raycast(Vector2 screenPoint) const;
    bool IsPointerOverUI() const;
    // Whether the screen point lies on the rectangle, through its canvas.
    static bool Contains(const RectTransform& rt, Vector2 screenPoint);
    // The object holding the pointer since it went down, if any.
    GameObject* pressTarget() const { return press_.get(); }

    // Pointer events are delivered only while this is on.
    bool sendPointerEvents = true;
    // Every click that reached a button's listeners, raised just before them, whoever clicked it
    // (the pointer, a bot or a front-end). Session recorders listen here.
    Event<Button&> buttonClicked;

    // Lays out the shown interface where something changed (all of it, hidden parts included,
    // with includeHidden). Every rectangle ends where a layout of the whole interface puts it.
    void Layout(bool includeHidden = false);

private:
    void PointerDown(Vector2 p);
    void PointerUp(Vector2 p);

    // One rectangle (or a plain object between rectangles) of a pass and what is below it.
    void Visit(Transform* t, const Rect* parent, bool force, bool includeHidden);
    // The children of t; when t's rectangle is given (and not everything below is being laid
    // out), only the children it knows lead down to a mark.
    void VisitChildren(Transform* t, const Rect* own, bool force, bool includeHidden, const RectTransform* marks = nullptr);
    static void MarkHidden(Transform* t);
    static bool HasMarks(const Transform* t);
    // Hidden interface with marks is set aside until something shows, so a pass does not walk
    // down to it every frame.
    void Park(Transform* t);
    void UnparkShown();

    std::vector<Canvas*> canvases_;
    // Scratch of the hit tests (Raycast runs every frame).
    mutable std::vector<Canvas*> rootsScratch_;
    mutable std::vector<GameObject*> targetsScratch_;
    Ref<GameObject> press_;
    bool layoutAtEnd_ = false;
    int laidOutWidth_ = 0, laidOutHeight_ = 0;  // the screen of the last layout
    // What the last pass saw of the hierarchy and the canvases; when any of it changed, the next
    // pass lays out all the shown interface (and marks what is hidden).
    struct Structure {
        bool valid = false;
        uint64_t hierarchy = 0, rectangles = 0, canvases = 0;
        bool operator==(const Structure&) const = default;
    };
    Structure StructureNow() const;
    // The root canvases as of the last pass over all of it, each with its rectangle, the
    // rectangle it may sit in (no pass looks after that one) and whether it is on screen.
    struct Root {
        Canvas* canvas;
        const RectTransform* top;
        const RectTransform* above;
        Canvas::RenderMode renderMode;
        bool driving;
    };
    bool RootsTurned() const;
    void RememberRoots();
    Structure laidOutFrom_;
    std::vector<Root> roots_;
    std::vector<Ref<GameObject>> parked_;
    uint64_t parkedAtActivation_ = 0;
    uint64_t marksSeen_ = 0;  // the count of marks when the last pass ended
    uint64_t canvasChanges_ = 0;
    Vector2 pressPosition_{};
};

}  // namespace engine
