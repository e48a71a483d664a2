/*
 * Writes the wave panel from the running level scene and the saved kill count, on each show and on
 * each direct call of UpdutePanel. The form also initialises itself when GameC announces the end
 * of start-up, and subscribed_ remembers whether that subscription has to be undone.
 */
#include "game/ui/NextWaveForm.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/save/SLS.h"
#include "game/world/GameScene.h"

void NextWaveForm::Start() {
    if (GameC* app = GameC::Instance()) {
        app->OnInitComplite.Subscribe(this, &NextWaveForm::OnInitComplite);
        subscribed_ = true;
    }
}

void NextWaveForm::OnDestroy() {
    if (!subscribed_) return;
    if (GameC* app = GameC::Instance()) app->OnInitComplite.Unsubscribe(this, &NextWaveForm::OnInitComplite);
}

void NextWaveForm::OnInitComplite() { Init(); }

void NextWaveForm::ShowInternal() {
    UIForm::ShowInternal();
    UpdutePanel();
}

void NextWaveForm::UpdutePanel() {
    GameC* app = GameC::Instance();
    GameScene* scene = app ? app->GameScene.get() : nullptr;
    if (!scene || scene->Wave.empty()) return;
    // The wave index wraps round the Wave list: with 10 entries, index 12 uses entry 2.
    const size_t k = static_cast<size_t>(scene->curentWave) % scene->Wave.size();
    // WaveCount is a separate list and may be shorter than Wave; the panel then keeps what it
    // showed before.
    if (k >= scene->WaveCount.size()) return;
    const int target = scene->WaveCount[k];
    // A target of 20 with 15 saved kills shows 5.
    if (coinsCount) coinsCount->text = std::to_string(target - SLS::Data().Game.WaveCount.Value());
    // With lostMonster at 5 of 20 the fill is 0.75. A target of 0 gives a full bar instead of a
    // division by zero.
    if (image) image->SetFillAmount(target > 0 ? 1.f - static_cast<float>(scene->lostMonster) / static_cast<float>(target) : 1.f);
}
