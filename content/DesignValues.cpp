/*
 * Keeps the design values for each engine. Use copies a set into a system held by the given
 * engine, and Current looks that system up in the current engine, falling back to the shared
 * Defaults when there is no engine or no set. Callers get references, not copies.
 */
#include "content/DesignValues.h"

#include <memory>

namespace {

// The set a game runs with, kept by its engine so two engines never share one.
class DesignValueSet : public engine::EngineSystem {
public:
    explicit DesignValueSet(const DesignValues& v) : values(v) {}
    DesignValues values;
};

}  // namespace

const char* DesignValues::FoeName(Foe f) {
    switch (f) {
        case Foe::Melle: return "Melle";
        case Foe::Heavy: return "MelleNoRegdoll";
        case Foe::Shooter: return "ShootNoRegdoll";
        case Foe::Gunner: return "SubmachineGunner";
        case Foe::Charger: return "Rush";
        case Foe::BossCharger: return "RushBoss";
        case Foe::LastCharger: return "RushLast";
    }
    // Reached only if f holds a number outside the enumerators.
    return "Melle";
}

std::vector<DesignValues::WaveValues> DesignValues::DefaultWaves() {
    using F = Foe;
    // Each row is kills, chest coins, then one foe per spawn point: the first asks for 4 kills
    // from 3 spawn points.
    return {
        {4, 20, {F::Melle, F::Melle, F::Heavy}},
        {5, 25, {F::Melle, F::Melle, F::Heavy, F::Shooter}},
        {6, 30, {F::Melle, F::Heavy, F::Shooter, F::Gunner}},
        {6, 35, {F::Melle, F::Melle, F::Heavy, F::Shooter, F::Gunner, F::Charger}},
        {7, 40, {F::Melle, F::Heavy, F::Heavy, F::Shooter, F::Gunner, F::Charger}},
        {8, 50, {F::Melle, F::Melle, F::Heavy, F::Shooter, F::Gunner, F::BossCharger}},
        {8, 50, {F::Melle, F::Melle, F::Heavy, F::Heavy, F::Shooter, F::Gunner, F::Charger}},
        {9, 55, {F::Melle, F::Melle, F::Heavy, F::Shooter, F::Shooter, F::Gunner, F::Charger, F::Charger}},
        {10, 70, {F::Melle, F::Melle, F::Heavy, F::Heavy, F::Shooter, F::Gunner, F::Gunner, F::Charger, F::LastCharger}},
    };
}

const DesignValues& DesignValues::Defaults() {
    // Built once, on the first call, from the member initialisers in the header.
    static const DesignValues defaults;
    return defaults;
}

const DesignValues& DesignValues::Current() {
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
        if (auto* set = e->findSystem<DesignValueSet>()) return set->values;
    return Defaults();
}

void DesignValues::Use(engine::Engine& engine, const DesignValues& values) {
    // The constructor copies the values, so later changes to the caller's set don't reach the
    // engine.
    engine.setSystem(std::make_unique<DesignValueSet>(values));
}
