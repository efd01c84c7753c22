#include "accounting/accounts/accountmaster.h"

#include <cmath>

#include "accounting/accounts/accountrules.h"
#include "accounting/accounts/aclistprint.h"
#include "accounting/accounts/addressbook.h"
#include "data/accounting/addresses.h"
#include "data/accounting/fields.h"
#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/fieldspec.h"
#include "inventory/lookupfields.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/smallcontrols.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::padded;
using gui::ControlTemplate;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

double num(const Usual& v) {
  if (v.is_number()) return v.as_double();
  if (v.is_string()) return std::atof(util::trim(v.str()).c_str());
  return 0;
}

// The width of party names the settings give; the account name's 40 when
// they give none.
std::size_t party_name_width() {
  const Usual w = settings::global_value("PARTYNAMEWIDTH");
  const long n = w.is_number() ? static_cast<long>(w.as_long()) : 40;
  return static_cast<std::size_t>(n > 0 && n <= 40 ? n : 40);
}

long closing_stock_schedule() {
  const Usual v = settings::global_value("CLSTKSNO");
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}

const Symbol kDetail("PBADDRESSDTL");
const Symbol kOpBalForm("PBOPENINGBAL");
const Symbol kOpBalList("PBOPENINGBALANCE");

// The bill-by-bill opening balance of an account, refreshing `list` after
// it has changed the account's balance; the box of options not available
// when the program has no such window.
void open_bill_balances(rt::Ref<gui::Window> owner, const std::string& code, rt::Ref<rt::Object> list) {
  const Symbol cls("BILLBYBILLOPBALBROWSER");
  rt::Ref<rt::Object> w = rt::find_class(cls) ? rt::create_object(cls) : rt::Ref<rt::Object>();
  if (!w) {
    util::info_box("Opening Balance", "This option is not available in this version.");
    return;
  }
  if (w->has_method(Symbol("INIT")))
    w->send(Symbol("INIT"), {owner ? Usual(rt::Ref<rt::Object>(owner.get())) : Usual(), Usual(), Usual(), Usual(code)});
  if (w->has_method(Symbol("SHOW"))) w->send(Symbol("SHOW"), {Usual(), list ? Usual(list) : Usual()});
}

bool no_modifiers(unsigned m) { return !(m & (gui::ModAlt | gui::ModControl | gui::ModShift)); }

// ---- the form's template ------------------------------------------------------------

const gui::DialogTemplate& account_template() {
  namespace tpl = gui::tpl;
  // Entry controls in tab order, then the caption texts.
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "TXTLINE", "_", {90, 41, 6, 9}},
      {"TBSINGLELINEEDIT", "MACNAME", "", {66, 8, 160, 12}, 0, 40},
      {"TBSINGLELINEEDIT", "MACISNO", "", {66, 24, 44, 12}, tpl::UpperCase, 7},
      {"TBSINGLELINEEDIT", "MACSCISNO", "", {66, 40, 22, 12}, 0, 3},
      {"ESCHEDULENAMESLE", "MACSCISNAME", "", {98, 40, 128, 12}, tpl::UpperCase, 40},
      {"TBSINGLELINEEDIT", "MACSTATION", "", {66, 56, 100, 12}, tpl::Disabled, 20},
      {"TBSINGLELINEEDIT", "MACCREDITDY", "", {66, 72, 22, 12}, tpl::Disabled, 3},
      {"TBSINGLELINEEDIT", "MACOPBAL", "", {66, 88, 70, 12}, 0, 15},
      {"TBRADIOBUTTONGROUP", "MCRDRFLAG", "", {142, 84, 84, 20}},
      {"TBRADIOBUTTON", "MCRDRFLAGCR", "Cr.", {148, 90, 30, 10}},
      {"TBRADIOBUTTON", "MCRDRFLAGDR", "Dr.", {184, 90, 30, 10}},
      {"TBSINGLELINEEDIT", "MACPNAME", "", {66, 108, 196, 12}, 0, 80},
      {"TBFIXEDTEXT", "SC_ACNAME", "A/c Name:", {8, 10, 56, 9}},
      {"TBFIXEDTEXT", "SC_ACISNO", "A/c Code :", {8, 26, 56, 9}},
      {"TBFIXEDTEXT", "SC_ACSCISNO", "Schedule:", {8, 42, 56, 9}},
      {"TBFIXEDTEXT", "SC_ACSTATION", "Station:", {8, 58, 56, 9}},
      {"TBFIXEDTEXT", "SC_ACCREDITDY", "Credit Days:", {8, 74, 56, 9}},
      {"TBFIXEDTEXT", "SC_ACOPBAL", "Op. Balance:", {8, 90, 56, 9}},
      {"TBFIXEDTEXT", "SC_ACPNAME", "Name to Print:", {8, 110, 56, 9}},
  };
  static const gui::DialogTemplate t{"AccountWindow", 270, 128, ui::dialog_font(), "Account Information ", controls};
  return t;
}

struct FieldEdit {
  const char* control;
  const char* caption;   // the name the shared checks give it
  const char* help;
  int width;
  rt::Ref<data::FIELDSPEC> (*spec)();
};

using data::spec_of;

const FieldEdit kEdits[] = {
    {"MACNAME", "Account Name", "Account Name (Account Master)", 40, [] {
       return rt::Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTERFS>(static_cast<long>(party_name_width())));
     }},
    {"MACISNO", "Account Code", "Account Code (Account Master)", 7, spec_of<data::CHARACTER7>},
    {"MACSCISNO", "Schedule", "Schedule (Account Master)", 3, spec_of<data::NUMERIC3>},
    {"MACSTATION", "Acstation:", "Station (Account Master)", 20, spec_of<data::CHARACTER20>},
    {"MACCREDITDY", "Accreditdy:", "Credit Days (Account Master)", 3, spec_of<data::NUMERIC3>},
    {"MACOPBAL", "Acopbal:", "Opening Balance (Account Master)", 15, spec_of<data::NUMERIC15_2>},
    {"MACPNAME", "Acpname:", "Name to Print", 80, spec_of<data::CHARACTER80>},
};

// Sets a filter on a look-up field's table that keeps the rows `keep`
// accepts; `shown` is how it reads.
void filter_by(ui::TBTABLESLE& f, std::function<bool(data::DBFSERVER&)> keep, std::string shown) {
  auto* s = dynamic_cast<data::DBFSERVER*>(f.TBSERVER.get());
  if (!s) return;
  f.TBFILTER(Usual(rt::make_block([s, keep = std::move(keep)](std::span<const Usual>) { return Usual(keep(*s)); },
                                  std::move(shown))));
}

gui::Control* control_arg(std::span<const Usual> a, std::size_t i) {
  const Usual v = rt::arg(a, i);
  return v.is_object() ? dynamic_cast<gui::Control*>(v.as_object().get()) : nullptr;
}

}  // namespace

// ============================================================ the list

masters::MasterList ACCOUNTBROWSER::master_list() const {
  masters::MasterList m{"ACCOUNTWINDOW", "Account List", "ACCOUNT", "AC_NM", {}};
  const bool by_code = order_ == "AC_SR";
  if (by_code) m.columns.push_back({"A/c Code", "ACISNO", 11});
  m.columns.push_back({"Account Name", "ACNAME", 35});
  m.columns.push_back({"Address Detail", "ADDRESS", 35});
  m.columns.push_back({"Station", "ACSTATION", 15});
  m.columns.push_back({"Current Bal.", "ACCRDRCURBAL", 15});
  if (!by_code) m.columns.push_back({"A/c Code", "ACISNO", 11});
  m.columns.push_back({"Opening Bal.", "ACCRDROPBAL", 15});
  m.columns.push_back({"Schedule No.", "ACSCISNO", 13});
  m.columns.push_back({"Credit Days", "ACCREDITDY", 12});
  m.columns.push_back({"Name To Print", "ACPNAME", 38});
  return m;
}

bool ACCOUNTBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                              const Usual& extra, ui::ListOptions options) {
  UNLOCKSECURITY = false;
  order_ = "AC_NM";
  if (extra.is_array() && extra.as_array().size() >= 4 && extra.as_array()[4].is_string())
    order_ = util::trim(extra.as_array()[4].str());
  const bool ok = masters::MASTERBROWSER::POSTINIT(std::move(owner), id, server, extra, options);
  // The address column reads the account's address row.
  try {
    // A company without addresses yet gets its empty address table.
    ACADD = data::open_made_table<data::accounting::ACADDRES>("ACADD_SR");
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Account List: the address table could not be opened.\r\n") + e.what());
    ACADD = {};
  }
  if (data::accounting::ACCOUNT* a = accounts()) a->set_address_server(ACADD);
  return ok;
}

void ACCOUNTBROWSER::DESTROY() {
  rt::Ref<ACCOUNTBROWSER> keep(this);
  masters::MASTERBROWSER::DESTROY();
  if (destroyed()) {
    if (address_book_ && !address_book_->destroyed()) address_book_->DESTROY();
    address_book_ = {};
    if (data::accounting::ACCOUNT* a = accounts()) a->set_address_server({});
    if (ACADD && ACADD->USED()) ACADD->CLOSE();
    ACADD = {};
  }
}

data::accounting::ACCOUNT* ACCOUNTBROWSER::accounts() const {
  return dynamic_cast<data::accounting::ACCOUNT*>(table());
}

std::string ACCOUNTBROWSER::current_code() const {
  data::DBFSERVER* t = table();
  if (!t || !t->USED() || t->EOF_()) return {};
  return util::rtrim(rt::text_or_empty(t->FIELDGET(Usual("ACISNO"))));
}

bool ACCOUNTBROWSER::TBPRINT() {
  auto r = rt::make_ref<ACLISTPRINT>();
  printing_ = r;
  r->INIT(this, false, false);
  r->EXPOSE();
  return true;
}

void ACCOUNTBROWSER::SHOW() {
  if (destroyed()) return;
  // The row is built here, before the browse table would build its own.
  ADDTOOLBAR();
  masters::MASTERBROWSER::SHOW();
}

bool ACCOUNTBROWSER::ADDTOOLBAR() {
  if (NTBBUTTONS > 0) return true;
  ui::TBTABLE::ADDTOOLBAR();
  TBTOOLBARADD("Detail", kDetail, Usual("F2 => Address Detail"), Usual("NF2"), Usual(!FOREIGNSLE), Usual(false));
  TBTOOLBARADD("Op.Bal", kOpBalList, Usual("F3 => Opening Balance"), Usual("NF3"), Usual(!FOREIGNSLE), Usual(false));
  TBTOOLBARSHOW();
  return true;
}

bool ACCOUNTBROWSER::PBADDRESSDTL() {
  const std::string code = current_code();
  if (code.empty()) return true;
  if (address_book_ && !address_book_->destroyed()) address_book_->DESTROY();
  address_book_ = open_address_book(owner(), rt::Ref<gui::Window>(this), code, true);
  return true;
}

bool ACCOUNTBROWSER::PBOPENINGBALANCE() {
  const std::string code = current_code();
  if (!code.empty()) open_bill_balances(owner(), code, rt::Ref<rt::Object>(this));
  return true;
}

int ACCOUNTBROWSER::KEYDOWN(int key, unsigned modifiers) {
  const int r = ui::TBTABLE::KEYDOWN(key, modifiers);
  if (destroyed() || !no_modifiers(modifiers)) return r;
  if (key == gui::vk::F2) {
    PBADDRESSDTL();
    return 0;
  }
  if (key == gui::vk::F3) {
    PBOPENINGBALANCE();
    return 0;
  }
  return r;
}

void ACCOUNTBROWSER::on_key_down(const gui::Event& e) {
  rt::Ref<ACCOUNTBROWSER> keep(this);
  // Keys on the grid come round through KEYDOWN.
  const bool on_grid = ODCBROWSER && e.control == ODCBROWSER.get();
  if (!on_grid && no_modifiers(e.modifiers) && (e.key == gui::vk::F2 || e.key == gui::vk::F3)) {
    if (e.key == gui::vk::F2)
      PBADDRESSDTL();
    else
      PBOPENINGBALANCE();
    return;
  }
  masters::MASTERBROWSER::on_key_down(e);
}

bool ACCOUNTBROWSERWS::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                                const Usual& extra, ui::ListOptions options) {
  const bool ok = ACCOUNTBROWSER::POSTINIT(std::move(owner), id, server, extra, options);
  UNLOCKSECURITY = true;
  return ok;
}

bool ACCOUNTBROWSERWSADD::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                                   const Usual& extra, ui::ListOptions options) {
  const bool ok = ACCOUNTBROWSER::POSTINIT(std::move(owner), id, server, extra, options);
  UNLOCKSECURITY = false;
  UNLOCKSECURITYFORADD = true;
  return ok;
}

// ============================================================ the form

std::vector<masters::MasterKey> ACCOUNTWINDOW::master_keys() const {
  return {{"MACISNO", "ACSR", "AC_SR", kAccountCodeWidth, false}, {"MACNAME", "ACNM", "AC_NM", 40, true}};
}

void ACCOUNTWINDOW::INIT() {
  ui::build_template(*this, account_template(), [](const ControlTemplate& t) -> rt::Ref<gui::Control> {
    if (t.name == "MACSCISNAME") {
      auto f = rt::make_ref<inventory::ESCHEDULENAMESLE>("MACSCISNAME");
      f->PREINIT();
      return f;
    }
    for (const FieldEdit& e : kEdits) {
      if (t.name != e.control) continue;
      auto c = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
      c->FIELDSPEC(e.spec());
      c->TEXTLIMIT(e.width);
      c->HYPERLABEL(data::make_label(Symbol(e.control), e.caption, {}, e.help));
      c->set_caption(e.caption);
      return c;
    }
    return {};
  });
  // On the form now, the look-up field finds its owner's checks.
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MACSCISNAME"))))
    f->HYPERLABEL(data::make_label(Symbol("MACSCISNAME"), "Schedule", {}, "Schedule (Account Master)"));
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MCRDRFLAG")))) {
    group->FILLUSING(Usual(Array{Usual(Array{Usual(Symbol("MCRDRFLAGCR")), Usual("C")}),
                                 Usual(Array{Usual(Symbol("MCRDRFLAGDR")), Usual("D")})}));
  }
  set_caption("Account Information ");
  HYPERLABEL(data::make_label(Symbol("ACCOUNTWINDOW"), "Account Information ", {}, "Accounts Master"));
}

bool ACCOUNTWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                             const Usual& extra) {
  settings::set_global("FLAGG", Usual(true));
  try {
    data::InitArgs a;
    a.order = Usual("SC_SR");
    a.read_only = Usual(true);
    SCHEDULE = data::open_table<data::accounting::SCHEDULE>(a);
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Account Information: the schedule table could not be opened.\r\n") + e.what());
    SCHEDULE = {};
  }
  const bool ok = masters::MASTERFORM::POSTINIT(std::move(owner), id, server, extra);
  PALLOWALL = LALLOWALL;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MACSCISNAME")))) {
    f->CREATETABLE({}, {}, true);
    // The closing-stock schedule holds no accounts: it is not offered.
    const long closing = closing_stock_schedule();
    filter_by(
        *f,
        [closing](data::DBFSERVER& s) {
          return static_cast<long>(num(s.FIELDGET(Usual("SCISNO")))) != closing;
        },
        "SCISNO!=" + std::to_string(closing));
  }
  return ok;
}

void ACCOUNTWINDOW::DESTROY() {
  if (SCHEDULE && SCHEDULE->USED()) SCHEDULE->CLOSE();
  SCHEDULE = {};
  // The address book opened from the form holds the form: it goes first.
  if (auto* book = dynamic_cast<gui::Window*>(OADDRESSBOOK.get()); book && !book->destroyed()) book->DESTROY();
  OADDRESSBOOK = {};
  masters::MASTERFORM::DESTROY();
}

ACCOUNTBROWSER* ACCOUNTWINDOW::list() const { return dynamic_cast<ACCOUNTBROWSER*>(TBMASTERBROWSER.get()); }

long ACCOUNTWINDOW::schedule_number() const { return static_cast<long>(num(value("MACSCISNO"))); }

void ACCOUNTWINDOW::clear_schedule() {
  value("MACSCISNO", Usual(0L));
  value("MACSCISNAME", Usual(std::string()));
}

bool ACCOUNTWINDOW::VALIDSCHEDULE() {
  const bool balance_sheet = MSCCODE == "B";
  for (const char* n : {"MACSTATION", "MACCREDITDY"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(balance_sheet);
  return true;
}

void ACCOUNTWINDOW::TBINIT() {
  if (gui::Control* c = control(Symbol("MACISNO"))) c->set_enabled(true);
  value("MACISNO", Usual(std::string(kAccountCodeWidth, ' ')));
  value("MACNAME", Usual(std::string(party_name_width(), ' ')));
  value("MACSTATION", Usual(std::string(20, ' ')));
  value("MACOPBAL", Usual(0.0));
  value("MACSCISNO", Usual(0L));
  value("MACSCISNAME", Usual(std::string(30, ' ')));
  value("MACCREDITDY", Usual(0L));
  value("MACPNAME", Usual(std::string(80, ' ')));
  value("MCRDRFLAG", Usual("C"));
  for (const char* n : {"MACSTATION", "MACCREDITDY"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(false);
  MSCCODE = "T";
}

void ACCOUNTWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (gui::Control* c = control(Symbol("MACISNO"))) c->set_enabled(false);
  value("MACISNO", Usual(padded(rt::text_or_empty(s->FIELDGET(Usual("ACISNO"))), kAccountCodeWidth)));
  // Texts are shown without their trailing blanks, so a field shows the
  // start of what it holds.
  value("MACNAME", Usual(util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("ACNAME"))))));
  value("MACSTATION", Usual(util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("ACSTATION"))))));
  const OpeningEntry opening = opening_entry(num(s->FIELDGET(Usual("ACOPBAL"))));
  value("MACOPBAL", Usual(opening.amount));
  const long schedule = static_cast<long>(num(s->FIELDGET(Usual("ACSCISNO"))));
  value("MACSCISNO", Usual(schedule));
  value("MACSCISNAME", Usual(std::string()));
  MSCCODE.clear();
  if (SCHEDULE && SCHEDULE->USED() && SCHEDULE->SEEK(Usual(schedule))) {
    value("MACSCISNAME", Usual(util::rtrim(rt::text_or_empty(SCHEDULE->FIELDGET(Usual("SCNAME"))))));
    MSCCODE = util::rtrim(rt::text_or_empty(SCHEDULE->FIELDGET(Usual("SCCODE"))));
  }
  value("MCRDRFLAG", Usual(std::string(1, opening.side)));
  value("MACCREDITDY", s->FIELDGET(Usual("ACCREDITDY")));
  value("MACPNAME", Usual(util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("ACPNAME"))))));
}

void ACCOUNTWINDOW::TBFORMAT() {
  // The list decides whether the data-lock date holds this form back.
  const ACCOUNTBROWSER* l = list();
  const bool exempt = l && (l->UNLOCKSECURITY || (l->UNLOCKSECURITYFORADD && ISAPPENDMODE()));
  LALLOWALL = exempt || PALLOWALL;
  VALIDSCHEDULE();
  const bool changing = !ISAPPENDMODE() && !ISDELETEMODE() && !ISVIEWMODE();
  for (const Symbol& b : {kOpBalForm, kDetail}) {
    if (changing)
      TBTOOLBARENABLE(b);
    else
      TBTOOLBARDISABLE(b);
  }
  masters::MASTERFORM::TBFORMAT();
}

bool ACCOUNTWINDOW::TBSETFOCUS() {
  focus("MACNAME");
  return true;
}

bool ACCOUNTWINDOW::TBFORMLOAD() {
  ENABLECANCELBUTTON();
  return masters::MASTERFORM::TBFORMLOAD();
}

bool ACCOUNTWINDOW::GENACISNO() {
  if (!ISAPPENDMODE() || !util::trim(text("MACISNO")).empty()) return true;
  value("MACISNO", Usual(account_code_from_name(text("MACNAME"))));
  return true;
}

bool ACCOUNTWINDOW::TBVALID_MACNAME(const Usual& v, gui::Control* c) {
  if (!check_key(v, c ? c : control(Symbol("MACNAME")))) return false;
  GENACISNO();
  if (util::trim(text("MACPNAME")).empty())
    value("MACPNAME", Usual(print_name_from_name(util::rtrim(rt::text_or_empty(v)))));
  return true;
}

bool ACCOUNTWINDOW::TBVALID_MACISNO(const Usual& v, gui::Control* c) {
  if (!check_key(v, c ? c : control(Symbol("MACISNO")))) return false;
  if (util::trim(text("MACNAME")).empty())
    TBTOOLBARDISABLE(kDetail);
  else
    TBTOOLBARENABLE(kDetail);
  return true;
}

bool ACCOUNTWINDOW::TBVALID_MACSCISNO(const Usual& v, gui::Control*) {
  const long number = static_cast<long>(num(v));
  const bool exists = number != 0 && SCHEDULE && SCHEDULE->USED() &&
                      util::CHECKCODE(*SCHEDULE, Usual("SC_SR"), Usual(number), true);
  const ScheduleVerdict verdict = schedule_verdict(number, closing_stock_schedule(), exists);
  switch (verdict) {
    case ScheduleVerdict::ClosingStock:
    case ScheduleVerdict::Missing:
      util::error_box(schedule_message(verdict));
      clear_schedule();
      return false;
    case ScheduleVerdict::Empty:
      value("MACSCISNAME", Usual(std::string()));
      return true;
    case ScheduleVerdict::Ok:
      break;
  }
  value("MACSCISNAME", Usual(util::rtrim(rt::text_or_empty(SCHEDULE->FIELDGET(Usual("SCNAME"))))));
  MSCCODE = util::rtrim(rt::text_or_empty(SCHEDULE->FIELDGET(Usual("SCCODE"))));
  VALIDSCHEDULE();
  return true;
}

bool ACCOUNTWINDOW::TBSLEVALID_MACSCISNAME() {
  auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MACSCISNAME")));
  auto* s = f ? dynamic_cast<data::DBFSERVER*>(f->TBSERVER.get()) : nullptr;
  if (!s || !s->USED() || s->EOF_()) return true;
  value("MACSCISNO", Usual(static_cast<long>(num(s->FIELDGET(Usual("SCISNO"))))));
  MSCCODE = util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("SCCODE"))));
  VALIDSCHEDULE();
  return true;
}

std::string ACCOUNTWINDOW::TBVALIDATERECORD(bool) {
  const std::string code = text("MACISNO");
  const AccountEntryFault f = account_entry_fault(code, text("MACNAME"), schedule_number());
  if (f == AccountEntryFault::EmptyCode) {
    focus("MACISNO");
    return account_entry_message(f);
  }
  // The code is checked again: one taken meanwhile is not stored twice.
  if (!TBVALID_MACISNO(Usual(code), control(Symbol("MACISNO")))) {
    focus("MACISNO");
    return "INVALID_NOMESSAGE";
  }
  if (f != AccountEntryFault::None) {
    focus(f == AccountEntryFault::EmptyName ? "MACNAME" : "MACSCISNO");
    return account_entry_message(f);
  }
  return {};
}

void ACCOUNTWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  const char side = text("MCRDRFLAG") == "D" ? 'D' : 'C';
  const double opening = signed_opening(std::fabs(num(value("MACOPBAL"))), side);
  s->FIELDPUT(Usual("ACISNO"), Usual(padded(util::trim(text("MACISNO")), kAccountCodeWidth)));
  s->FIELDPUT(Usual("ACNAME"), Usual(padded(text("MACNAME"), 40)));
  s->FIELDPUT(Usual("ACSTATION"), Usual(padded(text("MACSTATION"), 20)));
  s->FIELDPUT(Usual("ACSCISNO"), Usual(schedule_number()));
  // The row was re-read when the form took its lock: its current balance
  // holds every posting made so far, and moves by the opening's change only.
  const double old_opening = num(s->FIELDGET(Usual("ACOPBAL")));
  const double current = num(s->FIELDGET(Usual("ACCURBAL")));
  s->FIELDPUT(Usual("ACCURBAL"), Usual(current_after_opening_change(current, old_opening, opening)));
  s->FIELDPUT(Usual("ACOPBAL"), Usual(opening));
  s->FIELDPUT(Usual("ACCREDITDY"), Usual(static_cast<long>(num(value("MACCREDITDY")))));
  s->FIELDPUT(Usual("ACPNAME"), Usual(padded(text("MACPNAME"), 80)));
  if (!commit)
    if (gui::Control* c = control(Symbol("MACISNO"))) c->set_enabled(false);
  masters::MASTERFORM::TBUPDATE(commit);
}

void ACCOUNTWINDOW::TBDEL() {
  rt::Ref<ACCOUNTWINDOW> keep(this);
  data::DBFSERVER* s = SERVER();
  const std::string code = util::trim(text("MACISNO"));
  const double opening = s && s->USED() && !s->EOF_() ? num(s->FIELDGET(Usual("ACOPBAL"))) : 0;
  std::string failure;
  const std::vector<std::string> uses = account_uses(code, opening, &failure);
  if (!uses.empty()) {
    util::error_box(account_delete_refusal(uses));
    return;
  }
  if (!failure.empty()) {
    util::error_box("The account was not deleted: where it is used could not be checked.\r\n" + failure);
    return;
  }
  masters::MASTERFORM::TBDEL();
}

void ACCOUNTWINDOW::add_toolbar() {
  ui::TBFORM::ADDTOOLBAR(false, true);
  TBTOOLBARADD("Detail", kDetail, Usual("F2 => Address Detail"), Usual("NF2"), Usual(true), Usual(false));
  TBTOOLBARADD("Op.Bal", kOpBalForm, Usual("F3 => Opening Balance(Pending Bills)"), Usual("NF3"), Usual(true),
               Usual(false));
  TBTOOLBARSHOW();
}

bool ACCOUNTWINDOW::PBADDRESSDTL() {
  const std::string code = util::trim(text("MACISNO"));
  if (code.empty()) return true;
  OADDRESSBOOK = open_address_book(owner(), rt::Ref<gui::Window>(this), code, false);
  return true;
}

bool ACCOUNTWINDOW::PBOPENINGBAL() {
  const std::string code = util::trim(text("MACISNO"));
  if (code.empty() || ISAPPENDMODE() || ISDELETEMODE() || ISVIEWMODE()) return true;
  open_bill_balances(owner(), code, {});
  return true;
}

void ACCOUNTWINDOW::on_key_down(const gui::Event& e) {
  rt::Ref<ACCOUNTWINDOW> keep(this);
  masters::MASTERFORM::on_key_down(e);
  if (destroyed() || !no_modifiers(e.modifiers)) return;
  if (e.key == gui::vk::F2)
    PBADDRESSDTL();
  else if (e.key == gui::vk::F3)
    PBOPENINGBAL();
}

// ============================================================ classes

const rt::ClassInfo& ACCOUNTBROWSER::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> ACCOUNTBROWSER& { return static_cast<ACCOUNTBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("ACCOUNTBROWSER", &masters::MASTERBROWSER::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<ACCOUNTBROWSER>()); })
          .method("ADDTOOLBAR", [self](rt::Object& o, Args) { return Usual(self(o).ADDTOOLBAR()); })
          .method("PBADDRESSDTL", [self](rt::Object& o, Args) { return Usual(self(o).PBADDRESSDTL()); })
          .method("PBOPENINGBALANCE", [self](rt::Object& o, Args) { return Usual(self(o).PBOPENINGBALANCE()); })
          .method("KEYDOWN",
                  [self](rt::Object& o, Args a) {
                    const Usual k = rt::arg(a, 0), m = rt::arg(a, 1);
                    return Usual(static_cast<long>(
                        self(o).KEYDOWN(k.is_number() ? static_cast<int>(k.as_long()) : 0,
                                        m.is_number() ? static_cast<unsigned>(m.as_long()) : 0u)));
                  })
          .ivar("UNLOCKSECURITY", [self](rt::Object& o) { return Usual(self(o).UNLOCKSECURITY); },
                [self](rt::Object& o, const Usual& v) { self(o).UNLOCKSECURITY = v.is_logic() && v.as_logic(); })
          .ivar("UNLOCKSECURITYFORADD", [self](rt::Object& o) { return Usual(self(o).UNLOCKSECURITYFORADD); },
                [self](rt::Object& o, const Usual& v) {
                  self(o).UNLOCKSECURITYFORADD = v.is_logic() && v.as_logic();
                });
  return c;
}

const rt::ClassInfo& ACCOUNTBROWSERWS::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("ACCOUNTBROWSERWS", &ACCOUNTBROWSER::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<ACCOUNTBROWSERWS>());
  });
  return c;
}

const rt::ClassInfo& ACCOUNTBROWSERWSADD::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("ACCOUNTBROWSERWSADD", &ACCOUNTBROWSER::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<ACCOUNTBROWSERWSADD>());
  });
  return c;
}

const rt::ClassInfo& ACCOUNTWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> ACCOUNTWINDOW& { return static_cast<ACCOUNTWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("ACCOUNTWINDOW", &masters::MASTERFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<ACCOUNTWINDOW>()); })
          .method("TBVALID_MACNAME",
                  [self](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MACNAME(rt::arg(a, 0), control_arg(a, 1))); })
          .method("TBVALID_MACISNO",
                  [self](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MACISNO(rt::arg(a, 0), control_arg(a, 1))); })
          .method("TBVALID_MACSCISNO",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).TBVALID_MACSCISNO(rt::arg(a, 0), control_arg(a, 1)));
                  })
          .method("TBSLEVALID_MACSCISNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACSCISNAME()); })
          .method("VALIDSCHEDULE", [self](rt::Object& o, Args) { return Usual(self(o).VALIDSCHEDULE()); })
          .method("GENACISNO", [self](rt::Object& o, Args) { return Usual(self(o).GENACISNO()); })
          .method("ADDTOOLBAR",
                  [self](rt::Object& o, Args) {
                    self(o).add_toolbar();
                    return Usual(true);
                  })
          .method("PBADDRESSDTL", [self](rt::Object& o, Args) { return Usual(self(o).PBADDRESSDTL()); })
          // A click on a side's button chooses that side, and only it.
          .method("MCRDRFLAGCR",
                  [self](rt::Object& o, Args) {
                    self(o).value("MCRDRFLAG", Usual("C"));
                    return Usual(true);
                  })
          .method("MCRDRFLAGDR",
                  [self](rt::Object& o, Args) {
                    self(o).value("MCRDRFLAG", Usual("D"));
                    return Usual(true);
                  })
          .method("PBOPENINGBAL", [self](rt::Object& o, Args) { return Usual(self(o).PBOPENINGBAL()); })
          .access("MSCCODE", [self](rt::Object& o) { return Usual(self(o).MSCCODE); })
          .access("PALLOWALL", [self](rt::Object& o) { return Usual(self(o).PALLOWALL); });
  return c;
}

void register_account_window_classes() {
  for (const rt::ClassInfo* c :
       {&ACCOUNTBROWSER::klass(), &ACCOUNTBROWSERWS::klass(), &ACCOUNTBROWSERWSADD::klass(), &ACCOUNTWINDOW::klass()})
    rt::register_class(*c);
}

}  // namespace quim::accounting
