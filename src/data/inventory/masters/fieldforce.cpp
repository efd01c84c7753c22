#include "data/inventory/masters/fieldforce.h"

#include "data/fieldspecs.h"
#include "data/inventory/masters/itemrates.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using namespace desc;

const rt::ClassInfo& SPMAS::klass() {
  static const rt::ClassInfo c = table_class<SPMAS>("SPMAS");
  return c;
}
Array SPMAS::FIELDDESC() const {
  return Array{field_row<CHARACTER5>("SPCODE", "Code"),
               field_row<CHARACTER30>("SPNAME", "Name"),
               field_row<CHARACTER7>("SPACISNO", "Posting A/c"),
               field_row<CHARACTER30>("SPADDRESS1", "Address1"),
               field_row<CHARACTER30>("SPADDRESS2", "Address2"),
               field_row<CHARACTER30>("SPADDRESS3", "Address3"),
               field_row<NUMERIC3>("SPCREDITDY", "Credit Days"),
               field_row<NUMERIC9_2>("SPCRLIMIT", "Credit Limit"),
               field_row<CHARACTER1>("SPCOMBASIS", "Commission Basis"),
               field_row<CHARACTER1>("SPDTBASIS", "Date Basis"),
               field_row<CHARACTER1>("SPVALBASIS", "Value Basis"),
               field_row<NUMERIC3>("SPDAYS1", "Days 1"),
               field_row<NUMERIC5_2>("SPCOMRT1", "Commission Rate 1"),
               field_row<NUMERIC3>("SPDAYS2", "Days 2"),
               field_row<NUMERIC5_2>("SPCOMRT2", "Commission Rate 2"),
               field_row<NUMERIC3>("SPDAYS3", "Days 3"),
               field_row<NUMERIC5_2>("SPCOMRT3", "Commission Rate 3"),
               field_row<NUMERIC3>("SPDAYS4", "Days 4"),
               field_row<NUMERIC5_2>("SPCOMRT4", "Commission Rate 4"),
               field_row<NUMERIC5_2>("SPCOMRTN", "Commission on Sales Rtn."),
               field_row<NUMERIC3>("SPCRLOCKDY", "Over Due Days"),
               field_row<CHARACTER100>("SPEMAIL", "Email"),
               field_row<CHARACTER50>("SPMOBILE", "Mobile")};
}
Array SPMAS::INDEXLIST() const { return index_file("SPMAS.CDX", {tag_row("Sp_cd", "SPCODE")}); }

const rt::ClassInfo& HLSPMAS::klass() {
  static const rt::ClassInfo c = table_class<HLSPMAS>("HLSPMAS");
  return c;
}
Array HLSPMAS::FIELDDESC() const {
  return Array{field_row<CHARACTER5>("HLSPCODE", "Code"),    field_row<CHARACTER30>("HLSPNAME", "Name"),
               field_row<DATEFS>("HLDATE", "Date"),          field_row<NUMERIC4>("HLCLMADE", "Client Made"),
               field_row<NUMERIC4>("HLCLPROD", "Product Sold"), field_row<NUMERIC6>("HLLINESD", "Lines Sold"),
               field_row<CHARACTER15>("HLBEAT", "Beat Name"), field_row<NUMERIC10>("HLSVALUE", "Sale Value")};
}
Array HLSPMAS::INDEXLIST() const { return index_file("HLSPMAS.CDX", {tag_row("HLSp_cd", "HLSPCODE")}); }

const rt::ClassInfo& MSR::klass() {
  static const rt::ClassInfo c = table_class<MSR>("MSR", PDBFSERVER::klass());
  return c;
}
Array MSR::FIELDDESC() const {
  return Array{field_row<CHARACTER5>("MRCODE", "Code"),           field_row<CHARACTER30>("MRNAME", "Name"),
               field_row<CHARACTER10>("MRPRNCODE", "Code To Print"), field_row<CHARACTER30>("MRHEADQTR", "HeadQuarter"),
               field_row<CHARACTER5>("MRDM", "D.M."),             field_row<CHARACTER5>("MRMGCODE", "Master Group"),
               field_row<CHARACTER30>("MRADDRESS1", "Address 1"),  field_row<CHARACTER30>("MRADDRESS2", "Address 2"),
               field_row<CHARACTER30>("MRADDRESS3", "Address 3"),  field_row<CHARACTER15>("MRSTATION", "Station"),
               field_row<CHARACTER7>("MRPINCODE", "PIN Code"),     field_row<CHARACTER20>("MRPHONE1", "Phone 1"),
               field_row<CHARACTER20>("MRPHONE2", "Phone 2"),      field_row<CHARACTER100>("MREMAIL", "Email"),
               field_row<CHARACTER50>("MRMOBILE", "Mobile"),       field_row<CHARACTER255>("MRGPCODE", "Group Code")};
}
Array MSR::INDEXLIST() const {
  return index_file(
      "MSR.CDX", {tag_row("MR_CD", "MRCODE"), tag_row("MR_NM", "UPPER(MRNAME)"), tag_row("MR_DM", "MRDM")});
}

const rt::ClassInfo& DM::klass() {
  static const rt::ClassInfo c = table_class<DM>("DM", PDBFSERVER::klass());
  return c;
}
Array DM::FIELDDESC() const {
  return Array{field_row<CHARACTER5>("DMCODE", "Code"),          field_row<CHARACTER30>("DMNAME", "Name"),
               field_row<CHARACTER30>("DMRM", "Regional Manager"), field_row<CHARACTER20>("DMDIVISION", "Division"),
               field_row<CHARACTER8>("DMDIVCODE", "Div. Code"),   field_row<CHARACTER20>("DMREGION", "Region"),
               field_row<CHARACTER30>("DMSM", "Zonal Manager"),    field_row<CHARACTER100>("DMEMAIL", "Email"),
               field_row<CHARACTER50>("DMMOBILE", "Mobile")};
}
Array DM::INDEXLIST() const {
  return index_file("DM.CDX", {tag_row("Dm_cd", "DMCODE"), tag_row("Dm_nm", "UPPER(DMNAME)")});
}

const rt::ClassInfo& MS::klass() {
  static const rt::ClassInfo c =
      table_class<MS>("MS", PDBFSERVER::klass())
          .access("MSCUNAME", [](rt::Object& o) { return Usual(static_cast<MS&>(o).MSCUNAME()); })
          .access("MSMRNAME", [](rt::Object& o) { return Usual(static_cast<MS&>(o).MSMRNAME()); })
          .ivar(
              "CUSTTBL", [](rt::Object& o) { return Usual(rt::Ref<rt::Object>(static_cast<MS&>(o).CUSTTBL)); },
              [](rt::Object& o, const Usual& v) { static_cast<MS&>(o).CUSTTBL = server_of(v); })
          .ivar(
              "MSRTBL", [](rt::Object& o) { return Usual(rt::Ref<rt::Object>(static_cast<MS&>(o).MSRTBL)); },
              [](rt::Object& o, const Usual& v) { static_cast<MS&>(o).MSRTBL = server_of(v); });
  return c;
}
Array MS::FIELDDESC() const {
  return Array{field_row<CHARACTER7>("MSCUCODE", "Customer"), field_row<CHARACTER5>("MSMRCODE", "MSR"),
               field_row<NUMERIC6_2>("MSRATIO", "Percentage"), field_row<CHARACTER15>("MSSTCODE", "Station"),
               field_row<CHARACTER5>("MSMGCODE", "Master Group")};
}
Array MS::INDEXLIST() const {
  return index_file("MS.CDX", {tag_row("MS_CU", "MSCUCODE"), tag_row("MS_MR", "MSMRCODE"),
                               tag_row("MSMRCU", "MSMRCODE+MSCUCODE"), tag_row("MSCUMG", "MSCUCODE+MSMGCODE"),
                               tag_row("MSSTMG", "MSSTCODE+MSMGCODE")});
}
std::string MS::MSCUNAME() { return name_by_code(CUSTTBL, FIELDGET(Usual("MSCUCODE")), "CUNAME"); }
std::string MS::MSMRNAME() { return name_by_code(MSRTBL, FIELDGET(Usual("MSMRCODE")), "MRNAME"); }

const rt::ClassInfo& MP::klass() {
  static const rt::ClassInfo c = table_class<MP>("MP", PDBFSERVER::klass());
  return c;
}
Array MP::FIELDDESC() const {
  return Array{field_row<CHARACTER12>("MPPDCODE", "Product Code"), field_row<CHARACTER5>("MPMRCODE", "M.S.R."),
               field_row<DATEFS>("MPMONTH", "Month"),             field_row<NUMERIC7>("MPMTARGET", "Target"),
               field_row<NUMERIC7>("MPATARGET", "Annual Target"),  field_row<NUMERIC7>("MPPRGSALE", "Actual Sale")};
}
Array MP::INDEXLIST() const {
  return index_file("MP.CDX",
                    {tag_row("Mp_pd", "MPMRCODE+MPPdCODE+PADL(MONTH(MpMONTH),2,\"0\")"), tag_row("Mp_mr", "MPMRCODE")});
}

}  // namespace quim::data::inventory
