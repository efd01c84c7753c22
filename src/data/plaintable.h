// Table files written or read for a peer, outside any table class: a
// transfer file built from whole record images, its orders made after, and
// a peer's file checked against the structure it must have. The callers
// above the data layer reach the driver only through these.
//
// Errors: the driver's faults (a failed write, a damaged file) raise the run
// time's error naming the file; nothing here shows a box.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::data {

// A new empty table of `structure` (rows {name, type, width, decimals}) at
// `path`, replacing a file of that name; the path as made (upper case).
std::string create_plain_table(std::string_view path, const rt::Array& structure);

// Appends records given as whole record images (the bytes after the
// deletion mark, each the table's record length) to the table at `path`,
// opened alone, and writes the new count once.
void append_record_images(const std::string& path, const std::vector<std::string>& records);

// Appends records given as field values to the table at `path`, opened
// alone: `next` fills one value per field, in the table's field order, and
// answers false when there are no more records; a nil value leaves its
// field blank. The records are written once, at the end, with the new
// count. A value the field cannot hold raises the run time's error naming
// the file and the field.
void append_record_values(const std::string& path, const std::function<bool(std::vector<rt::Usual>&)>& next);

// One order to build: a tag named `tag` on `key`.
struct PlainOrder {
  std::string tag;
  std::string key;
};
// Builds the orders in the compound index beside the table at `path`
// (opened alone). False when the table could not be opened.
bool create_plain_orders(const std::string& path, const std::vector<PlainOrder>& orders);

// What keeps the table at `path` from being read as `structure`: a field
// missing or of another type (N and F count as one), or a record that
// cannot be read; "" when it can be read.
std::string plain_table_problem(const std::string& path, const rt::Array& structure);

}  // namespace quim::data
