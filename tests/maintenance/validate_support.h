// What the balance validation tests share: a small company with the
// inventory tables, the year's dates and flags the validation reads, and a
// journal whose lines can be read back.
#pragma once

#include <filesystem>
#include <map>

#include "data/fieldspecs.h"
#include "maintenance/repairs_support.h"
#include "maintenance/reposting/frame.h"
#include "maintenance/validation/balvalid_run.h"
#include "platform/gui/window.h"
#include "support/file_bytes.h"

namespace quim::test {

// The global constants the validation reads, for one test.
class YearSettings {
 public:
  explicit YearSettings(std::map<std::string, rt::Usual> values) : values_(std::move(values)) {
    before_ = data::set_constant_reader([this](rt::Symbol f) {
      const auto it = values_.find(f.name());
      return it == values_.end() ? rt::Usual() : it->second;
    });
  }
  ~YearSettings() { data::set_constant_reader(std::move(before_)); }
  std::map<std::string, rt::Usual> values_;

 private:
  data::ConstantReader before_;
};

class ValidationCompany : public RepairsCompany {
 protected:
  void SetUp() override {
    RepairsCompany::SetUp();
    co_.make({"PRODUCT", "BATCH", "EXBATCH", "STOCK", "ADJHDR", "CRDRDTL", "CR2DTL", "CRDRHDR", "CR2HDR", "CMHDR",
              "SIHDR", "SI2HDR", "TOHDR", "PIHDR", "TIHDR"});
  }
  static Values product(const char* code, const char* name, long print_order = 0) {
    return {{"PDCODE", rt::Usual(code)}, {"PDNAME", rt::Usual(name)}, {"PDPRINTORD", rt::Usual(print_order)}};
  }
  static Values batch(const char* product, const char* no, double opening, double current = 0, double op_free = 0,
                      double price = 0) {
    return {{"BHPDCODE", rt::Usual(product)}, {"BHNO", rt::Usual(no)},         {"BHOPQTY", rt::Usual(opening)},
            {"BHCURQTY", rt::Usual(current)}, {"BHOPFRQTY", rt::Usual(op_free)}, {"BHPPRICE", rt::Usual(price)},
            {"BHMRP", rt::Usual(price * 2)}};
  }
  static Values line(const char* product, const char* batch, const char* kind, double qty, double free = 0,
                     long seq = 1, rt::Date date = ymd(2024, 5, 1), const char* series = "A") {
    return {{"STPDCODE", rt::Usual(product)}, {"STBHNO", rt::Usual(batch)}, {"STSR", rt::Usual(kind)},
            {"STSERIES", rt::Usual(series)},  {"STQTYIN", rt::Usual(qty)},  {"STFREEQTY", rt::Usual(free)},
            {"STSEQNO", rt::Usual(seq)},      {"STDATE", rt::Usual(date)}};
  }
  // The journal's lines of kind `kind` ("changed", "skipped", ...).
  std::vector<std::string> journal(const std::string& kind) const {
    std::vector<std::string> out;
    const std::string text = read_file_bytes(co_.path("REPAIR.LOG"));
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      const std::string l = text.substr(at, end - at);
      const std::size_t k = l.find(": " + kind);
      if (k != std::string::npos) out.push_back(l.substr(k + 2 + kind.size() + (l.size() > k + 2 + kind.size())));
      at = end + 2;
    }
    return out;
  }

  YearSettings year_{{{"STARTFY", rt::Usual(ymd(2024, 4, 1))},
                      {"ENDFY", rt::Usual(ymd(2025, 3, 31))},
                      {"CURRENTDATE", rt::Usual(ymd(2024, 6, 15))},
                      {"COMDATAVXZN", rt::Usual(false)}}};
};

}  // namespace quim::test
