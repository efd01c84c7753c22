// The transaction log: the history of changes to documents and masters.
//
// "TRNLOG.DBF" keeps one entry per recorded state of a document: the
// transaction id (principal prefix and the header table's class name), the
// document number, a running counter, the whole header record as a text
// snapshot of 750 characters (three fields of 250), who changed it and when,
// three control totals and the action ("A", "M", "R"). The newest entry of a
// document carries the verified mark; a new entry takes it from the one
// before.
//
// Promises:
//  - UPDATELOG reads the document's last entry, clears its mark and appends
//    the next one under the log's file lock, so two stations logging one
//    document get distinct counters; the lock is taken for that section
//    alone and a station that dies loses it with its process.
//  - Totals are compared as they are stored (rounded to the field's
//    decimals), so an unchanged document writes no entry.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::data {

// The snapshot layout of any table server: one row per field-list row,
// {file name, type, length, decimals, caption, start, width}; a date is two
// characters wider than its field, fields are one separator apart.
rt::Array LOGFIELDDESCSTRU(const DBFSERVER& server);

// The current record of a server as the log's snapshot text (750 characters).
std::string log_snapshot(DBFSERVER& server);

class TRNLOG final : public DBFSERVER {
 public:
  static constexpr std::size_t kSnapshotWidth = 750;

  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // Appends an entry for the server's current record unless the document's
  // last entry says the same. action: .T. "A", .F. "M", or the letter
  // itself. False when an add has no history to log (or the log cannot be
  // written, which has been shown).
  bool UPDATELOG(DBFSERVER& server, const rt::Usual& trn_id, const rt::Usual& doc_no, const rt::Usual& items,
                 const rt::Usual& quantity, const rt::Usual& amount, const rt::Usual& action);
  std::string GETLOGSTR(DBFSERVER& server) { return log_snapshot(server); }

  // The layout of the header table whose snapshots are read (set by the
  // log browser); empty at first.
  const rt::Array& LOGFIELDDESCSTRU() const { return layout_; }
  void LOGFIELDDESCSTRU(const rt::Array& layout) { layout_ = layout; }
  // Field n of the current entry's snapshot by that layout; "" for a field
  // beyond the layout or the snapshot.
  std::string LOGFIELDGET(int n);

 private:
  rt::Array layout_;
};

// The log-size check of the start-up (the main window's CHECKLOGTBL): for a
// supervisor, and when the log exists, a box when the log holds more than
// the limit, another when more than twice the limit. True.
bool CHECKLOGTBL(const rt::Usual& limit = rt::Usual(1500), const rt::Usual& option = rt::Usual("VIEW LOG"));

}  // namespace quim::data
