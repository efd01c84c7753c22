#include "transfer/orx/viewer.h"

#include <cstdio>

#include "platform/gui/dialog_template.h"
#include "platform/os/files.h"
#include "platform/runtime/codeblock.h"
#include "transfer/orx/naming.h"
#include "transfer/orx/tables.h"
#include "transfer/orx/transferfile.h"
#include "transfer/session.h"
#include "transfer/sourcetable.h"
#include "ui/controls/edits.h"
#include "ui/controls/smallcontrols.h"
#include "ui/dialogs/msgbox.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::transfer {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::DialogTemplate& viewer_template() {
  static const gui::Colour blue{0, 0, 160};
  (void)blue;
  static const gui::ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MSTKCODE", "", {66, 5, 60, 12}, gui::tpl::Disabled},
      {"TBFIXEDTEXT", "SC_STKCODE", "Stockist Code", {4, 6, 59, 12}, 0, 0, -1, &ui::bold_dialog_font()},
      {"TBFIXEDTEXT", "SC_TRANDATE", "Enter Month/Year for Data Transfer", {156, 6, 144, 12}, 0, 0, -1,
       &ui::bold_dialog_font()},
      {"TBEXPIRYSLE", "MTRANDATE", "", {310, 5, 48, 12}},
      {"TBPUSHBUTTON", "PBSHOW", "&Show", {382, 6, 47, 12}, 0, 0, -1, &ui::bold_dialog_font()},
      {"TBBROWSER", "MSERVERBROWSER", "", {2, 20, 483, 162}},
      {"TBPUSHBUTTON", "DESTROY", "E&xit", {435, 6, 47, 12}, 0, 0, -1, &ui::bold_dialog_font()},
  };
  static const gui::DialogTemplate t{"ViewFileWindow", 487, 185, ui::dialog_font(), "", controls};
  return t;
}

// Height in pixels of the row total under the grid.
constexpr int kFooterHeight = 20;

struct Column {
  const char* caption;
  const char* field;  // a field (or access) of the table
  long width;
};

Usual columns(std::initializer_list<Column> cols) {
  Array a;
  for (const Column& c : cols) a.add(Usual(Array{Usual(c.caption), Usual(Symbol(c.field)), Usual(c.width)}));
  return Usual(a);
}

template <class T>
rt::Ref<data::DBFSERVER> open_read_only(const std::string& path) {
  data::InitArgs a;
  a.file = Usual(path);
  a.shared = Usual(true);
  a.read_only = Usual(true);
  rt::Ref<T> t = data::open_table<T>(a);
  return rt::Ref<data::DBFSERVER>(t.get());
}

std::string in_folder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

void VIEWFILEWINDOW::INIT() {
  ui::build_template(*this, viewer_template(), [](const gui::ControlTemplate& t) -> rt::Ref<gui::Control> {
    if (t.klass == "TBEXPIRYSLE") return rt::make_ref<ui::TBEXPIRYSLE>(t.name);
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    return {};
  });
  for (const char* label : {"SC_STKCODE", "SC_TRANDATE"})
    if (gui::Control* c = control(Symbol(label))) c->set_text_colour(gui::Colour{0, 0, 160});
  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(control(Symbol("MSERVERBROWSER")))) {
    grid->INIT(*this);
    grid->set_caption_height(25);
    // The row total takes the grid's last 20 pixels.
    const gui::Point at = grid->origin();
    const gui::Dimension size = grid->size();
    grid->set_geometry({at.x, at.y + kFooterHeight}, {size.width, size.height - kFooterHeight});
    auto footer = rt::make_ref<gui::Control>(gui::ControlKind::FixedText, "MFOOTER", "");
    footer->set_geometry({at.x, at.y}, {size.width, kFooterHeight});
    footer->set_font(ui::bold_dialog_font());
    add_control(footer);
  }
  if (gui::Control* e = control(Symbol("MSTKCODE"))) e->set_enabled(false);
}

void VIEWFILEWINDOW::POSTINIT() {
  // The first menu of the data source, while the viewer is active.
  if (rt::Ref<rt::Object> m = util::GETMAINMENU())
    if (auto menu = rt::ref_cast<gui::Menu>(m)) set_menu(menu);
  ui::TBDATAWINDOW::POSTINIT();
  SHOWINCENTER();
}

void VIEWFILEWINDOW::SHOW(std::string_view letter, std::string_view caption, std::string_view folder,
                          std::string_view stockist_code, std::string_view package) {
  CFILEFLAG = std::string(letter);
  set_caption(caption);
  CFILEPATH = std::string(folder);
  MPACKAGE = std::string(package);
  if (gui::Control* e = control(Symbol("MSTKCODE"))) e->set_value(Usual(std::string(stockist_code)));
  show_month(control(Symbol("MTRANDATE")), working_date() - 28);
  ui::TBDATAWINDOW::SHOW();
}

bool VIEWFILEWINDOW::PBSHOW() {
  rt::Ref<VIEWFILEWINDOW> keep(this);
  gui::Control* button = control(Symbol("PBSHOW"));
  gui::Control* month = control(Symbol("MTRANDATE"));
  auto* grid = dynamic_cast<ui::TBBROWSER*>(control(Symbol("MSERVERBROWSER")));
  gui::Control* footer = control(Symbol("MFOOTER"));
  if (!button || !month || !grid) return false;
  if (button->caption() == "&Change") {
    grid->USEWITHFS({});
    close_tables();
    if (footer) footer->set_caption("");
    month->set_enabled(true);
    button->set_caption("&Show");
    set_focus(month);
    return true;
  }
  month_ = checked_month(*this, month, "Enter Transaction Month/Year");
  if (month_.empty()) return false;
  show_month(month, month_);
  const std::string code = util::trim(control(Symbol("MSTKCODE")) ? control(Symbol("MSTKCODE"))->value().to_text() : "");
  // The name the export of this letter wrote (naming.h): the purchase
  // files fill the code with blanks, the others with zeros.
  const char l0 = CFILEFLAG.empty() ? 'S' : CFILEFLAG[0];
  const FileKind kind = l0 == 'T' ? FileKind::PurchaseTransactions
                        : l0 == 'D' ? FileKind::PurchaseProducts
                                    : FileKind::SalesTransactions;
  CFILENAME = file_name(kind, code, month_.month(), month_.year()).substr(1);
  bool ok = false;
  const std::string& l = CFILEFLAG;
  if (l == "S") ok = FILLSALESTRAN();
  else if (l == "P") ok = FILLSALESPROD();
  else if (l == "C") ok = FILLSALESCUST();
  else if (l == "T") ok = FILLPURCHTRAN();
  else if (l == "D") ok = FILLPURCHMAST();
  else if (l == "M") ok = MPACKAGE == kZorinPackage ? FILLMRPPTRZORIN() : FILLMRPPTR();
  else return true;
  if (!ok) return true;
  // The rows the filter lets through, counted once.
  rows_ = 0;
  for (table_->GOTOP(); !table_->EOF_(); table_->SKIP()) ++rows_;
  grid->refresh();
  grid->go_bottom();
  char total[32];
  std::snprintf(total, sizeof total, "Total ->%5ld", rows_);
  if (footer) footer->set_caption(total);
  month->set_enabled(false);
  button->set_caption("&Change");
  set_focus(grid);
  return true;
}

bool VIEWFILEWINDOW::fill(char letter, const std::string& filter) {
  const bool vendra_folder =
      MPACKAGE != kVxPackage && MPACKAGE != kZorinPackage && (letter == 'S' || letter == 'P' || letter == 'C');
  const std::string name = std::string(1, letter) + CFILENAME;
  const std::string folder = vendra_folder ? os::native_path(util::trim(CFILEPATH)) : transfer_folder();
  const std::optional<std::string> path = util::find_file(in_folder(folder, name));
  if (!path) {
    util::error_box(vendra_folder ? in_folder(util::trim(CFILEPATH), name) + " Does not exist"
                                  : "File " + name + " Does not exist");
    return false;
  }
  const FileKind kind = static_cast<FileKind>(letter);
  // A file that does not read as its table (cut short, overwritten, of
  // another layout) is named with what is wrong, before anything opens it.
  if (const std::string problem = transfer_file_problem(kind, *path); !problem.empty()) {
    util::error_box("File " + name + " is damaged and can not be shown: " + problem);
    return false;
  }
  rt::Ref<data::DBFSERVER> t;
  const std::string failure = failure_of([&] {
    switch (letter) {
      case 'S': t = open_read_only<ORXSST>(*path); break;
      case 'P': t = open_read_only<ORXSPD>(*path); break;
      case 'C': t = open_read_only<ORXSCU>(*path); break;
      case 'T': t = open_read_only<ORXPST>(*path); break;
      case 'D': t = open_read_only<ORXPPD>(*path); break;
      case 'M': t = open_read_only<ORXPRICE>(*path); break;
      case 'R': t = open_read_only<ORXRMRP>(*path); break;
      default: break;
    }
  });
  if (!failure.empty()) {
    // Its index, for one: the file itself read above.
    if (t && t->USED()) t->CLOSE();
    util::error_box("File " + name + " is damaged and can not be shown: " + failure);
    return false;
  }
  if (!t || !t->USED()) {
    util::error_box("File " + name + " can not be opened");
    return false;
  }
  if (!filter.empty()) t->SETFILTER(Usual(filter));
  close_tables();
  table_ = t;
  return true;
}

void VIEWFILEWINDOW::close_tables() {
  if (table_) table_->CLOSE();
  if (master_) master_->CLOSE();
  table_ = nullptr;
  master_ = nullptr;
  rows_ = 0;
}

namespace {
ui::TBBROWSER* grid_of(gui::Window& w) { return dynamic_cast<ui::TBBROWSER*>(w.control(Symbol("MSERVERBROWSER"))); }
}  // namespace

bool VIEWFILEWINDOW::FILLSALESTRAN() {
  if (!fill('S', "STK_CODE <>'9999'")) return false;
  grid_of(*this)->USEWITHFS(rt::Ref<util::TableServer>(table_.get()), {}, {}, {},
                            columns({{"Customer Code", "CUST_CODE", 12}, {"Product Code", "PROD_CODE", 12},
                                     {"Inv.Date", "TRAN_DATE", 11}, {"Inv.No.", "INV_NUM", 10},
                                     {"Batch No.", "BATCH_NUM", 11}, {"Exp.Date", "EXP_DATE", 11},
                                     {"Sale Qty.", "QTY", 12}, {"Free Goods", "FREE_UNITS", 12},
                                     {"Disc.", "DISCOUNTS", 4}, {"Sale Price", "SALE_PRICE", 10},
                                     {"Tax", "SALE_TAX", 10}}));
  return true;
}

bool VIEWFILEWINDOW::FILLSALESPROD() {
  if (!fill('P', "STK_CODE <>'9999'")) return false;
  grid_of(*this)->USEWITHFS(rt::Ref<util::TableServer>(table_.get()), {}, {}, {},
                            columns({{"Comp. Code", "COMP_CODE", 13}, {"Company Name", "COMP_NAME", 34},
                                     {"Prod. Code", "PROD_CODE", 13}, {"Prod. Name", "PROD_NAME", 42},
                                     {"Packing", "PACK_NAME", 15}}));
  return true;
}

bool VIEWFILEWINDOW::FILLSALESCUST() {
  if (!fill('C', "STK_CODE <>'9999'")) return false;
  grid_of(*this)->USEWITHFS(rt::Ref<util::TableServer>(table_.get()), {}, {}, {},
                            columns({{"Customer Code", "CUST_CODE", 12}, {"Customer Name", "CUST_NAME", 31},
                                     {"Address", "CUST_ADD", 21}, {"Address", "CUST_ADD1", 21},
                                     {"Address", "CUST_ADD2", 21}, {"City", "CITY", 20}, {"State", "STATE", 20},
                                     {"Zip", "ZIP", 12}, {"Telephone", "TEL", 15}}));
  return true;
}

bool VIEWFILEWINDOW::FILLPURCHTRAN() {
  // Both files of the month, or neither is shown.
  const std::string folder = transfer_folder();
  const bool have_t = util::find_file(in_folder(folder, "T" + CFILENAME)).has_value();
  const bool have_d = util::find_file(in_folder(folder, "D" + CFILENAME)).has_value();
  if (!have_t || !have_d) {
    util::error_box("File " + std::string(have_t ? "D" : "T") + CFILENAME + " Does not exist");
    return false;
  }
  if (!fill('D', "")) return false;
  rt::Ref<data::DBFSERVER> master = table_;
  table_ = nullptr;
  if (!fill('T', "STKCODE <>'9999      '")) {
    master->CLOSE();
    return false;
  }
  master_ = master;
  master_->SETORDER(Usual(1L));
  rt::Ref<data::DBFSERVER> trans = table_;
  // The product's description from the master row of its code; blank
  // when the master has none. The block holds the tables, not the window.
  data::DBFSERVER* t = trans.get();
  rt::Ref<data::DBFSERVER> d = master_;
  auto desc = rt::make_block([t, d](std::span<const Usual>) -> Usual {
    if (!d->USED() || !t->USED()) return Usual(std::string(40, ' '));
    const Usual code = t->FIELDGET(Usual(Symbol("PRODCD")));
    if (!d->SEEK(code)) return Usual(std::string(40, ' '));
    return d->get(Symbol("PRODDESC"));
  });
  Array cols;
  auto col = [&cols](const char* caption, Usual source, long width) {
    cols.add(Usual(Array{Usual(caption), std::move(source), Usual(width)}));
  };
  col("Bill No.", Usual(Symbol("BILLNO")), 21);
  col("Date", Usual(Symbol("TRANDATE")), 11);
  col("Prod Desc.", Usual(desc), 40);
  col("Batch No.", Usual(Symbol("BATCHNO")), 12);
  col("Qty.", Usual(Symbol("UNITS")), 8);
  col("Rate", Usual(Symbol("PRICE")), 10);
  col("Remarks", Usual(Symbol("REMARKS")), 15);
  grid_of(*this)->USEWITHFS(rt::Ref<util::TableServer>(trans.get()), {}, {}, {}, Usual(cols));
  return true;
}

bool VIEWFILEWINDOW::FILLPURCHMAST() {
  if (!fill('D', "STKCODE <>'9999      '")) return false;
  grid_of(*this)->USEWITHFS(
      rt::Ref<util::TableServer>(table_.get()), {}, {}, {},
      columns({{"Product Desc.", "PRODDESC", 52}, {"Source", "SOURCECD", 45}, {"Remarks", "REMARKS", 20}}));
  return true;
}

bool VIEWFILEWINDOW::FILLMRPPTR() {
  if (!fill('M', "STK_CODE <>'9999'")) return false;
  grid_of(*this)->USEWITHFS(rt::Ref<util::TableServer>(table_.get()), {}, {}, {},
                            columns({{"Invoice No.", "INV_NO", 21}, {"Date", "INV_DATE", 11},
                                     {"Product", "PROD_NAME", 20}, {"Company", "COMP_NAME", 20},
                                     {"Batch No.", "BATCHNUM", 12}, {"Expiry", "EXPDATE", 10}, {"PTS", "PTS", 10},
                                     {"PTR", "PTRS", 10}, {"MRP", "MRP", 10}, {"MRP Incl VAT", "MRP_INCVAT", 10},
                                     {"PTR Incl VAT", "PTR_INCVAT", 10}, {"VAT", "VAT_VALUE", 10}}));
  return true;
}

bool VIEWFILEWINDOW::FILLMRPPTRZORIN() {
  if (!fill('R', "RET_CODE <>'9999'")) return false;
  grid_of(*this)->USEWITHFS(rt::Ref<util::TableServer>(table_.get()), {}, {}, {},
                            columns({{"Product", "PROD_NAME", 20}, {"Company", "COMP_NAME", 20},
                                     {"Batch No.", "BATCH_NUM", 12}, {"Expiry", "EXP_DATE", 10},
                                     {"Qty", "PUR_QTY", 10}, {"F.Qty", "FREE_QTY", 10}, {"PTR", "PTR", 10},
                                     {"MRP", "MRP", 10}, {"MRP Incl VAT", "MRP_INCVAT", 10},
                                     {"PTR Incl VAT", "PTR_INCVAT", 10}, {"VAT", "VAT_VALUE", 10}}));
  return true;
}

void VIEWFILEWINDOW::on_button_click(gui::Control& c) {
  rt::Ref<VIEWFILEWINDOW> keep(this);
  if (c.name() == Symbol("PBSHOW")) {
    PBSHOW();
    return;
  }
  if (c.name() == Symbol("DESTROY")) {
    DESTROY();
    return;
  }
  ui::TBDATAWINDOW::on_button_click(c);
}

bool VIEWFILEWINDOW::on_menu_command(const gui::Event& e) {
  if (ui::TBDATAWINDOW::on_menu_command(e)) return true;
  rt::Ref<gui::Window> shell = owner();
  if (!shell || e.command.empty() || !shell->has_method(e.command)) return false;
  shell->send(e.command);
  return true;
}

void VIEWFILEWINDOW::DESTROY() {
  rt::Ref<VIEWFILEWINDOW> keep(this);
  if (auto* grid = grid_of(*this)) grid->USEWITHFS({});
  close_tables();
  ui::TBDATAWINDOW::DESTROY();
}

const rt::ClassInfo& VIEWFILEWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> VIEWFILEWINDOW& { return static_cast<VIEWFILEWINDOW&>(o); };
  auto text = [](Args a, std::size_t i) { return a.size() > i && a[i].is_string() ? a[i].str() : std::string(); };
  static const rt::ClassInfo c =
      rt::ClassInfo("VIEWFILEWINDOW", &ui::TBDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<VIEWFILEWINDOW>()); })
          .method("SHOW",
                  [self, text](rt::Object& o, Args a) {
                    if (a.size() < 2) {
                      self(o).ui::TBDATAWINDOW::SHOW();
                    } else {
                      self(o).SHOW(text(a, 0), text(a, 1), text(a, 2), text(a, 3), text(a, 4));
                    }
                    return Usual();
                  })
          .method("PBSHOW", [self](rt::Object& o, Args) { return Usual(self(o).PBSHOW()); });
  return c;
}

void register_viewer() { rt::register_class(VIEWFILEWINDOW::klass()); }

}  // namespace quim::transfer
