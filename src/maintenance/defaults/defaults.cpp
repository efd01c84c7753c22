#include "maintenance/defaults/defaults.h"

#include <string>
#include <vector>

#include "accounting/ledgerpost.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/opened_table.h"
#include "inventory/taxset.h"
#include "maintenance/defaults/seeding.h"
#include "maintenance/defaults/steps.h"
#include "report/formats/format.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::defaults {

using data::accounting::ACCOUNT;
using rt::Usual;

DefaultMastersServices& default_masters_services() {
  static DefaultMastersServices s;
  return s;
}

std::string principal_alias() {
  auto& f = default_masters_services().principal_alias;
  return f ? util::trim(f()) : std::string();
}

bool tell_problems(const SeedReport& report) {
  if (report.ok()) return true;
  std::string text = "Some default masters could not be added:";
  for (const std::string& p : report.problems) text += "\r\n" + p;
  util::error_box(text);
  return false;
}

namespace {

constexpr std::size_t kAccountWidth = 7;  // ACISNO

struct DefaultAccount {
  std::string code;
  const char* name;
  const char* print_name;
  int schedule;
};

// The accounts every company needs, sought first: one that exists keeps
// its name and schedule.
void first_pass(ACCOUNT& accounts, Seeding& seed, SeedReport& report) {
  const settings::SYSCONSTCLASS* s = settings::has_sysconst() ? &settings::sysconst() : nullptr;
  auto setting = [s](std::string settings::SYSCONSTCLASS::*m) { return s ? s->*m : std::string(); };
  const std::vector<DefaultAccount> list = {
      {"VPAYAC", "VAT PAYABLE A/C", "VAT PAYABLE A/C", 11},
      {"DEPAC", "DEPRECIATION A/C", "DEPRECIATION A/C", 16},
      {settings::global_text("EDUCESSAC"), "EDUCATION CESS", "EDUCATION CESS", 11},
      {settings::global_text("HEDUCESSAC"), "HIGHER EDUCATION CESS", "HIGHER EDUCATION CESS", 11},
      {setting(&settings::SYSCONSTCLASS::INTRAC), "INTEREST RECEIVED", "INTEREST RECEIVED", 17},
      {setting(&settings::SYSCONSTCLASS::REBATEAC), "REBATE (CASH DISCOUNT)", "REBATE (CASH DISCOUNT)", 16},
      {setting(&settings::SYSCONSTCLASS::ROUND_AC), "ROUND OFF A/C", "ROUND OFF A/C", 16},
      {setting(&settings::SYSCONSTCLASS::DISC_AC), "DISCOUNT", "DISCOUNT", 16},
      {setting(&settings::SYSCONSTCLASS::OTH_AC), "FREIGHT (OTHER ADJ.)", "FREIGHT (OTHER ADJ)", 16},
      {setting(&settings::SYSCONSTCLASS::FREIGHT_AC), "FREIGHT", "FREIGHT", 16},
      {setting(&settings::SYSCONSTCLASS::OCT_AC), "OCTROI", "OCTROI", 16},
      {setting(&settings::SYSCONSTCLASS::TXDIFAC), "CALCULATION DIFF.IN INVOICE", "CALCULATION DIFF.IN INVOICE", 13},
  };
  for (const DefaultAccount& a : list) {
    seed.add_when_missing(key_of(a.code, kAccountWidth), [&] {
      const accounting::Posted p = accounting::ACNAMEPOST(&accounts, a.code, a.name, a.schedule, "", 0, a.print_name);
      if (!p) report.add(p.reason);
      return static_cast<bool>(p);
    });
  }
}

// A company whose account table holds only two accounts gets the
// accounts of its books and invoices written (names and schedules of
// those that exist included).
void second_pass(ACCOUNT& accounts, Seeding& seed, SeedReport& report) {
  if (accounts.LASTREC() != 2 || !seed.lock()) return;
  const settings::SYSCONSTCLASS* s = settings::has_sysconst() ? &settings::sysconst() : nullptr;
  auto setting = [s](std::string settings::SYSCONSTCLASS::*m) { return s ? s->*m : std::string(); };
  const bool tcs = settings::has_vxconst() && settings::vxconst().USETCSINV;
  auto post = [&](const std::string& code, const char* name, int schedule, const char* print_name = nullptr) {
    if (util::trim(code).empty()) return;
    accounting::Posted p =
        accounting::ACNAMEPOST(&accounts, code, name, schedule, "", 0, print_name ? print_name : name);
    if (!p) report.add(p.reason);
  };
  post("CLSTOCK", "CLOSING STOCK", 15);
  post(setting(&settings::SYSCONSTCLASS::FREIGHT_AC), "FREIGHT", 16);
  post(setting(&settings::SYSCONSTCLASS::OCT_AC), "OCTROI", 16);
  if (const std::string other = setting(&settings::SYSCONSTCLASS::OTH_AC); !other.empty() && other[0] != 'S')
    post(other, "FREIGHT (OTHER ADJ.)", 16, "FREIGHT (OTHER ADJ)");
  post(setting(&settings::SYSCONSTCLASS::INTRAC), "INTEREST RECEIVED", 17);
  post(setting(&settings::SYSCONSTCLASS::REBATEAC), "REBATE (CASH DISCOUNT)", 16);
  post(setting(&settings::SYSCONSTCLASS::TXDIFAC), "CALCULATION DIFF.IN INVOICE", 13);
  if (const std::string round = setting(&settings::SYSCONSTCLASS::ROUND_AC);
      !seek_exact(accounts, key_of(round, kAccountWidth)))
    post(round, "ROUND OFF A/C", 16);
  if (tcs) {
    post(setting(&settings::SYSCONSTCLASS::TCS_TCSAC), "TAX COLLECTED AT SOURCE", 11);
    post(setting(&settings::SYSCONSTCLASS::TCS_SCAC), "SURCHARGE ON TCS", 11);
    post(setting(&settings::SYSCONSTCLASS::TCS_EDUAC), "EDUCATION CESS ON TCS", 11);
  }
}

void add_accounts(SeedReport& report) {
  data::OpenedTable<ACCOUNT> accounts({.order = Usual("AC_SR"), .optional = true, .quiet = true});
  if (!opened(accounts, "the ledger accounts", report)) return;
  // The lock goes with this scope: the tax types add their accounts
  // through a server of their own.
  Seeding seed(*accounts, "the ledger accounts", report);
  first_pass(*accounts, seed, report);
  second_pass(*accounts, seed, report);
}

struct FormatName {
  const char* type;
  std::string name;
  long variant;
};

// The names of the default print formats, into an empty format table only.
void add_format_names(SeedReport& report) {
  data::OpenedTable<report::formats::FORMAT> formats({.optional = true, .quiet = true});
  if (!opened(formats, "the print formats", report)) return;
  if (formats->LASTREC() != 0) return;
  Seeding seed(*formats, "the print formats", report);
  // Read again once no other station can add: a station that got there
  // first has written its first name before it let the lock go.
  if (!seed.lock() || formats->LASTREC() != 0) return;

  const settings::SYSCONSTCLASS* s = settings::has_sysconst() ? &settings::sysconst() : nullptr;
  const std::string wholesale = s ? s->WSALEPRMPT : std::string("Wholesale");
  const std::string distribution = s ? s->DISTPRMPT : std::string("Distribution");
  const std::string third = s ? s->PKINVNAME : std::string();
  const std::string transfer = s ? s->TOINVNAME : std::string();
  std::vector<FormatName> names = {
      {"SI", wholesale, 0}, {"SI", "PRINTED " + wholesale, 1}, {"SI", distribution, 0},
      {"SI", "PRINTED " + distribution, 1},
  };
  if (!util::trim(third).empty()) {
    names.push_back({"SI", third, 0});
    names.push_back({"SI", "PRINTED " + third, 1});
  }
  const bool named_transfer = !util::trim(transfer).empty();
  names.push_back({"SI", named_transfer ? transfer : std::string("TRANSFER OUT"), 0});
  names.push_back({"SI", named_transfer ? " PRINTED " + transfer : std::string(" PRINTED TRANSFER OUT"), 1});
  const std::pair<const char*, const char*> plain[] = {
      {"PK", "PACKING SLIP"},    {"RC", "RECEIPT ENTRY"},      {"PI", "PURCHASE INVOICE"}, {"PI", "TRANSFER IN"},
      {"SH", "SCHEME CIRCULAR"}, {"OF", "ORDER FORM"},         {"PR", "RETURN TO SUPPLIER"}, {"SR", "CR/DR NOTE"},
      {"VS", "VAT SUMMARY"},     {"RL", "REMAINDER LETTER"},   {"CH", "ISSUE CHEQUE"},     {"LC", "STOCK LOCATION"},
  };
  for (const auto& [type, name] : plain) {
    names.push_back({type, name, 0});
    names.push_back({type, std::string("PRINTED ") + name, 1});
  }
  constexpr std::size_t kNameWidth = 40;  // FMTBLOCK
  for (const FormatName& f : names)
    if (formats->APPENDRECORD(f.type, f.name.substr(0, std::min(f.name.size(), kNameWidth)), "", f.variant) == 0)
      report.add("The print format \"" + util::trim(f.name) + "\" could not be added.");
}

void add_purchase_types(SeedReport& report) {
  data::OpenedTable<data::inventory::PURMAS> methods({.order = Usual("PM_NM"), .optional = true, .quiet = true});
  if (!opened(methods, "the purchase types", report)) return;
  if (!methods->add_default_methods()) report.add("The purchase types GENERAL and EXCISE could not be added.");
}

void add_tax_types(SeedReport& report) {
  {
    // The tax types go into the company's table only: a company without
    // it gets none here.
    data::OpenedTable<data::inventory::TAXTYPE> probe(
        {.access = data::Access::ReadOnly, .optional = true, .quiet = true});
    if (!opened(probe, "the tax types", report)) return;
  }
  RUNCREATETAXTYPE(false);
}

void add_books(SeedReport& report) {
  data::OpenedTable<data::accounting::BKTYPE> books({.order = Usual("BK_SR"), .optional = true, .quiet = true});
  data::OpenedTable<data::accounting::BKDETAIL> columns({.order = Usual("BD_SR"), .optional = true, .quiet = true});
  if (!opened(books, "the book designs", report) || !opened(columns, "the book columns", report)) return;
  add_default_books(*books, *columns, report);
}

}  // namespace

bool RUNCREATETAXTYPE(bool show, rt::Ref<gui::Window> owner) {
  if (!show) {
    inventory::create_all_standard_tax_types(std::move(owner));
    return true;
  }
  inventory::register_tax_set_classes();
  rt::Ref<inventory::CREATETAXTYPE> w = rt::make_ref<inventory::CREATETAXTYPE>();
  gui::Window::construct(*w, std::move(owner));
  w->set_shown(true);
  w->SHOW();
  return true;
}

bool CREATEVXDATA(bool show_message) {
  SeedReport report;
  update_series_location_into(report);
  create_categories_into(report);
  add_accounts(report);
  add_tax_types(report);
  update_voucher_types_into(report);
  add_books(report);
  add_format_names(report);
  add_purchase_types(report);
  create_quim_format_into(report);
  const bool ok = tell_problems(report);
  if (show_message && ok) util::info_box("Master Data Information", "Completed");
  return ok;
}

}  // namespace quim::maintenance::defaults
