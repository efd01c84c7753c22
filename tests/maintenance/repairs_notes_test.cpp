// The renumbering of old credit/debit notes: its rules as tables, a run on
// a small company, another station holding a line, and every write failing
// once in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "maintenance/repairs/oldnotes.h"
#include "maintenance/repairs_support.h"
#include "platform/os/file_io.h"
#include "support/fault_layer.h"

namespace quim::test {
namespace {

namespace rp = maintenance::repairs;
using rt::Usual;
using Numbers = std::vector<long long>;
using Texts = std::vector<std::string>;

TEST(OldNoteRules, TheReferenceKeepsKindOldNumberAndWhatItHadCutToTheField) {
  struct Case {
    const char* kind;
    long old_number;
    const char* before;
    std::size_t width;
    const char* after;
  };
  for (const Case& c : {
           Case{"o", 123, "INV/55", 20, "o000123 INV/55"},
           Case{"m", 7, "   padded   ", 20, "m000007 padded"},
           Case{"t", 123456, "", 20, "t123456 "},
           Case{"o", 1, "A reference that is far too long", 20, "o000001 A reference "},
           Case{"o", 42, "a remark of the line", 40, "o000042 a remark of the line"},
       }) {
    EXPECT_EQ(rp::renumbered_reference(c.kind, c.old_number, c.before, c.width), c.after) << c.before;
  }
}

TEST(OldNoteRules, TheCutOffIsTheLastDayOfMarchOfTheYearBefore) {
  EXPECT_EQ(rp::old_note_cut_off(ymd(2013, 4, 1)), ymd(2012, 3, 31));
  EXPECT_EQ(rp::old_note_cut_off(ymd(2014, 1, 1)), ymd(2013, 3, 31));
  EXPECT_EQ(rp::old_note_cut_off(rt::Date()), rt::Date());
}

TEST(OldNoteRules, AtMost9999NotesOfAKindAreRenumberedAndADoneRunIsRefused) {
  auto range = [](long from, long count) {
    std::vector<long> v;
    for (long i = 0; i < count; ++i) v.push_back(from - i);
    return v;
  };
  struct Case {
    const char* what;
    std::vector<long> o, m;
    rp::NoteRenumbering verdict;
  };
  const std::vector<Case> cases = {
      {"nothing old", {}, {}, rp::NoteRenumbering::May},
      {"9999 of one kind", range(20000, 9999), {5}, rp::NoteRenumbering::May},
      {"10000 of one kind", {1}, range(20000, 10000), rp::NoteRenumbering::TooMany},
      {"all renumbered", {-90001, -90002}, {-90001}, rp::NoteRenumbering::AlreadyDone},
      {"some left after 5 renumbered",
       [&] {
         std::vector<long> v = range(-90001, 5), w = range(20000, 9994);
         v.insert(v.end(), w.begin(), w.end());
         return v;
       }(),
       {},
       rp::NoteRenumbering::May},
      {"one too many after 5 renumbered",
       [&] {
         std::vector<long> v = range(-90001, 5), w = range(20000, 9995);
         v.insert(v.end(), w.begin(), w.end());
         return v;
       }(),
       {},
       rp::NoteRenumbering::TooMany},
  };
  for (const Case& c : cases) {
    const rp::NoteRenumberingCheck got = rp::check_note_renumbering({{"o", c.o}, {"m", c.m}});
    EXPECT_EQ(got.verdict, c.verdict) << c.what;
  }
}

// Notes of a year folder whose financial year starts on 1 April 2013.
class OldNotes : public RepairsCompany {
 protected:
  void SetUp() override {
    RepairsCompany::SetUp();
    co_.make({"CRDRHDR", "CRDRDTL", "CR2HDR", "CR2DTL", "STOCK"});
    fill();
  }
  static Values note(const char* kind, long number, rt::Date date, const char* party, const char* ref,
                     const char* sub = "A") {
    return {{"CHSERIES", Usual(kind)}, {"CHSSR", Usual(sub)},        {"CHSEQNO", Usual(number)},
            {"CHDATE", Usual(date)},   {"CHSTOCKIST", Usual(party)}, {"CHREFNO", Usual(ref)}};
  }
  static Values line(const char* kind, long number, const char* party, const char* remark) {
    return {{"CDSERIES", Usual(kind)},
            {"CDSSR", Usual("A")},
            {"CDSEQNO", Usual(number)},
            {"CDSTOCKIST", Usual(party)},
            {"CDREMARKS", Usual(remark)}};
  }
  static Values stock(const char* kind, long number, const char* party) {
    return {{"STSR", Usual(kind)}, {"STSEQNO", Usual(number)}, {"STSTOCKIST", Usual(party)}};
  }
  void fill() {
    put("CRDRHDR", {note("o", 123, ymd(2012, 3, 31), "PA", "REF A"),  // old
                    note("o", 5, ymd(2012, 4, 1), "PB", "REF B"),     // this side of the cut-off
                    note("m", 9, ymd(2011, 6, 1), "PC", "REF C"),     // old replacement note
                    note("o", 77, ymd(2011, 5, 2), "PD", "REF D"),    // old, earlier: numbered first
                    note("t", 3, ymd(2011, 1, 1), "PE", "REF E")});   // not a customer kind
    put("CRDRDTL",
        {line("o", 123, "PA", "first"), line("o", 123, "PA", "second"), line("o", 5, "PB", "kept"),
         line("m", 9, "PC", "repl"), line("o", 77, "PD", ""), line("o", 123, "PX", "other party")});
    put("STOCK", {stock("o", 123, "PA"), stock("o", 77, "PD"), stock("m", 9, "PC"), stock("o", 123, "PX"),
                  stock("S", 123, "PA")});
    put("CR2HDR", {note("t", 3, ymd(2011, 1, 1), "SE", "SUP"), note("t", 4, ymd(2013, 1, 1), "SF", "NEW")});
    put("CR2DTL", {line("t", 3, "SE", "ret")});
  }
  const rt::Date cut_ = rp::old_note_cut_off(ymd(2013, 4, 1));
};

TEST_F(OldNotes, OldNotesMoveBelowTheLimitPerKindInDateOrderWithTheirLinesAndStock) {
  rp::NoteRenumberingCheck check;
  const rp::RepairOutcome r = rp::renumber_old_notes(true, cut_, &check);
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(check.verdict, rp::NoteRenumbering::May);
  EXPECT_EQ(r.changed, 3);
  EXPECT_EQ(numbers("CRDRHDR", "CHSEQNO"), (Numbers{-90002, 5, -90001, -90001, 3}));
  EXPECT_EQ(texts("CRDRHDR", "CHREFNO"),
            (Texts{"o000123 REF A", "REF B", "m000009 REF C", "o000077 REF D", "REF E"}));
  EXPECT_EQ(numbers("CRDRDTL", "CDSEQNO"), (Numbers{-90002, -90002, 5, -90001, -90001, 123}));
  EXPECT_EQ(texts("CRDRDTL", "CDREMARKS"),
            (Texts{"o000123 first", "o000123 second", "kept", "m000009 repl", "o000077", "other party"}));
  // Stock lines of another party or kind keep their numbers.
  EXPECT_EQ(numbers("STOCK", "STSEQNO"), (Numbers{-90002, -90001, -90001, 123, 123}));
  // The supplier side untouched; a second run has nothing left and is refused.
  EXPECT_EQ(numbers("CR2HDR", "CHSEQNO"), (Numbers{3, 4}));
  const rp::RepairOutcome again = rp::renumber_old_notes(true, cut_, &check);
  EXPECT_EQ(check.verdict, rp::NoteRenumbering::AlreadyDone);
  EXPECT_FALSE(again.ran);
  EXPECT_EQ(numbers("CRDRHDR", "CHSEQNO"), (Numbers{-90002, 5, -90001, -90001, 3}));
}

TEST_F(OldNotes, TheSupplierSideHandlesReturnsToSuppliersOnly) {
  const rp::RepairOutcome r = rp::renumber_old_notes(false, cut_);
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(numbers("CR2HDR", "CHSEQNO"), (Numbers{-90001, 4}));
  EXPECT_EQ(numbers("CR2DTL", "CDSEQNO"), (Numbers{-90001}));
  EXPECT_EQ(numbers("CRDRHDR", "CHSEQNO"), (Numbers{123, 5, 9, 77, 3}));
}

TEST_F(OldNotes, ANoteWithALineHeldElsewhereIsLeftWholeAndALaterRunFinishesIt) {
  {
    RecordHolder other("CRDRDTL", {2});  // the second line of note o 123
    ASSERT_TRUE(other.held());
    const rp::RepairOutcome r = rp::renumber_old_notes(true, cut_);
    ASSERT_TRUE(r.ok()) << r.failure;
    EXPECT_EQ(r.changed, 2);
    EXPECT_EQ(r.left, Texts{"Note o 123 of PA"});
  }
  EXPECT_EQ(numbers("CRDRHDR", "CHSEQNO"), (Numbers{123, 5, -90001, -90001, 3}));
  EXPECT_EQ(texts("CRDRHDR", "CHREFNO")[0], "REF A");
  EXPECT_EQ(numbers("CRDRDTL", "CDSEQNO"), (Numbers{123, 123, 5, -90001, -90001, 123}));
  EXPECT_EQ(numbers("STOCK", "STSEQNO"), (Numbers{123, -90001, -90001, 123, 123}));
  // Once the station lets go, the next run numbers it after the lowest given.
  rp::NoteRenumberingCheck check;
  const rp::RepairOutcome r = rp::renumber_old_notes(true, cut_, &check);
  ASSERT_EQ(check.verdict, rp::NoteRenumbering::May);
  EXPECT_EQ(r.changed, 1);
  EXPECT_EQ(numbers("CRDRHDR", "CHSEQNO"), (Numbers{-90002, 5, -90001, -90001, 3}));
  EXPECT_EQ(numbers("CRDRDTL", "CDSEQNO"), (Numbers{-90002, -90002, 5, -90001, -90001, 123}));
}

// Each note agrees with its lines and stock lines: all under the old
// number, or all under one new one with the old number kept in the texts.
// Only a note that the run's failure names as not put back whole may
// disagree.
void expect_notes_whole(const std::string& where, const std::string& failure) {
  const bool named_broken = failure.find("could not be put back whole") != std::string::npos;
  auto may_differ = [&](const std::string& party) {
    return named_broken && failure.find(" of " + party + " ") != std::string::npos;
  };
  // An index whose update the fault cut short is rebuilt first, as the
  // program asks the user to.
  for (const char* f : {"2CRDRHDR.DBF", "2CRDRDTL.DBF", "2STOCK.DBF"}) {
    dbf::Table t;
    ASSERT_TRUE(t.open(rt::settings().default_dir + f, {.shared = false, .repair_index = true})) << where;
    t.reindex();
    t.close();
  }
  std::map<std::string, long long> header;
  std::map<std::string, std::string> reference;
  {
    data::OpenedTable<data::DBFSERVER> h(data::create_table(rt::Symbol("CRDRHDR"), data::unopened()),
                                         {.access = data::Access::ReadOnly, .order = Usual(0L)});
    ASSERT_TRUE(h) << where;
    for (h->GOTOP(); !h->EOF_(); h->SKIP(1)) {
      const std::string party = util::rtrim(h->FIELDGET(Usual("CHSTOCKIST")).str());
      header[party] = std::llround(h->FIELDGET(Usual("CHSEQNO")).as_double());
      reference[party] = util::rtrim(h->FIELDGET(Usual("CHREFNO")).str());
    }
  }
  for (const auto& [party, number] : header)
    if (!may_differ(party))
      EXPECT_EQ(number <= rp::kRenumberLimit, reference[party].size() > 6 && reference[party][7] == ' ')
          << where << " party " << party << ": " << reference[party];
  for (const auto& [table, number_field, party_field, kind_field] :
       {std::tuple{"CRDRDTL", "CDSEQNO", "CDSTOCKIST", "CDSERIES"},
        std::tuple{"STOCK", "STSEQNO", "STSTOCKIST", "STSR"}}) {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()),
                                         {.access = data::Access::ReadOnly, .order = Usual(0L)});
    ASSERT_TRUE(t) << where;
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      const std::string party = util::rtrim(t->FIELDGET(Usual(party_field)).str());
      const std::string kind = t->FIELDGET(Usual(kind_field)).str();
      if (!header.count(party) || (kind != "o" && kind != "m") || may_differ(party)) continue;
      EXPECT_EQ(std::llround(t->FIELDGET(Usual(number_field)).as_double()), header[party])
          << where << ": " << table << " record " << t->RECNO() << " of party " << party;
    }
  }
}

TEST_F(OldNotes, AWriteFailingAnywhereLeavesEveryNoteWhole) {
  namespace fs = std::filesystem;
  const fs::path source = co_.path("");
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  int failures = 0;
  for (long n = 1;; ++n) {
    const std::string where = "write " + std::to_string(n);
    TempDir dir("notefault");
    for (const auto& e : fs::directory_iterator(source)) fs::copy_file(e.path(), dir / e.path().filename());
    rt::SettingGuard<std::string> folder(&rt::RunSettings::default_dir, dir.path() + "/");
    rp::RepairOutcome r;
    faults.arm(n, FaultLayer::Kind::Eio, false);
    try {
      r = rp::renumber_old_notes(true, cut_);
    } catch (const rt::RuntimeError& e) {
      r.failure = e.what();
    }
    faults.disarm();
    if (!faults.fired()) {
      EXPECT_TRUE(r.ok()) << r.failure;
      EXPECT_EQ(r.changed, 3);
      break;
    }
    failures += !r.ok();
    // The run said where it stopped; it never claims a run it did not finish.
    if (!r.ok()) EXPECT_EQ(r.failure.rfind("Note ", 0), 0u) << where << ": " << r.failure;
    expect_notes_whole(where, r.failure);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace quim::test
