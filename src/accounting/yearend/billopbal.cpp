#include "accounting/yearend/billopbal.h"

#include <cmath>
#include <cstdio>

#include "accounting/accounts/masterfields.h"
#include "accounting/billlinks.h"
#include "accounting/postingtools.h"
#include "accounting/yearend/opbal_common.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/controls/smallcontrols.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::accounting::yearend {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;
using Table = data::OpenedTable<data::DBFSERVER>;

namespace {

constexpr const char* kPicture = "999999999.99";

Date year_start() { return settings::global_date("STARTFY", util::working_dates().STARTFY); }
// The first day of the accounts: the year's first day as the current
// company gives it.
Date books_start() {
  const Date s = year_start();
  return s.empty() ? settings::global_date("SDATE", util::working_dates().SDATE) : s;
}

std::string five(long n) {
  char b[16];
  std::snprintf(b, sizeof b, "%05ld", n < 0 ? 0 : n % 100000);
  return b;
}
std::string six(long n) {
  char b[16];
  std::snprintf(b, sizeof b, "%06ld", n < 0 ? 0 : n % 1000000);
  return b;
}

std::string text_value(gui::Control* c) {
  if (!c) return {};
  Usual v = c->value();
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) v = t->VALUE();
  return v.is_string() ? v.str() : std::string();
}

void set_text(gui::Control* c, const Usual& v) {
  if (!c) return;
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c))
    t->VALUE(v);
  else
    c->set_value(v);
}

double number(const Usual& v) {
  if (v.is_number()) return v.as_double();
  if (v.is_string()) return std::atof(util::trim(v.str()).c_str());
  return 0;
}

gui::Window* shell_window() {
  ui::FrameworkServices& f = ui::framework_services();
  return f.main_window ? dynamic_cast<gui::Window*>(f.main_window()) : nullptr;
}

// The account row of the list: pixels from the top of the window.
struct Placed {
  const char* klass;
  const char* name;
  const char* caption;
  int x, width, height;
  const char* hint;
};
constexpr Placed kRow[] = {
    {"TBFIXEDTEXT", "TXTACNAME", "Account:", 2, 45, 20, nullptr},
    {"EACCOUNTCODESLE", "MACISNO", "", 50, 70, 22, "Account Code-Transactions"},
    {"EACCOUNTNAMESLE", "MACNAME", "", 120, 250, 22, "Account Code-Transactions"},
    {"TBFIXEDTEXT", "TXTACCREDITDY", "Cr Days:", 372, 45, 20, nullptr},
    {"TBSINGLELINEEDIT", "MACCREDITDY", "", 417, 35, 22, "Account Credit Day-Transactions"},
    {"TBFIXEDTEXT", "TXTACOPBAL", "Op.Bal:", 460, 50, 20, nullptr},
    {"TBSINGLELINEEDIT", "MACOPBAL", "", 510, 90, 22, "Account Op.Bal-Transactions"},
};
constexpr int kRowTop = 4;  // below the window's top edge

}  // namespace

// ============================================================ the rules

std::string GETNEXTGLISNO(std::string_view series, std::string_view voucher) {
  if (util::trim(std::string(series) + std::string(voucher)).empty()) return {};
  Table ledger = open_year_table("GRLEDGER", {}, "GL_SR", data::Access::ReadOnly);
  if (!ledger) return {};
  const std::string key = padded(series, 3) + padded(voucher, 6);
  std::string last;
  bool found = false;
  for (ledger->SEEK(Usual(key)); !ledger->EOF_(); ledger->SKIP(1)) {
    if (padded(text_at(*ledger, "GLVTSERIES"), 3) + padded(text_at(*ledger, "GLVHNO"), 6) != key) break;
    last = text_at(*ledger, "GLISNO");
    found = true;
  }
  if (!found || util::trim(last).empty()) return {};
  return util::NEXTOPISNO(padded(last, 2));
}

Posted release_opening_bill(std::string_view series, std::string_view voucher, std::string_view line, bool linked) {
  if (linked) {
    // The settling lines get back what they gave this bill.
    if (Posted p = DELLINKS(series, voucher, line); !p) return p;
    mark_balances_changed();
  }
  Table parts = open_year_table("GLPART", {}, "GP_SR", data::Access::Shared, true);
  if (parts) {
    const std::string key = padded(series, 3) + padded(voucher, 6) + padded(line, 2);
    std::vector<std::int64_t> pieces;
    for (parts->SEEK(Usual(key)); !parts->EOF_(); parts->SKIP(1)) {
      if (padded(text_at(*parts, "GPVTSERIES"), 3) + padded(text_at(*parts, "GPVHNO"), 6) +
              padded(text_at(*parts, "GPISNO"), 2) != key)
        break;
      pieces.push_back(parts->RECNO());
    }
    for (std::int64_t r : pieces) {
      parts->GOTO(r);
      if (parts->RECLOCK()) {
        parts->DELETE_();
        parts->COMMITANDUNLOCK();
      }
    }
  }
  return {};
}

std::string opening_bill_number(char marker, long number) { return std::string(1, marker) + five(number); }

BillFault opening_bill_fault(const OpeningBillEntry& e, char marker, Date start_fy) {
  if (util::trim(e.series).empty()) return {"Empty Voucher/Bill No", "MGLVTSERIES"};
  if (e.number == 0) return {"Empty Voucher/Bill No", "MGLVHNO"};
  if (e.amount == 0) return {"Empty Amount", "MGLAMOUNT"};
  if (e.date.empty() || (!start_fy.empty() && e.date >= start_fy)) return {"Invalid date", "MGLDATE"};
  if (!e.append && (e.linked != 0 || e.link != 0)) {
    const bool moved = padded(e.series, 3) != padded(e.stored_series, 3) ||
                       opening_bill_number(marker, e.number) != padded(e.stored_voucher, 6) ||
                       padded(e.line, 2) != padded(e.stored_line, 2);
    if (moved) return {"Bill Already Adjusted: Number Cannot Change", "MGLVHNO"};
  }
  return {};
}

// ============================================================ the list

bool BILLBYBILLOPBALBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>&,
                                      const Usual& extra, ui::ListOptions options) {
  LSETRESOLUTION = false;
  if (extra.is_string()) MACISNO = padded(util::trim(extra.str()), 7);
  if (util::trim(MACISNO).empty()) MACISNO.clear();
  TBWINDOWSYM = Symbol("BILLBYBILLOPBALWINDOW");
  set_caption("Opening Balance as on " + (books_start() - 1).dtoc());
  try {
    data::InitArgs a;
    a.order = Usual("GL_AC");
    if (READONLY) a.read_only = Usual(true);
    lines_ = data::open_table<data::accounting::GRLEDGER>(a);
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Opening Balance: the ledger could not be opened.\r\n") + e.what());
    lines_ = {};
  }
  Ref<util::TableServer> shown;
  if (lines_ && lines_->USED()) {
    shown = Ref<util::TableServer>(lines_.get());
    auto col = [](const char* caption, const char* field, long width) {
      return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width)});
    };
    ODCBROWSER->USEWITHFS(shown, {}, {}, {},
                          Usual(Array{col("Bill No.", "GLVOUCHERNO", 12), col("Bill Date", "GLDATE", 12),
                                      col("Dr.Amount", "GLDRAMOUNT", 13), col("Cr.Amount", "GLCRAMOUNT", 13),
                                      col("Due Date", "GLDUEDATE", 12), col("Ref.V.No.", "GLREFVNO", 12),
                                      col("Narration", "GLNARRATION", 35)}));
    ODCBROWSER->FOOTERHEIGHT = 20;
  }
  DBLIBSTYLE = true;
  BROWSERPOS(50);
  options.height = options.height.value_or(MACISNO.empty() ? 300 : 200);
  options.height = *options.height + 60;
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, shown, Usual(), options);
  PACISNO.clear();
  try {
    data::InitArgs a;
    a.order = Usual("AC_SR");
    ACCOUNT = data::open_table<data::accounting::ACCOUNT>(a);
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Opening Balance: the account table could not be opened.\r\n") + e.what());
  }
  SETSCOPE(true);
  ADDOTHERCONTROLS();
  return ok;
}

void BILLBYBILLOPBALBROWSER::ADDOTHERCONTROLS() {
  for (const Placed& p : kRow) {
    Ref<gui::Control> c;
    const std::string_view klass = p.klass;
    if (klass == "EACCOUNTCODESLE" || klass == "EACCOUNTNAMESLE") {
      Ref<ui::TBTABLESLE> f;
      if (klass == "EACCOUNTCODESLE")
        f = rt::make_ref<EACCOUNTCODESLE>(p.name);
      else
        f = rt::make_ref<EACCOUNTNAMESLE>(p.name);
      ui::TBTABLESLE::construct(*f, *this, {p.x, size().height - kRowTop - p.height}, {p.width, p.height});
      c = f;
    } else {
      gui::ControlTemplate t{p.klass, p.name, p.caption, {0, 0, 1, 1}};
      if (klass == "TBFIXEDTEXT") t.font = &ui::bold_label_font();
      c = ui::make_template_control(t);
      if (!c) continue;
      c->set_geometry({p.x, 0}, {p.width, p.height});
      add_control(c);
      if (klass == "TBSINGLELINEEDIT") c->set_enabled(false);
    }
    if (p.hint)
      if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c.get())) t->HYPERLABEL(data::make_label(Symbol(p.name), p.hint, {}, p.hint));
  }
  if (auto* code = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MACISNO")))) {
    code->CREATETABLE();
    if (auto* name = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MACNAME")))) name->CREATETABLE(code->TBTABLE);
  }
  // The totals under the grid, as its footer row shows them.
  gui::ControlTemplate totals{"TBFIXEDTEXT", "TXTTOTALS", "", {0, 0, 1, 1}};
  totals.font = &ui::bold_label_font();
  if (Ref<gui::Control> c = ui::make_template_control(totals)) {
    c->set_geometry({2, 0}, {640, 20});
    add_control(c);
  }
  layout_row();
  UPDATEFOOTER();
}

void BILLBYBILLOPBALBROWSER::layout_row() {
  const int h = size().height;
  for (const Placed& p : kRow)
    if (gui::Control* c = control(Symbol(p.name)))
      c->set_geometry({p.x, h - kRowTop - p.height - (std::string_view(p.klass) == "TBFIXEDTEXT" ? 2 : 0)},
                      {p.width, p.height});
  if (gui::Control* t = control(Symbol("TXTTOTALS"))) t->set_geometry({2, static_cast<int>(TBTBHEIGHT) + 8}, {640, 20});
  // The grid lies below the account row.
  if (ODCBROWSER) {
    const gui::Point at = ODCBROWSER->origin();
    const int top = h - kRowTop - 28;
    if (at.y + ODCBROWSER->size().height > top)
      ODCBROWSER->set_geometry(at, {ODCBROWSER->size().width, std::max(40, top - at.y)});
  }
}

void BILLBYBILLOPBALBROWSER::SHOW() {
  if (destroyed()) return;
  Ref<BILLBYBILLOPBALBROWSER> keep(this);
  if (!toolbar_done_) {
    toolbar_done_ = true;
    ui::TBTABLE::ADDTOOLBAR();
    if (MACISNO.empty()) {
      TBTOOLBARADDGAP();
      TBTOOLBARADD("C&hange", Symbol("PBCHANGEAC"), Usual("ALT+H => Change Account"));
    }
    TBTOOLBARSHOW();
  }
  ui::TBTABLE::SHOW();
  layout_row();
  if (!MACISNO.empty() && PACISNO.empty()) {
    set_text(control(Symbol("MACISNO")), Usual(util::rtrim(MACISNO)));
    TBSLEVALID_MACISNO();
  } else if (PACISNO.empty()) {
    enable_commands(false);
    if (gui::Control* c = control(Symbol("MACISNO"))) set_focus(c);
  }
}

void BILLBYBILLOPBALBROWSER::on_key_down(const gui::Event& e) {
  Ref<BILLBYBILLOPBALBROWSER> keep(this);
  if (MACISNO.empty() && (e.modifiers & (gui::ModAlt | gui::ModControl | gui::ModShift)) == gui::ModAlt &&
      e.key == gui::vk::of_char('H') && !PACISNO.empty()) {
    PBCHANGEAC();
    return;
  }
  ui::TBTABLE::on_key_down(e);
}

std::string BILLBYBILLOPBALBROWSER::account() const {
  return padded(util::trim(text_value(control(Symbol("MACISNO")))), 7);
}

void BILLBYBILLOPBALBROWSER::enable_commands(bool on) {
  if (on) {
    ENABLEADDBUTTON();
    ENABLEMODIFYBUTTON();
    ENABLEREMOVEBUTTON();
    TBTOOLBARENABLE(Symbol("PBCHANGEAC"));
  } else {
    DISABLEADDBUTTON();
    DISABLEMODIFYBUTTON();
    DISABLEREMOVEBUTTON();
    TBTOOLBARDISABLE(Symbol("PBCHANGEAC"));
  }
  for (const char* n : {"MACISNO", "MACNAME"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(!on);
}

void BILLBYBILLOPBALBROWSER::show_account(bool found) {
  set_text(control(Symbol("MACCREDITDY")),
           Usual(found ? std::to_string(static_cast<long>(number_at(*ACCOUNT, "ACCREDITDY"))) : std::string("0")));
  set_text(control(Symbol("MACOPBAL")),
           Usual(util::ACTTRANS(found ? number_at(*ACCOUNT, "ACOPBAL") : 0.0, kPicture)));
}

bool BILLBYBILLOPBALBROWSER::TBSLEVALID_MACISNO() {
  const std::string code = util::trim(text_value(control(Symbol("MACISNO"))));
  bool found = false;
  if (ACCOUNT && ACCOUNT->USED() && !code.empty()) {
    ACCOUNT->SETORDER(Usual("AC_SR"));
    found = ACCOUNT->SEEK(Usual(padded(code, 7))) && !ACCOUNT->EOF_();
  }
  if (!found) {
    set_text(control(Symbol("MACNAME")), Usual(std::string()));
    show_account(false);
    return true;
  }
  set_text(control(Symbol("MACNAME")), Usual(util::rtrim(text_at(*ACCOUNT, "ACNAME"))));
  show_account(true);
  return PBSHOWDTL();
}

bool BILLBYBILLOPBALBROWSER::TBSLEVALID_MACNAME() {
  const std::string name = rt::upper_ascii(util::trim(text_value(control(Symbol("MACNAME")))));
  bool found = false;
  if (ACCOUNT && ACCOUNT->USED() && !name.empty()) {
    ACCOUNT->SETORDER(Usual("AC_NM"));
    found = ACCOUNT->SEEK(Usual(name)) && !ACCOUNT->EOF_() &&
            rt::upper_ascii(util::trim(text_at(*ACCOUNT, "ACNAME"))) == name;
    ACCOUNT->SETORDER(Usual("AC_SR"));
  }
  set_text(control(Symbol("MACISNO")), Usual(found ? util::rtrim(text_at(*ACCOUNT, "ACISNO")) : std::string()));
  if (!found) {
    show_account(false);
    return true;
  }
  show_account(true);
  return PBSHOWDTL();
}

bool BILLBYBILLOPBALBROWSER::PBSHOWDTL() {
  if (util::trim(account()).empty()) return true;
  SETSCOPE(false);
  enable_commands(true);
  if (ODCBROWSER) set_focus(ODCBROWSER.get());
  return true;
}

bool BILLBYBILLOPBALBROWSER::SETSCOPE(bool clear) {
  if (!lines_ || !lines_->USED()) return true;
  data::accounting::GRLEDGER* s = lines_.get();
  auto opening_only = Usual(rt::make_block(
      [s](Args) { return Usual(padded(text_at(*s, "GLVHNO"), 6)[0] == ' '); }, "LEFT(GLVHNO,1)==' '"));
  if (clear) {
    lines_->ORDERSCOPE(0, Usual("B"));
    lines_->ORDERSCOPE(1, Usual("A"));
    lines_->SETFILTER(opening_only);
    lines_->GOTOP();
    if (ODCBROWSER) ODCBROWSER->refresh();
    MCRAMT = MDRAMT = 0;
    PACISNO.clear();
    UPDATEFOOTER();
    return true;
  }
  const std::string code = account();
  if (code == PACISNO) return true;
  lines_->ORDERSCOPE(0, Usual(code));
  lines_->ORDERSCOPE(1, Usual(code + (year_start() - 1).dtos()));
  lines_->SETFILTER(opening_only);
  PACISNO = code;
  CALCTOTAL();
  if (ODCBROWSER) {
    ODCBROWSER->refresh();
    ODCBROWSER->FOLLOWSERVER();
  }
  return true;
}

bool BILLBYBILLOPBALBROWSER::CALCTOTAL() {
  if (!lines_ || !lines_->USED()) return true;
  for (lines_->GOTOP(); !lines_->EOF_(); lines_->SKIP(1)) {
    const double a = number_at(*lines_, "GLAMOUNT");
    if (a < 0)
      MDRAMT += -a;
    else
      MCRAMT += a;
  }
  lines_->GOBOTTOM();
  MDRAMT = round2(MDRAMT);
  MCRAMT = round2(MCRAMT);
  UPDATEFOOTER();
  return true;
}

bool BILLBYBILLOPBALBROWSER::UPDATEFOOTER() {
  if (!ODCBROWSER) return true;
  auto pic = [](double v) { return util::TRANS(Usual(v), kPicture); };
  if (ui::TBDATACOLUMN* c = ODCBROWSER->GETOPENCOLUMN(3)) c->FOOTER = Usual(pic(MDRAMT));
  if (ui::TBDATACOLUMN* c = ODCBROWSER->GETOPENCOLUMN(4)) c->FOOTER = Usual(pic(MCRAMT));
  const std::string net = "Total Amt.->" + util::ACTTRANS(round2(MCRAMT - MDRAMT), kPicture);
  if (ui::TBDATACOLUMN* c = ODCBROWSER->GETOPENCOLUMN(7)) c->FOOTER = Usual(net);
  set_text(control(Symbol("TXTTOTALS")), Usual("Dr.Amount: " + util::trim(pic(MDRAMT)) + "    Cr.Amount: " +
                                                  util::trim(pic(MCRAMT)) + "    " + net));
  ODCBROWSER->refresh();
  return true;
}

bool BILLBYBILLOPBALBROWSER::UPDATEACOPBAL() {
  Ref<BILLBYBILLOPBALBROWSER> keep(this);
  const std::string code = account();
  if (!ACCOUNT || !ACCOUNT->USED() || util::trim(code).empty()) return true;
  ACCOUNT->SETORDER(Usual("AC_SR"));
  if (!ACCOUNT->SEEK(Usual(code))) return true;
  const double old = number_at(*ACCOUNT, "ACOPBAL");
  const double net = round2(MCRAMT - MDRAMT);
  if (money::is_zero(old - net)) return true;
  if (!(MCRAMT > 0) && !(MDRAMT > 0) &&
      !ui::boxes::yes_no(this, "Information", "Change Op.Bal of A/c Master"))
    return true;
  if (!ACCOUNT->RECLOCK()) return true;
  ACCOUNT->FIELDPUT(Usual("ACOPBAL"), Usual(net));
  ACCOUNT->FIELDPUT(Usual("ACCURBAL"), Usual(round2(number_at(*ACCOUNT, "ACCURBAL") - old + net)));
  if (!ACCOUNT->COMMITANDUNLOCK()) return true;
  mark_balances_changed();
  if (auto* list = dynamic_cast<ui::TBTABLE*>(OACCOUNTBROWSER.get()); list && list->ODCBROWSER && !list->destroyed())
    list->ODCBROWSER->refresh();
  ui::boxes::info(this, "Information", "Op.Balance Is Updated");
  return true;
}

bool BILLBYBILLOPBALBROWSER::PBCHANGEAC() {
  Ref<BILLBYBILLOPBALBROWSER> keep(this);
  if (!util::trim(account()).empty()) UPDATEACOPBAL();
  if (destroyed()) return true;
  if (!MACISNO.empty()) {
    set_text(control(Symbol("MACISNO")), Usual(std::string()));
    PACISNO.clear();
    TBEXIT();
    return true;
  }
  SETSCOPE(true);
  set_text(control(Symbol("MACISNO")), Usual(std::string()));
  set_text(control(Symbol("MACNAME")), Usual(std::string()));
  set_text(control(Symbol("MACCREDITDY")), Usual(std::string("0")));
  set_text(control(Symbol("MACOPBAL")), Usual(util::ACTTRANS(0.0, kPicture)));
  enable_commands(false);
  if (gui::Control* c = control(Symbol("MACISNO"))) set_focus(c);
  return true;
}

bool BILLBYBILLOPBALBROWSER::TBEXIT() {
  if (util::trim(account()).empty() || PACISNO.empty()) return ui::TBTABLE::TBEXIT();
  PBCHANGEAC();
  return false;
}

void BILLBYBILLOPBALBROWSER::DESTROY() {
  if (destroyed()) return;
  Ref<BILLBYBILLOPBALBROWSER> keep(this);
  for (Symbol n : {Symbol("MACISNO"), Symbol("MACNAME")})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(n))) f->DESTROY();
  ui::TBTABLE::DESTROY();
  if (!destroyed()) return;
  if (ACCOUNT && ACCOUNT->USED()) ACCOUNT->CLOSE();
  ACCOUNT = {};
  OACCOUNTBROWSER = {};
}

bool BILLBYBILLOPBALBROWSER::QUERYCLOSE() {
  Ref<BILLBYBILLOPBALBROWSER> keep(this);
  if (util::trim(account()).empty() || PACISNO.empty()) return ui::TBTABLE::QUERYCLOSE();
  if (auto* form = dynamic_cast<gui::Window*>(TBWINDOW.get()); form && !form->destroyed() && form->visible())
    return ui::TBTABLE::QUERYCLOSE();
  PBCHANGEAC();
  return false;
}

// ============================================================ the form

namespace {

const gui::DialogTemplate& form_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const gui::ControlTemplate controls[] = {
      {"EVNTYPECODESLE", "MGLVTSERIES", "", {4, 10, 28, 11}, gui::tpl::UpperCase, 3},
      {"TBSINGLELINEEDIT", "MGLVHNO", "", {34, 10, 34, 11}, 0, 5},
      {"TBDATESLE", "MGLDATE", "", {70, 10, 46, 11}},
      {"TBSINGLELINEEDIT", "MGLAMOUNT", "", {118, 10, 50, 11}, 0, 16},
      {"TBRADIOBUTTONGROUP", "MCRDRFLAG", "", {170, 7, 50, 15}},
      {"TBRADIOBUTTON", "MCRDRFLAGCR", "Cr", {172, 10, 23, 10}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "MCRDRFLAGDR", "Dr", {196, 10, 23, 10}, 0, 0, -1, bold},
      {"TBDATESLE", "MGLDUEDATE", "", {224, 10, 50, 11}},
      {"TBSINGLELINEEDIT", "MGLREFVNO", "", {310, 25, 56, 11}, 0, 10},
      {"TBFIXEDTEXT", "SC_GLVTSERIES", "Bill No.", {4, 1, 60, 8}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_GLDATE", "Bill Date", {70, 1, 46, 8}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_GLNARRATION", "Narration", {4, 26, 40, 8}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_GLAMOUNT", "Bill Amount", {118, 1, 50, 8}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_GLDUEDATE", "Due Date", {224, 1, 50, 8}, 0, 0, -1, bold},
      {"ESTDPARTSLE", "MVDTLPART", "", {46, 25, 200, 11}, 0, 255},
      {"TBFIXEDTEXT", "SC_REFVNO", "Ref.Voucher No.", {250, 26, 58, 8}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"BillByBillOpBalWindow", 370, 54, ui::dialog_font(), "Opening Balance Window",
                                     controls};
  return t;
}

struct FormEdit {
  const char* name;
  const char* label;
  const char* hint;
  rt::Ref<data::FIELDSPEC> (*spec)();
};

using data::spec_of;

const FormEdit kFormEdits[] = {
    {"MGLVTSERIES", "Bill Type", "Bill Type", [] { return rt::Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTERFS>(3L)); }},
    {"MGLVHNO", "Voucher No:", "Bill No (Opening Balance)", [] { return rt::Ref<data::FIELDSPEC>(rt::make_ref<data::NUMERICFS>(5, 0)); }},
    {"MGLDATE", "Date:", "Bill Date (Opening Balance)", [] { return rt::Ref<data::FIELDSPEC>(rt::make_ref<data::DATEFS>()); }},
    {"MGLAMOUNT", "Amount:", "Bill Amount (Opening Balance)", spec_of<data::NUMERIC13_2>},
    {"MGLDUEDATE", "Due Date:", "Due Date (Opening Balance)", [] { return rt::Ref<data::FIELDSPEC>(rt::make_ref<data::DATEFS>()); }},
    {"MGLREFVNO", "Ref.VNo.", "Ref. Voucher No.", spec_of<data::CHARACTER10>},
    {"MVDTLPART", "Narration:", "Narration", [] { return rt::Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTERFS>(255L)); }},
};

}  // namespace

void BILLBYBILLOPBALWINDOW::INIT() {
  ui::build_template(*this, form_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    const std::string_view klass = t.klass;
    Ref<gui::Control> c;
    if (klass == "EVNTYPECODESLE" || klass == "ESTDPARTSLE") {
      Ref<inventory::MasterLookupField> f;
      if (klass == "EVNTYPECODESLE")
        f = rt::make_ref<EVNTYPECODESLE>(t.name);
      else
        f = rt::make_ref<ESTDPARTSLE>(t.name);
      f->PREINIT();
      c = f;
    } else if (klass == "TBSINGLELINEEDIT" || klass == "TBDATESLE") {
      c = ui::make_template_control(t);
    } else {
      return {};
    }
    return c;
  });
  for (const FormEdit& e : kFormEdits)
    if (auto* c = dynamic_cast<ui::TEXTCONTROL*>(control(Symbol(e.name)))) {
      c->FIELDSPEC(e.spec());
      c->HYPERLABEL(data::make_label(Symbol(e.name), e.label, {}, e.hint));
    }
  if (auto* g = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MCRDRFLAG"))))
    g->FILLUSING(Usual(Array{Usual(Array{Usual(Symbol("MCRDRFLAGCR")), Usual("Cr")}),
                             Usual(Array{Usual(Symbol("MCRDRFLAGDR")), Usual("Dr")})}));
  set_caption("Opening Balance Window");
  HYPERLABEL(data::make_label(Symbol("BILLBYBILLOPBALWINDOW"), "Opening Balance Window", {}, "Accounts Master"));
}

bool BILLBYBILLOPBALWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                                     const Usual& extra) {
  LSETRESOLUTION = false;
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // Bills of earlier years are entered whatever the data-lock date.
  DSTARTFY = Date::from_ymd(1901, 1, 1);
  DENDFY = year_start() - 1;
  DLOCKDATE = Date();
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MGLVTSERIES")))) {
    f->CREATETABLE();
    f->TBFILTER(Usual("VTSERIES!='CB '"));
  }
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MVDTLPART")))) f->CREATETABLE();
  return ok;
}

BILLBYBILLOPBALBROWSER* BILLBYBILLOPBALWINDOW::browser() const {
  return dynamic_cast<BILLBYBILLOPBALBROWSER*>(TBMASTERBROWSER.get());
}

Usual BILLBYBILLOPBALWINDOW::value_of(const char* name) const {
  gui::Control* c = control(Symbol(name));
  if (!c) return {};
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return t->VALUE();
  return c->value();
}
std::string BILLBYBILLOPBALWINDOW::text_of(const char* name) const {
  const Usual v = value_of(name);
  return v.is_string() ? v.str() : std::string();
}
void BILLBYBILLOPBALWINDOW::put(const char* name, const Usual& v) { set_text(control(Symbol(name)), v); }

OpeningBillEntry BILLBYBILLOPBALWINDOW::entry() const {
  OpeningBillEntry e;
  e.series = padded(util::trim(text_of("MGLVTSERIES")), 3);
  e.number = static_cast<long>(number(value_of("MGLVHNO")));
  const Usual d = value_of("MGLDATE");
  e.date = d.is_date() ? d.as_date() : Date();
  e.amount = std::fabs(number(value_of("MGLAMOUNT")));
  e.append = ISAPPENDMODE();
  e.line = MGLISNO;
  if (!e.append)
    if (data::DBFSERVER* s = SERVER(); s && s->USED() && !s->EOF_()) {
      e.stored_series = padded(text_at(*s, "GLVTSERIES"), 3);
      e.stored_voucher = padded(text_at(*s, "GLVHNO"), 6);
      e.stored_line = padded(text_at(*s, "GLISNO"), 2);
      e.link = number_at(*s, "GLLINK");
      e.linked = number_at(*s, "GLLINKED");
    }
  return e;
}

void BILLBYBILLOPBALWINDOW::TBINIT() {
  put("MGLVTSERIES", Usual(std::string(3, ' ')));
  FIRSTCHAROFGLVHNO = " ";
  put("MGLVHNO", Usual(0L));
  put("MGLAMOUNT", Usual(0.0));
  put("MCRDRFLAG", Usual("Dr"));
  put("MGLDATE", Usual(books_start() - 1));
  put("MGLDUEDATE", Usual(Date()));
  put("MVDTLPART", Usual(std::string()));
  put("MGLREFVNO", Usual(std::string(10, ' ')));
  MGLISNO = std::string("\x7f\x7f");
}

void BILLBYBILLOPBALWINDOW::TBREAD() {
  auto* s = dynamic_cast<data::accounting::GRLEDGER*>(SERVER());
  if (!s || !s->USED()) return;
  const std::string voucher = padded(text_at(*s, "GLVHNO"), 6);
  const double amount = number_at(*s, "GLAMOUNT");
  put("MGLVTSERIES", Usual(text_at(*s, "GLVTSERIES")));
  FIRSTCHAROFGLVHNO = voucher.substr(0, 1);
  put("MGLVHNO", Usual(static_cast<std::int64_t>(std::atol(voucher.substr(1).c_str()))));
  put("MGLAMOUNT", Usual(std::fabs(amount)));
  put("MCRDRFLAG", Usual(util::ACCRDRPROMPT(amount)));
  put("MGLDATE", Usual(date_at(*s, "GLDATE")));
  put("MGLDUEDATE", Usual(date_at(*s, "GLDUEDATE")));
  put("MVDTLPART", Usual(s->GLNARRATION()));
  put("MGLREFVNO", Usual(util::rtrim(text_at(*s, "GLREFVNO"))));
  MGLISNO = padded(text_at(*s, "GLISNO"), 2);
}

void BILLBYBILLOPBALWINDOW::TBFORMAT() {
  PGLVTSERIES = padded(util::trim(text_of("MGLVTSERIES")), 3);
  PGLVHNO = static_cast<long>(number(value_of("MGLVHNO")));
  ui::TBFORM::TBFORMAT();
  if (gui::Control* c = control(Symbol("MGLVTSERIES"))) set_focus(c);
}

bool BILLBYBILLOPBALWINDOW::TBSLEVALID_MGLVTSERIES(const Usual& value) {
  const std::string series = padded(util::trim(value.is_string() ? value.str() : text_of("MGLVTSERIES")), 3);
  std::string standard;
  bool known = false;
  if (!util::trim(series).empty() && series != "CB ") {
    Table types = open_year_table("VNTYPE", {}, "VT_SR", data::Access::ReadOnly);
    if (types && types->SEEK(Usual(series)) && padded(text_at(*types, "VTSERIES"), 3) == series) {
      known = true;
      standard = util::rtrim(text_at(*types, "VTSTDPART"));
    }
  }
  if (!known) {
    util::error_box("Empty Bill Series");
    return false;
  }
  if (util::trim(text_of("MVDTLPART")).empty() && !standard.empty()) put("MVDTLPART", Usual(standard));
  if (series != PGLVTSERIES) put("MGLVHNO", Usual(0L));
  return true;
}

bool BILLBYBILLOPBALWINDOW::TBVALID_MGLVHNO(const Usual& value) {
  const long n = static_cast<long>(number(value.is_nil() ? value_of("MGLVHNO") : value));
  const std::string series = padded(util::trim(text_of("MGLVTSERIES")), 3);
  const char marker = FIRSTCHAROFGLVHNO.empty() ? ' ' : FIRSTCHAROFGLVHNO[0];
  const std::string voucher = opening_bill_number(marker, n);
  const OpeningBillEntry e = entry();
  const bool same_bill = !e.append && e.stored_series == series && e.stored_voucher == voucher;
  if (n != 0 && !same_bill) {
    bool taken = false;
    {
      Table ledger = open_year_table("GRLEDGER", {}, "GL_SR", data::Access::ReadOnly);
      taken = ledger && ledger->SEEK(Usual(series + voucher));
    }
    if (taken) {
      ui::boxes::info(this, "Bill No.", "Bill No. Already Exist");
      const std::string next = GETNEXTGLISNO(series, voucher);
      if (!next.empty()) MGLISNO = next;
    } else if (e.append) {
      MGLISNO = std::string("\x7f\x7f");
    }
  }
  if (util::trim(text_of("MGLREFVNO")).empty() && n != 0) put("MGLREFVNO", Usual(util::trim(series) + six(n)));
  return true;
}

std::string BILLBYBILLOPBALWINDOW::TBVALIDATERECORD(bool) {
  const char marker = FIRSTCHAROFGLVHNO.empty() ? ' ' : FIRSTCHAROFGLVHNO[0];
  const BillFault f = opening_bill_fault(entry(), marker, year_start());
  if (f.focus)
    if (gui::Control* c = control(Symbol(f.focus))) set_focus(c);
  return f.text;
}

void BILLBYBILLOPBALWINDOW::take_out_of_totals(double stored) {
  BILLBYBILLOPBALBROWSER* b = browser();
  if (!b) return;
  if (stored < 0)
    b->MDRAMT = round2(b->MDRAMT + stored);
  else
    b->MCRAMT = round2(b->MCRAMT - stored);
}

void BILLBYBILLOPBALWINDOW::TBUPDATE(bool commit) {
  auto* s = dynamic_cast<data::accounting::GRLEDGER*>(SERVER());
  BILLBYBILLOPBALBROWSER* b = browser();
  if (s && s->USED()) {
    std::string old_series, old_voucher, old_line;
    if (!ISAPPENDMODE()) {
      take_out_of_totals(number_at(*s, "GLAMOUNT"));
      old_series = padded(text_at(*s, "GLVTSERIES"), 3);
      old_voucher = padded(text_at(*s, "GLVHNO"), 6);
      old_line = padded(text_at(*s, "GLISNO"), 2);
    }
    const double entered = std::fabs(number(value_of("MGLAMOUNT")));
    const double signed_amount = util::trim(text_of("MCRDRFLAG")) == "Dr" ? -entered : entered;
    const char marker = FIRSTCHAROFGLVHNO.empty() ? ' ' : FIRSTCHAROFGLVHNO[0];
    const std::string series = padded(util::trim(text_of("MGLVTSERIES")), 3);
    const std::string voucher = opening_bill_number(marker, static_cast<long>(number(value_of("MGLVHNO"))));
    const Usual d = value_of("MGLDATE"), due = value_of("MGLDUEDATE");
    const Date date = d.is_date() ? d.as_date() : Date();
    const Date due_date = due.is_date() && !due.as_date().empty() ? due.as_date() : date;
    const std::string line = padded(MGLISNO.empty() ? std::string("\x7f\x7f") : MGLISNO, 2);
    s->FIELDPUT(Usual("GLVTSERIES"), Usual(series));
    s->FIELDPUT(Usual("GLVHNO"), Usual(voucher));
    s->FIELDPUT(Usual("GLAMOUNT"), Usual(round2(signed_amount)));
    s->FIELDPUT(Usual("GLDATE"), Usual(date));
    s->FIELDPUT(Usual("GLDUEDATE"), Usual(due_date));
    s->FIELDPUT(Usual("GLACISNO"), Usual(b ? b->account() : std::string(7, ' ')));
    s->FIELDPUT(Usual("GLISNO"), Usual(line));
    s->FIELDPUT(Usual("GLREFVNO"), Usual(padded(text_of("MGLREFVNO"), 12)));
    s->set_narration(util::trim(text_of("MVDTLPART")));
    // A bill given another key takes its narration along.
    if (!old_series.empty() && old_series + old_voucher + old_line != series + voucher + line)
      s->PUTNARRATION(old_series, old_voucher, old_line, "");
    if (b) {
      if (signed_amount < 0)
        b->MDRAMT = round2(b->MDRAMT + entered);
      else
        b->MCRAMT = round2(b->MCRAMT + entered);
      b->UPDATEFOOTER();
    }
  }
  ui::TBFORM::TBUPDATE(commit);
  if (b && b->ODCBROWSER) b->ODCBROWSER->refresh();
}

void BILLBYBILLOPBALWINDOW::TBDELETE(bool move) {
  auto* s = dynamic_cast<data::accounting::GRLEDGER*>(SERVER());
  if (!s || !s->USED() || s->EOF_()) {
    ui::TBFORM::TBDELETE(move);
    return;
  }
  const bool linked = number_at(*s, "GLLINK") != 0 || number_at(*s, "GLLINKED") != 0;
  if (linked && !ui::boxes::yes_no(this, "Voucher Already Adjusted", "!!!  Delete This Entry  !!!")) return;
  const std::string series = padded(text_at(*s, "GLVTSERIES"), 3), voucher = padded(text_at(*s, "GLVHNO"), 6),
                    line = padded(text_at(*s, "GLISNO"), 2);
  if (const Posted p = release_opening_bill(series, voucher, line, linked); !p) {
    util::error_box("The bill's links could not be removed: " + p.reason);
    return;
  }
  take_out_of_totals(number_at(*s, "GLAMOUNT"));
  if (BILLBYBILLOPBALBROWSER* b = browser()) b->UPDATEFOOTER();
  ui::TBFORM::TBDELETE(move);
}

// ============================================================ classes

const rt::ClassInfo& BILLBYBILLOPBALBROWSER::klass() {
  auto self = [](rt::Object& o) -> BILLBYBILLOPBALBROWSER& { return static_cast<BILLBYBILLOPBALBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BILLBYBILLOPBALBROWSER", &ui::TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<BILLBYBILLOPBALBROWSER>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    const Usual list = rt::arg(a, 1);
                    if (list.is_object() && dynamic_cast<ui::TBTABLE*>(list.as_object().get()))
                      self(o).OACCOUNTBROWSER = list.as_object();
                    self(o).SHOW();
                    return Usual(true);
                  })
          .method("PBSHOWDTL", [self](rt::Object& o, Args) { return Usual(self(o).PBSHOWDTL()); })
          .method("PBCHANGEAC", [self](rt::Object& o, Args) { return Usual(self(o).PBCHANGEAC()); })
          .method("SETSCOPE",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).SETSCOPE(rt::arg(a, 0).is_logic() && rt::arg(a, 0).as_logic()));
                  })
          .method("CALCTOTAL", [self](rt::Object& o, Args) { return Usual(self(o).CALCTOTAL()); })
          .method("UPDATEFOOTER", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEFOOTER()); })
          .method("UPDATEACOPBAL", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEACOPBAL()); })
          .method("TBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).TBEXIT()); })
          .method("TBSLEVALID_MACISNO", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACISNO()); })
          .method("TBSLEVALID_MACNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACNAME()); })
          .access("TBWINDOWATTOP", [self](rt::Object& o) { return Usual(self(o).TBWINDOWATTOP()); })
          .ivar("MDRAMT", [self](rt::Object& o) { return Usual(self(o).MDRAMT); },
                [self](rt::Object& o, const Usual& v) { self(o).MDRAMT = number(v); })
          .ivar("MCRAMT", [self](rt::Object& o) { return Usual(self(o).MCRAMT); },
                [self](rt::Object& o, const Usual& v) { self(o).MCRAMT = number(v); })
          .access("MACISNO", [self](rt::Object& o) { return Usual(self(o).MACISNO); })
          .access("PACISNO", [self](rt::Object& o) { return Usual(self(o).PACISNO); });
  return c;
}

const rt::ClassInfo& BILLBYBILLOPBALWINDOW::klass() {
  auto self = [](rt::Object& o) -> BILLBYBILLOPBALWINDOW& { return static_cast<BILLBYBILLOPBALWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BILLBYBILLOPBALWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<BILLBYBILLOPBALWINDOW>()); })
          .method("TBSLEVALID_MGLVTSERIES",
                  [self](rt::Object& o, Args a) { return Usual(self(o).TBSLEVALID_MGLVTSERIES(rt::arg(a, 0))); })
          .method("TBVALID_MGLVHNO",
                  [self](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MGLVHNO(rt::arg(a, 0))); });
  return c;
}

void register_bill_opening_classes() {
  rt::register_class(BILLBYBILLOPBALBROWSER::klass());
  rt::register_class(BILLBYBILLOPBALWINDOW::klass());
}

}  // namespace quim::accounting::yearend
