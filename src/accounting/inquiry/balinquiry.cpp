#include "accounting/inquiry/balinquiry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "accounting/accounts/masterfields.h"
#include "accounting/edition/mainmenu.h"
#include "accounting/postingtools.h"
#include "data/accounting/schedule.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::inquiry {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

constexpr const char* kBoundFields[] = {"MDRBAL1",   "MDRBAL2",   "MCRBAL1",   "MCRBAL2",
                                        "MDROPBAL1", "MDROPBAL2", "MCROPBAL1", "MCROPBAL2"};
constexpr const char* kFooters[] = {"FTTOTNO", "FTCURDRBAL", "FTCURCRBAL", "FTOPDRBAL", "FTOPCRBAL"};
// The grid columns the footers stand under (1-based).
constexpr int kFooterColumns[] = {1, 4, 5, 6, 7};
constexpr int kFooterHeight = 20;

const gui::DialogTemplate& inquiry_template() {
  namespace tpl = gui::tpl;
  const gui::Font* bold = &ui::bold_label_font();
  static const std::string rule(125, '_');
  static const gui::ControlTemplate controls[] = {
      {"EACCOUNTNAMESLE", "MACNAME", "", {52, 25, 160, 12}, tpl::UpperCase, 40, -1, nullptr, {}, {}, nullptr,
       "Account Name-Check Balances"},
      {"ESCHEDULENAMESLE", "MSCNAME", "", {52, 40, 160, 12}, tpl::UpperCase, 40, -1, nullptr, {}, {}, nullptr,
       "Schedule Name-Query"},
      {"TBSINGLELINEEDIT", "MSTATION", "", {214, 25, 71, 13}, 0, 20, -1, nullptr, {}, {}, nullptr, "Station-Query"},
      {"TBSINGLELINEEDIT", "MDRBAL1", "", {306, 25, 46, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Dr Balance Range-Query"},
      {"TBSINGLELINEEDIT", "MDRBAL2", "", {306, 40, 46, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Dr Balance Range-Query"},
      {"TBSINGLELINEEDIT", "MCRBAL1", "", {358, 25, 46, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Credit Balance-Query"},
      {"TBSINGLELINEEDIT", "MCRBAL2", "", {358, 40, 46, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Credit Balance-Query"},
      {"TBSINGLELINEEDIT", "MDROPBAL1", "", {410, 25, 46, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Debit Opening Balance-Query"},
      {"TBSINGLELINEEDIT", "MDROPBAL2", "", {410, 40, 46, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Debit Opening Balance-Query"},
      {"TBSINGLELINEEDIT", "MCROPBAL1", "", {462, 25, 45, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Credit Opening Balance-Query"},
      {"TBSINGLELINEEDIT", "MCROPBAL2", "", {462, 40, 45, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Credit Opening Balance-Query"},
      {"TBPUSHBUTTON", "SHOWDETAILS", "S&how Details", {285, 67, 56, 12}, 0, 0, -1, bold, {}, {}, nullptr,
       "Show Details Button"},
      {"TBPUSHBUTTON", "INQUIRE", "&Inquire", {398, 67, 56, 12}, 0, 0, -1, bold, {}, {}, nullptr, "Inquire"},
      {"TBPUSHBUTTON", "DESTROY", "E&xit", {454, 67, 56, 12}, 0, 0, -1, bold, {}, {}, nullptr, "Cancel"},
      {"TBFIXEDTEXT", "FTACNAME", "A/c Name: ", {4, 26, 45, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTGTEQ", ">=", {290, 26, 12, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTLESSEQ", "<=", {290, 40, 12, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTDRBAL", "Dr. Balance", {305, 12, 45, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTCRBAL", "Cr. Balance", {357, 12, 47, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTDROPBAL", "Dr. Op. Bal.", {410, 12, 45, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTCROPBAL", "Cr. Op. Bal.", {463, 12, 45, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTSCHNAME", "Schedule:", {4, 40, 40, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTSTATION", "Station: ", {230, 12, 34, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTLINE1", rule, {0, 0, 513, 12}},
      {"TBFIXEDTEXT", "FTLINE2", rule, {0, 54, 513, 9}},
      {"TBBROWSER", "ACCOUNTDETAIL", "", {4, 83, 505, 176}},
      {"TBSINGLELINEEDIT", "MACISNO", "", {264, 40, 20, 12}, tpl::Hidden | tpl::Disabled, 7},
      {"TBSINGLELINEEDIT", "MSCISNO", "", {232, 39, 23, 12}, tpl::Hidden | tpl::Disabled, 3},
      {"TBPUSHBUTTON", "PBPRINT", "&Print", {342, 67, 56, 12}, 0, 0, -1, bold, {}, {}, nullptr, "Print Report"},
  };
  static const gui::DialogTemplate t{"InquireBalanceWindow", 514, 267, ui::dialog_font(), "Inquire Account Balance",
                                     controls};
  return t;
}

double number_in(const Usual& v) {
  if (v.is_number()) return v.as_double();
  if (v.is_string()) {
    const std::string t = util::trim(v.str());
    return t.empty() ? 0.0 : std::atof(t.c_str());
  }
  return 0;
}

data::accounting::ACCOUNT* account_server(const Ref<rt::Object>& o) {
  return dynamic_cast<data::accounting::ACCOUNT*>(o.get());
}

}  // namespace

// ============================================================ building

void INQUIREBALANCEWINDOW::INIT() {
  ui::build_template(*this, inquiry_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "EACCOUNTNAMESLE" || t.klass == "ESCHEDULENAMESLE") {
      Ref<ui::TBTABLESLE> f;
      if (t.klass == "EACCOUNTNAMESLE")
        f = rt::make_ref<EACCOUNTNAMESLE>(t.name);
      else
        f = rt::make_ref<inventory::ESCHEDULENAMESLE>(t.name);
      f->PREINIT();
      return f;
    }
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    if (t.klass != "TBSINGLELINEEDIT") return {};
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    if (!e) return {};
    const std::string_view n = t.name;
    if (n == "MACISNO")
      e->FIELDSPEC(rt::make_ref<data::CHARACTER7>());
    else if (n == "MSCISNO")
      e->FIELDSPEC(rt::make_ref<data::NUMERIC3>());
    else if (n != "MSTATION")
      e->FIELDSPEC(rt::make_ref<data::NUMERIC13_2>());
    return e;
  });
  for (const char* name : {"MACNAME", "MSCNAME", "MSTATION", "MDRBAL1", "MDRBAL2", "MCRBAL1", "MCRBAL2", "MDROPBAL1",
                           "MDROPBAL2", "MCROPBAL1", "MCROPBAL2"})
    if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(control(Symbol(name)))) {
      const gui::ControlTemplate* ct = nullptr;
      for (const auto& c : inquiry_template().controls)
        if (c.name == name) ct = &c;
      const std::string d = ct ? std::string(ct->description) : std::string();
      t->HYPERLABEL(data::make_label(Symbol(name), "", d, d));
    }
  for (const char* hidden : {"MACISNO", "MSCISNO"})
    if (gui::Control* c = control(Symbol(hidden))) {
      c->set_visible(false);
      c->set_enabled(false);
    }
  if (auto* g = grid()) {
    g->INIT(*this);
    g->set_caption("Inquire Balance");
    // The footer row takes the grid's last pixels.
    const gui::Point at = g->origin();
    const gui::Dimension size = g->size();
    g->set_geometry({at.x, at.y + kFooterHeight}, {size.width, size.height - kFooterHeight});
    for (int i = 0; i < 5; ++i) {
      auto f = rt::make_ref<gui::Control>(gui::ControlKind::FixedText, kFooters[i], "");
      f->set_geometry({at.x, at.y}, {60, kFooterHeight});
      f->set_font(ui::bold_label_font());
      if (i > 0) f->set_alignment(gui::TextAlignment::Right);
      add_control(f);
    }
  }
  set_caption("Inquire Account Balance");
  HYPERLABEL(data::make_label(Symbol("INQUIREBALANCEWINDOW"), "Inquire Account Balance", {}, "Inquire Balance"));
}

ui::TBBROWSER* INQUIREBALANCEWINDOW::grid() const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol("ACCOUNTDETAIL")));
}

void INQUIREBALANCEWINDOW::POSTINIT() {
  try {
    data::InitArgs a;
    a.order = Usual("SC_SR");
    a.read_only = Usual(true);
    SCHEDULETBL = Ref<data::DBFSERVER>(data::open_table<data::accounting::SCHEDULE>(a).get());
    data::InitArgs b;
    accounts_ = data::open_table<SCACCOUNT>(b);
    accounts_->SCHEDULE = SCHEDULETBL;
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Inquire Account Balance: the account tables could not be opened.\r\n") + e.what());
  }
  ui::TBDATAWINDOW::POSTINIT();
  if (gui::Control* c = control(Symbol("INQUIRE"))) c->set_enabled(false);
  if (auto* g = grid(); g && accounts_ && accounts_->USED()) {
    // Every column in view, so that each total stands under its column:
    // the widths in characters shrink together when they do not fit.
    auto bind = [&](double scale) {
      auto col = [scale](const char* caption, const char* field, long width, long align = 0) {
        Array a{Usual(caption), Usual(Symbol(field)), Usual(static_cast<long>(width * scale))};
        if (align) a.add(Usual(align));
        return Usual(a);
      };
      g->USEWITHFS(Ref<util::TableServer>(accounts_.get()), {}, {}, {},
                   Usual(Array{col("Account Name", "ACNAME", 25), col("Schedule", "ACSCNAME", 22),
                               col("Station", "ACSTATION", 16), col("Dr.Balance", "ACDRCURBAL", 15, 2),
                               col("Cr.Balance", "ACCRCURBAL", 15, 2), col("Dr.Op.Bal", "ACDROPBAL", 15, 2),
                               col("Cr.Op.Bal", "ACCROPBAL", 15, 2)}));
    };
    auto total = [g] {
      long sum = 0;
      for (auto* c : g->COLUMNOPENLIST()) sum += c->WIDTH();
      return sum;
    };
    const long room = g->data_area_width() - 4;
    double scale = 1.0;
    bind(scale);
    for (int i = 0; i < 8 && total() > room; ++i) {
      scale *= std::max(0.5, static_cast<double>(room) / static_cast<double>(total()) - 0.02);
      bind(scale);
    }
  }
  set_filter(nullptr);
  place_footers();
  UPDATEFOOTER(0, 0, 0, 0, 0);
  for (const char* name : {"MACNAME", "MSCNAME"})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(name)))) f->CREATETABLE();
}

void INQUIREBALANCEWINDOW::place_footers() {
  auto* g = grid();
  if (!g) return;
  const gui::Point at = g->origin();
  // Column edges as the grid lays its open columns out, from its left.
  std::vector<int> left, width;
  int x = at.x + 2;
  for (auto* c : g->COLUMNOPENLIST()) {
    left.push_back(x);
    width.push_back(c->WIDTH());
    x += c->WIDTH();
  }
  for (int i = 0; i < 5; ++i) {
    gui::Control* f = control(Symbol(kFooters[i]));
    if (!f) continue;
    const std::size_t n = static_cast<std::size_t>(kFooterColumns[i] - 1);
    if (n < left.size()) {
      const int right = std::min(at.x + g->size().width, left[n] + std::max(width[n], 60));
      f->set_geometry({left[n], at.y - kFooterHeight}, {right - left[n], kFooterHeight});
    }
  }
}

void INQUIREBALANCEWINDOW::SHOW() {
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void INQUIREBALANCEWINDOW::DESTROY() {
  Ref<INQUIREBALANCEWINDOW> keep(this);
  if (auto* g = grid()) g->USEWITHFS({});
  if (SCHEDULETBL && SCHEDULETBL->USED()) SCHEDULETBL->CLOSE();
  // The grid's account table goes with the window too.
  if (accounts_ && accounts_->USED()) accounts_->CLOSE();
  if (accounts_) accounts_->SCHEDULE = {};
  inquiry_ = {};
  ui::TBDATAWINDOW::DESTROY();
}

// ============================================================ conditions

std::string INQUIREBALANCEWINDOW::text_of(const char* name) const {
  return rt::text_or_empty(ui::control_value(*this, name));
}

double INQUIREBALANCEWINDOW::amount_of(const char* name) const { return number_in(ui::control_value(*this, name)); }

BalanceQuery INQUIREBALANCEWINDOW::ACCOUNTQRYUPDATE(const std::string& account, double dr1, double dr2, double cr1,
                                                    double cr2, double drop1, double drop2, double crop1,
                                                    double crop2, int schedule, const std::string& station) const {
  BalanceQuery q;
  q.account = account;
  q.dr_from = dr1;
  q.dr_upto = dr2;
  q.cr_from = cr1;
  q.cr_upto = cr2;
  q.drop_from = drop1;
  q.drop_upto = drop2;
  q.crop_from = crop1;
  q.crop_upto = crop2;
  q.schedule = schedule;
  q.station = station;
  return q;
}

BalanceQuery INQUIREBALANCEWINDOW::typed_query() const {
  return ACCOUNTQRYUPDATE(text_of("MACISNO"), amount_of("MDRBAL1"), amount_of("MDRBAL2"), amount_of("MCRBAL1"),
                          amount_of("MCRBAL2"), amount_of("MDROPBAL1"), amount_of("MDROPBAL2"),
                          amount_of("MCROPBAL1"), amount_of("MCROPBAL2"),
                          static_cast<int>(amount_of("MSCISNO")), text_of("MSTATION"));
}

void INQUIREBALANCEWINDOW::set_filter(const BalanceQuery* q) {
  if (!accounts_ || !accounts_->USED()) return;
  SCACCOUNT* s = accounts_.get();
  if (!q) {
    // No account passes: the list starts empty.
    accounts_->SETFILTER(Usual(rt::make_block([](Args) { return Usual(false); }, "no account")));
  } else if (!q->any()) {
    accounts_->CLEARFILTER();
  } else {
    const BalanceQuery query = *q;
    accounts_->SETFILTER(Usual(rt::make_block(
        [s, query](Args) {
          AccountFigures a;
          a.code = rt::text_or_empty(s->FIELDGET(Usual("ACISNO")));
          a.current = rt::number_or_zero(s->FIELDGET(Usual("ACCURBAL")));
          a.opening = rt::number_or_zero(s->FIELDGET(Usual("ACOPBAL")));
          a.schedule = static_cast<int>(rt::number_or_zero(s->FIELDGET(Usual("ACSCISNO"))));
          a.station = rt::text_or_empty(s->FIELDGET(Usual("ACSTATION")));
          return Usual(account_listed(query, a));
        },
        query.describe())));
  }
  accounts_->GOTOP();
  if (auto* g = grid()) {
    g->go_top();
    g->refresh();
  }
}

bool INQUIREBALANCEWINDOW::SHOWDETAILS() {
  Ref<INQUIREBALANCEWINDOW> keep(this);
  gui::Control* button = control(Symbol("SHOWDETAILS"));
  if (!button) return false;
  if (button->caption() == "S&how Details") {
    const BalanceQuery q = typed_query();
    set_filter(&q);
    BalanceTotals t;
    if (accounts_ && accounts_->USED()) {
      for (accounts_->GOTOP(); !accounts_->EOF_(); accounts_->SKIP())
        t.add(rt::number_or_zero(accounts_->FIELDGET(Usual("ACCURBAL"))),
              rt::number_or_zero(accounts_->FIELDGET(Usual("ACOPBAL"))));
      if (auto* g = grid()) g->refresh();
      // The grid ends on the last listed account.
      accounts_->GOBOTTOM();
      if (auto* g = grid()) g->FOLLOWSERVER();
    }
    UPDATEFOOTER(t.count, t.dr_current, t.cr_current, t.dr_opening, t.cr_opening);
    if (gui::Control* c = control(Symbol("INQUIRE")); c && !inquiry_) c->set_enabled(true);
    ENADISCONTROLS(false);
    button->set_caption("C&hange");
    if (auto* b = dynamic_cast<ui::TEXTCONTROL*>(button))
      b->HYPERLABEL(data::make_label(Symbol("SHOWDETAILS"), "C&hange", "Change Parameters", "Change Parameters"));
    if (auto* g = grid()) set_focus(g);
    return true;
  }
  ENADISCONTROLS(true);
  CLEARWINDOW();
  button->set_caption("S&how Details");
  if (auto* b = dynamic_cast<ui::TEXTCONTROL*>(button))
    b->HYPERLABEL(data::make_label(Symbol("SHOWDETAILS"), "S&how Details", "Show Details Button", "Show Details Button"));
  if (gui::Control* c = control(Symbol("MACNAME"))) set_focus(c);
  return true;
}

void INQUIREBALANCEWINDOW::UPDATEFOOTER(long count, double dr_current, double cr_current, double dr_opening,
                                        double cr_opening) {
  const std::string texts[] = {count_footer(count), amount_footer(dr_current), amount_footer(cr_current),
                               amount_footer(dr_opening), amount_footer(cr_opening)};
  for (int i = 0; i < 5; ++i)
    if (gui::Control* f = control(Symbol(kFooters[i]))) f->set_caption(i == 0 ? texts[i] : util::trim(texts[i]));
}

std::string INQUIREBALANCEWINDOW::footer(int n) const {
  if (n < 1 || n > 5) return {};
  gui::Control* f = control(Symbol(kFooters[n - 1]));
  return f ? std::string(f->caption()) : std::string();
}

void INQUIREBALANCEWINDOW::CLEARWINDOW() {
  for (const char* name : {"MACNAME", "MSCNAME", "MSTATION"}) ui::set_control_value(*this, name, Usual(std::string()));
  for (const char* name : kBoundFields) ui::set_control_value(*this, name, Usual(0.0));
  ui::set_control_value(*this, "MSCISNO", Usual(0L));
  ui::set_control_value(*this, "MACISNO", Usual(std::string(7, ' ')));
  set_filter(nullptr);
  UPDATEFOOTER(0, 0, 0, 0, 0);
}

void INQUIREBALANCEWINDOW::ENADISCONTROLS(bool on) {
  for (const char* name : {"MACNAME", "MSCNAME", "MSTATION"})
    if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
  for (const char* name : kBoundFields)
    if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
}

bool INQUIREBALANCEWINDOW::TBSLEVALID_MACNAME() {
  std::string code;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MACNAME"))))
    if (auto* s = dynamic_cast<util::TableServer*>(f->TBSERVER.get()); s && !s->EOF_())
      code = rt::text_or_empty(s->FIELDGET(Usual("ACISNO")));
  ui::set_control_value(*this, "MACISNO", Usual(code));
  return true;
}

bool INQUIREBALANCEWINDOW::TBSLEVALID_MSCNAME() {
  double number = 0;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MSCNAME"))))
    if (auto* s = dynamic_cast<util::TableServer*>(f->TBSERVER.get()); s && !s->EOF_())
      number = rt::number_or_zero(s->FIELDGET(Usual("SCISNO")));
  ui::set_control_value(*this, "MSCISNO", Usual(static_cast<long>(number)));
  return true;
}

// ============================================================ drill-down

bool INQUIREBALANCEWINDOW::INQUIRE() {
  Ref<INQUIREBALANCEWINDOW> keep(this);
  const Symbol cls("INQUIRETRANWINDOW");
  const rt::ClassInfo* c = rt::find_class(cls);
  Ref<gui::Window> shell = owner();
  if (!c || !c->is_a(Symbol("WINDOW"))) {
    ui::boxes::info(shell ? shell.get() : this, edition::kNotAvailableTitle,
                    edition::not_available_text("Inquire Transaction"));
    return false;
  }
  Ref<gui::Window> w = gui::Window::create(cls, shell);
  if (!w || w->destroyed()) return false;
  std::string code, name;
  double opening = 0, current = 0;
  if (accounts_ && accounts_->USED() && !accounts_->EOF_()) {
    code = rt::text_or_empty(accounts_->FIELDGET(Usual("ACISNO")));
    name = rt::text_or_empty(accounts_->FIELDGET(Usual("ACNAME")));
    opening = rt::number_or_zero(accounts_->FIELDGET(Usual("ACOPBAL")));
    current = rt::number_or_zero(accounts_->FIELDGET(Usual("ACCURBAL")));
  }
  if (gui::Control* f = w->control(Symbol("MACNAME"))) f->set_enabled(false);
  ui::set_control_value(*w, "MACNAME", Usual(name));
  ui::set_control_value(*w, "MACISNO", Usual(code));
  ui::set_control_value(*w, "MOPBAL", Usual(util::ACTTRANS(opening, "999999999.99")));
  ui::set_control_value(*w, "MCURBAL", Usual(util::ACTTRANS(current, "999999999.99")));
  if (gui::Control* b = control(Symbol("INQUIRE"))) b->set_enabled(false);
  inquiry_ = w;
  w->set_geometry(origin(), size());
  w->send(Symbol("SHOW"), {Usual(), Usual(Ref<rt::Object>(this))});
  return true;
}

void INQUIREBALANCEWINDOW::INQUIRYCLOSE() {
  inquiry_ = {};
  if (destroyed()) return;
  if (gui::Control* b = control(Symbol("INQUIRE"))) b->set_enabled(true);
}

void INQUIREBALANCEWINDOW::on_cell_event(const gui::Event& e) {
  ui::TBDATAWINDOW::on_cell_event(e);
  if (e.kind == gui::EventKind::CellDoubleClick && e.control == grid()) INQUIRE();
}

void INQUIREBALANCEWINDOW::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  ui::TBDATAWINDOW::on_key_up(e);
  if (destroyed() || e.key != 27) return;
  if (e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) return;
  DESTROY();
}

// ============================================================ print

std::string INQUIREBALANCEWINDOW::print_heading() const {
  HeadingFields f;
  f.account_code = text_of("MACISNO");
  f.account_name = text_of("MACNAME");
  auto typed = [this](const char* name) {
    const Usual v = ui::control_value(*this, name);
    if (v.is_number()) return v.as_double() == 0 ? std::string() : rt::str_number(v);
    return rt::text_or_empty(v);
  };
  f.dr_from = typed("MDRBAL1");
  f.dr_upto = typed("MDRBAL2");
  f.cr_from = typed("MCRBAL1");
  f.cr_upto = typed("MCRBAL2");
  f.drop_from = typed("MDROPBAL1");
  f.drop_upto = typed("MDROPBAL2");
  f.crop_from = typed("MCROPBAL1");
  f.crop_upto = typed("MCROPBAL2");
  f.station = text_of("MSTATION");
  f.schedule = static_cast<int>(amount_of("MSCISNO"));
  f.schedule_name = text_of("MSCNAME");
  return balance_heading(f);
}

bool INQUIREBALANCEWINDOW::PBPRINT() {
  Ref<INQUIREBALANCEWINDOW> keep(this);
  Ref<gui::Window> shell = owner();
  Ref<gui::Window> w = gui::Window::create(Symbol("INQBALPRINT"), shell ? shell : Ref<gui::Window>(this));
  if (!w || w->destroyed()) return false;
  w->send(Symbol("SHOW"), {Usual(Ref<rt::Object>(accounts_.get())), Usual(print_heading())});
  return true;
}

// ============================================================ class

const rt::ClassInfo& INQUIREBALANCEWINDOW::klass() {
  auto self = [](rt::Object& o) -> INQUIREBALANCEWINDOW& { return static_cast<INQUIREBALANCEWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("INQUIREBALANCEWINDOW", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<INQUIREBALANCEWINDOW>()); })
          .method("SHOWDETAILS", [self](rt::Object& o, Args) { return Usual(self(o).SHOWDETAILS()); })
          .method("INQUIRE", [self](rt::Object& o, Args) { return Usual(self(o).INQUIRE()); })
          .method("CELLDOUBLECLICK", [self](rt::Object& o, Args) { return Usual(self(o).INQUIRE()); })
          .method("INQUIRYCLOSE",
                  [self](rt::Object& o, Args) {
                    self(o).INQUIRYCLOSE();
                    return Usual(true);
                  })
          .method("PBPRINT", [self](rt::Object& o, Args) { return Usual(self(o).PBPRINT()); })
          .method("CLEARWINDOW",
                  [self](rt::Object& o, Args) {
                    self(o).CLEARWINDOW();
                    return Usual(true);
                  })
          .method("ENADISCONTROLS",
                  [self](rt::Object& o, Args a) {
                    self(o).ENADISCONTROLS(!rt::arg(a, 0).is_logic() || rt::arg(a, 0).as_logic());
                    return Usual(true);
                  })
          .method("UPDATEFOOTER",
                  [self](rt::Object& o, Args a) {
                    self(o).UPDATEFOOTER(static_cast<long>(rt::number_or_zero(rt::arg(a, 0))),
                                         rt::number_or_zero(rt::arg(a, 1)), rt::number_or_zero(rt::arg(a, 2)),
                                         rt::number_or_zero(rt::arg(a, 3)), rt::number_or_zero(rt::arg(a, 4)));
                    return Usual(true);
                  })
          .method("TBSLEVALID_MACNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACNAME()); })
          .method("TBSLEVALID_MSCNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MSCNAME()); })
          .access("SCHEDULETBL",
                  [self](rt::Object& o) { return self(o).SCHEDULETBL ? Usual(self(o).SCHEDULETBL) : Usual(); });
  return c;
}

void register_balance_inquiry_window() { rt::register_class(INQUIREBALANCEWINDOW::klass()); }

}  // namespace quim::accounting::inquiry
