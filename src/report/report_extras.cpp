// Beside the main output paths: the report's graph, the colour conditions
// of its grid rows, and e-mailing its output file.
#include <cstdlib>

#include "report/report.h"
#include "report/services.h"
#include "ui/grid/gridcolour.h"
#include "util/messages.h"

namespace quim::report {

using rt::Symbol;
using rt::Usual;

bool TBWINREPORT::GRAPHQOUT(const Usual& captions, const Usual& values) {
  if (TBGRAPH && TBGRAPH->has_method(Symbol("ADDDATAINGRAPH")))
    TBGRAPH->send(Symbol("ADDDATAINGRAPH"), {captions, values});
  return true;
}

void TBWINREPORT::PREVIEWGRAPH() {
  if (!TBGRAPH) {
    util::error_box("Create Instance of Graph.");
    return;
  }
  if (TBGRAPH->has_method(Symbol("SHOW"))) TBGRAPH->send(Symbol("SHOW"));
}

double TBWINREPORT::GETGRAPHDATA(const Usual&, std::string_view text) {
  const std::string t(text);
  const char* p = t.c_str();
  while (*p == ' ') ++p;
  char* end = nullptr;
  const double v = std::strtod(p, &end);
  return end == p ? 0 : v;
}

TBARRAY& TBWINREPORT::COLORCONDITIONLIST() {
  if (!OCOLORCONDITIONS) OCOLORCONDITIONS = rt::make_ref<TBARRAY>();
  return *OCOLORCONDITIONS;
}

rt::Ref<rt::Object> TBWINREPORT::ADDCOLORCONDITION(const Usual& condition, const Usual& colour_a,
                                                   const Usual& colour_b) {
  auto c = rt::make_ref<ui::BCOLORCONDITION>(condition, rt::Ref<rt::Object>(), colour_b, colour_a);
  COLORCONDITIONLIST().ADD(Usual(rt::Ref<rt::Object>(c)));
  return c;
}

TBWINREPORT& TBWINREPORT::EMAILREPORT() {
  email_report_file(OOWNER, REPONAME, REPONAME, OUTPUTFILE);
  return *this;
}

}  // namespace quim::report
