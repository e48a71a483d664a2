#pragma once
// Static access to the saved record of SaveLoadSystem::Instance() and to the immediate save.
#include "game/save/SaveLoadData.h"

class SLS {
public:
    static SaveLoadData& Data();
    // Writes the record at once, ignoring the throttle.
    static void Save();
    // Stores the text of a fresh default record under "Data"; the record in memory is untouched,
    // so the next save writes it again.
    static void Clear();
};
