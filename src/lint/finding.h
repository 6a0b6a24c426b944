// What the lint reports: findings (hard ones fail the run, soft ones are warnings with their
// figure and its limit) and the tune's figures. Plain data; the text form is in report.h.
#pragma once

#include <string>
#include <vector>

namespace md::lint {

enum class Severity { hard, soft };

struct Finding {
    Severity severity = Severity::hard;
    std::string check; // "unfinished slide", "sustained clash", ...
    // Where it is heard: -1 when the finding has no one place.
    int pattern = -1;
    int row = -1;
    int channel = -1;
    double seconds = -1;
    std::string detail;
    std::vector<double> repeats; // later times the same place sounds the same fault
    std::vector<int> more_rows;  // further rows of the pattern and channel with the same fault
};

// One measured figure of a tune, printed in the report's table.
struct Figure {
    std::string name;
    std::string value;
};

using Findings = std::vector<Finding>;

} // namespace md::lint
