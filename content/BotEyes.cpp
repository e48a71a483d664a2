#include "content/BotEyes.h"

#include <cstdlib>

#include "content/LevelNames.h"
#include "content/LevelPrefabs.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/monsters/FarmMonster.h"

using namespace engine;

namespace {
bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }
GameObject* ChildOf(GameObject* go, const std::string& path) { return go ? UI::FindChild(go, path) : nullptr; }
}  // namespace

bool BotEyes::Refresh() {
    GameObject* root = GameObject::FindWithTag("GameScene");
    if (!root) return false;
    if (levelRoot_.get() == root && player_) return true;
    levelRoot_ = root;
    Scene* scene = root->scene();
    player_ = scene->Find(LevelNames::kPlayer);
    // The bodies leave the player's hierarchy when they start: look them up in the whole scene.
    human_.reset();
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
    return player_ != nullptr;
}

GameObject* BotEyes::Find(const std::string& name) const {
    return levelRoot_ ? levelRoot_->scene()->Find(name) : nullptr;
}

int BotEyes::Number(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] != '-' && (text[i] < '0' || text[i] > '9')) ++i;
    return i < text.size() ? std::atoi(text.c_str() + i) : 0;
}

std::string BotEyes::LabelOf(GameObject* go, const std::string& path) {
    GameObject* label = ChildOf(go, path);
    Text* t = label ? label->GetComponent<Text>() : nullptr;
    return t ? t->text : std::string();
}

Vector3 BotEyes::PlayerPosition() const { return player_ ? player_->transform()->position() : Vector3{}; }

bool BotEyes::InMonsterForm() const { return Shown(monster_.get()); }

ResType BotEyes::CarriedPotion() const {
    for (int k = 1; k <= 4; ++k) {
        const std::string name = LevelNames::CarriedPotion(LevelPrefabs::KindName(static_cast<ResType>(k)));
        if (Shown(ChildOf(human_.get(), name))) return static_cast<ResType>(k);
    }
    return ResType::Null;
}

float BotEyes::Health() const {
    GameObject* body = InMonsterForm() ? monster_.get() : human_.get();
    GameObject* bar = ChildOf(body, std::string(LevelNames::kHpCanvas) + "/" + LevelNames::kHpBar);
    Image* image = bar ? bar->GetComponent<Image>() : nullptr;
    return image ? image->fillAmount() : 1.f;
}

bool BotEyes::Pointer(Vector3* direction) const {
    GameObject* pointer = ChildOf(player_.get(), LevelNames::kPointer);
    if (!Shown(pointer)) return false;
    if (direction) *direction = pointer->transform()->forward();
    return true;
}

int BotEyes::Carried(ResType kind) const {
    static const char* kForms[] = {"", "AntForm", "ScorpionForm", "CrabForm", "BronForm", "CoinForm"};
    const int k = static_cast<int>(kind);
    if (k < 1 || k > 5) return 0;
    GameObject* form = UI::FindObject(kForms[k]);
    return Shown(form) ? Number(LabelOf(form, "Text")) : 0;
}

int BotEyes::Coins() const { return Carried(ResType::Coin); }

std::string BotEyes::Massage() const {
    GameObject* line = UI::FindObject("InformationMassage");
    return Shown(line) ? LabelOf(line, "Text") : std::string();
}

bool BotEyes::Countdown() const { return Shown(UI::FindObject("CD")); }

BotEyes::PointView BotEyes::Point(int id) const {
    PointView v;
    v.at = LevelLayout::kReceptionPoints[static_cast<size_t>(id)];
    GameObject* go = Find(LevelNames::ReceptionPoint(id));
    if (!go) return v;
    v.open = !Shown(ChildOf(go, LevelNames::kCloth));
    v.forSale = Shown(ChildOf(go, LevelNames::kPanel));
    v.ready = Shown(ChildOf(go, LevelNames::kArrow));
    v.missing = Number(LabelOf(go, "Panel/CostText"));
    v.stored = Number(LabelOf(go, "Info/ResText"));
    if (GameObject* bar = ChildOf(go, "Info/FillBar"))
        if (auto* image = bar->GetComponent<Image>()) v.progress = image->fillAmount();
    return v;
}

BotEyes::SlotView BotEyes::Slot(int id) const {
    SlotView v;
    v.at = LevelLayout::kSlots[static_cast<size_t>(id)];
    GameObject* go = Find(LevelNames::Slot(id));
    if (!go) return v;
    v.canTake = Shown(ChildOf(go, LevelNames::kArrow));
    v.locked = Shown(ChildOf(go, LevelNames::kLock));
    v.offer = Shown(ChildOf(go, LevelNames::kPanel));
    for (int k = 1; k <= 4; ++k)
        if (Shown(ChildOf(go, LevelNames::Potion(LevelPrefabs::KindName(static_cast<ResType>(k)))))) v.full = true;
    return v;
}

namespace {
// Made once: a name longer than a short string would be built on the heap at every look.
const std::string& StationName() {
    static const std::string name = LevelNames::kStation;
    return name;
}
}  // namespace

bool BotEyes::ButtonLit() const { return Shown(ChildOf(Find(StationName()), LevelNames::kArrowButton)); }

bool BotEyes::MachineLit() const { return Shown(ChildOf(Find(StationName()), LevelNames::kArrow)); }

bool BotEyes::MachineOpen() const {
    GameObject* barrier = ChildOf(Find(StationName()), std::string(LevelNames::kBarrier) + "/" + LevelNames::kLeaf);
    return barrier && !barrier->activeSelf();
}

bool BotEyes::DoorOpen(bool arena) const {
    GameObject* leaf = ChildOf(Find(arena ? LevelNames::kArenaDoor : LevelNames::kFarmDoor), LevelNames::kLeaf);
    return leaf && !leaf->activeSelf();
}

BotEyes::GateView BotEyes::Gate(int id) const {
    GateView v;
    v.at = LevelLayout::kGates[static_cast<size_t>(id)];
    GameObject* go = Find(LevelNames::Gate(id));
    v.present = Shown(go);
    if (!v.present) return v;
    v.forSale = Shown(ChildOf(go, LevelNames::kPanel));
    v.missing = Number(LabelOf(go, "Panel/TextCost"));
    return v;
}

const std::vector<Vector3>& BotEyes::FarmMonsters(ResType kind) const {
    std::vector<Vector3>& alive = farmSeen_;
    alive.clear();
    const int k = static_cast<int>(kind);
    if (k < 1 || k > 4) return alive;
    for (const auto& m : farm_[k])
        if (m && Shown(ChildOf(m.get(), LevelNames::kHpBarPanel))) alive.push_back(m->transform()->position());
    return alive;
}

GameObject* BotEyes::ActiveWave() const {
    for (const auto& w : waves_)
        if (Shown(w.get())) return w.get();
    return nullptr;
}

const std::vector<Vector3>& BotEyes::Enemies() const {
    std::vector<Vector3>& alive = enemiesSeen_;
    alive.clear();
    GameObject* wave = ActiveWave();
    if (!wave) return alive;
    for (Transform* point : wave->transform()->children())
        for (Transform* enemy : point->children())
            if (Shown(ChildOf(enemy->gameObject(), LevelNames::kHpBarPanel))) alive.push_back(enemy->position());
    return alive;
}

BotEyes::ChestView BotEyes::Chest() const {
    ChestView v;
    GameObject* chest = ChildOf(ActiveWave(), LevelNames::kChest);
    if (!Shown(chest)) return v;
    v.present = true;
    v.at = chest->transform()->position();
    v.lit = Shown(ChildOf(chest, LevelNames::kArrow));
    return v;
}

bool BotEyes::WavePanel(int* left) const {
    static const std::string kPanel = "LostMonsterPanel";  // made once: it is asked for every frame of a fight
    GameObject* panel = UI::FindObject(kPanel);
    if (!Shown(panel)) return false;
    if (left) *left = Number(LabelOf(panel, "CoinsCount"));
    return true;
}

const std::vector<Vector3>& BotEyes::Hearts() const {
    std::vector<Vector3>& hearts = heartsSeen_;
    hearts.clear();
    if (!levelRoot_) return hearts;
    // A released heart leaves its crate for the scene's top level.
    // (Walked in place: the list of top-level objects would be a new vector at every look.)
    for (const auto& owned : levelRoot_->scene()->objects()) {
        GameObject* go = owned.get();
        if (!go->transform()->parent() && go->name == LevelNames::kHeart && Shown(go))
            hearts.push_back(go->transform()->position());
    }
    return hearts;
}

bool BotEyes::FormShown(const std::string& form) { return Shown(UI::FindObject(form)); }

bool BotEyes::ButtonShown(const std::string& form, const std::string& button) {
    GameObject* f = UI::FindObject(form);
    return Shown(f) && Shown(UI::FindChild(f, button));
}

bool BotEyes::AdOnScreen() {
    Engine* e = Engine::CurrentOrNull();
    AdsMediationService* ads = e ? e->findSystem<AdsMediationService>() : nullptr;
    return ads && ads->currentAd();
}
