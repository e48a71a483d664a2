#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool CatchesPointer(const Component* c) {
    if (auto* g = dynamic_cast<const Graphic*>(c)) return g->CatchesPointer();
    if (auto* a = dynamic_cast<const PointerArea*>(c)) return a->CatchesPointer();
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
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) roots.push_back(c);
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

UISystem::LaidOutFrom UISystem::InputsNow() const {
    const Engine& e = Engine::Current();
    return {true, e.hierarchyVersion(), e.activationVersion(), Transform::layoutInputs(), canvasChanges_};
}

bool UISystem::CanvasesUnchanged() const {
    if (canvasesSeen_.size() != canvases_.size()) return false;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        const Canvas* c = canvases_[i];
        if (!(canvasesSeen_[i] == CanvasSeen{c, static_cast<int>(c->renderMode), c->scaleFactor()})) return false;
    }
    return true;
}

void UISystem::RememberInputs() {
    laidOutFrom_ = InputsNow();
    canvasesSeen_.clear();
    for (const Canvas* c : canvases_) canvasesSeen_.push_back({c, static_cast<int>(c->renderMode), c->scaleFactor()});
}

void UISystem::Layout(bool includeHidden) {
    // Nothing the pass reads changed since the last one (the screen, the hierarchy and what is
    // shown, any rectangle's settings, a write to an interface object's place or scale, the
    // canvases and their scaling): it would move nothing.
    if (!includeHidden && Screen::width() == laidOutWidth_ && Screen::height() == laidOutHeight_ &&
        laidOutFrom_ == InputsNow() && CanvasesUnchanged())
        return;
    laidOutWidth_ = Screen::width();
    laidOutHeight_ = Screen::height();
    // Laying out only moves transforms (no component hooks run), so the list holds still.
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        if (!c->isRootCanvas()) continue;
        // Each entry points at its parent's rectangle, worked out when the parent was laid out
        // (-1: the parent has none). Hidden interface is laid out when it shows again (reading a
        // rectangle refreshes it), so hidden objects are not even queued.
        const RectTransform* top = c->GetComponent<RectTransform>();
        const RectTransform* above = top ? top->parentRect() : nullptr;
        layoutRects_.clear();
        layoutStack_.clear();
        if (above) layoutRects_.push_back(above->rect());
        if (includeHidden || c->gameObject()->activeInHierarchy())
            layoutStack_.push_back({c->transform(), above ? 0 : -1});
        while (!layoutStack_.empty()) {
            const LayoutEntry e = layoutStack_.back();
            layoutStack_.pop_back();
            int own = -1;
            if (auto* rt = e.transform->gameObject()->GetComponent<RectTransform>()) {
                const std::optional<Rect> parent =
                    e.parentRect < 0 ? std::nullopt : std::optional<Rect>(layoutRects_[static_cast<size_t>(e.parentRect)]);
                layoutRects_.push_back(rt->LayOut(parent));
                own = static_cast<int>(layoutRects_.size()) - 1;
            }
            const auto& kids = e.transform->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                if (includeHidden || (*it)->gameObject()->activeInHierarchy()) layoutStack_.push_back({*it, own});
        }
    }
    RememberInputs();
}

}  // namespace engine
