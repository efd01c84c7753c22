// The statutory side of the accounting edition: TDS entries and their
// certificates, daily-expense templates, VAT payments, depreciation charts
// and the fringe-benefit tax.
#pragma once

namespace quim::accounting::statutory {

// Registers the windows and reports of this folder by their class names.
void register_statutory_classes();

}  // namespace quim::accounting::statutory
