#include "accounting/finals/stview.h"

#include <algorithm>
#include <cmath>

#include "accounting/finals/drilldown.h"
#include "accounting/finals/servers.h"
#include "accounting/finals/statement.h"
#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/event.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/symbol.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/sizing.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kFirstGrid = "BALANCESHEETBROWSER";
constexpr const char* kSecondGrid = "BALANCESHEETBROWSER1";
constexpr int kFooterHeight = 18;
// The footers of the second grid: the field each stands under, its name.
constexpr std::pair<const char*, const char*> kFooters[] = {
    {"PART", "FTHEAD3"}, {"TOTAMT", "FTHEAD3AMT"}, {"LTOTAMT", "FTLHEAD3AMT"}};

const gui::DialogTemplate& view_template() {
  static const gui::Font heading{"Microsoft Sans Serif", 12, true};
  static const gui::Font button{"Microsoft Sans Serif", 8, true};
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "TXTRIGHT", "I - SOURCES OF FUNDS", {124, 0, 165, 12}, 0, 0, -1, &heading},
      {"TBBROWSER", kFirstGrid, "", {0, 14, 469, 115}},
      {"TBFIXEDTEXT", "TXTRIGHT1", "", {128, 129, 166, 12}, 0, 0, -1, &heading},
      {"TBBROWSER", kSecondGrid, "", {0, 143, 469, 120}},
      {"TBPUSHBUTTON", "DESTROY", "E&xit", {432, 265, 37, 13}, 0, 0, -1, &button},
  };
  static const gui::DialogTemplate t{"BalanceLSheet", 474, 281, ui::dialog_font(), "", controls};
  return t;
}

std::string text_of(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_number()) return std::to_string(v.as_long());
  return {};
}

double number_of(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }

Usual column(const char* caption, const char* field, long width, bool left = false) {
  Array a{Usual(caption), Usual(Symbol(field)), Usual(width)};
  if (left) a.add(Usual(0L));
  return Usual(a);
}

constexpr long rgb(long r, long g, long b) { return r | (g << 8) | (b << 16); }

bool server_has(util::TableServer& s, const char* field) {
  auto* a = dynamic_cast<ui::BARRAYSERVER*>(&s);
  return a && a->FIELDPOS(Usual(Symbol(field))) > 0;
}

// The particulars column gives up width, down to 25 characters, so that
// the amount columns beside it stay in view.
void fit_particulars(ui::TBBROWSER& g) {
  ui::TBDATACOLUMN* part = g.GETCOLUMN(Symbol("PART"));
  if (!part || part->WIDTH() <= 0) return;
  const long over = g.TOTALCOLUMNWIDTH() - (g.data_area_width() - 4);
  if (over <= 0) return;
  const double per_char = part->WIDTH() / 55.0;
  const long chars = std::max(25L, 55L - static_cast<long>(std::ceil(static_cast<double>(over) / per_char)));
  g.FORMATCOLUMN(*part, Usual(part->CAPTION()), Usual(chars), Usual(0L));
}

}  // namespace

ViewDrill view_drill_of(const ViewLine& line, bool fund_flow, long closing_stock, long opening_stock) {
  const long n = leading_number(line.schedule);
  const bool stock = n != 0 && (n == closing_stock || n == opening_stock);
  if (!util::trim(line.account).empty()) return stock ? ViewDrill::Nothing : ViewDrill::Account;
  if (stock && fund_flow) return ViewDrill::Nothing;
  const bool schedule = !util::trim(line.schedule).empty() && n != 0;
  const std::string part = util::trim(line.part);
  const bool pl = part == "NET PROFIT" || part == "NET LOSS";
  const bool tr = part == "GROSS PROFIT" || part == "GROSS LOSS";
  if (schedule) return pl ? ViewDrill::ScheduleThenProfitLoss : tr ? ViewDrill::ScheduleThenTrading : ViewDrill::Schedule;
  return pl ? ViewDrill::ProfitLoss : tr ? ViewDrill::Trading : ViewDrill::Nothing;
}

BALANCELSHEET::BALANCELSHEET() = default;

Ref<BALANCELSHEET> BALANCELSHEET::open(Ref<gui::Window> owner, const Array& params) {
  auto w = rt::make_ref<BALANCELSHEET>();
  w->params_ = params;
  gui::Window::construct(*w, std::move(owner));
  if (!w->destroyed()) w->SHOW();
  return w;
}

void BALANCELSHEET::INIT() {
  ui::build_template(*this, view_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    return {};
  });
  for (const char* name : {"TXTRIGHT", "TXTRIGHT1"})
    if (gui::Control* c = control(Symbol(name))) c->set_alignment(gui::TextAlignment::Centre);
  for (auto* g : {first_grid(), second_grid()})
    if (g) g->INIT(*this);
  set_caption("");
}

ui::TBBROWSER* BALANCELSHEET::first_grid() const { return dynamic_cast<ui::TBBROWSER*>(control(Symbol(kFirstGrid))); }
ui::TBBROWSER* BALANCELSHEET::second_grid() const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol(kSecondGrid)));
}

Array BALANCELSHEET::GETBALBROWSERCOL() const {
  return Array{column("Particulars", "PART", 55, true), column("Amount", "AMT", 13), column("Total", "TOTAMT", 16)};
}

Array BALANCELSHEET::GETCOMPBALBROWSERCOL() const {
  return Array{column("LastYr.(Total)", "LTOTAMT", 16), column("LastYr.(Detail)", "LAMT", 13),
               column("Particulars", "PART", 55, true), column("Detail", "AMT", 13), column("Total", "TOTAMT", 16)};
}

void BALANCELSHEET::POSTINIT() {
  const Array& p = params_;
  auto at = [&](std::size_t i) -> Usual { return i <= p.size() ? p[i] : Usual(); };
  auto date_at = [&](std::size_t i) { return at(i).is_date() ? at(i).as_date() : Date(); };
  auto server_at = [&](std::size_t i) -> Ref<ui::BARRAYSERVER> {
    const Usual v = at(i);
    return v.is_object() ? rt::ref_cast<ui::BARRAYSERVER>(v.as_object()) : Ref<ui::BARRAYSERVER>();
  };
  DATEFROM = date_at(1);
  DATEUPTO = date_at(2);
  F_CODE = at(3).is_string() ? util::trim(at(3).str()) : std::string("B");
  LFUNDFLOW = F_CODE == "F";
  COPBAL = number_of(at(4));
  CCLBAL = number_of(at(5));
  CLASTOPBAL = number_of(at(6));
  CLASTCLBAL = number_of(at(7));
  LCOMPFLAG = at(8).is_logic() && at(8).as_logic();
  OBALSERVER = server_at(9);
  OBALSERVER1 = server_at(10);
  if (F_CODE == "T" || F_CODE == "P") {
    OCAPTION = F_CODE == "T" ? "Trading Account" : "Profit and Loss Account";
    OHEADING1 = "I - INCOME";
    OHEADING2 = "II - EXPENSES";
    HEAD3AMT = number_of(at(11));
    LHEAD3AMT = number_of(at(12));
    HEAD3 = text_of(at(13));
  } else {
    OCAPTION = LFUNDFLOW ? "Fund Flow " : "Balance Sheet";
    OHEADING1 = "I - SOURCES OF FUNDS";
    OHEADING2 = "II - APPLICATION OF FUNDS";
    F_CODE = "B";
  }
  if (gui::Control* c = control(Symbol("TXTRIGHT"))) c->set_caption(OHEADING1);
  if (gui::Control* c = control(Symbol("TXTRIGHT1"))) c->set_caption(OHEADING2);
  const Usual columns(LCOMPFLAG ? GETCOMPBALBROWSERCOL() : GETBALBROWSERCOL());
  if (auto* g = first_grid(); g && OBALSERVER) g->USEWITHFS(Ref<util::TableServer>(OBALSERVER.get()), {}, {}, {}, columns);
  if (auto* g = second_grid(); g && OBALSERVER1)
    g->USEWITHFS(Ref<util::TableServer>(OBALSERVER1.get()), {}, {}, {}, columns);
  for (auto* g : {first_grid(), second_grid()})
    if (g) fit_particulars(*g);
  set_caption(OCAPTION + " From " + DATEFROM.dtoc() + " Upto " + DATEUPTO.dtoc());
  if (F_CODE == "T" || F_CODE == "P") {
    if (auto* g = second_grid()) {
      APARTCOL = Ref<ui::TBDATACOLUMN>(g->GETCOLUMN(Symbol("PART")));
      ATOTALCOL = Ref<ui::TBDATACOLUMN>(g->GETCOLUMN(Symbol("TOTAMT")));
      ALTOTALCOL = Ref<ui::TBDATACOLUMN>(g->GETCOLUMN(Symbol("LTOTAMT")));
      // The footer line takes the grid's last pixels.
      const gui::Point o = g->origin();
      const gui::Dimension s = g->size();
      g->set_geometry({o.x, o.y + kFooterHeight}, {s.width, s.height - kFooterHeight});
      for (const auto& [field, name] : kFooters) {
        const bool wanted = std::string_view(field) != "LTOTAMT" || ALTOTALCOL;
        if (!wanted) continue;
        auto f = rt::make_ref<gui::Control>(gui::ControlKind::FixedText, name, "");
        f->set_font(ui::bold_label_font());
        f->set_geometry({o.x, o.y}, {60, kFooterHeight});
        if (std::string_view(field) != "PART") f->set_alignment(gui::TextAlignment::Right);
        add_control(f);
      }
      if (gui::Control* c = control(Symbol("FTHEAD3"))) c->set_caption(HEAD3);
      if (gui::Control* c = control(Symbol("FTHEAD3AMT"))) c->set_caption(util::trim(amount_text(HEAD3AMT)));
      if (gui::Control* c = control(Symbol("FTLHEAD3AMT"))) c->set_caption(util::trim(amount_text(LHEAD3AMT)));
      place_footers();
    }
  }
  SETCOLORFORROW();
  SETCOLORFORROW1();
  ui::SETCONTROLSIZE(this, true);
  ui::MYWINDOWSIZE(this);
  ui::TBDATAWINDOW::POSTINIT();
}

void BALANCELSHEET::place_footers() {
  auto* g = second_grid();
  if (!g) return;
  const gui::Point at = g->origin();
  int x = at.x + 2;
  const int right_edge = at.x + g->size().width;
  for (auto* c : g->COLUMNOPENLIST()) {
    for (const auto& [field, name] : kFooters) {
      if (c->NAMESYM() != Symbol(field)) continue;
      if (gui::Control* f = control(Symbol(name))) {
        const int right = std::min(right_edge, x + std::max(c->WIDTH(), 60));
        f->set_geometry({x, at.y - kFooterHeight}, {std::max(1, right - x), kFooterHeight});
      }
    }
    x += c->WIDTH();
  }
}

std::string BALANCELSHEET::footer_text(std::string_view field) const {
  for (const auto& [f, name] : kFooters)
    if (field == f)
      if (gui::Control* c = control(Symbol(name))) return c->caption();
  return {};
}

bool BALANCELSHEET::install_row_rules(ui::TBBROWSER& grid) {
  grid.clear_colour_conditions();
  // Total lines in red, account lines (this year's or last year's) in green.
  auto total = rt::make_block([](std::span<const Usual> a) -> Usual {
    auto* s = a.empty() ? nullptr : util::as_table_server(a[0]);
    return Usual(s && util::trim(text_of(s->FIELDGET(Usual(Symbol("PART"))))) == kTotalMarker);
  });
  auto account = rt::make_block([](std::span<const Usual> a) -> Usual {
    auto* s = a.empty() ? nullptr : util::as_table_server(a[0]);
    if (!s) return Usual(false);
    if (!util::trim(text_of(s->FIELDGET(Usual(Symbol("ACISNO"))))).empty()) return Usual(true);
    return Usual(server_has(*s, "LACISNO") && !util::trim(text_of(s->FIELDGET(Usual(Symbol("LACISNO"))))).empty());
  });
  grid.add_colour_condition(rt::make_ref<ui::BCOLORCONDITION>(Usual(total), Ref<rt::Object>(), Usual(rgb(255, 0, 0))));
  grid.add_colour_condition(
      rt::make_ref<ui::BCOLORCONDITION>(Usual(account), Ref<rt::Object>(), Usual(rgb(0, 128, 64))));
  // Every row in the default face at 9 points, bold and italic.
  const gui::Font rows{"", 9, true, true};
  for (std::size_t i = 0; i < grid.columns().size(); ++i) grid.set_column_font(i, rows);
  grid.refresh();
  grid.go_top();
  return true;
}

bool BALANCELSHEET::SETCOLORFORROW() {
  auto* g = first_grid();
  return g && install_row_rules(*g);
}

bool BALANCELSHEET::SETCOLORFORROW1() {
  auto* g = second_grid();
  return g && install_row_rules(*g);
}

void BALANCELSHEET::SHOW() {
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void BALANCELSHEET::DESTROY() { ui::TBDATAWINDOW::DESTROY(); }

int BALANCELSHEET::KEYUP(int key, unsigned modifiers) {
  Ref<BALANCELSHEET> keep(this);
  ui::TBDATAWINDOW::KEYUP(key, modifiers);
  if (!destroyed() && key == gui::vk::ESCAPE && (modifiers & (gui::ModShift | gui::ModAlt | gui::ModControl)) == 0)
    DESTROY();
  return 0;
}

void BALANCELSHEET::on_key_up(const gui::Event& e) {
  if (e.control && e.control != focused()) {
    ui::TBDATAWINDOW::on_key_up(e);
    return;
  }
  KEYUP(e.key, e.modifiers);
}

void BALANCELSHEET::on_cell_event(const gui::Event& e) {
  ui::TBDATAWINDOW::on_cell_event(e);
  if (destroyed() || e.kind != gui::EventKind::CellDoubleClick) return;
  // The grid clicked is the grid the user means, whichever had the focus.
  auto* clicked = dynamic_cast<ui::TBBROWSER*>(e.control);
  if (clicked && clicked != first_grid() && clicked != second_grid()) clicked = nullptr;
  SHOWLSTATEMENTDETAIL(clicked);
}

bool BALANCELSHEET::CELLDOUBLECLICK() { return SHOWLSTATEMENTDETAIL(); }

bool BALANCELSHEET::SHOWLSTATEMENTDETAIL(ui::TBBROWSER* grid) {
  Ref<BALANCELSHEET> keep(this);
  ui::TBBROWSER* g = grid;
  if (!g) {
    g = first_grid();
    if (!g || focused() != g) g = second_grid();
  }
  if (!g || !g->SERVER()) return true;
  util::TableServer& s = *g->SERVER();
  if (s.EOF_()) return true;
  ViewLine line;
  line.part = text_of(s.FIELDGET(Usual(Symbol("PART"))));
  line.account = text_of(s.FIELDGET(Usual(Symbol("ACISNO"))));
  line.schedule = text_of(s.FIELDGET(Usual(Symbol("SCHNO"))));
  const ViewDrill d = view_drill_of(line, LFUNDFLOW, data::global_setting_long("CLSTKSNO"),
                                    data::global_setting_long("OPSTKSNO"));
  gui::Window* shell = nullptr;
  if (const auto& f = ui::framework_services().main_window) shell = dynamic_cast<gui::Window*>(f());
  if (d == ViewDrill::Account) {
    // Comparison lines carry the code right-aligned; the account table
    // keeps it from the first character.
    const std::string trimmed = util::trim(line.account);
    const std::string code = trimmed.substr(0, std::min<std::size_t>(7, trimmed.size()));
    SHOWACSTATEMENT(shell, code, DATEFROM, DATEUPTO);
    return true;
  }
  // A trading, profit and loss or fund flow statement shows the period's
  // movements, a balance sheet the balances: its schedules print the same.
  if (d == ViewDrill::Schedule || d == ViewDrill::ScheduleThenProfitLoss || d == ViewDrill::ScheduleThenTrading)
    show_schedule_print(shell, leading_number(line.schedule), DATEFROM, DATEUPTO, DrillStock{CCLBAL, COPBAL},
                        F_CODE != "B" || LFUNDFLOW);
  const bool pl = d == ViewDrill::ProfitLoss || d == ViewDrill::ScheduleThenProfitLoss;
  const bool tr = d == ViewDrill::Trading || d == ViewDrill::ScheduleThenTrading;
  if (!pl && !tr) return true;
  ResultSource r;
  r.from = DATEFROM;
  r.upto = DATEUPTO;
  r.stock = {CCLBAL, COPBAL};
  r.last_closing = CLASTCLBAL;
  r.last_opening = CLASTOPBAL;
  r.compare = LCOMPFLAG;
  show_result_statement(pl, r, DrillRun::ResultView);
  return true;
}

const rt::ClassInfo& BALANCELSHEET::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> BALANCELSHEET& { return static_cast<BALANCELSHEET&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BALANCELSHEET", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<BALANCELSHEET>()); })
          .method("KEYUP",
                  [self](rt::Object& o, Args a) {
                    return Usual(static_cast<long>(self(o).KEYUP(static_cast<int>(rt::number_or_zero(rt::arg(a, 0))),
                                                                 ui::late::modifiers_arg(rt::arg(a, 1)))));
                  })
          .method("CELLDOUBLECLICK", [self](rt::Object& o, Args) { return Usual(self(o).CELLDOUBLECLICK()); })
          .method("SHOWLSTATEMENTDETAIL",
                  [self](rt::Object& o, Args) { return Usual(self(o).SHOWLSTATEMENTDETAIL()); })
          .method("GETBALBROWSERCOL", [self](rt::Object& o, Args) { return Usual(self(o).GETBALBROWSERCOL()); })
          .method("GETCOMPBALBROWSERCOL",
                  [self](rt::Object& o, Args) { return Usual(self(o).GETCOMPBALBROWSERCOL()); })
          .method("SETCOLORFORROW", [self](rt::Object& o, Args) { return Usual(self(o).SETCOLORFORROW()); })
          .method("SETCOLORFORROW1", [self](rt::Object& o, Args) { return Usual(self(o).SETCOLORFORROW1()); })
          .method("DESTROY",
                  [self](rt::Object& o, Args) {
                    self(o).DESTROY();
                    return Usual(true);
                  })
          .access("F_CODE", [self](rt::Object& o) { return Usual(self(o).F_CODE); })
          .access("DATEFROM", [self](rt::Object& o) { return Usual(self(o).DATEFROM); })
          .access("DATEUPTO", [self](rt::Object& o) { return Usual(self(o).DATEUPTO); })
          .access("LCOMPFLAG", [self](rt::Object& o) { return Usual(self(o).LCOMPFLAG); })
          .access("LFUNDFLOW", [self](rt::Object& o) { return Usual(self(o).LFUNDFLOW); })
          .access("OCAPTION", [self](rt::Object& o) { return Usual(self(o).OCAPTION); });
  return c;
}

void register_statement_view_class() { rt::register_class(BALANCELSHEET::klass()); }

}  // namespace quim::accounting::finals
