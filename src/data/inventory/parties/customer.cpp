#include "data/inventory/parties/customer.h"

#include <cmath>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/table_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

namespace {

const PartyImportFields kImport = {"CUCODE",     "CUSCISNO",  "CUNAME",    "CUPNAME",   "CUADDRESS1",
                                   "CUADDRESS2", "CUADDRESS3", "CUPERSON", "CUSTATION", "CUPINCODE",
                                   "CUPHONE",    "CURESPHONE", "CUFAX"};

}  // namespace

CUSTOMER::CUSTOMER()
    : OSTATION([this]() -> rt::Ref<DBFSERVER> {
        rt::Ref<DBFSERVER> s = desc::open_by_file(DBFPATH(), "STATION", false, true);
        if (s && !(has_tag(*s, "Sn_nm") && s->SETORDER(Usual("Sn_nm")))) {
          log_line("The station table beside " + full_name() + " has no order Sn_nm");
          s->CLOSE();
          return {};
        }
        return s;
      }) {}

const rt::ClassInfo& CUSTOMER::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CUSTOMER& { return static_cast<CUSTOMER&>(o); };
  static const rt::ClassInfo c =
      table_class<CUSTOMER>("CUSTOMER")
          .ivar(
              "OSTATION", [self](rt::Object& o) { return self(o).OSTATION.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).OSTATION.attach(v); })
          .access("RATEHIKE", [self](rt::Object& o) { return Usual(self(o).RATEHIKE()); })
          .access("CUSTDCODE", [self](rt::Object& o) { return Usual(self(o).CUSTDCODE()); })
          .method("PAIMPORT", [self](rt::Object& o, Args) { return Usual(rt::Ref<rt::Object>(self(o).PAIMPORT())); })
          .method("CLOSE", [self](rt::Object& o, Args) { return Usual(self(o).CLOSE()); });
  return c;
}

Array CUSTOMER::FIELDDESC() const {
  return Array{
      field_row("CUCODE", make_ref<CHARACTER7>(), "Code"),
      field_row("CUNAME", make_ref<CHARACTER40>(), "Name"),
      field_row("CUADDRESS1", make_ref<CHARACTER30>(), "Address1"),
      field_row("CUADDRESS2", make_ref<CHARACTER30>(), "Address2"),
      field_row("CUADDRESS3", make_ref<CHARACTER30>(), "Address3"),
      field_row("CUPERSON", make_ref<CHARACTER30>(), "Contact Person"),
      field_row("CUSTATION", make_ref<CHARACTER15>(), "Station"),
      field_row("CUPINCODE", make_ref<CHARACTER7>(), "Pin Code"),
      field_row("CUPHONE", make_ref<CHARACTER20>(), "Phone No."),
      field_row("CUSRT", make_ref<CHARACTER1>(), "Billing Rate"),
      field_row("CUDLNO", make_ref<CHARACTER30>(), "Drug License No."),
      field_row("CUDLNO1", make_ref<CHARACTER30>(), "Drug License No."),
      field_row("CURESPHONE", make_ref<CHARACTER20>(), "Resid. Phone No."),
      field_row("CUFAX", make_ref<CHARACTER20>(), "Fax No."),
      field_row("CUSTATUS", make_ref<CHARACTER1>(), "Status"),
      field_row("CUCREDITDY", make_ref<NUMERIC3>(), "Credit Days"),
      field_row("CUCRDISC", make_ref<LOGICALFS>(), "Cash Disc. on Cr.Sales"),
      field_row("CUSCISNO", make_ref<NUMERIC3>(), "A/c Group"),
      field_row("CUSPCODE", make_ref<CHARACTER5>(), "Delivery Boy"),
      field_row("CULOCALITY", make_ref<CHARACTER20>(), "Locality"),
      field_row("CUSTNO", make_ref<CHARACTER25>(), "S.T.No."),
      field_row("CUSTDT", make_ref<DATEFS>(), "S.T.Date"),
      field_row("CUCSTNO", make_ref<CHARACTER25>(), "C.S.T. No."),
      field_row("CUBANK", make_ref<CHARACTER30>(), "Bank Name"),
      field_row("CUBADDRESS", make_ref<CHARACTER30>(), "Bank Address"),
      field_row("CUTRANS", make_ref<CHARACTER30>(), "Transport"),
      field_row("CUCRLIMIT", make_ref<NUMERIC12_2>(), "Credit Limit"),
      field_row("CUPNAME", make_ref<CHARACTER40>(), "Name To Print"),
      field_row("CUCRLOCKDY", make_ref<NUMERIC3>(), "Credit Days For Locking"),
      field_row("CURATEHIKE", make_ref<NUMERIC5_2>(), "Rate Hike%"),
      field_row("CUPCODE", make_ref<CHARACTER40>(), "Principle Series"),
      field_row("CUACISNO", make_ref<CHARACTER7>(), "Posting A/c"),
      field_row("CUMOBILE", make_ref<CHARACTER50>(), "Mobile No."),
      field_row("CUDLVALDT", make_ref<DATEFS>(), "DL Date"),
      field_row("CUEMAIL", make_ref<CHARACTER100>(), "Email"),
      field_row("PAGERNO", make_ref<CHARACTER20>(), "Pager No."),
      field_row("RNDOFF", make_ref<LOGICALFS>(), "Round off"),
      field_row("CUDAY", make_ref<NUMERIC1>(), "Week Day"),
      field_row("ECUST", make_ref<CHARACTER20>(), "E-Customer"),
      field_row("CUFOODLIC", make_ref<CHARACTER30>(), "Food License No."),
      field_row("CUCATEGORY", make_ref<CHARACTER1>(), "Category"),
      field_row("CUDCID", make_ref<NUMERIC6>(), "Tarvik DCID"),
  };
}

Array CUSTOMER::INDEXLIST() const {
  return Array{Usual(Array{"CUSTOMER.CDX", "",
                           Usual(Array{tag_row("CU_CD", "CUCODE"), tag_row("CU_NM", "UPPER(CUNAME)"),
                                       tag_row("CU_DL", "UPPER(CUDLNO)"), tag_row("CU_AC", "CUACISNO"),
                                       tag_row("CU_EM", "ECUST")})})};
}

bool CUSTOMER::CLOSE() {
  OSTATION.close();
  return DBFSERVER::CLOSE();
}

rt::Ref<PAIMPORT> CUSTOMER::PAIMPORT() { return party_import(*this, kImport); }

std::optional<std::string> CUSTOMER::status_warning(const Usual& status) {
  const std::string s = status.is_string() ? status.str() : text_of(FIELDGET(Usual("CUSTATUS")));
  if (util::rtrim(s) == "D") return std::string("Customer is Discontinued, Check for Billing");
  return std::nullopt;
}

double CUSTOMER::RATEHIKE() {
  const double hike = number_of(FIELDGET(Usual("CURATEHIKE")));
  return hike == 0 ? 1.0 : (100 + hike) / 100;
}

std::string CUSTOMER::CUSTDCODE() {
  DBFSERVER* stations = OSTATION.get();
  if (!stations) return {};
  stations->SEEK(Usual(rt::upper_ascii(text_of(FIELDGET(Usual("CUSTATION"))))));
  return text_of(stations->FIELDGET(Usual("SNSTDCODE")));
}

bool CUSTOMER::POSTCHANGE(const Usual& old_structure, const Usual&) {
  const bool fill_account = !has_old_field(old_structure, "CUACISNO");
  const bool fill_category = !has_old_field(old_structure, "CUCATEGORY");
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Customers: " + full_name() + " could not be had exclusively; print names and accounts are not filled");
    return false;
  }
  SETORDER(Usual(0));
  bool all = true;
  for (GOTOP(); !EOF_(); SKIP()) {
    const bool name = util::trim(text_of(FIELDGET(Usual("CUPNAME")))).empty();
    const bool account = fill_account && util::trim(text_of(FIELDGET(Usual("CUACISNO")))).empty();
    if (!name && !account && !fill_category) continue;
    all &= write_row(
        *this,
        [&] {
          if (name) FIELDPUT(Usual("CUPNAME"), FIELDGET(Usual("CUNAME")));
          if (account) FIELDPUT(Usual("CUACISNO"), FIELDGET(Usual("CUCODE")));
          if (fill_category) FIELDPUT(Usual("CUCATEGORY"), Usual("C"));
        },
        "Filling the print names, accounts and categories of the customers");
  }
  return all;
}

}  // namespace quim::data::inventory
