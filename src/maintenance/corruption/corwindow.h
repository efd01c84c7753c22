// CORWINDOW: corruption removal. The user picks data tables of the current
// company; each picked table is checked from its first record with the
// record checks, every flagged record is listed with a tick, and the
// ticked records are marked deleted.
//
// CORRUPTIONHANDLER is the same window opened the other way round: the
// pick list "File List" comes first, and the window opens on the findings.
//
// Promises:
//  - While the window is open this station holds the company alone: when
//    another station works in it the window refuses with "Sharing By
//    Others" and does not open; the node table is opened shared again when
//    the window closes.
//  - Every scan starts at each table's first record.
//  - Removal walks every ticked row. Each record is checked again, locked,
//    and deleted only while it is still flagged and its identifying fields
//    are those the scan showed; a record another station holds, one changed
//    or mended since, and one no longer in the table are left and listed.
//  - A flagged ledger line is removed alone: its amount is taken off its
//    account's balance, its bill links go, and the line goes with its
//    narration. A line whose account does not exist is refused.
//  - Every record deleted, left or refused has its line in "REPAIR.LOG",
//    followed by the counts; the end is told in one box.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maintenance/corruption/corruption.h"
#include "platform/runtime/object.h"
#include "ui/windows/datawindow.h"

namespace quim::ui {
class BARRAYSERVER;
class TBBROWSER;
}  // namespace quim::ui
namespace quim::maintenance::repairs {
class CompanyAlone;
}
namespace quim::maintenance::reposting {
class RepairLog;
}

namespace quim::maintenance::corruption {

// One table the window offers: its name (also the TABLE of its rows) and
// the status-bar text while it is checked.
struct OfferedTable {
  const char* name;
  const char* status;
};
const std::vector<OfferedTable>& offered_tables();

// The pick list's rows: display rows {label} and range rows {name, TRUE,
// principal code}; the label carries the principal code in front of the
// name when several principals are kept.
struct FileChoice {
  rt::Array display, ranges;
};
FileChoice file_choice();

// Checks the named tables, each from its first record, in the order given;
// `status` gets each table's status text.
CorruptRows scan_tables(const std::vector<std::string>& names,
                        const std::function<void(std::string_view)>& status = {});

// The names ticked in the range rows, in their order.
std::vector<std::string> ticked_names(const rt::Array& ranges);

struct RemovalSummary {
  int deleted = 0;
  std::vector<std::string> left;     // "TABLE record N: why"
  std::vector<std::string> refused;  // ledger lines whose account does not exist
};

// Removes the ticked rows' records as the promises say; journaled in `log`.
RemovalSummary remove_ticked(const CorruptRows& rows, reposting::RepairLog& log);

// The text of the closing box.
std::string removal_text(const RemovalSummary& s);

class CORWINDOW : public ui::TBDATAWINDOW {
 public:
  CORWINDOW();
  ~CORWINDOW() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  void DESTROY() override;

  void PBFILES();
  void PBSELECT();
  void PBSELECTALL();
  void PBDESELECTALL();
  void PBINVERTALL();
  virtual void PBOK();
  void PBEXIT();

  rt::Array FILELISTARRAY, FILELISTRNGARRAY;
  // The findings as the grid shows them: {SELECTED, TABLE, CODE1, NAME1,
  // REMARK, RECNO} rows; `rows_` keeps what identifies each record.
  rt::Array RECARRAY;
  const CorruptRows& findings() const { return rows_; }
  ui::TBBROWSER* browser() const;
  ui::BARRAYSERVER* list() const { return server_.get(); }

 protected:
  void on_cell_event(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;
  // Takes the company for the window; false (the box shown) when another
  // station works in it.
  bool take_company();
  // Asks for the tables (caption given); false when the pick was left.
  // `shown`: the window is on the screen already.
  bool pick_files(std::string_view caption, bool shown);
  // Scans the last confirmed choice and shows the findings; closes the
  // window with "No Corruption Found" when there are none.
  void scan_and_show();

 private:
  void flip(long row);
  void refresh(bool keep_row);
  rt::Ref<ui::BARRAYSERVER> server_;
  CorruptRows rows_;
  std::unique_ptr<repairs::CompanyAlone> alone_;
};

// CORRUPTIONHANDLER: SHOW asks "File List" first and, when the user
// confirms, scans the chosen tables (RUN) and opens on the findings.
// Looking needs no permission; removing does: OK asks the maintenance
// password (once per window) before the first record is deleted, as the
// removal window's command does before it opens.
class CORRUPTIONHANDLER : public CORWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void SHOW() override;
  void RUN();
  void PBOK() override;

 private:
  bool may_remove_ = false;
};

void register_corruption_windows();

}  // namespace quim::maintenance::corruption
