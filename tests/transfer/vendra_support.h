// A small Vendra database for the transfer tests: the tables and columns
// the month's query reads, in a SQLite file reached through the SQLite ODBC
// driver that scripts/setup installs.
#pragma once

#include <string>
#include <vector>

#include "platform/sql/odbc.h"

namespace quim::test {

inline sql::ConnectOptions vendra_db_options(const std::string& file) {
  sql::ConnectOptions o;
  o.driver = "SQLite3";
  o.database = file;
  return o;
}

// Creates the tables and the masters: customers 101 (full) and 102 (no
// address, telephone or pin code), products 7001 and 7002 with their
// groups, lot 1 of 7001 expiring in March 2014, series 1 "SA", tax 1 at 5%.
inline void make_vendra_db(const std::string& file) {
  sql::Connection db = sql::Connection::open(vendra_db_options(file));
  const char* ddl[] = {
      "CREATE TABLE tblSalesInv_Trn (PkSalesInvID INTEGER, EntryDate DATETIME, EntryNo INTEGER, "
      "FKCustomerId INTEGER, FKSeriesID INTEGER)",
      "CREATE TABLE tblSalesInv_Dtl (FKSalesInvID INTEGER, Batch TEXT, Qty REAL, FreeQty REAL, TradeDisc REAL, "
      "Rate REAL, FKTaxID INTEGER, FKProdID INTEGER, FKLotId INTEGER)",
      "CREATE TABLE tblCustomer_Mas (PKCustomerID INTEGER, Customer TEXT, Address TEXT, Phone1 TEXT, PinCode TEXT, "
      "FKStationID INTEGER)",
      "CREATE TABLE tblStation_Mas (PKStationID INTEGER, Station TEXT)",
      "CREATE TABLE tblTax_Mas (PKTaxId INTEGER, TaxRate REAL)",
      "CREATE TABLE tblProd_Mas (PKProdId INTEGER, Product TEXT, Strength TEXT, FKMktGroupID INTEGER)",
      "CREATE TABLE tblMktGroup_Mas (PKMktGroupId INTEGER, Alias TEXT, GroupName TEXT)",
      "CREATE TABLE tblSeries_Mas (PKSeriesId INTEGER, Series TEXT)",
      "CREATE TABLE tblProdLot_Dtl (PKLotID INTEGER, FKProdId INTEGER, ExpiryDate DATETIME)",
      "INSERT INTO tblCustomer_Mas VALUES (101, 'City Chemists', '4 Mill Road', '2345678', ' 411001 ', 1)",
      "INSERT INTO tblCustomer_Mas VALUES (102, 'Lane Medicals', NULL, NULL, NULL, NULL)",
      "INSERT INTO tblStation_Mas VALUES (1, 'Pune')",
      "INSERT INTO tblTax_Mas VALUES (1, 5)",
      "INSERT INTO tblProd_Mas VALUES (7001, 'Amoxil 250', '10 Caps', 1)",
      "INSERT INTO tblProd_Mas VALUES (7002, 'Benadryl', '100 ml', 2)",
      "INSERT INTO tblMktGroup_Mas VALUES (1, 'GSK', 'Glaxo')",
      "INSERT INTO tblMktGroup_Mas VALUES (2, 'PFZ', 'Pfizer')",
      "INSERT INTO tblSeries_Mas VALUES (1, 'SA')",
      "INSERT INTO tblProdLot_Dtl VALUES (1, 7001, '2014-03-15 00:00:00')",
  };
  for (const char* s : ddl) db.execute(s);
}

// An invoice and its lines.
struct VendraLine {
  long product;  // 0: none (a line whose product is missing)
  const char* batch;
  double qty, free_qty, disc, rate;
  long lot;  // 0: none
};
inline void add_vendra_invoice(const std::string& file, long id, const std::string& when, long entry_no, long customer,
                               const std::vector<VendraLine>& lines) {
  sql::Connection db = sql::Connection::open(vendra_db_options(file));
  db.execute("INSERT INTO tblSalesInv_Trn VALUES (?, ?, ?, ?, 1)",
             {static_cast<long long>(id), when, static_cast<long long>(entry_no), static_cast<long long>(customer)});
  for (const VendraLine& l : lines)
    db.execute("INSERT INTO tblSalesInv_Dtl VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)",
               {static_cast<long long>(id), std::string(l.batch), l.qty, l.free_qty, l.disc, l.rate,
                l.product ? sql::Param(static_cast<long long>(l.product)) : sql::Param(std::monostate{}),
                l.lot ? sql::Param(static_cast<long long>(l.lot)) : sql::Param(std::monostate{})});
}

}  // namespace quim::test
