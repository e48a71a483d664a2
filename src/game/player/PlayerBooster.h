#pragma once
// The bonus one potion of a kind gives the monster body: extra damage and extra hit points. The
// monster body keeps one per kind (indexed by the kind's value); reception points show their kind's.
struct PlayerBooster {
    int Dmg = 0;
    int Hp = 0;
};
