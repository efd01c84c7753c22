// A small company's books for the export tests, written from the table
// classes' declarations: April 2013 with documents on both sides of it.
//
//   tax types  V12 (local 12%), C2 (central 2%), Z0 (none), BIG (too wide
//              for a transfer field)
//   products   P1 (long name, group G1, V12), P2 (G1, Z0), P3 (not in the
//              product table)
//   batches    P1/B1 expiring March 2015, local tax included; P2/B2 without
//              expiry; P3's batch missing
//   customers  C001, C002 (C009 only on a document)
#pragma once

#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/crdrhdr.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/documents/pinvhdr.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/cstock.h"
#include "data/inventory/stock/stock.h"
#include "transfer/transfer_support.h"

namespace quim::test {

using rt::Usual;
namespace inv = data::inventory;

inline void write_masters(const std::string& f) {
  write_table<inv::TAXTYPE>(f, {{{"TXSEQNO", Usual("V12")}, {"TXRSTRATE", Usual(12.0)}, {"TXCSTFLAG", Usual(false)}},
                                {{"TXSEQNO", Usual("C2")}, {"TXRSTRATE", Usual(2.0)}, {"TXCSTFLAG", Usual(true)}},
                                {{"TXSEQNO", Usual("Z0")}, {"TXRSTRATE", Usual(0.0)}, {"TXCSTFLAG", Usual(false)}},
                                {{"TXSEQNO", Usual("BIG")}, {"TXRSTRATE", Usual(999.999)}, {"TXCSTFLAG", Usual(false)}}});
  write_table<inv::GROUP>(f, {{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("Alpha Laboratories")}}});
  write_table<inv::PRODUCT>(
      f, {{{"PDCODE", Usual("P1")},
           {"PDNAME", Usual("Paracetamol Five Hundred Tablets Strip")},
           {"PDPACKING", Usual("10x10")},
           {"PDGPCODE", Usual("G1")},
           {"PDSTXSEQNO", Usual("V12")}},
          {{"PDCODE", Usual("P2")},
           {"PDNAME", Usual("Cough Syrup")},
           {"PDPACKING", Usual("100ml")},
           {"PDGPCODE", Usual("G1")},
           {"PDSTXSEQNO", Usual("Z0")}}});
  write_table<inv::BATCH>(f, {{{"BHPDCODE", Usual("P1")},
                               {"BHNO", Usual("B1")},
                               {"BHEXPIRY", Usual(ymd(2015, 3, 31))},
                               {"BHPPRICE", Usual(10.5)},
                               {"BHSPRICE", Usual(12.25)},
                               {"BHMRP", Usual(15.0)},
                               {"BHLTI", Usual(true)}},
                              {{"BHPDCODE", Usual("P2")},
                               {"BHNO", Usual("B2")},
                               {"BHPPRICE", Usual(40.0)},
                               {"BHSPRICE", Usual(45.0)},
                               {"BHMRP", Usual(60.0)},
                               {"BHLTI", Usual(false)}}});
  write_table<inv::CUSTOMER>(f, {{{"CUCODE", Usual("C001")},
                                  {"CUNAME", Usual("Shree Medicals")},
                                  {"CUADDRESS1", Usual("12 Station Road")},
                                  {"CUADDRESS2", Usual("Near Bus Stand")},
                                  {"CUADDRESS3", Usual("Ward 4")},
                                  {"CUSTATION", Usual("Pune")},
                                  {"CUPINCODE", Usual("411001")},
                                  {"CUPHONE", Usual("020-2445566")}},
                                 {{"CUCODE", Usual("C002")},
                                  {"CUNAME", Usual("Om Chemists")},
                                  {"CUSTATION", Usual("Satara")},
                                  {"CUPINCODE", Usual("415001")}}});
}

// A stock line of a document.
inline Row line(const char* sr, const char* series, long no, rt::Date d, const char* product, const char* batch,
                double qty, double free_qty, double disc, double rate, const char* tax) {
  return {{"STSR", Usual(sr)},        {"STSERIES", Usual(series)}, {"STSEQNO", Usual(no)},
          {"STDATE", Usual(d)},       {"STPDCODE", Usual(product)}, {"STBHNO", Usual(batch)},
          {"STQTYIN", Usual(qty)},    {"STQTYOUT", Usual(qty)},     {"STFREEQTY", Usual(free_qty)},
          {"STDISCOUNT", Usual(disc)}, {"STRATE", Usual(rate)},      {"STTXSEQNO", Usual(tax)}};
}

inline Row header(rt::Date d, const char* series, long no, const char* customer) {
  return {{"SIDATE", Usual(d)}, {"SISERIES", Usual(series)}, {"SINO", Usual(no)}, {"SISTOCKIST", Usual(customer)}};
}

// The VX books: sales of three sale types, purchases and returns.
inline void write_vx_books(const std::string& f) {
  write_masters(f);
  write_table<inv::CMHDR>(f, {header(ymd(2013, 4, 2), "A", 5, "C001")});
  write_table<inv::SIHDR>(f, {header(ymd(2013, 3, 31), "A", 4, "C001"), header(ymd(2013, 4, 3), "A", 5, "C002"),
                              header(ymd(2013, 4, 3), "B", 5, "C001"), header(ymd(2013, 4, 30), "A", 6, "C009"),
                              header(ymd(2013, 5, 1), "A", 7, "C001")});
  write_table<inv::SI2HDR>(f, {header(ymd(2013, 4, 15), "A", 1, "C002")});
  write_table<inv::STOCK>(
      f, {line("C", "A", 5, ymd(2013, 4, 2), "P1", "B1", 10, 2, 5, 12.25, "V12"),
          line("S", "A", 4, ymd(2013, 3, 31), "P1", "B1", 1, 0, 0, 12.25, "V12"),
          line("S", "A", 5, ymd(2013, 4, 3), "P2", "B2", 3, 0, 12.5, 45, "Z0"),
          line("S", "A", 5, ymd(2013, 4, 3), "P1", "B1", 4, 0, 0, 12.25, "C2"),
          line("S", "B", 5, ymd(2013, 4, 3), "P3", "B3", 1, 0, 0, 9.999, "XX"),
          line("S", "A", 6, ymd(2013, 4, 30), "P2", "B2", 99999, 0, 100, 45, "BIG"),
          line("S", "A", 7, ymd(2013, 5, 1), "P1", "B1", 1, 0, 0, 12.25, "V12"),
          line("A", "A", 1, ymd(2013, 4, 15), "P2", "B2", 2, 1, 0, 44, "Z0"),
          // purchases
          line("P", "A", 1, ymd(2013, 4, 5), "P1", "B1", 100, 10, 0, 10.5, "V12"),
          line("P", "A", 1, ymd(2013, 4, 5), "P2", "B2", 20, 0, 0, 40, "Z0"),
          line("P", "A", 2, ymd(2013, 4, 20), "P1", "B1", 50, 0, 0, 10.5, "V12"),
          line("P", "A", 3, ymd(2013, 3, 20), "P2", "B2", 5, 0, 0, 40, "Z0")});
  // A purchase under an excise method adds the excise to the rate.
  write_table<inv::PIHDR>(f, {{{"PIDATE", Usual(ymd(2013, 3, 20))}, {"PISERIES", Usual("A")}, {"PISEQNO", Usual(3L)},
                               {"PISPCD", Usual("S01")}, {"PIPMNAME", Usual("LOCAL")}, {"PIINVNO", Usual("OLD-1")}},
                              {{"PIDATE", Usual(ymd(2013, 4, 5))}, {"PISERIES", Usual("A")}, {"PISEQNO", Usual(1L)},
                               {"PISPCD", Usual("S01")}, {"PIPMNAME", Usual("EXCISE")}, {"PIINVNO", Usual("INV-77")}},
                              {{"PIDATE", Usual(ymd(2013, 4, 20))}, {"PISERIES", Usual("A")}, {"PISEQNO", Usual(2L)},
                               {"PISPCD", Usual("S02")}, {"PIPMNAME", Usual("LOCAL")}, {"PIINVNO", Usual("B/903")}}});
  write_table<inv::PURMAS>(f, {{{"PMNAME", Usual("EXCISE")}, {"PMEXFLAG", Usual("E")}},
                               {{"PMNAME", Usual("LOCAL")}, {"PMEXFLAG", Usual("N")}}});
  write_table<inv::SUPPLIER>(f, {{{"SUCODE", Usual("S01")}, {"SUNAME", Usual("Mahalaxmi Agencies")}},
                                 {{"SUCODE", Usual("S02")}, {"SUNAME", Usual("Deccan Pharma")}}});
  // Returns to suppliers ("t"), and a note of another series.
  write_table<inv::CR2HDR>(f, {{{"CHDATE", Usual(ymd(2013, 4, 25))}, {"CHSERIES", Usual("t")}, {"CHSSR", Usual("T")},
                                {"CHSEQNO", Usual(9L)}, {"CHSTOCKIST", Usual("S02")}},
                               {{"CHDATE", Usual(ymd(2013, 4, 26))}, {"CHSERIES", Usual("c")}, {"CHSSR", Usual("C")},
                                {"CHSEQNO", Usual(3L)}, {"CHSTOCKIST", Usual("C001")}}});
  write_table<inv::CR2DTL>(f, {{{"CDSERIES", Usual("t")}, {"CDSSR", Usual("T")}, {"CDSEQNO", Usual(9L)},
                                {"CDPDCODE", Usual("P2")}, {"CDDATE", Usual(ymd(2013, 4, 25))}, {"CDBHNO", Usual("B2")},
                                {"CDQTY", Usual(4.0)}, {"CDPRICE", Usual(40.0)}},
                               {{"CDSERIES", Usual("c")}, {"CDSSR", Usual("C")}, {"CDSEQNO", Usual(3L)},
                                {"CDPDCODE", Usual("P1")}, {"CDDATE", Usual(ymd(2013, 4, 26))}, {"CDBHNO", Usual("B1")},
                                {"CDQTY", Usual(1.0)}, {"CDPRICE", Usual(12.0)}},
                               {{"CDSERIES", Usual("t")}, {"CDSSR", Usual("T")}, {"CDSEQNO", Usual(9L)},
                                {"CDPDCODE", Usual("P9")}, {"CDDATE", Usual(ymd(2013, 4, 25))}, {"CDBHNO", Usual("X")},
                                {"CDQTY", Usual(1.0)}, {"CDPRICE", Usual(5.0)}}});
}

}  // namespace quim::test
