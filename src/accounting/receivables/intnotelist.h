// The interest rows of INTCRDR in the list INTCRDRBROWSER ("Interest Debit
// Calculation List"): the user ticks "Create D.N." for the rows to charge,
// may correct a row's cheque date or rate (late days and interest follow)
// and may remove rows without a note; "&OK" posts one debit note per
// ticked row and marks the others as not wanted.
//
// Promises:
//  - The list works on INTCRDR alone: when another user has the table
//    open, "Interest table is in use by another user" is shown and the
//    list does not open.
//  - Notes are posted only with a debit-note series and an interest
//    account that exists; otherwise nothing is written and the reason is
//    shown. Rows whose interest is not above 0 get no note.
//  - Each note is written through the one voucher writer; the row keeps
//    the note's number in the same unit, so a note that fails leaves
//    neither a voucher nor a row pointing to one.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "ui/browse/table.h"

namespace quim::accounting::receivables {

struct NotesOutcome {
  long posted = 0;
  long declined = 0;   // rows marked "_NO_INT"
  std::string reason;  // empty when every ticked row got its note
};
// PBOK's work on an open INTCRDR: every ticked row without a note gets
// one in `series`, every unticked undecided row is marked "_NO_INT".
// Stops at the first note that cannot be written.
NotesOutcome post_interest_notes(data::DBFSERVER& rows, std::string_view series, rt::Date today);

// Late days and interest of the row the table stands on, after its cheque
// date (`cheque_date_changed`) or its rate was edited. Writes them under
// the record's lock; false when the lock was refused.
bool recompute_interest_row(data::DBFSERVER& rows, bool cheque_date_changed);

class INTCRDRBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using ui::TBTABLE::POSTINIT;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void SHOW() override;
  void SHOW(int show_state, std::string_view series);
  bool ADDTOOLBAR();
  rt::Usual CELLEDIT(int mode, int row = 0, int column = 0) override;
  bool TBREMOVE() override;
  bool PBOK();
  void DESTROY() override;

  std::string VNTYPE;
  rt::Ref<data::DBFSERVER> OINTCRDR;

 private:
  std::string column_field(int column) const;
};

// The debit-note voucher type the calculation window saved last (empty
// when none was saved).
std::string saved_debit_note_series();

// Opens the list over the shell window with the debit-note series.
rt::Ref<INTCRDRBROWSER> open_interest_list(rt::Ref<gui::Window> owner, std::string_view series);

void register_interest_list_class();

}  // namespace quim::accounting::receivables
