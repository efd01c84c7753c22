#include "inventory/taxset.h"

#include <functional>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/masters/taxtype.h"
#include "data/table_guards.h"
#include "inventory/taxcodes.h"
#include "platform/gui/dialog_template.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::inventory {

using data::DBFSERVER;
using rt::Symbol;
using rt::Usual;

namespace {

enum class Pattern { Vat, Mrp, Cst };

// One standard tax type. Texts hold "{4}" and "{12}" where the lower and
// higher VAT rates go, as "99.99".
struct StandardType {
  const char* code;
  const char* desc;
  int rate;      // 0: none, 4: TAXRATE4, 12: TAXRATE12, else the CST rate given in `cst`
  int abt_rate;  // 0, 4 or 12
  double cst;    // the central rate of the C types
  const char* post_ac;
  const char* tax_ac;
  Pattern pattern;
};

constexpr StandardType kTypes[] = {
    {"SV0", "EXEMPTED", 0, 0, 0, "SVAT0", "", Pattern::Vat},
    {"SV1", "VAT {4}%", 4, 0, 0, "SVAT1", "OVAT1", Pattern::Vat},
    {"SV2", "VAT {12}%", 12, 0, 0, "SVAT2", "OVAT2", Pattern::Vat},
    {"SM1", "MRP{4}%T", 4, 0, 0, "SVAT1M", "OVAT1M", Pattern::Mrp},
    {"SM2", "MRP{12}%T", 12, 0, 0, "SVAT2M", "OVAT2M", Pattern::Mrp},
    {"SR1", "MRP{4}%R", 4, 0, 0, "SVAT1R", "OVAT1R", Pattern::Mrp},
    {"SR2", "MRP{12}%R", 12, 0, 0, "SVAT2R", "OVAT2R", Pattern::Mrp},
    {"SC1", "{4}% Comp.", 0, 4, 0, "SVAT1C", "", Pattern::Vat},
    {"SC2", "{12}% Comp", 0, 12, 0, "SVAT2C", "", Pattern::Vat},
    {"PV0", "EXEMPTED", 0, 0, 0, "PVAT0", "", Pattern::Vat},
    {"PV1", "VAT {4}%", 4, 0, 0, "PVAT1", "IVAT1", Pattern::Vat},
    {"PV2", "VAT {12}%", 12, 0, 0, "PVAT2", "IVAT2", Pattern::Vat},
    {"PR1", "MRP{4}%R", 4, 0, 0, "PVAT1R", "IVAT1R", Pattern::Mrp},
    {"PR2", "MRP{12}%R", 12, 0, 0, "PVAT2R", "IVAT2R", Pattern::Mrp},
    {"PC1", "{4}% Comp.", 0, 4, 0, "PVAT1C", "", Pattern::Vat},
    {"PC2", "{12}% Comp.", 0, 12, 0, "PVAT2C", "", Pattern::Vat},
    {"C00", "CST 0% (TF)", 0, 0, 0, "PC0S0", "", Pattern::Cst},
    {"C01", "CST 0% ({4}%)", 0, 0, 0, "PC0S1", "", Pattern::Cst},
    {"C02", "CST 0% ({12}%)", 0, 0, 0, "PC0S2", "", Pattern::Cst},
    {"C30", "CST 3% (TF)", 0, 0, 3, "PC4S0", "", Pattern::Cst},
    {"C31", "CST 3% ({4}%)", 0, 0, 3, "PC4S1", "", Pattern::Cst},
    {"C32", "CST 3% ({12}%)", 0, 0, 3, "PC4S2", "", Pattern::Cst},
    {"C20", "CST 2% (TF)", 0, 0, 2, "PC2S0", "", Pattern::Cst},
    {"C21", "CST 2% ({4}%)", 0, 0, 2, "PC2S1", "", Pattern::Cst},
    {"C22", "CST 2% ({12}%)", 0, 0, 2, "PC2S2", "", Pattern::Cst},
};

// The order in which the types are added.
constexpr const char* kTypeOrder[] = {"SV0", "SV1", "SM1", "SV2", "SM2", "SR2", "SC2", "PV2", "PR2",
                                      "PC2", "SR1", "SC1", "PV0", "PV1", "PR1", "PC1", "C00", "C01",
                                      "C02", "C30", "C31", "C32", "C20", "C21", "C22"};

struct StandardAccount {
  const char* code;
  const char* name;
  const char* print_name;  // null: the name
  int schedule;
};

struct BoxAccounts {
  const char* box;
  StandardAccount posting;
  StandardAccount tax;  // code null: none
};

constexpr BoxAccounts kAccounts[] = {
    {"SV0", {"SVAT0", "SALES OF TAX EXEMPTED GOODS", nullptr, 13}, {}},
    {"SV1", {"SVAT1", "SALES OF {4}% TAXABLE GOODS", nullptr, 13}, {"OVAT1", "OUTPUT TAX {4}%", nullptr, 11}},
    {"SV2", {"SVAT2", "SALES OF {12}% TAXABLE GOODS", nullptr, 13}, {"OVAT2", "OUTPUT TAX {12}%", nullptr, 11}},
    {"SM1",
     {"SVAT1M", "SALES OF TAXABLE {4}% ON MRP", nullptr, 13},
     {"OVAT1M", "OUTPUT TAX {4}% ON MRP Collected", nullptr, 11}},
    {"SM2",
     {"SVAT2M", "SALES OF TAXABLE {12}% ON MRP", nullptr, 13},
     {"OVAT2M", "OUTPUT TAX {12}%(MRP) Collected", nullptr, 11}},
    {"SR1",
     {"SVAT1R", "SALES OF TAX Reimb. {4}% OF MRP", "SALES OF TAX Reimb {4}% OF MRP", 13},
     {"OVAT1R", "OUTPUT TAX {4}%(MRP) Reimbursed", nullptr, 11}},
    {"SR2",
     {"SVAT2R", "SALES OF TAX Reimb.{12}% OF MRP", nullptr, 13},
     {"OVAT2R", "OUTPUT TAX {12}%(MRP) Reimburse", nullptr, 11}},
    {"SC1", {"SVAT1C", "SALES OF TAXPAID {4}% FOR Comp.", nullptr, 13}, {}},
    {"SC2", {"SVAT2C", "SALES OF TAXPAID {12}% FOR Comp", nullptr, 13}, {}},
    {"PV0", {"PVAT0", "PURCHASE OF TAX EXEMPTED GOODS", nullptr, 12}, {}},
    {"PV1", {"PVAT1", "PURCHASE OF {4}% TAXABLE GOODS", nullptr, 12}, {"IVAT1", "INPUT TAX {4}%", nullptr, 11}},
    {"PV2", {"PVAT2", "PURCHASE OF {12}% TAXABLE GOODS", nullptr, 12}, {"IVAT2", "INPUT TAX {12}%", nullptr, 11}},
    {"PR1",
     {"PVAT1R", "PURCHASE OF TAX Reimb. {4}% (MRP)", "PURCHASE OF TAX Reimb {4}% (MRP)", 12},
     {"IVAT1R", "INPUT TAX {4}%(MRP)  Reimburse", "INPUT TAX {4}%(MRP) Reimburse", 11}},
    {"PR2",
     {"PVAT2R", "PURCHASE OF TAX Reimb.{12}%(MRP)", nullptr, 12},
     {"IVAT2R", "INPUT TAX {12}%(MRP) Reimburse", nullptr, 11}},
    {"PC1", {"PVAT1C", "PURCHASE OF {4}% from Comp.", nullptr, 12}, {}},
    {"PC2", {"PVAT2C", "PURCHASE OF {12}% from Comp.", nullptr, 12}, {}},
    {"C00", {"PC0S0", "PURCHASE OF TAX EXEMPTED (CST 0)", nullptr, 12}, {}},
    {"C01", {"PC0S1", "PURCHASE (TAXABLE {4}% (CST 0))", nullptr, 12}, {}},
    {"C02", {"PC0S2", "PURCHASE (TAXABLE {12}% (CST 0))", nullptr, 12}, {}},
    {"C30", {"PC4S0", "PURCHASE OF TAX EXEMPTED (CST 3)", nullptr, 12}, {}},
    {"C31", {"PC4S1", "PURCHASE (TAXABLE {4}% (CST 3))", nullptr, 12}, {}},
    {"C32", {"PC4S2", "PURCHASE (TAXABLE {12}% (CST 3))", nullptr, 12}, {}},
    {"C20", {"PC2S0", "PURCHASE OF TAX EXEMPTED (CST 2)", nullptr, 12}, {}},
    {"C21", {"PC2S1", "PURCHASE (TAXABLE {4}% (CST 2))", nullptr, 12}, {}},
    {"C22", {"PC2S2", "PURCHASE (TAXABLE {12}% (CST 2))", nullptr, 12}, {}},
};

constexpr StandardAccount kClaimAccounts[] = {
    {"SREXPCL", "EXPIRY CLAIMS ALLOWED", nullptr, 13},     {"SRBRKCL", "BREAKAGE CLAIMS ALLOWED", nullptr, 13},
    {"SRNTPCL", "SALES RETURN-NOT IN TAX PERIOD", nullptr, 13}, {"PREXPCL", "EXPIRY CLAIMS RECOVERED", nullptr, 12},
    {"PRBRKCL", "BREAKAGE CLAIMS RECOVERED", nullptr, 12}, {"PRNTPCL", "PURCHASE RET.(Not in TaxPeriod)", nullptr, 12},
};

// The text with the two VAT rates put in.
std::string with_rates(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, 3) == "{4}") {
      out += rate_text(vat_rate_setting("TAXRATE4"));
      i += 3;
    } else if (text.substr(i, 4) == "{12}") {
      out += rate_text(vat_rate_setting("TAXRATE12"));
      i += 4;
    } else {
      out += text[i++];
    }
  }
  return out;
}

double rate_of(int which) {
  if (which == 4) return vat_rate_setting("TAXRATE4");
  if (which == 12) return vat_rate_setting("TAXRATE12");
  return 0;
}

std::string padded(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(s.size(), n)));
  t.resize(n, ' ');
  return t;
}

bool add_type(data::inventory::TAXTYPE& t, const StandardType& s) {
  const bool sale = s.code[0] == 'S';
  const double rate = s.pattern == Pattern::Cst ? s.cst : rate_of(s.rate);
  const std::string prompt =
      s.pattern == Pattern::Cst ? std::string("CST")
                                : (settings::has_sysconst() ? settings::sysconst().TAXPRMPT : padded("VAT", 8));
  const bool vat = s.pattern != Pattern::Cst, mrp = s.pattern == Pattern::Mrp, cst = s.pattern == Pattern::Cst;
  const Usual values[] = {
      Usual(s.code),
      Usual(with_rates(s.desc).substr(0, 10)),  // the description field's width
      Usual(rate),
      Usual(rate_of(s.abt_rate)),
      Usual(0.0),
      Usual(s.post_ac),
      Usual(s.tax_ac),
      Usual(sale ? "S" : "P"),
      Usual("B"),
      Usual("IC."),
      Usual(prompt),
      Usual("Surcharge"),
      Usual("Addl.Surcharge"),
      Usual(vat),
      Usual(cst),
      Usual(mrp),
      Usual(mrp),
      Usual(mrp ? money::round(GETREDUCEMRP(rate), 5) : 0.0),
      Usual(false),
  };
  return t.ADDONEREC(values);
}

// Adds an account unless its code is there; true when it was added.
bool add_account(DBFSERVER& accounts, const StandardAccount& a) {
  const Usual code(padded(a.code, 7));
  if (accounts.SEEK(code)) return false;
  data::FileLock lock(accounts);
  if (!lock.ok() || accounts.SEEK(code)) return false;
  if (!accounts.APPEND()) return false;
  const std::string name = with_rates(a.name);
  const std::string print = a.print_name ? with_rates(a.print_name) : name;
  return data::inventory::write_row(
      accounts,
      [&] {
        accounts.FIELDPUT(Usual("ACISNO"), code);
        accounts.FIELDPUT(Usual("ACNAME"), Usual(name));
        accounts.FIELDPUT(Usual("ACPNAME"), Usual(print));
        accounts.FIELDPUT(Usual("ACSCISNO"), Usual(static_cast<double>(a.schedule)));
      },
      std::string("Adding the account ") + a.code, false);
}

const StandardType* type_of(std::string_view code) {
  for (const StandardType& s : kTypes)
    if (code == s.code) return &s;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& standard_tax_codes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> v;
    for (const StandardType& s : kTypes) v.emplace_back(s.code);
    return v;
  }();
  return codes;
}

double GETREDUCEMRP(double rate) {
  // A rate of -100 or less names no price a tax could be taken out of.
  if (rate <= -100) return 0;
  return 100 - 100 * 100 / (100 + rate);
}

TaxSetResult create_standard_tax_types(DBFSERVER& taxtype, DBFSERVER* accounts, const std::set<std::string>& ticked) {
  TaxSetResult r;
  auto* types = dynamic_cast<data::inventory::TAXTYPE*>(&taxtype);
  if (types) {
    for (const char* code : kTypeOrder) {
      if (!ticked.count(code)) continue;
      const bool had = taxtype.SEEK(Usual(padded(code, 7)));
      if (const StandardType* s = type_of(code); s && add_type(*types, *s) && !had) ++r.types_added;
    }
  }
  r.accounts_open = accounts != nullptr;
  if (accounts) {
    for (const BoxAccounts& b : kAccounts) {
      if (!ticked.count(b.box)) continue;
      r.accounts_added += add_account(*accounts, b.posting);
      if (b.tax.code) r.accounts_added += add_account(*accounts, b.tax);
    }
    for (const StandardAccount& a : kClaimAccounts) r.accounts_added += add_account(*accounts, a);
  }

  // The claim accounts become the default postings of every tax type.
  for (taxtype.GOTOP(); !taxtype.EOF_(); taxtype.SKIP()) {
    auto empty = [&taxtype](const char* f) {
      return util::trim(data::inventory::text_of(taxtype.FIELDGET(Usual(f)))).empty();
    };
    if (!empty("TXRPOSTAC") && !empty("TXEPOSTAC") && !empty("TXBPOSTAC")) continue;
    if (!taxtype.RECLOCK()) {
      ++r.rows_not_locked;
      continue;
    }
    const bool sale = data::inventory::text_of(taxtype.FIELDGET(Usual("TXFLAG"))) == "S";
    if (empty("TXRPOSTAC")) taxtype.FIELDPUT(Usual("TXRPOSTAC"), Usual(sale ? "SRNTPCL" : "PRNTPCL"));
    if (empty("TXEPOSTAC")) taxtype.FIELDPUT(Usual("TXEPOSTAC"), Usual(sale ? "SREXPCL" : "PREXPCL"));
    if (empty("TXBPOSTAC")) taxtype.FIELDPUT(Usual("TXBPOSTAC"), Usual(sale ? "SRBRKCL" : "PRBRKCL"));
    if (taxtype.COMMITANDUNLOCK()) ++r.postings_filled;
  }
  return r;
}

// ============================================================ the window

namespace {

const gui::Font& section_font() {
  static const gui::Font f{"Microsoft Sans Serif", 9, true};
  return f;
}

// The boxes: name, template caption, place.
struct Box {
  const char* name;
  const char* caption;
  gui::TopLeftRect rect;
};

constexpr Box kBoxes[] = {
    {"SV0", "(SV0)", {16, 29, 60, 10}},          {"SV1", "4% (SV1)", {16, 57, 64, 10}},
    {"SV2", "12.5 (SV2)", {84, 57, 66, 10}},     {"SM1", "4% (SM1)", {16, 85, 64, 10}},
    {"SM2", "12.5 (SM2)", {84, 85, 66, 10}},     {"SR1", "4% (SR1)", {16, 113, 64, 10}},
    {"SR2", "12.5 (SR2)", {84, 113, 66, 10}},    {"SC1", "4% (SC1)", {16, 141, 64, 10}},
    {"SC2", "12.5 (SC2)", {84, 141, 66, 10}},    {"PV0", "(PV0)", {175, 29, 60, 10}},
    {"PV1", "4% (PV1)", {175, 57, 64, 10}},      {"PV2", "12.5 (PV2)", {243, 57, 66, 10}},
    {"PR1", "4% (PR1)", {175, 85, 64, 10}},      {"PR2", "12.5 (PR2)", {243, 85, 66, 10}},
    {"PC1", "4% (PC1)", {175, 113, 64, 10}},     {"PC2", "12.5 (PC2)", {243, 113, 66, 10}},
    {"C00", "Local 0% (C00)", {12, 187, 90, 10}}, {"C01", "4% (C01)", {112, 187, 90, 10}},
    {"C02", "12.5 (C02)", {212, 187, 96, 10}},   {"C30", "Local 0% (C30)", {12, 213, 90, 10}},
    {"C31", "4% (C31)", {112, 213, 90, 10}},     {"C32", "12.5 (C32)", {212, 213, 96, 10}},
    {"C20", "Local 0% (C20)", {12, 239, 90, 10}}, {"C21", "4% (C21)", {112, 239, 90, 10}},
    {"C22", "12.5 (C22)", {212, 239, 96, 10}},
};

constexpr const char* kAlwaysTicked[] = {"SV0", "SV1", "SV2", "PV0", "PV1", "PV2", "C20", "C21", "C22"};

const gui::DialogTemplate& create_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    const gui::Font* bold = &ui::bold_label_font();
    std::vector<gui::ControlTemplate> v;
    // Frames and titles first, so the boxes are drawn over them.
    v.push_back({"TBGROUPBOX", "STAX", "", {4, 14, 154, 146}, 0, 0, -1, &section_font()});
    v.push_back({"TBFIXEDTEXT", "FIXEDTEXT1", "A.  Sales", {8, 3, 100, 10}, 0, 0, -1, &section_font()});
    v.push_back({"TBGROUPBOX", "GROUPBOX1", "For Tax Exempted", {10, 19, 142, 25}, 0, 0, -1, bold});
    v.push_back({"TBGROUPBOX", "GROUPBOX2", "For Vat", {10, 47, 142, 25}, 0, 0, -1, bold});
    v.push_back({"TBGROUPBOX", "GROUPBOX3", "For Tax On MRP", {10, 75, 142, 25}, 0, 0, -1, bold});
    v.push_back({"TBGROUPBOX", "GROUPBOX4", "For Tax ReImbursed Of MRP", {10, 103, 142, 25}, 0, 0, -1, bold});
    v.push_back({"TBGROUPBOX", "GROUPBOX5", "From ComPosition", {10, 131, 142, 25}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "FIXEDTEXT2", "B. Purchase", {167, 3, 100, 10}, 0, 0, -1, &section_font()});
    v.push_back({"TBGROUPBOX", "STAX1", "", {163, 14, 154, 146}});
    v.push_back({"TBGROUPBOX", "GROUPBOX10", "For Tax Exempted", {169, 19, 142, 25}, 0, 0, -1, bold});
    v.push_back({"TBGROUPBOX", "GROUPBOX9", "For Vat", {169, 47, 142, 25}, 0, 0, -1, bold});
    v.push_back({"TBGROUPBOX", "GROUPBOX8", "For Tax ReImbursed Of MRP", {169, 75, 142, 25}, 0, 0, -1, bold});
    v.push_back({"TBGROUPBOX", "GROUPBOX6", "From ComPosition", {169, 103, 142, 25}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "FIXEDTEXT3", "C. InterState Purchase", {8, 164, 150, 10}, 0, 0, -1, &section_font()});
    v.push_back({"TBGROUPBOX", "GROUPBOX11", "CST Free", {4, 177, 313, 24}, 0, 0, -1, bold});
    v.push_back({"TBGROUPBOX", "GROUPBOX12", "CST 3%", {4, 203, 313, 24}, 0, 0, -1, bold});
    v.push_back({"TBGROUPBOX", "GROUPBOX13", "CST 2%", {4, 229, 313, 24}, 0, 0, -1, bold});
    for (const Box& b : kBoxes) v.push_back({"TBCHECKBOX", b.name, b.caption, b.rect, 0, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "PBOK", "&Ok", {208, 258, 50, 14}, gui::tpl::DefaultButton, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "DESTROY", "&Cancel", {264, 258, 50, 14}, 0, 0, -1, bold});
    return v;
  }();
  static const gui::DialogTemplate t{"CreateTaxType", 321, 276, ui::dialog_font(), "Create Tax Type", controls};
  return t;
}

bool in_list(std::string_view name, std::initializer_list<const char*> list) {
  for (const char* n : list)
    if (name == n) return true;
  return false;
}

}  // namespace

CREATETAXTYPE::CREATETAXTYPE() : TBDIALOGWINDOW(true) {}

void CREATETAXTYPE::INIT() {
  TBDIALOGWINDOW::INIT();
  ui::build_template(*this, create_template());
  set_caption("Create Tax Type");
  if (gui::Control* frame = control(Symbol("STAX"))) frame->set_text_colour(gui::Colour{0, 0, 0});
  set_defaults();
}

void CREATETAXTYPE::set_shown(bool shown) {
  LREAD = shown;
  set_defaults();
}

void CREATETAXTYPE::set_defaults() {
  for (const Box& b : kBoxes) {
    gui::Control* c = control(Symbol(b.name));
    if (!c) continue;
    bool on = !LREAD;
    for (const char* n : kAlwaysTicked) on = on || std::string_view(b.name) == n;
    c->set_value(Usual(on));
    // The rate boxes name the rates of the settings.
    const std::string_view name = b.name;
    const std::string code = "(" + std::string(name) + ")";
    if (in_list(name, {"SV1", "SM1", "SR1", "SC1", "PV1", "PR1", "PC1", "C01", "C31", "C21"}))
      c->set_caption(rate_text(vat_rate_setting("TAXRATE4")) + "% " + code);
    else if (in_list(name, {"SV2", "SM2", "SR2", "SC2", "PV2", "PR2", "PC2"}))
      c->set_caption(rate_text(vat_rate_setting("TAXRATE12")) + "%" + code);
    else if (in_list(name, {"C02", "C32", "C22"}))
      c->set_caption(rate_text(vat_rate_setting("TAXRATE12")) + "% " + code);
  }
}

void CREATETAXTYPE::SHOW() {
  if (destroyed()) return;
  SHOWINCENTER();
  TBDIALOGWINDOW::SHOW();
}

bool CREATETAXTYPE::PBOK() {
  rt::Ref<gui::Window> keep(this);
  std::set<std::string> ticked;
  for (const Box& b : kBoxes)
    if (gui::Control* c = control(Symbol(b.name)); c && c->value().is_logic() && c->value().as_logic())
      ticked.insert(b.name);

  rt::Ref<data::inventory::TAXTYPE> types = data::open_table<data::inventory::TAXTYPE>();
  if (!types || !types->USED()) {
    util::error_box("The tax-type table could not be opened; no tax type was created.");
    if (!destroyed()) DESTROY();
    return false;
  }
  util::CloseOnExit close_types(*types);
  types->SETORDER(Usual("TX_NO"));
  rt::Ref<DBFSERVER> accounts = data::inventory::desc::open_by_file(types->DBFPATH(), "ACCOUNT", false);
  std::optional<util::CloseOnExit> close_accounts;
  if (accounts) {
    close_accounts.emplace(*accounts);
    if (!accounts->SETORDER(Usual("AC_SR"))) accounts = nullptr;
  }
  result_ = create_standard_tax_types(*types, accounts.get(), ticked);
  if (LREAD) {
    if (!result_.accounts_open)
      util::error_box("The account table could not be opened: the tax types were created without their accounts.");
    util::info_box("Create Tax Types", "Completed");
  }
  if (!destroyed()) DESTROY();
  return true;
}

int CREATETAXTYPE::KEYUP(int key, unsigned modifiers) {
  // Esc closes the window only with Shift, Ctrl and Alt all up.
  if (key == 27) {
    if (modifiers == 0 && !destroyed()) DESTROY();
    return 0;
  }
  return TBDIALOGWINDOW::KEYUP(key, modifiers);
}

TaxSetResult create_all_standard_tax_types(rt::Ref<gui::Window> owner) {
  register_tax_set_classes();
  rt::Ref<CREATETAXTYPE> w = rt::make_ref<CREATETAXTYPE>();
  gui::Window::construct(*w, std::move(owner));
  w->set_shown(false);
  w->PBOK();
  return w->result();
}

const rt::ClassInfo& CREATETAXTYPE::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CREATETAXTYPE& { return static_cast<CREATETAXTYPE&>(o); };
  static const rt::ClassInfo c = rt::ClassInfo("CREATETAXTYPE", &TBDIALOGWINDOW::klass())
                                     .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CREATETAXTYPE>()); })
                                     .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
                                     .ivar(
                                         "LREAD", [self](rt::Object& o) { return Usual(self(o).LREAD); },
                                         [self](rt::Object& o, const Usual& v) {
                                           self(o).set_shown(v.is_logic() && v.as_logic());
                                         });
  return c;
}

void register_tax_set_classes() {
  static const bool once = [] {
    rt::register_class(CREATETAXTYPE::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::inventory
