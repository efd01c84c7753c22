#include "accounting/statutory/dailytemplates.h"

#include <algorithm>

#include "accounting/masters/lookupfields.h"
#include "accounting/masters/masterprotocol.h"
#include "accounting/postingtools.h"
#include "accounting/statutory/dailydialog.h"
#include "accounting/statutory/dailyvouchers.h"
#include "data/accounting/fields.h"
#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/selectwin.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::statutory {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace tpl = gui::tpl;

namespace {

using Args = std::span<const Usual>;

using ui::whole;
using ui::column;

gui::Control* control_arg(Args a, std::size_t i) {
  const Usual v = rt::arg(a, i);
  return v.is_object() ? dynamic_cast<gui::Control*>(v.as_object().get()) : nullptr;
}

bool blank(std::string_view s) { return util::trim(s).empty(); }

// The name of an account; empty when there is none of that code.
std::string account_name(std::string_view code) {
  if (blank(code)) return {};
  data::OpenAs how = open_in("AC_SR", data::Access::ReadOnly, true);
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> accounts(data::create_table(Symbol("ACCOUNT"), data::unopened()), how);
  if (!accounts || !accounts->SEEK(Usual(padded(util::trim(code), 7)), Usual(false))) return {};
  return util::rtrim(text_at(*accounts, "ACNAME"));
}

bool account_exists(std::string_view code) {
  if (blank(code)) return false;
  data::OpenAs how = open_in("AC_SR", data::Access::ReadOnly, true);
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> accounts(data::create_table(Symbol("ACCOUNT"), data::unopened()), how);
  return accounts && accounts->SEEK(Usual(padded(util::trim(code), 7)), Usual(false));
}

// The working date, moved into the company's year when it lies outside it,
// so that a new template starts on a date its form accepts.
Date today() { return util::day_in_financial_year(working_date()); }

// ------------------------------------------------------------ the templates

const gui::DialogTemplate& form_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_DLYENTRYNO", "Template No", {1, 0, 49, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DLYENTRYDATE", "Date", {60, 0, 28, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DLYACISNO", "Account Code", {102, 0, 54, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DLYACNAME", "Account Name", {206, 0, 60, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DLYTOTAMT", "Amount Rcpt", {338, 0, 44, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "DLYENTRYNO", "", {4, 11, 36, 13}, 0, 6, -1, nullptr, {}, {}, nullptr, "Entry No "},
      {"TBDATESLE", "DLYENTRYDATE", "", {46, 11, 53, 13}, 0, 10, -1, nullptr, {}, {}, nullptr, "Entry Date"},
      {"EACCOUNTCODESLE", "DLYACISNO", "", {101, 11, 58, 13}, tpl::UpperCase, 7, -1, nullptr, {}, {}, nullptr,
       "Account Code"},
      {"EACCOUNTNAMESLE", "DLYACNAME", "", {160, 11, 172, 13}, tpl::UpperCase, 40, -1, nullptr, {}, {}, nullptr,
       "Account Name"},
      {"TBSINGLELINEEDIT", "DLYTOTAMT", "", {334, 11, 48, 13}, tpl::Disabled, 15, -1, nullptr, {}, {}, nullptr,
       "Total Amount"},
      {"TBCOMBOBOX", "DLYCRDR", "", {384, 11, 24, 33}, 0, 0, -1, nullptr, {}, {}, nullptr, "Basis"},
      {"TBFIXEDTEXT", "SC_DLYREMARK", "Remark", {11, 32, 36, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "DLYREMARK", "", {52, 32, 356, 11}, 0, 255, -1, nullptr, {}, {}, nullptr, "Message"},
  };
  static const gui::DialogTemplate t{"DLYHDRWindow", 412, 216, ui::dialog_font(), "Template of Auto Create Voucher",
                                     controls};
  return t;
}

constexpr gui::TopLeftRect kLineGrid{9, 50, 399, 161};

const gui::DialogTemplate& line_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_EXAMOUNT1", "Account Name", {0, 4, 59, 10}, 0, 0, -1, bold},
      {"EACCOUNTCODESLE", "EXACISNO", "", {65, 2, 58, 13}, tpl::UpperCase, 7, -1, nullptr, {}, {}, nullptr,
       "Account Code"},
      {"TBFIXEDTEXT", "TXTLINE", "_", {124, 4, 6, 10}, 0, 0, -1, nullptr},
      {"EACCOUNTNAMESLE", "EXACNAME", "", {130, 2, 171, 12}, tpl::UpperCase, 40, -1, nullptr, {}, {}, nullptr,
       "Account Name"},
      {"TBFIXEDTEXT", "SC_EXAMOUNT", "Amount", {308, 3, 34, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "EXAMOUNT", "", {342, 2, 46, 12}, 0, 13, -1, nullptr, {}, {}, nullptr, "Amount"},
      {"TBFIXEDTEXT", "SC_EXREMARK", "Remark", {16, 17, 36, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "EXREMARK", "", {64, 19, 324, 12}, 0, 80, -1, nullptr, {}, {}, nullptr, "Message"},
  };
  static const gui::DialogTemplate t{"DLYDTLWindow", 410, 37, ui::dialog_font(), "Expenses Detail", controls};
  return t;
}

struct EditSpec {
  const char* name;
  const char* caption;
  Ref<data::FIELDSPEC> (*spec)();
};

using data::spec_of;

const EditSpec kEdits[] = {
    {"DLYENTRYNO", "Template No", spec_of<data::NUMERIC6>},
    {"DLYENTRYDATE", "Date", nullptr},
    {"DLYACISNO", "Account Code", nullptr},
    {"DLYACNAME", "Customer Name", nullptr},
    {"DLYTOTAMT", "Amount Received:", spec_of<data::NUMERIC12_2>},
    {"DLYCRDR", "Basis", spec_of<data::CHARACTER1>},
    {"DLYREMARK", "Remark", spec_of<data::CHARACTER255>},
    {"EXACISNO", "Account Code", nullptr},
    {"EXACNAME", "Customer Name", nullptr},
    {"EXAMOUNT", "Amount ", spec_of<data::NUMERIC10_2>},
    {"EXREMARK", "Remark", spec_of<data::CHARACTER80>},
};

const EditSpec* edit_spec(std::string_view name) {
  for (const EditSpec& e : kEdits)
    if (name == e.name) return &e;
  return nullptr;
}

Ref<gui::Control> make_control(const ControlTemplate& t) {
  const EditSpec* e = edit_spec(t.name);
  if (!e) return {};
  Ref<gui::Control> c;
  if (t.klass == "EACCOUNTCODESLE" || t.klass == "EACCOUNTNAMESLE") c = masters::make_lookup_field(t.klass, t.name);
  if (!c) {
    ControlTemplate plain = t;
    if (plain.klass != "TBDATESLE" && plain.klass != "TBCOMBOBOX") plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
  }
  if (auto* edit = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) {
    if (e->spec) edit->FIELDSPEC(e->spec());
    if (t.styles & tpl::UpperCase) edit->set_upper_case(true);
  }
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(c.get()); box && e->spec) box->FIELDSPEC(e->spec());
  c->set_caption(e->caption);
  if (!t.description.empty() && !dynamic_cast<ui::TBTABLESLE*>(c.get()))
    if (auto* text = dynamic_cast<ui::TEXTCONTROL*>(c.get()))
      text->HYPERLABEL(data::make_label(Symbol(std::string(t.name)), e->caption, {}, std::string(t.description)));
  return c;
}

Usual value_of(const gui::Window& w, const char* name) {
  gui::Control* c = w.control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return t->VALUE();
  return c ? c->value() : Usual();
}

// The code look-up prepares its table; the name look-up shares it.
void pair_lookups(gui::Window& w, const char* code_name, const char* name_name) {
  gui::Control* code = w.control(Symbol(code_name));
  gui::Control* name = w.control(Symbol(name_name));
  if (code && code->has_method(Symbol("CREATETABLE"))) {
    code->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual()});
    if (name && name->has_method(Symbol("CREATETABLE")) && code->has_access(Symbol("TBTABLE")))
      name->send(Symbol("CREATETABLE"), {code->get(Symbol("TBTABLE")), Usual(), Usual(true)});
  }
  // The look-up fields find the form's "TbSLEValid_" checks once they sit on it.
  for (const char* n : {code_name, name_name})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(w.control(Symbol(n))))
      f->HYPERLABEL(data::make_label(Symbol(n), edit_spec(n)->caption, f->description()));
}

// The account row a look-up field stands on: its code or its name.
std::string lookup_row_text(gui::Window& w, const char* field_name, const char* field) {
  auto* f = dynamic_cast<ui::TBTABLESLE*>(w.control(Symbol(field_name)));
  if (!f) return {};
  auto* acc = dynamic_cast<data::DBFSERVER*>(f->TBSERVER.get());
  if (!acc || !acc->USED() || acc->EOF_()) return {};
  return text_at(*acc, field);
}

// The sum of the stored lines of a template.
double stored_total(long number) {
  double total = 0;
  data::OpenAs how = open_in("DEX_NO", data::Access::ReadOnly, true);
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> lines(data::create_table(Symbol("DLYEXDTL"), data::unopened()), how);
  if (!lines) return total;
  lines->SEEK(Usual(template_key(number)), Usual(false));
  for (; !lines->EOF_() && static_cast<long>(number_at(*lines, "EXENTRYNO")) == number; lines->SKIP(1))
    total += number_at(*lines, "EXAMOUNT");
  return round2(total);
}

std::string not_found(const std::string& code) {
  return "Account Code " + util::trim(code) + " Not Found in Account Master";
}

DLYHDRWINDOW& hdr(rt::Object& o) { return static_cast<DLYHDRWINDOW&>(o); }
DLYDTLWINDOW& dtl(rt::Object& o) { return static_cast<DLYDTLWINDOW&>(o); }
DLYBROWSER& list(rt::Object& o) { return static_cast<DLYBROWSER&>(o); }

}  // namespace

// ============================================================ the list

bool DLYBROWSER::POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<util::TableServer>&, const Usual& extra,
                          ui::ListOptions options) {
  // A company without templates yet gets its empty tables.
  for (const char* table : {"DLYEXHDR", "DLYEXDTL"})
    if (Ref<data::DBFSERVER> made = data::create_table(Symbol(table), data::unopened())) data::CREATEIFNOTEXIST(*made);
  templates_ = data::create_table(Symbol("DLYHDRDETAIL"), data::unopened());
  if (templates_) {
    bool missing = false;
    std::string why;
    data::OpenAs how;
    how.access = READONLY ? data::Access::ReadOnly : data::Access::Shared;
    how.quiet = true;
    if (!data::open_as(*templates_, how, &missing, &why)) {
      util::error_box("The templates (DLYEXHDR) could not be read; the list stays empty.\r\n" + why);
      templates_ = {};
    }
  }
  accounts_ = data::create_table(Symbol("ACCOUNT"), data::unopened());
  if (accounts_) {
    bool missing = false;
    std::string why;
    data::OpenAs read = open_in("AC_SR", data::Access::ReadOnly, true);
    read.quiet = true;
    data::open_as(*accounts_, read, &missing, &why);
  }
  TBWINDOWSYM = Symbol("DLYHDRWINDOW");
  set_caption("Template of Auto Create Voucher");
  relate_accounts();
  if (ODCBROWSER && templates_)
    ODCBROWSER->USEWITHFS(Ref<util::TableServer>(templates_), {}, {}, {},
                          Usual(Array{column("Entry No.", "DLYENTRYNO", 7), column("Date", "DLYENTRYDT", 15),
                                      column("Account Name", "DLYACNAME", 20), column("Total Amount", "DLYTOTAMT", 10),
                                      column("  ", "DLYCRDR", 3), column("Remark", "DLYREMARK", 100)}));
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, templates_, extra, options);
  if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  return ok;
}

void DLYBROWSER::relate_accounts() {
  if (!templates_ || !templates_->USED() || !accounts_ || !accounts_->USED()) return;
  if (templates_->has_assign(Symbol("ACCOUNT"))) templates_->set(Symbol("ACCOUNT"), Usual(Ref<rt::Object>(accounts_)));
  templates_->SETRELATION(accounts_, Usual("DLYACISNO"));
}

bool DLYBROWSER::ADDTOOLBAR() {
  if (TBTBHEIGHT == 0 || NTBBUTTONS != 0) return true;
  TBTBWIDTH = 40;
  ui::TBTABLE::ADDTOOLBAR();
  TBTOOLBARADD("Alt+G", Symbol("CREATEVOUCHER"), Usual("Alt+G => Create Voucher Entries"), Usual(), Usual(true));
  TBTOOLBARSHOW();
  return true;
}

void DLYBROWSER::SHOW() {
  if (destroyed()) return;
  ADDTOOLBAR();
  ui::TBTABLE::SHOW();
}

void DLYBROWSER::DESTROY() {
  Ref<DLYBROWSER> keep(this);
  ui::TBTABLE::DESTROY();
  if (accounts_ && accounts_->USED()) accounts_->CLOSE();
  if (templates_ && templates_->USED()) templates_->CLOSE();
}

long DLYBROWSER::current_template() {
  data::DBFSERVER* s = templates();
  if (!s || !s->USED()) return 0;
  if (auto* g = dynamic_cast<gui::Grid*>(ODCBROWSER.get()))
    if (const Usual pos = g->current_position(); pos.is_number() && pos.as_long() > 0) s->GOTO(pos.as_long());
  if (s->EOF_()) return 0;
  return static_cast<long>(number_at(*s, "DLYENTRYNO"));
}

bool DLYBROWSER::CREATEVOUCHER() {
  Ref<DLYBROWSER> keep(this);
  if (destroyed()) return true;
  auto d = rt::make_ref<CREATEVOUCHERWIN>();
  d->take_extra(Usual(Array{whole(current_template())}));
  gui::Window::construct(*d, Ref<Window>(this));
  d->SHOW();
  if (!d->destroyed()) d->DESTROY();
  return true;
}

int DLYBROWSER::KEYDOWN(int key, unsigned modifiers) {
  Ref<DLYBROWSER> keep(this);
  const int r = ui::TBTABLE::KEYDOWN(key, modifiers);
  if (destroyed()) return r;
  if ((modifiers & gui::ModAlt) && ui::TBFORM::key_letter(key) == 'G') {
    CREATEVOUCHER();
    return 0;
  }
  return r;
}

void DLYBROWSER::on_key_down(const gui::Event& e) {
  Ref<DLYBROWSER> keep(this);
  // Keys on the grid come round through KEYDOWN.
  const bool on_grid = ODCBROWSER && e.control == ODCBROWSER.get();
  if (!on_grid && (e.modifiers & gui::ModAlt) && ui::TBFORM::key_letter(e.key) == 'G') {
    CREATEVOUCHER();
    return;
  }
  ui::TBTABLE::on_key_down(e);
}

const rt::ClassInfo& DLYBROWSER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("DLYBROWSER", &ui::TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DLYBROWSER>()); })
          .method("CREATEVOUCHER", [](rt::Object& o, Args) { return Usual(list(o).CREATEVOUCHER()); })
          .method("ADDTOOLBAR", [](rt::Object& o, Args) { return Usual(list(o).ADDTOOLBAR()); })
          .method("KEYDOWN", [](rt::Object& o, Args a) {
            const Usual k = rt::arg(a, 0), m = rt::arg(a, 1);
            return Usual(static_cast<long>(list(o).KEYDOWN(k.is_number() ? static_cast<int>(k.as_long()) : 0,
                                                           m.is_number() ? static_cast<unsigned>(m.as_long()) : 0u)));
          });
  return c;
}

// ============================================================ the template form

Usual DLYHDRWINDOW::value(const char* name) const { return value_of(*this, name); }
void DLYHDRWINDOW::value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }
long DLYHDRWINDOW::number() const { return static_cast<long>(rt::number_or_zero(value("DLYENTRYNO"))); }

void DLYHDRWINDOW::focus(const char* name) {
  if (gui::Control* c = control(Symbol(name)); c && c->enabled() && c->visible()) set_focus(c);
}

void DLYHDRWINDOW::enable(const char* name, bool on) {
  if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
}

void DLYHDRWINDOW::INIT() {
  const gui::DialogUnits u = ui::build_template(*this, form_template(), make_control);
  // Labels in bold need a little more room than the template gives some.
  for (const char* n : {"SC_DLYENTRYNO", "SC_DLYENTRYDATE", "SC_DLYACISNO", "SC_DLYACNAME", "SC_DLYTOTAMT", "SC_DLYREMARK"})
    if (gui::Control* c = control(Symbol(n))) ui::fit_caption(*this, *c);
  if (gui::Control* c = control(Symbol("SC_DLYACISNO"))) c->set_alignment(gui::TextAlignment::Centre);
  if (gui::Control* c = control(Symbol("DLYTOTAMT"))) c->set_alignment(gui::TextAlignment::Right);
  auto grid = rt::make_ref<ui::TBBROWSER>("DLYBROWSER");
  const auto [origin, size] = u.place(kLineGrid, u.y(form_template().height));
  grid->INIT(*this, origin, size);
  grid->set_caption("Daily Expenses");
  TBDETAILBROWSER = Ref<gui::Control>(grid);
  set_caption("Template of Auto Create Voucher");
  HYPERLABEL(data::make_label(Symbol("DLYHDRWINDOW"), "Template of Auto Create Voucher", {}, "Expenses Entry"));
}

Ref<data::DBFSERVER> DLYHDRWINDOW::open_own_server() { return masters::open_master_table("DLYEXHDR", "DLY_NO"); }

bool DLYHDRWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                            const Usual& extra) {
  ISDETAIL = true;
  TBDETAILWINDOWSYM = Symbol("DLYDTLWINDOW");
  ODLYEXDTL = masters::open_master_table("DLYEXDTL", "DEX_NO");
  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(TBDETAILBROWSER.get()); grid && ODLYEXDTL && ODLYEXDTL->USED())
    grid->USEWITHFS(Ref<util::TableServer>(ODLYEXDTL), {}, {}, {},
                    Usual(Array{column("Account Code", "EXACISNO", 15), column("Amount", "EXAMOUNT", 15),
                                column("Remark", "EXREMARK", 40)}));
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("DLYCRDR")))) {
    box->fill({{"Cr", Usual("C")}, {"Dr", Usual("D")}});
    box->VALUE(Usual("C"));
  }
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // The grid holds exactly the lines of the template on the form.
  if (data::DBFSERVER* h = SERVER(); h && h->USED() && ODLYEXDTL && ODLYEXDTL->USED())
    h->SETSELECTIVERELATION(ODLYEXDTL, Usual("PADL(DLYENTRYNO,6,\"0\")"));
  pair_lookups(*this, "DLYACISNO", "DLYACNAME");
  if (gui::Control* n = control(Symbol("DLYENTRYNO"))) GLOBALNOCTRL(n);
  return ok;
}

void DLYHDRWINDOW::DESTROY() {
  Ref<DLYHDRWINDOW> keep(this);
  if (data::DBFSERVER* h = SERVER(); h && h->USED()) {
    h->CLEARRELATION();
    // The list's own server keeps following its accounts.
    if (auto* l = dynamic_cast<DLYBROWSER*>(TBMASTERBROWSER.get()); l && l->templates() == h && !l->destroyed())
      l->relate_accounts();
  }
  ui::TBFORM::DESTROY();
  if (ODLYEXDTL && ODLYEXDTL->USED()) ODLYEXDTL->CLOSE();
}

bool DLYHDRWINDOW::QUERYCLOSE() {
  Ref<DLYHDRWINDOW> keep(this);
  // A new template of which nothing is written yet closes as Cancel does.
  if (ISAPPENDMODE() && APPENDRECORD && NDETAILCOUNT == 0 && !TBDETAILVISIBLE()) {
    TBCANCEL();
    return false;
  }
  return ui::TBFORM::QUERYCLOSE();
}

void DLYHDRWINDOW::TBINIT() {
  long next = 1;
  if (data::DBFSERVER* s = SERVER(); s && s->USED()) {
    util::PreservedServer keep(*s);
    s->CLEARFILTER();
    s->SETORDER(Usual("DLY_NO"));
    s->GOBOTTOM();
    if (!s->EOF_()) next = std::max(1L, static_cast<long>(number_at(*s, "DLYENTRYNO")) + 1);
  }
  enable("DLYENTRYNO", true);
  value("DLYENTRYNO", whole(next));
  value("DLYENTRYDATE", Usual(today()));
  value("DLYACISNO", Usual(std::string(7, ' ')));
  value("DLYACNAME", Usual(std::string(30, ' ')));
  value("DLYTOTAMT", Usual(0.0));
  value("DLYCRDR", Usual("C"));
  value("DLYREMARK", Usual(std::string(255, ' ')));
  PHDRAMT = 0;
}

void DLYHDRWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  enable("DLYENTRYNO", false);
  value("DLYENTRYNO", whole(static_cast<long>(number_at(*s, "DLYENTRYNO"))));
  value("DLYENTRYDATE", Usual(date_at(*s, "DLYENTRYDT")));
  const std::string code = padded(text_at(*s, "DLYACISNO"), 7);
  value("DLYACISNO", Usual(code));
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("DLYACNAME")))) f->RETURNVALUE(Usual(code));
  value("DLYACNAME", Usual(account_name(code)));
  PHDRAMT = number_at(*s, "DLYTOTAMT");
  value("DLYTOTAMT", Usual(PHDRAMT));
  const std::string flag = util::trim(text_at(*s, "DLYCRDR"));
  value("DLYCRDR", Usual(flag == "D" ? "D" : "C"));
  value("DLYREMARK", Usual(util::rtrim(text_at(*s, "DLYREMARK"))));
}

void DLYHDRWINDOW::TBFORMAT() {
  // The number is typed only while the new template is not yet stored.
  enable("DLYENTRYNO", ISAPPENDMODE() && APPENDRECORD);
  focus("DLYENTRYDATE");
}

bool DLYHDRWINDOW::TBSETFOCUS() {
  focus("DLYENTRYDATE");
  return true;
}

std::string DLYHDRWINDOW::TBVALIDATERECORD(bool) {
  if (rt::date_or_empty(value("DLYENTRYDATE")).empty()) {
    focus("DLYENTRYDATE");
    return "Empty Date";
  }
  const std::string code = rt::text_or_empty(value("DLYACISNO"));
  if (blank(code)) {
    focus("DLYACISNO");
    return "Empty Account";
  }
  if (!account_exists(code)) {
    focus("DLYACISNO");
    return not_found(code);
  }
  return {};
}

void DLYHDRWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  s->FIELDPUT(Usual("DLYENTRYNO"), whole(number()));
  s->FIELDPUT(Usual("DLYENTRYDT"), Usual(rt::date_or_empty(value("DLYENTRYDATE"))));
  s->FIELDPUT(Usual("DLYACISNO"), Usual(padded(util::trim(rt::text_or_empty(value("DLYACISNO"))), 7)));
  s->FIELDPUT(Usual("DLYTOTAMT"), Usual(round2(rt::number_or_zero(value("DLYTOTAMT")))));
  const std::string flag = util::trim(rt::text_or_empty(value("DLYCRDR")));
  s->FIELDPUT(Usual("DLYCRDR"), Usual(flag == "D" ? "D" : "C"));
  s->FIELDPUT(Usual("DLYREMARK"), Usual(padded(rt::text_or_empty(value("DLYREMARK")), 255)));
  ui::TBFORM::TBUPDATE(commit);
}

bool DLYHDRWINDOW::TBFORMLOAD() {
  data::GLOBALTABLE* g = data::global_table();
  gui::Control* n = control(Symbol("DLYENTRYNO"));
  if (!g || !g->USED() || !n) return true;
  if (ISAPPENDMODE()) return g->GENERATENO(Usual(MACHINEID), *n, Usual(GLOBALSR()));
  return g->ADDREC(Usual(MACHINEID), Usual(false), Usual(GLOBALSR()), whole(number()), n);
}

bool DLYHDRWINDOW::TBFORMUNLOAD(bool saved) {
  if (data::GLOBALTABLE* g = data::global_table(); g && g->USED())
    g->DELREC(Usual(MACHINEID), Usual(ISAPPENDMODE()), Usual(GLOBALSR()), whole(number()), Usual(saved), Usual("T"));
  return true;
}

bool DLYHDRWINDOW::GLOBALUNIQUECHECK(const Usual& value_, gui::Control* control_, bool message, const Usual&) {
  const long n = value_.is_number() ? static_cast<long>(value_.as_double()) : static_cast<long>(rt::number_or_zero(value_));
  return ui::TBFORM::GLOBALUNIQUECHECK(Usual(template_key(n)), control_, message, Usual("DLY_NO"));
}

bool DLYHDRWINDOW::TBVALID_DLYENTRYNO(const Usual& v, gui::Control* c) {
  if (!ISAPPENDMODE() || !APPENDRECORD) return true;
  if (!GLOBALUNIQUECHECK(v, c, true)) return false;
  data::GLOBALTABLE* g = data::global_table();
  if (!g || !g->USED()) return true;
  return g->ADDREC(Usual(MACHINEID), Usual(true), Usual(GLOBALSR()), v, c);
}

bool DLYHDRWINDOW::TBSLEVALID_DLYACISNO() {
  const std::string code = rt::text_or_empty(value("DLYACISNO"));
  if (blank(code)) {
    value("DLYACNAME", Usual(std::string()));
    return true;
  }
  std::string name = lookup_row_text(*this, "DLYACISNO", "ACNAME");
  if (blank(name)) name = account_name(code);
  value("DLYACNAME", Usual(util::rtrim(name)));
  return true;
}

bool DLYHDRWINDOW::TBSLEVALID_DLYACNAME() {
  const std::string code = lookup_row_text(*this, "DLYACNAME", "ACISNO");
  if (!blank(code)) value("DLYACISNO", Usual(padded(code, 7)));
  return true;
}

void DLYHDRWINDOW::recount_total() {
  PHDRAMT = stored_total(number());
  value("DLYTOTAMT", Usual(PHDRAMT));
}

const rt::ClassInfo& DLYHDRWINDOW::klass() {
  auto cmd = [](bool (DLYHDRWINDOW::*m)()) { return [m](rt::Object& o, Args) { return Usual((hdr(o).*m)()); }; };
  static const rt::ClassInfo c =
      rt::ClassInfo("DLYHDRWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DLYHDRWINDOW>()); })
          .method("TBVALID_DLYENTRYNO",
                  [](rt::Object& o, Args a) { return Usual(hdr(o).TBVALID_DLYENTRYNO(rt::arg(a, 0), control_arg(a, 1))); })
          .method("TBSLEVALID_DLYACISNO", cmd(&DLYHDRWINDOW::TBSLEVALID_DLYACISNO))
          .method("TBSLEVALID_DLYACNAME", cmd(&DLYHDRWINDOW::TBSLEVALID_DLYACNAME))
          .access("GLOBALSR", [](rt::Object& o) { return Usual(hdr(o).GLOBALSR()); })
          .ivar("PHDRAMT", [](rt::Object& o) { return Usual(hdr(o).PHDRAMT); },
                [](rt::Object& o, const Usual& v) { hdr(o).PHDRAMT = rt::number_or_zero(v); });
  return c;
}

// ============================================================ the line form

Usual DLYDTLWINDOW::value(const char* name) const { return value_of(*this, name); }
void DLYDTLWINDOW::value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }

void DLYDTLWINDOW::INIT() {
  ui::build_template(*this, line_template(), make_control);
  built_ = size();
  for (const char* n : {"SC_EXAMOUNT1", "SC_EXAMOUNT", "SC_EXREMARK"})
    if (gui::Control* c = control(Symbol(n))) ui::fit_caption(*this, *c);
  if (gui::Control* c = control(Symbol("EXAMOUNT"))) c->set_alignment(gui::TextAlignment::Right);
  set_caption("Expenses Detail");
  HYPERLABEL(data::make_label(Symbol("DLYDTLWINDOW"), "Expenses Detail", {}, "Expenses Entry"));
}

bool DLYDTLWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                            const Usual& extra) {
  pair_lookups(*this, "EXACISNO", "EXACNAME");
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // Over the template's grid the line form has no caption: its two rows of
  // labels and fields are the whole window.
  if (TBTBHEIGHT == 0 && size().height < built_.height) set_geometry(origin(), built_);
  return ok;
}

void DLYDTLWINDOW::TBINIT() {
  value("EXACISNO", Usual(std::string(7, ' ')));
  value("EXACNAME", Usual(std::string(30, ' ')));
  value("EXAMOUNT", Usual(0.0));
  value("EXREMARK", Usual(std::string(80, ' ')));
  if (gui::Control* c = control(Symbol("EXACISNO")); c && c->enabled()) set_focus(c);
}

void DLYDTLWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  const std::string code = padded(text_at(*s, "EXACISNO"), 7);
  value("EXACISNO", Usual(code));
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("EXACNAME")))) f->RETURNVALUE(Usual(code));
  value("EXACNAME", Usual(account_name(code)));
  value("EXAMOUNT", Usual(number_at(*s, "EXAMOUNT")));
  value("EXREMARK", Usual(util::rtrim(text_at(*s, "EXREMARK"))));
  if (gui::Control* c = control(Symbol("EXACISNO")); c && c->enabled()) set_focus(c);
}

bool DLYDTLWINDOW::TBSETFOCUS() {
  if (gui::Control* c = control(Symbol("EXACISNO")); c && c->enabled()) set_focus(c);
  return true;
}

std::string DLYDTLWINDOW::TBVALIDATERECORD(bool) {
  auto refuse = [&](const char* name, std::string text) {
    if (gui::Control* c = control(Symbol(name)); c && c->enabled()) set_focus(c);
    return text;
  };
  const std::string code = rt::text_or_empty(value("EXACISNO"));
  if (blank(code)) return refuse("EXACNAME", "Empty Account");
  if (round2(rt::number_or_zero(value("EXAMOUNT"))) == 0) return refuse("EXAMOUNT", "Invalid Amount");
  if (!account_exists(code)) return refuse("EXACISNO", not_found(code));
  return {};
}

void DLYDTLWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  DLYHDRWINDOW* m = master();
  s->FIELDPUT(Usual("EXENTRYNO"), whole(m ? m->number() : 0));
  s->FIELDPUT(Usual("EXACISNO"), Usual(padded(util::trim(rt::text_or_empty(value("EXACISNO"))), 7)));
  s->FIELDPUT(Usual("EXAMOUNT"), Usual(round2(rt::number_or_zero(value("EXAMOUNT")))));
  s->FIELDPUT(Usual("EXREMARK"), Usual(padded(rt::text_or_empty(value("EXREMARK")), 80)));
  ui::TBFORM::TBUPDATE(commit);
  if (m) {
    // The template's header is stored by now: its number stays.
    if (gui::Control* n = m->control(Symbol("DLYENTRYNO"))) n->set_enabled(false);
    m->recount_total();
  }
}

void DLYDTLWINDOW::TBDELETE(bool move) {
  ui::TBFORM::TBDELETE(move);
  if (DLYHDRWINDOW* m = master()) m->recount_total();
}

bool DLYDTLWINDOW::TBSLEVALID_EXACISNO() {
  const std::string code = rt::text_or_empty(value("EXACISNO"));
  if (blank(code)) {
    value("EXACNAME", Usual(std::string()));
    return true;
  }
  std::string name = lookup_row_text(*this, "EXACISNO", "ACNAME");
  if (blank(name)) name = account_name(code);
  value("EXACNAME", Usual(util::rtrim(name)));
  return true;
}

bool DLYDTLWINDOW::TBSLEVALID_EXACNAME() {
  const std::string code = lookup_row_text(*this, "EXACNAME", "ACISNO");
  if (!blank(code)) value("EXACISNO", Usual(padded(code, 7)));
  return true;
}

const rt::ClassInfo& DLYDTLWINDOW::klass() {
  auto cmd = [](bool (DLYDTLWINDOW::*m)()) { return [m](rt::Object& o, Args) { return Usual((dtl(o).*m)()); }; };
  static const rt::ClassInfo c = rt::ClassInfo("DLYDTLWINDOW", &ui::TBFORM::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<DLYDTLWINDOW>()); })
                                     .method("TBSLEVALID_EXACISNO", cmd(&DLYDTLWINDOW::TBSLEVALID_EXACISNO))
                                     .method("TBSLEVALID_EXACNAME", cmd(&DLYDTLWINDOW::TBSLEVALID_EXACNAME));
  return c;
}

void register_daily_classes() {
  for (const rt::ClassInfo* c : {&DLYBROWSER::klass(), &DLYHDRWINDOW::klass(), &DLYDTLWINDOW::klass()})
    rt::register_class(*c);
  register_daily_dialog_classes();
}

}  // namespace quim::accounting::statutory
