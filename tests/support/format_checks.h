// Checks shared by the tests of print formats: a generator's lines, the
// compilation of every statement at the user level, the vocabulary that
// format lines see in the running program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/runtime/expr.h"
#include "report/fmtdoc/registration.h"
#include "report/formats/fmtarray.h"
#include "report/formats/registration.h"

namespace quim::test {

// The functions format lines may call in the program: the program's
// vocabulary, the statement set and the store's functions.
inline void register_format_vocabulary() {
  app::register_program_vocabulary();
  report::formats::register_format_store();
  report::fmtdoc::register_format_documents();
}

// The format array a generator writes (run as CREATEFMT runs it).
inline rt::Array generated_format(const std::function<bool()>& generator) {
  report::formats::FmtArrayScope scope;
  generator();
  return scope.array();
}

// The statement of a stored line as the loader compiles it: the parts of a
// line continued with ";" CR LF joined, the line end dropped.
inline std::string statement_of(std::string text) {
  for (std::size_t at; (at = text.find(";\r\n")) != std::string::npos;) text.erase(at, 3);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Every statement of the array that does not compile at the print-format level, as
// "block / line: reason"; comments ("*" first) are skipped.
inline std::vector<std::string> statements_failing_at_user_trust(const rt::Array& format) {
  std::vector<std::string> failing;
  for (std::size_t b = 1; b <= format.size(); ++b) {
    const rt::Array block = format[b].as_array();
    const rt::Array lines = block[2].as_array();
    for (std::size_t l = 1; l <= lines.size(); ++l) {
      const rt::Array line = lines[l].as_array();
      const std::string text = statement_of(line[2].str());
      if (text.empty() || text.front() == '*') continue;
      std::string error;
      if (!rt::Expression::try_compile(text, rt::Trust::Format, &error))
        failing.push_back(block[1].str() + " / " + std::to_string(line[1].as_long()) + ": " + error + "\n  " + text);
    }
  }
  return failing;
}

}  // namespace quim::test
