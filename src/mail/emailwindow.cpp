#include "mail/emailwindow.h"

#include <filesystem>
#include <system_error>

#include "mail/emailconfig.h"
#include "mail/gateway.h"
#include "mail/queues.h"
#include "mail/scheduler.h"
#include "mail/sendwin.h"
#include "mail/trnmessage.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"
#include "platform/os/files.h"
#include "ui/controls/richedit.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/dlgtemplate.h"
#include "util/paths.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::mail {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::Font& body_font() {
  static const gui::Font f{"Fixedsys", 12};
  return f;
}

const gui::DialogTemplate& email_template() {
  using gui::ControlTemplate;
  namespace tpl = gui::tpl;
  const gui::Font* bold = &ui::bold_dialog_font();
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MFROMADDRESS", "", {52, 6, 298, 13}, tpl::Disabled, 0, -1, nullptr, "From:", "SC_FROM", bold},
      {"TBPUSHBUTTON", "PBTOBOOK", "To", {6, 22, 42, 13}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MTO", "", {52, 22, 298, 13}},
      {"TBPUSHBUTTON", "PBCCBOOK", "CC", {6, 38, 42, 13}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MCC", "", {52, 38, 298, 13}},
      {"TBSINGLELINEEDIT", "MSUBJECT", "", {52, 54, 298, 13}, 0, 0, -1, nullptr, "Subject :", "SC_SUBJECT", bold},
      {"TBSINGLELINEEDIT", "MATTACHMENT", "", {52, 70, 240, 13}, tpl::NoTabStop, 0, -1, nullptr, "Attachment:",
       "SC_ATTACHMENT", bold},
      {"TBPUSHBUTTON", "PBATTACHFILES", "Attach...", {298, 70, 52, 13}, 0, 0, -1, bold},
      {"RICHEDIT20", "RTBODY", "", {6, 88, 344, 130}, 0, 0, -1, &body_font()},
      {"TBPUSHBUTTON", "SENDEMAIL", "&Send", {6, 226, 52, 14}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBSENDTOSERVICE", "Send &Through Service", {64, 226, 96, 14}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBEMAILCONFIG", "Configure SMTP Server", {166, 226, 96, 14}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "DESTROY", "&Cancel", {298, 226, 52, 14}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"EmailWindow", 356, 246, ui::dialog_font(), "Email", controls};
  return t;
}

Ref<gui::Control> special_control(const gui::ControlTemplate& t) {
  if (t.klass == "RICHEDIT20") return rt::make_ref<ui::RICHEDIT20>(t.name);
  return {};
}


bool looks_like_address(std::string_view s) {
  return s.find('@') != std::string_view::npos || s.find('.') != std::string_view::npos;
}

std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

// ---------------------------------------------------------------- rules

std::vector<std::string> CONV2ARRAY(std::string_view text, char separator) {
  std::vector<std::string> out;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
    out.emplace_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  out.emplace_back(text);
  return out;
}

SendCheck check_before_send(const SmtpSettings& s, std::string_view to) {
  if (util::trim(s.server).empty() || util::trim(s.address).empty()) return SendCheck::NotConfigured;
  if (!looks_like_address(s.address)) return SendCheck::InvalidSender;
  if (util::trim(to).empty()) return SendCheck::NoRecipient;
  if (!looks_like_address(to)) return SendCheck::InvalidRecipient;
  return SendCheck::Ok;
}

std::vector<std::string> attachment_list(std::string_view field) {
  if (field.empty()) return {};
  if (field.find(';') != std::string_view::npos) return CONV2ARRAY(field, ';');
  return {std::string(field)};
}

std::string address_book_text(const std::vector<std::string>& chosen) {
  std::string text;
  for (const std::string& e : chosen) text += replace_all(util::trim(e), ",", "; ") + "; ";
  if (text.empty()) return {};
  return replace_all(util::trim(text), "; ;", "; ");
}

// ---------------------------------------------------------------- client

MYSMTP::MYSMTP(Ref<rt::Object> owner, net::MailMessage message, std::string server)
    : message_(std::move(message)), server_(std::move(server)) {
  if (owner && owner->has_method(Symbol("INTERNETSTATUS"))) owner_ = std::move(owner);
}

bool MYSMTP::INTERNETSTATUS(int code, std::string_view info) {
  bool answer = false;
  if (owner_) {
    const Usual a = owner_->send(Symbol("INTERNETSTATUS"), {Usual(static_cast<long long>(code)), Usual(std::string(info))});
    answer = a.is_logic() && a.as_logic();
  }
  if (code == net::kStatusSending) {
    // Repaint only: a click must not start a second send in the middle.
    if (gui::has_host()) gui::host().process_paint_events();
    return true;
  }
  return answer;
}

bool MYSMTP::SendMail() {
  net::MailMessage m = message_;
  m.mailer = MailApplication;
  net::SmtpServer s;
  s.host = server_;
  s.ca_file = ca_file;
  s.login = SecureSMTP;
  s.user = UserName;
  s.password = PassWord;
  s.timeout_ms = Timeout;
  const net::SendResult r = net::send_mail(m, s, [this](int code, std::string_view info) { INTERNETSTATUS(code, info); });
  error_ = r.error;
  return r.ok;
}

// ---------------------------------------------------------------- window

EMAILWINDOW::EMAILWINDOW() : TBDIALOGWINDOW(true) { register_mail_classes(); }

EMAILWINDOW::~EMAILWINDOW() { std::fill(settings_.password.begin(), settings_.password.end(), '\0'); }

void EMAILWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  ui::build_template(*this, email_template(), special_control);
  const gui::Colour dark_blue{0, 0, 160};
  for (const char* label : {"SC_FROM", "SC_SUBJECT", "SC_ATTACHMENT"})
    if (gui::Control* c = control(Symbol(label))) c->set_text_colour(dark_blue);
}

void EMAILWINDOW::POSTINIT() {
  TBDIALOGWINDOW::POSTINIT();
  if (auto* body = dynamic_cast<ui::RICHEDIT20*>(control(Symbol("RTBODY")))) body->URLSET(true);
  set_caption("Untitled - Message");
  for (const char* name : {"MATTACHMENT", "MCC", "MTO", "MFROMADDRESS", "MSUBJECT", "RTBODY"})
    control_or_throw(Symbol(name)).set_value(Usual(""));
  UPDATEFROMREG();
}

void EMAILWINDOW::SHOW(std::string_view title, std::string_view subject, std::string_view attachment,
                       std::string_view body, std::string_view to) {
  Ref<gui::Window> keep(this);
  LCHANGECAPTION = title.empty();
  set_caption(title.empty() ? std::string("E-Mail - [Untitled]") : "E-Mail - [" + std::string(title) + "]");
  control_or_throw(Symbol("MSUBJECT")).set_value(Usual(std::string(subject)));
  control_or_throw(Symbol("MATTACHMENT")).set_value(Usual(std::string(attachment)));
  control_or_throw(Symbol("RTBODY")).set_value(Usual(std::string(body)));
  control_or_throw(Symbol("MTO")).set_value(Usual(std::string(to)));
  SHOWINCENTER();
  TBDIALOGWINDOW::SHOW();
}

std::string EMAILWINDOW::field(std::string_view name) const {
  const gui::Control* c = control(Symbol(name));
  return c ? rt::text_or_empty(c->value()) : std::string();
}

void EMAILWINDOW::focus(std::string_view name) {
  if (!destroyed())
    if (gui::Control* c = control(Symbol(name))) set_focus(c);
}

void EMAILWINDOW::UPDATEFROMREG() {
  std::fill(settings_.password.begin(), settings_.password.end(), '\0');
  std::string why;
  settings_ = read_smtp_settings(&why);
  control_or_throw(Symbol("MFROMADDRESS"))
      .set_value(Usual(util::trim(settings_.fullname) + " ( " + settings_.address + " )"));
  if (!why.empty()) ui::boxes::error(this, why + "\nPlease enter the password again under Configure SMTP Server.");
}

bool EMAILWINDOW::SENDEMAIL() {
  Ref<gui::Window> keep(this);
  const std::string to = field("MTO");
  switch (check_before_send(settings_, to)) {
    case SendCheck::NotConfigured:
      ui::boxes::error(this, "Please Configure SMTP Server");
      focus("PBEMAILCONFIG");
      return false;
    case SendCheck::InvalidSender:
      ui::boxes::error(this, "Invalid Email Address");
      focus("PBEMAILCONFIG");
      return false;
    case SendCheck::NoRecipient:
      ui::boxes::error(this, "Enter 'To' Email Address");
      focus("MTO");
      return false;
    case SendCheck::InvalidRecipient:
      ui::boxes::error(this, "Invalid Email Address");
      focus("MTO");
      return false;
    case SendCheck::Ok:
      break;
  }
  net::MailMessage m;
  m.subject = util::rtrim(field("MSUBJECT"));
  m.to = util::rtrim(to);
  m.cc = util::rtrim(field("MCC"));
  m.body = util::rtrim(field("RTBODY"));
  m.from_address = util::rtrim(settings_.address);
  m.from_name = util::rtrim(settings_.fullname);
  m.reply_to = m.from_address;
  for (const std::string& path : attachment_list(field("MATTACHMENT"))) {
    const std::string why = net::attachment_problem(path);
    if (why.empty()) {
      m.attachments.push_back(path);
    } else if (gui::has_host()) {
      gui::host().message_box(nullptr, why, "Attachment Error", gui::mb::OK | gui::mb::ICONSTOP);
    }
  }
  if (const std::string why = net::check_message(m); !why.empty()) {
    ui::boxes::error(this, "Email Can't Delivered\n" + why);
    return false;
  }
  MYSMTP smtp(Ref<rt::Object>(owner()), m, settings_.server);
  smtp.MailApplication = caption();
  smtp.UserName = settings_.username;
  smtp.PassWord = settings_.password;
  smtp.ca_file = installation_value("Email_SmtpCAFile");
  smtp.SecureSMTP = false;
  bool sent = smtp.SendMail();
  if (!sent) {
    smtp.SecureSMTP = true;
    sent = smtp.SendMail();
  }
  std::fill(smtp.PassWord.begin(), smtp.PassWord.end(), '\0');
  if (destroyed()) return sent;
  if (sent)
    ui::boxes::info(this, "EMail", "Email Send Successfully");
  else
    ui::boxes::error(this, "Email Can't Delivered\n" + smtp.error());
  return sent;
}

bool EMAILWINDOW::PBADDRESSBOOK(gui::Control& target) {
  Ref<gui::Window> keep(this);
  const Symbol klass("ACADDRES");
  if (!rt::class_exists(klass) || !util::find_file(util::DEFAULTDIR("ACADDRES.DBF"))) return false;
  Ref<util::TableServer> table = util::open_table_class(klass);
  if (!table) return false;
  util::CloseOnExit closing(*table);
  rt::Array first, second;
  bool chosen = false;
  if (auto* obj = dynamic_cast<rt::Object*>(table.get())) {
    const Usual ok = obj->send(Symbol("LOADEMAILBOOK"),
                               {Usual(first), Usual(second), Usual(), Usual(), Usual(), Usual(true), Usual(Ref<rt::Object>(this))});
    chosen = ok.is_logic() && ok.as_logic();
  }
  if (chosen) {
    // Selection rows are {code, selected, e-mail text}.
    std::vector<std::string> emails;
    for (const rt::Array* list : {&first, &second})
      for (std::size_t i = 1; i <= list->size(); ++i) {
        const Usual& row = (*list)[i];
        if (!row.is_array() || row.as_array().size() < 3) continue;
        const rt::Array& r = row.as_array();
        if (r[2].is_logic() && r[2].as_logic()) emails.push_back(rt::text_or_empty(r[3]));
      }
    const std::string text = address_book_text(emails);
    if (!text.empty() && !destroyed()) target.set_value(Usual(text));
  }
  return true;
}

void EMAILWINDOW::SETFILES(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  std::string text;
  for (const std::string& p : paths) text += (text.empty() ? "" : ";") + p;
  control_or_throw(Symbol("MATTACHMENT")).set_value(Usual(text));
}

void EMAILWINDOW::GETFILE(const std::vector<std::string>& dropped, gui::Control& target) {
  std::vector<std::string> existing;
  for (const std::string& name : dropped) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(util::trim(name), ec)) existing.push_back(util::trim(name));
  }
  if (existing.empty()) return;
  if (target.name() == Symbol("RTBODY")) {
    if (auto text = os::read_file(existing.front())) target.set_value(Usual(*text));
    return;
  }
  if (target.name() != Symbol("MATTACHMENT")) return;
  std::string list;
  for (const std::string& p : existing) list += (list.empty() ? "" : ";") + p;
  target.set_value(Usual(list));
}

void EMAILWINDOW::PBATTACHFILES() {
  if (!gui::has_host()) return;
  gui::FileDialogRequest r;
  r.title = "Attach";
  r.filters = {{"All Files (*.*)", "*.*"}};
  r.multiple = true;
  auto choice = gui::host().file_open_dialog(this, r);
  if (!choice || destroyed()) return;
  SETFILES(choice->paths.empty() ? std::vector<std::string>{choice->path} : choice->paths);
}

void EMAILWINDOW::PBEMAILCONFIG() {
  Ref<gui::Window> keep(this);
  show_smtp_settings(Ref<gui::Window>(this));
  if (!destroyed()) UPDATEFROMREG();
}

bool EMAILWINDOW::PBSENDTOSERVICE() {
  Ref<gui::Window> keep(this);
  if (!services().queue_mail) {
    ui::boxes::error(this, "The mail queue of the sending service is not available in this version");
    return false;
  }
  std::string why;
  const bool queued = services().queue_mail(field("MFROMADDRESS"), field("MTO"), "", field("RTBODY"), true, false,
                                            field("MSUBJECT"), field("MATTACHMENT"), util::rtrim(field("MCC")), &why);
  if (destroyed()) return queued;
  if (!queued) {
    ui::boxes::error(this, "The e-mail was not queued for the sending service" + (why.empty() ? std::string() : ":\n" + why));
    return false;
  }
  DESTROY();
  return true;
}

void EMAILWINDOW::on_button_click(gui::Control& c) {
  Ref<gui::Window> keep(this);
  const Symbol n = c.name();
  if (n == Symbol("SENDEMAIL")) {
    SENDEMAIL();
  } else if (n == Symbol("DESTROY")) {
    DESTROY();
  } else if (n == Symbol("PBATTACHFILES")) {
    PBATTACHFILES();
  } else if (n == Symbol("PBEMAILCONFIG")) {
    PBEMAILCONFIG();
  } else if (n == Symbol("PBTOBOOK")) {
    PBADDRESSBOOK(control_or_throw(Symbol("MTO")));
  } else if (n == Symbol("PBCCBOOK")) {
    PBADDRESSBOOK(control_or_throw(Symbol("MCC")));
  } else if (n == Symbol("PBSENDTOSERVICE")) {
    PBSENDTOSERVICE();
  } else {
    TBDIALOGWINDOW::on_button_click(c);
  }
}

void EMAILWINDOW::on_focus_lost(gui::Control& c) {
  TBDIALOGWINDOW::on_focus_lost(c);
  if (destroyed() || !LCHANGECAPTION || c.name() != Symbol("MSUBJECT")) return;
  const std::string subject = util::trim(rt::text_or_empty(c.value()));
  set_caption(subject.empty() ? std::string("E-Mail - [Untitled]") : "E-Mail - [" + subject + "]");
}

const rt::ClassInfo& EMAILWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> EMAILWINDOW& { return static_cast<EMAILWINDOW&>(o); };
  auto text = [](Args a, std::size_t i) { return i < a.size() && a[i].is_string() ? a[i].str() : std::string(); };
  static const rt::ClassInfo c =
      rt::ClassInfo("EMAILWINDOW", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<EMAILWINDOW>()); })
          .method("SHOW",
                  [self, text](rt::Object& o, Args a) {
                    self(o).SHOW(text(a, 0), text(a, 1), text(a, 2), text(a, 3), text(a, 4));
                    return Usual();
                  })
          .method("SENDEMAIL", [self](rt::Object& o, Args) { return Usual(self(o).SENDEMAIL()); })
          .method("UPDATEFROMREG", [self](rt::Object& o, Args) { self(o).UPDATEFROMREG(); return Usual(); })
          .method("PBEMAILCONFIG", [self](rt::Object& o, Args) { self(o).PBEMAILCONFIG(); return Usual(); })
          .method("PBATTACHFILES", [self](rt::Object& o, Args) { self(o).PBATTACHFILES(); return Usual(); })
          .method("PBSENDTOSERVICE", [self](rt::Object& o, Args) { return Usual(self(o).PBSENDTOSERVICE()); })
          .method("SETFILES", [self](rt::Object& o, Args a) {
            std::vector<std::string> paths;
            if (!a.empty() && a[0].is_string()) paths.push_back(a[0].str());
            if (!a.empty() && a[0].is_array())
              for (std::size_t i = 1; i <= a[0].as_array().size(); ++i) paths.push_back(rt::text_or_empty(a[0].as_array()[i]));
            self(o).SETFILES(paths);
            return Usual();
          });
  return c;
}

// ---------------------------------------------------------------- entry points

void show_email_window(Ref<gui::Window> owner, std::string_view title, std::string_view subject,
                       std::string_view attachment, std::string_view body, std::string_view to) {
  auto w = rt::make_ref<EMAILWINDOW>();
  gui::Window::construct(*w, std::move(owner));
  w->SHOW(title, subject, attachment, body, to);
}

bool EMAILFILE(Ref<gui::Window> owner, std::string_view title, std::string_view subject, std::string_view file) {
  const std::string path = util::DEFAULTDIR(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    ui::boxes::error(owner.get(), path + " file not found.");
    return true;
  }
  show_email_window(std::move(owner), title, subject, path);
  return true;
}

bool send_error_report(gui::Window* owner, std::string_view report, std::string_view from_name) {
  net::MailMessage m;
  m.subject = "Error in Running Application";
  m.to = installation_value("ErrorReport_Address");
  m.body = util::trim(report);
  m.from_name = std::string(from_name);
  MYSMTP smtp({}, m, installation_value("ErrorReport_Server"));
  smtp.MailApplication = "";
  smtp.SecureSMTP = false;
  smtp.UserName = installation_value("ErrorReport_Account");
  smtp.ca_file = installation_value("Email_SmtpCAFile");
  const bool sent = !m.to.empty() && smtp.SendMail();
  if (sent)
    ui::boxes::info(owner, "EMail", "Email Send Successfully");
  else
    ui::boxes::error(owner, std::string("Email Can't Delivered\n") +
                                (m.to.empty() ? "No error-report mailbox is set for this installation" : smtp.error()));
  return sent;
}

void register_mail_classes() {
  static const bool once = [] {
    rt::register_class(EMAILWINDOW::klass());
    rt::register_class(EMAILCONFIG::klass());
    register_queue_classes();
    register_gateway_classes();
    register_scheduler_classes();
    register_message_classes();
    register_sendwin_classes();
    return true;
  }();
  (void)once;
}

}  // namespace quim::mail
