// The default masters of a company: the rows a new (or older) company needs
// before it can be used - tax types, accounting masters, book designs,
// voucher types of the series, the default location and series, product
// categories, the CSV import format and the voucher types' code blocks.
// Each writer adds a row only when its key is missing; nothing is deleted.
#pragma once

namespace quim::maintenance::defaults {

// Adds every default master of the current company that is missing.
// show_message: end with the "Default Data Created" box. False when a
// table could not be opened or written (the reason was shown).
bool CREATEVXDATA(bool show_message);

// Adds the standard product categories that are missing.
bool CREATEPDCATAGORY();

// Adds the "QUIM FORMAT" CSV import layout (header row and missing detail rows).
bool CREATEQUIMFORMAT();

// Adds the default location and fills the series' missing location.
bool UPDATESERIESLOCATION();

}  // namespace quim::maintenance::defaults
