// Array functions of the utility library: two-dimensional arrays, evaluation
// over ranges and cells, pick lists (rows whose second element is the logical
// selection mark), totals per key in parallel arrays, and the saved-array
// text file.
//
// Saved-array file (8-bit text, no line breaks, no terminator; counts and
// lengths right-aligned decimal padded with blanks):
//
//   | Item      | Bytes     | Content                                           |
//   |-----------|-----------|---------------------------------------------------|
//   | array     | 1 + 4 + … | "A", element count (4), the elements in order     |
//   | string    | 1 + 5 + n | "C", length n (5), the bytes                      |
//   | date      | 1 + 8     | "D", DD/MM/YY in the run-wide day/month order     |
//   | logical   | 1 + 1     | "L", "T" or "F"                                   |
//   | number    | 1 + 2 + n | "N", length n (2), the number as text             |
//   | code block| 1         | "B" (restored as NIL)                             |
//   | other     | 1         | "U" for NIL, objects, symbols, pointers and an    |
//   |           |           | array met again inside itself (restored as NIL)   |
//
// A number is written as the shortest text that reads back to the same value
// (plain decimal digits, an exponent only where the plain form would pass 99
// characters). Dates always use a two-digit year, whatever the century
// setting, so that the field stays eight characters.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/usual.h"

namespace quim::util {

rt::Array ARRAYCREATE2D(std::size_t rows, std::size_t columns);

// Evaluates the block with (element, index) from `start` (default 1) for
// `count` elements (default to the end); a count of 0 evaluates nothing.
rt::Array AEVALRANGE(const rt::Array& a, const rt::Usual& block, std::optional<std::int64_t> start = std::nullopt,
                     std::optional<std::int64_t> count = std::nullopt);

// Evaluates the row block with (row, extras...) for each row and then, when a
// cell block is given, the cell block with (cell, extras...) for each cell of
// the row. With `compile` true both blocks are texts compiled by CTOB before
// each use. Returns the number of rows.
std::int64_t AEVAL2D(const rt::Array& a, const rt::Usual& row_block, const rt::Usual& cell_block = {},
                     bool compile = false, std::span<const rt::Usual> extras = {});

// Same number of rows and equal second elements row by row.
bool COMPARRAYS(const rt::Array& a, const rt::Array& b);

// Writes the saved-array form of the array to the file (replacing it only
// once the new one is complete). False when nothing was written.
bool SAVEARRAY(const rt::Array& a, std::string_view file);
// The saved-array form as bytes; false (nothing written) when the array
// holds a string, count or number too long for the form.
bool saved_array_bytes(const rt::Array& a, std::string& out);

// Reads an array back; an empty array when the file cannot be read. Elements
// of a damaged or cut-off file that cannot be read stay NIL.
rt::Array RESTARRAY(std::string_view file);
// Reads an array back from its saved-array bytes (the leading "A" is skipped).
rt::Array restore_array_bytes(std::string_view bytes);

// Totals per key in parallel arrays: see arrays.cpp. Takes the positional
// arguments as passed (up to 18); always true.
bool ARRAYADD(std::span<const rt::Usual> args);

// Appends the value, or inserts it at the position (the last element falls off).
rt::Array AADDAT(const rt::Array& a, const rt::Usual& value, std::optional<std::int64_t> position = std::nullopt);

// Replaces the list by a new array of its selected rows and returns it; tells
// the user when no row is selected.
rt::Array REMOVE_UNSELECTED(rt::Usual& pick_list);

// The number of selected rows; `first` receives the position of the first (0 when none).
std::int64_t COUNT_SELECTED(const rt::Array& pick_list, std::int64_t& first);

// Registers ARRAYCREATE2D, AEVALRANGE, AEVAL2D, COMPARRAYS, SAVEARRAY,
// RESTARRAY and ARRAYADD for stored text (SAVEARRAY for program text only).
void register_arrays_functions();

}  // namespace quim::util
