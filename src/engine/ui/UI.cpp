/*
 * Finds objects by name or path, and turns interface rectangles into screen pixels for taps.
 * Lookups by string go through the engine's LookupCache and repeated ones through the caller's
 * KeptLookup; both are handed the search functions below as the way to work out an answer. The
 * button helpers build on those lookups or on the UISystem's root canvases, while a tap goes in
 * through Input instead of calling a button.
 */
#include "engine/ui/UI.h"

#include <algorithm>
#include <string_view>

#include "engine/core/LookupCache.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// The first object with the name below root, depth first, not being destroyed. With passed, every
// object with the name met on the way is noted in it (the caller starts it).
GameObject* FindBelow(GameObject* root, std::string_view name, PassedNames* passed = nullptr) {
    for (Transform* c : root->transform()->children()) {
        GameObject* g = c->gameObject();
        if (g->name == name) {
            if (passed) passed->Note(g);
            if (!g->destroyRequested()) return g;
        }
        // Reached also when g has the name but is being destroyed, so its descendants can still
        // match.
        if (GameObject* deeper = FindBelow(g, name, passed)) return deeper;
    }
    return nullptr;
}

// The first object with the name in any scene, alive and not being destroyed; with passed, noting
// every object with the name met on the way.
GameObject* SearchObject(Engine& e, std::string_view name, PassedNames* passed = nullptr) {
    if (passed) passed->Start();
    for (auto& scene : e.scenes())
        for (auto& g : scene->objects()) {
            if (g->name != name) continue;
            if (passed) passed->Note(g.get());
            if (g->alive() && !g->destroyRequested()) return g.get();
        }
    return nullptr;
}

// Follows the names one level at a time among direct children, taking the first child that matches
// and never going back to try a sibling. For "Panel/Ok" the slash is at 5: "Panel" is looked up,
// six characters are dropped, and "Ok", having no slash, ends the walk. A name not found makes the
// result null.
GameObject* SearchPath(GameObject* root, std::string_view rest) {
    GameObject* at = root;
    while (at) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        GameObject* next = nullptr;
        for (Transform* c : at->transform()->children())
            if (c->gameObject()->name == part) {
                next = c->gameObject();
                break;
            }
        at = next;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return at;
}
}  // namespace

GameObject* UI::FindObject(const std::string& name) {
    Engine& e = Engine::Current();
    return e.system<LookupCache>().Answer(LookupKind::Object, nullptr, name, [&] { return SearchObject(e, name); });
}

GameObject* UI::FindObject(KeptLookup& kept) {
    Engine& e = Engine::Current();
    return kept.Answer(LookupKind::Object, nullptr, e, [&](PassedNames& passed) { return SearchObject(e, kept.name(), &passed); });
}

GameObject* UI::FindChild(GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    // The root's own name wins over a descendant with the same name, and this is settled without
    // asking the cache.
    if (path.empty() || root->name == path) return root;
    const bool byName = path.find('/') == std::string::npos;
    // The two searches differ in reach: a lone name matches at any depth, while the first name of
    // a path must be a direct child of the root.
    const auto kind = byName ? LookupKind::ChildByName : LookupKind::Child;
    return Engine::Current().system<LookupCache>().Answer(
        kind, root, path, [&] { return byName ? FindBelow(root, path) : SearchPath(root, path); });
}

GameObject* UI::FindChild(GameObject* root, KeptLookup& kept) {
    if (!root) return nullptr;
    const auto kind = kept.isPath() ? LookupKind::Child : LookupKind::ChildByName;
    // A name is searched for below the root only: the answer rests on that subtree alone. A path
    // (which does not pass over objects being destroyed) rests on the whole hierarchy.
    Engine& e = Engine::Current();
    const LookupScope scope = kept.isPath() ? LookupScope::Whole(e) : LookupScope::Below(*root);
    return kept.Answer(kind, root, e, scope, [&](PassedNames& passed) {
        const std::string& path = kept.name();
        if (path.empty() || root->name == path) return root;
        if (kept.isPath()) return SearchPath(root, path);
        // Started here because FindBelow calls itself and would otherwise start the notes afresh
        // at each level.
        passed.Start();
        return FindBelow(root, path, &passed);
    });
}

Button* UI::FindButton(const std::string& form, const std::string& name) { return Find<Button>(form, name); }

bool UI::Click(const std::string& form, const std::string& name) {
    Button* b = FindButton(form, name);
    return b && b->Click();
}

std::vector<Button*> UI::ClickableButtons() {
    std::vector<Button*> out;
    auto* sys = Engine::Current().findSystem<UISystem>();
    if (!sys) return out;
    // Buttons come out grouped by canvas, frontmost first, in the order the interface system gives
    // its roots.
    for (Canvas* c : sys->rootCanvases())
        for (Button* b : c->gameObject()->GetComponentsInChildren<Button>())
            if (b->isActiveAndEnabled() && b->IsInteractable()) out.push_back(b);
    return out;
}

bool UI::IsPointerOverUI() {
    auto* sys = Engine::Current().findSystem<UISystem>();
    return sys && sys->IsPointerOverUI();
}

Rect UI::ScreenRect(const RectTransform& rt) {
    const auto corners = rt.GetWorldCorners();
    Vector2 pts[4];
    Canvas* c = rt.canvas();
    Canvas* root = c ? c->rootCanvas() : nullptr;
    for (size_t i = 0; i < 4; ++i) {
        // Under an on-screen root, or with no canvas, the world corners are used as pixels
        // directly; otherwise they are projected through the canvas' camera.
        if (root && !root->onScreen()) {
            Camera* cam = root->eventCamera();
            if (!cam) return {};
            const Vector3 s = cam->WorldToScreenPoint(corners[i]);
            // One corner at or behind the camera empties the whole result, since its projected
            // position would mean nothing.
            if (s.z <= 0.f) return {};
            pts[i] = {s.x, s.y};
        } else {
            pts[i] = {corners[i].x, corners[i].y};
        }
    }
    // All four corners are compared because the rectangle may be rotated: a 100 by 100 square
    // turned 45 degrees about (200, 200) spans roughly 129 to 271 on both axes.
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vector2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool UI::TapOn(const RectTransform& rt) {
    const Rect r = ScreenRect(rt);
    const Vector2 c = r.center();
    const Rect screen(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // The size test catches the empty result of ScreenRect, whose centre would otherwise be taken
    // as the point (0, 0). Only a rectangle without both width and height is refused, so a flat
    // one can still be tapped.
    if ((r.width <= 0.f && r.height <= 0.f) || !screen.Contains(c)) return false;
    // The press lands on whatever is topmost at that point, which may be something covering this
    // rectangle.
    Input::Tap(c);
    return true;
}

}  // namespace engine
