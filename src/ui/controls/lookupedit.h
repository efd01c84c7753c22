// The table lookup field: a single-line edit holding a key of a table (a
// code, a name), checked against that table when the user leaves it, with a
// down-arrow button at its right end. The button, F4, Enter on an empty
// field or simply typing opens the table's browse list (a TBTABLE subclass
// named by TBTABLESYM) at the nearest key; a pick there writes the record's
// key back into the field.
//
//   TBTABLESLE       creates its list when built (PREINIT calls CREATETABLE)
//   EMPTYTBTABLESLE  leaves that to its owner, once the tables are open
//
// A subclass presets, before the inherited PREINIT runs, TBTABLESYM,
// TBINDEXORD (search and display order), FIELDSPEC (required),
// TBINDEXORDFORRETURNVAL and the switches. The owner may declare
// "TbSLEValid_" + name (value, field, FALSE) -> logical to check an accepted
// entry and "TbSLECellDoubleClick_" + name (value, field) to hear of a pick;
// a parameter data window gets the fixed names "TbSLEValid" and
// "TbSLECellDoubleClick".
//
// The list window and its server are reached by name only (FOREIGNSLE,
// ODCBROWSER, ASDIALOG, SHOW, TBEXIT; SEEK, SETORDER, ORDERKEYVAL, ...), so
// a table server or an array server behind any list class will do. Every
// run-wide switch the field turns (SOFTSEEK) is restored on every way out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "ui/controls/edits.h"
#include "ui/controls/pickedits.h"

namespace quim::ui {

// The text every lookup field adds to its tooltip.
inline constexpr const char* kLookupTip = "Use F4 To View List";

// Makes the list window of a lookup field: class, owner, server (may be
// null) and the extra settings {selectable, select-by-Enter, field, order}.
// Set by the browse-table library at start; unset, the class is created by
// name and given the field as FOREIGNSLE.
using LookupListFactory =
    std::function<rt::Ref<gui::Window>(rt::Symbol cls, rt::Ref<gui::Window> owner, rt::Ref<rt::Object> server,
                                        const rt::Usual& extra)>;
LookupListFactory& lookup_list_factory();

class TBTABLESLE : public TBSINGLELINEEDIT {
 public:
  explicit TBTABLESLE(std::string_view name = "TBTABLESLE");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the field on `owner` (added to its controls): the defaults, five
  // blanks as value, then PREINIT and POSTINIT.
  static void construct(TBTABLESLE& f, Window& owner, gui::Point origin = {}, gui::Dimension size = {100, 20});
  virtual void PREINIT();
  virtual void POSTINIT() {}
  void DESTROY();
  // The owner went: the list window goes with the field.
  void owner_destroyed() override { DESTROY(); }

  // Creates the list window (or adopts `list`); "FieldSpec Required" when
  // the field has no field spec. True.
  bool CREATETABLE(rt::Ref<gui::Window> list = {}, rt::Ref<rt::Object> server = {}, bool open_by_enter = false);
  virtual bool POSTCREATETABLE() { return true; }

  // Whether the text is acceptable; leaves the server on the matching
  // record or past the last one.
  virtual bool TBSEEK();
  // The check on leaving the field.
  bool SLEVALIDATION();
  virtual void OPENTABLE(bool force);
  virtual void CLOSETABLE();
  virtual bool SERVERSEEK(const rt::Usual& key, const rt::Usual& soft = {}, bool last = false);
  // Sets the server's order; returns the order in force before.
  virtual int SETORDER(const rt::Usual& order);
  // The server's key under its current order; "" past the last record.
  virtual rt::Usual ORDERKEYVAL();
  // Focus to the field, then F4, after the current event.
  bool OPENINDIRECT();
  // Whether F4 opens the list; a hook for subclasses.
  virtual bool KEYF4(bool alt, bool shift, bool ctrl) { return true; }
  // A record was picked in the list.
  bool CELLDOUBLECLICK();
  rt::Usual FIELDGET(const rt::Usual& field);
  rt::Usual FIELDPUT(const rt::Usual& field, const rt::Usual& value);

  rt::Usual RETURNVALUE();
  rt::Usual RETURNVALUE(const rt::Usual& key);
  rt::Usual DISPLAYVALUE();
  rt::Usual DISPLAYVALUE(const rt::Usual& text);

  void TBINDEXORD(const rt::Usual& order);
  const rt::Usual& TBINDEXORD() const { return TBINDEXORD_; }
  void TBFILTER(const rt::Usual& filter);
  void TBORDERTOPSCOPE(const rt::Usual& v);
  void TBORDERBOTTOMSCOPE(const rt::Usual& v);
  std::int64_t RECNO() const { return RECNO_; }
  void RECNO(std::int64_t recno);
  std::string TOOLTIPTEXT() const;
  // The list's grid (its ODCBROWSER); null without a list.
  rt::Ref<rt::Object> TBBROWSER() const;

  using TEXTCONTROL::HYPERLABEL;
  using TEXTCONTROL::VALUECHANGED;
  using TEXTCONTROL::FIELDSPEC;
  void HYPERLABEL(rt::Ref<data::HyperLabel> label) override;
  void FIELDSPEC(rt::Ref<data::FIELDSPEC> spec) override;
  bool VALUECHANGED() const override { return true; }

  FieldRect GETBUTTONAREA() const;
  void DRAWBUTTON() { ++draws_; }

  // Model hooks: keys, typed text, presses.
  bool rule_key_down(const gui::Event& e) override;
  void rule_key_up(const gui::Event& e) override;
  void rule_mouse_down(const gui::Event& e) override;
  void take_typed_text(std::string_view text) override;

  // ---- instance variables ---------------------------------------------------
  rt::Ref<gui::Window> TBTABLE;
  rt::Ref<rt::Object> TBSERVER;
  rt::Symbol TBTABLESYM;
  rt::Usual TBINDEXORD_;
  rt::Usual TBINDEXORDFORRETURNVAL;
  int NSAVEDORDER = 0;
  bool PERFORMVALIDATION = false;
  bool ALLOWBLANK = true;
  bool ALLOWNEW = false;
  bool OPENBYENTER = false;
  bool TABONENTER = false;
  bool PRESSEXTRATAB = false;
  bool LHASVALIDMETHOD = false;
  std::string TAG;
  bool CALLWINDOW = true;
  bool CALLWINDOWONLYONALPHAKEY = false;
  bool LOSTFOCUSONDOUBLECLICK = true;
  bool LHASCELLDOUBLECLICKMETHOD = false;
  std::int64_t RECNO_ = 0;
  rt::Symbol SYMVALIDMETHOD;
  rt::Symbol SYMCELLDOUBLECLICKMETHOD;
  std::string USEARCHVALUE;
  bool KEYDOWNONSELECTION = true;

  // How many times the list was shown (for the renderer and tests).
  int list_opens() const { return opens_; }

 protected:
  // A field drawn as another kind of edit (a plain one has no button).
  TBTABLESLE(std::string_view name, gui::ControlKind kind);
  // Whether the server is past its last record (or there is none).
  bool server_eof() const;
  // The owner's call-back names and whether it has them.
  void resolve_call_backs();
  // The three cases in which the list may be shown over an entry form.
  bool may_show_list() const;
  // Posts the open-list message (force = wParam 1).
  void post_open(bool force);

 private:
  rt::Usual call(const char* name, std::initializer_list<rt::Usual> args = {}) const;
  bool matches(const rt::Usual& key) const;
  std::string text_of_value();
  int draws_ = 0;
  int opens_ = 0;
};

class EMPTYTBTABLESLE : public TBTABLESLE {
 public:
  explicit EMPTYTBTABLESLE(std::string_view name = "EMPTYTBTABLESLE") : TBTABLESLE(name) {}
  EMPTYTBTABLESLE(std::string_view name, gui::ControlKind kind) : TBTABLESLE(name, kind) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // The list is made later by the owner's CREATETABLE.
  void PREINIT() override {}
};

void register_lookup_classes();

}  // namespace quim::ui
