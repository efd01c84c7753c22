#include "report/formats/gen_context.h"

#include "report/formats/fmtarray.h"

namespace quim::report::formats {

namespace {
thread_local long current_stationery = 0;
}  // namespace

GeneratedFormat::GeneratedFormat(long stationery) : previous_(current_stationery) {
  current_stationery = stationery;
}

GeneratedFormat::~GeneratedFormat() { current_stationery = previous_; }

long generated_stationery() { return current_stationery; }

void write_statement(std::string_view block, std::initializer_list<std::string> texts) {
  std::size_t left = texts.size();
  for (const std::string& t : texts) FWRITEFMTARR(block, t + (--left ? ";\r\n" : "\r\n"));
}

void write_line(std::string_view block, std::string_view text) { FWRITEFMTARR(block, std::string(text) + "\r\n"); }

}  // namespace quim::report::formats
