#pragma once
// The coin visual thrown by a paying routine (gates, reception points): half a second after it is
// thrown it is pushed toward its payee. It carries no value; its thrower removes it after 2 s.
#include "engine/core/Core.h"

class Coin : public engine::Component {
public:
    void Fly(engine::Transform* t);
    engine::Routine MoveToPoint(engine::Ref<engine::Transform> t);
};
