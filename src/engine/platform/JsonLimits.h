#pragma once
// Bounds checked on a JSON text before it is parsed. The parser builds a tree whose copies and
// walks recurse once per level, so a text nested a hundred thousand levels deep would exhaust the
// stack; a text is refused before any tree exists when it nests deeper than its reader allows.
#include <cstddef>
#include <string_view>

namespace engine {

// The deepest nesting of arrays and objects in text (brackets inside strings do not count). The
// scan stops as soon as it passes limit, returning limit + 1.
int JsonNestingDepth(std::string_view text, int limit);

}  // namespace engine
