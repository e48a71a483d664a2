#pragma once
// A reception point of the base: bought with coins once the point before it is open, then takes
// the carried parts of its kind and brews them into one potion over time. Every deposited part
// funds makeTime / maxRes seconds of brewing and is consumed from the store once per such
// interval; the potion is ready when the accumulated brewing time reaches makeTime. Stored parts
// and progress are saved per kind; funded time is rebuilt at start from the stored parts.
//
// States: Locked -> For sale (isActive) -> Idle (IsOpen) <-> Brewing (routine Make) -> Ready
// (MakeDone, arrow shown) -> Rest() when the human body takes the potion. A ready potion stays in
// the point until Rest() is called; nothing else clears it.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/save/GameTypes.h"

namespace engine {
class Collider;
class Image;
class Text;
class Animation;
class Material;
class MeshRenderer;
}  // namespace engine

class ReceptionPoint : public engine::Component {
public:
    // Kind of part accepted and of potion made.
    ResType curentType = ResType::Ant;
    // Coins needed to open the point.
    int cost = 0;
    // Brewing progress 0..1.
    engine::Ref<engine::Image> fillBar;
    // Parts per potion and seconds of brewing per potion.
    float maxRes = 10.f;
    float makeTime = 20.f;
    // Machine animations, played while brewing.
    engine::Ref<engine::Animation> anim;
    engine::Ref<engine::Animation> animRnk;
    // The point's own material instance (from meshRenderer); its "_Fill" shows progress.
    engine::Material* liquid = nullptr;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    // Potion model of the machine; brewing starts only while it is itself active.
    engine::Ref<engine::GameObject> Colba;
    // Parts stored at the point.
    engine::Ref<engine::Text> resText;
    // Coins still missing to open.
    engine::Ref<engine::Text> costText;
    // Price panel shown while the point can be paid for.
    engine::Ref<engine::GameObject> panel;
    // Index into the saved arrays ReceptionPoints, ReceptonPointsCoin, OpenRes; id of the slot it opens.
    int id = 0;
    // Cover shown while closed.
    engine::Ref<engine::GameObject> cloth;
    // Shown while a potion is ready.
    engine::Ref<engine::GameObject> arrow;
    // Shown once open.
    engine::Ref<engine::GameObject> icon;
    // Part visual thrown into the machine on deposit (carries a Rigidbody).
    engine::Prefab flyObj;
    // Lock shown while the point cannot be paid for; may be absent on point 0.
    engine::Ref<engine::GameObject> Lock;
    // Health and damage bonus one part of this kind gives the monster body.
    engine::Ref<engine::Text> hP;
    engine::Ref<engine::Text> damag;
    // The running production routine, or none.
    engine::RoutineHandle make;
    // Parts stored, not yet consumed (a whole number).
    float curRes = 0.f;
    // Brewing seconds still funded.
    float curMakeTime = 0.f;
    // Brewing progress of the current potion, in seconds.
    float totalTime = 0.f;
    bool MakeDone = false;
    bool IsOpen = false;
    // Can be paid for (closed) or used (open). Point 0 gets it from the scene.
    bool isActive = false;
    // Seconds per part: makeTime / maxRes.
    float timeStep = 0.f;
    // Time since a stored part was last consumed.
    float curStepTime = 0.f;
    // Coins paid toward opening.
    int curentResourses = 0;

    void Start() override;

    // Unlocks the point for payment once the previous point is open.
    void CheckLock();
    // Pays i coins into a closed point (the caller has already deducted them), or deposits every
    // carried part of this kind into an open one.
    void AddResourses(int i);
    // The finished potion was taken: clear it and go on brewing what is still stored.
    void Rest();
    // Writes curRes and totalTime to the saved fields of the kind.
    void SaveCount();
    // Opens the point free of charge (the camera tour after the first stage).
    void Open();

    engine::Routine Make();
    engine::Routine flyZalupa(int count);

    // Brewing progress 0..1 of the current potion.
    float Progress() const { return makeTime > 0.f ? totalTime / makeTime : 0.f; }

private:
    bool ProductionRunning() const { return make.Running(); }
    void StartMakeIfIdle();
    void ShowOpened();
    void SetFill(float p);
    void MarkReady();
    void CompletePotion();
    void ToggleCollider();
    bool TryShowBoosterTexts();
    engine::Routine ShowBoosterTextsWhenReady();
    void SetText(const engine::Ref<engine::Text>& label, const std::string& s);
    void SetCostText();
    // The colliders ToggleCollider works through, a list kept from call to call (room taken at
    // Start) so that a finished potion allocates nothing.
    std::vector<engine::Collider*> toggled_;
};
