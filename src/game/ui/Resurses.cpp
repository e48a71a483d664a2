/*
 * Maps a resource kind to its saved value and adds to that value through its setter.
 */
#include "game/save/RecordLimits.h"
#include "game/ui/Resurses.h"

#include "game/save/SLS.h"

StoredValue<int>* Resurses::ValueOf(ResType type) {
    GameData& game = SLS::Data().Game;
    switch (type) {
        case ResType::Ant: return &game.Ant;
        case ResType::Scorpoion: return &game.Scprpion;
        case ResType::Crab: return &game.Crab;
        case ResType::Bron: return &game.Bron;
        case ResType::Coin: return &game.Coins;
        case ResType::Null: break;
    }
    // Null and numbers outside the enum both end here, and Add then changes nothing.
    return nullptr;
}

void Resurses::Add(ResType type, int value) {
    // SetValue takes the new total, not the increment, so the sum is formed first, by
    // record_limits::Add rather than a plain plus.
    if (StoredValue<int>* stored = ValueOf(type)) stored->SetValue(record_limits::Add(stored->Value(), value));
}
