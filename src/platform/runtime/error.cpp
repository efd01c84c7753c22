#include "platform/runtime/error.h"

#include "platform/runtime/error_context.h"

namespace quim::rt {

std::string gencode_text(int g) {
  switch (g) {
    case 0: return "";
    case EG_ARG: return "ARGUMENT ERROR";
    case EG_BOUND: return "BOUND ERROR";
    case EG_STROVERFLOW: return "STRING OVERFLOW";
    case EG_NUMOVERFLOW: return "NUMERIC OVERFLOW";
    case EG_ZERODIV: return "ZERO DIVISOR";
    case EG_NUMERR: return "NUMERIC ERROR";
    case EG_SYNTAX: return "SYNTAX ERROR";
    case EG_COMPLEXITY: return "OPERATION TOO COMPLEX";
    case EG_MEM: return "MEMORY LOW";
    case EG_NOFUNC: return "UNDEFINED FUNCTION";
    case EG_NOMETHOD: return "NO EXPORTED METHOD";
    case EG_NOVAR: return "VARIABLE DOES NOT EXIST";
    case EG_NOALIAS: return "ALIAS DOES NOT EXIST";
    case EG_NOVARMETHOD: return "NO EXPORTED VARIABLE";
    case EG_BADALIAS: return "ILLEGAL CHARACTERS IN ALIAS";
    case EG_DUPALIAS: return "ALIAS ALREADY IN USE";
    case EG_CREATE: return "CREATE ERROR";
    case EG_OPEN: return "OPEN ERROR";
    case EG_CLOSE: return "CLOSE ERROR";
    case EG_READ: return "READ ERROR";
    case EG_WRITE: return "WRITE ERROR";
    case EG_PRINT: return "PRINT ERROR";
    case 28: return "WRONG CLASS";
    case EG_UNSUPPORTED: return "OPERATION NOT SUPPORTED";
    case EG_LIMIT: return "LIMIT EXCEEDED";
    case EG_CORRUPTION: return "CORRUPTION DETECTED";
    case EG_DATATYPE: return "DATA TYPE ERROR";
    case EG_DATAWIDTH: return "DATA WIDTH ERROR";
    case EG_NOTABLE: return "WORKAREA NOT IN USE";
    case EG_NOORDER: return "WORKAREA NOT INDEXED";
    case EG_SHARED: return "EXCLUSIVE REQUIRED";
    case EG_UNLOCKED: return "LOCK REQUIRED";
    case EG_READONLY: return "WRITE NOT ALLOWED";
    case EG_APPENDLOCK: return "APPEND LOCK FAILED";
    case EG_LOCK: return "LOCK FAILURE";
    default: return "UNKNOWN ERROR";
  }
}

std::string ErrorInfo::summary() const {
  std::string s = "Error " + SUBSYSTEM + "/" + std::to_string(GENCODE);
  if (SUBCODE) s += "/" + std::to_string(SUBCODE);
  s += " " + (DESCRIPTION.empty() ? gencode_text(GENCODE) : DESCRIPTION);
  if (!OPERATION.empty()) s += ": " + OPERATION;
  if (!FILENAME.empty()) s += " (" + FILENAME + ")";
  return s;
}

std::string ErrorInfo::context_text() const {
  std::string s;
  for (const std::string& c : context) s += (s.empty() ? "while " : "; while ") + c;
  if (!source.empty()) s += (s.empty() ? "[" : " [") + source + "]";
  return s;
}

RuntimeError::RuntimeError(ErrorInfo info) : std::runtime_error(info.summary()), info_(std::move(info)) {}

namespace {
ErrorBlock& current_block() {
  static ErrorBlock b;
  return b;
}
}  // namespace

ErrorBlock set_error_block(ErrorBlock b) {
  ErrorBlock old = std::move(current_block());
  current_block() = std::move(b);
  return old;
}

const ErrorBlock& error_block() { return current_block(); }

Usual raise(ErrorInfo info) {
  const ErrorBlock& b = current_block();
  if (!b) throw RuntimeError(std::move(info));
  // Copy the block: the handler may install another one while it runs.
  ErrorBlock run = b;
  return run(info);
}

void raise_fatal(ErrorInfo info) {
  ErrorInfo copy = info;
  const bool seen = static_cast<bool>(current_block());
  raise(std::move(info));
  RuntimeError e(std::move(copy));
  e.reported(seen);
  throw e;
}

void arg_error(std::string_view func, int argnum, const Usual& arg, Type required,
               std::string_view description) {
  ErrorInfo e;
  e.GENCODE = EG_ARG;
  e.DESCRIPTION = std::string(description);
  e.FUNCSYM = Symbol(func);
  e.OPERATION = std::string(func);
  e.ARG = arg;
  e.ARGNUM = argnum;
  e.ARGTYPE = arg.type();
  e.ARGTYPEREQ = required;
  raise_fatal(std::move(e));
}

void bound_error(std::string_view operation, const Usual& arg) {
  ErrorInfo e;
  e.GENCODE = EG_BOUND;
  e.DESCRIPTION = "Bound error";
  e.OPERATION = std::string(operation);
  e.ARG = arg;
  e.ARGTYPE = arg.type();
  raise_fatal(std::move(e));
}

std::string source_place(const SourceLocation& where) {
  std::string_view file = where.file_name();
  const auto slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return std::string(file) + ":" + std::to_string(where.line());
}

ErrorInfo fault(int gencode, std::string description, std::string operation, SourceLocation where) {
  ErrorInfo e;
  e.GENCODE = gencode;
  e.DESCRIPTION = std::move(description);
  e.OPERATION = std::move(operation);
  e.source = source_place(where);
  return e;
}

}  // namespace quim::rt
