// Readers of the fixture files that another xBase implementation wrote
// beside its tables: "records.txt" (one record a line: record number, "*"
// when deleted, then each field, separated by "|", bytes outside printable
// ASCII written as \xHH) and ".order" files (record numbers, one a line).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace quim::test {

// A field as stored: \xHH escapes turned back into their bytes.
inline std::string unescape_fixture_text(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

inline std::vector<std::string> split_fixture_line(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = line.find('|', start);
    parts.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

// Every non-empty line of a records file, split into its parts (escapes kept).
inline std::vector<std::vector<std::string>> read_fixture_records(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "missing " << path;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) rows.push_back(split_fixture_line(line));
  return rows;
}

template <class N = std::int64_t>
std::vector<N> read_fixture_order(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "missing " << path;
  std::vector<N> out;
  N n;
  while (in >> n) out.push_back(n);
  return out;
}

}  // namespace quim::test
