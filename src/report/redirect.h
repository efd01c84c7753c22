// TBREPORTREDIRECTION: a report with no data of its own that lends the
// report output (printer, file, text mode, page handling) to output another
// object holds. The other object, the source, answers two methods named
// after a module: <module>DEFINECOLUMNS (report) defines the columns, and
// <module>START (report) writes the rows through the report's output.
#pragma once

#include <string>

#include "report/report.h"

namespace quim::report {

class TBSCREEN;

class TBREPORTREDIRECTION : public TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // event (the redirected report's name), source, module, output choice
  // (2 printer, 3 file), text mode, page checks, output file (optional).
  bool EXPOSE_REDIRECTED(const rt::Usual& event, rt::Ref<rt::Object> source, std::string_view module, long option,
                         bool text_mode, bool page_check, std::string_view file = {});
  bool START() override;
  bool DEFINECOLUMNS() override;
  bool PRINTON(const rt::Usual& option = {}, const rt::Usual& file = {}) override;

  rt::Ref<rt::Object> EXTERNALDATASOURCE;
  std::string EXTERNALDATAMODULE;
  bool LCHECKPAGE = true;
  std::string REDIRECTIONFILE;

 private:
  void call_hook(std::string_view suffix);
};

// The viewer's pages as a text file (the user names it), e-mailed with the
// report's name as title and subject. False when nothing was written.
bool email_viewer_pages(TBSCREEN& viewer);

// Writes the viewer's pages as text into a redirected report: the lines of
// each page, and a page end after each.
bool write_viewer_pages(TBSCREEN& viewer, TBWINREPORT& into);

}  // namespace quim::report
