#include "inventory/lookupfields.h"

#include "inventory/productlookup.h"

#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/inventory/customer.h"
#include "data/inventory/fieldforce.h"
#include "data/inventory/group.h"
#include "data/inventory/product.h"
#include "data/inventory/productmasters.h"
#include "data/inventory/purmas.h"
#include "data/inventory/reminders.h"
#include "data/inventory/supplier.h"
#include "data/inventory/taxtype.h"
#include "data/inventory/transporters.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "settings/constants.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::inventory {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string str(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

// The presets, one row per field.
const LookupPreset kCustomerName{"ECUSTOMERNAMESLE", "CUSTOMERBROWSER", 40, "CU_NM", "CU_CD"};
const LookupPreset kCustomerCode{"ECUSTOMERCODESLE", "CUSTOMERBROWSER", 7, "CU_CD", "CU_NM", false, true};
const LookupPreset kCustomerDl{"ECUSTOMERDLSLE", "CUSTOMERBROWSER", 30, "CU_DL", nullptr, false};
const LookupPreset kProductCode{"EPRODUCTCODESLE", "PRODUCTBROWSER", 12, "PD_CD", "PD_NM", false, true};
const LookupPreset kProductName{"EPRODUCTNAMESLE", "PRODUCTBROWSER", 40, "PD_NM", "PD_CD"};
const LookupPreset kTaxType{"ETAXTYPESLE", "TAXTYPEBROWSER", 7, nullptr, nullptr, false};
const LookupPreset kSalesPerson{"ESALESPERSONSLE", "SPMASBROWSER", 5, "SP_CD", nullptr, false};
const LookupPreset kPurMas{"EPURMASSLE", "PURMASBROWSER", 10, "PM_NM", nullptr};
const LookupPreset kMsGroup{"EMSGROUPSLE", "MSGROUPBROWSER", 7, "MG_CD", nullptr};
const LookupPreset kGroup{"EGROUPSLE", "GROUPBROWSER", 7, "GP_CD", nullptr};
const LookupPreset kDmCode{"EDMCODESLE", "DMBROWSER", 5, "DM_CD", "DM_NM", false};
const LookupPreset kDmName{"EDMNAMESLE", "DMBROWSER", 30, "DM_NM", "DM_CD"};
const LookupPreset kMsrName{"EMSRNAMESLE", "MSRBROWSER", 30, "MR_NM", "MR_CD"};
const LookupPreset kMsrCode{"EMSRCODESLE", "MSRBROWSER", 5, "MR_CD", "MR_NM", false};
const LookupPreset kHoCode{"EHOPDCODESLE", "PRODUCTHOBROWSER", 12, "PDCDMAS", "PDNMMAS", false};
const LookupPreset kHoName{"EHOPDNAMESLE", "PRODUCTHOBROWSER", 40, "PDNMMAS", "PDCDMAS"};
const LookupPreset kGeneric{"EGENMASTSLE", "GENERICBROWSER", 50, "GEN_NM", "GEN_CD"};
const LookupPreset kSupplierCode{"ESUPPLIERCODESLE", "SUPPLIERBROWSER", 7, "SU_CD", "SU_NM", false, true};
const LookupPreset kSupplierName{"ESUPPLIERNAMESLE", "SUPPLIERBROWSER", 40, "SU_NM", "SU_CD"};
const LookupPreset kBank{"EBANKNAMESLE", "BANKBROWSER", 30, "BK_NM", nullptr, false, false, true};
const LookupPreset kTransport{"ETRANSPORTNAMESLE", "TRANSPORTBROWSER", 30, "TR_NM", nullptr, false, false, true};
const LookupPreset kPrincipal{"EPCOMPANYNAMESLE", "PCOMPANYSELECTIONBROWSER", 30, "PC_NM", "PC_CD"};
const LookupPreset kMessage{"EMESSAGESLE", "MSGBROWSER", 80, "MSG_MSG", nullptr, false, false, true};

// The server a field looks up in, as the table class it is.
data::DBFSERVER* server_of(ui::TBTABLESLE& f) { return dynamic_cast<data::DBFSERVER*>(f.TBSERVER.get()); }

// Sets a filter on the field's server that keeps the rows `keep` accepts;
// `shown` is how the filter reads. The block reads the server it filters,
// which owns it, so it holds no reference to it.
void filter_by(ui::TBTABLESLE& f, std::function<bool(data::DBFSERVER&)> keep, std::string shown) {
  data::DBFSERVER* s = server_of(f);
  if (!s) return;
  f.TBFILTER(Usual(rt::make_block([s, keep = std::move(keep)](std::span<const Usual>) { return Usual(keep(*s)); },
                                  std::move(shown))));
}

void filter_customers(ui::TBTABLESLE& f) {
  const std::string principal = util::trim(data::current_principal());
  filter_by(
      f, [principal](data::DBFSERVER& s) { return customer_offered(str(s.FIELDGET(Usual("CUPCODE"))), principal); },
      "customers of principal " + principal);
}

}  // namespace

// ============================================================ rules

bool customer_offered(std::string_view cupcode, std::string_view principal) {
  const std::string codes = util::trim(cupcode);
  if (codes.empty() || codes.find('1') != std::string::npos) return true;
  return !principal.empty() && codes.find(principal) != std::string::npos;
}

bool message_offered(std::string_view msgsr, std::string_view principal_and_series) {
  if (msgsr.find("ZZ") != std::string_view::npos) return true;
  return !principal_and_series.empty() && msgsr.find(principal_and_series) != std::string_view::npos;
}

const LookupPreset& product_name_preset() { return kProductName; }

// ============================================================ the base field

MasterLookupField::MasterLookupField(std::string_view name, const LookupPreset& preset)
    : ui::EMPTYTBTABLESLE(name), preset_(preset) {}

void MasterLookupField::PREINIT() {
  TBTABLESYM = Symbol(preset_.list);
  FIELDSPEC(rt::make_ref<data::CHARACTERFS>(preset_.width));
  if (preset_.order) TBINDEXORD(Usual(preset_.order));
  if (preset_.returns) TBINDEXORDFORRETURNVAL = Usual(preset_.returns);
  CALLWINDOW = preset_.call_window;
  TABONENTER = preset_.tab_on_enter;
  ui::EMPTYTBTABLESLE::PREINIT();
}

bool MasterLookupField::TBSEEK() { return preset_.any_text ? true : ui::EMPTYTBTABLESLE::TBSEEK(); }

const rt::ClassInfo& MasterLookupField::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("MASTERLOOKUPFIELD", &ui::EMPTYTBTABLESLE::klass());
  return c;
}

// ============================================================ customers

bool CustomerLookupField::POSTCREATETABLE() {
  filter_customers(*this);
  return MasterLookupField::POSTCREATETABLE();
}

std::string CustomerLookupField::CASHACISNO() const {
  if (!settings::has_globalconst()) return {};
  return str(settings::globalconst().get(Symbol("CASH")));
}

bool CustomerLookupField::ISCASH() {
  if (!ALLOWCASH) return false;
  const std::string v = str(VALUE());
  return names_counter() ? v == CASHACNAME() : v == CASHACISNO();
}

bool CustomerLookupField::TBSEEK() { return ISCASH() ? true : MasterLookupField::TBSEEK(); }

std::string CustomerLookupField::CUCODE() {
  if (ISCASH()) return CASHACISNO();
  data::DBFSERVER* s = server_of(*this);
  return s && s->USED() ? str(s->FIELDGET(Usual("CUCODE"))) : std::string();
}

std::string CustomerLookupField::CUNAME() {
  if (ISCASH()) return CASHACNAME();
  data::DBFSERVER* s = server_of(*this);
  return s && s->USED() ? str(s->FIELDGET(Usual("CUNAME"))) : std::string();
}

const rt::ClassInfo& CustomerLookupField::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CustomerLookupField& { return static_cast<CustomerLookupField&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CUSTOMERLOOKUPFIELD", &MasterLookupField::klass())
          .ivar("ALLOWCASH", [self](rt::Object& o) { return Usual(self(o).ALLOWCASH); },
                [self](rt::Object& o, const Usual& v) { self(o).ALLOWCASH = v.is_logic() && v.as_logic(); })
          .access("ISCASH", [self](rt::Object& o) { return Usual(self(o).ISCASH()); })
          .access("CASHACNAME", [self](rt::Object& o) { return Usual(self(o).CASHACNAME()); })
          .access("CASHACISNO", [self](rt::Object& o) { return Usual(self(o).CASHACISNO()); })
          .access("CUCODE", [self](rt::Object& o) { return Usual(self(o).CUCODE()); })
          .access("CUNAME", [self](rt::Object& o) { return Usual(self(o).CUNAME()); })
          .method("TBSEEK", [self](rt::Object& o, Args) { return Usual(self(o).TBSEEK()); });
  return c;
}

std::string ECUSTOMERNAMESLE::CASHACNAME() const {
  std::string name = "CASH SALES AT COUNTER";
  name.resize(40, ' ');
  return name;
}

bool ECUSTOMERDLSLE::POSTCREATETABLE() {
  filter_customers(*this);
  return MasterLookupField::POSTCREATETABLE();
}

// ============================================================ messages

bool EMESSAGESLE::POSTCREATETABLE() {
  const std::string wanted = util::trim(data::current_principal()) + MMSR;
  filter_by(
      *this, [wanted](data::DBFSERVER& s) { return message_offered(str(s.FIELDGET(Usual("MSGSR"))), wanted); },
      "messages of series ZZ or " + wanted);
  return MasterLookupField::POSTCREATETABLE();
}

// ============================================================ the classes

#define QUIM_LOOKUP_CLASS(NAME, BASE, PRESET)                                                          \
  NAME::NAME(std::string_view name) : BASE(name, PRESET) {}                                            \
  const rt::ClassInfo& NAME::klass() {                                                                 \
    static const rt::ClassInfo c =                                                                     \
        rt::ClassInfo(#NAME, &BASE::klass()).factory([] { return rt::Ref<rt::Object>(rt::make_ref<NAME>()); }); \
    return c;                                                                                          \
  }

QUIM_LOOKUP_CLASS(ECUSTOMERNAMESLE, CustomerLookupField, kCustomerName)
QUIM_LOOKUP_CLASS(ECUSTOMERCODESLE, CustomerLookupField, kCustomerCode)
QUIM_LOOKUP_CLASS(ECUSTOMERDLSLE, MasterLookupField, kCustomerDl)
QUIM_LOOKUP_CLASS(EPRODUCTCODESLE, MasterLookupField, kProductCode)
QUIM_LOOKUP_CLASS(ETAXTYPESLE, MasterLookupField, kTaxType)
QUIM_LOOKUP_CLASS(ESALESPERSONSLE, MasterLookupField, kSalesPerson)
QUIM_LOOKUP_CLASS(EPURMASSLE, MasterLookupField, kPurMas)
QUIM_LOOKUP_CLASS(EMSGROUPSLE, MasterLookupField, kMsGroup)
QUIM_LOOKUP_CLASS(EGROUPSLE, MasterLookupField, kGroup)
QUIM_LOOKUP_CLASS(EDMCODESLE, MasterLookupField, kDmCode)
QUIM_LOOKUP_CLASS(EDMNAMESLE, MasterLookupField, kDmName)
QUIM_LOOKUP_CLASS(EMSRNAMESLE, MasterLookupField, kMsrName)
QUIM_LOOKUP_CLASS(EMSRCODESLE, MasterLookupField, kMsrCode)
QUIM_LOOKUP_CLASS(EHOPDCODESLE, MasterLookupField, kHoCode)
QUIM_LOOKUP_CLASS(EHOPDNAMESLE, MasterLookupField, kHoName)
QUIM_LOOKUP_CLASS(EGENMASTSLE, MasterLookupField, kGeneric)
QUIM_LOOKUP_CLASS(ESUPPLIERCODESLE, MasterLookupField, kSupplierCode)
QUIM_LOOKUP_CLASS(ESUPPLIERNAMESLE, MasterLookupField, kSupplierName)
QUIM_LOOKUP_CLASS(EBANKNAMESLE, MasterLookupField, kBank)
QUIM_LOOKUP_CLASS(ETRANSPORTNAMESLE, MasterLookupField, kTransport)
QUIM_LOOKUP_CLASS(EPCOMPANYNAMESLE, MasterLookupField, kPrincipal)
QUIM_LOOKUP_CLASS(EMESSAGESLE, MasterLookupField, kMessage)

#undef QUIM_LOOKUP_CLASS

// ============================================================ the lists

bool MasterBrowser::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>& server,
                             const Usual& extra, ui::ListOptions options) {
  set_caption(list_caption());
  table_ = rt::ref_cast<data::DBFSERVER>(rt::Ref<rt::Object>(server));
  own_table_ = !table_;
  if (!table_) {
    // A table that is missing or damaged is said so; the list stays empty.
    try {
      table_ = open_master(READONLY);
    } catch (const rt::RuntimeError& e) {
      util::error_box(std::string(list_caption()) + ": the table could not be opened.\r\n" + e.what());
      table_ = {};
    }
  }
  if (table_ && table_->USED()) {
    if (extra.is_array() && extra.as_array().size() >= 4 && !extra.as_array()[4].is_nil())
      table_->SETORDER(extra.as_array()[4]);
    if (ODCBROWSER) {
      ODCBROWSER->USEWITHFS(rt::Ref<util::TableServer>(table_));
      ODCBROWSER->FOLLOWSERVER();
    }
  }
  options.add = options.modify = options.remove = false;
  return ui::TBTABLE::POSTINIT(owner, id, table_, extra, options);
}

void MasterBrowser::DESTROY() {
  rt::Ref<data::DBFSERVER> t = std::move(table_);
  ui::TBTABLE::DESTROY();
  if (t && own_table_ && t->USED()) t->CLOSE();
}

const rt::ClassInfo& MasterBrowser::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("MASTERBROWSER", &ui::TBTABLE::klass());
  return c;
}

namespace {

#define QUIM_MASTER_BROWSER(NAME, TABLE, CAPTION)                                            \
  class NAME final : public MasterBrowser {                                                  \
   public:                                                                                   \
    static const rt::ClassInfo& klass() {                                                    \
      static const rt::ClassInfo c = rt::ClassInfo(#NAME, &MasterBrowser::klass()).factory( \
          [] { return rt::Ref<rt::Object>(rt::make_ref<NAME>()); });                         \
      return c;                                                                              \
    }                                                                                        \
    const rt::ClassInfo& class_info() const override { return klass(); }                     \
                                                                                             \
   protected:                                                                                \
    rt::Ref<data::DBFSERVER> open_master(bool read_only) override {                          \
      data::InitArgs a;                                                                      \
      if (read_only) a.read_only = Usual(true);                                              \
      return data::open_table<TABLE>(a);                                                     \
    }                                                                                        \
    const char* list_caption() const override { return CAPTION; }                            \
  };

using namespace data::inventory;
QUIM_MASTER_BROWSER(CUSTOMERBROWSER, CUSTOMER, "Customer List")
QUIM_MASTER_BROWSER(PRODUCTBROWSER, PRODUCT, "Product List")
QUIM_MASTER_BROWSER(TAXTYPEBROWSER, TAXTYPE, "Tax Types")
QUIM_MASTER_BROWSER(SPMASBROWSER, SPMAS, "Sales Persons")
QUIM_MASTER_BROWSER(PURMASBROWSER, PURMAS, "Purchase Parties")
QUIM_MASTER_BROWSER(MSGROUPBROWSER, MSGROUP, "Groups")
QUIM_MASTER_BROWSER(GROUPBROWSER, GROUP, "Product Groups")
QUIM_MASTER_BROWSER(DMBROWSER, DM, "Managers")
QUIM_MASTER_BROWSER(MSRBROWSER, MSR, "Representatives")
QUIM_MASTER_BROWSER(PRODUCTHOBROWSER, PRODMAS, "Head-Office Products")
QUIM_MASTER_BROWSER(GENERICBROWSER, GENMAST, "Generic Names")
QUIM_MASTER_BROWSER(SUPPLIERBROWSER, SUPPLIER, "Supplier List")
QUIM_MASTER_BROWSER(BANKBROWSER, BANKMAS, "Banks")
QUIM_MASTER_BROWSER(TRANSPORTBROWSER, TRANMAS, "Transporters")
QUIM_MASTER_BROWSER(MSGBROWSER, MSGINFO, "Messages")

#undef QUIM_MASTER_BROWSER

}  // namespace

void register_lookup_field_classes() {
  for (const rt::ClassInfo* c :
       {&CUSTOMERBROWSER::klass(), &PRODUCTBROWSER::klass(), &TAXTYPEBROWSER::klass(), &SPMASBROWSER::klass(),
        &PURMASBROWSER::klass(), &MSGROUPBROWSER::klass(), &GROUPBROWSER::klass(), &DMBROWSER::klass(),
        &MSRBROWSER::klass(), &PRODUCTHOBROWSER::klass(), &GENERICBROWSER::klass(), &SUPPLIERBROWSER::klass(),
        &BANKBROWSER::klass(), &TRANSPORTBROWSER::klass(), &MSGBROWSER::klass(), &ECUSTOMERNAMESLE::klass(),
        &ECUSTOMERCODESLE::klass(), &ECUSTOMERDLSLE::klass(), &EPRODUCTCODESLE::klass(), &ETAXTYPESLE::klass(),
        &ESALESPERSONSLE::klass(), &EPURMASSLE::klass(), &EMSGROUPSLE::klass(), &EGROUPSLE::klass(),
        &EDMCODESLE::klass(), &EDMNAMESLE::klass(), &EMSRNAMESLE::klass(), &EMSRCODESLE::klass(),
        &EHOPDCODESLE::klass(), &EHOPDNAMESLE::klass(), &EGENMASTSLE::klass(), &ESUPPLIERCODESLE::klass(),
        &ESUPPLIERNAMESLE::klass(), &EBANKNAMESLE::klass(), &ETRANSPORTNAMESLE::klass(), &EPCOMPANYNAMESLE::klass(),
        &EMESSAGESLE::klass(), &EPRODUCTNAMESLE::klass()})
    rt::register_class(*c);
}

}  // namespace quim::inventory
