#include "game/world/Money.h"

#include "game/app/MenuUI.h"
#include "game/ui/Resurses.h"

using namespace engine;

namespace {
constexpr float kCreditDelay = 3.f;
}

void Money::DestroyMoney(int c) {
    cost = c;
    Invoke("D", kCreditDelay, [this] { D(); });
}

void Money::D() {
    // Scheduled once per drop; a second call would credit the same coins twice.
    if (credited_) return;
    credited_ = true;
    if (MenuUI* m = MenuUI::Instance(); m && m->Resurses) m->Resurses->Add(ResType::Coin, cost);
    engine::Destroy(gameObject());
}
