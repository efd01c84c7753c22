// The main menu of the accounting edition (`MAINMENU`, a TBMAINMENU).
//
// Its pull-downs group the commands of the accounting windows: Masters,
// Vouchers, Books, Statements, Receivables, Statutory, Year End,
// Utilities, Reports (the report commands of the shell, one sub-menu per
// report family) and System. Every item is a command that the main window
// dispatches by name and is captioned as the window it opens.
//
// Each item has a fixed id. Ids are never reused: a user's barred items are
// stored by id in the rights table, so an id that moved to another item
// would bar the wrong window. An item that goes keeps its id out of use.
//
// Items that open a window name its class; the shell gets one command per
// such item (add_edition_commands) that opens the class by name once it is
// registered and, until then, says that the window is not available in
// this version. Commands the shell does not have yet behave the same way.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ui/windows/mainmenu.h"

namespace quim::accounting::edition {

// One line of a pull-down. A separator has id 0.
struct EditionItem {
  int id;
  const char* caption;  // with "&" before the mnemonic letter
  const char* command;  // the shell command the item sends
  const char* opens;    // the window class the command opens by name; "" for a shell command
  // The items of a sub-menu that this item opens (then it sends nothing).
  std::span<const EditionItem> items = {};
};

struct EditionGroup {
  int id;
  const char* caption;
  std::span<const EditionItem> items;
};

// The pull-downs before Reports, and those after it (System), in menu order.
std::span<const EditionGroup> groups_before_reports();
std::span<const EditionGroup> groups_after_reports();
// The id of the Reports pull-down.
inline constexpr int kReportsGroupId = 31900;

// The fixed id of a report command's item; 0 when the command has none
// (a report command added later needs a new id here before it appears).
int report_item_id(std::string_view command);
// Every report command with its id, in the order the ids were given.
struct ReportId {
  const char* command;
  int id;
};
std::span<const ReportId> report_ids();

// What the program hands the menu: the report families of the shell, each
// with its commands and the captions of the reports they open. Unset: the
// Reports pull-down stays empty.
struct ReportCommand {
  std::string command;
  std::string caption;
};
struct ReportFamily {
  std::string caption;
  std::vector<ReportCommand> commands;
};
struct EditionServices {
  std::function<std::vector<ReportFamily>()> report_families;
};
EditionServices& edition_services();

// The ids of the Reports family sub-menus (one per family, in order).
int report_family_id(std::size_t family);

// The title and text of the box shown for an item whose window or command
// is not in this version.
inline constexpr const char* kNotAvailableTitle = "Not Available";
std::string not_available_text(std::string_view caption);

class MAINMENU : public ui::TBMAINMENU {
 public:
  explicit MAINMENU(bool selection_mode = false, rt::Array denied = rt::Array());
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  long USERMASTERID() const override;
  long URMENUACCESSID() const override;
  // The user-rights items, offered to the super user only.
  rt::Array DEFAULTMENUITEMSFORUSER() const override;
};

// Adds to the shell's class one method for every item whose command the
// class does not have yet; call it after every other command of the shell
// and every window class was added. An item named after a window class that
// is registered already is left to the shell's dispatch by class name; one
// whose class is missing gets a command that opens the class by name once it
// is registered (the shell as owner, then SHOW) and shows the not-available
// box until then; other commands show the box.
void add_edition_commands(const rt::ClassInfo& shell_class);

// The old reposting commands of the shell, reached by name only: "P"
// purchase invoices, "I" transfer-in documents (both PURCHASEPOST), "t"
// purchase returns (CRDRREPOST); refused with a box while purchase
// vouchers are editable.
bool old_reposting(gui::Window& shell, std::string_view series);
// The wholesale reposting: memo by memo (SALEPOST "C") when posting bill by
// bill, else the invoice posting run in its repost mode (the shell's CMPOST,
// or the window WHREPOST by its class name).
bool WHREPOST(gui::Window& shell);

// The transaction-history task (HISTORYWIN): with TRUE rebuilt at once for
// the dates (default: the financial year), else its window shown.
bool SHOWHISTORYWIN(gui::Window& shell, std::span<const rt::Usual> args);

void register_edition_menu_classes();

}  // namespace quim::accounting::edition
