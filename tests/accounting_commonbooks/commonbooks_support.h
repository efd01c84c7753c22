// A small company for the book tests: a cash and a bank account, two
// parties, rent and sales, voucher types with and without headers, and a
// ledger written line by line (with narrations) in the order a test gives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/vntype.h"
#include "platform/gui/host.h"
#include "report/device.h"
#include "ui/windows/datawindow.h"
#include "util/seqno.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace quim::test {

class BookCompany : public AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "VHEADER", "VNTYPE", "SCHEDULE"});
    report_settings_["CASH"] = rt::Usual("CASH");
    report_settings_["EPSILON"] = rt::Usual(0.01);
    report_settings_["PRINTVNO"] = rt::Usual(false);
    report_settings_["PRINTERCOL"] = rt::Usual(80);
    account("CASH", "Cash", "", -5000);
    account("BANK", "State Bank", "PUNE", -20000);
    account("P1", "Asha Medicals", "Kolhapur", 0);
    account("P2", "Zenith Traders", "", 0);
    account("RENT", "Rent", "", 0);
    account("SALES", "Sales", "", 0);
    voucher_type("DP ", "BANK DEPOSITS");
    voucher_type("JV ", "JOURNAL VOUCHER");
    voucher_type("XX ", "EXPENSE VOUCHER");
    voucher_type("SI ", "SALES INVOICE", "{|a| ShowInvoice(a)}");
    for (const char* s : {"DP ", "JV ", "SI "})
      folder_.rows<data::accounting::VHEADER>({{{"VHVTSERIES", rt::Usual(s)}, {"VHNO", rt::Usual("000001")}}});
  }

  void account(const char* code, const char* name, const char* station, double opening) {
    folder_.rows<data::accounting::ACCOUNT>({{{"ACISNO", rt::Usual(code)},
                                              {"ACNAME", rt::Usual(rt::upper_ascii(name))},
                                              {"ACPNAME", rt::Usual(name)},
                                              {"ACSTATION", rt::Usual(station)},
                                              {"ACOPBAL", rt::Usual(opening)},
                                              {"ACCURBAL", rt::Usual(opening)}}});
  }
  void voucher_type(const char* series, const char* name, const char* block = "") {
    folder_.rows<data::accounting::VNTYPE>(
        {{{"VTSERIES", rt::Usual(series)}, {"VTNAME", rt::Usual(name)}, {"VTWBLOCK", rt::Usual(block)}}});
  }
  // One ledger line; `item` 1 is the voucher's first line.
  void line(const char* series, const char* number, int item, rt::Date date, const char* account, double amount,
            const char* reference = "", const char* narration = "") {
    std::string serial = "\x80\x80";
    for (int i = 0; i < item; ++i) serial = util::NEXTISNO(serial);
    folder_.rows<data::accounting::GRLEDGER>({{{"GLVTSERIES", rt::Usual(series)},
                                               {"GLVHNO", rt::Usual(number)},
                                               {"GLISNO", rt::Usual(serial)},
                                               {"GLDATE", rt::Usual(date)},
                                               {"GLACISNO", rt::Usual(account)},
                                               {"GLAMOUNT", rt::Usual(amount)},
                                               {"GLREFVNO", rt::Usual(reference)}}});
    if (*narration) {
      auto g = open<data::accounting::GRLEDGER>("GL_SR");
      g->PUTNARRATION(data::accounting::padded(series, 3), data::accounting::padded(number, 6), serial, narration);
      g->close_with_narrations();
    }
  }

  // The lines a report wrote, page after page.
  std::vector<std::string> pages_text() {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < capture_->pages().size(); ++p)
      for (const std::string& l : report::CaptureDevice::lines(capture_->pages()[p])) out.push_back(l);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  static int count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  static std::string line_with(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return l;
    return {};
  }

  ReportSettings report_settings_;
  CodeLoaderScope codes_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

}  // namespace quim::test
