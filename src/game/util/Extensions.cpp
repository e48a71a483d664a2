/*
 * Small operations on scene objects and colours, with Place skipping writes that would change
 * nothing.
 */
#include "game/util/Extensions.h"


void Extensions::SetInactive(engine::Component* component) {
    if (component) component->gameObject()->SetActive(false);
}

engine::Color Extensions::WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

void Extensions::Place(engine::Transform* t, engine::Vector3 position, engine::Quaternion rotation) {
    if (!t) return;
    // Under a parent the local values are relative to it and cannot be compared with world ones,
    // so both are written.
    if (t->parent()) {
        t->SetPosition(position);
        t->SetRotation(rotation);
        return;
    }
    if (!SameBits(t->localPosition(), position)) t->SetPosition(position);
    if (!SameBits(t->localRotation(), rotation)) t->SetRotation(rotation);
}
