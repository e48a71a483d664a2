/*
 * Keeps a label equal to the saved value that the derived class returns from Value. InitInternal
 * writes the current number and subscribes SetConsCount to later changes, while ShowInternal
 * writes it again on each show. The flags listeningInit and following record which subscriptions
 * were made, so that OnDestroy undoes just those.
 */
#include "game/ui/ResourceCounterForm.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/save/SaveLoadSystem.h"
#include "game/save/StoredValue.h"

void ResourceCounterForm::Start() {
    if (GameC* game = GameC::Instance()) {
        // InitInternal is itself the handler, so the counter is initialised by the announcement
        // even if no owner does it.
        game->OnInitComplite.Subscribe(this, &ResourceCounterForm::InitInternal);
        listeningInit = true;
    }
}

void ResourceCounterForm::InitInternal() {
    UIForm::InitInternal();
    StoredValue<int>& value = Value();
    // Written by hand once, because the subscription below only reports changes made from then on.
    SetConsCount(value.Value());
    // Initialising twice (by the UI root and by the start-up notification) keeps one subscription.
    value.OnValueChanged.Unsubscribe(this, &ResourceCounterForm::SetConsCount);
    value.OnValueChanged.Subscribe(this, &ResourceCounterForm::SetConsCount);
    following = true;
}

void ResourceCounterForm::ShowInternal() {
    UIForm::ShowInternal();
    SetConsCount(Value().Value());
}

void ResourceCounterForm::SetConsCount(int count) {
    if (engine::Text* label = coinsCount.get()) label->text = std::to_string(count);
}

void ResourceCounterForm::Unfollow() {
    SaveLoadSystem* save = SaveLoadSystem::Instance();
    // Value() reaches into the saved record, so it is asked for only while the save system still
    // exists and holds data.
    if (following && save && save->HasData()) Value().OnValueChanged.Unsubscribe(this, &ResourceCounterForm::SetConsCount);
    following = false;
}

void ResourceCounterForm::OnDestroy() {
    // The record and the controller may outlive the counter (or go first at teardown).
    Unfollow();
    if (GameC* game = GameC::Instance(); game && listeningInit)
        game->OnInitComplite.Unsubscribe(this, &ResourceCounterForm::InitInternal);
}
