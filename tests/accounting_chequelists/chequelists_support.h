// A company for the cheque lists: the posting accounts with a bank (B1)
// and the cash account (CASH), voucher headers and narration lines, the
// post-dated cheque tables, and a report run into the capture device.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounting/ledger_support.h"
#include "accounting/ledgerpost.h"
#include "platform/gui/host.h"
#include "report/device.h"
#include "report/report.h"
#include "report/report_support.h"
#include "util/dates.h"

namespace quim::test {

class ChequeListBooks : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    make({"VHEADER", "PDCHDR", "PDCDTL", "SCHEDULE"});
    ASSERT_TRUE(accounting::ACNAMEPOST(nullptr, "CASH", "CASH IN HAND", 9, "", 0, ""));
  }

  // A voucher of `lines` {account, amount, reference} on the date.
  struct Line {
    const char* account;
    double amount;
    const char* reference = "";
  };
  void post(const char* series, const char* number, rt::Date date, const std::vector<Line>& lines,
            std::vector<std::string> line_numbers = {}) {
    accounting::Voucher v;
    v.series = series;
    v.number = number;
    v.date = date;
    std::vector<std::string> refs;
    for (const Line& l : lines) {
      v.accounts.push_back(l.account);
      v.amounts.push_back(l.amount);
      refs.push_back(l.reference);
    }
    v.references = refs;
    if (!line_numbers.empty()) v.line_numbers = line_numbers;
    const accounting::Posted p = accounting::LEDGERPOST(v);
    ASSERT_TRUE(p) << p.reason;
  }
  void header(const char* series, const char* number, rt::Date date, double amount, const char* deposit) {
    auto h = data::accounting::open_declared("VHEADER");
    add(*h, {{"VHVTSERIES", rt::Usual(series)}, {"VHNO", rt::Usual(number)}, {"VHDATE", rt::Usual(date)},
             {"VHAMOUNT", rt::Usual(amount)}, {"VHREFVNO", rt::Usual(deposit)}});
    h->CLOSE();
  }
  // A narration line of a voucher ("  " its own, else a line's).
  void narration(const char* series, const char* number, const std::string& item, const char* seq, const char* text) {
    auto g = data::accounting::open_declared("GLPART");
    add(*g, {{"GPVTSERIES", rt::Usual(series)}, {"GPVHNO", rt::Usual(number)}, {"GPISNO", rt::Usual(item)},
             {"GPSEQNO", rt::Usual(seq)}, {"GPPART", rt::Usual(text)}});
    g->CLOSE();
  }
  void cheque(const char* series, long entry, const char* party, double amount, const char* number, rt::Date entered,
              rt::Date dated, bool presented = false) {
    auto h = data::accounting::open_declared("PDCHDR");
    add(*h, {{"PDCSR", rt::Usual(series)}, {"PDCSEQNO", rt::Usual(entry)}, {"PDCDATE", rt::Usual(entered)},
             {"PDCACISNO", rt::Usual(party)}, {"PDCAMTRECD", rt::Usual(amount)}, {"PDCCHQNO", rt::Usual(number)},
             {"PDCCHQDT", rt::Usual(dated)}, {"PDCBANK", rt::Usual("CITY BANK, MAIN ROAD")},
             {"PDCPRESENT", rt::Usual(presented)}, {"PDCTYPE", rt::Usual("O")}});
    h->CLOSE();
  }

  // The printed lines of one run, trailing blanks cut.
  std::vector<std::string> run(report::TBWINREPORT& r) {
    r.PRINTOPT = report::kScreen;
    r.use_device(capture_);
    r.DIRECTRUN();
    EXPECT_TRUE(r.last_run().ran && !r.last_run().failed) << r.last_run().error;
    std::vector<std::string> out;
    for (std::size_t p = 0; p < capture_->pages().size(); ++p)
      for (const std::string& l : report::CaptureDevice::lines(capture_->pages()[p])) out.push_back(util::rtrim(l));
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  // The lines holding `text`.
  static std::vector<std::string> with(const std::vector<std::string>& lines, const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) out.push_back(l);
    return out;
  }
  static std::string joined(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  ReportSettings report_settings_;
  CodeLoaderScope codes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

}  // namespace quim::test
