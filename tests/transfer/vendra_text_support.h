// A small Vendra database for the text exports: the tables the customer,
// product, sales and purchase queries read, and a table standing in for the
// stock statement procedure (SQLite has no procedures), in a SQLite file
// reached through the SQLite ODBC driver.
#pragma once

#include <string>

#include "platform/archive/zip.h"
#include "platform/sql/odbc.h"
#include "transfer/telva/textexport.h"
#include "vendra_support.h"

namespace quim::test {

// The archive library in the archive maker's place, as the program has it.
class RealArchives {
 public:
  RealArchives() : old_(transfer::archive_maker()) {
    transfer::archive_maker() = [](const std::string& target,
                                   const std::vector<transfer::PackMember>& members, std::string& error) {
      std::vector<archive::Member> files;
      for (const transfer::PackMember& m : members) files.push_back({m.path, m.name});
      const archive::Result r = archive::pack(target, files);
      error = r.error;
      return r.ok;
    };
  }
  ~RealArchives() { transfer::archive_maker() = old_; }
  RealArchives(const RealArchives&) = delete;
  RealArchives& operator=(const RealArchives&) = delete;

 private:
  transfer::ArchiveMaker old_;
};

// The stock statement as a query: the rows of the period whose first and
// last day were bound, and only when the other 35 values are the ones the
// procedure is called with.
inline std::string stock_statement_query() {
  std::string q =
      "SELECT * FROM StkStatement WHERE FromDate = ? AND UptoDate = ? AND ? IS NULL AND ? IS NULL AND ? = 0 "
      "AND "
      "? = 0 AND ? = 'S' AND ? = 0 AND ? = 'B' AND ? = 'B'";
  for (int i = 0; i < 20; ++i) q += " AND ? = 0";
  q += " AND ? IS NULL";
  for (int i = 0; i < 6; ++i) q += " AND ? = 0";
  return q + " ORDER BY Seq";
}

// The schema, empty. With `rows`, April 2008's masters and lines:
//  - customers C01 (a name with a comma, longer than nine) and one with
//    nothing but a name;
//  - products P1 (name longer than twelve, group "Glaxo, India") and P2
//    (no group);
//  - lot 1 of P1, batch "B1,X", expiring March 2009;
//  - sales: entry 7 on 1 April (P1 lot 1), entry 43 on 20 April (P2
//    without a lot), entry 42 late on 30 April (P1 lot 1), and one before
//    and one after the period;
//  - a purchase: entry 5 on 10 April, P2;
//  - the stock statement of April 2008 (two products) and of March.
inline void make_vendra_text_db(const std::string& file, bool rows = true) {
  sql::Connection db = sql::Connection::open(vendra_db_options(file));
  const char* ddl[] = {
      "CREATE TABLE tblCustomer_mas (PKCustomerID INTEGER, Alias TEXT, Customer TEXT, Address TEXT, PinCode "
      "INTEGER, "
      "Phone1 TEXT, Phone2 TEXT, FKStationID INTEGER, FKLocalityID INTEGER)",
      "CREATE TABLE tblStation_Mas (PKStationID INTEGER, Station TEXT)",
      "CREATE TABLE tblLocality_Mas (PKLocalityID INTEGER, Locality TEXT)",
      "CREATE TABLE tblProd_mas (PKProdId INTEGER, Alias TEXT, Product TEXT, Strength TEXT, FKMktGroupID "
      "INTEGER)",
      "CREATE TABLE tblMktGroup_Mas (PKMktGroupID INTEGER, Alias TEXT, GroupName TEXT)",
      "CREATE TABLE tblSeries_Mas (PKSeriesId INTEGER, Series TEXT)",
      "CREATE TABLE tblProdLot_Dtl (PKLotID INTEGER, FKProdId INTEGER, Batch TEXT, ExpiryDate DATETIME)",
      "CREATE TABLE tblSalesInv_Trn (PkSalesInvID INTEGER, EntryNo INTEGER, EntryDate DATETIME, FKCustomerId "
      "INTEGER, "
      "FKSeriesID INTEGER)",
      "CREATE TABLE tblSalesInv_Dtl (FKSalesInvID INTEGER, Qty REAL, FreeQty REAL, TradeDisc REAL, Rate "
      "REAL, "
      "TaxAmt REAL, FKProdID INTEGER, FKLotId INTEGER)",
      "CREATE TABLE tblPurchaseInv_Trn (PkPurchaseInvID INTEGER, EntryNo INTEGER, EntryDate DATETIME, "
      "FKVendorId INTEGER, FKSeriesID INTEGER)",
      "CREATE TABLE tblPurchaseInv_Dtl (FKPurchaseInvID INTEGER, Qty REAL, FreeQty REAL, TradeDisc REAL, "
      "Rate REAL, "
      "TaxAmt REAL, FKProdID INTEGER, FKLotId INTEGER)",
      "CREATE TABLE tblVendor_Mas (PKVendorID INTEGER, Vendor TEXT)",
      "CREATE TABLE StkStatement (Seq INTEGER, FromDate DATE, UptoDate DATE, MarketingCo TEXT, ProdAlias "
      "TEXT, "
      "ProdName TEXT, ProdConv1 TEXT, Unit2 TEXT, ProdSaleRate REAL, ProdTradeRate REAL, ProdMRP REAL, "
      "OpStock REAL, "
      "SalesQty REAL, SalesFreeQty REAL, SalesReturnQty REAL, SalesReturnQtyExp REAL, PurchaseQty REAL, "
      "PurchaseReturnQty REAL, PurchaseReturnQtyExp REAL, ShortageStock REAL, ClStock REAL, Remark TEXT)",
  };
  for (const char* s : ddl) db.execute(s);
  if (!rows) return;
  const char* data[] = {
      "INSERT INTO tblCustomer_mas VALUES (1, 'C01', 'Shree Medicals, Camp', '12, Station Road', 411001, "
      "'2345', "
      "'98220', 1, 1)",
      "INSERT INTO tblCustomer_mas VALUES (2, NULL, 'Lane', NULL, NULL, NULL, NULL, NULL, NULL)",
      "INSERT INTO tblStation_Mas VALUES (1, 'Pune, East')",
      "INSERT INTO tblLocality_Mas VALUES (1, 'Camp,Area')",
      "INSERT INTO tblProd_mas VALUES (1, 'P1', 'Amoxicillin 250', '10 Caps', 1)",
      "INSERT INTO tblProd_mas VALUES (2, 'P2', 'Benadryl', '100 ml', NULL)",
      "INSERT INTO tblMktGroup_Mas VALUES (1, 'GSK', 'Glaxo, India')",
      "INSERT INTO tblSeries_Mas VALUES (1, 'SA')",
      "INSERT INTO tblProdLot_Dtl VALUES (1, 1, 'B1,X', '2009-03-31 00:00:00')",
      "INSERT INTO tblSalesInv_Trn VALUES (1, 42, '2008-04-30 18:30:00', 1, 1)",
      "INSERT INTO tblSalesInv_Trn VALUES (2, 7, '2008-04-01 00:00:00', 2, 1)",
      "INSERT INTO tblSalesInv_Trn VALUES (3, 99, '2008-05-01 00:00:00', 1, 1)",
      "INSERT INTO tblSalesInv_Trn VALUES (4, 98, '2008-03-31 23:59:00', 1, 1)",
      "INSERT INTO tblSalesInv_Dtl VALUES (1, 10, 2, 5, 12.5, 6.25, 1, 1)",
      "INSERT INTO tblSalesInv_Trn VALUES (5, 43, '2008-04-20 09:00:00', 1, 1)",
      "INSERT INTO tblSalesInv_Dtl VALUES (5, 3, 0, 0, 40, 1.2, 2, NULL)",
      "INSERT INTO tblSalesInv_Dtl VALUES (2, 1, 0, 0, 12.5, 0.63, 1, 1)",
      "INSERT INTO tblSalesInv_Dtl VALUES (3, 1, 0, 0, 1, 0, 1, 1)",
      "INSERT INTO tblSalesInv_Dtl VALUES (4, 1, 0, 0, 1, 0, 1, 1)",
      "INSERT INTO tblPurchaseInv_Trn VALUES (1, 5, '2008-04-10 00:00:00', 1, 1)",
      "INSERT INTO tblPurchaseInv_Dtl VALUES (1, 20, 0, 0, 1.5, 0.75, 2, NULL)",
      "INSERT INTO tblVendor_Mas VALUES (1, 'Alpha Pharma Distributors')",
      "INSERT INTO StkStatement VALUES (1, '2008-04-01', '2008-04-30', 'Glaxo, India Limited', 'P1', "
      "'Amoxicillin, 250mg Capsules in Blister Strips of Ten', '10', 'Caps', 12.5, 11.25, 16, 30, 9, 2, 1, "
      "0, 10, 0, 0, "
      "0, 28, 'x')",
      "INSERT INTO StkStatement VALUES (2, '2008-04-01', '2008-04-30', 'Pfizer', 'P2', 'Benadryl', '100', "
      "'ml', 40, "
      "35, 45.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x')",
      "INSERT INTO StkStatement VALUES (3, '2008-03-01', '2008-03-31', 'Pfizer', 'P9', 'March only', '1', "
      "'No', 1, 1, "
      "1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'x')",
  };
  for (const char* s : data) db.execute(s);
}

}  // namespace quim::test
