// The format list FORMATDESCBROWSER: one row per print format (the master
// rows of the format table), with the description form FORMATDESC for
// Add, Modify and Remove and the block editor FORMATEDITOR for Edit, and the
// commands Export, Default, Copy, Import and Var.List. It is also the
// look-up list of the format field EFORMATDESCSLE.
//
// Promises:
//  - Copy gives the copy a new number, the same series and print type, an
//    empty format-file key and every block's lines renumbered 1..n.
//  - Default replaces a format's lines only after the user agreed.
//  - The list does not close while its block editor or a line window of it
//    is open.
//  - Import and Var.List open their windows by class name; a program
//    without them says so and goes on.
#pragma once

#include <string>
#include <string_view>

#include "report/fmtdoc/formatexport.h"
#include "report/formats/format.h"
#include "ui/browse/table.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::report::fmtdoc {

class FORMATDESCBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Builds the list under `owner` as the Utilities menu opens it.
  static rt::Ref<FORMATDESCBROWSER> open(rt::Ref<gui::Window> owner);

  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void SHOW() override;
  using ui::TBTABLE::SHOW;
  void DESTROY() override;
  bool ADDTOOLBAR();
  // `which` FORMATEDIT: the block editor; anything else the description form.
  void CHANGEWINDOW(rt::Symbol which);
  bool EDITFORMAT();
  bool DEFAULTFMT();
  bool COPYFORMAT();
  bool VARLIST();
  bool IMPORTFORMAT();
  bool TBEXIT() override;

  // The export (its dialog, its Ok and the export itself).
  bool EXPORTFORMAT();
  bool EXPORTUPDATEPARAM(const rt::Usual& dialog);
  bool EXPORTSTART();

  // What sets one family's list apart: the classes of its windows, whether
  // it offers the variable list, its width and how its text export is laid
  // out. The inventory list's own in this class.
  virtual rt::Symbol desc_class() const { return rt::Symbol("FORMATDESC"); }
  virtual rt::Symbol editor_class() const { return rt::Symbol("FORMATEDITOR"); }
  virtual rt::Symbol import_class() const { return rt::Symbol("IMPORTFORMAT"); }
  virtual bool offers_variable_list() const { return true; }
  virtual int list_width() const { return 700; }
  virtual ExportLayout export_layout() const { return ExportLayout::Sections; }

  formats::FORMAT* formats() const { return server_.get(); }
  // The current row's series and number; 0 past the last row.
  std::string current_type() const;
  long current_id() const;

  rt::Ref<rt::Object> FORMATDESCWINDOW;
  rt::Ref<rt::Object> FORMATEDITWINDOW;
  std::string MPATH;
  std::string MFILENAME;
  rt::Ref<ui::PARAMETERDATAWINDOW> OPARAMWINDOW;

 private:
  bool on_current_row() const;
  // Whether the window class is in this program; when it is not, says so.
  bool window_class_present(rt::Symbol cls, std::string_view title) const;
  void status(std::string_view text) const;
  rt::Ref<formats::FORMAT> server_;
};

// The format field of a document's parameter window.
class EFORMATDESCSLE : public ui::EMPTYTBTABLESLE {
 public:
  explicit EFORMATDESCSLE(std::string_view name = "EFORMATDESCSLE") : ui::EMPTYTBTABLESLE(name) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void PREINIT() override;
  // The class of the look-up list.
  virtual rt::Symbol list_class() const { return rt::Symbol("FORMATDESCBROWSER"); }
  // A master of that series whose file key matches (trimmed, any case) is
  // kept; else one is added and the field shows its description. The new
  // number in `new_id` (0 when none was added).
  bool APPENDRECORD(std::string_view series, std::string_view description, std::string_view file_key,
                    long print_type, long* new_id = nullptr);
};

// Whether a master row of the series with that file key is among the
// server's rows (walked from the top in its order, under its filter); the
// server's position is given back.
bool format_master_exists(util::TableServer& formats, std::string_view series, std::string_view file_key);

void register_format_list_classes();

}  // namespace quim::report::fmtdoc
