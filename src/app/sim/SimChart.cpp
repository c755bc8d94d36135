/*
 * Turns a run report into one SVG text with two stacked panels, win rate above and median waves
 * below. chartSvg() first groups the level summaries by bot and finds the ranges, because both
 * panels need their scales before anything is drawn. Panel maps levels and values to pixels,
 * axes() draws the grid through it, and the bot loop then lays bars, dots, lines and the legend on
 * top. SVG paints in document order, so the white background and the grid have to be written
 * before the data.
 */
#include "app/sim/SimChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace zel {

namespace {

// All in pixels. The right margin is wide because the legend stands in it, and the gap between the
// panels holds the level numbers of the upper one and the title of the lower one.
constexpr double kWidth = 900, kPanelHeight = 300, kLeft = 70, kRight = 150, kTop = 50, kGap = 70;
const char* const kColors[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};

// One decimal is a tenth of a pixel, which keeps the file small without visible steps.
std::string num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A grid value: whole numbers without a decimal point.
std::string label(double v) {
    if (v == std::floor(v)) return std::to_string(static_cast<long>(v));
    return num(v);
}

// Makes text fit for element content. Quotes pass through unchanged, so the result does not suit
// an attribute value.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// A round step for about five grid lines up to top.
double gridStep(double top) {
    // The floor of 1 keeps log10 away from zero. A top of 110 gives raw 22 and p 10; 10 and 20 are
    // too small, so the step is 50.
    double raw = std::max(top, 1.0) / 5.0;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw) return m * p;
    return 10 * p;
}

// One plot area with its scales. Both panels get the same level range, so a level stands at the
// same x in each.
struct Panel {
    double y0;    // top of the plot area
    double yMax;  // value at the top
    int firstLevel, lastLevel;

    double x(int level) const {
        double w = kWidth - kLeft - kRight;
        // A single level would divide by zero below, so it goes in the middle. Otherwise levels 1
        // to 5 spread over 680 pixels, and level 3 lands at 70 + 680 * 2 / 4 = 410.
        if (lastLevel == firstLevel) return kLeft + w / 2;
        return kLeft + w * (level - firstLevel) / (lastLevel - firstLevel);
    }
    // SVG's y grows downwards, hence the reversal: with y0 at 50 and yMax 100, a value of 50 lies
    // at 200. yMax must not be zero.
    double y(double v) const { return y0 + kPanelHeight * (1.0 - v / yMax); }
};

// The title and unit are written without escaping, so they must hold no markup characters.
void axes(std::ostringstream& svg, const Panel& p, const std::string& title, double step,
          const std::string& unit) {
    svg << "<text x='" << kLeft << "' y='" << num(p.y0 - 12)
        << "' font-size='16' font-weight='bold'>" << title << "</text>\n";
    // The small allowance keeps the top grid line when repeated adding of a fractional step ends a
    // hair above yMax.
    for (double v = 0; v <= p.yMax + 1e-9; v += step) {
        svg << "<line x1='" << kLeft << "' x2='" << kWidth - kRight << "' y1='" << num(p.y(v))
            << "' y2='" << num(p.y(v)) << "' stroke='#ddd'/>\n";
        svg << "<text x='" << kLeft - 8 << "' y='" << num(p.y(v) + 4)
            << "' font-size='12' text-anchor='end'>" << label(v) << unit << "</text>\n";
    }
    for (int l = p.firstLevel; l <= p.lastLevel; ++l)
        svg << "<text x='" << num(p.x(l)) << "' y='" << num(p.y0 + kPanelHeight + 18)
            << "' font-size='12' text-anchor='middle'>" << l << "</text>\n";
    svg << "<rect x='" << kLeft << "' y='" << num(p.y0) << "' width='" << kWidth - kLeft - kRight
        << "' height='" << kPanelHeight << "' fill='none' stroke='#888'/>\n";
}

}  // namespace

std::string chartSvg(const RunReport& report) {
    std::map<std::string, std::vector<std::pair<int, LevelSummary>>> byBot;
    // first starts above any real level so that min() takes the first one seen, while a last of 0
    // means that nothing was plotted.
    int first = 1 << 30, last = 0;
    double maxWaves = 1;
    for (const LevelRecord& r : report.levels) {
        if (r.level == 0 || r.games.empty()) continue;
        LevelSummary s = summarize(r);
        byBot[r.bot].push_back({r.level, s});
        first = std::min(first, r.level);
        last = std::max(last, r.level);
        maxWaves = std::max(maxWaves, s.wavesMedian);
    }
    // With no levels to plot, the axes are still drawn, for level 1 alone.
    if (last == 0) first = last = 1;
    double wavesStep = gridStep(maxWaves * 1.1);
    // A tenth of headroom, rounded up to a whole step so that the top edge is a grid line. A
    // highest median of 30 gives 33, step 10 and top 40; the starting value of 1 gives step 0.5
    // and top 1.5, so the scale is not zero.
    double wavesTop = wavesStep * std::ceil(maxWaves * 1.1 / wavesStep);
    Panel win{kTop, 100, first, last};
    Panel waves{kTop + kPanelHeight + kGap, wavesTop, first, last};
    double height = waves.y0 + kPanelHeight + 50;

    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='"
        << num(height) << "' viewBox='0 0 " << kWidth << " " << num(height)
        << "' font-family='sans-serif'>\n";
    svg << "<rect width='100%' height='100%' fill='white'/>\n";
    axes(svg, win, "Win rate by level (95% interval)", 20, "%");
    axes(svg, waves, "Median waves survived by level", wavesStep, "");
    svg << "<text x='" << num(kLeft + (kWidth - kLeft - kRight) / 2) << "' y='" << num(height - 10)
        << "' font-size='13' text-anchor='middle'>level</text>\n";

    int i = 0;
    // The map yields bots in name order, so colour and legend row follow the name's rank among the
    // bots in this run. The colours repeat after the sixth bot.
    for (const auto& [bot, points] : byBot) {
        const char* colour = kColors[i % std::size(kColors)];
        std::ostringstream winLine, wavesLine;
        for (const auto& [level, s] : points) {
            // Rates are fractions and the panel runs to 100, hence the factor. Points join in the
            // order of the report's levels, which are not sorted here.
            winLine << num(win.x(level)) << ',' << num(win.y(100 * s.winRate)) << ' ';
            wavesLine << num(waves.x(level)) << ',' << num(waves.y(s.wavesMedian)) << ' ';
            // The interval as a bar.
            svg << "<line x1='" << num(win.x(level)) << "' x2='" << num(win.x(level)) << "' y1='"
                << num(win.y(100 * s.winLow)) << "' y2='" << num(win.y(100 * s.winHigh))
                << "' stroke='" << colour << "' stroke-width='2' opacity='0.5'/>\n";
            svg << "<circle cx='" << num(win.x(level)) << "' cy='" << num(win.y(100 * s.winRate))
                << "' r='3.5' fill='" << colour << "'/>\n";
            svg << "<circle cx='" << num(waves.x(level)) << "' cy='" << num(waves.y(s.wavesMedian))
                << "' r='3.5' fill='" << colour << "'/>\n";
        }
        for (const std::string& pts : {winLine.str(), wavesLine.str()})
            svg << "<polyline points='" << pts << "' fill='none' stroke='" << colour
                << "' stroke-width='2'/>\n";
        double ly = kTop + 20 + 22 * i;
        svg << "<line x1='" << kWidth - kRight + 15 << "' x2='" << kWidth - kRight + 40 << "' y1='"
            << num(ly) << "' y2='" << num(ly) << "' stroke='" << colour << "' stroke-width='3'/>\n";
        svg << "<text x='" << kWidth - kRight + 46 << "' y='" << num(ly + 4) << "' font-size='13'>"
            << escape(bot) << "</text>\n";
        ++i;
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace zel
