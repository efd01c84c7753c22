#include "inventory/batches/batchmargin.h"

#include <vector>

#include "data/fieldspecs.h"
#include "inventory/batches/dialoginit.h"
#include "inventory/batches/newbatch.h"
#include "platform/gui/dialog_template.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"

namespace quim::inventory::batches {

using gui::ControlTemplate;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::Font& label_font() {
  static const gui::Font f{"Microsoft Sans Serif", 10, true};
  return f;
}
const gui::Font& value_font() {
  static const gui::Font f{"Microsoft Sans Serif", 9, false};
  return f;
}

const gui::DialogTemplate& margin_template() {
  static const std::vector<ControlTemplate> controls = [] {
    const gui::Font* label = &label_font();
    const gui::Font* value = &value_font();
    const gui::Font* button = &ui::bold_label_font();
    using namespace gui::tpl;
    std::vector<ControlTemplate> v;
    v.push_back({"TBFIXEDTEXT", "TEXT6", "Fixed Text", {8, 8, 200, 12}, 0, 0, -1, label});
    v.push_back({"TBSINGLELINEEDIT", "MARGIN6", "", {268, 8, 66, 12}, Disabled, 0, -1, value});
    v.push_back({"TBFIXEDTEXT", "TEXT5", "Fixed Text", {8, 25, 80, 12}, 0, 0, -1, label});
    v.push_back({"TBSINGLELINEEDIT", "MARGIN5", "", {88, 25, 48, 12}, Disabled, 0, -1, value});
    v.push_back({"TBFIXEDTEXT", "TEXT7", "Fixed Text", {138, 25, 152, 12}, 0, 0, -1, label});
    v.push_back({"TBSINGLELINEEDIT", "MARGIN7", "", {292, 25, 42, 12}, Disabled, 0, -1, value});
    v.push_back({"TBFIXEDTEXT", "TEXT1", "Fixed Text", {8, 44, 200, 12}, 0, 0, -1, label});
    v.push_back({"TBSINGLELINEEDIT", "MARGIN1", "", {268, 44, 66, 12}, Disabled, 0, -1, value});
    v.push_back({"TBFIXEDTEXT", "TEXT2", "Fixed Text", {8, 62, 200, 12}, 0, 0, -1, label});
    v.push_back({"TBSINGLELINEEDIT", "MARGIN2", "", {268, 62, 66, 12}, Disabled, 0, -1, value});
    v.push_back({"TBFIXEDTEXT", "TEXT3", "Fixed Text", {8, 81, 200, 12}, 0, 0, -1, label});
    v.push_back({"TBSINGLELINEEDIT", "MARGIN3", "", {268, 81, 66, 12}, Disabled, 0, -1, value});
    v.push_back({"TBFIXEDTEXT", "TEXT4", "Fixed Text", {8, 99, 200, 12}, 0, 0, -1, label});
    v.push_back({"TBSINGLELINEEDIT", "MARGIN4", "", {268, 99, 66, 12}, Disabled, 0, -1, value});
    v.push_back({"TBPUSHBUTTON", "PBOK", "&Ok", {80, 114, 53, 12}, 0, 0, -1, button});
    v.push_back({"TBPUSHBUTTON", "PBHELP", "&Help", {143, 114, 53, 12}, 0, 0, -1, button});
    return v;
  }();
  static const gui::DialogTemplate t{"DispBhMarginWindow", 337, 127, ui::dialog_font(), "DataWindow Caption",
                                     controls};
  return t;
}

std::string numbered(const char* stem, int n) { return stem + std::to_string(n); }

}  // namespace

DISPBHMARGINWINDOW::DISPBHMARGINWINDOW() : TBDATADIALOG(true) {}

Ref<DISPBHMARGINWINDOW> DISPBHMARGINWINDOW::make(Ref<gui::Window> parent, Ref<rt::Object> server) {
  auto w = rt::make_ref<DISPBHMARGINWINDOW>();
  if (server) w->USE(server);
  gui::Window::construct(*w, std::move(parent));
  return w;
}

void DISPBHMARGINWINDOW::INIT() {
  TBDATADIALOG::INIT();
  ui::build_template(*this, margin_template(), [](const ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass != "TBSINGLELINEEDIT") return {};
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    e->FIELDSPEC(rt::make_ref<data::RATEFS>());
    e->HYPERLABEL(data::make_label(Symbol(t.name), "Fixed Text", "MRP"));
    e->set_alignment(gui::TextAlignment::Right);
    return e;
  });
  set_caption("DataWindow Caption");
}

void DISPBHMARGINWINDOW::set_label(int n, std::string_view text) {
  if (gui::Control* c = control(Symbol(numbered("TEXT", n)))) c->set_caption(text);
}

void DISPBHMARGINWINDOW::set_margin(int n, double value) {
  if (auto* c = dynamic_cast<ui::TEXTCONTROL*>(control(Symbol(numbered("MARGIN", n))))) c->VALUE(Usual(value));
}

double DISPBHMARGINWINDOW::margin(int n) const {
  auto* c = dynamic_cast<ui::TEXTCONTROL*>(control(Symbol(numbered("MARGIN", n))));
  if (!c) return 0;
  const Usual v = c->VALUE();
  return v.is_number() ? v.as_double() : 0;
}

bool DISPBHMARGINWINDOW::PBOK() {
  DESTROY();
  return true;
}

bool DISPBHMARGINWINDOW::PBHELP() {
  if (!HELPTEXT.empty()) ui::TBMESSAGEBOX::make(Ref<gui::Window>(this), Usual("Margin Calculation"), Usual(HELPTEXT))->SHOWMODAL();
  return true;
}

void DISPBHMARGINWINDOW::KEYUP(int key, unsigned modifiers) {
  Ref<gui::Window> keep(this);
  const bool plain = (modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) == 0;
  TBDATADIALOG::KEYUP(key, modifiers);
  if (destroyed()) return;
  if (key == gui::vk::ESCAPE && plain) {
    DESTROY();
    return;
  }
  if (key == gui::vk::F2 && plain && settings::global_logic("SUPERUSER") && settings::global_logic("USERSUPER")) {
    LEDIT = true;
    if (gui::Control* c = control(Symbol("MARGIN7"))) {
      c->set_enabled(true);
      set_focus(c);
    }
  }
}

Usual DISPBHMARGINWINDOW::no_ivar_get(Symbol name) {
  if (gui::Control* c = prefixed_control(*this, name)) return Usual(Ref<rt::Object>(c));
  return TBDATADIALOG::no_ivar_get(name);
}

const rt::ClassInfo& DISPBHMARGINWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> DISPBHMARGINWINDOW& { return static_cast<DISPBHMARGINWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("DISPBHMARGINWINDOW", &ui::TBDATADIALOG::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DISPBHMARGINWINDOW>()); })
          // (owner, control id, server, extra value)
          .method("INIT",
                  [self](rt::Object& o, Args a) { return init_entry_dialog(self(o), a); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("PBHELP", [self](rt::Object& o, Args) { return Usual(self(o).PBHELP()); })
          .ivar("HELPTEXT", [self](rt::Object& o) { return Usual(self(o).HELPTEXT); },
                [self](rt::Object& o, const Usual& v) { self(o).HELPTEXT = v.is_string() ? std::string(v.str()) : ""; })
          .access("LEDIT", [self](rt::Object& o) { return Usual(self(o).LEDIT); });
  return c;
}

void register_batch_margin_window() { rt::register_class(DISPBHMARGINWINDOW::klass()); }

}  // namespace quim::inventory::batches
