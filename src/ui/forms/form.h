// The entry form: a data window that shows one record of a table server for
// adding, modifying, deleting or viewing it, optionally with the record's
// detail lines in a grid below the master fields.
//
// A browse table creates a form once, keeps it, and asks it to show a record
// in a mode (TBDISPLAY) each time the user presses Add, Modify, Remove or
// View; the form hides itself again after OK, Cancel or Close. A form whose
// fourth construction argument is the detail grid of another form is that
// form's detail window: it edits one detail line while its master is
// disabled.
//
// Derived forms fill in the hooks: TBINIT (a new entry), TBREAD (an existing
// one), TBFORMAT, TBSHOW, TBFORMLOAD / TBFORMUNLOAD, TBVALIDATERECORD,
// TBUPDATE (controls into fields, then the base commits) and TBDELETE.
//
// The form also guards closed periods (an entry dated on or before the
// data-lock date may not be added, changed or deleted; its date must lie in
// the financial year), registers itself with the node table so numbers it
// reserves can be told apart from other open forms', and writes
// transaction-log entries when a derived form supplies an id.
//
// Promises:
//  - OK writes only under the record's lock. When the lock (or the append of
//    a new record) cannot be had, nothing is written, the form stays open
//    with the user's values and the entry is not reported as saved.
//  - Cancel and Close discard what the record buffer holds, release this
//    station's locks on the server and never commit.
//  - Delete locks the master record before it touches any detail line; a
//    detail line that cannot be deleted is reported, and the master record
//    is then kept so no line is left without its entry.
//  - Operations that the detail-grid and keyboard code provide (ADDTOOLBAR,
//    F2EDIT, KEYESCPRESSED, TBWINDOWPOS, TBDETAILDISPLAY, ...) are reached by
//    name and skipped while the class table lacks them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "data/fieldspec.h"
#include "data/trnlog.h"
#include "platform/gui/menu.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "ui/windows/datawindow.h"

namespace quim::ui {

class TBFORM : public TBDATAWINDOW {
 public:
  TBFORM();
  ~TBFORM() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- construction ------------------------------------------------------
  // Builds a form as a derived form's constructor does: PREINIT with the
  // four arguments, INIT (the derived form adds its controls), the server
  // attached (the one given, else the form's own table), then POSTINIT.
  // `extra` is the browse table that owns the form, or the detail grid of
  // the master form when this is a detail window, or nil.
  static void construct(TBFORM& form, rt::Ref<Window> owner, const rt::Usual& id,
                        rt::Ref<data::DBFSERVER> server, const rt::Usual& extra);
  // Creates a form of a class by name and builds it; empty when there is no
  // such class or it is not an entry form.
  static rt::Ref<TBFORM> create(rt::Symbol class_name, rt::Ref<Window> owner, const rt::Usual& id,
                                rt::Ref<data::DBFSERVER> server, const rt::Usual& extra);

  using TBDATAWINDOW::POSTINIT;
  using TBDATAWINDOW::PREINIT;
  // Takes the data-lock settings, clears CREATELOGENTRY, decides whether the
  // form is a detail window, then the data window's PREINIT.
  virtual rt::Usual PREINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                            const rt::Usual& extra);
  virtual bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                        const rt::Usual& extra);
  // The server of the form's own table, opened when the form is built
  // without one. None in the base.
  virtual rt::Ref<data::DBFSERVER> open_own_server() { return {}; }
  // Attaches the table server the form edits (also as the data window's
  // server).
  bool USE(rt::Ref<data::DBFSERVER> server);
  data::DBFSERVER* SERVER() const { return server_.get(); }
  const rt::Ref<data::DBFSERVER>& server_ref() const { return server_; }

  bool UPDATEISMASTER(const rt::Usual& extra);
  // Every entry form shows the main window's menu, whatever is assigned.
  rt::Usual MENU(const rt::Usual& menu) override;
  using TBDATAWINDOW::MENU;

  // ---- display -----------------------------------------------------------
  // Shows the form for the record (ignored in add mode) in the mode of the
  // flags; modify mode is all three false.
  void TBDISPLAY(bool append, bool del, std::int64_t recno, bool view);
  void SHOW() override;
  // Never closes by itself: runs the Esc handling and answers false.
  bool QUERYCLOSE() override;
  // Where a plain window destroys itself, the form cancels.
  bool ABNORMALDESTROY();
  // Releases the in-use mark, closes the log, then the data window's DESTROY.
  // A form destroyed while it shows an entry of its list (the Exit menu's
  // Yes) throws the entry away and releases its lock first, and its list is
  // back once the form is gone, as after Cancel.
  void DESTROY() override;
  // View mode: disables every visible enabled control (true) or enables
  // again the ones it disabled (false).
  bool MAKEREADONLY(bool flag);
  // Another form of this class is open under the same owner.
  bool ISSECONDFORM() const;

  bool ISAPPENDMODE() const { return LAPPENDMODE; }
  bool ISDELETEMODE() const { return LDELETEMODE; }
  bool ISVIEWMODE() const { return LVIEWMODE; }
  bool ISDETAILOPTIONAL() const { return LISDETAILOPTIONAL; }
  void ISDETAILOPTIONAL(bool on) { LISDETAILOPTIONAL = on; }
  static std::string CDEFMSGSTRING() { return "Invalid Record or InSufficiant Information"; }
  // The window's status: the hyperlabel of the last failed check (its
  // description is the message); empty when none.
  const rt::Ref<data::HyperLabel>& STATUS() const { return status_; }

  // ---- hooks of derived forms --------------------------------------------
  virtual void TBINIT() {}
  virtual void TBREAD() {}
  virtual void TBFORMAT() {}
  virtual void TBSHOW() {}
  virtual bool TBFORMLOAD() { return true; }
  virtual bool TBFORMUNLOAD(bool /*saved*/) { return true; }
  // An error text; empty when the record is valid. The text
  // "INVALID_NOMESSAGE" refuses the entry without a box.
  virtual std::string TBVALIDATERECORD(bool /*detail_check*/) { return {}; }
  // Restrict the form's server to the current entry, and put the focus on
  // the first field: nothing in the base.
  virtual bool SETSCOPE(bool /*flag*/ = true) { return true; }
  virtual bool TBSETFOCUS() { return true; }

  // ---- saving, cancelling, deleting --------------------------------------
  bool TBOK();
  bool TBCANCEL();
  bool TBCLOSE();
  virtual void TBDEL();
  bool TBDELONOK();
  bool TBVALID(bool detail_check, std::string_view default_message = {});
  bool TBVALIDCHECK();
  bool TBAPPEND();
  bool SERVERAPPEND();
  // Write hook: the base commits and unlocks when `commit` is true. The
  // form runs it with a watch on its server: when a field refuses its value
  // nothing of the entry is stored (see store_entry).
  virtual void TBUPDATE(bool commit = true);
  // The control that shows a field of the form's server: the one named
  // after the field, else after it with the "M" of a memory variable in
  // front (MCONAME shows CONAME). Null when there is none.
  virtual Control* control_for_field(rt::Symbol field) const;
  // Delete hook: the base deletes the current record under its lock and,
  // with `move`, steps to the next record (back one at the end).
  virtual void TBDELETE(bool move = true);
  // Deletes every record of the (scoped) server through TBDELETE; the number
  // of records that stayed is kept for the caller (lines_not_deleted()).
  void TBDELETEALL(bool move);
  std::size_t lines_not_deleted() const { return lines_not_deleted_; }
  rt::Usual TBADD();
  rt::Usual TBMODIFY();
  rt::Usual TBREMOVE();
  // Hands one entry to the transaction log; a blank id writes nothing.
  virtual bool UPDATELOG(const rt::Usual& trn_id, const rt::Usual& seq_no = rt::Usual(),
                         const rt::Usual& items = rt::Usual(), const rt::Usual& quantity = rt::Usual(),
                         const rt::Usual& amount = rt::Usual());

  // ---- first date and data-lock date -------------------------------------
  virtual bool FIRSTDATECONTROL(Control* control = nullptr);
  bool FIRSTDATEINIT();
  bool FIRSTDATEVALIDATION(const rt::Usual& value, Control* control, const rt::Usual& unused = rt::Usual(),
                           bool message = true);
  bool FIRSTDATEDELCHECK();
  // The lock date holds this operator (every operator but a super user
  // working without a user code).
  bool lock_applies() const;
  // A lock date is set and holds this operator.
  bool lock_date_used() const;

  // ---- numbers and in-use marks ------------------------------------------
  Control* GLOBALNOCTRL() const { return OGLOBALNOCTRL.get(); }
  void GLOBALNOCTRL(Control* c) { OGLOBALNOCTRL = rt::Ref<Control>(c); }
  std::string MACHINEIDCLASSNAME() const;
  bool CHECKGLOBALNOCTRL();
  virtual bool GLOBALUNIQUECHECK(const rt::Usual& value, Control* control, bool message,
                                 const rt::Usual& order = rt::Usual());

  // ---- lists for scheduled mailing ---------------------------------------
  bool GETREPORTARRAY(rt::Usual& out);
  bool GETSENDARRAY(rt::Usual& out);
  bool GETTRANSACTIONARRAY(rt::Usual& out);
  bool PBLISTARRAY(const rt::Usual& kind, rt::Usual& display_rows, rt::Usual& data_rows);
  bool GETLOGSERIES(rt::Usual& out);

  // ---- helpers shared with the detail-grid and keyboard code -------------
  // The table server of the detail grid (its SERVER); none without one.
  data::DBFSERVER* detail_server() const;
  // Sends an operation by name when the class has it; `otherwise` when not.
  rt::Usual send_if(rt::Symbol name, std::initializer_list<rt::Usual> args = {},
                    const rt::Usual& otherwise = rt::Usual());
  // The browse table's (or master form's) value of an access; nil when the
  // object lacks it.
  static rt::Usual get_if(const rt::Ref<rt::Object>& o, rt::Symbol name);
  static bool truth(const rt::Usual& v) { return v.is_logic() && v.as_logic(); }
  // An information box titled with the form's caption.
  void info(std::string_view text);

  // ---- instance variables ------------------------------------------------
  std::int64_t NCURRENTREC = 0;
  rt::Ref<gui::Menu> OOKMENU;   // internal: the TBOK context menu
  rt::Ref<gui::Menu> ODELMENU;  // internal: the TBDEL context menu
  rt::Ref<rt::Object> TBMASTERBROWSER;
  rt::Ref<TBFORM> TBMASTERWINDOW;
  rt::Ref<TBFORM> TBDETAILWINDOW;
  rt::Symbol TBDETAILWINDOWSYM;
  rt::Ref<Control> TBDETAILBROWSER;
  bool LAPPENDMODE = false;
  bool LDELETEMODE = false;
  bool LVIEWMODE = false;
  bool CONTINUE = false;
  bool APPENDRECORD = false;
  bool ISDETAIL = false;
  bool LISDETAILOPTIONAL = false;
  bool ISMASTER = false;
  long NDETAILCOUNT = 0;
  bool LESCPRESSED = false;
  // internal: the data-lock state, taken when the form is built
  bool LLOCKDATEOK = true;
  rt::Date DLOCKDATE;
  bool LSUPERUSER = false;
  bool LALLOWALL = false;
  rt::Date DSTARTFY;
  rt::Date DENDFY;
  bool APPENDDETAIL = false;
  bool CREATELOGENTRY = false;
  rt::Ref<data::TRNLOG> OTRNLOG;
  std::vector<rt::Ref<Control>> AF2EDITABLECONTROLS;
  std::vector<rt::Ref<Control>> AVIEWLOCKCONTROLS;
  std::string MACHINEID;
  rt::Ref<Control> OGLOBALNOCTRL;  // internal
  bool LSETRESOLUTION = true;

  // ---- Detail grid and detail window -------------------------------------
  // (bodies in form_detail.cpp). The operations that other code reaches by
  // name are registered in detail_methods.
  static rt::ClassInfo&& detail_methods(rt::ClassInfo&& c);
  // Creates the detail window on first use and shows it for the grid's
  // current line; the master is disabled meanwhile. The third argument is
  // not used: the line is always the grid's current one.
  void TBDETAILDISPLAY(bool append = false, bool del = false, const rt::Usual& unused = rt::Usual(),
                       bool view = false);
  bool TBDETAILVISIBLE() const;
  // Destroys the detail window, nested detail windows first.
  rt::Usual TBDETAILDESTROY();
  // The number of detail lines, never below 0.
  long DETAILCOUNT();
  long DETAILCOUNT(long n);
  // The Find command for detail lines.
  bool TBSEARCH();
  // The grid moved: TBSHOW when it stands on another record than before.
  bool CELLSELECT(Control* grid);
  // A detail window's master grid, else the browse table.
  rt::Ref<rt::Object> OWNERBROWSER() const;
  bool OWNERBROWSERREFRESH();
  // Keeps a visible detail window in front of its master.
  void ACTIVATE() override;
  // The first focus entry into an empty grid after a display opens the
  // detail window for the first line.
  void detail_focus_gained(Control& c);
  // Moves the focus on from the detail grid as a Tab key would.
  bool TABONDTLCANCEL();
  // Where the form opens; may widen the form or its owner. Nothing when the
  // form is centred instead.
  std::optional<Point> TBWINDOWPOS();
  bool CHANGETBHEIGHTTOZERO() const;
  // Hooks of a master form: its detail windows open compact, over the grid row.
  virtual bool TBDETAILWINDOWATTOP() const { return false; }
  virtual bool TBDETAILWINDOWATTOPONGRID() const { return false; }
  Point TBDETAILWINDOWORIGIN() const { return origin(); }
  // A selection window for a lookup field; empty when the class is unknown.
  rt::Ref<rt::Object> CREATESLETABLE(rt::Symbol class_name, const rt::Usual& second, const rt::Usual& third,
                                     const rt::Usual& lookup = rt::Usual());
  // The record number of the detail grid last reported to CELLSELECT, for
  // grids that keep none themselves.
  std::int64_t detail_prev_recno = 0;

  // ---- Keys, toolbar and focus -------------------------------------------
  // (bodies in form_keys.cpp). The operations that other code reaches by
  // name are registered in key_methods.
  static rt::ClassInfo&& key_methods(rt::ClassInfo&& c);
  // Builds the toolbar row for the form's mode.
  void ADDTOOLBAR(bool cancel_entry = false, bool rebuild = true);
  virtual bool DISPLAYTOOLBAR() { return true; }
  // Key handling; true when the key was handled (and not passed on).
  bool KEYDOWN(const gui::Event& e);
  // A compact form (no toolbar row) cannot be tabbed onto its OK or Delete
  // button, which has no size: Tab or Enter forward from its last field runs
  // that button's command instead, as tabbing onto it would. True when the
  // key was taken so.
  bool COMPACTSTEPPASTLASTFIELD(const gui::Event& e);
  bool KEYUP(const gui::Event& e);
  // Esc: saves or cancels, asking where the entry calls for it; true when
  // the form was saved or cancelled.
  bool KEYESCPRESSED();
  bool ESCPRESSED() const { return LESCPRESSED; }
  // F2 for a super user: opens the form's protected fields, or closes them.
  bool F2EDIT(bool on);
  virtual std::vector<rt::Ref<Control>> F2EDITABLECONTROLS() { return {}; }
  // Focus loss of a field: the data window's handling, then its validation.
  void EDITFOCUSCHANGE(Control* lost);
  bool DISABLECANCELBUTTON();
  bool ENABLECANCELBUTTON();
  bool DISABLEOKBUTTON();
  bool ENABLEOKBUTTON();
  bool DISABLEADDBUTTON();
  bool ENABLEADDBUTTON();
  bool DISABLEMODIFYBUTTON();
  bool ENABLEMODIFYBUTTON();
  bool DISABLEREMOVEBUTTON();
  bool ENABLEREMOVEBUTTON();
  // The letter a key stands for in Alt combinations: its code as a
  // character, upper-cased (keypad 1 gives "A", F1 "P").
  static char key_letter(int key);

 protected:
  void on_key_down(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;
  void on_focus_gained(Control& c) override;
  void on_focus_lost(Control& c) override;
  void on_cell_event(const gui::Event& e) override;

 private:
  // Copies the data-lock settings of the global constants.
  void take_lock_settings();
  // Boxes owned by the form: a question (true for Yes; with `esc_is_yes`
  // an Esc answer counts as Yes) and an error box titled "Error".
  bool yes_no(std::string_view text, std::string_view title, bool esc_is_yes = false);
  void error(std::string_view text);
  // The detail grid's context menu.
  void set_detail_menu(rt::Ref<gui::Menu> menu);
  // Puts the server on the blank record after the last one (a new entry).
  void go_to_blank_record();
  // TBUPDATE under a watch on the server. When a field refuses its value,
  // nothing of the entry stays: the record buffer is thrown away, a record
  // this save appended (`appended`) is deleted again and APPENDRECORD set,
  // one error box names the field and the focus goes to it; false.
  bool store_entry(bool commit, bool appended);
  // Throws away what the record buffer holds and releases this station's
  // locks on the server; nothing is committed.
  void discard_and_unlock();
  // The shared steps of TBCANCEL and TBCLOSE; `closing` is TBCLOSE.
  bool end_display(bool closing);
  friend class ButtonsOff;
  // OK's writing steps: append, lock, TBUPDATE, commit, log. False when
  // nothing was written (the user was told why).
  bool write_entry(data::DBFSERVER* s);
  // Enables or disables the OK or Cancel button ("OK", "CANCEL").
  void set_button(std::string_view which, bool on);
  // Places the form where TBWINDOWPOS says; false when it gives no point.
  bool place_from_window_pos();

  // A field refused as the focus moved to the OK button, with the value it
  // was refused for: the OK that follows does not check it a second time.
  struct RefusedOnOk {
    rt::Ref<Control> control;
    rt::Usual value;
  };
  // The field OK should leave (and so check) before it checks the entry:
  // the focused one, unless pressing OK has just refused it as it stands.
  bool ok_must_leave_field();

  rt::Ref<data::DBFSERVER> server_;
  rt::Ref<data::HyperLabel> status_;
  std::size_t lines_not_deleted_ = 0;
  RefusedOnOk refused_on_ok_;
};

}  // namespace quim::ui
