#include "data/opened_table.h"

#include <exception>

#include "data/notices.h"
#include "platform/os/files.h"
#include "platform/runtime/error_context.h"
#include "platform/runtime/settings.h"

namespace quim::data {

InitArgs unopened(InitArgs args) {
  args.open_mode = rt::Usual(false);
  return args;
}

bool open_as(DBFSERVER& s, const OpenAs& how, bool* missing, std::string* failure) {
  if (s.USED()) return true;
  const std::string file = os::native_path(s.full_name());
  if (how.optional && !os::exists_ci(file)) {
    if (missing) *missing = true;
    return false;
  }
  const bool shared = how.access != Access::Exclusive;
  const bool read_only = how.access == Access::ReadOnly;
  try {
    rt::with_context("opening " + file, [&] { s.OPEN(how.order, rt::Usual(shared), rt::Usual(read_only)); });
  } catch (const rt::RuntimeError& e) {
    if (!how.quiet) throw;
    if (failure) *failure = e.info().summary();
    s.CLOSE();
    return false;
  }
  if (!s.USED()) return false;
  // As INIT does with its order: stand on the first record of it.
  if (!how.order.is_nil()) s.GOTOP();
  return true;
}

void close_table(DBFSERVER& s) {
  rt::with_context([&] { return "closing " + os::native_path(s.full_name()); }, [&] { s.CLOSE(); });
}

void report_close_failure(const std::string& file, std::exception_ptr failure) noexcept {
  try {
    rt::ErrorInfo info;
    try {
      std::rethrow_exception(failure);
    } catch (const rt::RuntimeError& e) {
      info = e.info();
    } catch (const std::exception& e) {
      info = rt::fault(rt::EG_CLOSE, e.what(), "CLOSE");
      info.FILENAME = os::native_path(file);
      info.context.push_back("closing " + info.FILENAME);
    }
    const std::string line = info.summary() + " " + info.context_text();
    auto& log = server_services().error_log;
    // The error passing through is the one the user hears of; this one is
    // only kept in the log.
    if (std::uncaught_exceptions() > 0) {
      if (log && rt::settings().error_log) log(line);
      return;
    }
    if (rt::error_block()) {
      try {
        rt::raise(std::move(info));  // shown and logged by the error block
      } catch (...) {
        // Its break back to the recovery point cannot leave a closing table:
        // the work goes on from here.
      }
      return;
    }
    // No error block (a run without the program's handler): the data
    // layer's own error box, and the log.
    notice_error(line);
    if (log && rt::settings().error_log) log(line);
  } catch (...) {
    // Out of memory while reporting: nothing more can be said.
  }
}

}  // namespace quim::data
