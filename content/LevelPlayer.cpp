/*
 * Assembles the player as one object tree and wires its parts together. Build makes the root with
 * its physics and the Player controller, then HumanBody and MonsterBody hang two alternative
 * bodies under that root and write themselves into the controller's fields. The controller has to
 * exist first, because both bodies keep a pointer back to it. The human starts active and the
 * monster inactive, so the level opens in human form. Camera comes last and takes its position
 * from the root, which must already be placed.
 */
#include "content/LevelPlayer.h"

#include <string>

#include "content/DesignValues.h"
#include "content/LevelAnimators.h"
#include "content/LevelLayout.h"
#include "content/LevelNames.h"
#include "content/LevelPrefabs.h"
#include "content/SceneKit.h"
#include "engine/anim/Anim.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/world/CameraMover.h"
#include "game/world/GameScene.h"
#include "game/world/StartWaitAds.h"

using namespace engine;
using L = LevelLayout;

namespace {

constexpr float kStand = 0.7f;  // the controller's origin stands this high above the ground
const Color kSkin{0.95f, 0.8f, 0.65f, 1.f};
const Color kShirt{0.2f, 0.5f, 0.85f, 1.f};
const Color kMonsterSkin{0.35f, 0.6f, 0.3f, 1.f};
const Color kAxe{0.6f, 0.6f, 0.65f, 1.f};
const Color kPointer{1.f, 0.85f, 0.1f, 1.f};

// One object per kind on a body, shown while a potion of that kind is part of the form.
void Parts(GameObject& body, PlayerParts& parts, float scale) {
    // Indexed by kind value minus one, so the order here must follow ResType values 1 to 4. Scale
    // multiplies both place and size: at 1.5 the first part sits at {0, 2.1, -0.6} and is a 0.6
    // cube.
    const Vector3 places[] = {{0, 1.4f, -0.4f}, {0.5f, 1.2f, 0}, {-0.5f, 1.2f, 0}, {0, 2.f, 0}};
    for (int k = 1; k <= 4; ++k) {
        const auto kind = static_cast<ResType>(k);
        GameObject* part = SceneKit::Child(body, std::string("Part") + LevelPrefabs::KindName(kind), places[k - 1] * scale, false);
        SceneKit::Box(part, Vector3{0.4f, 0.4f, 0.4f} * scale, LevelPrefabs::KindColor(kind));
        parts.ListOf(kind)->push_back(part);
    }
}

// Hit points above a body: the number and the bar.
void HitPoints(GameObject& body, Ref<Text>& text, Ref<Image>& bar, float height) {
    // Height is measured from the body's origin, which lies at ground level. The human's head tops
    // out at 1.7 + 0.25 = 1.95, below its canvas at 2.3; the monster's at 2.3 + 0.4 = 2.7, below
    // 3.
    GameObject* canvas = SceneKit::WorldCanvas(body, "HpCanvas", {0, height, 0}, {1.6f, 0.5f});
    bar = SceneKit::Bar(*canvas, "HpBar", {0.2f, 0.9f, 0.3f, 1.f});
    text = SceneKit::Label(*canvas, "HpText", "", 22);
}

}  // namespace

Player* LevelPlayer::Build(LevelBuild& b) {
    // The root is raised by kStand and both bodies are lowered by the same amount, so their
    // origins land back on the ground. Change one side without the other and the bodies float or
    // sink.
    GameObject* root = SceneKit::Obj(b.s, b.rootTransform(), LevelNames::kPlayer, L::kPlayerStart + Vector3{0, kStand, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    // With gravity off nothing here pulls the root down, and with rotation frozen a collision
    // cannot tip the capsule over.
    rb->useGravity = false;
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    auto* solid = root->AddComponent<CapsuleCollider>();
    solid->radius = 0.35f;
    // Half of 1.3 is 0.65, a little less than kStand, so a capsule centred on the root ends 0.05
    // above the ground and does not scrape along it.
    solid->height = 1.3f;
    SceneKit::TriggerBall(root, kHumanReach);
    // 0.5 above the root is 1.2 above the ground, so a ray cast down from here starts clear of the
    // floor.
    GameObject* ground = SceneKit::Child(*root, "GroundPoint", {0, 0.5f, 0});
    GameObject* pointer = SceneKit::Child(*root, LevelNames::kPointer, {0, 2.6f, 0}, false);
    // The tip is pushed forward from the pointer's origin, covering 0.05 to 0.95 along its z axis,
    // so turning the pointer swings the tip around the player.
    SceneKit::Box(SceneKit::Child(*pointer, "Tip", {0, 0, 0.5f}), {0.25f, 0.25f, 0.9f}, kPointer);

    auto* player = root->AddComponent<Player>();
    const DesignValues& v = DesignValues::Current();
    player->speed = v.playerSpeed;
    player->rotateSpeed = v.rotateSpeed;
    player->GroundPoint = ground->transform();
    player->arrowBig = pointer;
    player->Teleport = LevelPrefabs::TeleportEffect();
    // Raised by kStand like the start position, so that a root moved here stands with its feet on
    // the ground. It hangs under the level root, not the player, and so stays put when the player
    // walks.
    player->StartArenaPosition =
        SceneKit::Obj(b.s, b.rootTransform(), "StartArenaPosition", L::kArenaStart + Vector3{0, kStand, 0})->transform();
    HumanBody(b, *root, *player);
    MonsterBody(b, *root, *player);
    Camera(b, *root);
    // Watches for a player who stopped touching the screen.
    SceneKit::Obj(b.s, b.rootTransform(), "StartWaitAds")->AddComponent<StartWaitAds>();
    return player;
}

void LevelPlayer::HumanBody(LevelBuild&, GameObject& root, Player& player) {
    GameObject* human = SceneKit::Child(root, LevelNames::kHuman, {0, -kStand, 0});
    SceneKit::KinematicBody(human);
    // The centre is lifted by kStand to cancel the body's own offset, which puts this trigger at
    // the same point as the root's trigger of equal radius.
    SceneKit::TriggerBall(human, kHumanReach, {0, kStand, 0});
    auto* animator = human->AddComponent<Animator>();
    animator->SetController(LevelAnimators::HumanBody());
    auto* body = human->AddComponent<PlayerBody>();
    const DesignValues& v = DesignValues::Current();
    body->maxHp = v.humanHp;
    body->damag = v.humanDamag;
    body->regenerateInterval = v.regenerateInterval;
    body->player = &player;
    body->animator = animator;
    HitPoints(*human, body->hpText, body->hpBar, 2.3f);
    GameObject* model = SceneKit::Child(*human, "Model");
    SceneKit::Pill(model, 0.35f, 1.3f, kShirt, {0, 0.85f, 0});
    SceneKit::Ball(model, 0.25f, kSkin, {0, 1.7f, 0});
    GameObject* axe = SceneKit::Child(*human, "Axe", {0.45f, 1.1f, 0.3f}, false);
    SceneKit::Box(axe, {0.1f, 0.1f, 0.8f}, kAxe);
    body->axe = axe;
    GameObject* kirca = SceneKit::Child(*human, "Kirca", {0.45f, 1.1f, -0.2f});
    SceneKit::Box(kirca, {0.1f, 0.6f, 0.1f}, kAxe);
    body->kirca = kirca;
    GameObject* trail = SceneKit::Child(*human, "Trail", {0.45f, 1.1f, 0.6f}, false);
    body->trail = SceneKit::Effect(trail, 0.3f, true);
    // The potions share one spot in front of the body and start hidden. They are pushed in kind
    // order, so colbas[k - 1] belongs to kind k.
    for (int k = 1; k <= 4; ++k) {
        const auto kind = static_cast<ResType>(k);
        GameObject* colba = SceneKit::Child(*human, LevelNames::CarriedPotion(LevelPrefabs::KindName(kind)), {0, 1.2f, 0.45f}, false);
        SceneKit::Pill(colba, 0.2f, 0.6f, LevelPrefabs::KindColor(kind));
        body->colbas.push_back(colba);
    }
    Parts(*human, body->partsStatic, 1.f);
    body->hitParticle = LevelPrefabs::HitEffect();
    body->coin = LevelPrefabs::FlyingCoin();
    // The human fills Model, Body and the animator, which makes it the form the controller starts
    // with.
    player.Model = body;
    player.Body = body;
    player.animator = animator;
}

void LevelPlayer::MonsterBody(LevelBuild&, GameObject& root, Player& player) {
    GameObject* monster = SceneKit::Child(root, LevelNames::kMonster, {0, -kStand, 0}, false);
    SceneKit::KinematicBody(monster);
    SceneKit::TriggerBall(monster, kMonsterReach, {0, kStand, 0});
    auto* animator = monster->AddComponent<Animator>();
    animator->SetController(LevelAnimators::MonsterBody());
    auto* body = monster->AddComponent<PlayerBodyMonster>();
    const DesignValues& v = DesignValues::Current();
    body->maxHp = v.monsterHp;
    body->damag = v.monsterDamag;
    body->regenerateInterval = v.regenerateInterval;
    body->player = &player;
    body->animator = animator;
    HitPoints(*monster, body->hpText, body->hpBar, 3.f);
    GameObject* model = SceneKit::Child(*monster, "Model");
    SceneKit::Pill(model, 0.6f, 2.f, kMonsterSkin, {0, 1.1f, 0});
    SceneKit::Ball(model, 0.4f, kMonsterSkin * 0.8f, {0, 2.3f, 0.2f});
    Parts(*monster, body->partsStatic, 1.5f);
    // The same offset as the four attack effects below, so the effects appear where this point is;
    // move them together.
    body->Forward = SceneKit::Child(*monster, "Forward", {0, 1.f, 1.5f})->transform();
    // Copies the elements, so the body keeps its own list, separate from the one in DesignValues.
    body->boosters.assign(v.boosters.begin(), v.boosters.end());
    body->hitParticle = LevelPrefabs::HitEffect();
    // Names and slots pair by index: effects[2], "AttackCrab", fills particleAttakeThree.
    // Reordering one array alone would swap effects between attacks.
    const char* effects[] = {"AttackAnt", "AttackScorpoion", "AttackCrab", "AttackBron"};
    Ref<ParticleSystem>* slots[] = {&body->particleAttakeOne, &body->particleAttakeTwo, &body->particleAttakeThree,
                                    &body->particleAttakeFour};
    for (int i = 0; i < 4; ++i) *slots[i] = SceneKit::Effect(SceneKit::Child(*monster, effects[i], {0, 1.f, 1.5f}), 0.4f);
    // Body and animator are left pointing at the human here; only ModelMonster is set.
    player.ModelMonster = body;
}

void LevelPlayer::Camera(LevelBuild& b, GameObject& root) {
    // Placed under the level root so that the player's turning does not rotate the view. From 14
    // up and 10 back the root lies about 54.5 degrees below the horizon, so the pitch of 55 keeps
    // it near the middle of the screen.
    GameObject* go = SceneKit::Obj(b.s, b.rootTransform(), "Main Camera", root.transform()->position() + kCameraOffset);
    go->tag = engine::Camera::kMainCameraTag;
    go->transform()->SetEulerAngles({kCameraPitch, 0.f, 0.f});
    // The engine:: prefix is required: inside this class plain Camera means the method.
    go->AddComponent<engine::Camera>();
    auto* mover = go->AddComponent<CameraMover>();
    mover->player = &root;
    mover->speed = DesignValues::Current().cameraSpeed;
    b.scene->Camera = mover;
}
