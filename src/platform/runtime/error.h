// The run time's error object and the run-wide error block.
//
// Every run-time fault carries an `ErrorInfo` (the fields the error handler and
// the error log read). `raise()` hands it to the installed error block and
// returns the block's answer: TRUE asks the raiser to retry, FALSE to fail
// quietly, anything else is a substitute value. With no error block installed,
// or when the block breaks out, the fault travels as a `RuntimeError`
// exception carrying the object.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::rt {

// General error codes (GENCODE) of the run time.
enum GenCode : int {
  EG_ARG = 1,
  EG_BOUND = 2,
  EG_STROVERFLOW = 3,
  EG_NUMOVERFLOW = 4,
  EG_ZERODIV = 5,
  EG_NUMERR = 6,
  EG_SYNTAX = 7,
  EG_COMPLEXITY = 8,
  EG_MEM = 11,
  EG_NOFUNC = 12,
  EG_NOMETHOD = 13,
  EG_NOVAR = 14,
  EG_NOALIAS = 15,
  EG_NOVARMETHOD = 16,
  EG_BADALIAS = 17,
  EG_DUPALIAS = 18,
  EG_CREATE = 20,
  EG_OPEN = 21,
  EG_CLOSE = 22,
  EG_READ = 23,
  EG_WRITE = 24,
  EG_PRINT = 25,
  EG_UNSUPPORTED = 30,
  EG_LIMIT = 31,
  EG_CORRUPTION = 32,
  EG_DATATYPE = 33,
  EG_DATAWIDTH = 34,
  EG_NOTABLE = 35,
  EG_NOORDER = 36,
  EG_SHARED = 37,
  EG_UNLOCKED = 38,
  EG_READONLY = 39,
  EG_APPENDLOCK = 40,
  EG_LOCK = 41,
};

// The platform's short text of a general code, upper case ("ARGUMENT ERROR").
std::string gencode_text(int gencode);

struct ErrorInfo {
  std::string SUBSYSTEM = "BASE";
  int GENCODE = 0;
  int SUBCODE = 0;
  std::int64_t OSCODE = 0;
  int SEVERITY = 2;  // 1 warning, 2 error
  bool CANDEFAULT = false;
  bool CANRETRY = false;
  bool CANSUBSTITUTE = false;
  std::string OPERATION;
  std::string DESCRIPTION;
  std::string FILENAME;
  std::string SUBCODETEXT;
  Symbol FUNCSYM;
  Symbol CALLFUNCSYM;
  Usual ARG;
  int ARGNUM = 0;
  Type ARGTYPE = Type::Nil;
  Type ARGTYPEREQ = Type::Nil;
  int TRIES = 0;
  std::int64_t FILEHANDLE = -1;
  std::int64_t MAXSIZE = 0;
  std::uintptr_t FUNCPTR = 0;
  Type SUBSTITUTETYPE = Type::Nil;
  // What was being done while the error passed up, innermost first
  // ("opening C:\CO\STKLOC.DBF"); see with_context in error_context.h.
  std::vector<std::string> context;
  // Where in our source the error was raised ("cdx_format.cpp:100"); empty
  // when the raiser did not say.
  std::string source;

  // "Error BASE/1 Argument error: SUBSTR" style one-line summary.
  std::string summary() const;
  // The context as one line, innermost first ("while opening ...; while
  // ..."), with the source place in brackets; empty when there is neither.
  std::string context_text() const;
};

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(ErrorInfo info);
  const ErrorInfo& info() const noexcept { return info_; }
  ErrorInfo& info() noexcept { return info_; }
  // The error block has seen this error already (it answered and the raiser
  // could not go on); whoever catches it need not report it again.
  bool reported() const noexcept { return reported_; }
  void reported(bool on) noexcept { reported_ = on; }

 private:
  ErrorInfo info_;
  bool reported_ = false;
};

// The run-wide error block. It returns the handler's answer or throws to
// break out (a RuntimeError, or anything the handler chooses).
using ErrorBlock = std::function<Usual(ErrorInfo&)>;

// Installs a new error block and returns the previous one (ERRORBLOCK()).
ErrorBlock set_error_block(ErrorBlock b);
const ErrorBlock& error_block();

// Hands the error to the error block and returns its answer; throws
// RuntimeError when no block is installed.
Usual raise(ErrorInfo info);
// Raises and, whatever the block answers, never returns normally: for faults
// the raiser cannot go on from (throws RuntimeError after the block returns).
[[noreturn]] void raise_fatal(ErrorInfo info);

// Shorthands for the usual faults of built-in functions.
[[noreturn]] void arg_error(std::string_view func, int argnum, const Usual& arg,
                            Type required = Type::Nil, std::string_view description = "Argument error");
[[noreturn]] void bound_error(std::string_view operation, const Usual& arg);

// Installs an error block for a scope and restores the previous one.
class ErrorBlockGuard {
 public:
  explicit ErrorBlockGuard(ErrorBlock b) : old_(set_error_block(std::move(b))) {}
  ~ErrorBlockGuard() { set_error_block(std::move(old_)); }
  ErrorBlockGuard(const ErrorBlockGuard&) = delete;
  ErrorBlockGuard& operator=(const ErrorBlockGuard&) = delete;

 private:
  ErrorBlock old_;
};

}  // namespace quim::rt
