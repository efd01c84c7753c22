// The browse table's keys: Alt-letter commands, spreadsheet-style keys, the
// typed search with completion, F2 cell editing and the placement of a
// lookup list next to its field.
#include <algorithm>
#include <utility>

#include "platform/gui/host.h"
#include "platform/runtime/symbol.h"
#include "ui/browse/table.h"
#include "ui/browse/table_internal.h"
#include "ui/dialogs/msgbox.h"
#include "ui/forms/form.h"
#include "util/server_guards.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;
using namespace table_detail;

namespace {

constexpr const char* kSpellingMistake = "Spelling Mistake";
constexpr const char* kNewValue = "New Value. Press <Esc>, then <Enter> to add.";
constexpr int kNoChar = -1;  // the Delete key handed on from the key-down

bool alt_only(unsigned m) { return (m & gui::ModAlt) && !(m & gui::ModControl) && !(m & gui::ModShift); }
bool ctrl_only(unsigned m) { return (m & gui::ModControl) && !(m & gui::ModAlt) && !(m & gui::ModShift); }

// The first n characters of a key, upper-cased; padded with blanks.
std::string head(const std::string& s, std::size_t n) {
  std::string h = rt::upper_ascii(s.substr(0, std::min(n, s.size())));
  h.resize(n, ' ');
  return h;
}

}  // namespace

std::string search_after_backspace(std::string_view text, std::string_view last_typed) {
  const std::string now = rt::upper_ascii(text);
  const std::string typed = rt::upper_ascii(last_typed);
  // After a completion the text goes back to what was typed.
  if (!typed.empty() && typed.size() < now.size() && now.starts_with(typed)) return std::string(last_typed);
  return std::string(text.substr(0, text.empty() ? 0 : text.size() - 1));
}

// ============================================================ key events

void TBTABLE::on_key_down(const gui::Event& e) {
  Ref<TBTABLE> keep(this);
  // On the grid the key reaches KEYDOWN through the grid, which offers it
  // to this window first.
  if (ODCBROWSER && e.control == ODCBROWSER.get() && focused() == e.control) {
    TBDATAWINDOW::on_key_down(e);
    if (!destroyed()) CELLSELECT();
    return;
  }
  if (key_down(e.key, e.modifiers, false) == 0) return;
  TBDATAWINDOW::on_key_down(e);
}

void TBTABLE::on_key_up(const gui::Event& e) {
  Ref<TBTABLE> keep(this);
  if (KEYUP(e.key, e.modifiers) == 0) return;
  TBDATAWINDOW::on_key_up(e);
}

void TBTABLE::on_char(const gui::Event& e) {
  Ref<TBTABLE> keep(this);
  if (cell_edit_.active) return;  // the cell editor takes what is typed
  KEYCHAR(e.key, e.modifiers);
}

int TBTABLE::KEYDOWN(int key, unsigned modifiers) { return key_down(key, modifiers, true); }

int TBTABLE::key_down(int key, unsigned modifiers, bool from_grid) {
  Ref<TBTABLE> keep(this);
  if (destroyed() || in_key_) return 1;
  const bool alt = modifiers & gui::ModAlt;
  const bool ctrl = modifiers & gui::ModControl;
  const bool shift = modifiers & gui::ModShift;
  const char letter = TBFORM::key_letter(key);
  auto active = [&](const char* c) { return TBTOOLBARISACTIVE(Symbol(c)); };

  escape_ended_edit_ = false;
  // Escape abandons a cell edit (a renderer's editor usually takes it
  // first); its release must not close the list then.
  if (cell_edit_.active && key == gui::vk::ESCAPE && !alt && !ctrl) {
    end_cell_edit(Usual(), false);
    escape_ended_edit_ = true;
    return 0;
  }
  if (FOREIGNSLE && key == gui::vk::F4)
    field_send(FOREIGNSLE, "KEYF4", {Usual(alt), Usual(shift), Usual(ctrl)});

  if (alt_only(modifiers)) {
    bool ran = true;
    if (letter == 'A' && LADDENABLED && active("TBADD"))
      TBADD();
    else if (letter == 'M' && LMODIFYENABLED && active("TBMODIFY"))
      TBMODIFY();
    else if (letter == 'V' && key != gui::vk::F7 && active("TBVIEW"))
      TBVIEW();
    else if (letter == 'R' && key != gui::vk::F3 && LREMOVEENABLED && active("TBREMOVE"))
      TBREMOVE();
    else if (letter == 'P' && LPRINTENABLED && active("TBPRINT"))
      TBPRINT();
    else if ((letter == 'X' || letter == 'C') && key != gui::vk::F9)
      TBEXIT();
    else if (letter == 'F')
      TBSEARCH();
    else if (letter == 'I')
      TBORDER();
    else if (letter == 'S' && key != gui::vk::F4)
      TBSELECT();
    else
      ran = false;
    if (ran) return 0;
  }
  if (!alt && !ctrl && !shift && key == gui::vk::F2 && LF2EDITENABLED && active("TBF2EDIT")) {
    TBF2EDIT();
    return 0;
  }
  if (ctrl_only(modifiers) && letter == 'W' && LVIEWLOGENABLED && active("TBADD")) {
    TBVIEWLOG();
    return 0;
  }
  if (DBLIBSTYLE && !alt && !ctrl && ODCBROWSER && focused() == ODCBROWSER.get()) {
    util::TableServer* s = server();
    if (key == gui::vk::DELETE_ && LREMOVEENABLED && active("TBREMOVE") && !ISEOF()) {
      TBREMOVE();
      return 0;
    }
    if (key == gui::vk::DOWN && LADDENABLED && active("TBADD") && s &&
        (s->EOF_() || s->RECNO() == ODCBROWSER->TBIBOTTOMRECNO())) {
      TBADD();
      return 0;
    }
    if (key == gui::vk::RETURN && LMODIFYENABLED && active("TBMODIFY") && !ISEOF()) {
      TBMODIFY();
      return 0;
    }
  }
  if (key == gui::vk::RETURN) {
    LPICKED = true;
    // Enter on the grid picks as a double-click does.
    if (SELECTBYENTER_ && ODCBROWSER && focused() == ODCBROWSER.get() && !alt && !ctrl) {
      CELLDOUBLECLICK();
      return 0;
    }
  }
  if (key == gui::vk::DELETE_) {
    in_key_ = true;
    KEYCHAR(kNoChar, modifiers);
    in_key_ = false;
  }
  // Tab on the grid of a searching list completes the text when released;
  // the focus stays.
  if (key == gui::vk::TAB && SELECTABLE_ && !alt && !ctrl && !shift && ODCBROWSER && focused() == ODCBROWSER.get())
    return 0;
  if (key == gui::vk::NEXT && ODCBROWSER) set_focus(ODCBROWSER.get());
  (void)from_grid;
  return 1;
}

int TBTABLE::KEYUP(int key, unsigned modifiers) {
  Ref<TBTABLE> keep(this);
  if (destroyed()) return 1;
  const bool alt = modifiers & gui::ModAlt;
  const bool ctrl = modifiers & gui::ModControl;
  if (!alt && !ctrl && key == gui::vk::ESCAPE) {
    // The release of the Escape that abandoned a cell edit leaves the
    // list open; a cell edit still open is abandoned, not the list.
    if (std::exchange(escape_ended_edit_, false)) return 0;
    if (cell_edit_.active) {
      end_cell_edit(Usual(), false);
      return 0;
    }
    TBEXIT();
    return 0;
  }
  if (key == gui::vk::TAB && !(modifiers & gui::ModShift) && ODCBROWSER && focused() == ODCBROWSER.get()) {
    KEYCHAR(gui::vk::TAB, modifiers);
    return 0;
  }
  return 1;
}

// ============================================================ typed search

long TBTABLE::search_length() const {
  if (ODCSELECTIONSLE && ODCSELECTIONSLE->FIELDSPEC()) return std::max(1L, ODCSELECTIONSLE->FIELDSPEC()->LENGTH());
  return 255;
}

void TBTABLE::set_status(std::string_view text) {
  search_status_ = text;
  STATUSMESSAGE(Usual(std::string(text)), Usual(1L));
}

void TBTABLE::seek_text(std::string_view text) {
  if (util::TableServer* s = server()) s->SEEK(Usual(rt::upper_ascii(TAG() + std::string(text))), true);
}

bool TBTABLE::KEYCHAR(int ch, unsigned modifiers) {
  Ref<TBTABLE> keep(this);
  util::TableServer* s = server();
  if (!s || destroyed()) return true;
  const bool held = (modifiers & gui::ModAlt) || (modifiers & gui::ModControl);
  if (held || ch == gui::vk::RETURN || ch == gui::vk::TAB) {
    if (ch == gui::vk::TAB && SELECTABLE_) complete_by_tab();
    return true;
  }
  const auto len = static_cast<std::size_t>(search_length());
  if (ch >= 32 && ch <= 255 && SELECTABLE_) {
    const std::string current = SEARCHVALUE();
    std::string text = current + static_cast<char>(ch);
    if (text.size() > len) text = current.substr(0, current.empty() ? 0 : current.size() - 1) + static_cast<char>(ch);
    CLASTTYPED = text;
    std::int64_t record = s->RECNO();
    seek_text(text);
    const std::string found = s->EOF_() ? std::string(len, ' ') : text_of(ORDERKEYVAL());
    if (s->EOF_() || rt::upper_ascii(text) != head(found, text.size())) {
      if (ALLOWNEW()) {
        std::int64_t past = s->RECNO();
        if (auto* d = as_dbf(s)) past = d->LASTREC() + 1;
        s->GOTO(past);
        record = past;
        SEARCHVALUE(text);
        set_status(kNewValue);
      } else {
        set_status(kSpellingMistake);
      }
    } else {
      record = s->RECNO();
      if (!ALLOWNEW()) {
        s->SKIP(1);
        const std::string next = s->EOF_() ? std::string(len, ' ') : text_of(ORDERKEYVAL());
        if (head(next, text.size()) > head(found, text.size())) {
          std::string whole = found;
          whole.resize(len, ' ');
          text = rtrim(whole);
        }
      }
      SEARCHVALUE(text);
      set_status("");
    }
    s->GOTO(record);
    ODCBROWSER->FOLLOWSERVER();
    return true;
  }
  if (ch >= 32 && ch <= 255) {
    const std::int64_t record = s->RECNO();
    seek_text(std::string(1, static_cast<char>(ch)));
    if (s->EOF_()) s->GOTO(record);
    ODCBROWSER->FOLLOWSERVER();
    return true;
  }
  const bool del = ch == kNoChar;
  if (SELECTABLE_ && !SEARCHVALUE().empty() && (del || ch == gui::vk::BACK)) {
    std::int64_t record = s->RECNO();
    util::NotificationPause quiet(s);
    if (del) {
      seek_text("");
      if (!s->EOF_() && !s->BOF()) {
        record = s->RECNO();
        SEARCHVALUE("");
      }
    } else {
      const std::string text = search_after_backspace(SEARCHVALUE(), CLASTTYPED);
      seek_text(text);
      if (!s->EOF_() && !s->BOF()) {
        record = s->RECNO();
        SEARCHVALUE(text);
      }
      CLASTTYPED.clear();
    }
    quiet.end();
    s->GOTO(record);
    ODCBROWSER->FOLLOWSERVER();
    set_status("");
  }
  return true;
}

bool TBTABLE::complete_by_tab() {
  util::TableServer* s = server();
  if (!s) return false;
  std::string text = SEARCHVALUE();
  const std::int64_t record = s->RECNO();
  s->SKIP(1);
  const std::string next = s->EOF_() ? std::string() : text_of(ORDERKEYVAL());
  s->GOTO(record);
  const std::string current = text_of(ORDERKEYVAL());
  const auto len = static_cast<std::size_t>(search_length());
  for (std::size_t pos = text.size() + 1; pos <= len; ++pos) {
    if (pos > current.size() || pos > next.size()) break;
    if (rt::upper_ascii(current.substr(pos - 1, 1)) != rt::upper_ascii(next.substr(pos - 1, 1))) break;
    text = current.substr(0, pos);
  }
  SEARCHVALUE(text);
  set_status("");
  ODCBROWSER->FOLLOWSERVER();
  return true;
}

std::string TBTABLE::SEARCHVALUE() const {
  if (FOREIGNSLE && FOREIGNSLE->has_access(Symbol("USEARCHVALUE")))
    return text_of(field_get(FOREIGNSLE, "USEARCHVALUE"));
  return CSEARCHTEXT;
}

std::string TBTABLE::SEARCHVALUE(std::string_view text) {
  const std::string t(text);
  CSEARCHTEXT = t;
  TEXTCONTROL* shown = ODCSELECTIONSLE.get();
  if (FOREIGNSLE) {
    if (FOREIGNSLE->has_assign(Symbol("USEARCHVALUE"))) FOREIGNSLE->set(Symbol("USEARCHVALUE"), Usual(t));
    FOREIGNSLE->set_value(Usual(t + "_"));
    shown = dynamic_cast<TEXTCONTROL*>(FOREIGNSLE.get());
  } else if (ODCSELECTIONSLE) {
    ODCSELECTIONSLE->set_value(Usual(t + "_"));
  }
  if (shown) shown->set_selection_range(static_cast<int>(t.size() + 1), static_cast<int>(t.size() + 1));
  return t;
}

std::string TBTABLE::TAG() const { return FOREIGNSLE ? text_of(field_get(FOREIGNSLE, "TAG")) : std::string(); }

Usual TBTABLE::ORDERKEYVAL() const {
  Usual key;
  if (FOREIGNSLE) {
    key = field_get(FOREIGNSLE, "ORDERKEYVAL");
  } else if (util::TableServer* s = server()) {
    if (auto* d = as_dbf(s))
      key = d->USED() ? d->ORDERKEYVAL() : Usual();
    else if (s->has_access(Symbol("ORDERKEYVAL")))
      key = s->get(Symbol("ORDERKEYVAL"));
  }
  if (ODCBROWSER && !ODCBROWSER->TBORDERINDEXORDER.empty() && !key.is_string()) key = Usual(key.is_nil() ? std::string() : key.str());
  return key;
}

bool TBTABLE::SEEK(const Usual& key) {
  TBDIRECTADDFLAG = false;
  util::TableServer* s = server();
  if (!s) return false;
  bool found = false;
  if (auto* d = as_dbf(s))
    found = d->SEEK(key);
  else
    found = s->SEEK(key, false);
  ODCBROWSER->FOLLOWSERVER();
  return found;
}

Usual TBTABLE::TBSEARCH() { return ODCBROWSER ? ODCBROWSER->TBSEARCH() : Usual(false); }

// ============================================================ cell editing

Usual TBTABLE::CELLEDIT(int mode, int, int column) {
  if (!ODCBROWSER) return {};
  if (mode == kCellEditAsk || mode == kCellEditAskMouse) {
    TBDATACOLUMN* c = ODCBROWSER->GETOPENCOLUMN(static_cast<std::size_t>(column > 0 ? column : ODCBROWSER->current_column()));
    if (c && c->EDITABLEBYF2 && c->is_field_column() && grid_editable_ && LF2EDITENABLED) {
      ODCBROWSER->CURRENTMODE = kGridModeCell;
      return Usual(true);
    }
    return Usual(false);
  }
  if (mode == kCellEditCancelled || mode == kCellEditAccepted || mode == kCellEditLeft) {
    ODCBROWSER->CURRENTMODE = SYMCURRENTMODE;
    grid_editable_ = false;
    cell_edit_ = {};
    ODCBROWSER->cell_edit_end = nullptr;
    ODCBROWSER->close_cell_editor();
    return Usual(true);
  }
  return {};
}

bool TBTABLE::TBF2EDIT() {
  Ref<TBTABLE> keep(this);
  if (!LF2EDITENABLED || reports_only() || !ODCBROWSER) return true;
  if (cell_edit_.active) return true;  // already editing
  const int column = ODCBROWSER->current_column();
  TBDATACOLUMN* c = ODCBROWSER->GETOPENCOLUMN(static_cast<std::size_t>(column));
  // A column is editable when it shows a field of the server (not an
  // expression or a computed access) and the list's table is not read-only.
  const bool editable = c && c->EDITABLEBYF2 && c->is_field_column() && !READONLY && !ISEOF();
  if (!editable) {
    if (gui::has_host())
      gui::host().message_box(owner().get(), "This Column is Not Editable", "Information",
                              gui::mb::OK | gui::mb::ICONINFORMATION);
    return true;
  }
  grid_editable_ = true;
  if (truth(CELLEDIT(kCellEditAsk, ODCBROWSER->current_row(), column))) {
    cell_edit_.active = true;
    cell_edit_.row = ODCBROWSER->current_row();
    cell_edit_.column = column;
    cell_edit_.recno = server() ? server()->RECNO() : 0;
    // The grid's editor: what the user types there comes back through the
    // column's field spec to end_cell_edit. The list may be gone by then.
    gui::WeakWindow list(this);
    ODCBROWSER->cell_edit_end = [list](const Usual& value, bool accept) {
      auto* t = dynamic_cast<TBTABLE*>(list.lock());
      return t ? t->end_cell_edit(value, accept) : false;
    };
    if (!ODCBROWSER->begin_cell_edit(column)) CELLEDIT(kCellEditCancelled, cell_edit_.row, column);
  } else {
    grid_editable_ = false;
  }
  return true;
}

bool TBTABLE::end_cell_edit(const Usual& value, bool accept) {
  Ref<TBTABLE> keep(this);
  if (!cell_edit_.active || !ODCBROWSER) return false;
  const CellEdit edit = cell_edit_;
  bool written = false;
  if (accept) {
    TBDATACOLUMN* c = ODCBROWSER->GETOPENCOLUMN(static_cast<std::size_t>(edit.column));
    util::TableServer* s = server();
    if (c && s) {
      if (s->RECNO() != edit.recno) s->GOTO(edit.recno);
      // field_put takes the record lock and reports a record locked
      // elsewhere; nothing is written then.
      written = s->write_field(c->field(), value);
      if (written) {
        if (auto* d = as_dbf(s)) d->COMMITANDUNLOCK();
      }
    }
    // A value that could not be written (reported already) keeps the edit
    // open, so what was typed is not lost; the user may try again or
    // abandon it.
    if (!written && c && s) return false;
  }
  CELLEDIT(accept ? kCellEditAccepted : kCellEditCancelled, edit.row, edit.column);
  ODCBROWSER->refresh();
  return written;
}

void TBTABLE::EDITFOCUSCHANGE(Control* lost, bool got_focus) {
  if (got_focus || !lost) return;
  TBDATAWINDOW::on_focus_lost(*lost);
}

// ============================================================ lookup placement

bool TBTABLE::REPOSITIONFORSLE(Control& field) {
  const int min_width = toolbar_row_width();
  const gui::Dimension design = ODESIGNSIZE.value_or(size());
  int W = std::max(design.width, min_width);
  int H = design.height;
  const int sw = static_cast<int>(screen_width()) - 8;
  const int sh = static_cast<int>(screen_height()) - 96;
  Window* fo = field.owner();
  const gui::Point fo_origin = fo ? fo->origin() : gui::Point{};
  const int X0 = fo_origin.x + field.origin().x;
  const int X1 = X0 + field.size().width;
  const int Y0 = fo_origin.y + field.origin().y;
  const int Y1 = Y0 + field.size().height;
  bool shrunk = false;
  if (H > Y0 + 4 && H > sh - Y1) {
    H = std::max(Y0 + 4, sh - Y1);
    shrunk = true;
  }
  if (W > X1 + 4 && W > sw - X0) W = std::max(X1 + 4, sw - X0);
  const int x = W > sw - X0 ? X1 + 4 - W : X0 + 4;
  int y = H > Y0 + 4 ? Y1 + 6 : Y0 + 4 - H;
  if (shrunk && !(H > Y0 + 4)) y += 25;
  set_geometry(gui::Point{x, y}, gui::Dimension{W, shrunk ? H - 25 : H});
  if (LAUTORESIZE && ODESIGNSIZE) RESIZEBROWSER();
  return true;
}

}  // namespace quim::ui
