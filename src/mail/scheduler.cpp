#include "mail/scheduler.h"

#include <algorithm>
#include <exception>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "mail/emailconfig.h"
#include "mail/gateway.h"
#include "platform/gui/dialog_template.h"
#include "settings/constants.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/selectwin.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/seqno.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::mail {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {


std::string join_lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += (s.empty() ? "" : "\r\n") + std::string(l);
  return s;
}

std::string two_digits(std::string_view day) {
  std::string d = util::trim(day);
  if (d.size() < 2) d.insert(0, 2 - d.size(), '0');
  return d;
}

const settings::SYSCONSTCLASS& sysconst() {
  if (settings::has_sysconst()) return settings::sysconst();
  static const Ref<settings::SYSCONSTCLASS> defaults = rt::make_ref<settings::SYSCONSTCLASS>();
  return *defaults;
}

struct Party {
  const char* kind;
  const char* table;
  const char* tag;
  const char* name;
  const char* code;
};
constexpr Party kParties[] = {
    {"CU", "CUSTOMER", "CU_NM", "CUNAME", "CUCODE"},
    {"SU", "SUPPLIER", "SU_NM", "SUNAME", "SUCODE"},
    {"MR", "MSR", "MR_NM", "MRNAME", "MRCODE"},
    {"DM", "DM", "Dm_nm", "DMNAME", "DMCODE"},
};

std::string list_title(std::string_view kind) {
  if (kind == "CU") return "Customer List";
  if (kind == "SU") return "Supplier List";
  if (kind == "MR") return util::trim(sysconst().MSRPRMPT) + " List";
  return util::trim(sysconst().DMPRMPT) + " List";
}

const gui::DialogTemplate& form_template() {
  using gui::ControlTemplate;
  const gui::Font* bold = &ui::bold_dialog_font();
  static const ControlTemplate controls[] = {
      {"TBRADIOBUTTONGROUP", "GROUP1", "", {6, 0, 75, 21}},
      {"TBRADIOBUTTON", "OPTEMAIL", "Email", {9, 8, 33, 11}},
      {"TBRADIOBUTTON", "OPTSMS", "SMS", {44, 8, 29, 11}},
      {"TBRADIOBUTTONGROUP", "GROUP3", "", {7, 22, 73, 61}},
      {"TBRADIOBUTTON", "OPTBIRTHDAY", "BirthDay", {10, 29, 42, 11}},
      {"TBRADIOBUTTON", "OPTANNIVERSARY", "Anniversary", {10, 43, 53, 11}},
      {"TBRADIOBUTTON", "OPTTRANSACTIONS", "Transactions", {10, 56, 57, 11}},
      {"TBRADIOBUTTON", "OPTREPORTS", "Reports", {10, 70, 41, 11}},
      {"TBRADIOBUTTONGROUP", "GROUP4", "Report Options", {83, 24, 163, 59}},
      {"TBRADIOBUTTON", "OPTEVERYDAY", "EveryDay", {86, 32, 46, 11}},
      {"TBRADIOBUTTON", "OPTONTHISDAY", "On This Day Every Week", {86, 47, 95, 11}},
      {"TBCOMBOBOX", "MDAYNAME", "", {186, 45, 56, 38}},
      {"TBRADIOBUTTON", "OPTONTHISDATE", "On This Date Every Month", {86, 64, 99, 11}},
      {"TBCOMBOBOX", "MDAY", "", {186, 65, 56, 38}},
      {"TBCOMBOBOX", "MTRANSACTION", "", {82, 89, 163, 39}},
      {"TBCOMBOBOX", "MREPORT", "", {82, 107, 163, 38}},
      {"TBCOMBOBOX", "MFROMDAY", "", {82, 125, 57, 38}},
      {"TBCOMBOBOX", "MTODAY", "", {170, 126, 56, 38}},
      {"TBCOMBOBOX", "MSENDTO", "", {82, 144, 145, 38}},
      {"TBRADIOBUTTONGROUP", "GROUP5", "", {82, 158, 96, 21}},
      {"TBRADIOBUTTON", "OPTALL", "All", {85, 165, 24, 11}},
      {"TBRADIOBUTTON", "OPTSELECTED", "Selected", {126, 165, 45, 11}},
      {"TBPUSHBUTTON", "PBLIST", "List", {186, 163, 41, 14}, 0, 0, -1, bold},
      {"TBMULTILINEEDIT", "MMESSAGE", "", {4, 198, 242, 61}, 0, 300},
      {"TBFIXEDTEXT", "FIXEDTEXT1", "Select Transaction", {4, 91, 64, 12}},
      {"TBFIXEDTEXT", "FIXEDTEXT2", "From", {49, 126, 23, 13}},
      {"TBFIXEDTEXT", "FIXEDTEXT3", "To", {147, 126, 23, 13}},
      {"TBFIXEDTEXT", "FIXEDTEXT4", "Send To", {37, 145, 31, 12}},
      {"TBFIXEDTEXT", "FIXEDTEXT5", "Message", {3, 185, 31, 12}},
      {"TBFIXEDTEXT", "FIXEDTEXT6", "Select Report", {4, 108, 64, 13}},
      {"TBSINGLELINEEDIT", "MENTRYNO", "", {8, 164, 18, 10}, gui::tpl::Hidden, 10},
      {"TBPUSHBUTTON", "PBMAILSETUP", "Mail Setup", {82, 181, 45, 14}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBSMSSETUP", "SMS Setup", {128, 181, 46, 14}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"MailSchedular", 252, 265, ui::dialog_font(), "Mail Schedular", controls};
  return t;
}

void fill_sorted(ui::TBCOMBOBOX* box, std::vector<std::pair<std::string, Usual>> items, bool sorted) {
  if (!box) return;
  if (sorted)
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  box->fill(items);
  box->VALUE(Usual(""));
}

std::vector<std::pair<std::string, Usual>> pairs_of(const Usual& list) {
  std::vector<std::pair<std::string, Usual>> out;
  if (!list.is_array()) return out;
  const Array& a = list.as_array();
  for (std::size_t i = 1; i <= a.size(); ++i) {
    if (!a[i].is_array() || a[i].as_array().size() < 2) continue;
    out.emplace_back(rt::text_or_empty(a[i].as_array()[1]), a[i].as_array()[2]);
  }
  return out;
}

Array copy_rows(const Array& rows) {
  Array out;
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    if (!rows[i].is_array()) {
      out.add(rows[i]);
      continue;
    }
    Array row;
    const Array& r = rows[i].as_array();
    for (std::size_t j = 1; j <= r.size(); ++j) row.add(r[j]);
    out.add(Usual(row));
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- rules

std::string SALESINVOICETEMPLATE() {
  return join_lines({"M/S.  &_PARTYNAME ,", "We acknowledge the receipt of Rs. &_AMOUNT ",
                     "against Invoice No. &_INVNO Dated. &_INVDATE ", "Yours Truly,", "&mname", "&mSIGNAUTH",
                     "&mMobile"});
}
std::string ANNIVERSARYTEMPLATE() {
  return join_lines({"Dear Mr.  &_PARTYNAME ,", "It is a great pleasure to congratulate two happy people.",
                     "We Wish your life to be full of love and understanding forever.", "Happy anniversary.",
                     "Yours faithfully,", "&mname", "&mSIGNAUTH", "&mMobile"});
}
std::string BIRTHDAYTEMPLATE() {
  return join_lines({"Dear Mr.  &_PARTYNAME ,", "Wish You a Many Many Very Happy Returns Of The Day.",
                     "Yours faithfully,", "&mname", "&mSIGNAUTH", "&mMobile"});
}

const EnablingRule* enabling_rule(std::string_view event) {
  static const std::vector<std::pair<std::string, EnablingRule>> rules = {
      {"TBINIT",
       {{"GROUP4", "MREPORT", "MFROMDAY", "MTODAY", "PBLIST", "MDAY", "MDAYNAME"}, {"GROUP5", "MTRANSACTION"}}},
      {"OPTBIRTHDAY", {{"GROUP4", "MTRANSACTION", "MREPORT", "MFROMDAY", "MTODAY", "MDAY", "MDAYNAME"}, {}}},
      {"OPTANNIVERSARY", {{"GROUP4", "MTRANSACTION", "MREPORT", "MFROMDAY", "MTODAY", "MDAY", "MDAYNAME"}, {}}},
      {"OPTTRANSACTIONS", {{"GROUP4", "MREPORT", "MFROMDAY", "MTODAY", "MDAY", "MDAYNAME"}, {"MTRANSACTION"}}},
      {"OPTREPORTS", {{"MTRANSACTION"}, {"GROUP4", "MREPORT", "MFROMDAY", "MTODAY"}}},
      {"OPTALL", {{"PBLIST"}, {}}},
      {"OPTSELECTED", {{}, {"PBLIST"}}},
      {"OPTEVERYDAY", {{"MDAYNAME", "MDAY"}, {}}},
      {"OPTONTHISDAY", {{"MDAY"}, {"MDAYNAME"}}},
      {"OPTONTHISDATE", {{"MDAYNAME"}, {"MDAY"}}},
  };
  for (const auto& [name, rule] : rules)
    if (name == event) return &rule;
  return nullptr;
}

std::string schedule_entry_fault(std::string_view apply_on, std::string_view transaction, std::string_view report) {
  if ((apply_on == "T" || apply_on == "R") && util::trim(transaction).empty() && util::trim(report).empty())
    return "ENTER VALID TRANSACTION";
  return {};
}

void party_rows(std::string_view kind, Array& display, Array& selection) {
  display = Array();
  selection = Array();
  for (const Party& p : kParties) {
    if (kind != p.kind) continue;
    data::OpenedTable<data::DBFSERVER> t(data::create_table(Symbol(p.table), data::unopened()),
                                         {.access = data::Access::ReadOnly, .order = {}, .optional = true, .quiet = false});
    if (!t || !t->SETORDER(Usual(p.tag))) return;
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      const std::string name = rt::text_or_empty(t->FIELDGET(Usual(p.name)));
      const std::string code = rt::text_or_empty(t->FIELDGET(Usual(p.code)));
      display.add(Usual(Array{Usual(name + " " + code)}));
      selection.add(Usual(Array{Usual(code), Usual(true), Usual(name)}));
    }
    return;
  }
}

bool delete_entry_links(std::int64_t entry, std::string* why) {
  try {
    auto links = data::open_made_table<MAILLINK>("ML_NO");
    if (!links || !links->USED()) {
      if (why) *why = "MAILLINK.DBF cannot be opened";
      return false;
    }
    util::CloseOnExit closing(*links);
    const std::string prefix = maillink_prefix(entry, "").substr(0, 6);
    std::vector<std::int64_t> rows;
    for (links->SEEK(Usual(prefix), Usual(true)); !links->EOF_(); links->SKIP()) {
      const Usual n = links->FIELDGET(Usual("ENTRYNO"));
      if (!n.is_number() || n.as_long() != entry) break;
      rows.push_back(links->RECNO());
    }
    for (std::int64_t r : rows) {
      links->GOTO(r);
      if (!links->RECLOCK() || !links->DELETE_() || !links->COMMITANDUNLOCK()) {
        if (why) *why = "a party of the entry is in use on another station";
        return false;
      }
    }
    return true;
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return false;
  }
}

// ---------------------------------------------------------------- the list

Ref<MAILSCHEDULARBROWSER> MAILSCHEDULARBROWSER::open(Ref<gui::Window> owner) {
  auto list = rt::make_ref<MAILSCHEDULARBROWSER>();
  ui::TBTABLE::construct(*list, std::move(owner), Usual(), {}, Usual());
  return list;
}

bool MAILSCHEDULARBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>&,
                                    const Usual& extra, ui::ListOptions options) {
  register_scheduler_classes();
  set_caption("Mail Schedular");
  table_ = data::open_made_table<MAILSCH>("MSC_NO");
  TBWINDOWSYM = Symbol("MAILSCHEDULAR");
  if (table_ && table_->USED()) {
    auto col = [](const char* caption, const char* field, int width) {
      return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(static_cast<std::int64_t>(width))});
    };
    if (ODCBROWSER)
      ODCBROWSER->USEWITHFS(table_, {}, {}, {},
                            Usual(Array{col("Entry No", "ENTRYNO", 10), col("EMail/SMS", "EMAIL", 10),
                                        col("Apply On", "TRANS", 11), col("Transaction Name", "TRANNAME", 50),
                                        col("ReportOpt", "REPOPT", 10), col("RepDayName", "REPDAYNAME", 10),
                                        col("RepDay", "REPDAY", 7), col("Fromday", "FROMDAY", 10),
                                        col("Today", "TODAY", 10), col("Message", "MESSAGE", 200)}));
    table_->GOBOTTOM();
  }
  return ui::TBTABLE::POSTINIT(owner, id, table_, extra, options);
}

void MAILSCHEDULARBROWSER::DESTROY() {
  if (table_ && table_->USED()) table_->CLOSE();
  ui::TBTABLE::DESTROY();
}

const rt::ClassInfo& MAILSCHEDULARBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("MAILSCHEDULARBROWSER", &ui::TBTABLE::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<MAILSCHEDULARBROWSER>());
  });
  return c;
}

// ---------------------------------------------------------------- the form

void MAILSCHEDULAR::INIT() {
  ui::build_template(*this, form_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.name != "MENTRYNO") return {};
    auto c = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    c->FIELDSPEC(rt::make_ref<data::NUMERIC10>());
    c->TEXTLIMIT(10);
    c->set_caption("Entry No.");
    return c;
  });
  auto bind = [this](const char* group, std::initializer_list<std::pair<const char*, const char*>> buttons) {
    Array pairs;
    for (const auto& [b, v] : buttons) pairs.add(Usual(Array{Usual(Symbol(b)), Usual(v)}));
    if (auto* g = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol(group)))) g->FILLUSING(Usual(pairs));
  };
  bind("GROUP1", {{"OPTEMAIL", "E"}, {"OPTSMS", "S"}});
  bind("GROUP3", {{"OPTBIRTHDAY", "B"}, {"OPTANNIVERSARY", "A"}, {"OPTTRANSACTIONS", "T"}, {"OPTREPORTS", "R"}});
  bind("GROUP4", {{"OPTEVERYDAY", "E"}, {"OPTONTHISDAY", "W"}, {"OPTONTHISDATE", "N"}});
  bind("GROUP5", {{"OPTALL", "A"}, {"OPTSELECTED", "S"}});
}

Ref<data::DBFSERVER> MAILSCHEDULAR::open_own_server() { return data::open_made_table<MAILSCH>("MSC_NO"); }

bool MAILSCHEDULAR::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                             const Usual& extra) {
  LALLOWALL = true;  // schedule entries are not entries of a period
  set_caption("Mail Schedular");
  Usual transactions, reports, recipients;
  if (!GETTRANSACTIONARRAY(transactions) || !GETREPORTARRAY(reports) || !GETSENDARRAY(recipients)) return false;
  auto box = [this](const char* n) { return dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol(n))); };
  fill_sorted(box("MTRANSACTION"), pairs_of(transactions), true);
  fill_sorted(box("MREPORT"), pairs_of(reports), true);
  fill_sorted(box("MSENDTO"), pairs_of(recipients), true);
  fill_sorted(box("MDAYNAME"),
              {{"Sunday", Usual("01")}, {"Monday", Usual("02")}, {"Tuesday", Usual("03")},
               {"Wednesday", Usual("04")}, {"Thursday", Usual("05")}, {"Friday", Usual("06")},
               {"Saturday", Usual("07")}},
              false);
  std::vector<std::pair<std::string, Usual>> days;
  for (int d = 0; d <= 31; ++d) {
    const std::string t = two_digits(std::to_string(d));
    days.emplace_back(t, Usual(t));
  }
  for (const char* n : {"MDAY", "MFROMDAY", "MTODAY"}) fill_sorted(box(n), days, true);
  return ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
}

Usual MAILSCHEDULAR::value(const char* name) const {
  gui::Control* c = control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return t->VALUE();
  return c ? c->value() : Usual();
}

void MAILSCHEDULAR::value(const char* name, const Usual& v) {
  gui::Control* c = control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c))
    t->VALUE(v);
  else if (c)
    c->set_value(v);
}

std::string MAILSCHEDULAR::text(const char* name) const { return rt::text_or_empty(value(name)); }

std::string MAILSCHEDULAR::shown(const char* name) const {
  const gui::Control* c = control(Symbol(name));
  if (!c || c->selection() < 0 || c->selection() >= static_cast<int>(c->items().size())) return {};
  return c->items()[c->selection()].text;
}

void MAILSCHEDULAR::enable(const char* name, bool on) {
  if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
}

void MAILSCHEDULAR::apply(std::string_view event) {
  if (const EnablingRule* r = enabling_rule(event)) {
    for (const std::string& n : r->disable) enable(n.c_str(), false);
    for (const std::string& n : r->enable) enable(n.c_str(), true);
  }
  // The group's buttons follow the group.
  for (const auto& [group, buttons] : {std::pair<const char*, std::vector<const char*>>{
                                           "GROUP4", {"OPTEVERYDAY", "OPTONTHISDAY", "OPTONTHISDATE"}},
                                       {"GROUP5", {"OPTALL", "OPTSELECTED"}},
                                       {"GROUP3", {"OPTBIRTHDAY", "OPTANNIVERSARY", "OPTTRANSACTIONS", "OPTREPORTS"}}}) {
    const gui::Control* g = control(Symbol(group));
    if (!g) continue;
    for (const char* b : buttons) enable(b, g->enabled());
  }
}

std::int64_t MAILSCHEDULAR::entry_no() const {
  const Usual v = value("MENTRYNO");
  if (v.is_number()) return v.as_long();
  try {
    return std::stoll(util::trim(rt::text_or_empty(v)));
  } catch (...) {
    return 0;
  }
}

void MAILSCHEDULAR::TBINIT() {
  std::int64_t next = 1;
  if (data::DBFSERVER* s = SERVER(); s && s->USED()) {
    const Usual n = util::GENSEQNO(*s, Usual("ENTRYNO"), Usual("MSC_NO"));
    if (n.is_number() && n.as_long() > 0) next = n.as_long();
  }
  value("MENTRYNO", Usual(next));
  value("GROUP1", Usual("E"));
  value("GROUP3", Usual("T"));
  value("GROUP4", Usual("E"));
  for (const char* n : {"MTRANSACTION", "MREPORT", "MDAYNAME", "MDAY", "MFROMDAY", "MTODAY"}) value(n, Usual(""));
  // The message starts empty: a field of blanks would leave no room to type.
  value("MMESSAGE", Usual(""));
  value("GROUP5", Usual("A"));
  APARTYARR = Array();
  APARTYRNGARR = Array();
  enable("GROUP3", true);
  apply("TBINIT");
}

void MAILSCHEDULAR::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED() || s->EOF_()) return;
  auto f = [s](const char* n) { return s->FIELDGET(Usual(n)); };
  value("MENTRYNO", f("ENTRYNO"));
  const std::string apply_on = util::trim(rt::text_or_empty(f("TRANFLAG")));
  value("GROUP1", Usual(util::trim(rt::text_or_empty(f("MAILFLAG")))));
  value("GROUP3", Usual(apply_on));
  value("MDAYNAME", f("REPDAYNAME"));
  value("MDAY", f("REPDAY"));
  value("MTRANSACTION", Usual(""));
  value("MREPORT", Usual(""));
  value("GROUP4", Usual(""));
  if (apply_on == "T") value("MTRANSACTION", f("TRANID"));
  if (apply_on == "R") {
    value("GROUP4", Usual(util::trim(rt::text_or_empty(f("REPOPT")))));
    value("MREPORT", f("TRANID"));
  }
  value("MFROMDAY", Usual(two_digits(rt::text_or_empty(f("FROMDAY")))));
  value("MTODAY", Usual(two_digits(rt::text_or_empty(f("TODAY")))));
  value("MSENDTO", Usual(util::trim(rt::text_or_empty(f("SENDTO")))));
  value("GROUP5", Usual(util::trim(rt::text_or_empty(f("SENDTOLIST")))));
  value("MMESSAGE", Usual(util::rtrim(rt::text_or_empty(f("MESSAGE")))));
  enable("GROUP3", true);
  if (apply_on == "B" || apply_on == "A") {
    for (const char* n : {"GROUP3", "GROUP4", "MTRANSACTION", "MREPORT", "MFROMDAY", "MTODAY", "MDAY", "MDAYNAME"})
      enable(n, false);
  } else if (apply_on == "R") {
    apply("OPTREPORTS");
  } else {
    apply("OPTTRANSACTIONS");
  }
  enable("GROUP5", false);
  enable("PBLIST", false);
  const std::string opt = text("GROUP4");
  apply(opt == "W" ? "OPTONTHISDAY" : opt == "N" ? "OPTONTHISDATE" : "OPTEVERYDAY");
  apply("");  // the buttons follow their groups
  for (const char* b : {"OPTALL", "OPTSELECTED"}) enable(b, false);
  if (apply_on == "B" || apply_on == "A")
    for (const char* b : {"OPTBIRTHDAY", "OPTANNIVERSARY", "OPTTRANSACTIONS", "OPTREPORTS", "OPTEVERYDAY",
                          "OPTONTHISDAY", "OPTONTHISDATE"})
      enable(b, false);
}

void MAILSCHEDULAR::TBFORMAT() {
  if (gui::Control* c = control(Symbol("OPTEMAIL")); c && c->enabled() && c->visible()) set_focus(c);
  ui::TBFORM::TBFORMAT();
}

bool MAILSCHEDULAR::TBFORMLOAD() {
  data::GLOBALTABLE* g = data::global_table();
  gui::Control* number = control(Symbol("MENTRYNO"));
  if (!g || !number) return true;
  if (ISAPPENDMODE()) return g->GENERATENO(Usual(MACHINEID), *number, Usual("SCH"));
  return g->ADDREC(Usual(MACHINEID), Usual(false), Usual("SCH"), Usual(entry_no()), number);
}

bool MAILSCHEDULAR::TBFORMUNLOAD(bool saved) {
  if (data::GLOBALTABLE* g = data::global_table())
    g->DELREC(Usual(MACHINEID), Usual(ISAPPENDMODE()), Usual("SCH"), Usual(entry_no()), Usual(saved), Usual("T"));
  return true;
}

std::string MAILSCHEDULAR::TBVALIDATERECORD(bool) {
  return schedule_entry_fault(text("GROUP3"), text("MTRANSACTION"), text("MREPORT"));
}

void MAILSCHEDULAR::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  auto put = [s](const char* field, const Usual& v) { s->FIELDPUT(Usual(field), v); };
  const std::string apply_on = text("GROUP3");
  put("ENTRYNO", Usual(entry_no()));
  put("MAILFLAG", Usual(text("GROUP1")));
  put("TRANFLAG", Usual(apply_on));
  put("REPDAYNAME", Usual(text("MDAYNAME")));
  put("REPDAY", Usual(text("MDAY")));
  if (apply_on == "T") {
    put("TRANID", Usual(text("MTRANSACTION")));
    put("TRANNAME", Usual(shown("MTRANSACTION")));
  } else if (apply_on == "R") {
    put("REPOPT", Usual(text("GROUP4")));
    put("TRANID", Usual(text("MREPORT")));
    put("TRANNAME", Usual(shown("MREPORT")));
  }
  put("FROMDAY", Usual(text("MFROMDAY")));
  put("TODAY", Usual(text("MTODAY")));
  put("SENDTOLIST", Usual(text("GROUP5")));
  put("SENDTO", Usual(text("MSENDTO")));
  std::string message = text("MMESSAGE");
  if (message.size() > 300) message.resize(300);
  put("MESSAGE", Usual(message));
  if (ISAPPENDMODE()) UPDATEINMAILLINK();
  ui::TBFORM::TBUPDATE(commit);
}

bool MAILSCHEDULAR::UPDATEINMAILLINK() {
  const std::int64_t entry = entry_no();
  // A number used before (its entry since deleted) takes no parties of the
  // old entry along.
  std::string why;
  if (!delete_entry_links(entry, &why)) {
    util::error_box("The parties of entry " + std::to_string(entry) + " could not be stored: " + why);
    return false;
  }
  bool any = false;
  for (std::size_t i = 1; i <= APARTYRNGARR.size(); ++i)
    if (APARTYRNGARR[i].is_array() && APARTYRNGARR[i].as_array().size() >= 2 &&
        APARTYRNGARR[i].as_array()[2].is_logic() && APARTYRNGARR[i].as_array()[2].as_logic())
      any = true;
  if (!any) return true;
  try {
    auto links = data::open_made_table<MAILLINK>("ML_NO");
    if (!links || !links->USED()) throw std::runtime_error("MAILLINK.DBF cannot be opened");
    util::CloseOnExit closing(*links);
    const std::string kind = text("MSENDTO");
    for (std::size_t i = 1; i <= APARTYRNGARR.size(); ++i) {
      if (!APARTYRNGARR[i].is_array()) continue;
      const Array& row = APARTYRNGARR[i].as_array();
      if (row.size() < 2 || !row[2].is_logic() || !row[2].as_logic()) continue;
      if (!links->APPEND()) throw std::runtime_error("no row could be added to MAILLINK.DBF");
      links->FIELDPUT(Usual("ENTRYNO"), Usual(entry));
      links->FIELDPUT(Usual("SENDTO"), Usual(kind));
      links->FIELDPUT(Usual("ACISNO"), Usual(rt::text_or_empty(row[1])));
      if (!links->COMMITANDUNLOCK()) throw std::runtime_error("a party could not be written to MAILLINK.DBF");
    }
    return true;
  } catch (const std::exception& e) {
    util::error_box("The parties of entry " + std::to_string(entry) + " could not all be stored: " + e.what());
    return false;
  }
}

void MAILSCHEDULAR::TBDELETE(bool move) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED() || s->EOF_()) return;
  // The entry first: while it cannot be had, its parties stay too.
  if (!s->RECLOCK()) {
    util::error_box("The entry is in use on another station and was not deleted");
    return;
  }
  const Usual n = s->FIELDGET(Usual("ENTRYNO"));
  std::string why;
  if (!delete_entry_links(n.is_number() ? n.as_long() : 0, &why)) {
    s->UNLOCK();
    util::error_box("The parties of the entry could not be deleted, so the entry is kept: " + why);
    return;
  }
  ui::TBFORM::TBDELETE(move);
}

bool MAILSCHEDULAR::PBLIST() {
  Ref<gui::Window> keep(this);
  const std::string kind = rt::upper_ascii(util::trim(text("MSENDTO")));
  Array display, selection;
  party_rows(kind, display, selection);
  if (display.empty()) return true;
  // The list works on copies: a cancelled pick leaves the last one as it was.
  Array picked = copy_rows(selection);
  auto list = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*list, Ref<gui::Window>(this));
  const bool ok = list->SHOW(Usual(), Usual(display), Usual(picked), Usual(list_title(kind)),
                             Usual(Array{Usual(0), Usual(0)}));
  if (!ok || destroyed()) return true;
  APARTYARR = display;
  APARTYRNGARR = picked;
  return true;
}

bool MAILSCHEDULAR::PBMAILSETUP() {
  show_smtp_settings(Ref<gui::Window>(this));
  return true;
}

bool MAILSCHEDULAR::PBSMSSETUP() {
  show_sms_setup(Ref<gui::Window>(this));
  return true;
}

bool MAILSCHEDULAR::SALESINVOICEFORMAT() {
  value("MMESSAGE", Usual(SALESINVOICETEMPLATE()));
  return true;
}
bool MAILSCHEDULAR::ANNIVERSARYMESSAGE() {
  value("MMESSAGE", Usual(ANNIVERSARYTEMPLATE()));
  return true;
}
bool MAILSCHEDULAR::BIRTHDAYMESSAGE() {
  value("MMESSAGE", Usual(BIRTHDAYTEMPLATE()));
  return true;
}

void MAILSCHEDULAR::on_button_click(gui::Control& c) {
  Ref<gui::Window> keep(this);
  // A click chooses the radio button in its group.
  bool chosen = false;
  if (c.kind() == gui::ControlKind::RadioButton)
    for (const char* g : {"GROUP1", "GROUP3", "GROUP4", "GROUP5"})
      if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol(g))))
        for (const auto& b : group->bindings())
          if (b.button.get() == &c) {
            group->VALUE(b.value);
            chosen = true;
          }
  ui::TBFORM::on_button_click(c);
  if (destroyed()) return;
  const std::string name = c.name().name();
  if (!chosen || !enabling_rule(name)) return;
  apply(name);
  if (name == "OPTBIRTHDAY") BIRTHDAYMESSAGE();
  if (name == "OPTANNIVERSARY") ANNIVERSARYMESSAGE();
}

void MAILSCHEDULAR::LISTBOXSELECT(const gui::Event& e) {
  ui::TBFORM::LISTBOXSELECT(e);
  if (e.control && e.control->name() == Symbol("MTRANSACTION") && text("GROUP3") == "T") SALESINVOICEFORMAT();
}

const rt::ClassInfo& MAILSCHEDULAR::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> MAILSCHEDULAR& { return static_cast<MAILSCHEDULAR&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("MAILSCHEDULAR", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<MAILSCHEDULAR>()); })
          .method("PBLIST", [self](rt::Object& o, Args) { return Usual(self(o).PBLIST()); })
          .method("PBMAILSETUP", [self](rt::Object& o, Args) { return Usual(self(o).PBMAILSETUP()); })
          .method("PBSMSSETUP", [self](rt::Object& o, Args) { return Usual(self(o).PBSMSSETUP()); })
          .method("SALESINVOICEFORMAT", [self](rt::Object& o, Args) { return Usual(self(o).SALESINVOICEFORMAT()); })
          .method("ANNIVERSARYMESSAGE", [self](rt::Object& o, Args) { return Usual(self(o).ANNIVERSARYMESSAGE()); })
          .method("BIRTHDAYMESSAGE", [self](rt::Object& o, Args) { return Usual(self(o).BIRTHDAYMESSAGE()); })
          .method("UPDATEINMAILLINK", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEINMAILLINK()); });
  return c;
}

void register_scheduler_classes() {
  static const bool once = [] {
    register_queue_classes();
    rt::register_class(MAILSCHEDULARBROWSER::klass());
    rt::register_class(MAILSCHEDULAR::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::mail
