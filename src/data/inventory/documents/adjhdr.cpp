#include "data/inventory/documents/adjhdr.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrecords.h"
#include "data/inventory/stock/stockrules.h"
#include "data/table_guards.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

namespace {

bool blank(DBFSERVER& s, const char* f) { return util::trim(txt(s, f)).empty(); }

}  // namespace

// ---- adjustment headers -------------------------------------------------------------------

const rt::ClassInfo& ADJHDR::klass() {
  static const rt::ClassInfo c = table_class<ADJHDR>("ADJHDR", PDBFSERVER::klass());
  return c;
}

Array ADJHDR::FIELDDESC() const {
  return Array{
      field_row("ADSR", make_ref<CHARACTER1>(), "Series"),
      field_row("ADSERIES", make_ref<CHARACTER1>(), "SSeries"),
      field_row("ADLOCCODE", make_ref<CHARACTER2>(), "Location"),
      field_row("ADSEQNO", make_ref<NUMERIC6>(), "Entry No."),
      field_row("ADDATE", make_ref<DATEFS>(), "Entry Date"),
      field_row("ADDOCNO", make_ref<CHARACTER10>(), "Document No."),
      field_row("ADDOCDATE", make_ref<DATEFS>(), "Document Date"),
      field_row("ADACCD", make_ref<CHARACTER7>(), "Party Name"),
      field_row("ADPURCHAC", make_ref<CHARACTER7>(), "Purchase A/c"),
      field_row("ADTAXAC", make_ref<CHARACTER7>(), "Tax A/c"),
      field_row("ADTAXAMT", make_ref<NUMERIC8_2>(), "Tax Amount"),
      field_row("ADNETAMT", make_ref<NUMERIC10_2>(), "Net Amount"),
  };
}

Array ADJHDR::INDEXLIST() const {
  return Array{
      Usual(Array{"ADJHDR.CDX", "",
                  Usual(Array{tag_row("Ad_no", "ADSR+ADSERIES+PADL(ADSEQNO,6,\"0\")"),
                              tag_row("AD_DT", "DTOS(ADDATE)+ADSR+ADSERIES+PADL(ADSEQNO,6,'0')")})})};
}

bool ADJHDR::POSTCHANGE(const Usual&, const Usual&) {
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Stock adjustments");
  desc::status("Updating Adjustment Please Wait... ");
  const std::string series = default_series();
  const std::string location = default_location();
  bool all = fill_rows(
      *this, "Filling the sub-series of the stock adjustments", [&] { return blank(*this, "ADSERIES"); },
      [&] { FIELDPUT(Usual("ADSERIES"), Usual(series)); });
  all &= fill_rows(
      *this, "Filling the location of the stock adjustments", [&] { return blank(*this, "ADLOCCODE"); },
      [&] { FIELDPUT(Usual("ADLOCCODE"), Usual(location)); });
  return all;
}

bool ADJHDR::has_party(std::string_view code) {
  if (!USED()) return false;
  const std::string wanted = desc::pad(util::rtrim(code), 7);
  KeepOrder keep(*this, true);
  QuietTable quiet(*this);
  SETORDER(Usual(0));
  for (GOTOP(); !EOF_(); SKIP())
    if (txt(*this, "ADACCD") == wanted) return true;
  return false;
}

// ---- short supplies -----------------------------------------------------------------------

const rt::ClassInfo& SHORTSTK::klass() {
  static const rt::ClassInfo c = table_class<SHORTSTK>("SHORTSTK");
  return c;
}

Array SHORTSTK::FIELDDESC() const {
  return Array{
      field_row("SSSR", make_ref<CHARACTER2>(), "Series"),
      field_row("SSINVNO", make_ref<NUMERIC6>(), "Invoice No."),
      field_row("SSDATE", make_ref<DATEFS>(), "Date"),
      field_row("SSPDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("SSCUCODE", make_ref<CHARACTER7>(), "Customer Code"),
      field_row("SSINVQTY", make_ref<NUMERIC6>(), "Invoice Quantity"),
      field_row("SSSTKQTY", make_ref<NUMERIC6>(), "Stock Quantity"),
      field_row("SSINVSR", make_ref<CHARACTER1>(), "sSeries"),
  };
}

Array SHORTSTK::INDEXLIST() const {
  return Array{
      Usual(Array{"SHORTSTK.CDX", "", Usual(Array{tag_row("SS_NO", "SSSR+SSINVSR+PADL(SSINVNO,6,'0')")})})};
}

bool SHORTSTK::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "SSINVSR")) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Short supplies");
  return fill_rows(
      *this, "Filling the invoice series of the short supplies",
      [&] { return number_of(FIELDGET(Usual("SSINVNO"))) != 0; },
      [&] { FIELDPUT(Usual("SSINVSR"), Usual(txt(*this, "SSSR").substr(0, 1))); });
}

// ---- salesperson bills --------------------------------------------------------------------

const rt::ClassInfo& SPOSDTL::klass() {
  static const rt::ClassInfo c = table_class<SPOSDTL>("SPOSDTL", PDBFSERVER::klass());
  return c;
}

Array SPOSDTL::FIELDDESC() const {
  return Array{
      field_row("SPNO", make_ref<NUMERIC6>(), "SpNo"),
      field_row("SPSPCODE", make_ref<CHARACTER5>(), "Sp Code"),
      field_row("SPSTOCKIST", make_ref<CHARACTER7>(), "Stockist"),
      field_row("SPSR", make_ref<CHARACTER1>(), "Sr"),
      field_row("SPINVNO", make_ref<NUMERIC6>(), "Invoice No"),
      field_row("SPDATE", make_ref<DATEFSYY>(), "Invocie Date"),
      field_row("SPNETAMT", make_ref<NUMERIC12_2>(), "Net Amount"),
      field_row("SPCASHAMT", make_ref<NUMERIC12_2>(), "Cash Amount"),
      field_row("SPOTHADJ", make_ref<NUMERIC10_2>(), "Other Adj"),
      field_row("SPCASHDT", make_ref<DATEFSYY>(), "Cash Date"),
      field_row("SPINVSR", make_ref<CHARACTER1>(), "Series"),
  };
}

Array SPOSDTL::INDEXLIST() const {
  return Array{
      Usual(Array{"SPOSDTL.CDX", "",
                  Usual(Array{tag_row("SPOS_NO", "SPNO"), tag_row("SPOS_DT", "DTOS(SPDATE)+Str(SPINVNO)"),
                              tag_row("SPOS_CD", "SPSPCODE+DTOS(SPDATE)")})})};
}

bool SPOSDTL::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "SPINVSR")) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Salesperson bills");
  const std::string series = default_series();
  return fill_rows(*this, "Filling the series of the salesperson bills", {},
                   [&] { FIELDPUT(Usual("SPINVSR"), Usual(series)); });
}

// ---- remark texts ---------------------------------------------------------------------------

const rt::ClassInfo& STPART::klass() {
  static const rt::ClassInfo c = table_class<STPART>("STPART", PDBFSERVER::klass());
  return c;
}

Array STPART::FIELDDESC() const {
  const std::string prompt = settings::has_sysconst() ? settings::sysconst().INVREMPROMPT : "Batch to Print";
  return Array{field_row("STPNAME", make_ref<STPARTFS>(), prompt.c_str())};
}

Array STPART::INDEXLIST() const {
  return Array{Usual(Array{"STPART.CDX", "", Usual(Array{tag_row("STP_NM", "STPNAME")})})};
}

// ---- goods in transit -----------------------------------------------------------------------

const rt::ClassInfo& TGOOD::klass() {
  static const rt::ClassInfo c = table_class<TGOOD>("TGOOD", PDBFSERVER::klass());
  return c;
}

Array TGOOD::FIELDDESC() const {
  return Array{
      field_row("GTDOCNO", make_ref<NUMERIC6>(), "Document No."),
      field_row("GTDATE", make_ref<DATEFS>(), "Date"),
      field_row("GTPDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("GTQTY", make_ref<NUMERIC7>(), "Quantity"),
  };
}

Array TGOOD::INDEXLIST() const {
  return Array{Usual(Array{"TGOOD.CDX", "", Usual(Array{plain_tag_row("Gt_pd", "GTPDCODE+DTOS(GTDATE)")})})};
}

}  // namespace quim::data::inventory
