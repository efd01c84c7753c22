// TBWINFMTREPORTVX: the base of the documents users print through a print
// format (labels, letters, the VAT summary ...).
//
// It adds to TBWINFMTREPORT the identity of the format to print (document
// type MFMTSR, number MFMTID, description MFMTDESC, file MFMTFILE) and of the
// stationery, the copies, the document-number range, the page size and
// orientation, the standard parameter rows for these (DRAWFMTWINDOW) and
// their storage per user under PARAMFILENAME, and the guarantee that the
// format has lines before it prints (DEFINEFMT, createdefault.h).
//
// A document class derives from it and overrides, in the order they run:
// EXPOSE (its format identity and defaults, then the base EXPOSE),
// DRAWWINDOW (its rows, DRAWFMTWINDOW for the standard ones), POSTINIT,
// SETDEFAULTVALUES, UPDATEPARAM (reads and checks its rows, then the base)
// and START, the print run: UPDATEFORFORMAT first, then its tables
// (publish_table), then the format's blocks (LOADONEFORMAT, RUNFMTBLOCK).
//
// The memory variables the format sees live exactly as long as the run:
// STARTPRINTING declares them in a frame of their own around START.
#pragma once

#include <string>
#include <vector>

#include "report/fmtdoc/fmtreport.h"

namespace quim::report::fmtdoc {

// The names STARTPRINTING declares for the format, in declaration order.
const std::vector<std::string>& format_variable_names();
// The settings copied into same-named variables by UPDATESYSCONST.
const std::vector<const char*>& sysconst_variable_names();
// The description a document type's format takes when none was saved
// ("PI" "Purchase Invoice" ...); empty for the other types.
std::string default_format_description(std::string_view type);

class TBWINFMTREPORTVX : public TBWINFMTREPORT {
 public:
  TBWINFMTREPORTVX();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // --- Fields ------------------------------------------------------------------
  bool ASKQUESTION = true;
  bool LDIRECTRUN = false;  // DIRECTRUN: print at once, without the parameter window
  rt::Usual FIRSTNO = rt::Usual(1L);
  rt::Usual LASTNO = rt::Usual(1L);
  long NOOFCOPIES = 1;
  bool LPRNPROMOLINE = false;
  bool ASKFILENAME = false;
  rt::Array PRINTARRAY;
  std::string MSTATIONARY;
  std::string PSTATIONARY;
  std::string MFMTFILE;
  std::string PFMTFILE;
  long MFMTID = 0;
  std::string MPROMPT;
  std::string STANDPLAIN;
  std::string STANDPRINTED;
  std::string MFMTDESC;
  std::string MFMTSR;
  long NORIENTATION = 1;
  long TSTATIONARY = 0;
  std::string MPORT;
  std::string MSERIES;
  rt::Ref<rt::Object> OBLD;  // the bar-code label device of label documents

  // --- Window flow ----------------------------------------------------------------
  // caption, origin, help, page width, page length.
  bool EXPOSE(const rt::Usual& caption = {}, const rt::Usual& origin = {}, const rt::Usual& help = {},
              const rt::Usual& width = {}, const rt::Usual& length = {}, const rt::Usual& font = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  // The standard format rows from `row` on; the row number of the page line.
  long DRAWFMTWINDOW(bool ask_file_name = true, long row = 1);
  bool UPDATEFMTPARAM();
  bool RESTOREFORMATNAME();
  bool SAVEFORMATNAME();
  bool LOADFMT();
  virtual bool DEFINEFMT();
  virtual bool CREATEFMT();
  bool PRINTREPONAME() { return true; }

  // --- The run ---------------------------------------------------------------------
  bool STARTPRINTING() override;
  bool UPDATEFORFORMAT(bool keep_paging = false) override;
  bool UPDATESYSCONST();
  // The standard page fonts, then the bar-code font.
  bool ADDDEFAULTFONTS() override;
  bool ADDBARFONT();
  std::optional<rt::Array> attribute(std::string_view name) const override;
  rt::Array _ZIPBARFONT() const;

  // The fifteen values saved per user under PARAMFILENAME, in order.
  static const std::vector<const char*>& saved_parameter_names();

 protected:
  // What a family of documents changes in the shared flow: the values it
  // saves per user, the names its run declares for the format, and whether
  // the range row asks for a series.
  virtual const std::vector<const char*>& saved_parameters() const { return saved_parameter_names(); }
  virtual const std::vector<std::string>& format_variables() const { return format_variable_names(); }
  virtual bool asks_series() const;

 private:
  // The settings objects, for the readable list and the variables.
  void publish_settings_objects();
};

}  // namespace quim::report::fmtdoc
