#include "accounting/schedules/schedulemaster.h"

#include <cmath>

#include "accounting/masters/masterprotocol.h"
#include "accounting/postingtools.h"
#include "accounting/schedules/codechange.h"
#include "accounting/schedules/schedulerules.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::accounting {

using gui::ControlTemplate;
using masters::DeleteRefusal;
using masters::MasterKey;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {


int whole(const Usual& v) {
  if (v.is_number()) return static_cast<int>(std::lround(v.as_double()));
  if (v.is_string()) return static_cast<int>(std::lround(util::read_number(v.str())));
  return 0;
}


// The natures in the order the combo box offers them: caption and letter.
const std::pair<const char*, const char*> kNatures[] = {
    {"Fixed Assets", "A"},   {"Fixed Liabilities", "L"}, {"Current Assets", "S"},
    {"Current Liabilities", "B"}, {"Income", "I"},       {"Expenses", "E"},
};

rt::Ref<gui::Control> field_edit(const ControlTemplate& t, rt::Ref<data::FIELDSPEC> spec, int width,
                                 std::string_view caption) {
  auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
  e->FIELDSPEC(std::move(spec));
  e->TEXTLIMIT(width);
  if (!caption.empty()) e->set_caption(caption);
  return e;
}

// The unique check's view of the number control.
class NumberEntry final : public util::EntryControl {
 public:
  NumberEntry(SCHEDULEWINDOW& f, gui::Control& c) : f_(f), c_(c) {}
  std::string caption() const override { return util::trim(c_.caption()); }
  Usual value() const override { return c_.value(); }
  void set_value(const Usual& v) override { c_.set_value(v); }
  bool owner_appending() const override { return f_.ISAPPENDMODE() && f_.APPENDRECORD; }

 private:
  SCHEDULEWINDOW& f_;
  gui::Control& c_;
};

// A schedule number as the node table keeps it: its digits, as a code.
std::string number_key(int n) { return masters::key_value(std::to_string(n), false, 3); }

const gui::DialogTemplate& schedule_template() {
  static const std::vector<ControlTemplate> controls = [] {
    const gui::Font* bold = &ui::bold_label_font();
    std::vector<ControlTemplate> v;
    v.push_back({"TBFIXEDTEXT", "SC_SCNAME", "Schedule Name:", {6, 8, 64, 9}, 0, 0, -1, bold});
    v.push_back({"TBSINGLELINEEDIT", "MSCNAME", "", {72, 6, 164, 13}, gui::tpl::UpperCase, 40, -1, nullptr, {}, {},
                 nullptr, "Schedule Name (Schedule Master)"});
    v.push_back({"TBFIXEDTEXT", "SC_SCISNO", "Schedule No:", {6, 24, 64, 9}, 0, 0, -1, bold});
    v.push_back({"TBSINGLELINEEDIT", "MSCISNO", "", {72, 22, 30, 13}, 0, 3, -1, nullptr, {}, {}, nullptr,
                 "Schedule No (Schedule Master)"});
    v.push_back({"TBFIXEDTEXT", "SC_SCBSFLAG", "Nature", {112, 24, 30, 9}, 0, 0, -1, bold});
    v.push_back({"TBCOMBOBOX", "MSCBSFLAG", "", {144, 22, 92, 72}});
    v.push_back({"TBRADIOBUTTONGROUP", "MSCCODE", "", {6, 38, 230, 20}});
    v.push_back({"TBRADIOBUTTON", "MSCCODEB", "Balance Sheet", {12, 46, 66, 10}, 0, 0, -1, bold});
    v.push_back({"TBRADIOBUTTON", "MSCCODEP", "P && L", {90, 46, 44, 10}, 0, 0, -1, bold});
    v.push_back({"TBRADIOBUTTON", "MSCCODET", "Trading", {150, 46, 50, 10}, 0, 0, -1, bold});
    v.push_back({"TBGROUPBOX", "GROUPBOX1", "", {6, 60, 230, 22}});
    v.push_back({"TBCHECKBOX", "MSCGLFLAG", "General Ledger Posting", {12, 68, 104, 10}, 0, 0, -1, bold});
    v.push_back({"TBCHECKBOX", "MSCSDFLAG", "Show Details in Reports", {122, 68, 108, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_SCMISNO", "Master Schedule:", {6, 90, 64, 9}, 0, 0, -1, bold});
    v.push_back({"TBSINGLELINEEDIT", "MSCMISNO", "", {72, 88, 24, 13}, 0, 3});
    v.push_back({"TBCOMBOBOX", "MSCMISNAME", "", {100, 88, 136, 72}});
    v.push_back({"TBFIXEDTEXT", "TXTLINE", "_", {6, 104, 230, 9}});
    return v;
  }();
  static const gui::DialogTemplate t{"ScheduleWindow", 242, 116, ui::dialog_font(), "Master Schedule", controls};
  return t;
}

}  // namespace

// ============================================================ the list

masters::MasterList SCHEDULEBROWSER::master_list() const {
  return {"SCHEDULEWINDOW",
          "Schedule List",
          "SCHEDULE",
          nullptr,
          {{"Schedule Name", "SCNAME", 30},
           {"Schedule No.", "SCISNO", 15},
           {"Master S.No.", "SCMISNO", 15},
           {"BS/P&L/Trading[B/P/T]", "SCCODE", 20},
           {"General Ledger Posting", "SCGLFLAG", 18},
           {"Show Detail In Reports", "SCSDFLAG", 24},
           {"Nature of Sch.", "SCBSFLAG", 20}}};
}

bool SCHEDULEBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                               const Usual& extra, ui::ListOptions options) {
  UNLOCKSECURITY = false;
  return MASTERBROWSER::POSTINIT(std::move(owner), id, server, extra, options);
}

bool SCHEDULEBROWSER::TBREMOVE() {
  rt::Ref<SCHEDULEBROWSER> keep(this);
  if (ISEOF()) return true;
  util::TableServer* s = server();
  if (s) {
    const std::string why = schedule_delete_refusal(whole(s->FIELDGET(Symbol("SCISNO"))));
    if (!why.empty()) {
      util::error_box(why);
      return true;
    }
  }
  return MASTERBROWSER::TBREMOVE();
}

bool SCHEDULEBROWSERWS::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                                 const Usual& extra, ui::ListOptions options) {
  const bool ok = SCHEDULEBROWSER::POSTINIT(std::move(owner), id, server, extra, options);
  UNLOCKSECURITY = true;
  return ok;
}

// ============================================================ the form

std::vector<MasterKey> SCHEDULEWINDOW::master_keys() const {
  return {{"MSCISNO", "SCCD", "SC_SR", 3, false}, {"MSCNAME", "SCNM", "SC_NM", 40, true}};
}

void SCHEDULEWINDOW::INIT() {
  ui::build_template(*this, schedule_template(), [](const ControlTemplate& c) -> rt::Ref<gui::Control> {
    if (c.name == "MSCNAME") return field_edit(c, rt::make_ref<data::CHARACTER40>(), 40, "Schedule Name");
    if (c.name == "MSCISNO") return field_edit(c, rt::make_ref<data::NUMERIC3>(), 3, "Schedule Code");
    if (c.name == "MSCMISNO") {
      auto e = field_edit(c, rt::make_ref<data::NUMERIC3>(), 3, "Master Schedule");
      rt::ref_cast<ui::TBSINGLELINEEDIT>(e)->PICTURE("999");
      return e;
    }
    return {};
  });
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MSCCODE"))))
    group->FILLUSING(Usual(Array{Usual(Array{Usual(Symbol("MSCCODEB")), Usual("B")}),
                                 Usual(Array{Usual(Symbol("MSCCODEP")), Usual("P")}),
                                 Usual(Array{Usual(Symbol("MSCCODET")), Usual("T")})}));
  set_caption("Master Schedule");
  HYPERLABEL(data::make_label(Symbol("SCHEDULEWINDOW"), "Master Schedule", {}, "Schedule Master"));
}

bool SCHEDULEWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                              const Usual& extra) {
  // The trial balance and statements recompute while schedules may move.
  settings::set_global("FLAGG", Usual(true));
  auto* list = extra.is_object() ? dynamic_cast<SCHEDULEBROWSER*>(extra.as_object().get()) : nullptr;
  unlocked_ = list && list->UNLOCKSECURITY;
  const bool ok = MASTERFORM::POSTINIT(std::move(owner), id, server, extra);
  if (auto* natures = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MSCBSFLAG")))) {
    std::vector<std::pair<std::string, Usual>> items;
    for (const auto& [caption, letter] : kNatures) items.emplace_back(caption, Usual(letter));
    natures->fill(items);
  }
  fill_masters();
  return ok;
}

void SCHEDULEWINDOW::fill_masters() {
  auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MSCMISNAME")));
  if (!box) return;
  std::vector<std::pair<std::string, Usual>> items;
  data::OpenedTable<data::DBFSERVER> s(data::create_table(Symbol("SCHEDULE"), data::unopened()),
                                       open_in("SC_NM", data::Access::ReadOnly, true));
  if (s)
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      items.emplace_back(util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("SCNAME")))),
                         Usual(static_cast<long>(whole(s->FIELDGET(Usual("SCISNO"))))));
  box->fill(items);
  box->VALUE(Usual(""));
}

void SCHEDULEWINDOW::clear_master() {
  value("MSCMISNO", Usual(0L));
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MSCMISNAME")))) box->VALUE(Usual(""));
}

int SCHEDULEWINDOW::number() const { return whole(value("MSCISNO")); }

void SCHEDULEWINDOW::TBINIT() {
  value("MSCISNO", Usual(0L));
  if (gui::Control* c = control(Symbol("MSCISNO"))) c->set_enabled(true);
  value("MSCNAME", Usual(std::string(40, ' ')));
  value("MSCCODE", Usual("B"));
  value("MSCGLFLAG", Usual(true));
  value("MSCSDFLAG", Usual(false));
  clear_master();
  value("MSCBSFLAG", Usual("B"));
  MASTERFORM::TBINIT();
}

void SCHEDULEWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  // The number is changed only by the schedule-number change.
  if (gui::Control* c = control(Symbol("MSCISNO"))) c->set_enabled(false);
  value("MSCISNO", Usual(static_cast<long>(whole(s->FIELDGET(Usual("SCISNO"))))));
  value("MSCNAME", s->FIELDGET(Usual("SCNAME")));
  value("MSCCODE", s->FIELDGET(Usual("SCCODE")));
  value("MSCGLFLAG", Usual(rt::is_true(s->FIELDGET(Usual("SCGLFLAG")))));
  value("MSCSDFLAG", Usual(rt::is_true(s->FIELDGET(Usual("SCSDFLAG")))));
  const long master = whole(s->FIELDGET(Usual("SCMISNO")));
  value("MSCMISNO", Usual(master));
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MSCMISNAME"))))
    box->VALUE(master ? Usual(master) : Usual(""));
  value("MSCBSFLAG", s->FIELDGET(Usual("SCBSFLAG")));
}

void SCHEDULEWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  s->FIELDPUT(Usual("SCISNO"), Usual(static_cast<long>(number())));
  s->FIELDPUT(Usual("SCNAME"), Usual(rt::upper_ascii(text("MSCNAME"))));
  s->FIELDPUT(Usual("SCCODE"), value("MSCCODE"));
  s->FIELDPUT(Usual("SCGLFLAG"), Usual(rt::is_true(value("MSCGLFLAG"))));
  s->FIELDPUT(Usual("SCSDFLAG"), Usual(rt::is_true(value("MSCSDFLAG"))));
  s->FIELDPUT(Usual("SCMISNO"), Usual(static_cast<long>(whole(value("MSCMISNO")))));
  s->FIELDPUT(Usual("SCBSFLAG"), value("MSCBSFLAG"));
  // The row is committed and its lock let go with the protocol's save.
  MASTERFORM::TBUPDATE(commit);
}

std::string SCHEDULEWINDOW::TBVALIDATERECORD(bool) {
  ScheduleEntry e;
  e.number = number();
  e.name = text("MSCNAME");
  e.master = whole(value("MSCMISNO"));
  e.nature = rt::text_or_empty(value("MSCBSFLAG"));
  const std::string why = schedule_entry_message(e);
  if (why.empty()) return {};
  if (e.number != 0 && e.number == e.master) {
    clear_master();
  } else if (why == "Specify Nature OF Schedule") {
    focus("MSCBSFLAG");
  } else if (why == "Empty Name") {
    focus("MSCNAME");
  } else if (e.master != 0 && !master_schedule_refusal(e.number, e.master).empty()) {
    focus("MSCMISNO");
  } else {
    focus("MSCISNO");
  }
  return why;
}

void SCHEDULEWINDOW::TBFORMAT() {
  focus("MSCNAME");
  MASTERFORM::TBFORMAT();
}

bool SCHEDULEWINDOW::TBSETFOCUS() {
  focus("MSCNAME");
  return true;
}

bool SCHEDULEWINDOW::TBFORMLOAD() {
  if (ISAPPENDMODE()) return true;
  // The stored number first, then the name once the number is held.
  if (!masters::reserve_key(MACHINEID, false, "SCCD", number_key(number()), control(Symbol("MSCISNO")))) return false;
  return masters::reserve_key(MACHINEID, false, "SCNM", masters::key_value(text("MSCNAME"), true, 40),
                              control(Symbol("MSCNAME")));
}

void SCHEDULEWINDOW::LISTBOXSELECT(const gui::Event& e) {
  MASTERFORM::LISTBOXSELECT(e);
  if (e.control && e.control->name() == Symbol("MSCMISNAME")) {
    const Usual v = e.control->value();
    if (v.is_number()) value("MSCMISNO", Usual(static_cast<long>(whole(v))));
  }
}

bool SCHEDULEWINDOW::TBVALID_MSCISNO(const Usual& typed, gui::Control* c) {
  if (!c) return true;
  const int n = whole(typed);
  if (n < 0 || n > kLargestSchedule) {
    util::error_box("A Schedule No. is from 1 to " + std::to_string(kLargestSchedule) + ".");
    return false;
  }
  NumberEntry entry(*this, *c);
  data::DBFSERVER* s = SERVER();
  if (s && s->USED() && !util::UNIQUECHECKNEW(n ? Usual(static_cast<long>(n)) : Usual(), entry, *s, Usual("SC_SR"), true))
    return false;
  return masters::reserve_key(MACHINEID, ISAPPENDMODE(), "SCCD", number_key(n), c);
}

bool SCHEDULEWINDOW::TBVALID_MSCNAME(const Usual& typed, gui::Control* c) {
  if (!check_key(typed, c)) return false;
  if (!ISAPPENDMODE()) return true;
  const int next = next_schedule_number();
  if (next == 0) {
    util::error_box("Every Schedule No. from 1 to " + std::to_string(kLargestSchedule) + " is taken.");
    return false;
  }
  value("MSCISNO", Usual(static_cast<long>(next)));
  return true;
}

bool SCHEDULEWINDOW::TBVALID_MSCMISNO(const Usual& typed, gui::Control*) {
  const int master = whole(typed);
  auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MSCMISNAME")));
  if (master == 0) {
    if (box) box->VALUE(Usual(""));
    return true;
  }
  data::OpenedTable<data::DBFSERVER> s(data::create_table(Symbol("SCHEDULE"), data::unopened()),
                                       open_in("SC_SR", data::Access::ReadOnly, true));
  if (s && util::CHECKCODE(*s, Usual("SC_SR"), Usual(static_cast<long>(master)))) {
    if (box) box->VALUE(Usual(static_cast<long>(master)));
    return true;
  }
  util::error_box("Master Schedule Code Doesn't Exist");
  clear_master();
  return true;
}

DeleteRefusal SCHEDULEWINDOW::delete_refusal() {
  const std::string why = schedule_delete_refusal(number());
  if (why.empty()) return {};
  return {why, "MSCNAME"};
}

// ============================================================ classes

const rt::ClassInfo& SCHEDULEBROWSER::klass() {
  auto self = [](rt::Object& o) -> SCHEDULEBROWSER& { return static_cast<SCHEDULEBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("SCHEDULEBROWSER", &masters::MASTERBROWSER::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<SCHEDULEBROWSER>()); })
          .ivar(
              "UNLOCKSECURITY", [self](rt::Object& o) { return Usual(self(o).UNLOCKSECURITY); },
              [self](rt::Object& o, const Usual& v) { self(o).UNLOCKSECURITY = rt::is_true(v); });
  return c;
}

const rt::ClassInfo& SCHEDULEBROWSERWS::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("SCHEDULEBROWSERWS", &SCHEDULEBROWSER::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<SCHEDULEBROWSERWS>());
  });
  return c;
}

const rt::ClassInfo& SCHEDULEWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> SCHEDULEWINDOW& { return static_cast<SCHEDULEWINDOW&>(o); };
  auto control_of = [](Args a) -> gui::Control* {
    const Usual c = rt::arg(a, 1);
    return c.is_object() ? dynamic_cast<gui::Control*>(c.as_object().get()) : nullptr;
  };
  static const rt::ClassInfo c =
      rt::ClassInfo("SCHEDULEWINDOW", &masters::MASTERFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<SCHEDULEWINDOW>()); })
          .method("TBVALID_MSCISNO",
                  [self, control_of](rt::Object& o, Args a) {
                    return Usual(self(o).TBVALID_MSCISNO(rt::arg(a, 0), control_of(a)));
                  })
          .method("TBVALID_MSCNAME",
                  [self, control_of](rt::Object& o, Args a) {
                    return Usual(self(o).TBVALID_MSCNAME(rt::arg(a, 0), control_of(a)));
                  })
          .method("TBVALID_MSCMISNO", [self, control_of](rt::Object& o, Args a) {
            return Usual(self(o).TBVALID_MSCMISNO(rt::arg(a, 0), control_of(a)));
          });
  return c;
}

void register_schedule_master_classes() {
  static const bool once = [] {
    rt::register_class(SCHEDULEBROWSER::klass());
    rt::register_class(SCHEDULEBROWSERWS::klass());
    rt::register_class(SCHEDULEWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting
