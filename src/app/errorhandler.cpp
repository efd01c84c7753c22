#include "app/errorhandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "app/appid.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/messages.h"
#include "util/paths.h"

namespace quim::app {

using rt::ErrorInfo;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kCrLf = "\r\n";

std::vector<Frame>& frames() {
  static std::vector<Frame> f;
  return f;
}

int& recovery_depth() {
  static int d = 0;
  return d;
}

bool& net_error() {
  static bool f = false;
  return f;
}

bool& report_in_progress() {
  static bool f = false;
  return f;
}

std::string decimal(long long n) { return std::to_string(n); }

std::string hex8(std::uint64_t n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%08llX", static_cast<unsigned long long>(n & 0xFFFFFFFFULL));
  return buf;
}

std::string logic(bool b) { return b ? ".T." : ".F."; }

std::string value_text(const Usual& v) {
  if (v.is_nil()) return "NIL";
  if (v.is_string()) return v.str();
  if (v.is_logic()) return logic(v.as_logic());
  if (v.is_date()) return v.as_date().dtoc();
  return v.to_text();
}

std::string gencode_line(const ErrorInfo& e) {
  if (e.GENCODE == 0) return e.DESCRIPTION;
  return decimal(e.GENCODE) + " [ " + rt::upper_ascii(rt::gencode_text(e.GENCODE)) + " ]";
}

std::string label(const char* name) {
  std::string s(name);
  s.resize(16, ' ');
  return s + ":";
}

std::string now_text(bool seconds) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  if (seconds)
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  else
    std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return buf;
}

// The identity through the global constants object, when both exist.
APPLICATIONID* identity() {
  if (!settings::has_globalconst()) return nullptr;
  rt::Object& g = settings::globalconst();
  if (!g.has_access(Symbol("APPID"))) return nullptr;
  Usual id = g.get(Symbol("APPID"));
  if (!id.is_object() || !id.as_object()->is_instance_of(Symbol("APPLICATIONID"))) return nullptr;
  return static_cast<APPLICATIONID*>(id.as_object().get());
}

ErrorAnswer show_box(const std::string& text, const std::string& caption, bool retry, bool recovery) {
  if (error_handler_services().error_box) return error_handler_services().error_box(text, caption, retry, recovery);
  if (retry) return util::retry_cancel_box(caption, text) ? ErrorAnswer::Retry : ErrorAnswer::Abort;
  util::warning_box(caption, text);
  return ErrorAnswer::Abort;
}

[[noreturn]] void end_program(int code) {
  if (error_handler_services().close_all_tables) error_handler_services().close_all_tables();
  if (error_handler_services().end_program) error_handler_services().end_program(code);
  std::exit(code);
}

}  // namespace

// ============================================================ frames

ProcFrame::ProcFrame(std::string name, long line) : index_(frames().size()) {
  frames().push_back({std::move(name), line});
}

ProcFrame::~ProcFrame() { frames().resize(index_); }

void ProcFrame::line(long l) {
  if (index_ < frames().size()) frames()[index_].line = l;
}

std::vector<Frame> call_stack() { return {frames().rbegin(), frames().rend()}; }

ErrorHandlerServices& error_handler_services() {
  static ErrorHandlerServices s;
  return s;
}

RecoveryPoint::RecoveryPoint() { ++recovery_depth(); }
RecoveryPoint::~RecoveryPoint() { --recovery_depth(); }
bool recovery_point_exists() { return recovery_depth() > 0; }

bool NETERR() { return net_error(); }
void NETERR(bool value) { net_error() = value; }

// ============================================================ texts

std::string TBERRORMESSAGE(const ErrorInfo& e) {
  std::string m = (e.SEVERITY == 1 ? "WARNING : " : "Error Code: ") + std::string(" ") + gencode_line(e) + kCrLf;
  if (!e.SUBSYSTEM.empty()) m += "Subsystem: " + e.SUBSYSTEM + kCrLf;
  if (e.SUBCODE != 0) {
    m += "Error Subcode: " + decimal(e.SUBCODE);
    if (!e.SUBCODETEXT.empty()) m += " (" + e.SUBCODETEXT + ")";
    m += kCrLf;
  }
  if (!e.OPERATION.empty()) m += "Operation: " + e.OPERATION + kCrLf;
  if (!e.FUNCSYM.empty()) m += "Function: " + e.FUNCSYM.name() + kCrLf;
  if (!e.FILENAME.empty()) m += "Filename: " + e.FILENAME.substr(0, 40) + kCrLf;
  const std::string arg = e.ARG.is_nil() ? std::string() : value_text(e.ARG);
  if (!arg.empty()) {
    m += "Argument: " + arg + kCrLf;
    if (e.ARGTYPE != rt::Type::Nil) m += std::string("Type: ") + rt::type_name(e.ARGTYPE) + kCrLf;
  }
  if (e.ARGNUM != 0) m += "Argument Number: " + decimal(e.ARGNUM) + kCrLf;
  if (e.ARGTYPEREQ != rt::Type::Nil && e.ARGTYPEREQ != e.ARGTYPE)
    m += std::string("Requested type: ") + rt::type_name(e.ARGTYPEREQ) + kCrLf;
  if (!e.DESCRIPTION.empty()) m += "Description: " + e.DESCRIPTION + kCrLf;
  return m;
}

std::string TBERRORLOGSTR(const ErrorInfo& e) {
  ProcFrame self("TBERRORLOGSTR");
  std::string r = "***********************ERROR********************************";
  r += kCrLf;
  std::string program;
  if (settings::has_globalconst()) {
    if (APPLICATIONID* id = identity())
      program = id->CAPPNAME + " " + id->CVERINFO + " Dated " + id->DVERDELDATE.dtoc();
  }
  r += program + kCrLf;
  r += rt::Date::today().dtoc() + " " + now_text(true) + kCrLf;
  r += std::string(" ") + kCrLf;
  r += std::string("Error Object created:") + kCrLf;
  r += std::string(20, '-') + kCrLf;
  r += label("SubSystem") + e.SUBSYSTEM + kCrLf;
  r += label("SubCode") + decimal(e.SUBCODE) + kCrLf;
  r += label("GenCode") + gencode_line(e) + kCrLf;
  if (e.SUBCODE == 5333) {
    r += label("ExceptionCode") + hex8(static_cast<std::uint64_t>(e.OSCODE)) + kCrLf;
    r += label("ExceptionFlags") + hex8(static_cast<std::uint64_t>(e.ARGTYPE)) + kCrLf;
    r += label("ExceptionAddress") + hex8(e.FUNCPTR) + kCrLf;
    r += label("ParamNumber") + decimal(e.ARGNUM) + kCrLf;
    r += label("ExceptionInfo") + hex8(0) + kCrLf;
  } else {
    r += label("OsCode") + decimal(e.OSCODE) + kCrLf;
    r += label("ArgType") + rt::type_name(e.ARGTYPE) + kCrLf;
    r += label("FuncPtr") + hex8(e.FUNCPTR) + kCrLf;
    r += label("ArgNum") + decimal(e.ARGNUM) + kCrLf;
    r += label("FuncSym") + e.FUNCSYM.name() + kCrLf;
  }
  r += label("Severity") + decimal(e.SEVERITY) + kCrLf;
  r += label("CanDefault") + logic(e.CANDEFAULT) + kCrLf;
  r += label("CanRetry") + logic(e.CANRETRY) + kCrLf;
  r += label("CanSubstitute") + logic(e.CANSUBSTITUTE) + kCrLf;
  r += label("Operation") + e.OPERATION + kCrLf;
  r += label("Description") + e.DESCRIPTION + kCrLf;
  r += label("FileName") + e.FILENAME + kCrLf;
  r += label("Tries") + decimal(e.TRIES) + kCrLf;
  r += label("FileHandle") + decimal(e.FILEHANDLE) + kCrLf;
  r += label("SubCodeText") + e.SUBCODETEXT + kCrLf;
  r += label("Arg") + value_text(e.ARG) + kCrLf;
  r += label("ArgTypeReq") + rt::type_name(e.ARGTYPEREQ) + kCrLf;
  r += label("MaxSize") + decimal(e.MAXSIZE) + kCrLf;
  r += label("SubstituteType") + rt::type_name(e.SUBSTITUTETYPE) + kCrLf;
  r += label("CallFuncSym") + e.CALLFUNCSYM.name() + kCrLf;
  // What was being done as the error passed up, and the place that raised it.
  if (const std::string c = e.context_text(); !c.empty()) r += label("Context") + c + kCrLf;
  r += std::string(20, '-') + kCrLf;
  r += std::string("Call Stack: ") + kCrLf;
  int n = 0;
  for (const Frame& f : call_stack()) {
    if (f.name.empty() || n == 21) break;
    r += f.name + " Line " + decimal(f.line) + kCrLf;
    ++n;
    if (rt::upper_ascii(f.name).find("__PREMENUCOMMAND") != std::string::npos) break;
  }
  return r;
}

namespace {

std::string error_log_path() { return os::resolve_path_ci(os::native_path(util::DEFAULTDIR("QUIMERR.LOG"))); }

}  // namespace

int TBERROROPENLOG() {
  const std::string path = error_log_path();
  os::io::FileLayer& l = os::io::layer();
  int fd = l.open(path, O_WRONLY | O_APPEND | O_CLOEXEC, 0);
  if (fd >= 0) {
    if (os::io::write_all(fd, kCrLf, 2, 0) != 0) {
      l.close(fd);
      return -1;
    }
    return fd;
  }
  // A missing folder skips the log; the default folder stays as it is.
  return l.open(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

bool append_error_log(std::string_view record) {
  // As TBERROROPENLOG opens it, but the line break and the record go in
  // whole or not at all, so a full disk leaves no torn record.
  return os::append_whole(error_log_path(), record, true, kCrLf) == 0;
}

// ============================================================ the handler

Usual TBDEFERROR(const Usual& value) {
  ErrorInfo e;
  e.GENCODE = 28;
  e.SEVERITY = 2;
  e.CANDEFAULT = true;
  e.FUNCSYM = Symbol("DEFERROR");
  e.ARGNUM = 1;
  e.ARG = Usual(value_text(value));
  return TBDEFERROR(e);
}

Usual TBDEFERROR(ErrorInfo& e) {
  ProcFrame self("TBDEFERROR");
  // Network conflicts fail quietly.
  if (e.CANDEFAULT) {
    if ((e.GENCODE == rt::EG_OPEN && (e.OSCODE == 32 || e.OSCODE == 33)) || e.GENCODE == rt::EG_APPENDLOCK) {
      NETERR(true);
      return Usual(false);
    }
    if (e.GENCODE == rt::EG_CREATE) {
      std::string above;
      std::vector<Frame> stack = call_stack();
      for (std::size_t i = 1; i < stack.size() && i <= 3; ++i) above += rt::upper_ascii(stack[i].name);
      if (above.find("PRINTSTART") != std::string::npos) {
        NETERR(true);
        if (recovery_point_exists()) throw BreakToRecovery(e);
      }
    }
  }
  const std::string caption = e.SEVERITY == 1 ? "WARNING" : "ERROR";
  if (e.SUBSTITUTETYPE == rt::Type::Ptr) e.SEVERITY = 3;

  std::string message = TBERRORMESSAGE(e) + "CallStack: " + kCrLf;
  int n = 0;
  for (const Frame& f : call_stack()) {
    if (f.name.empty() || n == 11) break;
    message += f.name + " (Line: " + decimal(f.line) + ")" + kCrLf;
    ++n;
  }
  if (rt::settings().bell && error_handler_services().beep) error_handler_services().beep();

  bool retry = false;
  if (e.CANRETRY) {
    if (e.GENCODE == rt::EG_NOVAR)
      e.CANRETRY = false;
    else
      retry = true;
  }

  const std::string record = TBERRORLOGSTR(e);
  if (rt::settings().error_log) append_error_log(record + kCrLf);

  const ErrorAnswer answer = show_box(message, caption, retry, recovery_point_exists());
  const bool entered_during_report = report_in_progress();
  if (answer != ErrorAnswer::Ignore && answer != ErrorAnswer::Retry && !entered_during_report) {
    report_in_progress() = true;
    struct Clear {
      ~Clear() { report_in_progress() = false; }
    } clear;
    if (error_handler_services().close_current_window) error_handler_services().close_current_window();
    const bool send = util::yes_no_box("Error",
                                       std::string("Safe option is to Quit and reload the program") + kCrLf +
                                           std::string(40, '_') + kCrLf + kCrLf +
                                           "Send Error Report to Quillmere (India) Pvt. Ltd.",
                                       "Send", "Don't Send");
    if (send && error_handler_services().send_report) error_handler_services().send_report(record);
  }
  if (!entered_during_report) {
    if (answer == ErrorAnswer::Ignore) return e.CANSUBSTITUTE ? Usual() : Usual(false);
    if (answer == ErrorAnswer::Retry) return Usual(true);
    if (recovery_point_exists()) throw BreakToRecovery(e);
  }
  end_program(e.GENCODE);
}

void report_event_fault(std::exception_ptr fault) {
  try {
    try {
      std::rethrow_exception(fault);
    } catch (const BreakToRecovery&) {
      // Shown and logged on its way here.
    } catch (const rt::RuntimeError& e) {
      if (!e.reported()) {
        ErrorInfo info = e.info();
        TBDEFERROR(info);
      }
    } catch (const std::exception& e) {
      TBDEFERROR(Usual(std::string(e.what())));
    } catch (...) {
      TBDEFERROR(Usual(std::string("unknown exception")));
    }
  } catch (const BreakToRecovery&) {
    // The user gave up the operation: the event loop goes on.
  }
}

Usual exec_without_error(const std::function<Usual()>& loop) {
  rt::ErrorBlockGuard guard([](ErrorInfo& e) { return TBDEFERROR(e); });
  for (;;) {
    try {
      RecoveryPoint point;
      return loop();
    } catch (const BreakToRecovery&) {
      // The loop starts again with the windows that are still open.
    }
  }
}

}  // namespace quim::app
