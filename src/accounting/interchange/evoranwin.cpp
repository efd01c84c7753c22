#include "accounting/interchange/evoranwin.h"

#include <cmath>
#include <cstdio>

#include "data/dbfcreate.h"
#include "data/inventory/documents/cfddtl.h"
#include "data/inventory/documents/invdtl.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/error.h"
#include "ui/browse/columns.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::interchange {

using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

struct ColumnDef {
  const char* name;
  const char* type;
  long width;
  long decimals;
};

// The row's columns; the positions below follow this order.
constexpr ColumnDef kColumns[] = {
    {"SELECTED", "L", 1, 0},   {"TRANSR", "C", 4, 0},     {"TRANNO", "N", 6, 0},     {"TRANDT", "D", 10, 0},
    {"SUPPDNAME", "C", 40, 0}, {"SUPPDPACK", "C", 10, 0}, {"SUPNAME", "C", 40, 0},   {"QTY", "N", 8, 2},
    {"FRQTY", "N", 8, 2},      {"RATE", "N", 8, 2},       {"AMOUNT", "N", 15, 2},    {"CHNO", "C", 10, 0},
    {"CHDT", "D", 10, 0},      {"SUPCODE", "C", 7, 0},    {"SUPPDCODE", "C", 12, 0}, {"BUYCODE", "C", 12, 0},
    {"BUYPDCODE", "C", 12, 0}, {"UPC", "C", 20, 0},       {"REASON", "C", 1, 0},     {"BATCH", "C", 20, 0},
    {"MRP", "N", 12, 2},       {"EXPDT", "D", 10, 0},     {"PACKCONV", "N", 6, 0},   {"TDISCOUNT", "N", 5, 2},
    {"TDISCAMT", "N", 15, 2},  {"ADDSCH", "N", 8, 4},     {"ADDSCHAMT", "N", 15, 2}, {"ADDDISC", "N", 5, 2},
    {"ADDDISCAMT", "N", 15, 2}, {"VATAPP", "C", 3, 0},    {"VAT", "N", 8, 2},        {"ADDTAX", "N", 8, 2},
    {"DBDISC", "N", 15, 2},    {"MRPINCL", "L", 1, 0},    {"CST", "N", 10, 2},       {"SGST", "N", 10, 2},
    {"CGST", "N", 10, 2},      {"IGST", "N", 10, 2},      {"BASEQTY", "N", 10, 2},   {"BASEFRQTY", "N", 10, 2},
    {"DUEDT", "D", 10, 0},     {"REMARKS", "C", 255, 0},  {"VERIFY", "L", 1, 0},     {"BATCHID", "C", 20, 0},
};
constexpr std::size_t kColumnCount = sizeof kColumns / sizeof kColumns[0];
static_assert(kColumnCount == 44);

std::size_t col(const char* name) {
  for (std::size_t i = 0; i < kColumnCount; ++i)
    if (std::string_view(kColumns[i].name) == name) return i + 1;
  return 0;
}

// The row's value written into each INV_DTL field, in the order written.
constexpr std::pair<const char*, const char*> kWrites[] = {
    {"TRANSR", "TRANSR"},       {"TRANNO", "TRANNO"},   {"TRANDT", "TRANDT"},         {"SUPPDNAME", "SUPPDNAME"},
    {"SUPPDPACK", "SUPPDPACK"}, {"SUPNAME", "SUPNAME"}, {"QTY", "QTY"},               {"FREEQTY", "FRQTY"},
    {"RATE", "RATE"},           {"AMOUNT", "AMOUNT"},   {"CHNO", "CHNO"},             {"CHDT", "CHDT"},
    {"SUPCODE", "SUPCODE"},     {"SUPPDCODE", "SUPPDCODE"}, {"BUYCODE", "BUYCODE"},   {"BUYPDCODE", "BUYPDCODE"},
    {"UPC", "UPC"},             {"REASON", "REASON"},   {"BATCH", "BATCH"},           {"MRP", "MRP"},
    {"EXPDT", "EXPDT"},         {"PACKCONV", "PACKCONV"}, {"TDISCOUNT", "TDISCOUNT"}, {"TDISCAMT", "TDISCAMT"},
    {"ADDSCH", "ADDSCH"},       {"ADDSCHAMT", "ADDSCHAMT"}, {"ADDDISC", "ADDDISC"},   {"ADDDISCAMT", "ADDDISCAMT"},
    {"VATAPP", "VATAPP"},       {"VAT", "VAT"},         {"ADDTAX", "ADDTAX"},         {"DBDISC", "DBDISC"},
    {"MRPINCL", "MRPINCL"},     {"CST", "CST"},         {"SGST", "SGST"},             {"CGST", "CGST"},
    {"IGST", "IGST"},           {"BASEQTY", "BASEQTY"}, {"BASEFRQTY", "BASEFRQTY"},   {"DUEDT", "DUEDT"},
    {"REMARKS", "REMARKS"},
};

std::string text_at(data::DBFSERVER& s, const char* field) { return rt::text_or_empty(s.FIELDGET(Usual(field))); }
double number_at(data::DBFSERVER& s, const char* field) { return rt::number_or_zero(s.FIELDGET(Usual(field))); }

long long hundredths(double v) { return std::llround(v * 100.0); }

const Usual& cell(const Array& row, const char* name) {
  static const Usual nil;
  const std::size_t i = col(name);
  return i && i <= row.size() ? row[i] : nil;
}

// A code sought in a master: its field's text, empty when not found.
std::string looked_up(data::DBFSERVER* table, const std::string& code, const char* field) {
  if (!table || !table->USED()) return {};
  if (!table->SEEK(Usual(code), Usual(false)) || table->EOF_()) return {};
  return util::rtrim(text_at(*table, field));
}

// An optional master of the current principal opened read-only in an
// order; null when it cannot be read.
Ref<data::DBFSERVER> open_master(const char* table, const char* order) {
  Ref<data::DBFSERVER> s = data::create_table(Symbol(table), data::unopened());
  if (!s) return {};
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual(order);
  how.optional = true;
  how.quiet = true;
  bool missing = false;
  std::string failure;
  if (!data::open_as(*s, how, &missing, &failure)) return {};
  return s;
}

const gui::DialogTemplate& window_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const gui::ControlTemplate controls[] = {
      {"TBBROWSER", "EVORANBROWSER", "", {4, 4, 496, 238}},
      {"TBPUSHBUTTON", "PBSELECT", "&Select", {176, 248, 50, 14}, 0, 0, -1, bold, {}, {}, nullptr, "Select"},
      {"TBPUSHBUTTON", "PBSELECTALL", "Select &All", {230, 248, 50, 14}, 0, 0, -1, bold, {}, {}, nullptr,
       "Select All"},
      {"TBPUSHBUTTON", "PBINVERTALL", "&Invert All", {284, 248, 50, 14}, 0, 0, -1, bold, {}, {}, nullptr,
       "Invert All"},
      {"TBPUSHBUTTON", "PBDESELECTALL", "&Deselect All", {338, 248, 54, 14}, 0, 0, -1, bold, {}, {}, nullptr,
       "Deselect All"},
      {"TBPUSHBUTTON", "PBOK", "&Verify", {396, 248, 50, 14}, 0, 0, -1, bold, {}, {}, nullptr, "ok"},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {450, 248, 50, 14}, 0, 0, -1, bold, {}, {}, nullptr, "Cancel"},
  };
  static const gui::DialogTemplate t{"EVoranWin", 504, 269, ui::dialog_font(), "E-Voran Verification", controls};
  return t;
}

EVORANWIN& win(rt::Object& o) { return static_cast<EVORANWIN&>(o); }

}  // namespace

// ============================================================ rows

Array exchange_row_structure() {
  Array s;
  for (const ColumnDef& c : kColumns)
    s.add(Usual(Array{Usual(c.name), Usual(c.type), Usual(static_cast<std::int64_t>(c.width)),
                      Usual(static_cast<std::int64_t>(c.decimals))}));
  return s;
}

Array order_rows(data::DBFSERVER& lines, data::DBFSERVER* products, data::DBFSERVER* suppliers) {
  Array rows;
  for (lines.GOTOP(); !lines.EOF_(); lines.SKIP(1)) {
    Array row;
    for (std::size_t i = 0; i < kColumnCount; ++i) row.add(Usual());
    auto put = [&](const char* name, Usual v) { row[col(name)] = std::move(v); };
    const std::string product = text_at(lines, "PDCD");
    const std::string supplier = text_at(lines, "SUPCD");
    const double qty = number_at(lines, "QTY1");
    const double rate = number_at(lines, "RATE");
    put("SELECTED", Usual(true));
    put("TRANSR", Usual("PORD"));
    put("TRANNO", Usual(static_cast<std::int64_t>(std::llround(number_at(lines, "FDSEQNO")))));
    put("TRANDT", Usual(rt::date_or_empty(lines.FIELDGET(Usual("FDDATE")))));
    put("SUPPDNAME", Usual(looked_up(products, product, "PDNAME")));
    put("SUPPDPACK", Usual(looked_up(products, product, "PDPACKING")));
    put("SUPNAME", Usual(looked_up(suppliers, supplier, "SUPNAME")));
    put("QTY", Usual(qty));
    put("FRQTY", Usual(number_at(lines, "QTY2")));
    put("RATE", Usual(rate));
    put("AMOUNT", Usual(qty * rate));
    for (const char* empty : {"CHNO", "BUYCODE", "BUYPDCODE", "UPC", "REASON", "BATCH", "VATAPP", "REMARKS",
                              "BATCHID"})
      put(empty, Usual(std::string()));
    for (const char* empty : {"CHDT", "EXPDT", "DUEDT"}) put(empty, Usual(Date()));
    put("SUPCODE", Usual(supplier));
    put("SUPPDCODE", Usual(product));
    put("MRPINCL", Usual(false));
    put("VERIFY", Usual(false));
    rows.add(Usual(std::move(row)));
  }
  return rows;
}

std::string exchange_number(double entry_number) {
  char b[32];
  std::snprintf(b, sizeof b, "%10lld", static_cast<long long>(std::llround(entry_number)));
  return b;
}

ExchangeKey row_key(const Array& row) {
  ExchangeKey k;
  k.series = util::trim(rt::text_or_empty(cell(row, "TRANSR")));
  k.number = util::trim(exchange_number(rt::number_or_zero(cell(row, "TRANNO"))));
  k.product = util::trim(rt::text_or_empty(cell(row, "SUPPDCODE")));
  k.batch = util::trim(rt::text_or_empty(cell(row, "BATCH")));
  k.qty = hundredths(rt::number_or_zero(cell(row, "QTY")));
  k.free_qty = hundredths(rt::number_or_zero(cell(row, "FRQTY")));
  k.rate = hundredths(rt::number_or_zero(cell(row, "RATE")));
  return k;
}

ExchangeKey record_key(data::DBFSERVER& t) {
  ExchangeKey k;
  k.series = util::trim(text_at(t, "TRANSR"));
  k.number = util::trim(text_at(t, "TRANNO"));
  k.product = util::trim(text_at(t, "SUPPDCODE"));
  k.batch = util::trim(text_at(t, "BATCH"));
  k.qty = hundredths(number_at(t, "QTY"));
  k.free_qty = hundredths(number_at(t, "FREEQTY"));
  k.rate = hundredths(number_at(t, "RATE"));
  return k;
}

// ============================================================ the take-over

TakeOverResult OrderTakeOver::run(data::DBFSERVER& t, const Array& rows,
                                  const std::function<void(const std::string&)>& status) {
  TakeOverResult r;
  taken_.resize(rows.size(), false);
  for (std::size_t i = 1; i <= rows.size(); ++i)
    if (rows[i].is_array() && rt::is_true(cell(rows[i].as_array(), "SELECTED"))) ++r.selected;
  if (r.selected == 0) return r;
  // The records already there stand for lines taken over before, one line
  // each; those this window wrote answer for its own rows.
  std::map<ExchangeKey, int> earlier;
  t.SETORDER(Usual("IN_NO"));
  t.SEEK(Usual("PORD"), Usual(true));
  for (; !t.EOF_() && util::trim(text_at(t, "TRANSR")) == "PORD"; t.SKIP(1)) ++earlier[record_key(t)];
  for (const auto& [key, n] : written_) earlier[key] -= n;
  t.GOBOTTOM();
  if (status) status("Updating Status Please Wait....");
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    if (!rows[i].is_array()) continue;
    const Array& row = rows[i].as_array();
    if (!rt::is_true(cell(row, "SELECTED"))) continue;
    const ExchangeKey key = row_key(row);
    if (taken_[i - 1]) {
      ++r.skipped;
      continue;
    }
    if (auto it = earlier.find(key); it != earlier.end() && it->second > 0) {
      --it->second;
      taken_[i - 1] = true;
      ++r.skipped;
      continue;
    }
    if (status) status("Appending Data , Please Wait....");
    if (!t.APPEND()) {
      r.failure = "A line could not be added to INV_DTL.";
      break;
    }
    for (const auto& [field, column] : kWrites) {
      Usual v = cell(row, column);
      if (std::string_view(field) == "TRANNO") v = Usual(exchange_number(rt::number_or_zero(v)));
      // A value the row does not hold leaves the field blank.
      if (v.is_nil()) continue;
      t.FIELDPUT(Usual(field), v);
    }
    t.FIELDPUT(Usual("VERIFY"), Usual(true));
    t.FIELDPUT(Usual("BATCHID"), cell(row, "BATCHID"));
    if (!t.COMMITANDUNLOCK()) {
      r.failure = "A line could not be written to INV_DTL.";
      break;
    }
    taken_[i - 1] = true;
    ++written_[key];
    ++r.appended;
  }
  return r;
}

std::string take_over_text(const TakeOverResult& r) {
  if (!r.failure.empty()) return r.failure;
  if (r.selected == 0) return "No line is selected.";
  std::string text = "Completed";
  if (r.skipped > 0)
    text += "\r\n" + std::to_string(r.skipped) + (r.skipped == 1 ? " line was" : " lines were") +
            " taken over before and skipped.";
  return text;
}

// ============================================================ the window

EVORANWIN::EVORANWIN() = default;
EVORANWIN::~EVORANWIN() = default;

void EVORANWIN::INIT() {
  ui::build_template(*this, window_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    return {};
  });
  if (ui::TBBROWSER* g = browser()) g->INIT(*this);
  set_caption("E-Voran Verification");
  HYPERLABEL(data::make_label(Symbol("EVORANWIN"), "E-Voran Verification", {}, "E-Voran Verification"));
}

ui::TBBROWSER* EVORANWIN::browser() const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol("EVORANBROWSER")));
}

void EVORANWIN::POSTINIT() {
  PRODTBL = open_master("PRODUCT", "PD_CD");
  SUPTBL = open_master("SUPPLIER", "SU_CD");
  AEVORANARRAY = MSR == "O" ? VERIFYPURCHASEORDER() : Array();
  server_ = rt::make_ref<ui::BARRAYSERVER>(exchange_row_structure());
  server_->USE(AEVORANARRAY);
  if (ui::TBBROWSER* g = browser()) {
    using ui::column;
    g->VIEWLOGICAS = Symbol("CHECKBOX");
    g->USEWITHFS(Ref<util::TableServer>(server_.get()), {}, {}, {},
                 Usual(Array{column("", "SELECTED", 5), column("SR", "TRANSR", 5), column("No", "TRANNO", 10),
                             column("Date", "TRANDT", 11), column("Product", "SUPPDNAME", 20),
                             column("Packing", "SUPPDPACK", 8), column("Supplier", "SUPNAME", 25),
                             column("Qty", "QTY", 6), column("Free Qty", "FRQTY", 6), column("Rate", "RATE", 7),
                             column("Amount", "AMOUNT", 10)}));
    g->refresh();
    g->go_top();
    set_focus(g);
  }
  ui::TBDATAWINDOW::POSTINIT();
}

Array EVORANWIN::VERIFYPURCHASEORDER() {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual("FD_NO");
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::inventory::C_FDDTL> lines(how);
  if (lines.missing()) return {};
  if (!lines) {
    util::error_box("The order lines (C_FDDTL) could not be read.\r\n" + lines.failure());
    return {};
  }
  set_caption("E-Voran Verify Order");
  return order_rows(*lines, PRODTBL.get(), SUPTBL.get());
}

void EVORANWIN::redraw() {
  if (ui::TBBROWSER* g = browser()) g->refresh();
}

bool EVORANWIN::PBSELECT() {
  ui::TBBROWSER* g = browser();
  if (!server_ || server_->RECCOUNT() == 0 || !g) return true;
  const Usual pos = g->current_position();
  if (!pos.is_number() || pos.as_long() <= 0) return true;
  server_->GOTO(pos.as_long());
  if (server_->EOF_()) return true;
  server_->FIELDPUT(Usual("SELECTED"), Usual(!rt::is_true(server_->FIELDGET(Usual("SELECTED")))));
  redraw();
  return true;
}

bool EVORANWIN::CELLDOUBLECLICK() { return PBSELECT(); }

void EVORANWIN::set_all(int how) {
  for (std::size_t i = 1; i <= AEVORANARRAY.size(); ++i) {
    if (!AEVORANARRAY[i].is_array()) continue;
    Array row = AEVORANARRAY[i].as_array();  // the row itself: arrays are shared
    Usual& s = row[col("SELECTED")];
    s = Usual(how < 0 ? !rt::is_true(s) : how > 0);
  }
  redraw();
}

bool EVORANWIN::PBSELECTALL() {
  set_all(1);
  return true;
}

bool EVORANWIN::PBINVERTALL() {
  set_all(-1);
  return true;
}

bool EVORANWIN::PBDESELECTALL() {
  set_all(0);
  return true;
}

bool EVORANWIN::PBOK() {
  Ref<EVORANWIN> keep(this);
  if (ui::TBBROWSER* g = browser()) g->go_top();
  auto status = [this](const std::string& text) { STATUSMESSAGE(Usual(text), Usual(4L)); };
  TakeOverResult r;
  try {
    // A company without exchange lines yet gets the empty table.
    if (Ref<data::DBFSERVER> made = data::create_table(Symbol("INV_DTL"), data::unopened()))
      data::CREATEIFNOTEXIST(*made);
    data::OpenAs how;
    how.quiet = true;
    data::OpenedTable<data::inventory::INV_DTL> lines(how);
    if (!lines) {
      r.failure = "The order-exchange lines (INV_DTL) could not be opened.\r\n" + lines.failure();
    } else {
      r = take_over_.run(*lines, AEVORANARRAY, status);
    }
  } catch (const rt::RuntimeError& e) {
    r.failure = std::string("The order-exchange lines (INV_DTL) could not be written.\r\n") + e.what();
  }
  last_ = r;
  if (!r.failure.empty())
    util::error_box(take_over_text(r));
  else
    util::info_box("Information", take_over_text(r));
  if (destroyed()) return true;
  if (r.failure.empty() && r.selected > 0) STATUSMESSAGE(Usual("Completed...."), Usual(4L));
  STATUSMESSAGE(Usual(std::string()));
  return true;
}

void EVORANWIN::PBEXIT() { DESTROY(); }

void EVORANWIN::on_cell_event(const gui::Event& e) {
  ui::TBDATAWINDOW::on_cell_event(e);
  if (e.kind == gui::EventKind::CellDoubleClick && e.control == browser()) CELLDOUBLECLICK();
}

void EVORANWIN::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  ui::TBDATAWINDOW::on_key_up(e);
  if (destroyed()) return;
  if (e.key == 27 && !(e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt))) DESTROY();
}

void EVORANWIN::SHOW() {
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void EVORANWIN::DESTROY() {
  Ref<EVORANWIN> keep(this);
  if (ui::TBBROWSER* g = browser()) g->USEWITHFS({});
  server_ = {};
  if (PRODTBL && PRODTBL->USED()) PRODTBL->CLOSE();
  if (SUPTBL && SUPTBL->USED()) SUPTBL->CLOSE();
  ui::TBDATAWINDOW::DESTROY();
}

const rt::ClassInfo& EVORANWIN::klass() {
  auto cmd = [](bool (EVORANWIN::*m)()) { return [m](rt::Object& o, Args) { return Usual((win(o).*m)()); }; };
  static const rt::ClassInfo c =
      rt::ClassInfo("EVORANWIN", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<EVORANWIN>()); })
          .method("VERIFYPURCHASEORDER", [](rt::Object& o, Args) { return Usual(win(o).VERIFYPURCHASEORDER()); })
          .method("PBSELECT", cmd(&EVORANWIN::PBSELECT))
          .method("CELLDOUBLECLICK", cmd(&EVORANWIN::CELLDOUBLECLICK))
          .method("PBSELECTALL", cmd(&EVORANWIN::PBSELECTALL))
          .method("PBINVERTALL", cmd(&EVORANWIN::PBINVERTALL))
          .method("PBDESELECTALL", cmd(&EVORANWIN::PBDESELECTALL))
          .method("PBOK", cmd(&EVORANWIN::PBOK))
          .method("PBEXIT",
                  [](rt::Object& o, Args) {
                    win(o).PBEXIT();
                    return Usual(true);
                  })
          .access("MSR", [](rt::Object& o) { return Usual(win(o).MSR); })
          .access("AEVORANARRAY", [](rt::Object& o) { return Usual(win(o).AEVORANARRAY); });
  return c;
}

const rt::ClassInfo& EVORANVERIFYPURCHASEORDER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("EVORANVERIFYPURCHASEORDER", &EVORANWIN::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<EVORANVERIFYPURCHASEORDER>());
  });
  return c;
}

void register_evoran_verify_classes() {
  rt::register_class(EVORANWIN::klass());
  rt::register_class(EVORANVERIFYPURCHASEORDER::klass());
}

}  // namespace quim::accounting::interchange
