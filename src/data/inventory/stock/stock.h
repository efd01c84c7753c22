// The stock movements of one principal company: "STOCK.DBF".
//
// One row per product line of every inventory document (invoice, challan,
// packing slip, transfer, adjustment, return, replacement): the document's
// kind letter, series and number (tag St_no keys them, the number as six
// digits with leading zeros), product and batch, quantities in loose units
// (charged, free, replacement), the rate per box and the discounts. The
// kind letter alone gives the direction of the movement (stockrules.h).
//
// The party of a row is a customer or a supplier by its kind; the name is
// read through CUSTTBL or SUPTBL, which the user may attach; when the one
// needed is not attached the stock server opens the company's table on
// first use and closes it with itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {

class STOCK final : public PDBFSERVER {
 public:
  ~STOCK() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // Closes the table and the party tables it opened itself.
  bool CLOSE();

  // After a change of structure: every row gets a series letter (by its
  // kind when the challan columns are new, else only where it is empty and
  // one series is in use) and a location where it has none, old sales and
  // purchase rows their challan link; when their column is new, the M.R.P.
  // and the bar code from the row's batch and the party from the header of
  // the row's document. The file is held alone and walked in record order;
  // tables beside it that are missing are skipped. False, with a line in the
  // error log, when the file cannot be had alone, a table it reads cannot
  // be read or a row is not written.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  // ---- the current row ----
  double STCHARGEDQTY();  // STQTYIN less the free fraction when STQTYIN > 0, else 0
  double STREPLQTY();     // stored STREPLQTY, less the free fraction when nothing is charged
  double STTOTQTY();      // whole part of STQTYIN + whole free + stored STREPLQTY
  double STLOOSERATE();   // STRATE per loose unit
  rt::Array STRATEDETAIL();  // {STRATE, STBOXSIZE} as stored
  rt::Array GETSTRATE();     // {rate, box divisor} by kind
  double GETSTAMT();         // value by kind
  double STDISCOUNTEDAMT();  // value after scheme discount and discount
  std::string STBOXLOOSECQTY();
  std::string STBOXLOOSEFQTY();
  std::string STBOXLOOSEOQTY();
  std::string STBOXLOOSERQTY();
  std::string STBOXLOOSETQTY();
  std::string STBOXLOOSEFLAG();  // "*" for a box size above 1, else " "
  std::string STTRNTYPEVX();     // the kind as a word of eight characters
  // The kind as a word of eight characters, invoices and transfers named
  // by the captions of the system settings.
  std::string STTRNTYPE();
  // CUNAME or SUNAME of the row's party; blanks when it is not found or
  // the company has no such table.
  std::string STSTOCKISTNAME();

  // ---- documents (the caller keeps the table in St_no order) ----
  // Appends the record numbers of the rows of the documents of those kinds
  // with that number and series.
  bool GETSTCDREC(const std::vector<std::string>& kinds, long number, std::vector<std::int64_t>& records,
                  std::string_view series);
  // Deletes the rows whose record numbers stand in `records` from the
  // one-based position `from` on, each under its lock. Stops at the first
  // row whose lock is refused (or that cannot be reached), reports it in
  // the error log and answers false; rows before it are deleted.
  bool DELETESTCD(const std::vector<std::int64_t>& records, std::size_t from);
  // Does a row of the document carry a discount? Stands after the first
  // discounted row, or where the document ends.
  bool CHECKDISC(std::string_view kind, long number, std::string_view series);

  // Stands on the row of line `detail` of the document and answers true;
  // else false, standing after the document's rows. The caller keeps the
  // table in St_no order.
  bool SEEKOSEQNO(std::string_view kind, long number, long detail, std::string_view series);
  // Fill the current row from the current purchase-challan line (CHLNDTL)
  // or packing-slip line (PACKING) under the kind given. The caller stands
  // on the row, holds its lock and commits; fields they do not name keep
  // their values.
  bool UPDATEFROMPCHLN(DBFSERVER& line, std::string_view kind);
  bool UPDATEFROMPK(DBFSERVER& line, std::string_view kind);
  // Rewrites the rows of a credit or debit note from its item lines
  // (CRDRDTL or CR2DTL in entry-number order): returned-goods lines ("R",
  // "N") and replacement lines ("M", "T") each take a row, reusing the
  // records of `records` from the one-based `position` on (which comes back
  // past those used) and then appending. Each row is written under its own
  // lock; a row that cannot be locked or written keeps its contents, is
  // named in the error log, and the answer is false.
  bool UPDATESTCD(DBFSERVER& lines, std::string_view series, long number, const std::vector<std::int64_t>* records,
                  std::size_t& position, std::string_view sub_series);

  // ---- walks over many rows ----
  // The stock in loose units of a product (batch empty) or of one batch as
  // on a date. Order and record are put back.
  double STOCKASON(std::string_view code, std::string_view batch, rt::Date date);
  // The value of that stock; only the order is put back.
  double STOCKAMTASON(std::string_view code, std::string_view batch, rt::Date date);
  // May the document's rows be taken away without negative stock (the
  // product table's check asked for each row)? Empty when they may; else
  // the refusal of the first row that would go negative, as the user is
  // told it. A product server of another class answers the check by name
  // and tells the user itself: its refusal is an empty text. Order and
  // record are put back.
  std::optional<std::string> document_stock_refusal(std::string_view kind, long number, DBFSERVER& products,
                                                    DBFSERVER* batches, std::string_view location,
                                                    std::string_view series);
  // Adds the product's godown breakage (kind "B") between the dates to
  // `list`, one CRDRARRAY per batch. The caller keeps the table in St_dt
  // order.
  STOCK& GETGDEXPBRKARRAY(DBFSERVER& batches, std::string_view code, std::string_view name, rt::Date from,
                          rt::Date to, rt::Array& list, std::string_view basis);
  // The 14 values of the current row the sales tax calculator takes.
  rt::Array SICALCARRAY(double sign = 1);
  // Hands the current row to the calculator's SCALCITVALUE; its answer.
  rt::Usual CALCITVALUE(rt::Object& calculator, DBFSERVER* taxes, DBFSERVER* batches, double sign = 1);
  // Hands every row of the document to the calculator (the caller keeps
  // the table in St_no order); with `excise` the rows' excise duty is
  // totalled into `excise_total`, which starts at 0.
  bool STOCKTOSTAXSYS(rt::Object& calculator, DBFSERVER* taxes, DBFSERVER* batches, std::string_view kind,
                      long number, double sign, bool excise, double& excise_total, std::string_view series);

  // The party tables STSTOCKISTNAME reads; the user may attach them.
  rt::Ref<DBFSERVER> CUSTTBL;
  rt::Ref<DBFSERVER> SUPTBL;

 private:
  std::string box_loose(double quantity, int decimals, int width);
  double walk(std::string_view code, std::string_view batch, rt::Date date, bool values);
  bool own_customers_ = false;
  bool own_suppliers_ = false;
  bool no_customers_ = false;
  bool no_suppliers_ = false;
};

}  // namespace quim::data::inventory
