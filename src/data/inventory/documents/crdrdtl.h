// The item lines of the inventory credit and debit notes of one principal
// company: "CRDRDTL.DBF" for notes with customers, "CR2DTL.DBF" for notes
// with suppliers.
//
// Both tables have the same 43 columns in two column orders and the same
// four keys under different tag names (CD_ and CD2_). A line is a product
// line (category B breakage, E expiry, P price difference, R sales return,
// M replacement issued, N purchase return, T replacement received) or an
// account line (C credit, D debit). The supplier side translates the
// customer-side tag names, so shared code selects orders by one set of
// names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "util/notelines.h"

namespace quim::data::inventory {

class BATCH;
class PRODUCT;

// The base of both note-line tables; LCR2DTL is true on the supplier side.
class CRDRDTLSERVER : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The amounts of the current line (CALCCDRECAMT with this table as the
  // line table): the note header, tax-type and batch tables, the series
  // option (none: the series' own), the tax summary and the product-master
  // information, computed through the tax engine's services.
  util::CDAMTINFO CALCRECAMT(util::NoteHeaderTable* header, const rt::Usual& tax_types,
                             const rt::Usual& batches, std::optional<int> option,
                             util::NoteTaxSummary* summary, const rt::Usual& pminfo,
                             util::NoteServices& services);

  // ---- views of the current line ----
  // A credit or debit line (CDTYPE "C" or "D") names the account CDPOSTAC
  // where other lines name a product.
  bool account_line();
  std::string CDBOXLOOSEFLAG();  // "*" for a box size above 1, else " "
  std::string CDBOXLOOSEQTY();   // CDQTY as boxes and loose units, width 15
  std::string CDSCHEME();        // "  10+1": the base in 4 places, "+", the free goods
  std::string PRODUCTCODE();     // CDPOSTAC of an account line, else CDPDCODE
  rt::Array CDPRICEDETAIL();     // {CDPRICE, CDBOXSIZE}
  double CDABSAMOUNT();
  // The account's name (from ACCOUNT) or the product's (from PRODTBL);
  // blank when the table is not assigned.
  std::string CDPDACNAME();
  // The account's station, or the product's packing for the line's box size.
  std::string CDPDPACKSTATION();
  // The net discount as "999.99" and the discount type; per unit of the
  // product's weight (at least 1) for a weight-wise discount.
  std::string CDDISCTPRDISP();

  // ---- stock ----
  // Would taking out the goods that the note (series, entry, sub-series)
  // brought in ("R" and "T" lines not converted into another document)
  // make the product's, a batch's or the location's stock negative? The
  // lines of one product and batch are summed and tested once. The refusal
  // as the user is told it; empty when the note may change or go (always
  // under stock control "3" or "4" and with negative billing allowed).
  // Order, record and notifications are put back.
  std::optional<std::string> note_stock_refusal(std::string_view series, long number, PRODUCT& products,
                                                DBFSERVER* batches, std::string_view location,
                                                std::string_view sub_series);
  // Posts the stock effect of the current line (taken back with
  // `reverse`) under the note option (1 to 6): returns and replacements
  // move the batch, the product and, when a location is given, the
  // location stock; expiry and breakage lines the expiry/breakage batch.
  // The rows are found and locked before any changes: when a row is
  // missing or held by another station nothing of the line is posted, the
  // reason goes to the error log (and to `why`) and the answer is false.
  // A line that moves no stock answers true.
  bool UPDATESTOCKFORONEREC(bool reverse, int option, DBFSERVER* products, BATCH* batches, BATCH* expired,
                            std::string_view location = {}, std::string* why = nullptr);

  // ---- notes adjusted against an invoice ----
  // Hands every line adjusted against the invoice (kind, number, series) to
  // the tax summary through CALCCDRECAMT, collects the account lines into
  // `account_lines` (emptied first) and answers the keys of the notes met,
  // series and entry number (six digits), each once. The order and the
  // notifications are put back; the record stays after the last line.
  std::vector<std::string> CDTOTAXSYSINVOICE(util::NoteTaxSummary* summary, util::NoteHeaderTable* header,
                                             const rt::Usual& tax_types, const rt::Usual& batches,
                                             std::string_view kind, long number, const rt::Usual& pminfo,
                                             std::optional<int> option, rt::Array& account_lines,
                                             std::string_view series, util::NoteServices& services);
  // Appends {CDPOSTAC, CDAMOUNT, CDTYPE} of the current line to the array
  // when it is an account line.
  rt::Array& UPDCDACARRAY(rt::Array& account_lines);
  // The invoices the note's lines are adjusted against, "Cs000012,..." (one
  // entry per line, no final comma); `direct` tells whether some line is
  // not adjusted while others are. The record is put back.
  std::string SICMNODIRECT(std::string_view series, long number, bool& direct, std::string_view sub_series);
  // The net amount (replacements negative) of the lines adjusted against
  // the invoice, sought in the current order; lines of rate type "M" go to
  // `second` instead.
  double GETCDAMTINVOICE(std::string_view kind, long number, double& second, std::string_view series);
  // The same over the lines of one note, read from the current line on
  // while series and entry number match; with sub-series in use the note's
  // first line is sought on CD_NO when the table does not stand on it.
  double GETCDAMTDIRECT(std::string_view series, long number, double& second);
  bool PREPOSTCHANGE() { return true; }

  // ---- pending and adjusted notes ----
  // Is some line of the note direct (not adjusted)? The invoices of its
  // adjusted lines go to `invoices`, each once and each followed by ",";
  // `partly` (when given) tells whether the note is both. Without `partly`
  // the scan stops at the first direct line.
  bool ISPENDING(std::string_view series, long number, bool* partly, std::string& invoices,
                 std::string_view sub_series);
  // ISPENDING of a supplier note: invoices named by kind and number only.
  bool ISPENDINGRET(std::string_view series, long number, bool* partly, std::string& invoices,
                    std::string_view sub_series);
  // True until a replacement-given line ("M") is met on the note.
  bool ISPENDINGREPL(std::string_view series, long number, std::string_view sub_series);
  // The notes (series, sub-series, six-digit entry) adjusted against the
  // invoice, each once; order and record are put back.
  std::vector<std::string> ALLCRDRNOARRAYOFINVOICE(std::string_view kind, long number, std::string_view series);
  // The account lines adjusted against the invoice.
  rt::Array GETCDACARRAYINVOICE(std::string_view kind, long number, std::string_view series);

  bool LCR2DTL = false;
  rt::Usual PRODTBL;  // the product table the views read, assigned by their user
  rt::Usual ACCOUNT;  // the account table the views read, assigned by their user

 private:
  bool is_pending(const char* tag, bool with_series, std::string_view series, long number, bool* partly,
                  std::string& invoices, std::string_view sub_series);
  DBFSERVER* assigned(const rt::Usual& table);
};

// A note-line table as the note functions of util/notelines.h read it.
class NoteLineCursor final : public util::NoteLineTable {
 public:
  explicit NoteLineCursor(DBFSERVER& lines) : s_(lines) {}
  util::NoteLine current() override;
  bool eof() override { return s_.EOF_(); }
  void skip() override { s_.SKIP(); }
  bool seek(std::string_view key) override { return s_.SEEK(rt::Usual(key)); }
  std::string order() override;
  void set_order(std::string_view tag) override { s_.SETORDER(rt::Usual(tag)); }
  std::int64_t recno() override { return s_.RECNO(); }
  void go_to(std::int64_t recno) override { s_.GOTO(recno); }
  void suspend_notification() override { s_.SUSPENDNOTIFICATION(); }
  void reset_notification() override { s_.RESETNOTIFICATION(); }

 private:
  DBFSERVER& s_;
};

class CRDRDTL final : public CRDRDTLSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;
  void PREINIT(const rt::Usual& arg) override;

  // After a change of structure: the location, the sub-series and the
  // converted and adjusted series of every line when those columns are
  // new; when CDLOTNO is new, the batches without a lot number are numbered
  // after the highest one (from FIRSTLOTNO), never renumbering one, and
  // every line takes its batch's number; at every run the empty series and
  // locations of the stock-adjustment headers are filled. Runs with the
  // file held exclusively; false, with the row named in the error log,
  // when the file cannot be had or a row is not written.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  // The expired and broken stock of each batch of the product as on the
  // date (CURRENTDATE when empty): {batch number, quantity} per batch, the
  // expiry-batch table's batches first (with their opening quantity), then
  // the live batches not already listed (from 0); plus godown breakage
  // stock lines ("B") up to the date, plus the customer notes' breakage
  // and expiry lines, less the supplier notes'. Orders of the tables are
  // put back; no record changes.
  rt::Array EXSTOCKARRAYASON(std::string_view code, rt::Date as_on, DBFSERVER& supplier_lines,
                             DBFSERVER& expired_batches, DBFSERVER& batches, DBFSERVER& stock);
};

class CR2DTL final : public CRDRDTLSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;
  void PREINIT(const rt::Usual& arg) override;

  // Selects an order by this table's tag names or the customer side's
  // (CD_NO, CD_DT, CD_SINO, CD_ST), trimmed and in any case; a number is
  // passed on unchanged.
  bool SETORDER(const rt::Usual& order, const rt::Usual& file = {});

  // After a change of structure: the location, sub-series and converted
  // and adjusted series when those columns are new, and the lines' lot
  // numbers from the batches as they stand when CDLOTNO is new. Held
  // exclusively; false when the file cannot be had or a row is not written.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

// The customer-side tag name for a supplier-side order: trimmed, upper
// case, CD_ names turned into CD2_ names.
std::string supplier_line_tag(std::string_view order);

}  // namespace quim::data::inventory
