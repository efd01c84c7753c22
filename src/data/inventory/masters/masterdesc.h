// Small pieces the master tables' declarations share (their field and tag
// rows are those of common.h): the settings-dependent widths, blank-padded codes and the search for a
// field name in an old structure.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/fieldspec.h"
#include "data/inventory/common.h"
#include "platform/runtime/usual.h"

namespace quim::data::inventory::desc {

// The less-by field: F, 3 + DISCWIDTH, DISCWIDTH decimals (system constants).
rt::Ref<FIELDSPEC> mdless_spec();
// DISCWIDTH of the system constants, kept to 0..4 so that a damaged setting
// cannot make a field the driver refuses.
int disc_width();
// BHNOWIDTH of the global constants checked as a whole number from 1 to
// 30 before it is written into key text; anything else gives the built-in
// 10 (the field spec's own fallback).
int batch_width();

// Text blank-padded or cut to a width.
std::string pad(std::string_view text, std::size_t width);
// The trimmed text right-aligned in a width (PADL(ALLTRIM(x), w)).
std::string right(std::string_view text, std::size_t width);
// A field's text as stored (empty for a non-string).
std::string text(const rt::Usual& v);
double number(const rt::Usual& v);

// Is a field of that name (trimmed, upper case) in an old structure?
bool has_field(const rt::Usual& old_structure, std::string_view name);
// The width of that field in the old structure; -1 when absent.
int field_width(const rt::Usual& old_structure, std::string_view name);

// Opens a fresh server of the same class on the same file, held alone, in
// natural order; null (and a line in the error log) when the file cannot be
// had alone.
rt::Ref<DBFSERVER> reopen_natural(DBFSERVER& s);

// Another table by its file name (folder + name, ".DBF" added), opened as
// a plain server with its index; null when the file is not there (nothing
// is created) or cannot be opened in that mode.
rt::Ref<DBFSERVER> open_by_file(const std::string& folder, const std::string& name, bool exclusive,
                                bool read_only = false);

// A line for the program's error log (a migration's row not written).
void log_failure(std::string_view text);

// The table server an assigned value holds; null for anything else.
rt::Ref<DBFSERVER> server_of(const rt::Usual& v);

// Status-bar text through the framework (the main window's status bar).
void status(std::string_view text);

}  // namespace quim::data::inventory::desc
