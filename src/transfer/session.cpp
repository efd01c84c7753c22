#include "transfer/session.h"

#include "data/fieldspecs.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/controls/smallcontrols.h"
#include "util/dates.h"
#include "util/messages.h"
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

MonthEntry read_month_text(std::string_view typed) {
  MonthEntry m;
  m.typed = util::trim(std::string(typed));
  // The empty picture of the entry ("  /    ") is nothing typed.
  if (m.typed.find_first_not_of(" /") == std::string::npos) return m;
  m.empty = false;
  const std::string& t = m.typed;
  if (t.find_first_not_of("0123456789/ ") != std::string::npos) return m;
  const auto last = t.rfind('/');
  if (last == std::string::npos || last == 0) return m;
  const auto first = t.rfind('/', last - 1);
  const std::string month = util::trim(t.substr(first == std::string::npos ? 0 : first + 1,
                                                last - (first == std::string::npos ? 0 : first + 1)));
  const std::string year = util::trim(t.substr(last + 1));
  if (month.empty() || month.size() > 2 || year.size() != 4 || month.find(' ') != std::string::npos) return m;
  const int mm = std::stoi(month), yy = std::stoi(year);
  if (mm < 1 || mm > 12 || yy < 1900 || yy > 2999) return m;
  if (first != std::string::npos) {
    // A whole date: its day must exist in that month.
    const std::string day = util::trim(t.substr(0, first));
    if (day.empty() || day.size() > 2 || day.find(' ') != std::string::npos) return m;
    const int dd = std::stoi(day);
    if (dd < 1 || dd > rt::Date::days_in_month(yy, mm)) return m;
  }
  m.month = rt::Date::from_ymd(yy, mm, 1);
  return m;
}

MonthEntry read_month(gui::Control* entry) {
  if (!entry) return {};
  // The text as it stands: reading the entry's own value would clear an
  // impossible month before the user is told about it.
  const rt::Usual v = entry->value();
  if (v.is_date()) {
    MonthEntry m;
    if (v.as_date().empty()) return m;
    m.empty = false;
    m.month = rt::Date::from_ymd(v.as_date().year(), v.as_date().month(), 1);
    m.typed = v.as_date().dtoc("DD/MM/YYYY");
    return m;
  }
  return read_month_text(v.is_string() ? v.str() : std::string());
}

rt::Date month_value(gui::Control* entry) { return read_month(entry).month; }

std::string month_problem(const MonthEntry& m, std::string_view empty_message) {
  if (m.empty) return std::string(empty_message);
  if (m.month.empty())
    return "The month " + m.typed + " is invalid: type it as MM/YYYY, the month 01 to 12.";
  return {};
}

rt::Date checked_month(gui::Window& window, gui::Control* entry, std::string_view empty_message) {
  const MonthEntry m = read_month(entry);
  if (const std::string problem = month_problem(m, empty_message); !problem.empty()) {
    util::error_box(problem);
    if (entry && !window.destroyed()) window.set_focus(entry);
    return {};
  }
  return m.month;
}

rt::Date date_within_books(rt::Date working, rt::Date year_start, rt::Date year_end) {
  if (working.empty()) return working;
  if (!year_end.empty() && working > year_end) return year_end;
  if (!year_start.empty() && working < year_start) return year_start;
  return working;
}

rt::Date working_date() {
  rt::Date d;
  const rt::Usual v = data::global_setting(rt::Symbol("CURRENTDATE"));
  if (v.is_date()) d = v.as_date();
  const util::WorkingDates& books = util::working_dates();
  if (d.empty()) d = books.CURRENTDATE;
  if (d.empty()) d = rt::Date::today();
  return date_within_books(d, books.STARTFY, books.ENDFY);
}

}  // namespace quim::transfer
