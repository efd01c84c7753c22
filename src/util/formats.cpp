#include "util/formats.h"

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "util/messages.h"
#include "util/server_guards.h"

namespace quim::util {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr std::size_t kPieceSize = 20480;
constexpr std::string_view kCrLf = "\r\n";

StatusWindow*& shell_status_slot() {
  static StatusWindow* w = nullptr;
  return w;
}

UpdateFormatFn& update_format_slot() {
  static UpdateFormatFn f;
  return f;
}

bool is_blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == s.npos; }

std::string trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == s.npos) return {};
  std::size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

std::string rtrim(std::string_view s) {
  std::size_t e = s.find_last_not_of(" \t");
  return e == s.npos ? std::string() : std::string(s.substr(0, e + 1));
}

bool starts_with_ci(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && rt::iequals(s.substr(0, p.size()), p);
}

std::string str4(long n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4ld", n);
  return buf;
}

void show(StatusWindow* w, std::string_view text) {
  if (w != nullptr) w->status_message(text, 1);
}

bool is_comment_line(std::string_view line) {
  std::size_t b = line.find_first_not_of(" \t");
  if (b == line.npos) return true;  // empty
  std::string_view s = line.substr(b);
  return s[0] == '*' || starts_with_ci(s, "NOTE") || s.substr(0, 2) == "&&";
}

// An element that a following statement line continues: a statement text not
// yet closed by "}".
bool is_open_statement(const Array& list) {
  if (list.empty()) return false;
  const Usual& last = list[list.size()];
  if (!last.is_string()) return false;
  std::string_view s = last.as_string();
  return !s.empty() && s.back() != '}' && s.front() != '*';
}

// Applies the statement rules to one statement line; returns 1 when it made
// a new element.
int add_statement(std::string_view raw, Array& list, bool compile) {
  std::string line = trim(raw);
  if (!line.empty() && line.back() == ';')
    line.pop_back();
  else if (line.empty() || line.back() != '}')
    line += '}';
  if (is_open_statement(list)) {
    Usual& last = list[list.size()];
    std::string joined = last.str();
    if (!compile) joined += ";\r\n";
    joined += line;
    last = Usual(joined);
    return 0;
  }
  if (line.compare(0, 2, "{|") != 0) line.insert(0, "{||");
  list.add(Usual(line));
  return 1;
}

// A comment line in text mode is kept as "*" and the line, unless it falls
// inside an open statement; compiling drops it.
void add_comment(std::string_view raw, Array& list, bool compile) {
  if (compile || is_open_statement(list)) return;
  list.add(Usual("*" + std::string(raw)));
}

// A statement must compile to a code block; anything else counts as a
// syntax error.
Usual compile_statement(std::string_view text) {
  try {
    Usual v = rt::try_macro_eval(text, rt::Trust::Format);
    return v.is_block() ? v : Usual();
  } catch (const rt::RuntimeError&) {
    return Usual();
  }
}

std::string remove_all(std::string s, std::string_view what) {
  for (std::size_t p; (p = s.find(what)) != s.npos;) s.erase(p, what.size());
  return s;
}

std::string padl_id(long id) {
  std::string s = std::to_string(id);
  if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
  return s;
}

std::string block_key(std::string_view block) {
  std::string s = rt::upper_ascii(block);
  if (s.size() < 40) s.append(40 - s.size(), ' ');
  return s;
}

double val(std::string_view s, bool* has_point = nullptr) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == s.npos) return 0;
  std::size_t j = i;
  if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
  bool point = false;
  while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || (s[j] == '.' && !point))) {
    if (s[j] == '.') point = true;
    ++j;
  }
  if (has_point) *has_point = point;
  std::string num(s.substr(i, j - i));
  if (num.empty() || num == "-" || num == "+" || num == ".") return 0;
  return std::strtod(num.c_str(), nullptr);
}

}  // namespace

StatusWindow* set_shell_status(StatusWindow* w) {
  StatusWindow* old = shell_status_slot();
  shell_status_slot() = w;
  return old;
}
StatusWindow* shell_status() { return shell_status_slot(); }

// ---------------------------------------------------------------- PARSING

namespace {

std::string parse_items(std::string& text, bool sep_mode, std::string_view sep,
                        std::optional<std::string_view> alt) {
  std::string item;
  for (;;) {
    std::size_t pos = std::string::npos, len = 1;
    if (sep_mode) {
      if (!sep.empty()) pos = text.find(sep), len = sep.size();
      if (pos == std::string::npos && alt && !alt->empty()) pos = text.find(*alt), len = alt->size();
    } else {
      pos = text.find('+');
      if (pos == std::string::npos) pos = text.find('/');
    }
    if (pos == std::string::npos) {
      item = std::move(text);
      text.clear();
    } else {
      item = text.substr(0, pos);
      text.erase(0, pos + len);
    }
    if (!is_blank(item) || text.empty()) return item;
  }
}

}  // namespace

std::string PARSING(std::string& text) { return parse_items(text, false, {}, std::nullopt); }

std::string PARSING(std::string& text, const Usual& separator, const Usual& alternative) {
  std::string sep = separator.is_logic() ? ";" : separator.is_string() ? separator.str() : "";
  std::optional<std::string_view> alt;
  if (alternative.is_string()) alt = alternative.as_string();
  return parse_items(text, true, sep, alt);
}

// ---------------------------------------------------------------- line rules

Usual LOADFMTLINE(std::string& piece, std::string& carried, Array& list, bool eof, bool compile) {
  long count = static_cast<long>(list.size());
  const Usual crlf{std::string(kCrLf)};
  while (!piece.empty()) {
    bool ended = piece.size() >= 2 && piece.compare(piece.size() - 2, 2, kCrLf) == 0;
    carried = PARSING(piece, crlf);
    bool complete = ended && piece.empty() && !is_blank(carried);
    bool used = false;
    if (is_comment_line(carried)) {
      if (!piece.empty() || complete || eof) {
        add_comment(carried, list, compile);
        carried.clear();
        used = true;
      }
    } else if (!piece.empty() || complete) {
      count += add_statement(carried, list, compile);
      carried.clear();
      used = true;
    }
    if (used) show(shell_status(), std::to_string(count));
  }
  if (eof) {
    // The file's last piece without a CR LF after it: Chr(26) padding goes,
    // the rest is a line like any other.
    carried = remove_all(std::move(carried), "\x1a");
    if (!is_blank(carried)) {
      if (is_comment_line(carried))
        add_comment(carried, list, compile);
      else
        add_statement(carried, list, compile);
    }
    carried.clear();
  }
  return list.empty() ? Usual("") : list[1];
}

std::string syntax_error_text(std::string_view where, std::string_view statement) {
  std::string out = "Syntex Error : Line No. " + std::string(where) + "\r\n\r\n";
  std::string_view rest = statement;
  while (!rest.empty()) {
    std::size_t nl = rest.find(kCrLf);
    std::string_view line = rest.substr(0, nl);
    rest = nl == rest.npos ? std::string_view() : rest.substr(nl + 2);
    do {
      std::size_t cut = line.size();
      if (cut > 80) {
        std::size_t sp = line.substr(0, 81).find_last_of(' ');
        cut = (sp == line.npos || sp == 0) ? 80 : sp;
      }
      out += std::string(line.substr(0, cut)) + "\r\n";
      line.remove_prefix(cut);
      if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    } while (!line.empty());
  }
  return out;
}

// ---------------------------------------------------------------- text files

namespace {

// Reads the file in pieces through the line rules; false when it cannot be
// opened (the list then stays as it was).
bool read_format_file(const std::string& path, Array& list, bool compile) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string carried, chunk(kPieceSize, '\0');
  for (;;) {
    in.read(chunk.data(), static_cast<std::streamsize>(kPieceSize));
    std::size_t n = static_cast<std::size_t>(in.gcount());
    bool last = n < kPieceSize;
    std::string piece = carried + chunk.substr(0, n);
    LOADFMTLINE(piece, carried, list, last, compile);
    if (last) break;
  }
  return true;
}

// Compiles the texts of list[from..]; false after the syntax-error box.
bool compile_elements(Array& list, std::size_t from, StatusWindow* status) {
  for (std::size_t i = from; i <= list.size(); ++i) {
    if (!list[i].is_string()) continue;
    show(status, std::to_string(i - from + 1));
    Usual block = compile_statement(list[i].as_string());
    if (block.is_nil()) {
      error_box(syntax_error_text(str4(static_cast<long>(i - from + 1)), list[i].as_string()));
      return false;
    }
    list[i] = block;
  }
  return true;
}

}  // namespace

long LOADFORMAT(std::string_view file, Array& list, StatusWindow* status, bool compile) {
  auto path = find_file(in_default_dir(file));
  if (!path) return 0;
  if (status == nullptr) status = shell_status();
  show(status, "Please wait ... Loading Format");
  if (!read_format_file(*path, list, compile)) return 0;
  if (compile && !compile_elements(list, 1, status)) return 0;
  show(status, "");
  return static_cast<long>(list.size());
}

long LOADFMT(std::string_view file, Array& list, StatusWindow* status) {
  auto path = find_file(in_default_dir(file));
  if (!path) return 0;
  if (status == nullptr) status = shell_status();
  show(status, "Please wait ... Loading Format");
  // Loaded on its own list, so that elements already in the caller's list
  // are neither joined to nor compiled again.
  Array mine;
  if (!read_format_file(*path, mine, true)) return 0;
  std::size_t from = list.size() + 1;
  for (const Usual& e : mine.items()) list.add(e);
  if (!compile_elements(list, from, status)) return 0;
  show(status, "");
  return static_cast<long>(mine.size());
}

// ---------------------------------------------------------------- the table

namespace {

struct Statement {
  long number = 0;
  std::string text;
};

// Reads one stored statement: the FMTLINE pieces of consecutive records of
// the same id, block and number.
Statement read_statement(TableServer& s, long id, const std::string& key) {
  Statement st;
  st.number = static_cast<long>(s.FIELDGET(Symbol("FMTLINENO")).as_long());
  while (!s.EOF_() && s.FIELDGET(Symbol("FMTID")).as_long() == id &&
         block_key(s.FIELDGET(Symbol("FMTBLOCK")).as_string()) == key &&
         s.FIELDGET(Symbol("FMTLINENO")).as_long() == st.number) {
    st.text += s.FIELDGET(Symbol("FMTLINE")).as_string();
    s.SKIP(1);
  }
  return st;
}

bool in_block(TableServer& s, long id, const std::string& key) {
  return !s.EOF_() && s.FIELDGET(Symbol("FMTID")).as_long() == id &&
         block_key(s.FIELDGET(Symbol("FMTBLOCK")).as_string()) == key;
}

rt::Ref<TableServer> open_formats() {
  rt::Ref<TableServer> s = open_table_class(Symbol("FORMAT"));
  if (s) s->SETORDER(Usual("FMT_CD"));
  return s;
}

}  // namespace

Array LOADONEFORMAT(const Usual& /*doc_type*/, long format_id, StatusWindow* status, bool compile,
                    const Usual& text_block, TableServer* server) {
  if (status == nullptr) status = shell_status();
  rt::Ref<TableServer> opened;
  if (server == nullptr) {
    opened = open_formats();
    if (!opened) return Array();
    server = opened.get();
  }
  Array result;
  {
    CloseOnExit closing(opened);  // a server the caller gave stays open
    server->SEEK(Usual(padl_id(format_id)), true);
    while (!server->EOF_() && server->FIELDGET(Symbol("FMTID")).as_long() == format_id) {
      Usual name = server->FIELDGET(Symbol("FMTBLOCK"));
      std::string key = block_key(name.as_string());
      std::string shown = trim(name.as_string());
      Array items;
      result.add(Usual(Array{name, Usual(items)}));
      while (in_block(*server, format_id, key)) {
        Statement st = read_statement(*server, format_id, key);
        if (compile) {
          if (!st.text.empty() && st.text[0] == '*') continue;
          std::string text = remove_all(st.text, ";\r\n");
          show(status, shown + " " + std::to_string(st.number));
          Usual block = compile_statement(text);
          if (block.is_nil()) {
            error_box(syntax_error_text(str4(st.number) + " of " + shown, text));
            return Array();
          }
          items.add(block);
        } else if (text_block.is_block()) {
          items.add(text_block.eval({Usual(st.text), Usual(st.number), name}));
        } else {
          items.add(Usual(st.text));
        }
      }
    }
  }
  show(status, "");
  return result;
}

Array LOADONEBLOCK(const Usual& /*doc_type*/, long format_id, std::string_view block,
                   StatusWindow* status, bool compile) {
  if (status == nullptr) status = shell_status();
  rt::Ref<TableServer> server = open_formats();
  if (!server) return Array();
  std::string key = block_key(block);
  std::string shown = trim(block);
  Array items;
  {
    CloseOnExit closing(server);
    server->SEEK(Usual(padl_id(format_id) + key), true);
    while (in_block(*server, format_id, key)) {
      Statement st = read_statement(*server, format_id, key);
      if (!compile) {
        items.add(Usual(st.text));
        continue;
      }
      if (!st.text.empty() && st.text[0] == '*') continue;
      // A line whose CR LF straddled a piece boundary was stored with its CR
      // alone (the blank remainder makes no piece): the CR ends the line.
      std::string stored = rtrim(st.text);
      if (!stored.empty() && stored.back() == '\r') stored.pop_back();
      std::string piece = stored + std::string(kCrLf), carried;
      Array fresh;
      Usual first = LOADFMTLINE(piece, carried, fresh, true, true);
      std::string text = first.is_string() ? first.str() : std::string();
      show(status, shown + " " + std::to_string(st.number));
      Usual compiled = compile_statement(text);
      if (compiled.is_nil()) {
        error_box(syntax_error_text(std::to_string(st.number) + " of " + shown, text));
        return Array();
      }
      items.add(compiled);
    }
  }
  show(status, "");
  return items;
}

// ---------------------------------------------------------------- editor helpers

long MYAT(std::string_view text, std::string_view set, std::string& found) {
  found.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (set.find(text[i]) != set.npos) {
      found = std::string(1, text[i]);
      return static_cast<long>(i + 1);
    }
  }
  return 0;
}

std::string MYLOADONEEXP(std::string& name, std::string& rest, std::string& whole, bool one,
                         std::string& separator, std::string& open, std::string& close) {
  static constexpr std::string_view openers = "({['\"";
  static constexpr std::string_view closers = ")}]'\"";
  std::string found;
  long p = MYAT(rest, openers, found);
  std::size_t comma = rest.find(',');
  whole = found;
  open = found;
  close.clear();
  name.clear();
  if (p > 0 && (comma == std::string::npos || static_cast<std::size_t>(p - 1) < comma)) {
    char opener = found[0];
    char closer = closers[openers.find(opener)];
    int depth = 1;
    name = rest.substr(0, p - 1);
    rest.erase(0, p);
    std::string collected;
    auto is_quote = [](char c) { return c == '\'' || c == '"'; };
    while (!rest.empty()) {
      char c = rest[0];
      if (c == opener && is_quote(opener)) {
        depth += depth > 0 ? -1 : 1;
      } else if (c == closer) {
        --depth;
      } else if (c == opener) {
        ++depth;
      }
      collected += c;
      rest.erase(0, 1);
      if (depth == 0 && !rest.empty() && openers.find(rest[0]) != openers.npos) {
        opener = rest[0];
        closer = closers[openers.find(opener)];
        depth = 1;
        collected += rest[0];
        rest.erase(0, 1);
      }
      if (depth == 0 && (one || (!rest.empty() && rest[0] == ','))) break;
    }
    close = std::string(1, closer);
    whole = found + collected;
    std::string result = collected.empty() ? collected : collected.substr(0, collected.size() - 1);
    rest = trim(rest);
    separator = one || rest.empty() ? std::string() : rest.substr(0, 1);
    if (!rest.empty() && rest[0] == ',') rest.erase(0, 1);
    return result;
  }
  separator.clear();
  if (comma != std::string::npos) {
    whole = rest.substr(0, comma);
    rest.erase(0, comma + 1);
    separator = ",";
    return whole;
  }
  whole = rest;
  rest.clear();
  return whole;
}

std::string MYFUNNAME(std::string_view text, std::string& before, std::string& delimiter) {
  before.clear();
  delimiter.clear();
  std::string ident;
  for (std::size_t i = text.size(); i-- > 0;) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isalnum(c) || c == '_') {
      ident.insert(ident.begin(), static_cast<char>(c));
      continue;
    }
    delimiter = std::string(1, static_cast<char>(c));
    before = std::string(text.substr(0, i + 1));
    break;
  }
  return ident;
}

Usual UPDATEMEMVAR(std::string_view name, std::string_view statement, bool replace,
                   std::string_view new_value) {
  std::string up = rt::upper_ascii(statement), key = rt::upper_ascii(name);
  std::size_t first = key.empty() ? std::string::npos : up.find(key);
  if (first == std::string::npos) return replace ? Usual(statement) : Usual(0);
  std::size_t next = up.find(key, first + 1);
  std::size_t pos = first;
  if (!replace) {
    std::string lead = trim(statement.substr(0, first));
    if (lead.compare(0, 3, "{||") == 0) lead = trim(lead.substr(3));
    bool takes = lead.empty() || lead.back() == ',' ||
                 (lead.size() >= 2 && lead.compare(lead.size() - 2, 2, ",;") == 0);
    if (!takes && next != std::string::npos) pos = next;
    std::string after = trim(statement.substr(pos + key.size()));
    if (after.compare(0, 2, ":=") != 0) return Usual(0);
    bool point = false;
    double v = val(std::string_view(after).substr(2, 10), &point);
    if (point) return Usual(v);
    return Usual(static_cast<long long>(v));
  }
  std::size_t b = statement.substr(0, first).find_last_not_of(" \t");
  bool takes = b != std::string_view::npos && (statement[b] == ',' || statement[b] == ';');
  if (!takes && next != std::string::npos) pos = next;
  std::string out = rtrim(statement.substr(0, pos + key.size()));
  std::string_view rest = statement.substr(pos + key.size());
  if (trim(rest).compare(0, 2, ":=") == 0) out += ":=";
  out += new_value;
  // The old value runs to the next ","; a last assignment keeps the
  // statement's closing brace.
  std::size_t comma = rest.find(',');
  if (comma == rest.npos) comma = rest.find('}');
  if (comma != rest.npos) out += rest.substr(comma);
  return Usual(out);
}

Array format_blocks_from_statements(const Array& blocks, const Array& statements) {
  Array result;
  std::size_t next = 1;
  for (const Usual& def : blocks.items()) {
    if (!def.is_array() || def.as_array().empty()) continue;
    Array d = def.as_array();
    long want = d.size() >= 3 && d[3].is_number() ? static_cast<long>(d[3].as_long()) : 0;
    Array items;
    long number = 0;
    while (number < want && next <= statements.size()) {
      const Usual& st = statements[next++];
      std::string text = st.is_string() ? st.str() : std::string();
      if (!text.empty() && text[0] == '*') {
        items.add(Usual(Array{Usual(0), Usual(text)}));
      } else {
        ++number;
        items.add(Usual(Array{Usual(number), Usual(text)}));
      }
    }
    result.add(Usual(Array{d[1], Usual(items)}));
  }
  return result;
}

UpdateFormatFn set_update_format(UpdateFormatFn fn) {
  UpdateFormatFn old = std::move(update_format_slot());
  update_format_slot() = std::move(fn);
  return old;
}

bool UPDATEFMTFILE(const Usual& doc_type, long format_id, const Array& blocks,
                   const Array& statements, bool ask) {
  if (!update_format_slot()) return false;
  update_format_slot()(doc_type, format_id, format_blocks_from_statements(blocks, statements), ask);
  return true;
}

// ---------------------------------------------------------------- registry

namespace {

// A status window reached by name (STATUSMESSAGE) through the run time.
class ObjectStatus : public StatusWindow {
 public:
  explicit ObjectStatus(rt::Ref<rt::Object> o) : o_(std::move(o)) {}
  void status_message(std::string_view text, int kind) override {
    o_->send(Symbol("STATUSMESSAGE"), {Usual(text), Usual(kind)});
  }

 private:
  rt::Ref<rt::Object> o_;
};

struct StatusArg {
  std::optional<ObjectStatus> adapter;
  StatusWindow* window = nullptr;
  explicit StatusArg(const Usual& v) {
    if (!v.is_object()) return;
    rt::Ref<rt::Object> o = v.as_object();
    if (auto* w = dynamic_cast<StatusWindow*>(o.get())) {
      window = w;
    } else if (o->has_method(Symbol("STATUSMESSAGE"))) {
      adapter.emplace(o);
      window = &*adapter;
    }
  }
};

}  // namespace

void register_formats_functions() {
  using rt::register_function;
  register_function("PARSING", 1, 3, [](std::span<Usual> a) -> Usual {
    std::string text = a[0].is_string() ? a[0].str() : std::string();
    std::string item = a.size() >= 2 ? PARSING(text, a[1], rt::arg(a, 2)) : PARSING(text);
    if (a[0].is_string()) a[0] = Usual(text);
    return Usual(item);
  });
  register_function("LOADFORMAT", 2, 4, [](std::span<Usual> a) -> Usual {
    if (!a[0].is_string() || !a[1].is_array()) return Usual(0);
    Array list = a[1].as_array();
    StatusArg status(rt::arg(a, 2));
    const Usual& c = rt::arg(a, 3);
    return Usual(LOADFORMAT(a[0].as_string(), list, status.window, c.is_logic() ? c.as_logic() : true));
  });
  register_function("LOADFMT", 2, 3, [](std::span<Usual> a) -> Usual {
    if (!a[0].is_string() || !a[1].is_array()) return Usual(0);
    Array list = a[1].as_array();
    StatusArg status(rt::arg(a, 2));
    return Usual(LOADFMT(a[0].as_string(), list, status.window));
  });
}

}  // namespace quim::util
