#pragma once
// The game's one-line debug printer: the text form of its argument between green colour tags
// ("<color=green>2.5</color>"), written to the engine log. Text forms follow DebugTools::ToText:
// strings as they are, numbers in their shortest form, bools as True/False, objects by ToString.
#include <cstddef>
#include <string>

#include "game/util/DebugTools.h"

class DebugZorp {
public:
    // The text is only made when someone hears the log (a routine may print every frame).
    template <class T>
    static void Massage(const T& s) {
        if (Heard()) Write(DebugTools::ToText(s));
    }
    // An empty argument: the two tags with nothing between them.
    static void Massage() { Write({}); }
    static void Massage(std::nullptr_t) { Write({}); }

    static std::string Tagged(const std::string& text) { return "<color=green>" + text + "</color>"; }

private:
    static bool Heard();
    static void Write(const std::string& text);
};
