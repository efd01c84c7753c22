#include "accounting/chequelists/missingcheques.h"

#include "accounting/chequelists/chequerules.h"
#include "accounting/chequelists/listcommon.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "ui/controls/lookupedit.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::chequelists {

using data::accounting::padded;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kBank("MBANKNAME");

long whole(const Usual& v) { return v.is_number() ? static_cast<long>(v.as_double()) : 0; }

}  // namespace

bool MISSINGCHEQUES::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  PAGEWIDTH = 50;
  bank_code = std::string(7, ' ');
  bank_name = std::string(30, ' ');
  first_number = 0;
  last_number = 999999;
  return report::TBWINREPORT::EXPOSE(Usual("Missing Cheques"));
}

bool MISSINGCHEQUES::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  const Usual edit(Symbol("TBSINGLELINEEDIT"));
  ADDPARAM(1, 2, "Bank Name :", 10, kBank, 25, Usual(padded(bank_name, 40)),
           spec_value(rt::make_ref<data::CHARACTER40>()), edit, {}, {}, {}, Usual(Symbol("EACCOUNTNAMESLE")),
           Usual("Report Parameters, Bank Name"));
  ADDPARAM(2, 2, "Cheque No. :", 10, Symbol("MSTARTVNO"), 8, Usual(first_number),
           spec_value(rt::make_ref<data::NUMERIC7>()), edit, {}, {}, {}, {},
           Usual("Report Parameters, Cheque No. Range"));
  ADDPARAM(2, 23, "Upto :     ", 6, Symbol("MLASTVNO"), 8, Usual(last_number),
           spec_value(rt::make_ref<data::NUMERIC7>()), edit, {}, {}, {}, {},
           Usual("Report Parameters, Cheque No. Range"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool MISSINGCHEQUES::POSTINIT(ui::ParamWindowBase* window) {
  if (!ledger_.open()) report_unreadable("GRLEDGER", ledger_.failure());
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kBank))) f->CREATETABLE();
  return report::TBWINREPORT::POSTINIT(window);
}

bool MISSINGCHEQUES::TBSLEVALID_MBANKNAME() {
  bank_code = picked_account(*this, kBank).code;
  return true;
}

Usual MISSINGCHEQUES::UPDATEPARAM(ui::ParamWindowBase* window) {
  const PickedAccount bank = picked_account(*this, kBank);
  if (util::trim(bank.name).empty()) {
    util::error_box("Empty Bank Name");
    return Usual(false);
  }
  bank_name = bank.name;
  bank_code = bank.code;
  first_number = whole(GETPARAMVALUE(Symbol("MSTARTVNO")));
  last_number = whole(GETPARAMVALUE(Symbol("MLASTVNO")));
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool MISSINGCHEQUES::DEFINECOLUMNS() {
  auto serial = column_options(2, "FONTNORMAL");
  serial.extra_space = Usual(4L);
  serial.picture = Usual("9999.");
  SNOCOL = ADDCOLUMN(Symbol("SNOCOL"), "S.No.", rt::make_ref<data::NUMERICFS>(7), serial);
  CHQUENOCOL = ADDCOLUMN(Symbol("CHQUENOCOL"), "Cheque No.", rt::make_ref<data::CHARACTERFS>(30),
                         column_options(1, "FONTCONTINUE"));
  return true;
}

bool MISSINGCHEQUES::DETAILLINE(long serial, const std::string& text) {
  SNOCOL->VALUE(Usual(serial));
  CHQUENOCOL->VALUE(Usual(text));
  QOUTCOLS(Symbol("DATA"));
  return true;
}

std::vector<std::string> MISSINGCHEQUES::used_cheque_numbers() {
  std::vector<std::string> used;
  data::DBFSERVER* g = ledger_.reading();
  if (!g) return used;
  const std::string bank = padded(bank_code, 7);
  each_bank_payment(
      *g, bank, DATEFROM, DATEUPTO, [this] { return CONTINUED; },
      [&](const LedgerLine& line, const std::vector<LedgerLine>& against) {
        const std::string own = cheque_reference(line.reference);
        for (const LedgerLine& l : against) {
          if (l.account == bank || !(l.amount < 0)) continue;
          const std::string theirs = cheque_reference(l.reference);
          if (!theirs.empty())
            used.push_back(theirs);
          else if (!own.empty())
            used.push_back(own);
        }
      });
  return used;
}

bool MISSINGCHEQUES::START() {
  long serial = 1;
  LPRINTLINE = false;
  REPONAME = "MISSING CHEQUES DETAILS";
  HEADLINE = period_and_bank_heading(*this, bank_name, FONT.DS, FONT.DS_OFF);
  std::vector<double> values;
  for (const std::string& n : used_cheque_numbers()) values.push_back(cheque_number_value(n));
  for (const ChequeGap& gap : missing_cheque_gaps(std::move(values), first_number, last_number)) {
    if (!CONTINUED) break;
    if (FIRSTTIME) {
      PRINTGROUPHEADING();
      FIRSTTIME = false;
    }
    DETAILLINE(serial++, gap_text(gap));
  }
  QOUTHZLINE();
  PRINTOFF(true, {}, false);
  return true;
}

bool MISSINGCHEQUES::DESTROY(ui::ParamWindowBase* window) {
  ledger_.close();
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kBank))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& MISSINGCHEQUES::klass() {
  auto self = [](rt::Object& o) -> MISSINGCHEQUES& { return static_cast<MISSINGCHEQUES&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("MISSINGCHEQUES", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<MISSINGCHEQUES>()); })
          .method("TBSLEVALID_MBANKNAME",
                  [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBSLEVALID_MBANKNAME()); });
  return c;
}

}  // namespace quim::accounting::chequelists
