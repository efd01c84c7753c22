// Reads a workbook back with an independent reader (python3-openpyxl), so
// the tests see the cells as another program sees them.
#pragma once

#include <stdio.h>

#include <cstdio>

#include <string>
#include <vector>

namespace quim::test {

struct SheetRead {
  bool ok = false;
  std::string error;  // the reader's own words when it failed
  // Row by row from A1 to the sheet's last row; each cell "" when empty,
  // else "s:text", "n:number" (as Python writes it), "d:YYYY-MM-DD",
  // "b:True" / "b:False" or "f:formula" for a formula cell.
  std::vector<std::vector<std::string>> rows;
  std::string font;  // name and size of the first filled cell: "Courier New 10"
  // The cell at a 1-based row and column; "" outside the sheet.
  std::string at(std::size_t row, std::size_t col) const {
    if (row < 1 || row > rows.size() || col < 1 || col > rows[row - 1].size()) return {};
    return rows[row - 1][col - 1];
  }
};

inline SheetRead read_workbook(const std::string& file) {
  static const char* script =
      "import sys, openpyxl, datetime\n"
      "ws = openpyxl.load_workbook(open(sys.argv[1], \"rb\")).worksheets[0]\n"
      "font = None\n"
      "for row in ws.iter_rows():\n"
      "  out = []\n"
      "  for c in row:\n"
      "    v = c.value\n"
      "    if v is None: out.append(''); continue\n"
      "    if font is None: font = '%s %g' % (c.font.name, c.font.sz)\n"
      "    if c.data_type == 'f': out.append('f:' + str(v))\n"
      "    elif isinstance(v, bool): out.append('b:' + str(v))\n"
      "    elif isinstance(v, (int, float)): out.append('n:' + repr(v))\n"
      "    elif isinstance(v, datetime.datetime): out.append('d:' + v.date().isoformat())\n"
      "    else: out.append('s:' + str(v).replace('\\t', ' ').replace('\\n', ' '))\n"
      "  print('R\\t' + '\\t'.join(out))\n"
      "print('F\\t' + (font or ''))\n";
  SheetRead r;
  const std::string reader = file + ".reader.py";
  if (FILE* w = std::fopen(reader.c_str(), "w")) {
    std::fputs(script, w);
    std::fclose(w);
  }
  const std::string cmd = "/usr/bin/python3 '" + reader + "' '" + file + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) {
    r.error = "no reader";
    return r;
  }
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = ::pclose(p);
  std::remove(reader.c_str());
  if (status != 0) {
    r.error = out;
    return r;
  }
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> fields;
    std::size_t f = 0;
    while (true) {
      const std::size_t tab = line.find('\t', f);
      fields.push_back(line.substr(f, tab == std::string::npos ? std::string::npos : tab - f));
      if (tab == std::string::npos) break;
      f = tab + 1;
    }
    if (fields[0] == "R") r.rows.emplace_back(fields.begin() + 1, fields.end());
    else if (fields[0] == "F" && fields.size() > 1) r.font = fields[1];
  }
  r.ok = true;
  return r;
}

}  // namespace quim::test
