// The names of the transfer files and of the archives that carry them, and
// the check of the stockist code they are named after. Every writer, viewer
// and packer names its files here and nowhere else.
//
// A month's files share a seven-character base name: the stockist-code
// part, the month in two digits and the last digit of the year. Sales and
// price files fill the trimmed code with "0" on the left to four characters
// ("012K043" for code 12K, April 2013); purchase files fill it with blanks
// on the right ("12K 043"), as the collector reads them. A file is one
// letter, the base name and ".Dbf" ("M012K033.Dbf", "T12K 043.Dbf"); an
// archive is the base name, its letter and ".zip" ("012K043S.zip",
// "12K 043P.zip").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quim::transfer {

// The seven transfer files, by their letter.
enum class FileKind : char {
  SalesTransactions = 'S',     // ORXSST
  SalesProducts = 'P',         // ORXSPD
  SalesCustomers = 'C',        // ORXSCU
  PurchaseTransactions = 'T',  // ORXPST
  PurchaseProducts = 'D',      // ORXPPD
  PricesVx = 'M',              // ORXPRICE
  PricesZorin = 'R',           // ORXRMRP
};

// What one archive carries, by the archive's letter.
enum class Collection : char {
  Sales = 'S',        // S, P, C
  Purchase = 'P',     // T, D
  PricesVx = 'M',     // M
  PricesZorin = 'R',  // R
};

char letter(FileKind kind);
// The table class name of a kind ("ORXSST").
const char* class_name(FileKind kind);
// The files an archive carries, in packing order.
std::vector<FileKind> files_of(Collection c);

// How the code part of a name is filled to four characters.
enum class CodeFill { Zeros, Blanks };
// The fill of a kind's files: blanks for the purchase files, zeros else.
CodeFill fill_of(FileKind kind);
CodeFill fill_of(Collection c);

// The stockist-code part of a name: the code trimmed, filled with "0" on
// the left (or blanks on the right) to four characters; a longer code keeps
// its first four.
std::string code_part(std::string_view stockist_code, CodeFill fill = CodeFill::Zeros);
// The base name of a month's files ("012K043", "12K 043").
std::string base_name(std::string_view stockist_code, int month, int year, CodeFill fill = CodeFill::Zeros);
// A transfer file's name without folder ("S012K043.Dbf").
std::string file_name(FileKind kind, std::string_view stockist_code, int month, int year);
// An archive's name without folder ("012K043S.zip").
std::string archive_name(Collection c, std::string_view stockist_code, int month, int year);

// The stockist code as the transfer rows carry it: trimmed, and cut to the
// width of the file's code column (4 in sales and price files, 10 in
// purchase files).
std::string code_in_rows(std::string_view stockist_code, int width);

// Why a stockist code cannot be used, or empty when it can: 1 to 15
// letters, digits and "-", no blanks, not starting with "9999" (the marker
// of the closing count record).
std::string stockist_code_problem(std::string_view code);

}  // namespace quim::transfer
