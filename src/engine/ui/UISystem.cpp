#include "engine/ui/UISystem.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "engine/core/HierarchyMoves.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Whether a component's class is a Graphic or a PointerArea, by the class: a cast that fails
// (most components of the interface are neither) walks the class tree comparing type names, which
// made the hit test cost a few hundred instructions per component. The answers are kept by the
// class's type record (a class met with two records is simply kept twice). Every component has
// one Component base (it is held through it), so a kept "is a Graphic" makes the static cast exact.
struct ClassKind {
    const std::type_info* type;
    bool graphic, area;
};

// The kept answers, with room for every class the interface uses made as the program starts: a
// panel first shown in play brings classes the hit test has not met.
std::vector<ClassKind> KindsWithRoom() {
    std::vector<ClassKind> kinds;
    kinds.reserve(128);
    return kinds;
}
std::vector<ClassKind> classKinds = KindsWithRoom();

ClassKind KindOf(const Component* c) {
    const std::type_info* type = &typeid(*c);
    for (const ClassKind& k : classKinds)
        if (k.type == type) return k;
    classKinds.push_back({type, dynamic_cast<const Graphic*>(c) != nullptr, dynamic_cast<const PointerArea*>(c) != nullptr});
    return classKinds.back();
}

bool CatchesPointer(const Component* c) {
    const ClassKind k = KindOf(c);
    if (k.graphic) return static_cast<const Graphic*>(c)->CatchesPointer();
    if (k.area) return static_cast<const PointerArea*>(c)->CatchesPointer();
    return false;
}

// Objects that catch the pointer, in drawing order (depth first, siblings in order).
void CollectTargets(GameObject* go, std::vector<GameObject*>& out) {
    if (!go->activeInHierarchy()) return;
    if (go->GetComponent<RectTransform>())
        for (auto& c : go->components())
            if (CatchesPointer(c.get())) {
                out.push_back(go);
                break;
            }
    for (Transform* child : go->transform()->children()) CollectTargets(child->gameObject(), out);
}

float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Inside a convex quad of either winding, edges included.
bool InQuad(const Vector2 q[4], Vector2 p) {
    bool anyNeg = false, anyPos = false;
    for (int i = 0; i < 4; ++i) {
        const float c = Cross(q[i], q[(i + 1) % 4], p);
        anyNeg |= c < 0.f;
        anyPos |= c > 0.f;
    }
    return !(anyNeg && anyPos);
}

// The components of one object implementing handler T, as references that survive the calls.
template <class T>
std::vector<Ref<Component>> HandlersOn(GameObject* go) {
    std::vector<Ref<Component>> out;
    for (auto& c : go->components())
        if (c->isActiveAndEnabled() && dynamic_cast<T*>(c.get())) out.emplace_back(c.get());
    return out;
}

template <class T, class F>
bool Execute(GameObject* go, F call) {
    auto handlers = HandlersOn<T>(go);
    for (auto& h : handlers)
        if (Component* c = h.get()) call(*dynamic_cast<T*>(c));
    return !handlers.empty();
}

template <class T>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<T>(t->gameObject()).empty()) return t->gameObject();
    return nullptr;
}
}  // namespace

void UISystem::Add(Canvas* c) {
    ++canvasChanges_;
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UISystem::Remove(Canvas* c) {
    ++canvasChanges_;
    std::erase(canvases_, c);
}

std::vector<Canvas*> UISystem::rootCanvases() const {
    std::vector<Canvas*> roots;
    RootCanvases(roots);
    return roots;
}

void UISystem::RootCanvases(std::vector<Canvas*>& roots) const {
    roots.clear();
    // The last pass knew them, unless the hierarchy or the canvases changed since.
    if (laidOutFrom_ == StructureNow()) {
        for (const Root& r : roots_) roots.push_back(r.canvas);
    } else {
        for (Canvas* c : canvases_)
            if (c->isRootCanvas()) roots.push_back(c);
    }
    // Later canvases draw over earlier ones of the same order, so they come first here.
    std::reverse(roots.begin(), roots.end());
    // A stable insertion sort (there are a handful of canvases): std::stable_sort would take a
    // buffer from the heap on every hit test.
    const auto before = [](const Canvas* a, const Canvas* b) {
        if (a->onScreen() != b->onScreen()) return a->onScreen();
        return a->sortingOrder > b->sortingOrder;
    };
    for (size_t i = 1; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        size_t j = i;
        for (; j > 0 && before(c, roots[j - 1]); --j) roots[j] = roots[j - 1];
        roots[j] = c;
    }
}

bool UISystem::Contains(const RectTransform& rt, Vector2 p) {
    const auto corners = rt.GetWorldCorners();
    Vector2 q[4];
    Canvas* canvas = rt.canvas();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (root && !root->onScreen()) {
        Camera* cam = root->eventCamera();
        if (!cam) return false;
        for (int i = 0; i < 4; ++i) {
            const Vector3 s = cam->WorldToScreenPoint(corners[static_cast<size_t>(i)]);
            if (s.z <= 0.f) return false;  // behind the camera
            q[i] = {s.x, s.y};
        }
    } else {
        for (int i = 0; i < 4; ++i) q[i] = {corners[static_cast<size_t>(i)].x, corners[static_cast<size_t>(i)].y};
    }
    return InQuad(q, p);
}

std::vector<GameObject*> UISystem::RaycastAll(Vector2 p) const {
    std::vector<GameObject*> hits;
    for (Canvas* c : rootCanvases()) {
        std::vector<GameObject*> targets;
        CollectTargets(c->gameObject(), targets);
        for (auto it = targets.rbegin(); it != targets.rend(); ++it)
            if (Contains(*(*it)->GetComponent<RectTransform>(), p)) hits.push_back(*it);
    }
    return hits;
}

GameObject* UISystem::Raycast(Vector2 p) const {
    // RaycastAll's first hit, found in buffers kept from call to call (this runs every frame).
    RootCanvases(rootsScratch_);
    for (Canvas* c : rootsScratch_) {
        targetsScratch_.clear();
        CollectTargets(c->gameObject(), targetsScratch_);
        for (auto it = targetsScratch_.rbegin(); it != targetsScratch_.rend(); ++it)
            if (Contains(*(*it)->GetComponent<RectTransform>(), p)) return *it;
    }
    return nullptr;
}

bool UISystem::IsPointerOverUI() const {
    const Vector3 p = Input::mousePosition();
    return Raycast({p.x, p.y}) != nullptr;
}

void UISystem::PreUpdate(float) {
    if (!sendPointerEvents) {
        press_.reset();
        return;
    }
    const Vector3 p3 = Input::mousePosition();
    const Vector2 p{p3.x, p3.y};
    if (Input::GetMouseButtonDown(0)) PointerDown(p);
    if (Input::GetMouseButtonUp(0)) PointerUp(p);
}

void UISystem::PointerDown(Vector2 p) {
    GameObject* hit = Raycast(p);
    pressPosition_ = p;
    PointerEventData e{p, p, hit, nullptr};
    GameObject* target = nullptr;
    for (Transform* t = hit ? hit->transform() : nullptr; t && !target; t = t->parent())
        if (Execute<IPointerDownHandler>(t->gameObject(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); }))
            target = t->gameObject();
    // Without a down handler the press still belongs to a click handler, so clicks work alone.
    if (!target) target = FindHandler<IPointerClickHandler>(hit);
    press_ = Ref<GameObject>(target);
}

void UISystem::PointerUp(Vector2 p) {
    GameObject* target = press_.get();
    press_.reset();
    if (!target) return;
    PointerEventData e{p, pressPosition_, Raycast(p), target};
    Execute<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The up handler may have removed or hidden things: look again.
    e.hit = Raycast(p);
    if (target->alive() && FindHandler<IPointerClickHandler>(e.hit) == target)
        Execute<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

void UISystem::EndFrame() {
    if (!layoutAtEnd_) return;
    layoutAtEnd_ = false;
    Layout(true);
}

void UISystem::BeginFrame() {
    if (Screen::width() != laidOutWidth_ || Screen::height() != laidOutHeight_) Layout(true);
}

UISystem::Structure UISystem::StructureNow() const {
    return {true, HierarchyMoves::count(), RectTransform::structureVersion(), canvasChanges_};
}

bool UISystem::RootsTurned() const {
    for (const Root& r : roots_)
        if (r.canvas->renderMode != r.renderMode) return true;
    return false;
}

void UISystem::RememberRoots() {
    laidOutFrom_ = StructureNow();
    roots_.clear();
    for (Canvas* c : canvases_) {
        if (!c->isRootCanvas()) continue;
        const RectTransform* top = c->GetComponent<RectTransform>();
        roots_.push_back({c, top, top ? top->parentRect() : nullptr, c->renderMode, top && top->DrivingCanvas()});
    }
}

void UISystem::Layout(bool includeHidden) {
    // A new hierarchy (objects moved to other parents or places, rectangles or canvases made or
    // gone, a canvas turned between screen and world) can move anything: then the whole shown
    // interface is laid out. Objects made without a rectangle move nothing of the interface.
    // Otherwise only marked rectangles are, with what their new places move in turn.
    const bool force = includeHidden || !(laidOutFrom_ == StructureNow()) || RootsTurned();
    if (force) {
        RememberRoots();
        // The pass marks and sets aside every hidden part it meets.
        for (const Ref<GameObject>& p : parked_)
            if (GameObject* go = p.get())
                if (const RectTransform* rt = go->GetComponent<RectTransform>()) rt->parked_ = false;
        parked_.clear();
    } else {
        UnparkShown();
    }
    // Every pass leaves the root canvases without marks: with no mark set since the last one,
    // only the screen canvases and those sitting in a rectangle have anything to look at.
    const bool quiet = !force && RectTransform::marks_ == marksSeen_;
    laidOutWidth_ = Screen::width();
    laidOutHeight_ = Screen::height();
    // Laying out only moves transforms (no component hooks run), so the lists hold still.
    for (const Root& root : roots_) {
        if (quiet && !root.driving && !root.above) continue;
        const RectTransform* rt = root.top;
        // A root neither driving its rectangle nor sitting in one, with no mark on or below its
        // rectangle, has nothing to lay out, shown or hidden: its marks are read before its object.
        if (!force && rt && !root.driving && !root.above && !rt->dirty_ && !rt->forceBelow_ && !rt->dirtyBelow_) continue;
        if (!includeHidden && !root.canvas->gameObject()->activeInHierarchy()) continue;
        if (!rt) {
            VisitChildren(root.canvas->transform(), nullptr, force, includeHidden);
            continue;
        }
        // A screen canvas is always looked at (the screen or its scaling may have changed), and
        // one sitting in a rectangle is laid out from that rectangle as it is now.
        Rect own;
        if (root.above) own = rt->LayOut(root.above->rect());
        else if (force || rt->dirty_ || root.driving) own = rt->LayOut(std::nullopt);
        else own = rt->laidRect_;
        const bool forceBelow = force || rt->forceBelow_;
        if (!forceBelow && !rt->dirtyBelow_) continue;
        VisitChildren(root.canvas->transform(), &own, forceBelow, includeHidden, rt);
        rt->ClearMarksBelow();
    }
    marksSeen_ = RectTransform::marks_;
}

void UISystem::Visit(Transform* t, const Rect* parent, bool force, bool includeHidden) {
    const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
    if (!rt) {
        // A plain object: the rectangles right below it have no parent rectangle.
        VisitChildren(t, nullptr, force, includeHidden);
        return;
    }
    // An unmarked rectangle would be laid out where it is, from the rectangle it was laid out in
    // (below a root canvas none drives its own rectangle).
    Rect own;
    if (force || rt->dirty_) own = rt->LayOut(parent ? std::optional<Rect>(*parent) : std::nullopt);
    else own = rt->laidRect_;
    const bool forceBelow = force || rt->forceBelow_;
    if (!forceBelow && !rt->dirtyBelow_) return;
    VisitChildren(t, &own, forceBelow, includeHidden, rt);
    // Everything shown below is laid out; what is hidden and marked is set aside.
    rt->ClearMarksBelow();
}

void UISystem::VisitChildren(Transform* t, const Rect* own, bool force, bool includeHidden, const RectTransform* marks) {
    // A child with no mark at or below it would be passed by (shown: laid out where it is; hidden:
    // nothing to set aside), so only the marked ones are looked at, in the children's order.
    const bool onlyMarked = marks && !force && !includeHidden;
    for (Transform* child : t->children()) {
        if (onlyMarked && !marks->ChildMayBeMarked(child)) continue;
        if (includeHidden || child->gameObject()->activeInHierarchy()) {
            Visit(child, own, force, includeHidden);
        } else {
            // Hidden interface is laid out when it shows (or when one of its rectangles is read).
            if (force) MarkHidden(child);
            else if (const RectTransform* rt = child->gameObject()->GetComponent<RectTransform>(); rt && rt->parked_)
                continue;
            if (HasMarks(child)) Park(child);
        }
    }
}

void UISystem::MarkHidden(Transform* t) {
    if (const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>()) {
        rt->dirty_ = true;
        rt->forceBelow_ = true;
        return;
    }
    for (Transform* child : t->children()) MarkHidden(child);
}

bool UISystem::HasMarks(const Transform* t) {
    if (const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>())
        return rt->dirty_ || rt->dirtyBelow_ || rt->forceBelow_;
    for (const Transform* child : t->children())
        if (HasMarks(child)) return true;
    return false;
}

void UISystem::Park(Transform* t) {
    GameObject* go = t->gameObject();
    if (const RectTransform* rt = go->GetComponent<RectTransform>()) {
        if (rt->parked_) return;
        rt->parked_ = true;
        parked_.emplace_back(go);
        return;
    }
    for (const Ref<GameObject>& p : parked_)
        if (p.get() == go) return;
    parked_.emplace_back(go);
}

void UISystem::UnparkShown() {
    // Only a change of what is shown can bring set-aside interface back.
    const uint64_t activation = Engine::Current().activationVersion();
    if (activation == parkedAtActivation_) return;
    parkedAtActivation_ = activation;
    std::erase_if(parked_, [](const Ref<GameObject>& p) {
        GameObject* go = p.get();
        if (!go) return true;
        if (!go->activeInHierarchy()) return false;
        // Shown again: the rectangles above lead the next pass down to its marks.
        if (const RectTransform* rt = go->GetComponent<RectTransform>()) rt->parked_ = false;
        RectTransform::MarkAbove(*go->transform());
        return true;
    });
}

}  // namespace engine
