#pragma once
// Small types shared by every game subsystem: resource kinds, level results and the parameter
// table handed to states and forms when they start.
#include <any>
#include <string>
#include <unordered_map>

// Kind of resource. The four part kinds also index per-kind arrays (index = value - 1).
enum class ResType : int { Null = 0, Ant = 1, Scorpoion = 2, Crab = 3, Bron = 4, Coin = 5 };

enum class LevelResult : int { Win = 0, Lose = 1, Restart = 2 };

// A string-keyed table of boxed values ("LevelResult" -> LevelResult, ...).
using Params = std::unordered_map<std::string, std::any>;

inline const char* ToString(LevelResult r) {
    switch (r) {
        case LevelResult::Win: return "Win";
        case LevelResult::Lose: return "Lose";
        case LevelResult::Restart: return "Restart";
    }
    return "?";
}
