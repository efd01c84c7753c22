#include "report/fmtdoc/formatexport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>

#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "report/formats/format.h"
#include "util/formats.h"
#include "util/paths.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr std::size_t kPart = 255;
const std::string kCrLf = "\r\n";

long whole_of(const Usual& v) { return v.is_number() ? static_cast<long>(std::lround(v.as_double())) : 0; }

std::string key_of(std::string_view name) { return rt::upper_ascii(util::trim(name)); }

std::string padded_part(std::string_view text) {
  std::string t(text.substr(0, std::min(text.size(), kPart)));
  t.resize(kPart, ' ');
  return t;
}

std::string id_key(long id) { return util::pad_left(std::to_string(id), 3, '0'); }

bool statement_line(std::string_view line) { return line.empty() || line[0] != '*'; }

Usual whole(long n) { return Usual(static_cast<std::int64_t>(n)); }

// A temporary name beside the target, the target's name with "$" for the
// last character of its extension (or "._$" when it has none).
std::string temporary_for(const std::string& target) {
  const std::size_t slash = target.find_last_of('/');
  const std::size_t dot = target.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return target + "._$";
  std::string t = target;
  t.back() = '$';
  if (t == target) t += "$";
  return t;
}

}  // namespace

std::vector<StoredRow> read_detail_rows(util::TableServer& formats, long id) {
  std::vector<StoredRow> rows;
  util::PreservedServer kept(formats);
  formats.SETORDER(Usual("FMT_DTL"));
  formats.SEEK(Usual(id_key(id)), Usual(true));
  for (; !formats.EOF_() && whole_of(formats.FIELDGET(Usual("FMTID"))) == id; formats.SKIP(1)) {
    StoredRow r;
    r.type = rt::text_or_empty(formats.FIELDGET(Usual("FMTSR")));
    r.id = id;
    r.block = rt::text_or_empty(formats.FIELDGET(Usual("FMTBLOCK")));
    r.line = whole_of(formats.FIELDGET(Usual("FMTLINENO")));
    r.part = whole_of(formats.FIELDGET(Usual("FMTLINEINO")));
    r.text = rt::text_or_empty(formats.FIELDGET(Usual("FMTLINE")));
    const Usual a = formats.FIELDGET(Usual("FMTACTIVE"));
    r.active = a.is_logic() && a.as_logic();
    if (r.line == -1) continue;  // a master row never goes out
    rows.push_back(std::move(r));
  }
  return rows;
}

std::vector<std::string> GETBLOCKID(std::string_view type, std::string_view variable) {
  struct Entry {
    const char* type;
    const char* variable;
    std::vector<std::string> blocks;
  };
  static const std::vector<Entry> table = {
      {"SI", "CMFOOTER", {"BottomLine"}},
      {"SI", "LINES", {"TopLine"}},
      {"SI", "CMBLANK", {"blnkline"}},
      {"SI", "SIRETURN", {"SiRetHLine", "SiRetDtl", "SiRetFLine"}},
      {"SI", "CMRETURN", {"SiRetHLine", "SiRetDtl", "SiRetFLine"}},
      {"SI", "REPLLINE", {"ReplHLine", "ReplDLine"}},
      {"SI", "CMREPL", {"ReplHLine", "ReplDLine"}},
      {"SI", "DISCDTLLINE", {"DiscDtlItemLine", "DiscDtlFooterLine"}},
      {"SI", "TAXLINE", {"TaxDLine", "TaxFLine"}},
      {"SI", "CRLINE", {"CrHLine", "CrDLine", "CrFLine"}},
      {"SI", "PORDERLINE", {"POrderHLine", "POrderDLine", "POrderFLine"}},
      {"SI", "GRIDLINE", {"GridLine"}},
      {"PK", "PKRTN", {"PKRTNHEADER", "PKRTNDETAIL"}},
      {"PR", "CRLINE", {"CRHLine", "CRDLine", "CRFLine"}},
      {"SR", "CRLINE", {"CRHLine", "CRDLine", "CRFLine"}},
      {"PI", "CRLINE", {"CrHLine", "CrDLine", "CrFLine"}},
  };
  for (const Entry& e : table)
    if (type == e.type && variable == e.variable) return e.blocks;
  return {std::string(variable)};
}

std::vector<std::string> stored_lines(const std::vector<StoredRow>& rows, std::string_view block) {
  const std::string key = key_of(block);
  // Line numbers ascending; the parts of one number in storage order.
  std::map<long, std::string> lines;
  for (const StoredRow& r : rows)
    if (key_of(r.block) == key) lines[r.line] += padded_part(r.text);
  std::vector<std::string> out;
  for (auto& [number, text] : lines) out.push_back(std::move(text));
  return out;
}

void GETONEBLOCK(const std::vector<StoredRow>& rows, std::string_view type, std::string_view variable,
                 std::string& text, long& count) {
  for (const std::string& block : GETBLOCKID(type, variable))
    for (const std::string& line : stored_lines(rows, block)) {
      text += line + kCrLf;
      if (statement_line(line)) ++count;
    }
}

std::string export_text(std::string_view type, const std::vector<StoredRow>& rows, ExportLayout by) {
  std::string comments, variables, body;
  for (const std::string& line : stored_lines(rows, "FirstLine")) (statement_line(line) ? variables : comments) += line + kCrLf;
  if (by == ExportLayout::Blocks) {
    // Each block of the type's list after FirstLine, under its own name.
    const Array blocks = formats::format_blocks(type);
    for (std::size_t i = 2; i <= blocks.size(); ++i) {
      if (!blocks[i].is_array() || blocks[i].as_array().size() < 2) continue;
      const std::string block = rt::upper_ascii(util::trim(rt::text_or_empty(blocks[i].as_array()[2])));
      long count = 0;
      for (const std::string& line : stored_lines(rows, block)) {
        body += line + kCrLf;
        if (statement_line(line)) ++count;
      }
      variables = rt::text_or_empty(util::UPDATEMEMVAR(block, variables, true, std::to_string(count)));
    }
    return comments + kCrLf + variables + kCrLf + body;
  }
  long variant = 0;
  if (type == "SI") {
    const Usual v = util::UPDATEMEMVAR("CMFOOTER", variables);
    variant = v.is_number() ? static_cast<long>(v.as_double()) : 0;
  }
  const Array layout = formats::GETFMTLAYOUT(type, variant);
  for (std::size_t i = 2; i <= layout.size(); ++i) {
    if (!layout[i].is_array() || layout[i].as_array().size() < 2) continue;
    const std::string variable = rt::upper_ascii(rt::text_or_empty(layout[i].as_array()[2]));
    long count = 0;
    GETONEBLOCK(rows, type, variable, body, count);
    variables = rt::text_or_empty(util::UPDATEMEMVAR(variable, variables, true, std::to_string(count)));
  }
  return comments + kCrLf + variables + kCrLf + body;
}

Array export_table_structure() {
  auto f = [](const char* name, const char* type, long len, long dec) {
    return Usual(Array{Usual(name), Usual(type), whole(len), whole(dec)});
  };
  return Array{f("FMTSR", "C", 2, 0),     f("FMTID", "N", 3, 0),   f("FMTBLOCK", "C", 40, 0),
               f("FMTLINENO", "N", 3, 0), f("FMTLINEINO", "N", 3, 0), f("FMTLINE", "C", 255, 0),
               f("FMTACTIVE", "L", 1, 0)};
}

std::string export_folder(std::string_view path) {
  std::string p = util::trim(path);
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += "\\";
  return p;
}

std::string export_file_name(std::string_view name) { return util::EXTENSION(util::trim(name), ".PRN"); }

std::string write_whole_file(const std::string& path, std::string_view bytes) {
  os::AtomicFile file;
  const std::string native = os::native_path(path);
  int err = file.open(native);
  if (err == 0) err = file.write(bytes);
  if (err == 0) err = file.commit();
  if (err == 0) return {};
  file.discard();
  return "Failed to create file: " + path + "\r\n" + std::strerror(err);
}

std::string write_export_table(const std::string& folder, const std::vector<StoredRow>& rows) {
  const std::string target = os::native_path(folder + "EXFORMAT.DBF");
  const std::string temp = temporary_for(target);
  os::io::remove_file(temp);
  auto failed = [&](const std::string& why) {
    os::io::remove_file(temp);
    return "Failed to create file: " + folder + "EXFORMAT.DBF" + (why.empty() ? std::string() : "\r\n" + why);
  };
  if (!data::create_table_file(temp, export_table_structure())) return failed({});
  try {
    auto out = rt::make_ref<data::DBFSERVER>();
    data::InitArgs args;
    args.file = Usual(temp);
    args.shared = Usual(false);
    out->INIT(args);
    if (!out->USED()) return failed({});
    util::CloseOnExit closing(*out);
    for (const StoredRow& r : rows) {
      out->APPEND();
      out->FIELDPUT(Usual("FMTSR"), Usual(r.type));
      out->FIELDPUT(Usual("FMTID"), whole(r.id));
      out->FIELDPUT(Usual("FMTBLOCK"), Usual(r.block));
      out->FIELDPUT(Usual("FMTLINENO"), whole(r.line));
      out->FIELDPUT(Usual("FMTLINEINO"), whole(r.part));
      out->FIELDPUT(Usual("FMTLINE"), Usual(r.text));
      out->FIELDPUT(Usual("FMTACTIVE"), Usual(r.active));
    }
    out->COMMIT();
  } catch (const std::exception& e) {
    return failed(e.what());
  }
  if (const int err = os::io::replace_by_rename(-1, temp, target); err != 0) return failed(std::strerror(err));
  return {};
}

std::string export_format(util::TableServer& formats, std::string_view type, long id, std::string_view path,
                          std::string_view file_name, bool* reported, ExportLayout layout) {
  if (reported) *reported = false;
  // The text file is written in the folder given and nowhere else.
  if (!util::trim(file_name).empty())
    if (std::string fault = util::plain_file_name_fault(file_name); !fault.empty()) return fault;
  const std::string folder = export_folder(path);
  if (util::MAKEDIR(folder.substr(0, folder.size() - 1)) != 0) {
    if (reported) *reported = true;  // the folder's box has been shown
    return "The export folder could not be made: " + folder;
  }
  const std::vector<StoredRow> rows = read_detail_rows(formats, id);
  if (util::trim(file_name).empty()) return write_export_table(folder, rows);
  return write_whole_file(folder + export_file_name(file_name), export_text(type, rows, layout));
}

}  // namespace quim::report::fmtdoc
