#include "maintenance/masterupd/discontinue.h"

#include <span>

#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "inventory/grouplist.h"
#include "maintenance/reposting/frame.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/event.h"
#include "ui/controls/edits.h"
#include "ui/browse/table.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/sizing.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::masterupd {

using data::accounting::padded;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

data::OpenAs shared(const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  how.optional = true;
  how.quiet = true;
  return how;
}

std::string ftext(data::DBFSERVER& t, const char* f) { return rt::text_or_empty(t.FIELDGET(Usual(f))); }
Usual whole(long n) { return Usual(static_cast<std::int64_t>(n)); }

bool values_equal(const Usual& a, const Usual& b) {
  if (a.is_date() || b.is_date()) return rt::date_or_empty(a) == rt::date_or_empty(b);
  if (a.is_number() || b.is_number()) return rt::number_or_zero(a) == rt::number_or_zero(b);
  return util::trim(rt::text_or_empty(a)) == util::trim(rt::text_or_empty(b));
}

std::string value_text(const Usual& v) {
  if (v.is_date()) return v.as_date().empty() ? std::string("(empty)") : v.as_date().dtos();
  const std::string t = util::trim(rt::text_or_empty(v));
  return t.empty() ? std::string("(empty)") : t;
}

}  // namespace

std::unique_ptr<data::OpenedTable<data::DBFSERVER>> open_master(const char* table, const char* order) {
  return std::make_unique<data::OpenedTable<data::DBFSERVER>>(data::create_table(Symbol(table), data::unopened()),
                                                              shared(order));
}

bool ProductRow::changed() const { return !values_equal(listed, value); }

std::vector<ProductRow> products_of_groups(data::DBFSERVER& products, const Array& group_rows, const char* field) {
  std::vector<ProductRow> out;
  products.SETORDER(Usual("PD_GP"));
  for (std::size_t i = 1; i <= group_rows.size(); ++i) {
    if (!group_rows[i].is_array()) continue;
    const Array& g = group_rows[i].as_array();
    if (g.size() < 2 || !rt::is_true(g[2])) continue;
    const std::string code = util::trim(rt::text_or_empty(g[1]));
    products.SEEK(Usual(code), Usual(true));
    for (; !products.EOF_() && util::trim(ftext(products, "PDGPCODE")) == code; products.SKIP(1)) {
      ProductRow r;
      r.code = util::trim(ftext(products, "PDCODE"));
      r.name = util::trim(ftext(products, "PDNAME"));
      r.packing = util::trim(ftext(products, "PDPACKING"));
      r.listed = products.FIELDGET(Usual(field));
      r.value = r.listed;
      out.push_back(std::move(r));
    }
  }
  return out;
}

std::string WriteBack::summary() const {
  if (not_locked.empty() && failed.empty()) return {};
  std::string s = "These products were not updated:";
  for (const std::string& l : not_locked) s += "\n" + l;
  for (const std::string& l : failed) s += "\n" + l;
  return s;
}

WriteBack write_changed_products(data::DBFSERVER& products, const std::vector<ProductRow>& rows, const char* field,
                                 const std::string& run) {
  WriteBack out;
  reposting::RepairLog log(run);
  products.SETORDER(Usual("PD_CD"));
  for (const ProductRow& r : rows) {
    if (!r.changed()) continue;
    if (!products.SEEK(Usual(padded(r.code, 12)))) continue;
    reposting::DocumentLock lock;
    if (!lock.hold(products)) {
      out.not_locked.push_back(r.code + ": " + lock.refusal());
      log.skipped(r.code, lock.refusal());
      continue;
    }
    const bool ok = reposting::write_held(products, [&] { products.FIELDPUT(Usual(field), r.value); });
    if (ok) {
      ++out.written;
      log.changed(r.code, std::string(field) + " " + value_text(r.listed) + " -> " + value_text(r.value));
    } else {
      out.failed.push_back(r.code + ": the product table refused the change");
      log.refused(r.code, "the product table refused the change");
    }
  }
  log.close();
  return out;
}

// ---------------------------------------------------------------- the window

ProductListWindow::ProductListWindow() : TBDATADIALOG(false) {}
ProductListWindow::~ProductListWindow() = default;

ui::TBBROWSER* ProductListWindow::browser() const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol("PRODUCTLISTBROWSER")));
}

std::vector<gui::ControlTemplate> product_list_controls(std::vector<gui::ControlTemplate> own) {
  const gui::Font* bold = &ui::bold_label_font();
  std::vector<gui::ControlTemplate> v{
      {"TBPUSHBUTTON", "PBGROUPLIST", "Group List", {5, 4, 60, 14}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBSHOW", "Show Products", {69, 4, 64, 14}, 0, 0, -1, bold},
  };
  v.insert(v.end(), own.begin(), own.end());
  return v;
}

void ProductListWindow::build(const gui::DialogTemplate& layout, const gui::TopLeftRect& grid_place,
                              const gui::ControlMaker& special) {
  TBDATADIALOG::INIT();
  const gui::DialogUnits u = ui::build_template(*this, layout, special);
  auto grid = rt::make_ref<ui::TBBROWSER>("PRODUCTLISTBROWSER");
  const auto [origin, size] = u.place(grid_place, u.y(layout.height));
  grid->INIT(*this, origin, size);
  set_caption(std::string(layout.caption));
}

void ProductListWindow::POSTINIT() {
  GROUPTBL = open_master("GROUP", "GP_CD");
  PRODTBL = open_master("PRODUCT", "PD_GP");
  ui::MYWINDOWSIZE(this);
  TBDATADIALOG::POSTINIT();
}

void ProductListWindow::DESTROY() {
  Ref<gui::Window> keep(this);
  GROUPTBL.reset();
  PRODTBL.reset();
  TBDATADIALOG::DESTROY();
}

void ProductListWindow::KEYUP(int key, unsigned modifiers) {
  Ref<gui::Window> keep(this);
  TBDATADIALOG::KEYUP(key, modifiers);
  if (destroyed()) return;
  const bool plain = (modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) == 0;
  if (plain && (key == gui::vk::F2 || key == gui::vk::RETURN) && focused() == browser()) edit_current_cell();
}

bool ProductListWindow::PBGROUPLIST(bool show) {
  Ref<gui::Window> keep(this);
  MACARR = Array();
  MACRNGARR = Array();
  Array display, range;
  bool confirmed = false;
  try {
    data::OpenedTable<data::DBFSERVER> groups(data::create_table(Symbol("GROUP"), data::unopened()),
                                              shared("GP_CD"));
    if (!groups) return true;
    inventory::GroupPick pick;
    pick.kind = inventory::GroupKind::Product;
    pick.window = inventory::titled_window(show, "Group List");
    pick.window.origin = Usual(Array{whole(155), whole(8)});
    pick.window.owner = Ref<gui::Window>(this);
    confirmed = inventory::GETMGLIST(*groups, display, range, pick);
  } catch (const std::exception& e) {
    util::error_box(e.what());
    return true;
  }
  if (confirmed) {
    MACARR = display;
    MACRNGARR = range;
  }
  return true;
}

bool ProductListWindow::PBSHOW() {
  Ref<gui::Window> keep(this);
  rows_.clear();
  if (PRODTBL && *PRODTBL) {
    rows_ = products_of_groups(**PRODTBL, MACRNGARR, product_field());
  }
  Array data;
  for (ProductRow& r : rows_)
    data.add(Usual(Array{Usual(r.code), Usual(r.name), Usual(r.packing), shown_of(r.listed)}));
  OARRSERVER = rt::make_ref<ui::BARRAYSERVER>(grid_structure());
  OARRSERVER->USE(data);
  if (ui::TBBROWSER* g = browser()) {
    g->USEWITHFS(OARRSERVER, {}, {}, {}, Usual(grid_columns()));
    g->cell_edit_end = [this, g](const Usual& value, bool accept) {
      if (!accept) {
        g->close_cell_editor();
        return true;
      }
      const auto stored = stored_of(value);
      if (!stored) return false;
      const std::int64_t at = OARRSERVER && !OARRSERVER->EOF_() ? OARRSERVER->RECNO() : 0;
      if (at >= 1 && at <= static_cast<std::int64_t>(rows_.size())) {
        rows_[static_cast<std::size_t>(at - 1)].value = *stored;
        OARRSERVER->FIELDPUT(Usual(grid_field()), shown_of(*stored));
        OARRSERVER->COMMIT();
      }
      g->close_cell_editor();
      CELLEDIT(ui::kCellEditAccepted, g->current_row(), 4);
      g->refresh();
      return true;
    };
    g->refresh();
  }
  after_show();
  return true;
}

Usual ProductListWindow::CELLEDIT(int mode, int, int column) {
  if (mode == ui::kCellEditAsk || mode == ui::kCellEditAskMouse) return Usual(column == 4);
  if (mode == ui::kCellEditAccepted && column == 4) {
    if (ui::TBBROWSER* g = browser()) g->SETCURRENTROWWITHFOCUS(g->current_row());
    return Usual(true);
  }
  return Usual();
}

bool ProductListWindow::edit_current_cell() {
  ui::TBBROWSER* g = browser();
  if (!g || !OARRSERVER || rows_.empty()) return false;
  if (!rt::is_true(CELLEDIT(ui::kCellEditAsk, g->current_row(), 4))) return false;
  return g->begin_cell_edit(4);
}

void ProductListWindow::set_all(const Usual& stored) {
  for (ProductRow& r : rows_) r.value = stored;
  if (!OARRSERVER) return;
  for (OARRSERVER->GOTOP(); !OARRSERVER->EOF_(); OARRSERVER->SKIP(1)) {
    OARRSERVER->FIELDPUT(Usual(grid_field()), shown_of(stored));
    OARRSERVER->COMMIT();
  }
  OARRSERVER->GOTOP();
  if (ui::TBBROWSER* g = browser()) g->refresh();
}

bool ProductListWindow::PBEXIT() {
  DESTROY();
  return true;
}

bool ProductListWindow::PBOK() {
  Ref<gui::Window> keep(this);
  if (!OARRSERVER) return false;
  if (!PRODTBL || !*PRODTBL) return false;
  last_ = write_changed_products(**PRODTBL, rows_, product_field(), run_name());
  (*PRODTBL)->SETORDER(Usual("PD_GP"));
  if (const std::string s = last_.summary(); !s.empty()) {
    // The products written now count as listed: another try writes only
    // those left over.
    for (ProductRow& r : rows_) {
      bool left = false;
      for (const std::string& l : last_.not_locked) left = left || l.rfind(r.code + ":", 0) == 0;
      for (const std::string& l : last_.failed) left = left || l.rfind(r.code + ":", 0) == 0;
      if (!left) r.listed = r.value;
    }
    util::warning_box(caption(), s);
    return false;
  }
  DESTROY();
  return true;
}

// ---------------------------------------------------------------- DISCONTINUEWIN

namespace {

const gui::DialogTemplate& discontinue_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    const gui::Font* bold = &ui::bold_label_font();
    return product_list_controls({
        {"TBFIXEDTEXT", "SC_SIDATE", "Discontinue Date", {5, 236, 62, 10}, 0, 0, -1, bold},
        {"TBDATESLE", "MDISCDATE", "", {69, 234, 56, 12}, 0, 0, -1, nullptr},
        {"TBPUSHBUTTON", "PBUPDATE", "Update Same Date To All", {130, 233, 92, 14}, 0, 0, -1, bold},
        {"TBPUSHBUTTON", "PBOK", "&Update Date", {226, 233, 62, 14}, 0, 0, -1, bold},
        {"TBPUSHBUTTON", "PBEXIT", "E&xit", {292, 233, 58, 14}, 0, 0, -1, bold},
    });
  }();
  static const gui::DialogTemplate t{"DisContinueWin", 356, 254, ui::dialog_font(), "Update Discountinue Date",
                                     controls};
  return t;
}

constexpr gui::TopLeftRect kProductGrid{5, 22, 345, 204};

}  // namespace

DISCONTINUEWIN::DISCONTINUEWIN() = default;

void DISCONTINUEWIN::INIT() {
  build(discontinue_template(), kProductGrid, [](const gui::ControlTemplate& t) {
    Ref<gui::Control> c;
    if (t.klass == "TBDATESLE") {
      auto e = rt::make_ref<ui::TBDATESLE>(t.name);
      e->FIELDSPEC(rt::make_ref<data::DATEFS>());
      c = e;
    }
    return c;
  });
}

Array DISCONTINUEWIN::grid_structure() const {
  auto f = [](const char* n, const char* t, long w) { return Usual(Array{Usual(n), Usual(t), whole(w), whole(0)}); };
  return Array{f("PDCODE", "C", 12), f("PDNAME", "C", 40), f("PDPACKING", "C", 10), f("PDDISDT", "D", 10)};
}

Array DISCONTINUEWIN::grid_columns() const {
  auto c = [](const char* caption, const char* field, long width, long align) {
    return Usual(Array{Usual(caption), Usual(Symbol(field)), whole(width), whole(align)});
  };
  return Array{c("Code", "PDCODE", 13, 1), c("Product Name", "PDNAME", 40, 1), c("Packing", "PDPACKING", 13, 2),
               c("Discontinue Date", "PDDISDT", 15, 0)};
}

Usual DISCONTINUEWIN::shown_of(const Usual& stored) { return Usual(rt::date_or_empty(stored)); }

bool DISCONTINUEWIN::PBUPDATE() {
  Ref<gui::Window> keep(this);
  if (!OARRSERVER) return false;
  auto* edit = dynamic_cast<ui::TEXTCONTROL*>(control(Symbol("MDISCDATE")));
  rt::Date d = edit ? rt::date_or_empty(edit->VALUE()) : rt::Date();
  if (d.empty()) {
    if (!util::yes_no_box("Continue", "Would you like to empty Discontinue date?")) return true;
    if (edit) edit->VALUE(Usual(rt::Date()));
  }
  set_all(Usual(d));
  return true;
}

const rt::ClassInfo& DISCONTINUEWIN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> DISCONTINUEWIN& { return static_cast<DISCONTINUEWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("DISCONTINUEWIN", &ui::TBDATADIALOG::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DISCONTINUEWIN>()); })
          .method("PBGROUPLIST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBGROUPLIST(!rt::arg(a, 0).is_logic() || rt::arg(a, 0).as_logic()));
                  })
          .method("PBSHOW", [self](rt::Object& o, Args) { return Usual(self(o).PBSHOW()); })
          .method("PBUPDATE", [self](rt::Object& o, Args) { return Usual(self(o).PBUPDATE()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); });
  return c;
}

void register_discontinue_window() { rt::register_class(DISCONTINUEWIN::klass()); }

}  // namespace quim::maintenance::masterupd
