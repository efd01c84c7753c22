#include "report/fmtdoc/lineeditor.h"

#include <algorithm>

#include "data/fieldspec.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/shell_window.h"
#include "platform/runtime/codeblock.h"
#include "util/formats.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "ui/windows/dlgtemplate.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string upper3(std::string_view type) { return rt::upper_ascii(type.substr(0, std::min<std::size_t>(3, type.size()))); }

bool begins_exp(std::string_view type) { return upper3(type) == "EXP"; }

bool opens_bracket(std::string_view piece) {
  return !piece.empty() && (piece[0] == '(' || piece[0] == '{' || piece[0] == '[');
}

// A row whose piece is only the line-continuation mark of older formats:
// kept for joining, not shown.
bool continuation_row(std::string_view exp) { return util::trim(exp) == ";\r\n"; }

Usual whole(long n) { return Usual(static_cast<std::int64_t>(n)); }

const gui::Font& bold_sans8() {
  static const gui::Font f{"Microsoft Sans Serif", 8, true};
  return f;
}

constexpr gui::TopLeftRect kRowGrid{3, 0, 420, 113};

}  // namespace

const FormatLayout& edit_format_layout(std::string_view resource) {
  static const gui::ControlTemplate controls[] = {
      {"TBPUSHBUTTON", "PBOK", "&Ok", {387, 115, 34, 13}, 0, 0, -1, &bold_sans8()},
  };
  static const FormatLayout inventory{
      {"EditFormat", 426, 130, ui::dialog_font(), "DataWindow Caption", controls}, 26, 24};
  static const FormatLayout accounting{
      {"EditFormatAc", 425, 130, ui::dialog_font(), "DataWindow Caption", controls}, 28, 25};
  return resource == "EditFormatAc" ? accounting : inventory;
}

bool plain_row_type(std::string_view type) {
  const std::string u = upper3(type);
  return u == "ARG" || u == "EXP";
}

std::vector<LineRow> UPDDATAARRAY(std::string_view text_given, std::string_view type) {
  std::vector<LineRow> rows;
  const std::string given(text_given);
  const bool expression_list = upper3(type) == "ARG";
  std::string rest = given;
  bool whole_text = false;
  std::string last_piece;
  while (!rest.empty()) {
    std::string prefix, piece, separator, open, close;
    const std::string inner = util::MYLOADONEEXP(prefix, rest, piece, whole_text, separator, open, close);
    if (!whole_text && prefix + piece == given) {
      // One single call or bracketed expression: it runs to the end of the
      // text rather than stopping at a comma inside it.
      whole_text = true;
      rest = given;
      rows.clear();
      continue;
    }
    std::string lead, delimiter;
    const std::string name = util::MYFUNNAME(prefix, lead, delimiter);
    if (expression_list) {
      if (!lead.empty()) rows.push_back({"Exp.", lead, lead, "", "", ""});
      rows.push_back({name.empty() ? std::string("Exp.") : name, inner, piece, separator, open, close});
    } else {
      if (opens_bracket(piece)) piece = name + piece;
      if (!lead.empty()) rows.push_back({"Arg.", lead, lead, "", "", ""});
      rows.push_back({"Arg.", piece, piece, separator, open, close});
    }
    last_piece = piece;
  }
  if (rows.size() == 1 && last_piece == given) {
    const bool nothing_to_edit = expression_list ? begins_exp(rows[0].type) : plain_row_type(rows[0].type);
    if (nothing_to_edit) rows.clear();
  }
  return rows;
}

std::string join_rows(const std::vector<LineRow>& rows) {
  std::string out;
  for (const LineRow& r : rows) {
    if (!plain_row_type(r.type)) out += util::rtrim(r.type);
    out += r.exp;
    out += r.separator;
  }
  return out;
}

std::string handed_back_text(std::string_view text) {
  std::string t = util::trim(text);
  if (!t.empty() && t.back() == '\r') t.pop_back();
  return t;
}

namespace {

// An expression row written in brackets or quotes, "(a+b,c)": its statement
// is the text between them, so the text coming back goes between them again.
bool bracketed_expression(const LineRow& row) {
  return begins_exp(row.type) && row.start_tag.size() == 1 && row.end_tag.size() == 1 && row.exp.size() >= 2 &&
         row.exp.front() == row.start_tag.front() && row.exp.back() == row.end_tag.front() &&
         row.statement != row.exp;
}

}  // namespace

void take_into_row(LineRow& row, std::string_view text) {
  const std::string t = handed_back_text(text);
  const bool keep_tags = !plain_row_type(row.type) || bracketed_expression(row);
  row.exp = keep_tags ? row.start_tag + t + row.end_tag : t;
  row.statement = t;
}

std::string line_for_editing(std::string_view line, bool* braced) {
  // A stored line may end in the line break it was written with: the
  // closing brace is the last character before it.
  std::string t = util::trim(line);
  while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.pop_back();
  t = util::trim(t);
  const bool b = t.compare(0, 3, "{||") == 0;
  if (b) t = t.size() > 3 ? t.substr(3, t.size() - 4) : std::string();
  if (braced) *braced = b;
  return t;
}

std::string line_after_editing(std::string_view edited, bool braced) {
  const std::string t = handed_back_text(edited);
  // The loader runs a stored line as the code block it spells; a line
  // edited without its braces keeps them.
  return braced ? "{||" + t + "}" : t;
}

Array line_row_structure() {
  auto col = [](const char* name, const char* type, long len) {
    return Usual(Array{Usual(name), Usual(type), whole(len), whole(0)});
  };
  // A call's name may be longer than ten characters (ROUTUNDERLINE): the
  // type column holds the whole name so that joining gives it back.
  return Array{col("TYPE", "C", 40),    col("STATEMENT", "M", 10), col("EXP", "M", 10),
               col("SEPRATOR", "C", 1), col("STARTTAG", "C", 1),   col("ENDTAG", "C", 1)};
}

Array to_server_rows(const std::vector<LineRow>& rows) {
  Array out;
  for (const LineRow& r : rows)
    out.add(Usual(Array{Usual(r.type), Usual(r.statement), Usual(r.exp), Usual(r.separator), Usual(r.start_tag),
                        Usual(r.end_tag)}));
  return out;
}

std::vector<LineRow> from_server_rows(const Array& rows) {
  std::vector<LineRow> out;
  for (const Usual& v : rows.items()) {
    if (!v.is_array()) continue;
    const Array& a = v.as_array();
    auto at = [&](std::size_t i) { return i <= a.size() ? rt::text_or_empty(a[i]) : std::string(); };
    out.push_back({util::rtrim(at(1)), at(2), at(3), util::rtrim(at(4)), util::rtrim(at(5)), util::rtrim(at(6))});
  }
  return out;
}

// ---------------------------------------------------------------- the window

EDITFORMAT::EDITFORMAT() = default;
EDITFORMAT::~EDITFORMAT() = default;

void EDITFORMAT::INIT() {
  const gui::DialogTemplate& layout = edit_format_layout(resource_name()).dialog;
  const gui::DialogUnits u = ui::build_template(*this, layout);
  auto grid = rt::make_ref<ui::TBBROWSER>("MEDITFORMATBROWSER");
  const auto [origin, size] = u.place(kRowGrid, u.y(layout.height));
  grid->INIT(*this, origin, size);
  ODCMEDITFORMATBROWSER = grid;
  OCCPBOK = rt::Ref<gui::Control>(control(Symbol("PBOK")));
  rows_ = rt::make_ref<ui::BARRAYSERVER>(line_row_structure());
  rows_->USE(Array());
  grid->USEWITHFS(rows_, {}, {}, {},
                  Usual(Array{Usual(Array{Usual("Type"), Usual(Symbol("TYPE")), whole(10)}),
                              Usual(Array{Usual("Expression"), Usual(Symbol("EXP")), whole(90)})}));
  grid->cell_edit_end = [this](const Usual& value, bool accept) {
    if (accept && rows_ && !rows_->EOF_()) {
      rows_->FIELDPUT(Usual("EXP"), Usual(rt::text_or_empty(value)));
      rows_->COMMIT();
      // The cell shows what was typed, not the row as it was.
      if (ODCMEDITFORMATBROWSER) ODCMEDITFORMATBROWSER->refresh();
    }
    return true;
  };
  set_caption("DataWindow Caption");
  HYPERLABEL(data::make_label(class_info().name(), "DataWindow Caption", {}, "DataWindow Caption"));
  SETRESIZEABLE(Usual(false));
}

rt::Ref<EDITFORMAT> EDITFORMAT::open(rt::Ref<gui::Window> owner, rt::Ref<gui::Control> owner_grid) {
  return open(rt::make_ref<EDITFORMAT>(), std::move(owner), std::move(owner_grid));
}

rt::Ref<EDITFORMAT> EDITFORMAT::make_nested() const { return rt::make_ref<EDITFORMAT>(); }

rt::Ref<EDITFORMAT> EDITFORMAT::open(rt::Ref<EDITFORMAT> e, rt::Ref<gui::Window> owner,
                                     rt::Ref<gui::Control> owner_grid) {
  gui::Window::construct(*e, std::move(owner));
  e->OWNERBROWSER = std::move(owner_grid);
  return e;
}

void EDITFORMAT::SHOW(std::string_view, std::string_view type, rt::Ref<gui::Window> caller,
                      std::vector<LineRow> rows) {
  type_ = std::string(type);
  rows_->USE(to_server_rows(rows));
  rows_->SETFILTER(Usual(rt::make_block([](std::span<const Usual> a) {
    if (a.empty() || !a[0].is_object()) return Usual(true);
    auto* s = dynamic_cast<ui::BARRAYSERVER*>(a[0].as_object().get());
    return Usual(!(s && continuation_row(rt::text_or_empty(s->FIELDGET(Usual("EXP"))))));
  })));
  rows_->GOTOP();
  if (ODCMEDITFORMATBROWSER) ODCMEDITFORMATBROWSER->FOLLOWSERVER();
  set_caption(plain_row_type(type) ? std::string("Expression") : "Function -> " + std::string(type));
  OCALLINGWINDOW = gui::WeakWindow(caller.get());
  if (caller) caller->set_enabled(false);
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
  if (ODCMEDITFORMATBROWSER) set_focus(ODCMEDITFORMATBROWSER.get());
}

std::vector<LineRow> EDITFORMAT::rows() const { return rows_ ? from_server_rows(rows_->data()) : std::vector<LineRow>(); }

EDITFORMAT* EDITFORMAT::nested() const {
  return nested_ && !nested_->destroyed() ? nested_.get() : nullptr;
}

bool EDITFORMAT::PBOK() {
  rt::Ref<EDITFORMAT> keep(this);
  std::string joined;
  {
    // Every row takes part, the hidden continuation rows too.
    util::NotificationPause quiet(rows_.get());
    const Usual filter = rows_->FILTERUSUAL();
    rows_->CLEARFILTER();
    joined = join_rows(rows());
    rows_->SETFILTER(filter);
  }
  if (gui::Window* caller = OCALLINGWINDOW.lock(); caller && !caller->destroyed())
    caller->send(Symbol("UPDATELINE"), {Usual(joined)});
  if (!destroyed()) DESTROY();
  return true;
}

bool EDITFORMAT::UPDATELINE(std::string_view text) {
  if (!rows_ || rows_->EOF_()) return false;
  const std::int64_t at = rows_->RECNO();
  if (at < 1 || at > rows_->LASTREC()) return false;
  std::vector<LineRow> all = rows();
  LineRow& row = all[static_cast<std::size_t>(at - 1)];
  take_into_row(row, text);
  rows_->FIELDPUT(Usual("EXP"), Usual(row.exp));
  rows_->FIELDPUT(Usual("STATEMENT"), Usual(row.statement));
  rows_->COMMIT();
  if (ODCMEDITFORMATBROWSER) ODCMEDITFORMATBROWSER->refresh();
  return true;
}

bool EDITFORMAT::KEYF2() {
  if (!rows_ || rows_->EOF_()) return true;
  const std::string type = util::trim(rt::text_or_empty(rows_->FIELDGET(Usual("TYPE"))));
  const std::string statement = util::trim(rt::text_or_empty(rows_->FIELDGET(Usual("STATEMENT"))));
  if (statement.empty()) return true;
  std::vector<LineRow> rows = fmtdoc::UPDDATAARRAY(statement, type);
  if (rows.empty()) return true;
  rt::Ref<EDITFORMAT> e =
      open(make_nested(), rt::Ref<gui::Window>(owner()), rt::Ref<gui::Control>(ODCMEDITFORMATBROWSER));
  nested_ = e;
  e->SHOW(statement, type, rt::Ref<gui::Window>(this), std::move(rows));
  return true;
}

bool EDITFORMAT::edit_expression() {
  if (!ODCMEDITFORMATBROWSER || !rows_ || rows_->EOF_()) return false;
  return ODCMEDITFORMATBROWSER->begin_cell_edit(2);
}

void EDITFORMAT::close_without_result() {
  rt::Ref<EDITFORMAT> keep(this);
  if (!destroyed()) DESTROY();
}

void EDITFORMAT::DESTROY() {
  rt::Ref<EDITFORMAT> keep(this);
  if (EDITFORMAT* n = nested()) n->DESTROY();
  nested_ = nullptr;
  gui::Window* caller = OCALLINGWINDOW.lock();
  OCALLINGWINDOW = gui::WeakWindow();
  ui::TBDATAWINDOW::DESTROY();
  if (caller && !caller->destroyed()) {
    caller->set_enabled(true);
    if (caller->visible()) {
      // The caller becomes the shell's active child again, so that the
      // keys go back to the control that had them before this editor
      // opened (Alt+O, F2 on its grid).
      if (auto* shell = dynamic_cast<gui::ShellWindow*>(caller->owner().get()))
        shell->activate_child(*caller);
      else
        caller->activate();
    }
  }
}

void EDITFORMAT::on_key_down(const gui::Event& e) {
  rt::Ref<EDITFORMAT> keep(this);
  const unsigned mods = e.modifiers & (gui::ModAlt | gui::ModShift | gui::ModControl);
  if (e.key == gui::vk::F2 && mods == 0) {
    KEYF2();
    return;
  }
  if (mods == gui::ModAlt && e.key == gui::vk::of_char('C')) {
    close_without_result();
    return;
  }
  if (mods == gui::ModAlt && e.key == gui::vk::of_char('O')) {
    PBOK();
    return;
  }
  if (e.key == gui::vk::RETURN && mods == 0 && e.control == ODCMEDITFORMATBROWSER.get()) {
    edit_expression();
    return;
  }
  if (e.key == gui::vk::ESCAPE && mods == 0) return;  // taken on the key's release
  ui::TBDATAWINDOW::on_key_down(e);
}

void EDITFORMAT::on_key_up(const gui::Event& e) {
  rt::Ref<EDITFORMAT> keep(this);
  const unsigned mods = e.modifiers & (gui::ModAlt | gui::ModShift | gui::ModControl);
  if (e.key == gui::vk::ESCAPE && mods == 0) {
    close_without_result();
    return;
  }
  ui::TBDATAWINDOW::on_key_up(e);
}

void EDITFORMAT::on_button_click(gui::Control& c) {
  rt::Ref<EDITFORMAT> keep(this);
  if (&c == OCCPBOK.get()) {
    PBOK();
    return;
  }
  ui::TBDATAWINDOW::on_button_click(c);
}

void EDITFORMAT::on_cell_event(const gui::Event& e) {
  if (e.kind == gui::EventKind::CellDoubleClick && e.column == 2) edit_expression();
}

rt::ClassInfo line_editor_class_info(std::string_view name, rt::Factory factory) {
  auto self = [](rt::Object& o) -> EDITFORMAT& { return static_cast<EDITFORMAT&>(o); };
  return rt::ClassInfo(name, &ui::TBDATAWINDOW::klass())
          .factory(std::move(factory))
          .method("PBOK", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).PBOK()); })
          .method("KEYF2", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).KEYF2()); })
          .method("UPDATELINE", [self](rt::Object& o, std::span<const Usual> a) {
            return Usual(self(o).UPDATELINE(rt::text_or_empty(rt::arg(a, 0))));
          });
}

const rt::ClassInfo& EDITFORMAT::klass() {
  static const rt::ClassInfo c =
      line_editor_class_info("EDITFORMAT", [] { return rt::Ref<rt::Object>(rt::make_ref<EDITFORMAT>()); });
  return c;
}

void register_line_editor_classes() { rt::register_class(EDITFORMAT::klass()); }

}  // namespace quim::report::fmtdoc
