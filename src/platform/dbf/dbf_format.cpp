#include "platform/dbf/dbf_format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/runtime/date.h"

namespace quim::dbf {

using quim::rt::Date;
using quim::rt::RuntimeError;
using quim::rt::Usual;

namespace {

std::uint16_t get16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::uint32_t get32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}

void put16(std::string& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool name_char(unsigned char c) { return std::isalnum(c) || c == '_'; }

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// A damaged header: what is wrong, then which check failed and at which
// byte offset of the file, e.g. "... (field descriptor, offset 64)".
RuntimeError corrupt(std::string what, const char* check, std::size_t at) {
  return dbf_error(quim::rt::EG_CORRUPTION, std::move(what) + " (" + check + ", offset " + std::to_string(at) + ")");
}

}  // namespace

RuntimeError dbf_error(int gencode, std::string description, std::string filename, std::int64_t oscode,
                       std::string operation) {
  quim::rt::ErrorInfo e;
  e.SUBSYSTEM = "DBFCDX";
  e.GENCODE = gencode;
  e.OSCODE = oscode;
  e.DESCRIPTION = std::move(description);
  e.FILENAME = std::move(filename);
  e.OPERATION = std::move(operation);
  e.CANRETRY = oscode == 32 || oscode == 33;
  return RuntimeError(std::move(e));
}

bool known_version(std::uint8_t v) {
  switch (v) {
    case 0x03:  // dBase III / FoxBase+ without memo
    case 0x04:  // dBase IV / V without memo
    case 0x05:
    case 0x30:  // FoxPro with backlink area
    case 0x31:
    case 0x32:
    case 0x83:  // dBase III with memo
    case 0x8B:  // dBase IV with memo
    case 0xF5:  // FoxPro with FPT memo
    case 0xFB:  // FoxBase
      return true;
    default:
      return false;
  }
}

bool has_backlink(std::uint8_t v) { return v == 0x30 || v == 0x31 || v == 0x32; }

DbfHeader parse_header(std::string_view b) {
  if (b.size() < kHeaderSize) throw corrupt("Table header is shorter than 32 bytes", "header", b.size());
  DbfHeader h;
  h.version = static_cast<std::uint8_t>(b[0]);
  if (!known_version(h.version)) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "Not a table: unknown version byte 0x%02X", h.version);
    throw corrupt(buf, "header", 0);
  }
  h.year = 1900 + static_cast<unsigned char>(b[1]);
  h.month = static_cast<unsigned char>(b[2]);
  h.day = static_cast<unsigned char>(b[3]);
  h.record_count = get32(b, 4);
  h.header_length = get16(b, 8);
  h.record_length = get16(b, 10);
  h.table_flags = static_cast<std::uint8_t>(b[28]);
  h.code_page = static_cast<std::uint8_t>(b[29]);
  return h;
}

Structure parse_structure(std::string_view region) {
  Structure s;
  s.header = parse_header(region);
  const DbfHeader& h = s.header;
  if (h.header_length < kHeaderSize + kDescriptorSize + 1)
    throw corrupt("Table header length " + std::to_string(h.header_length) + " is too small for one field", "header", 8);
  if (region.size() < h.header_length) throw corrupt("Table header is shorter than its stated length", "header", region.size());
  if (h.record_length < 2) throw corrupt("Record length " + std::to_string(h.record_length) + " is too small", "record length", 10);

  std::size_t pos = kHeaderSize;
  int offset = 1;
  const bool vfp = has_backlink(h.version);
  for (;;) {
    if (pos >= h.header_length) throw corrupt("Field descriptors are not terminated inside the header", "field descriptor", pos);
    if (region[pos] == kFieldTerminator) break;
    if (pos + kDescriptorSize > h.header_length) throw corrupt("Field descriptor runs past the header", "field descriptor", pos);
    std::string_view d = region.substr(pos, kDescriptorSize);
    const std::size_t n = s.fields.size() + 1;
    FieldDesc f;
    std::size_t len = 0;
    while (len < 11 && d[len] != '\0') ++len;
    if (len == 0 || len > 10) throw corrupt("Field " + std::to_string(n) + " has no valid name", "field descriptor", pos);
    for (std::size_t i = 0; i < len; ++i)
      if (!name_char(static_cast<unsigned char>(d[i])))
        throw corrupt("Field " + std::to_string(n) + " has an invalid name", "field descriptor", pos);
    f.name.assign(d.data(), len);
    f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(d[11])));
    const int lb = static_cast<unsigned char>(d[16]);
    const int db = static_cast<unsigned char>(d[17]);
    switch (f.type) {
      case 'C':
        f.length = lb + 256 * db;
        f.decimals = 0;
        break;
      case 'N':
      case 'F':
        f.length = lb;
        f.decimals = db;
        if (lb < 1 || lb > 20 || (db > 0 && db >= lb))
          throw corrupt("Field " + f.name + " has an invalid numeric width", "field descriptor", pos + 16);
        break;
      case 'D':
        f.length = lb;
        if (lb != 8) throw corrupt("Field " + f.name + " has an invalid date width", "field descriptor", pos + 16);
        break;
      case 'L':
        f.length = lb;
        if (lb != 1) throw corrupt("Field " + f.name + " has an invalid logical width", "field descriptor", pos + 16);
        break;
      case 'M':
        f.length = lb;
        if (lb != 10 && lb != 4) throw corrupt("Field " + f.name + " has an invalid memo width", "field descriptor", pos + 16);
        break;
      default:
        throw corrupt("Field " + f.name + " has an unknown type '" +
                      (std::isprint(static_cast<unsigned char>(d[11])) ? std::string(1, d[11]) : std::string("?")) +
                      "'",
                      "field descriptor", pos + 11);
    }
    if (f.length < 1) throw corrupt("Field " + f.name + " has length 0", "field descriptor", pos + 16);
    if (vfp) {
      const std::uint32_t stored = get32(d, 12);
      if (stored != 0 && stored != static_cast<std::uint32_t>(offset))
        throw corrupt("Field " + f.name + " has a wrong offset", "field descriptor", pos + 12);
    }
    f.offset = offset;
    offset += f.length;
    if (offset > 65535) throw corrupt("Fields are longer than a record can be", "field descriptor", pos);
    s.fields.push_back(std::move(f));
    pos += kDescriptorSize;
  }
  if (s.fields.empty()) throw corrupt("Table has no fields", "field descriptor", kHeaderSize);
  if (vfp && pos + 1 + kBacklinkSize > h.header_length)
    throw corrupt("Table header is too short for its backlink area", "header", pos);
  if (offset != h.record_length)
    throw corrupt("Record length " + std::to_string(h.record_length) + " does not match the fields (" +
                  std::to_string(offset) + ")",
                  "record length", 10);
  return s;
}

void check_specs(const std::vector<FieldSpec>& specs) {
  auto bad = [](const FieldSpec& f, const std::string& what) {
    return dbf_error(quim::rt::EG_CREATE, "Field " + (f.name.empty() ? std::string("(no name)") : f.name) + ": " + what);
  };
  if (specs.empty()) throw dbf_error(quim::rt::EG_CREATE, "A table needs at least one field");
  long total = 1;
  std::vector<std::string> seen;
  for (const FieldSpec& f : specs) {
    if (f.name.empty() || f.name.size() > kMaxFieldName) throw bad(f, "name must have 1 to 10 characters");
    for (char c : f.name)
      if (!name_char(static_cast<unsigned char>(c))) throw bad(f, "name may hold letters, digits and _ only");
    std::string u = upper(f.name);
    for (const auto& s : seen)
      if (s == u) throw bad(f, "name is used twice");
    seen.push_back(u);
    const char t = static_cast<char>(std::toupper(static_cast<unsigned char>(f.type)));
    switch (t) {
      case 'C':
        if (f.length < 1 || f.length > 65535) throw bad(f, "character width must be 1 to 65535");
        break;
      case 'N':
      case 'F':
        if (f.length < 1 || f.length > 20) throw bad(f, "numeric width must be 1 to 20");
        if (f.decimals < 0 || f.decimals > 15 || (f.decimals > 0 && f.decimals > f.length - 2))
          throw bad(f, "decimals do not fit the width");
        break;
      case 'D':
        if (f.length != 8) throw bad(f, "date width must be 8");
        break;
      case 'L':
        if (f.length != 1) throw bad(f, "logical width must be 1");
        break;
      case 'M':
        if (f.length != 10 && f.length != 4) throw bad(f, "memo width must be 10");
        break;
      default:
        throw bad(f, std::string("unknown type '") + f.type + "'");
    }
    total += f.length;
  }
  if (total > 65535) throw dbf_error(quim::rt::EG_CREATE, "Record is longer than 65535 bytes");
}

Structure make_structure(const std::vector<FieldSpec>& specs, bool with_memo, std::uint8_t code_page) {
  check_specs(specs);
  Structure s;
  s.header.version = with_memo ? kVersionFoxMemo : kVersionDbase3;
  Date today = Date::today();
  s.header.year = today.year();
  s.header.month = today.month();
  s.header.day = today.day();
  s.header.code_page = code_page;
  int offset = 1;
  for (const FieldSpec& spec : specs) {
    FieldDesc f;
    f.name = upper(spec.name);
    f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(spec.type)));
    f.length = spec.length;
    f.decimals = (f.type == 'N' || f.type == 'F') ? spec.decimals : 0;
    f.offset = offset;
    offset += f.length;
    s.fields.push_back(std::move(f));
  }
  s.header.record_length = static_cast<std::uint16_t>(offset);
  s.header.header_length = static_cast<std::uint16_t>(kHeaderSize + kDescriptorSize * s.fields.size() + 1);
  return s;
}

std::string encode_header(const DbfHeader& h) {
  std::string b(kHeaderSize, '\0');
  b[0] = static_cast<char>(h.version);
  b[1] = static_cast<char>(std::max(0, std::min(255, h.year - 1900)));
  b[2] = static_cast<char>(h.month);
  b[3] = static_cast<char>(h.day);
  put32(b, 4, h.record_count);
  put16(b, 8, h.header_length);
  put16(b, 10, h.record_length);
  b[28] = static_cast<char>(h.table_flags);
  b[29] = static_cast<char>(h.code_page);
  return b;
}

std::string encode_structure(const Structure& s) {
  std::string b = encode_header(s.header);
  for (const FieldDesc& f : s.fields) {
    std::string d(kDescriptorSize, '\0');
    std::memcpy(d.data(), f.name.data(), std::min(f.name.size(), kMaxFieldName));
    d[11] = f.type;
    if (has_backlink(s.header.version)) put32(d, 12, static_cast<std::uint32_t>(f.offset));
    if (f.type == 'C') {
      d[16] = static_cast<char>(f.length & 0xFF);
      d[17] = static_cast<char>((f.length >> 8) & 0xFF);
    } else {
      d[16] = static_cast<char>(f.length);
      d[17] = static_cast<char>(f.decimals);
    }
    b += d;
  }
  b += kFieldTerminator;
  if (has_backlink(s.header.version)) b.append(kBacklinkSize, '\0');
  if (b.size() < s.header.header_length) b.append(s.header.header_length - b.size(), '\0');
  return b;
}

std::string blank_record(const Structure& s) {
  std::string r(s.header.record_length, ' ');
  for (const FieldDesc& f : s.fields)
    if (f.type == 'M' && f.length == 4) std::memset(r.data() + f.offset, 0, 4);
  return r;
}

std::uint32_t decode_memo_block(const FieldDesc& f, std::string_view record) {
  std::string_view v = record.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.length));
  if (f.length == 4) return get32(v, 0);
  std::uint64_t n = 0;
  for (char c : v) {
    if (c >= '0' && c <= '9') n = n * 10 + static_cast<unsigned>(c - '0');
    else if (c != ' ' && c != '\0') return 0;
    if (n > 0xFFFFFFFFull) return 0;
  }
  return static_cast<std::uint32_t>(n);
}

Usual decode_field(const FieldDesc& f, std::string_view record) {
  std::string_view v = record.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.length));
  switch (f.type) {
    case 'C':
      return Usual(v);
    case 'N':
    case 'F': {
      char buf[32];
      std::size_t n = 0;
      for (char c : v)
        if (c != ' ' && n + 1 < sizeof buf) buf[n++] = (c == ',' ? '.' : c);
      buf[n] = '\0';
      double d = 0;
      if (n > 0) {
        char* end = nullptr;
        d = std::strtod(buf, &end);
        if (end == buf || !std::isfinite(d)) d = 0;
      }
      return Usual::number(d, f.length, f.decimals);
    }
    case 'D': {
      bool digits = v.size() == 8;
      for (char c : v) digits = digits && c >= '0' && c <= '9';
      return Usual(digits ? Date::stod(v) : Date());
    }
    case 'L': {
      const char c = v.empty() ? ' ' : v[0];
      return Usual(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
    case 'M':
      return Usual(static_cast<long long>(decode_memo_block(f, record)));
    default:
      return Usual();
  }
}

bool format_number(double value, int width, int decimals, std::string& out) {
  if (!std::isfinite(value) || width < 1) return false;
  double r = quim::rt::round_half_away(value, decimals);
  if (r == 0) r = 0;  // no "-0.00"
  char buf[400];
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
  if (n < 0) return false;
  char* text = buf;
  // A fraction in a field one place too narrow drops its leading zero (".50").
  if (n == width + 1 && decimals > 0) {
    if (buf[0] == '0' && buf[1] == '.') {
      ++text;
      --n;
    } else if (buf[0] == '-' && buf[1] == '0' && buf[2] == '.') {
      buf[1] = '-';
      ++text;
      --n;
    }
  }
  if (n > width) return false;
  out.assign(static_cast<std::size_t>(width - n), ' ');
  out.append(text, static_cast<std::size_t>(n));
  return true;
}

void encode_memo_block(const FieldDesc& f, std::uint32_t block, std::string& record) {
  char* dest = record.data() + f.offset;
  if (f.length == 4) {
    for (int i = 0; i < 4; ++i) dest[i] = static_cast<char>((block >> (8 * i)) & 0xFF);
    return;
  }
  std::memset(dest, ' ', static_cast<std::size_t>(f.length));
  if (block == 0) return;
  std::string s = std::to_string(block);
  std::memcpy(dest + f.length - static_cast<int>(s.size()), s.data(), s.size());
}

void encode_field(const FieldDesc& f, const Usual& value, std::string& record) {
  if (record.size() < static_cast<std::size_t>(f.offset + f.length))
    throw dbf_error(quim::rt::EG_WRITE, "Record buffer is shorter than the record");
  char* dest = record.data() + f.offset;
  const std::size_t len = static_cast<std::size_t>(f.length);
  auto wrong_type = [&]() {
    quim::rt::RuntimeError e = dbf_error(quim::rt::EG_DATATYPE, std::string("Data type error: field ") + f.name +
                                                                  " is " + f.type + ", value is " +
                                                                  value.letter());
    e.info().ARG = value;
    return e;
  };
  if (value.is_nil()) {
    if (f.type == 'M') encode_memo_block(f, 0, record);
    else std::memset(dest, ' ', len);
    return;
  }
  switch (f.type) {
    case 'C': {
      if (!value.is_string()) throw wrong_type();
      std::string_view s = value.as_string();
      const std::size_t n = std::min(s.size(), len);
      std::memcpy(dest, s.data(), n);
      std::memset(dest + n, ' ', len - n);
      return;
    }
    case 'N':
    case 'F': {
      if (!value.is_number()) throw wrong_type();
      std::string text;
      bool ok;
      if (value.is_long() && f.decimals == 0) {
        text = std::to_string(value.as_long());
        ok = text.size() <= len;
        if (ok) text.insert(0, len - text.size(), ' ');
      } else {
        ok = format_number(value.as_double(), f.length, f.decimals, text);
      }
      if (!ok) {
        quim::rt::RuntimeError e = dbf_error(
            quim::rt::EG_DATAWIDTH, "Data width error: value " + quim::rt::str_number(value) + " does not fit field " +
                                        f.name + " (" + std::to_string(f.length) + "," + std::to_string(f.decimals) +
                                        ")");
        e.info().ARG = value;
        throw e;
      }
      std::memcpy(dest, text.data(), len);
      return;
    }
    case 'D': {
      if (!value.is_date()) throw wrong_type();
      std::string s = value.as_date().dtos();
      std::memcpy(dest, s.data(), 8);
      return;
    }
    case 'L': {
      if (!value.is_logic()) throw wrong_type();
      dest[0] = value.as_logic() ? 'T' : 'F';
      return;
    }
    case 'M': {
      if (!value.is_number()) throw wrong_type();
      const std::int64_t b = value.as_long();
      if (b < 0 || b > 0xFFFFFFFFll) throw wrong_type();
      encode_memo_block(f, static_cast<std::uint32_t>(b), record);
      return;
    }
    default:
      throw wrong_type();
  }
}

}  // namespace quim::dbf
