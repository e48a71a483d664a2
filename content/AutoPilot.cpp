#include "content/AutoPilot.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "content/LevelLayout.h"
#include "content/LevelPrefabs.h"
#include "engine/input/Joystick.h"
#include "engine/ui/UI.h"

using namespace engine;
using L = LevelLayout;

namespace {

constexpr float kChopReach = 1.2f;     // how close the human stands to a farm monster
constexpr float kFightReach = 2.f;     // how close the monster stands to an enemy
constexpr float kSeeMonsters = 7.f;    // the tutorial pointer is followed until a monster is this close
constexpr float kRecovered = 0.85f;
constexpr float kDoorwayDepth = 4.f;   // the arena's strip behind its door, left before fighting
constexpr double kStillBrewing = 1.5;  // a bar that moved this recently is still brewing
constexpr double kChestRetouch = 2.0;  // seconds at a silent chest before stepping back
constexpr float kChestLeave = 4.5f;    // out of the chest's reach (its trigger and the body's) from here
constexpr double kChestBackOff = 5.0;  // longest step back before touching the chest again
constexpr double kExtrasEvery = 45.0;  // seconds between looks at the base's optional offers
constexpr double kPointerPatience = 25.0;
constexpr double kButtonPatience = 1.5;  // seconds on the start button before pressing it again  // seconds the bot follows the pointer without reaching its goal
constexpr float kHandleRange = 150.f;  // pixels of drag for full deflection, without a joystick to ask
const Vector3 kWaitForPotions{5.5f, 0.f, -1.5f};
const Vector3 kMachineEntry{4.5f, 0.f, 8.f};

float Flat(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool Nearest(const std::vector<Vector3>& points, Vector3 from, Vector3* out) {
    float best = 1e30f;
    for (Vector3 p : points)
        if (float d = Flat(p, from); d < best) {
            best = d;
            *out = p;
        }
    return best < 1e30f;
}

const ResType kKinds[] = {ResType::Ant, ResType::Scorpoion, ResType::Crab, ResType::Bron};

// Offers that stay up while the player walks on, and the button that takes each.
struct Offer {
    const char* form;
    const char* button;
};
constexpr Offer kOffers[] = {{"GatePanel", "GetMoney"}, {"PiggyBankPanel", "Open"}, {"ResouresChestPanel", "StartAds"}, {"ColbaPlace", "GetMoney"}};

}  // namespace

AutoPilot::AutoPilot(uint64_t seed) : AutoPilot(seed, Options{}) {}

AutoPilot::AutoPilot(uint64_t seed, Options o) : options(o), rng_(seed) {
    wanted_.reserve(std::size(kKinds));
    static_assert(kFirstOffer + std::size(kOffers) == std::tuple_size_v<decltype(choices_)>);
    choices_[kDeadChoice] = {KeptLookup("DeadPanel"), KeptLookup("Revive"), KeptLookup("NoThanks")};
    choices_[kChestChoice] = {KeptLookup("ChestPanel"), KeptLookup("Open"), KeptLookup("NoThanks")};
    for (size_t i = 0; i < std::size(kOffers); ++i)
        choices_[kFirstOffer + i] = {KeptLookup(kOffers[i].form), KeptLookup(kOffers[i].button), KeptLookup()};
    for (size_t i = 0; i < resourceBoxes_.size(); ++i) resourceBoxes_[i] = KeptLookup("ResourceBox" + std::to_string(i));
    for (size_t i = 0; i < payGate_.size(); ++i) payGate_[i] = "pay gate " + std::to_string(i);
    for (size_t i = 0; i < payPoint_.size(); ++i) payPoint_[i] = "pay reception point " + std::to_string(i);
    for (ResType k : kKinds) farmActivity_[static_cast<size_t>(k)] = std::string("farm ") + LevelPrefabs::KindName(k);
}

double AutoPilot::Now() const { return Time::timeAsDouble(); }

bool AutoPilot::Draw(double chance) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < chance; }

void AutoPilot::Drive() {
    if (!joystick_)
        if (GameObject* go = UI::FindObject("Joystick")) joystick_ = go->GetComponent<Joystick>();
    if (!eyes_.Refresh()) {
        Halt();
        Set("waiting for the level");
        return;
    }
    // One frame's decision reads the base many times over: what it shows is read once and kept
    // until the decision is taken (or a click changes it).
    eyes_.Hold();
    // Each goal the pointer reaches hides it for a moment: a new goal gets the bot's patience anew.
    if (!eyes_.Pointer(nullptr)) pointerSince_ = -1;
    if (!HandleScreens()) {
        if (eyes_.InMonsterForm()) PlayMonster();
        else PlayHuman();
    }
    eyes_.Forget();
}

// ---- Screens ----------------------------------------------------------------------------------

bool AutoPilot::HandleScreens() {
    if (BotEyes::AdOnScreen()) {
        Halt();
        Set("watching an advertisement");
        return true;
    }
    if (BotEyes::FormShown(choices_[kDeadChoice].form)) {
        Halt();
        Set("dead");
        Decide(kDeadChoice);
        return true;
    }
    if (BotEyes::FormShown(choices_[kChestChoice].form)) {
        Halt();
        Set("chest offer");
        Decide(kChestChoice);
        return true;
    }
    // Offers that stay up while the player walks on: decide once, then go on playing.
    for (size_t i = kFirstOffer; i < choices_.size(); ++i) {
        if (BotEyes::FormShown(choices_[i].form)) {
            Decide(i);
            return false;
        }
    }
    decidedChoice_ = -1;
    return false;
}

// Takes the offer of a form once per showing by a seeded draw; a declined offer with a decline
// button waits for that button (it appears a while after the form) and presses it.
void AutoPilot::Decide(size_t choice) {
    Choice& c = choices_[choice];
    if (decidedChoice_ != static_cast<int>(choice)) {
        decidedChoice_ = static_cast<int>(choice);
        const double chance = choice == kDeadChoice ? options.revive : options.watchOffers;
        decidedWatch_ = Draw(chance);
        if (decidedWatch_) {
            BotEyes::Click(c.form, c.take);
            eyes_.Hold();  // the click may change what shows: read anew
            return;
        }
    }
    if (!decidedWatch_ && !c.decline.name().empty() && BotEyes::ButtonShown(c.form, c.decline)) {
        BotEyes::Click(c.form, c.decline);
        eyes_.Hold();
    }
}

// ---- Human ------------------------------------------------------------------------------------

void AutoPilot::PlayHuman() {
    if (Recover()) return;
    if (InstallPotion() || TakeReadyPotion() || Transform() || Deposit() || Pay() || Extras()) return;
    Farm();
}

int AutoPilot::FreeSlot() const {
    // A slot pointing at itself first; else any open slot with no potion in it (its pointer only
    // lights when a potion is picked up).
    BotEyes::SlotView slots[4];
    for (int id = 0; id < 4; ++id) {
        slots[id] = eyes_.Slot(id);
        if (slots[id].canTake) return id;
    }
    for (int id = 0; id < 4; ++id) {
        const BotEyes::SlotView& s = slots[id];
        if (!s.locked && !s.offer && !s.full) return id;
    }
    return -1;
}

bool AutoPilot::InstallPotion() {
    if (eyes_.CarriedPotion() == ResType::Null) return false;
    const int id = FreeSlot();
    if (id < 0) return false;  // no slot takes it: it stays in the hands
    Set("install a potion");
    GoTo(eyes_.Slot(id).at, 0.4f);
    return true;
}

bool AutoPilot::TakeReadyPotion() {
    // Full hands take nothing, and a potion with no slot to go to would keep the hands full.
    if (eyes_.CarriedPotion() != ResType::Null || FreeSlot() < 0) return false;
    for (int id = 0; id < 4; ++id) {
        const BotEyes::PointView p = eyes_.Point(id);
        if (!p.open || !p.ready) continue;
        Set("take a potion");
        GoTo(p.at, 0.4f);
        return true;
    }
    return false;
}

bool AutoPilot::Brewing() {
    bool brewing = false;
    for (int id = 0; id < 4; ++id) {
        const BotEyes::PointView p = eyes_.Point(id);
        // The bar moves while brewing; it may still move a while after the last stored part went in.
        if (p.progress != lastProgress_[id]) {
            lastProgress_[id] = p.progress;
            progressMoved_[id] = Now();
        }
        const bool moving = p.progress > 0.f && Now() - progressMoved_[id] < kStillBrewing;
        if (p.open && !p.ready && (p.stored > 0 || moving)) brewing = true;
    }
    return brewing;
}

int AutoPilot::OpenSlots() const {
    int n = 0;
    for (int id = 0; id < 4; ++id) {
        const BotEyes::SlotView s = eyes_.Slot(id);
        if (!s.locked && !s.offer) ++n;
    }
    return n;
}

bool AutoPilot::Transform() {
    // Potions standing in the slots are what a transformation takes (the machine's arrows may
    // stay lit from an earlier visit).
    int full = 0;
    for (int id = 0; id < 4; ++id) full += eyes_.Slot(id).full ? 1 : 0;
    if (full == 0) return false;
    const bool open = eyes_.MachineLit() && eyes_.MachineOpen();
    // Potions still brewing are worth waiting for while a slot is free for them.
    if (Brewing() && full < OpenSlots()) {
        Set("wait for potions");
        GoTo(kWaitForPotions, 0.5f);
        return true;
    }
    const Vector3 pos = eyes_.PlayerPosition();
    if (open) {
        Set("walk into the machine");
        // Through the alcove's mouth, then in.
        if (pos.x < L::kMachineGate.x - 0.5f && std::fabs(pos.z - L::kMachine.z) > 0.8f) GoTo(kMachineEntry, 0.4f);
        else GoTo(L::kMachine, 0.3f);
        return true;
    }
    // Stepping on the button presses it; standing on it does nothing more, so a press that did
    // not open the machine is repeated by stepping off and on again.
    Set("press the start button");
    if (Flat(pos, L::kStartButton) < 0.5f) {
        if (onButtonSince_ < 0) onButtonSince_ = Now();
    } else if (Flat(pos, L::kStartButton) > 2.5f) {
        onButtonSince_ = -1;
    }
    if (onButtonSince_ >= 0 && Now() - onButtonSince_ > kButtonPatience) {
        GoTo(L::kStartButton + Vector3{-3.f, 0, 0}, 0.3f);
        return true;
    }
    GoTo(L::kStartButton, 0.3f);
    return true;
}

bool AutoPilot::FollowPointer() {
    Vector3 dir;
    const Vector3 pos = eyes_.PlayerPosition();
    if (!eyes_.Pointer(&dir) || L::ZoneOf(pos) == L::Zone::Base) {
        pointerSince_ = -1;
        return false;
    }
    // A goal that cannot be reached (or keeps coming back) is given up after a while.
    if (pointerSince_ < 0) pointerSince_ = Now();
    if (Now() - pointerSince_ > kPointerPatience) return false;
    Set("follow the pointer");
    GoTo(pos + dir * 3.f, 0.1f);
    return true;
}

bool AutoPilot::Deposit() {
    // Parts go in with empty hands only.
    if (trip_ != Trip::Home || eyes_.CarriedPotion() != ResType::Null) return false;
    // On the way home the tutorial may still point at a goal in the farm: reach it first.
    if (FollowPointer()) return true;
    for (int id = 0; id < 4; ++id) {
        const BotEyes::PointView p = eyes_.Point(id);
        if (p.open && eyes_.Carried(kKinds[id]) > 0) {
            Set("deposit parts");
            GoTo(p.at, 0.4f);
            return true;
        }
    }
    // Everything handed over: the next trip gathers again.
    trip_ = Trip::Gather;
    tripStarted_ = -1;
    return false;
}

bool AutoPilot::Pay() {
    const int coins = eyes_.Coins();
    if (coins <= 0) return false;
    for (int id = 0; id < 3; ++id) {
        const BotEyes::GateView g = eyes_.Gate(id);
        if (!g.present || !g.forSale || g.missing > coins) continue;
        Set(payGate_[static_cast<size_t>(id)]);
        const Vector3 side = id == 0 ? Vector3{2.f, 0, 0} : id == 1 ? Vector3{-2.f, 0, 0} : Vector3{0, 0, -2.f};
        GoTo(g.at + side, 0.3f);
        return true;
    }
    for (int id = 1; id < 4; ++id) {
        const BotEyes::PointView p = eyes_.Point(id);
        if (p.open || !p.forSale || p.missing > coins) continue;
        Set(payPoint_[static_cast<size_t>(id)]);
        GoTo(p.at, 0.4f);
        return true;
    }
    return false;
}

bool AutoPilot::Extras() {
    // Now and then, in the base, look at the optional offers: the fourth slot, a resource box and
    // the piggy bank (walking in shows their panels; HandleScreens decides).
    if (L::ZoneOf(eyes_.PlayerPosition()) != L::Zone::Base || Now() < nextExtras_ || trip_ != Trip::Gather) return false;
    auto visit = [this](Vector3 at, const char* what) {
        Set(what);
        GoTo(at, 0.4f);
        if (Flat(eyes_.PlayerPosition(), at) < 0.5f) nextExtras_ = Now() + kExtrasEvery;
        return true;
    };
    if (eyes_.Slot(3).offer) return visit(L::kSlots[3], "look at the fourth slot");
    for (int i = 0; i < 2; ++i) {
        GameObject* box = UI::FindObject(resourceBoxes_[static_cast<size_t>(i)]);
        if (box && box->activeInHierarchy()) return visit(L::kResourceBoxes[static_cast<size_t>(i)], "look at a resource box");
    }
    return visit(L::kPiggyBank, "look at the piggy bank");
}

bool AutoPilot::ZoneReachable(ResType kind) const {
    const int gate = L::GateOf(kind);
    return gate < 0 || !eyes_.Gate(gate).present;
}

bool AutoPilot::Recover() {
    const float health = eyes_.Health();
    if (!recovering_ && health >= options.lowHealth) return false;
    recovering_ = health < kRecovered;
    if (!recovering_) return false;
    // Back off to the nearest doorway of the zone, away from the monsters, and wait there.
    const Vector3 pos = eyes_.PlayerPosition();
    Set("recover");
    if (L::ZoneOf(pos) == L::Zone::Base) {
        Halt();
        return true;
    }
    GoTo(L::kBase.Center(), 0.6f);
    return true;
}

void AutoPilot::Farm() {
    // The kinds worth gathering: their reception point is open and their zone can be reached; the
    // strongest first, as many as there are slots to fill.
    std::vector<ResType>& wanted = wanted_;
    wanted.clear();
    for (int id = 3; id >= 0; --id)
        if (eyes_.Point(id).open && ZoneReachable(kKinds[id])) wanted.push_back(kKinds[id]);
    const int fill = std::max(1, OpenSlots());
    if (static_cast<int>(wanted.size()) > fill) wanted.resize(static_cast<size_t>(fill));
    if (tripStarted_ < 0) tripStarted_ = Now();
    ResType kind = ResType::Null;
    for (ResType k : wanted)
        if (eyes_.Carried(k) < options.partsPerKind) {
            kind = k;
            break;
        }
    bool carrying = false;
    for (ResType k : kKinds) carrying = carrying || eyes_.Carried(k) > 0;
    if (kind == ResType::Null || (carrying && Now() - tripStarted_ > options.farmSeconds)) {
        trip_ = Trip::Home;
        if (!carrying) {
            Set("idle");
            GoTo(kWaitForPotions, 0.5f);
        }
        return;
    }
    Set(farmActivity_[static_cast<size_t>(kind)]);
    const Vector3 pos = eyes_.PlayerPosition();
    const L::Area& zone = L::AreaOf(L::FarmOf(kind));
    Vector3 monster;
    const bool any = Nearest(eyes_.FarmMonsters(kind), pos, &monster);
    if (!zone.Contains(pos, -1.f)) {
        GoTo(zone.Center(), 1.f);
        return;
    }
    // In the farm the tutorial pointer shows the way while no monster is close.
    if ((!any || Flat(monster, pos) > kSeeMonsters) && FollowPointer()) return;
    if (!any) {
        GoTo(zone.Center(), 1.f);  // wait for them to come back
        return;
    }
    GoTo(monster, kChopReach);
}

// ---- Monster ----------------------------------------------------------------------------------

void AutoPilot::PlayMonster() {
    trip_ = Trip::Gather;
    tripStarted_ = -1;
    const Vector3 pos = eyes_.PlayerPosition();
    if (HuntStray()) return;
    // Into the arena before anything else: enemies cannot follow into the doorway.
    if (L::ZoneOf(pos) != L::Zone::Arena || (pos.z > L::kArena.z1 - kDoorwayDepth && std::fabs(pos.x) < L::kGapWidth)) {
        Set("go to the arena");
        GoTo(L::kArenaStart, 1.f);
        return;
    }
    if (eyes_.Countdown()) {
        Set("countdown");
        Halt();
        return;
    }
    if (OpenChest()) return;
    Fight();
}

bool AutoPilot::OpenChest() {
    // The wave panel says when the wave is done (its count at 0); a chest's arrow alone may be
    // left lit from an earlier round of the waves. Without the panel (it goes once more enemies
    // died than the wave needed), the arrow or an empty arena have to do.
    const BotEyes::ChestView chest = eyes_.Chest();
    int left = 0;
    const bool done = eyes_.WavePanel(&left) ? left <= 0 : (chest.lit || eyes_.Enemies().empty());
    if (!chest.present || !done) {
        chestSince_ = -1;
        return false;
    }
    Set("open the chest");
    const Vector3 pos = eyes_.PlayerPosition();
    if (chestBackOff_) {
        // Stepping out of the chest's reach, straight away from it (so never into its solid
        // middle, whichever side the body stands on), then coming again: the offer comes when
        // the body walks in, not while it stands inside.
        if (Flat(pos, chest.at) < kChestLeave && Now() - chestSince_ < kChestBackOff) {
            GoTo(AwayFrom(chest.at, pos, kChestLeave + 0.5f), 0.3f);
            return true;
        }
        chestBackOff_ = false;
        chestSince_ = -1;
    }
    if (Flat(pos, chest.at) < 1.5f) {
        // Touching it brought no offer (a closed offer, or the body was inside before the wave
        // was done): back off, come again.
        if (chestSince_ < 0) chestSince_ = Now();
        if (Now() - chestSince_ > kChestRetouch) {
            chestBackOff_ = true;
            chestSince_ = Now();
            GoTo(AwayFrom(chest.at, pos, kChestLeave + 0.5f), 0.3f);
            return true;
        }
        Halt();
        return true;
    }
    GoTo(chest.at, 0.4f);
    return true;
}

Vector3 AutoPilot::AwayFrom(Vector3 from, Vector3 pos, float distance) {
    Vector3 d{pos.x - from.x, 0.f, pos.z - from.z};
    const float n = std::sqrt(d.x * d.x + d.z * d.z);
    d = n > 0.01f ? d / n : Vector3{0, 0, 1};
    Vector3 at = from + d * distance;
    // Kept inside the arena's walls.
    const L::Area& a = L::kArena;
    at.x = std::clamp(at.x, a.x0 + 1.5f, a.x1 - 1.5f);
    at.z = std::clamp(at.z, a.z0 + 1.5f, a.z1 - 1.5f);
    return at;
}

bool AutoPilot::HuntStray() {
    // The wave panel says enemies are left but none is in the arena: they stand elsewhere (they
    // followed the body out through the open door). Hunt the nearest where it is, before walking
    // into the arena shuts the door on it; from inside the closed door there is no way to it.
    int left = 0;
    if (!eyes_.WavePanel(&left) || left <= 0 || eyes_.Countdown()) return false;
    const Vector3 pos = eyes_.PlayerPosition();
    if (L::ZoneOf(pos) == L::Zone::Arena && !eyes_.DoorOpen(true)) return false;
    const std::vector<Vector3>& enemies = eyes_.Enemies();
    for (Vector3 e : enemies)
        if (L::ZoneOf(e) == L::Zone::Arena) return false;
    Vector3 enemy;
    if (!Nearest(enemies, pos, &enemy)) return false;
    Set("hunt an enemy outside the arena");
    GoTo(enemy, kFightReach);
    return true;
}

void AutoPilot::Fight() {
    const Vector3 pos = eyes_.PlayerPosition();
    Vector3 heart;
    if (eyes_.Health() < options.lowHealth && Nearest(eyes_.Hearts(), pos, &heart)) {
        Set("take a heart");
        GoTo(heart, 0.3f);
        return;
    }
    Vector3 enemy;
    if (!Nearest(eyes_.Enemies(), pos, &enemy)) {
        Set("wait for enemies");
        GoTo(L::kArenaCenter, 1.f);
        return;
    }
    Set("fight");
    GoTo(enemy, kFightReach);
}

// ---- Movement ---------------------------------------------------------------------------------

void AutoPilot::GoTo(Vector3 target, float arrive) {
    const Vector3 pos = eyes_.PlayerPosition();
    const std::optional<Vector3> next = BotRoute::NextPoint(pos, target);
    if (!next) {
        Halt();
        return;
    }
    const bool final = Flat(*next, target) < 0.01f;
    const Vector2 dir = route_.Toward(pos, *next, final ? arrive : 0.3f, Now());
    if (joystick_) joystick_->SetInput(dir.x, dir.y);
    finger_.Steer(dir, joystick_ ? joystick_->handleRange : kHandleRange);
}

void AutoPilot::Halt() {
    Release();
    route_.Rest(eyes_.PlayerPosition(), Now());
}

void AutoPilot::Release() {
    if (joystick_) joystick_->SetInput(0.f, 0.f);
    finger_.Lift();
}
