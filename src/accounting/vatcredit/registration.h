// The VAT input-credit list, its entry form and the VAT summary's drill-down window: their classes registered by name.
#pragma once

namespace quim::accounting::vatcredit {

void register_vat_credit_classes();

}  // namespace quim::accounting::vatcredit
