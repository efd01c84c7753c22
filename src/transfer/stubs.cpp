#include "transfer/exports.h"

namespace quim::transfer {

ExportResult export_sales(const ExportRequest&) { return {false, false, "The sales export is not built yet.", {}, {}, {}}; }
ExportResult export_purchase(const ExportRequest&) { return {false, false, "The purchase export is not built yet.", {}, {}, {}}; }
ExportResult export_prices(const ExportRequest&) { return {false, false, "The price export is not built yet.", {}, {}, {}}; }

}  // namespace quim::transfer
