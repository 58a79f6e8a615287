/*
 * Holds a benchmark's repeated measurements as named, unit-tagged sample lists and reduces each
 * one to a median that can be checked against an upper bound. Derived figures are built run by
 * run: ratios and differences pair the i-th sample of one figure with the i-th of another, so both
 * must have as many runs. figureTable then turns each figure into a Markdown row, formatting every
 * number by its unit.
 */
#include "Figures.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace bench {
namespace {

std::string number(double value, const std::string& unit) {
    char text[32];
    // The unit picks the precision: a ratio 1.236 "x" prints "1.24", trips per bill 0.1234 prints
    // "0.123", counts have no decimals, and ms or MB keep one, as 12.34 ms gives "12.3".
    std::snprintf(text, sizeof text,
                  unit == "x"             ? "%.2f"
                  : unit == "items"       ? "%.0f"
                  : unit == "round trips" ? "%.0f"
                  : unit == "trips/bill"  ? "%.3f"
                                          : "%.1f",
                  value);
    return text;
}

std::string targetText(const Figure& figure) {
    if (!figure.target) return "";
    return (figure.target->strict ? "< " : "≤ ") + number(figure.target->limit, figure.unit) + " " +
           figure.unit;
}

std::string verdict(const Figure& figure) {
    if (!figure.target) return "";
    return figure.meetsTarget() ? "met" : "**missed**";
}

template <typename Combine>
Figure pairwise(const std::string& name, const std::string& unit, const Figure& left,
                const Figure& right, std::optional<Target> target, Combine combine) {
    // Samples pair by index, so both figures must come from the same runs in the same order.
    if (left.samples.size() != right.samples.size())
        throw std::logic_error("unpaired samples for " + name);
    Figure figure(name, unit, target);
    for (std::size_t i = 0; i < left.samples.size(); ++i)
        figure.samples.push_back(combine(left.samples[i], right.samples[i]));
    return figure;
}

}  // namespace

double Figure::median() const {
    if (samples.empty()) throw std::logic_error("no samples for " + name);
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    // With an even count the two middle values are averaged: {4, 1, 3, 2} sorts to {1, 2, 3, 4},
    // middle is 2, giving (2 + 3) / 2 = 2.5.
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

bool Figure::meetsTarget() const {
    // A figure without a target always counts as met.
    if (!target) return true;
    return target->strict ? median() < target->limit : median() <= target->limit;
}

Figure ratioOf(const std::string& name, const Figure& numerator, const Figure& denominator,
               std::optional<Target> target) {
    return pairwise(name, "x", numerator, denominator, target,
                    [](double a, double b) { return a / b; });
}

Figure differenceOf(const std::string& name, const Figure& minuend, const Figure& subtrahend,
                    std::optional<Target> target) {
    // The difference keeps the minuend's unit, while a ratio is always "x".
    return pairwise(name, minuend.unit, minuend, subtrahend, target,
                    [](double a, double b) { return a - b; });
}

std::string figureTable(const std::vector<Figure>& figures) {
    std::string table =
        "| Figure | Median | Lowest | Highest | Runs | Target | |\n"
        "|---|---:|---:|---:|---:|---|---|\n";
    for (const Figure& figure : figures) {
        const auto [lowest, highest] =
            std::minmax_element(figure.samples.begin(), figure.samples.end());
        table += "| " + figure.name + " | " + number(figure.median(), figure.unit) + " " +
                 figure.unit + " | " + number(*lowest, figure.unit) + " | " +
                 number(*highest, figure.unit) + " | " + std::to_string(figure.samples.size()) +
                 " | " + targetText(figure) + " | " + verdict(figure) + " |\n";
    }
    return table;
}

std::string withThousands(long number) {
    std::string digits = std::to_string(number);
    // Commas go in from the right every three digits: "1234567" gets one at 4, giving "1234,567",
    // then at 1, giving "1,234,567".
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
    return digits;
}

}  // namespace bench
