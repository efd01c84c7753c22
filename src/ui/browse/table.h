// The browse table `TBTABLE`: the data-list window of the program.
//
// A child data window that shows the records of one data server in a grid
// (TBBROWSER), with a command row along its bottom edge and the grid's
// context menu (TBENTRY) for the record commands, a typed (incremental)
// search over one column, F2 cell editing, and the hand-off of the current
// record to an entry form (a TBFORM subclass named by TBWINDOWSYM) for
// adding, changing, removing or viewing it.
//
// Two modes, fixed when the list is built:
//   master list  opened from a menu command; the full command row; closing
//                closes the grid's server (AUTOCLOSESERVER).
//   lookup list  opened by a table lookup field (FOREIGNSLE), which it
//                stands next to; it works read-only, takes its search text
//                from the field, and hides itself after a pick or when it
//                loses activation, handing the picked key back to the field.
//                The field is reached by name only (ALLOWNEW, TAG,
//                ORDERKEYVAL, USEARCHVALUE, KEYDOWNONSELECTION, ...), so any
//                single-line edit that answers those names can serve.
//
// A list class derives from TBTABLE and overrides POSTINIT: it sets
// TBWINDOWSYM and its caption, binds its server to the grid
// (ODCBROWSER->USEWITHFS(server, {}, {}, {}, columns)) and then calls the base
// POSTINIT with its options:
//
//   bool POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>& server,
//                 const Usual& extra, ListOptions o) override {
//     TBWINDOWSYM = Symbol("STATIONWINDOW");
//     set_caption("Station List");
//     auto s = data::open_table<STATION>();  // READONLY to its constructor
//     ODCBROWSER->USEWITHFS(s, {}, {}, {}, Array{Array{"Station Name", Symbol("PLNAME"), 25}});
//     return TBTABLE::POSTINIT(owner, id, s, extra, o);
//   }
//
//   auto list = make_ref<STATIONLIST>();
//   TBTABLE::construct(*list, shell, Usual(), {}, Usual());
//   list->SHOW();
//
// The extra settings are nil or {selectable, select-by-Enter, lookup field,
// index tag}. Every operation is also registered by name (late bound), so
// stored code, entry forms and lookup fields reach it as the program's other
// classes do.
//
// The filter while adding: TBADD sets the server's filter aside for as long
// as the add form is open and puts it back when the form hands back
// (TBDISPLAY), when the form cannot be opened, and when the list closes
// first; a filter is never left cleared behind the user's back.
//
// Positions are pixels in the owner's canvas, origin at its lower-left
// corner, y growing upward; the command row lies along the bottom edge, the
// grid above it, the selection edit above the grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "ui/controls/edits.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/menus.h"
#include "util/tablestate.h"

namespace quim::ui {

// The search text that Backspace leaves: the text without its last
// character, or, after a completion, what was typed without its last
// character (not the completed key without its last). `last_typed` is the
// text as last typed; a typed character that was refused was never part of
// the search text and is not taken back twice. Letters compare case-blind:
// a completion is upper case where the user typed lower case.
std::string search_after_backspace(std::string_view text, std::string_view last_typed);

// The grid's current-position modes the list switches between: the grid's
// standard one (what TBBROWSER::INIT sets) and whole-cell positioning.
inline constexpr int kGridModeStandard = 49;
inline constexpr int kGridModeCell = 3;

// The cell-edit stages the grid reports to CELLEDIT: asking whether an edit
// may begin (1, 2) and telling that it ended (3 accepted, 4 and 7 left).
inline constexpr int kCellEditAsk = 1;
inline constexpr int kCellEditAskMouse = 2;
inline constexpr int kCellEditAccepted = 3;
inline constexpr int kCellEditLeft = 4;
inline constexpr int kCellEditCancelled = 7;

// Arguments 5 to 14 of POSTINIT; an empty member takes its default.
struct ListOptions {
  std::optional<int> width;          // pixels; default from the columns
  std::optional<int> height;         // pixels; 200 in a lookup list, else 450
  std::optional<int> freeze;         // leading columns kept fixed
  std::optional<int> mode;           // the grid's current-position mode
  std::optional<int> search_column;  // the column of the typed search; 1
  std::optional<bool> add, modify, remove, print, print_default;  // TRUE
};

// A cell edit in progress: what a renderer shows an editor for.
struct CellEdit {
  bool active = false;
  int row = 0;     // 1-based among the shown rows
  int column = 0;  // 1-based among the open columns
  std::int64_t recno = 0;
};

class TBTABLE : public TBDATAWINDOW {
 public:
  TBTABLE();
  ~TBTABLE() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- set-up (table.cpp) -------------------------------------------------
  // Builds a list as its INIT does: PREINIT, the template (grid 100 and
  // selection edit 101), the caption "Data List", the server attached when
  // one is given, then POSTINIT (the subclass's, which calls the base).
  static void construct(TBTABLE& t, rt::Ref<Window> owner, const rt::Usual& id,
                        rt::Ref<util::TableServer> server, const rt::Usual& extra,
                        const ListOptions& options = {});
  // Creates a list of a class by name and builds it; empty when there is no
  // such class or it is not a browse table.
  static rt::Ref<TBTABLE> create(rt::Symbol class_name, rt::Ref<Window> owner, const rt::Usual& id = {},
                                 rt::Ref<util::TableServer> server = {}, const rt::Usual& extra = {});
  // By name a list is built as construct() builds it with no server, id or
  // extra settings (a class that needs a server opens its own).
  void construct_by_name(rt::Ref<Window> owner) override;

  using TBDATAWINDOW::POSTINIT;
  using TBDATAWINDOW::PREINIT;
  // A lookup list (extra settings naming a single-line edit as element 3)
  // works read-only; then the data window's PREINIT.
  virtual void PREINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                       const rt::Usual& extra);
  // Sizes, modes and command flags (see ListOptions); then the data
  // window's POSTINIT.
  virtual bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                        const rt::Usual& extra, ListOptions options = {});

  // ---- showing, layout, activation, closing (table.cpp) -------------------
  // Shows the list: the command row, centred on its owner, the direct add
  // or detail view when asked; a lookup list places itself by its field
  // and seeks the field's text.
  void SHOW() override;
  void SHOW(int show_state);
  bool SHOWOLD() { return true; }
  // Hook run whenever the grid moves to another record; nothing here.
  virtual bool TBSHOW() { return true; }
  // Builds the command row once.
  bool ADDTOOLBAR();
  // Fits the grid (and the selection edit above it) to the window.
  bool RESIZEBROWSER();
  bool RESIZE(const gui::Event& e);
  void ACTIVATE() override;
  bool DEACTIVATE();
  // FALSE, and the window stays, while the entry form is visible.
  bool QUERYCLOSE() override;
  bool ABNORMALDESTROY();
  // A master list closes its server (AUTOCLOSESERVER) and itself; a lookup
  // list only hides and hands the pick back to its field.
  void DESTROY() override;
  bool SETFOCUSTOPREVIEWWINDOW();

  // Enable and disable: each acts only when its command is offered, and
  // switches the command button and the context-menu item.
  bool ENABLEADDBUTTON();
  bool DISABLEADDBUTTON();
  bool ENABLEMODIFYBUTTON();
  bool DISABLEMODIFYBUTTON();
  bool ENABLEREMOVEBUTTON();
  bool DISABLEREMOVEBUTTON();
  bool ENABLEPRINTBUTTON();
  bool DISABLEPRINTBUTTON();
  bool ENABLEF2EDITBUTTON();
  bool DISABLEF2EDITBUTTON();
  bool ENABLEORDERBUTTON();
  bool DISABLEORDERBUTTON();

  // ---- accesses -----------------------------------------------------------
  bool AUTOCLOSESERVER() const { return AUTOCLOSESERVER_; }
  int BROWSERPOS() const { return BROWSERPOS_; }
  void BROWSERPOS(int pos) { BROWSERPOS_ = pos; }
  bool SELECTABLE() const { return SELECTABLE_; }
  void SELECTABLE(bool on) { SELECTABLE_ = on; }
  bool SELECTBYENTER() const { return SELECTBYENTER_; }
  void SELECTBYENTER(bool on) { SELECTBYENTER_ = on; }
  // The list shows no record.
  bool ISEOF() const;
  // FALSE in a master list; else the lookup field's ALLOWNEW.
  bool ALLOWNEW() const;
  // TRUE in a master list; else the lookup field's KEYDOWNONSELECTION.
  bool LKEYDOWN() const;
  virtual rt::Usual OPRINTINGREPORT() const { return {}; }
  TBTABLE* TTBTABLEATOMID() { return this; }
  virtual bool TBWINDOWATTOP() const { return false; }
  virtual bool TBWINDOWATTOPONGRID() const { return false; }
  // The shell's menu whatever is given.
  rt::Usual MENU(const rt::Usual& menu) override;
  using TBDATAWINDOW::MENU;
  bool is_lookup() const { return static_cast<bool>(FOREIGNSLE); }
  // The grid's server; null before one is bound.
  util::TableServer* server() const;

  // ---- keys and typed search (table_keys.cpp) -----------------------------
  // Answer 0 when the key was consumed (the grid then leaves it), else 1.
  int KEYDOWN(int key, unsigned modifiers);
  int KEYUP(int key, unsigned modifiers);
  // Typed search; always TRUE.
  bool KEYCHAR(int ch, unsigned modifiers);
  // The search text (the selection edit's in a master list, the lookup
  // field's in a lookup list), without the "_" mark.
  std::string SEARCHVALUE() const;
  std::string SEARCHVALUE(std::string_view text);
  // The lookup field's key prefix; "" in a master list.
  std::string TAG() const;
  // The key of the current record under the current order.
  rt::Usual ORDERKEYVAL() const;
  // Positions the server by its key; a list placed so is not opened on the
  // add form when shown.
  bool SEEK(const rt::Usual& key);
  rt::Usual TBSEARCH();
  // The grid's cell-edit stages (kCellEdit*); nil for others.
  virtual rt::Usual CELLEDIT(int mode, int row = 0, int column = 0);
  bool TBF2EDIT();
  // Ends the cell edit in progress as the grid would: an accepted value is
  // written to the edited record under its lock; a record locked elsewhere
  // is reported, nothing is written and the edit stays open (to try again
  // or abandon). False when nothing was written. While an edit is open the
  // grid shows its cell editor (TBBROWSER::begin_cell_edit), whose text
  // comes back here through the column's field spec; Escape abandons it.
  bool end_cell_edit(const rt::Usual& value, bool accept);
  const CellEdit& cell_edit() const { return cell_edit_; }
  // The grid takes typed values (during an F2 edit).
  bool grid_editable() const { return grid_editable_; }
  void EDITFOCUSCHANGE(Control* lost, bool got_focus);
  // Places a lookup list next to its field.
  bool REPOSITIONFORSLE(Control& field);
  // The status text last shown by the typed search.
  const std::string& search_status() const { return search_status_; }

  // ---- record commands and the entry form (table_commands.cpp) ------------
  virtual bool TBADD();
  virtual bool TBMODIFY();
  virtual bool TBREMOVE();
  virtual bool TBVIEW();
  void TBWINDOWDISPLAY(bool append = false, bool del = false, const rt::Usual& unused = {}, bool view = false);
  // The server the entry form works on: the grid's own, or a writable copy
  // when the grid's server is read-only.
  rt::Ref<util::TableServer> TBWINDOWSERVER();
  // The entry form hands back.
  virtual void TBDISPLAY();
  virtual bool TBSELECT();
  bool CELLDOUBLECLICK();
  bool CELLSELECT();
  // Closes the entry form and the list; FALSE while the form (or its detail
  // window) is visible.
  virtual bool TBEXIT();
  virtual rt::Usual TBORDER();
  bool TBPRINT() override;
  bool TBPRINTDEFAULT();
  bool TBVIEWLOG();

  // ---- instance variables -------------------------------------------------
  rt::Ref<TBBROWSER> ODCBROWSER;
  rt::Ref<TBSINGLELINEEDIT> ODCSELECTIONSLE;
  rt::Ref<rt::Object> TBWINDOW;  // the entry form, once opened
  // The list is being destroyed (its form goes with it).
  bool closing_down() const { return in_destroy_; }
  rt::Symbol TBWINDOWSYM;
  rt::Ref<TBENTRY> OENTRYMENU;
  bool AUTOCLOSESERVER_ = true;
  int NMARGINWIDTH = 0;
  int NMARGINHEIGHT = 0;
  int NBROWSERMINHEIGHT = 0;
  int NBROWSERMINWIDTH = 0;
  bool LAUTORESIZE = true;
  int BROWSERPOS_ = 0;
  int SYMCURRENTMODE = kGridModeStandard;
  bool SELECTABLE_ = false;
  rt::Ref<Control> FOREIGNSLE;
  bool SELECTBYENTER_ = false;
  bool LPICKED = false;
  std::string CSEARCHTEXT;
  std::string CLASTTYPED;
  std::optional<gui::Dimension> ODESIGNSIZE;
  bool LADDENABLED = false;
  bool LMODIFYENABLED = false;
  bool LREMOVEENABLED = false;
  bool LPRINTENABLED = false;
  bool LF2EDITENABLED = false;
  bool LVIEWLOGENABLED = false;
  bool TBDIRECTADDFLAG = false;
  bool LPRINTDEFAULTENABLED = false;
  bool DBLIBSTYLE = false;
  bool READONLY = false;
  rt::Ref<util::TableServer> OTBWINDOWSERVER;
  bool QUERYFLAG = false;
  rt::Ref<SEARCHCOLUMN> ODTLSEARCHCOLUMN;
  rt::Usual PFILTER;
  bool LSETRESOLUTION = true;

  // The search column's position (1-based) and its field length.
  int search_column() const { return search_column_; }
  long search_length() const;

 protected:
  void on_key_down(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;
  void on_char(const gui::Event& e) override;
  void on_cell_event(const gui::Event& e) override;
  void on_activate(const gui::Event& e) override;
  void on_deactivate(const gui::Event& e) override;
  void on_resize(const gui::Event& e) override;

 private:
  // table.cpp
  void build_template();
  bool switch_button(rt::Symbol command, bool flag, bool enable, void (TBENTRY::*menu_op)());
  void show_lookup();
  void lookup_hand_back();
  // table_keys.cpp
  int key_down(int key, unsigned modifiers, bool from_grid);
  void seek_text(std::string_view text);
  void set_status(std::string_view text);
  bool complete_by_tab();
  // table_commands.cpp
  bool save_filter();
  void restore_filter();
  bool form_visible() const;
  // The first steps of TBEXIT: closes the entry form (and its servers);
  // false, closing nothing, while the form or its detail window is visible.
  bool close_form();

  int search_column_ = 1;
  CellEdit cell_edit_;
  bool grid_editable_ = false;
  bool in_destroy_ = false;
  bool in_key_ = false;
  bool escape_ended_edit_ = false;  // the Escape pressed abandoned a cell edit
  std::string search_status_;
};

// Registers TBTABLE for creation by name.
void register_table_classes();

}  // namespace quim::ui
