/*
 * Update drives the character once per frame: it copies Stop into the rigid body's kinematic flag,
 * runs the movement step when nothing blocks it, then follows the current tutorial goal or looks
 * for a new one. Movement reads the joystick, turns the body, snaps it to the ground found by a
 * ray and sets the velocity; a character standing still turns towards a touched opponent instead.
 * The trigger callbacks fill and clear the opponent references. PlayerBody calls in from animation
 * events to swap forms, return to the base or strike an end pose, and shares Stop and IsDead with
 * this class.
 */
#include "game/player/Player.h"

#include "engine/anim/Animator.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/monsters/DamagMonster.h"
#include "game/monsters/FarmMonster.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/GameData.h"
#include "game/services/DebugZorp.h"
#include "game/ui/Arrow.h"
#include "game/ui/NextWaveForm.h"
#include "game/world/CameraMover.h"
#include "game/world/Door.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

using namespace engine;

namespace {
constexpr float kGroundRay = 10.f;
constexpr float kGroundHeight = 0.7f;   // the character's origin stands this high above the ground
constexpr float kArrivalDistance = 4.f;  // a tutorial goal counts as reached this close
constexpr float kFaceTilt = 0.15f;       // slight upward tilt when facing an opponent

// Values of the animator's integer "state". AddDirection reads the value back so that a standing
// character does not cut off a running transformation (20 or 21) with Idle.
enum PlayerState { Idle = 0, Running = 1, Victory = 2, Defeat = 3, ToMonster = 20, ToHuman = 21 };

Transform* TutorialPoint(GameScene* scene, int index) {
    if (!scene || index < 0 || index >= static_cast<int>(scene->Tutorial.size())) return nullptr;
    return scene->Tutorial[static_cast<size_t>(index)].get();
}
}  // namespace

GameScene* Player::Scene() { return WorldLinks::Scene(); }

void Player::ShowMassage(std::string_view text) { WorldLinks::ShowMassage(text); }

// ---- Lifecycle --------------------------------------------------------------------------------

void Player::Start() {
    if (MenuUI* ui = MenuUI::Instance()) arrow = ui->Arrow;
    if (ModelMonster) ModelMonster->Init();
    if (GameC* app = GameC::Instance()) joystick = app->Joystick;
    rb = GetComponent<Rigidbody>();
    if (GameScene* scene = Scene()) scene->Player = this;
    // The snap comes before startPos is read, because MoveToStart later restores that exact
    // position; read earlier, it would hold the unsnapped height. rb is fetched above so the snap
    // can also set its kinematic flag.
    GroundDetector();
    startPos = transform()->position();
    const int step = WorldLinks::Game().TutorialStep.Value();
    if (Transform* t = TutorialPoint(Scene(), step)) target = t;
}

void Player::Update() {
    // Rewritten on each update, so a kinematic value left by GroundDetector or Push lasts at most
    // until the next one.
    if (rb) rb->isKinematic = Stop;
    GameScene* scene = Scene();
    const bool endGame = scene && scene->EndGame;
    if (!endGame && !IsDead && !Stop) AddDirection();
    if (target) FollowTarget();
    else ChooseTarget();
}

// ---- Tutorial pointer -------------------------------------------------------------------------

void Player::FollowTarget() {
    if (arrow) arrow->gameObject()->SetActive(true);
    if (arrowBig) {
        arrowBig->SetActive(true);
        arrowBig->transform()->LookAt(*target);
    }
    if (arrow) arrow->Show(transform(), target.get());
    if (Vector3::Distance(transform()->position(), target->position()) >= kArrivalDistance) return;
    auto& step = WorldLinks::Game().TutorialStep;
    if (step.Value() == 0) ShowMassage("收集10个蜘蛛零件");
    // Moving on to 14 keeps ChooseTarget from picking the step 13 goal again once target is
    // cleared below.
    if (step.Value() == 13) step.SetValue(14);
    target.reset();
    HidePointers();
}

void Player::ChooseTarget() {
    GameScene* scene = Scene();
    GameData& game = WorldLinks::Game();
    const int step = game.TutorialStep.Value();
    if (step >= 1 && step <= 4) {
        target = TutorialPoint(scene, step);
    } else if (game.Ant.Value() > 9 && step == 5) {
        target = TutorialPoint(scene, 5);
        // Saving step 6 makes this branch run once; without it the message, camera move and light
        // would repeat whenever target became empty.
        game.TutorialStep.SetValue(6);
        ShowMassage("返回基地制作药水");
        if (scene && scene->Camera) scene->Camera->ShowObject(target.get(), nullptr, nullptr);
        WorldLinks::ShowLight(0);
    } else if (step == 11) {
        target = TutorialPoint(scene, 9);
        ShowMassage("打开大门");
        WorldLinks::ShowLight(4);
    } else if (step == 13) {
        target = TutorialPoint(scene, 7);
        ShowMassage("返回基地制作药水");
        WorldLinks::ShowLight(5);
    }
}

void Player::HidePointers() {
    if (arrow) arrow->gameObject()->SetActive(false);
    if (arrowBig) arrowBig->SetActive(false);
}

// ---- Movement ---------------------------------------------------------------------------------

void Player::AddDirection() {
    const float h = joystick ? joystick->Horizontal() : 0.f;
    const float v = joystick ? joystick->Vertical() : 0.f;
    const Vector3 dir(h, 0.f, v);
    // Largest turn for this frame in degrees: 360 per second over a 0.02 s frame gives 7.2.
    const float maxTurn = rotateSpeed * Time::deltaTime();
    if (dir.sqrMagnitude() == 0.f || Winer || IsDead || Stop) {
        if (rb) rb->SetVelocity(Vector3::zero());
        const int st = AnimState();
        if (st != ToMonster && st != ToHuman && !Stop) SetAnimState(Idle);
        TurnTowardsOpponent();
        return;
    }
    if (rb) rb->SetRotation(Quaternion::RotateTowards(rb->rotation(), Quaternion::LookRotation(dir), maxTurn));
    if (!GroundDetector()) return;
    if (AnimState() != ToMonster) SetAnimState(Running);
    // Deflection scales the speed: a stick at (0.6, 0.8) with speed 5 gives (3, 0, 4), or 5 units
    // per second. The vertical part is zero because GroundDetector sets the height.
    if (rb) rb->SetVelocity(dir * speed);
}

void Player::TurnTowardsOpponent() {
    Transform* opponent = nullptr;
    if (farmMonster) opponent = farmMonster->transform();
    else if (damagMonster) opponent = damagMonster->transform();
    if (!opponent) return;
    const Vector3 n = (opponent->position() - transform()->position()).normalized();
    // The opponent's height is replaced by the fixed tilt. One standing level along x gives (1,
    // 0.15, 0), about 8.5 degrees above the horizon.
    const Quaternion want = Quaternion::LookRotation(Vector3(n.x, kFaceTilt, n.z));
    transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), want, rotateSpeed * Time::deltaTime()));
}

bool Player::GroundDetector() {
    const Vector3 origin = GroundPoint ? GroundPoint->position() : transform()->position();
    const auto hit = Physics::Raycast(origin, -transform()->up(), kGroundRay, LayerMask::GetMask("Ground"),
                                      QueryTriggerInteraction::Ignore);
    if (hit) {
        if (rb) rb->isKinematic = false;
        Vector3 p = transform()->position();
        // Ground at height 1.2 puts the origin at 1.9.
        p.y = hit->point.y + kGroundHeight;
        transform()->SetPosition(p);
        return true;
    }
    DebugZorp::Massage("not ground");
    if (rb) rb->isKinematic = true;
    return false;
}

void Player::Push(Vector3 dir) {
    if (!rb) return;
    // Forces do not move a kinematic body, so the flag has to be cleared before the push.
    rb->isKinematic = false;
    rb->AddForce(dir);
}

// ---- Poses and bodies -------------------------------------------------------------------------

void Player::Lose() { SetAnimState(Defeat); }

void Player::Win() {
    if (rb) rb->isKinematic = true;
    SetAnimState(Victory);
}

void Player::FinishTransform(const std::vector<ResType>& types) {
    const bool human = Model && Model->gameObject()->activeSelf();
    if (human) {
        // The state is reset before the human body is hidden, and the monster body is built from
        // the types before it is shown.
        SetAnimState(Idle);
        if (animator) animator->SetTrigger("Reset");
        Model->gameObject()->SetActive(false);
        if (ModelMonster) {
            ModelMonster->ShowMonsterFinish(types);
            ModelMonster->gameObject()->SetActive(true);
        }
        return;
    }
    // Activating the human body runs its OnEnable, which points animator back to it. Clearing
    // transformation below lets the station start again, and PlayerBody::FinishBackTransform later
    // releases IsDead and Stop when the animation event arrives.
    if (Model) Model->gameObject()->SetActive(true);
    if (ModelMonster) {
        ModelMonster->gameObject()->SetActive(false);
        ModelMonster->Rest();
    }
    if (!Model) return;
    Model->transformation = false;
    if (Model->animator) Model->animator->SetInteger("state", ToHuman);
}

void Player::MoveToStart() {
    transform()->SetPosition(startPos);
    if (GameScene* scene = Scene()) {
        if (scene->Fight) scene->Fight->Close();
        if (scene->Farm) scene->Farm->Open();
    }
    if (MenuUI* ui = MenuUI::Instance(); ui && ui->LostMonsterPanel) ui->LostMonsterPanel->Hide();
}

void Player::SwichArena(bool back) {
    // This must precede the move below, which changes the position it uses.
    if (Teleport) Instantiate(Teleport, transform()->position(), Quaternion::identity());
    if (StartArenaPosition) transform()->SetPosition(StartArenaPosition->position());
    if (back && ModelMonster) ModelMonster->FinishWave();
}

// ---- Contacts ---------------------------------------------------------------------------------

void Player::OnTriggerStay(Collider* other) {
    // Using the stay callback means a second monster still in contact takes the empty reference
    // after the first one leaves.
    if (auto* fm = WorldLinks::Carried<FarmMonster>(other); fm && !fm->IsDestroy && !farmMonster) farmMonster = fm;
    if (auto* dm = WorldLinks::Carried<DamagMonster>(other); dm && !dm->IsDestroy && !damagMonster) damagMonster = dm;
}

void Player::OnTriggerExit(Collider* other) {
    // Another monster leaving must not drop the one being held.
    if (auto* fm = WorldLinks::Carried<FarmMonster>(other); fm && farmMonster == fm) farmMonster.reset();
    if (auto* dm = WorldLinks::Carried<DamagMonster>(other); dm && damagMonster == dm) damagMonster.reset();
}

// ---- Animator ---------------------------------------------------------------------------------

void Player::SetAnimState(int state) {
    if (animator) animator->SetInteger("state", state);
}

int Player::AnimState() const { return animator ? animator->GetInteger("state") : 0; }
