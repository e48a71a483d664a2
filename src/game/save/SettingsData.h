/*
 * Holds three on/off switches, on in a fresh record, whose boxes request a throttled save and then
 * tell their subscribers when flipped.
 */
#pragma once
// Player settings kept in the saved record.
#include "game/save/StoredValue.h"

class SettingsData {
public:
    SettingsData() = default;
    SettingsData(const SettingsData&) = delete;
    SettingsData& operator=(const SettingsData&) = delete;

    StoredValue<bool> SoundEnabled{true};
    StoredValue<bool> MusicEnabled{true};
    StoredValue<bool> VibrationEnabled{true};

    // Visits in declaration order, the order the record's text uses.
    template <class V>
    void Visit(V& v) {
        v("SoundEnabled", SoundEnabled);
        v("MusicEnabled", MusicEnabled);
        v("VibrationEnabled", VibrationEnabled);
    }
};
