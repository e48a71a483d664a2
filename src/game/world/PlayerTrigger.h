#pragma once
// A trigger volume of the base that reacts only to the player controller: the base's level-UI
// switches, the station reset at the base exit, the piggy bank and the resource boxes. It turns
// the engine's contacts into OnPlayerEnter / OnPlayerExit for colliders that carry a Player.
#include "engine/core/Core.h"

class Player;

class PlayerTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

protected:
    virtual void OnPlayerEnter(Player& /*player*/) {}
    virtual void OnPlayerExit(Player& /*player*/) {}
};
