// What the format-document tests share: a small document that prints the
// blocks of a format given as statement lines, the printer codes as marks,
// and the run's settings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/expr.h"
#include "platform/runtime/memvar.h"
#include "report/fmtdoc/fmtreportvx.h"
#include "report/report_support.h"
#include "support/format_checks.h"

namespace quim::test {

// Codes with a mark for every field the format attributes use.
inline report::PrinterCodes format_codes() {
  report::PrinterCodes c = marked_codes();
  c.EXP = "<X>";
  c.EXP_OFF = "</X>";
  c.EMPH = "<M>";
  c.EMPH_OFF = "</M>";
  c.EMPH_DS = "<MD>";
  c.EM_DS_OFF = "</MD>";
  c.NORMAL = "<N>";
  return c;
}

// A document printing a format held in memory: blocks of statement lines,
// compiled at the user level as the loader compiles them.
class TESTFMTDOC : public report::fmtdoc::TBWINFMTREPORTVX {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTFMTDOC", &report::fmtdoc::TBWINFMTREPORTVX::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::vector<std::pair<std::string, std::vector<std::string>>> blocks;  // name, lines
  rt::Ref<rt::Object> table;  // published as "CUSTTBL" when set
  bool reached_end = false;

  bool START() override {
    UPDATEFORFORMAT();
    if (DOSBASED) {
      FONT = format_codes();
      UPDATEFORFORMAT(true);  // the attributes again, from the test's codes
    }
    if (table) publish_table("CUSTTBL", table);
    for (const auto& [name, lines] : blocks) {
      rt::Array items;
      for (const std::string& l : lines) items.add(rt::macro_eval("{|| " + l + "}", rt::Trust::User));
      if (!RUNFMTBLOCK(items, "TEST FORMAT", name)) break;
    }
    reached_end = !format_failed();
    withdraw_tables();
    PRINTOFF();
    return true;
  }
};

// A headless document over a capture device, with the vocabulary of formats.
class FormatDocTest : public ReportTest {
 protected:
  FormatDocTest() { register_format_vocabulary(); }
  rt::Ref<TESTFMTDOC> document(long option = report::kFile) {
    auto d = rt::make_ref<TESTFMTDOC>();
    d->INIT(nullptr, false, true, false);
    d->COMPANY = "KAVYADHARA PHARMA";
    d->PRINTOPT = option;
    d->DOSBASED = true;
    d->use_device(capture);
    return d;
  }
  // The printed lines with trailing blanks cut, codes kept.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const std::string& p : capture->pages())
      for (const std::string& l : report::CaptureDevice::lines(p)) out.push_back(util::rtrim(l));
    return out;
  }
};

// A document for one statement at a time, OTBR set for the duration.
class OneStatement {
 public:
  explicit OneStatement(report::fmtdoc::TBWINFMTREPORT& d) {
    rt::memvar::declare_private(rt::Symbol("OTBR"), rt::Usual(rt::Ref<rt::Object>(&d)));
  }
  rt::Usual run(const std::string& line) { return rt::macro_eval(line, rt::Trust::User); }

 private:
  rt::memvar::PrivateFrame frame_;
};

}  // namespace quim::test
