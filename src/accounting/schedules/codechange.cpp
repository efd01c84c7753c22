#include "accounting/schedules/codechange.h"

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "accounting/billlinks.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "data/settings_store.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/params.h"
#include "settings/sysparams.h"
#include "util/strings.h"

namespace quim::accounting {

using data::DBFSERVER;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

Posted fail(std::string why) { return Posted::failed(std::move(why)); }

rt::Ref<DBFSERVER> declared(const char* name) { return data::create_table(Symbol(name), data::unopened()); }

// A quiet open of an optional table, in the order named (null: the natural
// order of its records).
data::OpenAs optional_in(const char* order, data::Access access = data::Access::Shared) {
  data::OpenAs how = open_in("", access, true);
  how.order = order ? Usual(order) : Usual(0L);
  return how;
}

// A table of the company for one step: optional (a missing file is an
// empty table), in the order given; a table kept per principal is the
// principal's named (empty: the current one's).
struct StepTable {
  data::OpenedTable<DBFSERVER> t;
  StepTable(const char* name, const char* order, const std::string& principal = {})
      : t(data::create_table(Symbol(name), data::unopened(of_principal(principal))), optional_in(order)) {}
  static data::InitArgs of_principal(const std::string& principal) {
    data::InitArgs a;
    if (!principal.empty()) a.principal = Usual(principal);
    return a;
  }
};

// The principals of the company (PCOMPANY.DBF), the current one among
// them; only the current one when the company keeps no list.
std::vector<std::string> principals() {
  std::vector<std::string> out{""};
  StepTable st("PCOMPANY", nullptr);
  if (!st.t) return out;
  for (st.t->GOTOP(); !st.t->EOF_(); st.t->SKIP(1)) {
    const std::string code = util::trim(text_at(*st.t, "PCCODE"));
    if (!st.t->DELETED() && !code.empty()) out.push_back(code);
  }
  return out;
}

// The old value a row may hold: a code (compared without trailing blanks)
// or a number.
struct OldValue {
  Usual value;
  bool held_by(DBFSERVER& s, const char* field) const {
    if (value.is_string()) return util::rtrim(text_at(s, field)) == util::rtrim(value.str());
    return static_cast<long>(number_at(s, field)) == value.as_long();
  }
  std::string shown() const { return value.is_string() ? util::trim(value.str()) : std::to_string(value.as_long()); }
};

std::string record_of(DBFSERVER& s, const char* table) {
  return std::string(table) + ".DBF record " + std::to_string(s.RECNO());
}

// Locks the current row, lets `fill` write it and commits it.
Posted rewrite_row(DBFSERVER& s, const char* table, const std::function<void()>& fill) {
  if (!s.RECLOCK())
    return fail("The change stopped at " + record_of(s, table) +
                ", which is in use at another station or window. Run the same change again to finish it.");
  if (!data::inventory::write_row(s, fill, std::string("Changing a code in ") + table, false))
    return fail("The change stopped at " + record_of(s, table) + ", which could not be written.");
  return {};
}

// Every row of the table (natural order) whose fields hold the old value
// gets the new one in each field that held it.
Posted rewrite_whole_table(const char* table, std::initializer_list<const char*> fields, const OldValue& old_value,
                           const Usual& new_value, const std::string& principal = {}) {
  StepTable st(table, nullptr, principal);
  if (st.t.missing()) return {};
  if (!st.t) return fail("The table " + std::string(table) + ".DBF could not be opened. " + st.t.failure());
  DBFSERVER& s = *st.t;
  s.SETORDER(Usual(0L));
  for (s.GOTOP(); !s.EOF_(); s.SKIP(1)) {
    if (s.DELETED()) continue;
    std::vector<const char*> holding;
    for (const char* f : fields)
      if (old_value.held_by(s, f)) holding.push_back(f);
    if (holding.empty()) continue;
    if (Posted p = rewrite_row(s, table, [&] {
          for (const char* f : holding) s.FIELDPUT(Usual(f), new_value);
        });
        !p)
      return p;
  }
  return {};
}

// The rows found by seeking `key` in `order` while they hold the old value
// in `field`: each is rewritten and the key sought again, since the
// rewritten row moves away in the order.
Posted rewrite_by_order(const char* table, const char* field, const char* order, const Usual& key,
                        const OldValue& old_value, const Usual& new_value) {
  StepTable st(table, order);
  if (st.t.missing()) return {};
  if (!st.t) return fail("The table " + std::string(table) + ".DBF could not be opened. " + st.t.failure());
  DBFSERVER& s = *st.t;
  for (s.SEEK(key, Usual(true)); !s.EOF_() && old_value.held_by(s, field); s.SEEK(key, Usual(true))) {
    if (Posted p = rewrite_row(s, table, [&] { s.FIELDPUT(Usual(field), new_value); }); !p) return p;
    if (old_value.held_by(s, field))
      return fail("The change stopped at " + record_of(s, table) + ", which kept the old value.");
  }
  return {};
}

std::string code7(std::string_view code) { return padded(util::rtrim(code), 7); }

// The adjustment links that name the account: a blank linked series and
// the code in the linked voucher number (6 characters).
bool names_account(DBFSERVER& links, const std::string& code) {
  return util::trim(text_at(links, "LINKEDGLSR")).empty() && code7(text_at(links, "LINKEDGLVN")) == code;
}

bool links_name_account(const std::string& code) {
  if (util::rtrim(code).size() > 6) return false;  // the linked number cannot hold it
  StepTable st("LINK", "LINKD_SR");
  if (!st.t) return false;
  DBFSERVER& l = *st.t;
  l.SEEK(Usual("   " + code.substr(0, 6)), Usual(true));
  return !l.EOF_() && names_account(l, code);
}

// The links naming the account take the new code; the copies of their
// settling lines are rebuilt, and so is any copy still holding an
// adjustment piece with the old code (a run stopped before its rebuild).
Posted rewrite_account_links(const std::string& old_code, const std::string& new_code) {
  std::set<std::string> settling;
  if (util::rtrim(old_code).size() <= 6) {
    StepTable st("LINK", "LINKD_SR");
    if (st.t.missing()) return {};
    if (!st.t) return fail("The bill links (LINK.DBF) could not be opened. " + st.t.failure());
    DBFSERVER& l = *st.t;
    const Usual key("   " + old_code.substr(0, 6));
    for (l.SEEK(key, Usual(true)); !l.EOF_() && names_account(l, old_code); l.SEEK(key, Usual(true))) {
      settling.insert(data::accounting::line_key(text_at(l, "LINKGLSR"), text_at(l, "LINKGLVN"), text_at(l, "LINKGLIS")));
      if (Posted p = rewrite_row(l, "LINK", [&] { l.FIELDPUT(Usual("LINKEDGLVN"), Usual(util::rtrim(new_code))); }); !p)
        return p;
      if (names_account(l, old_code)) return fail("The change stopped at " + record_of(l, "LINK") + ", which kept the old code.");
    }
  }
  {
    StepTable copies("GLLINK", nullptr);
    if (copies.t)
      for (copies.t->GOTOP(); !copies.t->EOF_(); copies.t->SKIP(1)) {
        if (copies.t->DELETED()) continue;
        for (const LinkPiece& p : unpack_links(text_at(*copies.t, "GLLINKDATA")))
          if (util::trim(p.series).empty() && code7(p.number) == old_code) {
            settling.insert(data::accounting::line_key(text_at(*copies.t, "GLVHSR"), text_at(*copies.t, "GLVHNO"),
                                                       text_at(*copies.t, "GLISNO")));
            break;
          }
      }
  }
  for (const std::string& key : settling)
    if (Posted p = GLLINKUPD(false, key.substr(0, 3), key.substr(3, 6), key.substr(9, 2)); !p) return p;
  return {};
}

// The old account's address row: in a merge it goes when the survivor has
// one of its own; otherwise it takes the new code.
Posted rewrite_address(const std::string& old_code, const std::string& new_code) {
  StepTable st("ACADDRES", "ACADD_SR");
  if (st.t.missing()) return {};
  if (!st.t) return fail("The account addresses (ACADDRES.DBF) could not be opened. " + st.t.failure());
  DBFSERVER& a = *st.t;
  const bool survivor_has_one = a.SEEK(Usual(new_code)) && !a.EOF_() && !a.DELETED();
  a.SETORDER(Usual(0L));
  for (a.GOTOP(); !a.EOF_(); a.SKIP(1)) {
    if (a.DELETED() || code7(text_at(a, "ACISNO")) != old_code) continue;
    Posted p = survivor_has_one ? rewrite_row(a, "ACADDRES", [&] { a.DELETE_(); })
                                : rewrite_row(a, "ACADDRES", [&] { a.FIELDPUT(Usual("ACISNO"), Usual(util::rtrim(new_code))); });
    if (!p) return p;
  }
  return {};
}

// The posting accounts of the settings that name the old code: the stored
// rows of every principal, then the current principal's settings.
Posted rewrite_posting_settings(const std::string& old_code, const std::string& new_code) {
  std::set<std::string> names;
  for (const settings::ParamDef& d : settings::posting_params()) names.insert(std::string(d.name));
  const std::optional<std::string> stored = settings::scramble_param(util::rtrim(new_code));
  {
    data::OpenParams params;
    if (params.used()) {
      data::VXPARAM& t = params.table();
      t.SETORDER(Usual(0L));
      for (t.GOTOP(); !t.EOF_(); t.SKIP(1)) {
        if (t.DELETED() || !names.count(util::trim(text_at(t, "PNAME")))) continue;
        const std::string plain = settings::unscramble_param(text_at(t, "PVALUE"));
        if (util::trim(plain).empty() || code7(plain) != old_code) continue;
        if (!stored)
          return fail("The posting account " + util::trim(text_at(t, "PNAME")) +
                      " of the settings cannot be stored as " + util::trim(new_code) + ".");
        if (Posted p = rewrite_row(t, "VXPARAM", [&] { t.FIELDPUT(Usual("PVALUE"), Usual(*stored)); }); !p) return p;
      }
    }
  }
  if (!settings::has_sysconst()) return {};
  settings::SYSCONSTCLASS& c = settings::sysconst();
  for (const settings::ParamDef& d : settings::posting_params()) {
    const Symbol field{std::string(d.field)};
    const Usual v = c.get(field);
    if (v.is_string() && !util::trim(v.str()).empty() && code7(v.str()) == old_code)
      c.set(field, Usual(util::rtrim(new_code)));
  }
  return {};
}

// Record locks a run holds from its start, each let go at the end of the
// scope however the run ends (a row committed on the way is let go then).
class HeldRows {
 public:
  explicit HeldRows(DBFSERVER& s) : s_(s) {}
  ~HeldRows() {
    for (std::int64_t r : rows_) s_.UNLOCK(r);
  }
  HeldRows(const HeldRows&) = delete;
  HeldRows& operator=(const HeldRows&) = delete;
  // Locks the current row; false when it cannot be had.
  bool take() {
    if (!s_.RECLOCK()) return false;
    rows_.push_back(s_.RECNO());
    return true;
  }

 private:
  DBFSERVER& s_;
  std::vector<std::int64_t> rows_;
};

std::string in_use(const std::string& what) {
  return "The change did not start: " + what +
         " is in use at another station or window. Nothing was changed; run the change again once it is free.";
}

// The account rows, held from the start of the run: a merge's survivor
// first, then the old account. The plain change renames the old row; a
// merge removes it and adds its balances to the survivor.
struct AccountRows {
  std::int64_t old_row = 0, survivor = 0;
};

Posted hold_accounts(DBFSERVER& a, HeldRows& held, const std::string& old_code, const std::string& new_code,
                     bool merging, AccountRows& rows) {
  if (merging) {
    if (!a.SEEK(Usual(new_code)) || a.EOF_()) return fail("The account " + util::trim(new_code) + " is not in the account table.");
    rows.survivor = a.RECNO();
    if (!held.take()) return fail(in_use("the account " + util::trim(new_code)));
  }
  if (!a.SEEK(Usual(old_code)) || a.EOF_()) return fail("The account " + util::trim(old_code) + " is not in the account table.");
  rows.old_row = a.RECNO();
  if (!held.take()) return fail(in_use("the account " + util::trim(old_code)));
  return {};
}

Posted rewrite_account(DBFSERVER& a, const AccountRows& rows, const std::string& old_code, const std::string& new_code,
                       bool merging) {
  a.GOTO(rows.old_row);
  if (!merging) {
    if (!data::inventory::write_row(a, [&] { a.FIELDPUT(Usual("ACISNO"), Usual(util::rtrim(new_code))); },
                                    "Changing the code of account " + util::trim(old_code), false))
      return fail("The account " + util::trim(old_code) + " could not take its new code; everything else carries it. "
                  "Run the same change again to finish it.");
    return {};
  }
  const double current = number_at(a, "ACCURBAL"), opening = number_at(a, "ACOPBAL");
  a.DELETE_();
  if (!a.COMMITANDUNLOCK())
    return fail("The merge stopped: the account " + util::trim(old_code) +
                " could not be removed. Run the same change again to finish it.");
  a.GOTO(rows.survivor);
  if (!data::inventory::write_row(a, [&] {
        a.FIELDPUT(Usual("ACCURBAL"), Usual(round2(number_at(a, "ACCURBAL") + current)));
        a.FIELDPUT(Usual("ACOPBAL"), Usual(round2(number_at(a, "ACOPBAL") + opening)));
      }, "Merging the balances of account " + util::trim(old_code), false))
    return fail("The merge removed the account " + util::trim(old_code) + " but could not add its balances (" +
                std::to_string(current) + " current, " + std::to_string(opening) + " opening) to " +
                util::trim(new_code) + ".");
  return {};
}

bool account_exists(DBFSERVER& a, const std::string& code) { return a.SEEK(Usual(code)) && !a.EOF_(); }

}  // namespace

// ============================================================ account codes

NewAccountCode check_new_account_code(std::string_view old_code, std::string_view new_code) {
  const std::string o = code7(old_code), n = code7(new_code);
  if (util::trim(n).empty() || n == o || util::trim(o).empty()) return NewAccountCode::Invalid;
  data::OpenedTable<DBFSERVER> a(declared("ACCOUNT"), open_in("AC_SR", data::Access::ReadOnly));
  if (!a || !account_exists(*a, o)) return NewAccountCode::NoAccount;
  if (util::rtrim(n).size() > 6 && links_name_account(o)) return NewAccountCode::TooLongForLinks;
  return account_exists(*a, n) ? NewAccountCode::Taken : NewAccountCode::Free;
}

std::string new_account_code_message(NewAccountCode verdict) {
  switch (verdict) {
    case NewAccountCode::Free:
    case NewAccountCode::Taken:
      return {};
    case NewAccountCode::Invalid:
      return "Invalid New Account Code";
    case NewAccountCode::TooLongForLinks:
      return "Bill links keep this account's code in 6 characters.\r\nThe new code may have at most 6.";
    case NewAccountCode::NoAccount:
      return "The account to change is not in the account table.";
  }
  return {};
}

Posted change_account_code(std::string_view old_code_in, std::string_view new_code_in, bool merge,
                           const ChangeProgress& progress) {
  const std::string old_code = code7(old_code_in), new_code = code7(new_code_in);
  const NewAccountCode verdict = check_new_account_code(old_code, new_code);
  if (verdict == NewAccountCode::Taken && !merge) return fail("Account Code Already Exists");
  if (verdict != NewAccountCode::Free && verdict != NewAccountCode::Taken)
    return fail(new_account_code_message(verdict));
  const bool merging = verdict == NewAccountCode::Taken;
  data::OpenedTable<DBFSERVER> accounts(declared("ACCOUNT"), open_in("AC_SR"));
  if (!accounts) return fail("The accounts (ACCOUNT.DBF) could not be opened. " + accounts.failure());
  HeldRows held(*accounts);
  AccountRows rows;
  if (Posted p = hold_accounts(*accounts, held, old_code, new_code, merging, rows); !p) return p;
  const OldValue old_value{Usual(old_code)};
  const Usual new_value(util::rtrim(new_code));
  const Usual key(old_code);

  struct Step {
    const char* message;
    std::function<Posted()> run;
  };
  const std::vector<Step> steps = {
      {"Changing Account Code in Voucher Type", [&] { return rewrite_whole_table("VNTYPE", {"VTACISNO"}, old_value, new_value); }},
      {"Changing Account Code in GrLedger", [&] { return rewrite_by_order("GRLEDGER", "GLACISNO", "GL_AC", key, old_value, new_value); }},
      {"Changing Account Code in Voucher", [&] { return rewrite_whole_table("VHEADER", {"VHACISNO"}, old_value, new_value); }},
      {"Changing Account Code in Interest Calc.", [&] { return rewrite_whole_table("IHEADER", {"IHACISNO"}, old_value, new_value); }},
      {"Changing Account Code in Interest Debit Note", [&] { return rewrite_by_order("INTCRDR", "ACISNO", "INVNO", key, old_value, new_value); }},
      {"Changing Account Code in Book Dtl", [&] { return rewrite_whole_table("BKDETAIL", {"BDACISNO"}, old_value, new_value); }},
      {"Changing Account Code in Book Type", [&] { return rewrite_whole_table("BKTYPE", {"BKACISNO"}, old_value, new_value); }},
      {"Changing Account Code in PDCHDR", [&] { return rewrite_whole_table("PDCHDR", {"PDCACISNO"}, old_value, new_value); }},
      {"Changing Account Code in Link", [&] { return rewrite_account_links(old_code, new_code); }},
      {"Changing Account Code in Address", [&] { return rewrite_address(old_code, new_code); }},
      {"Changing Account Code in Standard Narration", [&] { return rewrite_whole_table("STDPART", {"SPACISNO"}, old_value, new_value); }},
      {"Changing Account Code in Customer", [&] { return rewrite_whole_table("CUSTOMER", {"CUACISNO"}, old_value, new_value); }},
      {"Changing Account Code in Salesman", [&] { return rewrite_whole_table("SPMAS", {"SPACISNO"}, old_value, new_value); }},
      {"Changing Account Code in Tax Type", [&] {
         // Each principal keeps its own tax types.
         for (const std::string& principal : principals())
           if (Posted p = rewrite_whole_table("TAXTYPE", {"TXPOSTAC", "TXTAXAC", "TXABTAC", "TXSCHAC", "TXADSCHAC"},
                                              old_value, new_value, principal);
               !p)
             return p;
         return Posted{};
       }},
      {"Changing Account Code in Posting Setting", [&] { return rewrite_posting_settings(old_code, new_code); }},
      {"Changing Account Code in Account", [&] { return rewrite_account(*accounts, rows, old_code, new_code, merging); }},
  };
  const int total = static_cast<int>(steps.size());
  for (int i = 0; i < total; ++i) {
    if (progress) progress(i + 1, total, steps[static_cast<std::size_t>(i)].message);
    if (Posted p = steps[static_cast<std::size_t>(i)].run(); !p) return p;
  }
  return {};
}

// ============================================================ schedule numbers

bool is_stock_schedule(int number) {
  for (const char* name : {"CLSTKSNO", "OPSTKSNO"}) {
    Usual v = data::global_setting(Symbol(name));
    if (v.is_number() && v.as_long() != 0 && v.as_long() == number) return true;
  }
  return false;
}

std::string schedule_number_refusal(int old_number, int new_number) {
  if (new_number == 0 || new_number == old_number) return "Invalid New Schedule No.";
  if (new_number < 1 || new_number > kLargestSchedule || old_number < 1 || old_number > kLargestSchedule)
    return "A Schedule No. is from 1 to " + std::to_string(kLargestSchedule) + ".";
  data::OpenedTable<DBFSERVER> s(declared("SCHEDULE"), open_in("SC_SR", data::Access::ReadOnly));
  if (!s) return "The schedules (SCHEDULE.DBF) could not be opened. " + s.failure();
  if (!s->SEEK(Usual(static_cast<long>(old_number))) || s->EOF_())
    return "Schedule No. " + std::to_string(old_number) + " Doesn't Exists";
  if (s->SEEK(Usual(static_cast<long>(new_number))) && !s->EOF_()) return "Schedule No. Already Exists";
  if (is_stock_schedule(old_number))
    return "Schedule No. " + std::to_string(old_number) +
           " holds the stock accounts of the settings.\r\nIts number cannot be changed.";
  return {};
}

Posted change_schedule_number(int old_number, int new_number, const ChangeProgress& progress) {
  if (std::string why = schedule_number_refusal(old_number, new_number); !why.empty()) return fail(why);
  const OldValue old_value{Usual(static_cast<long>(old_number))};
  const Usual new_value(static_cast<long>(new_number));
  // The schedule row is held from the start and written last.
  data::OpenedTable<DBFSERVER> schedules(declared("SCHEDULE"), open_in("SC_SR"));
  if (!schedules) return fail("The schedules (SCHEDULE.DBF) could not be opened. " + schedules.failure());
  HeldRows held(*schedules);
  if (!schedules->SEEK(old_value.value) || schedules->EOF_())
    return fail("Schedule No. " + std::to_string(old_number) + " Doesn't Exists");
  const std::int64_t schedule_row = schedules->RECNO();
  if (!held.take()) return fail(in_use("schedule " + std::to_string(old_number)));
  char padded_number[8];
  std::snprintf(padded_number, sizeof padded_number, "%03d", old_number);
  struct Step {
    const char* message;
    std::function<Posted()> run;
  };
  // The schedule row goes last: a run stopped on the way leaves the old
  // number in place, and the same change finishes it.
  const std::vector<Step> steps = {
      {"Changing Schedule No. in Account",
       [&] { return rewrite_by_order("ACCOUNT", "ACSCISNO", "AC_SC", Usual(std::string(padded_number)), old_value, new_value); }},
      {"Changing Schedule No. in Master Schedule",
       [&] { return rewrite_by_order("SCHEDULE", "SCMISNO", "SC_SC", old_value.value, old_value, new_value); }},
      {"Changing Schedule No. in Book Dtl", [&] { return rewrite_whole_table("BKDETAIL", {"BDSCISNO"}, old_value, new_value); }},
      {"Changing Schedule No. in Schedule",
       [&]() -> Posted {
         schedules->GOTO(schedule_row);
         if (!data::inventory::write_row(*schedules, [&] { schedules->FIELDPUT(Usual("SCISNO"), new_value); },
                                         "Changing the number of schedule " + std::to_string(old_number), false))
           return fail("Schedule " + std::to_string(old_number) +
                       " could not take its new number; its accounts carry it. Run the same change again to finish it.");
         return {};
       }},
  };
  const int total = static_cast<int>(steps.size());
  for (int i = 0; i < total; ++i) {
    if (progress) progress(i + 1, total, steps[static_cast<std::size_t>(i)].message);
    if (Posted p = steps[static_cast<std::size_t>(i)].run(); !p) return p;
  }
  return {};
}

}  // namespace quim::accounting
