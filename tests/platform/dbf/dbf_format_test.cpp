#include "platform/dbf/dbf_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/runtime/error.h"

using quim::dbf::decode_field;
using quim::dbf::encode_field;
using quim::dbf::FieldDesc;
using quim::dbf::FieldSpec;
using quim::rt::Date;
using quim::rt::RuntimeError;
using quim::rt::Usual;

#include "support/file_bytes.h"

namespace {

FieldDesc field(char type, int len, int dec = 0) {
  FieldDesc f;
  f.name = "F";
  f.type = type;
  f.length = len;
  f.decimals = dec;
  f.offset = 1;
  return f;
}

// Encodes a value into a one-field record and returns the field's bytes.
std::string put(const FieldDesc& f, const Usual& v) {
  std::string rec(1 + f.length, ' ');
  encode_field(f, v, rec);
  return rec.substr(1);
}

int gencode_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.info().SUBSYSTEM, "DBFCDX");
    return e.info().GENCODE;
  }
  return 0;
}

}  // namespace

TEST(DbfFormat, ReadsTheFixtureHeaderAndFields) {
  std::string bytes = quim::test::read_file_bytes(std::string(QUIM_TEST_DATA) + "/PARTY.DBF");
  ASSERT_GT(bytes.size(), 400u);
  quim::dbf::Structure s = quim::dbf::parse_structure(bytes);
  EXPECT_EQ(s.header.version, 0xF5);
  EXPECT_EQ(s.header.record_count, 3000u);
  EXPECT_EQ(s.header.record_length, 393);
  EXPECT_EQ(s.header.year, 2026);
  EXPECT_EQ(s.header.code_page, 0);
  EXPECT_EQ(s.header.table_flags, 1);
  const char* names[] = {"PTCODE", "PTNAME", "PTTOWN", "PTQTY", "PTAMT", "PTCOUNT", "PTDATE", "PTFLAG", "PTNOTE", "PTLONG"};
  const char types[] = "CCCNFNDLMC";
  const int lens[] = {6, 30, 12, 8, 12, 5, 8, 1, 10, 300};
  const int decs[] = {0, 0, 0, 2, 2, 0, 0, 0, 0, 0};
  ASSERT_EQ(s.fields.size(), 10u);
  int offset = 1;
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(s.fields[i].name, names[i]);
    EXPECT_EQ(s.fields[i].type, types[i]);
    EXPECT_EQ(s.fields[i].length, lens[i]);
    EXPECT_EQ(s.fields[i].decimals, decs[i]);
    EXPECT_EQ(s.fields[i].offset, offset);
    offset += lens[i];
  }
}

TEST(DbfFormat, StructureRoundTripKeepsWideCharacterFields) {
  std::vector<FieldSpec> specs = {{"code", 'C', 6, 0}, {"LONGTEXT", 'C', 300, 0}, {"AMT", 'F', 12, 2},
                                  {"QTY", 'N', 8, 3},  {"DT", 'D', 8, 0},         {"OK", 'L', 1, 0},
                                  {"NOTE", 'M', 10, 0}};
  quim::dbf::Structure s = quim::dbf::make_structure(specs, true, 0x57);
  std::string bytes = quim::dbf::encode_structure(s);
  ASSERT_EQ(bytes.size(), 32u + 7 * 32 + 1);
  // C300: the length's low byte and the high byte in the decimals slot.
  EXPECT_EQ(static_cast<unsigned char>(bytes[32 + 32 + 16]), 44);
  EXPECT_EQ(static_cast<unsigned char>(bytes[32 + 32 + 17]), 1);
  EXPECT_EQ(bytes.back(), 0x0D);
  quim::dbf::Structure back = quim::dbf::parse_structure(bytes);
  EXPECT_EQ(back.header.version, 0xF5);
  EXPECT_EQ(back.header.code_page, 0x57);
  EXPECT_EQ(back.header.record_length, 1 + 6 + 300 + 12 + 8 + 8 + 1 + 10);
  ASSERT_EQ(back.fields.size(), specs.size());
  for (std::size_t i = 0; i < specs.size(); ++i) {
    EXPECT_EQ(back.fields[i].type, specs[i].type);
    EXPECT_EQ(back.fields[i].length, specs[i].length);
    EXPECT_EQ(back.fields[i].decimals, specs[i].decimals);
  }
  EXPECT_EQ(back.fields[0].name, "CODE");  // created upper case

  // FoxPro 0x30 headers keep each field's offset and a backlink area.
  quim::dbf::Structure fox = quim::dbf::make_structure({{"A", 'C', 3, 0}, {"B", 'N', 4, 1}}, false, 0);
  fox.header.version = quim::dbf::kVersionVfp;
  fox.header.header_length += quim::dbf::kBacklinkSize;
  std::string fox_bytes = quim::dbf::encode_structure(fox);
  ASSERT_EQ(fox_bytes.size(), fox.header.header_length);
  EXPECT_EQ(fox_bytes[32 + 32 + 12], 4);  // B starts after the flag and A
  quim::dbf::Structure fox_back = quim::dbf::parse_structure(fox_bytes);
  ASSERT_EQ(fox_back.fields.size(), 2u);
  EXPECT_EQ(fox_back.fields[1].offset, 4);
  fox_bytes[32 + 32 + 12] = 5;
  EXPECT_THROW(quim::dbf::parse_structure(fox_bytes), RuntimeError);
}

TEST(DbfFormat, NumbersAreRoundedRightAlignedOrRefused) {
  struct Case {
    char type;
    int len, dec;
    double value;
    const char* expect;  // nullptr: refused
  } cases[] = {
      {'N', 8, 2, -9943.42, "-9943.42"},
      {'N', 8, 2, 1.005, "    1.01"},    // half away from zero
      {'N', 8, 2, -1.005, "   -1.01"},
      {'F', 12, 2, 289.385, "      289.39"},
      {'N', 5, 0, 12345, "12345"},
      {'N', 5, 0, 123456, nullptr},      // never cut
      {'N', 5, 0, -1234.5, "-1235"},
      {'N', 4, 2, 9.999, nullptr},       // rounds to 10.00, one place too many
      {'N', 5, 2, 0.5, " 0.50"},
      {'N', 3, 2, 0.5, ".50"},           // a foreign field one place narrow
      {'N', 6, 2, -0.001, "  0.00"},     // no negative zero
      {'F', 15, 2, 1e15, nullptr},
      {'N', 10, 0, std::numeric_limits<double>::quiet_NaN(), nullptr},
      {'N', 10, 0, std::numeric_limits<double>::infinity(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + c.type + std::to_string(c.len) + "." + std::to_string(c.dec));
    FieldDesc f = field(c.type, c.len, c.dec);
    std::string rec(1 + c.len, 'x');
    if (c.expect) {
      encode_field(f, Usual(c.value), rec);
      EXPECT_EQ(rec.substr(1), c.expect);
    } else {
      EXPECT_EQ(gencode_of([&] { encode_field(f, Usual(c.value), rec); }), quim::rt::EG_DATAWIDTH);
      EXPECT_EQ(rec, "x" + std::string(c.len, 'x'));  // untouched
    }
  }
  // Whole numbers keep every digit.
  EXPECT_EQ(put(field('N', 18), Usual(123456789012345678LL)), "123456789012345678");
  EXPECT_EQ(gencode_of([] { put(field('N', 3), Usual(1000)); }), quim::rt::EG_DATAWIDTH);
}

TEST(DbfFormat, NumbersReadKeepWidthAndDecimals) {
  FieldDesc f = field('N', 8, 2);
  struct Case {
    const char* bytes;
    double value;
  } cases[] = {{"-9943.42", -9943.42}, {"        ", 0}, {"   12.50", 12.5}, {"  ******", 0}, {"  abc   ", 0}};
  for (const Case& c : cases) {
    Usual v = decode_field(f, std::string(" ") + c.bytes);
    ASSERT_TRUE(v.is_number()) << c.bytes;
    EXPECT_DOUBLE_EQ(v.as_double(), c.value) << c.bytes;
    EXPECT_EQ(v.width(), 8);
    EXPECT_EQ(v.decimals(), 2);
  }
}

TEST(DbfFormat, TextDatesLogicalsAndMemoPointers) {
  // Text is bytes: cut to the width, padded with blanks, any byte kept.
  FieldDesc c = field('C', 5);
  EXPECT_EQ(put(c, Usual("ab")), "ab   ");
  EXPECT_EQ(put(c, Usual("abcdefgh")), "abcde");
  std::string raw("\x80\x80\0\xff", 4);
  EXPECT_EQ(put(c, Usual(raw)), raw + " ");
  EXPECT_EQ(decode_field(c, " " + raw + " ").as_string(), raw + " ");
  FieldDesc wide = field('C', 300);
  std::string long_text(300, 'q');
  EXPECT_EQ(decode_field(wide, " " + put(wide, Usual(long_text))).as_string(), long_text);

  FieldDesc d = field('D', 8);
  EXPECT_EQ(put(d, Usual(Date::from_ymd(2024, 7, 16))), "20240716");
  EXPECT_EQ(put(d, Usual(Date())), "        ");
  EXPECT_EQ(decode_field(d, " 20240716").as_date(), Date::from_ymd(2024, 7, 16));
  EXPECT_TRUE(decode_field(d, "         ").as_date().empty());
  EXPECT_TRUE(decode_field(d, " 20240230").as_date().empty());  // impossible date
  EXPECT_TRUE(decode_field(d, " 2024-7-1").as_date().empty());

  FieldDesc l = field('L', 1);
  EXPECT_EQ(put(l, Usual(true)), "T");
  EXPECT_EQ(put(l, Usual(false)), "F");
  for (char t : std::string("TtYy")) EXPECT_TRUE(decode_field(l, std::string(" ") + t).as_logic()) << t;
  for (char t : std::string("FfNn? ")) EXPECT_FALSE(decode_field(l, std::string(" ") + t).as_logic()) << t;

  FieldDesc m = field('M', 10);
  std::string rec(11, ' ');
  quim::dbf::encode_memo_block(m, 2376, rec);
  EXPECT_EQ(rec.substr(1), "      2376");
  EXPECT_EQ(quim::dbf::decode_memo_block(m, rec), 2376u);
  quim::dbf::encode_memo_block(m, 0, rec);
  EXPECT_EQ(rec.substr(1), "          ");
  FieldDesc m4 = field('M', 4);
  std::string rec4(5, ' ');
  quim::dbf::encode_memo_block(m4, 0x01020304, rec4);
  EXPECT_EQ(rec4.substr(1), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(quim::dbf::decode_memo_block(m4, rec4), 0x01020304u);

  // Nil blanks a field; a value of the wrong kind is refused.
  EXPECT_EQ(put(field('N', 4, 1), Usual()), "    ");
  EXPECT_EQ(gencode_of([] { put(field('N', 4), Usual("12")); }), quim::rt::EG_DATATYPE);
  EXPECT_EQ(gencode_of([] { put(field('C', 4), Usual(12)); }), quim::rt::EG_DATATYPE);
  EXPECT_EQ(gencode_of([] { put(field('D', 8), Usual("20240101")); }), quim::rt::EG_DATATYPE);
}

TEST(DbfFormat, DamagedHeadersAreRefused) {
  std::vector<FieldSpec> specs = {{"A", 'C', 4, 0}, {"B", 'N', 5, 1}};
  const std::string good = quim::dbf::encode_structure(quim::dbf::make_structure(specs, false, 0));
  ASSERT_NO_THROW(quim::dbf::parse_structure(good));
  auto with = [&](std::size_t at, unsigned char v) {
    std::string b = good;
    b[at] = static_cast<char>(v);
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"short", good.substr(0, 20)},
      {"text file", std::string("Hello, this is a plain text file that ends here.")},
      {"unknown version", with(0, 0x42)},
      {"header length too small", with(8, 40)},
      {"header cut", good.substr(0, good.size() - 10)},
      {"no terminator", with(32 + 64, 'X')},
      {"record length", with(10, 9)},
      {"unknown type", with(32 + 11, 'Q')},
      {"empty name", with(32, 0)},
      {"bad name byte", with(33, 0x01)},
      {"numeric width 0", with(32 + 32 + 16, 0)},
      {"decimals not below width", with(32 + 32 + 17, 5)},
      {"date width", with(32 + 11, 'D')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gencode_of([&] { quim::dbf::parse_structure(c.bytes); }), quim::rt::EG_CORRUPTION) << c.what;
  }
}

TEST(DbfFormat, CreateRowsAreChecked) {
  struct Case {
    const char* what;
    FieldSpec spec;
  } cases[] = {
      {"empty name", {"", 'C', 1, 0}},      {"name too long", {"ABCDEFGHIJK", 'C', 1, 0}},
      {"blank in name", {"A B", 'C', 1, 0}}, {"unknown type", {"A", 'X', 1, 0}},
      {"C width 0", {"A", 'C', 0, 0}},       {"C too wide", {"A", 'C', 70000, 0}},
      {"N too wide", {"A", 'N', 21, 0}},     {"decimals too many", {"A", 'N', 4, 3}},
      {"date width", {"A", 'D', 10, 0}},     {"logical width", {"A", 'L', 2, 0}},
      {"memo width", {"A", 'M', 8, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gencode_of([&] { quim::dbf::check_specs({c.spec}); }), quim::rt::EG_CREATE) << c.what;
  EXPECT_EQ(gencode_of([] { quim::dbf::check_specs({{"A", 'C', 1, 0}, {"a", 'N', 2, 0}}); }), quim::rt::EG_CREATE);
  EXPECT_EQ(gencode_of([] { quim::dbf::check_specs({}); }), quim::rt::EG_CREATE);
  EXPECT_NO_THROW(quim::dbf::check_specs({{"A_1", 'C', 999, 0}, {"N", 'N', 20, 15}, {"F", 'F', 11, 6}}));
}
