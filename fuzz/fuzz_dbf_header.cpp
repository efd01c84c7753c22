// Fuzzes the DBF header, the field descriptors and the field values of the
// records that follow them. The input is the start of a table file. When
// its header parses, the image is also opened as a table file (read-only)
// and its records read, so the checks of the file layer against the file's
// real size run too.
//
// Findings: anything but the driver's RuntimeError escaping, a sanitizer
// report, or a structure that parses but breaks what the reader promises
// (fields inside the record, the record length adding up, the structure
// reading back the same after it is written again).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_util.h"
#include "platform/dbf/dbf_file.h"
#include "platform/dbf/dbf_format.h"
#include "platform/runtime/error.h"
#include "platform/runtime/usual.h"

using quim::fuzz::finding;
namespace dbf = quim::dbf;

namespace {

void check_layout(const dbf::Structure& s) {
  if (s.fields.empty()) finding("structure without fields");
  int next = 1;
  for (const auto& f : s.fields) {
    if (f.length < 1) finding("field of length 0");
    if (f.offset != next) finding("field offsets leave gaps or overlap");
    next += f.length;
  }
  if (next != s.header.record_length) finding("record length differs from the fields");
  if (s.header.header_length < dbf::kHeaderSize + dbf::kDescriptorSize * s.fields.size() + 1)
    finding("descriptors run past the header length");
}

void check_round_trip(const dbf::Structure& s) {
  dbf::Structure again;
  try {
    again = dbf::parse_structure(dbf::encode_structure(s));
  } catch (const quim::rt::RuntimeError&) {
    finding("a structure that parsed does not parse again after it is written");
  }
  if (again.fields.size() != s.fields.size()) finding("written structure has other fields");
  for (std::size_t i = 0; i < s.fields.size(); ++i) {
    const auto &a = s.fields[i], &b = again.fields[i];
    if (a.name != b.name || a.type != b.type || a.length != b.length || a.decimals != b.decimals ||
        a.offset != b.offset)
      finding("written structure reads back another field");
  }
  if (again.header.record_length != s.header.record_length) finding("written record length differs");
}

bool reads_same(const quim::rt::Usual& a, const quim::rt::Usual& b) {
  if (a.is_string() && b.is_string()) return a.as_string() == b.as_string();
  if (a.is_date() && b.is_date()) return a.as_date() == b.as_date();
  if (a.is_logic() && b.is_logic()) return a.as_logic() == b.as_logic();
  return false;
}

void check_record(const dbf::Structure& s, std::string_view rec) {
  for (const auto& f : s.fields) {
    quim::rt::Usual v;
    try {
      v = dbf::decode_field(f, rec);
      if (f.type == 'M') (void)dbf::decode_memo_block(f, rec);
    } catch (const quim::rt::RuntimeError&) {
      continue;
    }
    // Writing back what was read must either be refused with the driver's
    // error or store a value that reads back the same (text, dates and
    // logicals; numbers may be rounded to the field).
    std::string copy(rec);
    try {
      dbf::encode_field(f, v, copy);
    } catch (const quim::rt::RuntimeError&) {
      if (copy != rec) finding("a refused field write changed the record");
      continue;
    }
    if (copy.size() != rec.size()) finding("a field write changed the record length");
    if (f.type == 'C' || f.type == 'D' || f.type == 'L') {
      if (!reads_same(v, dbf::decode_field(f, copy))) finding("a value written back reads differently");
    }
  }
}

void open_image(const std::uint8_t* data, std::size_t size) {
  const std::string path = quim::fuzz::write_image("FUZZ.DBF", data, size);
  std::unique_ptr<dbf::DbfFile> f;
  try {
    f = dbf::DbfFile::open(path, {.shared = false, .read_only = true});
  } catch (const quim::rt::RuntimeError&) {
    return;
  }
  const std::uint64_t need = std::uint64_t(f->header_length()) + std::uint64_t(f->record_count()) * f->record_length();
  if (need > size) finding("a table opened whose records run past the end of its file");
  const std::uint32_t n = std::min<std::uint32_t>(f->record_count(), 64);
  for (std::uint32_t r = 1; r <= n; ++r) {
    try {
      const std::string rec(f->record(r));
      for (std::size_t i = 0; i < f->field_count(); ++i) (void)f->get_field(rec, i);
    } catch (const quim::rt::RuntimeError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  try {
    (void)dbf::parse_header(in);
  } catch (const quim::rt::RuntimeError&) {
  }
  dbf::Structure s;
  try {
    s = dbf::parse_structure(in);
  } catch (const quim::rt::RuntimeError&) {
    return 0;
  }
  check_layout(s);
  check_round_trip(s);
  std::size_t pos = s.header.header_length;
  const std::size_t len = s.header.record_length;
  for (int n = 0; n < 64 && pos + len <= size; ++n, pos += len) check_record(s, in.substr(pos, len));
  open_image(data, size);
  return 0;
}
