#include "report/fmtdoc/formateditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gui/dialog_template.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/expr.h"
#include "report/fmtdoc/lineeditor.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "data/fieldspecs.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

Usual whole(long n) { return Usual(static_cast<std::int64_t>(n)); }

long number_of(const Usual& v) {
  if (v.is_number()) return static_cast<long>(std::lround(v.as_double()));
  if (v.is_string()) return std::atol(util::trim(v.str()).c_str());
  return 0;
}

std::string key_of(std::string_view name) { return rt::upper_ascii(util::trim(name)); }

const gui::Font& bold_sans8() {
  static const gui::Font f{"Microsoft Sans Serif", 8, true};
  return f;
}
const gui::Font& sans10() {
  static const gui::Font f{"Microsoft Sans Serif", 10, false};
  return f;
}
const gui::Font& courier10() {
  static const gui::Font f{"Courier New", 10, false};
  return f;
}

constexpr gui::TopLeftRect kLineGrid{2, 20, 420, 184};
// The height of a row of the line grid, in pixels.
constexpr int kLineRowHeight = 25;

Array line_structure() {
  return Array{Usual(Array{Usual("FMTLINENO"), Usual("N"), whole(3), whole(0)}),
               Usual(Array{Usual("FMTLINE"), Usual("M"), whole(10), whole(0)})};
}

// The statement the loader compiles from a stored line: the parts of a
// line continued with ";" CR LF joined.
std::string statement_of(std::string text) {
  for (std::size_t at; (at = text.find(";\r\n")) != std::string::npos;) text.erase(at, 3);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

bool comment_line(std::string_view text) {
  const std::string t = util::trim(text);
  return t.empty() || t[0] == '*';
}

Array lines_of(const Array& block) {
  return block.size() >= 2 && block[2].is_array() ? block[2].as_array() : Array();
}

}  // namespace

const FormatLayout& format_editor_layout(std::string_view resource) {
  static const gui::ControlTemplate controls[] = {
      {"TBCOMBOBOX", "MFMTBLOCK", "", {64, 3, 92, 72}},
      {"TBFIXEDTEXT", "SC_FMTBLOCK", "Block to Edit", {4, 4, 56, 12}, 0, 0, -1, &bold_sans8()},
  };
  static const FormatLayout inventory{
      {"FormatEditor", 426, 207, ui::dialog_font(), "Format Editor", controls}, 26, 24};
  static const FormatLayout accounting{
      {"FormatEditorAc", 425, 207, ui::dialog_font(), "Format Editor", controls}, 28, 25};
  return resource == "FormatEditorAc" ? accounting : inventory;
}

const FormatLayout& format_detail_layout(std::string_view resource) {
  static const gui::ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MFMTLINENO", "", {0, 0, 18, 13}, 0, 3, -1, &sans10()},
      {"TBMULTILINEEDIT", "MFMTLINE", "", {18, 0, 390, 13}, 0, 0, -1, &sans10()},
  };
  static const FormatLayout inventory{{"FormatDetail", 419, 13, ui::dialog_font(), "Description", controls}, 21, 14};
  static const FormatLayout accounting{
      {"FormatDetailAc", 419, 13, ui::dialog_font(), "Description", controls}, 22, 15};
  return resource == "FormatDetailAc" ? accounting : inventory;
}

// ---- the rules -------------------------------------------------------------------------

std::string line_source(std::string_view text) {
  std::string piece = std::string(text) + "\r\n", carried;
  Array list;
  util::LOADFMTLINE(piece, carried, list, true, false);
  for (const Usual& v : list.items()) {
    const std::string s = rt::text_or_empty(v);
    if (!s.empty() && s[0] != '*') return s;
  }
  return {};
}

std::string line_refusal(std::string_view text) {
  const std::string source = line_source(text);
  if (source.empty()) return {};
  return rt::Expression::try_compile(statement_of(source), rt::Trust::Format) ? std::string() : "Syntex Error";
}

std::optional<RefusedLine> refused_line(const Array& format) {
  for (const Usual& b : format.items()) {
    if (!b.is_array()) continue;
    const Array& block = b.as_array();
    const std::string name = block.size() >= 1 ? util::trim(rt::text_or_empty(block[1])) : std::string();
    for (const Usual& l : lines_of(block).items()) {
      if (!l.is_array() || l.as_array().size() < 2) continue;
      const std::string text = statement_of(rt::text_or_empty(l.as_array()[2]));
      if (comment_line(text)) continue;
      std::string error;
      if (!rt::Expression::try_compile(text, rt::Trust::Format, &error))
        return RefusedLine{name, number_of(l.as_array()[1]), error.empty() ? std::string("Syntex Error") : error};
    }
  }
  return std::nullopt;
}

std::string refused_line_message(const RefusedLine& r) {
  return "Block " + r.block + ", line " + std::to_string(r.line) + ": " + r.reason + "\r\nNothing was stored.";
}

Array sorted_for_storing(const Array& format) {
  Array out;
  for (const Usual& b : format.items()) {
    if (!b.is_array()) continue;
    const Array& block = b.as_array();
    std::vector<std::pair<long, Usual>> lines;
    for (const Usual& l : lines_of(block).items())
      if (l.is_array() && l.as_array().size() >= 2) lines.emplace_back(number_of(l.as_array()[1]), l.as_array()[2]);
    std::stable_sort(lines.begin(), lines.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    Array stored;
    long n = 0;
    for (const auto& [number, text] : lines) stored.add(Usual(Array{whole(++n), text}));
    out.add(Usual(Array{block.size() >= 1 ? block[1] : Usual(""), Usual(stored)}));
  }
  return out;
}

std::size_t find_block(const Array& format, std::string_view name) {
  const std::string key = key_of(name);
  for (std::size_t i = 1; i <= format.size(); ++i)
    if (format[i].is_array() && !format[i].as_array().empty() &&
        key_of(rt::text_or_empty(format[i].as_array()[1])) == key)
      return i;
  return 0;
}

std::size_t add_block(Array& format, std::string_view name, std::string_view caption) {
  Array lines{Usual(Array{whole(1), Usual("***" + std::string(caption) + "***")})};
  format.add(Usual(Array{Usual(std::string(name)), Usual(lines)}));
  return format.size();
}

Array all_blocks_view(Array& format, const Array& catalogue) {
  Array view;
  for (const Usual& entry : catalogue.items()) {
    if (!entry.is_array() || entry.as_array().size() < 2) continue;
    const std::size_t at = find_block(format, rt::text_or_empty(entry.as_array()[2]));
    if (at == 0) continue;
    Array block = format[at].as_array();
    Array lines = lines_of(block);
    std::vector<Usual> sorted(lines.items().begin(), lines.items().end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const Usual& x, const Usual& y) {
      return number_of(x.is_array() ? x.as_array()[1] : Usual()) < number_of(y.is_array() ? y.as_array()[1] : Usual());
    });
    Array in_order;
    for (const Usual& l : sorted) in_order.add(l);
    block[2] = Usual(in_order);
    format[at] = Usual(block);
    long n = 0;
    for (const Usual& l : sorted)
      if (l.is_array() && l.as_array().size() >= 2) view.add(Usual(Array{whole(++n), l.as_array()[2]}));
  }
  return view;
}

// ---- the editor ------------------------------------------------------------------------

FORMATEDITOR::FORMATEDITOR() = default;
FORMATEDITOR::~FORMATEDITOR() = default;

void FORMATEDITOR::INIT() {
  const gui::DialogTemplate& layout = format_editor_layout(resource_name()).dialog;
  const gui::DialogUnits u = ui::build_template(*this, layout);
  auto grid = rt::make_ref<ui::TBBROWSER>("MEDITBROWSER");
  const auto [origin, size] = u.place(kLineGrid, u.y(layout.height));
  grid->INIT(*this, origin, size);
  grid->set_font(courier10());
  ODCMEDITBROWSER = rt::Ref<gui::Control>(grid);
  ODCMFMTBLOCK = rt::Ref<gui::Control>(control(Symbol("MFMTBLOCK")));
  ODCSC_FMTBLOCK = rt::Ref<gui::Control>(control(Symbol("SC_FMTBLOCK")));
  TBDETAILBROWSER = ODCMEDITBROWSER;
  set_caption("Format Editor");
  HYPERLABEL(data::make_label(class_info().name(), "Format Editor", {}, "Format Editor"));
}

bool FORMATEDITOR::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                            const Usual& extra) {
  ISDETAIL = true;
  ISDETAILOPTIONAL(true);
  LALLOWALL = true;  // formats are not entries of a period
  set_caption("Edit Format -> ");
  lines_ = rt::make_ref<ui::BARRAYSERVER>(line_structure());
  lines_->USE(Array());
  if (auto* g = grid())
    g->USEWITHFS(lines_, {}, {}, {},
                 Usual(Array{Usual(Array{Usual("No"), Usual(Symbol("FMTLINENO")), whole(4)}),
                             Usual(Array{Usual("Description"), Usual(Symbol("FMTLINE")), whole(97)})}));
  return ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
}

ui::TBBROWSER* FORMATEDITOR::grid() const { return dynamic_cast<ui::TBBROWSER*>(ODCMEDITBROWSER.get()); }

rt::Ref<FORMATDETAIL> FORMATEDITOR::make_line_window() const { return rt::make_ref<FORMATDETAIL>(); }
rt::Ref<EDITFORMAT> FORMATEDITOR::make_line_editor() const { return rt::make_ref<EDITFORMAT>(); }

FORMATDETAIL* FORMATEDITOR::line_window() const {
  return detail_ && !detail_->destroyed() && detail_->visible() ? detail_.get() : nullptr;
}

void FORMATEDITOR::TBFORMAT() {
  data::DBFSERVER* s = SERVER();
  type_.clear();
  id_ = 0;
  std::string description;
  if (s && s->USED() && !s->EOF_()) {
    type_ = util::trim(rt::text_or_empty(s->FIELDGET(Usual("FMTSR"))));
    id_ = number_of(s->FIELDGET(Usual("FMTID")));
    description = util::trim(rt::text_or_empty(s->FIELDGET(Usual("FMTBLOCK"))));
  }
  Array catalogue;
  if (auto* f = dynamic_cast<formats::FORMAT*>(s)) catalogue = f->GETFMTBLOCKS(type_);
  std::vector<std::pair<std::string, Usual>> items;
  for (const Usual& e : catalogue.items())
    if (e.is_array() && e.as_array().size() >= 2)
      items.emplace_back(rt::text_or_empty(e.as_array()[1]), e.as_array()[2]);
  items.emplace_back("All Blocks", Usual("AllBlocks"));
  // The chooser is a sorted list: by caption.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(ODCMFMTBLOCK.get())) {
    box->fill(items);
    box->VALUE(Usual(""));
  }
  set_caption("Edit Format -> " + std::string("  (") + description + ")");
  FMTARRAY = util::LOADONEFORMAT(Usual(type_), id_, nullptr, false, Usual(rt::make_block([](std::span<const Usual> a) {
                                   return Usual(Array{a.size() > 1 ? a[1] : Usual(), Usual(util::rtrim(a.empty() ? std::string() : rt::text_or_empty(a[0])))});
                                 })));
  all_blocks_ = false;
  lines_->USE(Array());
  NDETAILCOUNT = 0;
  if (auto* g = grid()) g->refresh();
  set_line_commands(false);
  ui::TBFORM::TBFORMAT();
  if (ODCMFMTBLOCK) set_focus(ODCMFMTBLOCK.get());
}

void FORMATEDITOR::show_lines(const Array& lines, bool editable) {
  lines_->USE(lines);
  lines_->CLEARORDER();
  lines_->CREATEORDER(Usual("FMTLINENO"));
  lines_->GOTOP();
  NDETAILCOUNT = static_cast<long>(lines_->RECCOUNT());
  set_line_commands(editable);
  if (auto* g = grid()) {
    g->refresh();
    g->FOLLOWSERVER();
  }
}

void FORMATEDITOR::set_line_commands(bool on) {
  for (const char* b : {"TBADD", "TBMODIFY", "TBREMOVE", "TBOK", "KEYF2"}) {
    if (on)
      TBTOOLBARENABLE(Symbol(b));
    else
      TBTOOLBARDISABLE(Symbol(b));
  }
}

bool FORMATEDITOR::TBVALID_MFMTBLOCK(const Usual& value) {
  const std::string name = util::trim(rt::text_or_empty(value));
  if (name.empty()) return true;
  all_blocks_ = false;
  std::size_t at = find_block(FMTARRAY, name);
  if (at == 0 && rt::upper_ascii(name) == "ALLBLOCKS") {
    all_blocks_ = true;
    show_lines(GETALLBLOCKS(), false);
    return true;
  }
  if (at == 0) {
    std::string caption = name;
    if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(ODCMFMTBLOCK.get()))
      for (const auto& item : box->items())
        if (key_of(rt::text_or_empty(item.value)) == key_of(name)) caption = item.text;
    at = add_block(FMTARRAY, name, caption);
  }
  show_lines(lines_of(FMTARRAY[at].as_array()), true);
  return true;
}

Array FORMATEDITOR::GETALLBLOCKS() {
  Array catalogue;
  if (auto* f = dynamic_cast<formats::FORMAT*>(SERVER())) catalogue = f->GETFMTBLOCKS(type_);
  return all_blocks_view(FMTARRAY, catalogue);
}

long FORMATEDITOR::DETAILCOUNT_() const { return lines_ ? static_cast<long>(lines_->RECCOUNT()) : 0; }

std::string FORMATEDITOR::TBVALIDATERECORD(bool) {
  if (all_blocks_) return "INVALID_NOMESSAGE";
  return {};
}

bool FORMATEDITOR::TBOK() {
  rt::Ref<FORMATEDITOR> keep(this);
  if (all_blocks_ || line_window()) return false;
  if (const auto refused = refused_line(FMTARRAY)) {
    util::error_box(refused_line_message(*refused));
    return false;
  }
  if (!formats::UPDATEFORMAT(type_, id_, sorted_for_storing(FMTARRAY))) return false;
  const bool ok = ui::TBFORM::TBOK();
  if (ok && TBMASTERBROWSER && TBMASTERBROWSER->has_method(Symbol("CHANGEWINDOW")))
    TBMASTERBROWSER->send(Symbol("CHANGEWINDOW"), {Usual(Symbol("FORMATDESC"))});
  return ok;
}

bool FORMATEDITOR::TBCANCEL() {
  rt::Ref<FORMATEDITOR> keep(this);
  if (detail_ && !detail_->destroyed()) detail_->cancel();
  if (TBMASTERBROWSER && TBMASTERBROWSER->has_method(Symbol("CHANGEWINDOW")))
    TBMASTERBROWSER->send(Symbol("CHANGEWINDOW"), {Usual(Symbol("FORMATDESC"))});
  return ui::TBFORM::TBCANCEL();
}

bool FORMATEDITOR::KEYF2() {
  rt::Ref<FORMATEDITOR> keep(this);
  if (all_blocks_ || !lines_ || lines_->EOF_()) return true;
  bool braced = false;
  const std::string text = line_for_editing(rt::text_or_empty(lines_->FIELDGET(Usual("FMTLINE"))), &braced);
  if (text.empty()) return true;
  std::vector<LineRow> rows = UPDDATAARRAY(text, "ARG");
  if (rows.empty()) return true;
  rt::Ref<EDITFORMAT> e = EDITFORMAT::open(make_line_editor(), rt::Ref<gui::Window>(owner()), ODCMEDITBROWSER);
  line_editor_ = e;
  e->SHOW(text, "ARG", rt::Ref<gui::Window>(this), std::move(rows));
  return true;
}

EDITFORMAT* FORMATEDITOR::line_editor() const {
  return line_editor_ && !line_editor_->destroyed() ? line_editor_.get() : nullptr;
}

bool FORMATEDITOR::UPDATELINE(std::string_view text) {
  if (!lines_ || lines_->EOF_()) return false;
  bool braced = false;
  line_for_editing(rt::text_or_empty(lines_->FIELDGET(Usual("FMTLINE"))), &braced);
  lines_->FIELDPUT(Usual("FMTLINE"), Usual(line_after_editing(text, braced)));
  lines_->COMMIT();
  if (auto* g = grid()) g->refresh();
  return true;
}

bool FORMATEDITOR::ADDTOOLBAR() {
  TBTBWIDTH = 40;
  ui::TBFORM::ADDTOOLBAR(false, true);
  TBTOOLBARADDGAP();
  TBTOOLBARADD("Edit", Symbol("KEYF2"), Usual("F2->Edit Line"));
  TBTOOLBARSHOW();
  set_line_commands(!all_blocks_ && find_block(FMTARRAY, rt::text_or_empty(ODCMFMTBLOCK ? ODCMFMTBLOCK->value() : Usual())) != 0);
  return true;
}

bool FORMATEDITOR::TBDETAILDISPLAY(bool append, bool del) {
  rt::Ref<FORMATEDITOR> keep(this);
  if (all_blocks_ || !lines_ || lines_->data().empty() && !append) {
    if (!append) return false;
  }
  if (all_blocks_) return false;
  if (del) {
    if (lines_->EOF_()) return false;
    lines_->DELETE_();
    lines_->SKIP(1);
    if (lines_->EOF_()) lines_->SKIP(-1);
    NDETAILCOUNT = DETAILCOUNT_();
    if (auto* g = grid()) {
      g->refresh();
      g->FOLLOWSERVER();
    }
    return true;
  }
  if (!append && lines_->EOF_()) return false;
  if (!detail_ || detail_->destroyed()) {
    detail_ = make_line_window();
    gui::Window::construct(*detail_, rt::Ref<gui::Window>(owner()));
  }
  detail_->open_for(*this, append);
  return true;
}

void FORMATEDITOR::on_key_down(const gui::Event& e) {
  rt::Ref<FORMATEDITOR> keep(this);
  const unsigned mods = e.modifiers & (gui::ModAlt | gui::ModShift | gui::ModControl);
  if (e.key == gui::vk::F2) {
    if (mods == 0) KEYF2();
    return;  // F2 with a modifier does nothing here
  }
  ui::TBFORM::on_key_down(e);
}

void FORMATEDITOR::on_selection_change(const gui::Event& e) {
  rt::Ref<FORMATEDITOR> keep(this);
  ui::TBFORM::on_selection_change(e);
  if (e.control && e.control == ODCMFMTBLOCK.get()) TBVALID_MFMTBLOCK(ODCMFMTBLOCK->value());
}

void FORMATEDITOR::DESTROY() {
  rt::Ref<FORMATEDITOR> keep(this);
  if (detail_ && !detail_->destroyed()) detail_->DESTROY();
  detail_ = nullptr;
  if (line_editor_ && !line_editor_->destroyed()) line_editor_->DESTROY();
  line_editor_ = nullptr;
  ui::TBFORM::DESTROY();
}

rt::ClassInfo format_editor_class_info(std::string_view name, rt::Factory factory) {
  auto self = [](rt::Object& o) -> FORMATEDITOR& { return static_cast<FORMATEDITOR&>(o); };
  return rt::ClassInfo(name, &ui::TBFORM::klass())
          .factory(std::move(factory))
          .method("TBOK", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBOK()); })
          .method("TBCANCEL", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBCANCEL()); })
          .method("KEYF2", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).KEYF2()); })
          .method("ADDTOOLBAR", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).ADDTOOLBAR()); })
          .method("UPDATELINE",
                  [self](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).UPDATELINE(rt::text_or_empty(rt::arg(a, 0))));
                  })
          .method("TBVALID_MFMTBLOCK",
                  [self](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).TBVALID_MFMTBLOCK(rt::arg(a, 0)));
                  })
          .method("GETALLBLOCKS", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).GETALLBLOCKS()); })
          .method("TBDETAILDISPLAY",
                  [self](rt::Object& o, std::span<const Usual> a) {
                    const Usual add = rt::arg(a, 0), del = rt::arg(a, 1);
                    return Usual(self(o).TBDETAILDISPLAY(add.is_logic() && add.as_logic(),
                                                         del.is_logic() && del.as_logic()));
                  })
          .access("DETAILCOUNT", [self](rt::Object& o) { return whole(self(o).DETAILCOUNT_()); })
          .access("TBDETAILWINDOWATTOP", [](rt::Object&) { return Usual(true); })
          .access("TBDETAILWINDOWATTOPONGRID", [](rt::Object&) { return Usual(true); });
}

const rt::ClassInfo& FORMATEDITOR::klass() {
  static const rt::ClassInfo c =
      format_editor_class_info("FORMATEDITOR", [] { return rt::Ref<rt::Object>(rt::make_ref<FORMATEDITOR>()); });
  return c;
}

// ---- the line window -------------------------------------------------------------------

void FORMATDETAIL::INIT() {
  ui::build_template(*this, format_detail_layout(resource_name()).dialog, [](const gui::ControlTemplate& t) -> rt::Ref<gui::Control> {
    if (t.name != std::string_view("MFMTLINENO")) return {};
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    e->FIELDSPEC(rt::make_ref<data::NUMERIC3>());
    return e;
  });
  set_caption("Description");
  HYPERLABEL(data::make_label(class_info().name(), "Description", {}, "Description"));
  // The line wraps in its box rather than scrolling sideways, so that the
  // text stays in sight over the grid row.
  if (gui::Control* text = control(Symbol("MFMTLINE"))) text->set_word_wrap(true);
}

void FORMATDETAIL::fit_to_row(int row_height) {
  // As tall as the grid row it covers and a little more, and never so low
  // that a line running past the box's width hides behind its scroll bar;
  // both edits keep their widths and places across and fill the height
  // less a margin.
  const int height = std::max(row_height + 5, 64);
  resize({size().width, height});
  for (const char* name : {"MFMTLINENO", "MFMTLINE"})
    if (gui::Control* c = control(Symbol(name))) c->set_geometry({c->origin().x, 1}, {c->size().width, height - 7});
}

FORMATEDITOR* FORMATDETAIL::editor() const {
  auto* e = dynamic_cast<FORMATEDITOR*>(editor_.lock());
  return e && !e->destroyed() ? e : nullptr;
}

void FORMATDETAIL::open_for(FORMATEDITOR& editor, bool append) {
  editor_ = gui::WeakWindow(&editor);
  append_ = append;
  if (append)
    TBINIT();
  else
    TBREAD();
  fit_to_row(kLineRowHeight);
  // Over the grid, at the editor's line area.
  if (ui::TBBROWSER* g = editor.grid()) {
    const gui::Point at = editor.origin();
    ORIGIN(gui::Point{at.x + g->origin().x, at.y + g->origin().y + g->size().height - size().height});
  }
  editor.set_enabled(false);
  ui::TBDATAWINDOW::SHOW();
  if (gui::Control* c = control(Symbol(append ? "MFMTLINENO" : "MFMTLINE"))) set_focus(c);
}

void FORMATDETAIL::TBINIT() {
  ui::set_control_value(*this, "MFMTLINENO", whole(0));
  ui::set_control_value(*this, "MFMTLINE", Usual(""));
}

void FORMATDETAIL::TBREAD() {
  FORMATEDITOR* e = editor();
  ui::BARRAYSERVER* s = e ? e->line_server() : nullptr;
  if (!s || s->EOF_()) return TBINIT();
  ui::set_control_value(*this, "MFMTLINENO", whole(number_of(s->FIELDGET(Usual("FMTLINENO")))));
  ui::set_control_value(*this, "MFMTLINE", Usual(rt::text_or_empty(s->FIELDGET(Usual("FMTLINE")))));
}

std::string FORMATDETAIL::TBVALIDATERECORD() {
  gui::Control* c = control(Symbol("MFMTLINE"));
  return line_refusal(c ? rt::text_or_empty(c->value()) : std::string());
}

bool FORMATDETAIL::save() {
  rt::Ref<FORMATDETAIL> keep(this);
  FORMATEDITOR* e = editor();
  ui::BARRAYSERVER* s = e ? e->line_server() : nullptr;
  if (!s) return false;
  if (const std::string why = TBVALIDATERECORD(); !why.empty()) {
    util::error_box(why);
    if (gui::Control* c = control(Symbol("MFMTLINE"))) set_focus(c);
    return false;
  }
  gui::Control* no = control(Symbol("MFMTLINENO"));
  gui::Control* text = control(Symbol("MFMTLINE"));
  if (append_ || s->EOF_()) s->APPEND();
  s->FIELDPUT(Usual("FMTLINENO"), whole(number_of(no ? no->value() : Usual())));
  // A statement is kept as the code block the loader runs ("{||" ... "}"),
  // so that a line typed without the braces prints as it reads.
  const std::string typed = text ? rt::text_or_empty(text->value()) : std::string();
  const std::string source = line_source(typed);
  s->FIELDPUT(Usual("FMTLINE"), Usual(source.empty() ? typed : source));
  s->COMMIT();
  e->NDETAILCOUNT = e->DETAILCOUNT_();
  if (ui::TBBROWSER* g = e->grid()) {
    g->refresh();
    g->FOLLOWSERVER();
  }
  cancel();
  return true;
}

void FORMATDETAIL::cancel() {
  rt::Ref<FORMATDETAIL> keep(this);
  HIDE();
  if (FORMATEDITOR* e = editor()) {
    e->set_enabled(true);
    e->activate();
  }
}

void FORMATDETAIL::on_key_down(const gui::Event& e) {
  rt::Ref<FORMATDETAIL> keep(this);
  const unsigned mods = e.modifiers & (gui::ModAlt | gui::ModShift | gui::ModControl);
  gui::Control* text = control(Symbol("MFMTLINE"));
  if (e.key == gui::vk::ESCAPE && mods == 0) {
    cancel();
    return;
  }
  if ((mods == gui::ModAlt && e.key == gui::vk::of_char('O')) ||
      (e.key == gui::vk::TAB && mods == 0 && text && e.control == text)) {
    save();
    return;
  }
  ui::TBDATAWINDOW::on_key_down(e);
}

rt::ClassInfo format_detail_class_info(std::string_view name, rt::Factory factory) {
  return rt::ClassInfo(name, &ui::TBDATAWINDOW::klass()).factory(std::move(factory));
}

const rt::ClassInfo& FORMATDETAIL::klass() {
  static const rt::ClassInfo c =
      format_detail_class_info("FORMATDETAIL", [] { return rt::Ref<rt::Object>(rt::make_ref<FORMATDETAIL>()); });
  return c;
}

void register_format_editor_classes() {
  rt::register_class(FORMATEDITOR::klass());
  rt::register_class(FORMATDETAIL::klass());
}

}  // namespace quim::report::fmtdoc
