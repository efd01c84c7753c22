#include "data/accounting/account.h"

#include <cmath>

#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "util/tablestate.h"
#include "platform/runtime/symbol.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::accounting {

using inventory::log_line;
using inventory::logic_of;
using inventory::number_of;
using inventory::text_of;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

std::string field_text(DBFSERVER& s, const char* name) { return text_of(s.FIELDGET(Usual(name))); }
double field_number(DBFSERVER& s, const char* name) { return number_of(s.FIELDGET(Usual(name))); }
int schedule_of(DBFSERVER& s) { return static_cast<int>(field_number(s, "ACSCISNO")); }
std::string schedule_key(int n) { return util::pad_left(std::to_string(n), 3, '0'); }
int int_of(const Usual& v) { return v.is_number() ? static_cast<int>(v.as_long()) : 0; }

ACCOUNT& self(rt::Object& o) { return static_cast<ACCOUNT&>(o); }
GRLEDGER* ledger_arg(const Usual& v) { return v.is_object() ? dynamic_cast<GRLEDGER*>(v.as_object().get()) : nullptr; }

// The printer codes of a report's font that switch expanded print on and off.
std::pair<std::string, std::string> expanded_codes(const Usual& report) {
  try {
    // A report without a font of its own prints the heading plain.
    if (!report.is_object() || !report.as_object()->has_access(Symbol("FONT"))) return {};
    Usual font = report.as_object()->get(Symbol("FONT"));
    if (!font.is_object()) return {};
    return {text_of(font.as_object()->get(Symbol("EXP_COMP"))), text_of(font.as_object()->get(Symbol("EXP_C_OFF")))};
  } catch (const rt::RuntimeError&) {
    return {};
  }
}

// A ledger server for one run: the caller's (its order given back at the
// end) or a private one beside the accounts, closed at the end.
class LedgerForRun {
 public:
  LedgerForRun(DBFSERVER& accounts, GRLEDGER* given) : ledger_(given) {
    if (ledger_) {
      order_ = ledger_->INDEXORD();
    } else {
      // A company without a ledger has posted nothing.
      own_ = rt::ref_cast<GRLEDGER>(open_existing(accounts, "GRLEDGER"));
      ledger_ = own_.get();
    }
    if (ledger_) ledger_->SETORDER(Usual("GL_AC"));
  }
  explicit operator bool() const { return ledger_ != nullptr; }
  ~LedgerForRun() {
    try {
      if (own_)
        own_->close_with_narrations();
      else if (ledger_)
        ledger_->SETORDER(Usual(order_));
    } catch (...) {
    }
  }
  LedgerForRun(const LedgerForRun&) = delete;
  LedgerForRun& operator=(const LedgerForRun&) = delete;
  GRLEDGER& operator*() { return *ledger_; }
  GRLEDGER* operator->() { return ledger_; }

 private:
  GRLEDGER* ledger_;
  rt::Ref<GRLEDGER> own_;
  long order_ = 0;
};

}  // namespace

const rt::ClassInfo& ACCOUNT::klass() {
  using Args = std::span<const Usual>;
  using rt::arg;
  static const rt::ClassInfo c =
      table_class<ACCOUNT>("ACCOUNT")
          .method("ADDONEREC",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).ADDONEREC(text_of(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2)),
                                                   int_of(arg(a, 3))));
                  })
          .ivar("ACADDRES", [](rt::Object& o) { return self(o).address_ ? Usual(self(o).address_) : Usual(); },
                [](rt::Object& o, const Usual& v) {
                  self(o).address_ =
                      v.is_object() ? rt::ref_cast<DBFSERVER>(v.as_object()) : rt::Ref<DBFSERVER>();
                })
          .access("ADDRESS", [](rt::Object& o) { return Usual(self(o).ADDRESS()); })
          .method("ACCOUNTHEADING",
                  [](rt::Object& o, Args a) { return Usual(self(o).ACCOUNTHEADING(arg(a, 0), logic_of(arg(a, 1)))); })
          .method("ACCOUNTHEADINGOTHER",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).ACCOUNTHEADINGOTHER(arg(a, 0), text_of(arg(a, 1)), logic_of(arg(a, 2))));
                  })
          .method("PAIMPORT", [](rt::Object& o, Args) { return Usual(self(o).PAIMPORT()); })
          .access("ACREPBAL", [](rt::Object& o) { return Usual(self(o).report_balance()); })
          .access("ACCRCURBAL", [](rt::Object& o) { return Usual(util::ABSIFPOSITIVE(field_number(self(o), "ACCURBAL"))); })
          .access("ACDRCURBAL",
                  [](rt::Object& o) {
                    double b = field_number(self(o), "ACCURBAL");
                    return Usual(b <= 0 ? std::fabs(b) : 0.0);
                  })
          .access("ACCROPBAL", [](rt::Object& o) { return Usual(util::ABSIFPOSITIVE(field_number(self(o), "ACOPBAL"))); })
          .access("ACDROPBAL",
                  [](rt::Object& o) {
                    double b = field_number(self(o), "ACOPBAL");
                    return Usual(b <= 0 ? std::fabs(b) : 0.0);
                  })
          .access("ACREPCRBAL", [](rt::Object& o) { return Usual(util::ABSIFPOSITIVE(self(o).report_balance())); })
          .access("ACREPDRBAL",
                  [](rt::Object& o) {
                    double b = self(o).report_balance();
                    return Usual(b <= 0 ? std::fabs(b) : 0.0);
                  })
          .access("ACCRDRCURBAL",
                  [](rt::Object& o) { return Usual(util::ACTTRANS(field_number(self(o), "ACCURBAL"), "9999999999.99")); })
          .access("ACCRDROPBAL",
                  [](rt::Object& o) { return Usual(util::ACTTRANS(field_number(self(o), "ACOPBAL"), "9999999999.99")); })
          .method("UPDATEREPBAL",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).UPDATEREPBAL(int_of(arg(a, 0)), date_of(arg(a, 1)), ledger_arg(arg(a, 2))));
                  })
          .method("UPDATEREPBALFROM",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).UPDATEREPBALFROM(int_of(arg(a, 0)), date_of(arg(a, 1)), ledger_arg(arg(a, 2)),
                                                          date_of(arg(a, 3)), int_of(arg(a, 5))));
                  })
          .method("UPDATECONSACREPBAL",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).UPDATECONSACREPBAL(text_of(arg(a, 0)), date_of(arg(a, 1)),
                                                            ledger_arg(arg(a, 2)), date_of(arg(a, 3))));
                  })
          .method("UPDATEREPBALWITHCUR",
                  [](rt::Object& o, Args a) { return Usual(self(o).UPDATEREPBALWITHCUR(int_of(arg(a, 0)))); })
          .method("CALCCRDRAMT",
                  [](rt::Object& o, Args a) {
                    ACCOUNT::Activity r = self(o).CALCCRDRAMT(text_of(arg(a, 0)), date_of(arg(a, 1)),
                                                              ledger_arg(arg(a, 2)), date_of(arg(a, 3)));
                    // The three results, in the order of the by-reference arguments.
                    return Usual(Array{Usual(r.credits), Usual(r.debits), Usual(r.brought_forward)});
                  })
          .method("GETSCBAL", [](rt::Object& o, Args a) {
            return Usual(self(o).GETSCBAL(int_of(arg(a, 0)), logic_of(arg(a, 1))));
          });
  return c;
}

Array ACCOUNT::FIELDDESC() const { return field_desc(table_decl("ACCOUNT")); }
Array ACCOUNT::INDEXLIST() const { return index_list(table_decl("ACCOUNT")); }

std::string ACCOUNT::code_here() { return padded(field_text(*this, "ACISNO"), 7); }

bool ACCOUNT::stock_schedule(int schedule) const {
  for (const char* name : {"CLSTKSNO", "OPSTKSNO"}) {
    Usual v = global_setting(Symbol(name));
    if (v.is_number() && v.as_long() != 0 && v.as_long() == schedule) return true;
  }
  return false;
}

double ACCOUNT::report_balance() {
  auto it = report_.find(code_here());
  return it != report_.end() ? it->second : field_number(*this, "ACREPBAL");
}

bool ACCOUNT::ADDONEREC(std::string_view name, std::string_view print_name, std::string_view code, int schedule) {
  if (SEEK(Usual(padded(code, 7)))) return true;
  return append_row(
      *this, "ACCOUNT: account " + std::string(code) + " could not be appended",
      [&] {
        FIELDPUT(Usual("ACISNO"), Usual(std::string(code)));
        FIELDPUT(Usual("ACPNAME"), Usual(std::string(util::trim(print_name).empty() ? name : print_name)));
        FIELDPUT(Usual("ACNAME"), Usual(std::string(name)));
        FIELDPUT(Usual("ACSCISNO"), Usual(static_cast<long>(schedule)));
      },
      "Adding account " + std::string(code));
}

std::string ACCOUNT::ADDRESS() {
  if (!address_ || !address_->USED()) return {};
  if (!address_->SEEK(Usual(code_here()))) return {};
  std::string text = util::trim(field_text(*address_, "ACADDRESS1"));
  for (const char* line : {"ACADDRESS2", "ACADDRESS3"}) {
    std::string l = util::trim(field_text(*address_, line));
    if (!l.empty()) text += "," + l;
  }
  return text;
}

Array ACCOUNT::ACCOUNTHEADINGOTHER(const Usual& report, std::string_view code, bool with_address) {
  Array lines{Usual("")};
  if (with_address) lines.add(Usual(""));
  rt::Ref<DBFSERVER> customers = open_existing(*this, "CUSTOMER");
  if (!customers) return lines;
  util::CloseOnExit close(*customers);
  customers->SETORDER(Usual("CU_CD"));
  if (!customers->SEEK(Usual(std::string(code)))) return lines;
  auto [on, off] = expanded_codes(report);
  std::string first = on + util::trim(field_text(*customers, "CUNAME")) + "(" + util::trim(code) + ")";
  std::string station = util::trim(field_text(*customers, "CUSTATION"));
  if (!station.empty()) first += "," + station;
  std::string phone = util::trim(field_text(*customers, "CUPHONE"));
  if (!phone.empty()) first += ", Ph. " + phone;
  lines[1] = Usual(first + off);
  if (with_address)
    lines[2] = Usual(on + util::trim(field_text(*customers, "CUADDRESS1")) + "(" +
                     util::trim(field_text(*customers, "CULOCALITY")) + ")" + off);
  return lines;
}

Array ACCOUNT::ACCOUNTHEADING(const Usual& report, bool with_address) {
  Array lines = ACCOUNTHEADINGOTHER(report, util::trim(field_text(*this, "ACISNO")), with_address);
  if (!text_of(lines[1]).empty()) return lines;
  auto [on, off] = expanded_codes(report);
  std::string first = on + util::rtrim(field_text(*this, "ACPNAME")) + "(" + util::trim(field_text(*this, "ACISNO")) + ")";
  std::string station = field_text(*this, "ACSTATION");
  if (!util::trim(station).empty()) first += "," + padded(station, 20);
  lines[1] = Usual(first + off);
  if (with_address) {
    std::string line = on;
    rt::Ref<DBFSERVER> addresses = inventory::open_beside(*this, "ACADDRES");
    if (addresses) {
      util::CloseOnExit close(*addresses);
      addresses->SETORDER(Usual("ACADD_SR"));
      if (addresses->SEEK(Usual(code_here())))
        line += util::trim(field_text(*addresses, "ACADDRESS1")) + "(" +
                util::trim(field_text(*addresses, "ACLOCNAME")) + ")";
      else
        line += "()";
    } else {
      line += "()";
    }
    lines[2] = Usual(line + off);
  }
  return lines;
}

rt::Ref<inventory::PAIMPORT> ACCOUNT::PAIMPORT() {
  auto record = rt::make_ref<inventory::PAIMPORT>();
  record->set_field("CSCD", field_text(*this, "ACISNO"));
  const int schedule = schedule_of(*this);
  record->set_field("CSPFCD", util::pad_left(std::to_string(schedule), 5, '0'));
  record->set_field("CSNAME", field_text(*this, "ACNAME"));
  record->set_field("CSPNAME", field_text(*this, "ACPNAME"));
  if (rt::Ref<DBFSERVER> a = inventory::open_beside(*this, "ACADDRES")) {
    util::CloseOnExit close(*a);
    a->SETORDER(Usual("ACADD_SR"));
    if (a->SEEK(Usual(code_here()))) {
      static const std::pair<const char*, const char*> kCopy[] = {
          {"CSADDR1", "ACADDRESS1"}, {"CSADDR2", "ACADDRESS2"}, {"CSADDR3", "ACADDRESS3"}, {"CSADDR4", "ACPERSON"},
          {"CSSTATION", "ACSTATION"}, {"CSPINCODE", "ACPINCODE"}, {"CSPHONE1", "ACPHONE1"}, {"CSPHONE2", "ACPHONE2"},
          {"CSFAX", "ACFAX"},         {"CSPAGER", "ACPAGER"},     {"CSMOBILE", "ACMOBILE"}, {"CSEMAIL", "ACEMAIL"},
          {"CSWEB", "ACWEB"}};
      for (auto [to, from] : kCopy) record->set_field(to, field_text(*a, from));
    }
  }
  if (rt::Ref<DBFSERVER> s = inventory::open_beside(*this, "SCHEDULE")) {
    util::CloseOnExit close(*s);
    s->SETORDER(Usual("SC_SR"));
    if (s->SEEK(Usual(static_cast<long>(schedule)))) record->set_field("CSPFNAME", field_text(*s, "SCNAME"));
  }
  return record;
}

// ---- balances --------------------------------------------------------------------

bool ACCOUNT::post_to_balance(std::string_view code, double amount, bool check_cash, std::string* cash_notice) {
  double balance = 0;
  bool stored = false;
  {
    util::PreservedServer keep(*this);
    SETORDER(Usual("AC_SR"));
    if (!SEEK(Usual(padded(code, 7)))) {
      log_line("ACCOUNT: no account " + std::string(code) + " to post " + std::to_string(amount) + " to");
      return false;
    }
    balance = field_number(*this, "ACCURBAL") + amount;
    stored = inventory::write_row(
        *this, [&] { FIELDPUT(Usual("ACCURBAL"), Usual(balance)); },
        "Posting " + std::to_string(amount) + " to the balance of account " + std::string(code));
  }
  if (stored && check_cash && cash_notice) {
    Usual cash = global_setting(Symbol("CASH"));
    if (cash.is_string() && padded(cash.as_string(), 7) == padded(code, 7) && balance > 0)
      *cash_notice = "Negative Cash Balance " + util::ACTTRANS(balance, "99999999999.99");
  }
  return stored;
}

template <class F>
void ACCOUNT::each_account(int schedule, F&& f) {
  if (schedule == 0) {
    GOTOP();
    while (!EOF_()) {
      f(false);
      SKIP(1);
    }
    return;
  }
  OrderKept keep(*this);
  SETORDER(Usual("AC_SC"));
  SEEK(Usual(schedule_key(schedule)), Usual(true));
  while (!EOF_() && schedule_of(*this) == schedule) {
    f(true);
    SKIP(1);
  }
}

bool ACCOUNT::UPDATEREPBAL(int schedule, Date to, GRLEDGER* given) {
  LedgerForRun ledger(*this, given);
  util::NotificationPause pause(*this);
  each_account(schedule, [&](bool named) {
    if (!named && stock_schedule(schedule_of(*this))) return;
    report_[code_here()] = field_number(*this, "ACOPBAL") + (ledger ? ledger->GETREPBAL(code_here(), to) : 0.0);
  });
  return true;
}

bool ACCOUNT::UPDATEREPBALFROM(int schedule, Date to, GRLEDGER* given, Date from, int kind) {
  LedgerForRun ledger(*this, given);
  util::NotificationPause pause(*this);
  each_account(schedule, [&](bool named) {
    if (!named && stock_schedule(schedule_of(*this))) return;
    const double movement = ledger ? ledger->GETREPBALFROM(code_here(), to, from) : 0.0;
    const bool movement_only = !named && (kind == 1 || kind == 2 || kind == 99);
    report_[code_here()] = movement_only ? movement : field_number(*this, "ACOPBAL") + movement;
  });
  return true;
}

bool ACCOUNT::UPDATECONSACREPBAL(std::string_view code, Date to, GRLEDGER* given, Date from) {
  SETORDER(Usual("AC_SR"));
  if (!SEEK(Usual(padded(code, 7))) || stock_schedule(schedule_of(*this))) return true;
  LedgerForRun ledger(*this, given);
  report_[code_here()] = ledger ? ledger->GETREPBALFROM(code_here(), to, from) : 0.0;
  return true;
}

bool ACCOUNT::UPDATEREPBALWITHCUR(int schedule) {
  util::NotificationPause pause(*this);
  each_account(schedule, [&](bool) { report_[code_here()] = field_number(*this, "ACCURBAL"); });
  return true;
}

ACCOUNT::Activity ACCOUNT::CALCCRDRAMT(std::string_view code, Date to, GRLEDGER* given, Date from) {
  Activity r;
  SETORDER(Usual("AC_SR"));
  if (!SEEK(Usual(padded(code, 7)))) return r;
  double opening = 0, prior = 0;
  LedgerForRun ledger(*this, given);
  if (ledger && !stock_schedule(schedule_of(*this))) {
    util::NotificationPause pause(*ledger);
    const std::string a = padded(code, 7);
    ledger->SEEK(Usual(a), Usual(true));
    while (!ledger->EOF_() && padded(field_text(*ledger, "GLACISNO"), 7) == a) {
      Usual dv = ledger->FIELDGET(Usual("GLDATE"));
      const Date d = dv.is_date() ? dv.as_date() : Date();
      const std::string voucher = field_text(*ledger, "GLVHNO");
      const bool ordinary = !voucher.empty() && static_cast<unsigned char>(voucher[0]) > ' ';
      const double amount = field_number(*ledger, "GLAMOUNT");
      if (d >= from && d <= to) {
        if (ordinary || padded(field_text(*ledger, "GLVTSERIES"), 3) == "CB ") (amount > 0 ? r.credits : r.debits) += amount;
      } else if (d < from) {
        (ordinary ? prior : opening) += amount;
      }
      ledger->SKIP(1);
    }
  }
  if (opening == 0) opening = field_number(*this, "ACOPBAL");
  r.brought_forward = opening + prior;
  return r;
}

double ACCOUNT::GETSCBAL(int schedule, bool report_balance_wanted) {
  util::NotificationPause pause(*this);
  double sum = 0;
  SEEK(Usual(schedule_key(schedule)), Usual(true));
  while (!EOF_() && schedule_of(*this) == schedule) {
    sum += report_balance_wanted ? report_balance() : field_number(*this, "ACCURBAL");
    SKIP(1);
  }
  return sum;
}

}  // namespace quim::data::accounting
