// The description form FORMATDESC of the format list: series (document
// type), print type and description of one format's master row, used by
// the list's Add, Modify and Remove.
//
// Promises:
//  - A format never changes its document type: the series is chosen only
//    when the format is added.
//  - Remove never erases a format: an active one is withdrawn, a withdrawn
//    one may be recalled.
//  - A new format gets the next free number and, except a VAT summary
//    (whose format its report makes), the default lines of its type.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/table_guards.h"
#include "platform/gui/dialog_template.h"
#include "ui/forms/form.h"

namespace quim::report::fmtdoc {

// The layout of a format window as its resource gives it: the dialog (its
// controls, ids, names, captions, fonts) and where the resource places the
// window in its owner, in dialog units. The inventory and the accounting
// family share one layout per window; they differ in the resource name
// (the accounting one ends in "Ac"), the place and at most the width.
struct FormatLayout {
  gui::DialogTemplate dialog;
  int x = 0;
  int y = 0;
};
// "FormatDesc" or "FormatDescAc"; any other name is the inventory layout.
const FormatLayout& format_desc_layout(std::string_view resource);

// Why a description cannot be stored ("Blank Format Series", "Blank
// Format Description") and the control that gets the focus; empty when it
// may.
struct DescRefusal {
  std::string message;
  const char* control = nullptr;
};
DescRefusal desc_refusal(std::string_view series, std::string_view description);

// The description a copy gets: "Copy of " and the description as stored
// (padded to 40), cut to 40 characters.
std::string copy_description(std::string_view description);

class FORMATDESC : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // The window resource the form is built from.
  virtual std::string_view resource_name() const { return "FormatDesc"; }
  // The function that gives a new format its default lines (format number,
  // series, description); where the program has none, the store's default
  // format of the type.
  virtual rt::Symbol default_lines_function() const { return rt::Symbol("CREATEDEFAULTFMTVX"); }
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  bool TBFORMUNLOAD(bool saved) override;
  void TBDELETE(bool move = true) override;

  std::string series() const;
  std::string description() const;
  long print_type() const;

  rt::Ref<gui::Control> ODCMFMTSR, ODCMFMTTYPE, ODCMFMTDESC, ODCSC_SERIES, ODCSC_TYPE, ODCSC_DESC;
  std::string MSTSR;

 private:
  long added_id_ = 0;
  long next_id_ = 0;  // the number taken under numbering_ for a new format
  // The file lock under which a new format's number is taken and stored.
  std::optional<data::FileLock> numbering_;
};

void register_format_desc_classes();

}  // namespace quim::report::fmtdoc
