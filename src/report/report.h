// TBWINREPORT: the base of every report.
//
// A command creates a report with its owner window and sends it EXPOSE.
// The report draws its parameter window (its own rows, then the date range,
// the option check boxes and the output choice), and OK there runs it:
//
//   UPDATEPARAM  reads the window's values and calls DIRECTRUN
//   DIRECTRUN    one run: PRINTON, DEFINECOLUMNS, RESETCAPTIONS, START,
//                all under one guard (RunScope) that closes the output,
//                hides the wait window and gives back every setting the
//                run changed however START ends; a fault in START is
//                reported and the run counts as failed
//   START        the report class's body: headings, rows, totals, PRINTOFF
//
// Report classes derive from TBWINREPORT and override the steps that are
// their own: DRAWWINDOW, POSTINIT, SETDEFAULTVALUES, UPDATEPARAM,
// DEFINECOLUMNS, START, DESTROY and the window's handlers. The parameter
// window calls the report's methods by name, so a class that overrides one
// also lists it in its ClassInfo (see the test report for the pattern).
//
// Output. A run writes lines through QOUTCOLS, QOUTROW, PRINTTOTALS and the
// rules; the base routes them to the text path (the print file, through a
// TextDevice, device.h), or to the drawn-page and grid paths, which are
// virtual (WINQOUT..., GRIDQOUT...) so that the drawn and grid outputs can
// be added by classes of their own. While no drawn-page output exists
// (drawn_output_available() false) a run the settings send to drawn pages
// is written as text.
//
// Names: the engine's internal primitives, spelled with two leading
// underscores where they are sent by name (__QOUT, __DOSQOUT, ...), are
// the C++ functions QOUT_, DOSQOUT, ... here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "report/codes.h"
#include "report/column.h"
#include "report/device.h"
#include "report/tbarray.h"

namespace quim::ui {
class ParamWindowBase;
class WAITWINDOW;
}  // namespace quim::ui
namespace quim::util {
class TableServer;
}  // namespace quim::util

namespace quim::report {

class PREVIEWWINDOW;
class DrawnPages;

// Output choices (PRINTOPT).
enum PrintOpt : long { kNone = 0, kScreen = 1, kPrinter = 2, kFile = 3, kGrid = 4, kExport = 5, kPdf = 6 };

// The twelve standard options: value field, offer field, caption, help,
// the global setting that gives the default.
struct StandardOption {
  const char* value;
  const char* offer;
  const char* caption;
  const char* help;
  const char* setting;
};
const std::vector<StandardOption>& standard_options();

// How the last run ended, for the caller and the tests.
struct RunOutcome {
  bool ran = false;      // START was reached
  bool failed = false;   // a fault ended the run, or the output could not be completed
  bool stopped = false;  // Quit in the wait window
  std::string error;     // what failed
};

class TBWINREPORT;

// Page checks off for a unit of lines that must stay on one page (a heading,
// a footer, a totals line): CHECKINGPAGESTOP now, CHECKINGPAGESTART however
// the scope ends.
class PageChecksOff {
 public:
  explicit PageChecksOff(TBWINREPORT& r);
  ~PageChecksOff();
  PageChecksOff(const PageChecksOff&) = delete;
  PageChecksOff& operator=(const PageChecksOff&) = delete;

 private:
  TBWINREPORT& r_;
};

class TBWINREPORT : public rt::Object {
 public:
  TBWINREPORT();
  ~TBWINREPORT() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // --- Creation and run protocol -------------------------------------------
  // owner; dialog owned; dialog; with window. The defaults give a modal
  // dialog without owner.
  virtual void INIT(gui::Window* owner, bool dialog_owned = false, bool dialog = true, bool with_window = true);
  bool INITFROMGLOBALCONST();
  // caption, point, help text, paper width in characters, paper length in
  // lines, font choice.
  virtual bool EXPOSE(const rt::Usual& caption = {}, const rt::Usual& point = {}, const rt::Usual& help = {},
                      const rt::Usual& width = {}, const rt::Usual& length = {}, const rt::Usual& font = {});
  bool READPARAM(const rt::Usual& caption = {}, const rt::Usual& point = {}, const rt::Usual& help = {},
                 const rt::Usual& width = {}, const rt::Usual& length = {}, const rt::Usual& font = {});
  virtual bool POSTINIT(ui::ParamWindowBase* window);
  virtual bool SETDEFAULTVALUES(bool first_time);
  virtual bool DEFINECOLUMNS();
  virtual bool START();
  // One run with the values taken from the window; answers whether the
  // parameter window is to close. Refused (false) while a run is going.
  bool DIRECTRUN();
  bool STOPREPORT(bool show_again = true);
  // The wait window's Quit: CONTINUED goes false and the run ends at the
  // next point where it lets window events through, delivering what was
  // written so far.
  void WAITQUIT();
  bool SHOWWINDOW(bool param_window, bool wait_window);
  bool HIDEWINDOW(bool param_window, bool wait_window);
  virtual bool REINIT();
  virtual bool DESTROY(ui::ParamWindowBase* window);
  void DESTRUCT();

  // --- Parameter window and output choice -----------------------------------
  bool ADDPARAM(const rt::Usual& row = {}, const rt::Usual& col = {}, const rt::Usual& caption = {},
                const rt::Usual& caption_width = {}, const rt::Usual& name = {}, const rt::Usual& field_width = {},
                const rt::Usual& value = {}, const rt::Usual& spec = {}, const rt::Usual& kind = {},
                const rt::Usual& extra = {}, const rt::Usual& extra_lines = {}, const rt::Usual& position = {},
                const rt::Usual& actual_class = {}, const rt::Usual& help = {});
  gui::Control* GETCONTROL(rt::Symbol name) const;
  rt::Usual GETPARAMVALUE(rt::Symbol name) const;
  ui::ParamWindowBase* PARAMWINDOW() const;
  gui::Window* param_window_as_window() const;
  bool ADDDATERANGE(double row = 1, double col = 2);
  virtual bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {});
  bool ADDPRINTMENU(const rt::Usual& row = {}, const rt::Usual& col = {});
  bool ADDREPORTBLOCK(double row = 2, double col = 2);
  bool ONSCREEN() const { return PRINTOPT == kScreen; }
  bool ONPRINTER() const { return PRINTOPT == kPrinter; }
  bool ONFILE() const { return PRINTOPT == kFile; }
  bool ONGRID() const { return PRINTOPT == kGrid; }
  bool ONEXPORT() const { return PRINTOPT == kExport; }
  bool ONPDF() const { return PRINTOPT == kPdf; }
  virtual rt::Usual UPDATEPARAM(ui::ParamWindowBase* window);
  bool STATUSMESSAGE(std::string_view a = {}, std::string_view b = {}, std::string_view c = {});
  bool PUSHREPOKBUTTON(ui::ParamWindowBase* window);
  bool PUSHREPEXITBUTTON(ui::ParamWindowBase* window);
  bool PBSETDEFAULT(ui::ParamWindowBase* window);
  virtual bool EDITFOCUSCHANGE(ui::ParamWindowBase* window, gui::Control* control, bool got_focus);
  virtual bool BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window);
  virtual bool LISTBOXSELECT(ui::ParamWindowBase* window, gui::Control* control);
  bool PRINTINGDEVICESETUP(ui::ParamWindowBase* window);

  // --- Columns ---------------------------------------------------------------
  // name, caption, field spec, then the column options; `klass` one of
  // TBREPORTCOL's classes (nil: TBREPORTCOL).
  rt::Ref<TBREPORTCOL> ADDCOLUMN(rt::Symbol name, const rt::Usual& caption, rt::Ref<data::FIELDSPEC> spec,
                                 TBREPORTCOL::Options o = {}, rt::Symbol klass = {});
  rt::Ref<TBREPORTCOL> ADDAMTCOLUMN(rt::Symbol name, const rt::Usual& caption, rt::Ref<data::FIELDSPEC> spec,
                                    TBREPORTCOL::Options o = {});
  rt::Ref<TBREPORTCOL> ADDACAMTCOLUMN(rt::Symbol name, const rt::Usual& caption, rt::Ref<data::FIELDSPEC> spec,
                                      TBREPORTCOL::Options o = {});
  rt::Ref<TBREPORTCOL> ADDBOXSIZECOL(const rt::Usual& caption);
  rt::Ref<TBREPORTCOL> ADDCARGOCOL(const rt::Usual& caption, rt::Ref<data::FIELDSPEC> spec,
                                   const rt::Usual& width = {}, const rt::Usual& alignment = {});
  TBREPORTCOL* GETCOLUMN(const rt::Usual& which) const;
  bool CLEARCOLUMNLIST();
  double GETPRNWIDTH(long data_width, bool compressed, bool elite) const;
  long COLSPRNWIDTH() const;
  long COLSDATAWIDTH() const;
  long COLSPRNWIDTHRESET();
  TBREPORTCOL* LASTPRINTABLECOL() const;
  bool RESETCAPTIONS();
  bool COLCOMPRESS() const { return LCOLCOMPRESS; }
  bool COLCOMPRESS(bool on);
  bool COLELITE() const { return LCOLELITE; }
  bool COLELITE(bool on);
  // The codes that switch compressed and elite on and off.
  std::pair<std::string, std::string> UPDATECOLFONT(bool compressed, bool elite) const;
  rt::Usual AMTROUNDEDBY(const rt::Usual& amount) const;
  long column_count() const { return COLUMNLIST->COUNT(); }
  TBREPORTCOL& column(long position) const;  // 1-based, unchecked

  // --- Rows, totals and rules -----------------------------------------------
  bool QOUTCOLS(rt::Symbol kind);
  bool QOUTROW(const rt::Usual& text = {}, const rt::Usual& width = {}, const rt::Usual& alignment = {},
               const rt::Usual& font = {}, const rt::Usual& value = {}, const rt::Usual& bar = {});
  bool QQOUTROW(const rt::Usual& text = {}, const rt::Usual& width = {}, const rt::Usual& alignment = {},
                const rt::Usual& font = {}, const rt::Usual& value = {}, const rt::Usual& bar = {});
  bool EMPTYALLCOLS();
  bool EMPTYALLFOOTER();
  bool COLVALUEBYEVAL(const rt::Usual& block, bool add_to_totals = true);
  bool COLVALUEBYTOTAL(int level);
  bool COLVALUEAREZERO() const;
  bool COLTOTALCHANGED(int level) const;
  bool COLTOTALAREZERO(int level) const;
  bool PRINTTOTALS(int level, bool with_lines = true, const rt::Usual& rule_before = {},
                   const rt::Usual& rule_after = {}, bool reset = true, const rt::Usual& bar_before = {},
                   const rt::Usual& bar_after = {});
  bool PRINTTOTALS_UPDATE(int level, bool with_lines, bool reset);
  bool QOUTCOLHZLINE(const rt::Usual& style = {}, const rt::Usual& bar_kind = {});
  bool QOUTHZLINE(const rt::Usual& width = {}, const rt::Usual& dotted = {}, const rt::Usual& pen = {},
                  const rt::Usual& first = {}, const rt::Usual& bar_points = {}, const rt::Usual& bar_kind = {});
  rt::Array COLBARPOINTS(const rt::Usual& line = {}) const;
  // The text of a rule on the text path.
  std::string UNDERLINE_(const rt::Usual& width = {}, const rt::Usual& character = {}, const rt::Usual& before = {},
                         const rt::Usual& after = {}, const rt::Usual& bar_points = {},
                         const rt::Usual& bar_kind = {}) const;

  // --- Text pages ------------------------------------------------------------
  // Starts a new output line (QOUTROW and the blank lines come here); a
  // report class may pay what it owes the line before it.
  virtual bool QOUT_(const rt::Usual& text = {}, const rt::Usual& width = {}, const rt::Usual& alignment = {},
                     const rt::Usual& font = {}, const rt::Usual& value = {}, const rt::Usual& bar = {});
  bool QQOUT_(const rt::Usual& text = {}, const rt::Usual& width = {}, const rt::Usual& alignment = {},
              const rt::Usual& font = {}, const rt::Usual& value = {}, const rt::Usual& bar = {});
  bool DOSQOUT(std::string_view text = {});
  bool DOSQQOUT(std::string_view text);
  bool DOSQOUTCOLS(rt::Symbol kind);
  bool SKIPLINES(long lines);
  bool QOUTVSPACE(long lines, long balance = 0);
  bool QOUTEMPTYLINE();
  virtual bool PRINTLASTLINE();
  bool CHECKPAGE();
  virtual bool CHECKOUTOFPAGE() const;
  bool CHECKINGPAGESTOP();
  bool CHECKINGPAGESTART();
  bool PAGEBREAK();
  bool SKIPPAGE();
  bool PRINTHEADING(const rt::Usual& company = {});
  bool PRINTCOMPANY(const rt::Usual& company = {});
  bool PRINTREPONAME();
  bool PRINTTEXTFILE(std::string_view file);
  bool PRINTHEADLINE_();
  virtual bool PRINTHEADLINE();
  bool PRINTGROUPHEADING(bool head_lines = true, bool full_heading = false);
  bool PRINTFOOTLINE_(bool continued);
  virtual bool PRINTFOOTLINE();
  bool PRINTREPORTFOOTER();
  // "&NAME" in header and footer files: the value of the report variable of
  // that name (fixed list), else the reference as it stands.
  std::string expand_file_line(std::string_view line) const;

  // --- Output ---------------------------------------------------------------
  virtual bool PRINTON(const rt::Usual& option = {}, const rt::Usual& file = {});
  bool PRINTOFF(bool skip_page = true, const rt::Usual& unused = {}, bool footline = true);
  bool OUTPUTFILEOPEN(const rt::Usual& file = {});
  bool OUTPUTFILECLOSE();
  bool SETPRINTON();
  bool SETPRINTOFF();
  bool ISPRINTERON() const { return LSETPRINTON; }
  // The run's body: START (a report class may set up around it).
  virtual bool STARTPRINTING();
  bool PRINTSTART();
  std::string PORTNAME() const;
  bool SETBARS(const rt::Usual& horizontal = {});
  bool SETPRINTCODES(bool with_codes, bool always = false);
  bool LINEFEEDREV();
  bool LINEFEEDFWD();
  bool DOSBASEDONLY() const { return LDOSBASEDONLY; }
  bool DOSBASEDONLY(bool on);
  bool PREVIEWDESTROY();
  bool PREVIEWPRINT();

  // Sends the next runs' text output to this device instead of the one the
  // output choice opens (tests, and callers that keep the text). Null: back
  // to the output choice's own.
  void use_device(std::shared_ptr<TextDevice> device) { forced_device_ = std::move(device); }
  const RunOutcome& last_run() const { return outcome_; }
  bool running() const { return running_; }
  // False for a report class whose runs are always written as text.
  virtual bool drawn_output_available() const { return true; }
  ui::WAITWINDOW* wait_window() const { return wait_.get(); }
  PREVIEWWINDOW* preview_window() const;

  // --- Drawn and grid paths (overridden by those outputs) ---------------------
  virtual bool WINQOUT(const rt::Usual& text, const rt::Usual& width, const rt::Usual& alignment,
                       const rt::Usual& font, const rt::Usual& value, const rt::Usual& bar);
  virtual bool WINQQOUT(const rt::Usual& text, const rt::Usual& width, const rt::Usual& alignment,
                        const rt::Usual& font, const rt::Usual& value, const rt::Usual& bar);
  virtual bool WINQOUTCOLS(rt::Symbol kind);
  virtual bool WINQOUTHZLINE(const rt::Usual& width, const rt::Usual& dotted, const rt::Usual& pen,
                             const rt::Usual& first, const rt::Array& bar_points, const rt::Usual& bar_kind);
  virtual bool GRIDQOUT(const rt::Usual& text, const rt::Usual& width, const rt::Usual& alignment,
                        const rt::Usual& font, const rt::Usual& value, const rt::Usual& bar);
  virtual bool GRIDQQOUT(const rt::Usual& text, const rt::Usual& width, const rt::Usual& alignment,
                         const rt::Usual& font, const rt::Usual& value, const rt::Usual& bar);
  virtual bool GRIDQOUTCOLS(rt::Symbol kind);
  // A rule as a grid row: its text under every column.
  bool GRIDQOUTHZLINE(const rt::Usual& width = {}, const rt::Usual& dotted = {}, const rt::Usual& a3 = {},
                      const rt::Usual& a4 = {}, const rt::Usual& a5 = {}, const rt::Usual& a6 = {});
  // Shows the collected rows in the grid window (gridwindow.h).
  virtual bool deliver_grid();
  // A double click on a detail row of the grid window, the server standing
  // on that row; report classes override it to open a detail view.
  virtual bool GRIDCELLDOUBLECLICK(util::TableServer& server);
  // The grid window while it is open.
  gui::Window* grid_window() const;

  // --- Drawn pages (report_drawn.cpp) --------------------------------------------
  DrawnPages& drawn();
  // The page fonts of a drawn run, registered when its output opens; a
  // report class may add fonts of its own after the standard ones.
  virtual bool ADDDEFAULTFONTS();
  long CHRWIDTH() const;
  long LINEHEIGHT() const;
  long FOOTLINEHEIGHT() const;
  // A picture of the program's resources over lines top..bottom and columns
  // left..right of the page.
  bool QOUTBITMAP(long top, long left, long bottom, long right, std::string_view resource);
  // Straight lines between columns and page lines: {c1, c2, r1, r2} each.
  bool QOUTGRIDLINE(bool dotted, long pen, const rt::Array& segments);
  // Column bars over the line filed last, taking no height.
  bool WINQQOUTBARS(const rt::Usual& width, const rt::Usual& dotted, const rt::Usual& pen, const rt::Usual& first,
                    const rt::Array& bar_points, const rt::Usual& bar_kind, bool draw_line);
  long FONTSIZE = 12;
  std::string FONTFAMILY;
  std::string FONTFACE = "Times New Roman";
  gui::PrinterSetup OPRINTINGDEVICE;  // the printer and paper chosen with Setup

  // --- Graphs, colour conditions and e-mail (report_extras.cpp) -----------------
  rt::Ref<rt::Object> TBGRAPH;  // the report's graph, when it makes one
  std::string UNITFORGRAPH = "Unit";
  // Feeds a row's captions and values to the graph (ADDDATAINGRAPH).
  bool GRAPHQOUT(const rt::Usual& captions, const rt::Usual& values);
  // Shows the graph, or says that the report made none.
  void PREVIEWGRAPH();
  // The number a text starts with; 0 when it starts with none.
  static double GETGRAPHDATA(const rt::Usual& unused, std::string_view text);
  // The colour conditions the grid window applies to its rows (made on
  // first use).
  TBARRAY& COLORCONDITIONLIST();
  // A condition with a background (colour A) and a foreground (colour B).
  rt::Ref<rt::Object> ADDCOLORCONDITION(const rt::Usual& condition, const rt::Usual& colour_a = {},
                                        const rt::Usual& colour_b = {});
  // The output file attached to a new e-mail titled with the report's name.
  TBWINREPORT& EMAILREPORT();

  // --- Fields ----------------------------------------------------------------
  rt::Ref<gui::Window> OOWNER;
  gui::Point OORIGIN{0, 0};
  std::string CTEXT;
  std::string COMPANY;
  std::string COADDRESS;
  rt::Date CURRENTDATE;
  long PRINTOPT = kScreen;
  bool LSHOWPRINTMENU = true;
  std::string OUTPUTFILE;
  long LINECOUNT = 0;
  long PAGECOUNT = 0;
  rt::Array HEADLINE;
  rt::Array FOOTLINE;
  rt::Array REPORTFOOTER;
  long PAGEWIDTH = 79;
  long PAGELENGTH = 72;
  std::string REPONAME;
  bool CONTINUED = true;
  bool FIRSTTIME = true;
  bool LSETPRINTON = false;
  long NCHECKPAGESKIP = 0;
  long STARTPGNO = 1;
  long STARTPAGE = 1;
  long ENDPAGE = 99999;
  bool FIRSTPAGE = true;
  long LEFTMARGIN = 0;
  long PAGEPGMARGIN = 0;
  bool LPRINTCOMP = true;
  bool LPRINTLINE = true;
  bool DOSBASED = true;
  PrinterCodes FONT;
  std::string PARAMFILENAME;
  Bars BARS;  // TLCBAR, HZBAR, ... UNDERLINESTR, LARGEUNDERSTR
  rt::Date DATEFROM;
  rt::Date DATEUPTO;
  bool LGETDATERANGE = false;
  bool LADDGRAPH = false;
  bool LADDGRID = true;
  long NCOPIES = 1;
  rt::Ref<TBARRAY> COLUMNLIST;
  rt::Ref<TBARRAY> GRIDDATALIST;
  rt::Ref<TBARRAY> GRIDPROPERTYLIST;
  rt::Ref<TBREPORTCOL> SPECIALROW;
  bool LCALLFROMPREVIEW = false;
  bool LLASTLINEISHZLINE = false;
  bool LREADPARAM = true;
  rt::Ref<TBREPORTCOL> BOXSIZECOL;
  rt::Ref<TBREPORTCOL> CARGOCOL;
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
  std::string PRNSETUPSTR, PRNRESETSTR, PRINTERPORT, F2PRINTERPORT;
  bool USEZEROTEAR = false;
  long FWDLFNOS = 0;
  std::string SIXINCHLEN, REVLF;
  long REVLFNOS = 0;
  bool SINGLREVLF = false;
  std::string PARTREVLF;
  bool HWFEATURE = false, MSP_IBM = false, ISMASTER = false;
  std::string UNDERCHAR;
  bool PDOSBASED = false;
  bool CHANGEPAGEWIDTH = true;
  bool PRINTPRINTERCODES = false;
  bool MAILFLAG = false;
  // The standard options' values and offers, by field name (LINCLCHLNQTY, LPINCLCHLNQTY, ...).
  bool option(std::string_view field) const;
  void option(std::string_view field, bool on);

 protected:
  bool LDOSBASEDONLY = false;
  bool LDATAWINDOWPARAM = false;
  bool LKEEPPARAMWINDOW = false;
  bool LCOLCOMPRESS = false;
  bool LCOLELITE = false;
  std::string CCOLSFONTON;
  std::string CCOLSFONTOFF;

 private:
  friend class RunScope;
  friend class DrawnPages;
  // Opens the drawn output of a run (screen, printer or PDF file).
  bool open_drawn_output(const std::string& pdf_path);
  // Shows or prints the drawn pages once the run has ended.
  bool deliver_drawn(bool show = true);
  void end_drawn_line();
  struct RunPrintOff {};  // WAITQUIT's way back to DIRECTRUN
  // Lets waiting window events through (the wait window repaints, its Quit
  // works); a Quit pressed meanwhile ends the run from here.
  void let_events_through();
  void write_bytes(std::string_view bytes);
  // A HEADLINE or REPORTFOOTER element: a string, a block, or blocks side by side.
  void write_element(const rt::Usual& e);
  bool deliver_text_to_printer();
  void report_output_failure(const std::string& why);

  rt::Ref<rt::Object> param_dialog_;       // PARAMETERWINDOW
  rt::Ref<rt::Object> param_data_window_;  // PARAMETERDATAWINDOW
  rt::Ref<ui::WAITWINDOW> wait_;
  rt::Ref<gui::Window> preview_;
  std::vector<rt::Ref<gui::Window>> earlier_previews_;
  // What the wait window and the preview hold on to in place of the report,
  // so that the report and its windows do not keep each other alive.
  rt::Ref<rt::Object> relay_;
  std::shared_ptr<TextDevice> forced_device_;
  std::shared_ptr<TextDevice> device_;  // the open output of the current run
  std::unique_ptr<DrawnPages> drawn_;
  rt::Ref<TBARRAY> OCOLORCONDITIONS;
  std::vector<std::pair<std::string, bool>> options_;
  RunOutcome outcome_;
  bool running_ = false;
  bool in_events_ = false;
  bool quit_requested_ = false;
  bool page_has_bytes_ = false;
  bool plain_printer_ = false;  // the printer is a queue: no codes, no feeds
  std::string print_file_;  // the finished print file of the last run (screen, printer)
};

}  // namespace quim::report
