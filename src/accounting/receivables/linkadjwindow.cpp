#include "accounting/receivables/linkadjwindow.h"

#include "accounting/receivables/linkbrowser.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/event.h"
#include "platform/gui/host.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::accounting::receivables {

using rt::Ref;
using rt::Symbol;
using rt::Usual;
namespace tpl = gui::tpl;

namespace {

const gui::DialogTemplate& adjustment_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    const gui::Font* bold = &ui::bold_label_font();
    std::vector<gui::ControlTemplate> v;
    v.push_back({"TBPUSHBUTTON", "OCCENTERADJUSTMENT", "&Enter Adjustment", {9, 7, 77, 12}, 0, 0, -1, bold, {}, {},
                 nullptr, "Enter Adjustment"});
    v.push_back({"TBPUSHBUTTON", "OCCDISPLAYADJUSTMENT", "&Display Adjustment", {86, 7, 80, 12}, 0, 0, -1, bold, {}, {},
                 nullptr, "Display Adjustment"});
    v.push_back({"TBPUSHBUTTON", "OCCPBEXIT", "E&xit", {37, 20, 49, 12}, tpl::DefaultButton, 0, -1, bold, {}, {},
                 nullptr, "Exit"});
    v.push_back({"TBPUSHBUTTON", "OCCPBCANCEL", "&Cancel", {86, 20, 49, 12}, 0, 0, -1, bold, {}, {}, nullptr, "Cancel"});
    return v;
  }();
  static const gui::DialogTemplate t{"LinkAdjWindow", 174, 40, ui::dialog_font(), "Adjustments", controls};
  return t;
}

}  // namespace

LINKADJWINDOW::LINKADJWINDOW() : TBDATADIALOG(true) {}

void LINKADJWINDOW::INIT() {
  TBDATADIALOG::INIT();
  ui::build_template(*this, adjustment_template());
  set_caption("Adjustments");
}

bool LINKADJWINDOW::SHOW(int show_state, std::string_view series, std::string_view number, std::string_view line,
                         int direct_option, bool allow_account, bool show_cancel) {
  Ref<LINKADJWINDOW> keep(this);
  if (destroyed()) return false;
  if (!show_cancel) {
    if (gui::Control* cancel = control(Symbol("OCCPBCANCEL"))) cancel->set_visible(false);
    if (gui::Control* exit = control(Symbol("OCCPBEXIT")))
      exit->set_geometry({(size().width - exit->size().width) / 2, exit->origin().y}, exit->size());
  }
  MGLVTSERIES = std::string(series);
  MGLVHNO = util::pad_left(util::trim(number), 6, '0');
  MGLISNO = std::string(line);
  DIRECTOPTION = direct_option;
  LALLOWACCOUNT = allow_account;
  RTNVAL = false;
  (void)show_state;
  SHOWINCENTER();
  if (DIRECTOPTION == 1 || DIRECTOPTION == 2) {
    // Opened directly the dialog is never seen: the list runs in its place
    // and closes it when it closes.
    go_away();
    if (DIRECTOPTION == 1)
      ENTERADJUSTMENT();
    else
      DISPLAYADJUSTMENT();
    const bool result = RTNVAL;
    if (!destroyed()) DESTROY();
    return result;
  }
  TBDATADIALOG::SHOW(0);
  return RTNVAL;
}

void LINKADJWINDOW::go_away() {
  if (!away()) PREORIGIN = origin();
  set_geometry(kAway, size());
}

void LINKADJWINDOW::come_back() {
  if (destroyed() || !away()) return;
  set_geometry(PREORIGIN, size());
}

bool LINKADJWINDOW::open_list(bool entry) {
  Ref<LINKADJWINDOW> keep(this);
  Ref<LINKBROWSER>& kept = entry ? OLINKEBROWSER : OLINKDBROWSER;
  // The list runs modally over the dialog's owner until it closes; the
  // dialog stands aside meanwhile.
  auto run = [](LINKBROWSER& list) {
    if (gui::has_host())
      list.show_modal();
    else
      list.SHOW();
  };
  if (kept && !kept->destroyed()) {
    go_away();
    run(*kept);
    return true;
  }
  kept = LINKBROWSER::open({}, MGLVTSERIES, MGLVHNO, MGLISNO, entry, this, LALLOWACCOUNT);
  if (!kept) return true;
  Ref<LINKBROWSER> list = kept;
  go_away();
  if (!entry) list->SHOWINCENTER();
  run(*list);
  return true;
}

bool LINKADJWINDOW::ENTERADJUSTMENT() { return open_list(true); }
bool LINKADJWINDOW::DISPLAYADJUSTMENT() { return open_list(false); }

bool LINKADJWINDOW::PBEXIT() {
  RTNVAL = true;
  if (!away() && !destroyed()) DESTROY();
  return true;
}

bool LINKADJWINDOW::PBCANCEL() {
  RTNVAL = false;
  if (!away() && !destroyed()) DESTROY();
  return true;
}

void LINKADJWINDOW::KEYUP(int key, unsigned modifiers) {
  if (key == gui::vk::ESCAPE && (modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) == 0) {
    if (!away()) PBEXIT();
    return;
  }
  TBDATADIALOG::KEYUP(key, modifiers);
}

void LINKADJWINDOW::DESTROY() {
  if (destroyed()) return;
  Ref<LINKADJWINDOW> keep(this);
  for (Ref<LINKBROWSER>* b : {&OLINKEBROWSER, &OLINKDBROWSER}) {
    Ref<LINKBROWSER> list = std::exchange(*b, nullptr);
    if (!list) continue;
    list->OLINKADJWINDOW = nullptr;
    if (!list->destroyed()) list->DESTROY();
  }
  TBDATADIALOG::DESTROY();
}

void LINKADJWINDOW::on_button_click(gui::Control& c) {
  Ref<LINKADJWINDOW> keep(this);
  const Symbol n = c.name();
  if (n == Symbol("OCCENTERADJUSTMENT"))
    ENTERADJUSTMENT();
  else if (n == Symbol("OCCDISPLAYADJUSTMENT"))
    DISPLAYADJUSTMENT();
  else if (n == Symbol("OCCPBEXIT"))
    PBEXIT();
  else if (n == Symbol("OCCPBCANCEL"))
    PBCANCEL();
  else
    TBDATADIALOG::on_button_click(c);
}

const rt::ClassInfo& LINKADJWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> LINKADJWINDOW& { return static_cast<LINKADJWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("LINKADJWINDOW", &ui::TBDATADIALOG::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<LINKADJWINDOW>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    auto text = [&a](std::size_t i) { return i < a.size() ? rt::text_or_empty(a[i]) : std::string(); };
                    auto logic = [&a](std::size_t i) { return i >= a.size() || !a[i].is_logic() || a[i].as_logic(); };
                    const int state = a.size() > 0 && a[0].is_number() ? static_cast<int>(a[0].as_long()) : 0;
                    const int direct = a.size() > 4 && a[4].is_number() ? static_cast<int>(a[4].as_long()) : 0;
                    return Usual(self(o).SHOW(state, text(1), text(2), text(3), direct, logic(5), logic(6)));
                  })
          .method("ENTERADJUSTMENT", [self](rt::Object& o, Args) { return Usual(self(o).ENTERADJUSTMENT()); })
          .method("DISPLAYADJUSTMENT", [self](rt::Object& o, Args) { return Usual(self(o).DISPLAYADJUSTMENT()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); })
          .method("PBCANCEL", [self](rt::Object& o, Args) { return Usual(self(o).PBCANCEL()); })
          .access("DIRECTOPTION", [self](rt::Object& o) { return Usual(static_cast<long>(self(o).DIRECTOPTION)); })
          .access("RTNVAL", [self](rt::Object& o) { return Usual(self(o).RTNVAL); });
  return c;
}

}  // namespace quim::accounting::receivables
