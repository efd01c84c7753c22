#include "report/graph/graphwindow.h"

namespace quim::report::graph {

GRAPHWINDOW::GRAPHWINDOW() = default;
GRAPHWINDOW::~GRAPHWINDOW() = default;

const rt::ClassInfo& GRAPHWINDOW::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("GRAPHWINDOW", &ui::TBDATAWINDOW::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<GRAPHWINDOW>());
  });
  return c;
}

void GRAPHWINDOW::DATA(const rt::Array& rows) { AGRAPHROWS = rows; }

void GRAPHWINDOW::TYPE(rt::Symbol drawer) {
  SYMLASTGRAPHTYPE = SYMGRAPHTYPE;
  SYMGRAPHTYPE = drawer;
}

void GRAPHWINDOW::GETCOLORS(long) {}

bool GRAPHWINDOW::PBEXIT() { return true; }

bool GRAPHWINDOW::PBPRINT() { return true; }

bool GRAPHWINDOW::draw(ChartTarget& target) {
  if (SYMGRAPHTYPE == rt::Symbol("DRAWBAR")) return DRAWBAR(target);
  if (SYMGRAPHTYPE == rt::Symbol("DRAWLINE")) return DRAWLINE(target);
  if (SYMGRAPHTYPE == rt::Symbol("DRAWPIE")) return DRAWPIE(target);
  return DRAWCOLUMN(target);
}

}  // namespace quim::report::graph
