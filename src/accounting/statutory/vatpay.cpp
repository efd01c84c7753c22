#include "accounting/statutory/vatpay.h"

#include <cstdlib>

#include "accounting/masters/lookupfields.h"
#include "accounting/postingtools.h"
#include "accounting/statutory/vatpayrules.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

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
using Args = std::span<const Usual>;

namespace {

Date current_date() {
  const Date d = util::working_dates().CURRENTDATE;
  return d.empty() ? Date::today() : d;
}

const gui::Font& voucher_type_font() {
  static const gui::Font f{"Microsoft Sans Serif", 8, false};
  return f;
}

// Labels, fields and their captions in the form's tab order.
const gui::DialogTemplate& form_template() {
  namespace tpl = gui::tpl;
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "FT_ENTRYNO", "Entry No.", {2, 5, 54, 10}},
      {"TBSINGLELINEEDIT", "MENTRYNO", "", {57, 3, 60, 13}, 0, 6},
      {"TBFIXEDTEXT", "FT_CHALLANNO", "Challan No.", {133, 5, 70, 10}},
      {"TBSINGLELINEEDIT", "MCHALLANNO", "", {205, 3, 60, 13}, 0, 10},
      {"TBFIXEDTEXT", "FT_FROMDATE", "Tax Period From", {2, 22, 54, 10}},
      {"TBDATESLE", "MFROMDATE", "", {57, 20, 60, 13}, 0, 10},
      {"TBFIXEDTEXT", "FT_TODATE", "Tax Period To", {133, 22, 70, 10}},
      {"TBDATESLE", "MTODATE", "", {205, 20, 60, 13}, 0, 10},
      {"TBFIXEDTEXT", "FT_DUEDATE", "Due Date", {2, 39, 54, 10}},
      {"TBDATESLE", "MDUEDATE", "", {57, 37, 60, 13}, 0, 10},
      {"TBFIXEDTEXT", "FT_DPDATE", "Date of Deposit", {133, 39, 70, 10}},
      {"TBDATESLE", "MDPDATE", "", {205, 37, 60, 13}, 0, 10},
      {"TBFIXEDTEXT", "FT_TAXDUE", "Tax Due", {2, 56, 54, 10}},
      {"TBSINGLELINEEDIT", "MTAXDUE", "", {57, 54, 60, 13}, 0, 12},
      {"TBFIXEDTEXT", "FT_DPAMT", "Amount Deposited", {133, 56, 70, 10}},
      {"TBSINGLELINEEDIT", "MDPAMT", "", {205, 54, 60, 13}, 0, 12},
      {"TBFIXEDTEXT", "FT_DELAY", "Delay", {2, 72, 54, 10}},
      {"TBSINGLELINEEDIT", "MDELAY", "", {57, 70, 60, 13}, tpl::Disabled, 4},
      {"TBFIXEDTEXT", "FT_LATEFEE", "Late Fees", {133, 72, 70, 10}},
      {"TBSINGLELINEEDIT", "MLATEFEE", "", {205, 70, 60, 13}, 0, 12},
      {"TBFIXEDTEXT", "FT_INTDATE", "Date of Deposit of Interest", {2, 85, 54, 18}},
      {"TBDATESLE", "MINTDATE", "", {57, 87, 60, 13}, 0, 10},
      {"TBFIXEDTEXT", "FT_INTPAY", "Interest Payable", {133, 89, 70, 10}},
      {"TBSINGLELINEEDIT", "MINTPAY", "", {205, 87, 60, 13}, 0, 12},
      {"TBFIXEDTEXT", "FT_BANK", "Bank", {2, 106, 54, 10}},
      {"EACCOUNTCODESLE", "MACISNO", "", {57, 104, 48, 13}, tpl::UpperCase, 7},
      {"EACCOUNTNAMESLE", "MACNAME", "", {107, 104, 158, 13}, tpl::UpperCase, 40},
      {"TBFIXEDTEXT", "FT_BRANCH", "Branch", {2, 123, 54, 10}},
      {"TBSINGLELINEEDIT", "MBRANCH", "", {57, 121, 208, 13}, 0, 30},
      {"TBFIXEDTEXT", "FT_TREASURY", "Treasury", {2, 141, 54, 10}},
      {"TBSINGLELINEEDIT", "MTREASURY", "", {57, 139, 208, 13}, 0, 30},
      {"TBFIXEDTEXT", "FT_REMARK", "Remarks", {2, 158, 54, 10}},
      {"TBSINGLELINEEDIT", "MREMARK", "", {57, 156, 208, 13}, 0, 255},
      {"TBFIXEDTEXT", "FT_VHTYPE", "Voucher Type:", {2, 179, 54, 10}, 0, 0, -1, &voucher_type_font()},
      {"TBSINGLELINEEDIT", "MVHVTSERIES", "", {57, 177, 41, 13}, tpl::Disabled | tpl::UpperCase, 3, -1, nullptr, {},
       {}, nullptr, "Voucher Type (Voucher Entry)"},
      {"EVNTYPENAMESLE", "MVHVTNAME", "", {100, 177, 124, 13}, tpl::UpperCase, 20, -1, nullptr, {}, {}, nullptr,
       "Voucher Type (Voucher Entry)"},
      {"TBPUSHBUTTON", "PBCREATEVOUCHER", "Create Voucher", {42, 192, 58, 14}},
      {"TBSINGLELINEEDIT", "MVTSR", "", {102, 192, 35, 13}, tpl::Disabled, 20},
      {"TBSINGLELINEEDIT", "MVTNO", "", {139, 192, 60, 13}, tpl::Disabled, 20},
  };
  static const gui::DialogTemplate t{"VATPaymentWindow", 268, 217, ui::dialog_font(), "VAT Payment", controls};
  return t;
}

const char* caption_of(std::string_view n) {
  if (n == "MENTRYNO") return "Entry No.";
  if (n == "MCHALLANNO") return "Challan No.";
  if (n == "MFROMDATE") return "Tax Period From";
  if (n == "MTODATE") return "Tax Period To";
  if (n == "MDUEDATE") return "Due Date";
  if (n == "MDPDATE") return "Date of Deposit";
  if (n == "MTAXDUE") return "Tax Due";
  if (n == "MDPAMT") return "Amount Deposited";
  if (n == "MDELAY") return "Delay";
  if (n == "MLATEFEE") return "Late Fees";
  if (n == "MINTDATE") return "Date of Deposit of Interest";
  if (n == "MINTPAY") return "Interest Payable";
  if (n == "MACISNO" || n == "MACNAME") return "Bank";
  if (n == "MBRANCH") return "Branch";
  if (n == "MTREASURY") return "Treasury";
  if (n == "MREMARK") return "Remarks";
  if (n == "MVHVTSERIES" || n == "MVHVTNAME") return "Voucher Type:";
  if (n == "MVTSR") return "Voucher Series";
  if (n == "MVTNO") return "Voucher No.";
  return "";
}

Ref<data::FIELDSPEC> spec_of(std::string_view n) {
  if (n == "MENTRYNO") return rt::make_ref<data::NUMERIC6>();
  if (n == "MCHALLANNO") return rt::make_ref<data::CHARACTER10>();
  if (n == "MTAXDUE" || n == "MDPAMT" || n == "MLATEFEE" || n == "MINTPAY") return rt::make_ref<data::NUMERIC12_2>();
  if (n == "MDELAY") return rt::make_ref<data::NUMERIC4>();
  if (n == "MACISNO") return rt::make_ref<data::CHARACTER7>();
  if (n == "MACNAME") return rt::make_ref<data::CHARACTER40>();
  if (n == "MBRANCH" || n == "MTREASURY") return rt::make_ref<data::CHARACTER30>();
  if (n == "MREMARK") return rt::make_ref<data::CHARACTER255>();
  if (n == "MVHVTSERIES") return rt::make_ref<data::CHARACTERFS>(3);
  if (n == "MVTSR" || n == "MVTNO") return rt::make_ref<data::CHARACTER20>();
  return {};
}

Ref<gui::Control> make_control(const ControlTemplate& t) {
  if (t.klass == "TBFIXEDTEXT" || t.klass == "TBGROUPBOX" || t.klass == "TBPUSHBUTTON") return {};
  Ref<gui::Control> c;
  if (t.klass == "EVNTYPENAMESLE" || t.klass == "EACCOUNTCODESLE" || t.klass == "EACCOUNTNAMESLE")
    c = masters::make_lookup_field(t.klass, t.name);
  if (!c) {
    ControlTemplate plain = t;
    if (t.klass != "TBDATESLE") plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
  }
  auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get());
  if (e)
    if (Ref<data::FIELDSPEC> s = spec_of(t.name)) e->FIELDSPEC(s);
  if (e && (t.styles & gui::tpl::UpperCase)) e->set_upper_case(true);
  if (c) c->set_caption(caption_of(t.name));
  return c;
}

double number_in(const Usual& v) {
  if (v.is_number()) return v.as_double();
  if (v.is_string()) return std::atof(util::trim(v.str()).c_str());
  return 0;
}

void error_box(gui::Window* owner, std::string_view text) {
  if (gui::has_host())
    gui::host().message_box(owner, text, "Error", gui::mb::OK | gui::mb::ICONSTOP);
  else
    util::error_box(text);
}

data::OpenedTable<data::DBFSERVER> accounts_table(data::Access access) {
  return data::OpenedTable<data::DBFSERVER>(data::create_table(Symbol("ACCOUNT"), data::unopened()),
                                            open_in("AC_SR", access));
}

// The VAT payable account, created when the user agrees. False when it is
// not there and was not created.
bool vat_payable_ready(gui::Window* owner) {
  data::OpenedTable<data::DBFSERVER> accounts = accounts_table(data::Access::Shared);
  if (!accounts) {
    error_box(owner, "The account table could not be opened.");
    return false;
  }
  if (accounts->SEEK(Usual(padded(kVatPayable, 7)))) return true;
  const int answer =
      gui::has_host()
          ? gui::host().message_box(owner,
                                    "Vat Payable A/c With Code VPAYAC is not found in Account Master.Do you want to "
                                    "Create",
                                    "!! CAREFULL !!", gui::mb::YESNO | gui::mb::ICONQUESTION)
          : 0;
  if (answer != gui::id::YES) return false;
  if (!accounts->APPEND()) {
    error_box(owner, "The VAT payable account could not be added.");
    return false;
  }
  accounts->FIELDPUT(Usual("ACNAME"), Usual(std::string("VAT PAYABLE A/C")));
  accounts->FIELDPUT(Usual("ACPNAME"), Usual(std::string("VAT PAYABLE A/C")));
  accounts->FIELDPUT(Usual("ACISNO"), Usual(std::string(kVatPayable)));
  accounts->FIELDPUT(Usual("ACSCISNO"), Usual(11.0));
  return accounts->COMMITANDUNLOCK();
}

}  // namespace

// ============================================================ the list

Array VATPAYMENTBROWSER::GETBROWSERCOL() {
  auto col = [](const char* caption, const char* field, long width) {
    return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width)});
  };
  return Array{col("Entry No", "VPSEQNO", 10),
               col("Tax Period From Date", "VPFRDATE", 20),
               col("Tax Period To Date", "VPTODATE", 20),
               col("Due Date", "VPDUEDATE", 15),
               col("Date of Deposit", "VPDPDATE", 15),
               col("Delay", "VPDELAY", 10),
               col("Tax Due", "VPTAXDUE", 8),
               col("Amount Deposited ", "VPDPAMT", 18),
               col("Date of deposit of interest", "VPINTDATE", 20),
               col("Interest Payable", "VPINTPAY", 20),
               col("Remarks", "VPREMARK", 80),
               col("Vh.Series", "VPVHVTSR", 10),
               col("Vhno", "VPVHNO", 10)};
}

bool VATPAYMENTBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>&,
                                 const Usual& extra, ui::ListOptions options) {
  TBWINDOWSYM = Symbol("VATPAYMENTWINDOW");
  set_caption("VAT Payment Information");
  Ref<util::TableServer> shown;
  try {
    Ref<data::DBFSERVER> s = data::create_table(Symbol("VATPAY"), data::unopened());
    bool missing = false;
    std::string why;
    if (s && data::open_as(*s, open_in("VP_SR"), &missing, &why)) shown = Ref<util::TableServer>(s.get());
    else if (!why.empty())
      util::error_box("VAT Payment Information: the VAT payment table could not be opened.\r\n" + why);
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("VAT Payment Information: the VAT payment table could not be opened.\r\n") +
                    e.what());
  }
  if (shown) ODCBROWSER->USEWITHFS(shown, {}, {}, {}, Usual(GETBROWSERCOL()));
  return ui::TBTABLE::POSTINIT(std::move(owner), id, shown, extra, options);
}

// ============================================================ the form

void VATPAYMENTWINDOW::INIT() {
  ui::build_template(*this, form_template(), make_control);
  set_caption("VAT Payment");
  HYPERLABEL(data::make_label(Symbol("VATPAYMENTWINDOW"), "VAT Payment", {}, "VAT Payment"));
}

bool VATPAYMENTWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                                const Usual& extra) {
  gui::Control* code = control(Symbol("MACISNO"));
  gui::Control* name = control(Symbol("MACNAME"));
  if (code && code->has_method(Symbol("CREATETABLE"))) {
    code->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual(true)});
    if (name && name->has_method(Symbol("CREATETABLE")) && code->has_access(Symbol("TBTABLE")))
      name->send(Symbol("CREATETABLE"), {code->get(Symbol("TBTABLE")), Usual(), Usual(true)});
  }
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MVHVTNAME")))) {
    f->CREATETABLE({}, {}, true);
    f->TBFILTER(Usual("Empty(VTWBLOCK)"));
    f->RETURNVALUE(Usual(padded(text("MVHVTSERIES"), 3)));
  }
  for (const char* n : {"MACISNO", "MACNAME", "MVHVTNAME"})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(n))))
      f->HYPERLABEL(data::make_label(Symbol(n), caption_of(n), f->description()));
  if (gui::Control* number = control(Symbol("MENTRYNO"))) GLOBALNOCTRL(number);
  return ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
}

Usual VATPAYMENTWINDOW::value(const char* name) const { return ui::control_value(*this, name); }
void VATPAYMENTWINDOW::value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }
std::string VATPAYMENTWINDOW::text(const char* name) const { return rt::text_or_empty(value(name)); }
double VATPAYMENTWINDOW::number(const char* name) const { return number_in(value(name)); }
Date VATPAYMENTWINDOW::date(const char* name) const { return rt::date_or_empty(value(name)); }
void VATPAYMENTWINDOW::focus(const char* name) {
  if (gui::Control* c = control(Symbol(name)); c && c->enabled()) set_focus(c);
}
long VATPAYMENTWINDOW::entry_no() const { return static_cast<long>(number_in(ui::control_value(*this, "MENTRYNO"))); }

void VATPAYMENTWINDOW::TBINIT() {
  long next = 1;
  {
    data::OpenedTable<data::DBFSERVER> rows(data::create_table(Symbol("VATPAY"), data::unopened()),
                                           open_in("VP_SR", data::Access::ReadOnly));
    if (rows && rows->GOBOTTOM() && !rows->EOF_()) next = static_cast<long>(number_at(*rows, "VPSEQNO")) + 1;
  }
  const Date today = current_date();
  value("MENTRYNO", Usual(next));
  value("MCHALLANNO", Usual(std::string()));
  for (const char* d : {"MFROMDATE", "MTODATE", "MDUEDATE", "MDPDATE", "MINTDATE"}) value(d, Usual(today));
  for (const char* n : {"MTAXDUE", "MDPAMT", "MLATEFEE", "MINTPAY"}) value(n, Usual(0.0));
  value("MDELAY", Usual(0L));
  for (const char* t : {"MACISNO", "MACNAME", "MBRANCH", "MTREASURY", "MREMARK", "MVHVTSERIES", "MVTSR", "MVTNO"})
    value(t, Usual(std::string()));
  if (gui::Control* b = control(Symbol("PBCREATEVOUCHER"))) b->set_enabled(true);
  focus("MENTRYNO");
  ui::TBFORM::TBINIT();
}

void VATPAYMENTWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  value("MENTRYNO", Usual(static_cast<long>(number_at(*s, "VPSEQNO"))));
  value("MCHALLANNO", Usual(util::rtrim(text_at(*s, "VPCHLNNO"))));
  value("MFROMDATE", Usual(date_at(*s, "VPFRDATE")));
  value("MTODATE", Usual(date_at(*s, "VPTODATE")));
  value("MDUEDATE", Usual(date_at(*s, "VPDUEDATE")));
  value("MDPDATE", Usual(date_at(*s, "VPDPDATE")));
  value("MTAXDUE", Usual(number_at(*s, "VPTAXDUE")));
  value("MDPAMT", Usual(number_at(*s, "VPDPAMT")));
  value("MDELAY", Usual(static_cast<long>(number_at(*s, "VPDELAY"))));
  value("MLATEFEE", Usual(number_at(*s, "VPLTFEE")));
  value("MINTDATE", Usual(date_at(*s, "VPINTDATE")));
  value("MINTPAY", Usual(number_at(*s, "VPINTPAY")));
  const std::string bank = text_at(*s, "VPBACISNO");
  value("MACISNO", Usual(bank));
  std::string bank_name;
  if (!util::trim(bank).empty()) {
    data::OpenedTable<data::DBFSERVER> accounts = accounts_table(data::Access::ReadOnly);
    if (accounts && accounts->SEEK(Usual(padded(bank, 7)))) bank_name = text_at(*accounts, "ACNAME");
  }
  value("MACNAME", Usual(bank_name));
  value("MBRANCH", Usual(util::rtrim(text_at(*s, "VPBRANCH"))));
  value("MTREASURY", Usual(util::rtrim(text_at(*s, "VPTNAME"))));
  value("MREMARK", Usual(util::rtrim(text_at(*s, "VPREMARK"))));
  const std::string sr = text_at(*s, "VPVHVTSR");
  const std::string vno = text_at(*s, "VPVHNO");
  value("MVHVTSERIES", Usual(sr));
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MVHVTNAME")))) f->RETURNVALUE(Usual(padded(sr, 3)));
  value("MVTSR", Usual(sr));
  value("MVTNO", Usual(vno));
  // A payment that has its voucher gets no second one.
  if (gui::Control* b = control(Symbol("PBCREATEVOUCHER"))) b->set_enabled(util::trim(vno).empty());
  focus("MENTRYNO");
  ui::TBFORM::TBREAD();
}

void VATPAYMENTWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (s && s->USED()) {
    auto put = [s](const char* f, const Usual& v) { s->FIELDPUT(Usual(f), v); };
    put("VPSEQNO", Usual(static_cast<double>(entry_no())));
    put("VPCHLNNO", Usual(text("MCHALLANNO")));
    put("VPFRDATE", Usual(date("MFROMDATE")));
    put("VPTODATE", Usual(date("MTODATE")));
    put("VPDUEDATE", Usual(date("MDUEDATE")));
    put("VPDPDATE", Usual(date("MDPDATE")));
    put("VPTAXDUE", Usual(number("MTAXDUE")));
    put("VPDPAMT", Usual(number("MDPAMT")));
    put("VPDELAY", Usual(number("MDELAY")));
    put("VPLTFEE", Usual(number("MLATEFEE")));
    put("VPINTDATE", Usual(date("MINTDATE")));
    put("VPINTPAY", Usual(number("MINTPAY")));
    put("VPBACISNO", Usual(util::trim(text("MACISNO"))));
    put("VPBRANCH", Usual(text("MBRANCH")));
    put("VPTNAME", Usual(text("MTREASURY")));
    put("VPREMARK", Usual(text("MREMARK")));
    put("VPVHVTSR", Usual(text("MVTSR")));
    put("VPVHNO", Usual(text("MVTNO")));
  }
  ui::TBFORM::TBUPDATE(commit);
}

bool VATPAYMENTWINDOW::GLOBALUNIQUECHECK(const Usual& v, gui::Control* c, bool message, const Usual&) {
  return ui::TBFORM::GLOBALUNIQUECHECK(v, c, message, Usual("VP_SR"));
}

bool VATPAYMENTWINDOW::TBFORMLOAD() {
  data::GLOBALTABLE* g = data::global_table();
  gui::Control* number_field = control(Symbol("MENTRYNO"));
  if (!g || !g->USED() || !number_field) return true;
  if (ISAPPENDMODE()) return g->GENERATENO(Usual(MACHINEID), *number_field, Usual(GLOBALSR()));
  return g->ADDREC(Usual(MACHINEID), Usual(false), Usual(GLOBALSR()), Usual(static_cast<double>(entry_no())),
                   number_field);
}

bool VATPAYMENTWINDOW::TBFORMUNLOAD(bool saved) {
  if (data::GLOBALTABLE* g = data::global_table(); g && g->USED())
    g->DELREC(Usual(MACHINEID), Usual(ISAPPENDMODE()), Usual(GLOBALSR()), Usual(static_cast<double>(entry_no())),
              Usual(saved), Usual("T"));
  return true;
}

void VATPAYMENTWINDOW::recompute_delay() {
  value("MDELAY", Usual(vat_delay(date("MDUEDATE"), date("MDPDATE"))));
}

bool VATPAYMENTWINDOW::TBVALID_MDPDATE() {
  recompute_delay();
  return true;
}

bool VATPAYMENTWINDOW::TBVALID_MDUEDATE() {
  recompute_delay();
  return true;
}

bool VATPAYMENTWINDOW::TBSLEVALID_MACISNO() {
  const std::string code = util::trim(text("MACISNO"));
  std::string name;
  if (!code.empty()) {
    data::OpenedTable<data::DBFSERVER> accounts = accounts_table(data::Access::ReadOnly);
    if (accounts && accounts->SEEK(Usual(padded(code, 7)))) name = text_at(*accounts, "ACNAME");
  }
  value("MACNAME", Usual(name));
  return true;
}

bool VATPAYMENTWINDOW::TBSLEVALID_MACNAME() {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MACNAME"))))
    value("MACISNO", Usual(util::trim(rt::text_or_empty(f->RETURNVALUE()))));
  return true;
}

bool VATPAYMENTWINDOW::TBSLEVALID_MVHVTNAME() {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MVHVTNAME"))))
    value("MVHVTSERIES", Usual(padded(rt::text_or_empty(f->RETURNVALUE()), 3)));
  return true;
}

bool VATPAYMENTWINDOW::PBCREATEVOUCHER() {
  Ref<VATPAYMENTWINDOW> keep(this);
  if (LVIEWMODE) return false;
  if (!util::trim(text("MVTNO")).empty()) return false;
  TBSLEVALID_MVHVTNAME();
  const std::string bank = util::trim(text("MACISNO"));
  bool bank_exists = false;
  if (!bank.empty()) {
    data::OpenedTable<data::DBFSERVER> accounts = accounts_table(data::Access::ReadOnly);
    bank_exists = accounts && accounts->SEEK(Usual(padded(bank, 7)));
  }
  const std::string series = padded(text("MVHVTSERIES"), 3);
  if (const VatRefusal r = vat_voucher_refusal(bank, bank_exists, series)) {
    error_box(this, r.message);
    focus(r.field.c_str());
    return false;
  }
  if (!vat_payable_ready(this)) return false;

  // A new payment is saved first, so that the voucher has a row to record it.
  if (ISAPPENDMODE() && APPENDRECORD && !TBAPPEND()) return false;
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return false;
  const std::int64_t recno = NCURRENTREC > 0 ? NCURRENTREC : s->RECNO();

  VatPayment p;
  p.from = date("MFROMDATE");
  p.to = date("MTODATE");
  p.due = date("MDUEDATE");
  p.deposit = number("MDPAMT");
  p.late_fee = number("MLATEFEE");
  p.interest = number("MINTPAY");
  p.bank = bank;
  p.remark = text("MREMARK");
  vouchers::GeneratedVoucher v = vat_payment_voucher(p, series, settings::global_text("INTRAC"));
  v.link = [s, recno](const std::string& sr, const std::string& number) -> std::string {
    if (!s->GOTO(recno) || !s->RECLOCK()) return "The VAT payment entry is in use by another user.";
    s->FIELDPUT(Usual("VPVHVTSR"), Usual(sr));
    s->FIELDPUT(Usual("VPVHNO"), Usual(number));
    if (!s->COMMITANDUNLOCK()) return "The VAT payment entry could not be written.";
    return {};
  };
  const vouchers::WrittenVoucher w = vouchers::write_generated_voucher(v);
  if (!w) {
    error_box(this, w.reason);
    return false;
  }
  value("MVTSR", Usual(w.series));
  value("MVTNO", Usual(w.number));
  if (gui::Control* b = control(Symbol("PBCREATEVOUCHER"))) b->set_enabled(false);
  focus("MREMARK");
  return true;
}

// ============================================================ classes

const rt::ClassInfo& VATPAYMENTBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("VATPAYMENTBROWSER", &ui::TBTABLE::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<VATPAYMENTBROWSER>());
  });
  return c;
}

const rt::ClassInfo& VATPAYMENTWINDOW::klass() {
  auto self = [](rt::Object& o) -> VATPAYMENTWINDOW& { return static_cast<VATPAYMENTWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("VATPAYMENTWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<VATPAYMENTWINDOW>()); })
          .access("GLOBALSR", [self](rt::Object& o) { return Usual(self(o).GLOBALSR()); })
          .method("TBVALID_MDPDATE", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_MDPDATE()); })
          .method("TBVALID_MDUEDATE", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_MDUEDATE()); })
          .method("TBSLEVALID_MACISNO", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACISNO()); })
          .method("TBSLEVALID_MACNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACNAME()); })
          .method("TBSLEVALID_MVHVTNAME",
                  [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MVHVTNAME()); })
          .method("PBCREATEVOUCHER", [self](rt::Object& o, Args) { return Usual(self(o).PBCREATEVOUCHER()); });
  return c;
}

void register_vat_payment_classes() {
  rt::register_class(VATPAYMENTBROWSER::klass());
  rt::register_class(VATPAYMENTWINDOW::klass());
}

}  // namespace quim::accounting::statutory
