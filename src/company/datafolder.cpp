#include "company/datafolder.h"

#include <algorithm>
#include <cctype>

#include "company/company.h"
#include "platform/os/files.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::company {

namespace {

// What is wrong with the characters of a trimmed folder name, drive and
// separators aside.
DataFolderFault folder_name_fault(std::string_view d) {
  std::string_view rest = d;
  const bool drive = d.size() >= 2 && d[1] == ':' && std::isalpha(static_cast<unsigned char>(d[0]));
  if (drive) rest.remove_prefix(2);
  if (std::any_of(rest.begin(), rest.end(), util::forbidden_in_name)) return DataFolderFault::Forbidden;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t sep = rest.find('\\', start);
    if (sep == std::string_view::npos) sep = rest.size();
    if (util::misleading_level(rest.substr(start, sep - start))) return DataFolderFault::Forbidden;
    start = sep + 1;
  }
  if (drive && (rest.empty() || rest[0] != '\\')) return DataFolderFault::NotFullPath;
  return DataFolderFault::None;
}

}  // namespace

std::string data_folder_path(std::string_view dir) {
  std::string d = util::trim(dir);
  if ((!d.empty() && (d[0] == '\\' || d[0] == '/')) || d.find(':') != std::string::npos) return os::native_path(d);
  return os::native_path(program_folder() + "\\" + d);
}

DataFolderFault new_data_folder_fault(std::string_view name) {
  const std::string d = util::trim(name);
  if (d.empty()) return DataFolderFault::Blank;
  if (DataFolderFault f = folder_name_fault(d); f != DataFolderFault::None) return f;
  if (os::find_path_ci(data_folder_path(d))) return DataFolderFault::Exists;
  return DataFolderFault::None;
}

std::string data_folder_message(DataFolderFault fault) {
  switch (fault) {
    case DataFolderFault::None: return {};
    case DataFolderFault::Blank: return "Blank Data Dir";
    case DataFolderFault::Forbidden:
      return "Invalid Data Dir: a folder name cannot hold / * ? \" < > | or control characters, "
             "nor end in a dot";
    case DataFolderFault::NotFullPath: return "Please Enter as C:\\A0102";
    case DataFolderFault::Exists: return "Directory Already Exist";
  }
  return {};
}

rt::Date financial_year_start(rt::Date d) {
  return rt::Date::from_ymd(d.month() >= 4 ? d.year() : d.year() - 1, 4, 1);
}

}  // namespace quim::company
