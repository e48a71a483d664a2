/*
 * Builds the base: its two doors, four reception points that brew potions, the transformation
 * station with its slots and start button, the piggy bank, the resource boxes, the triggers at the
 * doors and the tutorial's marks. The station is made before the slots and the button because both
 * keep a pointer to it, and the slots are then entered in the station's own list. Components get
 * their references as the objects are made, and GameScene collects the doors, points, slots and
 * station. Positions come mainly from LevelLayout and tunable numbers from DesignValues.
 */
#include "content/LevelBase.h"

#include <string>

#include "content/AnimatedBarrier.h"
#include "content/DesignValues.h"
#include "content/LevelAnimators.h"
#include "content/LevelGeometry.h"
#include "content/LevelLayout.h"
#include "content/LevelNames.h"
#include "content/LevelPrefabs.h"
#include "content/SceneKit.h"
#include "engine/anim/Anim.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/world/BoxSpawner.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/DisableObject.h"
#include "game/world/Door.h"
#include "game/world/EnterBase.h"
#include "game/world/ExitBase.h"
#include "game/world/ExitBaseMonster.h"
#include "game/world/GameScene.h"
#include "game/world/OpenBotton.h"
#include "game/world/PiggyBank.h"
#include "game/world/ReceptionOffer.h"
#include "game/world/ReceptionPoint.h"
#include "game/world/ResoursesChest.h"
#include "game/world/TransformationStation.h"

using namespace engine;
using L = LevelLayout;

namespace {

const Color kMachine{0.3f, 0.32f, 0.36f, 1.f};
const Color kCloth{0.8f, 0.75f, 0.6f, 1.f};
const Color kLock{0.25f, 0.25f, 0.25f, 1.f};
const Color kArrow{0.2f, 1.f, 0.3f, 0.9f};
const Color kLight{1.f, 0.95f, 0.4f, 0.35f};
const Color kPedestal{0.45f, 0.45f, 0.5f, 1.f};

// An indicator floating above its owner (a bouncing arrow in the real scene).
GameObject* Indicator(GameObject& owner, const char* name, Vector3 at) {
    // Created switched off, so it stays unseen until code that holds the returned object activates
    // it.
    GameObject* go = SceneKit::Child(owner, name, at, false);
    SceneKit::Box(go, {0.5f, 0.8f, 0.5f}, kArrow);
    return go;
}

// A looping machine animation, stopped until brewing starts.
Animation* Working(GameObject* go, const char* clip) {
    auto* a = go->AddComponent<Animation>();
    a->playAutomatically = false;
    a->AddClip(AnimationClip(clip, 1.f, true));
    return a;
}

// A potion model: the renderer whose "_Fill" shows how full it is, and its shape.
GameObject* Potion(GameObject& parent, const std::string& name, ResType kind, Vector3 at, bool active) {
    GameObject* go = SceneKit::Child(parent, name, at, active);
    // The fill renderer sits on the potion object itself and the visible pill on its child Glass,
    // so switching the object on or off affects both.
    go->AddComponent<MeshRenderer>();
    SceneKit::Pill(SceneKit::Child(*go, "Glass"), 0.25f, 0.8f, LevelPrefabs::KindColor(kind));
    return go;
}

GameObject* Light(LevelBuild& b, const char* name, Vector3 at) {
    GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), name, at, false);
    SceneKit::TriggerBox(go, {2.f, 2.f, 2.f}, {0, 1.f, 0});
    SceneKit::Box(go, {2.f, 0.1f, 2.f}, kLight, {0, 0.05f, 0});
    go->AddComponent<DisableObject>();
    return go;
}

GameObject* Mark(LevelBuild& b, const char* name, Vector3 at) { return SceneKit::Obj(b.s, b.rootTransform(), name, at); }

}  // namespace

void LevelBase::Build(LevelBuild& b) {
    b.scene->Farm = LevelGeometry::BuildDoor(b, LevelNames::kFarmDoor, L::kFarmDoor, 0, true);
    b.scene->Fight = LevelGeometry::BuildDoor(b, LevelNames::kArenaDoor, L::kArenaDoor, Door::kArenaDoor, false);
    // Points are added in id order, so the index in the scene's list equals the point's id.
    for (int id = 0; id < 4; ++id) b.scene->points.push_back(Point(b, id));
    // Offers the brewing potion for an advertisement to the player standing at its point.
    SceneKit::Obj(b.s, b.rootTransform(), "ReceptionOffer", {})->AddComponent<ReceptionOffer>();
    TransformationStation* station = Station(b);
    for (int id = 0; id < 4; ++id) {
        ColbaPlaceHolder* slot = Slot(b, station, id);
        // The station and the scene hold the same slot objects, both in id order, so index 2 means
        // the same slot in either list.
        station->colbas.push_back(slot);
        b.scene->colbas.push_back(slot);
    }
    Button(b, station);
    PiggyBankAndBoxes(b);
    Triggers(b);
    TutorialMarks(b);
}

ReceptionPoint* LevelBase::Point(LevelBuild& b, int id) {
    // The id selects the design values here and the position below, and neither lookup checks its
    // range. Both tables need an entry for each id from 0 to 3, which is what Build passes.
    const DesignValues::ReceptionPointValues& v = DesignValues::Current().points[static_cast<size_t>(id)];
    const Color color = LevelPrefabs::KindColor(v.kind);
    GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), LevelNames::ReceptionPoint(id), L::kReceptionPoints[static_cast<size_t>(id)]);
    SceneKit::TriggerBox(go, {L::kPointTrigger, 2.f, L::kPointTrigger}, {0, 1.f, 0});
    auto* point = go->AddComponent<ReceptionPoint>();
    point->curentType = v.kind;
    point->cost = v.cost;
    point->maxRes = v.maxRes;
    point->makeTime = v.makeTime;
    point->id = id;
    // Point 0 alone starts active. The other three start inactive and carry the Lock model added
    // further down.
    point->isActive = id == 0;
    point->flyObj = LevelPrefabs::PartVisual(v.kind);

    // The machine against the wall: a solid body, its tank (whose "_Fill" shows progress) and the
    // potion model on top; brewing plays its two animations.
    GameObject* machine = SceneKit::Child(*go, "Machine", {-2.1f, 0.f, 0.f});
    SceneKit::SolidBox(machine, {1.6f, 2.2f, 2.4f}, {0, 1.1f, 0});
    SceneKit::Box(machine, {1.6f, 2.2f, 2.4f}, kMachine, {0, 1.1f, 0});
    point->anim = Working(machine, "Brew");
    // The tank's position is relative to the machine, so it lies at -2.1 + 0.9 = -1.2 from the
    // point. The machine's front face is at -1.3 and the tank reaches from -1.35 to -1.05, so it
    // stands out of the front by 0.25 where the player can see it.
    GameObject* tank = SceneKit::Child(*machine, "Tank", {0.9f, 1.f, 0.f});
    point->meshRenderer = tank->AddComponent<MeshRenderer>();
    SceneKit::Box(tank, {0.3f, 1.2f, 1.2f}, color);
    point->animRnk = Working(tank, "Stir");
    GameObject* colba = SceneKit::Child(*machine, "Colba", {0.f, 2.6f, 0.f});
    SceneKit::Pill(colba, 0.3f, 0.9f, color);
    point->Colba = colba;

    GameObject* info = SceneKit::WorldCanvas(*go, "Info", {0, 3.4f, 0}, {2.4f, 0.9f});
    point->resText = SceneKit::Label(*info, "ResText", "0", 28);
    point->fillBar = SceneKit::Bar(*info, "FillBar", color);
    // The bar starts empty to agree with the "0" of the resource label.
    point->fillBar->SetFillAmount(0.f);
    point->hP = SceneKit::Label(*info, "Hp", "", 18);
    point->damag = SceneKit::Label(*info, "Damag", "", 18);
    GameObject* panel = SceneKit::WorldCanvas(*go, "Panel", {0, 4.3f, 0}, {2.4f, 0.6f});
    panel->SetActive(false);
    point->costText = SceneKit::Label(*panel, "CostText", std::to_string(v.cost), 28);
    point->panel = panel;

    // The cloth shares the machine's position and is slightly larger, 1.8 by 2.6 by 2.6 against
    // 1.6 by 2.2 by 2.4, so it wraps the machine's body while it is shown.
    GameObject* cloth = SceneKit::Child(*go, "Cloth", {-2.1f, 0.f, 0.f});
    SceneKit::Box(cloth, {1.8f, 2.6f, 2.6f}, kCloth, {0, 1.3f, 0});
    point->cloth = cloth;
    // Point 0 leaves Lock at the component's default, so code that uses Lock has to allow for a
    // point without one.
    if (id > 0) {
        GameObject* lock = SceneKit::Child(*go, "Lock", {0.f, 1.5f, 0.f});
        SceneKit::Box(lock, {0.6f, 0.6f, 0.3f}, kLock);
        point->Lock = lock;
    }
    point->arrow = Indicator(*go, "Arrow", {0, 4.f, 0});
    GameObject* icon = SceneKit::Child(*go, "Icon", {0, 0.05f, 0}, false);
    SceneKit::Box(icon, {1.2f, 0.05f, 1.2f}, color);
    point->icon = icon;
    return point;
}

TransformationStation* LevelBase::Station(LevelBuild& b) {
    // The alcove: two side walls and the barrier the machine's opening takes away.
    const Vector3 m = L::kMachine;
    // z0 and z1 are the centre lines of the side walls, 2 to either side of the machine and so 4
    // apart, which is also the width of the gate's leaf. Along x the walls run from the gate to
    // the base's x1 edge. Moving the machine or the gate in the layout therefore reshapes the
    // alcove with it.
    const float z0 = m.z - 2.f, z1 = m.z + 2.f;
    const float x0 = L::kMachineGate.x, x1 = L::kBase.x1;
    SceneKit::Block(b.s, b.rootTransform(), "AlcoveSouth", {(x0 + x1) * 0.5f, 1.5f, z0}, {x1 - x0, 3.f, 0.5f}, kMachine, 0);
    SceneKit::Block(b.s, b.rootTransform(), "AlcoveNorth", {(x0 + x1) * 0.5f, 1.5f, z1}, {x1 - x0, 3.f, 0.5f}, kMachine, 0);

    GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), LevelNames::kStation, m);
    SceneKit::TriggerBox(go, {3.f, 2.f, 3.f}, {0, 1.f, 0});
    SceneKit::Box(SceneKit::Child(*go, "Pod"), {2.4f, 0.2f, 2.4f}, {0.5f, 0.3f, 0.7f, 1.f});
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(LevelAnimators::Station());
    auto* station = go->AddComponent<TransformationStation>();
    station->animatorColba = animator;
    station->arrow = Indicator(*go, "Arrow", {0, 3.5f, 0});
    // Child positions are relative to the station, so the machine's position is subtracted from
    // the button's. The arrow ends up 2 above the start button although it belongs to the station.
    // The gate below is placed by the same subtraction.
    station->arrowButton = Indicator(*go, LevelNames::kArrowButton, L::kStartButton - m + Vector3{0, 2.f, 0});
    for (int i = 0; i < 2; ++i)
        station->PlayParticles.push_back(
            SceneKit::Effect(SceneKit::Child(*go, "Particles" + std::to_string(i), {i == 0 ? -1.f : 1.f, 1.f, 0}), 3.f, true));

    GameObject* gate = SceneKit::Child(*go, LevelNames::kBarrier, L::kMachineGate - m);
    BoxCollider* leaf = SceneKit::SolidBox(gate, {0.5f, 3.f, z1 - z0}, {0, 1.5f, 0});
    // The picture is a child while the collider sits on the gate itself, so the barrier component
    // can be given the two separately.
    GameObject* visual = SceneKit::Child(*gate, "Leaf");
    SceneKit::Box(visual, {0.5f, 3.f, z1 - z0}, {0.5f, 0.3f, 0.7f, 0.8f}, {0, 1.5f, 0});
    auto* barrier = gate->AddComponent<AnimatedBarrier>();
    // The gate has no animator of its own and follows the station's. The value 1 of "State" is the
    // station's Open entry, so the way in opens together with the machine.
    barrier->animator = animator;
    barrier->parameter = "State";
    barrier->openValue = 1;
    barrier->barrier = leaf;
    barrier->visual = visual;
    b.scene->Station = station;
    b.scene->MachineTransform = go->transform();
    return station;
}

ColbaPlaceHolder* LevelBase::Slot(LevelBuild& b, TransformationStation* station, int id) {
    GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), LevelNames::Slot(id), L::kSlots[static_cast<size_t>(id)]);
    SceneKit::TriggerBox(go, {L::kSlotTrigger, 2.f, L::kSlotTrigger}, {0, 1.f, 0});
    SceneKit::Box(SceneKit::Child(*go, "Pedestal"), {1.2f, 0.6f, 1.2f}, kPedestal, {0, 0.3f, 0});
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(LevelAnimators::Slot());
    auto* slot = go->AddComponent<ColbaPlaceHolder>();
    slot->station = station;
    slot->animator = animator;
    slot->id = id;
    // The cost must be set before the panel is built, because the label below reads it back from
    // slot->cost.
    slot->cost = DesignValues::Current().slotCosts[static_cast<size_t>(id)];
    // The potions are added in the order of the kinds 1 to 4, so kind k lies at index k - 1: kind
    // 3 is colbas[2]. All four start hidden at the same place, so showing one means leaving the
    // others off.
    for (int k = 1; k <= 4; ++k) {
        const auto kind = static_cast<ResType>(k);
        slot->colbas.push_back(Potion(*go, LevelNames::Potion(LevelPrefabs::KindName(kind)), kind, {0, 1.f, 0}, false));
    }
    // This thin plate goes into the field colba, which is separate from the list colbas that holds
    // the potion models.
    GameObject* colba = SceneKit::Child(*go, "Colba", {0, 0.65f, 0}, false);
    SceneKit::Box(colba, {0.9f, 0.1f, 0.9f}, {1.f, 1.f, 1.f, 0.6f});
    slot->colba = colba;
    GameObject* panel = SceneKit::WorldCanvas(*go, "Panel", {0, 2.6f, 0}, {1.6f, 0.5f});
    panel->SetActive(false);
    slot->costText = SceneKit::Label(*panel, "CostText", std::to_string(slot->cost), 24);
    slot->panel = panel;
    slot->arrow = Indicator(*go, "Arrow", {0, 2.2f, 0});
    // Each slot has a Lock object, and for slot 0 it is merely inactive. This differs from the
    // reception points, where point 0 has none.
    GameObject* lock = SceneKit::Child(*go, "Lock", {0, 1.f, 0}, id > 0);
    SceneKit::Box(lock, {0.6f, 0.6f, 0.3f}, kLock);
    slot->Lock = lock;
    return slot;
}

void LevelBase::Button(LevelBuild& b, TransformationStation* station) {
    GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), LevelNames::kStartButton, L::kStartButton);
    SceneKit::TriggerBox(go, {1.6f, 0.6f, 1.6f}, {0, 0.3f, 0});
    SceneKit::Box(go, {1.4f, 0.15f, 1.4f}, {0.9f, 0.2f, 0.2f, 1.f}, {0, 0.08f, 0});
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(LevelAnimators::StartButton());
    auto* button = go->AddComponent<OpenBotton>();
    button->animatorBotton = animator;
    button->station = station;
}

void LevelBase::PiggyBankAndBoxes(LevelBuild& b) {
    const DesignValues& v = DesignValues::Current();
    GameObject* bank = SceneKit::Obj(b.s, b.rootTransform(), LevelNames::kPiggyBank, L::kPiggyBank);
    SceneKit::TriggerBox(bank, {2.5f, 2.f, 2.5f}, {0, 1.f, 0});
    SceneKit::Ball(bank, 0.8f, {1.f, 0.6f, 0.7f, 1.f}, {0, 0.8f, 0});
    auto* animator = bank->AddComponent<Animator>();
    animator->SetController(LevelAnimators::PiggyBank());
    auto* piggy = bank->AddComponent<PiggyBank>();
    // This is the same coin prefab source that the arena's chests use, so a change to ChestCoin
    // shows in both.
    piggy->coin = LevelPrefabs::ChestCoin();
    piggy->spawnPoint = SceneKit::Child(*bank, "SpawnPoint", {0, 1.8f, 0})->transform();
    piggy->stepTime = v.piggyStepTime;
    piggy->stepCost = v.piggyStepCost;
    piggy->animator = animator;
    piggy->text = SceneKit::Label(*SceneKit::WorldCanvas(*bank, "Info", {0, 2.4f, 0}, {1.6f, 0.5f}), "Text", "0", 28);

    GameObject* spawner = SceneKit::Obj(b.s, b.rootTransform(), "BoxSpawner", {});
    auto* boxes = spawner->AddComponent<BoxSpawner>();
    boxes->spawnTime = v.boxSpawnTime;
    // The loop reads kinds with the box's index, so this array must have at least as many entries
    // as L::kResourceBoxes.
    const ResType kinds[] = {ResType::Ant, ResType::Scorpoion};
    for (size_t i = 0; i < L::kResourceBoxes.size(); ++i) {
        GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), LevelNames::ResourceBox(static_cast<int>(i)), L::kResourceBoxes[i], false);
        SceneKit::TriggerBox(go, {2.f, 2.f, 2.f}, {0, 1.f, 0});
        SceneKit::Box(go, {1.2f, 1.f, 1.2f}, {0.6f, 0.45f, 0.25f, 1.f}, {0, 0.5f, 0});
        auto* boxAnimator = go->AddComponent<Animator>();
        boxAnimator->SetController(LevelAnimators::ResourceBox());
        auto* box = go->AddComponent<ResoursesChest>();
        box->curentRes = kinds[i];
        // Here the index is the ResType value itself, so kind 3 is parts[3], unlike the slots'
        // potion list. Six entries give the indices 0 to 5, of which the loop fills 1 to 4 and
        // leaves 0 and 5 empty.
        box->parts.resize(6);
        for (int k = 1; k <= 4; ++k) box->parts[static_cast<size_t>(k)] = LevelPrefabs::Part(static_cast<ResType>(k));
        box->spawnPoint = SceneKit::Child(*go, "SpawnPoint", {0, 1.2f, 0})->transform();
        box->animator = boxAnimator;
        box->dropParts = v.boxParts;
        boxes->chests.push_back(box);
    }
}

void LevelBase::Triggers(LevelBuild& b) {
    // Each strip is as wide as the door gap, so a walker cannot pass beside it. With a height of 3
    // and a centre at 1.5 it starts at the floor.
    const Vector3 across{L::kGapWidth, 3.f, 1.f};
    // EnterBase lies 2.5 to the base side of the farm door and ExitBase 2.5 to the farm side. Each
    // is 1 deep, covering 2 to 3 from the door, so they do not overlap. A walker going through
    // meets both, and the one touched last tells the direction.
    GameObject* enter = SceneKit::Obj(b.s, b.rootTransform(), "EnterBase", L::kFarmDoor + Vector3{0, 0, -2.5f});
    SceneKit::TriggerBox(enter, across, {0, 1.5f, 0});
    enter->AddComponent<EnterBase>();
    GameObject* exit = SceneKit::Obj(b.s, b.rootTransform(), "ExitBase", L::kFarmDoor + Vector3{0, 0, 2.5f});
    SceneKit::TriggerBox(exit, across, {0, 1.5f, 0});
    exit->AddComponent<ExitBase>();
    // Far enough behind the arena door that the player's reach (1.5) touches it only once the
    // player is through: a closing door must never shut in front of the monster.
    GameObject* monster = SceneKit::Obj(b.s, b.rootTransform(), "ExitBaseMonster", L::kArenaDoor + Vector3{0, 0, -3.5f});
    // With a depth of 1 the strip's near edge is 3 behind the door, so a reach of 1.5 first
    // touches it when the player's centre is 1.5 past the door.
    SceneKit::TriggerBox(monster, across, {0, 1.5f, 0});
    monster->AddComponent<ExitBaseMonster>();
}

void LevelBase::TutorialMarks(LevelBuild& b) {
    // The offset is added for reception points, whose machine stands on the -x side, and
    // subtracted for slots, whose marks lie on the -x side.
    const Vector3 inFront{2.5f, 0, 0};
    GameScene& g = *b.scene;
    // These are writes to fixed indices, so the lists must already have their size. Tutorial gets
    // 5 to 7 here, and Lighting gets 0 to 3 and 5, so index 4 is not set by this function.
    g.Tutorial[5] = Mark(b, "Tutorial5", L::kReceptionPoints[0] + inFront)->transform();
    g.Tutorial[6] = Mark(b, "Tutorial6", L::kSlots[0] - inFront)->transform();
    g.Tutorial[7] = Mark(b, "Tutorial7", L::kReceptionPoints[1] + inFront)->transform();
    g.Lighting[0] = Light(b, "Lighting0", L::kReceptionPoints[0] + inFront);
    g.Lighting[1] = Light(b, "Lighting1", L::kSlots[0] - inFront);
    g.Lighting[2] = Light(b, "Lighting2", L::kSlots[1] - inFront);
    g.Lighting[3] = Light(b, "Lighting3", L::kStartButton);
    g.Lighting[5] = Light(b, "Lighting5", L::kReceptionPoints[1] + inFront);
}
