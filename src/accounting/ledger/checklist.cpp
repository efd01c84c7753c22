#include "accounting/ledger/checklist.h"

#include "accounting/ledger/ledgerlines.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::ledger {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kType("MVTNAME");

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

template <class T>
rt::Ref<T> open_reading(const char* order) {
  data::OpenAs how = open_in(order, data::Access::ReadOnly, true);
  how.quiet = true;
  data::OpenedTable<T> t(how);
  if (!t) return {};
  t->SUSPENDNOTIFICATION();
  return t.release();
}

}  // namespace

bool VNPRINT::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  PGMARGIN = 4;
  return report::TBWINREPORT::EXPOSE(Usual("Check List"), {}, Usual("Voucher Check List"));
}

bool VNPRINT::DRAWWINDOW(const Usual& row, const Usual& col) {
  MVTSERIES = std::string(3, ' ');
  MVTNAME = std::string(20, ' ');
  LGETDATERANGE = true;
  ADDPARAM(1, 2, "Enter Type :", 10, kType, 22, Usual(MVTNAME), spec(rt::make_ref<data::CHARACTER20>()),
           Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("EVNTYPENAMESLE")),
           Usual("Report Parameters, Voucher Type"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool VNPRINT::open_tables() {
  close_tables();
  headers_ = open_reading<data::accounting::VHEADER>("VH_SR");
  accounts_ = open_reading<data::accounting::ACCOUNT>("AC_SR");
  ledger_ = open_reading<data::accounting::GRLEDGER>("GL_SR");
  if (!ledger_) {
    util::error_box("Voucher Check List: the ledger table could not be opened.");
    return false;
  }
  return true;
}

bool VNPRINT::POSTINIT(ui::ParamWindowBase* window) {
  open_tables();
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kType))) {
    f->CREATETABLE();
    // Only the voucher types entered through the voucher window.
    f->TBFILTER(Usual("Empty(VTWBLOCK)"));
  }
  return report::TBWINREPORT::POSTINIT(window);
}

Usual VNPRINT::UPDATEPARAM(ui::ParamWindowBase* window) {
  auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kType));
  if (!f || util::trim(rt::text_or_empty(f->VALUE())).empty()) {
    MVTNAME.clear();
    MVTSERIES.clear();
  } else {
    MVTNAME = rt::text_or_empty(f->DISPLAYVALUE());
    MVTSERIES = rt::text_or_empty(f->RETURNVALUE());
  }
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool VNPRINT::DEFINECOLUMNS() {
  DATECOL = ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::DATEFSYY>(),
                      report::column_options(1, "FONTNORMAL"));
  VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), "V.No.", rt::make_ref<data::CHARACTERFS>(10),
                      report::column_options(1, "FONTCONTINUE"));
  ACNAMECOL = ADDCOLUMN(Symbol("ACNAMECOL"), "Account Name", rt::make_ref<data::CHARACTERFS>(44),
                        report::column_options(1, "FONTCONTINUE"));
  auto amount = report::column_options(2, "FONTCONTINUE");
  amount.totals = Usual(true);
  amount.picture = Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        return Usual(v.is_number() ? util::ACTTRANS(v.as_double(), "9999999.99") : std::string());
      },
      "ACTTRANS(value, \"9999999.99\")"));
  AMOUNTCOL = ADDCOLUMN(Symbol("AMOUNTCOL"), "Amount (Rs.)", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  return true;
}

bool VNPRINT::DETAILLINE(const Usual& date, const Usual& voucher, const Usual& account, const Usual& amount) {
  DATECOL->VALUE(date);
  VHNOCOL->VALUE(voucher.is_nil() ? Usual(std::string()) : voucher);
  ACNAMECOL->VALUE(account.is_nil() ? Usual(std::string()) : account);
  AMOUNTCOL->VALUE(amount);
  QOUTCOLS(Symbol("DATA"));
  return true;
}

std::string VNPRINT::account_text(const std::string& code) {
  std::string name, station;
  if (accounts_ && accounts_->USED() && accounts_->SEEK(Usual(padded(code, 7)))) {
    name = text_at(*accounts_, "ACPNAME");
    station = text_at(*accounts_, "ACSTATION");
  }
  return check_list_account(code, name, station, rt::is_true(data::global_setting(Symbol("WITHCODES"))));
}

bool VNPRINT::START() {
  rt::Ref<VNPRINT> keep(this);
  if (!ledger_ || !ledger_->USED()) {
    if (!open_tables()) return false;
  }
  settings::set_global("FLAGG", Usual(true));
  REPONAME = "Voucher Check List From " + DATEFROM.dtoc() + " Upto " + DATEUPTO.dtoc();
  data::accounting::GRLEDGER& gl = *ledger_;
  const bool one_type = !util::trim(MVTSERIES).empty();
  const std::string series_wanted = padded(MVTSERIES, 3);
  if (one_type) {
    LPRINTLINE = false;
    gl.SETORDER(Usual("GL_DT"));
    gl.SEEK(Usual(series_wanted + DATEFROM.dtos()), Usual(true));
    const std::string head = "Voucher Type: " + MVTNAME;
    HEADLINE = Array{Usual(Array{Usual(util::NPADC(Usual(head), static_cast<int>(PAGEWIDTH))), Usual(PAGEWIDTH),
                                 Usual(3L)})};
  } else {
    gl.SETORDER(Usual("GL_DV"));
    gl.SEEK(Usual(DATEFROM.dtos()), Usual(true));
  }
  auto more = [&] {
    return CONTINUED && !gl.EOF_() && date_at(gl, "GLDATE") <= DATEUPTO &&
           (!one_type || padded(text_at(gl, "GLVTSERIES"), 3) == series_wanted);
  };
  auto place = [&](const std::string& series, const std::string& voucher) {
    if (headers_ && headers_->USED()) headers_->SEEK(Usual(series + voucher));
  };
  PRINTHEADING();
  while (more()) {
    const std::string voucher = padded(text_at(gl, "GLVHNO"), 6);
    const std::string series = padded(text_at(gl, "GLVTSERIES"), 3);
    const std::string code = padded(text_at(gl, "GLACISNO"), 7);
    place(series, voucher);
    std::string narration;
    if (headers_ && headers_->USED() && !headers_->EOF_() && padded(text_at(*headers_, "VHVTSERIES"), 3) == series &&
        padded(text_at(*headers_, "VHNO"), 6) == voucher)
      narration = headers_->VHNARRATION();
    if (util::trim(narration).empty()) narration = gl.GLNARRATION();
    DETAILLINE(Usual(date_at(gl, "GLDATE")), Usual(gl.GLVOUCHERNO()), Usual(account_text(code)),
               Usual(number_at(gl, "GLAMOUNT")));
    gl.SKIP(1);
    while (!gl.EOF_() && padded(text_at(gl, "GLVHNO"), 6) == voucher && padded(text_at(gl, "GLVTSERIES"), 3) == series) {
      place(series, voucher);
      DETAILLINE({}, {}, Usual(account_text(padded(text_at(gl, "GLACISNO"), 7))), Usual(number_at(gl, "GLAMOUNT")));
      gl.SKIP(1);
    }
    for (const std::string& line : check_list_narration(narration)) QOUTROW(Usual(line));
    QOUTROW();
  }
  PRINTOFF();
  return true;
}

void VNPRINT::close_tables() {
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(headers_.get()), static_cast<data::DBFSERVER*>(accounts_.get()),
                             static_cast<data::DBFSERVER*>(ledger_.get())})
    if (s && s->USED()) s->CLOSE();
  headers_ = {};
  accounts_ = {};
  ledger_ = {};
}

bool VNPRINT::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kType))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& VNPRINT::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("VNPRINT", &report::TBWINREPORT::klass()).factory([] {
        return rt::Ref<rt::Object>(rt::make_ref<VNPRINT>());
      });
  return c;
}

void register_check_list_class() { rt::register_class(VNPRINT::klass()); }

}  // namespace quim::accounting::ledger
