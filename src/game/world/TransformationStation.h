#pragma once
// The transformation station: slots take one potion each; the start button opens the machine once
// a potion is installed; walking into the machine hands the installed kinds to the human body's
// transformation and drains the potions; leaving the base in monster form resets the machine.
//
// States: empty (colbasCount 0) -> loaded (arrowButton) -> opened (animatorColba 1, arrow) ->
// transforming (particles 3 s, potions draining 2 s) -> reset by Restart (animatorColba 2).
//
// The potions of a transformation are used up whichever way the monster form ends: the exit
// trigger resets the machine as the monster leaves the base, and a monster form that ends before
// it got there (its death on the way) resets it as soon as the human body is back, so the same
// potions never transform twice and the slots are free for new ones.
#include <vector>

#include "engine/core/Core.h"
#include "game/save/GameTypes.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class ColbaPlaceHolder;

class TransformationStation : public engine::Component {
public:
    // Kinds of the installed potions, in installation order (duplicates allowed). The human body
    // keeps a reference to this very list for its transformation; Restart clears it.
    std::vector<ResType> ResTypes;
    // The station's slots.
    std::vector<engine::Ref<ColbaPlaceHolder>> colbas;
    // "State": 1 = opened for entry, 2 = reset.
    engine::Ref<engine::Animator> animatorColba;
    // Indicator into the machine, shown after the button was pressed.
    engine::Ref<engine::GameObject> arrow;
    // Indicator at the start button, shown when a potion is installed.
    engine::Ref<engine::GameObject> arrowButton;
    // Played when a transformation starts, stopped 3 s later.
    std::vector<engine::Ref<engine::ParticleSystem>> PlayParticles;
    // Potions installed since the last reset.
    int colbasCount = 0;

    // Records an installed (or restored) potion and points at the start button.
    void AddColba(ResType type);
    // The start button: opens the machine if a potion is installed.
    void OpenStation();
    // The human body entered the machine.
    void StartTransformation();
    // Scheduled 3 s after StartTransformation.
    void DisableParticles();
    // The monster left the base: reset the machine and empty the slots.
    void Restart();

    // Hides the pointer of every slot (nothing is carried any more).
    void HideSlotArrows();
    // Shows the pointer of exactly the slots that would take the potion the human body carries:
    // open and empty ones, none when nothing is carried.
    void ShowSlotArrows();

    // Takes room for the installed kinds, so that installing a potion allocates nothing.
    void Awake() override;
    // Resets the machine once the human body is back from a transformation it fed.
    void Update() override;

private:
    // A transformation took this station's potions and the machine has not been reset since.
    bool fed_ = false;
};
