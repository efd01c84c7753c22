// Memory-variable files: the program's own file of named values.
//
// `_MEMSAVE` writes a selection of the public and private memory variables
// (memvar.h) with their values; `_MEMRESTORE` assigns the values of a file
// back to variables of the same names. The company constants, the saved
// parameters and other settings files are files of this format, whatever
// their names.
//
// Tagged layout (the one written). Integers little-endian; a counted text is
// an unsigned 16-bit length and that many bytes.
//
//   file            := record* 0x1A          (anything after 0x1A is ignored)
//   record          := tag(1) name(counted text) value
//   array element   := tag(1) value          (a record without its name)
//
//   | Tag  | Kind                         | Value bytes                              |
//   |------|------------------------------|------------------------------------------|
//   | 0x00 | NIL, code block, other kinds | none                                     |
//   | 0x01 | long integer                 | 4, signed                                |
//   | 0x02 | date                         | 4, Julian day number (0 = empty date)    |
//   | 0x03 | float                        | 12, float image (below)                  |
//   | 0x05 | array                        | count(2), then count elements            |
//   | 0x06 | object                       | class(counted text), count(2), records   |
//   | 0x07 | string                       | counted text                             |
//   | 0x08 | logical                      | 1: 1 true, 0 false (any non-zero true)   |
//   | 0x0A | symbol                       | name as counted text                     |
//   | 0x12 | pointer                      | address(4), run identifier(2)            |
//   | 0x85 | array written before         | its 1-based number(2)                    |
//   | 0x86 | object written before        | its 1-based number(2)                    |
//
// Arrays are numbered in the order their writing begins (before their
// elements), objects in a numbering of their own (after the class name,
// before the instance variables); an array or object met again, by identity,
// is written as 0x85 / 0x86 with its number, so shared and self-containing
// structures come back shared.
//
// Float image (12 bytes):
//
//   | Offset | Size | Content                                   |
//   |--------|------|-------------------------------------------|
//   | 0      | 8    | IEEE 754 double, little-endian            |
//   | 8      | 1    | display width (0 = the run time's default)|
//   | 9      | 1    | display decimals                          |
//   | 10     | 2    | zero                                      |
//
// A long integer outside the 32-bit range is written as a float so that its
// value survives.
//
// Older fixed-record layout (read only): per variable a 32-byte header (name
// up to 10 characters ended by a zero byte at 0..10, type letter "C" "N" "D"
// "L" with the high bit set at 11, for "C" the value length including its
// zero byte at 16..17), then the value: "C" the text and a zero byte, "N" an
// 8-byte double, "D" an 8-byte double holding the Julian day number, "L" one
// byte. 0x1A stands where the next header would begin. A file whose first
// byte is 0x41 ("A") or above has this layout; any other has the tagged one.
//
// Faults go to the run-wide error block (error.h) as the error handler
// expects them: a file that cannot be created (GENCODE 20, SUBCODE 2006) or
// opened (21, 2005), a failed write (24) or read (23) is retried while the
// handler answers TRUE; a damaged file (32) ends the restore, the variables
// assigned before it keeping their values. The save never leaves a partly
// written file: the new file replaces the old one only when complete.
//
// Safety of restored values: a pointer always comes back as a null pointer,
// and an object is created only for a class registered here with
// register_savable_class(); any other class name marks the file as damaged.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/runtime/symbol.h"

namespace quim::util {

// Saves the memory variables whose names match the pattern ("*" any run of
// characters, "?" any one; case-insensitive) when `like` is true, or those
// that do not match when it is false. "*" with `like` false saves nothing and
// leaves the file alone. A name without any "." gets ".MEM"; a name without
// a folder lies in the default folder.
void _MEMSAVE(std::string_view file, std::string_view pattern, bool like);

// Restores a file of either layout into the memory variables. With `additive`
// false every memory variable is released first.
void _MEMRESTORE(std::string_view file, bool additive);

// Classes whose objects a restore may create (the settings classes).
void register_savable_class(rt::Symbol class_name);
bool is_savable_class(rt::Symbol class_name);

// The 16-bit identifier of this run written with pointers.
std::uint16_t memfile_run_id();

// None of these functions is callable from stored text; kept for the
// uniform start-up registration.
void register_memfile_functions();

}  // namespace quim::util
