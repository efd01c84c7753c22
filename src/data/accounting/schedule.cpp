#include "data/accounting/schedule.h"

#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::accounting {

using inventory::field_row;
using inventory::index_file;
using inventory::tag_row;
using rt::Array;
using rt::make_ref;
using rt::Symbol;
using rt::Usual;

namespace {
SCHEDULE& self(rt::Object& o) { return static_cast<SCHEDULE&>(o); }
int number_here(DBFSERVER& s) { return static_cast<int>(inventory::number_of(s.FIELDGET(Usual("SCISNO")))); }
}  // namespace

const rt::ClassInfo& SCHEDULE::klass() {
  using Args = std::span<const Usual>;
  using rt::arg;
  static const rt::ClassInfo c =
      table_class<SCHEDULE>("SCHEDULE")
          .method("APPENDRECORD",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).APPENDRECORD(
                        static_cast<int>(inventory::number_of(arg(a, 0))), inventory::text_of(arg(a, 1)),
                        inventory::text_of(arg(a, 2)), inventory::logic_of(arg(a, 3)), inventory::logic_of(arg(a, 4)),
                        static_cast<int>(inventory::number_of(arg(a, 5))), inventory::text_of(arg(a, 6))));
                  })
          .method("UPDATEREPBALWITHACBAL",
                  [](rt::Object& o, Args a) {
                    ACCOUNT* accounts =
                        arg(a, 0).is_object() ? dynamic_cast<ACCOUNT*>(arg(a, 0).as_object().get()) : nullptr;
                    return Usual(self(o).UPDATEREPBALWITHACBAL(accounts, inventory::logic_of(arg(a, 1))));
                  })
          .method("UPDATECURBALWITHREPBAL", [](rt::Object& o, Args) { return Usual(self(o).UPDATECURBALWITHREPBAL()); })
          .method("GETSCREPBALTOTAL",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).GETSCREPBALTOTAL(static_cast<int>(inventory::number_of(arg(a, 0))),
                                                          inventory::text_of(arg(a, 1))));
                  })
          .access("SCREPBAL", [](rt::Object& o) { return Usual(self(o).own_total()); })
          .access("SCCURBAL", [](rt::Object& o) { return Usual(self(o).rolled_total()); })
          .access("SCCODE", [](rt::Object& o) { return Usual(self(o).statement_code()); });
  return c;
}

Array SCHEDULE::FIELDDESC() const { return field_desc(table_decl("SCHEDULE")); }
Array SCHEDULE::INDEXLIST() const { return index_list(table_decl("SCHEDULE")); }

double SCHEDULE::own_total() {
  auto it = own_.find(number_here(*this));
  return it != own_.end() ? it->second : inventory::number_of(FIELDGET(Usual("SCREPBAL")));
}

double SCHEDULE::rolled_total() {
  auto it = rolled_.find(number_here(*this));
  return it != rolled_.end() ? it->second : inventory::number_of(FIELDGET(Usual("SCCURBAL")));
}

std::string SCHEDULE::statement_code() {
  auto it = code_.find(number_here(*this));
  return it != code_.end() ? it->second : inventory::text_of(FIELDGET(Usual("SCCODE")));
}

bool SCHEDULE::UPDATEREPBALWITHACBAL(ACCOUNT* given, bool report) {
  rt::Ref<ACCOUNT> own;
  ACCOUNT* accounts = given;
  if (!accounts) {
    own = rt::ref_cast<ACCOUNT>(open_existing(*this, "ACCOUNT"));
    accounts = own.get();
  }
  if (!accounts) {
    // No accounts: every schedule's own total is nothing.
    util::PreservedServer keep(*this);
    for (GOTOP(); !EOF_(); SKIP(1)) own_[number_here(*this)] = 0;
    return true;
  }
  {
    util::PreservedServer keep_accounts(*accounts);
    util::PreservedServer keep(*this);
    SETORDER(Usual("SC_SR"));
    accounts->SETORDER(Usual("AC_SC"));
    for (GOTOP(); !EOF_(); SKIP(1)) own_[number_here(*this)] = accounts->GETSCBAL(number_here(*this), report);
  }
  if (own) own->CLOSE();
  return true;
}

double SCHEDULE::GETSCREPBALTOTAL(int number, std::string_view code) {
  std::set<int> chain;
  util::PreservedServer keep(*this);
  return subtree_total(number, std::string(code), chain);
}

double SCHEDULE::subtree_total(int number, const std::string& code, std::set<int>& chain) {
  if (!chain.insert(number).second) {
    inventory::log_line("SCHEDULE: schedule master cycle at " + std::to_string(number));
    return 0;
  }
  double total = 0;
  SETORDER(Usual("SC_SR"));
  if (SEEK(Usual(static_cast<long>(number)))) {
    total = own_total();
    code_[number] = code;
  }
  std::vector<int> children;
  SETORDER(Usual("SC_SC"));
  SEEK(Usual(static_cast<long>(number)));
  while (!EOF_() && static_cast<int>(inventory::number_of(FIELDGET(Usual("SCMISNO")))) == number) {
    children.push_back(number_here(*this));
    SKIP(1);
  }
  for (int child : children) total += subtree_total(child, code, chain);
  chain.erase(number);
  return total;
}

bool SCHEDULE::UPDATECURBALWITHREPBAL() {
  util::PreservedServer keep(*this);
  SETORDER(Usual("SC_SC"));
  std::vector<std::int64_t> rows;
  for (GOTOP(); !EOF_(); SKIP(1)) rows.push_back(RECNO());
  for (std::int64_t r : rows) {
    GOTO(r);
    const int number = number_here(*this);
    const std::string code = statement_code();
    if (number == 0 || util::trim(code).empty()) {
      rolled_[number] = 0;
      continue;
    }
    rolled_[number] = GETSCREPBALTOTAL(number, code);
  }
  return true;
}

bool SCHEDULE::APPENDRECORD(int number, std::string_view name, std::string_view code, bool general_ledger, bool detail,
                            int master, std::string_view nature) {
  return append_row(
      *this, "SCHEDULE: schedule " + std::to_string(number) + " could not be appended",
      [&] {
        FIELDPUT(Usual("SCISNO"), Usual(static_cast<long>(number)));
        FIELDPUT(Usual("SCNAME"), Usual(std::string(name)));
        FIELDPUT(Usual("SCCODE"), Usual(std::string(code)));
        FIELDPUT(Usual("SCGLFLAG"), Usual(general_ledger));
        FIELDPUT(Usual("SCSDFLAG"), Usual(detail));
        FIELDPUT(Usual("SCMISNO"), Usual(static_cast<long>(master)));
        FIELDPUT(Usual("SCBSFLAG"), Usual(std::string(nature)));
      },
      "Appending schedule " + std::to_string(number));
}

}  // namespace quim::data::accounting
