#include "accounting/bank/reconcilewindows.h"

#include <cmath>

#include "accounting/accounts/masterfields.h"
#include "accounting/bank/reconcile.h"
#include "accounting/bank/reconcileprint.h"
#include "accounting/edition/mainmenu.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/msgbox.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/dlgtemplate.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::bank {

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

namespace {

Date year_start() { return settings::global_date("STARTFY", util::working_dates().STARTFY); }
Date books_start() {
  const Date s = settings::global_date("SDATE", util::working_dates().SDATE);
  return s.empty() ? year_start() : s;
}

std::string shown_balance(double v) { return util::ACTTRANS(v, "999999999.99"); }

// ---- the window's own controls, in pixels from the top-left corner --------

constexpr int kBand = 66;    // above the grid
constexpr int kFooter = 28;  // between the grid and the command row

struct Placed {
  const char* klass;
  const char* name;
  const char* caption;
  int x, top, width, height;
  bool bold;
  bool top_band;  // placed from the window's top; else in the footer
};

constexpr Placed kPlaced[] = {
    {"TBGROUPBOX", "GBDATE", "Voucher Date", 4, 2, 150, 62, true, true},
    {"TBFIXEDTEXT", "TXTFROMDATE", "From:", 10, 18, 36, 20, true, true},
    {"TBDATESLE", "MFROMDATE", "", 48, 18, 96, 20, false, true},
    {"TBFIXEDTEXT", "TXTTODATE", "To:", 10, 40, 36, 20, true, true},
    {"TBDATESLE", "MTODATE", "", 48, 40, 96, 20, false, true},
    {"TBFIXEDTEXT", "TXTACISNO", "Bank A/c:", 162, 18, 62, 20, true, true},
    {"EACCOUNTCODESLE", "MACISNO", "", 226, 18, 70, 20, false, true},
    {"EACCOUNTNAMESLE", "MACNAME", "", 300, 18, 210, 20, false, true},
    {"TBFIXEDTEXT", "TXTBANKOPBAL", "OpBal", 162, 40, 62, 20, true, true},
    {"TBSINGLELINEEDIT", "MBANKOPBAL", "", 226, 40, 120, 20, false, true},
    {"TBFIXEDTEXT", "TXTACOPBAL", "Opbal:", 352, 40, 42, 20, true, true},
    {"TBSINGLELINEEDIT", "MACOPBAL", "", 396, 40, 120, 20, false, true},
    {"TBPUSHBUTTON", "PBUPDATE", "U&pdate", 518, 16, 58, 24, true, true},
    {"TBPUSHBUTTON", "PBOK", "O&K", 578, 16, 52, 24, true, true},
    {"TBPUSHBUTTON", "PBINTCALC", "I&nt.Calc", 632, 16, 62, 24, true, true},
    {"TBFIXEDTEXT", "TXTBANKBAL", "Balance as per Bank Statement:", 4, 0, 200, 20, true, false},
    {"TBSINGLELINEEDIT", "MBANKBAL", "", 206, 0, 124, 20, false, false},
    {"TBFIXEDTEXT", "TXTLEDGERBAL", "Balance as per Account Books:", 340, 0, 200, 20, true, false},
    {"TBSINGLELINEEDIT", "MLEDGERBAL", "", 542, 0, 124, 20, false, false},
};

const char* status_of(std::string_view name) {
  if (name == "MACISNO") return "Account Code-Transactions";
  if (name == "MACNAME") return "Account Name-Transactions";
  if (name == "MBANKOPBAL") return "Bank Opening Balance";
  return nullptr;
}

std::string text_value(gui::Control* c) {
  if (!c) return {};
  Usual v = c->value();
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) v = t->VALUE();
  return v.is_string() ? v.str() : std::string();
}

Date date_value(gui::Control* c) {
  if (!c) return {};
  Usual v = c->value();
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) v = t->VALUE();
  return v.is_date() ? v.as_date() : Date();
}

void set_text(gui::Control* c, const Usual& v) {
  if (!c) return;
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c))
    t->VALUE(v);
  else
    c->set_value(v);
}

}  // namespace

// ============================================================ the window

bool BANKRECONCILEBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>&,
                                    const Usual& extra, ui::ListOptions options) {
  LSETRESOLUTION = false;
  TBWINDOWSYM = Symbol("BANKRECONCILEWINDOW");
  set_caption("Bank Reconcile Information");
  try {
    lines_ = open_bank_ledger("BGL_AC", READONLY);
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Bank Reconcile Information: the bank ledger could not be opened.\r\n") + e.what());
    lines_ = {};
  }
  Ref<util::TableServer> shown;
  if (lines_ && lines_->USED()) {
    shown = Ref<util::TableServer>(lines_.get());
    auto col = [](const char* caption, const char* field, long width, long align = 0) {
      Array a{Usual(caption), Usual(Symbol(field)), Usual(width)};
      if (align) a.add(Usual(align));
      return Usual(a);
    };
    ODCBROWSER->USEWITHFS(shown, {}, {}, {},
                          Usual(Array{col("Voucher No.", "VOUCHERNUMBER", 12), col("Date", "GLDATE", 14, 3),
                                      col("Bank Date", "GLBDATE", 14, 3), col("Amount", "GLDRCRAMOUNT", 15, 2),
                                      col("Ref.V.No.", "GLREFVNO", 12), col("Due Date", "GLDUEDATE", 12),
                                      col("Narration", "GLNARRATION", 120)}));
  }
  DBLIBSTYLE = true;
  BROWSERPOS(kFooter);
  options.height = options.height.value_or(480);
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, shown, extra, options);
  MACOPBAL = LEDGEROPBAL = LEDGERBAL = BANKOPBAL = BANKBAL = 0;
  ENABLEBORDER(2);
  ADDOTHERCONTROLS();
  try {
    data::InitArgs a;
    a.order = Usual("AC_SR");
    a.read_only = Usual(true);
    ACCOUNT = data::open_table<data::accounting::ACCOUNT>(a);
    BLEDGER = open_bank_ledger("BGL_SR", false);
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Bank Reconcile Information: a table could not be opened.\r\n") + e.what());
  }
  set_text(control(Symbol("MFROMDATE")), Usual(year_start()));
  set_text(control(Symbol("MTODATE")), Usual(Date::today()));
  if (lines_ && lines_->USED()) {
    lines_->ORDERSCOPE(0, Usual("B"));
    lines_->ORDERSCOPE(1, Usual("A"));
    lines_->GOTOP();
    ODCBROWSER->go_top();
  }
  ENABLETOOLBAR(false);
  return ok;
}

void BANKRECONCILEBROWSER::ADDOTHERCONTROLS() {
  const gui::Font* bold = &ui::bold_label_font();
  for (const Placed& p : kPlaced) {
    Ref<gui::Control> c;
    const std::string_view klass = p.klass;
    if (klass == "EACCOUNTCODESLE" || klass == "EACCOUNTNAMESLE") {
      Ref<ui::TBTABLESLE> f;
      if (klass == "EACCOUNTCODESLE")
        f = rt::make_ref<EACCOUNTCODESLE>(p.name);
      else
        f = rt::make_ref<EACCOUNTNAMESLE>(p.name);
      ui::TBTABLESLE::construct(*f, *this, {p.x, size().height - p.top - p.height}, {p.width, p.height});
      c = f;
    } else {
      gui::ControlTemplate t{p.klass, p.name, p.caption, {0, 0, 1, 1}};
      if (p.bold) t.font = bold;
      c = ui::make_template_control(t);
      if (!c) continue;
      c->set_geometry({p.x, 0}, {p.width, p.height});
      add_control(c);
    }
    if (p.bold) c->set_font(*bold);
    if (const char* s = status_of(p.name))
      if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c.get())) t->HYPERLABEL(data::make_label(Symbol(p.name), s, {}, s));
    if (klass == "TBSINGLELINEEDIT") c->set_enabled(false);
  }
  if (auto* code = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MACISNO")))) {
    code->CREATETABLE();
    if (auto* name = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MACNAME")))) name->CREATETABLE(code->TBTABLE);
  }
  layout();
  UPDATEFOOTER();
}

void BANKRECONCILEBROWSER::layout() {
  const int h = size().height;
  const int bar = static_cast<int>(TBTBHEIGHT);
  for (const Placed& p : kPlaced) {
    gui::Control* c = control(Symbol(p.name));
    if (!c) continue;
    const int y = p.top_band ? h - p.top - p.height : bar + 5;
    c->set_geometry({p.x, y}, {p.width, p.height});
  }
  // The grid lies between the band and the footer.
  if (ODCBROWSER) {
    const gui::Point at = ODCBROWSER->origin();
    const int top = h - kBand;
    if (at.y + ODCBROWSER->size().height > top)
      ODCBROWSER->set_geometry(at, {ODCBROWSER->size().width, std::max(40, top - at.y)});
  }
}

void BANKRECONCILEBROWSER::on_resize(const gui::Event& e) {
  ui::TBTABLE::on_resize(e);
  layout();
}

void BANKRECONCILEBROWSER::SHOW() {
  if (destroyed()) return;
  Ref<BANKRECONCILEBROWSER> keep(this);
  if (NTBBUTTONS == 0) {
    ui::TBTABLE::ADDTOOLBAR();
    // The grid's server has a scope, so the framework leaves the order
    // button out; this window switches between its two orders itself.
    if (!TBTOOLBARCONTROL(Symbol("TBORDER")))
      TBTOOLBARADD("&Index", Symbol("TBORDER"), Usual("Alt+I => Change Index Order"), Usual(), Usual(true), Usual(false));
    TBTOOLBARSHOW();
  }
  ui::TBTABLE::SHOW();
  layout();
  if (LFIRSTTIME) {
    ENABLETOOLBAR(false);
    LFIRSTTIME = false;
    if (gui::Control* c = control(Symbol("MFROMDATE"))) set_focus(c);
  }
}

void BANKRECONCILEBROWSER::DESTROY() {
  if (destroyed()) return;
  Ref<BANKRECONCILEBROWSER> keep(this);
  for (Symbol n : {Symbol("MACISNO"), Symbol("MACNAME")})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(n))) f->DESTROY();
  ui::TBTABLE::DESTROY();
  if (!destroyed()) return;
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(ACCOUNT.get()), static_cast<data::DBFSERVER*>(BLEDGER.get())})
    if (s && s->USED()) s->CLOSE();
  ACCOUNT = {};
  BLEDGER = {};
}

std::string BANKRECONCILEBROWSER::EXTRAVOUCHERTYPE() const { return extra_voucher_type(); }

std::string BANKRECONCILEBROWSER::account() const {
  return padded(util::trim(text_value(control(Symbol("MACISNO")))), 7);
}
Date BANKRECONCILEBROWSER::from_date() const { return date_value(control(Symbol("MFROMDATE"))); }
Date BANKRECONCILEBROWSER::to_date() const { return date_value(control(Symbol("MTODATE"))); }

void BANKRECONCILEBROWSER::take_account(bool found) {
  MACOPBAL = found ? number_at(*ACCOUNT, "ACOPBAL") : 0;
}

bool BANKRECONCILEBROWSER::TBSLEVALID_MACISNO() {
  const std::string code = util::trim(text_value(control(Symbol("MACISNO"))));
  bool found = false;
  if (ACCOUNT && ACCOUNT->USED() && !code.empty()) {
    ACCOUNT->SETORDER(Usual("AC_SR"));
    found = ACCOUNT->SEEK(Usual(padded(code, 7))) && !ACCOUNT->EOF_();
  }
  set_text(control(Symbol("MACNAME")), Usual(found ? util::rtrim(text_at(*ACCOUNT, "ACNAME")) : std::string()));
  take_account(found);
  return true;
}

bool BANKRECONCILEBROWSER::TBSLEVALID_MACNAME() {
  const std::string name = rt::upper_ascii(util::trim(text_value(control(Symbol("MACNAME")))));
  bool found = false;
  if (ACCOUNT && ACCOUNT->USED() && !name.empty()) {
    ACCOUNT->SETORDER(Usual("AC_NM"));
    found = ACCOUNT->SEEK(Usual(name)) && !ACCOUNT->EOF_() &&
            rt::upper_ascii(util::trim(text_at(*ACCOUNT, "ACNAME"))) == name;
    ACCOUNT->SETORDER(Usual("AC_SR"));
  }
  set_text(control(Symbol("MACISNO")), Usual(found ? util::rtrim(text_at(*ACCOUNT, "ACISNO")) : std::string()));
  take_account(found);
  return true;
}

bool BANKRECONCILEBROWSER::ENABLETOOLBAR(bool on) {
  if (on) {
    ENABLEADDBUTTON();
    ENABLEMODIFYBUTTON();
    ENABLEREMOVEBUTTON();
    ENABLEPRINTBUTTON();
  } else {
    DISABLEADDBUTTON();
    DISABLEMODIFYBUTTON();
    DISABLEREMOVEBUTTON();
    DISABLEPRINTBUTTON();
  }
  return true;
}

bool BANKRECONCILEBROWSER::PBOK(bool update) {
  Ref<BANKRECONCILEBROWSER> keep(this);
  if (to_date().empty()) {
    ui::boxes::info(this, "VeruDed", "Enter Date");
    return false;
  }
  if (util::trim(account()).empty()) {
    ui::boxes::info(this, "NelvoWin", "Blank Account");
    ENABLETOOLBAR(false);
    if (lines_ && lines_->USED()) {
      lines_->SETFILTER(Usual(rt::make_block([](Args) { return Usual(false); }, "2=3")));
      lines_->GOTOP();
      ODCBROWSER->go_top();
    }
    return false;
  }
  // The account typed and never left: its opening balance is taken now.
  TBSLEVALID_MACISNO();
  ENABLETOOLBAR(true);
  if (update) {
    Ref<Window> shell = owner() ? owner() : Ref<Window>(this);
    if (ui::TBYESNOBOX::make(shell, Usual("Update"), Usual("Update Data From Bank Vouchers"))->SHOWMODAL())
      UPDATEBLEDGER();
  }
  if (BLEDGER && BLEDGER->USED()) BLEDGER->SETORDER(Usual("BGL_AC"));
  SETSCOPE();
  ODCBROWSER->refresh();
  ENABLETOOLBAR(true);
  if (lines_ && lines_->USED()) {
    lines_->GOBOTTOM();
    ODCBROWSER->FOLLOWSERVER();
  }
  set_focus(ODCBROWSER.get());
  return true;
}

bool BANKRECONCILEBROWSER::UPDATEBLEDGER() {
  if (!BLEDGER || !BLEDGER->USED()) return false;
  for (const char* b : {"PBOK", "PBUPDATE"})
    if (gui::Control* c = control(Symbol(b))) c->set_enabled(false);
  SyncOutcome r;
  try {
    r = update_bank_ledger(*BLEDGER, account(), from_date(), to_date(), books_start());
  } catch (...) {
    for (const char* b : {"PBOK", "PBUPDATE"})
      if (gui::Control* c = control(Symbol(b))) c->set_enabled(true);
    throw;
  }
  for (const char* b : {"PBOK", "PBUPDATE"})
    if (gui::Control* c = control(Symbol(b))) c->set_enabled(true);
  if (!r.failure.empty()) {
    util::error_box(r.failure);
    return false;
  }
  if (!r.held.empty()) {
    std::string t = std::to_string(r.held.size()) +
                    (r.held.size() == 1 ? " line is" : " lines are") +
                    " in use by another user and were not brought up to date:";
    for (std::size_t i = 0; i < r.held.size() && i < 10; ++i) t += "\r\n" + r.held[i];
    util::error_box(t);
  }
  return r.ok();
}

bool BANKRECONCILEBROWSER::CALCBALANCE() {
  std::vector<BankLine> lines;
  {
    // A view of its own: every line of the account, whatever the grid shows.
    Ref<data::accounting::BLEDGER> view;
    try {
      view = open_bank_ledger("BGL_AC", true);
    } catch (const rt::RuntimeError& e) {
      util::error_box(std::string("Bank Reconcile Information: the balances could not be read.\r\n") + e.what());
    }
    if (view && view->USED()) {
      lines = read_bank_lines(*view, account());
      view->CLOSE();
    }
  }
  const Balances b = reconcile_balances(lines, MACOPBAL, from_date(), to_date(), year_start());
  LEDGEROPBAL = b.ledger_opening;
  LEDGERBAL = b.ledger;
  BANKOPBAL = b.bank_opening;
  BANKBAL = b.bank;
  return true;
}

bool BANKRECONCILEBROWSER::SETSCOPE() {
  CALCBALANCE();
  if (lines_ && lines_->USED()) {
    const std::string code = account();
    lines_->ORDERSCOPE(0, Usual(code));
    lines_->ORDERSCOPE(1, Usual(code));
    const Date from = from_date(), to = to_date();
    data::accounting::BLEDGER* s = lines_.get();
    lines_->SETFILTER(Usual(rt::make_block(
        [s, from, to](Args) {
          return Usual(line_listed(date_at(*s, "GLDATE"), date_at(*s, "GLBDATE"), from, to));
        },
        "line in " + from.dtoc() + " - " + to.dtoc())));
    lines_->GOTOP();
    ODCBROWSER->go_top();
  }
  UPDATEFOOTER();
  return true;
}

bool BANKRECONCILEBROWSER::UPDATEFOOTER() {
  set_text(control(Symbol("TXTBANKBAL")), Usual("Balance as per Bank Statement:"));
  set_text(control(Symbol("TXTLEDGERBAL")), Usual("Balance as per Account Books:"));
  set_text(control(Symbol("MBANKOPBAL")), Usual(shown_balance(-BANKOPBAL + 0.0)));
  set_text(control(Symbol("MBANKBAL")), Usual(shown_balance(-BANKBAL + 0.0)));
  set_text(control(Symbol("MACOPBAL")), Usual(shown_balance(LEDGEROPBAL)));
  set_text(control(Symbol("MLEDGERBAL")), Usual(shown_balance(LEDGERBAL)));
  return true;
}

Usual BANKRECONCILEBROWSER::TBORDER() {
  if (!lines_ || !lines_->USED()) return Usual(false);
  const bool by_voucher = lines_->INDEXORD() == 2;
  lines_->SETORDER(Usual(by_voucher ? "BGL_ACB" : "BGL_AC"));
  set_text(control(Symbol("GBDATE")), Usual(by_voucher ? "Bank Date" : "Voucher Date"));
  if (gui::Control* g = control(Symbol("GBDATE"))) g->set_caption(by_voucher ? "Bank Date" : "Voucher Date");
  SETSCOPE();
  lines_->GOBOTTOM();
  ODCBROWSER->refresh();
  ODCBROWSER->FOLLOWSERVER();
  return Usual(true);
}

bool BANKRECONCILEBROWSER::TBPRINT() {
  const Usual args[] = {Usual(from_date()), Usual(to_date()), Usual(account())};
  Ref<Window> shell = owner();
  if (shell && shell->has_method(Symbol("BANKRECONCILEPRINT"))) {
    shell->send(Symbol("BANKRECONCILEPRINT"), args);
    return true;
  }
  // Without the program's main window (a window opened on its own), the
  // statement opens here.
  auto r = rt::make_ref<BANKRECONCILEPRINT>();
  printing_ = r;
  r->INIT(shell ? shell.get() : this, false, false);
  r->EXPOSE(args[0], args[1], args[2]);
  return true;
}

bool BANKRECONCILEBROWSER::PBINTCALC() {
  const Symbol cls("INTERESTCALCBROWSER");
  Ref<Window> shell = owner();
  const rt::ClassInfo* c = rt::find_class(cls);
  if (!c || !c->is_a(Symbol("WINDOW"))) {
    ui::boxes::info(shell ? shell.get() : this, edition::kNotAvailableTitle,
                    edition::not_available_text("Interest Calculation Statement"));
    return false;
  }
  Ref<rt::Object> w = rt::create_object(cls);
  if (w && w->has_method(Symbol("INIT")))
    w->send(Symbol("INIT"), {shell ? Usual(Ref<rt::Object>(shell.get())) : Usual(), Usual(), Usual(), Usual(true)});
  if (w && w->has_method(Symbol("SHOW"))) w->send(Symbol("SHOW"));
  return true;
}

// ============================================================ the form

namespace {

const gui::DialogTemplate& form_template() {
  namespace tpl = gui::tpl;
  const gui::Font* bold = &ui::bold_label_font();
  static const gui::ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MGLVTSERIES", "", {58, 8, 24, 12}, 0, 3},
      {"TBSINGLELINEEDIT", "MGLVHNO", "", {94, 8, 36, 12}, 0, 6},
      {"TBDATESLE", "MGLDATE", "", {162, 8, 52, 12}},
      {"TBSINGLELINEEDIT", "MGLAMOUNT", "", {58, 26, 64, 12}, 0, 16},
      {"TBRADIOBUTTONGROUP", "MCRDRFLAG", "", {128, 21, 70, 20}},
      {"TBRADIOBUTTON", "MCRDRFLAGCR", "Cr", {134, 27, 26, 10}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "MCRDRFLAGDR", "Dr", {166, 27, 26, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MGLREFVNO", "", {58, 44, 64, 12}, 0, 10},
      {"TBDATESLE", "MGLDUEDATE", "", {162, 44, 52, 12}},
      {"TBDATESLE", "MGLBDATE", "", {162, 62, 52, 12}},
      {"TBSINGLELINEEDIT", "MVDTLPART", "", {58, 80, 196, 12}, 0, 80},
      {"TBFIXEDTEXT", "FIXEDTEXT1", "Amount ", {6, 28, 50, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FIXEDTEXT2", "Voucher No.", {6, 10, 50, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FIXEDTEXT3", "Date", {132, 10, 28, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FIXEDTEXT4", "Ref. V. No.", {6, 46, 50, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FIXEDTEXT5", "Narration :", {6, 82, 50, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FIXEDTEXT6", "Eff. Date", {124, 46, 36, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FIXEDTEXT7", "Bank Date", {124, 64, 36, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FIXEDTEXT8", "__", {84, 7, 8, 9}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"BankReconcileWindow", 262, 126, ui::dialog_font(), "Bank Reconcile Window",
                                     controls};
  return t;
}

struct EditSpec {
  const char* name;
  const char* caption;
  rt::Ref<data::FIELDSPEC> (*spec)();
};

using data::spec_of;

const EditSpec kEdits[] = {
    {"MGLVTSERIES", "GLVTSERIES", nullptr},
    {"MGLVHNO", "Glrefvno:", spec_of<data::CHARACTER6>},
    {"MGLAMOUNT", "", spec_of<data::NUMERIC13_2>},
    {"MGLREFVNO", "Glrefvno:", spec_of<data::CHARACTER10>},
    {"MVDTLPART", "GlNarration", spec_of<data::CHARACTER80>},
};

double number(const Usual& v) {
  if (v.is_number()) return v.as_double();
  if (v.is_string()) return std::atof(util::trim(v.str()).c_str());
  return 0;
}

}  // namespace

void BANKRECONCILEWINDOW::INIT() {
  ui::build_template(*this, form_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    for (const EditSpec& e : kEdits) {
      if (t.name != e.name) continue;
      auto c = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
      if (e.spec) c->FIELDSPEC(e.spec());
      if (*e.caption) c->set_caption(e.caption);
      return c;
    }
    return {};
  });
  for (const char* d : {"MGLDATE", "MGLDUEDATE", "MGLBDATE"})
    if (gui::Control* c = control(Symbol(d))) c->set_caption(std::string_view(d) == "MGLDATE" ? "Date" : "Glduedate:");
  if (auto* c = dynamic_cast<ui::TEXTCONTROL*>(control(Symbol("MGLAMOUNT"))))
    c->HYPERLABEL(data::make_label(Symbol("MGLAMOUNT"), "Credit/Debit Amount", {}, "Credit/Debit Amount"));
  if (auto* g = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MCRDRFLAG"))))
    g->FILLUSING(Usual(Array{Usual(Array{Usual(Symbol("MCRDRFLAGCR")), Usual("Cr")}),
                             Usual(Array{Usual(Symbol("MCRDRFLAGDR")), Usual("Dr")})}));
  set_caption("Bank Reconcile Window");
  HYPERLABEL(data::make_label(Symbol("BANKRECONCILEWINDOW"), "Bank Reconciliation", {}, "Bank Reconciliation"));
}

Ref<data::DBFSERVER> BANKRECONCILEWINDOW::open_own_server() {
  return Ref<data::DBFSERVER>(open_bank_ledger("BGL_SR", false).get());
}

bool BANKRECONCILEWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                                   const Usual& extra) {
  LSETRESOLUTION = false;
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // Bank dates are entered whatever the data-lock date; the user's other
  // rights still hold (may_change_bank_lines).
  LALLOWALL = true;
  return ok;
}

BANKRECONCILEBROWSER* BANKRECONCILEWINDOW::browser() const {
  return dynamic_cast<BANKRECONCILEBROWSER*>(TBMASTERBROWSER.get());
}

std::string BANKRECONCILEWINDOW::EXTRAVOUCHERTYPE() const {
  if (BANKRECONCILEBROWSER* b = browser()) return b->EXTRAVOUCHERTYPE();
  return extra_voucher_type();
}

Usual BANKRECONCILEWINDOW::value_of(const char* name) const {
  gui::Control* c = control(Symbol(name));
  if (!c) return {};
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return t->VALUE();
  return c->value();
}
std::string BANKRECONCILEWINDOW::text_of(const char* name) const {
  const Usual v = value_of(name);
  return v.is_string() ? v.str() : std::string();
}
Date BANKRECONCILEWINDOW::date_of(const char* name) const {
  const Usual v = value_of(name);
  return v.is_date() ? v.as_date() : Date();
}
void BANKRECONCILEWINDOW::put(const char* name, const Usual& v) { set_text(control(Symbol(name)), v); }
void BANKRECONCILEWINDOW::enable(const char* name, bool on) {
  if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
}
void BANKRECONCILEWINDOW::enable_side(bool on) {
  for (const char* n : {"MCRDRFLAG", "MCRDRFLAGCR", "MCRDRFLAGDR"}) enable(n, on);
}

double BANKRECONCILEWINDOW::signed_amount() const {
  const double a = std::fabs(number(value_of("MGLAMOUNT")));
  return util::trim(text_of("MCRDRFLAG")) == "Dr" ? -a : a;
}

void BANKRECONCILEWINDOW::contribution(double& books, double& bank) const {
  const Contribution c = line_contribution(signed_amount(), date_of("MGLDATE"), date_of("MGLBDATE"), year_start());
  books = c.books;
  bank = c.bank;
}

bool BANKRECONCILEWINDOW::TBFORMLOAD() {
  // Viewing stays open to every user; a change needs the right to change.
  if (!LVIEWMODE && !may_change_bank_lines()) {
    info("You are not allowed to change bank reconciliation entries.");
    return false;
  }
  return ui::TBFORM::TBFORMLOAD();
}

void BANKRECONCILEWINDOW::TBINIT() {
  put("MGLVTSERIES", Usual(EXTRAVOUCHERTYPE() + " "));
  std::string last;
  if (data::DBFSERVER* s = SERVER(); s && s->USED()) {
    // The last number of the bank's own series, in a view of its own so the
    // form's line stays where it is.
    Ref<data::accounting::BLEDGER> v = open_bank_ledger("BGL_SR", true);
    if (v && v->USED()) {
      const std::string series = EXTRAVOUCHERTYPE() + " ";
      v->SEEK(Usual(series), Usual(true));
      for (; !v->EOF_() && padded(text_at(*v, "GLVTSERIES"), 3) == series; v->SKIP(1))
        last = text_at(*v, "GLVHNO");
      v->CLOSE();
    }
  }
  put("MGLVHNO", Usual(next_own_number(last)));
  for (const char* d : {"MGLDATE", "MGLDUEDATE", "MGLBDATE"}) put(d, Usual(Date()));
  put("MGLAMOUNT", Usual(0.0));
  put("MCRDRFLAG", Usual("Cr"));
  put("MGLREFVNO", Usual(std::string()));
  put("MVDTLPART", Usual(std::string()));
  ENABLEDISABLEEDITCONTROLS(true);
  enable_side(true);
  enable("MGLVTSERIES", false);
  enable("MGLDATE", ISAPPENDMODE());
}

void BANKRECONCILEWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  const std::string series = text_at(*s, "GLVTSERIES");
  const double amount = number_at(*s, "GLAMOUNT");
  put("MGLVTSERIES", Usual(series));
  put("MGLVHNO", Usual(text_at(*s, "GLVHNO")));
  put("MGLDATE", Usual(date_at(*s, "GLDATE")));
  put("MGLAMOUNT", Usual(std::fabs(amount)));
  put("MCRDRFLAG", Usual(util::ACCRDRPROMPT(amount)));
  put("MGLREFVNO", Usual(util::rtrim(text_at(*s, "GLREFVNO"))));
  put("MGLDUEDATE", Usual(date_at(*s, "GLDUEDATE")));
  put("MGLBDATE", Usual(date_at(*s, "GLBDATE")));
  put("MVDTLPART", Usual(util::rtrim(text_at(*s, "GLPART"))));
  const bool own = is_bank_own_series(series);
  ENABLEDISABLEEDITCONTROLS(own);
  // A ledger line keeps its voucher's side as well as its amount.
  enable_side(own);
  if (own) {
    enable("MGLVTSERIES", false);
    enable("MGLVHNO", false);
  } else {
    enable("MGLBDATE", true);
  }
  enable("MGLDATE", false);
}

void BANKRECONCILEWINDOW::TBFORMAT() {
  if (ISAPPENDMODE()) {
    PLEDGERBAL = PBANKBAL = 0;
  } else {
    contribution(PLEDGERBAL, PBANKBAL);
  }
  ui::TBFORM::TBFORMAT();
}

bool BANKRECONCILEWINDOW::TBSETFOCUS() {
  if (gui::Control* c = control(Symbol(ISAPPENDMODE() ? "MGLVHNO" : "MGLBDATE"))) set_focus(c);
  return true;
}

bool BANKRECONCILEWINDOW::TBVALID_MGLVHNO(const Usual& value, gui::Control* control_arg, bool message) {
  const std::string number = value.is_string() ? value.str() : text_of("MGLVHNO");
  if (util::trim(number).empty()) return false;
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return true;
  // A line copied from the ledger keeps its voucher's number, which the
  // voucher's other lines share; only the bank's own numbers are the form's.
  if (!is_bank_own_series(text_of("MGLVTSERIES"))) return true;
  // Unique as the line will store it.
  const std::string key = padded(text_of("MGLVTSERIES"), 3) +
                          written_voucher_number(util::trim(number).size() < 6
                                                     ? std::string(6 - util::trim(number).size(), '0') + util::trim(number)
                                                     : util::trim(number),
                                                 date_of("MGLDATE"), year_start());
  const std::int64_t own = ISAPPENDMODE() ? 0 : s->RECNO();
  bool duplicate = false;
  {
    Ref<data::accounting::BLEDGER> v = open_bank_ledger("BGL_SR", true);
    if (v && v->USED()) {
      v->SEEK(Usual(key));
      for (; !v->EOF_() && padded(text_at(*v, "GLVTSERIES"), 3) + padded(text_at(*v, "GLVHNO"), 6) == key; v->SKIP(1))
        if (v->RECNO() != own) duplicate = true;
      v->CLOSE();
    }
  }
  if (duplicate) {
    // The check's own box, at the field and at the save alike.
    (void)message;
    gui::Control* c = control_arg ? control_arg : control(Symbol("MGLVHNO"));
    util::error_box("Duplicate " + (c ? std::string(c->caption()) : std::string("Glrefvno:")) + "\r\nNot Allowed");
    return false;
  }
  return true;
}

bool BANKRECONCILEWINDOW::TBVALID_MGLAMOUNT(const Usual& value) { return number(value) >= 0; }

std::string BANKRECONCILEWINDOW::TBVALIDATERECORD(bool) {
  if (!may_change_bank_lines()) return "You are not allowed to change bank reconciliation entries.";
  BankLineEntry e;
  e.series = text_of("MGLVTSERIES");
  e.number = text_of("MGLVHNO");
  e.book = date_of("MGLDATE");
  e.bank = date_of("MGLBDATE");
  e.amount = number(value_of("MGLAMOUNT"));
  if (!util::trim(e.series).empty() && !util::trim(e.number).empty())
    e.number_ok = TBVALID_MGLVHNO(Usual(e.number), control(Symbol("MGLVHNO")), false);
  return bank_line_fault(e);
}

void BANKRECONCILEWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (s && s->USED()) {
    const Date book = date_of("MGLDATE");
    std::string number = util::trim(text_of("MGLVHNO"));
    if (number.size() < 6 && !number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
      number = std::string(6 - number.size(), '0') + number;
    s->FIELDPUT(Usual("GLVTSERIES"), Usual(padded(text_of("MGLVTSERIES"), 3)));
    s->FIELDPUT(Usual("GLVHNO"), Usual(written_voucher_number(number, book, year_start())));
    s->FIELDPUT(Usual("GLDATE"), Usual(book));
    if (BANKRECONCILEBROWSER* b = browser()) s->FIELDPUT(Usual("GLACISNO"), Usual(b->account()));
    s->FIELDPUT(Usual("GLPART"), Usual(padded(text_of("MVDTLPART"), 80)));
    s->FIELDPUT(Usual("GLAMOUNT"), Usual(signed_amount()));
    s->FIELDPUT(Usual("GLREFVNO"), Usual(padded(text_of("MGLREFVNO"), 12)));
    s->FIELDPUT(Usual("GLDUEDATE"), Usual(date_of("MGLDUEDATE")));
    s->FIELDPUT(Usual("GLBDATE"), Usual(date_of("MGLBDATE")));
  }
  if (BANKRECONCILEBROWSER* b = browser()) {
    double books = 0, bank = 0;
    contribution(books, bank);
    b->LEDGERBAL = b->LEDGERBAL - PLEDGERBAL + books;
    b->BANKBAL = b->BANKBAL - PBANKBAL + bank;
    b->UPDATEFOOTER();
    // The next save of this form starts from what it wrote.
    PLEDGERBAL = books;
    PBANKBAL = bank;
  }
  ui::TBFORM::TBUPDATE(commit);
}

void BANKRECONCILEWINDOW::TBDELETE(bool move) {
  if (move) {
    if (BANKRECONCILEBROWSER* b = browser()) {
      double books = 0, bank = 0;
      contribution(books, bank);
      b->LEDGERBAL -= books;
      b->BANKBAL -= bank;
      b->UPDATEFOOTER();
    }
  }
  ui::TBFORM::TBDELETE(move);
}

// ============================================================ classes

const rt::ClassInfo& BANKRECONCILEBROWSER::klass() {
  auto self = [](rt::Object& o) -> BANKRECONCILEBROWSER& { return static_cast<BANKRECONCILEBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BANKRECONCILEBROWSER", &ui::TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<BANKRECONCILEBROWSER>()); })
          .method("PBOK",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBOK(rt::arg(a, 0).is_logic() && rt::arg(a, 0).as_logic()));
                  })
          .method("PBUPDATE", [self](rt::Object& o, Args) { return Usual(self(o).PBUPDATE()); })
          .method("PBINTCALC", [self](rt::Object& o, Args) { return Usual(self(o).PBINTCALC()); })
          .method("UPDATEBLEDGER", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEBLEDGER()); })
          .method("SETSCOPE", [self](rt::Object& o, Args) { return Usual(self(o).SETSCOPE()); })
          .method("CALCBALANCE", [self](rt::Object& o, Args) { return Usual(self(o).CALCBALANCE()); })
          .method("UPDATEFOOTER", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEFOOTER()); })
          .method("TBORDER", [self](rt::Object& o, Args) { return self(o).TBORDER(); })
          .method("TBPRINT", [self](rt::Object& o, Args) { return Usual(self(o).TBPRINT()); })
          .method("ENABLETOOLBAR",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).ENABLETOOLBAR(!rt::arg(a, 0).is_logic() || rt::arg(a, 0).as_logic()));
                  })
          .method("TBSLEVALID_MACISNO", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACISNO()); })
          .method("TBSLEVALID_MACNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACNAME()); })
          .access("EXTRAVOUCHERTYPE", [self](rt::Object& o) { return Usual(self(o).EXTRAVOUCHERTYPE()); })
          .ivar("LEDGERBAL", [self](rt::Object& o) { return Usual(self(o).LEDGERBAL); },
                [self](rt::Object& o, const Usual& v) { self(o).LEDGERBAL = number(v); })
          .ivar("BANKBAL", [self](rt::Object& o) { return Usual(self(o).BANKBAL); },
                [self](rt::Object& o, const Usual& v) { self(o).BANKBAL = number(v); })
          .ivar("LEDGEROPBAL", [self](rt::Object& o) { return Usual(self(o).LEDGEROPBAL); },
                [self](rt::Object& o, const Usual& v) { self(o).LEDGEROPBAL = number(v); })
          .ivar("BANKOPBAL", [self](rt::Object& o) { return Usual(self(o).BANKOPBAL); },
                [self](rt::Object& o, const Usual& v) { self(o).BANKOPBAL = number(v); });
  return c;
}

const rt::ClassInfo& BANKRECONCILEWINDOW::klass() {
  auto self = [](rt::Object& o) -> BANKRECONCILEWINDOW& { return static_cast<BANKRECONCILEWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BANKRECONCILEWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<BANKRECONCILEWINDOW>()); })
          .method("TBVALID_MGLVHNO",
                  [self](rt::Object& o, Args a) {
                    const Usual c = rt::arg(a, 1);
                    return Usual(self(o).TBVALID_MGLVHNO(
                        rt::arg(a, 0), c.is_object() ? dynamic_cast<gui::Control*>(c.as_object().get()) : nullptr,
                        !rt::arg(a, 2).is_logic() || rt::arg(a, 2).as_logic()));
                  })
          .method("TBVALID_MGLAMOUNT", [self](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MGLAMOUNT(rt::arg(a, 0))); })
          .method("MCRDRFLAGCR",
                  [self](rt::Object& o, Args) {
                    set_text(self(o).control(Symbol("MCRDRFLAG")), Usual("Cr"));
                    return Usual(true);
                  })
          .method("MCRDRFLAGDR",
                  [self](rt::Object& o, Args) {
                    set_text(self(o).control(Symbol("MCRDRFLAG")), Usual("Dr"));
                    return Usual(true);
                  })
          .access("EXTRAVOUCHERTYPE", [self](rt::Object& o) { return Usual(self(o).EXTRAVOUCHERTYPE()); });
  return c;
}

void register_reconcile_classes() {
  rt::register_class(BANKRECONCILEBROWSER::klass());
  rt::register_class(BANKRECONCILEWINDOW::klass());
  register_reconcile_print_class();
}

}  // namespace quim::accounting::bank
