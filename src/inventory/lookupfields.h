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
//   ESALESPERSONSLE, EDMCODESLE / EDMNAMESLE, EMSRNAMESLE / EMSRCODESLE
//                                                          field force
//   EPURMASSLE, ESUPPLIERCODESLE / ESUPPLIERNAMESLE        purchase parties
//   EHOPDCODESLE / EHOPDNAMESLE                            head-office products
//   EBANKNAMESLE, ETRANSPORTNAMESLE, EMESSAGESLE           banks, transporters,
//       invoice messages of a series: any text is accepted
//   EPCOMPANYNAMESLE                                       principals
//
// Filters built from outside values (the principal code, a series code) are
// closures with the values bound, never text put together from them.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "ui/lookupedit.h"
#include "ui/table.h"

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
};

class MasterLookupField : public ui::EMPTYTBTABLESLE {
 public:
  MasterLookupField(std::string_view name, const LookupPreset& preset);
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
QUIM_LOOKUP_FIELD(ESUPPLIERCODESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(ESUPPLIERNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EBANKNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(ETRANSPORTNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EPCOMPANYNAMESLE, MasterLookupField) };
QUIM_LOOKUP_FIELD(EMESSAGESLE, MasterLookupField)
  bool POSTCREATETABLE() override;
  std::string MMSR;  // the series whose messages are offered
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

 private:
  rt::Ref<data::DBFSERVER> table_;
  bool own_table_ = false;
};

// Registers the fields and lists for creation by name.
void register_lookup_field_classes();

}  // namespace quim::inventory
