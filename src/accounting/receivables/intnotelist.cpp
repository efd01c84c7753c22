#include "accounting/receivables/intnotelist.h"

#include <cstdio>

#include "accounting/postingtools.h"
#include "accounting/receivables/intnoterules.h"
#include "data/accounting/fields.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "settings/globalvalues.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcolour.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::receivables {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

bool account_exists(std::string_view code) {
  data::OpenedTable<data::DBFSERVER> accounts(data::create_table(Symbol("ACCOUNT"), data::unopened()),
                                              open_in("AC_SR", data::Access::ReadOnly));
  return accounts && accounts->SEEK(Usual(padded(code, 7)));
}

InterestRow row_of(data::DBFSERVER& s) {
  InterestRow r;
  r.entry = static_cast<long>(number_at(s, "ENTRYNO"));
  r.customer = text_at(s, "ACISNO");
  r.invoice = text_at(s, "INVNO");
  r.invoice_date = date_at(s, "INVDT");
  r.received = number_at(s, "RECDAMT");
  r.due = number_at(s, "DUEAMT");
  r.days = static_cast<long>(number_at(s, "LTPDAYS"));
  r.interest = number_at(s, "INTAMT");
  return r;
}

bool ticked(data::DBFSERVER& s) {
  const Usual v = s.FIELDGET(Usual("CREATE"));
  return v.is_logic() && v.as_logic();
}

void show_error(gui::Window* owner, std::string_view text) {
  if (gui::has_host())
    gui::host().message_box(owner, text, "Error", gui::mb::OK | gui::mb::ICONSTOP);
  else
    util::error_box(text);
}

long rgb(int r, int g, int b) { return r + g * 256L + b * 65536L; }

}  // namespace

NotesOutcome post_interest_notes(data::DBFSERVER& rows, std::string_view series, Date today) {
  NotesOutcome out;
  const std::string interest_account = settings::global_text("INTRAC");
  util::PreservedServer keep(rows);
  util::NotificationPause pause(&rows);

  // Nothing is written when a note could not be posted at all.
  bool wanted = false;
  for (rows.GOTOP(); !rows.EOF_(); rows.SKIP())
    if (ticked(rows) && note_open(text_at(rows, "CRDRNO")) && number_at(rows, "INTAMT") > 0) wanted = true;
  if (wanted) {
    if (std::string why = debit_note_refusal(series, interest_account, &account_exists); !why.empty()) {
      out.reason = why;
      return out;
    }
  }

  for (rows.GOTOP(); !rows.EOF_(); rows.SKIP()) {
    const std::string state = text_at(rows, "CRDRNO");
    if (!note_open(state)) continue;
    if (!ticked(rows)) {
      if (util::trim(state) == kNoInterest) continue;
      if (!rows.RECLOCK()) {
        out.reason = "The interest row could not be locked.";
        return out;
      }
      rows.FIELDPUT(Usual("CRDRNO"), Usual(std::string(kNoInterest)));
      rows.COMMITANDUNLOCK();
      ++out.declined;
      continue;
    }
    const InterestRow row = row_of(rows);
    if (!(row.interest > 0)) continue;
    vouchers::GeneratedVoucher v = debit_note_voucher(row, series, interest_account, today);
    const std::int64_t recno = rows.RECNO();
    v.link = [&rows, recno](const std::string& sr, const std::string& number) -> std::string {
      if (!rows.GOTO(recno) || !rows.RECLOCK()) return "The interest row could not be locked.";
      rows.FIELDPUT(Usual("CRDRNO"), Usual(padded(sr, 3) + number));
      if (!rows.COMMITANDUNLOCK()) return "The interest row could not be written.";
      return {};
    };
    const vouchers::WrittenVoucher w = vouchers::write_generated_voucher(v);
    if (!w) {
      // The writer took the note out again; the row goes back to its state
      // if the number reached it before the failure.
      out.reason = w.reason;
      try {
        rows.GOTO(recno);
        rows.REFRESH();
        if (text_at(rows, "CRDRNO") != state && rows.RECLOCK()) {
          rows.FIELDPUT(Usual("CRDRNO"), Usual(state));
          rows.COMMITANDUNLOCK();
        }
      } catch (const std::exception& e) {
        out.reason += std::string(" ") + e.what();
      }
      return out;
    }
    rows.GOTO(recno);
    ++out.posted;
  }
  return out;
}

bool recompute_interest_row(data::DBFSERVER& rows, bool cheque_date_changed) {
  const double due = number_at(rows, "DUEAMT");
  long days = static_cast<long>(number_at(rows, "LTPDAYS"));
  if (cheque_date_changed) {
    Date paid = date_at(rows, "CHQDT");
    if (paid.empty()) paid = date_at(rows, "RCPTDT");
    days = late_days(date_at(rows, "DUEDT"), paid);
  }
  const double interest = CALCINTAMT(due, days, number_at(rows, "INTRATE"));
  if (!rows.RECLOCK()) return false;
  rows.FIELDPUT(Usual("LTPDAYS"), Usual(static_cast<double>(days)));
  rows.FIELDPUT(Usual("INTAMT"), Usual(interest));
  return rows.COMMITANDUNLOCK();
}

// ============================================================ the list

bool INTCRDRBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>&, const Usual& extra,
                              ui::ListOptions options) {
  set_caption("Interest Debit Calculation List");
  TBWINDOWSYM = Symbol("USELESS");
  Ref<data::DBFSERVER> t = data::create_table(Symbol("INTCRDR"), data::unopened());
  bool missing = false;
  std::string why;
  if (t) data::open_as(*t, open_in("ENTRYNO", data::Access::Exclusive), &missing, &why);
  Ref<util::TableServer> shown;
  if (t && t->USED()) {
    OINTCRDR = t;
    shown = Ref<util::TableServer>(t.get());
    auto col = [](const char* caption, const char* field, long width) {
      return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width)});
    };
    ODCBROWSER->USEWITHFS(
        shown, {}, {}, {},
        Usual(Array{col("Entry No", "ENTRYNO", 7), col("A/C Code", "ACISNO", 10), col("Recpt.No.", "RCPTNO", 10),
                    col("Rcpt.Dt.", "RCPTDT", 10), col("Invoice No", "INVNO", 15), col("Invoice Date", "INVDT", 10),
                    col("Due Date", "DUEDT", 10), col("NetAmt", "NETAMT", 14), col("Recd. Amt", "RECDAMT", 14),
                    col("Due Amount", "DUEAMT", 14), col("Cheque No.", "CHQNO", 10),
                    col("Cheque Date", "CHQDT", 10), col("Late Pay. Days", "LTPDAYS", 8),
                    col("Int. Rate", "INTRATE", 8), col("Int. Amt", "INTAMT", 14), col("Create D.N.", "CREATE", 6),
                    col("Cr/Dr No ", "CRDRNO", 18)}));
    for (const char* f : {"CHQDT", "CREATE", "INTRATE"})
      if (ui::TBDATACOLUMN* c = ODCBROWSER->GETOPENCOLUMN(Symbol(f))) c->EDITABLEBYF2 = true;
    ODCBROWSER->add_colour_condition(rt::make_ref<ui::BCOLORCONDITION>(
        Usual("'_NO_INT' $ AllTrim(CRDRNO)"), Ref<rt::Object>(), Usual(), Usual(rgb(244, 247, 164))));
    ODCBROWSER->add_colour_condition(rt::make_ref<ui::BCOLORCONDITION>(
        Usual("!(CRDRNO == '00000000 ')"), Ref<rt::Object>(), Usual(), Usual(rgb(125, 231, 236))));
  }
  options.add = false;
  options.modify = false;
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, shown, extra, options);
  if (!shown) {
    show_error(nullptr, "Interest table is in use by another user");
    DESTROY();
    return false;
  }
  LF2EDITENABLED = true;
  ENABLEF2EDITBUTTON();
  return ok;
}

std::string saved_debit_note_series() {
  // The calculation window saves its series, debit-note type, threshold and rate.
  Usual saved[4];
  if (!util::RESTPARAMSUSER("INTCRDR.REP", saved)) return {};
  return saved[1].is_string() ? saved[1].str() : std::string();
}

void INTCRDRBROWSER::SHOW() {
  if (destroyed()) return;
  // Opened on its own (from the menu), the list posts in the debit-note
  // type the calculation last used.
  if (util::trim(VNTYPE).empty()) VNTYPE = saved_debit_note_series();
  ADDTOOLBAR();
  ui::TBTABLE::SHOW();
}

void INTCRDRBROWSER::SHOW(int show_state, std::string_view series) {
  VNTYPE = util::trim(series).empty() ? saved_debit_note_series() : std::string(series);
  if (destroyed()) return;
  ADDTOOLBAR();
  ui::TBTABLE::SHOW(show_state);
}

bool INTCRDRBROWSER::ADDTOOLBAR() {
  if (TBTBHEIGHT == 0 || NTBBUTTONS > 0) return true;
  TBTBWIDTH = 42;
  ui::TBTABLE::ADDTOOLBAR();
  TBTOOLBARADDGAP();
  TBTOOLBARADD("&OK", Symbol("PBOK"), Usual("Ok"), Usual("NALTF2"));
  TBTOOLBARSHOW();
  return true;
}

std::string INTCRDRBROWSER::column_field(int column) const {
  if (!ODCBROWSER) return {};
  const int n = column > 0 ? column : ODCBROWSER->current_column();
  ui::TBDATACOLUMN* c = ODCBROWSER->GETOPENCOLUMN(static_cast<std::size_t>(n));
  return c ? c->field().name() : std::string();
}

Usual INTCRDRBROWSER::CELLEDIT(int mode, int row, int column) {
  Ref<INTCRDRBROWSER> keep(this);
  const std::string field = column_field(column);
  if (mode == ui::kCellEditAsk || mode == ui::kCellEditAskMouse) {
    // Only the three columns of an open row may change.
    const bool open = OINTCRDR && OINTCRDR->USED() && !OINTCRDR->EOF_() && note_open(text_at(*OINTCRDR, "CRDRNO"));
    if (!open || (field != "CREATE" && field != "CHQDT" && field != "INTRATE")) return Usual(false);
    return ui::TBTABLE::CELLEDIT(mode, row, column);
  }
  const Usual done = ui::TBTABLE::CELLEDIT(mode, row, column);
  if (mode == ui::kCellEditAccepted && OINTCRDR && OINTCRDR->USED() && !OINTCRDR->EOF_() &&
      (field == "CHQDT" || field == "INTRATE")) {
    recompute_interest_row(*OINTCRDR, field == "CHQDT");
    if (ODCBROWSER) ODCBROWSER->refresh();
  }
  return done;
}

bool INTCRDRBROWSER::TBREMOVE() {
  Ref<INTCRDRBROWSER> keep(this);
  if (!OINTCRDR || !OINTCRDR->USED() || OINTCRDR->EOF_()) return true;
  if (!note_open(text_at(*OINTCRDR, "CRDRNO"))) return true;
  if (!OINTCRDR->RECLOCK()) return true;
  OINTCRDR->DELETE_();
  OINTCRDR->COMMITANDUNLOCK();
  OINTCRDR->SKIP();
  if (OINTCRDR->EOF_()) OINTCRDR->GOTOP();
  if (ODCBROWSER) ODCBROWSER->refresh();
  return true;
}

bool INTCRDRBROWSER::PBOK() {
  Ref<INTCRDRBROWSER> keep(this);
  if (!OINTCRDR || !OINTCRDR->USED()) return true;
  const util::WorkingDates& d = util::working_dates();
  const NotesOutcome done =
      post_interest_notes(*OINTCRDR, VNTYPE, d.CURRENTDATE.empty() ? Date::today() : d.CURRENTDATE);
  OINTCRDR->REFRESH();
  if (ODCBROWSER) ODCBROWSER->refresh();
  if (!done.reason.empty()) show_error(this, done.reason);
  return true;
}

void INTCRDRBROWSER::DESTROY() {
  Ref<INTCRDRBROWSER> keep(this);
  ui::TBTABLE::DESTROY();
  if (OINTCRDR && OINTCRDR->USED()) OINTCRDR->CLOSE();
}

Ref<INTCRDRBROWSER> open_interest_list(Ref<gui::Window> owner, std::string_view series) {
  auto list = rt::make_ref<INTCRDRBROWSER>();
  ui::TBTABLE::construct(*list, std::move(owner), Usual(), {}, Usual());
  if (!list->destroyed()) list->SHOW(0, series);
  return list;
}

// ============================================================ class

const rt::ClassInfo& INTCRDRBROWSER::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> INTCRDRBROWSER& { return static_cast<INTCRDRBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("INTCRDRBROWSER", &ui::TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<INTCRDRBROWSER>()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("TBREMOVE", [self](rt::Object& o, Args) { return Usual(self(o).TBREMOVE()); })
          .method("ADDTOOLBAR", [self](rt::Object& o, Args) { return Usual(self(o).ADDTOOLBAR()); });
  return c;
}

void register_interest_list_class() { rt::register_class(INTCRDRBROWSER::klass()); }

}  // namespace quim::accounting::receivables
