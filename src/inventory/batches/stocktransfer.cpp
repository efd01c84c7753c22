#include "inventory/batches/stocktransfer.h"

#include <algorithm>
#include <map>
#include <span>

#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/locstock.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/batches/dialogfields.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "ui/grid/arrayserver.h"
#include "ui/browse/table.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/sizing.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::inventory::batches {

using data::inventory::STKLOC;
using data::inventory::STTFDTL;
using data::inventory::STTFHDR;
using data::inventory::desc::pad;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr int kWidth = 267, kHeight = 83;
constexpr gui::TopLeftRect kGrid{2, 3, 260, 57};

const gui::DialogTemplate& transfer_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    const gui::Font* bold = &sans8_bold();
    std::vector<gui::ControlTemplate> v;
    v.push_back({"TBPUSHBUTTON", "PBCHANGEONE", "&Edit", {42, 65, 53, 15}, 0, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "PBOK", "&Ok", {107, 65, 53, 15}, 0, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "PBCANCEL", "&Cancel", {172, 65, 53, 15}, 0, 0, -1, bold});
    return v;
  }();
  static const gui::DialogTemplate t{"StockTransferWin", kWidth, kHeight, ui::dialog_font(), "Stock Location Transfer",
                                     controls};
  return t;
}

bool several_locations() { return settings::has_sysconst() && settings::sysconst().MULTIGODOWN; }
bool automatic_batches() { return settings::has_sysconst() && settings::sysconst().AUTOBATCHSEL; }
bool several_principals() { return settings::has_sysconst() && settings::sysconst().MULTIPCOMP; }

std::string ftext(data::DBFSERVER& t, const char* f) { return rt::text_or_empty(t.FIELDGET(Usual(f))); }
double fnum(data::DBFSERVER& t, const char* f) { return rt::number_or_zero(t.FIELDGET(Usual(f))); }

data::OpenAs shared(const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  how.optional = true;
  how.quiet = true;
  return how;
}

// The location names by code, read once.
std::map<std::string, std::string> location_names() {
  std::map<std::string, std::string> out;
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> t(data::create_table(Symbol("LOCATION"), data::unopened()), how);
  if (!t) return out;
  for (t->GOTOP(); !t->EOF_(); t->SKIP())
    out.emplace(util::trim(ftext(*t, "LOCCODE")), util::rtrim(ftext(*t, "LOCNAME")));
  return out;
}

// The principal codes whose stock is listed, the current one marked.
std::vector<std::pair<std::string, bool>> principals() {
  if (!several_principals()) return {{"", true}};
  const std::string current = util::trim(data::current_principal());
  std::vector<std::pair<std::string, bool>> out;
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual("PC_CD");
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> t(data::create_table(Symbol("PCOMPANY"), data::unopened()), how);
  if (t)
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      const std::string code = util::trim(ftext(*t, "PCCODE"));
      out.emplace_back(code, code == current);
    }
  if (out.empty()) out.emplace_back(current, true);
  return out;
}

std::string batch_key(const std::string& batch) { return data::inventory::batch_no_key(batch); }

Usual whole(long n) { return Usual(static_cast<std::int64_t>(n)); }

Array row_structure() {
  auto col = [](const char* name, const char* type, long len, long dec) {
    return Usual(Array{Usual(name), Usual(type), whole(len), whole(dec)});
  };
  return Array{col("LCLOCNAME", "C", 50, 0), col("LCBHNO", "C", data::inventory::desc::batch_width(), 0),
               col("CURQTY", "N", 10, 2),    col("TRNQTY", "N", 10, 2),
               col("LCPDCODE", "C", 12, 0),  col("LCBHMRP", "N", 10, 2),
               col("LCLOCCODE", "C", 2, 0),  col("LCBBOXSIZE", "N", 5, 0)};
}

Usual server_row(const LocationStockRow& r) {
  return Usual(Array{Usual(pad(r.location_name, 50)), Usual(r.batch), Usual(r.current), Usual(r.transfer),
                     Usual(r.product), Usual(r.mrp), Usual(r.location), Usual(r.box_size)});
}

std::string trimmed_caption(const std::string& code, const std::string& name) {
  return util::trim(code) + "-" + util::trim(name);
}

}  // namespace

// ---------------------------------------------------------------- the list

std::vector<LocationStockRow> GETSTOCKARRAY(const std::string& product, const std::string& batch,
                                            const std::string& target) {
  std::vector<LocationStockRow> out;
  const std::map<std::string, std::string> names = location_names();
  const std::string code = util::trim(product), bh = util::trim(batch), to = util::trim(target);
  const bool automatic = automatic_batches();
  for (const auto& [principal, current] : principals()) {
    data::InitArgs args;
    if (several_principals()) args.principal = Usual(principal);
    data::OpenedTable<STKLOC> t(shared("STK_PD"), args);
    if (!t) continue;
    const std::string key = bh.empty() ? pad(code, 12) : pad(code, 12) + batch_key(bh);
    for (t->SEEK(Usual(key), Usual(true)); !t->EOF_(); t->SKIP()) {
      if (util::trim(ftext(*t, "LCPDCODE")) != code) break;
      if (!bh.empty() && !automatic && util::trim(ftext(*t, "LCBHNO")) != bh) break;
      const std::string at = util::trim(ftext(*t, "LCLOCCODE"));
      if ((at != to || to.empty()) && fnum(*t, "CURQTY") > 0) {
        LocationStockRow r;
        const auto n = names.find(at);
        r.location_name = n == names.end() ? std::string() : n->second;
        r.batch = ftext(*t, "LCBHNO");
        r.current = fnum(*t, "CURQTY");
        r.product = ftext(*t, "LCPDCODE");
        r.mrp = fnum(*t, "LCBHMRP");
        r.location = ftext(*t, "LCLOCCODE");
        r.box_size = fnum(*t, "LCBBOXSIZE");
        r.other_principal = !current;
        out.push_back(std::move(r));
      }
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const LocationStockRow& a, const LocationStockRow& b) {
    return pad(a.location_name, 50) + a.batch < pad(b.location_name, 50) + b.batch;
  });
  return out;
}

bool transfer_quantity_allowed(const LocationStockRow& row, double quantity) {
  if (row.other_principal) return quantity <= 0;
  return !(quantity > row.current);
}

// ---------------------------------------------------------------- the document

TransferWritten GENAUTOTFR(const std::vector<TransferMove>& moves, const std::string& target,
                           const std::string& remark) {
  TransferWritten w;
  data::OpenedTable<STTFHDR> headers(shared(""));
  data::OpenedTable<STTFDTL> lines(shared(""));
  data::OpenedTable<data::DBFSERVER> products(data::create_table(Symbol("PRODUCT"), data::unopened()), shared("PD_CD"));
  if (!headers || !lines) {
    const std::string why = headers ? lines.failure() : headers.failure();
    w.not_moved.push_back("The stock transfer tables (STTFHDR, STTFDTL) could not be opened" +
                          (why.empty() ? std::string() : ": " + why) + "; nothing was moved.");
    return w;
  }
  headers->SETORDER(Usual(0));
  lines->SETORDER(Usual(0));
  const rt::Date today = util::working_dates().CURRENTDATE;
  const std::int64_t number = headers->add_transfer(today, target, "Generating From Transaction");
  if (number <= 0) {
    w.not_moved.push_back("No stock transfer number could be taken (STTFHDR is in use); nothing was moved.");
    return w;
  }
  const std::int64_t header_row = headers->RECNO();
  const std::string series = ftext(*headers, "TOSERIES");
  int written = 0;
  for (const TransferMove& m : moves) {
    if (!m.take || !(m.quantity > 0)) continue;
    double box = 0, low = 0;
    if (products && products->SEEK(Usual(pad(util::trim(m.product), 12)))) {
      box = fnum(*products, "PDBOXSIZE");
      low = fnum(*products, "PDLOWUNIT");
    }
    // A row made at the target starts with no free stock of its own.
    const data::inventory::LocationStockResult r =
        data::inventory::UPDSTKLOCWISE(m.from, target, m.product, m.batch, m.quantity, false, 0, 0, true);
    if (!r.ok()) {
      w.not_moved.push_back(r.message());
      continue;
    }
    bool line_ok = lines->APPEND();
    if (line_ok) {
      lines->FIELDPUT(Usual("STKSERIES"), Usual(series));
      lines->FIELDPUT(Usual("STKSEQNO"), Usual(number));
      lines->FIELDPUT(Usual("STKDATE"), Usual(today));
      lines->FIELDPUT(Usual("STKLOCCODE"), Usual(target));
      lines->FIELDPUT(Usual("STKFRLOCCD"), Usual(m.from));
      lines->FIELDPUT(Usual("STKPDCODE"), Usual(m.product));
      lines->FIELDPUT(Usual("STKBHNO"), Usual(m.batch));
      lines->FIELDPUT(Usual("STKBHMRP"), Usual(m.mrp));
      lines->FIELDPUT(Usual("STKBOXSIZE"), Usual(box));
      lines->FIELDPUT(Usual("STKTRNQTY"), Usual(m.quantity));
      lines->FIELDPUT(Usual("STKTRNQTY2"), Usual(0.0));
      lines->FIELDPUT(Usual("CONVFACTOR"), Usual(low));
      lines->FIELDPUT(Usual("STKREMARK"), Usual(remark));
      line_ok = lines->COMMITANDUNLOCK();
    }
    if (!line_ok) {
      // The document must account for every move: without its line the
      // stock goes back.
      data::inventory::UPDSTKLOCWISE(target, m.from, m.product, m.batch, m.quantity, true);
      w.not_moved.push_back("The transfer line of " + util::trim(m.product) + " " + util::trim(m.batch) +
                            " could not be written; its stock was not moved.");
      continue;
    }
    ++written;
  }
  if (written == 0) {
    // Nothing moved: the document is taken back rather than left empty.
    if (headers->RLOCK(header_row)) {
      headers->GOTO(header_row);
      headers->DELETE_();
      headers->COMMITANDUNLOCK();
    }
    return w;
  }
  w.number = number;
  return w;
}

// ---------------------------------------------------------------- parameters

TransferParameters TransferParameters::from_array(const Array& a) {
  auto at = [&](std::size_t i) { return i <= a.size() ? a[i] : Usual(); };
  TransferParameters p;
  p.product = rt::text_or_empty(at(1));
  p.batch = rt::text_or_empty(at(2));
  p.location = rt::text_or_empty(at(3));
  p.series = rt::text_or_empty(at(4));
  p.number = at(5).is_number() ? static_cast<long>(at(5).as_long()) : 1;
  p.date = at(6).is_date() ? at(6).as_date() : rt::Date();
  p.conversion = at(7).is_number() ? at(7).as_double() : 1;
  p.owner = at(8).is_object() ? at(8).as_object() : rt::Ref<rt::Object>();
  p.only_show = rt::is_true(at(9));
  p.transfer_now = !at(10).is_logic() || at(10).as_logic();
  return p;
}

// ---------------------------------------------------------------- the window

STOCKTRANSFERWIN::STOCKTRANSFERWIN() : TBDATADIALOG(true) {}
STOCKTRANSFERWIN::~STOCKTRANSFERWIN() = default;

rt::Ref<STOCKTRANSFERWIN> STOCKTRANSFERWIN::open(rt::Ref<gui::Window> owner, const TransferParameters& p) {
  auto w = rt::make_ref<STOCKTRANSFERWIN>();
  w->params_ = p;
  gui::Window::construct(*w, std::move(owner));
  return w;
}

ui::TBBROWSER* STOCKTRANSFERWIN::browser() const {
  return dynamic_cast<ui::TBBROWSER*>(ODCSTOCKTRANSFERBROWSER.get());
}

void STOCKTRANSFERWIN::INIT() {
  TBDATADIALOG::INIT();
  const gui::DialogUnits u = ui::build_template(*this, transfer_template());
  auto grid = rt::make_ref<ui::TBBROWSER>("STOCKTRANSFERBROWSER");
  const auto [origin, size] = u.place(kGrid, u.y(kHeight));
  grid->INIT(*this, origin, size);
  ODCSTOCKTRANSFERBROWSER = grid;
  OCCPBCHANGEONE = rt::Ref<gui::Control>(control(Symbol("PBCHANGEONE")));
  OCCPBOK = rt::Ref<gui::Control>(control(Symbol("PBOK")));
  OCCPBCANCEL = rt::Ref<gui::Control>(control(Symbol("PBCANCEL")));
  set_caption("Stock Location Transfer");
}

void STOCKTRANSFERWIN::POSTINIT() {
  const TransferParameters& p = params_;
  MPDCODE = p.product;
  MBHNO = p.batch;
  MLOCATION = p.location.substr(0, std::min<std::size_t>(2, p.location.size()));
  MSERIES = p.series;
  MSEQNO = p.number;
  MDATE = p.date;
  MCONVFACTOR = p.conversion;
  MOWNER = p.owner;
  LONLYSHOW = p.only_show;
  LAUTOTRANSFERUPDATE = p.transfer_now;
  OSTOCKLOCATION.open(shared("STK_PD"));
  OPRODUCT.open(data::create_table(Symbol("PRODUCT"), data::unopened()), shared("PD_CD"));
  if (OPRODUCT && OPRODUCT->SEEK(Usual(pad(util::trim(MPDCODE), 12)))) MPDNAME = ftext(*OPRODUCT, "PDNAME");
  OARRSERVER = rt::make_ref<ui::BARRAYSERVER>(row_structure());
  OARRSERVER->USE(Array());
  if (several_locations()) {
    listed_ = GETSTOCKARRAY(MPDCODE, MBHNO, MLOCATION);
    Array rows;
    for (const LocationStockRow& r : listed_) rows.add(server_row(r));
    OARRSERVER->USE(rows);
    const Usual none;
    auto column = [](const char* caption, const char* field, long width, long align, bool editable = false) {
      Array c{Usual(caption), Usual(Symbol(field)), whole(width), whole(align)};
      if (editable) {
        c.resize(9);
        c[9] = Usual(true);
      }
      return Usual(c);
    };
    const bool edit = !LONLYSHOW;
    Array columns{column("Location", "LCLOCNAME", 13, 1),
                  column("Batch", "LCBHNO", 13, 1),
                  column("CurQty", "CURQTY", 13, 2),
                  column(LONLYSHOW ? "" : "TranferQty", "TRNQTY", LONLYSHOW ? 0 : 13, 2, edit),
                  column("", "LCPDCODE", 0, 1),
                  column(LONLYSHOW ? "MRP" : "", "LCBHMRP", LONLYSHOW ? 13 : 0, 2),
                  column("", "LCLOCCODE", 0, 1),
                  column("", "LCBBOXSIZE", 0, 2)};
    if (ui::TBBROWSER* g = browser()) {
      g->USEWITHFS(OARRSERVER, {}, {}, {}, Usual(columns));
      // The columns of no width are the row's hidden values.
      for (std::size_t pos = g->COLUMNOPENCOUNT(); pos >= 1; --pos)
        if (ui::TBDATACOLUMN* c = g->GETOPENCOLUMN(pos); c && c->WIDTH() == 0) g->CLOSECOLUMN(pos);
      // A refused quantity is dropped without a message: the cell keeps
      // what it held and the editor closes as after an accepted one.
      g->cell_edit_end = [this, g](const Usual& value, bool accept) {
        if (accept) CELLEDIT(ui::kCellEditAccepted, 0, 4, value);
        g->close_cell_editor();
        g->refresh();
        return true;
      };
      g->refresh();
    }
    ui::MYWINDOWSIZE(this);
  }
  TBDATADIALOG::POSTINIT();
}

rt::Usual STOCKTRANSFERWIN::CELLEDIT(int mode, int, int column, const Usual& value) {
  const std::int64_t at = OARRSERVER && !OARRSERVER->EOF_() ? OARRSERVER->RECNO() : 0;
  const LocationStockRow* row =
      at >= 1 && at <= static_cast<std::int64_t>(listed_.size()) ? &listed_[static_cast<std::size_t>(at - 1)] : nullptr;
  if (mode == ui::kCellEditAsk || mode == ui::kCellEditAskMouse)
    return Usual(column == 4 && !LONLYSHOW && row && !row->other_principal);
  if (mode == ui::kCellEditAccepted) {
    if (column != 4 || !row || LONLYSHOW) return Usual(false);
    const double q = rt::number_or_zero(value);
    if (!transfer_quantity_allowed(*row, q)) return Usual(false);
    listed_[static_cast<std::size_t>(at - 1)].transfer = q;
    OARRSERVER->FIELDPUT(Usual("TRNQTY"), Usual(q));
    OARRSERVER->COMMIT();
    return Usual(true);
  }
  return Usual();
}

void STOCKTRANSFERWIN::SHOW() {
  rt::Ref<gui::Window> keep(this);
  if (!several_locations()) {
    DESTROY();
    return;
  }
  const std::string name = trimmed_caption(MPDCODE, MPDNAME);
  if (LONLYSHOW) {
    if (OCCPBCHANGEONE) OCCPBCHANGEONE->set_visible(false);
    if (OCCPBOK) OCCPBOK->set_visible(false);
    if (OCCPBCANCEL) OCCPBCANCEL->set_caption("E&xit");
    set_caption("Stock Location Detail of Product " + name);
    if (OCCPBCANCEL) set_focus(OCCPBCANCEL.get());
    set_geometry({0, 0}, size());
    TBDATADIALOG::SHOW(0);
  } else {
    if (OCCPBCHANGEONE) OCCPBCHANGEONE->set_visible(true);
    if (OCCPBOK) OCCPBOK->set_visible(true);
    if (OCCPBCANCEL) OCCPBCANCEL->set_caption("&Cancel");
    set_caption("Stock Location Transfer Detail of Product " + name);
    if (OCCPBCHANGEONE) set_focus(OCCPBCHANGEONE.get());
    TBDATADIALOG::SHOW(3);
  }
}

bool STOCKTRANSFERWIN::PBCHANGEONE() {
  ui::TBBROWSER* g = browser();
  if (!g || !g->enabled() || LONLYSHOW) return false;
  if (!rt::is_true(CELLEDIT(ui::kCellEditAsk, g->current_row(), 4))) return false;
  g->SETCURRENTCOLUMNWITHFOCUS(4);
  return g->begin_cell_edit(4);
}

void STOCKTRANSFERWIN::recompute_target_stock() {
  data::OpenAs how = shared("STK_LC");
  how.access = data::Access::ReadOnly;
  // A fresh look at the rows: another station may have moved stock too.
  data::OpenedTable<STKLOC> t(how);
  if (!t) return;
  const std::string code = util::trim(MPDCODE);
  if (automatic_batches()) {
    for (t->SEEK(Usual(MLOCATION + pad(code, 12)), Usual(true));
         !t->EOF_() && ftext(*t, "LCLOCCODE") == MLOCATION && util::trim(ftext(*t, "LCPDCODE")) == code; t->SKIP())
      MPDCURQTY += fnum(*t, "CURQTY");
    if (TRNQTY > MPDCURQTY) TRNQTY = MPDCURQTY;
  } else {
    MPDCURQTY = t->SEEK(Usual(MLOCATION + pad(code, 12) + batch_key(MBHNO))) ? fnum(*t, "CURQTY") : 0;
  }
}

bool STOCKTRANSFERWIN::PBOK() {
  rt::Ref<gui::Window> keep(this);
  failure_.clear();
  std::vector<TransferMove> moves;
  for (const LocationStockRow& r : listed_) {
    if (!(r.transfer > 0) || r.other_principal) continue;
    if (LAUTOTRANSFERUPDATE) {
      moves.push_back({r.product, true, r.location, r.batch, r.mrp, r.box_size, r.transfer});
    } else if (MOWNER && !(MOWNER->has_access(Symbol("AUTOLCBHARRAY")) && MOWNER->has_assign(Symbol("AUTOLCBHARRAY")))) {
      failure_ = "The entry form keeps no rows for a later transfer (AUTOLCBHARRAY); nothing was handed over.";
    } else if (MOWNER) {
      Usual kept = MOWNER->get(Symbol("AUTOLCBHARRAY"));
      Array list = kept.is_array() ? kept.as_array() : Array();
      list.add(Usual(Array{Usual(MSERIES), whole(MSEQNO), Usual(MDATE), Usual(r.location), Usual(r.product),
                           Usual(r.batch), Usual(r.transfer), Usual(r.mrp), Usual(r.box_size), Usual(MCONVFACTOR)}));
      if (!kept.is_array()) MOWNER->set(Symbol("AUTOLCBHARRAY"), Usual(list));
    }
  }
  if (!failure_.empty()) util::error_box(failure_);
  if (LAUTOTRANSFERUPDATE && !moves.empty()) {
    const TransferWritten w = GENAUTOTFR(moves, MLOCATION, "Generate From Transaction");
    for (const std::string& why : w.not_moved) failure_ += (failure_.empty() ? "" : "\r\n") + why;
    if (!failure_.empty()) util::error_box(failure_);
  }
  if (destroyed()) return true;
  recompute_target_stock();
  LCANCEL = false;
  DESTROY();
  return true;
}

bool STOCKTRANSFERWIN::PBCANCEL() {
  rt::Ref<gui::Window> keep(this);
  LCANCEL = true;
  if (!destroyed()) DESTROY();
  return true;
}

void STOCKTRANSFERWIN::DESTROY() {
  OPRODUCT.reset();
  OSTOCKLOCATION.reset();
  if (!destroyed()) TBDATADIALOG::DESTROY();
}

// ---------------------------------------------------------------- the offer

TransferOffer offer_stock_transfer(const std::string& product, const std::string& batch, const std::string& location,
                                   double wanted, rt::Object* window, gui::Window* shell) {
  TransferOffer o;
  TransferParameters p;
  p.product = product;
  p.batch = batch;
  p.location = location;
  p.series = "";
  p.number = 1;
  p.date = util::working_dates().CURRENTDATE;
  p.conversion = 1;
  p.owner = window ? rt::Ref<rt::Object>(window) : rt::Ref<rt::Object>();
  p.only_show = false;
  p.transfer_now = true;
  gui::Window* entry = dynamic_cast<gui::Window*>(window);
  rt::Ref<gui::Window> owner(entry ? entry : shell);
  rt::Ref<STOCKTRANSFERWIN> w = STOCKTRANSFERWIN::open(owner, p);
  w->TRNQTY = wanted;
  if (w->rows() && w->rows()->RECCOUNT() > 0 && !w->destroyed()) {
    w->SHOW();
    o.shown = true;
    o.quantity_now = w->MPDCURQTY;
    o.cancelled = w->LCANCEL;
  }
  w->DESTROY();
  return o;
}

// ---------------------------------------------------------------- by name

const rt::ClassInfo& STOCKTRANSFERWIN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> STOCKTRANSFERWIN& { return static_cast<STOCKTRANSFERWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("STOCKTRANSFERWIN", &ui::TBDATADIALOG::klass())
          .method("PBCHANGEONE", [self](rt::Object& o, Args) { return Usual(self(o).PBCHANGEONE()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("PBCANCEL", [self](rt::Object& o, Args) { return Usual(self(o).PBCANCEL()); })
          .method("CELLEDIT",
                  [self](rt::Object& o, Args a) {
                    auto n = [&](std::size_t i) { return static_cast<int>(rt::number_or_zero(rt::arg(a, i))); };
                    return self(o).CELLEDIT(n(0), n(1), n(2), rt::arg(a, 3));
                  })
          .ivar(
              "TRNQTY", [self](rt::Object& o) { return Usual(self(o).TRNQTY); },
              [self](rt::Object& o, const Usual& v) { self(o).TRNQTY = rt::number_or_zero(v); })
          .access("MPDCURQTY", [self](rt::Object& o) { return Usual(self(o).MPDCURQTY); })
          .access("LCANCEL", [self](rt::Object& o) { return Usual(self(o).LCANCEL); })
          .access("OARRSERVER",
                  [self](rt::Object& o) {
                    return self(o).OARRSERVER ? Usual(rt::Ref<rt::Object>(self(o).OARRSERVER)) : Usual();
                  })
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<STOCKTRANSFERWIN>()); });
  return c;
}

void register_stock_transfer_window() {
  static const bool once = [] {
    rt::register_class(STOCKTRANSFERWIN::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::inventory::batches
