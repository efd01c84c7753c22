#include "mail/emailconfig.h"

#include "mail/mailsettings.h"
#include "platform/gui/dialog_template.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

#include <utility>

namespace quim::mail {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::Font& heading_font() {
  static const gui::Font f{"MS Sans Serif", 24, true};
  return f;
}
const gui::Font& group_font() {
  static const gui::Font f{"MS Sans Serif", 10, true};
  return f;
}

const gui::DialogTemplate& config_template() {
  using gui::ControlTemplate;
  const gui::Font* label = &ui::bold_dialog_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "FIXEDTEXT6", "Internet Mail", {8, 4, 200, 26}, 0, 0, -1, &heading_font()},
      {"TBGROUPBOX", "GROUPBOX2", "Personal Information:", {6, 34, 262, 50}, 0, 0, -1, &group_font()},
      {"TBFIXEDTEXT", "FIXEDTEXT4", "&Full name", {14, 50, 66, 10}, 0, 0, -1, label},
      {"TBSINGLELINEEDIT", "SLEFULLNAME", "", {84, 48, 176, 13}},
      {"TBFIXEDTEXT", "FIXEDTEXT5", "&Email address", {14, 66, 66, 10}, 0, 0, -1, label},
      {"TBSINGLELINEEDIT", "SLEEMAIL", "", {84, 64, 176, 13}},
      {"TBGROUPBOX", "GROUPBOX3", "Outgoing Mail Server (SMTP):", {6, 90, 262, 84}, 0, 0, -1, &group_font()},
      {"TBCHECKBOX", "AUTHENTICATION", "SMTP Server Requires &Authentication", {14, 105, 200, 12}, 0, 0, -1,
       &ui::bold_label_font()},
      {"TBFIXEDTEXT", "SMTPUSERNAMEFT", "&User name", {14, 122, 66, 10}, 0, 0, -1, label},
      {"TBSINGLELINEEDIT", "SLESMTPUSERNAME", "", {84, 120, 176, 13}},
      {"TBFIXEDTEXT", "SMTPPASSWORDFT", "&Password", {14, 138, 66, 10}, 0, 0, -1, label},
      {"TBSINGLELINEEDIT", "SLESMTPPASSWORD", "", {84, 136, 176, 13}, gui::tpl::Masked},
      {"TBFIXEDTEXT", "FIXEDTEXT7", "Server name", {14, 154, 66, 10}, 0, 0, -1, label},
      {"TBSINGLELINEEDIT", "SLESMTPSERVER", "", {84, 152, 176, 13}},
      {"TBPUSHBUTTON", "PBOK", "&OK", {158, 182, 52, 14}, gui::tpl::DefaultButton, 0, -1, label},
      {"TBPUSHBUTTON", "PBCANCEL", "&Cancel", {216, 182, 52, 14}, 0, 0, -1, label},
  };
  static const gui::DialogTemplate t{"EmailConfig", 274, 204, ui::dialog_font(), "Email  Configuration", controls};
  return t;
}

std::string text_of(const gui::Control* c) {
  if (!c) return {};
  return c->value().is_string() ? c->value().str() : std::string();
}

}  // namespace

EMAILCONFIG::EMAILCONFIG() : TBDIALOGWINDOW(true) { register_mail_classes(); }

void EMAILCONFIG::INIT() {
  TBDIALOGWINDOW::INIT();
  ui::build_template(*this, config_template());
}

void EMAILCONFIG::POSTINIT() {
  TBDIALOGWINDOW::POSTINIT();
  std::string why;
  const SmtpSettings s = read_smtp_settings(&why);
  control_or_throw(Symbol("SLEEMAIL")).set_value(Usual(s.address));
  control_or_throw(Symbol("SLESMTPSERVER")).set_value(Usual(s.server));
  control_or_throw(Symbol("SLEFULLNAME")).set_value(Usual(s.fullname));
  control_or_throw(Symbol("SLESMTPPASSWORD")).set_value(Usual(s.password));
  control_or_throw(Symbol("SLESMTPUSERNAME")).set_value(Usual(s.username));
  control_or_throw(Symbol("AUTHENTICATION")).set_value(Usual(s.authentication));
  SETSMTPAUTHENTICATION(s.authentication);
  password_error_ = why;
}

void EMAILCONFIG::SHOW() {
  SHOWINCENTER();
  if (!password_error_.empty())
    ui::boxes::error(this, std::exchange(password_error_, {}) + "\nPlease enter the password again.");
  TBDIALOGWINDOW::SHOW();
}

void EMAILCONFIG::SETSMTPAUTHENTICATION(bool on) {
  for (const char* name : {"SMTPUSERNAMEFT", "SLESMTPUSERNAME", "SMTPPASSWORDFT", "SLESMTPPASSWORD"})
    if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
}

void EMAILCONFIG::PBOK() {
  Ref<gui::Window> keep(this);
  SmtpSettings s;
  s.address = text_of(control(Symbol("SLEEMAIL")));
  s.server = text_of(control(Symbol("SLESMTPSERVER")));
  s.fullname = text_of(control(Symbol("SLEFULLNAME")));
  s.password = text_of(control(Symbol("SLESMTPPASSWORD")));
  s.username = text_of(control(Symbol("SLESMTPUSERNAME")));
  const gui::Control* auth = control(Symbol("AUTHENTICATION"));
  s.authentication = auth && auth->value().is_logic() && auth->value().as_logic();
  std::vector<std::string> failed = store_smtp_settings(s);
  for (std::string& f : write_service_files(s)) failed.push_back(std::move(f));
  if (!failed.empty()) {
    std::string text = "The settings could not all be saved:";
    for (const std::string& f : failed) text += "\n" + f;
    ui::boxes::error(this, text);
  }
  if (!destroyed()) ENDDIALOG(Usual(true));
}

void EMAILCONFIG::PBCANCEL() { ENDDIALOG(Usual(false)); }

void EMAILCONFIG::on_button_click(gui::Control& c) {
  Ref<gui::Window> keep(this);
  if (c.name() == Symbol("PBOK")) return PBOK();
  if (c.name() == Symbol("PBCANCEL")) return PBCANCEL();
  TBDIALOGWINDOW::on_button_click(c);
  if (c.name() == Symbol("AUTHENTICATION") && !destroyed())
    SETSMTPAUTHENTICATION(c.value().is_logic() && c.value().as_logic());
}

void EMAILCONFIG::on_focus_lost(gui::Control& c) {
  TBDIALOGWINDOW::on_focus_lost(c);
  if (destroyed() || c.name() != Symbol("SLESMTPUSERNAME")) return;
  const std::string host = provider_host(text_of(&c));
  if (!host.empty()) control_or_throw(Symbol("SLESMTPSERVER")).set_value(Usual(host));
}

const rt::ClassInfo& EMAILCONFIG::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> EMAILCONFIG& { return static_cast<EMAILCONFIG&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("EMAILCONFIG", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<EMAILCONFIG>()); })
          .method("PBOK", [self](rt::Object& o, Args) { self(o).PBOK(); return Usual(); })
          .method("PBCANCEL", [self](rt::Object& o, Args) { self(o).PBCANCEL(); return Usual(); })
          .method("SETSMTPAUTHENTICATION", [self](rt::Object& o, Args a) {
            self(o).SETSMTPAUTHENTICATION(a.empty() || !a[0].is_logic() || a[0].as_logic());
            return Usual();
          });
  return c;
}

void show_smtp_settings(Ref<gui::Window> owner) {
  auto d = rt::make_ref<EMAILCONFIG>();
  gui::Window::construct(*d, owner);
  d->SHOW();
}

}  // namespace quim::mail
