#include "report/graph/graphwindow.h"

namespace quim::report::graph {

bool GRAPHWINDOW::DRAWCOLUMN(ChartTarget&) { return true; }

bool GRAPHWINDOW::DRAWBAR(ChartTarget&) { return true; }

}  // namespace quim::report::graph
