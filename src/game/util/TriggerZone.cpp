#include "game/util/TriggerZone.h"

#include "engine/physics/Collider.h"

void TriggerZone::OnTriggerEnter(engine::Collider* other) {
    if (activated || !other) return;
    if (!engine::LayerMask::Contains(Layers, other->gameObject()->layer)) return;
    // Set before the loop, so an entry caused by an element cannot fire the zone again.
    activated = true;
    const auto elements = Elements;
    for (auto& ref : elements)
        if (TriggerElement* element = ref.get()) element->Activate();
}
