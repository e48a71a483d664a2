/*
 * Rebuilds the wave track from the saved game data in one pass. Locate turns the running wave
 * number into a stage index, its length and a slot; the icons are then cleared and switched on
 * again slot by slot, and the boss pictures follow. Missing icons, labels or objects are skipped,
 * so a partly filled scene still works.
 */
#include "game/ui/Stages.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/save/SLS.h"

namespace {
constexpr int kBossTrackLength = 4;

template <class T>
T* Entry(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) { SetActive(go.get(), on); }
}  // namespace

void Stages::InitInternal() { UpduteStages(); }

// Walks the list until the running sum reaches the wave. The first entry's count is never added,
// so wave 1 falls in index 1 when that entry is positive. With counts {3, 4, 5} and wave 2, the
// sum becomes 4 at i = 1, rem is 2 and the slot is 4 - 2 - 1 = 1. On reaching the last entry rem
// is 0, giving its last slot. An empty list gives stage 0, no waves and slot -1.
Stages::Position Stages::Locate(const std::vector<int>& waveCounts, int curentWave) {
    // s is the number of the last wave of stage i: stage i + 1 starts after it. The sum is kept
    // wide: a record's counts are bounded, but the track must not overflow on any list.
    const int len = static_cast<int>(waveCounts.size());
    int i = 0;
    std::int64_t s = 0, rem = 0;
    for (;;) {
        if (i + 1 >= len) {
            rem = 0;
            break;
        }
        if (s >= curentWave) {
            rem = s - curentWave;
            break;
        }
        s += waveCounts[static_cast<size_t>(i + 1)];
        ++i;
    }
    Position at;
    at.stage = i;
    at.waves = i < len ? waveCounts[static_cast<size_t>(i)] : 0;
    at.slot = static_cast<int>(std::clamp<std::int64_t>(at.waves - rem - 1, INT_MIN, INT_MAX));
    return at;
}

void Stages::UpduteStages() {
    // Must come before the slots are shown: ShowSlot only turns icons and their marks on, so those
    // of the previous track would otherwise remain.
    ResetIcons();
    GameData& g = SLS::Data().Game;
    const Position at = Locate(g.WaveCounts, g.CurentWave.Value());
    if (curStage) curStage->text = std::to_string(at.stage + 1);
    for (int j = 0; j < at.waves; ++j) ShowSlot(j, at);
    ShowBoss(at.waves, g.Boss.Value());
}

void Stages::ResetIcons() {
    for (const engine::Ref<StageIcon>& icon : icons) {
        if (!icon) continue;
        SetActive(icon->Curent, false);
        SetActive(icon->Next, false);
        icon->gameObject()->SetActive(false);
    }
}

// Expects j to rise from 0, because each call overrides the iconsEmpty state of the one before:
// one wave ends with the first object on, two with the second, three or more with neither.
void Stages::ShowSlot(int j, const Position& at) {
    const std::string next = std::to_string(at.stage + 2);
    if (j == 0) {
        SetActive(Entry(iconsEmpty, 0), true);
        if (engine::Text* t = Entry(nextLevel, 0)) t->text = next;
    } else if (j == 1) {
        SetActive(Entry(iconsEmpty, 0), false);
        SetActive(Entry(iconsEmpty, 1), true);
        if (engine::Text* t = Entry(nextLevel, 1)) t->text = next;
    } else {
        SetActive(Entry(iconsEmpty, 0), false);
        SetActive(Entry(iconsEmpty, 1), false);
    }
    StageIcon* icon = Entry(icons, j);
    // Tested before the icon check, so the flag is set even when the slot has no icon. It is only
    // ever raised here, not lowered.
    if (j == at.slot && at.waves == at.slot + 1) NewStage = true;
    if (!icon) return;
    if (j < at.slot) SetActive(icon->Next, true);
    if (j == at.slot) SetActive(icon->Curent, true);
    icon->gameObject()->SetActive(true);
}

void Stages::ShowBoss(int waves, int bossCount) {
    if (waves < 3) return;
    if (waves == kBossTrackLength) {
        if (StageIcon* third = Entry(icons, 2)) SetActive(third->Boss, false);
        if (StageIcon* fourth = Entry(icons, 3)) SetActive(fourth->Boss, true);
    }
    // The size() - 1 below would wrap on an empty list. A negative boss count is raised to 0
    // before the cast and so takes the first picture.
    if (bosss.empty()) return;
    // The saved boss count grows without end; past the last picture the last one stays.
    const size_t pick = std::min(static_cast<size_t>(std::max(bossCount, 0)), bosss.size() - 1);
    for (const engine::Ref<engine::Image>& image : boss)
        if (image) image->sprite = bosss[pick];
}
