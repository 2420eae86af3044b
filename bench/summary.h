#pragma once

#include "bench.h"

#include <vector>

// The closing table of a run at two scales: every figure at both, the ratio of the larger to
// the smaller (p99), and the goal it is held to with whether it is met.
void printSummary(const QString &smallName, const std::vector<BenchContext::Figure> &small,
    const QString &largeName, const std::vector<BenchContext::Figure> &large);
