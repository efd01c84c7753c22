#include "report/graph/graphwindow.h"

namespace quim::report::graph {

bool GRAPHWINDOW::DRAWLINE(ChartTarget&) { return true; }

}  // namespace quim::report::graph
