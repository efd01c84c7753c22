#include "accounting/vatcredit/vatsumlink.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "accounting/edition/mainmenu.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/error.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::vatcredit {

using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

std::string month_label(int year, int month) {
  char y[16];
  std::snprintf(y, sizeof y, "%10d", year);
  return std::string(month >= 1 && month <= 12 ? kMonthNames[month - 1] : "") + "-" + y;
}

std::string field_text(data::DBFSERVER& s, const char* field) { return rt::text_or_empty(s.FIELDGET(Usual(field))); }

// A month as the hidden key of the month list: "YYYYMM".
std::string month_key(int year, int month) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d", year, month);
  return b;
}

const gui::DialogTemplate& link_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const gui::ControlTemplate controls[] = {
      {"TBBROWSER", "VATSUMBROWSER1", "", {24, 22, 204, 107}},
      {"TBBROWSER", "VATSUMBROWSER2", "", {248, 22, 184, 107}},
      {"TBBROWSER", "VATSUMBROWSER3", "", {24, 147, 408, 111}},
      {"TBFIXEDTEXT", "FIXEDTEXT1", "Month Wise Summary", {76, 3, 96, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FIXEDTEXT2", "Date Wise Summary", {300, 3, 96, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FIXEDTEXT3", "Voucher Wise Summary", {172, 132, 108, 13}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"VatSumLinkWin", 504, 270, ui::dialog_font(), "DataWindow Caption", controls};
  return t;
}

Ref<data::DBFSERVER> open_book_data(const char* table, const char* order) {
  Ref<data::DBFSERVER> s = data::create_table(Symbol(table), data::unopened());
  if (!s) return {};
  data::OpenAs how;
  how.order = Usual(order);
  how.optional = true;
  how.quiet = true;
  bool missing = false;
  std::string failure;
  if (!data::open_as(*s, how, &missing, &failure)) return {};
  return s;
}

}  // namespace

std::vector<std::string> link_series(std::string_view tax_variable, std::string_view principal) {
  const std::string side(tax_variable.substr(0, std::min<std::size_t>(2, tax_variable.size())));
  const char* letters = side == "SI" ? "CSAOom" : side == "PI" ? "PIt" : "";
  std::vector<std::string> out;
  for (const char* l = letters; *l; ++l) out.push_back(std::string(principal) + *l);
  return out;
}

std::vector<LinkRow> GETRECDETAILS(int level, std::string_view account, const std::vector<std::string>& series,
                                   data::DBFSERVER& headers, data::DBFSERVER& details, Date from, Date upto) {
  std::vector<LinkRow> rows;
  if (!headers.USED() || !details.USED()) return rows;
  const std::string code = util::rtrim(account);
  for (const std::string& sr : series) {
    // The book data keep three-character series: the code is sought padded.
    headers.SEEK(Usual(data::accounting::padded(sr, 3) + from.dtos()), Usual(true));
    for (; !headers.EOF_(); headers.SKIP()) {
      if (util::rtrim(field_text(headers, "GLVTSERIES")) != util::rtrim(sr)) break;
      const Date d = rt::date_or_empty(headers.FIELDGET(Usual("GLDATE")));
      if (!upto.empty() && d > upto) break;
      const std::string hs = field_text(headers, "GLVTSERIES"), hn = field_text(headers, "GLVHNO");
      double amount = 0;
      bool found = false;
      details.SEEK(Usual(hs + hn));
      for (; !details.EOF_() && field_text(details, "GLVTSERIES") == hs && field_text(details, "GLVHNO") == hn;
           details.SKIP())
        if (util::rtrim(field_text(details, "GLACISNO")) == code) {
          amount += rt::number_or_zero(details.FIELDGET(Usual("GLAMOUNT")));
          found = true;
        }
      if (!found) continue;
      LinkRow key;
      key.series = util::rtrim(hs);
      key.voucher = hn;
      key.date = d;
      key.year = d.year();
      key.month = d.month();
      key.account = field_text(headers, "GLACISNO");
      auto same = [&](const LinkRow& r) {
        if (level == 1) return r.year == key.year && r.month == key.month;
        if (level == 2) return r.date == key.date;
        return r.series == key.series && r.voucher == key.voucher;
      };
      auto it = std::find_if(rows.begin(), rows.end(), same);
      if (it == rows.end()) {
        key.label = level == 1 ? month_label(key.year, key.month) : key.series + "-" + key.voucher;
        rows.push_back(key);
        it = rows.end() - 1;
      }
      it->amount += amount;
    }
  }
  for (LinkRow& r : rows) r.amount = money::round2(r.amount);
  return rows;
}

// ============================================================ the window

VATSUMLINKWIN::VATSUMLINKWIN() = default;

Ref<VATSUMLINKWIN> VATSUMLINKWIN::open(Ref<gui::Window> owner, const Usual& summary) {
  auto w = rt::make_ref<VATSUMLINKWIN>();
  w->SUMMARY = summary;
  gui::Window::construct(*w, std::move(owner));
  return w;
}

void VATSUMLINKWIN::INIT() {
  ui::build_template(*this, link_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    return {};
  });
  for (int n = 1; n <= 3; ++n)
    if (auto* g = browser(n)) g->INIT(*this);
  set_caption("DataWindow Caption");
  HYPERLABEL(data::make_label(Symbol("VATSUMLINKWIN"), "DataWindow Caption", {}, "DataWindow Caption"));
}

ui::TBBROWSER* VATSUMLINKWIN::browser(int n) const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol("VATSUMBROWSER" + std::to_string(n))));
}

ui::BARRAYSERVER* VATSUMLINKWIN::list(int n) const { return n >= 1 && n <= 3 ? lists_[n - 1].get() : nullptr; }

void VATSUMLINKWIN::POSTINIT() {
  GLHDR = open_book_data("GLHDR", "GLHVD");
  GLDTL = open_book_data("GLDTL", "GLDNO");
  std::string tax_variable, principal;
  if (SUMMARY.is_array()) {
    const Array& a = SUMMARY.as_array();
    if (a.size() >= 1 && a[1].is_object())
      if (auto* s = dynamic_cast<util::TableServer*>(a[1].as_object().get())) {
        tax_variable = util::trim(rt::text_or_empty(s->FIELDGET(Usual(Symbol("TAXVARCOL")))));
        MACISNO = util::trim(rt::text_or_empty(s->FIELDGET(Usual(Symbol("ACISNOCOL")))));
      }
    if (a.size() >= 2) principal = rt::text_or_empty(a[2]);
    if (a.size() >= 3) DATEFROM = rt::date_or_empty(a[3]);
    if (a.size() >= 4) DATEUPTO = rt::date_or_empty(a[4]);
  }
  MACSR = tax_variable.substr(0, std::min<std::size_t>(2, tax_variable.size()));
  MINVSR = link_series(tax_variable, principal);
  FILLBROWSER(1);
  FILLBROWSER(2);
  FILLBROWSER(3);
  ui::TBDATAWINDOW::POSTINIT();
}

bool VATSUMLINKWIN::FILLBROWSER(int level) {
  auto col = [](const char* caption, const char* field, long width) {
    return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width)});
  };
  Array rows;
  Ref<ui::BARRAYSERVER> server;
  const bool readable = GLHDR && GLDTL && GLHDR->USED() && GLDTL->USED();
  if (level == 1) {
    server = rt::make_ref<ui::BARRAYSERVER>(Array{Usual(Array{Usual("MMONTH"), Usual("C"), Usual(30L), Usual(0L)}),
                                                  Usual(Array{Usual("MAMT"), Usual("N"), Usual(13L), Usual(2L)}),
                                                  Usual(Array{Usual("MNMONTH"), Usual("C"), Usual(30L), Usual(0L)}),
                                                  Usual(Array{Usual("GLSR"), Usual("C"), Usual(3L), Usual(0L)})});
    if (readable)
      for (const LinkRow& r : GETRECDETAILS(1, MACISNO, MINVSR, *GLHDR, *GLDTL, DATEFROM, DATEUPTO))
        rows.add(Usual(Array{Usual(r.label), Usual(std::fabs(r.amount)), Usual(month_key(r.year, r.month)),
                             Usual(r.series)}));
  } else if (level == 2) {
    server = rt::make_ref<ui::BARRAYSERVER>(Array{Usual(Array{Usual("MDATE"), Usual("D"), Usual(10L), Usual(0L)}),
                                                  Usual(Array{Usual("MAMT"), Usual("N"), Usual(13L), Usual(2L)}),
                                                  Usual(Array{Usual("MNMONTH"), Usual("C"), Usual(30L), Usual(0L)}),
                                                  Usual(Array{Usual("GLSR"), Usual("C"), Usual(3L), Usual(0L)})});
    std::string month;
    if (ui::BARRAYSERVER* m = list(1); m && !m->EOF_()) month = rt::text_or_empty(m->FIELDGET(Usual("MNMONTH")));
    if (readable && !month.empty())
      for (const LinkRow& r : GETRECDETAILS(2, MACISNO, MINVSR, *GLHDR, *GLDTL, DATEFROM, DATEUPTO))
        if (month_key(r.year, r.month) == month)
          rows.add(Usual(Array{Usual(r.date), Usual(r.amount), Usual(std::string(10, ' ')), Usual(r.series)}));
  } else {
    server = rt::make_ref<ui::BARRAYSERVER>(Array{Usual(Array{Usual("MINVNO"), Usual("C"), Usual(10L), Usual(0L)}),
                                                  Usual(Array{Usual("MDATE"), Usual("D"), Usual(10L), Usual(0L)}),
                                                  Usual(Array{Usual("MACISNO"), Usual("C"), Usual(10L), Usual(0L)}),
                                                  Usual(Array{Usual("MAMOUNT"), Usual("N"), Usual(13L), Usual(2L)}),
                                                  Usual(Array{Usual("GLSR"), Usual("C"), Usual(3L), Usual(0L)}),
                                                  Usual(Array{Usual("GLVHNO"), Usual("C"), Usual(6L), Usual(0L)})});
    Date day;
    if (ui::BARRAYSERVER* d = list(2); d && !d->EOF_()) day = rt::date_or_empty(d->FIELDGET(Usual("MDATE")));
    if (readable && !day.empty())
      for (const LinkRow& r : GETRECDETAILS(3, MACISNO, MINVSR, *GLHDR, *GLDTL, day, day))
        rows.add(Usual(Array{Usual(r.label), Usual(r.date), Usual(r.account), Usual(r.amount), Usual(r.series),
                             Usual(r.voucher)}));
  }
  server->USE(rows);
  server->GOTOP();
  lists_[level - 1] = server;
  if (ui::TBBROWSER* g = browser(level)) {
    Usual columns;
    if (level == 1)
      columns = Usual(Array{col("Month", "MMONTH", 30), col("Amount", "MAMT", 14)});
    else if (level == 2)
      columns = Usual(Array{col("Date", "MDATE", 30), col("Amount", "MAMT", 14)});
    else
      columns = Usual(Array{col("Invoice No", "MINVNO", 30), col("Date", "MDATE", 14), col("Account", "MACISNO", 14),
                            col("Amount", "MAMOUNT", 14)});
    g->USEWITHFS(Ref<util::TableServer>(server.get()), {}, {}, {}, columns);
    g->go_top();
  }
  return true;
}

void VATSUMLINKWIN::CELLSELECT(gui::Control* grid) {
  for (int n = 1; n <= 2; ++n) {
    if (grid != browser(n)) continue;
    ui::BARRAYSERVER* l = list(n);
    if (!l || l->EOF_() || rt::number_or_zero(l->FIELDGET(Usual("MAMT"))) == 0) return;
    FILLBROWSER(n + 1);
  }
}

bool VATSUMLINKWIN::CELLDOUBLECLICK(gui::Control* grid) {
  Ref<VATSUMLINKWIN> keep(this);
  if (grid != browser(3)) return false;
  ui::BARRAYSERVER* l = list(3);
  if (!l || l->EOF_()) return false;
  const std::string series = rt::text_or_empty(l->FIELDGET(Usual("GLSR")));
  const std::string number = rt::text_or_empty(l->FIELDGET(Usual("GLVHNO")));
  Ref<gui::Window> shell = owner();
  data::InitArgs a;
  a.order = Usual("GL_SR");
  a.read_only = Usual(true);
  Ref<data::accounting::GRLEDGER> ledger;
  try {
    ledger = data::open_table<data::accounting::GRLEDGER>(a);
  } catch (const rt::RuntimeError& e) {
    ui::boxes::info(shell ? shell.get() : this, "Voucher", std::string("The ledger could not be opened.\r\n") + e.what());
    return false;
  }
  bool opened = false;
  if (ledger && ledger->USED()) {
    const std::string key = data::accounting::padded(series, 3) + number;
    if (ledger->SEEK(Usual(key)) && !ledger->EOF_() &&
        field_text(*ledger, "GLVTSERIES") + field_text(*ledger, "GLVHNO") == key)
      opened = ledger->OPENBROWSER(shell ? Usual(Ref<rt::Object>(shell.get())) : Usual());
    else
      ui::boxes::info(shell ? shell.get() : this, "Voucher",
                      "Voucher " + util::rtrim(series) + "-" + number + " is not in the ledger.");
    ledger->CLOSE();
  }
  return opened;
}

void VATSUMLINKWIN::on_cell_event(const gui::Event& e) {
  ui::TBDATAWINDOW::on_cell_event(e);
  if (e.kind == gui::EventKind::CellClick) CELLSELECT(e.control);
  if (e.kind == gui::EventKind::CellDoubleClick) CELLDOUBLECLICK(e.control);
}

void VATSUMLINKWIN::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  ui::TBDATAWINDOW::on_key_up(e);
  if (destroyed()) return;
  if (e.key == 27 && !(e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt))) {
    DESTROY();
    return;
  }
  // A row reached with the keys is chosen as one clicked.
  if (gui::Control* f = focused(); f && (f == browser(1) || f == browser(2))) CELLSELECT(f);
}

void VATSUMLINKWIN::SHOW() {
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void VATSUMLINKWIN::DESTROY() {
  Ref<VATSUMLINKWIN> keep(this);
  for (int n = 1; n <= 3; ++n)
    if (auto* g = browser(n)) g->USEWITHFS({});
  for (auto& l : lists_) l = {};
  if (GLHDR && GLHDR->USED()) GLHDR->CLOSE();
  if (GLDTL && GLDTL->USED()) GLDTL->CLOSE();
  SUMMARY = Usual();
  ui::TBDATAWINDOW::DESTROY();
}

const rt::ClassInfo& VATSUMLINKWIN::klass() {
  auto self = [](rt::Object& o) -> VATSUMLINKWIN& { return static_cast<VATSUMLINKWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("VATSUMLINKWIN", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<VATSUMLINKWIN>()); })
          // (owner, control id, server, {summary server, principal, from, upto})
          .method("INIT",
                  [self](rt::Object& o, Args a) {
                    Ref<gui::Window> owner = rt::arg(a, 0).is_object()
                                                 ? rt::ref_cast<gui::Window>(rt::arg(a, 0).as_object())
                                                 : Ref<gui::Window>();
                    self(o).SUMMARY = rt::arg(a, 3);
                    gui::Window::construct(self(o), owner);
                    return Usual(Ref<rt::Object>(&o));
                  })
          .method("FILLBROWSER",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).FILLBROWSER(static_cast<int>(rt::number_or_zero(rt::arg(a, 0)))));
                  })
          .access("MACSR", [self](rt::Object& o) { return Usual(self(o).MACSR); })
          .access("MACISNO", [self](rt::Object& o) { return Usual(self(o).MACISNO); });
  return c;
}

void register_vat_sum_link_window() { rt::register_class(VATSUMLINKWIN::klass()); }

}  // namespace quim::accounting::vatcredit
