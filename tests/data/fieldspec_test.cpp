#include <gtest/gtest.h>

#include "data/fieldspecs.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"

namespace {

using namespace quim::data;
using quim::rt::Date;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;

Ref<FIELDSPEC> by_name(const char* name) {
  register_field_specs();
  Ref<quim::rt::Object> o = quim::rt::create_object(Symbol(name));
  return quim::rt::ref_cast<FIELDSPEC>(o);
}

// Restores the system clock when a test ends.
struct ClockAt {
  explicit ClockAt(LocalTime t) : old(set_spec_clock([t] { return t; })) {}
  ~ClockAt() { set_spec_clock(old); }
  SpecClock old;
};

struct ReaderGuard {
  explicit ReaderGuard(ConstantReader r) : old(set_constant_reader(std::move(r))) {}
  ~ReaderGuard() { set_constant_reader(old); }
  ConstantReader old;
};

struct Shape {
  const char* cls;
  const char* name;  // hyperlabel name
  const char* caption;
  const char* type;
  long width;
  long dec;
  const char* picture;
};

void expect_shape(const Shape& s) {
  Ref<FIELDSPEC> f = by_name(s.cls);
  ASSERT_TRUE(f) << s.cls << " is not creatable by name";
  EXPECT_EQ(f->class_name(), Symbol(s.cls));
  EXPECT_EQ(f->NAMESYM(), Symbol(s.name)) << s.cls;
  EXPECT_EQ(f->caption(), s.caption) << s.cls;
  EXPECT_EQ(f->VALTYPE(), s.type) << s.cls;
  EXPECT_EQ(f->width(), s.width) << s.cls;
  EXPECT_EQ(f->DECIMALS(), s.dec) << s.cls;
  EXPECT_EQ(f->PICTURE(), s.picture) << s.cls;
}

TEST(FieldSpecs, RegularClassesByName) {
  const int chars[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,  14,  15,  16,  17,  18,  19,
                       20, 24, 25, 30, 35, 40, 41, 50, 55, 60, 70, 80, 100, 120, 136, 240, 250, 255, 300};
  for (int n : chars) {
    std::string cls = "CHARACTER" + std::to_string(n), cap = "Character" + std::to_string(n);
    expect_shape({cls.c_str(), cls.c_str(), cap.c_str(), "C", n, 0, ""});
    EXPECT_TRUE(by_name(cls.c_str())->is_instance_of(Symbol("CFIELDSPEC")));
  }
  const int nums[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 20};
  for (int n : nums) {
    std::string cls = "NUMERIC" + std::to_string(n), cap = "Numeric" + std::to_string(n);
    expect_shape({cls.c_str(), cls.c_str(), cap.c_str(), n >= 12 ? "F" : "N", n, 0, ""});
  }
  const std::pair<int, int> nd[] = {{4, 2},  {5, 2},  {5, 3},  {6, 1},  {6, 2},  {6, 3},  {7, 2},  {7, 3},
                                    {7, 4},  {8, 2},  {8, 3},  {8, 4},  {8, 5},  {9, 1},  {9, 2},  {9, 3},
                                    {9, 4},  {9, 5},  {10, 1}, {10, 2}, {10, 3}, {10, 4}, {11, 2}, {11, 3},
                                    {11, 4}, {12, 2}, {12, 3}, {12, 4}, {13, 2}, {14, 2}, {15, 2}};
  EXPECT_EQ(std::size(chars) + std::size(nums) + std::size(nd), 84u);
  for (auto [n, d] : nd) {
    std::string suffix = std::to_string(n) + "_" + std::to_string(d);
    std::string cls = "NUMERIC" + suffix, cap = "Numeric" + suffix;
    expect_shape({cls.c_str(), cls.c_str(), cap.c_str(), "F", n, d, ""});
    EXPECT_TRUE(by_name(cls.c_str())->is_instance_of(Symbol("NFIELDSPEC")));
  }
  // The one description that is not empty, and a typed construction.
  EXPECT_EQ(CHARACTER15().hyperlabel()->description(), " ");
  EXPECT_EQ(CHARACTER40().hyperlabel()->description(), "");
  EXPECT_EQ(NUMERIC12_2().VALTYPE(), "F");
}

TEST(FieldSpecs, OtherClassesByName) {
  const Shape shapes[] = {
      {"TIMEFS", "TIMEFS", "Time:", "C", 4, 0, "@R 99:99"},
      {"MEMOFS", "MEMOFS", "MemoFS", "M", 10, 0, ""},
      {"LOGICALFS", "LOGICALFS", "LogicalFS ", "L", 1, 0, ""},
      {"NUMERIC9ZERO", "NUMERIC9ZERO", "Value:", "N", 9, 0, "@Z 999,999,999"},
      {"NUMERIC9COMM", "NUMERIC9COMM", "Value:", "N", 9, 0, "999,999,999"},
      {"NUMERIC12_2ZERO", "NUMERIC12_2ZERO", "Value:", "F", 12, 2, "@Z 9,999,999.99"},
      {"NUMERIC12_2COMM", "NUMERIC12_2COMM", "Value:", "F", 12, 2, "9,999,999.99"},
      {"NUMERIC14_2ZERO", "NUMERIC14_2ZERO", "Value:", "F", 14, 2, "@Z 999,999,999.99"},
      {"NUMERIC14_2COMM", "NUMERIC14_2COMM", "Value:", "F", 14, 2, "999,999,999.99"},
      {"NUMERIC5_2P", "NUMERIC5_2P", "Numeric5_2P", "F", 5, 2, "99.99%"},
      {"NUMERIC6_2P", "NUMERIC6_2P", "Numeric6_2P", "F", 6, 2, "999.99%"},
      {"CRDAYS", "NUMERIC3", "Numeric3", "N", 3, 0, ""},
      {"QTY5", "NUMERIC5", "Numeric5", "N", 5, 0, ""},
      {"DAYS5", "NUMERIC5", "Numeric5", "N", 5, 0, ""},
      {"DATEFSYY", "DATEFSYY", "DATEFSYY", "D", 8, 0, ""},
      {"DATEFSYYYY", "DATEFSYYYY", "DATEFSYYYY", "D", 8, 0, ""},
      {"DATEFSMMDDYYYY", "DATEFSMMDDYYYY", "DATEFSMMDDYYYY", "D", 8, 0, ""},
      {"GPCDWIDTHFS", "GPCDWIDTHFS", "GpCdWidthFS", "C", 5, 0, ""},
      {"PDCDWIDTHFS", "PDCDWIDTHFS", "PDCDWidthFS", "C", 7, 0, ""},
      {"TXCDWIDTHFS", "TXCDWIDTHFS", "TxCdWidthFS", "C", 5, 0, ""},
      {"PARTYNAMEWIDTHFS", "PARTYNAMEWIDTHFS", "PARTYNAMEWidthFS", "C", 30, 0, ""},
      {"BNOWIDTHFS", "BNOWIDTHFS", "BNoWidthFS", "C", 10, 0, ""},
      {"RATEFS", "RATE", "RATE", "F", 8, 2, ""},
  };
  ReaderGuard built_in{ConstantReader()};
  for (const Shape& s : shapes) expect_shape(s);

  // Branches: the date classes are not table specs; the width classes sit in
  // the numeric family whatever their type code.
  EXPECT_FALSE(by_name("DATEFSYY")->is_instance_of(Symbol("TBFIELDSPEC")));
  EXPECT_TRUE(by_name("DATEFSYY")->is_instance_of(Symbol("DATEFS")));
  EXPECT_TRUE(by_name("BNOWIDTHFS")->is_instance_of(Symbol("NFIELDSPEC")));
  EXPECT_TRUE(by_name("LOGICALFS")->is_instance_of(Symbol("TBFIELDSPEC")));
  EXPECT_FALSE(by_name("LOGICALFS")->is_instance_of(Symbol("CFIELDSPEC")));
  // Classes built from arguments are known by name but not created without them.
  EXPECT_TRUE(quim::rt::class_exists(Symbol("CONDITIONFS")));
  EXPECT_FALSE(by_name("CHARACTERFS"));
}

TEST(FieldSpecs, BuiltFromArguments) {
  CHARACTERFS c40(40);
  CHARACTER40 fixed;
  EXPECT_EQ(c40.VALTYPE(), fixed.VALTYPE());
  EXPECT_EQ(c40.width(), fixed.width());
  EXPECT_EQ(c40.DECIMALS(), fixed.DECIMALS());
  EXPECT_EQ(c40.NAMESYM(), fixed.NAMESYM());
  EXPECT_EQ(c40.caption(), fixed.caption());
  EXPECT_EQ(CHARACTERFS(7).caption(), "Character7");

  struct Case {
    long width, dec;
    const char* type;
    const char* caption;
  } nums[] = {{12, 0, "N", "Numeric12"}, {6, 0, "N", "Numeric6"}, {10, 2, "F", "Numeric10_2"}};
  for (const auto& c : nums) {
    NUMERICFS f(c.width, c.dec);
    EXPECT_EQ(f.VALTYPE(), c.type) << c.caption;
    EXPECT_EQ(f.caption(), c.caption);
    EXPECT_EQ(f.NAMESYM(), Symbol(c.caption));
    EXPECT_EQ(f.width(), c.width);
  }
  EXPECT_EQ(NUMERIC12().VALTYPE(), "F");  // the class carries F, NUMERICFS(12) carries N

  struct Cond {
    const char* type_in;
    long width, dec;
    const char* type;
    const char* caption;
  } conds[] = {
      {"C", 40, 0, "C", "CFieldSpec40"},   {"N", 10, 2, "F", "NFieldSpec10_2"},
      {"N", 10, 0, "N", "NFieldSpec10"},   {"D", 8, 0, "D", "DFieldSpec8"},
      {"F", 6, 0, "F", "FFieldSpec6"},     {"L", 1, 0, "L", "LFieldSpec1"},
      {"n", 10, 2, "n", "nFieldSpec10_2"},  // only exactly "N" is adjusted
  };
  for (const auto& c : conds) {
    CONDITIONFS f(c.type_in, c.width, c.dec);
    EXPECT_EQ(f.VALTYPE(), c.type) << c.caption;
    EXPECT_EQ(f.caption(), c.caption);
    EXPECT_EQ(f.DECIMALS(), c.dec);
    EXPECT_FALSE(f.is_instance_of(Symbol("NFIELDSPEC")));
  }
}

TEST(FieldSpecs, DEFAULTVALUEAndEMPTYVALUE) {
  ClockAt at(LocalTime{Date::from_ymd(2024, 3, 5), 23, 59, 59});
  quim::util::BoxRecorder boxes;
  struct Case {
    Ref<TBFIELDSPEC> spec;
    Usual def, empty;
  } cases[] = {
      {quim::rt::make_ref<CHARACTER10>(), Usual(""), Usual("")},
      {quim::rt::make_ref<MEMOFS>(), Usual(""), Usual("")},
      {quim::rt::make_ref<NUMERIC5>(), Usual(0), Usual(0)},
      {quim::rt::make_ref<NUMERIC12_2>(), Usual(0.0), Usual(0.0)},
      {quim::rt::make_ref<NUMERIC12>(), Usual(0.0), Usual(0.0)},
      {quim::rt::make_ref<LOGICALFS>(), Usual(false), Usual(false)},
      {quim::rt::make_ref<CONDITIONFS>("D", 8), Usual(Date::from_ymd(2024, 3, 5)), Usual(Date())},
      {quim::rt::make_ref<CONDITIONFS>("O", 10), Usual(), Usual()},
      {quim::rt::make_ref<TIMEFS>(), Usual("2359"), Usual("")},
  };
  for (auto& c : cases) {
    // Asked by name, as the layers that use them do.
    Usual def = c.spec->get(Symbol("DEFAULTVALUE"));
    Usual empty = c.spec->get(Symbol("EMPTYVALUE"));
    std::string cls = c.spec->class_name().name();
    EXPECT_EQ(def.type(), c.def.type()) << cls;
    EXPECT_TRUE(quim::rt::same_value(def, c.def)) << cls << " " << def.to_text();
    EXPECT_EQ(empty.type(), c.empty.type()) << cls;
    EXPECT_TRUE(quim::rt::same_value(empty, c.empty)) << cls;
  }
  EXPECT_TRUE(boxes.boxes().empty());

  ClockAt morning(LocalTime{Date::from_ymd(2024, 3, 5), 9, 5, 30});
  EXPECT_EQ(TIMEFS().DEFAULTVALUE().str(), "0905");
  EXPECT_EQ(TIMEFS().TRANSFORM(TIMEFS().DEFAULTVALUE()), "09:05");
  // The date classes answer neither.
  EXPECT_FALSE(DATEFSYY().has_access(Symbol("DEFAULTVALUE")));
  EXPECT_FALSE(DATEFSYYYY().has_access(Symbol("EMPTYVALUE")));
}

TEST(FieldSpecs, UnknownTypeCodeShowsABoxAndGivesNil) {
  quim::util::BoxRecorder boxes;
  CONDITIONFS odd("X", 4);
  EXPECT_TRUE(odd.DEFAULTVALUE().is_nil());
  EXPECT_TRUE(odd.EMPTYVALUE().is_nil());
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].kind, quim::util::BoxKind::Error);
  EXPECT_EQ(boxes.boxes()[0].text, "CTYPE of X not found");
  EXPECT_EQ(boxes.boxes()[1].text, "cTYPE of X not found");
}

TEST(FieldSpecs, DateTransformsKeepTheRunFormat) {
  const Date d = Date::from_ymd(2024, 3, 5);
  struct Run {
    const char* format;
    bool century;
  } runs[] = {{"DD/MM/YY", false}, {"DD/MM/YY", true}, {"MM/DD/YY", true}, {"YY.MM.DD", false}};
  for (const auto& r : runs) {
    quim::rt::SettingGuard f(&quim::rt::RunSettings::date_format, std::string(r.format));
    quim::rt::SettingGuard c(&quim::rt::RunSettings::century, r.century);
    EXPECT_EQ(DATEFSYY().TRANSFORM(Usual(d)), "05/03/24") << r.format;
    EXPECT_EQ(DATEFSMMDDYYYY().TRANSFORM(Usual(d)), "03/05/2024") << r.format;
    // By name as well.
    EXPECT_EQ(DATEFSYY().send(Symbol("TRANSFORM"), {Usual(d)}).str(), "05/03/24");
    EXPECT_EQ(quim::rt::settings().date_format, r.format);
    EXPECT_EQ(quim::rt::settings().century, r.century);
    // DATEFSYYYY shows the run's own format in ten positions.
    EXPECT_EQ(DATEFSYYYY().TRANSFORM(Usual(d)), d.dtoc());
  }
  EXPECT_EQ(DATEFSYYYY().LENGTH(), 10);
  EXPECT_EQ(DATEFSYYYY().width(), 8);  // the column stays eight wide
  EXPECT_EQ(DATEFSMMDDYYYY().get(Symbol("LENGTH")).as_long(), 10);
  EXPECT_EQ(DATEFSYY().LENGTH(), 8);
  EXPECT_EQ(DATEFSYY().TRANSFORM(Usual(Date())), "  /  /  ");
}

TEST(FieldSpecs, PicturesShowValues) {
  EXPECT_EQ(TIMEFS().TRANSFORM(Usual("0905")), "09:05");
  EXPECT_EQ(NUMERIC12_2ZERO().TRANSFORM(Usual(0.0)), std::string(12, ' '));
  EXPECT_EQ(NUMERIC12_2COMM().TRANSFORM(Usual(1234567.5)), "1,234,567.50");
  EXPECT_EQ(NUMERIC9COMM().TRANSFORM(Usual(1234)), "      1,234");
  EXPECT_EQ(NUMERIC5_2P().TRANSFORM(Usual(12.5)), "12.50%");
  // Without a picture: the width and decimals of the field spec.
  EXPECT_EQ(NUMERIC8_2().TRANSFORM(Usual(3.456)), "    3.46");
  EXPECT_EQ(LOGICALFS().TRANSFORM(Usual(true)), "T");
}

TEST(FieldSpecs, NonNegativeRanges) {
  struct Case {
    Ref<FIELDSPEC> spec;
    const char* message;
  } cases[] = {{quim::rt::make_ref<QTY5>(), "Negative Quantity Not Allowed"},
               {quim::rt::make_ref<DAYS5>(), "Negative Days Not Allowed"},
               {quim::rt::make_ref<CRDAYS>(), "Negative Credit Days Not Allowed"}};
  for (auto& c : cases) {
    FIELDSPEC& f = *c.spec;
    EXPECT_TRUE(f.PERFORMVALIDATIONS(Usual(0))) << c.message;
    EXPECT_TRUE(f.STATUS().is_nil());
    EXPECT_TRUE(f.PERFORMVALIDATIONS(Usual(999)));  // no upper limit within the width
    // By name, as an edit control asks.
    EXPECT_FALSE(f.send(Symbol("PERFORMVALIDATIONS"), {Usual(-1)}).as_logic());
    Ref<HyperLabel> status = quim::rt::ref_cast<HyperLabel>(f.STATUS().as_object());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->description(), c.message);
    EXPECT_EQ(status->name(), f.NAMESYM());
    EXPECT_TRUE(f.send(Symbol("CLEARSTATUS")).as_logic());
    EXPECT_TRUE(f.STATUS().is_nil());
  }
  // A number too wide for the column fails even without a range.
  NUMERIC3 n3;
  EXPECT_TRUE(n3.PERFORMVALIDATIONS(Usual(-99)));
  EXPECT_FALSE(n3.PERFORMVALIDATIONS(Usual(1000)));
  EXPECT_FALSE(n3.PERFORMVALIDATIONS(Usual("12")));
  EXPECT_TRUE(CHARACTER5().PERFORMVALIDATIONS(Usual("anything longer")));
}

TEST(FieldSpecs, WidthsFromTheSettingsAreTakenWhenBuilt) {
  quim::rt::Array widths{Usual(10)};
  ReaderGuard g(
      [widths](Symbol field) mutable { return field == Symbol("BHNOWIDTH") ? widths[1] : Usual(); });
  BNOWIDTHFS before;
  widths[1] = Usual(14);
  BNOWIDTHFS after;
  EXPECT_EQ(before.width(), 10);
  EXPECT_EQ(after.width(), 14);
  // Fields the reader does not answer, or answers with nonsense, keep the built-in widths.
  EXPECT_EQ(PDCDWIDTHFS().width(), 7);
  widths[1] = Usual("wide");
  EXPECT_EQ(BNOWIDTHFS().width(), 10);
  widths[1] = Usual(0);
  EXPECT_EQ(BNOWIDTHFS().width(), 10);
}

// A stand-in for the global constants object, read by access name.
struct Constants final : quim::rt::Object {
  long rate = 10, party = 35;
  static const quim::rt::ClassInfo& klass() {
    static const quim::rt::ClassInfo c =
        quim::rt::ClassInfo("TESTCONSTANTS")
            .access("STRATEWIDTH", [](Object& o) { return Usual(static_cast<Constants&>(o).rate); })
            .access("PARTYNAMEWIDTH", [](Object& o) { return Usual(static_cast<Constants&>(o).party); });
    return c;
  }
  const quim::rt::ClassInfo& class_info() const override { return klass(); }
};

TEST(FieldSpecs, WidthsReadThroughAConstantsObject) {
  ReaderGuard g(constant_reader_of(quim::rt::make_ref<Constants>()));
  EXPECT_EQ(RATEFS().width(), 10);
  EXPECT_EQ(RATEFS().DECIMALS(), 2);
  EXPECT_EQ(PARTYNAMEWIDTHFS().width(), 35);
  EXPECT_EQ(GPCDWIDTHFS().width(), 5);  // not an access of the object
}

}  // namespace
