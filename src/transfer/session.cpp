#include "transfer/session.h"

#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::transfer {

TransferState& transfer_state() {
  static TransferState s;
  return s;
}

void reset_transfer_state() { transfer_state() = TransferState{}; }

std::string stockist_code() { return util::trim(transfer_state().CURSTKCODE); }

void set_stockist_code(std::string_view code) {
  std::string c = util::trim(std::string(code));
  c.resize(15, ' ');
  transfer_state().CURSTKCODE = c;
}

TransferServices& transfer_services() {
  static TransferServices s;
  return s;
}

std::string transfer_folder() {
  const std::string& d = rt::settings().default_dir;
  return d.empty() ? std::string(".") : os::native_path(d);
}

std::string month_name(int month) {
  static const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? names[month - 1] : "";
}

rt::Date working_date() {
  if (settings::has_globalconst() && settings::globalconst().class_info().find_access(rt::Symbol("CURRENTDATE"))) {
    const rt::Usual d = settings::globalconst().get(rt::Symbol("CURRENTDATE"));
    if (d.is_date() && !d.as_date().empty()) return d.as_date();
  }
  return rt::Date::today();
}

}  // namespace quim::transfer
