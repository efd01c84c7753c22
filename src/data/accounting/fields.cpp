#include "data/accounting/fields.h"

#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/tablestate.h"

namespace quim::data::accounting {

rt::Ref<DBFSERVER> open_existing(const DBFSERVER& beside, std::string_view name, const rt::Usual& order,
                                 bool read_only) {
  InitArgs a;
  a.file = rt::Usual(beside.DBFPATH() + std::string(name) + ".DBF");
  a.open_mode = rt::Usual(false);
  a.read_only = rt::Usual(read_only);
  if (!order.is_nil()) a.order = order;
  rt::Ref<DBFSERVER> s = create_table(rt::Symbol(name), a);
  if (!s) {
    s = rt::make_ref<DBFSERVER>();
    s->INIT(a);
  }
  if (!util::find_file(os::native_path(s->full_name()))) return {};
  try {
    s->OPEN();
  } catch (const rt::RuntimeError& e) {
    inventory::log_line("Cannot open " + s->full_name() + ": " + e.info().DESCRIPTION);
    return {};
  }
  return s->USED() ? s : rt::Ref<DBFSERVER>();
}

}  // namespace quim::data::accounting
