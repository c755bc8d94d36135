// The run's chart as an SVG picture: the win rate (with its 95% interval) and the median of
// waves survived, level by level, one line a bot. The endless mode has no level to stand at
// and is left out.
#pragma once

#include <string>

#include "app/sim/SimReport.h"

namespace zel {

std::string chartSvg(const RunReport& report);

}  // namespace zel
