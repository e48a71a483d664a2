/*
 * Turns the level's objects and the screen's forms into plain answers: positions, flags and
 * numbers. Refresh must succeed first, since it binds the player, the bodies, the farm monsters
 * and the waves that later reads start from. Answers pass through up to two stores: held_ repeats
 * an answer between Hold and Forget, and seen_ keeps looked-up objects and their visibility until
 * Stands notices that the engine's counters moved. Label texts, bar fills and positions of moving
 * things are not kept in seen_, so outside a hold they are read at every ask.
 */
#include "content/BotEyes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "content/LevelNames.h"
#include "content/LevelPrefabs.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/monsters/FarmMonster.h"

using namespace engine;

namespace {
// A null object counts as hidden, so lookups can be chained and tested once at the end.
bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }
// Passes null through: with no station in the level, the lookup under it gives null and Shown then
// answers false.
GameObject* ChildOf(GameObject* go, KeptLookup& path) { return go ? UI::FindChild(go, path) : nullptr; }
std::string KindName(int k) { return LevelPrefabs::KindName(static_cast<ResType>(k)); }
}  // namespace

BotEyes::BotEyes() {
    // The empty first entry pads the table so that a kind's number is its index; the loops over
    // kinds start at 1.
    static const char* kForms[] = {"", "AntForm", "ScorpionForm", "CrabForm", "BronForm", "CoinForm"};
    for (int k = 1; k <= 5; ++k) forms_[k].form = Kept(kForms[k]);
    message_.form = Kept("InformationMassage");
    for (int k = 1; k <= 4; ++k) carried_[k] = Kept(LevelNames::CarriedPotion(KindName(k)));
    humanBar_ = monsterBar_ = Kept(std::string(LevelNames::kHpCanvas) + "/" + LevelNames::kHpBar);
    pointer_ = Kept(LevelNames::kPointer);
    for (int id = 0; id < 4; ++id) {
        PointLooks& p = points_[id];
        p.self = Kept(LevelNames::ReceptionPoint(id));
        p.cloth = Kept(LevelNames::kCloth);
        p.panel = Kept(LevelNames::kPanel);
        p.arrow = Kept(LevelNames::kArrow);
        SlotLooks& s = slots_[id];
        s.self = Kept(LevelNames::Slot(id));
        s.arrow = Kept(LevelNames::kArrow);
        s.lock = Kept(LevelNames::kLock);
        s.panel = Kept(LevelNames::kPanel);
        for (int k = 1; k <= 4; ++k) s.potions[k] = Kept(LevelNames::Potion(KindName(k)));
    }
    for (int id = 0; id < 3; ++id) {
        gates_[id].self = Kept(LevelNames::Gate(id));
        gates_[id].panel = Kept(LevelNames::kPanel);
    }
    station_ = Kept(LevelNames::kStation);
    stationButton_ = Kept(LevelNames::kArrowButton);
    stationArrow_ = Kept(LevelNames::kArrow);
    stationLeaf_ = Kept(std::string(LevelNames::kBarrier) + "/" + LevelNames::kLeaf);
    doors_[0] = Kept(LevelNames::kFarmDoor);
    doors_[1] = Kept(LevelNames::kArenaDoor);
    doorLeaves_[0] = doorLeaves_[1] = Kept(LevelNames::kLeaf);
    chest_ = Kept(LevelNames::kChest);
    chestArrow_ = Kept(LevelNames::kArrow);
}

// Returns false when no level or no player is found. Repeated calls are cheap: the scene is walked
// again only when the root object changed or the player is gone.
bool BotEyes::Refresh() {
    GameObject* root = GameObject::FindWithTag(level_);
    if (!root) return false;
    if (levelRoot_.get() == root && player_) return true;
    levelRoot_ = root;
    seen_ = Seen{};  // what was seen belongs to the level before
    Scene* scene = root->scene();
    player_ = scene->Find(LevelNames::kPlayer);
    // The bodies leave the player's hierarchy when they start: look them up in the whole scene.
    human_.reset();
    // Both bodies are cleared because the loop below assigns them only on a match; otherwise a
    // level without one would keep the body of the level before.
    monster_.reset();
    for (auto& kind : farm_) kind.clear();
    waves_.clear();
    for (const auto& obj : scene->objects()) {
        GameObject* go = obj.get();
        if (go->name == LevelNames::kHuman) human_ = go;
        else if (go->name == LevelNames::kMonster) monster_ = go;
        else if (go->name.rfind("Wave", 0) == 0 && go->transform()->parent() == root->transform())
            waves_.push_back(go);
        else if (go->GetComponent<FarmMonster>())
            for (int k = 1; k <= 4; ++k)
                if (go->name.rfind(LevelPrefabs::KindName(static_cast<ResType>(k)), 0) == 0) farm_[k].push_back(go);
    }
    size_t farmCount = 0;
    for (int k = 1; k <= 4; ++k) {
        // One bar handle per monster: entry i here belongs to entry i of farm_[k], and
        // FarmMonsters relies on the two lists staying the same length.
        farmBars_[k].assign(farm_[k].size(), Kept(LevelNames::kHpBarPanel));
        farmShown_[k].reserve(farm_[k].size());
        // The shared result list needs room for the largest kind only: with 3, 8, 5 and 2 monsters
        // it reserves 8.
        farmCount = std::max(farmCount, farm_[k].size());
    }
    farmSeen_.reserve(farmCount);  // one kind's monsters are read at a time
    // Room for a wave's enemies (each spawn point holds a few at most): a fight then reads them
    // without growing a list.
    constexpr size_t kEnemiesRoom = 256;
    enemyBars_.reserve(kEnemiesRoom);
    enemiesSeen_.reserve(kEnemiesRoom);
    return player_ != nullptr;
}

// Forgets first, so calling it again while already holding starts a new round of reads. From here
// the held answers, enemy and chest positions included, stay as first read; farm monsters, hearts
// and the pointer are still read at each ask.
void BotEyes::Hold() {
    Forget();
    held_.on = true;
}

// Clearing the marks is enough: the old values stay in place but are not returned until a new read
// has overwritten them.
void BotEyes::Forget() {
    held_.on = held_.enemiesRead = held_.panelRead = false;
    held_.points = held_.slots = held_.gates = held_.carried = held_.singles = 0;
}

namespace {
// While held, the view kept for `id` (bit `id` of `read` says it was read), read on the first ask;
// otherwise a fresh read.
template <class V, class Read>
V HeldRead(bool on, unsigned& read, V& keep, int id, Read&& readFn) {
    // Outside a hold nothing is stored or marked, so a later hold cannot pick up a value read
    // before it.
    if (!on) return readFn();
    // For id 2 the bit is 4: with a mask of 1 the test gives 0, the value is read and the mask
    // becomes 5, so the next ask returns the kept value.
    const unsigned bit = 1u << id;
    if (!(read & bit)) {
        keep = readFn();
        read |= bit;
    }
    return keep;
}

// While the level stands (`stands`), what was seen for `id` (bit `id` of `seen` says it was);
// otherwise a fresh look, kept for the next ask.
template <class V, class Look>
const V& StandingRead(bool stands, unsigned& seen, V& keep, int id, Look&& look) {
    // Hands back a reference to the kept entry, not a copy, so a later reset of seen_ shows
    // through it. Callers use it at once.
    const unsigned bit = 1u << id;
    if (!stands || !(seen & bit)) {
        keep = look();
        seen |= bit;
    }
    return keep;
}
}  // namespace

// The first call after a change wipes all of seen_ and answers false; the next one answers true
// although nothing has been looked up again. A true answer therefore never suffices alone: each
// reader also checks its own mark. If gate 0 is asked first after a change, gate 1 gets true here
// but finds its bit clear and looks.
bool BotEyes::Stands() const {
    const Engine& e = Engine::Current();
    const Standing now{e.serial(), e.hierarchyVersion(), e.activationVersion(), e.destroyVersion(), e.destroyRequests()};
    if (now == seen_.at) return true;
    seen_ = Seen{};
    seen_.at = now;
    return false;
}

// Null until Refresh has bound a level, and also when that level's root is gone.
GameObject* BotEyes::Find(Kept& name) const { return levelRoot_ ? levelRoot_->scene()->Find(name) : nullptr; }

// Reads the first whole number in a text: "Wave 3/5" gives 3 and "x-12/30" gives -12, since
// reading stops at the first character that is not a digit. A text without digits, an empty one or
// a lone minus sign gives 0.
int BotEyes::Number(std::string_view text) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    while (i < text.size() && text[i] != '-' && !digit(text[i])) ++i;
    if (i == text.size()) return 0;
    // Read here rather than through the library, which the bot would ask several times a frame:
    // the same value, a long clamped at its range as strtol clamps it, then cut to an int.
    const bool negative = text[i] == '-';
    if (negative) ++i;
    // The negative range reaches one further than the positive, so the limit depends on the sign.
    const unsigned long long limit = negative ? static_cast<unsigned long long>(LONG_MAX) + 1u : LONG_MAX;
    unsigned long long magnitude = 0;
    bool over = false;
    for (; i < text.size() && digit(text[i]); ++i) {
        const unsigned d = static_cast<unsigned>(text[i] - '0');
        // Tests before multiplying, so the product cannot wrap. With a 64-bit long and magnitude
        // 922337203685477580, a digit 7 still passes for a positive number, while 8 lowers the
        // quotient to 922337203685477579 and counts as over. Once set, the flag stays set and the
        // remaining digits are only skipped.
        if (over || magnitude > (limit - d) / 10u) over = true;
        else magnitude = magnitude * 10u + d;
    }
    long value = 0;
    // The negative branch goes through magnitude - 1 because the magnitude of LONG_MIN does not
    // fit in a long. For 5 it computes -4 - 1 = -5; zero is split off since 0 - 1 would wrap.
    if (over) value = negative ? LONG_MIN : LONG_MAX;
    else if (negative) value = magnitude == 0 ? 0 : -static_cast<long>(magnitude - 1u) - 1;
    else value = static_cast<long>(magnitude);
    return static_cast<int>(value);
}

const std::string& BotEyes::LabelOf(GameObject* go, Kept& path) { return TextOf(ChildOf(go, path)); }

const std::string& BotEyes::TextOf(GameObject* label) {
    // Static, so the returned reference stays valid after the call. A missing label thus reads as
    // an empty text, which Number turns into 0.
    static const std::string kNone;
    Text* t = label ? label->GetComponent<Text>() : nullptr;
    return t ? t->text : kNone;
}

Vector3 BotEyes::PlayerPosition() const { return player_ ? player_->transform()->position() : Vector3{}; }

bool BotEyes::InMonsterForm() const { return Shown(monster_.get()); }

ResType BotEyes::CarriedPotion() const {
    return HeldRead(held_.on, held_.singles, held_.potion, Held::kPotion, [&] { return ReadCarriedPotion(); });
}

ResType BotEyes::ReadCarriedPotion() const {
    // A separate mark is needed because Null, for empty hands, is itself an answer worth keeping.
    // Stands comes first, as it clears that mark after a change.
    if (Stands() && seen_.potionSeen) return seen_.potion;
    ResType potion = ResType::Null;
    // Stops at the first potion on show, so the lowest kind wins if several are.
    for (int k = 1; k <= 4 && potion == ResType::Null; ++k)
        if (Shown(ChildOf(human_.get(), carried_[k]))) potion = static_cast<ResType>(k);
    seen_.potion = potion;
    seen_.potionSeen = true;
    return potion;
}

float BotEyes::Health() const {
    return HeldRead(held_.on, held_.singles, held_.health, Held::kHealth, [&] { return ReadHealth(); });
}

float BotEyes::ReadHealth() const {
    const bool monster = InMonsterForm();
    GameObject* bar = ChildOf(monster ? monster_.get() : human_.get(), monster ? monsterBar_ : humanBar_);
    Image* image = bar ? bar->GetComponent<Image>() : nullptr;
    // Without a bar the answer is full health, so a missing bar does not make the bot back off or
    // look for a heart.
    return image ? image->fillAmount() : 1.f;
}

// Writes the direction only when it returns true; pass null to ask just whether the pointer shows.
bool BotEyes::Pointer(Vector3* direction) const {
    GameObject* pointer = ChildOf(player_.get(), pointer_);
    if (!Shown(pointer)) return false;
    if (direction) *direction = pointer->transform()->forward();
    return true;
}

int BotEyes::Carried(ResType kind) const {
    const int k = static_cast<int>(kind);
    // Checked before k is used as an array index and a bit number.
    if (k < 1 || k > 5) return 0;
    return HeldRead(held_.on, held_.carried, held_.carriedCount[k], k, [&] { return ReadCarried(k); });
}

// Keeps the label object rather than the number, because the count may change without any of the
// counters in Stands moving. A null label stands for a hidden form.
int BotEyes::ReadCarried(int k) const {
    const unsigned bit = 1u << k;
    if (!Stands() || !(seen_.carried & bit)) {
        FormLooks& looks = forms_[k];
        GameObject* form = UI::FindObject(looks.form);
        seen_.carriedLabel[k] = Shown(form) ? ChildOf(form, looks.label) : nullptr;
        seen_.carried |= bit;
        if (!Shown(form)) return 0;
    } else if (!seen_.carriedLabel[k]) {
        // The form shows (or not) as before; a form shown without its label reads 0 like a hidden one.
        return 0;
    }
    return Number(TextOf(seen_.carriedLabel[k]));
}

int BotEyes::Coins() const { return Carried(ResType::Coin); }

std::string BotEyes::Massage() const {
    GameObject* line = UI::FindObject(message_.form);
    return Shown(line) ? LabelOf(line, message_.label) : std::string();
}

bool BotEyes::Countdown() const {
    return HeldRead(held_.on, held_.singles, held_.countdown, Held::kCountdown, [&] {
        if (!Stands() || !seen_.countdownSeen) {
            seen_.countdown = Shown(UI::FindObject(countdown_));
            seen_.countdownSeen = true;
        }
        return seen_.countdown;
    });
}

// The id is not checked here: it indexes arrays that the constructor fills for 0 to 3.
BotEyes::PointView BotEyes::Point(int id) const {
    return HeldRead(held_.on, held_.points, held_.point[id], id, [&] { return ReadPoint(id); });
}

const BotEyes::PointSeen& BotEyes::SeenPoint(int id) const {
    return StandingRead(Stands(), seen_.points, seen_.point[id], id, [&] {
        PointLooks& looks = points_[id];
        PointSeen s{};
        s.go = Find(looks.self);
        if (s.go) {
            // Open means that no cloth is on show, so a point that has no cloth object at all also
            // reads as open.
            s.open = !Shown(ChildOf(s.go, looks.cloth));
            s.forSale = Shown(ChildOf(s.go, looks.panel));
            s.ready = Shown(ChildOf(s.go, looks.arrow));
            s.cost = ChildOf(s.go, looks.cost);
            s.stored = ChildOf(s.go, looks.stored);
            s.bar = ChildOf(s.go, looks.bar);
        }
        return s;
    });
}

BotEyes::PointView BotEyes::ReadPoint(int id) const {
    PointView v;
    // The position comes from the layout table, so it is filled in even when the point's object is
    // not found.
    v.at = LevelLayout::kReceptionPoints[static_cast<size_t>(id)];
    const PointSeen& s = SeenPoint(id);
    if (!s.go) return v;
    v.open = s.open;
    v.forSale = s.forSale;
    v.ready = s.ready;
    // Price, stored parts and bar are read from the kept objects each time, since they change
    // while the objects stay the same.
    v.missing = Number(TextOf(s.cost));
    v.stored = Number(TextOf(s.stored));
    if (s.bar)
        if (auto* image = s.bar->GetComponent<Image>()) v.progress = image->fillAmount();
    return v;
}

BotEyes::SlotView BotEyes::Slot(int id) const {
    return HeldRead(held_.on, held_.slots, held_.slot[id], id, [&] { return ReadSlot(id); });
}

BotEyes::SlotView BotEyes::ReadSlot(int id) const {
    // Everything a slot shows is which of its parts are on show.
    return StandingRead(Stands(), seen_.slots, seen_.slot[id], id, [&] {
        SlotView v{};
        v.at = LevelLayout::kSlots[static_cast<size_t>(id)];
        SlotLooks& looks = slots_[id];
        GameObject* go = Find(looks.self);
        if (!go) return v;
        v.canTake = Shown(ChildOf(go, looks.arrow));
        v.locked = Shown(ChildOf(go, looks.lock));
        v.offer = Shown(ChildOf(go, looks.panel));
        // Which potion is in the slot is not reported, only that one is.
        for (int k = 1; k <= 4; ++k)
            if (Shown(ChildOf(go, looks.potions[k]))) v.full = true;
        return v;
    });
}

bool BotEyes::ButtonLit() const { return Shown(ChildOf(Find(station_), stationButton_)); }

bool BotEyes::MachineLit() const { return Shown(ChildOf(Find(station_), stationArrow_)); }

// Looks at the leaf's own switch, not at its visibility: inside a hidden station a closed leaf is
// invisible too and would pass for open. A missing leaf counts as closed.
bool BotEyes::MachineOpen() const {
    GameObject* barrier = ChildOf(Find(station_), stationLeaf_);
    return barrier && !barrier->activeSelf();
}

bool BotEyes::DoorOpen(bool arena) const {
    GameObject* leaf = ChildOf(Find(doors_[arena ? 1 : 0]), doorLeaves_[arena ? 1 : 0]);
    return leaf && !leaf->activeSelf();
}

BotEyes::GateView BotEyes::Gate(int id) const {
    return HeldRead(held_.on, held_.gates, held_.gate[id], id, [&] { return ReadGate(id); });
}

const BotEyes::GateSeen& BotEyes::SeenGate(int id) const {
    return StandingRead(Stands(), seen_.gates, seen_.gate[id], id, [&] {
        GateLooks& looks = gates_[id];
        GateSeen s{};
        s.go = Find(looks.self);
        s.present = Shown(s.go);
        // The price label is looked up only for a gate on show; otherwise it stays null and
        // ReadGate returns before using it.
        if (s.present) {
            s.forSale = Shown(ChildOf(s.go, looks.panel));
            s.cost = ChildOf(s.go, looks.cost);
        }
        return s;
    });
}

BotEyes::GateView BotEyes::ReadGate(int id) const {
    GateView v;
    v.at = LevelLayout::kGates[static_cast<size_t>(id)];
    const GateSeen& s = SeenGate(id);
    v.present = s.present;
    if (!v.present) return v;
    v.forSale = s.forSale;
    v.missing = Number(TextOf(s.cost));
    return v;
}

const std::vector<Vector3>& BotEyes::FarmMonsters(ResType kind) const {
    // One list serves all kinds, so the next call overwrites the result of this one, whatever kind
    // it asks for. Copy it to keep it.
    std::vector<Vector3>& alive = farmSeen_;
    alive.clear();
    const int k = static_cast<int>(kind);
    if (k < 1 || k > 4) return alive;
    // Which of them show their health bar is kept while the level stands; where they are is not.
    std::vector<char>& shown = farmShown_[k];
    const unsigned bit = 1u << k;
    if (!Stands() || !(seen_.farms & bit)) {
        shown.assign(farm_[k].size(), 0);
        for (size_t i = 0; i < farm_[k].size(); ++i) {
            // A monster that is gone keeps its place with a 0, so the indices still match the bar
            // handles; the loop below follows only the entries marked as shown.
            GameObject* m = farm_[k][i].get();
            shown[i] = m && Shown(ChildOf(m, farmBars_[k][i]));
        }
        seen_.farms |= bit;
    }
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i]) alive.push_back(farm_[k][i]->transform()->position());
    return alive;
}

// The first active wave in scene order, or null when none is active; enemies and chest then read
// as absent.
GameObject* BotEyes::ActiveWave() const {
    for (const auto& w : waves_)
        if (Shown(w.get())) return w.get();
    return nullptr;
}

const std::vector<Vector3>& BotEyes::Enemies() const {
    if (!held_.on || !held_.enemiesRead) ReadEnemies();
    // Marks the list as read only during a hold; outside one the mark stays false and each call
    // reads again.
    held_.enemiesRead = held_.on;
    return enemiesSeen_;
}

void BotEyes::ReadEnemies() const {
    std::vector<Vector3>& alive = enemiesSeen_;
    alive.clear();
    GameObject* wave = ActiveWave();
    if (!wave) return;
    size_t seen = 0;
    // Enemies sit two levels down: the wave's children are spawn points, and their children are
    // the enemies.
    for (Transform* point : wave->transform()->children())
        for (Transform* enemy : point->children()) {
            // Handles go by an enemy's place in this walk, not by the enemy itself, and are kept
            // between calls. The list grows only when a walk meets more enemies than any before
            // it.
            if (seen == enemyBars_.size()) enemyBars_.emplace_back(LevelNames::kHpBarPanel);
            if (Shown(ChildOf(enemy->gameObject(), enemyBars_[seen++]))) alive.push_back(enemy->position());
        }
}

BotEyes::ChestView BotEyes::Chest() const {
    return HeldRead(held_.on, held_.singles, held_.chest, Held::kChest, [&] { return ReadChest(); });
}

BotEyes::ChestView BotEyes::ReadChest() const {
    ChestView v;
    GameObject* chest = ChildOf(ActiveWave(), chest_);
    if (!Shown(chest)) return v;
    v.present = true;
    v.at = chest->transform()->position();
    v.lit = Shown(ChildOf(chest, chestArrow_));
    return v;
}

bool BotEyes::WavePanel(int* left) const {
    if (!held_.on) return ReadWavePanel(left);
    if (!held_.panelRead) {
        // Always reads the number, even if this caller passed no pointer, so that a later caller
        // in the same hold can still get it. As without a hold, `left` is untouched when the panel
        // is hidden.
        held_.left = 0;
        held_.panel = ReadWavePanel(&held_.left);
        held_.panelRead = true;
    }
    if (held_.panel && left) *left = held_.left;
    return held_.panel;
}

bool BotEyes::ReadWavePanel(int* left) const {
    GameObject* panel = UI::FindObject(wavePanel_);
    if (!Shown(panel)) return false;
    if (left) *left = Number(LabelOf(panel, waveLeft_));
    return true;
}

const std::vector<Vector3>& BotEyes::Hearts() const {
    std::vector<Vector3>& hearts = heartsSeen_;
    hearts.clear();
    if (!levelRoot_) return hearts;
    // A released heart leaves its crate for the scene's top level.
    for (const auto& obj : levelRoot_->scene()->objects()) {
        // A heart still inside its crate has a parent and is skipped, so only hearts that can be
        // picked up now are listed.
        const GameObject* go = obj.get();
        if (!go->transform()->parent() && go->name == LevelNames::kHeart && Shown(go))
            hearts.push_back(go->transform()->position());
    }
    return hearts;
}

bool BotEyes::FormShown(const std::string& form) { return Shown(UI::FindObject(form)); }

bool BotEyes::FormShown(KeptLookup& form) { return Shown(UI::FindObject(form)); }

bool BotEyes::ButtonShown(const std::string& form, const std::string& button) {
    GameObject* f = UI::FindObject(form);
    return Shown(f) && Shown(UI::FindChild(f, button));
}

bool BotEyes::ButtonShown(KeptLookup& form, KeptLookup& button) {
    GameObject* f = UI::FindObject(form);
    return Shown(f) && Shown(UI::FindChild(f, button));
}

// Does not test for visibility itself. It returns false when the form, the child or its Button
// component is missing, and otherwise whatever the button's own Click answers.
bool BotEyes::Click(KeptLookup& form, KeptLookup& button) {
    GameObject* f = UI::FindObject(form);
    GameObject* g = f ? UI::FindChild(f, button) : nullptr;
    Button* b = g ? g->GetComponent<Button>() : nullptr;
    return b && b->Click();
}

bool BotEyes::AdOnScreen() {
    // Having no engine or no ad service is an ordinary case here and means that no advertisement
    // is showing.
    Engine* e = Engine::CurrentOrNull();
    AdsMediationService* ads = e ? e->findSystem<AdsMediationService>() : nullptr;
    return ads && ads->currentAd();
}
