// Data servers over arrays.
//
// `BARRAYSERVER` keeps rows in memory under a column structure of
// {name, type, length, decimals} entries and answers the same navigation and
// field interface as the table servers (util::TableServer, and the xBase
// names by late binding), so a grid shows it like a table. It has orders
// made from a key text with a descending flag, a filter given as a
// condition text, and answers INDEXLISTARRAY, COUNT and FILTERUSUAL as the
// table servers do.
//
// Key and filter texts are compiled at the user's trust level and evaluated
// with the name `Server` standing for this server, so "Server:FIELDGET('A')"
// reads column A of the row being looked at; plain column names and
// "_FIELD->A" read it too.
//
// Navigation follows xBase: the rows in view are those that pass the filter,
// in the controlling order; skipping past the last row stands on the end
// position (EOF, RECNO = LASTREC + 1, blank fields), skipping back past the
// first row stays on it with BOF set.
//
//   auto a = rt::make_ref<BARRAYSERVER>(rt::Array{rt::Array{"NAME", "C", 10, 0}});
//   a->USE(rows);                     // rt::Array of rt::Array rows
//   a->CREATEORDER("Server:FieldGet('NAME')", {}, {}, true);   // order 1, descending
//
// `TBARRAYSERVER` holds the record numbers of a chosen set of records of a
// table server and keeps that server on the current row's record;
// `FILTERARRAYSERVER` holds copies of a table's records with their record
// numbers, collected one by one (ADDREC) and shown as one block (USEREC).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/object.h"
#include "platform/runtime/record.h"
#include "platform/runtime/usual.h"
#include "util/tablestate.h"

namespace quim::ui {

class BARRAYSERVER : public util::TableServer, public rt::RecordSource {
 public:
  struct Column {
    rt::Symbol name;
    std::string type;  // one letter: C, N, D, L (others hold any value)
    int length = 0;
    int decimals = 0;
  };

  // `structure`: an array of {name, type, length, decimals} entries.
  explicit BARRAYSERVER(const rt::Array& structure = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  const std::vector<Column>& structure() const { return columns_; }
  // The structure as {name, type, length, decimals} entries.
  rt::Array DBSTRUCT() const;

  // Works on the given array of row arrays from now on (the same array, not
  // a copy: rows the server writes, adds or removes are changed in it) and
  // goes to the first row; with no rows, starts an empty array of its own.
  // Columns a row lacks read as nil; a value that is not a row is replaced
  // by an empty row. The orders stay and are rebuilt over the new rows.
  virtual bool USE(const rt::Array& rows = {});
  // The array the server works on.
  const rt::Array& data() const { return rows_; }

  // ---- moves ----------------------------------------------------------------
  bool GOTOP() override;
  bool GOBOTTOM() override;
  // Goes to a row by its number (its place among the loaded rows, from 1);
  // a number no row in view has goes to the end position.
  bool GOTO(std::int64_t row) override;
  bool SKIP(std::int64_t n = 1) override;
  bool EOF_() const override { return pos_ >= view_.size(); }
  bool BOF() const override { return bof_; }
  std::int64_t RECNO() const override;
  std::int64_t LASTREC() const { return static_cast<std::int64_t>(rows_.size()); }
  // The rows in view (those that pass the filter).
  std::int64_t RECCOUNT() const { return static_cast<std::int64_t>(view_.size()) - (transient_ ? 1 : 0); }
  // Shows the rows again in the controlling order under the filter, staying
  // on the current row when it is still in view.
  bool REFRESH();

  // ---- adding and removing rows ------------------------------------------------
  // Adds a row of blank values at the end of the array and stands on it; the
  // new row stays current until the next move even when the filter would
  // hide it, and takes its place in the order once it is committed.
  bool APPEND();
  // Removes the current row from the array (the argument, the xBase
  // "delete" flag, is accepted and ignored). The position stays between the
  // rows around it, as on a deleted record: SKIP(1) then goes to the row
  // that followed, SKIP(-1) to the one before. False at the end position.
  bool DELETE_(const rt::Usual& unused = {});
  // Puts the current row in its place under the controlling order and the
  // filter (a move off a written row does so too) (the row stays current until the next move even when the filter
  // no longer holds for it). The rows live in memory, so nothing is written.
  bool COMMIT();
  bool COMMITANDUNLOCK() { return COMMIT(); }

  // ---- fields ----------------------------------------------------------------
  // By name (text or symbol) or position; 0 when there is none.
  int FIELDPOS(const rt::Usual& field) const;
  // The value of the current row; the column's blank value at the end
  // position. An unknown column raises the run time's error.
  rt::Usual FIELDGET(const rt::Usual& field) override;
  virtual rt::Usual FIELDPUT(const rt::Usual& field, const rt::Usual& value);
  // The row being looked at, as an array (empty at the end position).
  rt::Array current_row() const;

  // ---- orders -----------------------------------------------------------------
  // Creates an order from a key text and makes it controlling; answers its
  // number. A key text that does not compile raises the run time's error.
  int CREATEORDER(const rt::Usual& key_text, const rt::Usual& unused1 = {}, const rt::Usual& unused2 = {},
                  const rt::Usual& descending = {});
  // By number (0: the loaded order); false when there is no such order.
  bool SETORDER(const rt::Usual& order, const rt::Usual& unused = {}) override;
  int INDEXORD() const override { return order_; }
  // Drops one order (by number) or, with nil, every order.
  bool CLEARORDER(const rt::Usual& order = {});
  int order_count() const { return static_cast<int>(orders_.size()); }
  std::string order_key(int order) const;
  bool order_descending(int order) const;
  // Code 22 with an order number: whether that order is descending.
  rt::Usual ORDERINFO(int kind, const rt::Usual& value = {}, const rt::Usual& order = {}) const;
  // {tag, description} per order: "001", "002" ..., the key text followed
  // directly by "Ascending" or "Descending".
  rt::Array INDEXLISTARRAY() const;
  std::int64_t COUNT() const { return RECCOUNT(); }

  // ---- filter ------------------------------------------------------------------
  // A condition text or a code block called with the server ("" or nil
  // clears); the server goes to its first row. A text that does not compile
  // raises the run time's error and leaves the filter as it was.
  bool SETFILTER(const rt::Usual& condition);
  bool CLEARFILTER();
  const std::string& FILTER() const { return filter_text_; }
  // The filter as it was given: its text, its code block, or nil.
  rt::Usual FILTERUSUAL() const { return filter_given_; }

  // Grids bound to the server do not follow it while notification is
  // suspended; RESETNOTIFICATION resumes (calls nest).
  bool notification_suspended() const { return suspended_ > 0; }
  bool SUSPENDNOTIFICATION() override {
    ++suspended_;
    return true;
  }
  bool RESETNOTIFICATION() override {
    if (suspended_ > 0) --suspended_;
    return true;
  }
  bool CLOSE() override;

  // ---- util::TableServer -------------------------------------------------------
  std::string filter_text() const override { return filter_text_; }
  void set_filter(std::string_view text) override { SETFILTER(rt::Usual(text)); }
  // Finds the first row whose key under the controlling order begins with
  // the key (soft: the first row after it when none does). `last` is
  // accepted and ignored.
  bool SEEK(const rt::Usual& key, const rt::Usual& soft = {}, bool last = false) override;
  bool write_field(rt::Symbol field, const rt::Usual& value) override;
  bool append() override { return APPEND(); }
  bool delete_record() override { return DELETE_(); }
  rt::RecordSource* record_source() override { return this; }

  // ---- rt::RecordSource (expressions read the row being looked at) -------------
  int field_pos(rt::Symbol name) const override;
  int field_count() const override { return static_cast<int>(columns_.size()); }
  rt::Symbol field_name(int pos) const override;
  rt::Usual field_get(int pos) override;
  void field_put(int pos, const rt::Usual& value) override;
  std::int64_t lastrec() const override { return LASTREC(); }
  // The row a stored expression reads: its number and the end positions.
  std::int64_t recno() const override { return RECNO(); }
  bool eof() const override { return EOF_(); }
  bool bof() const override { return BOF(); }

 protected:
  // The row index (into the loaded rows) at the current position; none at
  // the end position.
  std::optional<std::size_t> current_index() const;
  rt::Array& rows() { return rows_; }
  void set_structure(const rt::Array& structure);

 private:
  struct Order {
    std::string key_text;
    bool descending = false;
    rt::Ref<rt::CodeBlock> key;
  };
  static std::string Order3(int n);  // "001", "002" ...
  rt::Ref<rt::CodeBlock> compile_block(std::string_view text) const;
  rt::Usual eval_on_row(rt::CodeBlock& block, std::size_t row);
  // The rows in view in the controlling order; `also` is shown even when the
  // filter hides it.
  void rebuild_view(std::optional<std::size_t> also = std::nullopt);
  bool passes(std::size_t row);
  rt::Usual blank(std::size_t col) const;
  rt::Array row_at(std::size_t i) const;
  // Before a move: drops a row kept in view only because it was current,
  // and leaves a place between rows (after DELETE) for the row that follows.
  // Answers whether the position stood between rows.
  bool settle();
  // Rebuilds the view and stands on row `keep` (kept in view even when the
  // filter hides it), or on the end position when there is none.
  void rebuild_keeping(std::optional<std::size_t> keep);

  std::vector<Column> columns_;
  rt::Array rows_;                 // the array of row arrays worked on
  std::vector<std::size_t> view_;  // row indexes in view, in order
  std::size_t pos_ = 0;            // into view_; view_.size() is the end
  bool bof_ = false;
  bool between_ = false;           // the current row was removed: pos_ is the next one
  bool transient_ = false;         // view_[pos_] is current but hidden by the filter
  bool dirty_ = false;             // the current row was written since it was placed
  rt::Usual filter_given_;
  std::vector<Order> orders_;
  int order_ = 0;
  std::string filter_text_;
  rt::Ref<rt::CodeBlock> filter_;
  std::optional<std::size_t> looking_at_;  // the row an expression reads
  int suspended_ = 0;
};

// The record numbers of a chosen set of records of a table server.
class TBARRAYSERVER : public BARRAYSERVER {
 public:
  explicit TBARRAYSERVER(rt::Ref<data::DBFSERVER> attached);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Fills the rows from the attached server: from its first record (seek
  // value nil) or the first key equal to or greater than the seek value,
  // while `while_block` (server, a1..a6, previous record number) holds,
  // keeping the records for which `for_block` (server, a1..a6) holds. Without
  // a while block: until the end of file or a skip that does not move. The
  // attached server ends on the first row's record.
  bool FILL(const rt::Usual& seek_value = {}, const rt::Usual& while_block = {}, const rt::Usual& for_block = {},
            const std::vector<rt::Usual>& extra = {});
  bool CLEAR() { return USE(); }

  bool GOTOP() override;
  bool GOBOTTOM() override;
  bool GOTO(std::int64_t row) override;
  bool SKIP(std::int64_t n = 1) override;
  // Puts the attached server on the current row's record, or past its last
  // record when the array has no current row.
  bool POSITIONSERVER();
  // Seeks in the attached server; at its end of file the array goes to its
  // last row and the answer is false.
  bool SEEK(const rt::Usual& key, const rt::Usual& soft = {}, bool last = false) override;
  std::int64_t ATTECHEDRECNO();
  // Moves to the row of that record (the last row when none holds it).
  std::int64_t ATTECHEDRECNO(std::int64_t recno);
  const rt::Ref<data::DBFSERVER>& ATTECHEDSERVER() const { return attached_; }
  // An access of the attached server's class by that name reads the
  // attached server's field; anything else is the array's own.
  rt::Usual FIELDGET(const rt::Usual& field) override;
  bool SETORDER(const rt::Usual& order, const rt::Usual& file = {}) override;
  int INDEXORD() const override { return attached_->INDEXORD(); }

  // Names the array does not have read and write the attached server's
  // fields.
  rt::Usual no_ivar_get(rt::Symbol name) override;
  void no_ivar_put(rt::Symbol name, const rt::Usual& value) override;

 private:
  rt::Ref<data::DBFSERVER> attached_;
};

// Copies of a table's records with their record numbers (column REC_OF_DS).
class FILTERARRAYSERVER : public BARRAYSERVER {
 public:
  explicit FILTERARRAYSERVER(rt::Ref<data::DBFSERVER> source);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  const rt::Ref<data::DBFSERVER>& OSERVER() const { return source_; }
  const rt::Array& ASTRU() const { return astru_; }
  const std::vector<rt::Symbol>& AFIELDS() const { return afields_; }
  std::size_t FCOUNT() const { return fcount_; }
  const rt::Array& ADATAREC() const { return datarec_; }

  // Collects the source's current record (field values, then its number).
  bool ADDREC();
  // Shows the collected rows.
  bool USEREC() { return USE(datarec_); }
  // Drops the collection and the orders.
  bool CLEAR();
  // Closes the source server, then the array.
  bool CLOSE() override;
  // Order scopes are not kept on this server.
  bool ORDERSCOPE(const rt::Usual& = {}, const rt::Usual& = {}) { return true; }
  std::int64_t RECNOOFSERVER();
  bool POSITIONSERVER();

 private:
  rt::Ref<data::DBFSERVER> source_;
  rt::Array astru_;
  std::vector<rt::Symbol> afields_;
  std::size_t fcount_ = 0;
  rt::Array datarec_;
};

}  // namespace quim::ui
