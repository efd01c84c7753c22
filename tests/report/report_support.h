// What the report tests share: the settings a report reads at creation,
// a scripted host, and a report made without a parameter window that runs
// into a capture device.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/fieldspecs.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "report/codes.h"
#include "report/device.h"
#include "report/report.h"
#include "stocklist.h"
#include "support/temp_dir.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::test {

// The first of the printed `lines`, from `from` on, that holds `text`; -1
// when none does.
inline int line_of(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
  for (std::size_t i = static_cast<std::size_t>(from); i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// The printed lines, each closed by a newline, for a failure message.
inline std::string joined_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Every line the capture device holds, page after page, with the printer
// codes of the test's font (marked <..>) left out and trailing blanks cut.
inline std::vector<std::string> plain_lines(const report::CaptureDevice& capture) {
  std::vector<std::string> out;
  for (const std::string& page : capture.pages())
    for (const std::string& l : report::CaptureDevice::lines(page)) {
      std::string plain;
      for (std::size_t i = 0; i < l.size(); ++i) {
        if (l[i] == '<') {
          const auto end = l.find('>', i);
          if (end != std::string::npos) {
            i = end;
            continue;
          }
        }
        plain += l[i];
      }
      out.push_back(util::rtrim(plain));
    }
  return out;
}

// The global settings a report copies at creation, as a map the test edits.
class ReportSettings {
 public:
  ReportSettings() {
    values_ = {
        {"CURRENTDATE", rt::Usual(rt::Date::from_ymd(2013, 1, 5))},
        {"IDATE", rt::Usual(rt::Date::from_ymd(2012, 4, 1))},
        {"LDATE", rt::Usual(rt::Date::from_ymd(2013, 3, 31))},
        {"PRINTMODE", rt::Usual("D")},
        {"PRINTERTYPE", rt::Usual("D")},
        {"PRINTCOMP", rt::Usual(true)},
        {"PRINTDATE", rt::Usual(true)},
        {"PRINTPAGE", rt::Usual(true)},
        {"PGMARGIN", rt::Usual(2)},
        {"DESKJET", rt::Usual(false)},
        {"LUSEDOTMATRIX", rt::Usual(true)},
        {"UNDERCHAR", rt::Usual("-")},
        {"MACHINEID", rt::Usual("WDESK07        ")},
        {"PRINTERCOL", rt::Usual(80)},
    };
    old_ = data::set_constant_reader([this](rt::Symbol f) {
      auto it = values_.find(std::string(f.name()));
      return it == values_.end() ? rt::Usual() : it->second;
    });
  }
  ~ReportSettings() { data::set_constant_reader(old_); }
  rt::Usual& operator[](const std::string& k) { return values_[k]; }

 private:
  std::map<std::string, rt::Usual> values_;
  data::ConstantReader old_;
};

// Printer codes as readable marks, so expected pages show where they fall.
inline report::PrinterCodes marked_codes() {
  report::PrinterCodes c;
  c.DS = "<DS>";
  c.DS_OFF = "</DS>";
  c.DS_EXP = "<DX>";
  c.DS_EXP_OFF = "</DX>";
  c.ELITE = "<E>";
  c.ELITE_OFF = "</E>";
  c.COMPRESS = "<C>";
  c.COMP_OFF = "</C>";
  c.UL = "<U>";
  c.UL_OFF = "</U>";
  c.DS_EMPH_UL = "<T>";
  c.D_E_U_OFF = "</T>";
  return c;
}

class CodeLoaderScope {
 public:
  CodeLoaderScope()
      : old_(report::set_printer_code_loader(
            [](std::string_view, std::string_view, bool, bool) { return marked_codes(); })) {}
  ~CodeLoaderScope() { report::set_printer_code_loader(old_); }

 private:
  report::PrinterCodeLoader old_;
};

// A station with one printer queue, "OFFICE", whose print jobs are kept.
class PrinterScope {
 public:
  PrinterScope() : old_(report::printer_services()) {
    report::printer_services().queues = [] { return report::PrinterQueues{{"OFFICE"}, "OFFICE"}; };
    report::printer_services().print_text = [this](const std::string& queue, const std::string& file, int copies,
                                                   int) {
      jobs.push_back({queue, file, copies});
      return fail;
    };
  }
  ~PrinterScope() { report::printer_services() = old_; }
  struct Job {
    std::string queue, file;
    int copies;
  };
  std::vector<Job> jobs;
  std::string fail;  // what the queue answers; empty: printed

 private:
  report::PrinterServices old_;
};

// A fixture with a scripted host, recorded boxes, the settings and a
// company folder as the default folder.
class ReportTest : public ::testing::Test {
 protected:
  rt::Ref<STOCKLIST> headless(long option = report::kScreen) {
    auto r = rt::make_ref<STOCKLIST>();
    r->INIT(nullptr, false, true, false);
    r->COMPANY = "KAVYADHARA PHARMA";
    r->COADDRESS = "12 MARKET ROAD, PUNE";
    r->PRINTOPT = option;
    r->use_device(capture);
    return r;
  }
  std::vector<std::string> page(std::size_t i) const {
    return report::CaptureDevice::lines(capture->pages().at(i));
  }

  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  util::BoxRecorder boxes;
  ReportSettings settings;
  PrinterScope printer;
  TempDir dir{"rpt"};
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
  std::shared_ptr<report::CaptureDevice> capture = std::make_shared<report::CaptureDevice>();
};

}  // namespace quim::test
