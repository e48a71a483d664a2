/*
 * Gives each stage's picture the sprite for its state, with one bounds-checked setter behind both
 * the reset and the step forward.
 */
#include "game/ui/StageProgress.h"

#include "engine/ui/Image.h"

void StageProgress::InitInternal() { Reset(); }

void StageProgress::Reset() {
    for (int i = 0; i < static_cast<int>(stages.size()); ++i) SetSprite(i, &Stage::inactiveSprite);
    SetSprite(0, &Stage::inProgressSprite);
}

// With three stages, EndStage(3) marks index 2 done and the write to index 3 is dropped, so the
// last stage needs no special case.
void StageProgress::EndStage(int stage) {
    SetSprite(stage - 1, &Stage::doneSprite);
    SetSprite(stage, &Stage::inProgressSprite);
}

void StageProgress::SetSprite(int index, std::string Stage::*sprite) {
    if (index < 0 || index >= static_cast<int>(stages.size())) return;
    Stage& s = stages[static_cast<size_t>(index)];
    if (s.image) s.image->sprite = s.*sprite;
}
