// The lookup fields of the inventory and party masters, and the browse
// lists they open.
//
// Each field is an EMPTYTBTABLESLE (its owner creates the list once its
// tables are open) preset with its list class, field spec, search order and
// return order:
//
//   ECUSTOMERNAMESLE / ECUSTOMERCODESLE / ECUSTOMERDLSLE   customers of the
//       current principal (those with no principal, principal "1" or the
//       current one in CUPCODE); the first two also take the cash-sales
//       counter when their owner sets ALLOWCASH
//   EPRODUCTCODESLE / EPRODUCTNAMESLE                      products
//   ETAXTYPESLE, EGROUPSLE, EMSGROUPSLE, EGENMASTSLE        tax types, groups,
//       product groups for messages, generic names
//   EPRODUCTTYPESLE                                        product categories
//       by name; returns the category's code
//   ESALESPERSONSLE, EDMCODESLE / EDMNAMESLE, EMSRNAMESLE / EMSRCODESLE
//                                                          field force
//   EPURMASSLE, ESUPPLIERCODESLE / ESUPPLIERNAMESLE        purchase parties
//   EHOPDCODESLE / EHOPDNAMESLE                            head-office products
//   EBANKNAMESLE, ETRANSPORTNAMESLE, EMESSAGESLE           banks, transporters,
//       invoice messages of a series: any text is accepted
//   EPCOMPANYNAMESLE                                       principals
//   ELOCATIONNAMESLE / ELOCATIONCODESLE, ESERIESSLE        godowns and document
//       series: any text is accepted
//   ESTPARTSLE                                             stock-line remarks;
//       a plain edit unless the remark list is switched on (INVREMWIDTH above
//       0 and INVREMSELECT)
//   EDMREGDIVSLE / EDMRMSLE                                the regions and
//       divisions, or the regional managers, named in the DM master; the list
//       has one fixed order and its key is DMFIELD; the manager field takes
//       any text
//   EUSERCODESLE / EUSERNAMESLE                            users
//   ESCHEDULENAMESLE                                       account schedules
//   EREPCUSTSCHEDULENAMESLE / EREPSUPSCHEDULENAMESLE       the customer or
//       supplier schedule of the settings and the schedules directly under it
//
// Filters built from outside values (the principal code, a series code) are
// closures with the values bound, never text put together from them.
#pragma once

#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "data/fieldspec.h"
#include "ui/browse/table.h"
#include "ui/controls/lookupedit.h"

namespace quim::inventory {

// What fixes one lookup field.
struct LookupPreset {
  const char* klass;
  const char* list;      // the browse list's class
  int width;             // of the CHARACTER field spec
  const char* order;     // search order; nullptr: the server's own
  const char* returns;   // return order; nullptr: none
  bool call_window = true;
  bool tab_on_enter = false;
  bool any_text = false;  // every text is accepted, found or not
  // The field spec when it is not a CHARACTER of `width`.
  rt::Ref<data::FIELDSPEC> (*spec)() = nullptr;
};

class MasterLookupField : public ui::EMPTYTBTABLESLE {
 public:
  MasterLookupField(std::string_view name, const LookupPreset& preset);
  MasterLookupField(std::string_view name, const LookupPreset& preset, gui::ControlKind kind);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT() override;
  bool TBSEEK() override;
  const LookupPreset& preset() const { return preset_; }

 private:
  const LookupPreset& preset_;
};

// The customers a customer field offers: no principal, principal "1" or the
// current principal among CUPCODE's codes. `principal` is bound, not pasted.
bool customer_offered(std::string_view cupcode, std::string_view principal);
// The messages a message field offers: series "ZZ", or the principal's code
// followed by the series code, among MSGSR's entries.
bool message_offered(std::string_view msgsr, std::string_view principal_and_series);
// The filter of a schedule field limited to an account group and the groups
// directly under it, as it reads: "SCISNO=" + the group right-aligned in 3
// + " .or.  SCMISNO=" + the same. Empty for group 0 (every schedule) and for
// a number no schedule can have (outside 1 to 999).
std::string schedule_group_filter(long group);
// Whether a schedule of that number and master is offered under the group
// (group 0: every schedule).
bool schedule_offered(long scisno, long scmisno, long group);
// Whether the stock-line remark field looks its text up in the remark list:
// a remark width above 0 and INVREMSELECT, in the system settings.
bool remark_list_on();

// The customer fields' cash-sales counter.
class CustomerLookupField : public MasterLookupField {
 public:
  using MasterLookupField::MasterLookupField;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTCREATETABLE() override;
  bool TBSEEK() override;
  bool ALLOWCASH = false;
  virtual std::string CASHACNAME() const { return "CASH SALES AT COUNTER"; }
  std::string CASHACISNO() const;
  bool ISCASH();
  std::string CUCODE();
  std::string CUNAME();

 protected:
  // The field's text compared with the counter's: the name field compares
  // names, the code field codes.
  virtual bool names_counter() const = 0;
};

#define QUIM_LOOKUP_FIELD(NAME, BASE)                                    \
  class NAME final : public BASE {                                      \
   public:                                                              \
    explicit NAME(std::string_view name = #NAME);                       \
    static const rt::ClassInfo& klass();                                \
    const rt::ClassInfo& class_info() const override { return klass(); }

QUIM_LOOKUP_FIELD(ECUSTOMERNAMESLE, CustomerLookupField)
  std::string CASHACNAME() const override;
 protected:
  bool names_counter() const override { return true; }
};
QUIM_LOOKUP_FIELD(ECUSTOMERCODESLE, CustomerLookupField)
 protected:
  bool names_counter() const override { return false; }
};
QUIM_LOOKUP_FIELD(ECUSTOMERDLSLE, MasterLookupField)
  bool POSTCREATETABLE() override;
};
QUIM_LOOKUP_FIELD(EPRODUCTCODESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(ETAXTYPESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(ESALESPERSONSLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EPURMASSLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EMSGROUPSLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EGROUPSLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EDMCODESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EDMNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EMSRNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EMSRCODESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EHOPDCODESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EHOPDNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EGENMASTSLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EPRODUCTTYPESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(ESUPPLIERCODESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(ESUPPLIERNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EBANKNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(ETRANSPORTNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EPCOMPANYNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EMESSAGESLE, MasterLookupField)
  bool POSTCREATETABLE() override;
  std::string MMSR;  // the series whose messages are offered
};
QUIM_LOOKUP_FIELD(ELOCATIONNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(ELOCATIONCODESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(ESERIESSLE, MasterLookupField) };
// Users: the code field returns the user's name (in capitals), the name
// field the user's code. Their list, the user list, opens only on demand.
QUIM_LOOKUP_FIELD(EUSERCODESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EUSERNAMESLE, MasterLookupField) };

// The stock-line remark. Whether it is a lookup is read from the settings
// when the field is made: switched off, it is a plain edit of the remark
// width (no button, no list, any text).
QUIM_LOOKUP_FIELD(ESTPARTSLE, MasterLookupField)
  void PREINIT() override;
  bool TBSEEK() override;
  // Without the list there is no button: a press anywhere is in the text.
  void rule_mouse_down(const gui::Event& e) override;
  bool lookup() const { return lookup_; }
 private:
  bool lookup_;
};

// The fields over the regions and divisions (or regional managers) of the
// DM master: their list has one order, which no request changes, and its
// key is the row's DMFIELD.
class RegionDivisionField : public MasterLookupField {
 public:
  using MasterLookupField::MasterLookupField;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT() override;
  rt::Usual ORDERKEYVAL() override;
  // The DM columns whose values the list offers.
  virtual std::vector<const char*> listed_columns() const = 0;
};
QUIM_LOOKUP_FIELD(EDMREGDIVSLE, RegionDivisionField)
  std::vector<const char*> listed_columns() const override { return {"DMREGION", "DMDIVISION"}; }
};
QUIM_LOOKUP_FIELD(EDMRMSLE, RegionDivisionField)
  std::vector<const char*> listed_columns() const override { return {"DMRM"}; }
};

// The account schedule by name: returns the schedule's number.
class ESCHEDULENAMESLE : public MasterLookupField {
 public:
  explicit ESCHEDULENAMESLE(std::string_view name = "ESCHEDULENAMESLE");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

 protected:
  ESCHEDULENAMESLE(std::string_view name, const LookupPreset& preset) : MasterLookupField(name, preset) {}
};

// Makes ESCHEDULENAMESLE the control of the parameter rows of that class,
// unless a maker for it is registered already.
void offer_schedule_name_field();

// A schedule field limited to an account group of the settings and the
// groups directly under it (no limit while the setting is 0).
class GroupScheduleField : public ESCHEDULENAMESLE {
 public:
  using ESCHEDULENAMESLE::ESCHEDULENAMESLE;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTCREATETABLE() override;
  // The account group of the settings.
  virtual long group() const = 0;
};
QUIM_LOOKUP_FIELD(EREPCUSTSCHEDULENAMESLE, GroupScheduleField)
  long group() const override;
};
QUIM_LOOKUP_FIELD(EREPSUPSCHEDULENAMESLE, GroupScheduleField)
  long group() const override;
};

#undef QUIM_LOOKUP_FIELD

// The product-name field's preset (its own class adds bar codes).
const LookupPreset& product_name_preset();

// A browse list over one master table, opened in the order its lookup field
// searches (the fourth of the extra settings). It lists, it does not edit.
class MasterBrowser : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void DESTROY() override;
  data::DBFSERVER* master() const { return table_.get(); }

 protected:
  virtual rt::Ref<data::DBFSERVER> open_master(bool read_only) = 0;
  virtual const char* list_caption() const = 0;
  // The grid's columns ({caption, field, width} rows); nil: every field.
  virtual rt::Usual list_columns() const { return {}; }

 private:
  rt::Ref<data::DBFSERVER> table_;
  bool own_table_ = false;
};

// Registers the fields and lists for creation by name.
void register_lookup_field_classes();

}  // namespace quim::inventory
