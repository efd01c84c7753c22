// The TDS entry form and the two TDS lists worked through the window
// model: a new entry's number and defaults, the tax computed as fields are
// left, "Create Voucher" saving the entry and recording its voucher in one
// step, a stored entry's locked fields, the refusals, and the lists'
// removal guard, prints and missing classes.
#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/statutory/registration.h"
#include "accounting/statutory/tdsentry.h"
#include "accounting/statutory/tdslists.h"
#include "accounting/vocabulary.h"
#include "platform/gui/host.h"
#include "ui/windows/datawindow.h"

#include "tds_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::statutory;
using rt::Symbol;
using rt::Usual;

class TdsWindows : public test::TdsBooks {
 protected:
  void SetUp() override {
    TdsBooks::SetUp();
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    shell_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*shell_, {});
    shell_->set_geometry({0, 0}, {1000, 700});
  }
  void TearDown() override {
    for (auto& l : lists_)
      if (l && !l->destroyed()) l->DESTROY();
    lists_.clear();
    shell_->DESTROY();
    TdsBooks::TearDown();
  }
  ui::TBTABLE& open_list(const char* klass) {
    rt::Ref<ui::TBTABLE> l = ui::TBTABLE::create(Symbol(klass), shell_);
    EXPECT_TRUE(l) << klass;
    l->SHOW();
    lists_.push_back(l);
    return *l;
  }
  TDSENTRYWINDOW& form(ui::TBTABLE& list) {
    auto* f = dynamic_cast<TDSENTRYWINDOW*>(list.TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    return *f;
  }
  // A new entry of 12345.00 paid to the party, tax to TDSPAY, with the
  // amounts computed as leaving the amount field computes them.
  TDSENTRYWINDOW& typed_entry(ui::TBTABLE& list) {
    list.TBADD();
    TDSENTRYWINDOW& f = form(list);
    f.value("MPARTYAC", Usual("PARTY"));
    f.code_accepted("MPARTYAC", "MPARTYACNAME");
    f.value("MTAXAC", Usual("TDSPAY"));
    f.value("MAMOUNT", Usual(12345.0));
    f.TBVALID_MAMOUNT();
    return f;
  }
  std::string text_of(TDSENTRYWINDOW& f, const char* name) { return util::trim(rt::text_or_empty(f.value(name))); }
  double number_of(TDSENTRYWINDOW& f, const char* name) { return rt::number_or_zero(f.value(name)); }
  bool enabled(TDSENTRYWINDOW& f, const char* name) {
    gui::Control* c = f.control(Symbol(name));
    return c && c->enabled();
  }
  struct Row {
    long entry;
    std::string party, series, voucher;
    double tds, education, higher;
    long certificate;
  };
  std::vector<Row> entries() {
    std::vector<Row> out;
    data::OpenedTable<data::DBFSERVER> s(data::create_table(Symbol("TDSDTL"), data::unopened()), data::OpenAs{});
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      out.push_back({static_cast<long>(test::number(*s, "TDSSEQNO")), util::trim(test::text(*s, "ACISNO")),
                     util::trim(test::text(*s, "TDSVHVTSR")), util::trim(test::text(*s, "TDSVHNO")),
                     test::number(*s, "TDSAMT"), test::number(*s, "TDSEDUCESS"), test::number(*s, "TDSSCAMT"),
                     static_cast<long>(test::number(*s, "TFRMSEQNO"))});
    return out;
  }
  void stored_entry(long number, const char* series, const char* voucher, long certificate) {
    auto s = data::create_table(Symbol("TDSDTL"));
    ASSERT_TRUE(s && s->USED());
    test::add(*s, {{"TDSSEQNO", Usual(static_cast<std::int64_t>(number))},
                   {"TDSDATE", Usual(test::kTdsDay)},
                   {"ACISNO", Usual("PARTY")},
                   {"TAXACISNO", Usual("TDSPAY")},
                   {"TDSAMT", Usual(100.0)},
                   {"WDAMOUNT", Usual(1000.0)},
                   {"TDSVHVTSR", Usual(series)},
                   {"TDSVHNO", Usual(voucher)},
                   {"TFRMSEQNO", Usual(static_cast<std::int64_t>(certificate))}});
    s->CLOSE();
  }
  void set_certificate(long entry, long certificate) {
    auto s = data::create_table(Symbol("TDSDTL"));
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      if (static_cast<long>(test::number(*s, "TDSSEQNO")) == entry) {
        ASSERT_TRUE(s->RECLOCK());
        s->FIELDPUT(Usual("TFRMSEQNO"), Usual(static_cast<std::int64_t>(certificate)));
        ASSERT_TRUE(s->COMMITANDUNLOCK());
      }
    s->CLOSE();
  }
  long live_entries() {
    auto s = data::create_table(Symbol("TDSDTL"));
    long live = 0;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      if (!s->DELETED()) ++live;
    s->CLOSE();
    return live;
  }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const auto& b : host_.boxes()) out.push_back(b.caption + ": " + b.text);
    return out;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> shell_;
  std::vector<rt::Ref<ui::TBTABLE>> lists_;
};

TEST_F(TdsWindows, ANewEntryProposesTheNextNumberTheDefaultsAndComputesTheTax) {
  stored_entry(7, "", "", 0);
  ui::TBTABLE& list = open_list("TDSENTRYBROWSER");
  EXPECT_EQ(list.caption(), "TDS Entry Information");
  list.TBADD();
  TDSENTRYWINDOW& f = form(list);
  EXPECT_EQ(f.caption(), "TDS Entry");
  EXPECT_EQ(f.entry_no(), 8);
  EXPECT_EQ(f.value("MDATE").as_date(), test::kTdsDay);
  EXPECT_EQ(f.value("MDEPOSITDATE").as_date(), test::kTdsDay);
  EXPECT_DOUBLE_EQ(number_of(f, "MTDSPER"), 10);
  EXPECT_DOUBLE_EQ(number_of(f, "MEDUPER"), 2);
  EXPECT_DOUBLE_EQ(number_of(f, "MHEDUPER"), 1);
  // The cess accounts of the accounting constants, with their names.
  EXPECT_EQ(text_of(f, "MEDUCESSAC"), "EDUCAC");
  EXPECT_EQ(text_of(f, "MEDUCESSACNAME"), "EDUCATION CESS");
  EXPECT_EQ(text_of(f, "MSURCHARGEAC"), "HECAC");
  EXPECT_EQ(text_of(f, "MSURCHARGEACNAME"), "HIGHER EDUCATION CESS");
  EXPECT_TRUE(enabled(f, "MENTRYNO"));
  EXPECT_TRUE(enabled(f, "PBCREATEVOUCHER"));
  EXPECT_FALSE(enabled(f, "MVTSR"));

  f.value("MAMOUNT", Usual(12345.0));
  f.TBVALID_MAMOUNT();
  EXPECT_DOUBLE_EQ(number_of(f, "MTDSAMOUNT"), 1235);
  EXPECT_DOUBLE_EQ(number_of(f, "MEDUCESS"), 25);
  EXPECT_DOUBLE_EQ(number_of(f, "MSCHAMOUNT"), 12);
  // A tax typed by hand: leaving a cess rate computes that cess from it,
  // leaving the amount paid computes all three again.
  f.value("MTDSAMOUNT", Usual(2000.0));
  f.TBVALID_MEDUPER();
  EXPECT_DOUBLE_EQ(number_of(f, "MEDUCESS"), 40);
  EXPECT_DOUBLE_EQ(number_of(f, "MSCHAMOUNT"), 12);
  f.TBVALID_MHEDUPER();
  EXPECT_DOUBLE_EQ(number_of(f, "MSCHAMOUNT"), 20);
  f.value("MTDSPER", Usual(5.0));
  f.TBVALID_MTDSPER();
  EXPECT_DOUBLE_EQ(number_of(f, "MTDSAMOUNT"), 617);
  EXPECT_DOUBLE_EQ(number_of(f, "MEDUCESS"), 12);
  EXPECT_DOUBLE_EQ(number_of(f, "MSCHAMOUNT"), 6);
  f.TBCANCEL();
  EXPECT_EQ(entries().size(), 1u);
}

TEST_F(TdsWindows, CreateVoucherSavesTheNewEntryAndRecordsItsVoucherInOneStep) {
  ui::TBTABLE& list = open_list("TDSENTRYBROWSER");
  TDSENTRYWINDOW& f = typed_entry(list);
  EXPECT_EQ(text_of(f, "MPARTYACNAME"), "ASHA AGENCIES");
  ASSERT_TRUE(f.PBCREATEVOUCHER()) << (box_texts().empty() ? "" : box_texts().back());
  // The row holds the entry and its voucher before OK is pressed.
  const std::vector<Row> rows = entries();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].entry, 1);
  EXPECT_EQ(rows[0].series, "JV");
  EXPECT_EQ(rows[0].voucher, "000001");
  EXPECT_DOUBLE_EQ(rows[0].tds, 1235);
  EXPECT_EQ(lines("JV ", "000001"),
            (std::vector<Line>{{129, "PARTY", -1272}, {130, "TDSPAY", 1235}, {131, "HECAC", 12}, {132, "EDUCAC", 25}}));
  EXPECT_EQ(util::trim(header_field("JV ", "000001", "VHREFVNO").str()), "TDS000001");
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  EXPECT_EQ(text_of(f, "MVTSR"), "JV");
  EXPECT_EQ(text_of(f, "MVTNO"), "000001");
  for (const char* n : {"PBCREATEVOUCHER", "MENTRYNO", "MPARTYAC", "MTAXAC", "MAMOUNT", "MTDSAMOUNT", "MEDUCESS"})
    EXPECT_FALSE(enabled(f, n)) << n;
  EXPECT_TRUE(enabled(f, "MREMARK"));
  // A second press writes nothing.
  EXPECT_FALSE(f.PBCREATEVOUCHER());
  EXPECT_EQ(headers(), 1);
  // OK keeps the one row and goes on with the next entry.
  f.value("MREMARK", Usual("JUNE CHALLAN"));
  ASSERT_TRUE(f.TBOK());
  EXPECT_EQ(entries().size(), 1u);
  EXPECT_EQ(f.entry_no(), 2);
  EXPECT_TRUE(enabled(f, "PBCREATEVOUCHER"));
  f.TBCANCEL();
  EXPECT_EQ(entries().size(), 1u);
}

TEST_F(TdsWindows, CancelAfterTheVoucherKeepsTheEntryWithItsVoucher) {
  ui::TBTABLE& list = open_list("TDSENTRYBROWSER");
  TDSENTRYWINDOW& f = typed_entry(list);
  ASSERT_TRUE(f.PBCREATEVOUCHER());
  f.TBCANCEL();
  const std::vector<Row> rows = entries();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].voucher, "000001");
  // Opened again, the entry shows its voucher and stays as posted.
  list.TBMODIFY();
  TDSENTRYWINDOW& again = form(list);
  EXPECT_EQ(text_of(again, "MVTNO"), "000001");
  EXPECT_FALSE(enabled(again, "PBCREATEVOUCHER"));
  EXPECT_FALSE(enabled(again, "MENTRYNO"));
  EXPECT_FALSE(enabled(again, "MPARTYAC"));
  EXPECT_TRUE(enabled(again, "MDATE"));
  EXPECT_TRUE(enabled(again, "MREMARK"));
  EXPECT_DOUBLE_EQ(number_of(again, "MTDSPER"), 0);
  EXPECT_DOUBLE_EQ(number_of(again, "MTDSAMOUNT"), 1235);
  again.value("MCHEQUENO", Usual("CHQ 4411"));
  ASSERT_TRUE(again.TBOK());
  auto s = data::create_table(Symbol("TDSDTL"));
  s->GOTOP();
  EXPECT_EQ(util::trim(test::text(*s, "CHEQUENO")), "CHQ 4411");
  EXPECT_DOUBLE_EQ(test::number(*s, "TDSAMT"), 1235);
  EXPECT_DOUBLE_EQ(test::number(*s, "TDSEDUCESS"), 25);
  EXPECT_EQ(util::trim(test::text(*s, "TDSVHNO")), "000001");
  s->CLOSE();
  EXPECT_EQ(headers(), 1);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(TdsWindows, AStoredEntryWithoutAVoucherCanStillBePosted) {
  stored_entry(3, "   ", "      ", 0);
  ui::TBTABLE& list = open_list("TDSENTRYBROWSER");
  list.TBMODIFY();
  TDSENTRYWINDOW& f = form(list);
  EXPECT_TRUE(enabled(f, "PBCREATEVOUCHER"));
  EXPECT_TRUE(enabled(f, "MPARTYAC"));
  EXPECT_FALSE(enabled(f, "MAMOUNT"));
  EXPECT_FALSE(enabled(f, "MENTRYNO"));
  // The party changed before posting: voucher and row both take the new one.
  f.value("MPARTYAC", Usual("BANK"));
  ASSERT_TRUE(f.PBCREATEVOUCHER());
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(entries()[0].voucher, "000001");
  EXPECT_EQ(entries()[0].entry, 3);
  EXPECT_EQ(entries()[0].party, "BANK");
  EXPECT_EQ(lines("JV ", "000001"), (std::vector<Line>{{129, "BANK", -100}, {130, "TDSPAY", 100}}));
  EXPECT_EQ(util::trim(header_field("JV ", "000001", "VHREFVNO").str()), "TDS000003");
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  f.TBCANCEL();
}

TEST_F(TdsWindows, RefusalsComeBeforeAnythingIsWritten) {
  ui::TBTABLE& list = open_list("TDSENTRYBROWSER");
  TDSENTRYWINDOW& f = typed_entry(list);
  f.value("MTAXAC", Usual("       "));
  host_.answer_box(gui::id::OK, "Tax A/c Empty");
  EXPECT_FALSE(f.PBCREATEVOUCHER());
  EXPECT_EQ(host_.boxes().back().caption, "Error");
  EXPECT_EQ(f.focused(), f.control(Symbol("MTAXAC")));
  f.value("MTAXAC", Usual("TDSPAY"));
  f.value("MEDUCESSAC", Usual("NOCESS"));
  host_.answer_box(gui::id::OK, "Education Cess A/c NOCESS Not Found in Account Master");
  EXPECT_FALSE(f.PBCREATEVOUCHER());
  // A date outside the financial year is refused as OK refuses it.
  f.value("MEDUCESSAC", Usual("EDUCAC"));
  f.value("MDATE", Usual(rt::Date::from_ymd(2023, 12, 1)));
  host_.answer_box(gui::id::OK, "Date out of financial year");
  EXPECT_FALSE(f.PBCREATEVOUCHER());
  f.value("MDATE", Usual(test::kTdsDay));
  // Without a journal voucher type there is nothing to post with.
  clear_voucher_types();
  host_.answer_box(gui::id::OK, "Journal Voucher Not found IN Voucher Type Master");
  EXPECT_FALSE(f.PBCREATEVOUCHER());
  EXPECT_EQ(host_.boxes().back().text, std::string(kNoJournalType));
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(headers(), 0);
  EXPECT_TRUE(enabled(f, "PBCREATEVOUCHER"));
  EXPECT_TRUE(enabled(f, "MENTRYNO"));
  f.TBCANCEL();
  EXPECT_TRUE(entries().empty());
}

TEST_F(TdsWindows, ANewEntryMayNotTakeTheNumberOfAStoredOne) {
  stored_entry(5, "", "", 0);
  ui::TBTABLE& list = open_list("TDSENTRYBROWSER");
  TDSENTRYWINDOW& f = typed_entry(list);
  gui::Control* number = f.control(Symbol("MENTRYNO"));
  EXPECT_FALSE(f.GLOBALUNIQUECHECK(Usual(5L), number, false));
  EXPECT_TRUE(f.GLOBALUNIQUECHECK(Usual(6L), number, false));
  f.value("MENTRYNO", Usual(5L));
  host_.answer_box(gui::id::OK, "Entry No Not Genereted Properly");
  EXPECT_FALSE(f.TBOK());
  EXPECT_EQ(host_.boxes().back().caption, "Generate No");
  EXPECT_EQ(f.entry_no(), 0);
  EXPECT_EQ(entries().size(), 1u);
  // The voucher button stores the entry only under a number of its own.
  f.value("MENTRYNO", Usual(5L));
  host_.answer_box(gui::id::OK, "Entry No Not Genereted Properly");
  EXPECT_FALSE(f.PBCREATEVOUCHER());
  EXPECT_EQ(entries().size(), 1u);
  EXPECT_EQ(headers(), 0);
  f.TBCANCEL();
}

TEST_F(TdsWindows, AnEntryInACertificateIsNotRemoved) {
  stored_entry(1, "", "", 4);
  stored_entry(2, "", "", 0);
  ui::TBTABLE& list = open_list("TDSENTRYBROWSER");
  list.server()->GOTOP();
  list.ODCBROWSER->FOLLOWSERVER();
  host_.answer_box(gui::id::OK, "TDS Form Entry Exist,First Remove Entry");
  EXPECT_FALSE(list.TBREMOVE());
  EXPECT_EQ(host_.boxes().back().caption, "Error");
  EXPECT_EQ(entries().size(), 2u);
  // The other is removed through its form, unless a certificate gathers
  // it while the form asks.
  list.server()->SKIP(1);
  list.ODCBROWSER->FOLLOWSERVER();
  list.TBREMOVE();
  TDSENTRYWINDOW& f = form(list);
  EXPECT_TRUE(f.ISDELETEMODE());
  set_certificate(2, 9);
  host_.answer_box(gui::id::YES);
  host_.answer_box(gui::id::OK, "TDS Form Entry Exist,First Remove Entry");
  f.TBDEL();
  EXPECT_EQ(live_entries(), 2);
  // The certificate gone, the entry goes.
  set_certificate(2, 0);
  list.TBREMOVE();
  host_.answer_box(gui::id::YES);
  form(list).TBDEL();
  EXPECT_EQ(live_entries(), 1);
  const std::vector<Row> rows = entries();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.entry == 1; }));
}

TEST_F(TdsWindows, TheListsShowTheirColumnsAndPrintNothingWhenEmpty) {
  ui::TBTABLE& entries_list = open_list("TDSENTRYBROWSER");
  const rt::Array cols = static_cast<TDSENTRYBROWSER&>(entries_list).GETBROWSERCOL();
  ASSERT_EQ(cols.size(), 19u);
  // One-based: the nineteenth column and its caption, field and width.
  const Usual field = cols[19].as_array()[2];
  EXPECT_EQ(field.is_symbol() ? field.as_symbol().name() : rt::text_or_empty(field), "TFRMSEQNO");
  EXPECT_EQ(rt::number_or_zero(cols[19].as_array()[3]), 0);
  EXPECT_EQ(rt::text_or_empty(cols[19].as_array()[1]), "");
  EXPECT_EQ(rt::text_or_empty(cols[13].as_array()[1]), "Bank");
  const std::size_t before = host_.boxes().size();
  EXPECT_TRUE(entries_list.TBPRINT());
  ui::TBTABLE& certificates = open_list("TDSHDRBROWSER");
  EXPECT_EQ(certificates.caption(), "TDS Window");
  EXPECT_TRUE(certificates.TBPRINT());
  EXPECT_EQ(host_.boxes().size(), before);
}

TEST_F(TdsWindows, TheCertificateListReportsWhatThisVersionLacks) {
  ui::TBTABLE& list = open_list("TDSHDRBROWSER");
  auto& certificates = static_cast<TDSHDRBROWSER&>(list);
  if (!rt::find_class(Symbol("TDSREGISTER"))) {
    host_.answer_box(gui::id::OK, "TDS Register");
    EXPECT_TRUE(certificates.KEYDOWN('T', gui::ModControl) == 0);
  }
  if (!rt::find_class(Symbol("TDSHDRWINDOW"))) {
    host_.answer_box(gui::id::OK, "is not available in this version.");
    EXPECT_FALSE(certificates.TBADD());
    EXPECT_TRUE(certificates.visible());
  }
}

}  // namespace
