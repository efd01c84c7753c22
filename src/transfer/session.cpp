#include "transfer/session.h"

#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "data/fieldspecs.h"
#include "settings/constants.h"
#include "ui/smallcontrols.h"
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

rt::Usual month_spec() {
  if (ui::TBEXPIRYSLE::month_year_mode()) return rt::Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTER7>()));
  return rt::Usual(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()));
}

void show_month(gui::Control* entry, rt::Date d) {
  if (auto* e = dynamic_cast<ui::TBEXPIRYSLE*>(entry)) e->VALUE(rt::Usual(d));
  else if (entry) entry->set_value(rt::Usual(d));
}

rt::Date month_value(gui::Control* entry) {
  if (!entry) return {};
  // A date set on the field is taken as it is; a month typed in (MM/YYYY)
  // is read by the field.
  rt::Usual v = entry->value();
  if (auto* typed = dynamic_cast<ui::TBEXPIRYSLE*>(entry); typed && !v.is_date()) v = typed->VALUE();
  rt::Date d;
  if (v.is_date()) {
    d = v.as_date();
  } else if (v.is_string()) {
    // "MM/YYYY" as typed.
    const std::string t = util::trim(v.str());
    const auto slash = t.find('/');
    if (slash != std::string::npos && slash > 0 && t.size() - slash - 1 == 4 &&
        t.find_first_not_of("0123456789/") == std::string::npos) {
      const int m = std::stoi(t.substr(0, slash)), y = std::stoi(t.substr(slash + 1));
      if (m >= 1 && m <= 12 && y >= 1900) d = rt::Date::from_ymd(y, m, 1);
    }
  }
  return d.empty() ? d : rt::Date::from_ymd(d.year(), d.month(), 1);
}

rt::Date working_date() {
  if (settings::has_globalconst() && settings::globalconst().class_info().find_access(rt::Symbol("CURRENTDATE"))) {
    const rt::Usual d = settings::globalconst().get(rt::Symbol("CURRENTDATE"));
    if (d.is_date() && !d.as_date().empty()) return d.as_date();
  }
  return rt::Date::today();
}

}  // namespace quim::transfer
