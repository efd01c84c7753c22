#include "transfer/orx/exports.h"

namespace quim::transfer {

rt::Date month_end(int month, int year) {
  return rt::Date::from_ymd(year, month, rt::Date::days_in_month(year, month));
}

PricePeriod price_period_default(rt::Date working_date) {
  const int m = working_date.month();
  const int y = working_date.year();
  const int pm = m == 1 ? 12 : m - 1;
  const int py = m == 1 ? y - 1 : y;
  return {rt::Date::from_ymd(py, pm, 26), rt::Date::from_ymd(y, m, 25)};
}

std::string misfit_message(const std::vector<std::string>& warnings, std::string_view places) {
  std::string t = "Values that did not fit their " + std::string(places) + " were written as \"*\":";
  for (std::size_t i = 0; i < warnings.size() && i < 20; ++i) t += "\n" + warnings[i];
  if (warnings.size() > 20) t += "\n... and " + std::to_string(warnings.size() - 20) + " more";
  return t;
}

ExportResult run_export(const ExportRequest& request) {
  switch (request.kind) {
    case ExportKind::Sales: return export_sales(request);
    case ExportKind::Purchase: return export_purchase(request);
    case ExportKind::Prices: return export_prices(request);
  }
  return {};
}

}  // namespace quim::transfer
