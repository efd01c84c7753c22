// The links of one ledger line: LINKBROWSER lists them through
// LINKBROWSERSERVER. In entry mode it lists the links the line makes (the
// bills and accounts it settles) and adds, changes and removes them through
// the entry form LINKWINDOW; in display mode it lists, read only, the links
// other lines make to it. It keeps the settling line's context that the
// entry form reads and writes, and shows the line's running totals in its
// caption.
//
// Opened by the bill adjustment dialog LINKADJWINDOW, which runs it
// modally; closing the list gives the dialog back its place, or closes it
// too when the dialog opened the list directly.
//
// Promises:
//  - The date of a link's settling line is found by an exact seek: a link
//    whose settling line is gone shows no date rather than another line's.
//  - A link made by a post-dated cheque is not removed here.
//  - An account link on a voucher dated on or before the lock date is not
//    removed while the lock holds the operator.
#pragma once

#include <string>

#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "platform/runtime/date.h"
#include "ui/browse/table.h"

namespace quim::accounting::receivables {

class LINKADJWINDOW;

// The link table with two columns read from the settling line.
class LINKBROWSERSERVER : public data::accounting::LINK {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT(const rt::Usual& arg) override;

  // The settling line's date; empty when the line is not in the ledger.
  rt::Date LINKDATE();
  // The first 35 characters of the settling line's narration.
  std::string LINKPART();
  // The settled bill as series "-" number, or "A/c:" and an account link's
  // account; the settling voucher as series "-" number.
  std::string LINKEDREFNO();
  std::string LINKNO();
  double LINKDRAMOUNT();
  double LINKCRAMOUNT();

  rt::Ref<data::accounting::GRLEDGER> GRLEDGER;
};

class LINKBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the list of one line's links: entry mode lists the links it
  // makes, display mode those made to it. `dialog` is the dialog that opens
  // it, which runs it modally (the list then has no owner of its own), or
  // null for a list of `owner`. Null, after a box, when the tables cannot
  // be opened.
  static rt::Ref<LINKBROWSER> open(rt::Ref<gui::Window> owner, std::string_view series, std::string_view number,
                                   std::string_view line, bool entry, LINKADJWINDOW* dialog, bool allow_account = true);
  void construct_by_name(rt::Ref<gui::Window> owner) override;

  using ui::TBTABLE::POSTINIT;
  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  bool SETSCOPE(std::string_view series, std::string_view number, std::string_view line);
  bool SHOWINCENTER();
  void SHOW() override;
  void ACTIVATE() override;
  bool UPDATECAPTION();
  std::string MAINCAPTION() const { return "Enter Adjstments/Links"; }
  bool TBWINDOWATTOP() const override { return true; }
  bool TBADD() override;
  bool TBMODIFY() override;
  bool TBREMOVE() override;
  void DESTROY() override;

  // The open amount of the line as the list shows it.
  double open_amount() const { return MGLAMOUNT + MGLLINKED + MGLLINK; }
  // Reads the line's amounts again from the ledger.
  bool reread_line();

  rt::Ref<LINKBROWSERSERVER> LINKTBL;
  rt::Ref<data::accounting::GRLEDGER> GRLEDGER;
  std::string MGLVTSERIES, MGLVHNO, MGLISNO;
  std::string MACISNO = std::string(7, ' ');
  rt::Date MDATE;
  double MGLAMOUNT = 0, MGLLINK = 0, MGLLINKED = 0;
  bool UPDATEHERE = true;
  bool LENTRYFLAG = true;
  bool LALLOWACCOUNT = true;
  rt::Ref<LINKADJWINDOW> OLINKADJWINDOW;

 private:
  // The first activation of a shown list opens the entry form for a line
  // without links (the list runs modally: only then is it on the screen).
  void open_first_entry();
  bool first_entry_done_ = false;
  bool opened_ = false;  // the servers were opened by open()
};

// Whether account links on a voucher of this date are refused: dated on or
// before the lock date while the lock holds the operator.
bool account_links_locked(rt::Date voucher_date);

// Registers LINKBROWSER, LINKBROWSERSERVER, the entry form and the dialog.
void register_link_classes();

}  // namespace quim::accounting::receivables
