#include "report/preview.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/fieldspecs.h"
#include "platform/gui/host.h"
#include "report/device.h"
#include "report/services.h"
#include "ui/controls/richedit.h"
#include "ui/windows/dialogwindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/paths.h"

namespace quim::report {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::Font& text_font() {
  static const gui::Font f{"Courier New", 9};
  return f;
}

const gui::ControlTemplate kPreviewControls[] = {
    {"RICHEDIT20", "CTEXT", "", {6, 8, 174, 120}, gui::tpl::ReadOnly, 0, -1, &text_font()},
};

const gui::DialogTemplate& preview_template() {
  static const gui::DialogTemplate t{"PreviewWindow", 183, 136, ui::dialog_font(), "Preview Window", kPreviewControls};
  return t;
}

Ref<gui::Control> special_control(const gui::ControlTemplate& t) {
  if (t.klass == "RICHEDIT20") return rt::make_ref<ui::RICHEDIT20>(t.name);
  return {};
}

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

PREVIEWWINDOW::PREVIEWWINDOW() = default;

const rt::ClassInfo& PREVIEWWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> PREVIEWWINDOW& { return static_cast<PREVIEWWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("PREVIEWWINDOW", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<PREVIEWWINDOW>()); })
          .method("CREATE",
                  [self](rt::Object& o, Args a) {
                    auto s = [&](std::size_t i) { return rt::arg(a, i).is_string() ? rt::arg(a, i).str() : std::string(); };
                    auto l = [&](std::size_t i) { return rt::arg(a, i).is_logic() && rt::arg(a, i).as_logic(); };
                    return Usual(self(o).CREATE(s(0), s(1), rt::arg(a, 2), l(3), l(4)));
                  })
          .method("EDITQUIT", [self](rt::Object& o, Args) { return Usual(self(o).EDITQUIT()); })
          .method("EDITSAVE", [self](rt::Object& o, Args) { return Usual(self(o).EDITSAVE()); })
          .method("PREVIEWDESTROY", [self](rt::Object& o, Args) { return Usual(self(o).PREVIEWDESTROY()); })
          .method("PREVIEWEMAIL", [self](rt::Object& o, Args) { return Usual(self(o).PREVIEWEMAIL()); })
          .method("PREVIEWGRAPH", [self](rt::Object& o, Args) { return Usual(self(o).PREVIEWGRAPH()); })
          .method("PREVIEWPRINT", [self](rt::Object& o, Args) { return Usual(self(o).PREVIEWPRINT()); })
          .access("PORTNAME", [self](rt::Object& o) { return Usual(self(o).PORTNAME()); });
  return c;
}

void register_preview_window() { rt::register_class(PREVIEWWINDOW::klass()); }

void PREVIEWWINDOW::INIT() {
  TBDATAWINDOW::INIT();
  ui::build_template(*this, preview_template(), special_control);
  set_caption("Preview Window");
}

bool PREVIEWWINDOW::CREATE(std::string_view caption, std::string_view file, const Usual& attached, bool editable,
                           bool graph) {
  set_caption(caption);
  LEDITABLE = editable;
  CFILENAME = std::string(file);
  gui::Control& view = control_or_throw(Symbol("CTEXT"));
  // A print line is as wide as the report made it: the view scrolls
  // sideways rather than folding a line into two.
  view.set_word_wrap(false);
  view.set_value(Usual(read_whole(CFILENAME)));
  const int sw = gui::has_host() ? gui::host().screen_width() : 800;
  const int sh = gui::has_host() ? gui::host().screen_height() : 600;
  const int w = std::min(800, sw - 8);
  const int h = std::min(510, sh - 96);
  set_geometry(origin(), {w, h});
  view.set_geometry({5, 35}, {w - 20, h - 70});
  if (auto* e = dynamic_cast<ui::TEXTCONTROL*>(&view)) e->READONLY(!editable);
  if (editable) {
    TBTOOLBARADD("&Ok", Symbol("EDITSAVE"), Usual("Save && Exit"), Usual("BMPTBOK"));
    TBTOOLBARADD("E&xit", Symbol("EDITQUIT"), Usual("Exit Without Save"), Usual("BMPTBEXIT"), {}, Usual(true));
  } else {
    if (graph) TBTOOLBARADD("&Graph", Symbol("PREVIEWGRAPH"), Usual("Show Graph"), Usual("BMPTBGRAPH"));
    TBTOOLBARADD("&Print", Symbol("PREVIEWPRINT"), Usual("Print on Printer"), Usual("BMPTBPRINT"));
    TBTOOLBARADD("&Email", Symbol("PREVIEWEMAIL"), Usual("Email Report"), Usual("BMPTBEMAIL"));
    TBTOOLBARADD("E&xit", Symbol("PREVIEWDESTROY"), Usual("Exit from Preview"), Usual("BMPTBEXIT"), {}, Usual(true));
  }
  if (attached.is_object()) ATTACHEDCLASS = attached.as_object();
  return true;
}

std::string PREVIEWWINDOW::text() const {
  const gui::Control* c = control(Symbol("CTEXT"));
  return c && c->value().is_string() ? c->value().str() : std::string();
}

void PREVIEWWINDOW::SHOW() {
  if (destroyed()) return;
  SHOWINCENTER();
  TBTOOLBARSHOW();
  if (gui::Control* c = control(Symbol("CTEXT"))) set_focus(c);
  TBDATAWINDOW::SHOW();
}

void PREVIEWWINDOW::tell(const char* message) {
  if (!ATTACHEDCLASS) return;
  Ref<gui::Window> keep(this);  // the report may let go of this window meanwhile
  Ref<rt::Object> a = ATTACHEDCLASS;
  if (a->has_method(Symbol(message))) a->send(Symbol(message));
}

bool PREVIEWWINDOW::QUERYCLOSE() {
  if (closing_) return true;
  Ref<gui::Window> keep(this);
  closing_ = true;
  if (LEDITABLE) tell("EDITQUIT");
  tell("PREVIEWDESTROY");
  return true;
}

bool PREVIEWWINDOW::EDITQUIT() {
  Ref<gui::Window> keep(this);
  closing_ = true;
  if (!destroyed()) DESTROY();
  tell("EDITQUIT");
  return true;
}

bool PREVIEWWINDOW::EDITSAVE() {
  Ref<gui::Window> keep(this);
  const std::string t = text();
  closing_ = true;
  if (!destroyed()) DESTROY();
  // Written beside the file and renamed over it: a failed save leaves the
  // old file whole.
  FileOutputDevice out(CFILENAME);
  std::string why;
  if (!out.open(why) || !out.write(t) || !out.close(why)) {
    out.abandon();
    util::error_box(why.empty() ? "Failed to save " + CFILENAME : why);
  }
  tell("EDITSAVE");
  return true;
}

bool PREVIEWWINDOW::PREVIEWDESTROY() {
  Ref<gui::Window> keep(this);
  const bool was_closing = closing_;
  closing_ = true;
  if (!was_closing) tell("PREVIEWDESTROY");
  if (!destroyed()) DESTROY();
  return true;
}

bool PREVIEWWINDOW::PREVIEWEMAIL() {
  email_report_file(Ref<gui::Window>(this), caption(), caption(), CFILENAME);
  return true;
}

bool PREVIEWWINDOW::PREVIEWGRAPH() {
  tell("PREVIEWGRAPH");
  return true;
}

std::string PREVIEWWINDOW::PORTNAME() const {
  const Usual p = data::global_setting(Symbol("PRINTERPORT"));
  std::string s = p.is_string() ? p.str() : std::string();
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "PRN";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool PREVIEWWINDOW::PREVIEWPRINT() {
  Ref<gui::Window> keep(this);
  if (ATTACHEDCLASS) {
    tell("PREVIEWPRINT");
    return true;
  }
  const PrinterQueues queues = printer_services().queues ? printer_services().queues() : PrinterQueues{};
  const PrinterTarget t = resolve_printer_target(PORTNAME(), queues);
  std::string err = t.why;
  if (t.kind == PrinterTarget::Device) err = copy_to_device(CFILENAME, t.name, 1);
  if (t.kind == PrinterTarget::Queue)
    err = printer_services().print_text ? printer_services().print_text(t.name, CFILENAME, 1, 72)
                                        : "Printing on the queue " + t.name + " is not available in this program";
  if (!err.empty()) util::info_box("Warning", err);
  return true;
}

void PREVIEWWINDOW::on_key_down(const gui::Event& e) {
  if (e.key == gui::vk::F1 && (e.modifiers & gui::ModAlt) && !(e.modifiers & (gui::ModShift | gui::ModControl))) {
    ui::start_calculator();
    return;
  }
  TBDATAWINDOW::on_key_down(e);
}

void PREVIEWWINDOW::on_key_up(const gui::Event& e) {
  if (e.key == gui::vk::ESCAPE && !(e.modifiers & (gui::ModAlt | gui::ModControl))) {
    PREVIEWDESTROY();
    return;
  }
  TBDATAWINDOW::on_key_up(e);
}

}  // namespace quim::report
