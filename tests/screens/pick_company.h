// A small company for the pictures of the pick lists: products of two
// master groups, customers, suppliers, the sales force and the series.
#pragma once

#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/pdlink.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"

#include "inventory/stock_company.h"

namespace quim::test {

class PickCompany : public StockCompany {
 public:
  PickCompany()
      : StockCompany({"PRODUCT", "CATMST", "ATLIST", "GROUP", "CUSTOMER", "SUPPLIER", "DM", "MSR", "SERIES"}) {
    using rt::Usual;
    const char* names[] = {"PARACETAMOL 500 TAB", "AMOXYCILLIN 250 CAP", "COUGH SYRUP 100ML", "VITAMIN B COMPLEX",
                           "ANTACID GEL 170ML",   "IRON FOLIC TAB",      "ZINC DISPERSIBLE",  "CALAMINE LOTION"};
    int i = 0;
    for (const char* n : names) {
      const std::string code = "PR" + std::to_string(++i);
      product(code.c_str(), n, {{"PDGPCODE", Usual(i % 2 ? "G1" : "G2")}, {"PDCATCD", Usual(i % 3 ? "TAB" : "SYR")}});
    }
    rows<data::inventory::CATMST>({{{"PDCATCD", Usual("TAB")}, {"PDCATNAME", Usual("TABLETS")}},
                                   {{"PDCATCD", Usual("SYR")}, {"PDCATNAME", Usual("SYRUPS")}}});
    rows<data::inventory::GROUP>({{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("ANALGESICS")}, {"GPMGPCODE", Usual("M1")}},
                                  {{"GPCODE", Usual("G2")}, {"GPNAME", Usual("VITAMINS")}, {"GPMGPCODE", Usual("M2")}}});
    rows<data::inventory::CUSTOMER>(
        {{{"CUCODE", Usual("C0001")}, {"CUNAME", Usual("CITY MEDICAL STORES")}, {"CUSTATION", Usual("PUNE")}},
         {{"CUCODE", Usual("C0002")}, {"CUNAME", Usual("GANESH CHEMISTS")}, {"CUSTATION", Usual("NASIK")}},
         {{"CUCODE", Usual("C0003")}, {"CUNAME", Usual("LIFE CARE PHARMACY")}, {"CUSTATION", Usual("SATARA")}}});
    rows<data::inventory::SUPPLIER>(
        {{{"SUCODE", Usual("S0001")}, {"SUNAME", Usual("WESTERN PHARMA DISTRIBUTORS")}, {"SUSTATION", Usual("MUMBAI")}},
         {{"SUCODE", Usual("S0002")}, {"SUNAME", Usual("DECCAN MEDICO")}, {"SUSTATION", Usual("PUNE")}}});
    rows<data::inventory::DM>({{{"DMCODE", Usual("D1")}, {"DMNAME", Usual("ANIL KULKARNI")}, {"DMRM", Usual("R. JOSHI")}},
                               {{"DMCODE", Usual("D2")}, {"DMNAME", Usual("BINA SHAH")}, {"DMRM", Usual("M. RAO")}}});
    rows<data::inventory::MSR>({{{"MRCODE", Usual("M1")}, {"MRNAME", Usual("SUNIL PATIL")}},
                                {{"MRCODE", Usual("M2")}, {"MRNAME", Usual("KAVITA NAIK")}}});
    rows<data::inventory::SERIES>({{{"SRSERIES", Usual("A")}, {"SRLOCCODE", Usual("01")}},
                                   {{"SRSERIES", Usual("S")}, {"SRLOCCODE", Usual("01")}},
                                   {{"SRSERIES", Usual("K")}, {"SRLOCCODE", Usual("01")}}});
  }
};

}  // namespace quim::test
