// The mail scheduler: the list of schedule entries (MAILSCHEDULARBROWSER)
// and the entry form (MAILSCHEDULAR) in which an entry says what is sent
// (a greeting, a transaction's message, a report), by e-mail or SMS, on
// which days, to whom, and with which message template. The parties picked
// under "List" are stored in MAILLINK when a new entry is saved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mail/queues.h"
#include "ui/browse/table.h"
#include "ui/forms/form.h"

namespace quim::mail {

// The message templates the form proposes.
std::string SALESINVOICETEMPLATE();
std::string ANNIVERSARYTEMPLATE();
std::string BIRTHDAYTEMPLATE();

// Which controls a choice on the form disables and enables.
struct EnablingRule {
  std::vector<std::string> disable, enable;
};
// The rule of a radio button chosen (by its name), or of "new entry"
// ("TBINIT"); none for a name without one.
const EnablingRule* enabling_rule(std::string_view event);

// What stops an entry from being saved: empty when nothing does.
std::string schedule_entry_fault(std::string_view apply_on, std::string_view transaction, std::string_view report);

// The parties of a recipient kind ("CU", "SU", "MR", "DM") for the pick
// list: display rows {name + " " + code} and selection rows {code, true,
// name}, by name. Empty for any other kind.
void party_rows(std::string_view kind, rt::Array& display, rt::Array& selection);

// Deletes every MAILLINK row of an entry, whatever its recipient kind.
// False (and `why`) when a row could not be deleted.
bool delete_entry_links(std::int64_t entry, std::string* why = nullptr);

class MAILSCHEDULARBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<MAILSCHEDULARBROWSER> open(rt::Ref<gui::Window> owner);

  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void DESTROY() override;
  MAILSCH* schedule() const { return table_.get(); }

 private:
  rt::Ref<MAILSCH> table_;
};

class MAILSCHEDULAR : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Opened without its list (by name), the form works on its own server.
  rt::Ref<data::DBFSERVER> open_own_server() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  bool TBFORMLOAD() override;
  bool TBFORMUNLOAD(bool saved) override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  void TBDELETE(bool move = true) override;
  void LISTBOXSELECT(const gui::Event& e) override;

  // "List": the parties of the chosen kind, all ticked, for the user to
  // untick; Cancel keeps the list picked before.
  bool PBLIST();
  bool PBMAILSETUP();
  bool PBSMSSETUP();
  bool SALESINVOICEFORMAT();
  bool ANNIVERSARYMESSAGE();
  bool BIRTHDAYMESSAGE();
  // Writes the ticked parties of the last list for a new entry.
  bool UPDATEINMAILLINK();

  rt::Usual value(const char* control) const;
  void value(const char* control, const rt::Usual& v);
  std::string text(const char* control) const;
  // The text shown for the chosen item of a list.
  std::string shown(const char* control) const;

  rt::Array APARTYARR;
  rt::Array APARTYRNGARR;

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  void apply(std::string_view event);
  void enable(const char* name, bool on);
  std::int64_t entry_no() const;
};

void register_scheduler_classes();

}  // namespace quim::mail
