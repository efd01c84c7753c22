#include "mail/gateway.h"

#include <utility>

#include "mail/mailsettings.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/symbol.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"
#include "util/messages.h"

namespace quim::mail {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

std::string text_of(const gui::Control* c) {
  if (!c) return {};
  return c->value().is_string() ? c->value().str() : std::string();
}

std::string line(const std::vector<std::string>& lines, std::size_t n) {
  return n >= 1 && n <= lines.size() ? lines[n - 1] : std::string();
}

std::string failure_text(const std::vector<std::string>& failed) {
  std::string text = "The settings could not all be saved:";
  for (const std::string& f : failed) text += "\n" + f;
  return text;
}

const gui::DialogTemplate& mail_template() {
  using gui::ControlTemplate;
  const gui::Font* bold = &ui::bold_dialog_font();
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MEMAIL", "", {60, 8, 150, 12}, 0, 0, -1, nullptr, "Email", "FIXEDTEXT1", bold},
      {"TBSINGLELINEEDIT", "MPASSWORD", "", {60, 24, 150, 12}, gui::tpl::Masked, 0, -1, nullptr, "Password",
       "FIXEDTEXT2", bold},
      {"TBSINGLELINEEDIT", "MMAILSERVER", "", {60, 40, 150, 12}, 0, 0, -1, nullptr, "MailServer", "FIXEDTEXT3",
       bold},
      {"TBPUSHBUTTON", "PBSAVE", "&Save", {102, 60, 50, 14}, gui::tpl::DefaultButton, 0, -1, bold},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {160, 60, 50, 14}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"MailSetup", 218, 82, ui::dialog_font(), "Email Settings", controls};
  return t;
}

const gui::DialogTemplate& sms_template() {
  using gui::ControlTemplate;
  const gui::Font* bold = &ui::bold_dialog_font();
  static const ControlTemplate controls[] = {
      {"TBGROUPBOX", "GROUPBOX1", "URL", {6, 4, 316, 44}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MSENDAPI", "", {70, 16, 244, 12}, 0, 0, -1, nullptr, "SMS", "FIXEDTEXT1", bold},
      {"TBSINGLELINEEDIT", "MBALANCEAPI", "", {70, 31, 244, 12}, gui::tpl::Hidden, 0, -1, nullptr,
       "Balance Enquiry", "FIXEDTEXT2", bold},
      {"TBGROUPBOX", "GROUPBOX2", "Keywords", {6, 52, 316, 62}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MUSERID", "", {70, 64, 86, 12}, 0, 0, -1, nullptr, "User ID", "FIXEDTEXT3", bold},
      {"TBSINGLELINEEDIT", "MPASSWORD1", "", {228, 64, 86, 12}, 0, 0, -1, nullptr, "Password", "FIXEDTEXT4", bold},
      {"TBSINGLELINEEDIT", "MSENDORID", "", {70, 79, 86, 12}, 0, 0, -1, nullptr, "Sender ID", "FIXEDTEXT5", bold},
      {"TBSINGLELINEEDIT", "MMESSAGE", "", {228, 79, 86, 12}, 0, 0, -1, nullptr, "Message", "FIXEDTEXT6", bold},
      {"TBSINGLELINEEDIT", "MPHONE", "", {70, 94, 86, 12}, 0, 0, -1, nullptr, "Receipent ID", "FIXEDTEXT7", bold},
      {"TBGROUPBOX", "GROUPBOX3", "Information", {6, 118, 316, 62}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MUSERIDDATA", "", {70, 130, 150, 12}, 0, 0, -1, nullptr, "User ID", "FIXEDTEXT8", bold},
      {"TBSINGLELINEEDIT", "MPASSWORDIDDATA", "", {70, 145, 150, 12}, gui::tpl::Masked, 0, -1, nullptr, "Password",
       "FIXEDTEXT9", bold},
      {"TBSINGLELINEEDIT", "MSENDERIDDATA", "", {70, 160, 150, 12}, 0, 0, -1, nullptr, "Sender ID", "FIXEDTEXT10",
       bold},
      {"TBPUSHBUTTON", "PBSAVE", "&Save", {214, 186, 50, 14}, gui::tpl::DefaultButton, 0, -1, bold},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {272, 186, 50, 14}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"SmsSetup", 328, 208, ui::dialog_font(), "SMS Settings", controls};
  return t;
}

// The SMS boxes in the order of their lines (line 2 has none).
constexpr const char* kSmsBoxes[] = {"MSENDAPI", "MUSERID", "MPASSWORD1", "MSENDORID", "MPHONE",
                                     "MMESSAGE", "MUSERIDDATA", "MPASSWORDIDDATA", "MSENDERIDDATA"};

}  // namespace

std::vector<std::string> sms_sys_lines(const SmsGateway& g) {
  return {util::trim(g.send_api), "0",
          util::trim(g.user_key), util::trim(g.password_key),
          util::trim(g.sender_key), util::trim(g.phone_key),
          util::trim(g.message_key), util::trim(g.user),
          util::trim(g.password), util::trim(g.sender)};
}

SmsGateway sms_gateway_of(const std::vector<std::string>& lines) {
  SmsGateway g;
  g.send_api = line(lines, 1);
  g.user_key = line(lines, 3);
  g.password_key = line(lines, 4);
  g.sender_key = line(lines, 5);
  g.phone_key = line(lines, 6);
  g.message_key = line(lines, 7);
  g.user = line(lines, 8);
  g.password = line(lines, 9);
  g.sender = line(lines, 10);
  return g;
}

// ---------------------------------------------------------------- mail

MAILSETUP::MAILSETUP() : TBDIALOGWINDOW(true) {}

void MAILSETUP::INIT() {
  TBDIALOGWINDOW::INIT();
  ui::build_template(*this, mail_template());
}

void MAILSETUP::POSTINIT() {
  std::string why;
  const auto lines = read_service_file("email.sys", &why);
  if (lines) {
    control_or_throw(Symbol("MEMAIL")).set_value(Usual(line(*lines, 1)));
    control_or_throw(Symbol("MPASSWORD")).set_value(Usual(line(*lines, 2)));
    control_or_throw(Symbol("MMAILSERVER")).set_value(Usual(line(*lines, 3)));
  }
  read_error_ = why;
  TBDIALOGWINDOW::POSTINIT();
}

void MAILSETUP::SHOW() {
  SHOWINCENTER();
  if (!read_error_.empty()) ui::boxes::error(this, std::exchange(read_error_, {}));
  TBDIALOGWINDOW::SHOW();
}

bool MAILSETUP::PBSAVE() {
  Ref<gui::Window> keep(this);
  std::vector<std::string> failed =
      write_service_file("email.sys", {util::trim(text_of(control(Symbol("MEMAIL")))),
                                       util::trim(text_of(control(Symbol("MPASSWORD")))),
                                       util::trim(text_of(control(Symbol("MMAILSERVER"))))});
  for (std::string& f : write_syspath()) failed.push_back(std::move(f));
  if (!failed.empty()) {
    ui::boxes::error(this, failure_text(failed));
    return false;
  }
  if (!destroyed()) ENDDIALOG(Usual(true));
  return true;
}

void MAILSETUP::PBEXIT() { ENDDIALOG(Usual(false)); }

void MAILSETUP::on_button_click(gui::Control& c) {
  Ref<gui::Window> keep(this);
  if (c.name() == Symbol("PBSAVE")) {
    PBSAVE();
    return;
  }
  if (c.name() == Symbol("PBEXIT")) return PBEXIT();
  TBDIALOGWINDOW::on_button_click(c);
}

void MAILSETUP::on_focus_lost(gui::Control& c) {
  TBDIALOGWINDOW::on_focus_lost(c);
  if (destroyed() || c.name() != Symbol("MEMAIL")) return;
  if (rt::upper_ascii(util::trim(text_of(&c))).find("GMAIL") == std::string::npos) return;
  const std::string host = installation_value("Email_ProviderHost_GMAIL");
  if (!host.empty()) control_or_throw(Symbol("MMAILSERVER")).set_value(Usual(host));
}

const rt::ClassInfo& MAILSETUP::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> MAILSETUP& { return static_cast<MAILSETUP&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("MAILSETUP", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<MAILSETUP>()); })
          .method("PBSAVE", [self](rt::Object& o, Args) { return Usual(self(o).PBSAVE()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { self(o).PBEXIT(); return Usual(); });
  return c;
}

// ---------------------------------------------------------------- SMS

SMSSETUP::SMSSETUP() : TBDIALOGWINDOW(true) {}

void SMSSETUP::INIT() {
  TBDIALOGWINDOW::INIT();
  ui::build_template(*this, sms_template());
  // The balance enquiry is not kept: its box and label stay hidden.
  for (const char* n : {"MBALANCEAPI", "FIXEDTEXT2"})
    if (gui::Control* c = control(Symbol(n))) c->set_visible(false);
}

void SMSSETUP::POSTINIT() {
  for (const char* n : kSmsBoxes) control_or_throw(Symbol(n)).set_value(Usual(""));
  std::string why;
  if (const auto lines = read_service_file("SMS.sys", &why)) {
    const SmsGateway g = sms_gateway_of(*lines);
    const std::string* values[] = {&g.send_api, &g.user_key, &g.password_key, &g.sender_key, &g.phone_key,
                                   &g.message_key, &g.user, &g.password, &g.sender};
    for (std::size_t i = 0; i < std::size(kSmsBoxes); ++i)
      control_or_throw(Symbol(kSmsBoxes[i])).set_value(Usual(*values[i]));
  }
  read_error_ = why;
  TBDIALOGWINDOW::POSTINIT();
}

void SMSSETUP::SHOW() {
  SHOWINCENTER();
  if (!read_error_.empty()) ui::boxes::error(this, std::exchange(read_error_, {}));
  TBDIALOGWINDOW::SHOW();
}

bool SMSSETUP::PBSAVE() {
  Ref<gui::Window> keep(this);
  auto box = [this](const char* n) { return text_of(control(Symbol(n))); };
  if (util::trim(box("MSENDAPI")).empty()) {
    util::info_box("Error", "Please Enter Valid Data");
    return false;
  }
  SmsGateway g;
  g.send_api = box("MSENDAPI");
  g.user_key = box("MUSERID");
  g.password_key = box("MPASSWORD1");
  g.sender_key = box("MSENDORID");
  g.phone_key = box("MPHONE");
  g.message_key = box("MMESSAGE");
  g.user = box("MUSERIDDATA");
  g.password = box("MPASSWORDIDDATA");
  g.sender = box("MSENDERIDDATA");
  std::vector<std::string> failed = write_service_file("SMS.sys", sms_sys_lines(g));
  for (std::string& f : write_syspath()) failed.push_back(std::move(f));
  if (!failed.empty()) {
    if (!destroyed()) ui::boxes::error(this, failure_text(failed));
    return false;
  }
  if (!destroyed()) ENDDIALOG(Usual(true));
  return true;
}

void SMSSETUP::PBEXIT() { ENDDIALOG(Usual(false)); }

void SMSSETUP::on_button_click(gui::Control& c) {
  Ref<gui::Window> keep(this);
  if (c.name() == Symbol("PBSAVE")) {
    PBSAVE();
    return;
  }
  if (c.name() == Symbol("PBEXIT")) return PBEXIT();
  TBDIALOGWINDOW::on_button_click(c);
}

const rt::ClassInfo& SMSSETUP::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> SMSSETUP& { return static_cast<SMSSETUP&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("SMSSETUP", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<SMSSETUP>()); })
          .method("PBSAVE", [self](rt::Object& o, Args) { return Usual(self(o).PBSAVE()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { self(o).PBEXIT(); return Usual(); });
  return c;
}

void show_mail_setup(Ref<gui::Window> owner) {
  auto d = rt::make_ref<MAILSETUP>();
  gui::Window::construct(*d, std::move(owner));
  d->SHOW();
}

void show_sms_setup(Ref<gui::Window> owner) {
  auto d = rt::make_ref<SMSSETUP>();
  gui::Window::construct(*d, std::move(owner));
  d->SHOW();
}

void register_gateway_classes() {
  static const bool once = [] {
    rt::register_class(MAILSETUP::klass());
    rt::register_class(SMSSETUP::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::mail
