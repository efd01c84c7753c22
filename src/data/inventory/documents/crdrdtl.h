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

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "util/notelines.h"

namespace quim::data::inventory {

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

  bool LCR2DTL = false;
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
