// The schedule master: the list of a company's schedules (SCHEDULEBROWSER)
// and the form of one schedule (SCHEDULEWINDOW), on the masters' shared
// protocol (reservation of the number under "SCCD" and of the upper-cased
// name under "SCNM" while a form adds or changes them).
//
// The form keeps a schedule's number, name, statement ("B", "P", "T"),
// nature, master schedule and two flags. A saved schedule's number is
// changed only by CHANGESCHEDULENO. The list refuses to delete a schedule
// that an account, a schedule below it or a day-book column uses.
//
// SCHEDULEBROWSERWS opens forms that may change and delete schedules while
// a data-lock date is set.
#pragma once

#include <string>
#include <vector>

#include "accounting/masters/masterbrowser.h"
#include "accounting/masters/masterform.h"

namespace quim::accounting {

class SCHEDULEBROWSER : public masters::MASTERBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  masters::MasterList master_list() const override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  // The delete guard, then the protocol's delete.
  bool TBREMOVE() override;

  bool UNLOCKSECURITY = false;
};

class SCHEDULEBROWSERWS final : public SCHEDULEBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
};

class SCHEDULEWINDOW final : public masters::MASTERFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::vector<masters::MasterKey> master_keys() const override;
  const char* master_table() const override { return "SCHEDULE"; }
  bool exempt_from_lock_date() const override { return unlocked_; }
  masters::DeleteRefusal delete_refusal() override;

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBFORMAT() override;
  bool TBSETFOCUS() override;
  bool TBFORMLOAD() override;
  void LISTBOXSELECT(const gui::Event& e) override;

  // Leaving the number: unique, within 1 to 999, reserved.
  bool TBVALID_MSCISNO(const rt::Usual& value, gui::Control* control);
  // Leaving the name: unique, reserved; a new schedule is offered the next
  // number.
  bool TBVALID_MSCNAME(const rt::Usual& value, gui::Control* control);
  // Leaving the master's number: its name chosen, or the master cleared.
  // Never keeps the focus.
  bool TBVALID_MSCMISNO(const rt::Usual& value, gui::Control* control);

  int number() const;

 private:
  void fill_masters();
  void clear_master();
  bool unlocked_ = false;
};

void register_schedule_master_classes();

}  // namespace quim::accounting
