#include "accounting/statutory/fbtheads.h"

#include <algorithm>
#include <cmath>

#include "accounting/masters/lookupfields.h"
#include "accounting/masters/masterprotocol.h"
#include "data/accounting/fields.h"
#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/seqno.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::statutory {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

using ui::whole;

long whole_of(const Usual& v) { return static_cast<long>(std::lround(data::inventory::number_of(v))); }

bool blank(std::string_view s) { return util::trim(s).empty(); }

// A table of the company opened on its own for a look-up, read-only; a
// company without the file yet reads as empty.
data::OpenAs reading(const char* order) {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual(order);
  how.optional = true;
  how.quiet = true;
  return how;
}

const gui::DialogTemplate& head_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "TXTFBTCODE", "Code", {2, 2, 47, 12}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "FBTCODE", "", {59, 2, 40, 12}, 0, 3},
      {"TBFIXEDTEXT", "TXTFBTCODE1", "Description", {2, 17, 47, 13}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "FBTDESC", "", {59, 17, 180, 12}, 0, 40},
      {"TBFIXEDTEXT", "TXTFBTCODE2", "FBT Rate", {2, 33, 47, 12}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "FBTRATE", "", {60, 33, 53, 12}, 0, 7},
  };
  static const gui::DialogTemplate t{"FBTMASTWINDOW", 242, 168, ui::dialog_font(), "Fringe Benefit Tax Information",
                                     controls};
  return t;
}

// Where the account grid lies in the head form, in dialog units.
constexpr gui::TopLeftRect kAccountGrid{2, 48, 237, 115};

// The line form sits over a row of the head's grid without a caption: its
// height leaves the caption's room off, and its right end keeps room for
// the compact form's own Cancel button.
const gui::DialogTemplate& line_template() {
  static const ControlTemplate controls[] = {
      {"EACCOUNTNAMESLE", "FBTACNAME", "", {42, 0, 180, 12}, gui::tpl::UpperCase, 40},
      {"EACCOUNTCODESLE", "FBTACISNO", "", {0, 0, 42, 12}, gui::tpl::UpperCase, 7},
  };
  static const gui::DialogTemplate t{"FBTAcWindow", 240, 30, ui::dialog_font(), "FBT A/c Information", controls};
  return t;
}

rt::Ref<gui::Control> edit_of(const ControlTemplate& t, rt::Ref<data::FIELDSPEC> spec, std::string_view caption) {
  auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
  e->FIELDSPEC(std::move(spec));
  e->set_caption(caption);
  return e;
}

// A look-up field of the line form, or a plain edit where the program has
// no such look-up.
rt::Ref<gui::Control> lookup_of(const ControlTemplate& t, std::string_view caption) {
  rt::Ref<gui::Control> c = masters::make_lookup_field(t.klass, t.name);
  if (!c) {
    ControlTemplate plain = t;
    plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
  }
  if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get()))
    e->FIELDSPEC(t.name == std::string_view("FBTACISNO") ? rt::Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTER7>())
                                                         : rt::Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTER40>()));
  c->set_caption(caption);
  return c;
}

Usual value_of(const gui::Window& w, const char* name) {
  gui::Control* c = w.control(Symbol(name));
  return c ? c->value() : Usual();
}

}  // namespace

// ---- the rules ------------------------------------------------------------------------------

std::string head_key(long code) { return util::pad_left(std::to_string(code), 3, '0'); }

FbtRefusal head_refusal(const FbtHead& h, const std::function<bool(long)>& taken) {
  if (h.code == 0) return {"Empty Code", "FBTCODE"};
  if (blank(h.description)) return {"Empty Description", "FBTDESC"};
  if (h.rate == 0) return {"FBT Rate should not be Zero", "FBTRATE"};
  if (h.code > kHighestHeadCode) return {"Head Code Cannot Exceed 999", "FBTCODE"};
  if (taken && taken(h.code)) return {"Head Code Already Exists", "FBTCODE"};
  return {};
}

FbtRefusal account_refusal(std::string_view code, std::string_view name, const std::function<bool()>& listed) {
  if (blank(code) || blank(name)) return {"Empty A/c", "FBTACISNO"};
  if (listed && listed()) return {"Account Already in Head", "FBTACISNO"};
  return {};
}

long next_head_code(data::DBFSERVER& heads) {
  if (!heads.USED()) return 1;
  const Usual n = util::GENSEQNO(heads, Usual("FBTCODE"), Usual("FBT_CD"));
  return std::max(1L, n.is_number() ? whole_of(n) : 1L);
}

bool head_code_taken(data::DBFSERVER& heads, long code, std::int64_t own_recno) {
  if (!heads.USED()) return false;
  util::PreservedServer kept(heads);
  heads.SETORDER(Usual("FBT_CD"));
  if (!heads.SEEK(Usual(head_key(code)))) return false;
  for (; !heads.EOF_() && whole_of(heads.FIELDGET(Usual("FBTCODE"))) == code; heads.SKIP(1))
    if (heads.RECNO() != own_recno) return true;
  return false;
}

bool account_listed(data::DBFSERVER& lines, long head, std::string_view account, std::int64_t own_recno) {
  if (!lines.USED() || blank(account)) return false;
  util::PreservedServer kept(lines);
  lines.SETORDER(Usual("FBT_CD"));
  const std::string code = padded(util::rtrim(account), 7);
  if (!lines.SEEK(Usual(head_key(head) + code))) return false;
  for (; !lines.EOF_() && whole_of(lines.FIELDGET(Usual("FBTCODE"))) == head &&
         padded(text_at(lines, "FBTACISNO"), 7) == code;
       lines.SKIP(1))
    if (lines.RECNO() != own_recno) return true;
  return false;
}

// ---- the list ---------------------------------------------------------------------------------

masters::MasterList FBTMASTBROWSER::master_list() const {
  return {"FBTMASTWINDOW",
          "FBT Information",
          "FBTMAST",
          "FBT_CD",
          {{"Code", "FBTCODE", 9}, {"Description", "FBTDESC", 45}, {"FBT Rate", "FBTRATE", 8}}};
}

const rt::ClassInfo& FBTMASTBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("FBTMASTBROWSER", &masters::MASTERBROWSER::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<FBTMASTBROWSER>());
  });
  return c;
}

// ---- the head form --------------------------------------------------------------------------

std::vector<masters::MasterKey> FBTMASTWINDOW::master_keys() const {
  return {{"FBTCODE", "FBTCD", "FBT_CD", 3, false}, {"FBTDESC", "FBTNM", nullptr, 40, true}};
}

void FBTMASTWINDOW::INIT() {
  const gui::DialogUnits u = ui::build_template(*this, head_template(), [](const ControlTemplate& t) {
    if (t.name == std::string_view("FBTCODE")) return edit_of(t, rt::make_ref<data::NUMERIC3>(), "Code");
    if (t.name == std::string_view("FBTDESC")) return edit_of(t, rt::make_ref<data::CHARACTER40>(), "Description");
    if (t.name == std::string_view("FBTRATE")) return edit_of(t, rt::make_ref<data::NUMERIC7_2>(), "FBT Rate");
    return rt::Ref<gui::Control>();
  });
  auto grid = rt::make_ref<ui::TBBROWSER>("FBTACBROWSER");
  const auto [origin, size] = u.place(kAccountGrid, u.y(head_template().height));
  grid->INIT(*this, origin, size);
  TBDETAILBROWSER = rt::Ref<gui::Control>(grid);
  set_caption("Fringe Benefit Tax Information");
  HYPERLABEL(data::make_label(Symbol("FBTMASTWINDOW"), "Fringe Benefit Tax Information", {}, "FBT Information"));
}

bool FBTMASTWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                             const Usual& extra) {
  lines_ = masters::open_master_table("FBTAC", "FBT_CD");
  OACCOUNT = masters::open_master_table("ACCOUNT", "AC_SR", true);
  if (lines_ && lines_->USED() && lines_->has_assign(Symbol("OACCOUNT")))
    lines_->set(Symbol("OACCOUNT"), Usual(rt::Ref<rt::Object>(OACCOUNT)));
  TBDETAILWINDOWSYM = Symbol("FBTACWINDOW");
  ISDETAIL = true;
  // A head may be saved without any account.
  ISDETAILOPTIONAL(true);
  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(TBDETAILBROWSER.get()); grid && lines_ && lines_->USED())
    grid->USEWITHFS(lines_, {}, {}, {},
                    Usual(Array{Usual(Array{Usual("A/c Code"), Usual(Symbol("FBTACISNO")), whole(10)}),
                                Usual(Array{Usual("Name"), Usual(Symbol("FBTACNAME")), whole(45)})}));
  return MASTERFORM::POSTINIT(std::move(owner), id, server, extra);
}

void FBTMASTWINDOW::DESTROY() {
  rt::Ref<FBTMASTWINDOW> keep(this);
  MASTERFORM::DESTROY();
  for (data::DBFSERVER* s : {lines_.get(), OACCOUNT.get()})
    if (s && s->USED()) s->CLOSE();
}

long FBTMASTWINDOW::code() const { return whole_of(value("FBTCODE")); }

void FBTMASTWINDOW::TBINIT() {
  data::DBFSERVER* heads = SERVER();
  value("FBTCODE", whole(heads ? next_head_code(*heads) : 1));
  value("FBTDESC", Usual(std::string(40, ' ')));
  value("FBTRATE", Usual(0.0));
}

void FBTMASTWINDOW::TBREAD() {
  data::DBFSERVER& s = *SERVER();
  value("FBTCODE", whole(whole_of(s.FIELDGET(Usual("FBTCODE")))));
  value("FBTDESC", Usual(padded(text_at(s, "FBTDESC"), 40)));
  value("FBTRATE", Usual(number_at(s, "FBTRATE")));
}

bool FBTMASTWINDOW::TBSETFOCUS() {
  focus("FBTDESC");
  return true;
}

bool FBTMASTWINDOW::TBFORMLOAD() {
  if (ISAPPENDMODE()) return true;
  if (!masters::reserve_key(MACHINEID, false, "FBTCD", head_key(code()), control(Symbol("FBTCODE")))) return false;
  return masters::reserve_key(MACHINEID, false, "FBTNM", masters::key_value(text("FBTDESC"), true, 40),
                              control(Symbol("FBTDESC")));
}

std::string FBTMASTWINDOW::TBVALIDATERECORD(bool) {
  const std::int64_t own = ISAPPENDMODE() && APPENDRECORD ? 0 : (SERVER() ? SERVER()->RECNO() : 0);
  auto taken = [own](long c) {
    data::OpenedTable<data::DBFSERVER> heads(data::accounting::open_declared("FBTMAST", data::unopened()),
                                             reading("FBT_CD"));
    return heads && head_code_taken(*heads, c, own);
  };
  const FbtRefusal r = head_refusal({code(), text("FBTDESC"), data::inventory::number_of(value("FBTRATE"))}, taken);
  if (!r.refused()) return {};
  focus(r.control);
  return r.message;
}

void FBTMASTWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  s->FIELDPUT(Usual("FBTCODE"), whole(code()));
  s->FIELDPUT(Usual("FBTDESC"), Usual(text("FBTDESC")));
  s->FIELDPUT(Usual("FBTRATE"), Usual(data::inventory::number_of(value("FBTRATE"))));
  MASTERFORM::TBUPDATE(commit);
}

bool FBTMASTWINDOW::SETSCOPE(bool) {
  if (lines_ && lines_->USED()) {
    lines_->set_scope(Usual(head_key(code())));
    lines_->GOTOP();
  }
  refresh_lines();
  return true;
}

void FBTMASTWINDOW::refresh_lines() {
  // The code is typed only for a head not stored yet: its accounts are
  // kept under it.
  if (gui::Control* c = control(Symbol("FBTCODE"))) c->set_enabled(ISAPPENDMODE() && APPENDRECORD && !ISVIEWMODE());
  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(TBDETAILBROWSER.get()); grid && lines_ && lines_->USED()) {
    grid->refresh();
    grid->FOLLOWSERVER();
  }
}

const rt::ClassInfo& FBTMASTWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("FBTMASTWINDOW", &masters::MASTERFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FBTMASTWINDOW>()); })
          .access("TBDETAILWINDOWATTOP", [](rt::Object&) { return Usual(true); })
          .access("TBDETAILWINDOWATTOPONGRID", [](rt::Object&) { return Usual(true); });
  return c;
}

// ---- the account line form ----------------------------------------------------------------

void FBTACWINDOW::INIT() {
  ui::build_template(*this, line_template(), [](const ControlTemplate& t) {
    return lookup_of(t, t.name == std::string_view("FBTACISNO") ? "A/c Code" : "Name");
  });
  set_caption("FBT A/c Information");
  HYPERLABEL(data::make_label(Symbol("FBTACWINDOW"), "FBT A/c Information", {}, "FBT Information"));
}

bool FBTACWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                           const Usual& extra) {
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // Both look-ups work on the one account list of the code field.
  gui::Control* code = control(Symbol("FBTACISNO"));
  gui::Control* name = control(Symbol("FBTACNAME"));
  if (code && code->has_method(Symbol("CREATETABLE"))) {
    code->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual()});
    if (name && name->has_method(Symbol("CREATETABLE")) && code->has_access(Symbol("TBTABLE")))
      name->send(Symbol("CREATETABLE"), {code->get(Symbol("TBTABLE")), Usual(), Usual()});
  }
  return ok;
}

std::string FBTACWINDOW::code_text() const { return rt::text_or_empty(value_of(*this, "FBTACISNO")); }

std::string FBTACWINDOW::name_code() const {
  if (auto* n = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("FBTACNAME"))))
    return rt::text_or_empty(n->RETURNVALUE());
  return {};
}

std::string FBTACWINDOW::account_name(std::string_view code) const {
  FBTMASTWINDOW* h = head();
  data::DBFSERVER* a = h ? h->accounts() : nullptr;
  if (blank(code) || !a || !a->USED()) return {};
  a->SETORDER(Usual("AC_SR"));
  return a->SEEK(Usual(padded(util::rtrim(code), 7))) ? text_at(*a, "ACNAME") : std::string();
}

void FBTACWINDOW::show_account(std::string_view code) {
  ui::set_control_value(*this, "FBTACISNO", Usual(blank(code) ? std::string() : padded(util::rtrim(code), 7)));
  ui::set_control_value(*this, "FBTACNAME", Usual(padded(account_name(code), 40)));
}

void FBTACWINDOW::TBINIT() { show_account({}); }

void FBTACWINDOW::TBREAD() { show_account(text_at(*SERVER(), "FBTACISNO")); }

bool FBTACWINDOW::TBSETFOCUS() {
  if (gui::Control* c = control(Symbol("FBTACISNO"))) set_focus(c);
  return true;
}

void FBTACWINDOW::TBFORMAT() {
  if (gui::Control* c = control(Symbol("FBTACISNO"))) set_focus(c);
}

bool FBTACWINDOW::TBSLEVALID_FBTACISNO(const Usual&) {
  // The code accepted shows its account's name.
  const std::string code = util::trim(code_text());
  if (!code.empty()) ui::set_control_value(*this, "FBTACNAME", Usual(padded(account_name(code), 40)));
  return true;
}

bool FBTACWINDOW::TBSLEVALID_FBTACNAME(const Usual&) {
  // The name accepted gives its account's code.
  const std::string code = util::trim(name_code());
  if (!code.empty()) ui::set_control_value(*this, "FBTACISNO", Usual(padded(code, 7)));
  return true;
}

std::string FBTACWINDOW::TBVALIDATERECORD(bool) {
  FBTMASTWINDOW* h = head();
  const long head_code = h ? h->code() : 0;
  const std::string code = code_text();
  const std::int64_t own = ISAPPENDMODE() && APPENDRECORD ? 0 : (SERVER() ? SERVER()->RECNO() : 0);
  auto listed = [&] {
    data::OpenedTable<data::DBFSERVER> lines(data::accounting::open_declared("FBTAC", data::unopened()),
                                             reading("FBT_CD"));
    return lines && account_listed(*lines, head_code, code, own);
  };
  const FbtRefusal r =
      account_refusal(code, rt::text_or_empty(value_of(*this, "FBTACNAME")), listed);
  if (!r.refused()) return {};
  if (gui::Control* c = control(Symbol(r.control))) set_focus(c);
  return r.message;
}

bool FBTACWINDOW::TBFORMUNLOAD(bool saved) {
  // The head's grid shows the line saved, and the head's code is fixed
  // once the line has stored the head.
  if (saved)
    if (FBTMASTWINDOW* h = head()) h->refresh_lines();
  return ui::TBFORM::TBFORMUNLOAD(saved);
}

void FBTACWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  s->FIELDPUT(Usual("FBTACISNO"), Usual(padded(code_text(), 7)));
  if (FBTMASTWINDOW* h = head()) s->FIELDPUT(Usual("FBTCODE"), whole(h->code()));
  ui::TBFORM::TBUPDATE(commit);
}

const rt::ClassInfo& FBTACWINDOW::klass() {
  auto self = [](rt::Object& o) -> FBTACWINDOW& { return static_cast<FBTACWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("FBTACWINDOW", &ui::TBFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FBTACWINDOW>()); })
          .method("TBSLEVALID_FBTACISNO",
                  [self](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).TBSLEVALID_FBTACISNO(rt::arg(a, 0)));
                  })
          .method("TBSLEVALID_FBTACNAME", [self](rt::Object& o, std::span<const Usual> a) {
            return Usual(self(o).TBSLEVALID_FBTACNAME(rt::arg(a, 0)));
          });
  return c;
}

void register_fbt_head_classes() {
  static const bool once = [] {
    rt::register_class(FBTMASTBROWSER::klass());
    rt::register_class(FBTMASTWINDOW::klass());
    rt::register_class(FBTACWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::statutory
