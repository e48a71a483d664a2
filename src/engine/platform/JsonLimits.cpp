/*
 * Measures bracket nesting in one pass with two counters and a string flag, without recursion, so
 * deep text costs no stack.
 */
#include "engine/platform/JsonLimits.h"

namespace engine {

int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character cannot end the string
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // Siblings don't add up: "[][]" gives 1, while "[[[" with limit 2 returns 3.
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return limit + 1;
                }
                break;
            case ']':
            case '}':
                // An unmatched closer is ignored; a negative depth would hide later nesting, so
                // "]][" still gives 1.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

}  // namespace engine
