#include "maintenance/repairs/commands.h"

#include <string>

#include "accounting/edition/mainmenu.h"
#include "maintenance/repairs/barcodes.h"
#include "maintenance/repairs/launchers.h"
#include "maintenance/repairs/localities.h"
#include "maintenance/repairs/oldnotes.h"
#include "maintenance/repairs/packinglinks.h"
#include "maintenance/repairs/receiptlinks.h"

namespace quim::maintenance::repairs {

using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

gui::Window& shell_of(rt::Object& o) { return static_cast<gui::Window&>(o); }

}  // namespace

std::string menu_caption(std::string_view command, std::string_view fallback) {
  for (auto groups :
       {accounting::edition::groups_before_reports(), accounting::edition::groups_after_reports()})
    for (const accounting::edition::EditionGroup& g : groups)
      for (const accounting::edition::EditionItem& it : g.items)
        if (it.id != 0 && command == it.command) return it.caption;
  return std::string(fallback);
}

void register_repair_utilities_classes() {}

void add_repair_utilities_commands(const rt::ClassInfo& shell_class) {
  auto add = [&](const char* name, std::function<Usual(gui::Window&, Args)> run) {
    shell_class.add_method(name, [run](rt::Object& o, Args a) { return run(shell_of(o), a); });
  };
  // The launchers, reached by name from the other commands as well.
  add("SALEPOST", [](gui::Window& s, Args a) { return Usual(SALEPOST(s, a)); });
  add("CRDRREPOST", [](gui::Window& s, Args a) { return Usual(CRDRREPOST(s, a)); });
  add("PACKINGREPOST", [](gui::Window& s, Args a) { return Usual(PACKINGREPOST(s, a)); });
  add("PCHALLANREPOST", [](gui::Window& s, Args a) { return Usual(PCHALLANREPOST(s, a)); });

  // The task windows opened as they are, the main window their owner.
  for (const char* task : {"UPDATENETRATE", "BALVALID", "POBALVALID", "RHREPOST", "DELPOSTING", "UPDATEBATCH",
                           "UPDATEINSTRATE", "UPDATEBATCHPART", "CREATEMASTERGROUPDISCOUNT"}) {
    const std::string cls = task, caption = menu_caption(task, task);
    add(task, [cls, caption](gui::Window& s, Args) { return Usual(show_task(s, cls, caption)); });
  }

  // The old-document repostings: their window for the kind.
  struct Old {
    const char* command;
    const char* kind;
    bool notes;
  };
  for (const Old& o : {Old{"OLDDISTINVPOSTING", "S", false}, Old{"OLDTHIRDINVPOSTING", "A", false},
                       Old{"OLDTRANSFEROUTPOSTING", "O", false}, Old{"OLDCRDRNOTEPOSTING", "o", true},
                       Old{"OLDREPLNOTEPOSTING", "m", true}}) {
    const std::string kind = o.kind, caption = menu_caption(o.command, o.command);
    const bool notes = o.notes;
    add(o.command, [kind, caption, notes](gui::Window& s, Args) {
      const Usual a[] = {Usual(kind), Usual(false)};
      return Usual(notes ? CRDRREPOST(s, a, caption) : SALEPOST(s, a, caption));
    });
  }
  {
    const std::string caption = menu_caption("CHKPKINTEGRITY", "Packing Slip Integrity");
    add("CHKPKINTEGRITY", [caption](gui::Window& s, Args a) {
      const Usual series = rt::arg(a, 1).is_nil() ? Usual("A") : rt::arg(a, 1);
      const Usual pass[] = {rt::arg(a, 0), Usual(), Usual(), series};
      // The main window, or false while the task is not in this version.
      return PACKINGREPOST(s, pass, caption) ? Usual(rt::Ref<rt::Object>(&s)) : Usual(false);
    });
  }
  {
    const std::string caption = menu_caption("CHKCHLNINTEGRITY", "Challan Integrity");
    add("CHKCHLNINTEGRITY", [caption](gui::Window& s, Args) {
      const Usual pass[] = {Usual(false)};
      return PCHALLANREPOST(s, pass, caption) ? Usual(rt::Ref<rt::Object>(&s)) : Usual(false);
    });
  }

  // The repairs.
  add("RESEQUENCEBARCODE", [](gui::Window& s, Args) { return Usual(RESEQUENCEBARCODE(s)); });
  add("UPDATECUSTLOCALITY", [](gui::Window& s, Args) { return Usual(UPDATECUSTLOCALITYFUN(s)); });
  add("UPDPACKINGSLIP", [](gui::Window& s, Args) { return Usual(UPDATESTISNO(s)); });
  add("CHECKDUPCRNOTE", [](gui::Window& s, Args) { return Usual(CHKCRDRDUP(s, "C")); });
  add("CHECKDUPRETTOSUP", [](gui::Window& s, Args) { return Usual(CHKCRDRDUP(s, "R")); });
  add("UPDATERCDTL2", [](gui::Window&, Args) {
    UPDATERCDTL2();
    return Usual();
  });
}

}  // namespace quim::maintenance::repairs
