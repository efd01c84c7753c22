#include "accounting/datatransfer/balvalid.h"

#include "accounting/datatransfer/opbaldiff.h"
#include "accounting/trialbal/trialbalance.h"
#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/error.h"
#include "settings/globalvalues.h"
#include "ui/windows/navigation.h"
#include "ui/windows/dlgtemplate.h"
#include "util/formats.h"
#include "util/messages.h"

namespace quim::accounting::datatransfer {

using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

const gui::Font& info_font() {
  static const gui::Font f{"Microsoft Sans Serif", 10, true};
  return f;
}
const gui::Font& button_font() {
  static const gui::Font f{"Microsoft Sans Serif", 8, true};
  return f;
}
const gui::Font& list_font() {
  static const gui::Font f{"Courier New", 8};
  return f;
}

const gui::DialogTemplate& list_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "ODCTXTINFO", "", {6, 6, 376, 22}, 0, 0, -1, &info_font()},
      {"TBLISTBOX", "ODCDETAILLIST", "", {6, 32, 376, 168}, 0, 0, -1, &list_font()},
      {"TBPUSHBUTTON", "OCCDESTROY", "&Ok", {166, 206, 56, 14}, 0, 0, -1, &button_font()},
  };
  static const gui::DialogTemplate t{"BalValidWindow", 388, 226, ui::dialog_font(), "", controls};
  return t;
}

void status(const std::string& text) {
  if (util::StatusWindow* w = util::shell_status()) w->status_message(text, 4);
}

}  // namespace

// ============================================================ the list window

BALVALIDWINDOW::BALVALIDWINDOW() : ui::TBDIALOGWINDOW(true) {}

void BALVALIDWINDOW::INIT() {
  ui::build_template(*this, list_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "TBLISTBOX") {
      auto c = rt::make_ref<ui::TEXTCONTROL>(gui::ControlKind::ListBox, t.name);
      return c;
    }
    return {};
  });
  if (gui::Control* l = control(Symbol("ODCDETAILLIST"))) l->set_font(list_font());
}

void BALVALIDWINDOW::fill(const std::string& caption, const std::string& text, const std::vector<std::string>& lines) {
  set_caption(caption);
  if (gui::Control* t = control(Symbol("ODCTXTINFO"))) t->set_caption(text);
  if (gui::Control* l = control(Symbol("ODCDETAILLIST"))) {
    l->clear_items();
    for (const std::string& line : lines) l->add_item(line);
  }
}

void BALVALIDWINDOW::on_button_click(gui::Control& c) {
  if (c.name() == Symbol("OCCDESTROY")) {
    DESTROY();
    return;
  }
  ui::TBDIALOGWINDOW::on_button_click(c);
}

const rt::ClassInfo& BALVALIDWINDOW::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("BALVALIDWINDOW", &ui::TBDIALOGWINDOW::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<BALVALIDWINDOW>());
  });
  return c;
}

void show_balance_list(const Ref<gui::Window>& owner, const std::string& caption, const std::string& text,
                       const std::vector<std::string>& lines) {
  auto w = rt::make_ref<BALVALIDWINDOW>();
  gui::Window::construct(*w, owner);
  w->fill(caption, text, lines);
  w->SHOWINCENTER();
  w->SHOW();
}

// ============================================================ BAL_VALID

bool BAL_VALID::SHOW(const Ref<gui::Window>& owner, bool at_once, bool with_links, bool links_only) {
  Ref<BAL_VALID> keep(this);
  LDIRECTUPDATELINK = links_only;
  if (at_once) {
    if (!LDIRECTUPDATELINK) UPDATEBAL = true;
    UPDATELINK = with_links ? true : LDIRECTUPDATELINK;
    dialog_ = false;
    run_under_progress(owner);
    // The window was never shown: it closes through its own OK.
    if (!destroyed()) PUSHOKBUTTON();
    return true;
  }
  dialog_ = true;
  ADDPARAM(1, 2, "Validate Current Balances in Accounts    ", 28, Symbol("UPDATEBAL"), 1, Usual(false),
           Usual(Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())), Symbol("TBCHECKBOX"));
  DRAWPARAM(Usual("Balance Validation"), Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(Ref<rt::Object>(this)),
            Usual(true));
  if (destroyed()) return false;
  const bool accepted = PARAMETERWINDOW::SHOW(Usual());
  OCALLBACKOBJECT = {};  // the window no longer holds itself
  return accepted;
}

bool BAL_VALID::UPDATEPARAM() {
  Ref<BAL_VALID> keep(this);
  const Usual ticked = GETPARAMVALUE(Symbol("UPDATEBAL"));
  if (!(ticked.is_logic() && ticked.as_logic())) {
    util::error_box("Please Select Option");
    return false;
  }
  if (!util::yes_no_box("Balance Validation", "It will take time. Do you want to Continue ? ")) return false;
  UPDATEBAL = true;
  UPDATELINK = false;
  run_under_progress(Ref<gui::Window>(this));
  return true;
}

void BAL_VALID::run_under_progress(const Ref<gui::Window>& owner) {
  OSBWINDOW = rt::make_ref<ui::SCROLLBARPROCESS>();
  gui::Window::construct(*OSBWINDOW, owner);
  OSBWINDOW->SHOW(Usual(), Usual(), {}, {}, {}, {}, Usual(false));
  OSBWINDOW->CAPTION("Running Balance Validation...");
  struct Closer {
    Ref<ui::SCROLLBARPROCESS>& w;
    ~Closer() {
      if (w && !w->destroyed()) w->DESTROY();
      w = {};
    }
  } closer{OSBWINDOW};
  RUNBALVALIDATION(*OSBWINDOW);
}

void BAL_VALID::RUNBALVALIDATION(ui::SCROLLBARPROCESS& progress) {
  Ref<BAL_VALID> keep(this);
  ran = true;
  balances = {};
  links = {};
  auto show = [&progress](int n, int total, const std::string& title, const std::string& message) {
    if (progress.destroyed()) return;
    progress.UPDATEVALUE(Usual(static_cast<long>(n)), Usual(static_cast<long>(total)),
                         title.empty() ? Usual() : Usual(title), {}, {}, Usual(message));
  };
  Ref<gui::Window> list_owner(&progress);
  if (UPDATEBAL) {
    BalValidReport report;
    report.progress = show;
    report.list = [list_owner](const std::string& caption, const std::string& text,
                               const std::vector<std::string>& lines) {
      show_balance_list(list_owner, caption, text, lines);
    };
    if (dialog_)
      report.correct_cash_book = [] { return util::yes_no_box("Cashbook", "Correct these entries ?"); };
    balances = validate_balances(report);
  }
  if (UPDATELINK) {
    status("Updating Payments Please Wait...");
    status("Reposting Payments Against Bills, Links and  Adjustments .Please Wait...");
    const bool alone = !UPDATEBAL;
    links = repost_links([&](int position, const std::string& title, const std::string& message) {
      static constexpr int kAfterChecks[] = {8, 9, 9};
      const int n = alone ? position : kAfterChecks[position - 1];
      show(n, alone ? 3 : 9, title, message);
    });
    status(std::string());
  }
  std::vector<std::string> problems = balances.problems;
  problems.insert(problems.end(), links.problems.begin(), links.problems.end());
  if (!problems.empty()) show_balance_list(list_owner, "Balance Validation", "These could not be done", problems);
  status("Completed");
  status(std::string());
}

const rt::ClassInfo& BAL_VALID::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("BAL_VALID", &ui::PARAMETERWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<BAL_VALID>()); })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    auto& w = static_cast<BAL_VALID&>(o);
                    Ref<gui::Window> owner;
                    if (!a.empty() && a[0].is_object()) owner = rt::ref_cast<gui::Window>(a[0].as_object());
                    auto flag = [&](std::size_t i) { return a.size() > i && a[i].is_logic() && a[i].as_logic(); };
                    if (!w.owner() && owner) gui::Window::construct(w, owner);
                    return Usual(w.SHOW(owner, flag(1), flag(2), flag(3)));
                  })
          .method("UPDATEPARAM", [](rt::Object& o, Args) { return Usual(static_cast<BAL_VALID&>(o).UPDATEPARAM()); })
          .access("UPDATEBAL", [](rt::Object& o) { return Usual(static_cast<BAL_VALID&>(o).UPDATEBAL); })
          .access("UPDATELINK", [](rt::Object& o) { return Usual(static_cast<BAL_VALID&>(o).UPDATELINK); })
          .access("LDIRECTUPDATELINK",
                  [](rt::Object& o) { return Usual(static_cast<BAL_VALID&>(o).LDIRECTUPDATELINK); });
  return c;
}

// ============================================================ the commands

bool run_bal_valid(gui::Window& shell, bool at_once, bool with_links, bool links_only) {
  settings::set_global("FLAGG", Usual(true));
  auto w = rt::make_ref<BAL_VALID>();
  gui::Window::construct(*w, Ref<gui::Window>(&shell));
  w->SHOW(Ref<gui::Window>(&shell), at_once, with_links, links_only);
  return true;
}

namespace {

bool flag(Args a, std::size_t i, bool fallback) { return a.size() > i && a[i].is_logic() ? a[i].as_logic() : fallback; }

gui::Window& shell_of(rt::Object& o) { return static_cast<gui::Window&>(o); }

}  // namespace

void add_balvalid_commands(const rt::ClassInfo& shell_class) {
  shell_class.add_method("BAL_VALID", [](rt::Object& o, Args a) {
    return Usual(run_bal_valid(shell_of(o), flag(a, 0, false), flag(a, 1, false), flag(a, 2, false)));
  });
  shell_class.add_method("BAL_VALIDUPDLINK", [](rt::Object& o, Args a) {
    return Usual(run_bal_valid(shell_of(o), flag(a, 0, true), flag(a, 1, false), flag(a, 2, true)));
  });
  shell_class.add_method("OPBALDIFFWIN", [](rt::Object& o, Args) { return Usual(run_opbaldiffwin(shell_of(o))); });
  trialbal::set_balance_validation_hook([](gui::Window* owner) {
    if (owner) run_bal_valid(*owner, false, false, false);
  });
}

void register_balvalid_classes() {
  rt::register_class(BALVALIDWINDOW::klass());
  rt::register_class(BAL_VALID::klass());
}

}  // namespace quim::accounting::datatransfer
