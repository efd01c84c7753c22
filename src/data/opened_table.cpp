#include "data/opened_table.h"

#include "platform/os/files.h"
#include "platform/runtime/error_context.h"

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

}  // namespace quim::data
