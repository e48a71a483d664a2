/*
 * Builds one SVG picture as text. The constructor fixes the value ranges, X and Y map values to
 * pixels, and the drawing methods append their elements to a shared string that Svg wraps at the
 * end. Later elements cover earlier ones, so Axes is called first to keep the grid beneath the
 * data. Axes may also make the picture taller, which is why the outer element with its size is
 * written last.
 */
#include "BalancePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace balance_plot {

namespace {
// Margins around the plot area in pixels; the left one holds the tick labels and the upright y
// label.
constexpr double kLeft = 56, kRight = 14, kTop = 10, kBottom = 46, kTiltedBottom = 110;

std::string N(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

std::string Label(double v) {
    char text[32];
    // Adding up steps can leave a tick a hair away from zero, and rounding up can give minus zero;
    // both are printed as plain 0.
    std::snprintf(text, sizeof text, "%g", std::abs(v) < 1e-9 ? 0.0 : v);
    return text;
}

// A round step giving about `count` ticks over the range.
double Step(double range, int count) {
    // Written as a negation so that NaN is caught along with zero and negative ranges, none of
    // which has a usable logarithm.
    if (!(range > 0)) return 1;
    // For a range of 42 and 5 ticks raw is 8.4 and p is 1; 1, 2 and 5 are too small, so the step
    // is 10 and the ticks are 0, 10, 20, 30 and 40.
    const double raw = range / count;
    const double p = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * p) return m * p;
    // Reached when rounding in the logarithm leaves raw just above 10 p.
    return 10 * p;
}

std::string Escape(const std::string& s) {
    std::string out;
    // Enough for text between tags, which is the one place these strings go; quotes are left as
    // they are, so the result does not suit an attribute.
    for (char c : s) out += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return out;
}
}  // namespace

Plot::Plot(double x0, double x1, double y0, double y1, int width, int height)
    : x0_(x0), x1_(x1 > x0 ? x1 : x0 + 1), y0_(y0), y1_(y1 > y0 ? y1 : y0 + 1), width_(width), height_(height), bottom_(kBottom) {}

// At the default width of 640 the plot area runs from 56 to 626. Values outside the range are not
// clamped and land outside that area.
double Plot::X(double x) const { return kLeft + (x - x0_) / (x1_ - x0_) * (width_ - kLeft - kRight); }
// SVG counts y downwards, so the value is subtracted from the bottom edge: y0 lands on the
// baseline and y1 on the top margin.
double Plot::Y(double y) const { return height_ - bottom_ - (y - y0_) / (y1_ - y0_) * (height_ - kTop - bottom_); }

void Plot::Axes(const std::string& xLabel, const std::string& yLabel, const std::vector<std::string>& categories) {
    // Labels wider than their slot (about 6 px a letter) are set at a slant, with room under the plot.
    size_t longest = 0;
    for (const std::string& c : categories) longest = std::max(longest, c.size());
    // At 640 pixels ten categories get 57 each: a label of 8 letters needs 52 and stays level, one
    // of 9 needs 58.5 and tilts them all.
    const double slot = (width_ - kLeft - kRight) / std::max<double>(1, static_cast<double>(categories.size()));
    const bool tilt = !categories.empty() && (categories.size() > 12 || static_cast<double>(longest) * 6.5 > slot);
    if (tilt) {
        bottom_ = kTiltedBottom;
        // Height and bottom margin grow by the same 64 pixels, so the plot area keeps its size.
        // Call Axes once per plot: a second tilted call would add the height again without the
        // margin and shift the baseline.
        height_ += static_cast<int>(kTiltedBottom - kBottom);
    }
    const double step = Step(y1_ - y0_, 5);
    // Starts at the first multiple of the step inside the range; the small tolerance saves the
    // last tick from the error that repeated adding builds up.
    for (double y = std::ceil(y0_ / step) * step; y <= y1_ + 1e-9; y += step) {
        body_ += "<line x1='" + N(kLeft) + "' y1='" + N(Y(y)) + "' x2='" + N(width_ - kRight) + "' y2='" + N(Y(y)) +
                 "' stroke='#e4e4e4'/>";
        body_ += "<text x='" + N(kLeft - 4) + "' y='" + N(Y(y) + 4) + "' text-anchor='end'>" + Label(y) + "</text>";
    }
    if (categories.empty()) {
        const double xs = Step(x1_ - x0_, 8);
        for (double x = std::ceil(x0_ / xs) * xs; x <= x1_ + 1e-9; x += xs)
            body_ += "<text x='" + N(X(x)) + "' y='" + N(height_ - bottom_ + 15) + "' text-anchor='middle'>" + Label(x) + "</text>";
    } else {
        for (size_t i = 0; i < categories.size(); ++i) {
            // Category i sits at x = i, so the caller's range should run from -0.5 to n - 0.5 to
            // centre them. A slanted label ends at its tick and is turned about that point, so it
            // runs down to the left.
            const double x = X(static_cast<double>(i)), y = height_ - bottom_ + 14;
            body_ += "<text x='" + N(x) + "' y='" + N(y) + "' text-anchor='" + (tilt ? "end" : "middle") + "'" +
                     (tilt ? " transform='rotate(-30 " + N(x) + " " + N(y) + ")'" : std::string()) + ">" + Escape(categories[i]) +
                     "</text>";
        }
    }
    body_ += "<line x1='" + N(kLeft) + "' y1='" + N(Y(y0_)) + "' x2='" + N(width_ - kRight) + "' y2='" + N(Y(y0_)) +
             "' stroke='#888'/>";
    body_ += "<line x1='" + N(kLeft) + "' y1='" + N(kTop) + "' x2='" + N(kLeft) + "' y2='" + N(Y(y0_)) + "' stroke='#888'/>";
    if (!xLabel.empty())
        body_ += "<text x='" + N((kLeft + width_ - kRight) / 2) + "' y='" + N(height_ - 6.0) + "' text-anchor='middle'>" +
                 Escape(xLabel) + "</text>";
    body_ += "<text x='12' y='" + N((kTop + height_ - bottom_) / 2) + "' text-anchor='middle' transform='rotate(-90 12 " +
             N((kTop + height_ - bottom_) / 2) + ")'>" + Escape(yLabel) + "</text>";
}

void Plot::Line(const std::vector<double>& x, const std::vector<double>& y, const std::string& color, const std::string& dash,
                double width) {
    if (x.empty()) return;
    std::string points;
    // Stops at the shorter of the two lists.
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) points += N(X(x[i])) + "," + N(Y(y[i])) + " ";
    body_ += "<polyline fill='none' stroke='" + color + "' stroke-width='" + N(width) + "'" +
             (dash.empty() ? std::string() : " stroke-dasharray='" + dash + "'") + " points='" + points + "'/>";
}

void Plot::Band(const std::vector<double>& x, const std::vector<double>& lo, const std::vector<double>& hi, const std::string& color) {
    if (x.empty()) return;
    std::string points;
    // The outline follows hi from left to right and returns along lo from right to left, giving
    // one closed shape. Both lists need at least as many entries as x.
    for (size_t i = 0; i < x.size(); ++i) points += N(X(x[i])) + "," + N(Y(hi[i])) + " ";
    for (size_t i = x.size(); i-- > 0;) points += N(X(x[i])) + "," + N(Y(lo[i])) + " ";
    body_ += "<polygon fill='" + color + "' fill-opacity='0.18' stroke='none' points='" + points + "'/>";
}

void Plot::Bar(double x, double width, double value, const std::string& color, double opacity) {
    const double left = X(x - width / 2), right = X(x + width / 2);
    // A value below the axis start is raised to it and gives a bar of no height instead of a
    // negative one, which SVG does not allow.
    const double top = Y(std::max(value, y0_)), bottom = Y(y0_);
    body_ += "<rect x='" + N(left) + "' y='" + N(top) + "' width='" + N(std::max(right - left, 1.0)) + "' height='" +
             N(bottom - top) + "' fill='" + color + "' fill-opacity='" + N(opacity) + "'/>";
}

void Plot::RangeBar(double x, double width, double lo, double mid, double hi, const std::string& color) {
    const double left = X(x - width / 2), right = X(x + width / 2);
    body_ += "<rect x='" + N(left) + "' y='" + N(Y(hi)) + "' width='" + N(std::max(right - left, 1.0)) + "' height='" +
             N(std::max(Y(lo) - Y(hi), 1.0)) + "' fill='" + color + "' fill-opacity='0.3' stroke='" + color + "'/>";
    body_ += "<line x1='" + N(left) + "' y1='" + N(Y(mid)) + "' x2='" + N(right) + "' y2='" + N(Y(mid)) + "' stroke='" + color +
             "' stroke-width='3'/>";
}

std::string Plot::Svg() const {
    return "<svg width='" + std::to_string(width_) + "' height='" + std::to_string(height_) +
           "' viewBox='0 0 " + std::to_string(width_) + " " + std::to_string(height_) + "'>" + body_ + "</svg>";
}

}  // namespace balance_plot
