#pragma once
// A small SVG plot for the balance report: linear axes with round ticks (or named categories
// along x), lines, bands, bars and range bars, written as one inline <svg> element.
#include <string>
#include <vector>

namespace balance_plot {

class Plot {
public:
    Plot(double x0, double x1, double y0, double y1, int width = 640, int height = 280);
    // Axes with ticks and labels; with categories, one named tick per whole x from 0.
    void Axes(const std::string& xLabel, const std::string& yLabel, const std::vector<std::string>& categories = {});
    void Line(const std::vector<double>& x, const std::vector<double>& y, const std::string& color, const std::string& dash,
              double width);
    // The area between lo and hi.
    void Band(const std::vector<double>& x, const std::vector<double>& lo, const std::vector<double>& hi, const std::string& color);
    void Bar(double x, double width, double value, const std::string& color, double opacity);
    // A bar from lo to hi with a tick at mid.
    void RangeBar(double x, double width, double lo, double mid, double hi, const std::string& color);
    std::string Svg() const;

private:
    double X(double x) const;
    double Y(double y) const;
    double x0_, x1_, y0_, y1_;
    int width_, height_;
    double bottom_;  // room under the plot for the x labels
    std::string body_;
};

}  // namespace balance_plot
