/*
 * Runs a stage strip from player input. A tap marks the current stage done and switches input off;
 * Continue moves to the next stage and switches it on again. From the second stage on, holding
 * raises the stored Ant value. The strip helpers compile to nothing until StageProgress has a
 * header, and the input steps are skipped when there is no controller.
 */
#include "game/save/RecordLimits.h"
#include "game/app/StageDemoState.h"

#include <type_traits>

#include "game/app/InputController.h"
#include "game/save/SLS.h"
#include "game/ui/UIForm.h"

#if __has_include("game/ui/StageProgress.h")
#include "game/ui/StageProgress.h"
#endif

namespace {
template <class T, class = void>
struct Defined : std::false_type {};
template <class T>
struct Defined<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

// The strip's operations, once its class exists.
template <class T>
void FindStrip(engine::Ref<T>& out) {
    if constexpr (Defined<T>::value) {
        for (auto& scene : engine::Engine::Current().scenes())
            for (auto& go : scene->objects())
                if (T* f = go->GetComponent<T>()) {
                    // The first match wins, and the return leaves both loops. Without a match the
                    // reference stays as it was.
                    out = f;
                    return;
                }
    }
}
template <class T>
void ResetAndShow(const engine::Ref<T>& strip) {
    if constexpr (Defined<T>::value)
        if (strip) {
            strip->Reset();
            strip->Show();
        }
}
template <class T>
void MarkDone(const engine::Ref<T>& strip, int stage) {
    if constexpr (Defined<T>::value)
        if (strip) strip->EndStage(stage);
}
template <class T>
void HideStrip(const engine::Ref<T>& strip) {
    if constexpr (Defined<T>::value)
        if (strip) strip->Hide();
}
}  // namespace

void StageDemoState::OnStart() {
    FindStrip(stageProgress);
    progress = 0.f;
    if (InputController* input = InputController::Instance()) {
        input->OnTap.Subscribe(this, &StageDemoState::EndStage);
        input->SetInteractable(true);
    }
    stage = 1;
    ResetAndShow(stageProgress);
}

void StageDemoState::EndStage() {
    if (InputController* input = InputController::Instance()) input->SetInteractable(false);
    MarkDone(stageProgress, stage);
}

void StageDemoState::Continue() {
    // Counted before the controller check, so the stage advances even without input.
    ++stage;
    InputController* input = InputController::Instance();
    if (!input) return;
    input->SetInteractable(true);
    input->OnHoldEnd.Subscribe(this, &StageDemoState::OnHoldEnd);
    input->OnHold.Subscribe(this, &StageDemoState::OnHold);
    input->OnTap.Subscribe(this, &StageDemoState::EndStage);
}

void StageDemoState::OnHold() {
    StoredValue<int>& ant = SLS::Data().Game.Ant;
    ant.SetValue(record_limits::Add(ant.Value(), 1));
}

void StageDemoState::OnEnd() {
    // Hidden first, because the return below would skip it when there is no controller.
    HideStrip(stageProgress);
    InputController* input = InputController::Instance();
    if (!input) return;
    input->SetInteractable(false);
    input->OnHoldEnd.Unsubscribe(this, &StageDemoState::OnHoldEnd);
    input->OnHold.Unsubscribe(this, &StageDemoState::OnHold);
    // Every Continue subscribed the tap handler once more.
    while (input->OnTap.Count() > 0) {
        // Count covers other subscribers too, so it may never reach zero. With two own entries and
        // one foreign, removed singly, it goes 3, 2, 1 and then stays at 1, which ends the loop.
        const size_t before = input->OnTap.Count();
        input->OnTap.Unsubscribe(this, &StageDemoState::EndStage);
        if (input->OnTap.Count() == before) break;
    }
}
