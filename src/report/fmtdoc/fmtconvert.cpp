#include "report/fmtdoc/fmtconvert.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <set>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/os/files.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "report/formats/format.h"
#include "settings/constants.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string text_of(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

bool is_comment(const Usual& v) {
  const std::string t = text_of(v);
  return !t.empty() && t[0] == '*';
}

// The principal's code in front of table names when the company keeps
// several principals, else nothing.
std::string principal_prefix() {
  if (!settings::has_sysconst() || !settings::sysconst().MULTIPCOMP) return {};
  return util::trim(data::current_principal());
}

std::string native(std::string_view name) { return os::resolve_path_ci(os::native_path(name)); }

}  // namespace

// ---------------------------------------------------------------- replacing

std::string STRTRAN(std::string_view text, std::string_view search, std::string_view replacement, bool whole_names) {
  std::string out(text);
  if (search.empty()) return out;
  const std::string key = rt::upper_ascii(search), repl = rt::upper_ascii(replacement);
  const bool left_name = name_char(key.front()), right_name = name_char(key.back());
  std::size_t from = 0;
  while (from <= out.size()) {
    const std::size_t p = rt::upper_ascii(out).find(key, from);
    if (p == std::string::npos) break;
    if (whole_names) {
      const bool joined_left = left_name && p > 0 && name_char(out[p - 1]);
      const std::size_t end = p + key.size();
      const bool joined_right = right_name && end < out.size() && name_char(out[end]);
      if (joined_left || joined_right) {
        from = p + 1;
        continue;
      }
    }
    out.replace(p, key.size(), repl);
    // The character right after the inserted text never starts a match.
    from = p + repl.size() + 1;
  }
  return out;
}

std::string SEEKTRAN(std::string_view text) {
  static const std::string kSeek = "->(DBSEEK(";
  std::string out(text);
  std::size_t from = 0;
  while (true) {
    const std::string up = rt::upper_ascii(out);
    const std::size_t at = up.find(kSeek, from);
    if (at == std::string::npos) break;
    std::size_t b = at;
    while (b > 0 && (name_char(out[b - 1]) || out[b - 1] == '&')) --b;
    std::string alias = out.substr(b, at - b);
    std::string bare = alias;
    if (bare.find('&') != std::string::npos) bare.erase(0, 1);
    const std::string repl = rt::upper_ascii("(_DBSEEK(" + bare + ",");
    out.replace(b, alias.size() + kSeek.size(), repl);
    from = b + repl.size() + 1;
  }
  return out;
}

bool conversion_pair_of(std::string_view statement, std::pair<std::string, std::string>& pair) {
  std::string s = util::trim(statement);
  for (std::size_t at; (at = s.find(";\r\n")) != std::string::npos;) s.erase(at, 3);
  if (s.compare(0, 3, "{||") == 0) s = s.substr(3);
  else if (s.compare(0, 2, "{|") == 0) return false;  // a block with parameters is no pair
  s = util::trim(s);
  if (!s.empty() && s.back() == '}') s.pop_back();
  std::size_t i = 0;
  auto blanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  };
  std::optional<std::string> search, replace;
  for (int n = 0; n < 2; ++n) {
    blanks();
    const std::size_t name_at = i;
    while (i < s.size() && name_char(s[i])) ++i;
    const std::string name = rt::upper_ascii(s.substr(name_at, i - name_at));
    blanks();
    if (s.compare(i, 2, ":=") != 0) return false;
    i += 2;
    blanks();
    if (i >= s.size()) return false;
    const char open = s[i];
    const char close = open == '[' ? ']' : open;
    if (open != '"' && open != '\'' && open != '[') return false;
    const std::size_t end = s.find(close, i + 1);
    if (end == std::string::npos) return false;
    std::string value = s.substr(i + 1, end - i - 1);
    i = end + 1;
    if (name == "CSEARCH" && !search) search = value;
    else if (name == "CREPLACE" && !replace) replace = value;
    else return false;
    blanks();
    if (n == 0) {
      if (i >= s.size() || s[i] != ',') return false;
      ++i;
    }
  }
  blanks();
  if (i != s.size() || !search || !replace || search->empty() || replace->empty()) return false;
  pair = {*search, *replace};
  return true;
}

// ---------------------------------------------------------------- the converter

void FORMATCONVERTWINDOW::add(std::string_view search, std::string_view replacement, bool whole) {
  MREPLSTRARR.push_back({std::string(search), std::string(replacement), whole});
}

bool FORMATCONVERTWINDOW::GETFIELDSARRAY() {
  const std::string p = principal_prefix();
  struct Source {
    const char* table;
    std::vector<std::pair<std::string, std::string>> prefixes;  // {search prefix, alias}
  };
  const Source sources[] = {
      {"CMHDR", {{"&CMHTBL->", "CMHTBL"}}},
      {"CUSTOMER", {{"&CUSTTBL->", "CUSTTBL"}}},
      {"PRODUCT", {{"&PRODTBL->", "PRODTBL"}}},
      {"STOCK", {{"&STOCKTBL->", "STOCKTBL"}}},
      {"NOTE", {{"&NTTBL->", "NTTBL"}}},
      {"SIHDR", {{"&HDRTBL->", "HDRTBL"}}},
      {"SIHDR", {{"&SALEHTBL->", "HDRTBL"}}},
      {"PKHDR", {{"&PHTBL->", "PHTBL"}}},
      {"PACKING", {{"&PACKTBL->", "PACKTBL"}}},
      {"PIHDR", {{"&HDRTBL->", "HDRTBL"}}},
      {"BATCH", {{"&BATCHTBL->", "BATCHTBL"}}},
      {"FRFMHDR", {{"&FHTBL->", "FHTBL"}}},
      {"FRFMDTL", {{"&FDTBL->", "FDTBL"}}},
      {"ACCOUNT", {{"ACCOUNT->", "ACCOUNTTBL"}}},
      {"GROUP", {{"&GROUPTBL->", "GROUPTBL"}}},
      {"CRDRHDR", {{"&HTBL->", "HTBL"}, {"&CHTBL->", "CHTBL"}, {p + "CRDRHDR->", "CHTBL"}}},
      {"CRDRDTL", {{"&DTBL->", "DTBL"}, {"&CDTBL->", "CDTBL"}, {p + "CRDRDTL->", "CDTBL"}}},
      {"TAXTYPE", {{"&TAXTBL->", "TAXTBL"}}},
      {"PURMAS", {{"&PMTBL->", "PMTBL"}, {"PURMAS->", "PMTBL"}}},
      {"PRODDTL", {{"&PDDTL->", "PDDTL"}}},
  };
  for (std::size_t n = 0; n < std::size(sources); ++n) {
    const Source& src = sources[n];
    std::vector<std::string> fields;
    if (rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(src.table), data::unopened())) {
      const Array desc = s->FIELDDESC();
      for (const Usual& f : desc.items())
        if (f.is_array() && f.as_array().size() >= 2) fields.push_back(util::trim(text_of(f.as_array()[2])));
    }
    for (const auto& [prefix, alias] : src.prefixes)
      for (const std::string& f : fields) add(prefix + f, "FV(" + alias + ",\"" + f + "\")");
    switch (n) {
      case 0:
        for (const char* ref : {"&CMHTBL->CMCRDRNO", "&HDRTBL->CMCRDRNO", "&SALEHTBL->SICRDRNO", "&HDRTBL->SICRDRNO"})
          add(ref, "cCRDRNO");
        add("&HDRS.", "SI");
        add("FV(CMHTBL,\"CM", "FV(CMHTBL,\"SI");
        break;
      case 1: add("FV(CUSTTBL,\"CUDLNO\")1", "FV(CUSTTBL,\"CUDLNO1\")"); break;
      case 4: add("FV(NTTBL,\"NTNO\")te", "FV(NTTBL,\"NTNOTE\")"); break;
      case 6: add("FV(HDRTBL,\"SIDRAFTDAT\")e", "FV(HDRTBL,\"SIDRAFTDAT\")"); break;
      default: break;
    }
  }
  return true;
}

bool FORMATCONVERTWINDOW::GETFONTARRAY() {
  static const char* const pairs[][2] = {
      {"_EXP", "DOSEXP"},         {"_EXP_OFF", "DOSEXP_OFF"},       {"_DS", "DOSDS"},
      {"_DS_OFF", "DOSDS_OFF"},   {"_COMPRESS", "DOSCOMPRESS"},     {"_COMP_OFF", "DOSCOMP_OFF"},
      {"_ELITE", "DOSELITE"},     {"_ELITE_OFF", "DOSELITE_OFF"},   {"_UL", "DOSUL"},
      {"_UL_OFF", "DOSUL_OFF"},   {"_EXP_COMP", "DOSEXP_COMP"},     {"_EXP_C_OFF", "DOSEXP_C_OFF"},
      {"_DS_EXP", "DOSDS_EXP"},   {"_DS_EXP_OFF", "DOSDS_EXP_OFF"}, {"_NLQ_ON", "DOSNLQ_ON"},
      {"_NLQ_OFF", "DOSNLQ_OFF"}, {"_EMPH_DS", "DOSEMPH_DS"},       {"_EM_DS_OFF", "DOSEM_DS_OFF"},
      {"_EL_EMPH_UL", "DOSEL_EMPH_UL"}, {"_E_EM_U_OFF", "DOSE_EM_U_OFF"}, {"_DS_EMPH_UL", "DOSDS_EMPH_UL"},
      {"_D_E_U_OFF", "DOSD_E_U_OFF"}, {"_EMPH", "DOSEMPH"},         {"_NORMAL", "DOSNORMAL"},
      {"_EMPH_OFF", "DOSEMPH_OFF"}, {"DOSEMPHDOSDS", "DOSEMPH_DS"}, {"_EMDOSDS_OFF", "DOSEM_DS_OFF"},
  };
  for (const auto& p : pairs) add(p[0], p[1], true);
  return true;
}

bool FORMATCONVERTWINDOW::GETBARARRAY() {
  static const char* const pairs[][2] = {
      {"BAR", "_BAR"},           {"TLC_BAR", "_TLCBAR"},   {"HZ_BAR", "_HZBAR"},     {"T_BAR", "_TBAR"},
      {"TRC_BAR", "_TRCBAR"},    {"LMCONNECT", "_LMCONNECT"}, {"PLUS_BAR", "_PLUSBAR"}, {"RMCONNECT", "_RMCONNECT"},
      {"BLC_BAR", "_BLCBAR"},    {"INVT_BAR", "_INVTBAR"}, {"INV_TBAR", "_INVTBAR"}, {"BRC_BAR", "_BRCBAR"},
  };
  for (const auto& p : pairs) add(p[0], p[1], true);
  return true;
}

bool FORMATCONVERTWINDOW::GETCOMMANARRAY() {
  static const char* const pairs[][2] = {
      {"QOut(", "_Rout("},
      {"Q_ROut(", "_RRout("},
      {"LineCount", "_UseLess"},
      {"PageWidth", "PageWidth()"},
      {"PageWidth():=", "_UseLess:="},
      {"PageCount", "PageCount()"},
      {"UNDERLINE(p)", "ROutUnderLine()"},
      {"UNDERLINE(p", "REPL(_HZBAR"},
      {"UNDERLINE()", "ROutUnderLine()"},
      {"(Company", "(mNAME"},
      {"p=1", ".f."},
      {"dtoc(", "Dtoc2("},
      {"dtoc4(", "Dtoc("},
      {"Padc(", "nPadc("},
      {"Uppe(", "Upper("},
      {"Proper(", "nProper("},
      {"MemoLine(", "nMemoLine("},
      {"Spac(", "Space("},
      {"Int(", "Integer("},
      {"Empt(", "Empty("},
      {"#", "<>"},
      {"<>#", "##"},
      {"#<>", "##"},
  };
  for (const auto& p : pairs) add(p[0], p[1], true);
  return true;
}

bool FORMATCONVERTWINDOW::GETEXTRAARRAY() {
  const std::string up = rt::upper_ascii(MDATA);
  add("Start", "NewStart");
  add("_INTRATE", "INTRATE");
  add("&HDRTBL->(sidiscount+sidisc1+sidisc2)", "(FV(HDRTBL,'SIDISCOUNT')+FV(HDRTBL,'SIDISC1')+FV(HDRTBL,'SIDISC2'))");
  add("&HDRTBL->(sifreight+sioctroi)", "(FV(HDRTBL,'SIFREIGHT')+FV(HDRTBL,'SIOCTROI'))");
  if (up.find("&HDRTBL->PISEQNO") != std::string::npos) {
    add("Header", "PiHeader");
    add("Footer", "PiFooter");
    add("CNFFLAG", ".F.");
    add("KVQFLAG", ".F.");
    add("+STTXSEQNO", "+FV(STOCKTBL,'STTXSEQNO')");
  }
  if (up.find("&FHTBL->") != std::string::npos) {
    add("Header", "FFHeader");
    add("FFHeaderLine", "HeaderLine");
    add("SubFFHeader", "SubHeader");
    add("PageFFHeader", "PageHeader");
    add("Footer", "FFfooter");
    add("PageFFFooter", "PageFooter");
    add("FFFooterLine", "FooterLine");
    add("x==", "CurLine==");
  }
  return true;
}

bool FORMATCONVERTWINDOW::GETOTHERARRAY() {
  skipped_.clear();
  const std::string file = util::DEFAULTDIR("FMTCONV.TXT");
  if (!os::exists_ci(os::native_path(file))) return true;
  Array statements;
  util::LOADFORMAT(file, statements, nullptr, false);
  for (std::size_t i = 1; i <= statements.size(); ++i) {
    const std::string st = text_of(statements[i]);
    if (st.empty() || st[0] == '*') continue;
    std::pair<std::string, std::string> pair;
    if (conversion_pair_of(st, pair))
      add(pair.first, pair.second);
    else
      skipped_.push_back("statement " + std::to_string(i) + ": " + util::trim(st));
  }
  if (!skipped_.empty()) {
    std::string t = "These statements of FMTCONV.TXT are not search and replace pairs and were skipped:";
    for (const std::string& s : skipped_) t += "\r\n" + s;
    util::warning_box("Format Conversion", t);
  }
  return true;
}

void FORMATCONVERTWINDOW::apply_pairs() {
  for (const ReplacementPair& p : MREPLSTRARR) MDATA = STRTRAN(MDATA, p.search, p.replacement, p.whole_names);
  MDATA = SEEKTRAN(MDATA);
}

std::string FORMATCONVERTWINDOW::converted_file_name(std::string_view dos_file) {
  std::string name = util::trim(dos_file);
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  std::string base = util::services().program_folder ? util::services().program_folder() : rt::settings().default_dir;
  if (base.empty()) base = ".";
  const std::filesystem::path folder = std::filesystem::path(base) / "QUIMTEMP";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return (folder / (name + ".Win")).string();
}

void FORMATCONVERTWINDOW::convert(std::string_view dos_file) {
  MREPLSTRARR.clear();
  const std::string source = util::DEFAULTDIR(util::trim(dos_file), std::nullopt, "DBF");
  MDATA = os::read_file(native(source)).value_or(std::string());
  GETFIELDSARRAY();
  GETFONTARRAY();
  GETBARARRAY();
  GETCOMMANARRAY();
  GETEXTRAARRAY();
  GETOTHERARRAY();
  apply_pairs();
}

namespace {
std::string compile_error_of(std::string t);
}  // namespace

FileConversionResult convert_format_file(std::string_view old_file, std::string_view new_file) {
  FileConversionResult r;
  const std::string old_name = util::trim(old_file), new_name = util::trim(new_file);
  if (old_name.empty()) return r.message = "Empty Dos Format File Name", r;
  if (new_name.empty()) return r.message = "Empty New Format File Name", r;
  const std::string source = util::trim(util::DEFAULTDIR(old_name, std::nullopt, "DBF"));
  const std::string target = util::trim(util::DEFAULTDIR(new_name, std::nullopt, "DBF"));
  if (rt::upper_ascii(source) == rt::upper_ascii(target)) return r.message = "Format file name should be different", r;
  if (!os::exists_ci(os::native_path(source))) return r.message = "Dos Format File Doesn't exist", r;
  if (os::exists_ci(os::native_path(target))) return r.message = "New Format File already exist", r;
  rt::Ref<FORMATCONVERTWINDOW> converter = rt::make_ref<FORMATCONVERTWINDOW>();
  converter->convert(old_name);
  if (const int e = os::write_file_atomic(os::native_path(target), converter->MDATA); e != 0) {
    r.outcome = FileConversion::NotWritten;
    r.message = "The converted format could not be written to " + target + "\r\n" + os::error_text(e);
    return r;
  }
  r.written = target;
  Array statements;
  util::LOADFORMAT(target, statements, nullptr, false);
  long counted = 0;
  for (std::size_t i = 1; i <= statements.size(); ++i) {
    if (is_comment(statements[i])) continue;
    ++counted;
    if (std::string error = compile_error_of(text_of(statements[i])); !error.empty()) {
      r.outcome = FileConversion::NotConverted;
      r.message = "Not Converted...\r\nStatement " + std::to_string(i) + ": " + error;
      return r;
    }
  }
  if (counted == 0) {
    r.outcome = FileConversion::NotConverted;
    r.message = "Not Converted...\r\nThe converted file holds no statements.";
    return r;
  }
  r.outcome = FileConversion::Converted;
  r.message = "Completed...";
  return r;
}

bool FORMATCONVERTWINDOW::GETWINFMTARRAY(std::string_view dos_file, Array& statements) {
  if (util::trim(dos_file).empty()) {
    util::error_box("Empty Dos Format File Name");
    return false;
  }
  convert(dos_file);
  const std::string target = converted_file_name(dos_file);
  if (const int e = os::write_file_atomic(target, MDATA); e != 0) {
    util::error_box("The converted format could not be written to " + target + "\r\n" + os::error_text(e));
    return false;
  }
  util::LOADFORMAT(target, statements, nullptr, false);
  return true;
}

const rt::ClassInfo& FORMATCONVERTWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> FORMATCONVERTWINDOW& { return static_cast<FORMATCONVERTWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("FORMATCONVERTWINDOW")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FORMATCONVERTWINDOW>()); })
          .method("GETFIELDSARRAY", [self](rt::Object& o, Args) { return Usual(self(o).GETFIELDSARRAY()); })
          .method("GETEXTRAARRAY", [self](rt::Object& o, Args) { return Usual(self(o).GETEXTRAARRAY()); })
          .method("STRTRAN",
                  [](rt::Object&, Args a) {
                    return Usual(STRTRAN(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)), text_of(rt::arg(a, 2))));
                  })
          .method("SEEKTRAN", [](rt::Object&, Args a) { return Usual(SEEKTRAN(text_of(rt::arg(a, 0)))); })
          .access("MDATA", [self](rt::Object& o) { return Usual(self(o).MDATA); });
  return c;
}

// ---------------------------------------------------------------- division

namespace {

struct Block {
  std::string name;
  long start = 0;  // among the statements that are not comments, from 1
  long count = 0;
};

// The smallest nonzero count each rule of the table takes; 0 when any will do.
long rule_minimum(std::string_view type, std::string_view var, long d) {
  if (type == "SI") {
    if (var == "SIRETURN" || var == "CMRETURN") return 3 + d;
    if (var == "CRLINE") return 4;
    if (var == "PORDERLINE") return 6;
  }
  if (type == "PK" && var == "PKRTN") return 2;
  if ((type == "PR" || type == "SR") && var == "CRLINE") return 3;
  if (type == "PI" && var == "CRLINE") return 4;
  return 0;
}

void add_blocks(std::vector<Block>& out, std::string_view type, const std::string& variable, long s, long n,
                const std::string& settings) {
  const std::string v = rt::upper_ascii(util::trim(variable));
  auto k = [n](long x) { return n != 0 ? x : 0L; };
  auto put = [&](const char* name, long start, long count) { out.push_back({name, start, count}); };
  if (type == "SI") {
    if (v == "CMFOOTER") return put("BottomLine", s, n);
    if (v == "LINES") return put("TopLine", s, n);
    if (v == "CMBLANK") return put("blnkline", s, n);
    if (v == "SIRETURN" || v == "CMRETURN") {
      long d = static_cast<long>(rt::number_or_zero(util::UPDATEMEMVAR(v == "SIRETURN" ? "SiRetDtl" : "CmRetDtl", settings)));
      if (n != 0 && d == 0) d = 1;
      put("SiRetHLine", s, k(2));
      put("SiRetDtl", s + 2, k(d));
      put("SiRetFLine", s + 2 + d, k(1));
      return;
    }
    if (v == "REPLLINE" || v == "CMREPL") {
      put("ReplHLine", s, k(n - 1));
      put("ReplDLine", s + n - 1, k(1));
      return;
    }
    if (v == "DISCDTLLINE") {
      put("DiscDtlItemLine", s, k(1));
      put("DiscDtlFooterLine", s + 1, k(n - 1));
      return;
    }
    if (v == "TAXLINE") {
      put("TaxDLine", s, k(1));
      put("TaxFLine", s + 1, k(n - 1));
      return;
    }
    if (v == "CRLINE") {
      put("CrHLine", s, k(n - 4));
      put("CrDLine", s + n - 4, k(1));
      put("CrFLine", s + n - 3, k(3));
      return;
    }
    if (v == "PORDERLINE") {
      put("POrderHLine", s, k(4));
      put("POrderDLine", s + 4, k(1));
      put("POrderFLine", s + 5, k(1));
      return;
    }
  }
  if (type == "PK" && v == "PKRTN") {
    put("PKRTNHEADER", s, k(2));
    put("PKRTNDETAIL", s + 2, k(n - 2));
    return;
  }
  if ((type == "PR" || type == "SR") && v == "CRLINE") {
    put("CRHLine", s, k(n - 3));
    put("CRDLine", s + n - 3, k(1));
    put("CRFLine", s + n - 2, k(2));
    return;
  }
  if (type == "PI" && v == "CRLINE") {
    put("CrHLine", s, k(n - 4));
    put("CrFLine", s + n - 3, k(3));
    return;
  }
  out.push_back({variable, s, n});
}

}  // namespace

TextDivision divide_text_format(std::string_view type, const Array& statements, const Array& catalogue) {
  TextDivision r;
  // The statements that count, by their position among them, and the
  // comments that follow each (comments before the first join it).
  std::vector<std::size_t> counted;  // indexes into statements
  for (std::size_t i = 1; i <= statements.size(); ++i)
    if (!is_comment(statements[i])) counted.push_back(i);
  if (counted.empty()) return r;
  r.settings_found = true;
  const std::string settings = text_of(statements[counted.front()]);
  const long total = static_cast<long>(counted.size());

  std::vector<std::string> variables;
  for (const Usual& e : catalogue.items())
    if (e.is_array() && e.as_array().size() >= 2) variables.push_back(text_of(e.as_array()[2]));
  std::vector<Block> blocks;
  if (!variables.empty()) blocks.push_back({variables.front(), 1, 1});
  long start = 2;
  for (std::size_t e = 1; e < variables.size(); ++e) {
    long n = static_cast<long>(rt::number_or_zero(util::UPDATEMEMVAR(variables[e], settings)));
    const bool last = e + 1 == variables.size();
    // The last block takes every statement that is left.
    if (n == 0 && last) n = std::max(0L, total - start + 1);
    const std::string v = rt::upper_ascii(util::trim(variables[e]));
    long d = 0;
    if (type == "SI" && (v == "SIRETURN" || v == "CMRETURN")) {
      d = static_cast<long>(rt::number_or_zero(util::UPDATEMEMVAR(v == "SIRETURN" ? "SiRetDtl" : "CmRetDtl", settings)));
      if (n != 0 && d == 0) d = 1;
    }
    const long minimum = rule_minimum(type, v, d);
    if (n < 0 || (n != 0 && n < minimum)) {
      r.refusal = "Block " + util::trim(variables[e]) + ": a count of " + std::to_string(n) +
                  " lines does not fit; it needs at least " + std::to_string(minimum) + ".";
      return r;
    }
    add_blocks(blocks, type, variables[e], start, n, settings);
    start += n;
  }

  // Each counted statement belongs to the block whose lines cover it.
  std::vector<int> owner(counted.size(), -1);
  for (std::size_t b = 0; b < blocks.size(); ++b)
    for (long l = 0; l < blocks[b].count; ++l) {
      const long at = blocks[b].start + l;
      if (at >= 1 && at <= total && owner[at - 1] < 0) owner[at - 1] = static_cast<int>(b);
    }
  std::vector<Array> lines(blocks.size());
  std::vector<long> numbers(blocks.size(), 0);
  int current = blocks.empty() ? -1 : 0;  // leading comments join the first block
  std::size_t next_counted = 0;
  for (std::size_t i = 1; i <= statements.size(); ++i) {
    const std::string t = text_of(statements[i]);
    if (is_comment(statements[i])) {
      if (current >= 0) lines[current].add(Usual(Array{Usual(0L), Usual(t)}));
      continue;
    }
    const int b = owner[next_counted++];
    if (b < 0) {
      r.uncovered.push_back("statement " + std::to_string(next_counted) + ": " + util::trim(t));
      current = -1;
      continue;
    }
    current = b;
    lines[b].add(Usual(Array{Usual(++numbers[b]), Usual(t)}));
  }
  for (std::size_t b = 0; b < blocks.size(); ++b) r.blocks.add(Usual(Array{Usual(blocks[b].name), Usual(lines[b])}));
  return r;
}

namespace {
// Why a statement does not compile at the print-format level, followed by
// the statement; empty when it compiles or is a comment.
std::string compile_error_of(std::string t) {
  for (std::size_t at; (at = t.find(";\r\n")) != std::string::npos;) t.erase(at, 3);
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  if (util::trim(t).empty() || t.front() == '*') return {};
  std::string error;
  if (rt::Expression::try_compile(t, rt::Trust::Format, &error)) return {};
  return (error.empty() ? std::string("it does not compile") : error) + "\r\n" + util::trim(t);
}
}  // namespace

std::string untrusted_statement(const Array& blocks) {
  for (const Usual& bu : blocks.items()) {
    if (!bu.is_array() || bu.as_array().size() < 2) continue;
    const Array block = bu.as_array();
    const Array lines = block[2].is_array() ? block[2].as_array() : Array();
    for (const Usual& lu : lines.items()) {
      if (!lu.is_array() || lu.as_array().size() < 2) continue;
      const Array line = lu.as_array();
      if (std::string error = compile_error_of(text_of(line[2])); !error.empty())
        return "Block " + util::trim(text_of(block[1])) + ", line " + std::to_string(static_cast<long>(rt::number_or_zero(line[1]))) +
               ": " + error;
    }
  }
  return {};
}

// ---------------------------------------------------------------- the import

TextImportResult import_text_format(std::string_view type_in, long format_id, std::string_view file, bool ask,
                                    std::string_view kind) {
  TextImportResult r;
  const std::string type = util::trim(type_in);
  Array statements;
  if (kind == "D") {
    rt::Ref<FORMATCONVERTWINDOW> converter = rt::make_ref<FORMATCONVERTWINDOW>();
    converter->GETWINFMTARRAY(file, statements);
  } else {
    util::LOADFORMAT(util::trim(file), statements, nullptr, false);
  }
  if (statements.empty()) {
    r.message = "Not Converted " + util::trim(file) + "\r\nUse Import Format Option";
    util::error_box(r.message);
    return r;
  }
  std::string settings;
  for (const Usual& s : statements.items())
    if (!is_comment(s)) {
      settings = text_of(s);
      break;
    }
  if (settings.empty()) {
    r.outcome = TextImport::OnlyComments;
    return r;
  }
  const long variant = type == "SI" ? static_cast<long>(rt::number_or_zero(util::UPDATEMEMVAR("CMFOOTER", settings))) : 0;
  const Array catalogue = formats::GETFMTLAYOUT(type, variant);
  TextDivision division = divide_text_format(type, statements, catalogue);
  if (!division.refusal.empty() || catalogue.empty()) {
    r.outcome = TextImport::Refused;
    r.message = "Not Imported " + util::trim(file) + "\r\n" +
                (catalogue.empty() ? "The document type " + type + " has no blocks." : division.refusal);
    util::error_box(r.message);
    return r;
  }
  if (std::string bad = untrusted_statement(division.blocks); !bad.empty()) {
    r.outcome = TextImport::Refused;
    r.message = "Not Imported " + util::trim(file) + "\r\n" + bad;
    util::error_box(r.message);
    return r;
  }
  if (!division.uncovered.empty()) {
    std::string t = "These statements belong to no block and are not stored:";
    for (const std::string& s : division.uncovered) t += "\r\n" + s;
    util::warning_box("Import Format", t);
  }
  if (!formats::UPDATEFORMAT(type, format_id, division.blocks, ask)) {
    r.outcome = TextImport::Declined;
    return r;
  }
  r.outcome = TextImport::Stored;
  return r;
}

bool IMPORTTEXTFORMATVX(std::string_view type, long format_id, std::string_view file, bool ask, std::string_view kind) {
  import_text_format(type, format_id, file, ask, kind.empty() ? std::string_view("W") : kind);
  return true;
}

void register_format_conversion() {
  rt::register_class(FORMATCONVERTWINDOW::klass());
  rt::register_function("IMPORTTEXTFORMATVX", 3, 5, [](std::span<Usual> a) -> Usual {
    const std::string kind = a.size() > 4 && a[4].is_string() && !a[4].str().empty() ? a[4].str() : "W";
    return Usual(IMPORTTEXTFORMATVX(text_of(a[0]), static_cast<long>(rt::number_or_zero(a[1])), text_of(a[2]),
                                    a.size() > 3 && a[3].is_logic() && a[3].as_logic(), kind));
  }, rt::Trust::Program);
}

}  // namespace quim::report::fmtdoc
