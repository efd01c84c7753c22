// The ordering service's party codes kept in the branch parties: ECUST in
// the customer table, ESUP in the supplier table, and the link lists that
// show and change them (CULINKBROWSER, SULINKBROWSER).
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

// The link list of one side: the branch parties in code order with their
// ordering-service codes. Modify asks for the code; Remove clears it after a
// question. Neither adds nor deletes a party.
class PartyLinkBrowser : public ui::TBTABLE {
 public:
  explicit PartyLinkBrowser(PartySide side) : side_(side) {}

  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  rt::Array GETBROWSERCOL() const;
  bool TBADD() override { return false; }
  bool TBMODIFY() override;
  bool TBREMOVE() override;
  void DESTROY() override;
  // Stores the code for the highlighted party and shows the list again;
  // a refusal is said in a box. True when it was written.
  bool change_link(std::string_view link_code);
  data::DBFSERVER* parties() const { return parties_.get(); }
  PartySide side() const { return side_; }

 private:
  std::string highlighted_code();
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

class PartyMappingBrowser : public ui::TBTABLE {
 public:
  explicit PartyMappingBrowser(PartySide side) : side_(side) {}
  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  bool TBADD() override { return false; }
  bool TBREMOVE() override { return false; }
  // Asks the branch party's code for the highlighted row.
  bool TBMODIFY() override;
  // Gives the highlighted row the branch party; false with a box when the
  // code is empty or names no party.
  bool assign_branch(std::string_view branch_code);
  // Stores the mapping and closes; false (the list stays) when the supplier
  // side has a row without a branch party or some rows could not be stored.
  bool TBEXIT() override;
  ui::BARRAYSERVER* rows() const { return rows_.get(); }
  rt::Object* importer() const { return OPIIMPORT.get(); }

  rt::Ref<rt::Object> OPIIMPORT;

 private:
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

void register_party_link_classes();

}  // namespace quim::maintenance::masterupd
