#include "accounting/cashbook/cashbookwindows.h"

#include <cmath>

#include "accounting/cashbook/cashbookprint.h"
#include "accounting/masters/lookupfields.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "data/periodlock.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/bitmaps.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "platform/runtime/error.h"
#include "platform/runtime/error_context.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::cashbook {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

namespace tpl = gui::tpl;

using ui::whole;

// The day the cash book opens on: the working date, moved into the
// company's year when it lies outside it (a date the day field would refuse,
// so that the form could not be left without typing another).
rt::Date opening_day() {
  return util::day_in_financial_year(settings::global_date("CURRENTDATE", rt::Date::today()));
}

const gui::Font& heading_font() {
  static const gui::Font f{"Microsoft Sans Serif", 10, true, false, true};
  return f;
}

Usual value_of(const gui::Window& w, const char* name) {
  gui::Control* c = w.control(Symbol(name));
  return c ? c->value() : Usual();
}

void set_value_of(gui::Window& w, const char* name, const Usual& v) {
  ui::set_control_value(w, name, v);
}

rt::Date date_of(const Usual& v) {
  if (v.is_date()) return v.as_date();
  if (v.is_string()) return rt::Date::ctod(v.str());
  return {};
}

// An edit of the template with its field spec.
rt::Ref<gui::Control> edit_with(const ControlTemplate& t, rt::Ref<data::FIELDSPEC> spec, const char* caption) {
  ControlTemplate plain = t;
  plain.klass = "TBSINGLELINEEDIT";
  rt::Ref<gui::Control> c = ui::make_template_control(plain);
  if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) {
    e->FIELDSPEC(std::move(spec));
    if (t.styles & tpl::UpperCase) e->set_upper_case(true);
  }
  c->set_caption(caption);
  return c;
}

// A look-up field of the template's class, else a plain edit in its place.
rt::Ref<gui::Control> lookup_or_edit(const ControlTemplate& t, rt::Ref<data::FIELDSPEC> spec, const char* caption) {
  rt::Ref<gui::Control> c = masters::make_lookup_field(t.klass, t.name);
  if (!c) return edit_with(t, std::move(spec), caption);
  if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get()); e && (t.styles & tpl::UpperCase)) e->set_upper_case(true);
  c->set_caption(caption);
  return c;
}

// ---- the day form's layout (dialog units) ------------------------------------
// Both forms keep within the 800 points across that windows are scaled from
// to the user's screen.

constexpr gui::TopLeftRect kReceiptGrid{4, 50, 254, 150};
constexpr gui::TopLeftRect kPaymentGrid{262, 50, 254, 150};

const gui::DialogTemplate& day_template() {
  const gui::Font* bold = &ui::bold_label_font();
  const gui::Font* head = &heading_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "TXTDATE", "Date : ", {4, 22, 26, 9}, 0, 0, -1, bold},
      {"TBDATESLE", "MCBDATE", "", {32, 20, 52, 12}, 0, 10, -1, nullptr, {}, {}, nullptr, "Date"},
      {"TBFIXEDTEXT", "TXTCASHBOOK", "CASH BOOK", {4, 3, 512, 12}, 0, 0, -1, head},
      {"TBFIXEDTEXT", "TXTFINALBALE", "Final Balance :", {346, 22, 62, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MCBFINALBAL", "", {410, 20, 106, 12}, tpl::ReadOnly, 16, -1, nullptr, {}, {}, nullptr,
       "Final Balance (Cash Book)"},
      {"TBFIXEDTEXT", "TXTRECEIPT", "Receipt/Jama Paksha", {4, 38, 254, 11}, 0, 0, -1, head},
      {"TBFIXEDTEXT", "TXTPAYMENT", "Payment/Nama Paksha", {262, 38, 254, 11}, 0, 0, -1, head},
      {"TBSINGLELINEEDIT", "MCBNARRATION", "", {152, 206, 190, 12}, tpl::ReadOnly, 80, -1, nullptr, {}, {}, nullptr,
       "Narration-Entry"},
      {"TBSINGLELINEEDIT", "MCBREFVNO", "", {50, 206, 56, 12}, tpl::ReadOnly, 10, -1, nullptr, {}, {}, nullptr,
       "Reference Voucher No & Date"},
      {"TBFIXEDTEXT", "TXTCLOSINGBAL", "Closing Balance", {346, 208, 62, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MCBCLOSINGBAL", "", {410, 206, 106, 12}, tpl::ReadOnly, 13},
      {"TBFIXEDTEXT", "TXTOPENINGBAL", "Opening Balance :", {150, 22, 72, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MCBOPENINGBAL", "", {224, 20, 106, 12}, tpl::ReadOnly, 13, -1, nullptr, {}, {}, nullptr,
       "Opening Balance (Cash Book)"},
      {"TBFIXEDTEXT", "TXTREFVNO", "Ref.V.No.", {4, 208, 44, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "TXTNARRATION", "Narration", {110, 208, 40, 9}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"CashBookWindow", 520, 224, ui::dialog_font(), "Cash Book Entry", controls};
  return t;
}

const gui::DialogTemplate& line_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"EACCOUNTCODESLE", "MGLACISNO", "", {4, 13, 52, 12}, tpl::UpperCase, 7, -1, nullptr, {}, {}, nullptr,
       "Account Code-Transactions"},
      {"EACCOUNTNAMESLE", "MGLACNAME", "", {60, 13, 142, 12}, tpl::UpperCase, 40, -1, nullptr, {}, {}, nullptr,
       "Account Code-Transactions"},
      {"TBSINGLELINEEDIT", "MGLAMOUNT", "", {380, 13, 64, 12}, 0, 13, -1, nullptr, {}, {}, nullptr,
       "Credit/Debit Amount"},
      {"TBSINGLELINEEDIT", "MGLREFVNO", "", {448, 13, 56, 12}, 0, 10, -1, nullptr, {}, {}, nullptr,
       "Reference Voucher No & Date"},
      {"TBFIXEDTEXT", "TXTNARRATION", "Narration", {4, 32, 52, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "TXTACISNO", "A/c Code", {4, 3, 52, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "TXTACNAME", "Account Name", {60, 3, 142, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "TXTAMOUNT", "Amount", {380, 3, 64, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "TXTREFVNO", "Ref.V.No", {448, 3, 56, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MACSTATION", "", {206, 13, 80, 12}, tpl::ReadOnly | tpl::UpperCase, 20, -1, nullptr, {},
       {}, nullptr, "Account Code-Transactions"},
      {"TBSINGLELINEEDIT", "MACCURBAL", "", {290, 13, 86, 12}, tpl::ReadOnly | tpl::UpperCase, 16, -1, nullptr, {},
       {}, nullptr, "Account Code-Transactions"},
      {"TBFIXEDTEXT", "TXTACSTATION", "Station", {206, 3, 80, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "TXTACCURBAL", "Current Balance", {290, 3, 86, 9}, 0, 0, -1, bold},
      {"ESTDPARTSLE", "MVDTLPART", "", {60, 30, 444, 12}, tpl::UpperCase, 255, -1, nullptr, {}, {}, nullptr,
       "Narration-Entry"},
  };
  static const gui::DialogTemplate t{"CashBookDetailWindow", 524, 62, ui::dialog_font(), "Cash Book Detail",
                                     controls};
  return t;
}

std::string balance_text(double v) { return util::ACTTRANS(v, "999999999.99"); }
std::string account_balance_text(double v) { return util::ACTTRANS(v, "9999999999.99"); }

// A table of the company for the day form; a missing or damaged file
// leaves it closed, with the reason added to `why`.
template <class T>
rt::Ref<T> open_quietly(const char* order, std::string& why) {
  rt::Ref<T> s = rt::make_ref<T>();
  s->INIT(data::unopened());
  bool missing = false;
  std::string failure;
  data::OpenAs how;
  how.order = Usual(order);
  how.quiet = true;
  if (!data::open_as(*s, how, &missing, &failure) && why.empty())
    why = failure.empty() ? std::string("A table of the company is missing.") : failure;
  return s;
}

void refresh_grid(ui::TBBROWSER* g) {
  if (!g) return;
  if (g->has_method(Symbol("REFRESH"))) g->send(Symbol("REFRESH"));
  g->FOLLOWSERVER();
}

}  // namespace

// ================================================================ VALIDDATEFS

bool VALIDDATEFS::VALIDATE(const Usual& value) { return util::VALIDDATE(date_of(value)); }

const rt::ClassInfo& VALIDDATEFS::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("VALIDDATEFS", &data::DATEFS::klass())
                                     .factory([] { return rt::Ref<rt::Object>(rt::make_ref<VALIDDATEFS>()); })
                                     .method("VALIDATE", [](rt::Object& o, std::span<const Usual> a) {
                                       return Usual(static_cast<VALIDDATEFS&>(o).VALIDATE(rt::arg(a, 0)));
                                     });
  return c;
}

// ================================================================ ACGRLEDGER

void ACGRLEDGER::PREINIT(const Usual& arg) {
  CDBFNAME = "GrLedger.dbf";
  GRLEDGER::PREINIT(arg);
}

std::string ACGRLEDGER::GLACNAME() {
  if (!ACCOUNT || !ACCOUNT->USED()) return {};
  ACCOUNT->SETORDER(Usual("AC_SR"));
  if (!ACCOUNT->SEEK(Usual(padded(text_at(*this, "GLACISNO"), 7)))) return {};
  return text_at(*ACCOUNT, "ACNAME");
}

std::string ACGRLEDGER::GLACCURBAL() {
  if (!ACCOUNT || !ACCOUNT->USED()) return {};
  ACCOUNT->SETORDER(Usual("AC_SR"));
  if (!ACCOUNT->SEEK(Usual(padded(text_at(*this, "GLACISNO"), 7)))) return {};
  return account_balance_text(number_at(*ACCOUNT, "ACCURBAL"));
}

const rt::ClassInfo& ACGRLEDGER::klass() {
  auto self = [](rt::Object& o) -> ACGRLEDGER& { return static_cast<ACGRLEDGER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("ACGRLEDGER", &data::accounting::GRLEDGER::klass())
          .factory([] {
            auto s = rt::make_ref<ACGRLEDGER>();
            s->INIT();
            return rt::Ref<rt::Object>(s);
          })
          .access("GLACNAME", [self](rt::Object& o) { return Usual(self(o).GLACNAME()); })
          .access("GLACCURBAL", [self](rt::Object& o) { return Usual(self(o).GLACCURBAL()); });
  return c;
}

// ================================================================ CASHBOOKBROWSER

bool CASHBOOKBROWSER::POSTINIT(rt::Ref<gui::Window> owner, const Usual& id, const rt::Ref<util::TableServer>&,
                               const Usual& extra, ui::ListOptions options) {
  TBWINDOWSYM = Symbol("CASHBOOKWINDOW");
  set_caption("CASH BOOK");
  // One row, so that the list has a current row to open the day form on.
  dates_ = rt::make_ref<ui::BARRAYSERVER>(Array{Usual(Array{Usual("CBDATE"), Usual("D"), whole(8), whole(0)})});
  dates_->USE(Array{Usual(Array{Usual(opening_day())})});
  ODCBROWSER->USEWITHFS(dates_, {}, {}, {}, Usual(Array{Usual(Array{Usual("Date"), Usual(Symbol("CBDATE")), whole(8)})}));
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, dates_, extra, options);
  TBMODIFY();
  return ok;
}

bool CASHBOOKBROWSER::SEEK(const Usual& value) {
  if (!value.is_array()) return true;
  const Array a = value.as_array();
  if (a.size() < 3) return true;
  MDATE = date_of(a[1]);
  RECEIPTFLAG = receipt_side(rt::text_or_empty(a[2]), util::field_number(a[3]), cash_code());
  return true;
}

void CASHBOOKBROWSER::SHOW() {
  // The list itself stays hidden; the day form is the cash book.
  HIDE();
  apply_day();
}

bool CASHBOOKBROWSER::TBVIEW() {
  rt::Ref<CASHBOOKBROWSER> keep(this);
  ui::TBTABLE::TBVIEW();
  if (!destroyed()) apply_day();
  return true;
}

void CASHBOOKBROWSER::apply_day() {
  auto* form = dynamic_cast<CASHBOOKWINDOW*>(TBWINDOW.get());
  if (!form || form->destroyed()) return;
  if (!form->active()) form->activate();
  if (MDATE.empty()) return;
  form->day(MDATE);
  form->PCBDATE = MDATE;
  form->SETSCOPE(true);
  form->ISRECEIPTBROWSER = RECEIPTFLAG;
  form->CHANGEBROWSER(RECEIPTFLAG ? "R" : "P");
  if (ui::TBBROWSER* g = RECEIPTFLAG ? form->receipts() : form->payments(); g && g->visible()) form->set_focus(g);
}

const rt::ClassInfo& CASHBOOKBROWSER::klass() {
  auto self = [](rt::Object& o) -> CASHBOOKBROWSER& { return static_cast<CASHBOOKBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CASHBOOKBROWSER", &ui::TBTABLE::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CASHBOOKBROWSER>()); })
          // Opened from a ledger line, the list gets the line's server as its
          // fourth argument: the day and side come from the line.
          .method("INIT",
                  [self](rt::Object& o, std::span<const Usual> a) {
                    rt::Ref<gui::Window> owner;
                    if (rt::arg(a, 0).is_object()) owner = rt::ref_cast<gui::Window>(rt::arg(a, 0).as_object());
                    if (!owner)
                      if (auto& f = ui::framework_services().main_window)
                        if (rt::Object* m = f()) owner = rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(m));
                    auto* line = rt::arg(a, 3).is_object()
                                     ? dynamic_cast<data::accounting::GRLEDGER*>(rt::arg(a, 3).as_object().get())
                                     : nullptr;
                    Usual sought;
                    if (line && line->USED() && !line->EOF_())
                      sought = Usual(Array{line->FIELDGET(Usual("GLDATE")), line->FIELDGET(Usual("GLACISNO")),
                                           line->FIELDGET(Usual("GLAMOUNT"))});
                    ui::TBTABLE::construct(self(o), owner, rt::arg(a, 1), {}, Usual());
                    self(o).SEEK(sought);
                    return Usual(rt::Ref<rt::Object>(&o));
                  })
          .method("SEEK", [self](rt::Object& o, std::span<const Usual> a) { return Usual(self(o).SEEK(rt::arg(a, 0))); })
          .method("SHOW",
                  [self](rt::Object& o, std::span<const Usual>) {
                    self(o).SHOW();
                    return Usual(true);
                  })
          .method("TBVIEW", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBVIEW()); })
          .ivar("MDATE", [self](rt::Object& o) { return Usual(self(o).MDATE); },
                [self](rt::Object& o, const Usual& v) { self(o).MDATE = date_of(v); })
          .ivar("RECEIPTFLAG", [self](rt::Object& o) { return Usual(self(o).RECEIPTFLAG); },
                [self](rt::Object& o, const Usual& v) { self(o).RECEIPTFLAG = v.is_logic() && v.as_logic(); });
  return c;
}

// ================================================================ CASHBOOKWINDOW

void CASHBOOKWINDOW::INIT() {
  date_spec_ = rt::make_ref<VALIDDATEFS>();
  const gui::DialogUnits u =
      ui::build_template(*this, day_template(), [this](const ControlTemplate& t) -> rt::Ref<gui::Control> {
        const std::string_view n = t.name;
        if (n == "MCBDATE") {
          rt::Ref<gui::Control> c = ui::make_template_control(t);
          if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) e->FIELDSPEC(date_spec_);
          c->set_caption("Date");
          return c;
        }
        if (n == "MCBFINALBAL") return edit_with(t, rt::make_ref<data::CHARACTER16>(), "Final Balance");
        if (n == "MCBNARRATION") return edit_with(t, rt::make_ref<data::CHARACTER80>(), "Narration");
        if (n == "MCBREFVNO") return edit_with(t, rt::make_ref<data::CHARACTER10>(), "Ref.V.No.");
        if (n == "MCBCLOSINGBAL") return edit_with(t, rt::make_ref<data::NUMERIC13_2>(), "Closing Balance");
        if (n == "MCBOPENINGBAL") return edit_with(t, rt::make_ref<data::NUMERIC13_2>(), "Opening Balance");
        return {};
      });
  // The two lists, in the tab order after the final balance.
  for (const auto& [name, where] : {std::pair{"RECEIPTBROWSER", kReceiptGrid}, std::pair{"PAYMENTBROWSER", kPaymentGrid}}) {
    auto grid = rt::make_ref<ui::TBBROWSER>(name);
    const auto [origin, size] = u.place(where, u.y(day_template().height));
    grid->INIT(*this, origin, size);
  }
  TBDETAILBROWSER = rt::Ref<gui::Control>(control(Symbol("RECEIPTBROWSER")));
  set_caption("Cash Book Entry");
  HYPERLABEL(data::make_label(Symbol("CASHBOOKWINDOW"), "Cash Book Entry", {}, "Cash Book Entry"));
}

ui::TBBROWSER* CASHBOOKWINDOW::receipts() const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol("RECEIPTBROWSER")));
}
ui::TBBROWSER* CASHBOOKWINDOW::payments() const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol("PAYMENTBROWSER")));
}

bool CASHBOOKWINDOW::POSTINIT(rt::Ref<gui::Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                              const Usual& extra) {
  settings::set_global("FLAGG", Usual(true));
  ISDETAIL = true;
  LISDETAILOPTIONAL = true;
  TBDETAILWINDOWSYM = Symbol("CASHBOOKDETAILWINDOW");
  ISRECEIPTBROWSER = true;
  std::string why;
  ACCOUNT = open_quietly<data::accounting::ACCOUNT>("AC_SR", why);
  GRLEDGER = open_quietly<data::accounting::GRLEDGER>("GL_AC", why);
  const Usual columns(Array{Usual(Array{Usual("Code"), Usual(Symbol("GLACISNO")), whole(8)}),
                            Usual(Array{Usual("A/c Name"), Usual(Symbol("GLACNAME")), whole(28)}),
                            Usual(Array{Usual("Cur.Balance"), Usual(Symbol("GLACCURBAL")), whole(14), whole(2)}),
                            Usual(Array{Usual("Amount"), Usual(Symbol("GLABSAMT")), whole(11), whole(2)})});
  receipt_lines_ = open_quietly<ACGRLEDGER>("GL_DT", why);
  payment_lines_ = open_quietly<ACGRLEDGER>("GL_DT", why);
  if (!why.empty()) util::error_box("The cash book cannot show the company's ledger.\r\n" + why);
  for (auto [lines, grid] : {std::pair{receipt_lines_.get(), receipts()}, std::pair{payment_lines_.get(), payments()}}) {
    lines->ACCOUNT = ACCOUNT;
    if (grid && lines->USED()) grid->USEWITHFS(rt::Ref<util::TableServer>(lines), {}, {}, {}, columns);
  }
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  day(opening_day());
  SETSCOPE(false);
  if (gui::Control* d = control(Symbol("MCBDATE"))) set_focus(d);
  return ok;
}

void CASHBOOKWINDOW::DESTROY() {
  rt::Ref<CASHBOOKWINDOW> keep(this);
  ui::TBFORM::DESTROY();
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(ACCOUNT.get()), static_cast<data::DBFSERVER*>(GRLEDGER.get()),
                             static_cast<data::DBFSERVER*>(receipt_lines_.get()),
                             static_cast<data::DBFSERVER*>(payment_lines_.get())})
    if (s && s->USED()) s->CLOSE();
}

rt::Date CASHBOOKWINDOW::day() const { return date_of(value_of(*this, "MCBDATE")); }
void CASHBOOKWINDOW::day(rt::Date d) { set_value_of(*this, "MCBDATE", Usual(d)); }

double CASHBOOKWINDOW::closing() const { return util::field_number(value_of(*this, "MCBCLOSINGBAL")); }
void CASHBOOKWINDOW::closing(double v) { set_value_of(*this, "MCBCLOSINGBAL", Usual(money::round(v, 2))); }

void CASHBOOKWINDOW::show_final_balance() {
  double current = 0;
  if (ACCOUNT && ACCOUNT->USED()) {
    util::PreservedServer keep(*ACCOUNT);
    ACCOUNT->SETORDER(Usual("AC_SR"));
    ACCOUNT->REFRESH();
    if (ACCOUNT->SEEK(Usual(cash_code()))) current = number_at(*ACCOUNT, "ACCURBAL");
  }
  set_value_of(*this, "MCBFINALBAL", Usual(balance_text(current)));
}

void CASHBOOKWINDOW::scope_list(ACGRLEDGER& lines, ui::TBBROWSER* grid, bool on, bool receipt) {
  if (!lines.USED()) return;
  if (on) {
    lines.set_scope(Usual(std::string(kSeries) + day().dtos()));
  } else {
    // The top sorts after the bottom: nothing in between.
    lines.ORDERSCOPE(0, Usual("B"));
    lines.ORDERSCOPE(1, Usual("A"));
  }
  // The side is a predicate on the line, never a text built from the codes.
  ACGRLEDGER* s = &lines;
  const std::string cash = cash_code();
  lines.SETFILTER(Usual(rt::make_block([s, cash, receipt](std::span<const Usual>) {
    const double a = number_at(*s, "GLAMOUNT");
    return Usual((receipt ? a > 0 : a < 0) && padded(text_at(*s, "GLACISNO"), 7) != cash);
  })));
  lines.GOBOTTOM();
  refresh_grid(grid);
}

bool CASHBOOKWINDOW::SETSCOPE(bool flag) {
  if (receipt_lines_) scope_list(*receipt_lines_, receipts(), flag, true);
  if (payment_lines_) scope_list(*payment_lines_, payments(), flag, false);
  UPDATEOPENINGCLOSING();
  CHANGEBROWSER("R");
  return true;
}

bool CASHBOOKWINDOW::UPDATEOPENINGCLOSING() {
  DayBalances b;
  if (ACCOUNT && ACCOUNT->USED() && GRLEDGER && GRLEDGER->USED())
    b = day_balances(*ACCOUNT, *GRLEDGER, cash_code(), day());
  set_value_of(*this, "MCBFINALBAL", Usual(balance_text(b.current)));
  set_value_of(*this, "MCBOPENINGBAL", Usual(money::round(b.opening, 2)));
  closing(b.closing);
  return true;
}

bool CASHBOOKWINDOW::CONTROLFOCUSCHANGE(gui::Control* c, bool gained) {
  if (!gained || !c) return true;
  if (c == receipts()) CHANGEBROWSER("R");
  if (c == payments()) CHANGEBROWSER("P");
  return true;
}

void CASHBOOKWINDOW::on_focus_gained(gui::Control& c) {
  // The side is switched before the framework looks at the grid.
  CONTROLFOCUSCHANGE(&c, true);
  ui::TBFORM::on_focus_gained(c);
}

bool CASHBOOKWINDOW::CHANGEBROWSER(std::string_view side) {
  ISRECEIPTBROWSER = side == "R";
  TBDETAILBROWSER = rt::Ref<gui::Control>(ISRECEIPTBROWSER ? static_cast<gui::Control*>(receipts())
                                                           : static_cast<gui::Control*>(payments()));
  NDETAILCOUNT = DETAILCOUNT();
  TBSHOW();
  return true;
}

long CASHBOOKWINDOW::DETAILCOUNT() {
  ACGRLEDGER* s = ISRECEIPTBROWSER ? receipt_lines_.get() : payment_lines_.get();
  if (!s || !s->USED()) return 0;
  const std::int64_t at = s->RECNO();
  util::NotificationPause quiet(s);
  long n = 0;
  for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) ++n;
  s->GOTO(at);
  return n;
}

void CASHBOOKWINDOW::TBSHOW() {
  ACGRLEDGER* s = ISRECEIPTBROWSER ? receipt_lines_.get() : payment_lines_.get();
  std::string ref(10, ' '), narration;
  if (s && s->USED() && !s->EOF_()) {
    ref = padded(text_at(*s, "GLREFVNO"), 10);
    narration = s->GLNARRATIONDTL();
  }
  set_value_of(*this, "MCBREFVNO", Usual(ref));
  set_value_of(*this, "MCBNARRATION", Usual(padded(narration, 80)));
}

bool CASHBOOKWINDOW::TBSETFOCUS() {
  if (gui::Control* d = control(Symbol("MCBDATE")); d && d->enabled()) set_focus(d);
  return true;
}

bool CASHBOOKWINDOW::TBVALID_MCBDATE() {
  const rt::Date d = day();
  if (!date_spec_->VALIDATE(Usual(d))) return false;
  // Lines of a day on or before the lock date are not added, changed or removed.
  LLOCKDATEOK = data::after_lock_date(d, data::current_period_lock());
  if (d == PCBDATE) return true;
  PCBDATE = d;
  ISRECEIPTBROWSER = true;
  if (ui::TBBROWSER* g = receipts(); g && g->visible() && g->enabled()) set_focus(g);
  SETSCOPE(true);
  return true;
}

void CASHBOOKWINDOW::ADDTOOLBAR() {
  ui::TBFORM::ADDTOOLBAR();
  rt::Ref<ui::BITMAP> b = ui::make_bitmap(Symbol("BMPTBPRINT"));
  TBTOOLBARADD("Print", Symbol("TBPRINT"), Usual("ALT+P => Print"), b ? Usual(rt::Ref<rt::Object>(b)) : Usual(),
               Usual(true), Usual(false));
  TBTOOLBARSHOW();
}

bool CASHBOOKWINDOW::TBPRINT() {
  printing_ = open_cash_book_print(*this, day());
  return true;
}

void CASHBOOKWINDOW::on_key_down(const gui::Event& e) {
  const bool alt_only = (e.modifiers & gui::ModAlt) && !(e.modifiers & gui::ModControl);
  if (alt_only && key_letter(e.key) == 'P' && !TBDETAILVISIBLE() && TBTOOLBARISACTIVE(Symbol("TBPRINT"))) {
    TBPRINT();
    return;
  }
  ui::TBFORM::on_key_down(e);
}

bool CASHBOOKWINDOW::TBCANCEL() {
  rt::Ref<CASHBOOKWINDOW> keep(this);
  rt::Ref<rt::Object> list = TBMASTERBROWSER;
  const bool done = ui::TBFORM::TBCANCEL();
  // The cash book ends with its day form.
  if (done && list && list->has_method(Symbol("TBEXIT"))) list->send(Symbol("TBEXIT"));
  return done;
}

bool CASHBOOKWINDOW::QUERYCLOSE() {
  rt::Ref<CASHBOOKWINDOW> keep(this);
  // While a line form is open, that entry is finished or left first.
  if (TBDETAILVISIBLE()) return false;
  TBCANCEL();
  return false;
}

const rt::ClassInfo& CASHBOOKWINDOW::klass() {
  auto self = [](rt::Object& o) -> CASHBOOKWINDOW& { return static_cast<CASHBOOKWINDOW&>(o); };
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("CASHBOOKWINDOW", &ui::TBFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CASHBOOKWINDOW>()); })
          .method("TBCANCEL", [self](rt::Object& o, Args) { return Usual(self(o).TBCANCEL()); })
          .method("QUERYCLOSE", [self](rt::Object& o, Args) { return Usual(self(o).QUERYCLOSE()); })
          // Each entry is saved by its line form, so nothing of the day form
          // waits to be saved: Cancel stays on after a line is saved and
          // ends the cash book whenever the user likes.
          .method("DISABLECANCELBUTTON", [](rt::Object&, Args) { return Usual(true); })
          .method("TBOK",
                  [self](rt::Object& o, Args) {
                    rt::Ref<CASHBOOKWINDOW> keep(&self(o));
                    rt::Ref<rt::Object> list = keep->TBMASTERBROWSER;
                    const bool ok = keep->ui::TBFORM::TBOK();
                    if (!keep->destroyed() && !keep->visible() && list && list->has_method(Symbol("TBEXIT")))
                      list->send(Symbol("TBEXIT"));
                    return Usual(ok);
                  })
          .method("UPDATEOPENINGCLOSING", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEOPENINGCLOSING()); })
          .method("CONTROLFOCUSCHANGE",
                  [self](rt::Object& o, Args a) {
                    gui::Control* c = nullptr;
                    if (rt::arg(a, 0).is_object()) c = dynamic_cast<gui::Control*>(rt::arg(a, 0).as_object().get());
                    return Usual(self(o).CONTROLFOCUSCHANGE(c, true));
                  })
          .method("CHANGEBROWSER",
                  [self](rt::Object& o, Args a) { return Usual(self(o).CHANGEBROWSER(rt::text_or_empty(rt::arg(a, 0)))); })
          .access("DETAILCOUNT", [self](rt::Object& o) { return Usual(self(o).DETAILCOUNT()); })
          .method("TBVALID_MCBDATE", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_MCBDATE()); })
          .method("ADDTOOLBAR",
                  [self](rt::Object& o, Args) {
                    self(o).ADDTOOLBAR();
                    return Usual(true);
                  })
          .method("TBPRINT", [self](rt::Object& o, Args) { return Usual(self(o).TBPRINT()); })
          .access("TBDETAILWINDOWATTOP", [](rt::Object&) { return Usual(true); })
          .ivar("ISRECEIPTBROWSER", [self](rt::Object& o) { return Usual(self(o).ISRECEIPTBROWSER); },
                [self](rt::Object& o, const Usual& v) { self(o).ISRECEIPTBROWSER = v.is_logic() && v.as_logic(); })
          .ivar("PCBDATE", [self](rt::Object& o) { return Usual(self(o).PCBDATE); },
                [self](rt::Object& o, const Usual& v) { self(o).PCBDATE = date_of(v); });
  return c;
}

// ================================================================ CASHBOOKDETAILWINDOW

CASHBOOKWINDOW* CASHBOOKDETAILWINDOW::day_form() const { return dynamic_cast<CASHBOOKWINDOW*>(TBMASTERWINDOW.get()); }

Usual CASHBOOKDETAILWINDOW::value(const char* name) const { return value_of(*this, name); }
void CASHBOOKDETAILWINDOW::value(const char* name, const Usual& v) { set_value_of(*this, name, v); }
std::string CASHBOOKDETAILWINDOW::text(const char* name) const { return rt::text_or_empty(value(name)); }

void CASHBOOKDETAILWINDOW::INIT() {
  ui::build_template(*this, line_template(), [](const ControlTemplate& t) -> rt::Ref<gui::Control> {
    const std::string_view n = t.name;
    if (n == "MGLACISNO") return lookup_or_edit(t, rt::make_ref<data::CHARACTER7>(), "A/c Code");
    if (n == "MGLACNAME") return lookup_or_edit(t, rt::make_ref<data::CHARACTER40>(), "Account Name");
    if (n == "MVDTLPART") return lookup_or_edit(t, rt::make_ref<data::CHARACTER255>(), "Narration");
    if (n == "MGLAMOUNT") return edit_with(t, rt::make_ref<data::NUMERIC13_2>(), "Amount");
    if (n == "MGLREFVNO") return edit_with(t, rt::make_ref<data::CHARACTER10>(), "Ref.V.No");
    if (n == "MACSTATION") return edit_with(t, rt::make_ref<data::CHARACTER20>(), "Station");
    if (n == "MACCURBAL") return edit_with(t, rt::make_ref<data::CHARACTERFS>(16), "Current Balance");
    return {};
  });
  set_caption("Cash Book Detail");
  HYPERLABEL(data::make_label(Symbol("CASHBOOKDETAILWINDOW"), "Cash Book Detail", {}, "Cash Book Entry"));
}

bool CASHBOOKDETAILWINDOW::POSTINIT(rt::Ref<gui::Window> owner, const Usual& id,
                                    const rt::Ref<data::DBFSERVER>& server, const Usual& extra) {
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  gui::Control* code = control(Symbol("MGLACISNO"));
  gui::Control* name = control(Symbol("MGLACNAME"));
  if (code && code->has_method(Symbol("CREATETABLE"))) {
    code->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual()});
    if (name && name->has_method(Symbol("CREATETABLE")) && code->has_access(Symbol("TBTABLE")))
      name->send(Symbol("CREATETABLE"), {code->get(Symbol("TBTABLE")), Usual(), Usual()});
  }
  if (gui::Control* n = control(Symbol("MVDTLPART")); n && n->has_method(Symbol("CREATETABLE")))
    n->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual()});
  // The look-up fields find this form's "TbSLEValid_" checks once they sit
  // on it: a code typed and left shows its account as a picked one does.
  for (const auto& [name, caption] : {std::pair{"MGLACISNO", "A/c Code"}, std::pair{"MGLACNAME", "Account Name"},
                                      std::pair{"MVDTLPART", "Narration"}})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(name))))
      f->HYPERLABEL(data::make_label(Symbol(name), caption, f->description()));
  return ok;
}

void CASHBOOKDETAILWINDOW::use_list_server() {
  // The form works on the list it was opened from: the side in use.
  rt::Ref<rt::Object> grid = OWNERBROWSER();
  if (!grid || !grid->has_access(Symbol("SERVER"))) return;
  const Usual v = grid->get(Symbol("SERVER"));
  auto* s = v.is_object() ? dynamic_cast<data::DBFSERVER*>(v.as_object().get()) : nullptr;
  if (s && s != SERVER()) USE(rt::Ref<data::DBFSERVER>(s));
}

void CASHBOOKDETAILWINDOW::show_account(data::DBFSERVER& a) {
  value("MACCURBAL", Usual(account_balance_text(number_at(a, "ACCURBAL"))));
  value("MACSTATION", Usual(padded(text_at(a, "ACSTATION"), 20)));
}

void CASHBOOKDETAILWINDOW::TBINIT() {
  use_list_server();
  if (data::DBFSERVER* s = SERVER(); s && s->USED()) {
    util::NotificationPause quiet(s);
    s->GOTO(s->LASTREC() + 1);
  }
  value("MGLACISNO", Usual(std::string(7, ' ')));
  value("MGLACNAME", Usual(std::string(30, ' ')));
  value("MGLAMOUNT", Usual(0.0));
  value("MGLREFVNO", Usual(std::string(10, ' ')));
  value("MVDTLPART", Usual("Cash"));
  value("MACCURBAL", Usual(""));
  value("MACSTATION", Usual(""));
}

void CASHBOOKDETAILWINDOW::TBREAD() {
  use_list_server();
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  s->GOTO(NCURRENTREC);
  value("MGLACISNO", Usual(padded(text_at(*s, "GLACISNO"), 7)));
  std::string name(40, ' ');
  if (CASHBOOKWINDOW* f = day_form(); f && f->ACCOUNT && f->ACCOUNT->USED()) {
    data::accounting::ACCOUNT& a = *f->ACCOUNT;
    a.SETORDER(Usual("AC_SR"));
    if (a.SEEK(Usual(padded(text_at(*s, "GLACISNO"), 7)))) {
      name = padded(text_at(a, "ACNAME"), 40);
      show_account(a);
    }
  }
  value("MGLACNAME", Usual(name));
  value("MGLAMOUNT", Usual(std::fabs(number_at(*s, "GLAMOUNT"))));
  value("MGLREFVNO", Usual(padded(text_at(*s, "GLREFVNO"), 10)));
  if (auto* g = dynamic_cast<data::accounting::GRLEDGER*>(s)) value("MVDTLPART", Usual(g->GLNARRATIONDTL()));
}

void CASHBOOKDETAILWINDOW::TBFORMAT() {
  const bool receipt = !day_form() || day_form()->ISRECEIPTBROWSER;
  const char* caption = receipt ? "Cash Book Detail => Receipt / Jama Paksha" : "Cash Book Detail => Payment / Nama Paksha";
  set_caption(caption);
  if (CASHBOOKWINDOW* f = day_form())
    if (gui::Control* h = f->control(Symbol("TXTCASHBOOK"))) h->set_caption(caption);
  if (gui::Control* c = control(Symbol("MGLACISNO"))) set_focus(c);
}

bool CASHBOOKDETAILWINDOW::TBSETFOCUS() {
  if (gui::Control* c = control(Symbol("MGLACISNO")); c && c->enabled()) set_focus(c);
  return true;
}

bool CASHBOOKDETAILWINDOW::TBSLEVALID_MGLACISNO() {
  const std::string code = padded(util::trim(text("MGLACISNO")), 7);
  if (code == cash_code()) return false;
  CASHBOOKWINDOW* f = day_form();
  if (!f || !f->ACCOUNT || !f->ACCOUNT->USED()) return true;
  data::accounting::ACCOUNT& a = *f->ACCOUNT;
  a.SETORDER(Usual("AC_SR"));
  if (!a.SEEK(Usual(code))) return true;
  value("MGLACNAME", Usual(padded(text_at(a, "ACNAME"), 40)));
  show_account(a);
  return true;
}

bool CASHBOOKDETAILWINDOW::TBSLEVALID_MGLACNAME() {
  gui::Control* name = control(Symbol("MGLACNAME"));
  std::string code;
  if (auto* l = dynamic_cast<ui::TBTABLESLE*>(name)) code = rt::text_or_empty(l->RETURNVALUE());
  code = padded(util::trim(code), 7);
  value("MGLACISNO", Usual(code));
  if (code == cash_code()) return false;
  CASHBOOKWINDOW* f = day_form();
  if (f && f->ACCOUNT && f->ACCOUNT->USED()) {
    data::accounting::ACCOUNT& a = *f->ACCOUNT;
    a.SETORDER(Usual("AC_SR"));
    if (a.SEEK(Usual(code))) show_account(a);
  }
  return true;
}

bool CASHBOOKDETAILWINDOW::TBVALID_MGLAMOUNT() {
  value("MGLAMOUNT", Usual(std::fabs(util::field_number(value("MGLAMOUNT")))));
  return true;
}

EntryInput CASHBOOKDETAILWINDOW::input() const {
  EntryInput e;
  if (CASHBOOKWINDOW* f = day_form()) {
    e.day = f->day();
    e.receipt = f->ISRECEIPTBROWSER;
  }
  e.account = padded(util::trim(text("MGLACISNO")), 7);
  e.amount = std::fabs(util::field_number(value("MGLAMOUNT")));
  e.reference = util::rtrim(text("MGLREFVNO"));
  e.narration = util::rtrim(text("MVDTLPART"));
  return e;
}

std::string CASHBOOKDETAILWINDOW::TBVALIDATERECORD(bool final_check) {
  const EntryInput e = input();
  std::string why = entry_refusal(e, cash_code(), data::current_period_lock());
  if (why == "Please Change Account")
    if (gui::Control* c = control(Symbol("MGLACISNO"))) set_focus(c);
  if (!why.empty() || !final_check || !saving_) return why;
  CASHBOOKWINDOW* f = day_form();
  auto* line = dynamic_cast<data::accounting::GRLEDGER*>(SERVER());
  if (!f || !f->ACCOUNT || !f->GRLEDGER || !line || !f->ACCOUNT->USED() || !f->GRLEDGER->USED() || !line->USED())
    return "The cash book's tables are not open.";
  // The day is held from here to the end of the save.
  saving_->hold.emplace(*f->GRLEDGER, e.day);
  if (!saving_->hold->held()) {
    why = saving_->hold->refusal();
    saving_->hold.reset();
    return why;
  }
  saving_->writer.emplace(*f->ACCOUNT, *f->GRLEDGER);
  if (!ISAPPENDMODE()) line->GOTO(NCURRENTREC);
  why = saving_->writer->prepare(e, ISAPPENDMODE() ? nullptr : line);
  if (!why.empty()) {
    saving_->writer.reset();
    saving_->hold.reset();
  }
  return why;
}

void CASHBOOKDETAILWINDOW::TBUPDATE(bool commit) {
  auto* line = dynamic_cast<data::accounting::GRLEDGER*>(SERVER());
  if (!saving_ || !saving_->writer || !saving_->writer->prepared() || !line) {
    rt::ErrorInfo e = rt::fault(0, "A cash book entry was saved without its checks.", "CASHBOOKDETAILWINDOW");
    e.SUBSYSTEM = "CASHBOOK";
    rt::raise_fatal(std::move(e));
  }
  std::string notice;
  const double change = saving_->writer->write(*line, &notice);
  if (CASHBOOKWINDOW* f = day_form()) {
    f->closing(f->closing() - change);
    f->show_final_balance();
  }
  ui::TBFORM::TBUPDATE(commit);
  if (!notice.empty()) util::info_box("Cash Balance", notice);
}

bool CASHBOOKDETAILWINDOW::TBOK() {
  rt::Ref<CASHBOOKDETAILWINDOW> keep(this);
  Saving saving;
  saving_ = &saving;
  struct Reset {
    CASHBOOKDETAILWINDOW& w;
    ~Reset() { w.saving_ = nullptr; }
  } reset{*this};
  const bool ok = ui::TBFORM::TBOK();
  if (!destroyed() && !visible())
    if (CASHBOOKWINDOW* f = day_form()) {
      if (gui::Control* h = f->control(Symbol("TXTCASHBOOK"))) h->set_caption("CASH BOOK");
      f->NDETAILCOUNT = f->DETAILCOUNT();
    }
  return ok;
}

void CASHBOOKDETAILWINDOW::TBDELETE(bool move) {
  CASHBOOKWINDOW* f = day_form();
  auto* line = dynamic_cast<data::accounting::GRLEDGER*>(SERVER());
  if (!f || !line || !line->USED() || line->EOF_() || !f->ACCOUNT || !f->GRLEDGER || !f->ACCOUNT->USED() ||
      !f->GRLEDGER->USED())
    return;
  const rt::Date date = data::accounting::date_at(*line, "GLDATE");
  DayHold hold(*f->GRLEDGER, date);
  if (!hold.held()) {
    util::error_box(hold.refusal());
    return;
  }
  double change = 0;
  const std::string why = delete_entry(*f->ACCOUNT, *f->GRLEDGER, *line, data::current_period_lock(),
                                       [this, move] { ui::TBFORM::TBDELETE(move); }, &change);
  if (!why.empty()) {
    util::error_box(why);
    return;
  }
  f->closing(f->closing() - change);
  f->show_final_balance();
}

bool CASHBOOKDETAILWINDOW::TBCANCEL() {
  rt::Ref<CASHBOOKDETAILWINDOW> keep(this);
  CASHBOOKWINDOW* f = day_form();
  if (f)
    if (gui::Control* h = f->control(Symbol("TXTCASHBOOK"))) h->set_caption("CASH BOOK");
  const bool done = ui::TBFORM::TBCANCEL();
  // The count follows what the list holds now (a refused delete keeps its line).
  if (f && !f->destroyed()) f->NDETAILCOUNT = f->DETAILCOUNT();
  return done;
}

const rt::ClassInfo& CASHBOOKDETAILWINDOW::klass() {
  auto self = [](rt::Object& o) -> CASHBOOKDETAILWINDOW& { return static_cast<CASHBOOKDETAILWINDOW&>(o); };
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("CASHBOOKDETAILWINDOW", &ui::TBFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CASHBOOKDETAILWINDOW>()); })
          .method("TBOK", [self](rt::Object& o, Args) { return Usual(self(o).TBOK()); })
          .method("TBCANCEL", [self](rt::Object& o, Args) { return Usual(self(o).TBCANCEL()); })
          .method("TBSLEVALID_MGLACISNO", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MGLACISNO()); })
          .method("TBSLEVALID_MGLACNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MGLACNAME()); })
          .method("TBVALID_MGLACISNO", [self](rt::Object& o, Args) {
            // A typed code: the cash account is refused like a picked one.
            if (padded(util::trim(self(o).text("MGLACISNO")), 7) == cash_code() &&
                !util::trim(self(o).text("MGLACISNO")).empty())
              return Usual(false);
            self(o).TBSLEVALID_MGLACISNO();
            return Usual(true);
          })
          .method("TBVALID_MGLAMOUNT", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_MGLAMOUNT()); });
  return c;
}

void register_cash_book_classes() {
  static const bool once = [] {
    rt::register_class(VALIDDATEFS::klass());
    rt::register_class(ACGRLEDGER::klass());
    rt::register_class(CASHBOOKBROWSER::klass());
    rt::register_class(CASHBOOKWINDOW::klass());
    rt::register_class(CASHBOOKDETAILWINDOW::klass());
    register_cash_book_print();
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::cashbook
