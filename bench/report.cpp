// bench/report.cpp: prints the table of report.hpp.
#include "bench/report.hpp"

#include <cstdio>

namespace bench {

// Prints the title, a header and one row per line, deriving each ratio from the two medians and a
// verdict from the bound. A ratio bound takes precedence: a time bound counts only where max_ratio
// is not positive.
void PrintTable(const std::vector<Line>& lines, const std::string& title) {
  std::printf("\n%s\n", title.c_str());
  std::printf("%-46s %10s %10s %10s %10s %7s  %-12s %s\n", "scenario", "median", "min", "max", "raw med",
              "ratio", "bound", "");
  for (const Line& l : lines) {
    char raw[32] = "-", ratio[32] = "-", bound[32] = "-";
    const char* verdict = "";
    double r = 0;
    if (l.raw.measured && l.raw.median > 0) {
      r = l.engine.median / l.raw.median;
      std::snprintf(raw, sizeof raw, "%.2f", l.raw.median);
      std::snprintf(ratio, sizeof ratio, "%.2f", r);
    }
    if (l.max_ratio > 0) {
      std::snprintf(bound, sizeof bound, "<= %.1fx", l.max_ratio);
      // r is still 0 when there was no usable raw median, so such a line reads NOT MET. An engine
      // median of 12 over a raw 10 gives 1.20, met under 1.3.
      verdict = r > 0 && r <= l.max_ratio ? "met" : "NOT MET";
    } else if (l.max_ms > 0) {
      std::snprintf(bound, sizeof bound, "< %.0f %s", l.max_ms, l.unit.c_str());
      verdict = l.engine.median < l.max_ms ? "met" : "NOT MET";
    }
    std::printf("%-46s %10.2f %10.2f %10.2f %10s %7s  %-12s %s\n", (l.scenario + " (" + l.unit + ")").c_str(),
                l.engine.median, l.engine.min, l.engine.max, raw, ratio, bound, verdict);
  }
}

}  // namespace bench
