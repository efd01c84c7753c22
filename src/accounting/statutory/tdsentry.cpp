#include "accounting/statutory/tdsentry.h"

#include <algorithm>

#include "accounting/lookups.h"
#include "accounting/masters/lookupfields.h"
#include "accounting/masters/masterprotocol.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/gui/dialog_template.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::statutory {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace tpl = gui::tpl;

namespace {

using Args = std::span<const Usual>;

using ui::whole;

std::string entry_key(long n) { return util::pad_left(std::to_string(n), 6, '0'); }

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The account rows of the form: code field, name field.
struct AccountRow {
  const char* code;
  const char* name;
};
constexpr AccountRow kAccountRows[] = {
    {"MPARTYAC", "MPARTYACNAME"},         {"MTAXAC", "MTAXACNAME"},   {"MSURCHARGEAC", "MSURCHARGEACNAME"},
    {"MEDUCESSAC", "MEDUCESSACNAME"},     {"MBANKAC", "MBANKACNAME"},
};

// The fields of the tax computation, open only while a new entry is typed.
constexpr const char* kRateAndAmountFields[] = {"MTDSPER", "MEDUPER",  "MHEDUPER", "MAMOUNT",
                                                "MTDSAMOUNT", "MEDUCESS", "MSCHAMOUNT"};

// Rows of the form, 14 units apart from the top.
constexpr int row(int n) { return 6 + 14 * n; }

const gui::DialogTemplate& form_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_ENTRYNO", "Entry No.", {5, row(0) + 1, 120, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MENTRYNO", "", {169, row(0), 55, 12}, 0, 6},
      {"TBFIXEDTEXT", "SC_DATE", "Date:", {226, row(0) + 1, 23, 10}, 0, 0, -1, bold},
      {"TBDATESLE", "MDATE", "", {250, row(0), 45, 12}, 0, 10},
      {"TBFIXEDTEXT", "SC_PARTYAC", "Party A/c", {5, row(1) + 1, 120, 10}, 0, 0, -1, bold},
      {"EACCOUNTCODESLE", "MPARTYAC", "", {169, row(1), 55, 12}, tpl::UpperCase, 7},
      {"EACCOUNTNAMESLE", "MPARTYACNAME", "", {226, row(1), 138, 12}, tpl::UpperCase, 40},
      {"TBFIXEDTEXT", "SC_AMOUNT", "Amount Paid/Credited.(Rs)", {5, row(2) + 1, 125, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MAMOUNT", "", {169, row(2), 55, 12}, 0, 12},
      {"TBFIXEDTEXT", "SC_TAXAC", "Tax A/c", {5, row(3) + 1, 120, 10}, 0, 0, -1, bold},
      {"EACCOUNTCODESLE", "MTAXAC", "", {169, row(3), 55, 12}, tpl::UpperCase, 7},
      {"EACCOUNTNAMESLE", "MTAXACNAME", "", {226, row(3), 139, 12}, tpl::UpperCase, 40},
      {"TBFIXEDTEXT", "SC_TDSAMOUNT", "TDS Amount", {5, row(4) + 1, 120, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MTDSPER", "", {132, row(4), 23, 12}, 0, 5},
      {"TBFIXEDTEXT", "SC_TDSPER", "%", {157, row(4) + 1, 9, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MTDSAMOUNT", "", {169, row(4), 55, 12}, 0, 12},
      {"TBFIXEDTEXT", "SC_TDSHINT", "( % Of Amount Paid/Credited)", {226, row(4) + 1, 138, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_EDUCESSAC", "Education Cess A/c", {5, row(5) + 1, 120, 10}, 0, 0, -1, bold},
      {"EACCOUNTCODESLE", "MEDUCESSAC", "", {169, row(5), 55, 12}, tpl::UpperCase, 7},
      {"EACCOUNTNAMESLE", "MEDUCESSACNAME", "", {226, row(5), 138, 12}, tpl::UpperCase, 40},
      {"TBFIXEDTEXT", "SC_EDUCESS", "Education Cess Amount", {5, row(6) + 1, 125, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MEDUPER", "", {132, row(6), 23, 12}, 0, 5},
      {"TBFIXEDTEXT", "SC_EDUPER", "%", {157, row(6) + 1, 9, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MEDUCESS", "", {169, row(6), 55, 12}, 0, 12},
      {"TBFIXEDTEXT", "SC_EDUHINT", "( % Of TDS Amount)", {226, row(6) + 1, 138, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SURCHARGEAC", "Higher Education Cess A/c", {5, row(7) + 1, 125, 10}, 0, 0, -1, bold},
      {"EACCOUNTCODESLE", "MSURCHARGEAC", "", {169, row(7), 55, 12}, tpl::UpperCase, 7},
      {"EACCOUNTNAMESLE", "MSURCHARGEACNAME", "", {226, row(7), 138, 12}, tpl::UpperCase, 40},
      {"TBFIXEDTEXT", "SC_SCHAMOUNT", "Higher Education Cess Amount", {5, row(8) + 1, 125, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MHEDUPER", "", {132, row(8), 23, 12}, 0, 5},
      {"TBFIXEDTEXT", "SC_HEDUPER", "%", {157, row(8) + 1, 9, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MSCHAMOUNT", "", {169, row(8), 55, 12}, 0, 12},
      {"TBFIXEDTEXT", "SC_HEDUHINT", "( % Of TDS Amount)", {226, row(8) + 1, 138, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BANKAC", "Cash and Bank A/c", {5, row(9) + 1, 120, 10}, 0, 0, -1, bold},
      {"EACCOUNTCODESLE", "MBANKAC", "", {169, row(9), 55, 12}, tpl::UpperCase, 7},
      {"EACCOUNTNAMESLE", "MBANKACNAME", "", {226, row(9), 138, 12}, tpl::UpperCase, 40},
      {"TBFIXEDTEXT", "SC_CHEQUENO", "Cheque/DD No(if any)", {5, row(10) + 1, 120, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MCHEQUENO", "", {169, row(10), 100, 12}, 0, 20},
      {"TBFIXEDTEXT", "SC_BSRCODE", "BSR Code of Bank Branch", {5, row(11) + 1, 125, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MBSRCODE", "", {169, row(11), 100, 12}, 0, 20},
      {"TBFIXEDTEXT", "SC_DEPOSITDATE", "Date on which Tax Deposited", {5, row(12) + 1, 125, 10}, 0, 0, -1, bold},
      {"TBDATESLE", "MDEPOSITDATE", "", {169, row(12), 45, 12}, 0, 10},
      {"TBFIXEDTEXT", "SC_TRNCHLNNO", "Transfer Voucher/Challan No", {5, row(13) + 1, 125, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MTRNCHLNNO", "", {169, row(13), 100, 12}, 0, 20},
      {"TBPUSHBUTTON", "PBCREATEVOUCHER", "Create Voucher", {275, row(13) - 1, 58, 13}},
      {"TBFIXEDTEXT", "SC_VOUCHER", "Voucher No", {5, row(14) + 1, 120, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MVTSR", "", {132, row(14), 36, 12}, tpl::Disabled, 20},
      {"TBSINGLELINEEDIT", "MVTNO", "", {169, row(14), 55, 12}, tpl::Disabled, 20},
      {"TBFIXEDTEXT", "SC_REMARK", "Remarks", {5, row(15) + 1, 120, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MREMARK", "", {169, row(15), 196, 12}, 0, 80},
  };
  static const gui::DialogTemplate t{"TDSEntryWindow", 372, 242, ui::dialog_font(), "TDS Entry", controls};
  return t;
}

// A field of the form: its field spec and the caption the framework's
// messages use.
struct EditSpec {
  const char* name;
  const char* caption;
  Ref<data::FIELDSPEC> (*spec)();
};

using data::spec_of;

const EditSpec kEdits[] = {
    {"MENTRYNO", "Entry No", spec_of<data::NUMERIC6>},
    {"MDATE", "Date:", nullptr},
    {"MPARTYAC", "", spec_of<data::CHARACTER7>},
    {"MPARTYACNAME", "", spec_of<data::CHARACTER40>},
    {"MAMOUNT", "", spec_of<data::NUMERIC12_2>},
    {"MTAXAC", "", spec_of<data::CHARACTER7>},
    {"MTAXACNAME", "", spec_of<data::CHARACTER40>},
    {"MTDSPER", "", spec_of<data::NUMERIC5_2>},
    {"MTDSAMOUNT", "", spec_of<data::NUMERIC12_2>},
    {"MEDUCESSAC", "", spec_of<data::CHARACTER7>},
    {"MEDUCESSACNAME", "", spec_of<data::CHARACTER40>},
    {"MEDUPER", "", spec_of<data::NUMERIC5_2>},
    {"MEDUCESS", "", spec_of<data::NUMERIC12_2>},
    {"MSURCHARGEAC", "", spec_of<data::CHARACTER7>},
    {"MSURCHARGEACNAME", "", spec_of<data::CHARACTER40>},
    {"MHEDUPER", "", spec_of<data::NUMERIC5_2>},
    {"MSCHAMOUNT", "", spec_of<data::NUMERIC12_2>},
    {"MBANKAC", "", spec_of<data::CHARACTER7>},
    {"MBANKACNAME", "", spec_of<data::CHARACTER40>},
    {"MCHEQUENO", "", spec_of<data::CHARACTER20>},
    {"MBSRCODE", "", spec_of<data::CHARACTER20>},
    {"MDEPOSITDATE", "Date:", nullptr},
    {"MTRNCHLNNO", "", spec_of<data::CHARACTER20>},
    {"MVTSR", "", spec_of<data::CHARACTER20>},
    {"MVTNO", "", spec_of<data::CHARACTER20>},
    {"MREMARK", "", spec_of<data::CHARACTER80>},
};

const EditSpec* edit_spec(std::string_view name) {
  for (const EditSpec& e : kEdits)
    if (name == e.name) return &e;
  return nullptr;
}

// The hint the status line shows for a field: the label of its row.
std::string row_label(std::string_view name) {
  const ControlTemplate* self = nullptr;
  for (const ControlTemplate& t : form_template().controls)
    if (t.name == name) self = &t;
  // The date beside the entry number has a label of its own.
  if (!self || self->rect.left > 226) return {};
  for (const ControlTemplate& t : form_template().controls)
    if (t.klass == "TBFIXEDTEXT" && t.rect.left == 5 && t.rect.top == self->rect.top + 1) return std::string(t.caption);
  return {};
}

Ref<gui::Control> make_control(const ControlTemplate& t) {
  if (t.klass == "TBPUSHBUTTON") {
    Ref<gui::Control> b = ui::make_template_control(t);
    if (b) b->set_caption("Create Voucher");
    return b;
  }
  const EditSpec* e = edit_spec(t.name);
  if (!e) return {};
  Ref<gui::Control> c;
  if (t.klass == "EACCOUNTCODESLE" || t.klass == "EACCOUNTNAMESLE") c = masters::make_lookup_field(t.klass, t.name);
  if (!c) {
    ControlTemplate plain = t;
    if (plain.klass != "TBDATESLE") plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
  }
  if (auto* edit = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) {
    if (e->spec) edit->FIELDSPEC(e->spec());
    if (t.styles & tpl::UpperCase) edit->set_upper_case(true);
  }
  if (*e->caption) c->set_caption(e->caption);
  const std::string hint = row_label(t.name);
  const std::string caption = *e->caption ? std::string(e->caption) : hint;
  if (!dynamic_cast<ui::TBTABLESLE*>(c.get()))
    if (auto* text = dynamic_cast<ui::TEXTCONTROL*>(c.get()))
      text->HYPERLABEL(data::make_label(Symbol(std::string(t.name)), caption, {}, hint));
  return c;
}

Usual value_of(const gui::Window& w, const char* name) {
  gui::Control* c = w.control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return t->VALUE();
  return c ? c->value() : Usual();
}

TDSENTRYWINDOW& form(rt::Object& o) { return static_cast<TDSENTRYWINDOW&>(o); }

std::string code_text(const Usual& v) { return util::trim(rt::text_or_empty(v)); }

}  // namespace

// ============================================================ building

void TDSENTRYWINDOW::INIT() {
  ui::build_template(*this, form_template(), make_control);
  for (const char* n : {"MENTRYNO", "MAMOUNT", "MTDSPER", "MTDSAMOUNT", "MEDUPER", "MEDUCESS", "MHEDUPER", "MSCHAMOUNT"})
    if (gui::Control* e = control(Symbol(n))) e->set_alignment(gui::TextAlignment::Right);
  set_caption("TDS Entry");
  HYPERLABEL(data::make_label(Symbol("TDSENTRYWINDOW"), "TDS Entry", {}, "TDS Entry"));
}

Ref<data::DBFSERVER> TDSENTRYWINDOW::open_own_server() { return masters::open_master_table("TDSDTL", "TDS_NO"); }

bool TDSENTRYWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                              const Usual& extra) {
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // Both fields of a row stand on one account: the name field works on
  // the code field's list. Enter in an empty name field opens the list,
  // except in the higher-education-cess row.
  for (const AccountRow& r : kAccountRows) {
    auto* code = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(r.code)));
    auto* name = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(r.name)));
    if (!code) continue;
    code->CREATETABLE();
    if (name) name->CREATETABLE(code->TBTABLE, {}, std::string_view(r.code) != "MSURCHARGEAC");
  }
  // The look-up fields find this form's "TbSLEValid_" checks once they sit on it.
  for (const AccountRow& r : kAccountRows)
    for (const char* n : {r.code, r.name})
      if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(n))))
        f->HYPERLABEL(data::make_label(Symbol(n), row_label(r.code), row_label(r.code)));
  if (gui::Control* n = control(Symbol("MENTRYNO"))) GLOBALNOCTRL(n);
  // Changing and removing entries is allowed unless the data-lock date
  // of the entry's date says otherwise.
  LALLOWALL = true;
  return ok;
}

// ============================================================ small helpers

Usual TDSENTRYWINDOW::value(const char* name) const { return value_of(*this, name); }
void TDSENTRYWINDOW::value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }
long TDSENTRYWINDOW::entry_no() const { return static_cast<long>(rt::number_or_zero(value("MENTRYNO"))); }

void TDSENTRYWINDOW::enable(const char* name, bool on) {
  if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
}

void TDSENTRYWINDOW::focus(const char* name) {
  if (gui::Control* c = control(Symbol(name)); c && c->enabled() && c->visible()) set_focus(c);
}

TdsDeduction TDSENTRYWINDOW::deduction() const {
  TdsDeduction d;
  d.entry = entry_no();
  d.date = rt::date_or_empty(value("MDATE"));
  d.party = code_text(value("MPARTYAC"));
  d.tax_account = code_text(value("MTAXAC"));
  d.higher_cess_account = code_text(value("MSURCHARGEAC"));
  d.education_cess_account = code_text(value("MEDUCESSAC"));
  d.paid = rt::number_or_zero(value("MAMOUNT"));
  d.tds = rt::number_or_zero(value("MTDSAMOUNT"));
  d.higher_cess = rt::number_or_zero(value("MSCHAMOUNT"));
  d.education_cess = rt::number_or_zero(value("MEDUCESS"));
  return d;
}

bool TDSENTRYWINDOW::ENABLECONTROLS(bool on) {
  for (const char* n : {"MPARTYAC", "MPARTYACNAME", "MTAXAC", "MTAXACNAME", "MTDSAMOUNT", "MSURCHARGEAC",
                        "MSURCHARGEACNAME", "MSCHAMOUNT", "MEDUCESSAC", "MEDUCESSACNAME", "MEDUCESS", "MBANKAC",
                        "MBANKACNAME", "MAMOUNT"})
    enable(n, on);
  return true;
}

// ============================================================ new and stored entries

void TDSENTRYWINDOW::TBINIT() {
  long next = 1;
  if (data::DBFSERVER* s = SERVER(); s && s->USED()) {
    util::PreservedServer keep(*s);
    s->SETORDER(Usual("TDS_NO"));
    s->GOBOTTOM();
    if (!s->EOF_()) next = std::max(1L, static_cast<long>(number_at(*s, "TDSSEQNO")) + 1);
  }
  stored_ = false;
  const Date today = settings::global_date("CURRENTDATE", Date::today());
  enable("MENTRYNO", true);
  value("MENTRYNO", whole(next));
  value("MDATE", Usual(today));
  value("MAMOUNT", Usual(0.0));
  value("MPARTYAC", Usual(blanks(7)));
  value("MPARTYACNAME", Usual(blanks(40)));
  value("MTAXAC", Usual(blanks(7)));
  value("MTAXACNAME", Usual(blanks(40)));
  value("MTDSAMOUNT", Usual(0.0));
  value("MTDSPER", Usual(10.0));
  value("MEDUPER", Usual(2.0));
  value("MHEDUPER", Usual(1.0));
  const std::string higher = padded(settings::global_text("HEDUCESSAC"), 7);
  value("MSURCHARGEAC", Usual(higher));
  value("MSURCHARGEACNAME", Usual(util::rtrim(ACCOUNTNAME(higher))));
  value("MSCHAMOUNT", Usual(0.0));
  const std::string education = padded(settings::global_text("EDUCESSAC"), 7);
  value("MEDUCESSAC", Usual(education));
  value("MEDUCESSACNAME", Usual(util::rtrim(ACCOUNTNAME(education))));
  value("MEDUCESS", Usual(0.0));
  value("MBANKAC", Usual(blanks(7)));
  value("MBANKACNAME", Usual(blanks(40)));
  value("MCHEQUENO", Usual(blanks(20)));
  value("MBSRCODE", Usual(blanks(20)));
  value("MDEPOSITDATE", Usual(today));
  value("MTRNCHLNNO", Usual(blanks(20)));
  ENABLECONTROLS(true);
  enable("PBCREATEVOUCHER", true);
  value("MREMARK", Usual(blanks(80)));
  value("MVTSR", Usual(blanks(3)));
  value("MVTNO", Usual(blanks(20)));
  MTDSVTSR.clear();
  MTDSVHNO.clear();
  for (const char* n : kRateAndAmountFields) enable(n, true);
  ui::TBFORM::TBINIT();
}

void TDSENTRYWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  stored_ = false;
  // The number of a stored entry is its key: it is not changed here.
  enable("MENTRYNO", false);
  value("MENTRYNO", whole(static_cast<long>(number_at(*s, "TDSSEQNO"))));
  value("MDATE", Usual(date_at(*s, "TDSDATE")));
  struct Read {
    const char* control;
    const char* field;
    std::size_t width;
  };
  const Read texts[] = {{"MPARTYAC", "ACISNO", 7},     {"MTAXAC", "TAXACISNO", 7},  {"MSURCHARGEAC", "TDSSCCODE", 7},
                        {"MEDUCESSAC", "TDSEDUCODE", 7}, {"MBANKAC", "WDACISNO", 7},  {"MCHEQUENO", "CHEQUENO", 20},
                        {"MBSRCODE", "BSRCODE", 20},   {"MTRNCHLNNO", "TRNCHLNNO", 20}, {"MREMARK", "REMARK", 80}};
  for (const Read& r : texts) value(r.control, Usual(padded(text_at(*s, r.field), r.width)));
  value("MTDSAMOUNT", Usual(number_at(*s, "TDSAMT")));
  value("MSCHAMOUNT", Usual(number_at(*s, "TDSSCAMT")));
  value("MEDUCESS", Usual(number_at(*s, "TDSEDUCESS")));
  value("MAMOUNT", Usual(number_at(*s, "WDAMOUNT")));
  value("MDEPOSITDATE", Usual(date_at(*s, "DEPOSITDT")));
  for (const AccountRow& r : kAccountRows)
    value(r.name, Usual(util::rtrim(ACCOUNTNAME(code_text(value(r.code))))));
  MTDSVTSR = text_at(*s, "TDSVHVTSR");
  MTDSVHNO = text_at(*s, "TDSVHNO");
  const bool posted = !util::trim(MTDSVTSR).empty() && !util::trim(MTDSVHNO).empty();
  ENABLECONTROLS(!posted);
  enable("PBCREATEVOUCHER", !posted);
  value("MVTSR", Usual(MTDSVTSR));
  value("MVTNO", Usual(MTDSVHNO));
  for (const char* n : kRateAndAmountFields) enable(n, false);
  for (const char* n : {"MTDSPER", "MEDUPER", "MHEDUPER"}) value(n, Usual(0.0));
  ui::TBFORM::TBREAD();
}

bool TDSENTRYWINDOW::TBSETFOCUS() {
  // The number of a stored entry is fixed; a new one's is reserved.
  focus("MDATE");
  return true;
}

void TDSENTRYWINDOW::put_fields(data::DBFSERVER& s) const {
  auto text = [&](const char* field, const char* control, std::size_t width) {
    s.FIELDPUT(Usual(field), Usual(padded(rt::text_or_empty(value(control)), width)));
  };
  auto amount = [&](const char* field, const char* control) {
    s.FIELDPUT(Usual(field), Usual(rt::number_or_zero(value(control))));
  };
  s.FIELDPUT(Usual("TDSSEQNO"), whole(entry_no()));
  s.FIELDPUT(Usual("TDSDATE"), Usual(rt::date_or_empty(value("MDATE"))));
  text("ACISNO", "MPARTYAC", 7);
  text("TAXACISNO", "MTAXAC", 7);
  amount("TDSAMT", "MTDSAMOUNT");
  text("TDSSCCODE", "MSURCHARGEAC", 7);
  amount("TDSSCAMT", "MSCHAMOUNT");
  text("TDSEDUCODE", "MEDUCESSAC", 7);
  amount("TDSEDUCESS", "MEDUCESS");
  text("WDACISNO", "MBANKAC", 7);
  amount("WDAMOUNT", "MAMOUNT");
  text("CHEQUENO", "MCHEQUENO", 20);
  text("BSRCODE", "MBSRCODE", 20);
  s.FIELDPUT(Usual("DEPOSITDT"), Usual(rt::date_or_empty(value("MDEPOSITDATE"))));
  text("TRNCHLNNO", "MTRNCHLNNO", 20);
  text("REMARK", "MREMARK", 80);
  s.FIELDPUT(Usual("TDSVHVTSR"), Usual(padded(MTDSVTSR, 3)));
  s.FIELDPUT(Usual("TDSVHNO"), Usual(padded(MTDSVHNO, 6)));
}

void TDSENTRYWINDOW::TBUPDATE(bool commit) {
  if (data::DBFSERVER* s = SERVER(); s && s->USED()) put_fields(*s);
  ui::TBFORM::TBUPDATE(commit);
}

// ============================================================ removal

void TDSENTRYWINDOW::TBDELETE(bool move) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  // A certificate may have gathered the entry since the list let it be
  // removed: the link is read again under the record's lock.
  if (!s->EOF_() && s->RECLOCK()) {
    if (static_cast<long>(number_at(*s, "TFRMSEQNO")) != 0) {
      s->UNLOCK(s->RECNO());
      ui::boxes::info(nullptr, "Error", "TDS Form Entry Exist,First Remove Entry");
      return;
    }
    s->DELETE_();
    s->COMMITANDUNLOCK();
  }
  if (move) {
    s->SKIP(1);
    if (s->EOF_()) s->SKIP(-1);
  }
}

// ============================================================ numbers

bool TDSENTRYWINDOW::TBFORMLOAD() {
  data::GLOBALTABLE* g = data::global_table();
  gui::Control* n = control(Symbol("MENTRYNO"));
  if (!g || !g->USED() || !n) return true;
  if (ISAPPENDMODE()) return g->GENERATENO(Usual(MACHINEID), *n, Usual(GLOBALSR()));
  return g->ADDREC(Usual(MACHINEID), Usual(false), Usual(GLOBALSR()), whole(entry_no()), n);
}

bool TDSENTRYWINDOW::TBFORMUNLOAD(bool saved) {
  if (data::GLOBALTABLE* g = data::global_table(); g && g->USED())
    g->DELREC(Usual(MACHINEID), Usual(ISAPPENDMODE()), Usual(GLOBALSR()), whole(entry_no()), Usual(saved || stored_),
              Usual("T"));
  stored_ = false;
  return true;
}

bool TDSENTRYWINDOW::GLOBALUNIQUECHECK(const Usual& v, gui::Control* c, bool message, const Usual&) {
  const long n = static_cast<long>(rt::number_or_zero(v));
  return ui::TBFORM::GLOBALUNIQUECHECK(Usual(entry_key(n)), c, message, Usual("TDS_NO"));
}

// ============================================================ the tax

bool TDSENTRYWINDOW::CALCULATEAMOUNT() {
  const TdsAmounts a = tds_amounts(rt::number_or_zero(value("MAMOUNT")), rt::number_or_zero(value("MTDSPER")),
                                   rt::number_or_zero(value("MEDUPER")), rt::number_or_zero(value("MHEDUPER")));
  value("MTDSAMOUNT", Usual(a.tds));
  value("MSCHAMOUNT", Usual(a.higher_cess));
  value("MEDUCESS", Usual(a.education_cess));
  return true;
}

bool TDSENTRYWINDOW::TBVALID_MAMOUNT() { return CALCULATEAMOUNT(); }
bool TDSENTRYWINDOW::TBVALID_MTDSPER() { return CALCULATEAMOUNT(); }

bool TDSENTRYWINDOW::TBVALID_MHEDUPER() {
  value("MSCHAMOUNT", Usual(percent_in_rupees(rt::number_or_zero(value("MTDSAMOUNT")),
                                              rt::number_or_zero(value("MHEDUPER")))));
  return true;
}

bool TDSENTRYWINDOW::TBVALID_MEDUPER() {
  value("MEDUCESS",
        Usual(percent_in_rupees(rt::number_or_zero(value("MTDSAMOUNT")), rt::number_or_zero(value("MEDUPER")))));
  return true;
}

// ============================================================ account rows

bool TDSENTRYWINDOW::code_accepted(const char* code, const char* name) {
  std::string found;
  if (!code_text(value(code)).empty()) {
    auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(code)));
    auto* acc = f ? dynamic_cast<data::DBFSERVER*>(f->TBSERVER.get()) : nullptr;
    if (acc && acc->USED() && !acc->EOF_() && util::trim(text_at(*acc, "ACISNO")) == code_text(value(code)))
      found = text_at(*acc, "ACNAME");
    else
      found = ACCOUNTNAME(code_text(value(code)));
  }
  value(name, Usual(util::rtrim(found)));
  return true;
}

bool TDSENTRYWINDOW::name_accepted(const char* code, const char* name) {
  std::string found;
  if (!code_text(value(name)).empty()) {
    auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(name)));
    auto* acc = f ? dynamic_cast<data::DBFSERVER*>(f->TBSERVER.get()) : nullptr;
    if (acc && acc->USED() && !acc->EOF_()) found = text_at(*acc, "ACISNO");
  }
  value(code, Usual(padded(found, 7)));
  return true;
}

// ============================================================ the voucher

std::string TDSENTRYWINDOW::record_voucher(const std::string& series, const std::string& number) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return "The TDS entries (TDSDTL) are not open; the voucher was not recorded.";
  const std::string where = "TDS entry " + std::to_string(entry_no());
  s->GOTO(NCURRENTREC);
  if (s->EOF_() || static_cast<long>(number_at(*s, "TDSSEQNO")) != entry_no())
    return "The " + where + " was not found; the voucher was not recorded.";
  if (!s->RECLOCK()) return "The " + where + " is in use at another station; the voucher was not recorded.";
  const std::string old_series = MTDSVTSR, old_number = MTDSVHNO;
  MTDSVTSR = series;
  MTDSVHNO = number;
  put_fields(*s);
  if (!s->COMMITANDUNLOCK()) {
    s->REFRESH();
    s->UNLOCK();
    MTDSVTSR = old_series;
    MTDSVHNO = old_number;
    return "The " + where + " could not be written; the voucher was not recorded.";
  }
  return {};
}

bool TDSENTRYWINDOW::PBCREATEVOUCHER() {
  Ref<TDSENTRYWINDOW> keep(this);
  if (ISVIEWMODE() || ISDELETEMODE()) return false;
  if (!util::trim(MTDSVTSR).empty() && !util::trim(MTDSVHNO).empty()) {
    enable("PBCREATEVOUCHER", false);
    return false;
  }
  if (!vouchers::first_voucher_type(vouchers::is_journal_type)) {
    ui::boxes::info(nullptr, "Error", kNoJournalType);
    return false;
  }
  // The entry is checked before anything is written.
  if (TdsRefusal r = tds_voucher_refusal(deduction())) {
    ui::boxes::error(this, r.message);
    focus(r.control.c_str());
    return false;
  }
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return false;
  // A new entry is stored first, so that the voucher can be recorded in
  // its row; a stored one is checked as OK checks it.
  if (APPENDRECORD) {
    if (!TBAPPEND()) return false;
    const bool committed = s->COMMITANDUNLOCK();
    if (!committed) {
      ui::boxes::error(this, "The TDS entry could not be saved; no voucher was written.");
      return false;
    }
    stored_ = true;
    enable("MENTRYNO", false);
  } else if (!(LLOCKDATEOK && TBVALID(false, ""))) {
    return false;
  }
  const TdsPosting p = post_tds_voucher(
      deduction(), [this](const std::string& series, const std::string& number) {
        return record_voucher(series, number);
      });
  if (!p) {
    if (p.no_journal_type)
      ui::boxes::info(nullptr, "Error", p.reason);
    else
      ui::boxes::error(this, p.reason);
    if (!p.control.empty()) focus(p.control.c_str());
    return false;
  }
  value("MVTSR", Usual(MTDSVTSR));
  value("MVTNO", Usual(MTDSVHNO));
  ENABLECONTROLS(false);
  for (const char* n : kRateAndAmountFields) enable(n, false);
  enable("PBCREATEVOUCHER", false);
  focus("MREMARK");
  return true;
}

// ============================================================ class

const rt::ClassInfo& TDSENTRYWINDOW::klass() {
  auto cmd = [](bool (TDSENTRYWINDOW::*m)()) { return [m](rt::Object& o, Args) { return Usual((form(o).*m)()); }; };
  auto code = [](const char* c, const char* n) {
    return [c, n](rt::Object& o, Args) { return Usual(form(o).code_accepted(c, n)); };
  };
  auto name = [](const char* c, const char* n) {
    return [c, n](rt::Object& o, Args) { return Usual(form(o).name_accepted(c, n)); };
  };
  static const rt::ClassInfo c =
      rt::ClassInfo("TDSENTRYWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TDSENTRYWINDOW>()); })
          .method("PBCREATEVOUCHER", cmd(&TDSENTRYWINDOW::PBCREATEVOUCHER))
          .method("CALCULATEAMOUNT", cmd(&TDSENTRYWINDOW::CALCULATEAMOUNT))
          .method("ENABLECONTROLS",
                  [](rt::Object& o, Args a) { return Usual(form(o).ENABLECONTROLS(rt::is_true(rt::arg(a, 0)))); })
          .method("TBVALID_MAMOUNT", cmd(&TDSENTRYWINDOW::TBVALID_MAMOUNT))
          .method("TBVALID_MTDSPER", cmd(&TDSENTRYWINDOW::TBVALID_MTDSPER))
          .method("TBVALID_MHEDUPER", cmd(&TDSENTRYWINDOW::TBVALID_MHEDUPER))
          .method("TBVALID_MEDUPER", cmd(&TDSENTRYWINDOW::TBVALID_MEDUPER))
          .method("TBSLEVALID_MPARTYAC", code("MPARTYAC", "MPARTYACNAME"))
          .method("TBSLEVALID_MPARTYACNAME", name("MPARTYAC", "MPARTYACNAME"))
          .method("TBSLEVALID_MTAXAC", code("MTAXAC", "MTAXACNAME"))
          .method("TBSLEVALID_MTAXACNAME", name("MTAXAC", "MTAXACNAME"))
          .method("TBSLEVALID_MSURCHARGEAC", code("MSURCHARGEAC", "MSURCHARGEACNAME"))
          .method("TBSLEVALID_MSURCHARGEACNAME", name("MSURCHARGEAC", "MSURCHARGEACNAME"))
          .method("TBSLEVALID_MEDUCESSAC", code("MEDUCESSAC", "MEDUCESSACNAME"))
          .method("TBSLEVALID_MEDUCESSACNAME", name("MEDUCESSAC", "MEDUCESSACNAME"))
          .method("TBSLEVALID_MBANKAC", code("MBANKAC", "MBANKACNAME"))
          .method("TBSLEVALID_MBANKACNAME", name("MBANKAC", "MBANKACNAME"))
          .access("GLOBALSR", [](rt::Object& o) { return Usual(form(o).GLOBALSR()); })
          .ivar("MTDSVTSR", [](rt::Object& o) { return Usual(form(o).MTDSVTSR); },
                [](rt::Object& o, const Usual& v) { form(o).MTDSVTSR = rt::text_or_empty(v); })
          .ivar("MTDSVHNO", [](rt::Object& o) { return Usual(form(o).MTDSVHNO); },
                [](rt::Object& o, const Usual& v) { form(o).MTDSVHNO = rt::text_or_empty(v); });
  return c;
}

void register_tds_entry_classes() { rt::register_class(TDSENTRYWINDOW::klass()); }

}  // namespace quim::accounting::statutory
