#include "inventory/lookupfields.h"

#include <algorithm>
#include <set>
#include <utility>

#include "data/accounting/schedule.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/inventory/documents/adjhdr.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/pdlink.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/productmasters.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/reminders.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/masters/transporters.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "inventory/productlookup.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/grid/arrayserver.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::inventory {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {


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
const LookupPreset kProductType{"EPRODUCTTYPESLE", "PRODUCTTYPEBROWSER", 30, "CT_NM", "CT_CD"};
const LookupPreset kSupplierCode{"ESUPPLIERCODESLE", "SUPPLIERBROWSER", 7, "SU_CD", "SU_NM", false, true};
const LookupPreset kSupplierName{"ESUPPLIERNAMESLE", "SUPPLIERBROWSER", 40, "SU_NM", "SU_CD"};
const LookupPreset kBank{"EBANKNAMESLE", "BANKBROWSER", 30, "BK_NM", nullptr, false, false, true};
const LookupPreset kTransport{"ETRANSPORTNAMESLE", "TRANSPORTBROWSER", 30, "TR_NM", nullptr, false, false, true};
const LookupPreset kPrincipal{"EPCOMPANYNAMESLE", "PCOMPANYSELECTIONBROWSER", 30, "PC_NM", "PC_CD"};
const LookupPreset kMessage{"EMESSAGESLE", "MSGBROWSER", 80, "MSG_MSG", nullptr, false, false, true};
const LookupPreset kLocationName{"ELOCATIONNAMESLE", "LOCATIONBROWSER", 50, "LC_NM", "LC_CD", true, false, true};
const LookupPreset kLocationCode{"ELOCATIONCODESLE", "LOCATIONBROWSER", 2, "LC_CD", "LC_NM", false, false, true};
const LookupPreset kSeries{"ESERIESSLE", "SERIESBROWSER", 1, "SR_SR", "SR_SR", false, false, true};
const LookupPreset kRemark{"ESTPARTSLE",
                           "STPARTBROWSER",
                           0,
                           "STP_NM",
                           nullptr,
                           false,
                           false,
                           false,
                           [] { return rt::Ref<data::FIELDSPEC>(rt::make_ref<data::inventory::STPARTFS>()); }};
// The DM fields search in the list's one order, set by number.
const LookupPreset kRegionDivision{"EDMREGDIVSLE", "REGDIVBROWSER", 20, nullptr, nullptr};
const LookupPreset kRegionalManager{"EDMRMSLE", "REGDIVBROWSER", 30, nullptr, nullptr, true, false, true};
const LookupPreset kSchedule{"ESCHEDULENAMESLE", "SCHEDULEBROWSER", 40, "SC_NM", "SC_SR"};
// The user list opens only on demand.
const LookupPreset kUserCode{"EUSERCODESLE", "WINUSERBROWSER", 5, "UR_CD", "UR_NM", false};
const LookupPreset kUserName{"EUSERNAMESLE", "WINUSERBROWSER", 25, "UR_NM", "UR_CD", false};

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
      f, [principal](data::DBFSERVER& s) { return customer_offered(rt::text_or_empty(s.FIELDGET(Usual("CUPCODE"))), principal); },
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

std::string schedule_group_filter(long group) {
  if (group < 1 || group > 999) return {};
  std::string n = std::to_string(group);
  n.insert(0, 3 - n.size(), ' ');
  return "SCISNO=" + n + " .or.  SCMISNO=" + n;
}

bool schedule_offered(long scisno, long scmisno, long group) {
  if (schedule_group_filter(group).empty()) return true;
  return scisno == group || scmisno == group;
}

bool remark_list_on() {
  if (!settings::has_sysconst()) return false;
  const settings::SYSCONSTCLASS& s = settings::sysconst();
  return s.INVREMWIDTH > 0 && s.INVREMSELECT;
}

const LookupPreset& product_name_preset() { return kProductName; }

// ============================================================ the base field

MasterLookupField::MasterLookupField(std::string_view name, const LookupPreset& preset)
    : ui::EMPTYTBTABLESLE(name), preset_(preset) {}

MasterLookupField::MasterLookupField(std::string_view name, const LookupPreset& preset, gui::ControlKind kind)
    : ui::EMPTYTBTABLESLE(name, kind), preset_(preset) {}

void MasterLookupField::PREINIT() {
  TBTABLESYM = Symbol(preset_.list);
  if (preset_.spec)
    FIELDSPEC(preset_.spec());
  else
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
  return settings::global_text("CASH");
}

bool CustomerLookupField::ISCASH() {
  if (!ALLOWCASH) return false;
  const std::string v = rt::text_or_empty(VALUE());
  return names_counter() ? v == CASHACNAME() : v == CASHACISNO();
}

bool CustomerLookupField::TBSEEK() { return ISCASH() ? true : MasterLookupField::TBSEEK(); }

std::string CustomerLookupField::CUCODE() {
  if (ISCASH()) return CASHACISNO();
  data::DBFSERVER* s = server_of(*this);
  return s && s->USED() ? rt::text_or_empty(s->FIELDGET(Usual("CUCODE"))) : std::string();
}

std::string CustomerLookupField::CUNAME() {
  if (ISCASH()) return CASHACNAME();
  data::DBFSERVER* s = server_of(*this);
  return s && s->USED() ? rt::text_or_empty(s->FIELDGET(Usual("CUNAME"))) : std::string();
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
      *this, [wanted](data::DBFSERVER& s) { return message_offered(rt::text_or_empty(s.FIELDGET(Usual("MSGSR"))), wanted); },
      "messages of series ZZ or " + wanted);
  return MasterLookupField::POSTCREATETABLE();
}

// ============================================================ remarks

// Switched off, the field is made as a plain edit and names no list, so
// CREATETABLE makes none, OPENTABLE has none to open and the button is
// neither drawn nor pressed.
ESTPARTSLE::ESTPARTSLE(std::string_view name)
    : MasterLookupField(name, kRemark, remark_list_on() ? gui::ControlKind::ButtonEdit : gui::ControlKind::Edit),
      lookup_(kind() == gui::ControlKind::ButtonEdit) {}

void ESTPARTSLE::PREINIT() {
  MasterLookupField::PREINIT();
  if (!lookup_) TBTABLESYM = Symbol();
}

bool ESTPARTSLE::TBSEEK() { return lookup_ ? MasterLookupField::TBSEEK() : true; }

void ESTPARTSLE::rule_mouse_down(const gui::Event& e) {
  if (lookup_) {
    MasterLookupField::rule_mouse_down(e);
    return;
  }
  PERFORMVALIDATION = true;
  ui::TBSINGLELINEEDIT::rule_mouse_down(e);
}

const rt::ClassInfo& ESTPARTSLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("ESTPARTSLE", &MasterLookupField::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<ESTPARTSLE>());
  });
  return c;
}

// ============================================================ regions and divisions

void RegionDivisionField::PREINIT() {
  MasterLookupField::PREINIT();
  TBINDEXORD(Usual(1L));
}

Usual RegionDivisionField::ORDERKEYVAL() {
  if (!TBSERVER || server_eof()) return Usual(std::string());
  return TBSERVER->send(Symbol("FIELDGET"), {Usual("DMFIELD")});
}

const rt::ClassInfo& RegionDivisionField::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("REGIONDIVISIONFIELD", &MasterLookupField::klass());
  return c;
}

// ============================================================ schedules

bool GroupScheduleField::POSTCREATETABLE() {
  const long g = group();
  if (const std::string shown = schedule_group_filter(g); !shown.empty()) {
    filter_by(
        *this,
        [g](data::DBFSERVER& s) {
          return schedule_offered(static_cast<long>(data::inventory::number_of(s.FIELDGET(Usual("SCISNO")))),
                                  static_cast<long>(data::inventory::number_of(s.FIELDGET(Usual("SCMISNO")))), g);
        },
        shown);
  }
  return ESCHEDULENAMESLE::POSTCREATETABLE();
}

const rt::ClassInfo& GroupScheduleField::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("GROUPSCHEDULEFIELD", &ESCHEDULENAMESLE::klass());
  return c;
}

void offer_schedule_name_field() {
  static const bool done = [] {
    if (!ui::param_control_maker(rt::Symbol("ESCHEDULENAMESLE")))
      ui::register_param_control(rt::Symbol("ESCHEDULENAMESLE"), [](rt::Symbol field) {
        return rt::Ref<gui::Control>(rt::make_ref<ESCHEDULENAMESLE>(field.name()));
      });
    return true;
  }();
  (void)done;
}

long EREPCUSTSCHEDULENAMESLE::group() const { return settings::has_sysconst() ? settings::sysconst().SCH_CUST : 0; }

long EREPSUPSCHEDULENAMESLE::group() const { return settings::has_sysconst() ? settings::sysconst().SUPSCISNO : 0; }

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
QUIM_LOOKUP_CLASS(EPRODUCTTYPESLE, MasterLookupField, kProductType)
QUIM_LOOKUP_CLASS(ESUPPLIERCODESLE, MasterLookupField, kSupplierCode)
QUIM_LOOKUP_CLASS(ESUPPLIERNAMESLE, MasterLookupField, kSupplierName)
QUIM_LOOKUP_CLASS(EBANKNAMESLE, MasterLookupField, kBank)
QUIM_LOOKUP_CLASS(ETRANSPORTNAMESLE, MasterLookupField, kTransport)
QUIM_LOOKUP_CLASS(EPCOMPANYNAMESLE, MasterLookupField, kPrincipal)
QUIM_LOOKUP_CLASS(EMESSAGESLE, MasterLookupField, kMessage)
QUIM_LOOKUP_CLASS(ELOCATIONNAMESLE, MasterLookupField, kLocationName)
QUIM_LOOKUP_CLASS(ELOCATIONCODESLE, MasterLookupField, kLocationCode)
QUIM_LOOKUP_CLASS(ESERIESSLE, MasterLookupField, kSeries)
QUIM_LOOKUP_CLASS(EDMREGDIVSLE, RegionDivisionField, kRegionDivision)
QUIM_LOOKUP_CLASS(EDMRMSLE, RegionDivisionField, kRegionalManager)
QUIM_LOOKUP_CLASS(ESCHEDULENAMESLE, MasterLookupField, kSchedule)
QUIM_LOOKUP_CLASS(EUSERCODESLE, MasterLookupField, kUserCode)
QUIM_LOOKUP_CLASS(EUSERNAMESLE, MasterLookupField, kUserName)
QUIM_LOOKUP_CLASS(EREPCUSTSCHEDULENAMESLE, GroupScheduleField, kSchedule)
QUIM_LOOKUP_CLASS(EREPSUPSCHEDULENAMESLE, GroupScheduleField, kSchedule)

#undef QUIM_LOOKUP_CLASS

// ============================================================ the lists

namespace {
// Every field of the table as a column headed by the field's own caption
// (not its field spec's name), as wide as the field or the caption with
// two characters to spare (capitals run wider than the grid's average
// character), at most 40.
Array captioned_columns(data::DBFSERVER& table) {
  Array columns;
  const Array desc = table.FIELDDESC();
  for (std::size_t i = 1; i <= desc.size(); ++i) {
    if (!desc[i].is_array()) continue;
    const Array row = desc[i].as_array();
    if (row.size() < 4 || !row[1].is_symbol()) continue;
    const std::string caption = util::trim(rt::text_or_empty(row[4]));
    const int pos = table.FIELDPOS(row[1]);
    long width = static_cast<long>(caption.size()) + 2;
    if (pos > 0) {
      const Array st = table.DBSTRUCT();
      if (static_cast<std::size_t>(pos) <= st.size()) width = std::max(width, st[pos].as_array()[3].as_long());
    }
    columns.add(Usual(Array{Usual(caption.empty() ? row[1].as_symbol().name() : caption), row[1],
                            Usual(std::min(width, 40L))}));
  }
  return columns;
}
}  // namespace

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
      Usual columns = list_columns();
      if (columns.is_nil()) columns = Usual(captioned_columns(*table_));
      ODCBROWSER->USEWITHFS(rt::Ref<util::TableServer>(table_), {}, {}, {}, columns);
      ODCBROWSER->FOLLOWSERVER();
    }
  }
  options.add = options.modify = options.remove = false;
  return ui::TBTABLE::POSTINIT(owner, id, table_, extra, options);
}

void MasterBrowser::DESTROY() {
  rt::Ref<data::DBFSERVER> t = table_;
  ui::TBTABLE::DESTROY();
  // A lookup list that only handed its pick back to its field lives on and
  // is shown again: its table stays open until the list itself goes.
  if (!destroyed()) return;
  table_ = nullptr;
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
QUIM_MASTER_BROWSER(PRODUCTTYPEBROWSER, CATMST, "Product Categories")
QUIM_MASTER_BROWSER(SUPPLIERBROWSER, SUPPLIER, "Supplier List")
QUIM_MASTER_BROWSER(BANKBROWSER, BANKMAS, "Banks")
QUIM_MASTER_BROWSER(TRANSPORTBROWSER, TRANMAS, "Transporters")
QUIM_MASTER_BROWSER(MSGBROWSER, MSGINFO, "Messages")
QUIM_MASTER_BROWSER(STPARTBROWSER, STPART, "Remarks")
QUIM_MASTER_BROWSER(LOCATIONBROWSER, LOCATION, "Locations")
QUIM_MASTER_BROWSER(SERIESBROWSER, SERIES, "Series")

#undef QUIM_MASTER_BROWSER

// The schedules, in the columns of the schedule master's own list.
class SCHEDULEBROWSER final : public MasterBrowser {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("SCHEDULEBROWSER", &MasterBrowser::klass()).factory([] {
      return rt::Ref<rt::Object>(rt::make_ref<SCHEDULEBROWSER>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

 protected:
  rt::Ref<data::DBFSERVER> open_master(bool read_only) override {
    data::InitArgs a;
    if (read_only) a.read_only = Usual(true);
    return data::open_table<data::accounting::SCHEDULE>(a);
  }
  const char* list_caption() const override { return "Schedule List"; }
  Usual list_columns() const override {
    auto col = [](const char* caption, const char* field, long width) {
      return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width)});
    };
    return Usual(Array{col("Schedule Name", "SCNAME", 30), col("Schedule No.", "SCISNO", 15),
                       col("Master S.No.", "SCMISNO", 15), col("BS/P&L/Trading[B/P/T]", "SCCODE", 20),
                       col("General Ledger Posting", "SCGLFLAG", 18), col("Show Detail In Reports", "SCSDFLAG", 24),
                       col("Nature of Sch.", "SCBSFLAG", 20)});
  }
};

// The regions and divisions named in the DM master (or, for the regional
// manager field, the managers' names), each once, in one order by the
// text: DMFIELD is the text, DMKIND what it is, and the other columns are
// those of the first DM row naming it. The rows are read when the list is
// made; the DM table is not kept open.
class REGDIVBROWSER final : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("REGDIVBROWSER", &ui::TBTABLE::klass()).factory([] {
      return rt::Ref<rt::Object>(rt::make_ref<REGDIVBROWSER>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>&, const Usual& extra,
                ui::ListOptions options) override {
    set_caption("Regions and Divisions");
    std::vector<const char*> columns{"DMREGION", "DMDIVISION"};
    if (extra.is_array() && extra.as_array().size() >= 3 && extra.as_array()[3].is_object()) {
      if (auto* f = dynamic_cast<RegionDivisionField*>(extra.as_array()[3].as_object().get())) {
        columns = f->listed_columns();
        if (columns.size() == 1 && std::string_view(columns[0]) == "DMRM") set_caption("Regional Managers");
      }
    }
    rows_ = rt::make_ref<RegionDivisionRows>();
    fill(columns);
    if (ODCBROWSER) {
      auto col = [](const char* caption, const char* field, long width) {
        return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width)});
      };
      ODCBROWSER->USEWITHFS(rt::Ref<util::TableServer>(rows_), {}, {}, {},
                            Usual(Array{col("Name", "DMFIELD", 30), col("Kind", "DMKIND", 12)}));
      ODCBROWSER->FOLLOWSERVER();
    }
    options.add = options.modify = options.remove = false;
    return ui::TBTABLE::POSTINIT(owner, id, rows_, extra, options);
  }

 private:
  // The list's rows: one order, which stays whatever order is asked for.
  class RegionDivisionRows final : public ui::BARRAYSERVER {
   public:
    RegionDivisionRows()
        : BARRAYSERVER(Array{Usual(Array{"DMFIELD", "C", 30L, 0L}), Usual(Array{"DMKIND", "C", 12L, 0L}),
                             Usual(Array{"DMCODE", "C", 5L, 0L}), Usual(Array{"DMREGION", "C", 20L, 0L}),
                             Usual(Array{"DMDIVISION", "C", 20L, 0L}), Usual(Array{"DMRM", "C", 30L, 0L})}) {}
    static const rt::ClassInfo& klass() {
      static const rt::ClassInfo c =
          rt::ClassInfo("REGIONDIVISIONROWS", &ui::BARRAYSERVER::klass())
              .method("SEEK", [](rt::Object& o, std::span<const Usual> a) {
                const Usual soft = a.size() > 1 ? a[1] : Usual();
                return Usual(static_cast<RegionDivisionRows&>(o).SEEK(
                    a.empty() ? Usual() : a[0], soft.is_logic() ? soft.as_logic() : rt::settings().softseek));
              });
      return c;
    }
    const rt::ClassInfo& class_info() const override { return klass(); }
    bool SETORDER(const Usual&, const Usual&) override { return true; }
  };

  static const char* kind_of(std::string_view column) {
    if (column == "DMREGION") return "Region";
    if (column == "DMDIVISION") return "Division";
    return "Manager";
  }

  void fill(const std::vector<const char*>& columns) {
    Array rows;
    try {
      data::InitArgs a;
      a.read_only = Usual(true);
      auto dm = data::open_table<data::inventory::DM>(a);
      util::CloseOnExit close(*dm);
      std::set<std::pair<std::string, std::string>> seen;
      for (dm->GOTOP(); !dm->EOF_(); dm->SKIP(1)) {
        for (const char* column : columns) {
          const std::string value = rt::text_or_empty(dm->FIELDGET(Usual(column)));
          if (util::trim(value).empty()) continue;
          if (!seen.insert({column, rt::upper_ascii(util::trim(value))}).second) continue;
          Array row{Usual(value), Usual(kind_of(column))};
          for (const char* f : {"DMCODE", "DMREGION", "DMDIVISION", "DMRM"}) row.add(dm->FIELDGET(Usual(f)));
          rows.add(Usual(std::move(row)));
        }
      }
    } catch (const rt::RuntimeError& e) {
      util::error_box(std::string(caption()) + ": the DM table could not be opened.\r\n" + e.what());
    }
    rows_->USE(rows);
    rows_->CREATEORDER(Usual("UPPER(DMFIELD)"));
    rows_->GOTOP();
  }

  rt::Ref<RegionDivisionRows> rows_;
};


}  // namespace

void register_lookup_field_classes() {
  for (const rt::ClassInfo* c :
       {&CUSTOMERBROWSER::klass(), &PRODUCTBROWSER::klass(), &TAXTYPEBROWSER::klass(), &SPMASBROWSER::klass(),
        &PURMASBROWSER::klass(), &MSGROUPBROWSER::klass(), &GROUPBROWSER::klass(), &DMBROWSER::klass(),
        &MSRBROWSER::klass(), &PRODUCTHOBROWSER::klass(), &GENERICBROWSER::klass(), &PRODUCTTYPEBROWSER::klass(), &SUPPLIERBROWSER::klass(),
        &BANKBROWSER::klass(), &TRANSPORTBROWSER::klass(), &MSGBROWSER::klass(), &STPARTBROWSER::klass(),
        &LOCATIONBROWSER::klass(), &SERIESBROWSER::klass(), &REGDIVBROWSER::klass(),
        &ECUSTOMERNAMESLE::klass(),
        &ECUSTOMERCODESLE::klass(), &ECUSTOMERDLSLE::klass(), &EPRODUCTCODESLE::klass(), &ETAXTYPESLE::klass(),
        &ESALESPERSONSLE::klass(), &EPURMASSLE::klass(), &EMSGROUPSLE::klass(), &EGROUPSLE::klass(),
        &EDMCODESLE::klass(), &EDMNAMESLE::klass(), &EMSRNAMESLE::klass(), &EMSRCODESLE::klass(),
        &EHOPDCODESLE::klass(), &EHOPDNAMESLE::klass(), &EGENMASTSLE::klass(), &EPRODUCTTYPESLE::klass(), &ESUPPLIERCODESLE::klass(),
        &ESUPPLIERNAMESLE::klass(), &EBANKNAMESLE::klass(), &ETRANSPORTNAMESLE::klass(), &EPCOMPANYNAMESLE::klass(),
        &EMESSAGESLE::klass(), &EPRODUCTNAMESLE::klass(), &ELOCATIONNAMESLE::klass(), &ELOCATIONCODESLE::klass(),
        &ESERIESSLE::klass(), &ESTPARTSLE::klass(), &EDMREGDIVSLE::klass(), &EDMRMSLE::klass(),
        &ESCHEDULENAMESLE::klass(), &EREPCUSTSCHEDULENAMESLE::klass(), &EREPSUPSCHEDULENAMESLE::klass(),
        &EUSERCODESLE::klass(), &EUSERNAMESLE::klass()})
    rt::register_class(*c);
  // The schedule master's own list, once the accounting masters have
  // registered it, is the schedule field's pick list; this one stands in
  // until then and never replaces it.
  if (!rt::class_exists(Symbol("SCHEDULEBROWSER"))) rt::register_class(SCHEDULEBROWSER::klass());
}

}  // namespace quim::inventory
