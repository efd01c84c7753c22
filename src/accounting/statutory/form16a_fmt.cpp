#include "accounting/statutory/form16a_fmt.h"

#include <cmath>

#include "report/services.h"

namespace quim::accounting::statutory {

using rt::Usual;

std::string padc(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  const std::size_t left = (width - text.size()) / 2;
  std::string out(left, ' ');
  out += text;
  out.resize(width, ' ');
  return out;
}

std::string TBWINFMTREPORT::piece(std::string_view text, double width, Alignment a, Print p) const {
  const double w = std::max(0.0, width);
  const auto n = static_cast<std::size_t>(std::lround(w));
  std::string cell;
  if (text.size() >= n) {
    cell = std::string(text.substr(0, n));
  } else if (a == _RIGHT) {
    cell = std::string(n - text.size(), ' ') + std::string(text);
  } else if (a == _CENTER) {
    cell = padc(text, n);
  } else {
    cell = std::string(text);
    cell.resize(n, ' ');
  }
  switch (p) {
    case Print::Compress: return FONT.COMPRESS + cell + FONT.COMP_OFF;
    case Print::Expanded: return FONT.DS_EXP + cell + FONT.DS_EXP_OFF;
    case Print::Normal: break;
  }
  return cell;
}

bool TBWINFMTREPORT::ROUT() { return QOUT_(Usual(std::string()), Usual(0L)); }

bool TBWINFMTREPORT::ROUT(std::string_view text, double width, Alignment a, Print p) {
  return QOUTROW(Usual(piece(text, width, a, p)));
}

bool TBWINFMTREPORT::RROUT(std::string_view text, double width, Alignment a, Print p) {
  const std::string s = piece(text, width, a, p);
  if (s.empty()) return true;
  return QQOUTROW(Usual(s));
}

bool TBWINFMTREPORT::UPDATEFORFORMAT() {
  company_.clear();
  const auto& read = report::report_services().company_value;
  for (const char* f : {"NAME", "ADDRESS1", "ADDRESS2", "STATION", "STATE", "PIN", "TDSACNO", "PANNO"})
    company_[f] = read ? read(f) : std::string();
  if (company_["NAME"].empty()) company_["NAME"] = COMPANY;
  return true;
}

std::string TBWINFMTREPORT::company_value(std::string_view field) const {
  const auto it = company_.find(field);
  return it == company_.end() ? std::string() : it->second;
}

const rt::ClassInfo& TBWINFMTREPORT::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBWINFMTREPORT", &report::TBWINREPORT::klass());
  return c;
}

}  // namespace quim::accounting::statutory
