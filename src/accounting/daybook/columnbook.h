// The multi-column day book.
//
// BK_PRINTCOLLINK is the engine: a plain object that turns a book's design
// (its BKTYPE row and BKDETAIL columns) into the columns of a report it is
// handed, reads the ledger over the report's period, sums each voucher's
// lines into the design's columns and prints its rows, the day, month and
// run totals and, when asked, the list of bill numbers, all through that
// report's output.
//
//   engine->UPDATEVARS(code, name, type, series, dr, cr, others, ask, report);
//   engine->MBKMODE = 2;                  // the owner's choices
//   engine->DEFINECOLUMNS();
//   engine->START();
//
// BK_PRINTCOL is the report a user prints such a book through: its
// parameter window asks for the period, the form (detail, daily or monthly
// summary), a page skip after each date and the bill list, and the engine
// does the rest.
//
// Promises:
//  - The engine holds its report by a plain pointer; the report (or the
//    host that took the engine over) holds the engine. No cycle.
//  - A book's series list is matched code by code, never as text spliced
//    into an expression; the ledger is sought on the code padded to 3.
//  - Stored code-block texts are compiled with the vocabulary user text may
//    call. One that does not compile or fails while it runs ends the run
//    with an error naming the book and the text; the run's output is then
//    abandoned, never delivered as if complete.
//  - Summary forms print their month and total labels in the date column
//    (headed "Period") when it is printed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "accounting/daybook/bookrules.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/object.h"
#include "report/report.h"

namespace quim::accounting::daybook {

class BK_PRINTCOLLINK final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool UPDATEVARS(const rt::Usual& code, const rt::Usual& name, const rt::Usual& type, const rt::Usual& series,
                  const rt::Usual& debit, const rt::Usual& credit, const rt::Usual& include_others,
                  const rt::Usual& ask, report::TBWINREPORT* report);
  rt::Array CAPTIONSTRARR(const std::string& heading, long width) const;
  bool DEFINECOLUMNS();
  bool START();

  long MBKMODE = 1;
  rt::Date DATEFROM, DATEUPTO;
  std::string MBKISNO, MBKNAME, MBKTYPE, MBKLINK, MBKDRAMT, MBKCRAMT;
  bool LINCLUDEOTHERS = false;
  bool LASKQUESTION = false;
  rt::Symbol VBARSYM, PLUSBARSYM, TBARSYM, INVTBARSYM;
  bool PRINTSEPARATE = false;
  bool PRINTCODESTATION = false;
  bool MPAGEBREAK = false;
  bool MPRINTBILLNO = false;
  rt::Usual CARGO1, CARGO2, CARGO3;

  report::TBWINREPORT* report() const { return OREPORT; }

 private:
  struct DesignRow {
    DesignColumn column;
    std::string heading;
    std::string text;  // BDWCOND
    long width = 0;
    rt::Usual condition;                   // a "C" column's block, or the condition's value
    std::optional<rt::Expression> per_line;  // a "C" text that is an expression, run on each line
    double run = 0, month = 0, day = 0;
    rt::Ref<report::TBREPORTCOL> col;
  };
  struct Totals {
    double normal = 0, bracketed = 0;
  };
  bool detail() const { return MBKMODE != 2 && MBKMODE != 3; }
  // The label cell of a total line: the date column in the summaries when
  // it is printed, else the first printable column.
  report::TBREPORTCOL* label_column() const;
  std::string book_title() const;
  [[noreturn]] void block_failed(const std::string& what, const std::string& text, const std::string& why) const;
  // The text compiled and run: a block text gives its block, not yet called.
  rt::Usual compile_text(const std::string& what, const std::string& text);
  // The text compiled and run, and the block it gives called with `args`.
  rt::Usual run_block(const std::string& what, const std::string& text, std::initializer_list<rt::Usual> args);
  rt::Usual block_value(DesignRow& row);
  void print_line(const rt::Usual& label, double net, double DesignRow::*level, bool label_in_date);
  void hz(rt::Symbol kind);
  void bill_list();

  std::vector<DesignRow> ADESIGNROWS;
  bool LSCHEDULEBOOK = false;
  long NNARRWIDTH = 40;
  bool LPRINTNARR = false, LPRINTNET = false, LPRINTACNAME = false, LPRINTSTATION = false, LNARRSEPARATE = false,
       LNETCRBRACKET = false;
  std::string CPREBLOCK, CENDBLOCK, CRECBLOCK;
  rt::Ref<report::TBREPORTCOL> DATECOL, VHNOCOL, REFVHNOCOL, REFDTCOL, PARTCOL, DREFNOCOL, ACNAMECOL, STATIONCOL,
      NETAMTCOL;
  report::TBREPORTCOL* OFIRSTCOL = nullptr;
  report::TBWINREPORT* OREPORT = nullptr;
};

class BK_PRINTCOL final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool EXPOSE_BOOK(const rt::Usual& code, const rt::Usual& name, const rt::Usual& type, const rt::Usual& series,
                   const rt::Usual& debit, const rt::Usual& credit, const rt::Usual& include_others,
                   const rt::Usual& ask);
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;

  rt::Ref<BK_PRINTCOLLINK> engine() const { return BK_PRINTCOLLINK_; }
  // An engine made and set up by the caller, in place of EXPOSE's (a run
  // without the parameter window).
  void set_engine(rt::Ref<BK_PRINTCOLLINK> e) { BK_PRINTCOLLINK_ = std::move(e); }

 private:
  rt::Ref<BK_PRINTCOLLINK> BK_PRINTCOLLINK_;
};

void register_column_book_classes();

}  // namespace quim::accounting::daybook
