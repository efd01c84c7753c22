#include "accounting/finals/lastyear.h"

#include <filesystem>
#include <system_error>

#include "data/fieldspecs.h"
#include "platform/os/files.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"
#include "util/paths.h"
#include "util/tablestate.h"

namespace quim::accounting::finals {

namespace {

const char* const kNotFound = "Path For Last Year Company Not Found";

std::optional<LastYearCompany> not_found(std::string* reason) {
  if (reason) *reason = kNotFound;
  return std::nullopt;
}

rt::Date last_of_february(int year) { return rt::Date::from_ymd(year, 2, rt::Date::days_in_month(year, 2)); }

// A folder named without a root lies below the program's folder.
std::string absolute(const std::string& folder) {
  const bool rooted = folder.front() == '\\' || folder.front() == '/' || folder.find(':') != std::string::npos;
  return rooted ? folder : util::program_dir() + "\\" + folder;
}

}  // namespace

std::optional<LastYearCompany> last_year_company(std::string* reason) {
  const rt::Usual number = data::global_setting(rt::Symbol("LASTYEARCOIS"));
  if (!number.is_string() || util::trim(number.as_string()).empty()) return not_found(reason);
  rt::Usual folder, start, end;
  util::SETCOMPANY(number, folder, start, end);
  const std::string named = folder.is_string() ? util::trim(folder.as_string()) : std::string();
  if (named.empty()) return not_found(reason);
  const std::string path = absolute(named);
  // Its tables must be there to be read: a folder that is missing or
  // cannot be listed is no company.
  const std::optional<std::string> real = os::find_path_ci(os::native_path(path));
  std::error_code ec;
  if (!real || !std::filesystem::is_directory(*real, ec)) return not_found(reason);
  std::filesystem::directory_iterator probe(*real, ec);
  if (ec) return not_found(reason);
  LastYearCompany c;
  c.folder = path;
  c.start = start.is_date() ? start.as_date() : rt::Date();
  c.end = end.is_date() ? end.as_date() : rt::Date();
  if (reason) reason->clear();
  return c;
}

rt::Date previous_year_end(rt::Date upto) {
  if (upto.empty()) return {};
  if (upto.month() == 2 && upto.day() >= 28) return last_of_february(upto.year() - 1);
  return rt::Date::from_ymd(upto.year() - 1, upto.month(), upto.day());
}

rt::Date previous_year_start(rt::Date from) {
  if (from.empty()) return {};
  if (from.month() == 2 && from.day() == 29) return last_of_february(from.year() - 1);
  return rt::Date::from_ymd(from.year() - 1, from.month(), from.day());
}

}  // namespace quim::accounting::finals
