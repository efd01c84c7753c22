#include "transfer/orx/naming.h"

#include <cctype>

namespace quim::transfer {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string two_digits(int n) {
  n = ((n % 100) + 100) % 100;
  return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

char letter(FileKind kind) { return static_cast<char>(kind); }

const char* class_name(FileKind kind) {
  switch (kind) {
    case FileKind::SalesTransactions: return "ORXSST";
    case FileKind::SalesProducts: return "ORXSPD";
    case FileKind::SalesCustomers: return "ORXSCU";
    case FileKind::PurchaseTransactions: return "ORXPST";
    case FileKind::PurchaseProducts: return "ORXPPD";
    case FileKind::PricesVx: return "ORXPRICE";
    case FileKind::PricesZorin: return "ORXRMRP";
  }
  return "";
}

std::vector<FileKind> files_of(Collection c) {
  switch (c) {
    case Collection::Sales:
      return {FileKind::SalesTransactions, FileKind::SalesProducts, FileKind::SalesCustomers};
    case Collection::Purchase: return {FileKind::PurchaseTransactions, FileKind::PurchaseProducts};
    case Collection::PricesVx: return {FileKind::PricesVx};
    case Collection::PricesZorin: return {FileKind::PricesZorin};
  }
  return {};
}

CodeFill fill_of(FileKind kind) {
  return kind == FileKind::PurchaseTransactions || kind == FileKind::PurchaseProducts ? CodeFill::Blanks
                                                                                      : CodeFill::Zeros;
}

CodeFill fill_of(Collection c) { return c == Collection::Purchase ? CodeFill::Blanks : CodeFill::Zeros; }

std::string code_part(std::string_view stockist_code, CodeFill fill) {
  std::string code(trimmed(stockist_code));
  if (code.size() > 4) code.resize(4);
  if (fill == CodeFill::Blanks) return code + std::string(4 - code.size(), ' ');
  return std::string(4 - code.size(), '0') + code;
}

std::string base_name(std::string_view stockist_code, int month, int year, CodeFill fill) {
  const int digit = ((year % 10) + 10) % 10;
  return code_part(stockist_code, fill) + two_digits(month) + static_cast<char>('0' + digit);
}

std::string file_name(FileKind kind, std::string_view stockist_code, int month, int year) {
  return letter(kind) + base_name(stockist_code, month, year, fill_of(kind)) + ".Dbf";
}

std::string archive_name(Collection c, std::string_view stockist_code, int month, int year) {
  return base_name(stockist_code, month, year, fill_of(c)) + static_cast<char>(c) + ".zip";
}

std::string code_in_rows(std::string_view stockist_code, int width) {
  std::string code(trimmed(stockist_code));
  if (width >= 0 && code.size() > static_cast<std::size_t>(width)) code.resize(static_cast<std::size_t>(width));
  return code;
}

std::string stockist_code_problem(std::string_view code) {
  if (code.empty()) return "Enter the stockist code.";
  if (code.size() > 15) return "The stockist code has at most 15 characters.";
  for (char ch : code) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == ' ' || ch == '\t') return "The stockist code may not hold blanks.";
    if (!std::isalnum(u) && ch != '-' ) return "The stockist code holds only letters, digits and \"-\".";
    if (u >= 0x80) return "The stockist code holds only letters, digits and \"-\".";
  }
  if (code.substr(0, 4) == "9999") return "The stockist code may not start with 9999.";
  return {};
}

}  // namespace quim::transfer
