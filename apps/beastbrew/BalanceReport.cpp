/*
 * Turns sets of games into a self-contained HTML page, and into JSON that can be read back. Html
 * adds its sections to one string in page order; the figure helpers take a small function that
 * picks a number out of a game, gather it over each set, draw it on a Plot and return the finished
 * markup. A set's position in the list decides its colour and dash in the set-based figures. Each
 * helper collects its numbers before it creates the Plot, because the scale is fixed on
 * construction. ToJson and FromJson mirror each other key by key.
 */
#include "BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "BalancePlot.h"

namespace {

using Json = nlohmann::json;
using balance_plot::Plot;

// Colours by set. The order matters, since Legend and the figures look them up by the same
// position.
const char* kSetColors[] = {"#1f6fb4", "#d0342c"};
const char* kObjectColors[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                               "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};

// Colours repeat from the third set on.
const char* SetColor(size_t s) { return kSetColors[s % 2]; }
// The first set is drawn solid and later ones dashed, so two sets can be told apart without
// colour, and also in Opened, where colour stands for the object.
const char* SetDash(size_t s) { return s == 0 ? "" : "6 4"; }

// Goes one character at a time, so the ampersand of an entity just added is not escaped again.
std::string Esc(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The format must take exactly one double. Longer results are cut at 63 characters.
std::string Fmt(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// The q-quantile (0..1) of the values, interpolated; NaN for none.
double Quantile(std::vector<double> v, double q) {
    // Callers test for an empty list first, so that NaN does not reach a plot or a table.
    if (v.empty()) return std::nan("");
    std::sort(v.begin(), v.end());
    // The place among the sorted values may fall between two of them. For 10, 20, 30, 40 and q =
    // 0.1 it is 0.3, which gives 10 + 10 * 0.3 = 13; the median falls at 1.5 and gives 25.
    const double at = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<size_t>(std::floor(at));
    // Held to the last index for q = 1 and for a single value, where there is no neighbour above.
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

double Mean(const std::vector<double>& v) {
    // No games count as 0 here, unlike in Quantile, so a set without games gets flat bars in Bars.
    if (v.empty()) return 0;
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

// The longest game of all sets together, so that the sets share one time axis; 0 when there are no
// games.
double Longest(const std::vector<BalanceSet>& sets) {
    double longest = 0;
    for (const BalanceSet& s : sets)
        for (const BalanceGame& g : s.games) longest = std::max(longest, g.gameSeconds);
    return longest;
}

int Count(const std::vector<double>& times, double t) {
    // Events at exactly t are included, so a win at 600 s already shows in the sample at 600 s.
    return static_cast<int>(std::count_if(times.begin(), times.end(), [t](double x) { return x <= t; }));
}

std::string Legend(const std::vector<BalanceSet>& sets) {
    std::string out = "<div class=legend>";
    for (size_t s = 0; s < sets.size(); ++s)
        out += "<span><svg width=28 height=10><line x1=0 y1=5 x2=28 y2=5 stroke='" + std::string(SetColor(s)) +
               "' stroke-width=3 stroke-dasharray='" + SetDash(s) + "'/></svg> " + Esc(sets[s].name) + " (" +
               std::to_string(sets[s].games.size()) + " games)</span>";
    return out + "</div>";
}

// A figure over game time: the median of every set's games and their 10-90 % band.
std::string OverTime(const std::vector<BalanceSet>& sets, const std::string& title, const std::string& yLabel,
                     const std::function<double(const BalanceGame&, size_t sample, double t)>& value) {
    const double longest = Longest(sets);
    struct Series {
        std::vector<double> x, lo, mid, hi;
    };
    // One series per set. Their lists may differ in length, because a set gets no more points once
    // all its games have ended.
    std::vector<Series> series(sets.size());
    double top = 1;
    for (size_t s = 0; s < sets.size(); ++s)
        for (size_t i = 0; i * BalanceGame::kSampleSeconds <= longest + 1e-9; ++i) {
            // Uses the spacing that BalanceGame::Read samples coins at, so i is also the index
            // into a game's coins.
            const double t = static_cast<double>(i) * BalanceGame::kSampleSeconds;
            // Only games still running at t take part. Where lengths differ, the later part of a
            // curve rests on fewer games and may drop when a long lead ends.
            std::vector<double> at;
            for (const BalanceGame& g : sets[s].games)
                if (t <= g.gameSeconds + 1e-9) at.push_back(value(g, i, t));
            // A moment without games is left out of the series instead of being plotted as NaN.
            if (at.empty()) continue;
            series[s].x.push_back(t / 60.0);
            series[s].lo.push_back(Quantile(at, 0.1));
            series[s].mid.push_back(Quantile(at, 0.5));
            series[s].hi.push_back(Quantile(at, 0.9));
            // The upper band edge is never below the median, so it alone decides the scale.
            top = std::max(top, series[s].hi.back());
        }
    // The floor of 0.1 minutes keeps a usable axis for very short games or none, and 5 % is left
    // free above the highest band.
    Plot p(0, std::max(longest / 60.0, 0.1), 0, top * 1.05);
    p.Axes("game minutes", yLabel);
    for (size_t s = 0; s < sets.size(); ++s) {
        p.Band(series[s].x, series[s].lo, series[s].hi, SetColor(s));
        p.Line(series[s].x, series[s].mid, SetColor(s), SetDash(s), 2);
    }
    return "<figure><figcaption>" + Esc(title) + " (median, band 10–90 %)</figcaption>" + Legend(sets) + p.Svg() + "</figure>";
}

// Per category, every set's 10-90 % range with its median; `values` gives a set's values of one
// category (the games that reached it).
std::string Ranges(const std::vector<BalanceSet>& sets, const std::string& title, const std::string& yLabel,
                   const std::vector<std::string>& categories,
                   const std::function<std::vector<double>(const BalanceSet&, size_t category)>& values) {
    // A starting value above 0 gives the axis some height even when no category has values.
    double top = 0.1;
    // Indexed by set, then category. The values are kept because the first pass needs them for the
    // scale and the second for the bars and the table.
    std::vector<std::vector<std::vector<double>>> all(sets.size());
    for (size_t s = 0; s < sets.size(); ++s)
        for (size_t c = 0; c < categories.size(); ++c) {
            all[s].push_back(values(sets[s], c));
            if (!all[s].back().empty()) top = std::max(top, Quantile(all[s].back(), 0.9));
        }
    // Half a unit on either side of the whole numbers centres each category in its slot, as
    // Plot::Axes expects.
    Plot p(-0.5, static_cast<double>(categories.size()) - 0.5, 0, top * 1.1);
    p.Axes("", yLabel, categories);
    std::string table = "<table><tr><th></th>";
    for (const std::string& c : categories) table += "<th>" + Esc(c) + "</th>";
    table += "</tr>";
    for (size_t s = 0; s < sets.size(); ++s) {
        table += "<tr><th>" + Esc(sets[s].name) + "</th>";
        for (size_t c = 0; c < categories.size(); ++c) {
            const std::vector<double>& v = all[s][c];
            // A category no game of the set reached gets a dash in the table and no bar, so it
            // cannot be mistaken for a value of 0.
            if (v.empty()) {
                table += "<td>–</td>";
                continue;
            }
            const double width = 0.7 / static_cast<double>(sets.size());
            // The bars of one category share 0.7 of its slot, centred on c. With two sets each
            // gets 0.35, the first centred at c - 0.175 and the second at c + 0.175; the factor
            // 0.8 below leaves a gap between them.
            const double x = static_cast<double>(c) - 0.35 + width * (static_cast<double>(s) + 0.5);
            p.RangeBar(x, width * 0.8, Quantile(v, 0.1), Quantile(v, 0.5), Quantile(v, 0.9), SetColor(s));
            table += "<td>" + Fmt("%.1f", Quantile(v, 0.5)) + "<small> (" + std::to_string(v.size()) + ")</small></td>";
        }
        table += "</tr>";
    }
    table += "</table><p class=note>Median per column; in brackets the number of games that reached it.</p>";
    return "<figure><figcaption>" + Esc(title) + " (median, bar 10–90 %)</figcaption>" + Legend(sets) + p.Svg() + table +
           "</figure>";
}

// Per category, every set's bars (one per series) of a mean per game.
std::string Bars(const std::vector<BalanceSet>& sets, const std::string& title, const std::string& yLabel,
                 const std::vector<std::string>& categories, const std::vector<std::string>& seriesNames,
                 const std::function<double(const BalanceGame&, size_t category, size_t series)>& value) {
    // One row of bars for each pair of set and series, with the series of a set next to each
    // other.
    const size_t bars = sets.size() * seriesNames.size();
    std::vector<std::vector<double>> means(bars, std::vector<double>(categories.size(), 0));
    double top = 0.1;
    for (size_t s = 0; s < sets.size(); ++s)
        for (size_t k = 0; k < seriesNames.size(); ++k)
            for (size_t c = 0; c < categories.size(); ++c) {
                std::vector<double> v;
                // Each game of the set gives a value, zeros included, so the mean is per game
                // played and not per game in which something happened.
                for (const BalanceGame& g : sets[s].games) v.push_back(value(g, c, k));
                means[s * seriesNames.size() + k][c] = Mean(v);
                top = std::max(top, Mean(v));
            }
    Plot p(-0.5, static_cast<double>(categories.size()) - 0.5, 0, top * 1.1);
    p.Axes("", yLabel, categories);
    std::string table = "<table><tr><th></th>";
    for (const std::string& c : categories) table += "<th>" + Esc(c) + "</th>";
    table += "</tr>";
    const double width = 0.8 / static_cast<double>(bars);
    for (size_t b = 0; b < bars; ++b) {
        // Undoes the index s * series + k used above: with two series, row 2 is set 1, series 0
        // and row 3 is set 1, series 1.
        const size_t s = b / seriesNames.size(), k = b % seriesNames.size();
        table += "<tr><th>" + Esc(sets[s].name) + (seriesNames.size() > 1 ? ": " + Esc(seriesNames[k]) : "") + "</th>";
        for (size_t c = 0; c < categories.size(); ++c) {
            // The bars share 0.8 of the slot. With two sets of two series each is 0.2 wide and
            // they are centred at c - 0.3, c - 0.1, c + 0.1 and c + 0.3.
            const double x = static_cast<double>(c) - 0.4 + width * (static_cast<double>(b) + 0.5);
            // Colour tells the set, so the series within it are told apart by opacity alone.
            p.Bar(x, width * 0.9, means[b][c], SetColor(s), k == 0 ? 0.85 : 0.4);
            table += "<td>" + Fmt("%.2f", means[b][c]) + "</td>";
        }
        table += "</tr>";
    }
    table += "</table>";
    std::string key;
    // With a single series there is nothing to tell apart, so the note is left out, as is the
    // series name in the table.
    if (seriesNames.size() > 1) {
        key = "<p class=note>";
        for (size_t k = 0; k < seriesNames.size(); ++k)
            key += std::string(k ? ", " : "") + (k == 0 ? "solid: " : "pale: ") + Esc(seriesNames[k]);
        key += "</p>";
    }
    return "<figure><figcaption>" + Esc(title) + " (mean per game)</figcaption>" + Legend(sets) + key + p.Svg() + table +
           "</figure>";
}

std::string Opened(const std::vector<BalanceSet>& sets) {
    // Names from all sets go into one sorted set, so an object has the same colour in each of them
    // even if some never opened it.
    std::set<std::string> names;
    for (const BalanceSet& s : sets)
        for (const BalanceGame& g : s.games)
            for (auto& [name, t] : g.opened) names.insert(name);
    const double longest = Longest(sets);
    // The y axis is fixed at 0 to 100 because the lines are percentages.
    Plot p(0, std::max(longest / 60.0, 0.1), 0, 100);
    p.Axes("game minutes", "% of games");
    std::string key = "<div class=legend>";
    size_t n = 0;
    for (const std::string& name : names) {
        // n advances once per name and wraps around the palette, so the eleventh name takes the
        // first colour again.
        const char* color = kObjectColors[n++ % std::size(kObjectColors)];
        key += "<span><svg width=14 height=10><rect width=14 height=10 fill='" + std::string(color) + "'/></svg> " + Esc(name) +
               "</span>";
        for (size_t s = 0; s < sets.size(); ++s) {
            // Skipped because the share below divides by the number of games.
            if (sets[s].games.empty()) continue;
            std::vector<double> x, y;
            for (size_t i = 0; i * BalanceGame::kSampleSeconds <= longest + 1e-9; ++i) {
                const double t = static_cast<double>(i) * BalanceGame::kSampleSeconds;
                // A game that has ended still counts with what it had opened, unlike in OverTime.
                // The share is always of the whole set, so a line can rise or stay level but not
                // fall.
                int open = 0;
                for (const BalanceGame& g : sets[s].games) {
                    auto it = g.opened.find(name);
                    if (it != g.opened.end() && it->second <= t) ++open;
                }
                x.push_back(t / 60.0);
                // With 3 of 8 games open at this time the point is at 37.5.
                y.push_back(100.0 * open / static_cast<double>(sets[s].games.size()));
            }
            p.Line(x, y, color, SetDash(s), 2);
        }
    }
    key += "</div>";
    std::string sets_;
    if (sets.size() > 1) sets_ = "<p class=note>" + Esc(sets[0].name) + ": solid lines; " + Esc(sets[1].name) + ": dashed.</p>";
    return "<figure><figcaption>Gates, reception points and potion slots opened over time (share of games)</figcaption>" +
           Legend(sets) + key + sets_ + p.Svg() + "</figure>";
}

std::string Summary(const std::vector<BalanceSet>& sets) {
    // One line of the table: its heading and how to read the figure from a game. A new figure
    // needs just another entry in the list below.
    struct Row {
        const char* name;
        std::function<double(const BalanceGame&)> value;
    };
    const Row rows[] = {
        {"waves won", [](const BalanceGame& g) { return static_cast<double>(g.wavesWon.size()); }},
        {"stages won", [](const BalanceGame& g) { return static_cast<double>(g.stagesWon.size()); }},
        {"potions brewed", [](const BalanceGame& g) { return static_cast<double>(g.potions.size()); }},
        {"transformations", [](const BalanceGame& g) { return static_cast<double>(g.transformations.size()); }},
        {"deaths", [](const BalanceGame& g) { return static_cast<double>(g.deaths.size()); }},
        {"revivals", [](const BalanceGame& g) { return static_cast<double>(g.revivals.size()); }},
        {"rewarded ads shown",
         [](const BalanceGame& g) { auto it = g.adsShown.find("rewarded"); return it == g.adsShown.end() ? 0.0 : it->second; }},
        {"interstitials shown",
         [](const BalanceGame& g) { auto it = g.adsShown.find("interstitial"); return it == g.adsShown.end() ? 0.0 : it->second; }},
        {"coins held at the end", [](const BalanceGame& g) { return g.coins.empty() ? 0.0 : g.coins.back(); }},
        {"wall seconds per game", [](const BalanceGame& g) { return g.wallSeconds; }},
    };
    std::string out = "<table class=summary><tr><th>per game</th>";
    // The three columns spanned here match the 10 %, median and 90 % cells written for each set in
    // the loops below; a further quantile has to be added in all three places.
    for (const BalanceSet& s : sets) out += "<th colspan=3>" + Esc(s.name) + "</th>";
    out += "</tr><tr><th></th>";
    for (size_t s = 0; s < sets.size(); ++s) out += "<th>10 %</th><th>median</th><th>90 %</th>";
    out += "</tr>";
    for (const Row& r : rows) {
        out += "<tr><th>" + std::string(r.name) + "</th>";
        for (const BalanceSet& s : sets) {
            // The quantiles are taken for each row separately, so the numbers in one column need
            // not come from the same game.
            std::vector<double> v;
            for (const BalanceGame& g : s.games) v.push_back(r.value(g));
            for (double q : {0.1, 0.5, 0.9}) out += "<td>" + (v.empty() ? std::string("–") : Fmt("%.1f", Quantile(v, q))) + "</td>";
        }
        out += "</tr>";
    }
    return out + "</table>";
}

std::string Stalled(const std::vector<BalanceSet>& sets) {
    std::string out = "<h2>Stalled games (no wave won in " + Fmt("%.0f", BalanceGame::kStallSeconds / 60) + " game minutes)</h2>";
    for (const BalanceSet& s : sets) {
        // Pointers into the set's own list, which stays unchanged while the table is written.
        std::vector<const BalanceGame*> stalled;
        for (const BalanceGame& g : s.games)
            if (g.stalledFrom) stalled.push_back(&g);
        // The count is given even when it is 0, so a set without stalls is still listed; the table
        // follows only if there is something to put in it.
        out += "<h3>" + Esc(s.name) + ": " + std::to_string(stalled.size()) + " of " + std::to_string(s.games.size()) + "</h3>";
        if (stalled.empty()) continue;
        out += "<table><tr><th>seed</th><th>no wave won from</th><th>waves won</th><th>stages won</th><th>play it again</th></tr>";
        for (const BalanceGame* g : stalled)
            out += "<tr><td>" + std::to_string(g->seed) + "</td><td>" + Fmt("%.1f min", *g->stalledFrom / 60) + "</td><td>" +
                   std::to_string(g->wavesWon.size()) + "</td><td>" + std::to_string(g->stagesWon.size()) + "</td><td><code>" +
                   Esc(BalanceReport::ReplayCommand(s, *g)) + "</code></td></tr>";
        out += "</table>";
    }
    return out;
}

// Names count from 1, while the category index handed to the value functions counts from 0. An n
// of 0 gives no names.
std::vector<std::string> Numbered(const char* prefix, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

}  // namespace

std::string BalanceReport::ReplayCommand(const BalanceSet& set, const BalanceGame& g) {
    // The clock start is printed with %.0f because %g keeps six digits and would write 1700000000
    // as 1.7e+09. For the length %g drops needless decimals, so 30 minutes become 1800.
    std::string cmd = "beastbrew run --seed " + std::to_string(g.seed) + " --seconds " + Fmt("%g", set.minutes * 60) +
                      " --offline --clock-start " + Fmt("%.0f", set.clockStart);
    // Default values need no option, so an empty file name adds none.
    if (!set.valuesFile.empty()) cmd += " --values " + set.valuesFile;
    return cmd + " --record seed-" + std::to_string(g.seed) + ".bbr";
}

std::string BalanceReport::Html(const std::vector<BalanceSet>& sets, double wallSeconds, int jobs) {
    // Styles are written into the page and the plots are inline SVG, so the page needs no other
    // file beside it.
    std::string h =
        "<!DOCTYPE html><html lang=en><head><meta charset=utf-8><title>beastbrew balance report</title><style>"
        "body{font:14px/1.4 sans-serif;margin:24px;color:#222;max-width:1400px}"
        "h1{font-size:22px}h2{font-size:18px;margin-top:28px}h3{font-size:15px}"
        "figure{display:inline-block;vertical-align:top;margin:8px 16px 16px 0;width:660px}"
        "figcaption{font-weight:bold;margin-bottom:4px}"
        "table{border-collapse:collapse;margin:6px 0;font-size:12px}td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}"
        "th{background:#f3f3f3}.legend span{margin-right:14px;font-size:12px;white-space:nowrap}.note{font-size:12px;color:#555}"
        "figure table{display:block;overflow-x:auto;max-width:660px}code{font-size:11px;white-space:nowrap}pre{background:#f6f6f6;padding:6px;font-size:11px;white-space:pre-wrap}"
        "svg text{font:11px sans-serif;fill:#333}"
        "</style></head><body><h1>beastbrew balance report</h1>";
    h += "<p>";
    for (const BalanceSet& s : sets)
        h += "<b>" + Esc(s.name) + "</b>: " + std::to_string(s.games.size()) + " games of " + Fmt("%g", s.minutes) +
             " game minutes from fresh records, " +
             (s.valuesFile.empty() ? std::string("default values") : "values from " + Esc(s.valuesFile)) + ". ";
    // A real time of 0 means none is known and drops the sentence; the number of jobs is mentioned
    // only when it is above 0.
    if (wallSeconds > 0)
        h += "Played in " + Fmt("%.0f", wallSeconds) + " s of real time" + (jobs > 0 ? " on " + std::to_string(jobs) + " jobs" : "") + ".";
    h += "</p>";
    // The text of the overrides is put on the page itself, so the report can be understood without
    // the values file.
    for (const BalanceSet& s : sets)
        if (!s.values.empty()) h += "<p class=note>" + Esc(s.name) + " overrides:</p><pre>" + Esc(s.values) + "</pre>";
    h += Summary(sets);

    h += "<h2>Economy and progress over time</h2>";
    // Past its last sample a game keeps its last value, and a game without samples counts as 0.
    h += OverTime(sets, "Coins held", "coins", [](const BalanceGame& g, size_t i, double) {
        return i < g.coins.size() ? static_cast<double>(g.coins[i]) : (g.coins.empty() ? 0.0 : g.coins.back());
    });
    // These three figures are running totals: each sample counts the events up to that moment.
    h += OverTime(sets, "Waves won", "waves", [](const BalanceGame& g, size_t, double t) { return Count(g.wavesWon, t); });
    h += OverTime(sets, "Potions brewed", "potions", [](const BalanceGame& g, size_t, double t) { return Count(g.potions, t); });
    h += OverTime(sets, "Transformations", "transformations",
                  [](const BalanceGame& g, size_t, double t) { return Count(g.transformations, t); });
    h += Opened(sets);

    h += "<h2>Tutorial</h2>";
    // Collected over all games of all sets and sorted as numbers, so step 10 comes after step 9
    // and each set has the same columns.
    std::set<int> steps;
    for (const BalanceSet& s : sets)
        for (const BalanceGame& g : s.games)
            for (auto& [step, t] : g.tutorialSteps) steps.insert(step);
    std::vector<int> stepList(steps.begin(), steps.end());
    std::vector<std::string> stepNames;
    for (int step : stepList) stepNames.push_back(std::to_string(step));
    // The function captures stepList by reference and turns the column index back into the step;
    // Ranges calls it only before returning. Games that never reached the step add nothing.
    h += Ranges(sets, "Game minutes to each tutorial step", "game minutes", stepNames, [&](const BalanceSet& s, size_t c) {
        std::vector<double> v;
        for (const BalanceGame& g : s.games)
            if (auto it = g.tutorialSteps.find(stepList[c]); it != g.tutorialSteps.end()) v.push_back(it->second / 60.0);
        return v;
    });

    h += "<h2>Stages</h2>";
    int stages = 0, waves = 0;
    for (const BalanceSet& s : sets)
        for (const BalanceGame& g : s.games) {
            // The furthest game of any set decides how many columns the stage and wave figures
            // get.
            stages = std::max(stages, static_cast<int>(g.stagesWon.size()));
            waves = std::max(waves, static_cast<int>(g.wavesWon.size()));
        }
    // At most 16 stages are shown, to keep the columns readable.
    stages = std::min(stages, 16);
    // A stage lasts from the win before it, or from the start of the game, to its own win. Wins at
    // 300 and 780 s give 5.0 minutes for stage 1 and 8.0 for stage 2. A stage still being played
    // at the end has no duration and is not counted.
    h += Ranges(sets, "Stage durations", "game minutes", Numbered("stage ", stages), [](const BalanceSet& s, size_t c) {
        std::vector<double> v;
        for (const BalanceGame& g : s.games)
            if (c < g.stagesWon.size()) v.push_back((g.stagesWon[c] - (c ? g.stagesWon[c - 1] : 0.0)) / 60.0);
        return v;
    });
    // One column more than the stages won, because deaths after the last win belong to the stage
    // then in progress.
    h += Bars(sets, "Deaths and revivals per stage", "per game", Numbered("stage ", std::min(stages + 1, 17)),
              {"deaths", "revivals"}, [](const BalanceGame& g, size_t c, size_t k) {
                  const std::vector<double>& times = k == 0 ? g.deaths : g.revivals;
                  return static_cast<double>(std::count_if(times.begin(), times.end(), [&](double t) {
                      // Column c stands for stage c + 1, as StageAt counts from 1.
                      return static_cast<size_t>(g.StageAt(t)) == c + 1;
                  }));
              });
    std::vector<std::string> counts;
    // Starts at 0, so games without a single win have a column of their own.
    for (int w = 0; w <= std::min(waves, 40); ++w) counts.push_back(std::to_string(w));
    // Each game gives 1 in the column equal to its number of wins and 0 elsewhere, which makes the
    // mean a share: 3 of 10 games with 7 wins show as 0.30 in column 7.
    h += Bars(sets, "Waves won at the end (share of games)", "share of games", counts, {"games"},
              [](const BalanceGame& g, size_t c, size_t) { return g.wavesWon.size() == c ? 1.0 : 0.0; });

    h += "<h2>Advertisements</h2>";
    // Only placements that occurred in some game get a column; a game without one of them counts
    // as 0 in its mean.
    std::set<std::string> placements;
    for (const BalanceSet& s : sets)
        for (const BalanceGame& g : s.games)
            for (auto& [p, n] : g.adPlacements) placements.insert(p);
    std::vector<std::string> placementList(placements.begin(), placements.end());
    // Counted from the analytics stream, whereas the advertisement rows in Summary come from the
    // event lines, so the two are separate counts.
    h += Bars(sets, "Advertisements shown by kind and placement", "per game", placementList, {"shown"},
              [&](const BalanceGame& g, size_t c, size_t) {
                  auto it = g.adPlacements.find(placementList[c]);
                  return it == g.adPlacements.end() ? 0.0 : it->second;
              });
    h += Stalled(sets);
    h += "<p class=note>Figures counted from each game's event lines (<code>beastbrew run --coin-lines</code>) and its "
         "analytics stream (<code>--events</code>); placements from the analytics reports of ads shown.</p></body></html>\n";
    return h;
}

Json BalanceReport::ToJson(const std::vector<BalanceSet>& sets, double wallSeconds, int jobs) {
    Json j = Json::object();
    // FromJson accepts nothing but this exact format text, so a change to the layout that older
    // readers cannot follow should change it too.
    j["format"] = kFormat;
    j["wallSeconds"] = wallSeconds;
    j["jobs"] = jobs;
    Json list = Json::array();
    for (const BalanceSet& s : sets) {
        Json games = Json::array();
        // The full figures of each game are stored, not the quantiles, so that a merged report can
        // work them out anew over all games.
        for (const BalanceGame& g : s.games) games.push_back(g.ToJson());
        // Each inner pair has a text first, which the JSON library reads as key and value, so the
        // entry becomes an object. The list of games is moved in and is empty afterwards.
        list.push_back({{"name", s.name}, {"valuesFile", s.valuesFile}, {"values", s.values}, {"minutes", s.minutes},
                        {"clockStart", s.clockStart}, {"games", std::move(games)}});
    }
    j["sets"] = std::move(list);
    return j;
}

bool BalanceReport::FromJson(const Json& j, std::vector<BalanceSet>& sets, std::string& error) {
    // The type is tested first because value() throws on anything but an object.
    if (!j.is_object() || j.value("format", std::string()) != kFormat || !j.contains("sets") || !j["sets"].is_array()) {
        error = std::string("not a balance file of the format \"") + kFormat + "\"";
        return false;
    }
    // Sets are added to those already in the list, so several files can be read into one. On
    // failure the sets read before the faulty one remain there, and the caller has to allow for
    // that when it gets false.
    for (const Json& s : j["sets"]) {
        if (!s.is_object() || !s.contains("games") || !s["games"].is_array()) {
            error = "a set without games";
            return false;
        }
        BalanceSet set;
        // Apart from the games, a missing field takes a default and does not cause a refusal.
        // Minutes and clock start become 0, which would then show in the replay command.
        set.name = s.value("name", std::string("default"));
        set.valuesFile = s.value("valuesFile", std::string());
        set.values = s.value("values", std::string());
        set.minutes = s.value("minutes", 0.0);
        set.clockStart = s.value("clockStart", 0.0);
        for (const Json& g : s["games"]) {
            BalanceGame game;
            // A single unreadable game refuses the whole input, and the error text is the one
            // BalanceGame::FromJson set.
            if (!BalanceGame::FromJson(g, game, error)) return false;
            set.games.push_back(std::move(game));
        }
        // Added only once all its games have been read, so the list never holds a set that is half
        // filled.
        sets.push_back(std::move(set));
    }
    return true;
}
