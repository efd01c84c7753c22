#include "data/printerconst.h"

#include <array>
#include <vector>

#include "data/praxconst.h"
#include "platform/os/files.h"
#include "platform/runtime/usual.h"
#include "settings/constants.h"
#include "util/paths.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::data {

using rt::Symbol;
using rt::Usual;

namespace {

constexpr std::array<std::string_view, 16> kFields = {
    "USEZEROTEAR", "PRINTERTYPEN", "FWDLFNOS",  "UNDERCHAR",    "MSP_IBM",     "DESKJET",
    "ISMASTER",    "PRINTMODE",    "PRINTDATE", "BUBBLEJET",    "PRINTERCOL",  "CHECKPRINTER",
    "PRNSETUPSTR", "PRNRESETSTR",  "PRINTERPORT", "LUSEDOTMATRIX"};

constexpr std::array<PrinterModel, 10> kModels = {{
    {"01 EPSON EX - 1000", "1-3 , 2-1", " SET SWITCH UP"},
    {"02 EPSON EX - 1050", "1-3 , 2-1 , 2-2", " SET SWITCH UP"},
    {"03 EPSON LQ - 1050+", "1-4 , 2-1 , 2-7", " SET SWITCH UP"},
    {"04 L & T 32/300", "1-2 , 2-7", " Zero Tear Not Possible"},
    {"05 L & T PARAGON XL", "1-2,1-3,1-4,1-5,1-6,1-7", " USE FORM Menu TO Set Zero Tear"},
    {"06 L & T SCRIBE  36", "1-2 , 1-3", " USE FORM Menu TO Set Zero Tear"},
    {"07 TVSE  MSP - 45", "2-5 , 2-7", " USE Software TO Set Zero Tear"},
    {"08 TVSE  MSP - 55  PLUS", "2-5 , 2-7", " USE Software TO Set Zero Tear"},
    {"09 TVSE  MSP - 145 PLUS", "1-5 , 1-7", " USE Software TO Set Zero Tear"},
    {"10 TVSE  MSP - 155", "1-5 , 1-7", " USE Software TO Set Zero Tear"},
}};

constexpr const char* kUserKey = "WPRNTYPE.DBF";

rt::Object& g() { return settings::globalconst(); }
bool flag(const char* f) {
  const Usual v = g().get(Symbol(f));
  return v.is_logic() && v.as_logic();
}
long number(const char* f) {
  const Usual v = g().get(Symbol(f));
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

// The current user code, another user's for as long as it lives.
class UserCodeGuard {
 public:
  explicit UserCodeGuard(std::string_view user) : saved_(g().get(Symbol("CUSERCODE"))) {
    if (!user.empty()) g().set(Symbol("CUSERCODE"), Usual(std::string(user)));
  }
  ~UserCodeGuard() { g().set(Symbol("CUSERCODE"), saved_); }
  UserCodeGuard(const UserCodeGuard&) = delete;
  UserCodeGuard& operator=(const UserCodeGuard&) = delete;

 private:
  Usual saved_;
};

void set_fixed_commands() {
  g().set(Symbol("SIXINCHLEN"), Usual(bytes({27, 67, 0, 6})));
  g().set(Symbol("TWELVEINCHLEN"), Usual(bytes({27, 67, 0, 12})));
  g().set(Symbol("REVLF"), Usual(bytes({27, 106, 216})));
}

void derive_zero_tear() {
  if (!flag("USEZEROTEAR")) return;
  if (printer_moves_paper(number("PRINTERTYPEN"))) {
    g().set(Symbol("HWFEATURE"), Usual(true));
    return;
  }
  const long units = number("FWDLFNOS") * 36;
  g().set(Symbol("HWFEATURE"), Usual(false));
  g().set(Symbol("SINGLREVLF"), Usual(false));
  g().set(Symbol("REVLFNOS"), Usual(static_cast<long long>(units / 216)));
  g().set(Symbol("PARTREVLF"), Usual(bytes({27, 106, static_cast<int>(units % 216)})));
}

}  // namespace

std::span<const std::string_view> printer_fields() { return kFields; }
std::span<const PrinterModel> printer_models() { return kModels; }

bool zero_tear_impossible(long type) { return type == 4; }
bool printer_moves_paper(long type) { return type == 2 || type == 3 || type == 5 || type == 6; }

void derive_printer_commands(bool type_rule) {
  set_fixed_commands();
  if (type_rule && zero_tear_impossible(number("PRINTERTYPEN"))) g().set(Symbol("USEZEROTEAR"), Usual(false));
  g().set(Symbol("PRINTERTYPE"), Usual(flag("DESKJET") ? "H" : flag("BUBBLEJET") ? "B" : "D"));
  derive_zero_tear();
}

bool RESTDOSZEROTEAR() {
  if (!os::exists_ci(util::data_path("PRNTYPE.DBF"))) return true;
  set_fixed_commands();
  std::vector<Usual> vars(3);
  if (!util::RESTPARAMSREP("PRNTYPE.DBF", vars)) return true;
  if (vars[0].is_logic()) g().set(Symbol("USEZEROTEAR"), vars[0]);
  if (vars[1].is_number()) g().set(Symbol("PRINTERTYPEN"), Usual(static_cast<long long>(vars[1].as_long())));
  if (vars[2].is_number()) g().set(Symbol("FWDLFNOS"), Usual(static_cast<long long>(vars[2].as_long())));
  derive_zero_tear();
  return true;
}

bool RESPRNCONST(std::string_view user) {
  {
    UserCodeGuard as_user(user);
    RESTDOSZEROTEAR();
    std::vector<Usual> symbols;
    for (std::string_view f : kFields) symbols.emplace_back(Symbol(f));
    util::RESTPARAMSOFCLASSUSER(g(), kUserKey, symbols);
  }
  derive_printer_commands(true);
  return true;
}

bool SAVEPRNCONST(std::string_view user) {
  const std::string who = user.empty() ? std::string(g().get(Symbol("CUSERCODE")).as_string()) : std::string(user);
  bool stored = false;
  {
    UserCodeGuard as_user(who);
    SAVEPRAXPARAM();
    std::vector<Usual> values;
    for (std::string_view f : kFields) {
      Usual v = g().get(Symbol(f));
      if (f == "PRNSETUPSTR" || f == "PRNRESETSTR" || f == "PRINTERPORT") v = Usual(util::rtrim(v.as_string()));
      values.push_back(v);
    }
    // Without the user-parameter table the set goes to the company's
    // saved-settings file, which loading falls back to.
    stored = util::SAVEPARAMSUSER(kUserKey, values) || util::SAVEPARAMSREP(kUserKey, values);
  }
  RESPRNCONST(who);
  return stored;
}

}  // namespace quim::data
