// Field specs: the description of one data value.
//
// A field spec carries a hyperlabel (name symbol, caption, description, help
// context), a type code ("C" text, "M" memo, "N" whole number, "F" number
// with decimals or a wide whole number, "L" logical, "D" date), a width, the
// decimals, a display picture and an optional range whose hyperlabel becomes
// the field spec's status when a value fails it. Table classes put one in every row
// of their field list, windows give them to edit controls, report parameter
// rows and columns take width, decimals and picture from them.
//
// The classes here are the general ones every named spec (fieldspecs.h) is
// built on:
//
//   FIELDSPEC            the general spec: holds everything listed above
//   ├─ TBFIELDSPEC       adds DEFAULTVALUE and EMPTYVALUE
//   │  ├─ CFIELDSPEC     the character family
//   │  └─ NFIELDSPEC     the numeric family (a few of its members are "C")
//   └─ DATEFS            dates shown in the run's date format
//
// Promises:
//  - after construction nothing changes a field spec's type, width, decimals,
//    picture or range; only the validation status moves;
//  - PERFORMVALIDATIONS never throws on a value of the wrong kind: it fails
//    and says why in the status;
//  - every spec is an rt::Object: stored text and late-bound calls reach
//    VALTYPE, LENGTH, DECIMALS, PICTURE, HYPERLABEL, NAMESYM, STATUS,
//    MINIMUM, MAXIMUM, TRANSFORM, PERFORMVALIDATIONS and CLEARSTATUS by name,
//    and DEFAULTVALUE and EMPTYVALUE on the TBFIELDSPEC branch.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::data {

// Name symbol, caption, description and help context of a field spec, a range or
// a validation failure.
class HyperLabel final : public rt::Object {
 public:
  HyperLabel(rt::Symbol name, std::string caption, std::string description = {},
             std::string help_context = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Symbol name() const { return name_; }
  const std::string& caption() const { return caption_; }
  const std::string& description() const { return description_; }
  const std::string& help_context() const { return help_context_; }

 private:
  rt::Symbol name_;
  std::string caption_;
  std::string description_;
  std::string help_context_;
};

rt::Ref<HyperLabel> make_label(rt::Symbol name, std::string caption, std::string description = {},
                               std::string help_context = {});

class FIELDSPEC : public rt::Object {
 public:
  FIELDSPEC(rt::Ref<HyperLabel> label, std::string type, long width, long decimals);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  const rt::Ref<HyperLabel>& hyperlabel() const { return label_; }
  rt::Symbol NAMESYM() const;   // the hyperlabel's name; empty without one
  std::string caption() const;  // the hyperlabel's caption; empty without one
  const std::string& VALTYPE() const { return type_; }
  // The width given at construction: the width of the table column.
  long width() const { return width_; }
  // The display width; the same as width() unless a class says otherwise.
  virtual long LENGTH() const { return width_; }
  long DECIMALS() const { return decimals_; }
  const std::string& PICTURE() const { return picture_; }

  // Range check: a bound that is nil is open. A value below the minimum or
  // above the maximum fails, and the status becomes `label` (a label naming
  // the field spec when none is given).
  void SETRANGE(rt::Usual minimum, rt::Usual maximum, rt::Ref<HyperLabel> label = {});
  const rt::Usual& MINIMUM() const { return minimum_; }
  const rt::Usual& MAXIMUM() const { return maximum_; }

  // Runs the checks the field spec declares on a value: for "N" and "F" specs the
  // value must be a number that fits the width and decimals, then the range.
  // True when it passes (status cleared); false with the failure's
  // hyperlabel left in STATUS.
  bool PERFORMVALIDATIONS(const rt::Usual& value);
  // Nil after a passed validation, else the hyperlabel of the failure.
  const rt::Usual& STATUS() const { return status_; }
  // Forgets the last failure; always true.
  bool CLEARSTATUS();

  // The display text of a value: through the picture when there is one,
  // else numbers in the field spec's width and decimals, dates in the run's
  // format, logicals as T or F, texts as they are, nil as nothing.
  virtual std::string TRANSFORM(const rt::Usual& value) const;

  // Does a number fit the field spec's width and decimals, as the table column
  // would hold it (rounded half away from zero to the decimals)?
  bool fits_number(double value) const;

 protected:
  void set_picture(std::string picture) { picture_ = std::move(picture); }

 private:
  rt::Ref<HyperLabel> label_;
  std::string type_;
  long width_;
  long decimals_;
  std::string picture_;
  rt::Usual minimum_;
  rt::Usual maximum_;
  rt::Ref<HyperLabel> range_label_;
  rt::Usual status_;
};

// A new field spec of class T, for the tables of edits that name their
// spec by a function: {"MGLVHNO", ..., spec_of<CHARACTER6>}.
template <class T>
rt::Ref<FIELDSPEC> spec_of() {
  return rt::make_ref<T>();
}

// The date variant: type "D", width 8 unless given; TRANSFORM shows dates in
// the run-wide date format.
class DATEFS : public FIELDSPEC {
 public:
  explicit DATEFS(rt::Ref<HyperLabel> label = {}, std::string type = "D", long width = 8, long decimals = 0);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string TRANSFORM(const rt::Usual& value) const override;
};

class TBFIELDSPEC : public FIELDSPEC {
 public:
  using FIELDSPEC::FIELDSPEC;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The value a new entry starts with, by type code: "" for C and M, 0 for N,
  // 0.0 for F, false for L, nil for O, today for D; a TIMEFS gives the time
  // now as HHMM. Any other code shows "CTYPE of <code> not found" and gives
  // nil.
  rt::Usual DEFAULTVALUE() const;
  // The empty value by type code: as above, with the empty date for D and no
  // time case. Any other code shows "cTYPE of <code> not found" and gives nil.
  rt::Usual EMPTYVALUE() const;
};

class CFIELDSPEC : public TBFIELDSPEC {
 public:
  using TBFIELDSPEC::TBFIELDSPEC;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class NFIELDSPEC : public TBFIELDSPEC {
 public:
  using TBFIELDSPEC::TBFIELDSPEC;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// The clock that DEFAULTVALUE reads (today's date, the time of a TIMEFS).
struct LocalTime {
  rt::Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
using SpecClock = std::function<LocalTime()>;
// Installs a clock (an empty one restores the system clock) and returns the
// previous one; for tests.
SpecClock set_spec_clock(SpecClock clock);
LocalTime spec_now();

}  // namespace quim::data
