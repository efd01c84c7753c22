// The two small prompts parameter windows of the program use:
//
//   SELECTCOMPANY     one line, "Company": a pick from the company list
//                     (name and years shown, the alias as value); after
//                     SHOW the company table OCOMPANY stands on the choice.
//   DATERANGEWINDOW   "From :" and "UpTo :" dates checked as report dates.
//
// Both add their rows to a PARAMETERWINDOW, draw it with themselves as the
// call-back object and receive its POSTINIT and UPDATEPARAM by name.
#pragma once

#include <string>

#include "company/company.h"
#include "platform/gui/window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::app {

class SELECTCOMPANY : public rt::Object {
 public:
  // owner, position ({x, y} array or nil), caption, initial alias, whether a
  // blank entry is offered, and which companies are listed (a block given
  // the company table; nil: all).
  SELECTCOMPANY(rt::Ref<gui::Window> owner, const rt::Usual& position, std::string_view caption,
                std::string_view initial_code, bool allow_blank = false, rt::Usual condition = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Modal; true on OK (OCOMPANY then on the chosen company, by alias order).
  bool SHOW();
  void POSTINIT();
  bool UPDATEPARAM();
  void DESTROY() {}

  std::string MCOISNO;
  bool LALLOWBLANK = false;
  rt::Usual CBCOND;
  rt::Ref<ui::PARAMETERWINDOW> OPARAMWINDOW;
  rt::Ref<company::COMPANY> OCOMPANY;
};

class DATERANGEWINDOW : public rt::Object {
 public:
  DATERANGEWINDOW() = default;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Asks for a range starting from `from` and `upto` (empty: the global
  // constants' IDATE and LDATE). On OK both receive the dates entered (in
  // whatever order they were entered) and the answer is true; on Exit they
  // stay as they were. Position nil: (0, 428); caption empty: "Enter Date
  // Range". Without `no_owner` the window is owned by the shell.
  bool SHOW(rt::Date& from, rt::Date& upto, const rt::Usual& position = {}, std::string_view caption = {},
            bool no_owner = false);
  bool UPDATEPARAM(ui::ParamWindowBase& w);
  // A date field left: a date outside the report range is reported and the
  // focus goes back to it.
  void EDITFOCUSCHANGE(ui::PARAMETERWINDOW& w, gui::Control& c, bool gained);

  rt::Date DATEFROM;
  rt::Date DATEUPTO;
  // The window while it is shown; null before and after.
  rt::Ref<ui::PARAMETERWINDOW> window() const { return window_; }

 private:
  rt::Ref<ui::PARAMETERWINDOW> window_;
};

void register_prompt_classes();

}  // namespace quim::app
