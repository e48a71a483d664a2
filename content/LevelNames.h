#pragma once
// Names of the default level's objects that more than the builders know: the autoplay bot and the
// end-to-end tests find what a player would see on screen by them.
#include <string>

class LevelNames {
public:
    static constexpr const char* kPlayer = "Player";
    static constexpr const char* kHuman = "Human";
    static constexpr const char* kMonster = "Monster";
    static constexpr const char* kPointer = "ArrowBig";
    static constexpr const char* kHpCanvas = "HpCanvas";
    static constexpr const char* kHpBar = "HpBar";
    static constexpr const char* kHpBarPanel = "HpBarPanel";
    static constexpr const char* kArrow = "Arrow";
    static constexpr const char* kPanel = "Panel";
    static constexpr const char* kLock = "Lock";
    static constexpr const char* kCloth = "Cloth";
    static constexpr const char* kLeaf = "Leaf";
    static constexpr const char* kStation = "TransformationStation";
    static constexpr const char* kArrowButton = "ArrowButton";
    static constexpr const char* kBarrier = "Barrier";
    static constexpr const char* kStartButton = "StartButton";
    static constexpr const char* kFarmDoor = "FarmDoor";
    static constexpr const char* kArenaDoor = "ArenaDoor";
    static constexpr const char* kChest = "Chest";
    static constexpr const char* kHeart = "Heart";
    static constexpr const char* kPiggyBank = "PiggyBank";

    static std::string ReceptionPoint(int id) { return "ReceptionPoint" + std::to_string(id); }
    static std::string Slot(int id) { return "Slot" + std::to_string(id); }
    static std::string Gate(int id) { return "Gate" + std::to_string(id); }
    static std::string Wave(int index) { return "Wave" + std::to_string(index); }
    static std::string ResourceBox(int index) { return "ResourceBox" + std::to_string(index); }
    // A carried potion on the human body and a part object on a body, by kind name.
    static std::string CarriedPotion(const std::string& kind) { return "Colba" + kind; }
    static std::string Potion(const std::string& kind) { return "Potion" + kind; }
};
