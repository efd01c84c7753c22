#include "accounting/chequelists/pdclprint.h"

#include <optional>

#include "accounting/chequelists/chequerules.h"
#include "accounting/chequelists/listcommon.h"
#include "accounting/inquiry/schedulepick.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "ui/controls/lookupedit.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::chequelists {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

bool ticked(const Usual& v) { return v.is_logic() && v.as_logic(); }

Usual origin() { return Usual(Array{Usual(0L), Usual(0L)}); }

}  // namespace

bool PDCLPRINT::EXPOSE(const Usual& first, const Usual& date, const Usual& bank, const Usual&, const Usual&,
                       const Usual&) {
  if (first.is_array()) {
    PDCARRAY = first.as_array();
    LSHOWPARAM = false;
    MPDCMSR.clear();
    DATEFROM = DATEUPTO = date.is_date() ? date.as_date() : rt::Date();
    BANKNAME = rt::text_or_empty(bank);
    LGETDATERANGE = false;
    LWIN = false;
  } else {
    LSHOWPARAM = true;
    MPDCMSR = first.is_string() && !util::trim(first.str()).empty() ? padded(first.str(), 3) : std::string();
    BANKNAME.clear();
    LGETDATERANGE = true;
    LWIN = true;
  }
  return report::TBWINREPORT::EXPOSE(Usual("Post Dated Cheques List"), origin());
}

bool PDCLPRINT::DRAWWINDOW(const Usual& row, const Usual& col) {
  if (LWIN) {
    const Usual logic = spec_value(rt::make_ref<data::LOGICALFS>()), box(Symbol("TBCHECKBOX"));
    ADDPARAM(2, 2, "Consider Entry Date", 15, Symbol("CONSENTDT"), 1, Usual(CONSENTDT), logic, box);
    ADDPARAM(3, 2, "Account Wise", 15, Symbol("ACCWISE"), 1, Usual(ACCWISE), logic, box);
    ADDPARAM(4, 2, "Schedule Name : ", 15, Symbol("MSCNAME"), 30, Usual(MSCNAME),
             spec_value(rt::make_ref<data::CHARACTER40>()), Usual(Symbol("TBSINGLELINEEDIT")), {}, {}, {},
             Usual(Symbol("ESCHEDULENAMESLE")), Usual("Report Parameters, Schedule Name"));
    ADDPARAM(5, 2, "&Account List...", 11, Symbol("PBACLIST"), 11, {}, {}, Usual(Symbol("TBPUSHBUTTON")), {}, {}, {},
             {}, Usual("Report Parameters, Account List"));
  }
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool PDCLPRINT::POSTINIT(ui::ParamWindowBase*) {
  if (!LWIN) return true;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("MSCNAME")))) {
    f->CREATETABLE({}, {}, true);
    if (MSCISNO != 0) f->RETURNVALUE(Usual(MSCISNO));
  }
  if (gui::Control* box = GETCONTROL(Symbol("ACCWISE"))) box->set_value(Usual(false));
  inquiry::enable_account_list(*this, false);
  return true;
}

bool PDCLPRINT::BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) {
  if (LWIN) {
    inquiry::enable_account_list(*this, ticked(GETPARAMVALUE(Symbol("ACCWISE"))));
  }
  return report::TBWINREPORT::BUTTONCLICK(control, window);
}

bool PDCLPRINT::TBSLEVALID_MSCNAME() {
  if (const std::optional<long> n = inquiry::chosen_schedule(*this)) MSCISNO = *n;
  return true;
}

bool PDCLPRINT::PBACLIST() {
  rt::Ref<PDCLPRINT> keep(this);
  Array display, rows;
  long held = REPACSC;
  if (inquiry::pick_schedule_accounts(*this, MSCISNO, &held, display, rows)) {
    ACARRAY = display;
    ACFLGARRAY = rows;
    REPACSC = MSCISNO;
  }
  return true;
}

Usual PDCLPRINT::UPDATEPARAM(ui::ParamWindowBase* window) {
  if (LWIN) {
    ACCWISE = ticked(GETPARAMVALUE(Symbol("ACCWISE")));
    if (ACCWISE) {
      if (!inquiry::any_account_ticked(ACFLGARRAY)) {
        util::error_box("Select Account Name From Account List");
        return Usual(false);
      }
      if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("MSCNAME")))) {
        const Usual n = f->RETURNVALUE();
        MSCNAME = util::rtrim(rt::text_or_empty(f->VALUE()));
        MSCISNO = n.is_number() ? static_cast<long>(n.as_double()) : 0;
      }
    }
    CONSENTDT = ticked(GETPARAMVALUE(Symbol("CONSENTDT")));
  }
  // The run's own answer says whether it ran; a period refused by the base
  // (or an output that did not open) keeps the window open.
  LKEEPPARAMWINDOW = false;
  const Usual ran = report::TBWINREPORT::UPDATEPARAM(window);
  if (!ticked(ran)) return Usual(false);
  return Usual(LSHOWPARAM);
}

bool PDCLPRINT::DEFINECOLUMNS() {
  PRINTDT = DATEFROM != DATEUPTO;
  ENTRYCOL = ADDCOLUMN(Symbol("ENTRYCOL"), "Ent.No.", rt::make_ref<data::NUMERICFS>(6), column_options(2, "FONTNORMAL"));
  CHQNOCOL = ADDCOLUMN(Symbol("CHQNOCOL"), "Cheque No.", rt::make_ref<data::CHARACTERFS>(10),
                       column_options(1, "FONTCONTINUE"));
  CHQDTCOL = ADDCOLUMN(Symbol("CHQDTCOL"), "Date", rt::make_ref<data::DATEFSYY>(),
                       column_options(1, "FONTCONTINUE", PRINTDT));
  BANKCOL = ADDCOLUMN(Symbol("BANKCOL"), "Bank Name & Branch", rt::make_ref<data::CHARACTERFS>(22),
                      column_options(1, "FONTCONTINUE"));
  ACNAMECOL = ADDCOLUMN(Symbol("ACNAMECOL"), "Account Name", rt::make_ref<data::CHARACTERFS>(30),
                        column_options(1, "FONTCONTINUE", !ACCWISE));
  CHQAMTCOL = ADDCOLUMN(Symbol("CHQAMTCOL"), "Amount", rt::make_ref<data::NUMERICFS>(13, 2),
                        column_options(2, "FONTCONTINUE", true, true));
  return true;
}

bool PDCLPRINT::passes(data::DBFSERVER& h) const {
  if (data::inventory::logic_of(h.FIELDGET(Usual("PDCPRESENT")))) return false;
  if (LSHOWPARAM && !MPDCMSR.empty() && padded(text_at(h, "PDCSR"), 3) != MPDCMSR) return false;
  return pdc_in_period(date_at(h, "PDCDATE"), date_at(h, "PDCCHQDT"), CONSENTDT, DATEFROM, DATEUPTO);
}

void PDCLPRINT::cheque_line(data::DBFSERVER& h, data::DBFSERVER* accounts) {
  std::string name;
  if (accounts && accounts->SEEK(Usual(padded(text_at(h, "PDCACISNO"), 7)))) name = text_at(*accounts, "ACNAME");
  ENTRYCOL->VALUE(Usual(static_cast<long>(number_at(h, "PDCSEQNO"))));
  CHQNOCOL->VALUE(Usual(text_at(h, "PDCCHQNO")));
  CHQDTCOL->VALUE(Usual(date_at(h, "PDCCHQDT")));
  BANKCOL->VALUE(Usual(text_at(h, "PDCBANK")));
  ACNAMECOL->VALUE(Usual(name));
  CHQAMTCOL->VALUE(Usual(number_at(h, "PDCAMTRECD")));
  QOUTCOLS(Symbol("DATA"));
}

void PDCLPRINT::totals(int level, const char* caption) {
  if (caption) BANKCOL->FOOTER = Usual(caption);
  // A level whose totals are all zero is carried on without a line.
  PRINTTOTALS(level, !COLTOTALAREZERO(level));
}

// The marked accounts in the pick list's order, each with its pending
// cheques under an account line and its total; a grand total at the end.
void PDCLPRINT::account_wise(data::DBFSERVER& h, data::DBFSERVER* accounts) {
  REPONAME = "List OF Pending Post Dated Cheques For " + DATEFROM.dtoc() + " UPTO " + DATEUPTO.dtoc();
  PRINTHEADING();
  h.SETORDER(Usual("PDC_AC"));
  for (const Usual& r : ACFLGARRAY.items()) {
    if (!CONTINUED) break;
    if (!r.is_array() || !ticked(r.as_array()[2])) continue;
    FIRSTTIME = true;
    const std::string code = padded(rt::text_or_empty(r.as_array()[1]), 7);
    // An account the account table no longer holds lists nothing.
    if (!accounts || !accounts->SEEK(Usual(code))) continue;
    const std::string name = util::trim(text_at(*accounts, "ACNAME"));
    if (h.SEEK(Usual(code)))
      for (; CONTINUED && !h.EOF_() && padded(text_at(h, "PDCACISNO"), 7) == code; h.SKIP(1)) {
        if (!passes(h)) continue;
        if (FIRSTTIME) {
          QOUTROW(Usual("Account Name : " + name), Usual(79L), {}, Usual(Symbol("FONTNORMAL")));
          FIRSTTIME = false;
        }
        cheque_line(h, accounts);
        accounts->SEEK(Usual(code));
      }
    totals(1, "TOTAL");
  }
  totals(2, "GRAND TOTAL");
}

bool PDCLPRINT::START() {
  data::OpenedTable<data::DBFSERVER> cheques(data::create_table(Symbol("PDCHDR"), data::unopened()),
                                             open_in("PDC_CHDT", data::Access::ReadOnly, true));
  data::OpenedTable<data::DBFSERVER> accounts(data::create_table(Symbol("ACCOUNT"), data::unopened()),
                                              open_in("AC_SR", data::Access::ReadOnly, true));
  LPRINTLINE = false;
  if (!cheques) {
    if (!cheques.failure().empty()) report_unreadable("PDCHDR", cheques.failure());
    PRINTOFF(true, {}, true);
    return true;
  }
  util::NotificationPause quiet_cheques(*cheques);
  std::optional<util::NotificationPause> quiet_accounts;
  if (accounts) quiet_accounts.emplace(*accounts);
  data::DBFSERVER* names = accounts ? accounts.get() : nullptr;
  if (LWIN && ACCWISE) {
    account_wise(*cheques, names);
  } else {
    REPONAME = "List Of Pending Post Dated Cheques For " + DATEFROM.dtoc() + " UPTO " + DATEUPTO.dtoc();
    for (cheques->GOTOP(); CONTINUED && !cheques->EOF_(); cheques->SKIP(1)) {
      if (!passes(*cheques)) continue;
      if (!LSHOWPARAM) {
        const long entry = static_cast<long>(number_at(*cheques, "PDCSEQNO"));
        bool chosen = false;
        for (const Usual& r : PDCARRAY.items())
          if (r.is_array() && r.as_array().size() >= 3 && ticked(r.as_array()[2]) && r.as_array()[3].is_number() &&
              static_cast<long>(r.as_array()[3].as_double()) == entry)
            chosen = true;
        if (!chosen) continue;
      }
      if (FIRSTTIME) {
        PRINTHEADING();
        FIRSTTIME = false;
      }
      cheque_line(*cheques, names);
    }
    totals(1, nullptr);
  }
  quiet_accounts.reset();
  PRINTOFF(true, {}, true);
  return true;
}

bool PDCLPRINT::DESTROY(ui::ParamWindowBase* window) {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("MSCNAME")))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& PDCLPRINT::klass() {
  auto self = [](rt::Object& o) -> PDCLPRINT& { return static_cast<PDCLPRINT&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("PDCLPRINT", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PDCLPRINT>()); })
          .method("PBACLIST", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).PBACLIST()); })
          .method("TBSLEVALID_MSCNAME",
                  [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBSLEVALID_MSCNAME()); });
  return c;
}

}  // namespace quim::accounting::chequelists
