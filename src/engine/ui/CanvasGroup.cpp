#include "engine/ui/CanvasGroup.h"

#include <cmath>

namespace engine {

void CanvasGroup::SetAlpha(float a) { alpha_ = std::isnan(a) ? 0.f : Mathf::Clamp01(a); }

namespace {
// Calls f for each enabled group from the object upward, stopping after one that ignores its
// parents; f returns false to stop early.
template <class F>
void Walk(const GameObject* go, F f) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!f(*g) || g->ignoreParentGroups) return;
        }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* go) {
    float a = 1.f;
    Walk(go, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
    bool on = true;
    Walk(go, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go) {
    bool on = true;
    Walk(go, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

}  // namespace engine
