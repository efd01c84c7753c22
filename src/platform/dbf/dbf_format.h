// The DBF file format: header, field descriptors and field values, as bytes.
//
// Nothing here touches a file. The file layer (dbf_file.h) reads the header
// region and the records and hands them to these functions.
//
// Layout of a table file:
//   0        version byte (0x03 dBase III, 0xF5 FoxPro with an FPT memo, 0x30
//            and up: FoxPro with a 263-byte backlink area after the fields)
//   1..3     date of last update: year - 1900, month, day
//   4..7     record count, little-endian
//   8..9     header length (bytes before the first record), little-endian
//   10..11   record length (delete flag + the fields), little-endian
//   28       table flags (0x01: a production CDX belongs to the table)
//   29       code-page byte
//   32..     field descriptors of 32 bytes, ended by 0x0D:
//              0..10 name, zero-terminated; 11 type letter;
//              12..15 offset in the record (FoxPro; others leave it 0);
//              16 length; 17 decimals (a C field wider than 255 keeps the
//              high byte of its length here: C300 is 44 and 1)
//   records  one flag byte (' ' live, '*' deleted) then the fields' bytes
//   0x1A     end-of-file byte after the last record
//
// Errors are quim::rt::RuntimeError with SUBSYSTEM "DBFCDX"; the file layer
// adds the file name before it passes them on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/usual.h"

namespace quim::dbf {

inline constexpr std::uint8_t kVersionDbase3 = 0x03;
inline constexpr std::uint8_t kVersionFoxMemo = 0xF5;
inline constexpr std::uint8_t kVersionVfp = 0x30;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kDescriptorSize = 32;
inline constexpr std::size_t kBacklinkSize = 263;
inline constexpr char kFieldTerminator = 0x0D;
inline constexpr char kEofByte = 0x1A;
inline constexpr char kLiveFlag = ' ';
inline constexpr char kDeletedFlag = '*';
inline constexpr std::uint8_t kFlagProductionIndex = 0x01;
// Field names are at most 10 bytes (the 11th byte of the slot is the zero).
inline constexpr std::size_t kMaxFieldName = 10;

// One field of a table as created: {name, type, length, decimals} (the rows
// of DBSTRUCT and DBCREATE).
struct FieldSpec {
  std::string name;
  char type = 'C';
  int length = 0;
  int decimals = 0;
};

// One field as stored, with its place in the record (offset counts the
// delete-flag byte, so the first field is at offset 1).
struct FieldDesc {
  std::string name;  // as stored (upper case in files we write)
  char type = 'C';   // C N F D L M
  int length = 0;    // C fields: length byte + 256 x decimals byte
  int decimals = 0;  // 0 for C fields
  int offset = 0;
};

struct DbfHeader {
  std::uint8_t version = kVersionDbase3;
  int year = 0;  // full year (stored as year - 1900)
  int month = 0;
  int day = 0;
  std::uint32_t record_count = 0;
  std::uint16_t header_length = 0;
  std::uint16_t record_length = 0;
  std::uint8_t table_flags = 0;
  std::uint8_t code_page = 0;
};

struct Structure {
  DbfHeader header;
  std::vector<FieldDesc> fields;
};

// Builds the RuntimeError this driver throws: SUBSYSTEM "DBFCDX", the general
// code, the description, the file name (may be empty) and the OS code.
[[nodiscard]] quim::rt::RuntimeError dbf_error(int gencode, std::string description,
                                               std::string filename = {}, std::int64_t oscode = 0,
                                               std::string operation = {});

// True for the version bytes of tables this driver opens.
bool known_version(std::uint8_t version);
// True when the version byte says a FoxPro-style backlink area follows the
// field descriptors (0x30, 0x31, 0x32).
bool has_backlink(std::uint8_t version);

// Parses the fixed 32 bytes; throws EG_CORRUPTION when fewer bytes are given
// or the version byte is unknown. Lengths are not checked here.
DbfHeader parse_header(std::string_view bytes);
// Parses the whole header region (the first header_length bytes of the file)
// and checks it: descriptor terminator inside the header, field names, types
// and widths known, offsets increasing, the record length equal to the flag
// byte plus the field lengths. Throws EG_CORRUPTION with what is wrong.
Structure parse_structure(std::string_view header_region);
// Checks create rows: names 1..10 bytes of letters, digits and "_", not
// repeated (without regard to case); types C N F D L M; C 1..65535, N and F
// 1..20 with decimals below the width (N/F decimals at most 15), D 8, L 1,
// M 10 or 4. Throws EG_CREATE naming the field.
void check_specs(const std::vector<FieldSpec>& specs);
// Builds the structure of a new table from create rows (names upper-cased).
Structure make_structure(const std::vector<FieldSpec>& specs, bool with_memo, std::uint8_t code_page);
// The bytes of the header region: 32 bytes, the descriptors, 0x0D (and the
// backlink area for 0x30 versions).
std::string encode_structure(const Structure& s);
// The 32 fixed bytes alone.
std::string encode_header(const DbfHeader& h);

// A record of blanks with the live flag.
std::string blank_record(const Structure& s);

// The value of one field from a whole record (flag byte included):
//   C: the bytes as stored (trailing blanks kept, any byte kept);
//   N, F: a number with the field's width and decimals (Usual::number);
//         blanks read as 0, as does text that is no number;
//   D: a date, the empty date for blanks or an impossible date;
//   L: true for T t Y y, false otherwise;
//   M: the memo block number as a number (0: no memo).
quim::rt::Usual decode_field(const FieldDesc& f, std::string_view record);
// The memo block number kept in an M field (0 for none).
std::uint32_t decode_memo_block(const FieldDesc& f, std::string_view record);

// Writes a value into its field of a whole record (flag byte included).
//   nil: blanks (M: no memo);
//   C: text padded with blanks or cut to the width (other kinds: EG_DATATYPE);
//   N, F: a number rounded half away from zero to the decimals, right-aligned;
//         one that does not fit is refused with EG_DATAWIDTH and the record
//         stays as it was (never cut, never asterisks);
//   D: a date (empty: blanks); L: "T" or "F"; M: a block number.
// A value of another kind throws EG_DATATYPE. Field names in the messages.
void encode_field(const FieldDesc& f, const quim::rt::Usual& value, std::string& record);
void encode_memo_block(const FieldDesc& f, std::uint32_t block, std::string& record);

// The number text a value takes in an N or F field, or nothing when it does
// not fit (the width, the decimals; values rounded half away from zero).
bool format_number(double value, int width, int decimals, std::string& out);

}  // namespace quim::dbf
