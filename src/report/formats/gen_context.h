// What the default-format generators share besides the format array: the
// stationery of the format being created and the writing of a statement
// that spans several texts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quim::report::formats {

// The stationery of the master row the generator runs for (its FMTLINEINO:
// 0 plain paper, any other value pre-printed stationery). CREATEFMT holds one
// for the run of the generator; without one a generator sees plain paper.
class GeneratedFormat {
 public:
  explicit GeneratedFormat(long stationery);
  ~GeneratedFormat();
  GeneratedFormat(const GeneratedFormat&) = delete;
  GeneratedFormat& operator=(const GeneratedFormat&) = delete;

 private:
  long previous_;
};

// The stationery of the format being generated (0 outside a GeneratedFormat).
long generated_stationery();

// Writes one statement as the given texts: every text but the last ends
// ";" CR LF (so the store joins them into one line), the last CR LF.
void write_statement(std::string_view block, std::initializer_list<std::string> texts);
// Writes one text ended by CR LF.
void write_line(std::string_view block, std::string_view text);

}  // namespace quim::report::formats
