#include "data/inventory/documents/orderforms.h"

#include <algorithm>
#include <vector>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/lookups.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/masters/product.h"
#include "data/table_guards.h"
#include "settings/constants.h"
#include "util/seqno.h"
#include "util/server_guards.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

namespace {

double num(DBFSERVER& s, const char* f) { return number_of(s.FIELDGET(Usual(f))); }
std::string txt(DBFSERVER& s, const char* f) { return text_of(s.FIELDGET(Usual(f))); }

std::string six(double n) {
  std::string t = std::to_string(static_cast<long long>(n));
  return t.size() < 6 ? std::string(6 - t.size(), '0') + t : t;
}

}  // namespace

// ---- order-form headers ---------------------------------------------------------------

const rt::ClassInfo& FRFMHDR::klass() {
  static const rt::ClassInfo c = table_class<FRFMHDR>("FRFMHDR", PDBFSERVER::klass());
  return c;
}

Array FRFMHDR::FIELDDESC() const {
  return Array{
      field_row("FHSR", make_ref<CHARACTER1>(), "Series"),
      field_row("FHSERIES", make_ref<CHARACTER1>(), "SSeries"),
      field_row("FHLOCCODE", make_ref<CHARACTER2>(), "Location"),
      field_row("FHDOCNAME", make_ref<CHARACTER40>(), "Document Name"),
      field_row("FHSEQNO", make_ref<NUMERIC6>(), "Entry No."),
      field_row("FHDATE", make_ref<DATEFS>(), "Entry Date"),
      field_row("FHREFNO", make_ref<CHARACTER10>(), "Ref.No."),
      field_row("FHREFDATE", make_ref<DATEFS>(), "Ref.Date"),
      field_row("FHSPCD", make_ref<CHARACTER7>(), "Stockist Code"),
      field_row("FHADDR1", make_ref<CHARACTER30>(), "Address 1"),
      field_row("FHADDR2", make_ref<CHARACTER30>(), "Address 2"),
      field_row("FHRTTYPE", make_ref<CHARACTER1>(), "Caculation On"),
      field_row("FHAL1TYPE", make_ref<CHARACTER1>(), "Add/Less Type 1"),
      field_row("FHAL1DESC", make_ref<CHARACTER30>(), "Description 1"),
      field_row("FHAL1AMT", make_ref<NUMERIC8_2>(), "Amount 1"),
      field_row("FHAL1RSPER", make_ref<CHARACTER1>(), "In Rs/Per 1"),
      field_row("FHAL2TYPE", make_ref<CHARACTER1>(), "Add/Less Type 2"),
      field_row("FHAL2DESC", make_ref<CHARACTER30>(), "Description 2"),
      field_row("FHAL2AMT", make_ref<NUMERIC8_2>(), "Amount 2"),
      field_row("FHAL2RSPER", make_ref<CHARACTER1>(), "In Rs/Per 2"),
      field_row("FHORDPER1", make_ref<NUMERIC6_2>(), "Order% 1"),
      field_row("FHORDPER2", make_ref<NUMERIC5_2>(), "Order% 2"),
      field_row("FHORDPER3", make_ref<NUMERIC5_2>(), "Order% 3"),
      field_row("FHCASELOT", make_ref<LOGICALFS>(), "Consider Case Lot"),
      field_row("FHURCODE", make_ref<CHARACTER5>(), "User CODE"),
      field_row("FHTIME", make_ref<CHARACTER5>(), "Time"),
      field_row("FHPRINTED", make_ref<LOGICALFS>(), "Printed"),
  };
}

Array FRFMHDR::INDEXLIST() const {
  return Array{Usual(Array{"FRFMHDR.CDX", "",
                           Usual(Array{tag_row("FH_NO", "FHSR+FHSERIES+PADL(FHSEQNO,6,\"0\")"),
                                       tag_row("FH_ST", "FHSPCD+FHSR+FHSERIES+PADL(FHSEQNO,6,\"0\")")})})};
}

bool FRFMHDR::POSTCHANGE(const Usual& old_structure, const Usual&) {
  const bool series = !has_old_field(old_structure, "FHSERIES");
  const bool location = !has_old_field(old_structure, "FHLOCCODE");
  if (!series && !location) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Order forms");
  bool all = true;
  if (series) {
    desc::status("Updating FRFMHDR Series Please Wait.....");
    const std::string v = default_series();
    all &= fill_rows(*this, "Filling the series of the order forms", {},
                     [&] { FIELDPUT(Usual("FHSERIES"), Usual(v)); });
  }
  if (location) {
    desc::status("Updating FRFMHDR Location Please Wait.....");
    const std::string v = default_location();
    all &= fill_rows(*this, "Filling the location of the order forms", {},
                     [&] { FIELDPUT(Usual("FHLOCCODE"), Usual(v)); });
  }
  return all;
}

// ---- order-form lines --------------------------------------------------------------------

const rt::ClassInfo& FRFMDTL::klass() {
  auto self = [](rt::Object& o) -> FRFMDTL& { return static_cast<FRFMDTL&>(o); };
  static const rt::ClassInfo c =
      table_class<FRFMDTL>("FRFMDTL", PDBFSERVER::klass())
          .access("FDAMOUNT", [self](rt::Object& o) { return Usual(self(o).FDAMOUNT()); })
          .access("FDBOXLOOSEQTY", [self](rt::Object& o) { return Usual(self(o).FDBOXLOOSEQTY()); })
          .access("FDBOXLOOSEFREEQTY", [self](rt::Object& o) { return Usual(self(o).FDBOXLOOSEFREEQTY()); })
          .access("FDBOXLOOSEDUEQTY", [self](rt::Object& o) { return Usual(self(o).FDBOXLOOSEDUEQTY()); })
          .access("FDBOXLOOSECANCLQTY", [self](rt::Object& o) { return Usual(self(o).FDBOXLOOSECANCLQTY()); })
          .access("FDBOXLOOSEFLAG", [self](rt::Object& o) { return Usual(self(o).FDBOXLOOSEFLAG()); });
  return c;
}

Array FRFMDTL::FIELDDESC() const {
  return Array{
      field_row("FDSR", make_ref<CHARACTER1>(), "Series"),
      field_row("FDSERIES", make_ref<CHARACTER1>(), "SSeries"),
      field_row("FDLOCCODE", make_ref<CHARACTER2>(), "Location"),
      field_row("FDSEQNO", make_ref<NUMERIC6>(), "Entry No."),
      field_row("FDPDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("FDQTY", make_ref<QTYWIDTHFS>(), "Quantity"),
      field_row("FDFREEQTY", make_ref<NUMERIC5>(), "Free Qty."),
      field_row("FDCASES", make_ref<NUMERIC5>(), "Cases"),
      field_row("FDQTY1", make_ref<QTYWIDTHFS>(), "Quantity 1"),
      field_row("FDQTY2", make_ref<QTYWIDTHFS>(), "Quantity 2"),
      field_row("FDQTY3", make_ref<QTYWIDTHFS>(), "Quantity 3"),
      field_row("FDSCHDT1", make_ref<DATEFS>(), "Date From"),
      field_row("FDSCHDT2", make_ref<DATEFS>(), "Date Upto"),
      field_row("FDRATE", make_ref<RATEFS>(), "Rate"),
      field_row("FDREMARK", make_ref<CHARACTER40>(), "Remarks"),
      field_row("FDDISC", make_ref<NUMERIC7_3>(), "Discount"),
      field_row("FDBOXSIZE", make_ref<BOXSIZEFS>(), "BoxSize"),
      field_row("FDISEQNO", make_ref<NUMERIC6>(), "Seq. No."),
      field_row("FDSPCD", make_ref<CHARACTER7>(), "Supplier Code"),
      field_row("FDDATE", make_ref<DATEFS>(), "Entry Date"),
      field_row("FDDUEQTY", make_ref<QTYWIDTHFS>(), "Due Qty."),
      field_row("FDCANCLQTY", make_ref<QTYWIDTHFS>(), "Cancel Qty."),
      field_row("FDTXSEQNO", make_ref<CHARACTER7>(), "Tax Code"),
      field_row("FDESR", make_ref<CHARACTER1>(), "Series"),
      field_row("FDESSR", make_ref<CHARACTER1>(), "Entry Series"),
      field_row("FDESEQNO", make_ref<NUMERIC6>(), "Entry No."),
      field_row("FDEISEQNO", make_ref<NUMERIC6>(), "Seq.No."),
  };
}

Array FRFMDTL::INDEXLIST() const {
  return Array{
      Usual(Array{"FRFMDTL.CDX", "",
                  Usual(Array{tag_row("FD_NO", "FDSR+FDSERIES+PADL(FDSEQNO,6,\"0\")+PadL(FDISEQNO,6,\"0\")"),
                              tag_row("FD_IN", "FDSR+FDSERIES+PadL(FDISEQNO,6,\"0\")"),
                              tag_row("FD_PD", "FDSR+FDSERIES+FDSPCD+FDPDCODE"),
                              tag_row("FD_ST", "FDSPCD+DTOS(FDDATE)")})})};
}

bool FRFMDTL::POSTCHANGE(const Usual& old_structure, const Usual&) {
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Order form lines");
  bool all = fill_rows(
      *this, "Copying the quantity of the order form lines",
      [&] { return num(*this, "FDQTY1") + num(*this, "FDQTY2") + num(*this, "FDQTY3") == 0; },
      [&] { FIELDPUT(Usual("FDQTY1"), FIELDGET(Usual("FDQTY"))); });
  if (!has_old_field(old_structure, "FDBOXSIZE"))
    all &= fill_rows(*this, "Filling the box size of the order form lines", {},
                     [&] { FIELDPUT(Usual("FDBOXSIZE"), Usual(1)); });
  if (!has_old_field(old_structure, "FDLOCCODE")) {
    const std::string v = default_location();
    all &= fill_rows(*this, "Filling the location of the order form lines", {},
                     [&] { FIELDPUT(Usual("FDLOCCODE"), Usual(v)); });
    desc::status("Updating FDDTL Location Please Wait.....");
  }
  if (!has_old_field(old_structure, "FDSERIES")) {
    desc::status("Updating FDDTL Series Please Wait.....");
    const std::string v = default_series();
    all &= fill_rows(*this, "Filling the series of the order form lines", {},
                     [&] { FIELDPUT(Usual("FDSERIES"), Usual(v)); });
  }
  if (has_old_field(old_structure, "FDSPCD")) return all;

  // The lines of each order form take its supplier and date and a number of
  // their own. FD_NO ends with that number, so the lines of a form are
  // gathered before any is written.
  rt::Ref<DBFSERVER> headers = open_beside(*this, "FRFMHDR");
  if (!headers) return all;
  util::CloseOnExit close(*headers);
  if (!has_tag(*headers, "FH_NO") || !headers->SETORDER(Usual("FH_NO"))) return all;
  headers->SEEK(Usual("O"), Usual(true));
  for (; !headers->EOF_() && txt(*headers, "FHSR") == "O"; headers->SKIP()) {
    const std::string series = txt(*headers, "FHSERIES");
    const double number = num(*headers, "FHSEQNO");
    const Usual supplier = headers->FIELDGET(Usual("FHSPCD"));
    const Usual date = headers->FIELDGET(Usual("FHDATE"));
    SETORDER(Usual("FD_NO"));
    std::vector<std::int64_t> lines;
    SEEK(Usual("O" + series + six(number)), Usual(true));
    for (; !EOF_() && txt(*this, "FDSR") == "O" && txt(*this, "FDSERIES") == series &&
           num(*this, "FDSEQNO") == number;
         SKIP())
      lines.push_back(RECNO());
    for (std::int64_t rec : lines) {
      const Usual next = util::GENSEQNO(*this, Usual("FDISEQNO"), Usual("FD_IN"));
      GOTO(rec);
      all &= write_row(
          *this,
          [&] {
            FIELDPUT(Usual("FDSPCD"), supplier);
            FIELDPUT(Usual("FDDATE"), date);
            FIELDPUT(Usual("FDISEQNO"), next);
          },
          "Giving the order form lines their supplier");
    }
  }
  return all;
}

std::string FRFMDTL::box_loose(const char* field) {
  return GETBOXLOOSEQTY(num(*this, field), std::max(num(*this, "FDBOXSIZE"), 1.0), 0, 13);
}

double FRFMDTL::FDAMOUNT() {
  return num(*this, "FDRATE") * num(*this, "FDQTY") / std::max(num(*this, "FDBOXSIZE"), 1.0);
}
std::string FRFMDTL::FDBOXLOOSEQTY() { return box_loose("FDQTY"); }
std::string FRFMDTL::FDBOXLOOSEFREEQTY() { return box_loose("FDFREEQTY"); }
std::string FRFMDTL::FDBOXLOOSEDUEQTY() { return box_loose("FDDUEQTY"); }
std::string FRFMDTL::FDBOXLOOSECANCLQTY() { return box_loose("FDCANCLQTY"); }
std::string FRFMDTL::FDBOXLOOSEFLAG() { return std::max(num(*this, "FDBOXSIZE"), 1.0) > 1 ? "*" : " "; }

// ---- the browsing classes ----------------------------------------------------------------

const rt::ClassInfo& ORDERFORMBROWSERDETAIL_FRFMHDR::klass() {
  auto self = [](rt::Object& o) -> ORDERFORMBROWSERDETAIL_FRFMHDR& {
    return static_cast<ORDERFORMBROWSERDETAIL_FRFMHDR&>(o);
  };
  static const rt::ClassInfo c =
      table_class<ORDERFORMBROWSERDETAIL_FRFMHDR>("ORDERFORMBROWSERDETAIL_FRFMHDR", FRFMHDR::klass())
          .ivar(
              "ACCOUNT", [self](rt::Object& o) { return self(o).ACCOUNT; },
              [self](rt::Object& o, const Usual& v) { self(o).ACCOUNT = v; })
          .ivar(
              "SUPTBL", [self](rt::Object& o) { return self(o).SUPTBL.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).SUPTBL.attach(v); })
          .access("FHSPNAME", [self](rt::Object& o) { return Usual(self(o).FHSPNAME()); });
  return c;
}

void ORDERFORMBROWSERDETAIL_FRFMHDR::PREINIT(const Usual& arg) {
  CDBFNAME = "FRFMHDR.DBF";
  FRFMHDR::PREINIT(arg);
}

std::string ORDERFORMBROWSERDETAIL_FRFMHDR::FHSPNAME() const {
  auto& me = const_cast<ORDERFORMBROWSERDETAIL_FRFMHDR&>(*this);
  return SUPTBL.seek_text(me.FIELDGET(Usual("FHSPCD")), "SUNAME", 40);
}

const rt::ClassInfo& ORDERFORMDETAIL_FRFMDTL::klass() {
  auto self = [](rt::Object& o) -> ORDERFORMDETAIL_FRFMDTL& {
    return static_cast<ORDERFORMDETAIL_FRFMDTL&>(o);
  };
  static const rt::ClassInfo c =
      table_class<ORDERFORMDETAIL_FRFMDTL>("ORDERFORMDETAIL_FRFMDTL", FRFMDTL::klass())
          .ivar(
              "PRODTBL", [self](rt::Object& o) { return self(o).PRODTBL.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).PRODTBL.attach(v); })
          .access("FDPDNAME", [self](rt::Object& o) { return Usual(self(o).FDPDNAME()); })
          .access("FDPDPACKING", [self](rt::Object& o) { return Usual(self(o).FDPDPACKING()); });
  return c;
}

void ORDERFORMDETAIL_FRFMDTL::PREINIT(const Usual& arg) {
  CDBFNAME = "FRFMDTL.DBF";
  FRFMDTL::PREINIT(arg);
}

std::string ORDERFORMDETAIL_FRFMDTL::FDPDNAME() const {
  DBFSERVER* p = PRODTBL.get();
  return p ? desc::pad(text_of(p->FIELDGET(Usual("PDNAME"))), 40) : std::string(40, ' ');
}

std::string ORDERFORMDETAIL_FRFMDTL::FDPDPACKING() {
  auto* p = dynamic_cast<PRODUCT*>(PRODTBL.get());
  if (!p) return std::string(10, ' ');
  std::string packing;
  return p->GETPACKSIZE(packing, 1, txt(*this, "FDPDCODE"));
}

// ---- customer orders ----------------------------------------------------------------------

const rt::ClassInfo& PORDER::klass() {
  auto self = [](rt::Object& o) -> PORDER& { return static_cast<PORDER&>(o); };
  static const rt::ClassInfo c =
      table_class<PORDER>("PORDER", PDBFSERVER::klass())
          .access("POORDBOXLOOSEQTY", [self](rt::Object& o) { return Usual(self(o).POORDBOXLOOSEQTY()); })
          .access("POCANCLBOXLOOSEQTY", [self](rt::Object& o) { return Usual(self(o).POCANCLBOXLOOSEQTY()); })
          .access("PODUEBOXLOOSEQTY", [self](rt::Object& o) { return Usual(self(o).PODUEBOXLOOSEQTY()); })
          .access("POORDDATE", [self](rt::Object& o) { return self(o).POORDDATE(); });
  return c;
}

Array PORDER::FIELDDESC() const {
  return Array{
      field_row("POSEQNO", make_ref<NUMERIC6>(), "Seq. No."),
      field_row("POORDNO", make_ref<CHARACTER10>(), "Order No."),
      field_row("POINVSR", make_ref<CHARACTER2>(), "InvoiceSr."),
      field_row("POINVNO", make_ref<NUMERIC6>(), "Invoice No."),
      field_row("PODATE", make_ref<DATEFS>(), "Date"),
      field_row("POCUCODE", make_ref<CHARACTER7>(), "Customer Code"),
      field_row("POPDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("POORDQTY", make_ref<NUMERIC7>(), "Order Qty."),
      field_row("PODUEQTY", make_ref<NUMERIC7>(), "Due Qty."),
      field_row("POCANCLQTY", make_ref<NUMERIC7>(), "Cancel Qty."),
      field_row("POBOXSIZE", make_ref<BOXSIZEFS>(), "Box Size"),
      field_row("POTKORDNO", make_ref<CHARACTER20>(), "Tarvik Order No."),
  };
}

Array PORDER::INDEXLIST() const {
  return Array{Usual(Array{"PORDER.CDX", "",
                           Usual(Array{tag_row("PO_IN", "POSEQNO"),
                                       tag_row("PO_CU", "POCUCODE+DTOS(PODATE)+PADL(POSEQNO,6,\"0\")")})})};
}

bool PORDER::POSTCHANGE(const Usual& old_structure, const Usual&) {
  const bool box = !has_old_field(old_structure, "POBOXSIZE");
  const bool series = !has_old_field(old_structure, "POINVSR");
  if (!box && !series) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Customer orders");
  bool all = true;
  if (box)
    all &= fill_rows(*this, "Filling the box size of the customer orders", {},
                     [&] { FIELDPUT(Usual("POBOXSIZE"), Usual(1)); });
  if (series)
    all &= fill_rows(
        *this, "Filling the invoice series of the customer orders",
        [&] { return num(*this, "POINVNO") != 0; }, [&] { FIELDPUT(Usual("POINVSR"), Usual("SS")); });
  return all;
}

std::string PORDER::POORDBOXLOOSEQTY() {
  return GETBOXLOOSEQTY(num(*this, "POORDQTY"), num(*this, "POBOXSIZE"), 0, 13);
}
std::string PORDER::POCANCLBOXLOOSEQTY() {
  return GETBOXLOOSEQTY(num(*this, "POCANCLQTY"), num(*this, "POBOXSIZE"), 0, 13);
}
std::string PORDER::PODUEBOXLOOSEQTY() {
  return GETBOXLOOSEQTY(num(*this, "PODUEQTY"), num(*this, "POBOXSIZE"), 0, 13);
}

Usual PORDER::POORDDATE() {
  const double invoice = num(*this, "POINVNO");
  if (invoice == 0) return FIELDGET(Usual("PODATE"));
  const long width = settings::has_sysconst() ? settings::sysconst().CMNOWIDTH : 6;
  std::string digits = std::to_string(static_cast<long long>(invoice));
  if (static_cast<long>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return Usual("INV" + txt(*this, "POINVSR") + digits);
}

}  // namespace quim::data::inventory
