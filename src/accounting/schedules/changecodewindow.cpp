#include "accounting/schedules/changecodewindow.h"

#include <cmath>
#include <vector>

#include "accounting/postingtools.h"
#include "accounting/schedules/codechange.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/symbol.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting {

using data::DBFSERVER;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr int kHeight = 76;

const gui::DialogTemplate& change_code_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    const gui::Font* bold = &ui::bold_label_font();
    using gui::tpl::Disabled;
    using gui::tpl::UpperCase;
    std::vector<gui::ControlTemplate> v;
    v.push_back({"TBGROUPBOX", "GROUPCODE", "", {2, 3, 266, 56}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTNAME", "Name     ", {6, 12, 96, 11}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTCOL1", ":", {102, 11, 3, 9}, 0, 0, -1, bold});
    v.push_back({"TBCOMBOBOX", "MCOMBONAME", "", {106, 10, 158, 49}});
    v.push_back({"TBFIXEDTEXT", "TXTOLDCODE", "Old  Code   ", {6, 28, 94, 11}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTCOL2", ":", {102, 28, 3, 9}, 0, 0, -1, bold});
    v.push_back({"TBSINGLELINEEDIT", "MOLDCODE", "", {106, 26, 59, 13}, Disabled});
    v.push_back({"TBFIXEDTEXT", "TXTNEWCODE", "New Code", {6, 43, 94, 11}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTCOL3", ":", {102, 43, 3, 9}, 0, 0, -1, bold});
    v.push_back({"TBSINGLELINEEDIT", "MNEWCODE", "", {106, 41, 59, 13}, UpperCase});
    v.push_back({"TBPUSHBUTTON", "PBCHANGE", "C&HANGE", {175, 60, 45, 12}, 0, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "DESTROY", "&CANCEL", {221, 60, 42, 12}, 0, 0, -1, bold});
    return v;
  }();
  static const gui::DialogTemplate t{"ChangeCodeWindow", 270, kHeight, ui::dialog_font(), "Change Code ", controls};
  return t;
}

bool empty_code(const Usual& v) {
  if (v.is_nil()) return true;
  if (v.is_string()) return util::trim(v.str()).empty();
  if (v.is_number()) return std::fabs(v.as_double()) < 0.5;
  return false;
}

bool same_code(const Usual& a, const Usual& b) {
  if (a.is_string() && b.is_string()) return util::rtrim(a.str()) == util::rtrim(b.str());
  if (a.is_number() && b.is_number()) return std::lround(a.as_double()) == std::lround(b.as_double());
  return false;
}

int number_of(const Usual& v) {
  if (v.is_number()) return static_cast<int>(std::lround(v.as_double()));
  if (v.is_string()) {
    const std::string t = util::trim(v.str());
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 6) return -1;
    return std::stoi(t);
  }
  return 0;
}


ui::TBCOMBOBOX* combo_of(gui::Control* c) { return dynamic_cast<ui::TBCOMBOBOX*>(c); }

// The progress window of one run: open while it runs, closed however it
// ends; the dialog is disabled meanwhile.
class ChangeRun {
 public:
  ChangeRun(CHANGECODEWINDOW& w) : w_(w), progress_(rt::make_ref<ui::SCROLLBARPROCESS>()) {
    gui::Window::construct(*progress_, w.owner());
    progress_->SHOW(Usual(), Usual(), {}, {}, {}, {}, Usual(false));
    progress_->CAPTION("Changing " + w.row_word() + " . . .");
    w.OSBWINDOW = progress_;
    w.DISABLE();
  }
  ~ChangeRun() {
    if (!progress_->destroyed()) progress_->DESTROY();
    w_.OSBWINDOW = nullptr;
    if (!w_.destroyed()) w_.ENABLE();
  }
  ui::SCROLLBARPROCESS& progress() { return *progress_; }

 private:
  CHANGECODEWINDOW& w_;
  rt::Ref<ui::SCROLLBARPROCESS> progress_;
};

ChangeProgress shown_in(ui::SCROLLBARPROCESS& p) {
  return [&p](int step, int steps, const std::string& message) {
    if (!p.destroyed()) p.UPDATEVALUE(Usual(static_cast<long>(step)), Usual(static_cast<long>(steps)), Usual(message));
  };
}

}  // namespace

// ============================================================ one code field

ServerCodeChange change_server_code(DBFSERVER& table, Symbol field, const Usual& old_code, const Usual& new_code,
                                    const Usual& order) {
  ServerCodeChange c;
  if (!table.USED()) return c;
  const Usual f(field);
  // The records are collected first: a rewritten record moves away in the
  // order, and one held elsewhere must not be sought again and again.
  std::vector<std::int64_t> records;
  if (order.is_nil()) {
    table.SETORDER(Usual(0L));
    for (table.GOTOP(); !table.EOF_(); table.SKIP(1))
      if (same_code(table.FIELDGET(f), old_code)) records.push_back(table.RECNO());
  } else {
    table.SETORDER(order);
    table.SEEK(old_code, Usual(true));
    for (; !table.EOF_() && same_code(table.FIELDGET(f), old_code); table.SKIP(1)) records.push_back(table.RECNO());
  }
  for (std::int64_t r : records) {
    table.GOTO(r);
    if (!table.RLOCK(r)) {
      c.left.push_back(r);
      continue;
    }
    // Changed at another station since it was collected: left as it is now.
    if (!same_code(table.FIELDGET(f), old_code)) {
      table.UNLOCK(r);
      continue;
    }
    table.FIELDPUT(f, new_code);
    table.COMMITANDUNLOCK();
    ++c.changed;
  }
  return c;
}

// ============================================================ the base

CHANGECODEWINDOW::CHANGECODEWINDOW() : TBDIALOGWINDOW(true) {}

void CHANGECODEWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  units_ = ui::build_template(*this, change_code_template()).base();
  set_caption("Change Code ");
}

std::string CHANGECODEWINDOW::label(const char* name) const {
  gui::Control* c = ctl(name);
  return c ? util::trim(c->caption()) : std::string();
}

gui::Control* CHANGECODEWINDOW::chooser() { return SELECTIONBYSLE && ODCMSLENAME ? ODCMSLENAME.get() : ctl("MCOMBONAME"); }

bool CHANGECODEWINDOW::SHOW(const std::string& what, const std::string& name_caption, rt::Ref<data::FIELDSPEC> spec,
                            rt::Ref<data::FIELDSPEC> list_spec, Symbol lookup_class, const Usual& name,
                            const Usual& old_code, const Usual& new_code, bool flag) {
  rt::Ref<gui::Window> keep(this);
  if (destroyed()) return true;
  // Shown again while it runs (the screen showing the dialog): only shown.
  if (set_up_) {
    TBDIALOGWINDOW::SHOW();
    return true;
  }
  set_up_ = true;
  LSUPFLAG = flag;
  const bool copy = what.substr(0, 4) == "Copy";
  set_caption(copy ? what : "Change " + what);
  row_word_ = copy ? util::trim(what.substr(4)) : what;
  name_caption_ = name_caption;
  if (gui::Control* c = ctl("TXTNAME")) c->set_caption(name_caption);
  if (gui::Control* c = ctl("TXTOLDCODE")) c->set_caption("Old " + row_word_);
  if (gui::Control* c = ctl("TXTNEWCODE")) c->set_caption("New " + row_word_);
  spec_ = spec;
  for (const char* n : {"MOLDCODE", "MNEWCODE"})
    if (auto* e = dynamic_cast<ui::TEXTCONTROL*>(ctl(n)); e && spec) e->FIELDSPEC(spec);
  if (!list_spec) list_spec = spec;

  // A look-up field of the class named stands in the combo box's place;
  // without that class the combo box chooses.
  rt::Ref<rt::Object> made;
  if (!lookup_class.name().empty() && rt::class_exists(lookup_class)) made = rt::create_object(lookup_class);
  auto* field = dynamic_cast<ui::TBTABLESLE*>(made.get());
  auto* combo = combo_of(ctl("MCOMBONAME"));
  if (field) {
    SELECTIONBYSLE = true;
    if (combo) {
      combo->set_enabled(false);
      combo->set_visible(false);
    }
    rt::Ref<ui::TBTABLESLE> sle(field);
    const gui::DialogUnits u(units_);
    const auto [origin, size] = u.place({106, 12, 158, 13}, u.y(kHeight));
    ui::TBTABLESLE::construct(*sle, *this, origin, size);
    sle->set_description(name_caption);
    sle->set_caption(name_caption);
    sle->CREATETABLE(rt::Ref<gui::Window>(), rt::Ref<rt::Object>(), true);
    ODCMSLENAME = sle;
    if (!empty_code(name)) sle->set_value(name);
    set_focus(sle.get());
  } else {
    SELECTIONBYSLE = false;
    if (combo) {
      if (list_spec) combo->FIELDSPEC(list_spec);
      FILLCOMBO(*combo);
      combo->VALUE(empty_code(name) ? Usual("") : name);
      set_focus(combo);
    }
  }
  if (!empty_code(old_code)) ctl("MOLDCODE")->set_value(old_code);
  if (!empty_code(new_code)) ctl("MNEWCODE")->set_value(new_code);
  SHOWINCENTER();
  TBDIALOGWINDOW::SHOW();
  return true;
}

Usual CHANGECODEWINDOW::MOLDCODE() {
  if (SELECTIONBYSLE) {
    auto* sle = dynamic_cast<ui::TBTABLESLE*>(ODCMSLENAME.get());
    return sle ? sle->RETURNVALUE() : Usual();
  }
  gui::Control* c = ctl("MCOMBONAME");
  return c ? c->value() : Usual();
}

void CHANGECODEWINDOW::INITFROMLISTBOX() {
  if (gui::Control* old = ctl("MOLDCODE")) old->set_value(MOLDCODE());
}

void CHANGECODEWINDOW::LISTBOXSELECT(const gui::Event& e) {
  TBDIALOGWINDOW::LISTBOXSELECT(e);
  if (!SELECTIONBYSLE && e.control && e.control->name() == Symbol("MCOMBONAME")) INITFROMLISTBOX();
}

void CHANGECODEWINDOW::on_focus_lost(gui::Control& c) {
  TBDIALOGWINDOW::on_focus_lost(c);
  if (destroyed()) return;
  if (SELECTIONBYSLE && &c == ODCMSLENAME.get()) INITFROMLISTBOX();
}

bool CHANGECODEWINDOW::PBCHANGE(bool validate) {
  rt::Ref<gui::Window> keep(this);
  bool no_question = false;
  gui::Control* old_field = ctl("MOLDCODE");
  gui::Control* new_field = ctl("MNEWCODE");
  if (!old_field || !new_field) return false;
  // The record chosen by name gives the old code even if the field was not
  // brought up to date by a focus change.
  if (validate && !empty_code(MOLDCODE()) && empty_code(old_field->value()) && !old_field->enabled()) INITFROMLISTBOX();
  const Usual old_code = old_field->value(), new_code = new_field->value();
  if (validate) {
    if (empty_code(MOLDCODE())) {
      util::error_box("Empty " + util::trim(name_caption_));
      set_focus(chooser());
      return false;
    }
    if (empty_code(old_code)) {
      util::error_box("Empty " + label("TXTOLDCODE"));
      set_focus(old_field);
      return false;
    }
    if (empty_code(new_code) || same_code(new_code, old_code)) {
      set_focus(new_field);
      util::error_box("Invalid " + label("TXTNEWCODE"));
      return false;
    }
    if (!CHECKNEWCODE(new_code, no_question)) {
      if (!destroyed()) set_focus(new_field);
      return false;
    }
  }
  if (!no_question && !util::yes_no_box(row_word_, "Do you Really want to " + caption() + " ?")) return false;
  left_.clear();
  {
    ChangeRun run(*this);
    CHANGECODE(old_code, new_code, run.progress());
  }
  if (!left_.empty()) {
    std::string t = std::to_string(left_.size()) + (left_.size() == 1 ? " record was" : " records were") +
                    " in use at another station and kept the old code:";
    for (std::size_t i = 0; i < left_.size() && i < 10; ++i) t += "\n" + left_[i];
    if (left_.size() > 10) t += "\n...";
    util::info_box("Information", t);
    left_.clear();
  }
  if (destroyed()) return true;
  if (!CONTINUEWINDOW) {
    DESTROY();
    return true;
  }
  if (SELECTIONBYSLE && ODCMSLENAME) {
    const long width = spec_ ? spec_->LENGTH() : 0;
    ODCMSLENAME->set_value(Usual(std::string(static_cast<std::size_t>(width > 0 ? width : 7), ' ')));
    set_focus(ODCMSLENAME.get());
  } else if (auto* combo = combo_of(ctl("MCOMBONAME"))) {
    FILLCOMBO(*combo);
    combo->VALUE(Usual(""));
    set_focus(combo);
  }
  const bool numbers = old_code.is_number();
  old_field->set_value(numbers ? Usual(0L) : Usual(""));
  new_field->set_value(numbers ? Usual(0L) : Usual(""));
  return true;
}

ServerCodeChange CHANGECODEWINDOW::CHANGESERVERCODE(DBFSERVER& table, Symbol field, const Usual& order) {
  gui::Control* old_field = ctl("MOLDCODE");
  gui::Control* new_field = ctl("MNEWCODE");
  if (!old_field || !new_field) return {};
  ServerCodeChange c = change_server_code(table, field, old_field->value(), new_field->value(), order);
  for (std::int64_t r : c.left) left_.push_back(std::string(table.class_name().name()) + " record " + std::to_string(r));
  return c;
}

bool CHANGECODEWINDOW::CHECKNEWCODE(const Usual&, bool&) { return true; }
bool CHANGECODEWINDOW::CHANGECODE(const Usual&, const Usual&, ui::SCROLLBARPROCESS&) { return true; }
bool CHANGECODEWINDOW::FILLCOMBO(ui::TBCOMBOBOX&) { return true; }

bool CHANGECODEWINDOW::hold_company() {
  if (holding_company_) return true;
  if (data::GLOBALISUSEDBYOTHERNODE(true)) return false;
  holding_company_ = true;
  return true;
}

void CHANGECODEWINDOW::DESTROY() {
  if (std::exchange(holding_company_, false)) data::GLOBALOPEN();
  TBDIALOGWINDOW::DESTROY();
}

// ============================================================ accounts

void CHANGEACCOUNTCODE::POSTINIT() {
  LMERGE = false;
  CONTINUEWINDOW = false;
  CHANGECODEWINDOW::POSTINIT();
}

void CHANGEACCOUNTCODE::SHOW() {
  rt::Ref<gui::Window> keep(this);
  if (destroyed()) return;
  if (!hold_company()) {
    DESTROY();
    return;
  }
  CHANGECODEWINDOW::SHOW("Account Code", "Account Name", rt::make_ref<data::CHARACTER7>(), {},
                         Symbol("EACCOUNTNAMESLE"));
}

bool CHANGEACCOUNTCODE::FILLCOMBO(ui::TBCOMBOBOX& box) {
  std::vector<std::pair<std::string, Usual>> items;
  data::OpenedTable<DBFSERVER> a(data::create_table(Symbol("ACCOUNT"), data::unopened()),
                                 open_in("AC_NM", data::Access::ReadOnly, true));
  if (a)
    for (a->GOTOP(); !a->EOF_(); a->SKIP(1))
      items.emplace_back(util::rtrim(rt::text_or_empty(a->FIELDGET(Usual("ACNAME")))), a->FIELDGET(Usual("ACISNO")));
  box.fill(items);
  return true;
}

bool CHANGEACCOUNTCODE::CHECKNEWCODE(const Usual& new_code, bool& no_question) {
  const std::string old_code = rt::text_or_empty(ctl("MOLDCODE")->value());
  switch (check_new_account_code(old_code, rt::text_or_empty(new_code))) {
    case NewAccountCode::Free:
      return true;
    case NewAccountCode::Taken:
      util::error_box("Account Code Already Exists");
      if (!util::yes_no_box("Merge Account", "Would You Like To Merge Both Accounts")) return false;
      LMERGE = true;
      no_question = true;
      return true;
    case NewAccountCode::Invalid:
    case NewAccountCode::TooLongForLinks:
    case NewAccountCode::NoAccount:
      util::error_box(new_account_code_message(check_new_account_code(old_code, rt::text_or_empty(new_code))));
      return false;
  }
  return false;
}

bool CHANGEACCOUNTCODE::CHANGECODE(const Usual& old_code, const Usual& new_code, ui::SCROLLBARPROCESS& progress) {
  const Posted p = change_account_code(rt::text_or_empty(old_code), rt::text_or_empty(new_code), LMERGE, shown_in(progress));
  if (!p) util::error_box(p.reason);
  return bool(p);
}

// ============================================================ schedules

void CHANGESCHEDULENO::POSTINIT() {
  if (gui::Control* old = ctl("MOLDCODE")) old->set_enabled(true);
  CHANGECODEWINDOW::POSTINIT();
}

void CHANGESCHEDULENO::SHOW() {
  rt::Ref<gui::Window> keep(this);
  if (destroyed()) return;
  if (!hold_company()) {
    DESTROY();
    return;
  }
  CHANGECODEWINDOW::SHOW("Schedule No.", "Schedule Name", rt::make_ref<data::NUMERIC3>());
}

bool CHANGESCHEDULENO::FILLCOMBO(ui::TBCOMBOBOX& box) {
  std::vector<std::pair<std::string, Usual>> items;
  data::OpenedTable<DBFSERVER> s(data::create_table(Symbol("SCHEDULE"), data::unopened()),
                                 open_in("SC_SR", data::Access::ReadOnly, true));
  if (s)
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      items.emplace_back(util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("SCNAME")))),
                         Usual(static_cast<long>(number_of(s->FIELDGET(Usual("SCISNO"))))));
  box.fill(items);
  return true;
}

void CHANGESCHEDULENO::on_focus_lost(gui::Control& c) {
  CHANGECODEWINDOW::on_focus_lost(c);
  if (destroyed() || c.name() != Symbol("MOLDCODE")) return;
  auto* combo = combo_of(ctl("MCOMBONAME"));
  if (!combo) return;
  const int number = number_of(c.value());
  if (number == 0) {
    combo->VALUE(Usual(""));
    return;
  }
  bool found = false;
  if (number > 0) {
    data::OpenedTable<DBFSERVER> s(data::create_table(Symbol("SCHEDULE"), data::unopened()),
                                   open_in("SC_SR", data::Access::ReadOnly, true));
    found = s && s->SEEK(Usual(static_cast<long>(number))) && !s->EOF_();
  }
  if (found) {
    combo->VALUE(Usual(static_cast<long>(number)));
    return;
  }
  combo->VALUE(Usual(""));
  auto* edit = dynamic_cast<ui::TEXTCONTROL*>(&c);
  util::error_box("Schedule No." + (edit ? edit->TEXTVALUE() : std::to_string(number)) + " Doesn't Exists");
  set_focus(&c);
}

bool CHANGESCHEDULENO::CHECKNEWCODE(const Usual& new_code, bool&) {
  const std::string why = schedule_number_refusal(number_of(ctl("MOLDCODE")->value()), number_of(new_code));
  if (why.empty()) return true;
  util::error_box(why);
  return false;
}

bool CHANGESCHEDULENO::CHANGECODE(const Usual& old_code, const Usual& new_code, ui::SCROLLBARPROCESS& progress) {
  const Posted p = change_schedule_number(number_of(old_code), number_of(new_code), shown_in(progress));
  if (!p) util::error_box(p.reason);
  return bool(p);
}

// ============================================================ classes

const rt::ClassInfo& CHANGECODEWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CHANGECODEWINDOW& { return static_cast<CHANGECODEWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CHANGECODEWINDOW", &ui::TBDIALOGWINDOW::klass())
          .method("PBCHANGE", [self](rt::Object& o, Args) { return Usual(self(o).PBCHANGE()); })
          .access("MOLDCODE", [self](rt::Object& o) { return self(o).MOLDCODE(); })
          .ivar(
              "CONTINUEWINDOW", [self](rt::Object& o) { return Usual(self(o).CONTINUEWINDOW); },
              [self](rt::Object& o, const Usual& v) { self(o).CONTINUEWINDOW = v.is_logic() && v.as_logic(); })
          .ivar(
              "SELECTIONBYSLE", [self](rt::Object& o) { return Usual(self(o).SELECTIONBYSLE); },
              [self](rt::Object& o, const Usual& v) { self(o).SELECTIONBYSLE = v.is_logic() && v.as_logic(); });
  return c;
}

const rt::ClassInfo& CHANGEACCOUNTCODE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("CHANGEACCOUNTCODE", &CHANGECODEWINDOW::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<CHANGEACCOUNTCODE>());
  });
  return c;
}

const rt::ClassInfo& CHANGESCHEDULENO::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("CHANGESCHEDULENO", &CHANGECODEWINDOW::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<CHANGESCHEDULENO>());
  });
  return c;
}

void register_code_change_classes() {
  static const bool once = [] {
    rt::register_class(CHANGEACCOUNTCODE::klass());
    rt::register_class(CHANGESCHEDULENO::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting
