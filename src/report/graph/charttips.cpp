#include "report/graph/graphwindow.h"

namespace quim::report::graph {

bool GRAPHWINDOW::SHOWHIDETOOLTIP(double, double, bool) { return true; }

}  // namespace quim::report::graph
