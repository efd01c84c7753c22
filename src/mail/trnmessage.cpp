#include "mail/trnmessage.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "data/opened_table.h"
#include "mail/mailsettings.h"
#include "mail/queues.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/transform.h"
#include "settings/constants.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::mail {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {


bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

const gui::DialogTemplate& message_template() {
  using gui::ControlTemplate;
  const gui::Font* bold = &ui::bold_dialog_font();
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MFROM", "", {50, 6, 200, 12}, gui::tpl::Hidden | gui::tpl::Disabled, 0, -1, nullptr,
       "From", "SC_MFROM", bold},
      {"TBSINGLELINEEDIT", "MTO", "", {50, 6, 200, 12}, 0, 0, -1, nullptr, "To", "SC_MTO", bold},
      {"TBSINGLELINEEDIT", "MMOBILE", "", {50, 22, 200, 12}, 0, 0, -1, nullptr, "Mobile No", "SC_MMOBILE", bold},
      {"TBFIXEDTEXT", "SC_MMESSAGE", "Message", {6, 38, 42, 10}, 0, 0, -1, bold},
      {"TBMULTILINEEDIT", "MMESSAGE", "", {6, 50, 244, 90}, 0, 255},
      {"TBCHECKBOX", "CHKEMAIL", "Email", {6, 146, 40, 12}, 0, 0, -1, bold},
      {"TBCHECKBOX", "CHKSMS", "SMS", {52, 146, 40, 12}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBSEND", "&Send", {140, 146, 50, 14}, gui::tpl::DefaultButton, 0, -1, bold},
      {"TBPUSHBUTTON", "PBDONOTSEND", "&Don't Send", {196, 146, 54, 14}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"MailMessageWin", 256, 166, ui::dialog_font(), "DataWindow Caption", controls};
  return t;
}

bool confirm_wanted() {
  const Usual v = global_setting("SHOWMAILWIN");
  return v.is_logic() && v.as_logic();
}

}  // namespace

// ---------------------------------------------------------------- the text

TemplateVariables message_variables(std::string_view party_name, std::string_view number, rt::Date date,
                                    double amount, rt::Date due) {
  TemplateVariables v;
  if (services().company_variables) v = services().company_variables();
  v.emplace_back("_PARTYNAME", util::trim(party_name));
  v.emplace_back("_INVNO", std::string(number));
  v.emplace_back("_INVDATE", date.dtoc());
  v.emplace_back("_AMOUNT", rt::transform(Usual(amount), "99999999.99"));
  v.emplace_back("_DUEDATE", due.dtoc());
  return v;
}

std::string fill_references(std::string_view line, const TemplateVariables& vars) {
  // Longest names first, so "&MADDRESS1" is not read as "&MADDRESS" and a 1.
  std::vector<const std::pair<std::string, std::string>*> order;
  for (const auto& v : vars) order.push_back(&v);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->first.size() > b->first.size(); });
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != '&') {
      out += line[i++];
      continue;
    }
    const std::pair<std::string, std::string>* hit = nullptr;
    for (auto* v : order) {
      if (v->first.empty() || i + 1 + v->first.size() > line.size()) continue;
      if (same_letters(line.substr(i + 1, v->first.size()), v->first)) {
        hit = v;
        break;
      }
    }
    if (!hit) {
      out += line[i++];
      continue;
    }
    out += hit->second;
    i += 1 + hit->first.size();
  }
  return out;
}

std::vector<std::string> memo_lines(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  if (width == 0) width = 79;
  while (!text.empty()) {
    std::size_t end = text.find("\r\n");
    std::string_view para = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    if (para.empty()) {
      lines.emplace_back();
      continue;
    }
    while (!para.empty()) {
      if (para.size() <= width) {
        lines.emplace_back(para);
        break;
      }
      if (para[width] == ' ') {
        lines.emplace_back(para.substr(0, width));
        para.remove_prefix(width + 1);
        continue;
      }
      const std::size_t blank = para.substr(0, width).rfind(' ');
      if (blank == std::string_view::npos || blank == 0) {
        lines.emplace_back(para.substr(0, width));
        para.remove_prefix(width);
      } else {
        lines.emplace_back(para.substr(0, blank));
        para.remove_prefix(blank + 1);
      }
    }
  }
  return lines;
}

std::string CREATEQUIMMESSAGE(std::string_view message, std::string_view party_name, std::string_view number,
                              rt::Date date, double amount, rt::Date due) {
  const TemplateVariables vars = message_variables(party_name, number, date, amount, due);
  std::string_view body = message.empty() ? message : message.substr(0, message.size() - 1);
  // The fill blanks of the stored field make no lines of their own.
  while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
  std::string out;
  for (const std::string& l : memo_lines(body)) out += util::rtrim(fill_references(l, vars)) + "\r\n";
  return out;
}

// ---------------------------------------------------------------- the schedule

MessagePlan plan_for(const TransactionDocument& d) {
  MessagePlan p;
  register_queue_classes();
  data::OpenedTable<MAILSCH> entries(
      {.access = data::Access::ReadOnly, .order = Usual("MSC_TRID"), .optional = true, .quiet = false});
  if (!entries) return p;
  data::OpenedTable<MAILLINK> links(
      {.access = data::Access::ReadOnly, .order = Usual("ML_NO"), .optional = true, .quiet = false});
  const std::string id = util::trim(d.form_id);
  if (id.empty()) return p;
  std::string party = d.party.substr(0, std::min<std::size_t>(7, d.party.size()));
  party.resize(7, ' ');
  for (entries->SEEK(Usual(id)); !entries->EOF_(); entries->SKIP()) {
    if (util::trim(rt::text_or_empty(entries->FIELDGET(Usual("TRANID")))) != id) break;
    if (util::trim(rt::text_or_empty(entries->FIELDGET(Usual("TRANFLAG")))) != "T") continue;
    bool applies = util::trim(rt::text_or_empty(entries->FIELDGET(Usual("SENDTOLIST")))) == "A";
    if (!applies && links) {
      const Usual n = entries->FIELDGET(Usual("ENTRYNO"));
      const std::string key =
          maillink_key(n.is_number() ? n.as_long() : 0, rt::text_or_empty(entries->FIELDGET(Usual("SENDTO"))), party);
      applies = links->SEEK(Usual(key)) && rt::text_or_empty(links->FIELDGET(Usual("ACISNO"))) == party;
    }
    if (!applies) continue;
    const std::string flag = util::trim(rt::text_or_empty(entries->FIELDGET(Usual("MAILFLAG"))));
    if (flag == "E") p.email = true;
    if (flag == "S") p.sms = true;
    p.message = CREATEQUIMMESSAGE(rt::text_or_empty(entries->FIELDGET(Usual("MESSAGE"))), d.party_name, d.number, d.date,
                                  d.amount, d.due);
    p.applies = true;
  }
  return p;
}

// ---------------------------------------------------------------- the window

MAILMESSAGEWIN::MAILMESSAGEWIN() : TBDIALOGWINDOW(false) {}

void MAILMESSAGEWIN::INIT() {
  TBDIALOGWINDOW::INIT();
  ui::build_template(*this, message_template());
  for (const char* n : {"MFROM", "SC_MFROM"})
    if (gui::Control* c = control(Symbol(n))) c->set_visible(false);
}

void MAILMESSAGEWIN::SHOW() {
  Ref<gui::Window> keep(this);
  MessagePlan plan;
  try {
    plan = plan_for(doc_);
  } catch (const std::exception& e) {
    log_line(std::string("The mail schedule could not be read for a transaction message: ") + e.what());
  }
  control_or_throw(Symbol("MMESSAGE")).set_value(Usual(plan.message));
  control_or_throw(Symbol("MTO")).set_value(Usual(doc_.email));
  control_or_throw(Symbol("MMOBILE")).set_value(Usual(doc_.mobile));
  control_or_throw(Symbol("CHKEMAIL")).set_value(Usual(plan.email));
  control_or_throw(Symbol("CHKSMS")).set_value(Usual(plan.sms));
  if (plan.applies && confirm_wanted()) {
    SHOWINCENTER();
    TBDIALOGWINDOW::SHOW();
    return;
  }
  if (plan.applies && !PBSEND()) {
    // The message is not lost: the window shows it for another try.
    SHOWINCENTER();
    TBDIALOGWINDOW::SHOW();
    return;
  }
  if (!destroyed()) DESTROY();
}

bool MAILMESSAGEWIN::PBSEND() {
  Ref<gui::Window> keep(this);
  auto text = [this](const char* n) {
    const gui::Control* c = control(Symbol(n));
    return c && c->value().is_string() ? c->value().str() : std::string();
  };
  auto ticked = [this](const char* n) {
    const gui::Control* c = control(Symbol(n));
    return c && c->value().is_logic() && c->value().as_logic();
  };
  std::string why;
  if (!INSERTINTOQUIMMAIL(text("MFROM"), text("MTO"), text("MMOBILE"), text("MMESSAGE"), ticked("CHKEMAIL"),
                          ticked("CHKSMS"), doc_.subject, "", "", &why)) {
    ui::boxes::error(this, "The message was not queued:\n" + why);
    return false;
  }
  if (!destroyed()) DESTROY();
  return true;
}

void MAILMESSAGEWIN::PBDONOTSEND() {
  if (!destroyed()) DESTROY();
}

void MAILMESSAGEWIN::on_button_click(gui::Control& c) {
  Ref<gui::Window> keep(this);
  if (c.name() == Symbol("PBSEND")) {
    PBSEND();
    return;
  }
  if (c.name() == Symbol("PBDONOTSEND")) return PBDONOTSEND();
  TBDIALOGWINDOW::on_button_click(c);
}

const rt::ClassInfo& MAILMESSAGEWIN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> MAILMESSAGEWIN& { return static_cast<MAILMESSAGEWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("MAILMESSAGEWIN", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<MAILMESSAGEWIN>()); })
          .method("PBSEND", [self](rt::Object& o, Args) { return Usual(self(o).PBSEND()); })
          .method("PBDONOTSEND", [self](rt::Object& o, Args) { self(o).PBDONOTSEND(); return Usual(); });
  return c;
}

void offer_transaction_message(Ref<gui::Window> owner, const TransactionDocument& d) {
  auto w = rt::make_ref<MAILMESSAGEWIN>();
  gui::Window::construct(*w, std::move(owner));
  w->set_document(d);
  w->SHOW();
}

void register_message_classes() {
  static const bool once = [] {
    rt::register_class(MAILMESSAGEWIN::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::mail
