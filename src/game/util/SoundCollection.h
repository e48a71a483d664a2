#pragma once
// Names of the sound effects, in the order of SoundManager::Clips.
enum class SoundCollection : int {
    block_1 = 0,
    block_2 = 1,
    bonus_bust_speed = 2,
    fail_block = 3,
    fail_star = 4,
    smile_1 = 5,
    smile_chicken = 6,
    Victory = 7,
};
