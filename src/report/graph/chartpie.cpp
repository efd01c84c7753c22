#include "report/graph/graphwindow.h"

namespace quim::report::graph {

bool GRAPHWINDOW::DRAWPIE(ChartTarget&) { return true; }

}  // namespace quim::report::graph
