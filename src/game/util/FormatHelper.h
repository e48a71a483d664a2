#pragma once
// Composite formatting of the design's texts: "波次 {0}", "{0, 12:P2}", "{0}/{1}". A format item
// is {index[,alignment][:format]}; a positive alignment right-aligns in that many characters, a
// negative one left-aligns; "{{" and "}}" are literal braces. Formats, with the invariant
// English conventions (',' groups, '.' decimals):
//   D[n]  integer, at least n digits          E[n]  scientific, n decimals (1.234500E+003)
//   F[n]  fixed, n decimals (default 2)       N[n]  fixed with group separators
//   P[n]  value x 100, groups, n decimals, '%' G / R / none: shortest text that reads back
//   X[n]  hexadecimal (integers)              custom: '0' '#' '.' ',' '%' and literal text
// An item that cannot be rendered (bad index, unknown syntax) is kept as written and logged once
// per call, so a bad designer string shows up on screen instead of stopping the game.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class FormatHelper {
public:
    using Arg = std::variant<int, long long, float, double, bool, std::string>;

    static std::string Format(std::string_view format, const std::vector<Arg>& args) { return Render(format, args); }
    // The arguments stay on the stack: a short text costs no allocation.
    template <class... A>
    static std::string Format(std::string_view format, A&&... args) {
        const std::array<Arg, sizeof...(A)> list{Arg(std::forward<A>(args))...};
        return Render(format, list);
    }

    // One value rendered with a format string such as "P2" or "0.0" ("" = default form).
    static std::string FormatValue(const Arg& value, std::string_view format);

private:
    static std::string Render(std::string_view format, std::span<const Arg> args);
};
