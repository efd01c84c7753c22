// The program's start fills every hook a lower layer offers, except the
// ones listed as left empty. Every member of every hook struct is looked at:
// a member added later that the start neither fills nor lists fails here.
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "program_support.h"

#include "accounting/interchange/evoranreg.h"
#include "app/curpcompany.h"
#include "app/errorhandler.h"
#include "app/hooks.h"
#include "app/inifile.h"
#include "app/mainwindow.h"
#include "backup/backupdata.h"
#include "company/companylist.h"
#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/filesystem.h"
#include "data/inventory/documents/packing.h"
#include "data/inventory/stock/stockrules.h"
#include "data/praxconst.h"
#include "data/settings_store.h"
#include "data/settings_vatinv.h"
#include "inventory/availability.h"
#include "inventory/nearexpiry.h"
#include "mail/mailsettings.h"
#include "maintenance/defaults/defaults.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/event_fault.h"
#include "report/codes.h"
#include "report/device.h"
#include "report/services.h"
#include "settings/dialogs/acctconstpage.h"
#include "settings/dialogs/colourpage.h"
#include "settings/dialogs/settingsdlg.h"
#include "transfer/session.h"
#include "transfer/telva/ruralexport.h"
#include "transfer/telva/textexport.h"
#include "transfer/vendra/vendra.h"
#include "ui/browse/docwindow.h"
#include "ui/controls/lookupedit.h"
#include "ui/controls/richedit.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "accounting/yearend/closing_services.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/notelines.h"
#include "util/tablestate.h"
#include "util/winsize.h"

namespace {

using namespace quim;
using namespace quim::apptest;

// ---------------------------------------------------------------- the members of a hook struct

// Converts to anything: counts the members of an aggregate by how many of
// these its braces take.
struct AnyMember {
  template <class T>
  operator T() const;
};

template <class T, class... Taken>
consteval std::size_t member_count() {
  if constexpr (requires { T{Taken{}..., AnyMember{}}; })
    return member_count<T, Taken..., AnyMember>();
  else
    return sizeof...(Taken);
}

template <class T>
struct is_function : std::false_type {};
template <class R, class... A>
struct is_function<std::function<R(A...)>> : std::true_type {};

// Filled or not for a hook (a function or a pointer); nothing for a plain
// setting such as a flag or a name.
template <class M>
std::optional<bool> filled(const M& m) {
  if constexpr (is_function<M>::value)
    return static_cast<bool>(m);
  else if constexpr (std::is_pointer_v<M>)
    return m != nullptr;
  else
    return std::nullopt;
}

// Each member in declaration order.
template <class T, class F>
void each_member(const T& t, F&& f) {
  constexpr std::size_t n = member_count<T>();
  static_assert(n <= 10, "add a case for a larger hook struct");
  // clang-format off
  if constexpr (n == 1) { const auto& [a] = t; f(a); }
  else if constexpr (n == 2) { const auto& [a, b] = t; f(a); f(b); }
  else if constexpr (n == 3) { const auto& [a, b, c] = t; f(a); f(b); f(c); }
  else if constexpr (n == 4) { const auto& [a, b, c, d] = t; f(a); f(b); f(c); f(d); }
  else if constexpr (n == 5) { const auto& [a, b, c, d, e] = t; f(a); f(b); f(c); f(d); f(e); }
  else if constexpr (n == 6) { const auto& [a, b, c, d, e, g] = t; f(a); f(b); f(c); f(d); f(e); f(g); }
  else if constexpr (n == 7) { const auto& [a, b, c, d, e, g, h] = t; f(a); f(b); f(c); f(d); f(e); f(g); f(h); }
  else if constexpr (n == 8) { const auto& [a, b, c, d, e, g, h, i] = t; f(a); f(b); f(c); f(d); f(e); f(g); f(h); f(i); }
  else if constexpr (n == 9) { const auto& [a, b, c, d, e, g, h, i, j] = t; f(a); f(b); f(c); f(d); f(e); f(g); f(h); f(i); f(j); }
  else if constexpr (n == 10) { const auto& [a, b, c, d, e, g, h, i, j, k] = t; f(a); f(b); f(c); f(d); f(e); f(g); f(h); f(i); f(j); f(k); }
  // clang-format on
}

// What the check saw of each hook while the program ran.
struct Seen {
  std::vector<std::pair<std::string, bool>> hooks;  // name, filled
  std::vector<std::string> faults;                  // members the check does not name
};

// Looks at every member of a hook struct; `names` names them in order.
template <class T>
void look_at(Seen& seen, const char* type, const T& t, std::vector<const char*> names) {
  const std::size_t n = member_count<T>();
  if (n != names.size()) {
    seen.faults.push_back(std::string(type) + " has " + std::to_string(n) + " members, the check names " +
                          std::to_string(names.size()) +
                          ": name the new one here, and install it at start or list it as left empty");
    return;
  }
  std::size_t i = 0;
  each_member(t, [&](const auto& m) {
    if (std::optional<bool> f = filled(m)) seen.hooks.emplace_back(std::string(type) + "::" + names[i], *f);
    ++i;
  });
}

// A hook behind a setter that answers the one it replaces: read by putting
// it straight back.
template <class Fn, class Set>
bool setter_filled(Set set) {
  Fn f = set(Fn{});
  const bool on = static_cast<bool>(f);
  set(std::move(f));
  return on;
}

Seen every_hook() {
  Seen s;
  look_at(s, "util::UiServices", util::ui_services(), {"screen_size", "remove_key_messages", "call_stack", "repaint"});
  look_at(s, "util::Services", util::services(),
          {"open_table", "open_company_table", "program_folder", "user_code", "locked_menu_ids", "main_menu_class",
           "password_dialog", "open_user_param_table"});
  look_at(s, "data::ServerServices", data::server_services(),
          {"principal", "status_text", "lock_pause", "error_log", "open_check", "exclusive", "default_driver"});
  look_at(s, "data::TableCheckServices", data::table_check_services(),
          {"hold_company", "release_company", "progress_window"});
  look_at(s, "data::FileSystemServices", data::file_system_services(), {"pick_files", "progress_window"});
  look_at(s, "data::SettingsStoreServices", data::settings_store_services(), {"settings_dialog"});
  look_at(s, "data::VatInvoiceServices", data::vat_invoice_services(), {"make_calculator", "progress"});
  look_at(s, "ui::FrameworkServices", ui::framework_services(),
          {"main_window", "calculator", "help_display", "screen_size"});
  look_at(s, "ui::SettingsDialogServices", ui::settings_dialog_services(),
          {"ask_password", "save_constants", "quit", "rebuild_batch", "check_data", "reindex",
           "rebuild_godown_stock", "make_page", "renumber_vat_invoices", "update_series_location"});
  look_at(s, "ui::GridServices", ui::grid_services(),
          {"select_columns", "settings_file", "status_message", "letter_width", "browser_print"});
  look_at(s, "ui::RichTextPrinting", ui::rich_text_printing(), {"open_printer", "layout"});
  look_at(s, "company::CompanyServices", company::company_services(), {"current_company", "ask_folder"});
  look_at(s, "app::ErrorHandlerServices", app::error_handler_services(),
          {"error_box", "close_current_window", "send_report", "beep", "close_all_tables", "end_program"});
  look_at(s, "app::ShellServices", app::shell_services(),
          {"end_application", "define_vx_menu", "main_option_window", "principal_browser", "agent_firm_name"});
  look_at(s, "app::ShellHooks", app::shell_hooks(), {"set_caption", "update_status_bar", "repaint"});
  look_at(s, "app::RestoreServices", app::restore_services(),
          {"restore_accounting_constants", "restore_printer_constants"});
  look_at(s, "data::PraxConstServices", data::prax_const_services(), {"apply_colours"});
  look_at(s, "ui::AccountPageServices", ui::account_page_services(), {"company_start"});
  look_at(s, "ui::ColourPageServices", ui::colour_page_services(), {"start_colour", "apply"});
  look_at(s, "app::DesktopColors", app::desktop_colors(), {"get", "set"});
  look_at(s, "inventory::NearExpiryServices", inventory::near_expiry_services(), {"later", "register_ticker"});
  look_at(s, "inventory::AvailabilityServices", inventory::availability_services(), {"offer_transfer"});
  look_at(s, "transfer::TransferServices", transfer::transfer_services(),
          {"compose_mail", "removable_media", "load_stockist_code", "save_stockist_code", "company_state"});
  look_at(s, "mail::MailServices", mail::services(), {"registry", "queue_mail", "company_variables"});
  look_at(s, "maintenance::defaults::DefaultMastersServices", maintenance::defaults::default_masters_services(),
          {"principal_alias"});
  look_at(s, "backup::BackupServices", backup::backup_services(),
          {"company_folder", "company_name", "removable_media", "today", "prompts"});
  look_at(s, "transfer::VendraServices", transfer::vendra_services(), {"odbc_driver", "stock_statement"});
  look_at(s, "accounting::interchange::ExchangeServices", accounting::interchange::exchange_services(), {"path_file"});
  look_at(s, "accounting::yearend::ClosingServices", accounting::yearend::closing_services(), {"balvalid"});
  look_at(s, "report::ReportServices", report::report_services(), {"current_company", "company_value", "email_file"});
  look_at(s, "report::PrinterServices", report::printer_services(), {"queues", "print_text"});

  // Hooks behind setters and single slots.
  auto single = [&s](const char* name, bool on) { s.hooks.emplace_back(name, on); };
  single("util::box_handler", setter_filled<util::BoxHandler>(util::set_box_handler));
  single("util::update_format", setter_filled<util::UpdateFormatFn>(util::set_update_format));
  single("data::constant_reader", setter_filled<data::ConstantReader>(data::set_constant_reader));
  single("ui::browser_maker", setter_filled<ui::BrowserMaker>(ui::set_browser_maker));
  single("ui::lookup_list_factory", static_cast<bool>(ui::lookup_list_factory()));
  single("gui::bitmap_provider", setter_filled<gui::BitmapProvider>(gui::set_bitmap_provider));
  single("gui::event_fault_hook", setter_filled<gui::EventFaultHook>(gui::set_event_fault_hook));
  single("gui::control_rules", gui::control_rules() != nullptr);
  single("util::shell_status", util::shell_status() != nullptr);
  single("app::ini_viewer", static_cast<bool>(app::ini_viewer()));
  single("app::vx_data_security", static_cast<bool>(app::vx_data_security()));
  single("data::inventory::packing_note_conversion", static_cast<bool>(data::inventory::packing_note_conversion()));
  single("data::inventory::pending_events", static_cast<bool>(data::inventory::pending_events()));
  single("transfer::archive_maker", static_cast<bool>(transfer::archive_maker()));
  single("transfer::rural_line_tax", static_cast<bool>(transfer::rural_line_tax()));
  single("util::note_services", util::note_services() != nullptr);
  single("report::printer_code_loader", report::has_printer_code_loader());
  return s;
}

// ---------------------------------------------------------------- the test

TEST_F(Program, EveryHookIsFilledAtStartOrListedAsLeftEmpty) {
  FirstStart seen;
  Seen running;
  first_start(script_, seen, prog_.path(), [&running] {
    running = every_hook();
    shell()->close();
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();

  for (const std::string& f : running.faults) ADD_FAILURE() << f;
  std::set<std::string> left;
  for (const app::HookLeftEmpty& h : app::hooks_left_empty()) {
    EXPECT_TRUE(left.insert(h.hook).second) << h.hook << " is listed twice";
    EXPECT_NE(std::string(h.why), "") << h.hook << " is listed without a reason";
  }
  std::set<std::string> known;
  for (const auto& [name, on] : running.hooks) {
    known.insert(name);
    const bool listed = left.count(name) > 0;
    if (!on && !listed) ADD_FAILURE() << name << " is empty while the program runs: install it at start, or list it "
                                      << "as left empty with what it waits for";
    if (on && listed) ADD_FAILURE() << name << " is filled while the program runs: take it off the list";
  }
  for (const std::string& name : left)
    EXPECT_TRUE(known.count(name)) << name << " is listed as left empty, but no such hook is checked";

  // The run is over: what the program installed is gone again.
  EXPECT_FALSE(data::server_services().error_log);
  EXPECT_FALSE(ui::framework_services().main_window);
  EXPECT_FALSE(ui::rich_text_printing().layout);
  EXPECT_FALSE(data::inventory::pending_events());
  EXPECT_FALSE(inventory::near_expiry_services().later);
}

}  // namespace
