// Making sure a print format has lines before it is used.
//
// CREATEDEFAULTFMTVX leaves a format that has lines alone. Otherwise, when a
// text format file of the description's name lies in the default folder
// (".PRN" when the name has no extension), it offers to import it; when the
// file is a table it does nothing; else (or when the import is declined) it
// writes the default lines of the format's document type.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/usual.h"

namespace quim::report::fmtdoc {

// Whether the file (completed by the default folder and ".PRN") is a table:
// told by its header (version byte, header and record lengths against the
// file's size), never by the date of its last update.
bool ISDBFFILE(std::string_view file);

// The import of a text format file into a format (document type, format
// number, file, ask); installed by the format import. True when imported.
using TextFormatImporter =
    std::function<bool(std::string_view type, long format_id, const std::string& file, bool ask)>;
TextFormatImporter set_text_format_importer(TextFormatImporter fn);

// What CREATEDEFAULTFMTVX did, for its callers and tests.
enum class DefaultFormat { Existing, Imported, TableFileLeft, Created, NotCreated };

DefaultFormat CREATEDEFAULTFMTVX(long format_id, std::string_view type, std::string_view description,
                                 const rt::Usual& create_data = {});

// The legacy text file a description stands for (the default folder and
// ".PRN" when the name has no extension).
std::string legacy_format_file(std::string_view description);

void register_createdefault_functions();

}  // namespace quim::report::fmtdoc
