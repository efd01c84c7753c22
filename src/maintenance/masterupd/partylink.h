// The ordering service's party codes kept in the branch parties: ECUST in
// the customer table, ESUP in the supplier table; the link lists that show
// and change them (CULINKBROWSER, SULINKBROWSER), the mapping lists an
// importer fills them through (CHANGECUCODEBROWSER, CHANGESUCODEBROWSER)
// and the entry form of both (CHANGECUCODEWINDOW, CHANGESUCODEWINDOW).
//
// An importer of ordering-service documents finds the branch party of a code
// through the tags CU_EM / SU_EM, so one code names one party: storing a code
// in a party clears it from every other party that held it.
//
// Promises:
//  - A code longer than the field (20) is refused; nothing is written.
//  - The party and every other holder of the code are locked before the
//    first write; when any of them is held by another station nothing is
//    written and the refusal names the records.
//  - Only the code field changes; no party is added or deleted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "ui/browse/table.h"
#include "ui/forms/form.h"
#include "ui/grid/arrayserver.h"

namespace quim::maintenance::masterupd {

enum class PartySide { Customer, Supplier };

// The names one side works with.
struct PartyNames {
  const char* table;      // CUSTOMER / SUPPLIER
  const char* code;       // CUCODE / SUCODE
  const char* name;       // CUNAME / SUNAME
  const char* link;       // ECUST / ESUP
  const char* code_tag;   // CU_CD / SU_CD
  const char* link_tag;   // CU_EM / SU_EM
  const char* noun;       // "Customer" / "Supplier"
};
const PartyNames& party_names(PartySide side);

inline constexpr std::size_t kLinkCodeWidth = 20;

struct LinkOutcome {
  bool written = false;
  std::string reason;                  // why nothing was written ("" when written)
  std::vector<std::string> not_locked;  // party codes another station holds
  std::vector<std::string> cleared;     // other parties the code was taken from
};

// Gives the party `party_code` the ordering-service code `link_code` (blank:
// clears the party's code), taking it from any other party holding it.
LinkOutcome set_party_link(PartySide side, std::string_view party_code, std::string_view link_code);
// The same on an open party table, for its record `target`. The open may
// hold that record's lock already (an entry form saving it); whatever it
// holds is released once the change is committed. The table's order,
// filter and record are as they were afterwards.
LinkOutcome set_party_link(PartySide side, data::DBFSERVER& parties, std::int64_t target, std::string_view link_code);
// Why set_party_link would write nothing, asked before the change and
// writing nothing itself: the code is too long, or records it would touch
// are held by another station (every one of them named). Empty when it
// would go through.
std::string party_link_refusal(PartySide side, data::DBFSERVER& parties, std::int64_t target,
                               std::string_view link_code);
// Why `branch_code` cannot be the branch party of a mapping row: it is
// empty ("Empty Customer Code" / "Empty Supplier Code") or names no party.
// Empty when it names one.
std::string branch_refusal(PartySide side, std::string_view branch_code);

// The link list of one side: the branch parties in code order with their
// ordering-service codes. Modify opens the mapping form on the highlighted
// party, whose code it edits; Remove clears the code after a question.
// Neither adds nor deletes a party. The list stays in view, disabled, while
// its form is open.
class PartyLinkBrowser : public ui::TBTABLE {
 public:
  explicit PartyLinkBrowser(PartySide side) : side_(side) {}

  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  rt::Array GETBROWSERCOL() const;
  bool TBADD() override { return false; }
  bool TBREMOVE() override;
  void DESTROY() override;
  data::DBFSERVER* parties() const { return parties_.get(); }
  PartySide side() const { return side_; }

 private:
  PartySide side_;
  rt::Ref<data::DBFSERVER> parties_;
};

class CULINKBROWSER final : public PartyLinkBrowser {
 public:
  CULINKBROWSER() : PartyLinkBrowser(PartySide::Customer) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class SULINKBROWSER final : public PartyLinkBrowser {
 public:
  SULINKBROWSER() : PartyLinkBrowser(PartySide::Supplier) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// ---------------------------------------------------------------- the mapping lists
//
// An importer of ordering-service documents opens a mapping list with its
// rows of {outside code, branch code, branch name} (MCUARRAY / MSUARRAY, an
// access and assign of the importer, passed as the list's extra argument);
// the user gives each row a branch party, and Exit stores each outside code
// in its branch party (taking it from any other party) and, on the customer
// side, calls the importer's RUN.

struct MappingRow {
  std::string outside, branch, name;
};
struct MappingOutcome {
  bool refused = false;                 // nothing stored (the supplier side's empty rows)
  std::string refusal;
  int stored = 0;
  std::vector<std::string> not_stored;  // "outside code: why" for each row not stored
};
// Stores the rows in order (a later row wins for the same branch party);
// rows without a branch code store nothing (the supplier side refuses
// them all first).
MappingOutcome store_mapping(PartySide side, const std::vector<MappingRow>& rows);
std::vector<MappingRow> mapping_rows(const rt::Array& rows);

// The in-memory tables of the mapping lists.
class EXCUSTLIST final : public ui::BARRAYSERVER {
 public:
  EXCUSTLIST();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};
class EXSUPLIST final : public ui::BARRAYSERVER {
 public:
  EXSUPLIST();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// The list stays in view, disabled, while its form edits a row.
class PartyMappingBrowser : public ui::TBTABLE {
 public:
  explicit PartyMappingBrowser(PartySide side) : side_(side) {}
  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  bool TBADD() override { return false; }
  bool TBREMOVE() override { return false; }
  // Stores the mapping and closes; false (the list stays) while the form is
  // open, when the supplier side has a row without a branch party, or when
  // some rows could not be stored.
  bool TBEXIT() override;
  // Closing the window by any other way stores the mapping as Exit does.
  bool QUERYCLOSE() override;
  ui::BARRAYSERVER* rows() const { return rows_.get(); }
  rt::Object* importer() const { return OPIIMPORT.get(); }
  PartySide side() const { return side_; }

  rt::Ref<rt::Object> OPIIMPORT;

 private:
  // Hands the rows back to the importer and stores them; true when the
  // list may close.
  bool store();
  PartySide side_;
  rt::Ref<ui::BARRAYSERVER> rows_;
};

class CHANGECUCODEBROWSER final : public PartyMappingBrowser {
 public:
  CHANGECUCODEBROWSER() : PartyMappingBrowser(PartySide::Customer) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};
class CHANGESUCODEBROWSER final : public PartyMappingBrowser {
 public:
  CHANGESUCODEBROWSER() : PartyMappingBrowser(PartySide::Supplier) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// ---------------------------------------------------------------- the mapping forms
//
// The entry form of both kinds of list, editing one row. On a mapping list
// it gives the row its branch party, chosen by code or by name; OK puts the
// party into the row (stored in the party when the list closes). On a link
// list the branch party is the highlighted one and the form edits its
// ordering-service code; OK stores the code at once, taking it from any
// other party that held it. A code another station's records stand in the
// way of is refused with every such record named, and the form stays open.
class PartyCodeForm : public ui::TBFORM {
 public:
  explicit PartyCodeForm(PartySide side) : side_(side) {}
  void INIT() override;
  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBREAD() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  bool TBSETFOCUS() override;
  // The look-up fields' hooks: after a valid code the name field shows that
  // party; after a party chosen by name the code field takes its code.
  bool code_chosen();
  bool name_chosen();
  PartySide side() const { return side_; }
  // The form edits a party of a link list (else a row of a mapping list).
  bool on_link_list() const;

 private:
  // The row the form shows: the link list's party (the form's own server)
  // or the mapping list's row; null when there is none.
  util::TableServer* row();
  std::string text_of(const char* control) const;
  void put(const char* control, const std::string& text);
  // The party the code field's look-up stands on after a seek of `code`;
  // its name, or empty when the code names none.
  std::string name_of_code(const std::string& code);
  PartySide side_;
};

class CHANGECUCODEWINDOW final : public PartyCodeForm {
 public:
  CHANGECUCODEWINDOW() : PartyCodeForm(PartySide::Customer) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool TBSLEVALID_MNEWCUCD() { return code_chosen(); }
  bool TBSLEVALID_MNEWCUNAME() { return name_chosen(); }
};
class CHANGESUCODEWINDOW final : public PartyCodeForm {
 public:
  CHANGESUCODEWINDOW() : PartyCodeForm(PartySide::Supplier) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool TBSLEVALID_MNEWSUCD() { return code_chosen(); }
  bool TBSLEVALID_MNEWSUNAME() { return name_chosen(); }
};

void register_party_link_classes();

}  // namespace quim::maintenance::masterupd
