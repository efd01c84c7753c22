// The entry form of an accounting master: the hooks every master form
// shares, on top of the framework's entry form.
//
// A master form names its keys (master_keys: the code first, then the
// name; one key for a master reserved under one series) and gets:
//  - the unique check and reservation of each key control, run by the
//    framework as "TBValid_" + the control's name (register the names with
//    with_key_checks in the class table);
//  - TBFORMLOAD: in change, view and delete mode the stored keys are
//    reserved for changing, the code before the name; a key held by
//    another form refuses the display (the framework then cancels it);
//  - TBFORMUNLOAD: every key series is released, by holder, mode and
//    series;
//  - TBDEL: the master's delete guard (delete_refusal) before the
//    framework's delete;
//  - POSTINIT: the exemption from the data-lock date for masters that are
//    not entries of a period (exempt_from_lock_date);
//  - the form's own table when the list gives none (master_table).
//
//   class AREAWINDOW : public MASTERFORM {
//     std::vector<MasterKey> master_keys() const override {
//       return {{"MARNAME", "ARNM", "AR_NM", 15, true}};
//     }
//     const char* master_table() const override { return "AREA"; }
//     bool exempt_from_lock_date() const override { return true; }
//   };
//   ... rt::ClassInfo("AREAWINDOW", &MASTERFORM::klass()) ... then
//   MASTERFORM::with_key_checks(std::move(info), {"MARNAME"})
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "ui/forms/form.h"

namespace quim::accounting::masters {

// One key of a master: its control, reservation series, unique-check
// order, field width and whether it is a name (checked and reserved
// upper-cased) or a code (as typed). A key with an empty series is
// checked for uniqueness but not reserved.
struct MasterKey {
  const char* control;
  const char* series;
  const char* order;
  std::size_t width;
  bool name = true;
};

// A delete guard's refusal: the text of the information box and the
// control that takes the focus. An empty text lets the delete go on.
struct DeleteRefusal {
  std::string text;
  const char* control = nullptr;
};

class MASTERFORM : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- what a master states ----------------------------------------------
  virtual std::vector<MasterKey> master_keys() const { return {}; }
  // The declared table the form opens when the list hands it none.
  virtual const char* master_table() const { return nullptr; }
  virtual bool exempt_from_lock_date() const { return false; }
  // The delete guard; no refusal in the base.
  virtual DeleteRefusal delete_refusal() { return {}; }

  // ---- the series accesses -------------------------------------------------
  // One-key masters answer GLOBALSR; two-key masters GLOBALSRSR (code) and
  // GLOBALSRNM (name). Empty when the master has no such key.
  std::string GLOBALSR() const;
  std::string GLOBALSRSR() const;
  std::string GLOBALSRNM() const;

  // ---- the hooks -----------------------------------------------------------
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  rt::Ref<data::DBFSERVER> open_own_server() override;
  bool TBFORMLOAD() override;
  bool TBFORMUNLOAD(bool saved) override;
  void TBDEL() override;

  // The unique check and reservation of the key shown in `control`: empty
  // and duplicate values refused with their boxes, then the value reserved
  // for adding (in add mode) or changing. False keeps the focus there.
  bool check_key(const rt::Usual& value, gui::Control* control);

  // ---- values of controls ----------------------------------------------------
  rt::Usual value(const char* control) const;
  void value(const char* control, const rt::Usual& v);
  std::string text(const char* control) const;
  void focus(const char* control);

  // Adds the "TBValid_" method of each key control to a master's class.
  static rt::ClassInfo&& with_key_checks(rt::ClassInfo&& c, std::initializer_list<const char*> controls);

 private:
  std::optional<MasterKey> key_of(const gui::Control& control) const;
};

}  // namespace quim::accounting::masters
