// What the text-mode report tests share: the settings a report copies at
// creation, printer codes as readable marks, a small ledger report built on
// the base, and a fixture with a scripted host and a company folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data/fieldspecs.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "report/codes.h"
#include "report/textreport/registration.h"
#include "report/textreport/tbreport.h"
#include "settings/constants.h"
#include "support/temp_dir.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"

namespace quim::test {

// The program-wide settings a text-mode report copies, as a map the test edits.
class TextReportSettings {
 public:
  TextReportSettings() {
    values_ = {
        {"CURRENTDATE", rt::Usual(rt::Date::from_ymd(2013, 1, 5))},
        {"IDATE", rt::Usual(rt::Date::from_ymd(2012, 4, 1))},
        {"LDATE", rt::Usual(rt::Date::from_ymd(2013, 3, 31))},
        {"PRINTMODE", rt::Usual("D")},
        {"PRINTERTYPE", rt::Usual("D")},
        {"PRINTCOMP", rt::Usual(true)},
        {"PRINTDATE", rt::Usual(true)},
        {"PRINTPAGE", rt::Usual(true)},
        {"PGMARGIN", rt::Usual(0L)},
        {"DESKJET", rt::Usual(false)},
        {"UNDERCHAR", rt::Usual("=")},
        {"MACHINEID", rt::Usual("")},
    };
    old_ = data::set_constant_reader([this](rt::Symbol f) {
      auto it = values_.find(std::string(f.name()));
      return it == values_.end() ? rt::Usual() : it->second;
    });
  }
  ~TextReportSettings() { data::set_constant_reader(old_); }
  rt::Usual& operator[](const std::string& k) { return values_[k]; }

 private:
  std::map<std::string, rt::Usual> values_;
  data::ConstantReader old_;
};

inline report::PrinterCodes marked_text_codes() {
  report::PrinterCodes c;
  c.DS = "<DS>";
  c.DS_OFF = "</DS>";
  c.DS_EXP = "<DX>";
  c.DS_EXP_OFF = "</DX>";
  c.DS_EMPH_UL = "<T>";
  c.D_E_U_OFF = "</T>";
  return c;
}

// Printer codes as marks; counts the loads, so that a test sees when the
// codes were asked for.
class MarkedCodes {
 public:
  MarkedCodes()
      : old_(report::set_printer_code_loader([this](std::string_view, std::string_view, bool, bool) {
          ++loads;
          return marked_text_codes();
        })) {}
  ~MarkedCodes() { report::set_printer_code_loader(old_); }
  int loads = 0;

 private:
  report::PrinterCodeLoader old_;
};

// A ledger listing on the text-mode base: a "Lines" row in its window, and
// at OK as many numbered lines under a column heading.
class LEDGERLIST : public report::TBREPORT {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("LEDGERLIST", &report::TBREPORT::klass()).factory([] {
      return rt::Ref<rt::Object>(rt::make_ref<LEDGERLIST>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the window and shows it: the dialog runs until it closes.
  bool ask(std::string_view caption = "Ledger List") {
    ADDPARAM(rt::Usual(1L), rt::Usual(2L), rt::Usual("Lines"), rt::Usual(10L), rt::Usual(rt::Symbol("NLINES")),
             rt::Usual(6L), rt::Usual(lines), rt::Usual(rt::Ref<rt::Object>(rt::make_ref<data::NUMERICFS>(6))),
             rt::Usual(rt::Symbol("TBSINGLELINEEDIT")));
    return READPARAM(rt::Usual(std::string(caption)));
  }
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* w) override {
    const rt::Usual n = GETPARAMVALUE(rt::Symbol("NLINES"));
    if (n.is_number()) lines = static_cast<long>(n.as_long());
    const rt::Usual ok = TBREPORT::UPDATEPARAM(w);
    if (!ok.is_logic() || !ok.as_logic()) return ok;
    body();
    return rt::Usual(true);
  }
  // The report's lines, from an open output to PRINTOFF.
  void body() {
    ++runs;
    HEADLINE = rt::Array{rt::Usual("No.   Particulars")};
    PRINTHEADING();
    for (long i = 1; i <= lines && CONTINUED; ++i) QOUT(rt::Usual(line_text(i)));
    PRINTOFF();
  }
  static std::string line_text(long i) {
    char b[40];
    std::snprintf(b, sizeof b, "%4ld  Entry %ld", i, i);
    return b;
  }
  report::PrinterTarget printer_target(const std::string& port) const override {
    if (!device.empty()) return {report::PrinterTarget::Device, device, {}};
    return TBREPORT::printer_target(port);
  }

  long lines = 20;
  int runs = 0;
  std::string device;  // where the printer port writes, when set
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A scripted host, recorded boxes, the settings, the codes and a company
// folder as the default folder.
class TextReportTest : public ::testing::Test {
 protected:
  TextReportTest() {
    ui::register_param_window_classes();
    report::textreport::register_text_reports();
  }
  // A report with its dialog built but not shown, set up for small pages.
  rt::Ref<LEDGERLIST> report() {
    auto r = rt::make_ref<LEDGERLIST>();
    r->INIT(nullptr, false, true);
    r->COMPANY = "KAVYADHARA PHARMA";
    r->COADDRESS = "12 MARKET ROAD";
    r->REPONAME = "Ledger List";
    return r;
  }
  std::string path(const std::string& name) const { return dir.path() + "/" + name; }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> t;
    for (const auto& b : boxes.boxes()) t.push_back(b.text);
    return t;
  }

  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  util::BoxRecorder boxes;
  TextReportSettings settings;
  MarkedCodes codes;
  TempDir dir{"txtrep"};
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
};

}  // namespace quim::test
