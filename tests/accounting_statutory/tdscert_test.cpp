// The TDS certificate header: which entries "Create TDS Form" offers, how
// they are tied to a certificate and untied again under their locks, and
// the form itself in add, modify and delete mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "accounting/statutory/registration.h"
#include "accounting/statutory/tdscert.h"
#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "ui/dialogs/selectwin.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::statutory;
using rt::Date;
using rt::Symbol;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

data::OpenedTable<data::DBFSERVER> table(const char* name, const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  return data::OpenedTable<data::DBFSERVER>(data::create_table(Symbol(name), data::unopened()), how);
}

class Certificates : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    register_statutory_classes();
    saved_ = util::working_dates();
    util::working_dates().STARTFY = d(2024, 4, 1);
    util::working_dates().ENDFY = d(2025, 3, 31);
    util::working_dates().CURRENTDATE = d(2025, 3, 31);
    make({"ACCOUNT", "ACADDRES", "TDSDTL", "TFRMHDR"});
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("SHAH")}, {"ACNAME", Usual("SHAH CONTRACTORS")}},
        {{"ACISNO", Usual("RAO")}, {"ACNAME", Usual("RAO TRANSPORT")}},
    });
    folder_.rows<data::accounting::ACADDRES>({{{"ACISNO", Usual("SHAH")}, {"ACPAN", Usual("AAAPS1234K")}}});
    shell_ = rt::make_ref<gui::Window>();
  }
  void TearDown() override {
    if (form_ && !form_->destroyed()) form_->DESTROY();
    form_ = nullptr;
    util::working_dates() = saved_;
    AccountingTables::TearDown();
  }

  // A TDS entry as the entry form writes it.
  void entry(long no, const char* party, Date date, const char* series, const char* voucher, double paid,
             long certificate = 0) {
    auto t = table("TDSDTL", "TDS_NO");
    ASSERT_TRUE(t);
    test::add(*t, {{"TDSSEQNO", Usual(no)},
                   {"ACISNO", Usual(party)},
                   {"TDSDATE", Usual(date)},
                   {"TDSVHVTSR", Usual(series)},
                   {"TDSVHNO", Usual(voucher)},
                   {"WDAMOUNT", Usual(paid)},
                   {"TDSAMT", Usual(paid / 10)},
                   {"TFRMSEQNO", Usual(certificate)}});
  }
  void header(long no, const char* party) {
    auto t = table("TFRMHDR", "TFR_NO");
    ASSERT_TRUE(t);
    test::add(*t, {{"TFRMSEQNO", Usual(no)}, {"TFRMACISNO", Usual(party)}, {"NATURE", Usual("CONTRACT")}});
  }
  // The certificate each entry belongs to, by entry number.
  std::map<long, long> ties() {
    std::map<long, long> out;
    auto t = table("TDSDTL", "TDS_NO");
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      out[static_cast<long>(test::number(*t, "TDSSEQNO"))] = static_cast<long>(test::number(*t, "TFRMSEQNO"));
    return out;
  }
  std::vector<long> offered(const char* party, Date from, Date to, const std::vector<long>& leave_out = {}) {
    auto t = table("TDSDTL", "TDS_NO");
    std::vector<long> out;
    for (const CertificatePick& p : unlinked_entries(*t, party, from, to, leave_out)) out.push_back(p.entry);
    return out;
  }

  TDSHDRWINDOW& open_form(bool append, std::int64_t recno = 0, bool del = false) {
    headers_ = table("TFRMHDR", "TFR_NO").release();
    rt::Ref<ui::TBFORM> f = ui::TBFORM::create(Symbol("TDSHDRWINDOW"), shell_, Usual(), headers_, Usual());
    EXPECT_TRUE(f);
    form_ = rt::ref_cast<TDSHDRWINDOW>(f);
    form_->TBDISPLAY(append, del, recno, false);
    return *form_;
  }
  std::int64_t header_recno(long no) {
    auto t = table("TFRMHDR", "TFR_NO");
    return t->SEEK(Usual(util::pad_left(std::to_string(no), 6, '0'))) ? t->RECNO() : 0;
  }
  static void put(gui::Window& w, const char* name, const Usual& v) { ui::set_control_value(w, name, v); }
  static Usual value(gui::Window& w, const char* name) { return ui::control_value(w, name); }
  // The next pick list answers OK after unticking the lines of the entries given.
  void pick(std::vector<long> untick = {}, std::vector<std::string>* lines = nullptr) {
    host_.answer_modal([this, untick, lines](gui::Window& w) {
      auto& list = dynamic_cast<ui::SELECTIONWINDOW&>(w);
      for (Usual& r : form_->MRNGARRAY.items()) {
        rt::Array row = r.as_array();
        if (std::find(untick.begin(), untick.end(), static_cast<long>(row[6].as_double())) != untick.end())
          row[2] = Usual(false);
      }
      if (lines)
        for (const Usual& r : form_->MARRAY.items()) lines->push_back(r.as_array()[1].str());
      list.PBOK();
      return Usual(true);
    });
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
  util::WorkingDates saved_;
  rt::Ref<gui::Window> shell_;
  rt::Ref<data::DBFSERVER> headers_;
  rt::Ref<TDSHDRWINDOW> form_;
};

TEST_F(Certificates, OnlyTheUnlinkedEntriesOfTheRangeAreOfferedEachOnItsLine) {
  entry(1, "SHAH", d(2024, 3, 31), "JV ", "000001", 1000);     // before the range
  entry(2, "SHAH", d(2024, 4, 10), "JV ", "000002", 2000);     // offered
  entry(3, "SHAH", d(2024, 5, 1), "JV ", "000002", 3000);      // same voucher as 2: a line of its own
  entry(4, "SHAH", d(2024, 6, 1), "JV ", "000003", 4000, 7);   // in certificate 7
  entry(5, "RAO", d(2024, 6, 2), "JV ", "000004", 5000);       // another party
  entry(6, "SHAH", d(2024, 7, 1), "   ", "      ", 600);       // no voucher yet
  entry(7, "SHAH", d(2024, 7, 2), "   ", "      ", 700);       // no voucher either: offered all the same
  entry(8, "SHAH", d(2025, 3, 31), "JV ", "000005", 8000);     // the last day
  entry(9, "SHAH", d(2025, 4, 1), "JV ", "000006", 9000);      // after the range
  EXPECT_EQ(offered("SHAH", d(2024, 4, 1), d(2025, 3, 31)), (std::vector<long>{2, 3, 6, 7, 8}));
  EXPECT_EQ(offered("SHAH", d(2024, 4, 1), d(2025, 3, 31), {2, 6}), (std::vector<long>{3, 7, 8}))
      << "entries already ticked for the certificate are not offered again";
  EXPECT_TRUE(offered("SHAH", d(2025, 3, 31), d(2024, 4, 1)).empty()) << "a range that ends before it starts";
  EXPECT_TRUE(offered("", d(2024, 4, 1), d(2025, 3, 31)).empty());

  CertificatePick p;
  p.party = "SHAH";
  p.series = "JV ";
  p.voucher = "000002";
  p.paid = 2000;
  EXPECT_EQ(pick_line(p), "SHAH    JV -000002    2000.00");
}

TEST_F(Certificates, AnEntryIsTiedOnlyUnderItsLockAndWhileItIsStillFree) {
  entry(1, "SHAH", d(2024, 4, 10), "JV ", "000001", 1000);
  entry(2, "SHAH", d(2024, 4, 11), "JV ", "000002", 2000, 4);  // tied by another station meanwhile
  entry(3, "SHAH", d(2024, 4, 12), "JV ", "000003", 3000);     // held by another station
  LinkCount c;
  {
    test::OtherStation other(folder_.path("TDSDTL.DBF"), 3);
    ASSERT_TRUE(other.holding());
    auto t = table("TDSDTL", "TDS_AC");
    c = link_entries(*t, {1, 2, 3, 99}, 5);
    EXPECT_EQ(test::text(*t, "ACISNO").substr(0, 4), "SHAH") << "the server's position is kept";
  }
  EXPECT_EQ(c.done, 1);
  EXPECT_EQ(c.taken, 1);
  EXPECT_EQ(c.locked, 1);
  EXPECT_EQ(c.missing, 1);
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 5}, {2, 4}, {3, 0}}));
}

TEST_F(Certificates, RemovingUntiesTheCertificatesOwnEntriesAllOrNone) {
  entry(1, "SHAH", d(2024, 4, 10), "JV ", "000001", 1000, 5);
  entry(2, "SHAH", d(2024, 4, 11), "JV ", "000002", 2000, 4);
  entry(3, "SHAH", d(2024, 4, 12), "JV ", "000003", 3000, 5);
  entry(4, "SHAH", d(2024, 4, 13), "JV ", "000004", 4000, 5);
  {
    test::OtherStation other(folder_.path("TDSDTL.DBF"), 4);
    ASSERT_TRUE(other.holding());
    auto t = table("TDSDTL", "TDS_NO");
    const LinkCount c = unlink_entries(*t, 5);
    EXPECT_EQ(c.done, 0);
    EXPECT_EQ(c.locked, 1);
  }
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 5}, {2, 4}, {3, 5}, {4, 5}})) << "one entry held: none untied";
  {
    auto t = table("TDSDTL", "TDS_NO");
    const LinkCount c = unlink_entries(*t, 5);
    EXPECT_EQ(c.done, 3);
    EXPECT_EQ(c.locked, 0);
  }
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 0}, {2, 4}, {3, 0}, {4, 0}}));
  auto t = table("TDSDTL", "TDS_NO");
  ASSERT_TRUE(t->SEEK(Usual("000001")));
  EXPECT_DOUBLE_EQ(test::number(*t, "WDAMOUNT"), 1000) << "nothing else of the entry changes";
  ASSERT_TRUE(t->RLOCK(t->RECNO())) << "no lock is left behind";
  t->UNLOCK();
}

TEST_F(Certificates, ANewCertificateTiesItsTickedEntriesOnlyWhenOkStoresIt) {
  entry(1, "SHAH", d(2024, 4, 10), "JV ", "000001", 1000);
  entry(2, "SHAH", d(2024, 4, 11), "JV ", "000002", 2000);
  entry(3, "SHAH", d(2024, 4, 12), "JV ", "000003", 3000);
  TDSHDRWINDOW& f = open_form(true);
  EXPECT_EQ(rt::number_or_zero(value(f, "MENTRYNO")), 1) << "the first certificate of an empty table";
  EXPECT_EQ(rt::date_or_empty(value(f, "MFROMDATE")), d(2024, 4, 1));
  EXPECT_EQ(rt::date_or_empty(value(f, "MTODATE")), d(2025, 3, 31));
  put(f, "MPARTYAC", Usual("SHAH   "));
  f.TBSLEVALID_MPARTYAC();
  EXPECT_EQ(util::trim(rt::text_or_empty(value(f, "MPARTYACNAME"))), "SHAH CONTRACTORS");
  EXPECT_EQ(util::trim(rt::text_or_empty(value(f, "MPANNO"))), "AAAPS1234K");
  std::vector<std::string> lines;
  pick({2}, &lines);
  f.PBCREATETDSFORM();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "SHAH    JV -000001    1000.00");
  EXPECT_EQ(f.pending_entries(), (std::vector<long>{1, 3}));
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 0}, {2, 0}, {3, 0}})) << "nothing is tied before OK";
  // Another station ties entry 3 meanwhile: it keeps that certificate.
  {
    auto t = table("TDSDTL", "TDS_NO");
    ASSERT_TRUE(t->SEEK(Usual("000003")) && t->RECLOCK());
    t->FIELDPUT(Usual("TFRMSEQNO"), Usual(9L));
    t->COMMITANDUNLOCK();
  }
  put(f, "MNATURE", Usual("CONTRACT WORK"));
  put(f, "MPLACE", Usual("PUNE"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 1}, {2, 0}, {3, 9}}));
  auto h = table("TFRMHDR", "TFR_NO");
  ASSERT_TRUE(h->SEEK(Usual("000001")));
  EXPECT_EQ(util::trim(test::text(*h, "TFRMACISNO")), "SHAH");
  EXPECT_EQ(util::trim(test::text(*h, "NATURE")), "CONTRACT WORK");
  EXPECT_EQ(util::trim(test::text(*h, "TFRPLACE")), "PUNE");
  EXPECT_EQ(rt::date_or_empty(h->FIELDGET(Usual("TFRISDATE"))), d(2025, 3, 31));
}

TEST_F(Certificates, ACancelledNewCertificateTiesNothing) {
  entry(1, "SHAH", d(2024, 4, 10), "JV ", "000001", 1000);
  TDSHDRWINDOW& f = open_form(true);
  put(f, "MPARTYAC", Usual("SHAH   "));
  pick();
  f.PBCREATETDSFORM();
  EXPECT_EQ(f.pending_entries(), (std::vector<long>{1}));
  f.TBCANCEL();
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 0}}));
  auto h = table("TFRMHDR", "TFR_NO");
  h->GOTOP();
  EXPECT_TRUE(h->EOF_());
}

TEST_F(Certificates, AStoredCertificateKeepsItsNumberAndTiesFurtherEntriesAtOnce) {
  header(4, "SHAH");
  entry(1, "SHAH", d(2024, 4, 10), "JV ", "000001", 1000, 4);
  entry(2, "SHAH", d(2024, 5, 10), "JV ", "000002", 2000);
  TDSHDRWINDOW& f = open_form(false, header_recno(4));
  EXPECT_EQ(rt::number_or_zero(value(f, "MENTRYNO")), 4);
  EXPECT_FALSE(f.control(Symbol("MENTRYNO"))->enabled()) << "the number cannot change outside add mode";
  EXPECT_FALSE(f.control(Symbol("MPANNO"))->enabled());
  EXPECT_EQ(util::trim(rt::text_or_empty(value(f, "MPARTYACNAME"))), "SHAH CONTRACTORS");
  EXPECT_EQ(util::trim(rt::text_or_empty(value(f, "MPANNO"))), "AAAPS1234K");
  pick();
  f.PBCREATETDSFORM();
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 4}, {2, 4}})) << "tied at once in modify mode";
  f.TBCANCEL();
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 4}, {2, 4}}));
}

TEST_F(Certificates, RemovingACertificateFreesItsEntriesForTheNextOne) {
  header(4, "SHAH");
  header(6, "SHAH");
  entry(1, "SHAH", d(2024, 4, 10), "JV ", "000001", 1000, 4);
  entry(2, "SHAH", d(2024, 5, 10), "JV ", "000002", 2000, 6);
  TDSHDRWINDOW& f = open_form(false, header_recno(4), true);
  f.TBDEL();
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 0}, {2, 6}}));
  EXPECT_EQ(header_recno(4), 0);
  EXPECT_NE(header_recno(6), 0);
  auto h = table("TFRMHDR", "TFR_NO");
  EXPECT_EQ(next_certificate_number(*h), 7);
}

TEST_F(Certificates, ACertificateWithAnEntryInUseIsKept) {
  header(4, "SHAH");
  entry(1, "SHAH", d(2024, 4, 10), "JV ", "000001", 1000, 4);
  entry(2, "SHAH", d(2024, 5, 10), "JV ", "000002", 2000, 4);
  test::OtherStation other(folder_.path("TDSDTL.DBF"), 2);
  ASSERT_TRUE(other.holding());
  TDSHDRWINDOW& f = open_form(false, header_recno(4), true);
  host_.answer_box(gui::id::OK, "in use by another user. The certificate was kept.");
  f.TBDEL();
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 4}, {2, 4}}));
  EXPECT_NE(header_recno(4), 0);
}

TEST_F(Certificates, ANewCertificateTakesTheNextNumberAndATakenOneIsRefused) {
  header(3, "SHAH");
  entry(1, "SHAH", d(2024, 4, 10), "JV ", "000001", 1000);
  TDSHDRWINDOW& f = open_form(true);
  EXPECT_EQ(rt::number_or_zero(value(f, "MENTRYNO")), 4);
  EXPECT_TRUE(f.control(Symbol("MENTRYNO"))->enabled());
  put(f, "MPARTYAC", Usual("SHAH   "));
  pick();
  f.PBCREATETDSFORM();
  put(f, "MENTRYNO", Usual(3L));
  host_.answer_box(gui::id::OK, "Not Genereted Properly");
  EXPECT_FALSE(f.TBOK());
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 0}})) << "nothing is tied to the other certificate";
  put(f, "MENTRYNO", Usual(5L));
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(ties(), (std::map<long, long>{{1, 5}}));
  EXPECT_NE(header_recno(5), 0);
}

}  // namespace
