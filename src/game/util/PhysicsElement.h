#pragma once
// A scene element with a rigid body: it can snapshot the body (placement and velocities) and put
// it back, take an instant push, and be thrown by an explosion. Init() finds the body on the
// element's object.
#include "engine/physics/Rigidbody.h"
#include "game/util/BodyData.h"
#include "game/util/GameElement.h"
#include "game/util/IExplodeElement.h"

class PhysicsElement : public GameElement, public IExplodeElement {
public:
    void Init() override;

    virtual void Save();
    virtual void Restore();
    // An instantaneous impulse.
    virtual void Impact(engine::Vector3 force);
    // An explosion impulse from the position, falling off to nothing at the radius.
    void Explode(float explosionForce, engine::Vector3 explosionPosition, float explosionRadius,
                 float upwardsModifier) override;

    const BodyData& Snapshot() const { return bodyData; }

protected:
    engine::Ref<engine::Rigidbody> rb;

private:
    engine::Rigidbody* Body(const char* operation) const;
    BodyData bodyData;
};
