#include "report/fmtdoc/fmtconvertac.h"

#include "data/fieldspecs.h"
#include "platform/gui/event.h"
#include "report/fmtdoc/fmtconvert.h"
#include "ui/controls/pickedits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"

namespace quim::report::fmtdoc {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::Font& button_font() {
  static const gui::Font f{"Microsoft Sans Serif", 8, true};
  return f;
}

const gui::DialogTemplate& convert_template() {
  using gui::ControlTemplate;
  const gui::Font* bf = &button_font();
  static const ControlTemplate controls[] = {
      {"TBFILEOPENDIALOGSLE", "MDOSFILE", "", {101, 6, 84, 13}},
      {"TBSINGLELINEEDIT", "MNEWFILE", "", {101, 23, 84, 12}},
      {"TBPUSHBUTTON", "CONVERTFILE", "&Ok", {56, 46, 36, 12}, gui::tpl::DefaultButton, 0, -1, bf, {}, {}, nullptr,
       "ok"},
      {"TBPUSHBUTTONNOVALIDATION", "DESTROY", "&Cancel", {96, 46, 36, 12}, 0, 0, -1, bf, {}, {}, nullptr, "cancel"},
      {"TBFIXEDTEXT", "SC_NEWFILE", "New Format File Name :", {6, 22, 90, 13}, 0, 0, -1, bf},
      {"TBFIXEDTEXT", "SC_DOSFILE", "Format File Name (DOS):", {6, 7, 94, 10}, 0, 0, -1, bf},
  };
  static const gui::DialogTemplate t{"FORMATCONVERTWINDOW", 188, 62, gui::Font{"MS Shell Dlg", 8},
                                     "Format File Conversion", controls};
  return t;
}

std::string text_of(gui::Control* c) { return c ? rt::text_or_empty(c->value()) : std::string(); }

}  // namespace

void FORMATCONVERTDIALOG::INIT() {
  ui::TBDIALOGWINDOW::INIT();
  ui::build_template(*this, convert_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass != "TBFILEOPENDIALOGSLE") return {};
    auto e = rt::make_ref<ui::TBFILEOPENDIALOGSLE>(t.name);
    e->FIELDSPEC(rt::make_ref<data::CHARACTER80>());
    e->FILTER = {"*.DBF", "*.*"};
    e->FILTERDESC = {"Format Files", "All Files"};
    return e;
  });
  if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(control(Symbol("MNEWFILE"))))
    e->FIELDSPEC(rt::make_ref<data::CHARACTER80>());
  set_caption("Format File Conversion");
}

bool FORMATCONVERTDIALOG::CONVERTFILE() {
  Ref<FORMATCONVERTDIALOG> keep(this);
  const FileConversionResult r =
      convert_format_file(text_of(control(Symbol("MDOSFILE"))), text_of(control(Symbol("MNEWFILE"))));
  switch (r.outcome) {
    case FileConversion::Refused:
      util::error_box(r.message);
      return false;
    case FileConversion::Converted:
      util::info_box("Convert", r.message);
      break;
    case FileConversion::NotConverted:
    case FileConversion::NotWritten:
      util::error_box(r.message);
      break;
  }
  if (!destroyed()) DESTROY();
  return true;
}

int FORMATCONVERTDIALOG::KEYUP(int key, unsigned modifiers) {
  if (key == gui::vk::ESCAPE && (modifiers & gui::ModShift)) return 1;
  return ui::TBDIALOGWINDOW::KEYUP(key, modifiers);
}

const rt::ClassInfo& FORMATCONVERTDIALOG::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> FORMATCONVERTDIALOG& { return static_cast<FORMATCONVERTDIALOG&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("FORMATCONVERTDIALOG", &ui::TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<FORMATCONVERTDIALOG>()); })
          .method("CONVERTFILE", [self](rt::Object& o, Args) { return Usual(self(o).CONVERTFILE()); })
          .method("DESTROY", [self](rt::Object& o, Args) {
            self(o).DESTROY();
            return Usual(true);
          });
  return c;
}

void register_format_convert_dialog() { rt::register_class(FORMATCONVERTDIALOG::klass()); }

}  // namespace quim::report::fmtdoc
