// LINKWINDOW ("Adjustments"): the one-line entry form of the link list in
// entry mode. An entry links part of the settling line either to an open
// bill of the same account (a bill link: both lines' link totals move) or
// to another account (an account link: an extra line of the settling
// voucher carries the amount to that account, taken off the settling line).
//
// The rules behind the fields are in linkrules.h; the form shows their
// reasons. The settling line's context is its list's (LINKBROWSER).
//
// Promises:
//  - Before anything is written the save locks the bill, the settling line
//    and a stored link, reads their amounts again and refuses an amount
//    that would settle more than either has open.
//  - A change of kind (bill to account or back) carries nothing of the old
//    settled line into the new link.
//  - When the ledger part of a save cannot be written, the link row does
//    not stay: the ledger and the links agree, and the user is told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accounting/receivables/linkrules.h"
#include "ui/forms/form.h"

namespace quim::accounting::receivables {

class LINKBROWSER;

class LINKWINDOW : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  ~LINKWINDOW() override;

  void INIT() override;
  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  // Links are dated by their settling line: no entry date of their own.
  bool FIRSTDATECONTROL(gui::Control* = nullptr) override { return true; }
  bool SHOWINCENTER();
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  bool TBUPDATEMODIFY();
  void TBDELETE(bool move = true) override;
  bool TBFORMUNLOAD(bool saved) override;
  void DESTROY() override;

  bool TBSLEVALID_MLINKEDNUMBER();
  bool TBSLEVALID_MLINKEDACISNO();
  bool TBVALID_MDRAMOUNT();
  bool TBVALID_MCRAMOUNT();

  std::string PLINKEDSR, PLINKEDVN, PLINKEDIS;
  double MADJAMT = 0;
  bool LALLOWACCOUNT = true;

 private:
  LINKBROWSER* owner_list() const;
  std::string text(const char* name) const;
  double number(const char* name) const;
  void put(const char* name, const rt::Usual& v);
  void enable(const char* name, bool on);
  void focus(const char* name);
  bool amount_valid(Side side);
  // The stored link the form shows (modify and delete), as loaded.
  struct Stored {
    bool present = false;
    LinkKind kind = LinkKind::Bill;
    std::string series, number, line;
    double amount = 0;
  };
  Stored stored_;
  // Ledger lines this save holds locked, by record number.
  std::vector<std::int64_t> held_;
  std::int64_t held_link_ = 0;
  // Locks the line of `key` in the list's ledger and keeps it; empty when
  // held, else the reason.
  std::string hold(const std::string& key, bool* missing = nullptr);
  // Unlocks the held ledger lines; release_all() the held link row as well.
  void release_lines();
  void release_all();
  // Adds `by` to a link total of a held line.
  bool move_total(const std::string& key, const char* field, double by);
};

}  // namespace quim::accounting::receivables
