#include "report/redirect.h"

#include "platform/gui/shell_window.h"
#include "report/drawn.h"
#include "report/screen.h"
#include "report/services.h"
#include "util/messages.h"

namespace quim::report {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

const rt::ClassInfo& TBREPORTREDIRECTION::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBREPORTREDIRECTION", &TBWINREPORT::klass());
  return c;
}

void TBREPORTREDIRECTION::call_hook(std::string_view suffix) {
  if (!EXTERNALDATASOURCE) return;
  const Symbol name(EXTERNALDATAMODULE + std::string(suffix));
  if (!EXTERNALDATASOURCE->has_method(name))
    throw std::runtime_error("The output source has no " + name.name() + " method");
  Ref<rt::Object> keep = EXTERNALDATASOURCE;
  keep->send(name, {Usual(Ref<rt::Object>(this))});
}

bool TBREPORTREDIRECTION::EXPOSE_REDIRECTED(const Usual& event, Ref<rt::Object> source, std::string_view module,
                                            long option, bool text_mode, bool page_check, std::string_view file) {
  EXTERNALDATASOURCE = std::move(source);
  EXTERNALDATAMODULE = std::string(module);
  PRINTOPT = option;
  DOSBASED = text_mode;
  LCHECKPAGE = page_check;
  REDIRECTIONFILE = std::string(file);
  if (ONPRINTER()) {
    LADDGRID = false;
    return TBWINREPORT::EXPOSE(event);
  }
  return DIRECTRUN();
}

bool TBREPORTREDIRECTION::PRINTON(const Usual& option, const Usual& file) {
  if (ONFILE() && !(file.is_string() && !file.str().empty()) && !REDIRECTIONFILE.empty())
    return TBWINREPORT::PRINTON(option, Usual(REDIRECTIONFILE));
  return TBWINREPORT::PRINTON(option, file);
}

bool TBREPORTREDIRECTION::DEFINECOLUMNS() {
  call_hook("DEFINECOLUMNS");
  return TBWINREPORT::DEFINECOLUMNS();
}

bool TBREPORTREDIRECTION::START() {
  // Without page checks no page break falls between the source's rows.
  if (!LCHECKPAGE) CHECKINGPAGESTOP();
  call_hook("START");
  return PRINTOFF(false, {}, false);
}

namespace {
class ReportSink final : public TextSink {
 public:
  explicit ReportSink(TBWINREPORT& r) : r_(r) {}
  void line(std::string_view text) override { r_.DOSQOUT(text); }
  void append(std::string_view text) override { r_.DOSQQOUT(text); }
  std::string rule(long width, bool dotted) override {
    return r_.UNDERLINE_(Usual(width), dotted ? Usual("-") : Usual(r_.BARS.HZBAR));
  }

 private:
  TBWINREPORT& r_;
};
}  // namespace

bool write_viewer_pages(TBSCREEN& viewer, TBWINREPORT& into) {
  TBWINREPORT* r = viewer.report();
  if (!r) return false;
  DrawnPages& d = r->drawn();
  ReportSink sink(into);
  const long shown = d.OPAGE.CURRENTPAGENO();
  for (long n = 1; n <= d.OPAGE.TOTALPAGE(); ++n) {
    d.write_text(sink, n);
    into.SKIPPAGE();
  }
  d.OPAGE.CURRENTPAGENO(shown, d);
  return true;
}

bool email_viewer_pages(TBSCREEN& viewer) {
  TBWINREPORT* r = viewer.report();
  if (!r) return false;
  gui::Window* shell = viewer.owner().get();
  while (shell && shell->owner()) shell = shell->owner().get();
  auto red = rt::make_ref<TBREPORTREDIRECTION>();
  red->INIT(shell, true, true, false);
  red->REPONAME = r->REPONAME;
  red->EXPOSE_REDIRECTED(Usual(r->REPONAME), Ref<rt::Object>(&viewer), "QoutRepData", kFile, true, false);
  viewer.EXPOSE();
  if (red->OUTPUTFILE.empty() || red->last_run().failed) return false;
  email_report_file(Ref<gui::Window>(&viewer), r->REPONAME, r->REPONAME, red->OUTPUTFILE);
  return true;
}

}  // namespace quim::report
