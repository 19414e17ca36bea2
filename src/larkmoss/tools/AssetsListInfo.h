#pragma once

#include <cstdint>

namespace larkmoss::tools {

// Totals over the catalogue entries of one phase.
struct AssetsListInfo {
  int numOfFiles = 0;
  int64_t totalSize = 0;
  int64_t maxTimestamp = 0;
  double version = 0;
};

}  // namespace larkmoss::tools
