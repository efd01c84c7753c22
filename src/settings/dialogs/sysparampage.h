// The six system-parameter pages of the settings dialog: System, Standard
// Values, Posting A/c, Edit Control, Prompt and Others.
//
// Every page is a table of bindings: a stored parameter, the control that
// shows it and the kind of value it holds. Filling a page only reads (the
// stored text of each parameter, else the value the settings hold); nothing
// is written until the dialog saves, when SCSAVETAB puts every control's
// value into its settings field and stores the page's parameter rows. A list
// whose table is missing, or whose stored code no longer names an entry,
// keeps the stored value. Escape (without Shift, Ctrl or Alt) cancels the
// whole dialog.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gui/dialog_template.h"
#include "platform/gui/window.h"

namespace quim::ui {

// What a control shows of its parameter.
enum class ParamShown : unsigned char {
  Check,     // logical: ticked exactly when the text is "T"
  Flag,      // number 0/1 as a check box
  Whole,     // whole number
  Number,    // number with decimals
  Text,      // text as typed
  Date,      // date in the program's format
  Code,      // drop-down list of {text, code}: the code as text
  NumCode,   // drop-down list whose codes are numbers
  Account,   // account code field with a name list beside it
  Group,     // a group box round the next `limit` bindings, captioned (or not)
  Note,      // a fixed text of two lines, no value of its own
};

struct ParamBinding {
  const char* row;      // parameter name
  const char* control;  // control name
  const char* caption;  // check box caption or label
  ParamShown shown;
  int limit = 0;                 // most characters typed (0: none)
  const char* items = nullptr;   // fixed list: "code=text|code=text"
  unsigned styles = 0;           // gui::tpl bits
  const char* table = nullptr;   // list from a table: "FILE,TEXTFIELD,CODEFIELD"
  bool half = false;             // shares its row with the next half-width binding
  const char* button = nullptr;  // a "...." button right of the control, by name
  const char* note = nullptr;    // a fixed text right of the control
};

// A page that shows and stores a table of parameters.
class SYSPARAMPAGE : public gui::Window {
 public:
  SYSPARAMPAGE();
  void INIT() override;
  void POSTINIT() override;
  bool SCSAVETAB();

  // The page's bindings and its parameter rows.
  virtual std::span<const ParamBinding> bindings() const = 0;
  virtual rt::Array build_rows() const = 0;
  virtual const gui::DialogTemplate& page_template() const = 0;

  // A control's value, and setting one (edits through their value, lists
  // by code).
  rt::Usual read(const char* control) const;
  void write(const char* control, const rt::Usual& v);
  // What leaving a control does, callable by name as the focus event does.
  void EDITFOCUSCHANGE(gui::Control& c) { on_leave(std::string(c.name().name())); }

  // The stored text of a row when the page was filled.
  std::optional<std::string> loaded_text(const char* row) const;

 protected:
  // Where the rows' stored texts come from (reading only), where a saved
  // value goes, and how the rows are stored.
  virtual void read_rows(rt::Array& rows);
  virtual void put(const ParamBinding& b, const rt::Usual& v);
  virtual void store_rows(rt::Array& rows);
  // Before the values are set, and after.
  virtual void prepare() {}
  virtual void after_fill() {}
  // The value a control's text turns into before it is set (mappings).
  virtual std::string shown_text(const ParamBinding&, const std::string& text) const { return text; }
  // The value saved for a binding (snapping); the default converts by kind.
  virtual rt::Usual saved_value(const ParamBinding& b);
  // After the values are written into the settings, before the rows are
  // stored; and after they are stored.
  virtual void before_store() {}
  virtual void after_store() {}
  virtual void on_click(const std::string&) {}
  virtual void on_select(const std::string&) {}
  virtual void on_leave(const std::string&) {}

  void on_focus_lost(gui::Control& c) override;
  void on_selection_change(const gui::Event& e) override;
  void on_button_click(gui::Control& c) override;
  void on_key_up(const gui::Event& e) override;

  // A sibling page's control, through the dialog.
  gui::Control* sibling(const char* page_class, const char* control) const;
  void enable(const char* control, bool on);

  bool filled_ = false;

 private:
  void fill_lists();
  std::map<std::string, std::string> loaded_;
};

// A page's template laid out from its bindings in columns (the first
// `first_column` dialog units wide when given, the others sharing the rest),
// a row every `pitch` dialog units (a check box's row at least 13). A group
// is never split over two columns.
gui::DialogTemplate layout_page(const char* name, std::span<const ParamBinding> bindings,
                                std::span<const gui::ControlTemplate> extra = {}, int first_column = 0,
                                int pitch = 13);

// The location choices of the System page: "A/01-Current Billing" for
// every series row that is not one of the fixed document series, and
// the name of a location ("" when there is none).
std::vector<std::string> FILLSERIESLOCATION();
std::string GETLOCNAME(const std::string& code);

// Shows {code, text} items in the multi-selection list, those whose
// "/code/" occurs in `current` ticked; the ticked codes as "/c1/c2/" ("/"
// when none is ticked), however the list was closed.
std::string pick_codes(gui::Window& owner, const char* caption,
                       const std::vector<std::pair<std::string, std::string>>& items, const std::string& current);

// Walks every record of a company-folder table opened shared and read-only,
// giving the callback a field reader; false when the table is missing or
// cannot be opened.
using FieldReader = std::function<rt::Usual(const char* field)>;
bool for_each_record(const std::string& file, const std::function<void(const FieldReader&)>& fn);

// The "Report Constants" dialog: the report constants' starting values,
// shown as stored for the company and stored for it and the user on Ok.
class DEFREPCONST final : public SYSPARAMPAGE {
 public:
  DEFREPCONST();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::span<const ParamBinding> bindings() const override;
  rt::Array build_rows() const override;
  const gui::DialogTemplate& page_template() const override;
  void INIT() override;
  // Modal; true when the values were stored.
  bool SHOWMODAL();
  // Opened by its class name (a menu command naming it), it is modal too.
  void SHOW() override;
  void PBOK();
  void PBCANCEL();

 protected:
  void read_rows(rt::Array& rows) override;
  void put(const ParamBinding& b, const rt::Usual& v) override;
  void store_rows(rt::Array& rows) override;
  void on_key_up(const gui::Event& e) override;

 private:
  bool stored_ = false;
};

void register_sysparam_page_classes();

}  // namespace quim::ui
