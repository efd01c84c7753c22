#include "data/inventory/fieldforce.h"

#include "data/fieldspecs.h"
#include "data/inventory/itemrates.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using namespace desc;

const rt::ClassInfo& SPMAS::klass() {
  static const rt::ClassInfo c = table_class<SPMAS>("SPMAS");
  return c;
}
Array SPMAS::FIELDDESC() const {
  return Array{field<CHARACTER5>("SPCODE", "Code"),
               field<CHARACTER30>("SPNAME", "Name"),
               field<CHARACTER7>("SPACISNO", "Posting A/c"),
               field<CHARACTER30>("SPADDRESS1", "Address1"),
               field<CHARACTER30>("SPADDRESS2", "Address2"),
               field<CHARACTER30>("SPADDRESS3", "Address3"),
               field<NUMERIC3>("SPCREDITDY", "Credit Days"),
               field<NUMERIC9_2>("SPCRLIMIT", "Credit Limit"),
               field<CHARACTER1>("SPCOMBASIS", "Commission Basis"),
               field<CHARACTER1>("SPDTBASIS", "Date Basis"),
               field<CHARACTER1>("SPVALBASIS", "Value Basis"),
               field<NUMERIC3>("SPDAYS1", "Days 1"),
               field<NUMERIC5_2>("SPCOMRT1", "Commission Rate 1"),
               field<NUMERIC3>("SPDAYS2", "Days 2"),
               field<NUMERIC5_2>("SPCOMRT2", "Commission Rate 2"),
               field<NUMERIC3>("SPDAYS3", "Days 3"),
               field<NUMERIC5_2>("SPCOMRT3", "Commission Rate 3"),
               field<NUMERIC3>("SPDAYS4", "Days 4"),
               field<NUMERIC5_2>("SPCOMRT4", "Commission Rate 4"),
               field<NUMERIC5_2>("SPCOMRTN", "Commission on Sales Rtn."),
               field<NUMERIC3>("SPCRLOCKDY", "Over Due Days"),
               field<CHARACTER100>("SPEMAIL", "Email"),
               field<CHARACTER50>("SPMOBILE", "Mobile")};
}
Array SPMAS::INDEXLIST() const { return index_file("SPMAS.CDX", {tag("Sp_cd", "SPCODE")}); }

const rt::ClassInfo& HLSPMAS::klass() {
  static const rt::ClassInfo c = table_class<HLSPMAS>("HLSPMAS");
  return c;
}
Array HLSPMAS::FIELDDESC() const {
  return Array{field<CHARACTER5>("HLSPCODE", "Code"),    field<CHARACTER30>("HLSPNAME", "Name"),
               field<DATEFS>("HLDATE", "Date"),          field<NUMERIC4>("HLCLMADE", "Client Made"),
               field<NUMERIC4>("HLCLPROD", "Product Sold"), field<NUMERIC6>("HLLINESD", "Lines Sold"),
               field<CHARACTER15>("HLBEAT", "Beat Name"), field<NUMERIC10>("HLSVALUE", "Sale Value")};
}
Array HLSPMAS::INDEXLIST() const { return index_file("HLSPMAS.CDX", {tag("HLSp_cd", "HLSPCODE")}); }

const rt::ClassInfo& MSR::klass() {
  static const rt::ClassInfo c = table_class<MSR>("MSR", PDBFSERVER::klass());
  return c;
}
Array MSR::FIELDDESC() const {
  return Array{field<CHARACTER5>("MRCODE", "Code"),           field<CHARACTER30>("MRNAME", "Name"),
               field<CHARACTER10>("MRPRNCODE", "Code To Print"), field<CHARACTER30>("MRHEADQTR", "HeadQuarter"),
               field<CHARACTER5>("MRDM", "D.M."),             field<CHARACTER5>("MRMGCODE", "Master Group"),
               field<CHARACTER30>("MRADDRESS1", "Address 1"),  field<CHARACTER30>("MRADDRESS2", "Address 2"),
               field<CHARACTER30>("MRADDRESS3", "Address 3"),  field<CHARACTER15>("MRSTATION", "Station"),
               field<CHARACTER7>("MRPINCODE", "PIN Code"),     field<CHARACTER20>("MRPHONE1", "Phone 1"),
               field<CHARACTER20>("MRPHONE2", "Phone 2"),      field<CHARACTER100>("MREMAIL", "Email"),
               field<CHARACTER50>("MRMOBILE", "Mobile"),       field<CHARACTER255>("MRGPCODE", "Group Code")};
}
Array MSR::INDEXLIST() const {
  return index_file("MSR.CDX", {tag("MR_CD", "MRCODE"), tag("MR_NM", "UPPER(MRNAME)"), tag("MR_DM", "MRDM")});
}

const rt::ClassInfo& DM::klass() {
  static const rt::ClassInfo c = table_class<DM>("DM", PDBFSERVER::klass());
  return c;
}
Array DM::FIELDDESC() const {
  return Array{field<CHARACTER5>("DMCODE", "Code"),          field<CHARACTER30>("DMNAME", "Name"),
               field<CHARACTER30>("DMRM", "Regional Manager"), field<CHARACTER20>("DMDIVISION", "Division"),
               field<CHARACTER8>("DMDIVCODE", "Div. Code"),   field<CHARACTER20>("DMREGION", "Region"),
               field<CHARACTER30>("DMSM", "Zonal Manager"),    field<CHARACTER100>("DMEMAIL", "Email"),
               field<CHARACTER50>("DMMOBILE", "Mobile")};
}
Array DM::INDEXLIST() const { return index_file("DM.CDX", {tag("Dm_cd", "DMCODE"), tag("Dm_nm", "UPPER(DMNAME)")}); }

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
  return Array{field<CHARACTER7>("MSCUCODE", "Customer"), field<CHARACTER5>("MSMRCODE", "MSR"),
               field<NUMERIC6_2>("MSRATIO", "Percentage"), field<CHARACTER15>("MSSTCODE", "Station"),
               field<CHARACTER5>("MSMGCODE", "Master Group")};
}
Array MS::INDEXLIST() const {
  return index_file("MS.CDX", {tag("MS_CU", "MSCUCODE"), tag("MS_MR", "MSMRCODE"), tag("MSMRCU", "MSMRCODE+MSCUCODE"),
                               tag("MSCUMG", "MSCUCODE+MSMGCODE"), tag("MSSTMG", "MSSTCODE+MSMGCODE")});
}
std::string MS::MSCUNAME() { return name_by_code(CUSTTBL, FIELDGET(Usual("MSCUCODE")), "CUNAME"); }
std::string MS::MSMRNAME() { return name_by_code(MSRTBL, FIELDGET(Usual("MSMRCODE")), "MRNAME"); }

const rt::ClassInfo& MP::klass() {
  static const rt::ClassInfo c = table_class<MP>("MP", PDBFSERVER::klass());
  return c;
}
Array MP::FIELDDESC() const {
  return Array{field<CHARACTER12>("MPPDCODE", "Product Code"), field<CHARACTER5>("MPMRCODE", "M.S.R."),
               field<DATEFS>("MPMONTH", "Month"),             field<NUMERIC7>("MPMTARGET", "Target"),
               field<NUMERIC7>("MPATARGET", "Annual Target"),  field<NUMERIC7>("MPPRGSALE", "Actual Sale")};
}
Array MP::INDEXLIST() const {
  return index_file("MP.CDX",
                    {tag("Mp_pd", "MPMRCODE+MPPdCODE+PADL(MONTH(MpMONTH),2,\"0\")"), tag("Mp_mr", "MPMRCODE")});
}

}  // namespace quim::data::inventory
