#include "commands/report_commands.h"

#include <cctype>
#include <stdexcept>

#include "app/optionpanel.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "ui/dialogs/param_boxes.h"
#include "util/strings.h"

namespace quim::app {

using rt::Symbol;
using rt::Usual;

namespace {

// ---- the notation of the Arguments column ---------------------------------------

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::vector<CommandArgument> list(char end) {
    std::vector<CommandArgument> out;
    blanks();
    if (at_end() || peek() == end) return out;
    for (;;) {
      out.push_back(argument());
      blanks();
      if (at_end() || peek() == end) return out;
      expect(',');
    }
  }

  bool at_end() const { return pos_ >= text_.size(); }
  [[noreturn]] void fail(std::string_view what) const {
    throw std::invalid_argument(std::string(what) + " at position " + std::to_string(pos_ + 1) + " of \"" +
                                std::string(text_) + "\"");
  }

 private:
  char peek() const { return text_[pos_]; }
  void blanks() {
    while (!at_end() && peek() == ' ') ++pos_;
  }
  void expect(char c) {
    blanks();
    if (at_end() || peek() != c) fail(std::string("'") + c + "' expected");
    ++pos_;
    blanks();
  }
  std::string quoted() {
    if (at_end() || peek() != '"') fail("a text in double quotes expected");
    const std::size_t close = text_.find('"', pos_ + 1);
    if (close == std::string_view::npos) fail("unclosed text");
    std::string s(text_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    return s;
  }
  std::string word() {
    const std::size_t start = pos_;
    while (!at_end() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')) ++pos_;
    if (pos_ == start) fail("a name expected");
    return std::string(text_.substr(start, pos_ - start));
  }

  CommandArgument::Piece piece() {
    CommandArgument::Piece p;
    if (!at_end() && peek() == '"') {
      p.text = quoted();
      return p;
    }
    const std::string rule = word();
    if (rule != "if" && rule != "or") fail("a text, if() or or() expected");
    p.kind = rule == "if" ? CommandArgument::Piece::Kind::IfOn : CommandArgument::Piece::Kind::OrBlank;
    expect('(');
    p.setting = word();
    expect(',');
    p.text = quoted();
    expect(')');
    return p;
  }

  CommandArgument argument() {
    CommandArgument a;
    if (at_end()) fail("an argument expected");
    const char c = peek();
    if (c == '`') {
      const std::size_t close = text_.find('`', pos_ + 1);
      if (close == std::string_view::npos) fail("unclosed symbol");
      a.value = Usual(Symbol(text_.substr(pos_ + 1, close - pos_ - 1)));
      pos_ = close + 1;
      return a;
    }
    if (c == '{') {
      ++pos_;
      std::vector<CommandArgument> items = list('}');
      expect('}');
      rt::Array arr;
      for (CommandArgument& i : items) {
        if (i.kind != CommandArgument::Kind::Value) fail("an array holds plain values only");
        arr.add(i.value);
      }
      a.value = Usual(arr);
      return a;
    }
    if (c == '$') {
      ++pos_;
      if (at_end() || !std::isdigit(static_cast<unsigned char>(peek())) || peek() == '0')
        fail("$1 to $9 expected");
      a.kind = CommandArgument::Kind::Own;
      a.own = peek() - '0';
      ++pos_;
      return a;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
      const std::size_t start = pos_++;
      while (!at_end() && std::isdigit(static_cast<unsigned char>(peek()))) ++pos_;
      a.value = Usual(std::stol(std::string(text_.substr(start, pos_ - start))));
      return a;
    }
    if (c == '"' || c == 'i' || c == 'o') {
      std::vector<CommandArgument::Piece> pieces{piece()};
      blanks();
      while (!at_end() && peek() == '+') {
        ++pos_;
        blanks();
        pieces.push_back(piece());
        blanks();
      }
      if (pieces.size() == 1 && pieces[0].kind == CommandArgument::Piece::Kind::Text) {
        a.value = Usual(pieces[0].text);
        return a;
      }
      a.kind = CommandArgument::Kind::Join;
      a.pieces = std::move(pieces);
      return a;
    }
    const std::string w = word();
    if (w == "TRUE")
      a.value = Usual(true);
    else if (w == "FALSE")
      a.value = Usual(false);
    else if (w != "NIL")
      fail("unknown word " + w);
    return a;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// A setting of the program-wide settings, read by its name.
Usual setting(const std::string& name) {
  if (settings::has_sysconst()) return settings::sysconst().get(Symbol(name));
  // No settings yet (a command reached before a company is current): the
  // settings' defaults.
  settings::SYSCONSTCLASS defaults;
  return defaults.get(Symbol(name));
}

std::string joined(const std::vector<CommandArgument::Piece>& pieces) {
  std::string out;
  for (const CommandArgument::Piece& p : pieces) {
    switch (p.kind) {
      case CommandArgument::Piece::Kind::Text:
        out += p.text;
        break;
      case CommandArgument::Piece::Kind::IfOn: {
        const Usual v = setting(p.setting);
        if (v.is_logic() && v.as_logic()) out += p.text;
        break;
      }
      case CommandArgument::Piece::Kind::OrBlank: {
        const Usual v = setting(p.setting);
        const std::string s = v.is_string() ? v.str() : std::string();
        out += util::trim(s).empty() ? p.text : s;
        break;
      }
    }
  }
  return out;
}

// ---- the commands ----------------------------------------------------------------

struct Parsed {
  const ReportCommandRow* row;
  std::vector<CommandArgument> args;
  std::string forward;  // the command a forwarder runs
  std::string title;
};

Usual run_command(const Parsed& c, rt::Object& shell, std::span<const Usual> own) {
  const std::vector<Usual> values = command_argument_values(c.args, own);
  if (!c.forward.empty()) return shell.send(Symbol(c.forward), values);
  auto* window = dynamic_cast<gui::Window*>(&shell);
  if (!window) return Usual(false);
  return Usual(launch_report(*window, Symbol(c.row->opens), values, c.title));
}

}  // namespace

std::vector<CommandArgument> parse_command_arguments(std::string_view text) {
  Reader r(text);
  std::vector<CommandArgument> out = r.list('\0');
  if (!r.at_end()) r.fail("',' expected");
  return out;
}

std::vector<Usual> command_argument_values(const std::vector<CommandArgument>& args,
                                           std::span<const Usual> own) {
  std::vector<Usual> out;
  out.reserve(args.size());
  for (const CommandArgument& a : args) {
    switch (a.kind) {
      case CommandArgument::Kind::Value:
        // An array belongs to one run: the report may change it.
        out.push_back(a.value.is_array() ? Usual(a.value.as_array().clone()) : a.value);
        break;
      case CommandArgument::Kind::Own:
        out.push_back(rt::arg(own, static_cast<std::size_t>(a.own - 1)));
        break;
      case CommandArgument::Kind::Join:
        out.push_back(Usual(joined(a.pieces)));
        break;
    }
  }
  return out;
}

std::string forwarded_command(std::string_view opens) {
  constexpr std::string_view kRuns = "runs ";
  if (opens.substr(0, kRuns.size()) != kRuns) return {};
  return std::string(opens.substr(kRuns.size()));
}

std::string report_title(const ReportCommandRow& row) {
  const std::string_view s = row.shows;
  if (s.size() >= 2 && s.back() == '"') {
    const std::size_t open = s.rfind('"', s.size() - 2);
    if (open == 0 || (open >= 2 && (s.substr(open - 2, 2) == "; " || s.substr(open - 2, 2) == ", ")))
      return util::trim(s.substr(open + 1, s.size() - open - 2));
  }
  std::string first(s.substr(0, s.find_first_of(";:,")));
  std::erase(first, '`');
  if (!first.empty()) first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
  return first;
}

std::string report_not_available_text(std::string_view title) {
  return "The report \"" + std::string(title) + "\" is not available in this version.";
}

bool launch_report(gui::Window& shell, Symbol report, std::span<const Usual> args, std::string_view title) {
  rt::Ref<rt::Object> made = rt::create_object(report);
  if (!made) {
    ui::boxes::info(&shell, "Report Not Available", report_not_available_text(title));
    // Nothing opened: the option panel, out of the way while a command
    // runs, comes back.
    if (rt::Ref<MAINOPTIONWINDOW> panel = main_option_panel(); panel && panel->owner().get() == &shell)
      panel->restore();
    return false;
  }
  // Owned by the shell; the parameters asked in a data window of the shell
  // rather than in a dialog.
  made->send(Symbol("INIT"), {Usual(rt::Ref<rt::Object>(&shell)), Usual(false), Usual(false)});
  made->send(Symbol("EXPOSE"), args);
  return true;
}

void add_report_commands(const rt::ClassInfo& shell_class) {
  for (const ReportCommandTable& t : report_command_tables()) {
    for (const ReportCommandRow& row : t.rows) {
      auto c = std::make_shared<Parsed>();
      c->row = &row;
      try {
        c->args = parse_command_arguments(row.arguments);
      } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string("report command ") + row.command + ": " + e.what());
      }
      c->forward = forwarded_command(row.opens);
      c->title = report_title(row);
      shell_class.add_method(row.command, [c](rt::Object& shell, std::span<const Usual> own) {
        return run_command(*c, shell, own);
      });
    }
  }
}

}  // namespace quim::app
