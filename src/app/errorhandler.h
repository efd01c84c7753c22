// The run-wide error handler and the error log "QUIMERR.LOG".
//
// Every run-time error that no operation catches itself reaches
// `TBDEFERROR`. It lets sharing and lock conflicts fail quietly (the
// network-error flag tells the caller), otherwise logs the error, shows it,
// offers to send an error report, and then breaks back to the nearest
// recovery point (the event loop, which starts again) or ends the program.
//
// The log lies in the default folder (the current company's folder once one
// is current). When that folder is missing the record is skipped; the
// default folder is left as it is.
//
// Procedures that want to appear in the call stack of the log and the
// message open a `ProcFrame` for their activation.
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/usual.h"

namespace quim::app {

// ---- the call stack --------------------------------------------------------------

struct Frame {
  std::string name;
  long line = 0;
};

// Pushes a procedure for its lifetime; `line` is updated as it runs.
class ProcFrame {
 public:
  explicit ProcFrame(std::string name, long line = 0);
  ~ProcFrame();
  ProcFrame(const ProcFrame&) = delete;
  ProcFrame& operator=(const ProcFrame&) = delete;
  void line(long l);

 private:
  std::size_t index_;
};

// The active procedures, innermost first.
std::vector<Frame> call_stack();

// ---- what the handler asks of the windows above it ---------------------------------

enum class ErrorAnswer { Ignore, Retry, Abort };

struct ErrorHandlerServices {
  // The platform's error box with Retry (when offered) and Abort. Unset: the
  // utility library's boxes (a retry/cancel box, or a warning box).
  std::function<ErrorAnswer(const std::string& text, const std::string& caption, bool retry, bool recovery)>
      error_box;
  // CLOSECURRENTWINDOW of the shell window; unset while there is none.
  std::function<void()> close_current_window;
  // The e-mail window sending the log record as an error report. Unset:
  // nothing is sent.
  std::function<void(const std::string& record)> send_report;
  // The three tones of the bell setting.
  std::function<void()> beep;
  // Closes every open table before the program ends.
  std::function<void()> close_all_tables;
  // Ends the program with the exit code. Unset: std::exit.
  std::function<void(int code)> end_program;
};
ErrorHandlerServices& error_handler_services();

// The break back to the nearest recovery point, carrying the error.
class BreakToRecovery : public std::runtime_error {
 public:
  explicit BreakToRecovery(rt::ErrorInfo e) : std::runtime_error("break"), info(std::move(e)) {}
  rt::ErrorInfo info;
};

// Marks a recovery point for its lifetime.
class RecoveryPoint {
 public:
  RecoveryPoint();
  ~RecoveryPoint();
  RecoveryPoint(const RecoveryPoint&) = delete;
  RecoveryPoint& operator=(const RecoveryPoint&) = delete;
};
bool recovery_point_exists();

// The network-error flag: set when an open or append failed for a sharing
// or lock conflict.
bool NETERR();
void NETERR(bool value);

// ---- the handler -------------------------------------------------------------------

rt::Usual TBDEFERROR(rt::ErrorInfo& e);
// A value that is not an error object is first made one (general code 28).
rt::Usual TBDEFERROR(const rt::Usual& value);
std::string TBERRORMESSAGE(const rt::ErrorInfo& e);
std::string TBERRORLOGSTR(const rt::ErrorInfo& e);
// The log opened for appending (an empty line written when it existed), or
// -1 when it cannot be opened or created.
int TBERROROPENLOG();
// Appends a record to the log as TBERROROPENLOG opens it (a line break
// before it when the log existed); the lower layers' logged messages come
// here. False when the log cannot be opened or the record not written.
bool append_error_log(std::string_view record);

// Reports an exception that left an event handler: the run time's errors
// and any other exception go through `TBDEFERROR` (box and log record); a
// break to the recovery point lands here, its error already reported, and
// the event loop goes on. The program installs it as the window model's
// event fault hook.
void report_event_fault(std::exception_ptr fault);

// APP:EXECWITHOUTERROR: runs the loop under the handler inside a recovery
// point, starting it again after each break; the previous error block is
// restored when the loop ends.
rt::Usual exec_without_error(const std::function<rt::Usual()>& loop);

}  // namespace quim::app
