// TBREPORT: the text-mode report. It writes its own print file (plain text
// with the printer's control codes in it), page by page with headings,
// footers and a page range, and delivers it to the screen preview, a file
// the user names, or the printer port.
//
// A report class derives from it and follows this protocol:
//
//   INIT(owner, with_owner, dialog)   the parameter window of its mode
//   set REPONAME, PAGEWIDTH, ...; ADDPARAM its rows; READPARAM(caption)
//   UPDATEPARAM(window), overridden: read the rows, call the base's
//     UPDATEPARAM (it opens the output with PRINTON), and when that answers
//     TRUE set HEADLINE / FOOTLINE, write with QOUT / QQOUT / PRINTHEADING /
//     PAGEBREAK ..., test CONTINUED, and end with PRINTOFF
//
// The parameter window, the preview and the wait window reach the report by
// name (its ClassInfo lists every method they call), so a report class that
// overrides one of them in C++ is reached through the same names.
//
// Every write to the print file is checked, and so is the copy to the
// printer: a run whose output failed shows the system's reason and is never
// reported as printed or completed (last_run() tells the caller).
//
// TBFMTREPORT adds report variables: names that are neither fields nor
// properties read and write a name/value list kept in the report.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "report/codes.h"
#include "report/device.h"

namespace quim::ui {
class ParamWindowBase;
class WAITWINDOW;
}  // namespace quim::ui

namespace quim::report {

// How the last run of a text-mode report ended.
struct TextRunOutcome {
  bool delivered = false;  // shown, printed, or written to the file the user named
  bool failed = false;     // a write, the close or the copy to the printer failed
  std::string error;       // the system's reason for the failure
  std::string kept_file;   // the print file left for another try, when one was kept
};

class TBREPORT : public rt::Object {
 public:
  TBREPORT();
  ~TBREPORT() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // --- Creation and printer set-up --------------------------------------------
  virtual TBREPORT& INIT(gui::Window* owner, bool with_owner = false, bool dialog = true);
  bool INITFROMGLOBALCONST();
  bool SETPRINTCODES(bool load);
  std::string PORTNAME() const;
  bool DOSBASEDONLY() const { return LDOSBASEDONLY; }
  bool DOSBASEDONLY(bool value);
  bool ONSCREEN() const { return PRINTOPT == 1; }
  bool ONPRINTER() const { return PRINTOPT == 2; }
  bool ONFILE() const { return PRINTOPT == 3; }
  bool ISPRINTERON() const { return true; }
  bool PRINTINGDEVICESETUP(ui::ParamWindowBase* window = nullptr);

  // --- Output, pages and headings ------------------------------------------
  bool PRINTON(const rt::Usual& option = {}, const rt::Usual& file = {});
  std::string GETPRNFILENAME(std::string_view base);
  bool SETPRINTON();
  bool SETPRINTOFF();
  bool QOUT(const rt::Usual& text = {});
  bool QQOUT(const rt::Usual& text = {});
  std::string UNDERLINE(const rt::Usual& length = {}, const rt::Usual& character = {}, const rt::Usual& on = {},
                        const rt::Usual& off = {}) const;
  bool SETBARS(const rt::Usual& character = {});
  bool CHECKPAGE();
  bool SKIPPAGE();
  bool PAGEBREAK();
  bool SKIPLINES(long count);
  bool PRINTHEADLINE();
  bool PRINTHEADING(const rt::Usual& with_company = {});
  bool PRINTGROUPHEADING(bool with_column_headings = true, bool new_page = false);
  bool PRINTOFF(bool end_page = true, bool no_final_break = false, bool with_footer = true);
  bool PRINTSTART();
  bool STATUSMESSAGE(const rt::Usual& m1 = {}, const rt::Usual& m2 = {}, const rt::Usual& m3 = {});
  bool PREVIEWPRINT();
  bool PREVIEWDESTROY();
  bool PREVIEWGRAPH();
  bool GRAPHQOUT(const rt::Usual& label, const rt::Usual& values);

  // --- Parameter window and run ----------------------------------------------
  rt::Usual ADDPARAM(const rt::Usual& row = {}, const rt::Usual& col = {}, const rt::Usual& caption = {},
                     const rt::Usual& caption_width = {}, const rt::Usual& name = {},
                     const rt::Usual& field_width = {}, const rt::Usual& value = {}, const rt::Usual& spec = {},
                     const rt::Usual& kind = {}, const rt::Usual& extra = {}, const rt::Usual& extra_lines = {},
                     const rt::Usual& position = {}, const rt::Usual& actual_class = {},
                     const rt::Usual& hint = {});
  bool ADDPRINTMENU(const rt::Usual& row = {}, const rt::Usual& col = {});
  bool ADDDATERANGE(const rt::Usual& row = {}, const rt::Usual& col = {});
  rt::Usual GETPARAMVALUE(rt::Symbol name) const;
  gui::Control* GETCONTROL(rt::Symbol name) const;
  ui::ParamWindowBase* PARAMWINDOW() const;
  gui::Window* param_window_as_window() const;
  bool READPARAM(const rt::Usual& caption = {}, const rt::Usual& position = {}, const rt::Usual& menu_row = {},
                 const rt::Usual& menu_col = {}, const rt::Usual& hint = {}, const rt::Usual& plain_window = {});
  virtual rt::Usual UPDATEPARAM(ui::ParamWindowBase* window);
  virtual bool EDITFOCUSCHANGE(ui::ParamWindowBase* window, gui::Control* control, bool got_focus);
  bool PUSHREPOKBUTTON(ui::ParamWindowBase* window = nullptr);
  bool PUSHREPEXITBUTTON(ui::ParamWindowBase* window = nullptr);
  bool F2OPTIONS(ui::ParamWindowBase* window = nullptr);
  virtual bool BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window);
  virtual bool LISTBOXSELECT(ui::ParamWindowBase* window, gui::Control* control);
  virtual bool POSTINIT(ui::ParamWindowBase* window);
  virtual bool SHOW();
  virtual bool SETDEFAULTVALUES(bool first);
  bool STOPREPORT();
  bool WAITQUIT();
  virtual bool REINIT();
  virtual bool DESTROY(ui::ParamWindowBase* window);
  void DESTRUCT();
  void AXIT() { DESTRUCT(); }

  // The run that ended last, for callers and tests.
  const TextRunOutcome& last_run() const { return outcome_; }
  ui::WAITWINDOW* wait_window() const { return wait_.get(); }
  gui::Window* preview_window() const { return preview_.get(); }
  // Where a port name sends the print file: a printer queue or a local
  // printer device. Tests override it to put a device of their own there.
  virtual PrinterTarget printer_target(const std::string& port) const;

  // --- Fields ------------------------------------------------------------------
  rt::Ref<gui::Window> OOWNER;
  gui::Point OORIGIN{0, 0};
  std::string CTEXT;
  std::string COMPANY;
  std::string COADDRESS;
  rt::Date CURRENTDATE;
  long PRINTOPT = 1;
  bool LSHOWPRINTMENU = true;
  std::string OUTPUTFILE;
  long LINECOUNT = 0;
  long PAGECOUNT = 0;
  rt::Array HEADLINE;
  rt::Array FOOTLINE;
  long PAGEWIDTH = 79;
  long PAGELENGTH = 72;
  std::string REPONAME;
  bool CONTINUED = true;
  bool FIRSTTIME = true;
  bool LSETPRINTON = false;
  bool CHECKPAGESKIP = true;
  long STARTPGNO = 1;
  long STARTPAGE = 1;
  long ENDPAGE = 99999;
  long NCOPIES = 1;
  bool FIRSTPAGE = true;
  long PAGEPGMARGIN = 0;
  bool LPRINTCOMP = true;
  bool LPRINTLINE = true;
  bool DOSBASED = true;
  PrinterCodes FONT;
  std::string PARAMFILENAME;
  gui::PrinterSetup OPRINTINGDEVICE;
  Bars BARS;  // TLCBAR, HZBAR, TBAR, ... UNDERLINESTR, LARGEUNDERSTR
  rt::Date DATEFROM;
  rt::Date DATEUPTO;
  bool LGETDATERANGE = false;
  rt::Ref<rt::Object> TBGRAPH;
  bool LADDGRAPH = false;
  long LEFTMARGIN = 0;
  long VALROUNDEDBY = 2;
  std::string PRINTMODE;
  bool PRINTCOMP = true;
  bool PRINTDATE = true;
  bool PRINTPAGE = true;
  long PGMARGIN = 0;
  std::string HEADERFILE;
  std::string FOOTERFILE;
  std::string PRINTERTYPE;
  std::string OPTREPONAME;
  bool PAGESKIP = false;
  std::string MACHINEID;
  std::string PRNSETUPSTR;
  std::string PRNRESETSTR;
  std::string PRINTERPORT;
  bool USEZEROTEAR = false;
  long FWDLFNOS = 0;
  std::string SIXINCHLEN;
  std::string REVLF;
  long REVLFNOS = 0;
  bool SINGLREVLF = false;
  std::string PARTREVLF;
  bool HWFEATURE = false;
  bool MSP_IBM = false;
  bool ISMASTER = false;
  std::string UNDERCHAR;

 protected:
  bool LDOSBASEDONLY = true;
  bool LINDATAWINDOW = false;
  rt::Ref<rt::Object> OPARAMDIALOG;      // PARAMETERWINDOW
  rt::Ref<rt::Object> OPARAMDATAWINDOW;  // PARAMETERDATAWINDOW

 private:
  friend class TextOutputScope;
  void write(std::string_view bytes);
  void output_failed(const std::string& why);
  // Closes the print file; false (and the failure kept) when it could not be finished.
  bool close_output();
  bool deliver_to_printer();
  void show_param_window_again();
  void header_or_footer_file(const std::string& file);
  std::string print_file_prefix(bool printer) const;

  rt::Ref<ui::WAITWINDOW> wait_;
  // What the wait window and the preview call back through (report/relay.h).
  rt::Ref<rt::Object> relay_;
  rt::Ref<gui::Window> preview_;
  std::shared_ptr<TextDevice> device_;  // PTRHANDLE
  TextRunOutcome outcome_;
  bool keep_window_ = false;   // the run was delivered to the printer or a file
  bool window_drawn_ = false;  // READPARAM has shown the parameter window
  friend struct TbreportMethods;
};

// The text-mode report with report variables.
class TBFMTREPORT : public TBREPORT {
 public:
  TBFMTREPORT() = default;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Usual NOIVARPUT(rt::Symbol name, const rt::Usual& value);
  rt::Usual NOIVARGET(rt::Symbol name);
  rt::Usual no_ivar_get(rt::Symbol name) override { return NOIVARGET(name); }
  void no_ivar_put(rt::Symbol name, const rt::Usual& value) override { NOIVARPUT(name, value); }

  rt::Array IVARARRAY;  // {name symbol, value} pairs in the order first written
};

}  // namespace quim::report
