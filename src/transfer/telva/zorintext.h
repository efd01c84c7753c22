// The second collector's text exports from the Zorin tables: the plain
// sales file of the chosen product groups and the three rural files, in the
// layouts of the VX exports (textfiles.h), from Zorin's stock table and its
// sales and purchase header files.
//
// What differs from the VX exports:
//  - The movements come from C_STOCK by its one-letter kinds ("I"/"H"
//    sales, "o"/"i" sales returns, "P"/"K"/"Q" purchases, "T"/"t" purchase
//    returns, "U" surplus or shortage and "D" holds as adjustments); the
//    quantity of a row is TOTQTY1 + TOTQTY2 / CONVFACTOR (0 for a zero
//    factor), a quotient written with two decimals.
//  - The plain file's header and record lines are scrambled field by field,
//    so their line ends stay plain CR LF; the completion lines are scrambled
//    whole.
//  - There are no note tables: the expiry columns are 0 and the rural file
//    has no note lines; the tax of a rural sales line is quantity x rate x
//    the tax type's rates / 100, of a purchase line 0.
//  - The header files "C_INVHDR.DBF" and "C_PIHDR.DBF" are read whole and
//    put in date order in memory; Zorin's own index files are never used.
//    A missing header file gives no lines of its kind.
//
// Promises as for the VX exports: tables read shared and never written; a
// missing folder or a damaged table ends the run with its message and
// nothing packed; files written under temporary names; the text files
// removed only once the archive has been made and read back.
#pragma once

#include "transfer/telva/ruralexport.h"
#include "transfer/telva/textexport.h"

namespace quim::transfer {

// The plain sales export of the period from the Zorin tables, then packing.
TextExportResult export_plain_text_zorin(const TextExportRequest& request);

// The rural export of the period from the Zorin tables, then packing.
RuralExportResult export_rural_text_zorin(const TextExportRequest& request);

// The plain file's bytes as the Zorin export writes them: header and record
// lines scrambled field by field (the line end plain), the completion lines
// scrambled whole.
std::string scramble_plain_by_field(const std::vector<std::string>& lines);

}  // namespace quim::transfer
