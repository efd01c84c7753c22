#include "accounting/accounts/accountrules.h"

#include <cctype>
#include <cmath>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting {

using rt::Usual;

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Whether a field of the current row holds the code (compared as stored:
// blank-padded to the code's width).
bool holds(data::DBFSERVER& t, const char* field, const std::string& code) {
  if (t.FIELDPOS(Usual(field)) <= 0) return false;
  const Usual v = t.FIELDGET(Usual(field));
  return v.is_string() && data::accounting::padded(v.str(), kAccountCodeWidth) == code;
}

}  // namespace

std::string account_code_from_name(std::string_view name) {
  const std::string n = util::rtrim(name);
  std::string code;
  if (!n.empty()) code += upper(n[0]);
  for (std::size_t i = 0; i + 1 < n.size() && code.size() < kAccountCodeWidth; ++i)
    if (n[i] == ' ') code += upper(n[i + 1]);
  code.resize(kAccountCodeWidth, ' ');
  return code;
}

std::string print_name_from_name(std::string_view name) {
  std::string out(name);
  bool word_start = true;
  for (char& c : out) {
    if (c == ' ') {
      word_start = true;
      continue;
    }
    c = word_start ? upper(c) : lower(c);
    word_start = false;
  }
  return out;
}

OpeningEntry opening_entry(double stored) { return {std::fabs(stored), stored < 0 ? 'D' : 'C'}; }

double signed_opening(double amount, char side) { return (side == 'D' || side == 'd' ? -1 : 1) * amount; }

double current_after_opening_change(double current, double old_opening, double new_opening) {
  // Rounded to the field's cents so that the sum carries no binary dust.
  return money::round2(current - old_opening + new_opening);
}

ScheduleVerdict schedule_verdict(long number, long closing_stock, bool exists) {
  if (number == closing_stock && closing_stock != 0) return ScheduleVerdict::ClosingStock;
  if (number == 0) return ScheduleVerdict::Empty;
  return exists ? ScheduleVerdict::Ok : ScheduleVerdict::Missing;
}

std::string schedule_message(ScheduleVerdict v) {
  switch (v) {
    case ScheduleVerdict::ClosingStock:
      return "Can't Create Account Under This Schedule ";
    case ScheduleVerdict::Missing:
      return "Schedule Code Doesn't Exist";
    case ScheduleVerdict::Ok:
    case ScheduleVerdict::Empty:
      break;
  }
  return {};
}

AccountEntryFault account_entry_fault(std::string_view code, std::string_view name, long schedule) {
  if (util::trim(code).empty()) return AccountEntryFault::EmptyCode;
  if (util::trim(name).empty()) return AccountEntryFault::EmptyName;
  if (schedule == 0) return AccountEntryFault::NoSchedule;
  return AccountEntryFault::None;
}

std::string account_entry_message(AccountEntryFault f) {
  switch (f) {
    case AccountEntryFault::EmptyCode:
      return "Empty Account CODE";
    case AccountEntryFault::EmptyName:
      return "Empty Account Name";
    case AccountEntryFault::NoSchedule:
      return "Empty Account Group/Schedule";
    case AccountEntryFault::None:
      break;
  }
  return {};
}

const std::vector<AccountFieldUse>& account_field_uses() {
  static const std::vector<AccountFieldUse> uses = {
      {"Voucher Type", "VNTYPE", {"VTACISNO"}},
      {"Day Book", "BKTYPE", {"BKACISNO"}},
      {"Day Book", "BKDETAIL", {"BDACISNO"}},
      {"Customer", "CUSTOMER", {"CUACISNO"}},
      {"Salesman", "SPMAS", {"SPACISNO"}},
      {"Tax Type",
       "TAXTYPE",
       {"TXPOSTAC", "TXTAXAC", "TXABTAC", "TXSCHAC", "TXADSCHAC", "TXRPOSTAC", "TXBPOSTAC", "TXEPOSTAC"}},
      {"Posting Setting", "PURMAS", {"PMFREIGHTA", "PMOTHADJAC", "PMDIFFAC", "PMTXDIFFAC", "PMDISCAC"}},
  };
  return uses;
}

std::vector<std::string> account_uses(std::string_view code_in, double opening, std::string* failure) {
  const std::string code = data::accounting::padded(code_in, kAccountCodeWidth);
  std::vector<std::string> uses;
  auto add = [&uses](const std::string& option) {
    for (const std::string& u : uses)
      if (u == option) return;
    uses.push_back(option);
  };
  auto failed = [failure](const std::string& what) {
    if (failure && failure->empty()) *failure = what;
  };
  {
    data::OpenedTable<data::accounting::GRLEDGER> ledger(
        {.access = data::Access::ReadOnly, .order = Usual("GL_AC"), .optional = true, .quiet = true});
    if (ledger) {
      ledger->SEEK(Usual(code), Usual(true));
      if (!ledger->EOF_() && holds(*ledger, "GLACISNO", code)) add("Accounts");
    } else if (!ledger.missing()) {
      failed("GRLEDGER: " + ledger.failure());
    }
  }
  if (uses.empty() && money::significant(opening)) add("Opening Bal.");
  for (const AccountFieldUse& u : account_field_uses()) {
    rt::Ref<data::DBFSERVER> made;
    try {
      made = data::create_table(rt::Symbol(u.table), data::unopened());
    } catch (const rt::RuntimeError& e) {
      failed(std::string(u.table) + ": " + e.what());
      continue;
    }
    // A table this program does not keep holds nothing.
    if (!made) continue;
    data::OpenedTable<data::DBFSERVER> t(made, {.access = data::Access::ReadOnly, .order = {}, .optional = true, .quiet = true});
    if (!t) {
      if (!t.missing()) failed(std::string(u.table) + ": " + t.failure());
      continue;
    }
    try {
      bool found = false;
      for (t->GOTOP(); !found && !t->EOF_(); t->SKIP(1))
        for (const char* f : u.fields)
          if (holds(*t, f, code)) {
            found = true;
            break;
          }
      if (found) add(u.option);
    } catch (const rt::RuntimeError& e) {
      failed(std::string(u.table) + ": " + e.what());
    }
  }
  // The posting accounts of the settings are kept in the settings table.
  try {
    if (settings_post_to_account(code)) add("Posting Setting");
  } catch (const rt::RuntimeError& e) {
    failed(std::string("VXPARAM: ") + e.what());
  }
  return uses;
}

std::string account_delete_refusal(const std::vector<std::string>& uses) {
  std::string text = "Account Entries exist in the following options : \r\n";
  for (std::size_t i = 0; i < uses.size(); ++i) {
    if (i) text += "\r\n";
    text += uses[i];
  }
  return text + "; \r\n Can't Delete";
}

}  // namespace quim::accounting
