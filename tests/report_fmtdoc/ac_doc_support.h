// What the accounting format-document tests share: a document over the
// accounting base that prints its format from the print-format table, as a
// reminder letter does, with the letter's own variables and tables.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "docbase_support.h"
#include "report/fmtdoc/fmtreportac.h"
#include "util/formats.h"

namespace quim::test {

// A table that answers FV with the fields it holds and nothing else.
class FieldTable final : public util::TableServer {
 public:
  explicit FieldTable(std::map<std::string, rt::Usual> fields) : fields_(std::move(fields)) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("ACFIELDTABLE");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool SUSPENDNOTIFICATION() override { return true; }
  bool RESETNOTIFICATION() override { return true; }
  std::string filter_text() const override { return {}; }
  void set_filter(std::string_view) override {}
  int INDEXORD() const override { return 1; }
  bool SETORDER(const rt::Usual&, const rt::Usual&) override { return true; }
  std::int64_t RECNO() const override { return 1; }
  bool GOTO(std::int64_t) override { return true; }
  bool GOTOP() override { return true; }
  bool GOBOTTOM() override { return true; }
  bool SKIP(std::int64_t) override { return true; }
  bool SEEK(const rt::Usual&, const rt::Usual&, bool) override { return true; }
  bool EOF_() const override { return false; }
  bool BOF() const override { return false; }
  rt::Usual FIELDGET(const rt::Usual& f) override {
    std::string n = f.is_symbol() ? f.as_symbol().name() : rt::text_or_empty(f);
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto it = fields_.find(n);
    return it == fields_.end() ? rt::Usual() : it->second;
  }
  bool write_field(rt::Symbol, const rt::Usual&) override { return false; }
  bool append() override { return false; }
  bool delete_record() override { return false; }
  bool CLOSE() override { return true; }

 private:
  std::map<std::string, rt::Usual> fields_;
};

// An accounting document printing the blocks of its format as stored in the
// print-format table; the test names the blocks to run and the variables
// the format reads beside the standard ones.
class TESTACDOC : public report::fmtdoc::TBWINFMTREPORTAC {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTACDOC", &report::fmtdoc::TBWINFMTREPORTAC::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::vector<std::string> run_blocks;                     // in order
  std::vector<std::pair<std::string, rt::Usual>> own_vars;  // declared for the run
  std::map<std::string, rt::Ref<rt::Object>> tables;       // variable and alias
  std::vector<std::string> rows_seen;                      // DRAWFMTWINDOW's answer, as text
  long last_row = 0;
  bool ask_format = true;
  bool reached_end = false;
  long runs = 0;
  rt::Usual seen_copies, seen_cpcompany, seen_premarks, seen_sconst;

  bool DRAWWINDOW(const rt::Usual& row, const rt::Usual& col) override {
    last_row = DRAWFMTWINDOW(ask_format, 1);
    return TBWINFMTREPORTAC::DRAWWINDOW(row, col);
  }

  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override {
    UPDATEFMTPARAM();
    return TBWINFMTREPORTAC::UPDATEPARAM(window);
  }

  bool START() override {
    ++runs;
    UPDATEFORFORMAT();
    if (DOSBASED) {
      FONT = format_codes();
      UPDATEFORFORMAT(true);
    }
    seen_copies = rt::memvar::get(rt::Symbol("COPIES"));
    seen_cpcompany = rt::memvar::get(rt::Symbol("CPCOMPANY"));
    seen_premarks = rt::memvar::get(rt::Symbol("PREMARKS"));
    seen_sconst = rt::memvar::get(rt::Symbol("SCONST"));
    for (const auto& [name, value] : own_vars) rt::memvar::declare_private(rt::Symbol(name), value);
    for (const auto& [name, table] : tables) {
      rt::memvar::declare_private(rt::Symbol(name), rt::Usual(table));
      publish_table(name, table);
    }
    const rt::Array format = util::LOADONEFORMAT(rt::Usual(MFMTSR), MFMTID);
    for (const std::string& b : run_blocks)
      if (!RUNFMTBLOCK(format_block(format, b), MFMTDESC, b)) break;
    reached_end = !format.empty() && !format_failed();
    withdraw_tables();
    PRINTOFF();
    return true;
  }
};

}  // namespace quim::test
