#include "transfer/commands.h"

#include "data/fieldspecs.h"
#include "platform/gui/shell_window.h"
#include "transfer/orx/exportwin.h"
#include "transfer/orx/naming.h"
#include "transfer/orx/packing.h"
#include "transfer/orx/pricewin.h"
#include "transfer/orx/tables.h"
#include "transfer/orx/viewer.h"
#include "transfer/session.h"
#include "transfer/telva/telvaview.h"
#include "transfer/telva/telvawin.h"
#include "transfer/vendra/vendratelvawin.h"
#include "transfer/vendra/vendrawin.h"
#include "ui/dialogs/inputbox.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/mainmenu.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::transfer {

using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;
using Command = bool (*)(gui::Window&);

gui::Window& shell_of(rt::Object& o) { return static_cast<gui::Window&>(o); }

// The package code of the menu installed now; the VX code when it keeps none.
std::string menu_package(gui::Window& shell) {
  if (auto* m = dynamic_cast<TransferMenu*>(shell.menu().get()); m && !m->MPACKAGE.empty()) return m->MPACKAGE;
  // Only the Vendra source runs without a sub-menu.
  if (dynamic_cast<ORXVENDRAMENU*>(shell.menu().get())) return std::string(kVendraPackage);
  return std::string(kVxPackage);
}

void set_flags(bool sale, bool purchase) {
  transfer_state().SALEFILEFLAG = sale;
  transfer_state().PURCHFILEFLAG = purchase;
}

template <class M>
bool set_menu_for(gui::Window& shell, bool sale, bool purchase, std::string_view package) {
  set_flags(sale, purchase);
  if (!ensure_stockist_code(shell)) return true;
  rt::Ref<TransferMenu> m;
  if constexpr (std::is_constructible_v<M, std::string>)
    m = rt::make_ref<M>(std::string(package));
  else
    m = rt::make_ref<M>();
  install_menu(shell, m);
  return true;
}

// A part of the program that this version does not have.
bool not_available(std::string_view what) {
  util::info_box("Information", std::string(what) + " is not available in this version of the program.");
  return true;
}

bool open_export(gui::Window& shell, bool sale, std::string_view package) {
  if (!ensure_stockist_code(shell)) return true;
  auto w = rt::make_ref<ORXEXPORTFILES>();
  gui::Window::construct(*w, rt::Ref<gui::Window>(&shell));
  w->SHOW(sale, package);
  return true;
}

// The price export's window, when the program has it.
bool open_price_export(gui::Window& shell, std::string_view package) {
  if (!ensure_stockist_code(shell)) return true;
  const rt::ClassInfo* c = rt::find_class(Symbol("ORXMRPPTREXPORT"));
  rt::Ref<rt::Object> o = c ? c->create() : rt::Ref<rt::Object>();
  auto w = rt::ref_cast<gui::Window>(o);
  if (!w) return not_available("The MRP/PTR export");
  gui::Window::construct(*w, rt::Ref<gui::Window>(&shell));
  w->send(Symbol("SHOW"), {Usual(transfer_state().CURSTKCODE), Usual(std::string(package))});
  return true;
}

bool open_viewer(gui::Window& shell, const char* letter, const char* caption, std::string_view package) {
  if (!ensure_stockist_code(shell)) return true;
  auto w = rt::make_ref<VIEWFILEWINDOW>();
  gui::Window::construct(*w, rt::Ref<gui::Window>(&shell));
  w->SHOW(letter, caption, "", transfer_state().CURSTKCODE, package);
  return true;
}

bool open_transfer(gui::Window& shell, bool sale, bool purchase, std::string_view package) {
  if (!ensure_stockist_code(shell)) return true;
  auto t = rt::make_ref<TRANSFERFILES>();
  t->SHOW(rt::Ref<gui::Window>(&shell), sale, purchase, "", transfer_state().CURSTKCODE, package);
  return true;
}

bool open_telva(gui::Window& shell, bool rural, std::string_view package) {
  if (!ensure_stockist_code(shell)) return true;
  auto w = rt::make_ref<TELVAEXPORTTXTSALES>();
  gui::Window::construct(*w, rt::Ref<gui::Window>(&shell));
  w->SHOW(rural, package);
  return true;
}

// The text exports of the Vendra source have a window of their own.
bool open_telva_vendra(gui::Window& shell, bool rural) {
  set_flags(true, false);
  if (!ensure_stockist_code(shell)) return true;
  TELVAVENDRA::open(rt::Ref<gui::Window>(&shell), transfer_state().CURSTKCODE, rural);
  return true;
}

bool open_telva_viewer(gui::Window& shell) {
  auto w = rt::make_ref<VIEWTELVARURALFILES>();
  gui::Window::construct(*w, rt::Ref<gui::Window>(&shell));
  w->SHOW();
  return true;
}

struct NamedCommand {
  const char* name;
  Command run;
};

const NamedCommand kCommands[] = {
    // Menu-setting commands.
    {"SETMENUFORSALES", [](gui::Window& s) { return set_menu_for<ORXSALEMAINMENU>(s, true, false, kVxPackage); }},
    {"SETMENUFORPURCHASE",
     [](gui::Window& s) { return set_menu_for<ORXPURCHASEMAINMENU>(s, false, true, kVxPackage); }},
    {"SETMENUFORMRPPTR", [](gui::Window& s) { return set_menu_for<ORXMRPPTRMAINMENU>(s, false, false, kVxPackage); }},
    {"SETMENUFORDRAVUNESALE",
     [](gui::Window& s) { return set_menu_for<DRAVUNESALEMAINMENU>(s, false, false, kVxPackage); }},
    {"SETMENUFORSALESZORIN",
     [](gui::Window& s) { return set_menu_for<ORXSALEMAINMENU>(s, true, false, kZorinPackage); }},
    {"SETMENUFORMRPPTRZORIN",
     [](gui::Window& s) { return set_menu_for<ORXMRPPTRZORINMAINMENU>(s, false, false, kZorinPackage); }},
    {"SETMENUFORVENDRA",
     [](gui::Window& s) {
       set_flags(true, false);
       if (!ensure_stockist_code(s)) return true;
       ORXVENDRAGRAPH::open(rt::Ref<gui::Window>(&s), transfer_state().CURSTKCODE);
       return true;
     }},
    {"SETMENUFORVENDRATELVA", [](gui::Window& s) { return open_telva_vendra(s, false); }},
    {"SETMENUFORVENDRATELVARURAL", [](gui::Window& s) { return open_telva_vendra(s, true); }},
    {"TELVAEXPORTTXTSALESVENDRA", [](gui::Window& s) { return open_telva_vendra(s, true); }},
    // Exports.
    {"ORXEXPORTSALESFILES", [](gui::Window& s) { return open_export(s, true, menu_package(s)); }},
    {"ORXEXPORTPURCHFILES", [](gui::Window& s) { return open_export(s, false, kVxPackage); }},
    {"ORXEXPORTMRPPTR", [](gui::Window& s) { return open_price_export(s, kVxPackage); }},
    {"ORXEXPORTMRPPTRZORIN", [](gui::Window& s) { return open_price_export(s, kZorinPackage); }},
    // Views.
    {"VIEWSALESTRANSFILE",
     [](gui::Window& s) { return open_viewer(s, "S", "Sales Transaction File", menu_package(s)); }},
    {"VIEWSALESPRODFILE", [](gui::Window& s) { return open_viewer(s, "P", "Sales Product File", menu_package(s)); }},
    {"VIEWSALESCUSTFILE", [](gui::Window& s) { return open_viewer(s, "C", "Sales Customer File", menu_package(s)); }},
    {"VIEWPURCHTRANSFILE",
     [](gui::Window& s) { return open_viewer(s, "T", "Purchase Transaction File", menu_package(s)); }},
    {"VIEWPURCHMASTERFILE",
     [](gui::Window& s) { return open_viewer(s, "D", "Purchase Master File", menu_package(s)); }},
    {"VIEWMRPPTRFILE", [](gui::Window& s) { return open_viewer(s, "M", "MRP/PTR Data File", menu_package(s)); }},
    {"VIEWMRPPTRZORINFILE", [](gui::Window& s) { return open_viewer(s, "M", "MRP/PTR Data File", kZorinPackage); }},
    // Transfers.
    {"TRANSFERSALESFILES", [](gui::Window& s) { return open_transfer(s, true, false, menu_package(s)); }},
    {"TRANSFERPURCHFILES", [](gui::Window& s) { return open_transfer(s, false, true, menu_package(s)); }},
    {"TRANSFERMRPPTRFILES", [](gui::Window& s) { return open_transfer(s, false, false, menu_package(s)); }},
    {"TRANSFERMRPPTRZORINFILES", [](gui::Window& s) { return open_transfer(s, false, false, kZorinPackage); }},
    // The second collector's exports.
    {"TELVAEXPORT", [](gui::Window& s) { return open_telva(s, false, kVxPackage); }},
    {"TELVARURALEXPORT", [](gui::Window& s) { return open_telva(s, true, kVxPackage); }},
    {"TELVAEXPORTTXTSALES", [](gui::Window& s) { return open_telva(s, true, kVxPackage); }},
    {"TELVAEXPORTZORIN", [](gui::Window& s) { return open_telva(s, false, kZorinPackage); }},
    {"TELVARURALEXPORTZORIN", [](gui::Window& s) { return open_telva(s, true, kZorinPackage); }},
    {"TELVAEXPORTTXTSALESZORIN", [](gui::Window& s) { return open_telva(s, true, kZorinPackage); }},
    {"VIEWTELVARURALFILES", [](gui::Window& s) { return open_telva_viewer(s); }},
    {"CHANGESTOCKISTCODE", [](gui::Window& s) { return change_stockist_code(s); }},
};

}  // namespace

void add_transfer_commands(const rt::ClassInfo& shell_class) {
  for (const NamedCommand& c : kCommands) {
    const Command run = c.run;
    shell_class.add_method(c.name, [run](rt::Object& o, Args) { return Usual(run(shell_of(o))); });
  }
}

void install_menu(gui::Window& shell, rt::Ref<TransferMenu> menu) {
  ui::apply_user_menu_rights(*menu);
  gui::Menu* list = menu->window_popup();
  shell.set_menu(menu);
  if (auto* s = dynamic_cast<gui::ShellWindow*>(&shell)) s->set_window_list_menu(rt::Ref<gui::Menu>(list));
}

namespace {

// Asks for the code with `proposed` in the edit; the code accepted is used
// from now on and kept for the next run.
bool ask_stockist_code(gui::Window& shell, std::string_view proposed) {
  const std::string code = STOCKISTCODEBOX::make(rt::Ref<gui::Window>(&shell))->SHOWMODAL(proposed);
  if (code.empty()) return false;
  set_stockist_code(code);
  if (transfer_services().save_stockist_code && !transfer_services().save_stockist_code(code))
    util::error_box("The stockist code could not be kept for the next run; it is used for this one.");
  return true;
}

}  // namespace

bool ensure_stockist_code(gui::Window& shell) {
  if (!stockist_code().empty()) return true;
  if (transfer_services().load_stockist_code) {
    const std::string kept = util::trim(transfer_services().load_stockist_code());
    if (!kept.empty() && stockist_code_problem(kept).empty()) {
      set_stockist_code(kept);
      return true;
    }
  }
  return ask_stockist_code(shell, {});
}

bool change_stockist_code(gui::Window& shell) { return ask_stockist_code(shell, stockist_code()); }

namespace {

const gui::DialogTemplate& stockist_code_template() {
  // The edit takes more than a code may hold, so that a code too long is
  // seen whole and refused rather than cut.
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_STKCODE", "Stockist Code", {6, 7, 54, 10}, 0, 0, -1, &ui::bold_label_font()},
      {"TBSINGLELINEEDIT", "MSTKCODE", "", {62, 5, 110, 13}},
      {"TBPUSHBUTTON", "PBOK", "&Ok", {92, 24, 38, 13}, gui::tpl::DefaultButton, 0, -1, &ui::bold_label_font()},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {134, 24, 38, 13}, 0, 0, -1, &ui::bold_label_font()},
  };
  // Wide enough for its caption beside a title bar's buttons.
  static const gui::DialogTemplate t{"StockistCode", 180, 44, ui::dialog_font(), "Enter Stockist Code", controls};
  return t;
}

}  // namespace

rt::Ref<STOCKISTCODEBOX> STOCKISTCODEBOX::make(rt::Ref<gui::Window> owner) {
  auto b = rt::make_ref<STOCKISTCODEBOX>();
  gui::Window::construct(*b, std::move(owner));
  return b;
}

void STOCKISTCODEBOX::INIT() { ui::build_template(*this, stockist_code_template()); }

std::string STOCKISTCODEBOX::SHOWMODAL(std::string_view proposed) {
  if (destroyed()) return {};
  rt::Ref<STOCKISTCODEBOX> keep(this);
  accepted_.clear();
  gui::Control* edit = control(Symbol("MSTKCODE"));
  if (edit) {
    edit->set_value(Usual(std::string(proposed)));
    set_focus(edit);
  }
  SHOWINCENTER();
  show_modal();
  return accepted_;
}

void STOCKISTCODEBOX::PBOK() {
  gui::Control* edit = control(Symbol("MSTKCODE"));
  const Usual v = edit ? edit->value() : Usual();
  // Blanks around the code do not count; blanks inside it are refused.
  const std::string code = util::trim(v.is_string() ? v.str() : std::string());
  if (const std::string problem = stockist_code_problem(code); !problem.empty()) {
    util::error_box(problem);
    if (edit && !destroyed()) set_focus(edit);
    return;
  }
  accepted_ = code;
  ENDDIALOG(Usual(true));
}

void STOCKISTCODEBOX::KEYDOWN(int key, unsigned modifiers) {
  ui::TBDIALOGWINDOW::KEYDOWN(key, modifiers);
  gui::Control* edit = control(Symbol("MSTKCODE"));
  if (key != gui::vk::RETURN || (modifiers & (gui::ModAlt | gui::ModControl)) || !edit || focused() != edit) return;
  // After the edit's own handling of the key, which moves on to the next
  // field: a refused code then gets the focus back.
  rt::Ref<STOCKISTCODEBOX> keep(this);
  post([keep] {
    if (!keep->destroyed()) keep->PBOK();
  });
}

void STOCKISTCODEBOX::PBEXIT() {
  accepted_.clear();
  ENDDIALOG(Usual(false));
}

const rt::ClassInfo& STOCKISTCODEBOX::klass() {
  auto self = [](rt::Object& o) -> STOCKISTCODEBOX& { return static_cast<STOCKISTCODEBOX&>(o); };
  static const rt::ClassInfo c = rt::ClassInfo("STOCKISTCODEBOX", &ui::TBDIALOGWINDOW::klass())
                                     .factory([] { return rt::Ref<rt::Object>(rt::make_ref<STOCKISTCODEBOX>()); })
                                     .method("PBOK", [self](rt::Object& o, Args) {
                                       self(o).PBOK();
                                       return Usual();
                                     })
                                     .method("PBEXIT", [self](rt::Object& o, Args) {
                                       self(o).PBEXIT();
                                       return Usual();
                                     });
  return c;
}

void register_transfer_classes() {
  register_transfer_tables();
  register_transfer_menus();
  register_export_window();
  register_telva_window();
  register_telva_viewer();
  register_viewer();
  register_transfer_window();
  rt::register_class(STOCKISTCODEBOX::klass());
  register_price_window();
  register_vendra_window();
  register_telva_vendra_window();
}

}  // namespace quim::transfer
