#include "ui/dialogs/msgbox.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "data/fieldspec.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/timer.h"
#include "platform/os/files.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/paths.h"
#include "util/tablestate.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

// The lines of a text: CR LF ends a line, and so does a lone LF or CR (the
// screen breaks the line at either).
std::vector<std::string> split_crlf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

const data::HyperLabel* as_label(const Usual& v) {
  return v.is_object() ? dynamic_cast<const data::HyperLabel*>(v.as_object().get()) : nullptr;
}

bool valid_kind(long k) {
  switch (k) {
    case 1: case 2: case 3: case 4: case 5: case 6:
    case 11: case 12: case 13: case 14: case 15: case 16:
      return true;
    default:
      return false;
  }
}

int icon_of_kind(int kind) {
  switch (kind % 10) {
    case 3: return kIconWarning;
    case 4: return 10004;
    case 5: return kIconInformation;
    case 6: return kIconError;
    default: return kIconQuestion;
  }
}

bool single_button(int kind) { return (kind % 10) >= 4; }

// The box as its template lays it out; every place but the sizes of the
// buttons and the icon is worked out again when the box is shown.
const gui::DialogTemplate& text_box_template() {
  static const gui::Font dialog{"MS Sans Serif", 8};
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "CTEXT", "text", {35, 3, 89, 24}, 0, 0, -1, &bold_label_font()},
      {"TBPUSHBUTTON", "PBYES", "&Yes", {16, 32, 50, 13}},
      {"TBPUSHBUTTON", "PBNO", "&No", {69, 32, 49, 13}},
      {"TBFIXEDICON", "ICON", "", {4, 5, 21, 20}},
  };
  static const gui::DialogTemplate t{"dlgTextBox", 128, 50, dialog, ".", controls};
  return t;
}

// Where a window's lower-left corner is on the screen: a child window's
// origin counts from its owner's.
gui::Point screen_origin(const Window& w) {
  gui::Point p = w.origin();
  for (const Window* o = &w; o->window_kind() == gui::WindowKind::Child && o->owner();) {
    o = o->owner().get();
    p.x += o->origin().x;
    p.y += o->origin().y;
  }
  return p;
}

DLGTEXTBOX& box(rt::Object& o) { return static_cast<DLGTEXTBOX&>(o); }

// A line wider than `limit` pixels broken into lines that fit: at the last
// blank that fits, or inside a word longer than the limit. Nothing is cut
// or dropped, and the blank a line is broken at goes with the break.
std::vector<std::string> wrapped(const gui::Font& font, const std::string& line, int limit) {
  std::vector<std::string> out;
  std::string rest = line;
  auto fits = [&](std::size_t n) { return gui::text_extent(font, rest.substr(0, n)).width <= limit; };
  while (rest.size() > 1 && !fits(rest.size())) {
    // The longest beginning that fits (one character at the least).
    std::size_t lo = 1, hi = rest.size();
    while (lo + 1 < hi) {
      const std::size_t mid = (lo + hi) / 2;
      (fits(mid) ? lo : hi) = mid;
    }
    std::size_t at = lo;
    const std::size_t blank = rest.rfind(' ', lo);
    if (blank != std::string::npos && blank > 0) at = blank;
    out.push_back(rest.substr(0, at));
    rest.erase(0, at < rest.size() && rest[at] == ' ' ? at + 1 : at);
  }
  out.push_back(rest);
  return out;
}

std::string two_digits(int v) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

// ---- FixedIcon ----------------------------------------------------------------

FixedIcon::FixedIcon(std::string_view name, int resource)
    : Control(gui::ControlKind::FixedText, name), resource_(resource) {}

void FixedIcon::set_resource(int r) {
  if (r == resource_) return;
  resource_ = r;
  changed(gui::ChangeKind::Value);
}

const rt::ClassInfo& FixedIcon::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBFIXEDICON", &Control::klass())
                                     .access("RESOURCE", [](rt::Object& o) {
                                       return Usual(static_cast<FixedIcon&>(o).resource());
                                     });
  return c;
}

// ---- DLGTEXTBOX ----------------------------------------------------------------

DLGTEXTBOX::DLGTEXTBOX() = default;

void DLGTEXTBOX::take_arguments(const Usual& caption, const Usual& text, const Usual& kind) {
  const data::HyperLabel* cl = as_label(caption);
  if (caption.is_string()) {
    caption_arg_ = caption.str();
  } else if (cl) {
    caption_arg_ = cl->caption();
    if (text.is_nil()) text_ = cl->description();
  }
  if (text.is_string())
    text_ = text.str();
  else if (const data::HyperLabel* tl = as_label(text))
    text_ = tl->description();
  if (kind.is_logic())
    BOXTYPE = kind.as_logic() ? 1 : 2;
  else if (kind.is_number() && valid_kind(kind.as_long()))
    BOXTYPE = static_cast<int>(kind.as_long());
  else
    BOXTYPE = 1;
}

Ref<DLGTEXTBOX> DLGTEXTBOX::make(Ref<Window> owner, const Usual& caption, const Usual& text, const Usual& kind) {
  return build<DLGTEXTBOX>(std::move(owner), caption, text, kind);
}

void DLGTEXTBOX::INIT() {
  const int kind = BOXTYPE;
  build_template(*this, text_box_template(), [kind](const gui::ControlTemplate& t) -> Ref<Control> {
    if (t.klass == "TBFIXEDICON") return rt::make_ref<FixedIcon>(t.name, icon_of_kind(kind));
    return {};
  });
  set_caption(caption_arg_);
  CTEXT = control(Symbol("CTEXT"));
  CTEXT->set_value(Usual(text_));
  CTEXT->set_alignment(gui::TextAlignment::Left);
  PBYES_ = control(Symbol("PBYES"));
  PBNO_ = control(Symbol("PBNO"));
  ICON = static_cast<FixedIcon*>(control(Symbol("ICON")));
}

std::string DLGTEXTBOX::MESSAGE() const {
  if (!CTEXT) return text_;
  return CTEXT->value().is_string() ? CTEXT->value().str() : std::string();
}

void DLGTEXTBOX::MESSAGE(std::string_view text) {
  text_ = text;
  if (CTEXT) CTEXT->set_value(Usual(text_));
}

// Room kept right of a message box's text.
constexpr int kTextRightMargin = 15;
// What a desktop's frame draws on a title bar beside the caption: its icon
// on the left, the minimise, maximise and close buttons on the right.
constexpr int kTitleBarControls = 140;

void DLGTEXTBOX::CHANGESIZE() {
  if (!CTEXT) return;
  // 1. The message always begins with an empty line.
  std::string text = "\r\n" + MESSAGE();
  MESSAGE(text);
  // 2, 3. Buttons and their captions.
  const int w1 = PBYES_->size().width;
  int w2 = PBNO_->size().width;
  const bool one = single_button(BOXTYPE);
  if (one) {
    PBNO_->set_visible(false);
    PBYES_->set_caption("&Ok");
    w2 = 0;
  }
  if (BOXTYPE == 2 || BOXTYPE == 12) {
    PBYES_->set_caption("&Ok");
    PBNO_->set_caption("&Cancel");
  } else if (BOXTYPE == 3 || BOXTYPE == 13) {
    PBYES_->set_caption("&Retry");
    PBNO_->set_caption("&Cancel");
  }
  set_focus(PBYES_);
  ICON->set_resource(icon_of_kind(BOXTYPE));
  // 4, 5. Lines and the text width, at least the caption's less the icon's.
  // The text is measured in the face it is drawn in, the caption in the
  // dialog's, so that neither is cut.
  const gui::Dimension icon = ICON->size();
  const gui::Font text_font = CTEXT->font() ? *CTEXT->font() : text_box_template().font;
  // A line too wide for the screen is broken into lines that fit, so that
  // the box stays within two thirds of the screen's width and is read
  // whole (a long error text, a list of values that did not fit).
  const int limit = std::max(screen_area().width * 2 / 3 - icon.width - 20 - kTextRightMargin, 100);
  std::vector<std::string> lines;
  bool broken = false;
  for (const std::string& l : split_crlf(text)) {
    const std::vector<std::string> parts = wrapped(text_font, l, limit);
    broken = broken || parts.size() > 1;
    lines.insert(lines.end(), parts.begin(), parts.end());
  }
  if (broken) {
    std::string shown;
    for (std::size_t i = 0; i < lines.size(); ++i) shown += (i ? "\r\n" : "") + lines[i];
    CTEXT->set_value(Usual(shown));
  }
  // The title bar shows the caption in a bold face beside the frame's own
  // icon and buttons: the box is at least as wide as all of them.
  // (Desktops draw titles a little larger than dialog text.)
  gui::Font title_font = text_box_template().font;
  title_font.bold = true;
  title_font.point_size = std::max(title_font.point_size, 8) + 2;
  const int title_room = gui::text_extent(title_font, caption()).width + kTitleBarControls;
  int tw = std::max(title_room - icon.width - 20 - kTextRightMargin, 0);
  for (const std::string& l : lines) tw = std::max(tw, gui::text_extent(text_font, l).width);
  // 6. Heights: at least three lines are reserved.
  // A line's height is the font's, measured on a letter: the text shown
  // starts with an empty line, which measures nothing on some hosts.
  const int lh = gui::text_extent(text_font, "X").height;
  const int n = static_cast<int>(lines.size());
  const int th = lh * n + 5;
  const int reserved = lh * std::max(n, 3) + 5;
  // 7. The box.
  const int bh = PBYES_->size().height;
  // The text keeps a margin on its right as wide as the gap left of it, so
  // that its last letters are never drawn against or past the frame.
  const int bw = std::max(tw + icon.width + 20 + kTextRightMargin, w1 + w2 + 20);
  const int boxh = std::max(reserved, icon.height) + 22 + bh + 20;
  const int inner = boxh - 20;
  set_geometry(origin(), {bw, boxh});
  // 8. Buttons along the bottom, centred.
  const int gap = one ? 0 : 5;
  const int x1 = (bw - w1 - w2 - gap) / 2 - 1;
  PBYES_->set_geometry({x1, 5}, PBYES_->size());
  PBNO_->set_geometry(one ? gui::Point{x1, 5} : gui::Point{x1 + w1 + 5, 5}, PBNO_->size());
  // 9. The icon 15 pixels below the top.
  ICON->set_geometry({7, inner - icon.height - 15}, icon);
  // 10. Text and icon centred between the buttons and the top.
  const int base = 5 + bh + (inner - bh - 5 - std::max(th, icon.height)) / 2;
  CTEXT->set_geometry({5 + icon.width + 15, base + std::max(icon.height - th, 0) / 2}, {tw, th});
}

bool DLGTEXTBOX::SHOWINCENTER() {
  const gui::Dimension me = size();
  Window* own = owner().get();
  const Ref<Window> shell = main_window_owner();
  const bool is_shell = own && (own == shell.get() || dynamic_cast<gui::ShellWindow*>(own));
  const bool is_app = own && own->is_instance_of(Symbol("APP"));
  const gui::Dimension screen = screen_area();
  // The box is a window of its own, placed on the screen: the middle of
  // the screen, or the owner's lower right corner worked out from the
  // owner's size and then moved to where the owner is.
  if (!own || is_shell || is_app) {
    set_geometry({std::max(screen.width - me.width, 1) / 2, std::max(screen.height - me.height, 1) / 2}, me);
    return true;
  }
  const gui::Point at = screen_origin(*own);
  const int x = std::max(std::min(own->size().width - me.width - 6, screen.width), 2);
  const int y = -2 + std::max(0, -at.y);
  set_geometry({at.x + x, at.y + y}, me);
  return true;
}

bool DLGTEXTBOX::SHOWMODAL() {
  if (destroyed()) return RTNVAL;
  CHANGESIZE();
  SHOWINCENTER();
  Ref<Window> keep(this);
  show_modal();
  return RTNVAL;
}

void DLGTEXTBOX::PBYES() {
  RTNVAL = true;
  end_dialog(Usual(true));
}

void DLGTEXTBOX::PBNO() {
  RTNVAL = false;
  end_dialog(Usual(false));
}

int DLGTEXTBOX::KEYUP(int key, unsigned modifiers) {
  if (key == gui::vk::ESCAPE && !(modifiers & (gui::ModAlt | gui::ModControl))) {
    if (BOXTYPE > 10)
      PBYES();
    else
      PBNO();
    return 0;
  }
  return TBDIALOGWINDOW::KEYUP(key, modifiers);
}

const rt::ClassInfo& DLGTEXTBOX::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("DLGTEXTBOX", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DLGTEXTBOX>()); })
          .method("SHOW", [](rt::Object& o, Args) { return Usual(box(o).SHOWMODAL()); })
          .method("PBYES", [](rt::Object& o, Args) { box(o).PBYES(); return Usual(); })
          .method("PBNO", [](rt::Object& o, Args) { box(o).PBNO(); return Usual(); })
          .method("CHANGESIZE", [](rt::Object& o, Args) { box(o).CHANGESIZE(); return Usual(); })
          .method("SHOWINCENTER", [](rt::Object& o, Args) { return Usual(box(o).SHOWINCENTER()); })
          .ivar("BOXTYPE", [](rt::Object& o) { return Usual(box(o).BOXTYPE); },
                [](rt::Object& o, const Usual& v) { box(o).BOXTYPE = static_cast<int>(v.as_long()); })
          .ivar("RTNVAL", [](rt::Object& o) { return Usual(box(o).RTNVAL); },
                [](rt::Object& o, const Usual& v) { box(o).RTNVAL = v.as_logic(); })
          .access("MESSAGE", [](rt::Object& o) { return Usual(box(o).MESSAGE()); })
          .assign("MESSAGE", [](rt::Object& o, const Usual& v) {
            box(o).MESSAGE(v.is_string() ? v.as_string() : std::string_view());
          });
  return c;
}

// ---- subclasses ------------------------------------------------------------------

Ref<TBERRORBOX> TBERRORBOX::make(Ref<Window> owner, const Usual& text) {
  return build<TBERRORBOX>(std::move(owner), Usual("Error"), text, Usual(6));
}
const rt::ClassInfo& TBERRORBOX::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBERRORBOX", &DLGTEXTBOX::klass()).factory([] {
    Ref<TBERRORBOX> b = rt::make_ref<TBERRORBOX>();
    b->BOXTYPE = 6;
    return Ref<rt::Object>(b);
  });
  return c;
}

Ref<TBINFOBOX> TBINFOBOX::make(Ref<Window> owner, const Usual& caption, const Usual& text) {
  return build<TBINFOBOX>(std::move(owner), caption, text, Usual(5));
}
const rt::ClassInfo& TBINFOBOX::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBINFOBOX", &DLGTEXTBOX::klass()).factory([] {
    Ref<TBINFOBOX> b = rt::make_ref<TBINFOBOX>();
    b->BOXTYPE = 5;
    return Ref<rt::Object>(b);
  });
  return c;
}

Ref<TBWARNINGBOX> TBWARNINGBOX::make(Ref<Window> owner, const Usual& caption, const Usual& text) {
  return build<TBWARNINGBOX>(std::move(owner), caption, text, Usual(4));
}
const rt::ClassInfo& TBWARNINGBOX::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBWARNINGBOX", &DLGTEXTBOX::klass()).factory([] {
    Ref<TBWARNINGBOX> b = rt::make_ref<TBWARNINGBOX>();
    b->BOXTYPE = 4;
    return Ref<rt::Object>(b);
  });
  return c;
}

Ref<TBYESNOBOX> TBYESNOBOX::make(Ref<Window> owner, const Usual& caption, const Usual& text,
                                 bool escape_answers_yes, std::string_view yes, std::string_view no) {
  Ref<TBYESNOBOX> b = build<TBYESNOBOX>(std::move(owner), caption, text, Usual(escape_answers_yes ? 11 : 1));
  b->YESCAPTION = yes;
  b->NOCAPTION = no;
  return b;
}
void TBYESNOBOX::CHANGESIZE() {
  DLGTEXTBOX::CHANGESIZE();
  if (PBYES_) PBYES_->set_caption(YESCAPTION);
  if (PBNO_) PBNO_->set_caption(NOCAPTION);
}
const rt::ClassInfo& TBYESNOBOX::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBYESNOBOX", &DLGTEXTBOX::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBYESNOBOX>()); })
          .ivar("YESCAPTION", [](rt::Object& o) { return Usual(static_cast<TBYESNOBOX&>(o).YESCAPTION); },
                [](rt::Object& o, const Usual& v) { static_cast<TBYESNOBOX&>(o).YESCAPTION = v.str(); })
          .ivar("NOCAPTION", [](rt::Object& o) { return Usual(static_cast<TBYESNOBOX&>(o).NOCAPTION); },
                [](rt::Object& o, const Usual& v) { static_cast<TBYESNOBOX&>(o).NOCAPTION = v.str(); });
  return c;
}

Ref<TBOKCANCELBOX> TBOKCANCELBOX::make(Ref<Window> owner, const Usual& caption, const Usual& text,
                                       bool escape_answers_ok) {
  return build<TBOKCANCELBOX>(std::move(owner), caption, text, Usual(escape_answers_ok ? 12 : 2));
}
const rt::ClassInfo& TBOKCANCELBOX::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBOKCANCELBOX", &DLGTEXTBOX::klass()).factory([] {
    Ref<TBOKCANCELBOX> b = rt::make_ref<TBOKCANCELBOX>();
    b->BOXTYPE = 2;
    return Ref<rt::Object>(b);
  });
  return c;
}

Ref<TBRETRYCANCELBOX> TBRETRYCANCELBOX::make(Ref<Window> owner, const Usual& caption, const Usual& text,
                                             bool escape_answers_retry) {
  return build<TBRETRYCANCELBOX>(std::move(owner), caption, text, Usual(escape_answers_retry ? 13 : 3));
}
const rt::ClassInfo& TBRETRYCANCELBOX::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBRETRYCANCELBOX", &DLGTEXTBOX::klass()).factory([] {
    Ref<TBRETRYCANCELBOX> b = rt::make_ref<TBRETRYCANCELBOX>();
    b->BOXTYPE = 3;
    return Ref<rt::Object>(b);
  });
  return c;
}

bool append_error_log_line(std::string_view text) {
  if (!rt::settings().error_log) return false;
  const std::optional<std::string> path = util::find_file(util::DEFAULTDIR("QUIMERR.LOG"));
  if (!path) return false;  // the log is never created here
  const std::time_t t =
      std::chrono::system_clock::to_time_t(gui::has_host() ? gui::host().now() : std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&t, &tm);
  const rt::Date day = rt::Date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  const std::string line = std::string(text) + ' ' + day.dtoc() + ' ' + two_digits(tm.tm_hour) + ':' +
                           two_digits(tm.tm_min) + ':' + two_digits(tm.tm_sec) + "\r\n";
  return os::append_whole(*path, line, false) == 0;
}

Ref<TBLOGERRORBOX> TBLOGERRORBOX::make(Ref<Window> owner, const Usual& text) {
  std::string line;
  if (text.is_string())
    line = text.str();
  else if (const data::HyperLabel* l = as_label(text))
    line = l->description();
  append_error_log_line(line);
  return build<TBLOGERRORBOX>(std::move(owner), Usual("Quim Log Error"), text, Usual(6));
}
const rt::ClassInfo& TBLOGERRORBOX::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBLOGERRORBOX", &DLGTEXTBOX::klass()).factory([] {
    Ref<TBLOGERRORBOX> b = rt::make_ref<TBLOGERRORBOX>();
    b->BOXTYPE = 6;
    return Ref<rt::Object>(b);
  });
  return c;
}

Ref<TBMESSAGEBOX> TBMESSAGEBOX::make(Ref<Window> owner, const Usual& caption, const Usual& text) {
  return build<TBMESSAGEBOX>(std::move(owner), caption, text, Usual(5));
}
void TBMESSAGEBOX::TIMER() {
  if (!destroyed()) end_dialog(Usual(RTNVAL));
}
const rt::ClassInfo& TBMESSAGEBOX::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBMESSAGEBOX", &TBINFOBOX::klass())
          .factory([] {
            Ref<TBMESSAGEBOX> b = rt::make_ref<TBMESSAGEBOX>();
            b->BOXTYPE = 5;
            return Ref<rt::Object>(b);
          })
          // SHOW takes two arguments and passes on neither: the box has no show state.
          .method("SHOW", [](rt::Object& o, Args) { return Usual(box(o).SHOWMODAL()); })
          .method("TIMER", [](rt::Object& o, Args) {
            static_cast<TBMESSAGEBOX&>(o).TIMER();
            return Usual();
          });
  return c;
}

// ---- QUESTIONBOX -------------------------------------------------------------------

QUESTIONBOX::QUESTIONBOX(Ref<Window> owner, std::string caption, std::string text, bool yes_no, bool ok_cancel)
    : owner_(std::move(owner)), caption_(std::move(caption)), text_(std::move(text)) {
  namespace mb = gui::mb;
  if (yes_no)
    style_ = mb::YESNO | mb::ICONQUESTION;
  else if (ok_cancel)
    style_ = mb::OKCANCEL | mb::ICONQUESTION;
  else
    style_ = mb::RETRYCANCEL | mb::ICONEXCLAMATION;
}

bool QUESTIONBOX::SHOW() {
  const int a = gui::host().message_box(owner_.get(), text_, caption_, style_);
  return a == gui::id::YES || a == gui::id::OK || a == gui::id::RETRY;
}

const rt::ClassInfo& QUESTIONBOX::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("QUESTIONBOX").method("SHOW", [](rt::Object& o, Args) {
    return Usual(static_cast<QUESTIONBOX&>(o).SHOW());
  });
  return c;
}

// ---- the utility library's boxes ---------------------------------------------------

Ref<Window> main_window_owner() {
  auto& f = framework_services().main_window;
  rt::Object* m = f ? f() : nullptr;
  return Ref<Window>(dynamic_cast<Window*>(m));
}

util::BoxHandler install_message_boxes() {
  return util::set_box_handler([](const util::Box& b) -> bool {
    Ref<Window> owner = main_window_owner();
    const Usual caption(b.caption), text(b.text);
    switch (b.kind) {
      case util::BoxKind::Error:
        TBERRORBOX::make(owner, text)->SHOWMODAL();
        return true;
      case util::BoxKind::Info:
        TBINFOBOX::make(owner, caption, text)->SHOWMODAL();
        return true;
      case util::BoxKind::Warning:
        TBWARNINGBOX::make(owner, caption, text)->SHOWMODAL();
        return true;
      case util::BoxKind::YesNo:
        return TBYESNOBOX::make(owner, caption, text, false, b.yes_label.empty() ? "&Yes" : b.yes_label,
                                b.no_label.empty() ? "&No" : b.no_label)
            ->SHOWMODAL();
      case util::BoxKind::OkCancel:
        return TBOKCANCELBOX::make(owner, caption, text)->SHOWMODAL();
      case util::BoxKind::RetryCancel:
        return TBRETRYCANCELBOX::make(owner, caption, text)->SHOWMODAL();
    }
    return false;
  });
}

void register_message_box_classes() {
  for (const rt::ClassInfo* c : {&DLGTEXTBOX::klass(), &TBERRORBOX::klass(), &TBINFOBOX::klass(),
                                 &TBWARNINGBOX::klass(), &TBYESNOBOX::klass(), &TBOKCANCELBOX::klass(),
                                 &TBRETRYCANCELBOX::klass(), &TBLOGERRORBOX::klass(), &TBMESSAGEBOX::klass()})
    rt::register_class(*c);
}

}  // namespace quim::ui
