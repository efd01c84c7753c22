#include "ui/dialogs/textpreview.h"

#include "platform/gui/dialog_template.h"
#include "platform/os/files.h"
#include "ui/windows/dlgtemplate.h"

namespace quim::ui {

using rt::Symbol;
using rt::Usual;

namespace {

const gui::DialogTemplate& preview_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBMULTILINEEDIT", "MTEXT", "", {4, 4, 412, 240}, gui::tpl::ReadOnly},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {366, 249, 50, 14}},
  };
  static const gui::DialogTemplate t{"TextPreview", 420, 267, dialog_font(), "", controls};
  return t;
}

}  // namespace

rt::Ref<TEXTPREVIEW> TEXTPREVIEW::open(rt::Ref<Window> owner, const std::string& path, std::string_view title) {
  auto w = rt::make_ref<TEXTPREVIEW>();
  gui::Window::construct(*w, std::move(owner));
  if (w->destroyed()) return w;
  w->set_caption(title);
  w->LOADFILE(path);
  w->SHOW();
  return w;
}

void TEXTPREVIEW::INIT() { build_template(*this, preview_template()); }

bool TEXTPREVIEW::LOADFILE(const std::string& path) {
  std::optional<std::string> text = path.empty() ? std::nullopt : os::read_file(path);
  if (Control* c = control(Symbol("MTEXT"))) c->set_value(Usual(text.value_or(std::string())));
  return text.has_value();
}

bool TEXTPREVIEW::PBEXIT() {
  if (!destroyed()) DESTROY();
  return true;
}

std::string TEXTPREVIEW::text() const {
  const Control* c = control(Symbol("MTEXT"));
  return c && c->value().is_string() ? c->value().str() : std::string();
}

void TEXTPREVIEW::on_button_click(Control& c) {
  if (c.name() == Symbol("PBEXIT")) {
    PBEXIT();
    return;
  }
  TBDATAWINDOW::on_button_click(c);
}

const rt::ClassInfo& TEXTPREVIEW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TEXTPREVIEW", &TBDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TEXTPREVIEW>()); })
          .method("PBEXIT", [](rt::Object& o, std::span<const Usual>) {
            return Usual(static_cast<TEXTPREVIEW&>(o).PBEXIT());
          });
  return c;
}

void register_text_preview() { rt::register_class(TEXTPREVIEW::klass()); }

}  // namespace quim::ui
