// ACSTSCH: one statement over several accounts of a schedule. A master
// account heads the page; the postings of every chosen account are merged
// in date order under one opening balance and one running balance.
#pragma once

#include <string>

#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "report/report.h"

namespace quim::accounting::statement {

class ACSTSCH : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  ~ACSTSCH() override;

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  // The "Account List..." button: rebuilds the list from the schedule now
  // entered, shown for ticking when `show`, every account with `chosen`.
  bool PBACLIST(bool show = true, bool chosen = false);
  bool DETAILLINE(rt::Date date, const std::string& voucher, const std::string& prefix,
                  const std::string& narration, const rt::Usual& debit, const rt::Usual& credit,
                  const rt::Usual& balance, const std::string& gl_number = {}, const std::string& gl_series = {},
                  const std::string& gl_item = {}, const std::string& account_name = {},
                  const std::string& station = {});
  // Opens the two tables (POSTINIT does; callers without a window too).
  bool open_tables();

  std::string MACNAME;
  std::string MACISNO;
  std::string MSCNAME;
  long MSCISNO = 0;
  bool PRINTACNAME = false;
  rt::Array ACARRAY;
  rt::Array ACFLGARRAY;
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;
  rt::Ref<data::accounting::GRLEDGER> GRLEDGER;
  rt::Ref<report::TBREPORTCOL> DATECOL, VHNOCOL, DESCCOL, DRAMTCOL, CRAMTCOL, BALAMTCOL, GLVHNOCOL, GLVTSRCOL,
      GLISNOCOL;

 private:
  void close_tables();
  void take_schedule();
  // Seeks the heading's account and prints the heading and the b/f line.
  void heading(double balance);
};

void register_acstsch_class();

}  // namespace quim::accounting::statement
