#include "app/principalform.h"

#include "data/fieldspecs.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/stock.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/error.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/seqno.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::app {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

// An edit of the form: its field, its width and its field spec.
struct Edit {
  const char* control;
  const char* field;
  int width;
};
const Edit kEdits[] = {{"MPCNAME", "PCNAME", 30},   {"MPCCODE", "PCCODE", 1},     {"MPCADDR1", "PCADDR1", 30},
                       {"MPCADDR2", "PCADDR2", 30}, {"MPCALIAS", "PCALIAS", 3},   {"MPCREMARKS", "PCREMARKS", 80}};

const gui::DialogTemplate& principal_template() {
  using gui::ControlTemplate;
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MPCNAME", "", {47, 7, 164, 13}, 0, 30},
      {"TBSINGLELINEEDIT", "MPCCODE", "", {278, 7, 20, 13}, gui::tpl::UpperCase, 1},
      {"TBSINGLELINEEDIT", "MPCADDR1", "", {47, 25, 164, 13}, 0, 30},
      {"TBSINGLELINEEDIT", "MPCADDR2", "", {47, 40, 164, 12}, 0, 30},
      {"TBSINGLELINEEDIT", "MPCALIAS", "", {278, 40, 44, 12}, 0, 3},
      {"TBSINGLELINEEDIT", "MPCREMARKS", "", {47, 59, 276, 13}, 0, 80},
      {"TBRADIOBUTTONGROUP", "MPCDCFLAG", "", {7, 74, 113, 18}},
      {"TBRADIOBUTTON", "MDFLAF", "Distribution", {13, 80, 59, 9}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "MCFLAG", "C && F", {79, 80, 35, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_PCCODE", "Code:", {217, 9, 37, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_PCALIAS", "Code (Printing):", {214, 41, 62, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_PCNAME", "Name:", {8, 8, 37, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_PCADDR", "Address:", {8, 28, 37, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_PCREMARKS", "Remarks:", {8, 61, 37, 9}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"PCompanyWindow", 329, 96, ui::dialog_font(), "Edit Principal Information",
                                     controls};
  return t;
}

// The captions the uniqueness messages name the fields by.
const char* caption_of(std::string_view control) {
  if (control == "MPCCODE") return "Code:";
  if (control == "MPCNAME") return "Name:";
  if (control == "MPCADDR1" || control == "MPCADDR2") return "Address:";
  if (control == "MPCALIAS") return "Code (Printing):";
  if (control == "MPCREMARKS") return "Remarks:";
  return "";
}

rt::Ref<data::FIELDSPEC> spec_for(int width) {
  switch (width) {
    case 1: return rt::make_ref<data::CHARACTER1>();
    case 3: return rt::make_ref<data::CHARACTER3>();
    case 30: return rt::make_ref<data::CHARACTER30>();
    default: return rt::make_ref<data::CHARACTER80>();
  }
}


std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

bool is_code_character(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The uniqueness check's view of one of the form's edits.
class Entry final : public util::EntryControl {
 public:
  Entry(PCOMPANYWINDOW& f, const char* name) : f_(f), name_(name) {}
  std::string caption() const override { return caption_of(name_); }
  Usual value() const override { return f_.value(name_); }
  void set_value(const Usual& v) override { f_.value(name_, v); }
  bool owner_appending() const override { return f_.ISAPPENDMODE() && f_.APPENDRECORD; }

 private:
  PCOMPANYWINDOW& f_;
  const char* name_;
};

// Whether the principal's table of that class holds a row: 1 yes, 0 no, -1
// when it cannot be opened or read (held alone elsewhere, damaged).
template <class Table>
int holds_rows(std::string_view code) {
  try {
    data::InitArgs a;
    a.principal = Usual(std::string(code));
    a.read_only = Usual(true);
    auto t = data::open_table<Table>(a);
    if (!t->USED()) return -1;
    util::CloseOnExit close{rt::Ref<rt::Object>(t)};
    t->GOTOP();
    return t->EOF_() ? 0 : 1;
  } catch (const rt::RuntimeError&) {
    return -1;
  }
}

}  // namespace

// ============================================================ the rules

PrincipalCodeFault principal_code_fault(std::string_view code) {
  const std::string c = rt::upper_ascii(util::trim(code));
  if (c.empty()) return PrincipalCodeFault::Blank;
  // The program's own prefixes: "1" is the company without principals, "D"
  // and "R" name files of their own.
  if (c.size() == 1 && std::string_view("DR1").find(c[0]) != std::string_view::npos)
    return PrincipalCodeFault::Reserved;
  for (char ch : c)
    if (!is_code_character(ch)) return PrincipalCodeFault::NotLetterOrDigit;
  return PrincipalCodeFault::None;
}

std::string principal_code_message(PrincipalCodeFault fault) {
  switch (fault) {
    case PrincipalCodeFault::Reserved: return "Code ' D ' , ' R ' and ' 1 ' are not Allowed";
    case PrincipalCodeFault::NotLetterOrDigit: return "The code must be a letter from A to Z or a digit";
    default: return {};
  }
}

bool principal_code_taken(util::TableServer& list, std::string_view code, std::int64_t own_recno) {
  const std::string c = util::trim(code);
  if (c.empty()) return false;
  const std::string upper = rt::upper_ascii(c);
  std::string lower = upper;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  util::PreservedServer keep(list);
  if (!keep.filter().empty()) list.set_filter("");
  list.SETORDER(Usual("PC_CD"));
  bool taken = false;
  for (const std::string& form : {upper, lower}) {
    if (list.SEEK(Usual(form)) && list.RECNO() != own_recno) taken = true;
    if (taken || lower == upper) break;
  }
  keep.restore();
  return taken;
}

PrincipalRemoval principal_removal(std::string_view code_text, std::string* unreadable_file) {
  const std::string code = util::trim(code_text);
  if (code == util::trim(data::current_principal())) return PrincipalRemoval::Current;
  struct File {
    const char* name;
    int (*holds)(std::string_view);
    PrincipalRemoval when_held;
  };
  const File files[] = {{"Stock.dbf", holds_rows<data::inventory::STOCK>, PrincipalRemoval::HasTransactions},
                        {"Product.dbf", holds_rows<data::inventory::PRODUCT>, PrincipalRemoval::HasProducts}};
  for (const File& f : files) {
    const std::string name = code + f.name;
    if (!util::ISDIREXIST(util::DEFAULTDIR(name))) continue;
    const int held = f.holds(code);
    if (held < 0) {
      if (unreadable_file) *unreadable_file = name;
      return PrincipalRemoval::Unreadable;
    }
    if (held > 0) return f.when_held;
  }
  return PrincipalRemoval::Allowed;
}

std::string principal_removal_message(PrincipalRemoval r, std::string_view file) {
  switch (r) {
    case PrincipalRemoval::Allowed: return {};
    case PrincipalRemoval::Current: return "This is current Principle, Can't delete";
    case PrincipalRemoval::HasTransactions: return "Transactions Exist For This Principle, Can't delete";
    case PrincipalRemoval::HasProducts: return "Product Exist For This Principle, Can't delete";
    case PrincipalRemoval::Unreadable:
      return "The file " + std::string(file) + " of this principal could not be read, so the principal is kept";
  }
  return {};
}

// ============================================================ the form

void PCOMPANYWINDOW::INIT() {
  ui::build_template(*this, principal_template(), [](const gui::ControlTemplate& t) -> rt::Ref<gui::Control> {
    for (const Edit& e : kEdits) {
      if (t.name != e.control) continue;
      auto c = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
      c->FIELDSPEC(spec_for(e.width));
      c->TEXTLIMIT(e.width);
      c->set_caption(caption_of(e.control));
      return c;
    }
    return {};
  });
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MPCDCFLAG"))))
    group->FILLUSING(Usual(Array{Usual(Array{Usual(Symbol("MDFLAF")), Usual("D")}),
                                 Usual(Array{Usual(Symbol("MCFLAG")), Usual("C")})}));
}

bool PCOMPANYWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                              const Usual& extra) {
  LALLOWALL = true;  // principals are not entries of a period
  return ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
}

Usual PCOMPANYWINDOW::value(const char* name) const {
  gui::Control* c = control(Symbol(name));
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(c)) return group->VALUE();
  return c ? c->value() : Usual();
}

void PCOMPANYWINDOW::value(const char* name, const Usual& v) {
  gui::Control* c = control(Symbol(name));
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(c))
    group->VALUE(v);
  else if (c)
    c->set_value(v);
}

std::string PCOMPANYWINDOW::text(const char* name) const { return rt::text_or_empty(value(name)); }

void PCOMPANYWINDOW::set_flag(const char* flag) { value("MPCDCFLAG", Usual(flag)); }

void PCOMPANYWINDOW::TBINIT() {
  control(Symbol("MPCCODE"))->set_enabled(true);
  for (const Edit& e : kEdits) value(e.control, Usual(std::string(e.width, ' ')));
  set_flag("D");
  set_focus(control(Symbol("MPCNAME")));
}

void PCOMPANYWINDOW::TBREAD() {
  // A principal's code names its files: it never changes.
  control(Symbol("MPCCODE"))->set_enabled(false);
  data::DBFSERVER* s = SERVER();
  for (const Edit& e : kEdits) {
    const std::string v = rt::text_or_empty(s->FIELDGET(Usual(e.field)));
    if (e.width == 3) stored_alias_ = v;
    value(e.control, Usual(e.width == 3 ? padded(v, 3) : v));
  }
  const std::string flag = util::trim(rt::text_or_empty(s->FIELDGET(Usual("PCDCFLAG"))));
  set_flag(flag == "C" ? "C" : "D");
}

void PCOMPANYWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  for (const Edit& e : kEdits) {
    std::string v = text(e.control);
    if (e.width == 1) v = rt::upper_ascii(v);
    // Three characters of the printing code are typed here; a longer one
    // stored before stays whole unless the user changed those three.
    if (e.width == 3 && !ISAPPENDMODE() && util::rtrim(v) == util::rtrim(padded(stored_alias_, 3)))
      v = stored_alias_;
    s->FIELDPUT(Usual(e.field), Usual(v));
  }
  const std::string flag = text("MPCDCFLAG");
  s->FIELDPUT(Usual("PCDCFLAG"), Usual(flag.empty() ? std::string("D") : flag));
  ui::TBFORM::TBUPDATE(commit);
}

bool PCOMPANYWINDOW::TBVALID_MPCCODE(const Usual& v) {
  const std::string typed = util::trim(rt::text_or_empty(v));
  if (typed.empty()) return true;  // the record check says "Blank Code"
  const std::string code = rt::upper_ascii(typed);
  if (code != typed) value("MPCCODE", Usual(code));
  const PrincipalCodeFault fault = principal_code_fault(code);
  if (fault != PrincipalCodeFault::None) {
    util::error_box(principal_code_message(fault));
    return false;
  }
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return true;
  const std::int64_t own = ISAPPENDMODE() && APPENDRECORD ? 0 : s->RECNO();
  if (principal_code_taken(*s, code, own)) {
    util::error_box(std::string("Duplicate ") + caption_of("MPCCODE") + "\r\nNot Allowed");
    return false;
  }
  return true;
}

bool PCOMPANYWINDOW::TBVALID_MPCNAME(const Usual& v) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return !util::trim(rt::text_or_empty(v)).empty();
  Entry e(*this, "MPCNAME");
  const std::string name = util::trim(rt::text_or_empty(v));
  return util::UNIQUECHECKNEW(name.empty() ? Usual() : Usual(rt::upper_ascii(rt::text_or_empty(v))), e, *s, Usual("PC_NM"),
                              true);
}

std::string PCOMPANYWINDOW::TBVALIDATERECORD(bool) {
  if (util::trim(text("MPCCODE")).empty()) {
    set_focus(control(Symbol("MPCCODE")));
    return "Blank Code";
  }
  if (util::trim(text("MPCNAME")).empty()) {
    set_focus(control(Symbol("MPCNAME")));
    return "Blank Name";
  }
  // The field checks again: a code or name pasted in past them, or taken by
  // another station meanwhile, is not stored.
  if (ISAPPENDMODE()) {
    const std::string code = text("MPCCODE");
    if (const PrincipalCodeFault f = principal_code_fault(code); f != PrincipalCodeFault::None) {
      set_focus(control(Symbol("MPCCODE")));
      return principal_code_message(f);
    }
    if (SERVER() && SERVER()->USED() && principal_code_taken(*SERVER(), code, APPENDRECORD ? 0 : SERVER()->RECNO())) {
      set_focus(control(Symbol("MPCCODE")));
      return std::string("Duplicate ") + caption_of("MPCCODE") + "\r\nNot Allowed";
    }
  }
  return {};
}

void PCOMPANYWINDOW::TBDEL() {
  data::DBFSERVER* s = SERVER();
  const std::string code = s && s->USED() && !s->EOF_() ? rt::text_or_empty(s->FIELDGET(Usual("PCCODE"))) : text("MPCCODE");
  std::string file;
  const PrincipalRemoval r = principal_removal(code, &file);
  if (r != PrincipalRemoval::Allowed) {
    util::error_box(principal_removal_message(r, file));
    return;
  }
  ui::TBFORM::TBDEL();
}

const rt::ClassInfo& PCOMPANYWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> PCOMPANYWINDOW& { return static_cast<PCOMPANYWINDOW&>(o); };
  auto arg = [](Args a) { return a.empty() ? Usual() : a[0]; };
  static const rt::ClassInfo c =
      rt::ClassInfo("PCOMPANYWINDOW", &ui::TBFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PCOMPANYWINDOW>()); })
          .method("TBVALID_MPCCODE", [self, arg](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MPCCODE(arg(a))); })
          .method("TBVALID_MPCNAME", [self, arg](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MPCNAME(arg(a))); });
  return c;
}

void register_principal_form_class() { rt::register_class(PCOMPANYWINDOW::klass()); }

}  // namespace quim::app
