#include "accounting/chequelists/selfcheques.h"

#include <cmath>

#include "accounting/chequelists/chequerules.h"
#include "accounting/chequelists/listcommon.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::chequelists {

using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kBank("MBANKNAME");

std::string cash_account() {
  std::string c = settings::global_text("CASH");
  if (util::trim(c).empty()) c = "CASH";
  return padded(c, 7);
}

}  // namespace

bool SELFCHEQUES::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  return report::TBWINREPORT::EXPOSE(Usual("Self Cheques"));
}

bool SELFCHEQUES::DRAWWINDOW(const Usual& row, const Usual& col) {
  MBANKISNO = std::string(7, ' ');
  MBANKNAME = std::string(30, ' ');
  LGETDATERANGE = true;
  ADDPARAM(1, 2, "Bank Name :", 10, kBank, 25, Usual(std::string(40, ' ')), spec_value(rt::make_ref<data::CHARACTER40>()),
           Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("EACCOUNTNAMESLE")),
           Usual("Report Parameters, Bank Name"));
  report::TBWINREPORT::DRAWWINDOW(row, col);
  return true;
}

bool SELFCHEQUES::POSTINIT(ui::ParamWindowBase* window) {
  if (!ledger_.open()) report_unreadable("GRLEDGER", ledger_.failure());
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kBank))) f->CREATETABLE({}, {}, true);
  return report::TBWINREPORT::POSTINIT(window);
}

Usual SELFCHEQUES::UPDATEPARAM(ui::ParamWindowBase* window) {
  const PickedAccount bank = picked_account(*this, kBank);
  if (util::trim(bank.name).empty()) {
    util::error_box("Empty Bank Name");
    return Usual(false);
  }
  MBANKNAME = bank.name;
  MBANKISNO = bank.code;
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool SELFCHEQUES::DEFINECOLUMNS() {
  auto serial = column_options(2, "FONTNORMAL");
  serial.extra_space = Usual(4L);
  SNOCOL = ADDCOLUMN(Symbol("SNOCOL"), "SNo.", rt::make_ref<data::NUMERICFS>(5), serial);
  CHEQNOCOL = ADDCOLUMN(Symbol("CHEQNOCOL"), "Cheque No.", rt::make_ref<data::CHARACTERFS>(10),
                        column_options(1, "FONTCONTINUE"));
  auto date = column_options(1, "FONTCONTINUE");
  date.extra_space = Usual(4L);
  DATECOL = ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::DATEFSYYYY>(), date);
  AMOUNTCOL = ADDCOLUMN(Symbol("AMOUNTCOL"), "Amount", rt::make_ref<data::NUMERICFS>(12, 2),
                        column_options(2, "FONTCONTINUE", true, true));
  PAGEWIDTH = COLSPRNWIDTH();
  return true;
}

bool SELFCHEQUES::DETAILLINE(long serial, const std::string& cheque, rt::Date date, double amount) {
  SNOCOL->VALUE(Usual(serial));
  CHEQNOCOL->VALUE(Usual(cheque));
  DATECOL->VALUE(Usual(date));
  AMOUNTCOL->VALUE(Usual(amount));
  QOUTCOLS(Symbol("DATA"));
  return true;
}

bool SELFCHEQUES::START() {
  long serial = 1;
  LPRINTLINE = false;
  REPONAME = "DETAILS OF SELF CHEQUES";
  HEADLINE = period_and_bank_heading(*this, MBANKNAME, FONT.DS_EXP, FONT.DS_EXP_OFF);
  if (data::DBFSERVER* g = ledger_.reading()) {
    const std::string bank = padded(MBANKISNO, 7), cash = cash_account();
    each_bank_payment(
        *g, bank, DATEFROM, DATEUPTO, [this] { return CONTINUED; },
        [&](const LedgerLine& line, const std::vector<LedgerLine>& against) {
          const LedgerLine* to_cash = nullptr;
          for (const LedgerLine& l : against)
            if (l.account == cash) {
              to_cash = &l;
              break;
            }
          if (!to_cash || !(to_cash->amount < 0)) return;
          if (FIRSTTIME) {
            PRINTGROUPHEADING();
            FIRSTTIME = false;
          }
          const std::string cheque =
              cheque_number_value(to_cash->reference) != 0 ? to_cash->reference : line.reference;
          DETAILLINE(serial++, util::trim(cheque), to_cash->date, std::fabs(to_cash->amount));
        });
  }
  if (const Usual total = AMOUNTCOL->TOTAL(1); total.is_number() && total.as_double() > 0) {
    DATECOL->FOOTER = Usual("Total");
    PRINTTOTALS(1);
  }
  PRINTOFF(true, {}, false);
  return true;
}

bool SELFCHEQUES::DESTROY(ui::ParamWindowBase* window) {
  ledger_.close();
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kBank))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& SELFCHEQUES::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("SELFCHEQUES", &report::TBWINREPORT::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<SELFCHEQUES>());
  });
  return c;
}

}  // namespace quim::accounting::chequelists
