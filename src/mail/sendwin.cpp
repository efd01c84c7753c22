#include "mail/sendwin.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/dbfcreate.h"
#include "mail/mailsettings.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"
#include "platform/net/smtp.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/dlgtemplate.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::mail {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

// The firm that supplies the system, the display name of the window's mail.
constexpr std::string_view kFirmName = "Quillmere (India) Pvt. Ltd.";


const gui::Font& button_font() {
  static const gui::Font f{"Microsoft Sans Serif", 8, true};
  return f;
}

constexpr gui::TopLeftRect kMailGrid{4, 80, 253, 174};
constexpr gui::TopLeftRect kSmsGrid{259, 80, 247, 174};
constexpr int kHeight = 275;

const gui::DialogTemplate& send_template() {
  using gui::ControlTemplate;
  const gui::Font* label = &ui::bold_dialog_font();
  const gui::Font* button = &button_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "FIXEDTEXT5", "&Email address", {7, 4, 55, 10}, 0, 0, -1, label},
      {"TBSINGLELINEEDIT", "SLEEMAIL", "", {64, 2, 144, 12}, gui::tpl::Disabled},
      {"TBFIXEDTEXT", "FIXEDTEXT7", "Server name", {6, 19, 56, 9}, 0, 0, -1, label},
      {"TBSINGLELINEEDIT", "SLESMTPSERVER", "", {64, 16, 144, 12}, gui::tpl::Disabled},
      {"TBFIXEDTEXT", "SMTPUSERNAMEFT", "&User name", {6, 33, 55, 11}, 0, 0, -1, label},
      {"TBSINGLELINEEDIT", "SLESMTPUSERNAME", "", {64, 31, 107, 12}, gui::tpl::Disabled},
      {"TBFIXEDTEXT", "SMTPPASSWORDFT", "&Password", {5, 47, 55, 11}, gui::tpl::Hidden, 0, -1, label},
      {"TBSINGLELINEEDIT", "SLESMTPPASSWORD", "", {64, 45, 107, 12},
       gui::tpl::Masked | gui::tpl::Hidden | gui::tpl::Disabled},
      {"TBPUSHBUTTON", "PBSELECT", "&Select", {16, 257, 31, 16}, 0, 0, -1, button},
      {"TBPUSHBUTTON", "PBSELECTALL", "Select &All", {47, 257, 44, 16}, 0, 0, -1, button},
      {"TBPUSHBUTTON", "PBINVERTALL", "&Invert All", {91, 257, 39, 16}, 0, 0, -1, button},
      {"TBPUSHBUTTON", "PBDESELECTALL", "&Deselect All", {130, 257, 48, 16}, 0, 0, -1, button},
      {"TBPUSHBUTTON", "PBEMAIL", "Send &Email", {178, 257, 47, 16}, 0, 0, -1, button},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {236, 257, 43, 16}, 0, 0, -1, button},
      {"TBPUSHBUTTON", "PBSELECT1", "&Select", {284, 257, 31, 16}, 0, 0, -1, button},
      {"TBPUSHBUTTON", "PBSELECTALL1", "Select &All", {315, 257, 39, 16}, 0, 0, -1, button},
      {"TBPUSHBUTTON", "PBINVERTALL1", "&Invert All", {354, 257, 38, 16}, 0, 0, -1, button},
      {"TBPUSHBUTTON", "PBDESELECTALL1", "&Deselect All", {392, 257, 50, 16}, 0, 0, -1, button},
      {"TBPUSHBUTTON", "PBSMS", "Send S&MS", {442, 257, 43, 16}, 0, 0, -1, button},
  };
  static const gui::DialogTemplate t{"SendMailSMSWin", 512, kHeight, ui::dialog_font(), "Send Email And SMS",
                                     controls};
  return t;
}

rt::Date today() { return working_date(); }

Array structure(bool mail) {
  auto f = [](const char* n, const char* t, long len) {
    return Usual(Array{Usual(n), Usual(t), Usual(len), Usual(0L)});
  };
  if (mail)
    return Array{f("Selected", "L", 1), f("SUBJECT", "C", 200), f("RECEIVER", "C", 200), f("BCC", "C", 200),
                 f("MESSAGE", "C", 255), f("ATTACH", "C", 100)};
  return Array{f("Selected", "L", 1), f("MOBILE", "C", 100), f("MESSAGE", "C", 255)};
}

bool flag(const Usual& row) {
  return row.is_array() && !row.as_array().empty() && row.as_array()[1].is_logic() && row.as_array()[1].as_logic();
}

void set_flag(Array& rows, std::size_t i, bool on) {
  if (i >= 1 && i <= rows.size() && rows[i].is_array()) rows[i].as_array()[1] = Usual(on);
}

std::string canonical_folder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(os::native_path(folder), ec);
  std::string s = ec ? os::native_path(folder) : p.string();
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

}  // namespace

// ---------------------------------------------------------------- rules

MailsetAccount mailset_of(std::string_view text) {
  std::vector<std::string> lines;
  std::string_view rest = text;
  for (std::size_t at = rest.find("\r\n"); at != std::string_view::npos; at = rest.find("\r\n")) {
    lines.emplace_back(rest.substr(0, at));
    rest.remove_prefix(at + 2);
  }
  if (!util::trim(rest).empty()) lines.emplace_back(rest);
  MailsetAccount a;
  std::string* into[] = {&a.address, &a.server, &a.username, &a.password};
  for (std::size_t i = 0; i < 4 && i < lines.size(); ++i) *into[i] = lines[i];
  return a;
}

MailsetAccount read_mailset(std::string* error) {
  const std::optional<std::string> path = util::find_file(util::in_default_dir("MAILSET.TXT"));
  if (!path) {
    if (error) *error = "MAILSET.TXT is not in the company folder";
    return {};
  }
  std::optional<std::string> text = os::read_file(os::native_path(*path));
  if (!text) {
    if (error) *error = *path + ": the file cannot be read";
    return {};
  }
  MailsetAccount a = mailset_of(*text);
  std::fill(text->begin(), text->end(), '\0');
  return a;
}

std::vector<std::string> queued_attachments(std::string_view attach, std::vector<std::string>* refused) {
  std::vector<std::string> files;
  const std::string company = canonical_folder(rt::settings().default_dir);
  std::string_view rest = attach;
  while (true) {
    const std::size_t at = rest.find(';');
    const std::string name = util::trim(rest.substr(0, at));
    if (!name.empty()) {
      std::error_code ec;
      const std::filesystem::path p = std::filesystem::weakly_canonical(os::native_path(name), ec);
      const std::string full = ec ? std::string() : p.string();
      const bool inside = !full.empty() && full.compare(0, company.size(), company) == 0;
      if (inside && std::filesystem::is_regular_file(p, ec))
        files.push_back(full);
      else if (refused)
        refused->push_back(name);
    }
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + 1);
  }
  return files;
}

// ---------------------------------------------------------------- the window

SENDMAILSMSWIN::SENDMAILSMSWIN() = default;

SENDMAILSMSWIN::~SENDMAILSMSWIN() { std::fill(password_.begin(), password_.end(), '\0'); }

void SENDMAILSMSWIN::INIT() {
  const gui::DialogUnits u = ui::build_template(*this, send_template());
  set_caption("Send Email And SMS");
  for (const char* n : {"FIXEDTEXT5", "FIXEDTEXT7", "SMTPUSERNAMEFT", "SMTPPASSWORDFT"})
    if (gui::Control* c = control(Symbol(n))) c->set_alignment(gui::TextAlignment::Right);
  mail_grid_ = rt::make_ref<ui::TBBROWSER>("MEMAILBROWSER");
  const auto [mo, ms] = u.place(kMailGrid, u.y(kHeight));
  mail_grid_->INIT(*this, mo, ms);
  sms_grid_ = rt::make_ref<ui::TBBROWSER>("MSMSBROWSER");
  const auto [so, ss] = u.place(kSmsGrid, u.y(kHeight));
  sms_grid_->INIT(*this, so, ss);
  for (ui::TBBROWSER* g : {mail_grid_.get(), sms_grid_.get()}) g->VIEWLOGICAS = Symbol("CHECKBOX");
}

void SENDMAILSMSWIN::POSTINIT() {
  register_queue_classes();
  mail_ = data::open_made_table<QUIMMAIL>("SM_NO");
  sms_ = data::open_made_table<QUIMSMS>("SS_NO");
  AMAILARRAY = GETQUIMARRAY(true);
  mail_rows_ = rt::make_ref<ui::BARRAYSERVER>(structure(true));
  mail_rows_->USE(AMAILARRAY);
  mail_grid_->USEWITHFS(Ref<util::TableServer>(mail_rows_), {}, {}, {}, Usual(GETMAILCOLS(true)));
  ASMSARRAY = GETQUIMARRAY(false);
  sms_rows_ = rt::make_ref<ui::BARRAYSERVER>(structure(false));
  sms_rows_->USE(ASMSARRAY);
  sms_grid_->USEWITHFS(Ref<util::TableServer>(sms_rows_), {}, {}, {}, Usual(GETMAILCOLS(false)));
  std::string why;
  const MailsetAccount a = read_mailset(&why);
  control_or_throw(Symbol("SLEEMAIL")).set_value(Usual(a.address));
  control_or_throw(Symbol("SLESMTPSERVER")).set_value(Usual(a.server));
  control_or_throw(Symbol("SLESMTPUSERNAME")).set_value(Usual(a.username));
  // The password stays with the window; its box is never filled.
  control_or_throw(Symbol("SLESMTPPASSWORD")).set_value(Usual(""));
  password_ = a.password;
  ui::TBDATAWINDOW::POSTINIT();
}

Array SENDMAILSMSWIN::GETQUIMARRAY(bool mail) {
  Array rows;
  data::DBFSERVER* t = mail ? static_cast<data::DBFSERVER*>(mail_.get()) : sms_.get();
  if (!t || !t->USED()) return rows;
  const rt::Date day = today();
  for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
    const Usual sent = t->FIELDGET(Usual("SENT"));
    const Usual d = t->FIELDGET(Usual("QUIMDT"));
    if ((sent.is_logic() && sent.as_logic()) || !d.is_date() || d.as_date() != day) continue;
    auto f = [t](const char* n) { return Usual(rt::text_or_empty(t->FIELDGET(Usual(n)))); };
    if (mail)
      rows.add(Usual(Array{Usual(true), f("SUBJECT"), f("RECEIVER"), f("BCC"), f("MESSAGE"), f("ATTACH"),
                           t->FIELDGET(Usual("ENTRYNO"))}));
    else
      rows.add(Usual(Array{Usual(true), f("MOBILE"), f("MESSAGE"), t->FIELDGET(Usual("ENTRYNO"))}));
  }
  return rows;
}

Array SENDMAILSMSWIN::GETMAILCOLS(bool mail) const {
  auto c = [](const char* caption, const char* field, long width) {
    return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width)});
  };
  if (mail)
    return Array{c("", "Selected", 5), c("Receiver", "RECEIVER", 20), c("Message", "MESSAGE", 50),
                 c("Attachment", "ATTACH", 15), c("Subject", "SUBJECT", 15)};
  return Array{c("", "Selected", 5), c("Mobile No", "MOBILE", 20), c("Message", "MESSAGE", 50)};
}

void SENDMAILSMSWIN::SHOW() {
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

ui::TBBROWSER* SENDMAILSMSWIN::grid(bool mail) const { return mail ? mail_grid_.get() : sms_grid_.get(); }

std::string SENDMAILSMSWIN::field(const char* name) const {
  const gui::Control* c = control(Symbol(name));
  return c ? rt::text_or_empty(c->value()) : std::string();
}

bool SENDMAILSMSWIN::select(bool mail, char how) {
  Array& rows = mail ? AMAILARRAY : ASMSARRAY;
  ui::BARRAYSERVER* server = mail ? mail_rows_.get() : sms_rows_.get();
  if (how == 'S') {
    const std::int64_t at = server ? server->RECNO() : 0;
    if (rows.empty() || at <= 0 || at > static_cast<std::int64_t>(rows.size())) return true;
    set_flag(rows, static_cast<std::size_t>(at), !flag(rows[static_cast<std::size_t>(at)]));
  } else {
    for (std::size_t i = 1; i <= rows.size(); ++i)
      set_flag(rows, i, how == 'A' ? true : how == 'D' ? false : !flag(rows[i]));
  }
  if (ui::TBBROWSER* g = grid(mail)) g->refresh();
  return true;
}

bool SENDMAILSMSWIN::PBEMAIL() {
  Ref<gui::Window> keep(this);
  notes_.clear();
  const std::string server = field("SLESMTPSERVER");
  const std::string from = util::trim(field("SLEEMAIL"));
  if (server.empty()) {
    ui::boxes::error(this, "Please Configure SMTP Server");
    return false;
  }
  if (from.empty()) {
    ui::boxes::error(this, "Enter 'To' Email Address");
    return false;
  }
  bool result = false;
  for (std::size_t i = 1; i <= AMAILARRAY.size(); ++i) {
    if (!flag(AMAILARRAY[i])) continue;
    const Array& row = AMAILARRAY[i].as_array();
    const Usual number = row.size() >= 7 ? row[7] : Usual();
    const std::string which = "entry " + (number.is_number() ? std::to_string(number.as_long()) : std::string("?"));
    // The queue row first: held here, and not sent meanwhile by another.
    if (!mail_ || !mail_->USED() || !number.is_number() || !mail_->SEEK(Usual(number))) {
      notes_.push_back("Not sent, " + which + ": it is no longer in the queue");
      continue;
    }
    const std::int64_t recno = mail_->RECNO();
    if (!mail_->RLOCK(recno)) {
      notes_.push_back("Not sent, " + which + ": it is in use on another station");
      continue;
    }
    mail_->GOTO(recno);
    const Usual sent = mail_->FIELDGET(Usual("SENT"));
    if (sent.is_logic() && sent.as_logic()) {
      mail_->UNLOCK(recno);
      set_flag(AMAILARRAY, i, false);
      notes_.push_back("Not sent again, " + which + ": it was sent meanwhile");
      continue;
    }
    net::MailMessage m;
    m.subject = util::rtrim(rt::text_or_empty(row[2]));
    m.to = util::trim(rt::text_or_empty(row[3]));
    m.cc = util::trim(rt::text_or_empty(row[4]));
    m.body = util::trim(rt::text_or_empty(row[5]));
    m.from_address = from;
    m.reply_to = from;
    m.from_name = std::string(kFirmName);
    m.mailer = caption();
    std::vector<std::string> refused;
    m.attachments = queued_attachments(rt::text_or_empty(row[6]), &refused);
    for (const std::string& r : refused)
      notes_.push_back("Not attached to " + which + " (not a file of the company folder): " + r);
    net::SmtpServer s;
    s.host = server;
    s.ca_file = installation_value("Email_SmtpCAFile");
    s.user = util::trim(field("SLESMTPUSERNAME"));
    s.password = util::trim(password_);
    s.login = true;
    net::SendResult r = net::send_mail(m, s);
    if (!r.ok) {
      s.login = false;
      r = net::send_mail(m, s);
    }
    std::fill(s.password.begin(), s.password.end(), '\0');
    if (!r.ok) {
      mail_->UNLOCK(recno);
      if (grid(true)) grid(true)->refresh();
      if (!destroyed()) ui::boxes::error(this, "Email Can't Delivered\n" + r.error);
      return false;
    }
    result = true;
    mail_->FIELDPUT(Usual("SENT"), Usual(true));
    const bool marked = mail_->COMMIT();
    mail_->UNLOCK(recno);
    if (!marked) notes_.push_back("Sent, but not marked sent in the queue: " + which);
    set_flag(AMAILARRAY, i, false);
  }
  if (grid(true)) grid(true)->refresh();
  if (!result) {
    if (!notes_.empty() && !destroyed()) {
      std::string text;
      for (const std::string& n : notes_) text += (text.empty() ? "" : "\n") + n;
      ui::boxes::error(this, text);
    }
    return false;
  }
  std::string text = "Email Sent Successfully";
  for (const std::string& n : notes_) text += "\n" + n;
  util::info_box("Information", text);
  if (!destroyed()) PBEXIT();
  return true;
}

bool SENDMAILSMSWIN::PBEXIT() {
  if (!destroyed()) DESTROY();
  return true;
}

void SENDMAILSMSWIN::DESTROY() {
  for (data::DBFSERVER* t : {static_cast<data::DBFSERVER*>(mail_.get()), static_cast<data::DBFSERVER*>(sms_.get())})
    if (t && t->USED()) t->CLOSE();
  std::fill(password_.begin(), password_.end(), '\0');
  ui::TBDATAWINDOW::DESTROY();
}

void SENDMAILSMSWIN::on_button_click(gui::Control& c) {
  Ref<gui::Window> keep(this);
  const std::string n = c.name().name();
  if (n == "PBEMAIL") {
    PBEMAIL();
  } else if (n == "PBEXIT") {
    PBEXIT();
  } else if (n == "PBSMS") {
    // The outside service sends the SMS queue.
  } else if (n == "PBSELECT" || n == "PBSELECT1") {
    select(n == "PBSELECT", 'S');
  } else if (n == "PBSELECTALL" || n == "PBSELECTALL1") {
    select(n == "PBSELECTALL", 'A');
  } else if (n == "PBDESELECTALL" || n == "PBDESELECTALL1") {
    select(n == "PBDESELECTALL", 'D');
  } else if (n == "PBINVERTALL" || n == "PBINVERTALL1") {
    select(n == "PBINVERTALL", 'I');
  } else {
    ui::TBDATAWINDOW::on_button_click(c);
  }
}

void SENDMAILSMSWIN::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  ui::TBDATAWINDOW::on_key_up(e);
  if (!destroyed() && e.key == 27 && (e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) == 0) PBEXIT();
}

const rt::ClassInfo& SENDMAILSMSWIN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> SENDMAILSMSWIN& { return static_cast<SENDMAILSMSWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("SENDMAILSMSWIN", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<SENDMAILSMSWIN>()); })
          .method("PBEMAIL", [self](rt::Object& o, Args) { return Usual(self(o).PBEMAIL()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); })
          .method("GETQUIMARRAY",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).GETQUIMARRAY(a.empty() || !a[0].is_logic() || a[0].as_logic()));
                  })
          .method("GETMAILCOLS", [self](rt::Object& o, Args a) {
            return Usual(self(o).GETMAILCOLS(a.empty() || !a[0].is_logic() || a[0].as_logic()));
          });
  return c;
}

void show_send_window(Ref<gui::Window> owner) {
  auto w = rt::make_ref<SENDMAILSMSWIN>();
  gui::Window::construct(*w, std::move(owner));
  w->SHOW();
}

void register_sendwin_classes() {
  static const bool once = [] {
    rt::register_class(SENDMAILSMSWIN::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::mail
