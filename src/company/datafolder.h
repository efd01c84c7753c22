// The rules of a new company's data folder and financial year, callable
// without a window: the company form shows their answers, an import or a
// batch run may ask them too. Nothing here shows a box.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/date.h"

namespace quim::company {

// Why a name cannot be the data folder of a new company. A name is a folder
// below the program folder ("A0113", "DATA\A0113"), a path from the root
// ("\A0113") or a full path with its drive ("C:\A0113"). Refused: a blank
// name; characters no folder may hold (/ * ? " < > |, control characters, a
// ":" anywhere but after the drive letter); a folder named "." or "..", or
// ending in a dot or a blank (the company would later open another folder);
// a drive without its "\"; and a folder, or file, that already exists, in
// any case.
enum class DataFolderFault { None, Blank, Forbidden, NotFullPath, Exists };
DataFolderFault new_data_folder_fault(std::string_view name);
// The record check's message for a fault ("" for None).
std::string data_folder_message(DataFolderFault fault);

// The first day of the financial year that holds `d` (1 April).
rt::Date financial_year_start(rt::Date d);

// The stored form of a company folder text as a path: a name below the
// program folder, or as given when it starts at the root or names a drive.
std::string data_folder_path(std::string_view dir);

}  // namespace quim::company
