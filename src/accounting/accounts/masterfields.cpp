#include "accounting/accounts/masterfields.h"

#include <cmath>
#include <functional>
#include <utility>

#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/tables.h"
#include "data/dbfserver.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::padded;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

using inventory::LookupPreset;

// The presets, one row per field: class, list, width, search order, return
// order, typing opens the list, Enter moves on, any text accepted.
const LookupPreset kAccountCode{"EACCOUNTCODESLE", "ACCOUNTBROWSER", 7, "AC_SR", "AC_NM", false, true};
const LookupPreset kAccountName{"EACCOUNTNAMESLE", "ACCOUNTBROWSER", 40, "AC_NM", "AC_SR"};
const LookupPreset kAccountCodeAdd{"EACCOUNTCODESLEWITHADD", "ACCOUNTBROWSERWSADD", 7, "AC_SR", "AC_NM", false, true};
const LookupPreset kAccountNameAdd{"EACCOUNTNAMESLEWITHADD", "ACCOUNTBROWSERWSADD", 40, "AC_NM", "AC_SR"};
const LookupPreset kBookName{"EBKTYPENAMESLE", "DAYBOOKBROWSER", 30, "BK_NM", "BK_SR"};
const LookupPreset kVoucherTypeName{"EVNTYPENAMESLE", "VNTYPEBROWSER", 20, "VT_NM", "VT_SR"};
const LookupPreset kVoucherTypeCode{"EVNTYPECODESLE", "VNTYPEBROWSER", 3, "VT_SR", "VT_NM", false};
const LookupPreset kStdPart{"ESTDPARTSLE", "NARRATIONBROWSER", 255, "SP_VAP", nullptr, false, false, true};
const LookupPreset kNarration{"ENARRATIONSLE", "NARRATIONBROWSER", 80, "SP_VAP", nullptr, false, false, true};
const LookupPreset kArea{"EAREASLE", "AREABROWSER", 15, "AR_NM", nullptr};
const LookupPreset kLocality{"ELOCALITYSLE", "LOCALITYBROWSER", 20, "LOC_NM", nullptr};
const LookupPreset kRegion{"EREGIONSLE", "REGIONBROWSER", 15, "RG_NM", nullptr};
const LookupPreset kStation{"ESTATIONSLE", "STATIONBROWSER", 15, "SN_NM", nullptr};
const LookupPreset kImportCsv{"EIMPORTCSVSLE", "IMPORTCSVBROWSER", 50, "ICH_FS", nullptr, false, false, true};
const LookupPreset kDueList{"DUELISTSLE", "DUELISTBROWSER", 15, "GL_AC", nullptr};
const LookupPreset kCheque{"CHEQUEISSUESLE", "CHEQUEBROWSER", 10, "CH_NO", nullptr};

double num(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }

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

std::string line_key_of(data::DBFSERVER& s) {
  return due_line_key(rt::text_or_empty(s.FIELDGET(Usual("GLVTSERIES"))), rt::text_or_empty(s.FIELDGET(Usual("GLVHNO"))),
                      rt::text_or_empty(s.FIELDGET(Usual("GLISNO"))));
}

}  // namespace

// ============================================================ rules

std::string due_line_key(std::string_view series, std::string_view voucher, std::string_view line) {
  return padded(std::string(padded(series, 3)) + "-" + std::string(voucher), 13) + padded(line, 2);
}

DueScope due_scope(std::string_view account, rt::Date as_on) {
  const std::string code = padded(account, 7);
  return {code, code + as_on.dtos()};
}

bool NamedLine::given() const { return !util::trim(series).empty(); }

bool due_line_listed(std::string_view series, std::string_view voucher, std::string_view line, double amount,
                     double link, double linked, std::string_view excluded, const NamedLine& named) {
  if (named.given() && padded(series, 3) == padded(named.series, 3) && padded(voucher, 6) == padded(named.voucher, 6) &&
      padded(line, 2) == padded(named.line, 2))
    return true;
  const std::string s = padded(series, 3);
  if (s == "CB ") return false;
  if (!util::trim(excluded).empty() && s == padded(excluded, 3)) return false;
  // Amounts are kept in cents: an open amount of at least one cent.
  return money::significant(amount + link + linked);
}

bool cheque_offered(std::string_view voucher_series, std::string_view voucher_no, bool for_pdc) {
  return util::trim(voucher_series).empty() && util::trim(voucher_no).empty() && !for_pdc;
}

// ============================================================ the preset fields

#define QUIM_ACCOUNT_FIELD_CLASS(NAME, PRESET)                                                              \
  NAME::NAME(std::string_view name) : inventory::MasterLookupField(name, PRESET) {}                         \
  const rt::ClassInfo& NAME::klass() {                                                                      \
    static const rt::ClassInfo c = rt::ClassInfo(#NAME, &inventory::MasterLookupField::klass()).factory( \
        [] { return rt::Ref<rt::Object>(rt::make_ref<NAME>()); });                                          \
    return c;                                                                                               \
  }

QUIM_ACCOUNT_FIELD_CLASS(EACCOUNTCODESLE, kAccountCode)
QUIM_ACCOUNT_FIELD_CLASS(EACCOUNTNAMESLE, kAccountName)
QUIM_ACCOUNT_FIELD_CLASS(EACCOUNTCODESLEWITHADD, kAccountCodeAdd)
QUIM_ACCOUNT_FIELD_CLASS(EACCOUNTNAMESLEWITHADD, kAccountNameAdd)
QUIM_ACCOUNT_FIELD_CLASS(EBKTYPENAMESLE, kBookName)
QUIM_ACCOUNT_FIELD_CLASS(EVNTYPENAMESLE, kVoucherTypeName)
QUIM_ACCOUNT_FIELD_CLASS(EVNTYPECODESLE, kVoucherTypeCode)
QUIM_ACCOUNT_FIELD_CLASS(ESTDPARTSLE, kStdPart)
QUIM_ACCOUNT_FIELD_CLASS(ENARRATIONSLE, kNarration)
QUIM_ACCOUNT_FIELD_CLASS(EAREASLE, kArea)
QUIM_ACCOUNT_FIELD_CLASS(ELOCALITYSLE, kLocality)
QUIM_ACCOUNT_FIELD_CLASS(EREGIONSLE, kRegion)
QUIM_ACCOUNT_FIELD_CLASS(ESTATIONSLE, kStation)
QUIM_ACCOUNT_FIELD_CLASS(EIMPORTCSVSLE, kImportCsv)

#undef QUIM_ACCOUNT_FIELD_CLASS

// ============================================================ the due list

DUELISTSLE::DUELISTSLE(std::string_view name) : inventory::MasterLookupField(name, kDueList) {}

void DUELISTSLE::PREINIT() {
  MACISNO.clear();
  EXCLUDEVTSERIES.clear();
  ASONDATE = rt::Date();
  PFILTER.clear();
  inventory::MasterLookupField::PREINIT();
}

Usual DUELISTSLE::ORDERKEYVAL() {
  data::DBFSERVER* s = server_of(*this);
  if (!s || server_eof()) return Usual(std::string());
  return Usual(line_key_of(*s));
}

void DUELISTSLE::SETSCOPE(std::string_view account, std::string_view excluded_series, rt::Date as_on) {
  const DueScope scope = due_scope(account, as_on);
  MACISNO = scope.top;
  EXCLUDEVTSERIES = std::string(excluded_series);
  ASONDATE = as_on;
  TAG = MACISNO;
  data::DBFSERVER* s = server_of(*this);
  if (!s) return;
  s->SETORDER(Usual("GL_AC"));
  TBORDERTOPSCOPE(Usual(scope.top));
  TBORDERBOTTOMSCOPE(Usual(scope.bottom));
  s->GOTOP();
  if (rt::Ref<rt::Object> g = TBBROWSER()) {
    if (auto* grid = dynamic_cast<gui::Grid*>(g.get())) {
      grid->go_top();
      grid->refresh();
    }
  }
}

void DUELISTSLE::SETFILTER(const NamedLine& keep) {
  const std::string excluded = padded(EXCLUDEVTSERIES, 3);
  std::string shown = "open lines, not of series CB  or " + excluded;
  if (keep.given())
    shown += ", and line " + padded(keep.series, 3) + padded(keep.voucher, 6) + padded(keep.line, 2);
  if (shown == PFILTER) return;
  PFILTER = shown;
  filter_by(
      *this,
      [excluded, keep](data::DBFSERVER& s) {
        return due_line_listed(rt::text_or_empty(s.FIELDGET(Usual("GLVTSERIES"))), rt::text_or_empty(s.FIELDGET(Usual("GLVHNO"))),
                               rt::text_or_empty(s.FIELDGET(Usual("GLISNO"))), num(s.FIELDGET(Usual("GLAMOUNT"))),
                               num(s.FIELDGET(Usual("GLLINK"))), num(s.FIELDGET(Usual("GLLINKED"))), excluded, keep);
      },
      shown);
}

bool DUELISTSLE::SERVERSEEK(const Usual& key, const Usual&, bool) {
  data::DBFSERVER* s = server_of(*this);
  if (!s) return false;
  const std::string wanted = padded(rt::text_or_empty(key), 22);
  for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
    if (padded(rt::text_or_empty(s->FIELDGET(Usual("GLACISNO"))) + line_key_of(*s), 22) == wanted) return true;
  s->GOTOP();
  return false;
}

int DUELISTSLE::SETORDER(const Usual&) { return 2; }

bool DUELISTSLE::TBSEEK() {
  data::DBFSERVER* s = server_of(*this);
  if (!s) return true;
  rt::SettingGuard<bool> soft(&rt::RunSettings::softseek, true);
  const std::string value = rt::text_or_empty(VALUE());
  if (ALLOWBLANK && util::trim(value).empty()) {
    s->GOBOTTOM();
    if (!s->EOF_()) s->SKIP(1);
    return true;
  }
  return SERVERSEEK(Usual(TAG + padded(value, 15)));
}

const rt::ClassInfo& DUELISTSLE::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("DUELISTSLE", &inventory::MasterLookupField::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<DUELISTSLE>()); })
          .method("SETSCOPE",
                  [](rt::Object& o, std::span<const Usual> a) {
                    auto& f = static_cast<DUELISTSLE&>(o);
                    f.SETSCOPE(a.size() > 0 ? rt::text_or_empty(a[0]) : std::string(), a.size() > 1 ? rt::text_or_empty(a[1]) : std::string(),
                               a.size() > 2 && a[2].is_date() ? a[2].as_date() : rt::Date());
                    return Usual(true);
                  })
          .method("SETFILTER", [](rt::Object& o, std::span<const Usual> a) {
            NamedLine keep;
            if (a.size() > 0) keep.series = rt::text_or_empty(a[0]);
            if (a.size() > 1) keep.voucher = rt::text_or_empty(a[1]);
            if (a.size() > 2) keep.line = rt::text_or_empty(a[2]);
            static_cast<DUELISTSLE&>(o).SETFILTER(keep);
            return Usual(true);
          });
  return c;
}

// ============================================================ cheques

CHEQUEISSUESLE::CHEQUEISSUESLE(std::string_view name) : inventory::MasterLookupField(name, kCheque) {}

void CHEQUEISSUESLE::PREINIT() {
  PFILTER.clear();
  inventory::MasterLookupField::PREINIT();
}

void CHEQUEISSUESLE::SETFILTER() {
  const std::string shown = "cheques not used by a voucher nor held for a post-dated cheque";
  if (shown == PFILTER) return;
  PFILTER = shown;
  filter_by(
      *this,
      [](data::DBFSERVER& s) {
        const Usual pdc = s.FIELDGET(Usual("CHQFORPDC"));
        return cheque_offered(rt::text_or_empty(s.FIELDGET(Usual("CHQVHSR"))), rt::text_or_empty(s.FIELDGET(Usual("CHQVHNO"))),
                              pdc.is_logic() && pdc.as_logic());
      },
      shown);
}

const rt::ClassInfo& CHEQUEISSUESLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("CHEQUEISSUESLE", &inventory::MasterLookupField::klass())
                                     .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CHEQUEISSUESLE>()); })
                                     .method("SETFILTER", [](rt::Object& o, std::span<const Usual>) {
                                       static_cast<CHEQUEISSUESLE&>(o).SETFILTER();
                                       return Usual(true);
                                     });
  return c;
}

// ============================================================ the pick lists

namespace {

Usual col(const char* caption, const char* field, long width) {
  return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width)});
}

// The ledger lines of one account that the due-list field scopes and
// filters; opened in GL_AC.
class DUELISTBROWSER final : public inventory::MasterBrowser {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("DUELISTBROWSER", &inventory::MasterBrowser::klass()).factory([] {
      return rt::Ref<rt::Object>(rt::make_ref<DUELISTBROWSER>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

 protected:
  rt::Ref<data::DBFSERVER> open_master(bool read_only) override {
    data::InitArgs a;
    if (read_only) a.read_only = Usual(true);
    a.order = Usual("GL_AC");
    return data::open_table<data::accounting::GRLEDGER>(a);
  }
  const char* list_caption() const override { return "Unadusted Voucher List"; }
  Usual list_columns() const override {
    return Usual(Array{col("<---SR.NO.--->", "GLREFVNOELSEVNO", 11), col("Date ", "GLDATE", 11),
                       col("AVAILABLE AMOUNT", "GLDUEAMTCRDR", 20)});
  }
};

// The issued cheques, by number.
class CHEQUEBROWSER final : public inventory::MasterBrowser {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("CHEQUEBROWSER", &inventory::MasterBrowser::klass()).factory([] {
      return rt::Ref<rt::Object>(rt::make_ref<CHEQUEBROWSER>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

 protected:
  rt::Ref<data::DBFSERVER> open_master(bool read_only) override {
    data::InitArgs a;
    if (read_only) a.read_only = Usual(true);
    a.order = Usual("CH_NO");
    return data::accounting::open_declared("CHQISSUE", a);
  }
  const char* list_caption() const override { return "Issued Cheques"; }
  Usual list_columns() const override {
    return Usual(Array{col("Cheque No.", "CHQNO", 12), col("Cheque Date", "CHQDATE", 12),
                       col("Amount", "CHQAMOUNT", 15), col("Payee Name", "CHQPAYEE", 30),
                       col("Bank A/c", "CHQBACISNO", 9)});
  }
};

}  // namespace

void register_master_field_classes() {
  for (const rt::ClassInfo* c :
       {&EACCOUNTCODESLE::klass(), &EACCOUNTNAMESLE::klass(), &EACCOUNTCODESLEWITHADD::klass(),
        &EACCOUNTNAMESLEWITHADD::klass(), &EBKTYPENAMESLE::klass(), &EVNTYPENAMESLE::klass(),
        &EVNTYPECODESLE::klass(), &ESTDPARTSLE::klass(), &ENARRATIONSLE::klass(), &EAREASLE::klass(),
        &ELOCALITYSLE::klass(), &EREGIONSLE::klass(), &ESTATIONSLE::klass(), &EIMPORTCSVSLE::klass(),
        &DUELISTSLE::klass(), &CHEQUEISSUESLE::klass(), &DUELISTBROWSER::klass(), &CHEQUEBROWSER::klass()})
    rt::register_class(*c);
}

}  // namespace quim::accounting
