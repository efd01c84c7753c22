#include "data/inventory/parties/supplier.h"

#include <optional>
#include <set>
#include <vector>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/lookups.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/table_guards.h"
#include "settings/constants.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

namespace {

const PartyImportFields kImport = {"SUCODE",     "SUSCISNO",   "SUPNAME",  "SUPPNAME",  "SUADDRESS1",
                                   "SUADDRESS2", "SUADDRESS3", "SUPERSON", "SUSTATION", "SUPINCODE",
                                   "SUPHONE",    "SURESPHONE", "SUFAX"};

// Supplier fields and the account fields they are copied from.
const std::pair<const char*, const char*> kFromAccount[] = {
    {"SUCODE", "ACISNO"},     {"SUNAME", "ACNAME"},       {"SUSTATION", "ACSTATION"}, {"SUSCISNO", "ACSCISNO"},
    {"SUCREDITDY", "ACCREDITDY"}, {"SUPNAME", "ACPNAME"}, {"SUACISNO", "ACISNO"}};
const std::pair<const char*, const char*> kFromAddress[] = {
    {"SUADDRESS1", "ACADDRESS1"}, {"SUADDRESS2", "ACADDRESS2"}, {"SUADDRESS3", "ACADDRESS3"},
    {"SUPERSON", "ACPERSON"},     {"SUPINCODE", "ACPINCODE"},   {"SUPHONE", "ACPHONE1"},
    {"SURESPHONE", "ACPHONE2"},   {"SUFAX", "ACFAX"},           {"SULOCALITY", "ACLOCNAME"},
    {"SUSTNO", "ACTIN"},          {"SUSTDT", "ACTINDT"}};

// The purchase documents that name suppliers, per principal.
struct Documents {
  const char* table;
  const char* order;
  const char* code_field;
};
const Documents kDocuments[] = {{"PIHDR", "PI_NO", "PISPCD"}, {"TIHDR", "TI_NO", "PISPCD"}, {"CHLNHDR", "LH_NO", "LHSPCD"}};

// A supplier code as the SU_CD key holds it.
std::string code_key(const Usual& code) { return desc::pad(util::rtrim(text_of(code)), 7); }

// Another table of the company folder in one of its orders; null (nothing
// created) when the file is missing, cannot be opened or lacks the order.
rt::Ref<DBFSERVER> open_in_order(const DBFSERVER& owner, const std::string& name, const char* order) {
  rt::Ref<DBFSERVER> s = desc::open_by_file(owner.DBFPATH(), name, false, true);
  if (!s) return {};
  if (has_tag(*s, order) && s->SETORDER(Usual(order))) return s;
  log_line(s->full_name() + " has no order " + order + "; the suppliers are not taken from it");
  s->CLOSE();
  return {};
}

}  // namespace

const rt::ClassInfo& SUPPLIER::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> SUPPLIER& { return static_cast<SUPPLIER&>(o); };
  auto server = [](const Usual& v) { return desc::server_of(v); };
  static const rt::ClassInfo c =
      table_class<SUPPLIER>("SUPPLIER")
          .method("PAIMPORT", [self](rt::Object& o, Args) { return Usual(rt::Ref<rt::Object>(self(o).PAIMPORT())); })
          .method("APPENDFROMPURCHASE",
                  [self, server](rt::Object& o, Args a) {
                    auto headers = server(rt::arg(a, 0));
                    auto accounts = server(rt::arg(a, 2));
                    auto addresses = server(rt::arg(a, 3));
                    const Usual field = rt::arg(a, 1);
                    const std::string name = field.is_symbol() ? field.as_symbol().name() : text_of(field);
                    if (!headers || !accounts) return Usual(true);
                    return Usual(self(o).APPENDFROMPURCHASE(*headers, name, *accounts, addresses.get()));
                  })
          .method("UPDATEFROMAC", [self, server](rt::Object& o, Args a) {
            auto accounts = server(rt::arg(a, 0));
            auto addresses = server(rt::arg(a, 1));
            if (!accounts) return Usual(false);
            return Usual(self(o).UPDATEFROMAC(*accounts, addresses.get()));
          });
  return c;
}

Array SUPPLIER::FIELDDESC() const {
  return Array{
      field_row("SUCODE", make_ref<CHARACTER7>(), "Code"),
      field_row("SUNAME", make_ref<CHARACTER40>(), "Name"),
      field_row("SUADDRESS1", make_ref<CHARACTER30>(), "Address1"),
      field_row("SUADDRESS2", make_ref<CHARACTER30>(), "Address2"),
      field_row("SUADDRESS3", make_ref<CHARACTER30>(), "Address3"),
      field_row("SUPERSON", make_ref<CHARACTER30>(), "Contact Person"),
      field_row("SUSTATION", make_ref<CHARACTER15>(), "Station"),
      field_row("SUPINCODE", make_ref<CHARACTER7>(), "Pin Code"),
      field_row("SUPHONE", make_ref<CHARACTER20>(), "Phone No."),
      field_row("SUDLNO", make_ref<CHARACTER30>(), "Drug License No."),
      field_row("SUDLNO1", make_ref<CHARACTER30>(), "Drug License No."),
      field_row("SURESPHONE", make_ref<CHARACTER20>(), "Resid. Phone No."),
      field_row("SUFAX", make_ref<CHARACTER20>(), "Fax No."),
      field_row("SUSTATUS", make_ref<CHARACTER1>(), "Status"),
      field_row("SUCREDITDY", make_ref<NUMERIC3>(), "Credit Days"),
      field_row("SUSCISNO", make_ref<NUMERIC3>(), "A/c Group"),
      field_row("SUSPCODE", make_ref<CHARACTER5>(), "Delivery Boy"),
      field_row("SULOCALITY", make_ref<CHARACTER20>(), "Locality"),
      field_row("SUSTNO", make_ref<CHARACTER25>(), "S.T.No."),
      field_row("SUSTDT", make_ref<DATEFS>(), "S.T.Date"),
      field_row("SUCSTNO", make_ref<CHARACTER25>(), "C.S.T. No."),
      field_row("SUPPNAME", make_ref<CHARACTER40>(), "Name To Print"),
      field_row("SUPMNAME", make_ref<CHARACTER10>(), "Purchase Method"),
      field_row("SUACISNO", make_ref<CHARACTER7>(), "Posting A/c"),
      field_row("SUMOBILE", make_ref<CHARACTER50>(), "Mobile No."),
      field_row("SUEMAIL", make_ref<CHARACTER100>(), "Email"),
      field_row("PAGERNO", make_ref<CHARACTER20>(), "Pager No."),
      field_row("RNDOFF", make_ref<LOGICALFS>(), "Round off"),
      field_row("SUPDAY", make_ref<NUMERIC1>(), "Week Day"),
      field_row("ESUP", make_ref<CHARACTER20>(), "E-SUPPLIER"),
      field_row("SUPNAME", make_ref<CHARACTER40>(), "PrintName"),
      field_row("SUACNO", make_ref<CHARACTER20>(), "Accuont No"),
      field_row("SUBANK", make_ref<CHARACTER30>(), "Bank Name"),
      field_row("SUTRANS", make_ref<CHARACTER30>(), "Transport"),
      field_row("SUFOODLIC", make_ref<CHARACTER30>(), "Food License No."),
  };
}

Array SUPPLIER::INDEXLIST() const {
  return Array{Usual(Array{"SUPPLIER.CDX", "",
                           Usual(Array{tag_row("SU_CD", "SUCODE"), tag_row("SU_NM", "UPPER(SUNAME)"),
                                       tag_row("SU_DL", "UPPER(SUDLNO)"), tag_row("SU_AC", "SUACISNO"),
                                       tag_row("SU_EM", "ESUP")})})};
}

rt::Ref<inventory::PAIMPORT> SUPPLIER::PAIMPORT() { return party_import(*this, kImport); }

std::optional<std::string> SUPPLIER::status_warning(const Usual& status) {
  const std::string s = status.is_string() ? status.str() : text_of(FIELDGET(Usual("SUSTATUS")));
  if (util::rtrim(s) == "D") return std::string("Supplier is Discontinued");
  return std::nullopt;
}

bool SUPPLIER::POSTCHANGE(const Usual&, const Usual&) {
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Suppliers: " + full_name() + " could not be had exclusively; the print names are not filled");
    return false;
  }
  SETORDER(Usual(0));
  bool all = true;
  for (GOTOP(); !EOF_(); SKIP()) {
    const bool to_print = util::trim(text_of(FIELDGET(Usual("SUPPNAME")))).empty();
    const bool print = util::trim(text_of(FIELDGET(Usual("SUPNAME")))).empty();
    if (!to_print && !print) continue;
    all &= write_row(
        *this,
        [&] {
          if (to_print) FIELDPUT(Usual("SUPPNAME"), FIELDGET(Usual("SUNAME")));
          if (print) FIELDPUT(Usual("SUPNAME"), FIELDGET(Usual("SUPPNAME")));
        },
        "Filling the print names of the suppliers");
  }
  return all;
}

bool SUPPLIER::UPDATEFROMAC(DBFSERVER& accounts, DBFSERVER* addresses) {
  if (!APPEND()) {
    log_line("Suppliers: no row could be added to " + full_name() + " for account " +
             util::rtrim(text_of(accounts.FIELDGET(Usual("ACISNO")))));
    return false;
  }
  auto copy = [this](DBFSERVER& from, const char* mine, const char* theirs) {
    if (from.FIELDPOS(Usual(theirs)) > 0) FIELDPUT(Usual(mine), from.FIELDGET(Usual(theirs)));
  };
  for (const auto& [mine, theirs] : kFromAccount) copy(accounts, mine, theirs);
  if (addresses && addresses->USED() && !addresses->EOF_())
    for (const auto& [mine, theirs] : kFromAddress) copy(*addresses, mine, theirs);
  if (COMMITANDUNLOCK()) return true;
  log_line("Suppliers: the row for account " + util::rtrim(text_of(accounts.FIELDGET(Usual("ACISNO")))) + " of " +
           full_name() + " was not written");
  return false;
}

bool SUPPLIER::APPENDFROMPURCHASE(DBFSERVER& headers, std::string_view code_field, DBFSERVER& accounts,
                                  DBFSERVER* addresses) {
  if (headers.FIELDPOS(Usual(std::string(code_field))) == 0) return true;
  bool all = true;
  for (headers.GOTOP(); !headers.EOF_(); headers.SKIP()) {
    const Usual code = headers.FIELDGET(Usual(std::string(code_field)));
    if (util::trim(text_of(code)).empty()) continue;
    if (!accounts.SEEK(Usual(code_key(code)))) continue;  // a code without an account adds nothing
    if (SEEK(Usual(code_key(code)))) continue;
    if (addresses) addresses->SEEK(accounts.FIELDGET(Usual("ACISNO")));
    all &= UPDATEFROMAC(accounts, addresses);
  }
  return all;
}

bool SUPPLIER::POSTCHANGENEWDBF(const Usual& progress) {
  HeldAlone held(*this, UDBFSHARED, Usual("SU_CD"));
  if (!held.ok()) {
    log_line("Suppliers: " + full_name() + " could not be had exclusively; it is not filled from the accounts");
    return false;
  }
  SETORDER(Usual("SU_CD"));
  rt::Ref<DBFSERVER> accounts = open_in_order(*this, "ACCOUNT", "AC_SR");
  if (!accounts) return DBFSERVER::POSTCHANGENEWDBF(progress);  // no accounts: no supplier can be made
  util::CloseOnExit close_accounts(*accounts);
  rt::Ref<DBFSERVER> addresses = open_in_order(*this, "ACADDRES", "ACADD_SR");
  std::optional<util::CloseOnExit> close_addresses;
  if (addresses) close_addresses.emplace(*addresses);
  bool all = true;

  // The supplier group and the groups directly under it.
  const long group = settings::has_sysconst() ? settings::sysconst().SUPSCISNO : 0;
  if (group < 0 || group > 999) {
    log_line("Suppliers: the supplier group " + std::to_string(group) +
             " is not an account group number; no accounts are taken");
  } else if (group != 0) {
    std::set<long> groups;
    if (rt::Ref<DBFSERVER> schedules = desc::open_by_file(DBFPATH(), "SCHEDULE", false, true)) {
      util::CloseOnExit close(*schedules);
      schedules->SETORDER(Usual(0));
      for (schedules->GOTOP(); !schedules->EOF_(); schedules->SKIP()) {
        const long no = static_cast<long>(number_of(schedules->FIELDGET(Usual("SCISNO"))));
        if (no == group || static_cast<long>(number_of(schedules->FIELDGET(Usual("SCMISNO")))) == group)
          groups.insert(no);
      }
    }
    for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP()) {
      if (!groups.count(static_cast<long>(number_of(accounts->FIELDGET(Usual("ACSCISNO")))))) continue;
      const Usual code = accounts->FIELDGET(Usual("ACISNO"));
      if (addresses) addresses->SEEK(code);
      if (SEEK(Usual(code_key(code)))) continue;
      all &= UPDATEFROMAC(*accounts, addresses.get());
    }
  }

  // The suppliers named by each principal's purchase documents.
  std::vector<std::string> principals;
  if (settings::has_sysconst() && settings::sysconst().MULTIPCOMP) {
    if (rt::Ref<DBFSERVER> pc = open_in_order(*this, "PCOMPANY", "PC_NM")) {
      util::CloseOnExit close(*pc);
      for (pc->GOTOP(); !pc->EOF_(); pc->SKIP()) principals.push_back(util::trim(text_of(pc->FIELDGET(Usual("PCCODE")))));
    }
  } else {
    principals.emplace_back();
  }
  for (const std::string& code : principals) {
    DBFSERVER naming;  // the framework's rule for a principal's file-name prefix
    naming.PCOMP(Usual(code));
    for (const Documents& d : kDocuments) {
      rt::Ref<DBFSERVER> headers = open_in_order(*this, naming.prefixed(d.table), d.order);
      if (!headers) continue;  // a principal without such documents
      util::CloseOnExit close(*headers);
      all &= APPENDFROMPURCHASE(*headers, d.code_field, *accounts, addresses.get());
    }
  }
  return DBFSERVER::POSTCHANGENEWDBF(progress) && all;
}

}  // namespace quim::data::inventory
