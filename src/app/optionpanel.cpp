#include "app/optionpanel.h"

#include "app/curcompany.h"
#include "app/mainwindow.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/event.h"
#include "platform/gui/text_fit.h"
#include "settings/constants.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/mainmenu.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::app {

using rt::Symbol;
using rt::Usual;

namespace {

rt::Ref<MAINOPTIONWINDOW>& panel_slot() {
  static rt::Ref<MAINOPTIONWINDOW> p;
  return p;
}

// A picture button and the text under it.
struct PictureButton {
  const char* command;
  const char* tooltip;
  const char* help;
  const char* picture;
  const char* text;
  const char* text_name;
};
const PictureButton kPictures[] = {
    {"SYSCONSTINVBROWSER", "Enter Sales Invoice", "Sales Invoice", "BMPSALESINVOICE", "Enter Sales Invoice", "TXTSIHDRBROWSER"},
    {"PKHDRBROWSER", "Sales Challan", "Sales Challan", "BMPPURCHASEINVOICE", "Sales Challan", "TXTPACKINGSLIPBROWSER"},
    {"CRDRNOTEBROWSER", "Cr/Dr. Note", "Credit/Debit Note", "BMPJOURNALVOUCHER", "Cr/Dr. Note", "TXTCRDRNOTEBROWSER"},
    {"REPLNOTEBROWSER", "Replacement Note", "Replace Note", "BMPVAT", "Replacement Note", "FIXEDTEXT4"},
    {"PURCHASEBROWSER", "Purchase Invoice", "Purchase Invoice", "BMPDAILYSALES", "Purchase Invoice", "FIXEDTEXT8"},
    {"CHLNHDRBROWSER", "Purchase Challan", "Purchase Challan", "BMPORDERSUPPLIER", "Purchase Challan", "FIXEDTEXT7"},
    {"RETURNTOSUPBROWSER", "Return To Supplier", "Return To Supplier", "BMPITEMS", "Return To Supplier", "FIXEDTEXT6"},
    {"ORDERFORMBROWSER", "Order To Supplier", "Order To Supplier", "BMPPROFIT", "Order To Supplier", "FIXEDTEXT5"},
    {"CMLIST", "CheckList", "CheckList", "BMPDAILYSALESNSTK", "Check List", "FIXEDTEXT12"},
    {"DLYREP", "Daily Report", "Daily Report", "BMPSUPPLIER", "Daily Report", "FIXEDTEXT11"},
    {"SALESTKST", "Sales and Stock Statement", "Sales and Stock Statement", "BMPDAILYSALESNSTK",
     "Sales and Stock Statement", "TXTEXPITEMS"},
    {"VATFORMS", "VatForms", "VatForms", "BMPTAX", "Vat Forms", "FIXEDTEXT9"},
    {"RCHDRBROWSER", "Enter Receipts", "Receipt Entry", "BMPEXPENCES", "Enter Receipts", "FIXEDTEXT16"},
    {"VOUCHERBROWSERWD", "Enter Payments", "Voucher Entry", "BMPPAYMENTS", "Enter Payments", "FIXEDTEXT15"},
    {"VOUCHERBROWSERJV", "Journal Vouchers", "Voucher Entry", "BMPPRODUCT", "Journal Vouchers", "FIXEDTEXT14"},
    {"ACSTGRID", "Account Statement", "Account Statement", "BMPACCOUNTSTMT", "Account Statement", "FIXEDTEXT13"},
    {"PRODUCTQUERYWINDOW", "Product Query", "Product Query", "BMPPRODQRY", "Product Query", "FIXEDTEXT18"},
    {"CUSTOMERQUERYWINDOW", "Customer Query", "Customer Query", "BMPSUPPQRY", "Customer Query", "TXTCUSTOMERQUERY"},
    {"SUPPLIERQUERYWINDOW", "Supplier Query", "Supplier Query", "BMPSUPPQRY", "Supplier Query", "FIXEDTEXT19"},
    {"INQUIRETRANWINDOW", "Transaction Query", "Inquire Transaction", "BMPTRANQRY", "Transaction Query", "FIXEDTEXT17"},
};

struct TextButton {
  const char* command;
  const char* caption;
  const char* tooltip;
  const char* help;
  gui::TopLeftRect rect;
};
const TextButton kTexts[] = {
    {"CHANGECOMPANY", "Company Info", "Change Company Information", "Change Company", {62, 3, 364, 14}},
    {"DISPSCHEDULER", "Scheduler", "Task Scheduler", "Scheduler", {436, 33, 40, 19}},
    {"DISPCALCULATOR", "Calculator", "ALT+F1 -> Calculator", "Calculator", {435, 59, 40, 18}},
    {"DISPNOTEPAD", "Filer", "Filer for editing text files", "Filer", {436, 84, 40, 19}},
    {"STRUCTUREVERIFY", "Check Data", "Check Databases", "Structure Verify", {435, 109, 40, 19}},
    {"DAILYBACKUP", "Data Backup", "Data Backup", "Daily Backup", {435, 134, 40, 18}},
    {"RESTOREDATA", "Restore Data", "Restore Data", "Restore Backup", {435, 158, 40, 19}},
    {"HELPINDEX", "Help", "Help", "HelpOnHelp", {434, 183, 40, 18}},
    {"PBEXIT", "Exit", "Exit", "exit", {434, 208, 40, 18}},
};

constexpr int kColumns[] = {87, 181, 275, 370};
constexpr int kRows[] = {25, 70, 115, 157, 202};
// The text under a picture button: centred on it, a line high, 22 units
// below the button's top.
constexpr int kTextWidth = 90, kTextDrop = 23, kTextHeight = 10;

const gui::DialogTemplate& panel_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    std::vector<gui::ControlTemplate> v;
    for (std::size_t i = 0; i < std::size(kPictures); ++i) {
      const PictureButton& p = kPictures[i];
      const int x = kColumns[i % 4], y = kRows[i / 4];
      gui::ControlTemplate b;
      b.klass = "TBPUSHBUTTON";
      b.name = p.command;
      b.rect = {x, y, 27, 22};
      b.description = p.tooltip;
      v.push_back(b);
      gui::ControlTemplate t;
      t.klass = "TBFIXEDTEXT";
      t.name = p.text_name;
      t.caption = p.text;
      t.rect = {x + 27 / 2 - kTextWidth / 2, y + kTextDrop, kTextWidth, kTextHeight};
      v.push_back(t);
    }
    for (const TextButton& tb : kTexts) {
      gui::ControlTemplate b;
      b.klass = "TBPUSHBUTTON";
      b.name = tb.command;
      b.caption = tb.caption;
      b.rect = tb.rect;
      b.description = tb.tooltip;
      v.push_back(b);
    }
    return v;
  }();
  static const gui::DialogTemplate t{"MainOptionWindow", 478, 255, ui::dialog_font(), "MENU", controls};
  return t;
}

MAINWINDOW* shell_of(gui::Window& w) { return dynamic_cast<MAINWINDOW*>(w.owner().get()); }

}  // namespace

rt::Ref<MAINOPTIONWINDOW> main_option_panel() { return panel_slot(); }

bool option_panel_wanted() {
  const bool cnf = settings::has_vxconst() && settings::vxconst().CNFFLAG;
  const bool hide = settings::has_sysconst() && settings::sysconst().HIDEMENUWINDOW;
  return !cnf && !hide;
}

rt::Ref<MAINOPTIONWINDOW> MAINOPTIONWINDOW::open(rt::Ref<gui::Window> shell) {
  auto panel = rt::make_ref<MAINOPTIONWINDOW>();
  gui::Window::construct(*panel, std::move(shell));
  if (!panel->destroyed()) panel->SHOW();
  return panel;
}

void MAINOPTIONWINDOW::INIT() {
  ui::build_template(*this, panel_template());
  // The column of text buttons is as wide as its captions need in the face
  // that draws them.
  gui::widen_to_texts(*this);
  set_caption("MENU");
  for (const PictureButton& p : kPictures) {
    if (gui::Control* c = control(Symbol(p.command))) c->set_tooltip(p.tooltip);
    if (gui::Control* t = control(Symbol(p.text_name))) t->set_alignment(gui::TextAlignment::Centre);
  }
  for (const TextButton& tb : kTexts)
    if (gui::Control* c = control(Symbol(tb.command))) c->set_tooltip(tb.tooltip);
}

void MAINOPTIONWINDOW::POSTINIT() {
  ui::TBDATAWINDOW::POSTINIT();
  panel_slot() = rt::Ref<MAINOPTIONWINDOW>(this);
  if (rt::Ref<gui::Window> shell = owner()) {
    rt::Ref<rt::Object> menu = util::GETMAINMENU();
    if (auto m = rt::ref_cast<gui::Menu>(menu)) {
      ui::apply_user_menu_rights(*m);
      shell->set_menu(m);
    }
  }
  // An ampersand in the name shows as itself, not as a shortcut mark.
  std::string name = has_current_company() ? util::trim(current_company().NAME) : std::string("Company Info");
  std::string shown;
  for (char ch : name) shown += ch == '&' ? std::string("&&") : std::string(1, ch);
  if (gui::Control* banner = control(Symbol("CHANGECOMPANY"))) banner->set_caption(shown);
  ADDIMAGES();
}

bool MAINOPTIONWINDOW::ADDIMAGES() {
  pictures_.clear();
  for (const PictureButton& p : kPictures) {
    rt::Ref<ui::BITMAP> picture = ui::make_bitmap(Symbol(p.picture));
    gui::Control* c = control(Symbol(p.command));
    if (c && picture && picture->has_picture()) c->set_bitmap(picture->picture()->name);
    pictures_.push_back(picture);
  }
  return true;
}

void MAINOPTIONWINDOW::SHOW() {
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void MAINOPTIONWINDOW::minimise() {
  if (minimised_) return;
  minimised_ = true;
  HIDE();
}

void MAINOPTIONWINDOW::restore() {
  if (!minimised_ || destroyed()) return;
  minimised_ = false;
  ui::TBDATAWINDOW::SHOW();
}

void MAINOPTIONWINDOW::on_button_click(gui::Control& c) { COMMANDFROMEVENT(c.name()); }

bool MAINOPTIONWINDOW::COMMANDFROMEVENT(Symbol name) {
  rt::Ref<MAINOPTIONWINDOW> keep(this);
  const std::string n(name.name());
  const bool own = n.empty() || n == "DESTROY" || n == "PBEXIT";
  if (!own) minimise();
  bool handled = false;
  if (!n.empty()) {
    if (has_method(name)) {
      send(name);
      handled = true;
    } else if (rt::Ref<gui::Window> shell = owner(); shell && !shell->destroyed() && shell->has_method(name)) {
      shell->send(name);
      handled = true;
    } else if (const rt::ClassInfo* ci = rt::find_class(name); ci && ci->is_a(Symbol("WINDOW"))) {
      if (rt::Ref<gui::Window> made = gui::Window::create(name, rt::Ref<gui::Window>(this))) {
        if (!made->destroyed()) made->SHOW();
        handled = true;
      }
    }
    if (!handled)
      if (MAINWINDOW* shell = shell_of(*this)) handled = shell->SENDNOMETHODEVENT(name);
  }
  if (!handled && !destroyed()) restore();
  return handled;
}

bool MAINOPTIONWINDOW::PBEXIT() {
  rt::Ref<MAINOPTIONWINDOW> keep(this);
  restore();
  if (!util::yes_no_box("MENU", "Quit")) return false;
  rt::Ref<gui::Window> shell = owner();
  DESTROY();
  if (auto* main = dynamic_cast<MAINWINDOW*>(shell.get())) {
    main->CLOSEALLWINDOW();
    main->CLOSE();
  } else if (shell) {
    shell->CLOSE();
  }
  return false;
}

bool MAINOPTIONWINDOW::QUERYCLOSE() {
  // The frame's close asks the same question; the panel never closes by it.
  if (ui::TBDATAWINDOW::QUERYCLOSE()) PBEXIT();
  return false;
}

void MAINOPTIONWINDOW::on_key_up(const gui::Event& e) {
  if (e.key == 27 && (e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) == 0) {
    PBEXIT();
    return;
  }
  ui::TBDATAWINDOW::on_key_up(e);
}

void MAINOPTIONWINDOW::ACTIVATE() {
  ui::TBDATAWINDOW::ACTIVATE();
  if (!(settings::has_sysconst() && settings::sysconst().HIDEMENUWINDOW)) restore();
}

rt::Ref<MAINOPTIONWINDOW> MAINOPTIONWINDOW::STRUCTUREVERIFY() {
  rt::Ref<MAINOPTIONWINDOW> keep(this);
  if (rt::Ref<gui::Window> shell = owner()) {
    if (shell->has_method(Symbol("CHECKDBFFORVARIFY"))) shell->send(Symbol("CHECKDBFFORVARIFY"));
    if (shell->has_method(Symbol("CREATENTX"))) shell->send(Symbol("CREATENTX"), {Usual(true), Usual(false)});
  }
  restore();
  return keep;
}

bool MAINOPTIONWINDOW::MENUITEMENABLEALL() {
  for (const PictureButton& p : kPictures)
    if (gui::Control* c = control(Symbol(p.command))) c->set_enabled(true);
  return true;
}

const rt::ClassInfo& MAINOPTIONWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> MAINOPTIONWINDOW& { return static_cast<MAINOPTIONWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("MAINOPTIONWINDOW", &ui::TBDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<MAINOPTIONWINDOW>()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); })
          .method("ENDWINDOW", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); })
          .method("ADDIMAGES", [self](rt::Object& o, Args) { return Usual(self(o).ADDIMAGES()); })
          .method("STRUCTUREVERIFY",
                  [self](rt::Object& o, Args) { return Usual(rt::Ref<rt::Object>(self(o).STRUCTUREVERIFY())); })
          .method("MENUITEMENABLEALL", [self](rt::Object& o, Args) { return Usual(self(o).MENUITEMENABLEALL()); });
  return c;
}

void register_option_panel_classes() { rt::register_class(MAINOPTIONWINDOW::klass()); }

}  // namespace quim::app
