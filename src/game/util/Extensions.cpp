#include "game/util/Extensions.h"

void Extensions::SetInactive(engine::Component* component) {
    if (component) component->gameObject()->SetActive(false);
}

engine::Color Extensions::WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}
