// The look-up fields of the accounting masters, and the pick lists of the
// two that pick ledger lines and issued cheques.
//
// Every field is a preset master look-up field (see inventory/lookupfields.h,
// which also holds the schedule field ESCHEDULENAMESLE):
//
//   EACCOUNTCODESLE / EACCOUNTNAMESLE                 accounts (list ACCOUNTBROWSER)
//   EACCOUNTCODESLEWITHADD / EACCOUNTNAMESLEWITHADD   the same, from the list that
//                                                     may add an account
//   EBKTYPENAMESLE, EVNTYPENAMESLE / EVNTYPECODESLE   day books, voucher types
//   ESTDPARTSLE, ENARRATIONSLE, EIMPORTCSVSLE         any text is accepted
//   EAREASLE, ELOCALITYSLE, EREGIONSLE, ESTATIONSLE   places
//   DUELISTSLE                                        an open ledger line of one account
//   CHEQUEISSUESLE                                    a cheque not yet used
//
// Promises:
//  - The due-list and cheque filters are predicates over the row with the
//    account, series and line bound as values; no outside text becomes
//    part of a filter expression.
//  - The due-list scope pads the account code to its 7 characters, so the
//    lines of account "C1" never take in those of "C12".
#pragma once

#include <string>
#include <string_view>

#include "inventory/lookupfields.h"
#include "platform/runtime/date.h"

namespace quim::accounting {

// ---- the due-list rules, without a window ---------------------------------------

// The key the due-list field shows for a line: series, "-" and voucher
// number padded to 13, then the line number (15 characters).
std::string due_line_key(std::string_view series, std::string_view voucher, std::string_view line);
// The scope of an account's lines up to a date, in GL_AC (GLACISNO +
// DTOS(GLDATE)): the code padded to 7, and that followed by the date.
struct DueScope {
  std::string top, bottom;
};
DueScope due_scope(std::string_view account, rt::Date as_on);
// The line one link already names: listed whatever its open amount.
struct NamedLine {
  std::string series, voucher, line;
  bool given() const;
};
// Whether the due list offers a line: not of the cash-book series "CB " nor
// of the excluded series, and still open (|amount + link + linked| at least
// 0.01); or the named line.
bool due_line_listed(std::string_view series, std::string_view voucher, std::string_view line, double amount,
                     double link, double linked, std::string_view excluded, const NamedLine& named);
// Whether the cheque field offers a cheque: not used by a voucher and not
// held for a post-dated cheque.
bool cheque_offered(std::string_view voucher_series, std::string_view voucher_no, bool for_pdc);

// ---- the fields -------------------------------------------------------------------

#define QUIM_ACCOUNT_FIELD(NAME)                                         \
  class NAME final : public inventory::MasterLookupField {              \
   public:                                                              \
    explicit NAME(std::string_view name = #NAME);                       \
    static const rt::ClassInfo& klass();                                \
    const rt::ClassInfo& class_info() const override { return klass(); } \
  };

QUIM_ACCOUNT_FIELD(EACCOUNTCODESLE)
QUIM_ACCOUNT_FIELD(EACCOUNTNAMESLE)
QUIM_ACCOUNT_FIELD(EACCOUNTCODESLEWITHADD)
QUIM_ACCOUNT_FIELD(EACCOUNTNAMESLEWITHADD)
QUIM_ACCOUNT_FIELD(EBKTYPENAMESLE)
QUIM_ACCOUNT_FIELD(EVNTYPENAMESLE)
QUIM_ACCOUNT_FIELD(EVNTYPECODESLE)
QUIM_ACCOUNT_FIELD(ESTDPARTSLE)
QUIM_ACCOUNT_FIELD(ENARRATIONSLE)
QUIM_ACCOUNT_FIELD(EAREASLE)
QUIM_ACCOUNT_FIELD(ELOCALITYSLE)
QUIM_ACCOUNT_FIELD(EREGIONSLE)
QUIM_ACCOUNT_FIELD(ESTATIONSLE)
QUIM_ACCOUNT_FIELD(EIMPORTCSVSLE)

#undef QUIM_ACCOUNT_FIELD

// An open ledger line of one account, for a link between lines.
class DUELISTSLE final : public inventory::MasterLookupField {
 public:
  explicit DUELISTSLE(std::string_view name = "DUELISTSLE");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT() override;

  rt::Usual ORDERKEYVAL() override;
  void SETSCOPE(std::string_view account, std::string_view excluded_series, rt::Date as_on);
  void SETFILTER(const NamedLine& keep = {});
  bool SERVERSEEK(const rt::Usual& key, const rt::Usual& soft = {}, bool last = false) override;
  int SETORDER(const rt::Usual& order) override;
  bool TBSEEK() override;

  std::string MACISNO;
  std::string EXCLUDEVTSERIES;
  rt::Date ASONDATE;
  std::string PFILTER;
};

// A cheque not yet used by a voucher nor held for a post-dated cheque.
class CHEQUEISSUESLE final : public inventory::MasterLookupField {
 public:
  explicit CHEQUEISSUESLE(std::string_view name = "CHEQUEISSUESLE");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT() override;
  void SETFILTER();

  std::string PFILTER;
};

// Registers the fields and the pick lists DUELISTBROWSER and CHEQUEBROWSER
// for creation by name.
void register_master_field_classes();

}  // namespace quim::accounting
