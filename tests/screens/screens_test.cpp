// The screen audit: every window of the program that opens with stand-in
// data, drawn by the real Qt renderer under the offscreen platform, checked
// as a user would see it (sizes, places, overlaps, labels, cut-off texts,
// masked passwords, the screen it must fit), and photographed into
// screens/NAME.png in the build folder.
//
// A new window joins the audit with one line in kWindows. A window that
// fails a check today is listed, with the check and why, in kKnownFaults;
// the entry goes once the window is mended.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "accounting/datatransfer/importdata.h"
#include "accounting/datatransfer/infotext.h"
#include "accounting/datatransfer/netuse.h"
#include "accounting/datatransfer/vtransfer.h"
#include "accounting/accounts/accountmaster.h"
#include "accounting/accounts/aclistprint.h"
#include "accounting/cashbook/cashbookprint.h"
#include "accounting/cashbook/cashbookwindows.h"
#include "accounting/accounts/addressbook.h"
#include "accounting/yearend/billopbal.h"
#include "accounting/yearend/opbal.h"
#include "accounting/yearend/outstanding.h"
#include "accounting/yearend/pdbal.h"
#include "accounting/yearend/registration.h"
#include "accounting/accounts/masterfields.h"
#include "accounting/accounts/registry.h"
#include "accounting/bank/reconcileprint.h"
#include "accounting/bank/reconcilewindows.h"
#include "accounting/inquiry/balinquiry.h"
#include "accounting/inquiry/balprint.h"
#include "accounting/inquiry/balregistration.h"
#include "accounting/vatcredit/registration.h"
#include "accounting/vatcredit/vatsumlink.h"
#include "accounting/inquiry/tranprint.h"
#include "accounting/inquiry/tranregistration.h"
#include "accounting/inquiry/traninquiry.h"
#include "accounting/commonbooks/cashbankbook.h"
#include "accounting/commonbooks/commondaybook.h"
#include "accounting/daybook/columnbook.h"
#include "accounting/daybook/journalbook.h"
#include "accounting/interest/interestwindows.h"
#include "accounting/statutory/depprint.h"
#include "accounting/statutory/depwindows.h"
#include "accounting/statutory/registration.h"
#include "accounting/interest/registration.h"
#include "accounting/interchange/registration.h"
#include "accounting/masters/masters.h"
#include "accounting/masters/narrations.h"
#include "accounting/books/registration.h"
#include "accounting/posting/postingwindow.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/registry.h"
#include "maintenance/masterupd/commands.h"
#include "maintenance/masterupd/gencategory.h"
#include "maintenance/masterupd/partylink.h"
#include "data/inventory/masters/pdlink.h"
#include "maintenance/reposting/crdrrepost.h"
#include "maintenance/reposting/delposting.h"
#include "maintenance/reposting/postamount.h"
#include "maintenance/reposting/purchpost.h"
#include "maintenance/reposting/rhrepost.h"
#include "maintenance/reposting/salesrange.h"
#include "maintenance/reposting/salespost.h"
#include "accounting/pdc/pdcform.h"
#include "accounting/pdc/pdcregister.h"
#include "util/winsize.h"
#include "util/dates.h"
#include "accounting/edition/mainmenu.h"
#include "accounting/summaries/summaryreports.h"
#include "app/appid.h"
#include "app/curcompany.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "app/optionpanel.h"
#include "app/principals.h"
#include "app/prompts.h"
#include "app/startup.h"
#include "backup/backupdata.h"
#include "backup/restoredata.h"
#include "platform/os/media.h"
#include "commands/shellcmds.h"
#include "company/companyform.h"
#include "company/companylist.h"
#include "company/companylookup.h"
#include "accounting/schedules/changecodewindow.h"
#include "accounting/schedules/registry.h"
#include "accounting/vouchers/missingwindow.h"
#include "accounting/vouchers/numberwindows.h"
#include "accounting/vouchers/voucherprint.h"
#include "accounting/vouchers/voucherlineform.h"
#include "accounting/vouchers/voucherlist.h"
#include "accounting/bank/chequereturn.h"
#include "accounting/statement/acst.h"
#include "accounting/statement/acstsch.h"
#include "accounting/pdc/pdcvoucher.h"
#include "accounting/pdc/chequeprint.h"
#include "accounting/receivables/ageing.h"
#include "accounting/receivables/balqr.h"
#include "accounting/receivables/linkadjwindow.h"
#include "accounting/receivables/linkbrowser.h"
#include "accounting/chequelists/chqdis.h"
#include "accounting/chequelists/missingcheques.h"
#include "accounting/chequelists/pdclists.h"
#include "accounting/chequelists/pdclprint.h"
#include "accounting/chequelists/registration.h"
#include "accounting/chequelists/selfcheques.h"
#include "accounting/pdc/pdcrepost.h"
#include "data/accounting/registry.h"
#include "data/accounting/schedule.h"
#include "data/accounting/tables.h"
#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/inventory/documents/adjhdr.h"
#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/pcompany.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/productmasters.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/reminders.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/masters/transporters.h"
#include "data/inventory/masters/usertables.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/registry.h"
#include "data/nodetable.h"
#include "data/trnlog.h"
#include "inventory/batches/freescheme.h"
#include "inventory/batches/lotrate.h"
#include "inventory/batches/stocktransfer.h"
#include "inventory/lookupfields.h"
#include "inventory/picklists.h"
#include "inventory/seriespick.h"
#include "inventory/taxchange.h"
#include "inventory/taxset.h"
#include "inventory/taxview.h"
#include "mail/emailconfig.h"
#include "mail/emailwindow.h"
#include "mail/gateway.h"
#include "mail/queues.h"
#include "mail/scheduler.h"
#include "mail/sendwin.h"
#include "mail/trnmessage.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/shell_view.h"
#include "platform/qt/window_view.h"
#include "platform/runtime/settings.h"
#include "accounting/ledger/checklist.h"
#include "accounting/ledger/ledgerreport.h"
#include "accounting/trialbal/trialbalance.h"
#include "accounting/finals/statement.h"
#include "accounting/finals/stock.h"
#include "settings/globalvalues.h"
#include "accounting/finals/registration.h"
#include "accounting/finals/servers.h"
#include "accounting/finals/stview.h"
#include "accounting/receivables/duebills.h"
#include "report/drawn.h"
#include "report/printopt.h"
#include "report/printoptions.h"
#include "report/screen.h"
#include "report/textreport/registration.h"
#include "report/textreport/tbreport.h"
#include "settings/constants.h"
#include "settings/dialogs/oldconst.h"
#include "settings/dialogs/praxconstdlg.h"
#include "settings/dialogs/printerpage.h"
#include "settings/dialogs/settingsdlg.h"
#include "settings/dialogs/sysparampage.h"
#include "transfer/orx/pricewin.h"
#include "transfer/vendra/vendratelvawin.h"
#include "transfer/vendra/vendrawin.h"
#include "ui/browse/filterbrowser.h"
#include "ui/browse/logbrowser.h"
#include "ui/browse/nodeviewer.h"
#include "ui/browse/table.h"
#include "ui/forms/form.h"
#include "ui/controls/calendar.h"
#include "ui/controls/listpicker.h"
#include "ui/controls/pickedits.h"
#include "ui/dialogs/choicewin.h"
#include "ui/dialogs/inputbox.h"
#include "ui/dialogs/msgbox.h"
#include "ui/dialogs/multiprogress.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/passworddlg.h"
#include "ui/dialogs/progresswin.h"
#include "ui/dialogs/selectwin.h"
#include "ui/dialogs/splash.h"
#include "ui/dialogs/textpreview.h"
#include "ui/dialogs/twolist.h"
#include "ui/dialogs/waitwin.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/gridwindows.h"
#include "ui/windows/datawindow.h"
#include "users/copyuser.h"
#include "users/login.h"
#include "users/usermaster.h"
#include "users/userrights.h"
#include "util/messages.h"
#include "util/paths.h"

#include "transfer/commands.h"
#include "transfer/orx/exportwin.h"
#include "transfer/orx/packing.h"
#include "transfer/orx/viewer.h"
#include "transfer/session.h"
#include "transfer/telva/telvaview.h"
#include "transfer/telva/telvawin.h"

#include "company/company_test_support.h"
#include "invreport/invreport.h"
#include "report/browserprint.h"
#include "report/fmtdoc/fmtreportvx.h"
#include "report/fmtdoc/registration.h"
#include "report/gridwindow.h"
#include "report/fmtdoc/fmtimport.h"
#include "report/fmtdoc/fmtimportac.h"
#include "report/fmtdoc/fmtconvertac.h"
#include "report/fmtdoc/fmtreportac.h"
#include "report/fmtdoc/varlist.h"
#include "report/graph/chooser.h"
#include "report/graph/graphwindow.h"
#include "report/graph/tbgraph.h"
#include "report/preview.h"
#include "report/fmtdoc/formateditor.h"
#include "report/fmtdoc/formatlist.h"
#include "report/fmtdoc/lineeditor.h"
#include "report/fmtdoc/registration.h"
#include "report/formats/format.h"
#include "report/formats/registration.h"
#include "report/stocklist.h"
#include "screens/audit.h"
#include "screens/pick_company.h"
#include "accounting/datatransfer/balvalid.h"
#include "accounting/datatransfer/registration.h"
#include "support/global_standin.h"
#include "support/log_standin.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "util/tablestate_fake.h"
#include "ui/grid_test_support.h"
#include "accounting/statutory/form16a.h"
#include "accounting/statutory/registration.h"
#include "accounting/statutory/tdscert.h"
#include "accounting/statutory/tdsreg.h"
#include "accounting/receivables/ostatement.h"
#include "accounting/receivables/ppp.h"
#include "accounting/statutory/tdsentry.h"
#include "accounting/receivables/ageingrem.h"
#include "accounting/statutory/fbtheads.h"
#include "accounting/statutory/fbtreport.h"
#include "accounting/books/vntypewindows.h"
#include "accounting/receivables/intnotecalc.h"
#include "accounting/receivables/intnotelist.h"
#include "accounting/statutory/vatpay.h"
#include "accounting/interchange/tallywindow.h"
#include "accounting/yearend/closing_run.h"
#include "accounting/yearend/missingcodes.h"
#include "accounting/yearend/registration.h"
#include "data/inventory/stock/batch.h"
#include "inventory/batches/autobatch.h"
#include "inventory/batches/batchlookup.h"
#include "inventory/batches/batchmargin.h"
#include "inventory/batches/newbatch.h"
#include "inventory/batches/registration.h"
#include "maintenance/validation/balvalid.h"
#include "maintenance/registration.h"
#include "maintenance/masterupd/commands.h"
#include "maintenance/masterupd/creatediscount.h"
#include "maintenance/masterupd/discontinue.h"
#include "maintenance/masterupd/groupdisc.h"
#include "maintenance/batchrates/instrate.h"
#include "maintenance/batchrates/netrate.h"
#include "maintenance/batchrates/schemes.h"
#include "maintenance/batchrates/taxtypes.h"
#include "maintenance/reposting/chlnrepost.h"
#include "maintenance/reposting/packrepost.h"

namespace {

using namespace quim;
using gui::Window;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using screens::Fault;
namespace check = screens::check;
namespace inv = data::inventory;

// ---------------------------------------------------------------- known faults

// Windows that fail a check today, and why. The audit passes over these
// (window, check) pairs and says when one no longer fires, so the entry
// can go.
struct KnownFault {
  const char* window;
  const char* check;
  const char* reason;
};
const KnownFault kKnownFaults[] = {
    {"SMSSETUP", check::Masked,
     "\"Password\" under Keywords is the name the SMS gateway gives its password parameter, not a secret: the "
     "keywords show as typed, and the account's own password below is masked"},
    {"INPUTBOXCOMBO", check::Overlap,
     "the box's own layout keeps the list's lower edge where the template has it and gives it the caller's 22 px, "
     "so the closed list stands 1 px over the Ok and Exit buttons"},
    {"CALENDARWINDOW", check::Inside,
     "the template gives the calendar two units more each way than its window, which cuts them off; the days lie inside"},
    {"REPORTPARAMETERS", check::Overlap,
     "the option check boxes start 18 characters apart; a caption wider than its 15 characters is widened and what "
     "stands right of it moved over, yet the right-hand box stays 1 px over the left one's edge"},
    {"TBMONTHCALENDARSLE", check::Inside,
     "the calendar window's template gives the calendar two units more each way than the window, which cuts them off"},
    {"F2OPTIONSWINDOW", check::Overlap,
     "the template leaves one unit between the text-mode and printer-code check boxes; the check box drawn as high as "
     "its caption stands 2 px over the one below"},
    {"F2OPTIONSWINDOW", check::Label,
     "the template lets the Left Margin, Ends At and No of Copies labels reach one unit into the fields right of them"},
    {"F2OPTIONSWINDOW_TEXTREPORT", check::Overlap,
     "the print options' template, as for every report: its check boxes drawn as high as their captions stand a few "
     "px over the ones below"},
    {"F2OPTIONSWINDOW_TEXTREPORT", check::Label,
     "the print options' template lets the Left Margin, Ends At and No of Copies labels reach one unit into the "
     "fields right of them"},
};

bool known(const Fault& f) {
  for (const KnownFault& k : kKnownFaults)
    if (f.window == k.window && f.check == k.check) return true;
  return false;
}

// ---------------------------------------------------------------- the host

// The scripted host of the window tests, measuring fonts as Qt draws them,
// so that windows built from templates get their real sizes; the screen is
// the smallest one the audit asks windows to fit.
class AuditHost : public gui::ScriptedHost {
 public:
  AuditHost() { set_screen_size(screens::kScreenWidth, screens::kScreenHeight); }
  gui::Dimension font_base_units(const gui::Font& f) const override { return qt_.font_base_units(f); }
  gui::Dimension text_extent(const gui::Font& f, std::string_view t) const override {
    return qt_.text_extent(f, t);
  }

 private:
  qt::QtHost qt_;
};

// ---------------------------------------------------------------- one audit

// What an opener has to hand: the host, and the eye that looks at a window
// once it is up.
class Screen {
 public:
  explicit Screen(std::string name) : name_(std::move(name)) {}

  AuditHost& host() { return host_; }
  const std::string& name() const { return name_; }

  // Draws `w`, checks it and keeps its picture.
  void look(Window& w) {
    qt::WindowView view{Ref<Window>(&w)};
    view.widget()->show();
    screens::audit_window(view, name_, faults_);
    save(view.widget()->grab());
    ++looked_;
  }
  // Draws the shell with its children in its client area.
  void look_shell(gui::ShellWindow& shell) {
    qt::ShellView view{Ref<gui::ShellWindow>(&shell)};
    QMainWindow* main = view.main_window();
    main->resize(std::max(shell.size().width, 200), std::max(shell.size().height, 150));
    main->show();
    for (Window* child : shell.children()) view.show_child(*child);
    screens::audit_shell(*main, name_, faults_);
    save(main->grab());
    ++looked_;
  }
  // A modal script that looks at the window and then works it (by
  // default, ends it).
  gui::ScriptedHost::ModalScript modal(std::function<void(Window&)> then = {}) {
    return [this, then](Window& w) {
      look(w);
      if (then) then(w);
      else if (!w.destroyed()) w.end_dialog();
      return Usual();
    };
  }
  // As modal, for one of several modal windows in a run: only the one of
  // this audit's class is looked at.
  gui::ScriptedHost::ModalScript modal_if_named(std::function<void(Window&)> then) {
    return [this, then](Window& w) {
      if (w.class_name().name() == name_) look(w);
      if (then) then(w);
      else if (!w.destroyed()) w.end_dialog();
      return Usual();
    };
  }

  int looked() const { return looked_; }
  const std::vector<Fault>& faults() const { return faults_; }

 private:
  void save(const QPixmap& p) {
    QDir().mkpath(QUIM_SCREENS_DIR);
    p.save(QString(QUIM_SCREENS_DIR) + "/" + QString::fromStdString(name_) + ".png");
  }

  std::string name_;
  AuditHost host_;
  gui::HostGuard guard_{host_};
  std::vector<Fault> faults_;
  int looked_ = 0;
};

// ---------------------------------------------------------------- stand-ins

// The item table and grid of the grid tests, for the browse windows.
struct GridStandIn : ui::testing::GridFixture {
  void TestBody() override {}
  using GridFixture::fill_items;
  using GridFixture::item_grid;
  using GridFixture::open_items;
  using GridFixture::window_;
};

// Twelve stand-in items with a grid over them on the stand-in window, drawn
// by the audit's host: what a browse table's search, filter and order
// windows are opened from.
struct ItemGrid {
  explicit ItemGrid(Screen& s) : mine{s.host()} {
    g.fill_items(12);
    items = g.open_items();
    grid = g.item_grid(items);
  }
  GridStandIn g;
  gui::HostGuard mine;
  Ref<ui::testing::GRIDITEM> items;
  Ref<ui::TBBROWSER> grid;
};

// The program started in an empty folder as a new user starts it: the
// package choice, the shell, the company list and the new company's form,
// each looked at when it is this audit's window.
void start_program(Screen& s) {
  test::TempDir prog{"audit_prog"}, config{"audit_cfg"}, locks{"audit_locks"};
  const std::string old_dir = rt::settings().default_dir, old_prog = util::program_dir();
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  app::set_lock_folder(locks.path());
  util::BoxHandler previous = util::set_box_handler([&s](const util::Box& b) {
    const int answer = s.host().message_box(nullptr, b.text, b.caption, gui::mb::OK);
    return answer == gui::id::OK || answer == gui::id::YES;
  });
  s.host().answer_modal(s.modal_if_named([](Window& w) {
    gui::Driver d(w);
    d.click("MVELMORIX");
    d.click("PBSELECT");
  }));
  s.host().answer_modal([&s](Window& shell) {
    auto& main = dynamic_cast<app::MAINWINDOW&>(shell);
    if (s.name() == "MAINWINDOW") s.look_shell(main);
    for (Window* child : main.children()) {
      auto* list = dynamic_cast<company::COMPANYBROWSER*>(child);
      if (!list) continue;
      if (s.name() == "COMPANYBROWSER") s.look(*list);
      if (auto* form = dynamic_cast<Window*>(list->TBWINDOW.get()); form && s.name() == "COMPANYWINDOW") s.look(*form);
    }
    return Usual();
  });
  app::StartOptions o;
  o.program_folder = prog.path();
  o.clock = rt::Date::from_ymd(2013, 10, 7);
  app::run_program(s.host(), {}, o);
  util::set_box_handler(std::move(previous));
  data::GLOBALCLOSE();
  app::set_current_company({});
  settings::set_globalconst({});
  rt::settings().default_dir = old_dir;
  util::set_program_dir(old_prog);
  app::set_lock_folder("");
}

// The accounting edition started in an empty folder: no package is asked;
// its shell is looked at with the accounting menu on the bar.
void start_accounting_edition(Screen& s) {
  test::TempDir prog{"audit_prax"}, config{"audit_prax_cfg"}, locks{"audit_prax_locks"};
  const std::string old_dir = rt::settings().default_dir, old_prog = util::program_dir();
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  app::set_lock_folder(locks.path());
  util::BoxHandler previous = util::set_box_handler([&s](const util::Box& b) {
    const int answer = s.host().message_box(nullptr, b.text, b.caption, gui::mb::OK);
    return answer == gui::id::OK || answer == gui::id::YES;
  });
  s.host().answer_modal([&s](Window& shell) {
    auto& main = dynamic_cast<app::MAINWINDOW&>(shell);
    // The company list and its form aside, as once a company is open.
    std::vector<Ref<Window>> children;
    for (Window* child : main.children()) children.emplace_back(child);
    for (const Ref<Window>& child : children)
      if (!child->destroyed()) child->DESTROY();
    main.set_menu(rt::make_ref<accounting::edition::MAINMENU>());
    s.look_shell(main);
    return Usual();
  });
  app::StartOptions o;
  o.program_folder = prog.path();
  o.clock = rt::Date::from_ymd(2013, 10, 7);
  app::run_program(s.host(), {"/PRAX"}, o);
  util::set_box_handler(std::move(previous));
  data::GLOBALCLOSE();
  app::set_current_company({});
  settings::set_globalconst({});
  rt::settings().default_dir = old_dir;
  util::set_program_dir(old_prog);
  app::set_lock_folder("");
}

// Looks at a window that is up, then closes it.
void look_once(Screen& s, Ref<Window> w) {
  s.look(*w);
  w->DESTROY();
}

// A message box of each kind, with a text of a usual length.
template <class Box>
void message_box(Screen& s, Ref<Box> b) {
  s.host().answer_modal(s.modal());
  b->SHOWMODAL();
}

void parameter_rows(ui::ParamWindowBase& w) {
  w.ADDPARAM(1, 2, "From Date", 15, Symbol("IDATE"), 10, "01/04/2015");
  w.ADDPARAM(2, 2, "To Date", 15, Symbol("LDATE"), 10, "31/03/2016");
  w.ADDPARAM(3, 2, "Party Code", 15, Symbol("MCODE"), 10, "");
}

// A text-mode report's parameter window: its date range, a row of its own
// and the print menu; or, from there, its print options.
void text_report_window(Screen& s, bool options) {
  report::textreport::register_text_reports();
  auto r = make_ref<report::TBREPORT>();
  r->INIT(nullptr, false, true);
  r->REPONAME = "Ledger List";
  r->LGETDATERANGE = true;
  r->ADDPARAM(Usual(1L), Usual(2L), Usual("Lines"), Usual(10L), Usual(Symbol("NLINES")), Usual(6L), Usual(20L));
  if (options) {
    s.host().answer_modal([&s](Window& w) {
      s.host().answer_modal(s.modal());
      gui::Driver(w).click("F2OPTIONS");
      gui::Driver(w).click("PUSHREPEXITBUTTON");
      return Usual();
    });
  } else {
    s.host().answer_modal(s.modal());
  }
  r->READPARAM(Usual("Ledger List"));
  r->DESTROY(r->PARAMWINDOW());
}

Array selection_display(Array& marks) {
  Array display;
  for (const char* t : {"Mumbai", "Pune", "Nagpur", "Nashik"}) {
    display.add(Usual(Array{t}));
    marks.add(Usual(Array{Usual(static_cast<long>(marks.size() + 1)), Usual(false), Usual(t)}));
  }
  return display;
}

// A company folder of the program with two companies, the global constants
// naming it: what the company prompt and the company lookup list read.
struct Companies {
  Companies() {
    auto id = make_ref<app::APPLICATIONID>();
    id->EXECUTABLEDIR(program.path());
    settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>(id));
    company::install_company_services();
    test::create_company_table();
    test::add_company("AB1", "Beta Traders", rt::Date::from_ymd(2013, 4, 1));
    test::add_company("AB2", "Alpha Pharma", rt::Date::from_ymd(2012, 4, 1));
  }
  ~Companies() {
    data::GLOBALCLOSE();
    settings::set_globalconst({});
  }
  test::TempDir program{"audit_companies"};
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, program.path() + "/"};
};

// The backups' stand-ins: a removable disk, the program folder, the company.
struct BackupStandIn {
  explicit BackupStandIn(const std::string& program) : old_program(util::program_dir()) {
    backup::register_backup_classes();
    backup::register_restore_class();
    util::set_program_dir(program);
    backup::backup_services().removable_media = [] { return std::vector<os::Medium>{{"/media/usb0", "/dev/sdb1"}}; };
    backup::backup_services().company_name = [] { return std::string("Alpha Pharma"); };
  }
  ~BackupStandIn() {
    backup::backup_services() = {};
    util::set_program_dir(old_program);
  }
  std::string old_program;
};

// A transaction log with two entries of the stand-in bill header, in a
// folder of its own, the user a supervisor.
struct TransactionLog {
  TransactionLog() {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    ui::register_log_browser_classes();
    test::LOGTESTHDR::klass();
    settings::set_globalconst(make_ref<test::StandInGlobals>());
    settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto log = data::open_table<data::TRNLOG>(closed);
    data::DBFCREATE(*log);
    data::CREATEALLINDEX(*log);
    log->CLOSE();
    add("SI0042", true);
    add("SI0043", false);
    owner = make_ref<Window>();
    Window::construct(*owner, nullptr);
    owner->set_geometry({0, 0}, {1000, 700});
  }
  ~TransactionLog() {
    owner->DESTROY();
    data::GLOBALCLOSE();
    data::server_services().lock_pause = nullptr;
    settings::set_globalconst({});
    settings::set_sysconst({});
  }
  void add(const std::string& bill, bool verified) {
    auto log = data::open_table<data::TRNLOG>();
    if (!log->APPEND()) return;
    std::string snap = bill + " 15/07/2024     1234.50";
    snap.resize(data::TRNLOG::kSnapshotWidth, ' ');
    const std::pair<const char*, Usual> values[] = {
        {"TLTRNID", Usual("LOGTESTHDR")}, {"TLSEQNO", Usual(std::string(14, ' ') + bill)},
        {"TLISEQNO", Usual(" 1")},        {"TLDESC1", Usual(snap.substr(0, 250))},
        {"TLURCODE", Usual("ADMIN")},     {"TLDATE", Usual(rt::Date::from_ymd(2024, 7, 15))},
        {"TLTIME", Usual("10:30")},       {"TLVERIFIED", Usual(verified)},
        {"TLFLAG", Usual("M")},
    };
    for (const auto& [f, v] : values) log->FIELDPUT(Usual(Symbol(f)), v);
    log->COMMITANDUNLOCK();
    log->CLOSE();
  }
  Ref<ui::TRNLOGBROWSER> open() {
    auto b = make_ref<ui::TRNLOGBROWSER>();
    ui::TBTABLE::construct(*b, owner, Usual(), {},
                           Usual(Array{Usual("Distribution"), Usual("LOGTESTHDR"), Usual(""), Usual("S")}));
    b->SHOW();
    return b;
  }
  test::TempDir dir{"audit_log"};
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
  Ref<Window> owner;
};

// A company folder keeping three principals, principal A current, the shell
// stand-in over it: what the principal list and its form open on.
struct Principals {
  Principals() {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    settings::set_globalconst(make_ref<test::StandInGlobals>());
    settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
    auto vx = make_ref<settings::VXCONSTCLASS>();
    vx->PCOMP = "A";
    settings::set_vxconst(vx);
    app::register_principal_classes();
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto pc = data::open_table<data::inventory::PCOMPANY>(closed);
    data::DBFCREATE(*pc);
    data::CREATEALLINDEX(*pc);
    auto t = data::open_table<data::inventory::PCOMPANY>();
    struct Row {
      const char *name, *code, *alias, *addr, *flag;
    };
    const Row rows[] = {{"Acme Pharma", "A", "ACM", "22 Station Road", "C"},
                        {"Bolt Laboratories", "B", "BLT", "Plot 14, MIDC Andheri", "D"},
                        {"Crescent Remedies", "C", "CRS", "7 Lake View, Nagpur", "D"}};
    for (const Row& r : rows) {
      t->APPEND();
      const std::pair<const char*, const char*> values[] = {{"PCNAME", r.name}, {"PCCODE", r.code}, {"PCALIAS", r.alias},
                                                            {"PCADDR1", r.addr}, {"PCDCFLAG", r.flag}};
      for (const auto& [f, v] : values) t->FIELDPUT(Usual(f), Usual(v));
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
    owner = make_ref<Window>();
    Window::construct(*owner, nullptr);
    owner->set_geometry({0, 0}, {1000, 700});
  }
  ~Principals() {
    owner->DESTROY();
    data::GLOBALCLOSE();
    data::server_services().lock_pause = nullptr;
    settings::set_vxconst({});
    settings::set_sysconst({});
    settings::set_globalconst({});
  }
  test::TempDir dir{"audit_principals"};
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
  Ref<Window> owner;
};

using Row = std::vector<std::pair<const char*, Usual>>;

// A master table made in the current folder with a few rows.
template <class Table>
void made_with(std::initializer_list<Row> rows) {
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<Table>(closed);
    data::DBFCREATE(*t);
    data::CREATEALLINDEX(*t);
  }
  auto t = data::open_table<Table>();
  for (const auto& row : rows) {
    t->APPEND();
    for (const auto& [f, v] : row) t->FIELDPUT(Usual(f), v);
    t->COMMITANDUNLOCK();
  }
  t->CLOSE();
}

// A lookup field's list over a master table of a couple of rows, opened as
// the user opens it, by the field's button: the principals' folder, the
// table made and filled, `prepare` run first (settings a field follows).
template <class Table, class Field>
void master_list(Screen& s, std::initializer_list<Row> rows, void (*prepare)() = nullptr) {
  Principals p;
  if (prepare) prepare();
  data::inventory::register_inventory_tables();
  inventory::register_lookup_field_classes();
  made_with<Table>(rows);
  auto owner = make_ref<Window>();
  Window::construct(*owner, nullptr);
  owner->set_geometry({0, 0}, {640, 480});
  auto field = make_ref<Field>("LOOKUP");
  ui::TBTABLESLE::construct(*field, *owner, {10, 300}, {200, 21});
  field->CREATETABLE();
  owner->SHOW();
  s.host().answer_modal(s.modal());
  field->OPENTABLE(true);
  if (s.looked() == 0 && field->TBTABLE) s.look(*field->TBTABLE);
  field->DESTROY();
  owner->DESTROY();
}

// The principals' folder with a user table of the standard users and two
// more, the user master's classes registered.
struct Users : Principals {
  Users() {
    app::register_user_master_classes();
    app::register_copy_user_class();
    auto t = app::open_user_table("UR_CD");
    const std::pair<const char*, const char*> rows[] = {{"RAVI", "RAVI KUMAR"}, {"MEENA", "MEENA SHAH"}};
    for (const auto& [code, name] : rows) {
      t->APPEND();
      t->FIELDPUT(Usual("URCODE"), Usual(code));
      t->FIELDPUT(Usual("URNAME"), Usual(name));
      t->FIELDPUT(Usual("URADDRESS1"), Usual("22 Station Road"));
      t->FIELDPUT(Usual("URSTATION"), Usual("PUNE"));
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
  }
};

// The accounting masters' folder: the place and narration tables with a
// row or two each, the masters' classes registered.
struct AccountingMasters : Principals {
  AccountingMasters() {
    data::accounting::register_accounting_tables();
    accounting::masters::register_master_classes();
    const std::pair<const char*, Row> rows[] = {
        {"AREA", {{"ARNAME", Usual("North")}}},
        {"REGION", {{"RGNAME", Usual("Western Ghats")}}},
        {"LOCALITY", {{"LOCNAME", Usual("Civil Lines")}, {"LOCREMARK", Usual("Near the district court")}}},
        {"STATION",
         {{"SNNAME", Usual("Kolhapur")}, {"SNSTDCODE", Usual("0231")}, {"SNARNAME", Usual("North")},
          {"SNRGNAME", Usual("Western Ghats")}, {"SNOCTRT", Usual(2.5)}, {"SNOCTTYPE", Usual("P")},
          {"SNSTATE", Usual("Maharashtra")}}},
        {"STDPART", {{"SPPART", Usual("Being cash paid for office expenses")}, {"SPVTSERIES", Usual("CP")}}},
        {"ACCOUNT", {}},
        {"VNTYPE", {}},
    };
    for (const auto& [table, row] : rows) {
      auto made = data::accounting::open_declared(table, data::InitArgs{.open_mode = Usual(false)});
      data::DBFCREATE(*made);
      data::CREATEALLINDEX(*made);
      if (row.empty()) continue;
      auto t = data::accounting::open_declared(table);
      t->APPEND();
      for (const auto& [f, v] : row) t->FIELDPUT(Usual(f), v);
      t->COMMITANDUNLOCK();
      t->CLOSE();
    }
    data::GLOBALOPEN();
  }
};

// The account master's tables with a few accounts, schedules, an address,
// a station, a locality, ledger lines and cheques; the account windows
// registered.
struct AccountBooks : Principals {
  AccountBooks() {
    data::accounting::register_accounting_tables();
    inventory::register_lookup_field_classes();
    accounting::masters::register_master_classes();
    accounting::register_account_master_classes();
    const std::pair<const char*, std::vector<Row>> tables[] = {
        {"SCHEDULE",
         {{{"SCISNO", Usual(3L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCCODE", Usual("B")}},
          {{"SCISNO", Usual(13L)}, {"SCNAME", Usual("SALES")}, {"SCCODE", Usual("T")}}}},
        {"ACCOUNT",
         {{{"ACISNO", Usual("RMS")}, {"ACNAME", Usual("RAMESH MEDICAL STORES")}, {"ACPNAME", Usual("Ramesh Medical Stores")},
           {"ACSTATION", Usual("KOLHAPUR")}, {"ACSCISNO", Usual(3L)}, {"ACCREDITDY", Usual(30L)},
           {"ACOPBAL", Usual(-1250.5)}, {"ACCURBAL", Usual(-4310.0)}},
          {{"ACISNO", Usual("SALES")}, {"ACNAME", Usual("SALES")}, {"ACPNAME", Usual("Sales")}, {"ACSCISNO", Usual(13L)}}}},
        {"ACADDRES",
         {{{"ACISNO", Usual("RMS")}, {"ACPERSON", Usual("Ramesh Patil")}, {"ACADDRESS1", Usual("14 Shivaji Road")},
           {"ACSTATION", Usual("Kolhapur")}, {"ACPHONE1", Usual("0231 2654321")}, {"ACCRLIMIT", Usual(50000.0)}}}},
        {"STATION", {{{"SNNAME", Usual("Kolhapur")}}}},
        {"LOCALITY", {{{"LOCNAME", Usual("Civil Lines")}}}},
        {"AREA", {}},
        {"REGION", {}},
        {"GRLEDGER",
         {{{"GLVTSERIES", Usual("SI ")}, {"GLVHNO", Usual("000012")}, {"GLISNO", Usual("\x80\x81")},
           {"GLACISNO", Usual("RMS")}, {"GLAMOUNT", Usual(-3059.5)}, {"GLDATE", Usual(test::ymd(2024, 6, 3))},
           {"GLREFVNO", Usual("INV/12")}}}},
        {"CHQISSUE",
         {{{"CHQNO", Usual("004512")}, {"CHQDATE", Usual(test::ymd(2024, 6, 5))}, {"CHQAMOUNT", Usual(2500.0)},
           {"CHQPAYEE", Usual("Ramesh Medical Stores")}, {"CHQBACISNO", Usual("BANK")}}}},
    };
    for (const auto& [table, rows] : tables) {
      auto made = data::accounting::open_declared(table, data::InitArgs{.open_mode = Usual(false)});
      data::DBFCREATE(*made);
      data::CREATEALLINDEX(*made);
      auto t = data::accounting::open_declared(table);
      for (const Row& row : rows) {
        t->APPEND();
        for (const auto& [f, v] : row) t->FIELDPUT(Usual(f), v);
        t->COMMITANDUNLOCK();
      }
      t->CLOSE();
    }
    data::GLOBALOPEN();
  }
};

// The account list, or a window it opens: its form, the address book's
// form, the account list print's parameters.
void account_window(Screen& s, const char* which) {
  AccountBooks b;
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("ACCOUNTBROWSER"), b.owner);
  list->SHOW();
  const std::string w = which;
  if (w == "ACCOUNTBROWSER") {
    look_once(s, list);
    return;
  }
  if (w == "ACCOUNTWINDOW") {
    list->TBMODIFY();
    if (auto* f = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*f);
  } else if (w == "ACADDRESSWINDOW") {
    auto book = accounting::open_address_book(b.owner, list, "RMS", false);
    if (auto* f = dynamic_cast<Window*>(book->TBWINDOW.get())) s.look(*f);
    book->DESTROY();
  } else if (w == "ACADDRESSBROWSER") {
    Ref<ui::TBTABLE> book = ui::TBTABLE::create(Symbol("ACADDRESSBROWSER"), b.owner);
    book->SHOW();
    look_once(s, book);
  } else if (w == "ACLISTPRINT") {
    auto r = make_ref<accounting::ACLISTPRINT>();
    r->INIT(list.get(), false, false);
    r->EXPOSE();
    if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
  }
  list->DESTROY();
}

// The opening balances of a new year: the update from the previous year,
// its missing-schedule dialog, the bill-by-bill list of an account and its
// form, and the parameters of the two imports.
void year_end_opening(Screen& s, const char* which) {
  AccountBooks b;
  accounting::yearend::register_yearend_classes();
  // The new year starts on 1 April 2024.
  struct YearKept {
    util::WorkingDates was = util::working_dates();
    ~YearKept() { util::working_dates() = was; }
  } kept;
  util::working_dates().STARTFY = util::working_dates().SDATE = test::ymd(2024, 4, 1);
  util::working_dates().ENDFY = test::ymd(2025, 3, 31);
  for (const char* table : {"VNTYPE", "STDPART", "CLDTL", "LINK", "GLPART"}) {
    auto made = data::accounting::open_declared(table, data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
  }
  {
    auto t = data::accounting::open_declared("GRLEDGER");
    t->APPEND();
    t->FIELDPUT(Usual("GLVTSERIES"), Usual("SI "));
    t->FIELDPUT(Usual("GLVHNO"), Usual(" 00007"));
    t->FIELDPUT(Usual("GLISNO"), Usual("\x7f\x7f"));
    t->FIELDPUT(Usual("GLACISNO"), Usual("RMS"));
    t->FIELDPUT(Usual("GLAMOUNT"), Usual(-1250.5));
    t->FIELDPUT(Usual("GLDATE"), Usual(test::ymd(2024, 2, 14)));
    t->COMMITANDUNLOCK();
    t->CLOSE();
  }
  const std::string w = which;
  if (w == "UPDATEOPBAL") {
    auto u = make_ref<accounting::yearend::UPDATEOPBAL>();
    Window::construct(*u, b.owner);
    u->SHOW();
    s.look(*u);
    u->PBEXIT();
    return;
  }
  if (w == "MISSINGSCHWIN") {
    s.host().answer_modal(s.modal());
    accounting::yearend::MISSINGSCHWIN::run(b.owner, {{"SUNDRY CREDITORS", "", 4, 'O'}, {"CAPITAL", "", 1, 'N'}}, "");
    return;
  }
  if (w == "IMPORTACOUTSTANDING") {
    s.host().answer_modal(s.modal());
    make_ref<accounting::yearend::IMPORTACOUTSTANDING>()->SHOW(b.owner);
    return;
  }
  if (w == "IMPPDBAL") {
    s.host().answer_modal(s.modal());
    make_ref<accounting::yearend::IMPPDBAL>()->SHOW(b.owner);
    return;
  }
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("BILLBYBILLOPBALBROWSER"), b.owner, {}, {}, Usual("RMS"));
  list->SHOW();
  if (w == "BILLBYBILLOPBALBROWSER") {
    s.look(*list);
  } else {
    list->TBMODIFY();
    if (auto* f = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*f);
  }
  if (auto* bills = dynamic_cast<accounting::yearend::BILLBYBILLOPBALBROWSER*>(list.get())) bills->PACISNO.clear();
  list->DESTROY();
}

// The general ledger's parameters (general and sub-ledger) and the voucher
// check list's, over the account books with voucher types.
void ledger_print_window(Screen& s, const char* which) {
  AccountBooks b;
  accounting::books::register_book_classes();
  for (const char* table : {"VNTYPE", "VHEADER", "GLPART", "LINK", "BKTYPE", "BKDETAIL"}) {
    auto made = data::accounting::open_declared(table, data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
    made->CLOSE();
  }
  const std::string w = which;
  if (w == "VNPRINT") {
    auto r = make_ref<accounting::ledger::VNPRINT>();
    r->INIT(b.owner.get(), false, false);
    r->EXPOSE();
    if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
    return;
  }
  auto r = make_ref<accounting::ledger::LEDGER>();
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE(Usual(""), Usual(w == "LEDGER_SUB" ? 2L : 1L));
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// The trial balance's parameters over the account books.
void trial_balance_window(Screen& s) {
  AccountBooks b;
  auto r = make_ref<accounting::trialbal::STTRIALBALANCE>();
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE(Usual(), Usual(0L), Usual(), Usual("Trial Balance"), Usual("Trial Balance"));
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// The ageing analysis's parameters in either layout, and those of the
// balances due from a schedule, over the account books.
void receivables_report_window(Screen& s, const std::string& w) {
  AccountBooks b;
  if (w == "BALQR") {
    auto r = make_ref<accounting::receivables::BALQR>();
    r->INIT(b.owner.get(), false, false);
    r->EXPOSE();
    if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
    return;
  }
  auto r = make_ref<accounting::receivables::AGEINGBAL>();
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE(Usual(w == "AGEINGBAL_MONTHLY" ? "M" : "A"), Usual("Outstanding-Ageing Analysis"));
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// The depreciation charts of the books: the list, a new chart with one
// line on the fixture's party account, the line form over it, and the
// chart print's parameters.
void depreciation_window(Screen& s, const std::string& w) {
  AccountBooks b;
  accounting::statutory::register_statutory_classes();
  if (w == "DEPPRINT") {
    auto r = make_ref<accounting::statutory::DEPPRINT>();
    r->INIT(b.owner.get(), false, false);
    r->EXPOSE(Usual(1L), Usual("BK"));
    if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
    return;
  }
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol(w == "DEPITBROWSER" ? "DEPITBROWSER" : "DEPBOOKSBROWSER"), b.owner);
  list->SHOW();
  if (w == "DEPBOOKSBROWSER" || w == "DEPITBROWSER") {
    look_once(s, list);
    list->DESTROY();
    return;
  }
  list->TBADD();
  auto* chart = dynamic_cast<accounting::statutory::DEPWINDOW*>(list->TBWINDOW.get());
  ASSERT_NE(chart, nullptr);
  chart->TBADD();
  auto* line = dynamic_cast<accounting::statutory::DEPDETAILWINDOW*>(chart->TBDETAILWINDOW.get());
  ASSERT_NE(line, nullptr);
  line->value("MASACISNO", Usual("RMS"));
  line->TBSLEVALID_MASACISNO();
  line->value("MDPACISNO", Usual("SALES"));
  line->TBSLEVALID_MDPACISNO();
  line->value("MDEPRATE", Usual(15.0));
  line->CALCBALAMT();
  if (w == "DEPDETAILWINDOW") {
    s.look(*line);
  } else {
    line->TBOK();
    // The line form goes on with a further line; leaving it shows the chart.
    if (auto* next = dynamic_cast<Window*>(chart->TBDETAILWINDOW.get()); next && next->visible()) line->TBCANCEL();
    chart->show_panel();
    s.look(*chart);
  }
  list->DESTROY();
}

// The statements' stock value entry: two stock accounts, this year's and
// last year's values side by side.
void stock_entry_window(Screen& s) {
  AccountBooks b;
  {
    auto made = data::accounting::open_declared("CLDTL", data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
    auto a = data::accounting::open_declared("ACCOUNT");
    a->APPEND();
    for (const auto& [f, v] : {std::pair{"ACISNO", Usual("STK")}, std::pair{"ACNAME", Usual("STOCK IN TRADE")},
                               std::pair{"ACSCISNO", Usual(13L)}, std::pair{"ACOPBAL", Usual(-48250.0)}})
      a->FIELDPUT(Usual(f), v);
    a->COMMITANDUNLOCK();
    a->CLOSE();
  }
  data::ConstantReader before;
  before = data::set_constant_reader([&before](Symbol f) {
    if (f == Symbol("STARTFY")) return Usual(test::ymd(2024, 4, 1));
    if (f == Symbol("ENDFY")) return Usual(test::ymd(2025, 3, 31));
    if (f == Symbol("OPSTKSNO")) return Usual(13L);
    return before ? before(f) : settings::global_value(f.name());
  });
  accounting::finals::LastYearFinderOverride found([](std::string*) {
    return std::optional<accounting::finals::LastYearCompany>(
        accounting::finals::LastYearCompany{"/nowhere/", test::ymd(2023, 4, 1), test::ymd(2024, 3, 31)});
  });
  auto r = make_ref<accounting::finals::STATEMENT>();
  r->INIT(b.owner.get(), false, true, false);
  r->FSELECT = accounting::finals::kBalanceSheet;
  r->MDATEFROM = test::ymd(2024, 4, 1);
  r->MDATEUPTO = test::ymd(2025, 3, 31);
  r->LLASTFLAG = true;
  s.host().answer_modal(s.modal());
  r->PBCLOSINGSTOCK();
  data::set_constant_reader(before);
}

// The statements' parameters of one statement type over the account books.
void statement_window(Screen& s, long type, const char* caption) {
  AccountBooks b;
  auto r = make_ref<accounting::finals::STATEMENT>();
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE(Usual(), Usual(type), Usual(), Usual(caption), Usual(caption));
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// The statement view: a trading account with its result in the footer,
// and a balance sheet beside last year's figures.
void statement_view_screen(Screen& s, bool compare) {
  AccountBooks b;
  accounting::finals::register_final_accounts_classes();
  using namespace accounting::finals;
  const rt::Date from = test::ymd(2024, 4, 1), upto = test::ymd(2025, 3, 31);
  Array p{Usual(from), Usual(upto), Usual(compare ? "B" : "T"), Usual(300.0), Usual(200.0), Usual(0.0), Usual(0.0),
          Usual(compare)};
  if (compare) {
    auto first = make_ref<BALANCESHEETSERVER>();
    auto second = make_ref<BALANCESHEETSERVER>();
    ComparisonLine capital;
    capital.text = "CAPITAL ACCOUNT";
    capital.schedule = "1";
    capital.total = Amount::of(125000);
    capital.last_total = Amount::of(98000);
    first->add(capital);
    ComparisonLine total;
    total.text = kTotalMarker;
    total.total = Amount::of(125000);
    total.last_total = Amount::of(98000);
    first->add(total);
    ComparisonLine cash;
    cash.text = "CASH IN HAND";
    cash.account = "CASH";
    cash.amount = Amount::of(125000);
    second->add(cash);
    first->GOTOP();
    second->GOTOP();
    p.add(Usual(Ref<rt::Object>(first)));
    p.add(Usual(Ref<rt::Object>(second)));
  } else {
    auto first = make_ref<SCACARRAYSERVER>();
    auto second = make_ref<SCACARRAYSERVER>();
    StatementLine sales;
    sales.text = "SALES";
    sales.schedule = "13";
    sales.total = Amount::of(1000);
    first->add(sales);
    StatementLine stock;
    stock.text = "CLOSING STOCK";
    stock.total = Amount::of(200);
    first->add(stock);
    StatementLine purchases;
    purchases.text = "PURCHASES";
    purchases.account = "PURCH";
    purchases.amount = Amount::of(700);
    second->add(purchases);
    StatementLine total;
    total.text = kTotalMarker;
    total.total = Amount::of(1200);
    second->add(total);
    p.add(Usual(Ref<rt::Object>(first)));
    p.add(Usual(Ref<rt::Object>(second)));
    p.add(Usual(400.0));
    p.add(Usual(0.0));
    p.add(Usual("III - GROSS PROFIT(+)/LOSS(-)"));
  }
  look_once(s, Ref<Window>(BALANCELSHEET::open(b.owner, p)));
}

// A browse list's print: its parameter window, or the condition window that
// its "Set Conditions to Print" opens with a numeric column chosen.
void browser_print_window(Screen& s, bool conditions) {
  report::register_browser_print();
  auto owner = make_ref<Window>();
  owner->set_caption("Item List");
  owner->set_geometry({0, 0}, {600, 400});
  auto server = make_ref<ui::BARRAYSERVER>(
      Array{Usual(Array{"CODE", "C", 6, 0}), Usual(Array{"NAME", "C", 30, 0}), Usual(Array{"QTY", "N", 8, 2}),
            Usual(Array{"DONE", "L", 1, 0})});
  server->USE(Array{Usual(Array{"A1", "BOLT", 12.5, true}), Usual(Array{"A2", "NUT", 3.0, false})});
  auto grid = make_ref<ui::TBBROWSER>("BROWSER");
  grid->INIT(*owner, {0, 0}, {400, 200});
  grid->USEWITHFS(server, {}, {}, {},
                  Array{Usual(Array{"Code", Symbol("CODE"), 6L}), Usual(Array{"Item Name", Symbol("NAME"), 30L}),
                        Usual(Array{"Quantity", Symbol("QTY"), 8L}), Usual(Array{"Done", Symbol("DONE"), 4L})});
  if (!conditions) {
    s.host().answer_modal(s.modal());
  } else {
    s.host().answer_modal([&s](Window& w) {
      s.host().answer_modal([&s](Window& c) {
        gui::Driver d(c);
        d.select("COLUMNLIST", 2);
        d.set_value("APPLY1", Usual(true));
        s.look(c);
        if (!c.destroyed()) c.end_dialog();
        return Usual();
      });
      gui::Driver(w).click("SETCONDITIONS");
      if (!w.destroyed()) w.end_dialog();
      return Usual();
    });
  }
  grid->TBBROWSERPRINT(Usual(Ref<rt::Object>(owner)), Usual("Item List"));
  grid->USEWITHFS(nullptr);
  owner->DESTROY();
}

// The cash book's day form, its line form or its print's parameters.
void cash_book_window(Screen& s, const char* which) {
  AccountBooks b;
  accounting::cashbook::register_cash_book_classes();
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("CASHBOOKBROWSER"), b.owner);
  auto* form = dynamic_cast<accounting::cashbook::CASHBOOKWINDOW*>(list->TBWINDOW.get());
  const std::string w = which;
  if (form && w == "CASHBOOKWINDOW") {
    s.look(*form);
  } else if (form && w == "CASHBOOKDETAILWINDOW") {
    form->TBDETAILDISPLAY(true, false);
    if (form->TBDETAILWINDOW) s.look(*form->TBDETAILWINDOW);
  } else if (form && w == "CASHBOOKPRINT") {
    auto r = accounting::cashbook::open_cash_book_print(*form, form->day());
    if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
  }
  // The day form is still up: the list goes with it, as when the program ends.
  list->DESTROY();
}

// A post-dated cheque register, or a window it opens: the entry form of a
// new receipt, its bill-line form for the party's open bill, the pick list
// of pending bills.
void cheque_window(Screen& s, const char* which) {
  AccountBooks b;
  for (const char* table : {"PDCHDR", "PDCDTL", "LINK", "GLPART", "GLLINK"}) {
    auto made = data::accounting::open_declared(table, data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
  }
  {
    auto h = data::accounting::open_declared("PDCHDR");
    h->APPEND();
    for (const auto& [f, v] : Row{{"PDCSR", Usual("Rp ")}, {"PDCSEQNO", Usual(1L)}, {"PDCDATE", Usual(test::ymd(2024, 6, 4))},
                                  {"PDCACISNO", Usual("RMS")}, {"PDCAMTRECD", Usual(2500.0)}, {"PDCCHQNO", Usual("556677")},
                                  {"PDCCHQDT", Usual(test::ymd(2024, 7, 4))}, {"PDCBANK", Usual("STATE BANK, MAIN ROAD")},
                                  {"PDCTYPE", Usual("O")}})
      h->FIELDPUT(Usual(f), v);
    h->COMMITANDUNLOCK();
    h->CLOSE();
  }
  accounting::pdc::register_cheque_classes();
  const std::string w = which;
  Ref<ui::TBTABLE> list =
      ui::TBTABLE::create(Symbol(w == "PDCISSUEBROWSER" ? "PDCISSUEBROWSER" : "PDCRECEIPTBROWSER"), b.owner);
  list->SHOW();
  if (w == "PDCRECEIPTBROWSER" || w == "PDCISSUEBROWSER") {
    look_once(s, list);
    return;
  }
  list->TBADD();
  auto* form = dynamic_cast<accounting::pdc::PDCHDRWINDOW*>(list->TBWINDOW.get());
  if (form && w == "PDCHDRWINDOW") s.look(*form);
  if (form && w != "PDCHDRWINDOW") {
    s.host().answer_modal(s.modal());
    form->value("PDCDATE", Usual(test::ymd(2024, 6, 10)));
    form->value("PDCACISNO", Usual("RMS    "));
    form->value("PDCACNAME", Usual("RAMESH MEDICAL STORES"));
    form->value("PDCAMTRECD", Usual(1000.0));
    form->value("PDCCHQNO", Usual("778899"));
    form->value("PDCCHQDT", Usual(test::ymd(2024, 7, 10)));
    form->value("PDCBANK", Usual("STATE BANK, MAIN ROAD"));
    form->LPREPBLARRAY = true;
    form->add_line();
    if (auto* line = dynamic_cast<accounting::pdc::PDCDTLWINDOW*>(form->TBDETAILWINDOW.get())) {
      if (w == "PDCDTLWINDOW") s.look(*line);
      if (w == "BILLARRAYBROWSER")
        if (auto* field = dynamic_cast<accounting::pdc::BILLNOARRAYSLE*>(line->control(Symbol("PD2BILLNO")))) {
          field->OPENTABLE(true);
          if (s.looked() == 0 && field->TBTABLE) s.look(*field->TBTABLE);
        }
    }
  }
  list->DESTROY();
}

// The lists of pending post-dated cheques over a receipt and an issue, the
// cheque list's parameters from a list's Print, and the parameters of the
// self-cheque, missing-cheque and dishonoured-cheque lists.
void cheque_list_window(Screen& s, const char* which) {
  AccountBooks b;
  for (const char* table : {"PDCHDR", "PDCDTL", "VHEADER", "GLPART"}) {
    auto made = data::accounting::open_declared(table, data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
  }
  {
    auto h = data::accounting::open_declared("PDCHDR");
    for (const char* series : {"Rp ", "Ip "}) {
      h->APPEND();
      for (const auto& [f, v] : Row{{"PDCSR", Usual(series)}, {"PDCSEQNO", Usual(1L)}, {"PDCDATE", Usual(test::ymd(2024, 6, 4))},
                                    {"PDCACISNO", Usual("RMS")}, {"PDCAMTRECD", Usual(2500.0)}, {"PDCCHQNO", Usual("556677")},
                                    {"PDCCHQDT", Usual(test::ymd(2024, 7, 4))}, {"PDCBANK", Usual("STATE BANK, MAIN ROAD")},
                                    {"PDCTYPE", Usual("O")}})
        h->FIELDPUT(Usual(f), v);
      h->COMMITANDUNLOCK();
    }
    h->CLOSE();
  }
  accounting::chequelists::register_cheque_list_classes();
  const std::string w = which;
  auto param_window = [&](rt::Ref<report::TBWINREPORT> r, const Usual& first = {}) {
    r->INIT(b.owner.get(), false, false);
    r->EXPOSE(first);
    if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
  };
  if (w == "CHQDIS") return param_window(make_ref<accounting::chequelists::CHQDIS>());
  if (w == "SELFCHEQUES") return param_window(make_ref<accounting::chequelists::SELFCHEQUES>());
  if (w == "MISSINGCHEQUES") return param_window(make_ref<accounting::chequelists::MISSINGCHEQUES>());
  Ref<ui::TBTABLE> list =
      ui::TBTABLE::create(Symbol(w == "PDCISSUELISTBROWSER" ? "PDCISSUELISTBROWSER" : "PDCRECEIPTLISTBROWSER"), b.owner);
  list->SHOW();
  if (w == "PDCLPRINT") {
    list->TBPRINT();
    auto* cheques = dynamic_cast<accounting::chequelists::PDCLISTBROWSER*>(list.get());
    if (auto* r = cheques ? dynamic_cast<report::TBWINREPORT*>(cheques->last_print()) : nullptr)
      if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
    list->DESTROY();
    return;
  }
  look_once(s, list);
}

// The bank reconciliation over a bank account with cleared and open lines:
// the window after OK, its bank-date form on a line, and the statement's
// parameters asked from the menu.
void bank_reconcile(Screen& s, const char* which) {
  AccountBooks b;
  accounting::bank::register_reconcile_classes();
  {
    auto made = data::accounting::open_declared("BLEDGER", data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
    auto t = data::accounting::open_declared("BLEDGER");
    const Row rows[] = {
        {{"GLVTSERIES", Usual("WD ")}, {"GLVHNO", Usual("000001")}, {"GLISNO", Usual("\x80\x81")},
         {"GLDATE", Usual(test::ymd(2024, 5, 3))}, {"GLBDATE", Usual(test::ymd(2024, 5, 6))},
         {"GLACISNO", Usual("RMS")}, {"GLAMOUNT", Usual(-2500.0)}, {"GLPART", Usual("Cash paid into the bank")}},
        {{"GLVTSERIES", Usual("JV ")}, {"GLVHNO", Usual("000002")}, {"GLISNO", Usual("\x80\x81")},
         {"GLDATE", Usual(test::ymd(2024, 5, 31))}, {"GLACISNO", Usual("RMS")}, {"GLAMOUNT", Usual(18000.0)},
         {"GLPART", Usual("Rent of the godown")}},
    };
    for (const Row& row : rows) {
      t->APPEND();
      for (const auto& [f, v] : row) t->FIELDPUT(Usual(f), v);
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
  }
  const std::string w = which;
  if (w == "BANKRECONCILEPRINT") {
    auto r = make_ref<accounting::bank::BANKRECONCILEPRINT>();
    r->INIT(b.owner.get(), false, false);
    r->EXPOSE();
    if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
    return;
  }
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("BANKRECONCILEBROWSER"), b.owner);
  auto* bank = dynamic_cast<accounting::bank::BANKRECONCILEBROWSER*>(list.get());
  list->SHOW();
  if (auto* from = dynamic_cast<ui::TEXTCONTROL*>(list->control(Symbol("MFROMDATE")))) from->VALUE(Usual(test::ymd(2024, 4, 1)));
  if (auto* to = dynamic_cast<ui::TEXTCONTROL*>(list->control(Symbol("MTODATE")))) to->VALUE(Usual(test::ymd(2024, 6, 30)));
  if (auto* code = dynamic_cast<ui::TEXTCONTROL*>(list->control(Symbol("MACISNO")))) code->VALUE(Usual("RMS"));
  bank->TBSLEVALID_MACISNO();
  bank->PBOK();
  if (w == "BANKRECONCILEBROWSER") {
    look_once(s, list);
    return;
  }
  list->TBMODIFY();
  if (auto* f = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*f);
  list->DESTROY();
}

// The account statement's parameter window in each of its forms, and the
// statement over a schedule's accounts.
void account_statement(Screen& s, const char* which) {
  AccountBooks b;
  const std::string w = which;
  rt::Ref<report::TBWINREPORT> r;
  if (w == "ACSTSCH") {
    r = make_ref<accounting::statement::ACSTSCH>();
    r->INIT(b.owner.get(), false, false);
    r->EXPOSE();
  } else {
    r = make_ref<accounting::statement::ACST>();
    r->INIT(b.owner.get(), false, false);
    if (w == "ACSTGRID") r->EXPOSE(Usual(), Usual(true), Usual(true));
    else if (w == "ACSTSERIES") r->EXPOSE(Usual(), Usual(), Usual(true), Usual(), Usual(true));
    else if (w == "ACSTLIST") r->EXPOSE(Usual(), Usual(false), Usual(false), Usual(rt::Array{Usual(rt::Array{Usual("RMS")})}));
    else r->EXPOSE(Usual(), Usual(), Usual(true));
  }
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// The bill-wise outstanding report's parameters, in the overdue variant.
void due_bills_window(Screen& s) {
  AccountBooks b;
  auto r = make_ref<accounting::receivables::DUEBILLS>();
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE(Usual(false), Usual(true));
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// The parameter windows of the four-column trial balance, the schedule's
// monthly account summary and the schedule list.
void schedule_summary(Screen& s, const char* which) {
  AccountBooks b;
  const std::string w = which;
  rt::Ref<report::TBWINREPORT> r;
  if (w == "TRIALBALDETAIL") r = make_ref<accounting::summaries::TRIALBALDETAIL>();
  else if (w == "ACCSUM") r = make_ref<accounting::summaries::ACCSUM>();
  else r = make_ref<accounting::summaries::MULTISCH>();
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE();
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// The balance inquiry after Show Details, its print dialog and the balance
// list's parameters; the VAT credit list, its entry form for a new row and
// the VAT summary's drill-down window.
void balance_inquiry_screen(Screen& s, const char* which) {
  AccountBooks b;
  accounting::register_schedule_classes();
  accounting::inquiry::register_balance_inquiry_classes();
  accounting::vatcredit::register_vat_credit_classes();
  const std::string w = which;
  if (w == "INQUIREBALANCEWINDOW") {
    Ref<Window> inq = Window::create(Symbol("INQUIREBALANCEWINDOW"), b.owner);
    inq->SHOW();
    if (auto* i = dynamic_cast<accounting::inquiry::INQUIREBALANCEWINDOW*>(inq.get())) i->SHOWDETAILS();
    look_once(s, inq);
    return;
  }
  if (w == "INQBALPRINT") {
    auto accounts = data::open_table<accounting::inquiry::SCACCOUNT>();
    auto p = make_ref<accounting::inquiry::INQBALPRINT>();
    Window::construct(*p, b.owner);
    p->SHOW(Usual(Ref<rt::Object>(accounts.get())), "For Station :KOLHAPUR");
    look_once(s, p);
    accounts->CLOSE();
    return;
  }
  if (w == "ACBAL") {
    auto r = make_ref<accounting::inquiry::ACBAL>();
    r->INIT(b.owner.get(), false, false);
    r->EXPOSE(Usual(Array{}), Usual(""));
    if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
    return;
  }
  if (w == "VATSUMLINKWIN") {
    Ref<accounting::vatcredit::VATSUMLINKWIN> v = accounting::vatcredit::VATSUMLINKWIN::open(b.owner, Usual());
    v->SHOW();
    look_once(s, v);
    return;
  }
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("VATCREDITBROWSER"), b.owner);
  list->SHOW();
  if (w == "VATCREDITBROWSER") {
    look_once(s, list);
    return;
  }
  list->TBADD();
  if (auto* f = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*f);
  list->DESTROY();
}

// The bill adjustment dialog, the link list of a receipt of the account
// RMS in entry mode with its entry form open (the receipt has no links
// yet), and the list of the bill in display mode.
void link_window(Screen& s, const char* which) {
  AccountBooks b;
  for (const char* table : {"LINK", "GLLINK", "GLPART", "PDCDTL"}) {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto made = data::accounting::open_declared(table, closed);
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
  }
  {
    auto g = data::accounting::open_declared("GRLEDGER");
    g->APPEND();
    for (const auto& [f, v] : Row{{"GLVTSERIES", Usual("DP ")}, {"GLVHNO", Usual("000004")}, {"GLISNO", Usual("\x80\x82")},
                                  {"GLACISNO", Usual("RMS")}, {"GLAMOUNT", Usual(2000.0)},
                                  {"GLDATE", Usual(test::ymd(2024, 6, 20))}})
      g->FIELDPUT(Usual(f), v);
    g->COMMITANDUNLOCK();
    g->CLOSE();
  }
  accounting::receivables::register_link_classes();
  const std::string w = which;
  if (w == "LINKBROWSER_WIDEOWNER") {
    // Entered from a voucher window as wide as this screen allows, with the
    // windows scaled to the screen: the list, as wide as its owner and
    // scaled once more, still fits the screen.
    const util::ScreenScaling old = util::screen_scaling();
    util::screen_scaling() = {true, screens::kScreenWidth, screens::kScreenHeight};
    b.owner->set_geometry(b.owner->origin(), {screens::kScreenWidth - 40, 500});
    auto d = make_ref<accounting::receivables::LINKADJWINDOW>();
    Window::construct(*d, b.owner);
    s.host().answer_modal([&s](Window& m) {
      if (m.class_name().name() == "LINKBROWSER") s.look(m);
      if (!m.destroyed()) m.end_dialog();
      return Usual();
    });
    d->SHOW(0, "DP ", "4", "\x80\x82", 1);
    util::screen_scaling() = old;
    return;
  }
  if (w == "LINKADJWINDOW") {
    auto d = make_ref<accounting::receivables::LINKADJWINDOW>();
    Window::construct(*d, b.owner);
    s.host().answer_modal(s.modal());
    d->SHOW(0, "DP ", "4", "\x80\x82");
    return;
  }
  const bool entry = w != "LINKBROWSER_DISPLAY";
  Ref<accounting::receivables::LINKBROWSER> list =
      entry ? accounting::receivables::LINKBROWSER::open(b.owner, "DP ", "000004", "\x80\x82", true, nullptr)
            : accounting::receivables::LINKBROWSER::open(b.owner, "SI ", "000012", "\x80\x81", false, nullptr);
  list->SHOW();
  if (w == "LINKWINDOW") {
    if (auto* f = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*f);
  } else {
    s.look(*list);
  }
  list->DESTROY();
}

// The transaction inquiry over the books' ledger: its parameter state, the
// account listed, a summary view, or its print's parameter window.
void transaction_inquiry(Screen& s, const char* which) {
  AccountBooks b;
  for (const char* table : {"GLPART", "VNTYPE"}) {
    auto made = data::accounting::open_declared(table, data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
  }
  accounting::inquiry::register_transaction_inquiry_classes();
  Ref<Window> w = Window::create(Symbol("INQUIRETRANWINDOW"), b.owner);
  auto* inquiry = dynamic_cast<accounting::inquiry::INQUIRETRANWINDOW*>(w.get());
  if (!inquiry) return;
  inquiry->SHOW();
  const std::string what = which;
  if (what != "INQUIRETRANWINDOW") {
    ui::set_control_value(*inquiry, "MACISNO", Usual("RMS"));
    inquiry->TBSLEVALID_MACISNO();
    inquiry->SHOWDETAILS();
  }
  if (what == "INQUIRETRANWINDOW_LIST") {
    look_once(s, w);
    return;
  }
  if (what == "INQUIRETRANWINDOW_DAILY") {
    inquiry->PBDAILYBAL();
    look_once(s, w);
    return;
  }
  if (what == "INQUIRETRANPRINT") {
    auto r = make_ref<accounting::inquiry::INQUIRETRANPRINT>();
    r->INIT(b.owner.get(), false, false);
    r->EXPOSE(*inquiry);
    if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
    w->DESTROY();
    return;
  }
  look_once(s, w);
}

// The parameters of the common day book and of the cash and bank book, as
// the Books menu opens them.
template <class Book>
void common_book(Screen& s) {
  AccountBooks b;
  auto r = make_ref<Book>();
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE();
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// The interest calculations over an account with an opening balance and a
// posting: the list, the form after Refresh with its lines, the line form,
// the date-shift dialog and the parameters of both interest prints.
void interest_window(Screen& s, const char* which) {
  AccountBooks b;
  accounting::interest::register_interest_classes();
  const std::string w = which;
  if (w == "INTRPRINT" || w == "CALCINTEREST") {
    Ref<rt::Object> r = rt::create_object(Symbol(which));
    auto* report = dynamic_cast<report::TBWINREPORT*>(r.get());
    ASSERT_NE(report, nullptr);
    report->INIT(b.owner.get(), false, false);
    report->EXPOSE(Usual(1L));
    if (Window* p = report->param_window_as_window()) look_once(s, Ref<Window>(p));
    return;
  }
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("INTERESTCALCBROWSER"), b.owner);
  list->SHOW();
  if (w == "INTERESTCALCBROWSER") {
    look_once(s, list);
    return;
  }
  list->TBADD();
  auto* form = dynamic_cast<accounting::interest::INTERESTCALCWINDOW*>(list->TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  form->value("MIHDATE", Usual(test::ymd(2024, 6, 30)));
  form->value("MIHACISNO", Usual("RMS"));
  form->TBSLEVALID_MIHACISNO();
  form->value("MIHDATEFROM", Usual(test::ymd(2024, 4, 1)));
  form->value("MIHDATEUPTO", Usual(test::ymd(2024, 6, 30)));
  form->value("MIHRATE", Usual(18.0));
  form->value("MIHBASIS", Usual("A"));
  form->INTEREST_REFRESH();
  if (w == "INTERESTCALCWINDOW") {
    s.look(*form);
  } else if (w == "INTERESTCALCDETAILWINDOW") {
    form->TBADD();
    if (auto* line = dynamic_cast<Window*>(form->TBDETAILWINDOW.get())) s.look(*line);
  } else if (w == "INTERESTDATEWINDOW") {
    s.host().answer_modal(s.modal());
    form->INTEREST_CHANGEDATE();
  }
  list->DESTROY();
}

// The pick list of a ledger-line or cheque field, opened from its field.
template <class Field>
void account_pick_list(Screen& s) {
  AccountBooks b;
  auto field = make_ref<Field>();
  ui::TBTABLESLE::construct(*field, *b.owner, {10, 300}, {200, 21});
  field->CREATETABLE();
  b.owner->SHOW();
  s.host().answer_modal(s.modal());
  field->OPENTABLE(true);
  if (s.looked() == 0 && field->TBTABLE) s.look(*field->TBTABLE);
  field->DESTROY();
}

// A master list opened by its class name, or the entry form it opens for
// its first row (`add`: for a new row).
void accounting_master(Screen& s, const char* list_class, bool form, bool add = false) {
  AccountingMasters m;
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol(list_class), m.owner);
  list->SHOW();
  if (!form) {
    look_once(s, list);
    return;
  }
  if (add)
    list->TBADD();
  else
    list->TBMODIFY();
  if (auto* f = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*f);
  list->DESTROY();
}

// The principals' folder with the tables of the voucher types and the day
// books: two voucher types, an account, a schedule and a multi-column book
// with two columns; the book classes registered.
struct Books : Principals {
  Books() {
    data::accounting::register_accounting_tables();
    accounting::books::register_book_classes();
    for (const char* name : {"ACCOUNT", "SCHEDULE", "VNTYPE", "VHEADER", "GRLEDGER", "BKTYPE", "BKDETAIL"}) {
      data::InitArgs closed;
      closed.open_mode = Usual(false);
      auto t = data::create_table(rt::Symbol(name), closed);
      data::DBFCREATE(*t);
      data::CREATEALLINDEX(*t);
    }
    add("ACCOUNT", {{"ACISNO", Usual("C1")}, {"ACNAME", Usual("CASH IN HAND")}, {"ACSCISNO", Usual(9L)}});
    add("SCHEDULE", {{"SCISNO", Usual(9L)}, {"SCNAME", Usual("CASH AND BANK")}, {"SCCODE", Usual("B")}});
    add("VNTYPE", {{"VTSERIES", Usual("RC ")}, {"VTNAME", Usual("RECEIPT")}, {"VTACISNO", Usual("C1")},
                   {"VTACDRCRFL", Usual(true)}, {"VTRVPROMPT", Usual("Ref.V.No")}, {"VTRVTYPE", Usual("C")}});
    add("VNTYPE", {{"VTSERIES", Usual("JV ")}, {"VTNAME", Usual("JOURNAL")}, {"VTRVTYPE", Usual("N")},
                   {"VTRVDEC", Usual(2L)}});
    add("BKTYPE", {{"BKISNO", Usual("CB")}, {"BKNAME", Usual("Cash Columns")}, {"BKTYPE", Usual("M")},
                   {"BKVTSERIES", Usual("RC,JV,")}, {"BKDRAMT", Usual("Dr. Amount")}, {"BKCRAMT", Usual("Cr. Amount")},
                   {"BKPRNDATE", Usual(true)}, {"BKDTCD", Usual("Date")}, {"BKPRNACLEN", Usual(40L)}});
    add("BKDETAIL", {{"BDBKISNO", Usual("CB")}, {"BDISNO", Usual("01")}, {"BDTYPE", Usual("A")},
                     {"BDACISNO", Usual("C1")}, {"BDCOLDESC", Usual("Cash")}, {"BDCOLWIDTH", Usual(10L)},
                     {"BDDRFLAG", Usual("B")}, {"BDCRFLAG", Usual("Y")}});
    add("BKDETAIL", {{"BDBKISNO", Usual("CB")}, {"BDISNO", Usual("02")}, {"BDTYPE", Usual("C")},
                     {"BDWCOND", Usual("GLAMOUNT*2")}, {"BDCOLDESC", Usual("Twice")}, {"BDCOLWIDTH", Usual(10L)},
                     {"BDDRFLAG", Usual("Y")}, {"BDCRFLAG", Usual("B")}});
  }
  static void add(const char* table, std::initializer_list<std::pair<const char*, Usual>> values) {
    auto t = data::create_table(rt::Symbol(table));
    t->APPEND();
    for (const auto& [f, v] : values) t->FIELDPUT(Usual(f), v);
    t->COMMITANDUNLOCK();
    t->CLOSE();
  }
  // The list of that class, shown.
  Ref<ui::TBTABLE> list(const char* klass) {
    Ref<ui::TBTABLE> l = ui::TBTABLE::create(rt::Symbol(klass), owner);
    l->SHOW();
    return l;
  }
};

// The voucher tables with a bank withdrawal of two lines; the voucher list,
// or a window it opens: the voucher form, its line form over the grid, the
// line narration dialog.
void voucher_window(Screen& s, const char* which) {
  AccountBooks b;
  accounting::vouchers::register_voucher_entry_classes();
  for (const char* name : {"VNTYPE", "VHEADER", "GLPART", "LINK", "TDSDTL", "PDCHDR"}) {
    auto made = data::accounting::open_declared(name, data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
  }
  Books::add("VNTYPE", {{"VTSERIES", Usual("WD ")}, {"VTNAME", Usual("BANK WITHDRAWALS")}, {"VTACISNO", Usual("SALES")},
                        {"VTACEDITFL", Usual(true)}, {"VTRVPROMPT", Usual("Ref.V.No. ")}, {"VTRVTYPE", Usual("N")}});
  Books::add("VHEADER", {{"VHVTSERIES", Usual("WD ")}, {"VHNO", Usual("000001")}, {"VHDATE", Usual(test::ymd(2024, 6, 3))},
                         {"VHACISNO", Usual("SALES")}, {"VHAMOUNT", Usual(3059.5)}});
  Books::add("GRLEDGER", {{"GLVTSERIES", Usual("WD ")}, {"GLVHNO", Usual("000001")}, {"GLISNO", Usual("\x80\x81")},
                          {"GLACISNO", Usual("RMS")}, {"GLAMOUNT", Usual(-3059.5)}, {"GLDATE", Usual(test::ymd(2024, 6, 3))}});
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("VOUCHERBROWSER"), b.owner, {}, {}, Usual("WD"));
  list->SHOW();
  const std::string w = which;
  if (w == "VOUCHERBROWSER") {
    look_once(s, list);
    return;
  }
  if (w == "VOUCHERDETAILWINDOWNARRATION") {
    auto d = make_ref<accounting::vouchers::VOUCHERDETAILWINDOWNARRATION>();
    Window::construct(*d, b.owner);
    d->text("CHEQUE 004512");
    s.host().answer_modal(s.modal());
    d->SHOW(Usual());
    list->DESTROY();
    return;
  }
  list->TBMODIFY();
  auto* form = dynamic_cast<ui::TBFORM*>(list->TBWINDOW.get());
  if (form && w == "VOUCHERWINDOW") s.look(*form);
  if (form && w == "VOUCHERDETAILWINDOW") {
    form->TBMODIFY();
    if (form->TBDETAILWINDOW) s.look(*form->TBDETAILWINDOW);
  }
  list->DESTROY();
}

// ---------------------------------------------------------------- the windows

// The schedule list over three schedules and the form it opens for its
// first row.
void schedule_form(Screen& s) {
  Principals p;
  data::accounting::register_accounting_tables();
  accounting::register_schedule_classes();
  const std::pair<const char*, std::vector<Row>> tables[] = {
      {"SCHEDULE",
       {{{"SCISNO", Usual(1L)}, {"SCNAME", Usual("CURRENT ASSETS")}, {"SCCODE", Usual("B")}, {"SCGLFLAG", Usual(true)},
         {"SCBSFLAG", Usual("S")}},
        {{"SCISNO", Usual(5L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCCODE", Usual("B")}, {"SCMISNO", Usual(1L)},
         {"SCGLFLAG", Usual(true)}, {"SCBSFLAG", Usual("S")}},
        {{"SCISNO", Usual(12L)}, {"SCNAME", Usual("INDIRECT EXPENSES")}, {"SCCODE", Usual("P")},
         {"SCSDFLAG", Usual(true)}, {"SCBSFLAG", Usual("E")}}}},
      {"ACCOUNT", {}},
      {"BKDETAIL", {}},
  };
  for (const auto& [table, rows] : tables) {
    auto made = data::accounting::open_declared(table, data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
    auto t = data::accounting::open_declared(table);
    for (const Row& row : rows) {
      t->APPEND();
      for (const auto& [f, v] : row) t->FIELDPUT(Usual(f), v);
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
  }
  data::GLOBALOPEN();
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("SCHEDULEBROWSER"), p.owner);
  list->SHOW();
  list->TBMODIFY();
  if (auto* f = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*f);
  list->DESTROY();
}

// The principals' folder with two schedules and three accounts, for the
// code-change dialogs, and one of them opened as the main window opens it.
template <class Dialog>
void code_change(Screen& s) {
  Principals p;
  data::accounting::register_accounting_tables();
  accounting::register_code_change_classes();
  auto made = [](const char* name, std::initializer_list<Row> rows) {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    {
      auto t = data::create_table(Symbol(name), closed);
      data::DBFCREATE(*t);
      data::CREATEALLINDEX(*t);
    }
    auto t = data::create_table(Symbol(name));
    for (const Row& row : rows) {
      t->APPEND();
      for (const auto& [f, v] : row) t->FIELDPUT(Usual(f), v);
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
  };
  made("SCHEDULE", {{{"SCISNO", Usual(5L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCCODE", Usual("B")}},
                    {{"SCISNO", Usual(12L)}, {"SCNAME", Usual("INDIRECT EXPENSES")}, {"SCCODE", Usual("P")}}});
  made("ACCOUNT", {{{"ACISNO", Usual("R101")}, {"ACNAME", Usual("KRISHNA MEDICALS")}, {"ACSCISNO", Usual(5L)}},
                   {{"ACISNO", Usual("R102")}, {"ACNAME", Usual("SHREE CHEMISTS")}, {"ACSCISNO", Usual(5L)}},
                   {{"ACISNO", Usual("E201")}, {"ACNAME", Usual("TELEPHONE CHARGES")}, {"ACSCISNO", Usual(12L)}}});
  auto w = make_ref<Dialog>();
  Window::construct(*w, p.owner);
  s.host().answer_modal(s.modal());
  w->SHOW();
}

// Two voucher types and a series with gaps; the missing-number dialog
// opened as the main window opens it, its listing shown.
void missing_voucher_numbers(Screen& s) {
  Principals p;
  data::accounting::register_accounting_tables();
  accounting::vouchers::register_missing_number_classes();
  auto made = [](const char* name, std::initializer_list<Row> rows) {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    {
      auto t = data::create_table(Symbol(name), closed);
      data::DBFCREATE(*t);
      data::CREATEALLINDEX(*t);
    }
    auto t = data::create_table(Symbol(name));
    for (const Row& row : rows) {
      t->APPEND();
      for (const auto& [f, v] : row) t->FIELDPUT(Usual(f), v);
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
  };
  made("VNTYPE", {{{"VTSERIES", Usual("WD ")}, {"VTNAME", Usual("BANK WITHDRAWALS")}},
                  {{"VTSERIES", Usual("JV ")}, {"VTNAME", Usual("JOURNAL VOUCHER")}}});
  made("VHEADER", {{{"VHVTSERIES", Usual("WD ")}, {"VHNO", Usual("000001")}},
                   {{"VHVTSERIES", Usual("WD ")}, {"VHNO", Usual("000005")}},
                   {{"VHVTSERIES", Usual("WD ")}, {"VHNO", Usual("123456")}}});
  auto w = make_ref<accounting::vouchers::MISSINGVOUCHERNO>();
  Window::construct(*w, p.owner);
  if (auto* type = w->control(Symbol("MVHVTSERIES"))) type->set_value(Usual("WD "));
  w->PBSHOW();
  s.host().answer_modal(s.modal());
  w->SHOW();
}

// The balance validation's dialog and its list window, and the opening
// balance difference window over a last year's company of three accounts.
void balance_validation_window(Screen& s, const char* name) {
  Principals p;
  data::accounting::register_accounting_tables();
  accounting::datatransfer::register_datatransfer_classes();
  const std::string w = name;
  if (w == "BAL_VALID") {
    auto d = make_ref<accounting::datatransfer::BAL_VALID>();
    Window::construct(*d, p.owner);
    s.host().answer_modal(s.modal());
    d->SHOW(p.owner, false);
    return;
  }
  if (w == "BALVALIDWINDOW") {
    auto l = make_ref<accounting::datatransfer::BALVALIDWINDOW>();
    Window::construct(*l, p.owner);
    l->fill("List of Accounts having Wrong Current Balances", "Now these balances have been corrected",
            {"R12    -ACCOUNT R12                                   999.00 Cr       400.00 Dr",
             "ZZZZZZZ-Opening Balance Difference A/c                   0.00 Cr      1500.00 Cr"});
    s.host().answer_modal(s.modal());
    l->SHOW();
    return;
  }
  test::TempDir last("screen-lastyear");
  auto accounts = [](std::initializer_list<std::tuple<const char*, const char*, long, double, double>> rows) {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    for (const char* t : {"ACCOUNT", "SCHEDULE"}) {
      auto made = data::create_table(Symbol(t), closed);
      data::DBFCREATE(*made);
      data::CREATEALLINDEX(*made);
    }
    auto sc = data::create_table(Symbol("SCHEDULE"));
    for (const auto& [code, kind] : {std::pair<long, const char*>{1, "B"}, {2, "P"}}) {
      sc->APPEND();
      sc->FIELDPUT(Usual("SCISNO"), Usual(code));
      sc->FIELDPUT(Usual("SCCODE"), Usual(kind));
      sc->COMMITANDUNLOCK();
    }
    sc->CLOSE();
    auto a = data::create_table(Symbol("ACCOUNT"));
    for (const auto& [code, account_name, schedule, opening, current] : rows) {
      a->APPEND();
      a->FIELDPUT(Usual("ACISNO"), Usual(code));
      a->FIELDPUT(Usual("ACNAME"), Usual(account_name));
      a->FIELDPUT(Usual("ACSCISNO"), Usual(schedule));
      a->FIELDPUT(Usual("ACOPBAL"), Usual(opening));
      a->FIELDPUT(Usual("ACCURBAL"), Usual(current));
      a->COMMITANDUNLOCK();
    }
    a->CLOSE();
  };
  accounts({{"CAP01", "PROPRIETOR'S CAPITAL ACCOUNT", 1, 25000, 25000},
            {"BNK01", "STATE BANK OF INDIA CURRENT A/C", 1, -8000, -8000},
            {"SUN01", "SUNDRY CREDITORS", 1, 4200, 4200}});
  {
    rt::SettingGuard<std::string> there{&rt::RunSettings::default_dir, last.path() + "/"};
    accounts({{"CAP01", "PROPRIETOR'S CAPITAL ACCOUNT", 1, 20000, 31250.5},
              {"BNK01", "STATE BANK OF INDIA CURRENT A/C", 1, -5000, -12875.25},
              {"SUN01", "SUNDRY CREDITORS", 1, 3000, 4200}});
  }
  auto companies = make_ref<util::testing::FakeTable>(
      std::vector<std::string>{"COISNO", "CONAME", "CODIR", "COSTARTDT", "COENDDT"},
      std::vector<Usual>{Usual("     "), Usual(std::string(40, ' ')), Usual(std::string(60, ' ')), Usual(rt::Date()),
                         Usual(rt::Date())});
  companies->add_row({Usual("00009"), Usual("ACME PHARMA 23"), Usual(last.path()), Usual(rt::Date::from_ymd(2023, 4, 1)),
                      Usual(rt::Date::from_ymd(2024, 3, 31))});
  companies->add_order("CO_SR", [](const util::testing::FakeTable::Row& r) { return r[0].str(); });
  util::services().open_company_table = [companies] { return Ref<util::TableServer>(companies); };
  data::ConstantReader old = data::set_constant_reader([](Symbol f) {
    return f == Symbol("LASTYEARCOIS") ? Usual("00009") : Usual();
  });
  Ref<Window> win = Window::create(Symbol("OPBALDIFFWIN"), p.owner);
  if (win && !win->destroyed()) {
    win->SHOW();
    look_once(s, win);
  }
  data::set_constant_reader(old);
  util::services().open_company_table = nullptr;
}

// The stock balance validation's window with every job offered (stock by
// batch, shortage/surplus control and locations on) and its message row.
void stock_balance_validation_window(Screen& s) {
  Principals p;
  maintenance::validation::register_balance_validation_class();
  settings::sysconst().STOCKBYBATCH = true;
  settings::sysconst().STOCKCTRL = "3";
  settings::sysconst().MULTIGODOWN = true;
  s.host().answer_modal(s.modal());
  auto task = make_ref<maintenance::validation::BALVALID>();
  task->SHOW(nullptr, true, false, false, false, false, false, false, nullptr);
}

// The scheme dialog of a sale line in boxes of 10: 2 boxes and 3 loose
// charged on a scheme of 10 + 1, as an invoice form hands it over.
void free_scheme_window(Screen& s) {
  Principals p;
  settings::sysconst().SALESINBOX = true;
  inventory::batches::register_free_scheme_window();
  auto form = make_ref<Window>();
  Window::construct(*form, p.owner);
  std::vector<gui::Control*> fields;
  for (const char* n : {"BCQTY", "LCQTY", "BFQTY", "LFQTY", "SCHBASE", "SCHFREE"}) {
    auto e = make_ref<ui::TBSINGLELINEEDIT>(n);
    form->add_control(e);
    fields.push_back(e.get());
  }
  const double values[] = {2, 3, 0, 0, 10, 1};
  for (std::size_t i = 0; i < fields.size(); ++i) static_cast<ui::TBSINGLELINEEDIT*>(fields[i])->VALUE(Usual(values[i]));
  auto w = make_ref<inventory::batches::FREESCHEMEWINDOW>();
  Window::construct(*w, form);
  w->ASSIGNCONTROL(10, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
  s.host().answer_modal(s.modal());
  w->SHOW();
  form->DESTROY();
}

// The lot-rate dialog on a rate of 100.00 and a scheme of 10 + 1.
void lot_rate_window(Screen& s) {
  Principals p;
  inventory::batches::register_lot_rate_window();
  auto w = make_ref<inventory::batches::LOTRATEWINDOW>();
  Window::construct(*w, p.owner);
  static_cast<ui::TEXTCONTROL*>(w->ODCMRATE)->VALUE(Usual(100.0));
  static_cast<ui::TEXTCONTROL*>(w->ODCMLOTQTY)->VALUE(Usual(std::int64_t{10}));
  static_cast<ui::TEXTCONTROL*>(w->ODCMLOTFRQTY)->VALUE(Usual(std::int64_t{1}));
  s.host().answer_modal(s.modal());
  w->SHOW();
}

// A product held at two locations besides the line's, offered for transfer
// as the stock check offers it.
void stock_transfer_window(Screen& s) {
  Principals p;
  data::inventory::register_inventory_tables();
  inventory::batches::register_stock_transfer_window();
  settings::sysconst().MULTIGODOWN = true;
  ASSERT_TRUE(data::check_tables({{"PRODUCT", "A"}, {"STKLOC", "A"}, {"LOCATION", ""}}, false));
  auto put = [](const char* table, std::initializer_list<Row> rows) {
    auto t = data::create_table(Symbol(table));
    for (const Row& row : rows) {
      t->APPEND();
      for (const auto& [f, v] : row) t->FIELDPUT(Usual(f), v);
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
  };
  put("PRODUCT", {{{"PDCODE", Usual("CROC500")}, {"PDNAME", Usual("CROCIN 500 MG TAB")}, {"PDBOXSIZE", Usual(10)}}});
  put("LOCATION", {{{"LOCCODE", Usual("01")}, {"LOCNAME", Usual("Counter")}},
                   {{"LOCCODE", Usual("02")}, {"LOCNAME", Usual("Main Godown")}},
                   {{"LOCCODE", Usual("03")}, {"LOCNAME", Usual("Cold Store")}}});
  put("STKLOC", {{{"LCPDCODE", Usual("CROC500")}, {"LCBHNO", Usual("B2301")}, {"LCLOCCODE", Usual("02")},
                  {"CURQTY", Usual(120)}, {"LCBHMRP", Usual(2.15)}, {"LCBBOXSIZE", Usual(10)}},
                 {{"LCPDCODE", Usual("CROC500")}, {"LCBHNO", Usual("B2301")}, {"LCLOCCODE", Usual("03")},
                  {"CURQTY", Usual(40)}, {"LCBHMRP", Usual(2.15)}, {"LCBBOXSIZE", Usual(10)}}});
  inventory::batches::TransferParameters params;
  params.product = "CROC500";
  params.batch = "B2301";
  params.location = "01";
  params.owner = p.owner;
  auto w = inventory::batches::STOCKTRANSFERWIN::open(p.owner, params);
  w->TRNQTY = 50;
  s.host().answer_modal(s.modal());
  w->SHOW();
  w->DESTROY();
}

// Two voucher types and a few vouchers for the voucher-number utilities
// and the voucher print.
void voucher_books() {
  data::accounting::register_accounting_tables();
  accounting::register_account_master_classes();
  accounting::vouchers::register_voucher_number_classes();
  accounting::vouchers::register_voucher_print_classes();
  auto made = [](const char* name, std::initializer_list<Row> rows) {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    {
      auto t = data::create_table(Symbol(name), closed);
      data::DBFCREATE(*t);
      data::CREATEALLINDEX(*t);
    }
    auto t = data::create_table(Symbol(name));
    for (const Row& row : rows) {
      t->APPEND();
      for (const auto& [f, v] : row) t->FIELDPUT(Usual(f), v);
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
  };
  made("VNTYPE", {{{"VTSERIES", Usual("WD ")}, {"VTNAME", Usual("BANK WITHDRAWALS")}, {"VTACISNO", Usual("BANK")},
                   {"VTRVPROMPT", Usual("Cheque No.")}},
                  {{"VTSERIES", Usual("JV ")}, {"VTNAME", Usual("JOURNAL VOUCHER")}}});
  made("VHEADER", {{{"VHVTSERIES", Usual("WD ")}, {"VHNO", Usual("000001")}},
                   {{"VHVTSERIES", Usual("JV ")}, {"VHNO", Usual("000004")}}});
  made("ACCOUNT", {{{"ACISNO", Usual("BANK")}, {"ACNAME", Usual("STATE BANK")}},
                   {{"ACISNO", Usual("R101")}, {"ACNAME", Usual("KRISHNA MEDICALS")}}});
  for (const char* t : {"GRLEDGER", "GLPART", "LINK"}) made(t, {});
}

// The copy or the change of a voucher number, as the Vouchers menu opens it.
template <class Dialog>
void voucher_number_dialog(Screen& s) {
  Principals p;
  voucher_books();
  auto w = make_ref<Dialog>();
  Window::construct(*w, p.owner);
  s.host().answer_modal(s.modal());
  w->SHOW();
}

// The resequencing's parameter window over the shell.
void resequence_window(Screen& s) {
  Principals p;
  voucher_books();
  auto r = make_ref<accounting::vouchers::RESEQUENCEVOUCHERNO>();
  r->SHOW(p.owner);
  if (Ref<Window> w{r->window()}) look_once(s, w);
}

// The voucher print's parameters, shown over the window that opened it.
void voucher_print(Screen& s) {
  Principals p;
  voucher_books();
  auto r = make_ref<accounting::vouchers::VOUCHERPRINT>();
  r->INIT(p.owner.get(), false, false);
  r->EXPOSE(Usual("WD "), Usual(1L));
  if (Window* w = r->param_window_as_window()) look_once(s, Ref<Window>(w));
}

struct Entry {
  const char* name;  // the window's class
  void (*open)(Screen&);
};

// An inventory report over the pick company presses one of its pick-list
// buttons; every selection window it opens is looked at and left by Exit.
void press_report_button(Screen& s, const char* button, int windows,
                         std::function<void(invreport::TBWINREPORTVX&)> prepare = {}) {
  test::PickCompany co;
  co.globals->date("STARTFY", test::ymd(2024, 4, 1));
  for (int i = 0; i < windows; ++i) s.host().answer_modal(s.modal());
  auto r = make_ref<invreport::TBWINREPORTVX>();
  r->INIT(nullptr, false, true, false);
  r->PRODTBL = co.open<data::inventory::PRODUCT>("PD_CD");
  r->GROUPTBL = co.open<data::inventory::GROUP>();
  r->CUSTTBL = co.open<data::inventory::CUSTOMER>();
  r->SUPTBL = co.open<data::inventory::SUPPLIER>();
  r->MSRTBL = co.open<data::inventory::MSR>();
  r->DMTBL = co.open<data::inventory::DM>();
  r->MGRNGARRAY = Array{Usual(Array{Usual("G1"), Usual(true)}), Usual(Array{Usual("M1"), Usual(true)})};
  if (prepare) prepare(*r);
  r->send(rt::Symbol(button), {Usual()});
}

// The TDS certificate form of a new certificate, and the parameters of the
// Form 16A print and of the TDS register, over the account books.
void tds_certificate_window(Screen& s, const std::string& w) {
  AccountBooks b;
  for (const char* table : {"TDSDTL", "TFRMHDR"}) {
    auto made = data::accounting::open_declared(table, data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
    made->CLOSE();
  }
  accounting::statutory::register_statutory_classes();
  if (w == "TDSHDRWINDOW") {
    Ref<ui::TBFORM> form = ui::TBFORM::create(Symbol("TDSHDRWINDOW"), b.owner, Usual(),
                                              data::accounting::open_declared("TFRMHDR"), Usual());
    ASSERT_TRUE(form);
    form->TBDISPLAY(true, false, 0, false);
    look_once(s, form);
    return;
  }
  Ref<report::TBWINREPORT> r;
  if (w == "FORMTDS16A")
    r = make_ref<accounting::statutory::FORMTDS16A>();
  else
    r = make_ref<accounting::statutory::TDSREGISTER>();
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE(Usual(false), Usual(""));
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// The payment performance's and the outstanding statement's parameters
// over the account books.
void payment_report_window(Screen& s, const std::string& w) {
  AccountBooks b;
  if (w == "PPP") {
    auto r = make_ref<accounting::receivables::PPP>();
    r->INIT(b.owner.get(), false, false);
    r->EXPOSE();
    if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
    return;
  }
  auto r = make_ref<accounting::receivables::REMINDER>();
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE();
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// A format document's parameter window: the format, stationery, copies,
// range and page rows of the format base, over the account books.
void format_document_window(Screen& s) {
  AccountBooks b;
  report::fmtdoc::register_format_documents();
  struct Document : report::fmtdoc::TBWINFMTREPORTVX {
    bool DRAWWINDOW(const Usual& row, const Usual& col) override {
      DRAWFMTWINDOW(true, 1);
      return report::fmtdoc::TBWINFMTREPORTVX::DRAWWINDOW(row, col);
    }
  };
  auto r = make_ref<Document>();
  r->MFMTSR = "PK";
  r->MFMTDESC = "Packing Slip";
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE(Usual("Packing Slip"));
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// The twelve-month pick list a format document's "Month List" opens beside
// its parameter window.
void format_month_list_window(Screen& s) {
  AccountBooks b;
  report::fmtdoc::register_format_documents();
  auto r = make_ref<report::fmtdoc::TBWINFMTREPORTVX>();
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE(Usual("Month List"));
  r->build_month_rows(rt::Date::from_ymd(2025, 4, 1));
  s.host().answer_modal(s.modal());
  r->PBMONTHLIST();
  if (Window* p = r->param_window_as_window()) p->DESTROY();
}

// An accounting format document's parameters: format, stationery, copies,
// range and page size.
void accounting_format_document_window(Screen& s) {
  AccountBooks b;
  report::fmtdoc::register_format_documents();
  struct Document : report::fmtdoc::TBWINFMTREPORTAC {
    bool DRAWWINDOW(const Usual& row, const Usual& col) override {
      DRAWFMTWINDOW(true, 1);
      return report::fmtdoc::TBWINFMTREPORTAC::DRAWWINDOW(row, col);
    }
  };
  auto r = make_ref<Document>();
  r->MFMTSR = "OF";
  r->MFMTDESC = "Order Form";
  r->INIT(b.owner.get(), false, false);
  r->EXPOSE(Usual("Order Form"));
  if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
}

// The reminder letter's and the fringe-benefit-tax report's parameters, and
// the fringe-benefit-tax heads: their list, the head form with one account
// and the account line form, over the account books.
void fbt_and_reminder_window(Screen& s, const std::string& w) {
  AccountBooks b;
  accounting::statutory::register_fbt_head_classes();
  for (const char* table : {"FBTMAST", "FBTAC", "LINK"}) {
    auto made = data::accounting::open_declared(table, data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
  }
  {
    auto heads = data::accounting::open_declared("FBTMAST");
    heads->APPEND();
    heads->FIELDPUT(Usual("FBTCODE"), Usual(1L));
    heads->FIELDPUT(Usual("FBTDESC"), Usual("Conveyance and travel"));
    heads->FIELDPUT(Usual("FBTRATE"), Usual(20.0));
    heads->COMMITANDUNLOCK();
    heads->CLOSE();
    auto lines = data::accounting::open_declared("FBTAC");
    lines->APPEND();
    lines->FIELDPUT(Usual("FBTCODE"), Usual(1L));
    lines->FIELDPUT(Usual("FBTACISNO"), Usual("SALES"));
    lines->COMMITANDUNLOCK();
    lines->CLOSE();
  }
  if (w == "AGEINGREM" || w == "FBTREPORT") {
    Ref<report::TBWINREPORT> r;
    if (w == "AGEINGREM")
      r = make_ref<accounting::receivables::AGEINGREM>();
    else
      r = make_ref<accounting::statutory::FBTREPORT>();
    r->INIT(b.owner.get(), false, false);
    r->EXPOSE();
    if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
    return;
  }
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("FBTMASTBROWSER"), b.owner);
  list->SHOW();
  if (w == "FBTMASTBROWSER") {
    look_once(s, list);
  } else {
    list->TBMODIFY();
    auto* form = dynamic_cast<ui::TBFORM*>(list->TBWINDOW.get());
    if (form && w == "FBTMASTWINDOW") s.look(*form);
    if (form && w == "FBTACWINDOW") {
      form->TBMODIFY();
      if (form->TBDETAILWINDOW) s.look(*form->TBDETAILWINDOW);
    }
  }
  list->DESTROY();
}

// A new table of the class in the working folder, holding the rows.
template <class T>
void seed_audit_table(const std::vector<std::vector<std::pair<const char*, const char*>>>& rows) {
  data::InitArgs closed;
  closed.open_mode = Usual(false);
  {
    auto t = data::open_table<T>(closed);
    data::DBFCREATE(*t);
    data::CREATEALLINDEX(*t);
  }
  auto t = data::open_table<T>();
  for (const auto& row : rows) {
    t->APPEND();
    for (const auto& [f, v] : row) t->FIELDPUT(Usual(f), Usual(v));
    t->COMMITANDUNLOCK();
  }
  t->CLOSE();
}

// The ordering-service link and mapping lists over two parties and their
// mapping form, and the category and generic-name window listing a
// category's products, with its product dialog open.
void master_mapping_window(Screen& s, const char* which) {
  Principals p;
  data::inventory::register_inventory_tables();
  maintenance::masterupd::register_master_updates_classes();
  const std::string w = which;
  // An importer of ordering-service documents, as it opens a mapping list:
  // its rows handed over as the extra argument.
  struct Importer final : rt::Object {
    static const rt::ClassInfo& klass() {
      static const rt::ClassInfo c = rt::ClassInfo("AUDITORDERIMPORTER").access("MCUARRAY", [](rt::Object&) {
        return Usual(Array{Usual(Array{Usual("EV-100234"), Usual("C0001"), Usual("APEX CHEMISTS")}),
                           Usual(Array{Usual("EV-100877"), Usual(""), Usual("")})});
      });
      return c;
    }
    const rt::ClassInfo& class_info() const override { return klass(); }
  };
  if (w == "CHANGECUCODEWINDOW" || w == "CHANGESUCODEWINDOW") {
    // The customer form on an importer's row, its branch customer chosen;
    // the supplier form on the link list, editing a supplier's code.
    Ref<ui::TBTABLE> list;
    if (w == "CHANGECUCODEWINDOW") {
      seed_audit_table<data::inventory::CUSTOMER>(
          {{{"CUCODE", "C0001"}, {"CUNAME", "APEX CHEMISTS"}}, {{"CUCODE", "C0002"}, {"CUNAME", "CITY DRUG HOUSE"}}});
      auto m = make_ref<maintenance::masterupd::CHANGECUCODEBROWSER>();
      ui::TBTABLE::construct(*m, p.owner, Usual(), {}, Usual(Ref<rt::Object>(make_ref<Importer>())));
      list = m;
    } else {
      seed_audit_table<data::inventory::SUPPLIER>(
          {{{"SUCODE", "S0001"}, {"SUNAME", "MEDILINE DISTRIBUTORS"}, {"ESUP", "EV-S-0042"}}});
      list = ui::TBTABLE::create(Symbol("SULINKBROWSER"), p.owner);
    }
    ASSERT_TRUE(list);
    list->SHOW();
    list->TBMODIFY();
    auto form = rt::ref_cast<ui::TBFORM>(list->TBWINDOW);
    ASSERT_TRUE(form);
    s.look(*form);
    list->DESTROY();
    return;
  }
  if (w == "CHANGECUCODEBROWSER" || w == "CHANGESUCODEBROWSER") {
    Ref<ui::TBTABLE> list;
    if (w == "CHANGECUCODEBROWSER") {
      auto m = make_ref<maintenance::masterupd::CHANGECUCODEBROWSER>();
      ui::TBTABLE::construct(*m, p.owner, Usual(), {}, Usual(Ref<rt::Object>(make_ref<Importer>())));
      list = m;
    } else {
      list = ui::TBTABLE::create(Symbol(which), p.owner);
    }
    ASSERT_TRUE(list);
    list->SHOW();
    look_once(s, list);
    return;
  }
  if (w == "CULINKBROWSER" || w == "SULINKBROWSER") {
    if (w == "CULINKBROWSER")
      seed_audit_table<data::inventory::CUSTOMER>(
           {{{"CUCODE", "C0001"}, {"CUNAME", "APEX CHEMISTS"}, {"ECUST", "EV-100234"}},
            {{"CUCODE", "C0002"}, {"CUNAME", "CITY DRUG HOUSE"}}});
    else
      seed_audit_table<data::inventory::SUPPLIER>(
          {{{"SUCODE", "S0001"}, {"SUNAME", "MEDILINE DISTRIBUTORS"}, {"ESUP", "EV-S-0042"}}});
    Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol(which), p.owner);
    ASSERT_TRUE(list);
    list->SHOW();
    look_once(s, list);
    return;
  }
  inventory::register_lookup_field_classes();
  seed_audit_table<data::inventory::CATMST>( {{{"PDCATCD", "T01"}, {"PDCATNAME", "TABLETS"}}});
  seed_audit_table<data::inventory::GENMAST>( {{{"GENCODE", "G0001"}, {"GENNAME", "PARACETAMOL"}}});
  seed_audit_table<data::inventory::PRODUCT>(
       {{{"PDCODE", "P0001"}, {"PDNAME", "CROCIN 500MG"}, {"PDPACKING", "10X15"}, {"PDCATCD", "T01"}},
        {{"PDCODE", "P0002"}, {"PDNAME", "DOLO 650"}, {"PDPACKING", "15S"}, {"PDCATCD", "T01"}}});
  auto win = make_ref<maintenance::masterupd::UPDGENCATEGORYWIN>();
  Window::construct(*win, p.owner);
  win->SHOW();
  win->group_box()->VALUE(Usual("TABLETS"));
  win->PBSHOW();
  if (w == "UPDGENCATEGORYWIN") {
    look_once(s, win);
    return;
  }
  win->PBADD();
  auto detail = rt::ref_cast<maintenance::masterupd::UPDDETAIL>(win->detail);
  ASSERT_TRUE(detail);
  // A product picked by its code: the name follows.
  ASSERT_TRUE(detail->code_field() && detail->code_field()->TBTABLE);
  detail->code_field()->VALUE(Usual("P0002"));
  detail->EDITFOCUSCHANGE(*detail->code_field(), false);
  look_once(s, detail);
  win->DESTROY();
}

// The TDS entry and certificate lists, and the entry form with a new
// entry filled in.
void tds_window(Screen& s, const char* which) {
  AccountBooks b;
  accounting::statutory::register_statutory_classes();
  const std::string w = which;
  Ref<ui::TBTABLE> list =
      ui::TBTABLE::create(Symbol(w == "TDSHDRBROWSER" ? "TDSHDRBROWSER" : "TDSENTRYBROWSER"), b.owner);
  ASSERT_TRUE(list);
  list->SHOW();
  if (w != "TDSENTRYWINDOW") {
    look_once(s, list);
    list->DESTROY();
    return;
  }
  list->TBADD();
  auto* form = dynamic_cast<accounting::statutory::TDSENTRYWINDOW*>(list->TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  form->value("MPARTYAC", Usual("RMS"));
  form->code_accepted("MPARTYAC", "MPARTYACNAME");
  form->value("MAMOUNT", Usual(12345.0));
  form->CALCULATEAMOUNT();
  form->value("MCHEQUENO", Usual("004512"));
  s.look(*form);
  list->DESTROY();
}

// The daily-expense templates over one stored template with a line: the
// list, the template form, its line form and the voucher-generation dialog.
void daily_window(Screen& s, const char* which) {
  AccountBooks b;
  accounting::books::register_voucher_type_classes();
  accounting::statutory::register_statutory_classes();
  for (const char* table : {"DLYEXHDR", "DLYEXDTL", "VNTYPE"}) {
    auto made = data::accounting::open_declared(table, data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
  }
  {
    auto h = data::accounting::open_declared("DLYEXHDR");
    h->APPEND();
    h->FIELDPUT(Usual("DLYENTRYNO"), Usual(1L));
    h->FIELDPUT(Usual("DLYENTRYDT"), Usual(test::ymd(2024, 6, 1)));
    h->FIELDPUT(Usual("DLYACISNO"), Usual("RMS"));
    h->FIELDPUT(Usual("DLYTOTAMT"), Usual(250.0));
    h->FIELDPUT(Usual("DLYREMARK"), Usual("Daily office expenses"));
    h->FIELDPUT(Usual("DLYCRDR"), Usual("C"));
    h->COMMITANDUNLOCK();
    h->CLOSE();
    auto l = data::accounting::open_declared("DLYEXDTL");
    l->APPEND();
    l->FIELDPUT(Usual("EXENTRYNO"), Usual(1L));
    l->FIELDPUT(Usual("EXACISNO"), Usual("SALES"));
    l->FIELDPUT(Usual("EXAMOUNT"), Usual(250.0));
    l->FIELDPUT(Usual("EXREMARK"), Usual("Tea and courier"));
    l->COMMITANDUNLOCK();
    l->CLOSE();
  }
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("DLYBROWSER"), b.owner);
  ASSERT_TRUE(list);
  list->SHOW();
  const std::string w = which;
  if (w == "DLYBROWSER") {
    look_once(s, list);
  } else if (w == "CREATEVOUCHERWIN") {
    s.host().answer_modal(s.modal());
    list->send(Symbol("CREATEVOUCHER"));
  } else {
    list->TBMODIFY();
    auto* form = dynamic_cast<ui::TBFORM*>(list->TBWINDOW.get());
    ASSERT_NE(form, nullptr);
    if (w == "DLYHDRWINDOW") {
      s.look(*form);
    } else {
      form->TBMODIFY();
      if (auto* line = dynamic_cast<Window*>(form->TBDETAILWINDOW.get())) s.look(*line);
    }
  }
  list->DESTROY();
}

// The order exchange over two order lines (its verification) and its
// registration; the import layouts over one stored layout with a line: the
// list, the layout form and the line form.
void exchange_window(Screen& s, const char* which) {
  Principals p;
  data::inventory::register_inventory_tables();
  accounting::interchange::register_interchange_classes();
  auto make = [](const char* table, std::initializer_list<Row> rows) {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto made = data::create_table(Symbol(table), closed);
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
    auto t = data::create_table(Symbol(table));
    for (const Row& r : rows) {
      t->APPEND();
      for (const auto& [f, v] : r) t->FIELDPUT(Usual(f), v);
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
  };
  const std::string w = which;
  if (w == "EVORANWIN" || w == "EVORANREG") {
    make("PRODUCT", {{{"PDCODE", Usual("P0001")}, {"PDNAME", Usual("Paracip 500 Tab")}, {"PDPACKING", Usual("10x10")}}});
    make("SUPPLIER", {{{"SUCODE", Usual("S01")}, {"SUPNAME", Usual("Acme Pharma Distributors")}}});
    make("C_FDDTL", {{{"FDSR", Usual("F")}, {"FDSEQNO", Usual(12L)}, {"FDISEQNO", Usual(1L)},
                      {"FDDATE", Usual(test::ymd(2024, 6, 3))}, {"SUPCD", Usual("S01")}, {"PDCD", Usual("P0001")},
                      {"QTY1", Usual(20.0)}, {"QTY2", Usual(2.0)}, {"RATE", Usual(14.5)}},
                     {{"FDSR", Usual("F")}, {"FDSEQNO", Usual(12L)}, {"FDISEQNO", Usual(2L)},
                      {"FDDATE", Usual(test::ymd(2024, 6, 3))}, {"SUPCD", Usual("S01")}, {"PDCD", Usual("P0002")},
                      {"QTY1", Usual(5.0)}, {"RATE", Usual(80.0)}}});
    Ref<Window> win = Window::create(Symbol(w == "EVORANWIN" ? "EVORANVERIFYPURCHASEORDER" : "EVORANREG"), p.owner);
    ASSERT_TRUE(win);
    win->SHOW();
    look_once(s, win);
    return;
  }
  make("IMCSVHDR", {{{"FNAME", Usual("ALPHA PHARMA")}, {"SEPARATOR", Usual(",")}, {"FPATH", Usual("/tmp/alpha.csv")},
                     {"HDRDATA", Usual(true)}}});
  make("IMCSVDTL", {{{"FNAME", Usual("ALPHA PHARMA")}, {"SEPARATOR", Usual(",")}, {"LINEID", Usual("T")},
                     {"QUIMFLD", Usual("Batch")}, {"MAPFLD", Usual("Column (C )")}, {"MAPVAL", Usual(3L)},
                     {"FORMATID", Usual("Z")}}});
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("IMPORTCSVBROWSER"), p.owner);
  ASSERT_TRUE(list);
  list->SHOW();
  if (w == "IMPORTCSVBROWSER") {
    look_once(s, list);
    return;
  }
  list->TBMODIFY();
  auto* form = dynamic_cast<ui::TBFORM*>(list->TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  if (w == "IMPORTCSVWIN") {
    s.look(*form);
  } else {
    form->TBMODIFY();
    if (auto* line = dynamic_cast<Window*>(form->TBDETAILWINDOW.get())) s.look(*line);
  }
  list->DESTROY();
}

// The interest debit note window, its list over two collected rows, and the
// VAT payment list with its form on a new payment.
void interest_and_vat_window(Screen& s, const char* which) {
  AccountBooks b;
  accounting::receivables::register_interest_run_class();
  accounting::receivables::register_interest_list_class();
  accounting::statutory::register_vat_payment_classes();
  for (const char* t : {"INTCRDR", "VATPAY", "VNTYPE", "VHEADER"}) {
    auto made = data::accounting::open_declared(t, data::InitArgs{.open_mode = Usual(false)});
    data::DBFCREATE(*made);
    data::CREATEALLINDEX(*made);
  }
  const std::string w = which;
  if (w == "INTCRDRWIN") {
    Ref<Window> win = Window::create(Symbol("INTCRDRWIN"), b.owner);
    win->SHOW();
    look_once(s, win);
    return;
  }
  if (w == "INTCRDRBROWSER") {
    auto t = data::accounting::open_declared("INTCRDR");
    for (long n : {1L, 2L}) {
      t->APPEND();
      t->FIELDPUT(Usual("ENTRYNO"), Usual(static_cast<double>(n)));
      t->FIELDPUT(Usual("ACISNO"), Usual("RMS"));
      t->FIELDPUT(Usual("RCPTNO"), Usual("RC 000004"));
      t->FIELDPUT(Usual("INVNO"), Usual("SI 000012"));
      t->FIELDPUT(Usual("INVDT"), Usual(test::ymd(2024, 6, 3)));
      t->FIELDPUT(Usual("NETAMT"), Usual(3059.5));
      t->FIELDPUT(Usual("DUEAMT"), Usual(3059.5));
      t->FIELDPUT(Usual("LTPDAYS"), Usual(12.0));
      t->FIELDPUT(Usual("INTRATE"), Usual(18.0));
      t->FIELDPUT(Usual("INTAMT"), Usual(18.11));
      t->FIELDPUT(Usual("CRDRNO"), Usual(n == 1 ? "00000000" : "_NO_INT"));
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
    auto list = make_ref<accounting::receivables::INTCRDRBROWSER>();
    ui::TBTABLE::construct(*list, b.owner, Usual(), {}, Usual());
    list->SHOW(0, "DN ");
    look_once(s, list);
    return;
  }
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("VATPAYMENTBROWSER"), b.owner);
  list->SHOW();
  if (w == "VATPAYMENTBROWSER") {
    look_once(s, list);
    return;
  }
  list->TBADD();
  if (auto* f = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*f);
  list->DESTROY();
}

// The principals' folder with a print-format table holding a packing-slip
// format of two blocks; the format list, or a window it opens: the
// description form, the block editor, its line window, the statement line
// editor.
void format_list_window(Screen& s, const char* which) {
  Principals p;
  report::formats::register_format_store();
  report::fmtdoc::register_format_documents();
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<report::formats::FORMAT>(closed);
    data::DBFCREATE(*t);
    data::CREATEALLINDEX(*t);
  }
  long id = 0;
  {
    auto t = data::open_table<report::formats::FORMAT>();
    id = t->APPENDRECORD("PK", "PACKING SLIP", "", 0);
    t->CLOSE();
  }
  auto line = [](long n, const char* text) { return Usual(rt::Array{Usual(n), Usual(text)}); };
  report::formats::UPDATEFORMAT(
      "PK", id,
      rt::Array{Usual(rt::Array{Usual("FirstLine"), Usual(rt::Array{line(1, "{||Lines:=4,PkDetail:=1}")})}),
                Usual(rt::Array{Usual("PkDetail"),
                                Usual(rt::Array{line(1, "{||ROUT(MPDNAME,_LEFT),RROUT(Str(MQTY,8),_RIGHT)}"),
                                                line(2, "* the batch")})})});
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("FORMATDESCBROWSER"), p.owner);
  list->SHOW();
  const std::string w = which;
  if (w == "FORMATDESCBROWSER") {
    look_once(s, list);
    return;
  }
  if (w == "FORMATEXPORT") {
    auto* formats = dynamic_cast<report::fmtdoc::FORMATDESCBROWSER*>(list.get());
    if (formats && formats->EXPORTFORMAT() && formats->OPARAMWINDOW) {
      s.look(*formats->OPARAMWINDOW);
      formats->OPARAMWINDOW->DESTROY();
    }
    list->DESTROY();
    return;
  }
  if (w == "FORMATDESC") {
    list->TBADD();
    if (auto* f = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*f);
    list->DESTROY();
    return;
  }
  list->send(Symbol("EDITFORMAT"));
  auto* editor = dynamic_cast<report::fmtdoc::FORMATEDITOR*>(list->TBWINDOW.get());
  if (editor) {
    editor->TBVALID_MFMTBLOCK(Usual("PkDetail"));
    editor->line_server()->GOTOP();
    if (w == "FORMATEDITOR") s.look(*editor);
    if (w == "FORMATDETAIL") {
      editor->TBDETAILDISPLAY(false, false);
      if (auto* d = editor->line_window()) s.look(*d);
    }
    if (w == "EDITFORMAT") {
      editor->KEYF2();
      if (auto* e = editor->line_editor()) s.look(*e);
    }
    if (auto* d = editor->line_window()) d->cancel();
    if (auto* e = editor->line_editor()) e->DESTROY();
    editor->TBCANCEL();
  }
  list->DESTROY();
}

// The accounting block editor over a packing-slip format, or a window it
// opens: its line form, its statement line editor, as the accounting format
// list's Edit opens it.
void accounting_format_editor_window(Screen& s, const char* which) {
  Principals p;
  report::formats::register_format_store();
  report::fmtdoc::register_format_documents();
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<report::formats::FORMAT>(closed);
    data::DBFCREATE(*t);
    data::CREATEALLINDEX(*t);
  }
  long id = 0;
  {
    auto t = data::open_table<report::formats::FORMAT>();
    id = t->APPENDRECORD("PK", "PACKING SLIP", "", 0);
    t->CLOSE();
  }
  auto line = [](long n, const char* text) { return Usual(rt::Array{Usual(n), Usual(text)}); };
  report::formats::UPDATEFORMAT(
      "PK", id,
      rt::Array{Usual(rt::Array{Usual("PkDetail"),
                                Usual(rt::Array{line(1, "{||ROUT(MPDNAME,_LEFT),RROUT(Str(MQTY,8),_RIGHT)}"),
                                                line(2, "* the batch")})})});
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("FORMATDESCBROWSERAC"), p.owner);
  list->SHOW();
  list->send(Symbol("EDITFORMAT"));
  const std::string w = which;
  auto* editor = dynamic_cast<report::fmtdoc::FORMATEDITOR*>(list->TBWINDOW.get());
  EXPECT_NE(editor, nullptr) << w;
  if (editor) {
    editor->TBVALID_MFMTBLOCK(Usual("PkDetail"));
    editor->line_server()->GOTOP();
    if (w == "FORMATEDITORAC") s.look(*editor);
    if (w == "FORMATDETAILAC") {
      editor->TBDETAILDISPLAY(false, false);
      if (auto* d = editor->line_window()) s.look(*d);
    }
    if (w == "EDITFORMATAC") {
      editor->KEYF2();
      if (auto* e = editor->line_editor()) s.look(*e);
    }
    if (auto* d = editor->line_window()) d->cancel();
    if (auto* e = editor->line_editor()) e->DESTROY();
    editor->TBCANCEL();
  }
  list->DESTROY();
}

// The accounting format list as its Utilities item opens it, and its
// description form as Add shows it.
void format_list_ac_window(Screen& s, const char* which) {
  Principals p;
  report::formats::register_format_store();
  report::fmtdoc::register_format_documents();
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<report::formats::FORMAT>(closed);
    data::DBFCREATE(*t);
    data::CREATEALLINDEX(*t);
  }
  {
    auto t = data::open_table<report::formats::FORMAT>();
    t->APPENDRECORD("RL", "REMINDER LETTER", "", 0);
    t->APPENDRECORD("CH", "CHEQUE", "", 1);
    t->CLOSE();
  }
  Ref<ui::TBTABLE> list = ui::TBTABLE::create(Symbol("FORMATDESCBROWSERAC"), p.owner);
  list->SHOW();
  if (std::string_view(which) == "FORMATDESCBROWSERAC") {
    look_once(s, list);
    return;
  }
  list->TBADD();
  if (auto* f = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*f);
  list->DESTROY();
}

// The export window of the outside accounting product's import files, as
// the menu opens it: dates off until "Export Vouchers" is ticked.
void tally_export_window(Screen& s) {
  AccountBooks b;
  accounting::interchange::register_tally_export_window();
  Ref<Window> w = Window::create(Symbol("TALLYEXPORTWINDOW"), b.owner);
  w->SHOW();
  look_once(s, w);
}

// The Year End menu's windows: the closing's parameter window (shown modally,
// looked at and left) and the empty missing-codes window.
void year_end_window(Screen& s, const char* which) {
  AccountBooks b;
  accounting::yearend::register_yearend_classes();
  if (std::string(which) == "CLOSEDATA") {
    s.host().answer_modal(s.modal());
    rt::make_ref<accounting::yearend::CLOSEDATA>()->SHOW(Usual(Ref<rt::Object>(b.owner)));
    return;
  }
  auto w = rt::make_ref<accounting::yearend::MISSINGCODES>();
  Window::construct(*w, b.owner);
  w->SHOW();
  look_once(s, w);
}

// The dialogs of batch entry, opened as an entry form opens them: the new
// batch window filled and shown with box/loose, the margin figures, and
// the automatically chosen batches of a sale line.
void batch_entry_dialog(Screen& s, const char* which) {
  Principals p;
  data::inventory::register_inventory_tables();
  inventory::register_lookup_field_classes();
  inventory::batches::register_batch_handling();
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::create_table(Symbol("GROUP"), closed);
    data::DBFCREATE(*t);
    data::CREATEALLINDEX(*t);
  }
  const std::string w = which;
  if (w == "BATCHARRAYBROWSER") {
    {
      data::InitArgs closed;
      closed.open_mode = Usual(false);
      auto t = data::open_table<data::inventory::BATCH>(closed);
      data::DBFCREATE(*t);
      data::CREATEALLINDEX(*t);
    }
    auto b = data::open_table<data::inventory::BATCH>();
    const std::pair<const char*, int> batches[] = {{"BN2501", 2026}, {"BN2503", 2027}, {"BN2506", 2028}};
    for (const auto& [no, year] : batches) {
      data::inventory::NewBatch v;
      v.mrp = 125.5;
      v.expiry = rt::Date::from_ymd(year, 5, 1);
      b->ADDNEWBATCH("A1", no, v);
    }
    b->CLOSE();
    auto field = make_ref<inventory::batches::EBATCHARRSLE>("MSTBHNO");
    ui::TBTABLESLE::construct(*field, *p.owner, {80, 110}, {120, 20});
    field->CREATETABLE();
    field->FILLALLBATCHES("A1          ");
    field->OPENTABLE(true);
    if (field->TBTABLE) {
      if (s.looked() == 0) s.look(*field->TBTABLE);
      if (!field->TBTABLE->destroyed()) field->TBTABLE->DESTROY();
    }
    return;
  }
  if (w == "NEWBATCHWINDOW") {
    settings::sysconst().SALESINBOX = true;
    auto d = inventory::batches::NEWBATCHWINDOW::make(p.owner, {});
    inventory::batches::NewBatchValues v;
    v.batch_no = "BN2506";
    v.stock_date = rt::Date::from_ymd(2025, 6, 1);
    v.box_loose = "B";
    v.figures = {125.5, 98.4, 105.25, 101, 88.125, 2.5, 97.5, 1.25};
    v.expiry = rt::Date::from_ymd(2027, 5, 1);
    v.manufactured = rt::Date::from_ymd(2025, 5, 1);
    d->INITRATES(v);
    inventory::batches::NewBatchShow h;
    h.show_box_loose = true;
    h.mrp = h.trade = h.sales = h.institution = h.purchase = h.net = h.expiry = h.manufactured = h.tpr = true;
    s.host().answer_modal(s.modal());
    d->SHOW(h);
  } else if (w == "DISPBHMARGINWINDOW") {
    auto d = inventory::batches::DISPBHMARGINWINDOW::make(p.owner);
    const char* labels[] = {"Margin on Purchase Rate (%)", "Margin on Trade Rate (%)", "Margin on Sales Rate (%)",
                            "Margin on Net Rate (%)", "Purchase Rate:", "Rate after Scheme and Discount", "Sale Rate:"};
    const double values[] = {18.75, 12.5, 9.3, 15.05, 88.13, 79.5, 105.25};
    for (int n = 1; n <= 7; ++n) {
      d->set_label(n, labels[n - 1]);
      d->set_margin(n, values[n - 1]);
    }
    d->set_caption("Margin Calculation");
    s.host().answer_modal(s.modal());
    d->SHOW();
  } else {
    auto d = inventory::batches::AUTOBATCHSELECTIONWINDOW::make(p.owner);
    rt::Array rows;
    const std::pair<const char*, double> batches[] = {{"BN2501", 40}, {"BN2503", 25}, {"BN2506", 60}};
    long order = 1;
    for (const auto& [no, qty] : batches)
      rows.add(Usual(rt::Array{Usual("A1"), Usual(no), Usual(qty), Usual(2.0), Usual(order == 1 ? 40.0 : 0.0),
                               Usual(0.0), Usual(0.0), Usual(order++), Usual(105.25), Usual(10L)}));
    s.host().answer_modal(s.modal());
    d->SHOW(0, rows);
  }
}

// The corruption removal window on the findings of a small company: a
// customer without a name and a product of an unknown tax type.
void corruption_removal_window(Screen& s, const char* which) {
  test::TempDir co{"audit_corwindow"};
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, co.path() + "/"};
  settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
  data::inventory::register_inventory_tables();
  data::accounting::register_accounting_tables();
  maintenance::register_maintenance_classes();
  for (const char* table : {"PRODUCT", "CUSTOMER", "SUPPLIER", "ACCOUNT"}) {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::create_table(Symbol(table), closed);
    data::DBFCREATE(*t);
    data::CREATEALLINDEX(*t);
  }
  {
    auto c = data::create_table(Symbol("CUSTOMER"));
    c->APPEND();
    c->FIELDPUT(Usual("CUCODE"), Usual("C1"));
    c->COMMITANDUNLOCK();
    c->APPEND();
    c->FIELDPUT(Usual("CUCODE"), Usual("C2"));
    c->FIELDPUT(Usual("CUNAME"), Usual("Tab\x01 Traders"));
    c->COMMITANDUNLOCK();
    c->CLOSE();
  }
  Ref<gui::Window> w = gui::Window::create(Symbol(which), nullptr);
  // The pick list confirmed as it opens, every table ticked.
  s.host().answer_modal([](gui::Window& pick) {
    gui::Driver(pick).click("PBOK");
    return Usual();
  });
  w->send(Symbol("SHOW"), {});
  if (std::string(which) == "CORWINDOW") w->send(Symbol("PBFILES"), {});
  if (!w->destroyed()) look_once(s, w);
}

// The master updates' windows on an empty company, as the main window
// opens them: the product grids with their list shown, the bulk discount
// window in create mode, the master-group discount task's parameters.
void master_update_windows(Screen& s, const char* which) {
  test::TempDir dir{"audit_masterupd"};
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
  Principals p;
  maintenance::masterupd::register_master_updates_classes();
  const std::string name = which;
  if (name == "UPDCATEGORYWINDROPDOWN") {
    // A product's category being chosen from the grid's drop-down list.
    data::inventory::register_inventory_tables();
    made_with<inv::CATMST>({{{"PDCATCD", Usual("T01")}, {"PDCATNAME", Usual("TABLETS")}},
                            {{"PDCATCD", Usual("S01")}, {"PDCATNAME", Usual("SYRUPS")}}});
    made_with<inv::GROUP>({{{"GPCODE", Usual("G1")}, {"GPNAME", Usual("TONICS")}}});
    made_with<inv::PRODUCT>({{{"PDCODE", Usual("P1")}, {"PDNAME", Usual("IRON TONIC 200ML")}, {"PDGPCODE", Usual("G1")},
                              {"PDPACKING", Usual("200ML")}, {"PDCATCD", Usual("S01")}},
                             {{"PDCODE", Usual("P2")}, {"PDNAME", Usual("ZINC TABLETS")}, {"PDGPCODE", Usual("G1")},
                              {"PDPACKING", Usual("10X10")}}});
    Ref<Window> w = Window::create(Symbol("UPDCATEGORYWIN"), p.owner);
    auto* grid = dynamic_cast<maintenance::masterupd::ProductListWindow*>(w.get());
    ASSERT_NE(grid, nullptr);
    grid->MACRNGARR = rt::Array{Usual(rt::Array{Usual("G1"), Usual(true), Usual("TONICS")})};
    grid->PBSHOW();
    w->SHOW();
    ASSERT_TRUE(grid->edit_current_cell());
    look_once(s, w);
    return;
  }
  if (name == "CREATEMASTERGROUPDISCOUNT") {
    s.host().answer_modal(s.modal());
    make_ref<maintenance::masterupd::CREATEMASTERGROUPDISCOUNT>()->SHOW(p.owner);
    return;
  }
  Ref<Window> w = Window::create(Symbol(which), p.owner);
  if (auto* grid = dynamic_cast<maintenance::masterupd::ProductListWindow*>(w.get())) grid->PBSHOW();
  w->SHOW();
  look_once(s, w);
}

const Entry kWindows[] = {
    // The program's start, as a new user meets it.
    {"ORXFIRSTWIN", start_program},
    {"MAINWINDOW", start_program},
    {"COMPANYBROWSER", start_program},
    {"COMPANYWINDOW", start_program},
    {"MAINWINDOWPRAX", start_accounting_edition},
    // Message boxes.
    {"TBERRORBOX", [](Screen& s) { message_box(s, ui::TBERRORBOX::make(nullptr, Usual("Company folder not found"))); }},
    // A database's error, longer than the screen is wide: broken into lines.
    {"TBERRORBOXLONGTEXT",
     [](Screen& s) {
       message_box(s, ui::TBERRORBOX::make(nullptr, Usual("[unixODBC][FreeTDS][SQL Server]Unable to connect to data "
                                                          "source: the server VENDRA01 was not found or was not "
                                                          "accessible; check that the instance name is correct and "
                                                          "that the server allows remote connections (08001)")));
     }},
    {"TBINFOBOX",
     [](Screen& s) { message_box(s, ui::TBINFOBOX::make(nullptr, Usual("Information"), Usual("Records Saved"))); }},
    {"TBWARNINGBOX",
     [](Screen& s) { message_box(s, ui::TBWARNINGBOX::make(nullptr, Usual("Warning"), Usual("Stock is below the minimum"))); }},
    {"TBYESNOBOX",
     [](Screen& s) { message_box(s, ui::TBYESNOBOX::make(nullptr, Usual("Delete"), Usual("Delete this Entry"))); }},
    {"TBOKCANCELBOX",
     [](Screen& s) { message_box(s, ui::TBOKCANCELBOX::make(nullptr, Usual("Print"), Usual("Printer ready?"))); }},
    {"TBRETRYCANCELBOX",
     [](Screen& s) { message_box(s, ui::TBRETRYCANCELBOX::make(nullptr, Usual("Locked"), Usual("Record is in use"))); }},
    {"TBLOGERRORBOX",
     [](Screen& s) { message_box(s, ui::TBLOGERRORBOX::make(nullptr, Usual("Index file damaged: rebuild it"))); }},
    {"TBMESSAGEBOX",
     [](Screen& s) { message_box(s, ui::TBMESSAGEBOX::make(nullptr, Usual("Message"), Usual("Transfer finished"))); }},
    // Prompts.
    {"INPUTBOX",
     [](Screen& s) {
       s.host().answer_modal(s.modal());
       ui::INPUTBOX::make(nullptr)->SHOWMODAL(
           "Page No", make_ref<data::FIELDSPEC>(data::make_label(Symbol("VALUE"), "Value"), "N", 5, 0));
     }},
    {"INPUTBOXCOMBO",
     [](Screen& s) {
       s.host().answer_modal(s.modal());
       const Array items{Array{"INVOICE", "I"}, Array{"VAT INVOICE", "V"}, Array{"MRP INVOICE", "M"}};
       ui::INPUTBOXCOMBO::make(nullptr)->SHOWMODAL(
           "Invoice Type", make_ref<data::FIELDSPEC>(data::make_label(Symbol("VALUE"), "Value"), "C", 1, 0),
           Usual("V"), items, true, {200, 22}, "Invoice Type");
     }},
    // The first choice of an installation password, with the longest note.
    {"NEWPASSWORDDIALOG",
     [](Screen& s) {
       auto d = make_ref<ui::NEWPASSWORDDIALOG>();
       Window::construct(*d, nullptr);
       d->set_password_name("AUDITPW", "the accounting constants");
       s.host().answer_modal(s.modal());
       d->SHOW(true);
     }},
    {"PASSWORDDIALOG",
     [](Screen& s) {
       auto d = make_ref<ui::PASSWORDDIALOG>();
       Window::construct(*d, nullptr);
       d->set_passwords("secret", "other");
       s.host().answer_modal(s.modal([](Window& w) {
         gui::Driver(w).type("MPASSWORD", "secret");
         w.end_dialog();
       }));
       d->SHOW(Usual());
     }},
    {"PARAMETERWINDOW",
     [](Screen& s) {
       auto w = make_ref<ui::PARAMETERWINDOW>();
       Window::construct(*w, nullptr);
       parameter_rows(*w);
       w->DRAWPARAM("Period", {}, {}, {}, {}, {}, Usual(true));
       s.host().answer_modal(s.modal());
       w->SHOW({});
     }},
    {"PARAMETERDATAWINDOW",
     [](Screen& s) {
       auto w = make_ref<ui::PARAMETERDATAWINDOW>();
       Window::construct(*w, nullptr);
       parameter_rows(*w);
       w->DRAWPARAM("Export");
       w->SHOW();
       look_once(s, w);
     }},
    {"DEFVXCONST",
     [](Screen& s) {
       test::TempDir dir{"audit_const"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path()};
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       auto d = ui::DEFVXCONST::make();
       s.host().answer_modal(s.modal([](Window& w) { w.DESTROY(); }));
       d->SHOWMODAL();
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},
    {"DATERANGEWINDOW",
     [](Screen& s) {
       s.host().answer_modal(s.modal());
       rt::Date from = rt::Date::from_ymd(2015, 4, 1), upto = rt::Date::from_ymd(2016, 3, 31);
       make_ref<app::DATERANGEWINDOW>()->SHOW(from, upto, Usual(), {}, true);
     }},
    {"SELECTCOMPANY",
     [](Screen& s) {
       Companies c;
       s.host().answer_modal(s.modal());
       make_ref<app::SELECTCOMPANY>(nullptr, Usual(), "Select Company", "AB2")->SHOW();
     }},
    {"CONSTANTSDIFFERENCE",
     [](Screen& s) {
       look_once(s, ui::make_difference_window(nullptr, {{"Use Batch No.", "T", "F"}, {"Round Off", "Y", "N"}}));
     }},
    // Lists to pick from.
    {"SELECTIONWINDOW",
     [](Screen& s) {
       Array marks;
       const Array display = selection_display(marks);
       auto w = make_ref<ui::SELECTIONWINDOW>();
       Window::construct(*w, nullptr);
       s.host().answer_modal(s.modal());
       w->SHOW({}, Usual(display), Usual(marks), "Select Cities");
     }},
    {"CHOICEWINDOW",
     [](Screen& s) {
       Array rows;
       for (const char* t : {"INVOICE", "CHALLAN", "VAT INVOICE"}) rows.add(Usual(Array{t}));
       auto w = make_ref<ui::CHOICEWINDOW>();
       Window::construct(*w, nullptr);
       w->USEARRAY(Usual(rows), "Choose", {}, {}, 10);
       s.host().answer_modal(s.modal());
       w->SHOW({});
     }},
    {"SELECTIONWITHSELECTEDWINDOW",
     [](Screen& s) {
       Array marks;
       const Array display = selection_display(marks);
       auto w = make_ref<ui::SELECTIONWITHSELECTEDWINDOW>();
       Window::construct(*w, nullptr);
       s.host().answer_modal(s.modal());
       w->SHOW({}, Usual(display), Usual(marks), "Columns", {}, 5, 2);
     }},
    {"TBLISTWINDOW",
     [](Screen& s) {
       auto owner = make_ref<Window>();
       Window::construct(*owner, nullptr);
       owner->set_geometry({0, 0}, {600, 400});
       gui::Control& field = owner->add_control(make_ref<gui::Control>(gui::ControlKind::Edit, "MTYPE"));
       field.set_geometry({100, 200}, {120, 21});
       field.set_value(Usual("CHALLAN"));
       s.host().answer_modal(s.modal());
       ui::TBLISTWINDOW::make(owner)->SHOWMODAL(Array{"INVOICE", "CHALLAN", "VAT INVOICE"}, std::nullopt, field);
       owner->DESTROY();
     }},
    {"CALENDARWINDOW",
     [](Screen& s) {
       auto owner = make_ref<Window>();
       owner->set_geometry({0, 0}, {640, 480});
       ui::register_calendar_classes();
       Ref<ui::CALENDARWINDOW> w = ui::CALENDARWINDOW::open(owner);
       w->SHOW();
       look_once(s, w);
       owner->DESTROY();
     }},
    {"TBMONTHCALENDARSLE",
     [](Screen& s) {
       ui::register_calendar_classes();
       auto owner = make_ref<Window>();
       Window::construct(*owner, nullptr);
       owner->set_geometry({0, 0}, {640, 480});
       auto field = make_ref<ui::TBMONTHCALENDARSLE>("WHEN");
       field->set_geometry({10, 300}, {120, 21});
       owner->add_control(field);
       owner->SHOW();
       s.host().answer_modal(s.modal());
       field->OPENWINDOW();
       owner->DESTROY();
     }},
    // Progress and waiting.
    {"SCROLLBARPROCESS",
     [](Screen& s) {
       auto owner = make_ref<ui::TBDATAWINDOW>();
       Window::construct(*owner, nullptr);
       auto w = make_ref<ui::SCROLLBARPROCESS>();
       Window::construct(*w, owner);
       w->CAPTION("Exporting Sales");
       w->SHOW({}, {});
       look_once(s, w);
       owner->DESTROY();
     }},
    {"WAITWINDOW",
     [](Screen& s) {
       auto w = make_ref<ui::WAITWINDOW>();
       Window::construct(*w, nullptr);
       w->SHOW();
       w->MESSAGE1("Generating records");
       look_once(s, w);
     }},
    {"MULTISCROLLBARWINDOW", [](Screen& s) { look_once(s, ui::MULTISCROLLBARWINDOW::make(nullptr)); }},
    {"SPLASHSCREEN", [](Screen& s) { look_once(s, ui::SPLASHSCREEN::make(nullptr)); }},
    {"REMARKWINDOW",
     [](Screen& s) {
       Ref<Window> w = ui::REMARKWINDOW::make(nullptr);
       w->SHOW();
       look_once(s, w);
     }},
    // Browse tables and their search, order and filter windows.
    {"TBTABLE",
     [](Screen& s) {
       GridStandIn g;
       gui::HostGuard mine{s.host()};
       g.fill_items(40);
       auto l = make_ref<ui::testing::ItemList>();
       ui::TBTABLE::construct(*l, g.window_, Usual(), {}, Usual());
       l->SHOW();
       s.look(*l);
       l->ODCBROWSER->USEWITHFS(nullptr);
       l->DESTROY();
     }},
    {"BROWSERSEARCHWINDOW",
     [](Screen& s) {
       ItemGrid i{s};
       i.grid->set_current_column(2);
       look_once(s, ui::BROWSERSEARCHWINDOW::open(*i.g.window_, *i.grid));
     }},
    {"BROWSERFILTERWINDOW",
     [](Screen& s) {
       ItemGrid i{s};
       look_once(s, ui::BROWSERFILTERWINDOW::open(*i.g.window_, *i.grid));
     }},
    {"BROWSERORDERWINDOW",
     [](Screen& s) {
       ItemGrid i{s};
       auto w = ui::BROWSERORDERWINDOW::open(*i.g.window_);
       std::string order;
       s.host().answer_modal(s.modal());
       w->SHOW(*i.items, order, i.grid.get());
     }},
    {"FILTERARRAYBROWSER",
     [](Screen& s) {
       GridStandIn g;
       gui::HostGuard mine{s.host()};
       g.fill_items(12);
       auto t = g.open_items();
       auto copies = make_ref<ui::FILTERARRAYSERVER>(t);
       for (long r : {2L, 5L, 9L}) {
         t->GOTO(r);
         copies->ADDREC();
       }
       copies->USEREC();
       auto w = make_ref<ui::FILTERARRAYBROWSER>();
       w->ODBFSERVER = t;
       w->OARRAYSERVER = copies;
       w->ABROWSERCOL = Array{Usual(Array{"Code", Symbol("CODE"), 6}), Usual(Array{"Name", Symbol("NAME"), 20})};
       ui::TBTABLE::construct(*w, g.window_, Usual(), {}, Usual());
       w->SHOW();
       look_once(s, w);
     }},
    // The lookup fields' list: the company list a company field opens.
    {"COMPANYSLEBROWSER",
     [](Screen& s) {
       Companies c;
       company::register_company_lookup_classes();
       auto owner = make_ref<Window>();
       Window::construct(*owner, nullptr);
       owner->set_geometry({0, 0}, {640, 480});
       auto field = make_ref<company::ECOMPANYCODESLE>("COMPANY");
       ui::TBTABLESLE::construct(*field, *owner, {10, 300}, {120, 21});
       field->CREATETABLE();
       owner->SHOW();
       // As F4 opens it: modal when the list is a dialog, else shown and
       // looked at.
       s.host().answer_modal(s.modal());
       field->OPENTABLE(true);
       if (s.looked() == 0 && field->TBTABLE) s.look(*field->TBTABLE);
       field->DESTROY();
       owner->DESTROY();
     }},
    // The principals: their list, the entry form it opens, and the pick list
    // of the principal lookup field.
    {"PCOMPANYBROWSER",
     [](Screen& s) {
       Principals p;
       auto list = app::PCOMPANYBROWSER::open(p.owner);
       list->SHOW();
       look_once(s, list);
     }},
    {"PCOMPANYWINDOW",
     [](Screen& s) {
       Principals p;
       auto list = app::PCOMPANYBROWSER::open(p.owner);
       list->SHOW();
       list->TBMODIFY();
       if (auto* form = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*form);
       list->DESTROY();
     }},
    {"PCOMPANYSELECTIONBROWSER",
     [](Screen& s) {
       Principals p;
       auto list = make_ref<app::PCOMPANYSELECTIONBROWSER>();
       ui::TBTABLE::construct(*list, p.owner, Usual(), {}, Usual());
       list->SHOW();
       look_once(s, list);
     }},
    // The customer list a customer name field opens.
    {"CUSTOMERBROWSER",
     [](Screen& s) {
       Principals p;
       inventory::register_lookup_field_classes();
       {
         data::InitArgs closed;
         closed.open_mode = Usual(false);
         auto t = data::open_table<data::inventory::CUSTOMER>(closed);
         data::DBFCREATE(*t);
         data::CREATEALLINDEX(*t);
       }
       auto t = data::open_table<data::inventory::CUSTOMER>();
       for (const char* name : {"Apex Chemists", "City Drug House"}) {
         t->APPEND();
         t->FIELDPUT(Usual("CUNAME"), Usual(name));
         t->COMMITANDUNLOCK();
       }
       t->CLOSE();
       auto owner = make_ref<Window>();
       Window::construct(*owner, nullptr);
       owner->set_geometry({0, 0}, {640, 480});
       auto field = make_ref<inventory::ECUSTOMERNAMESLE>("CUSTOMER");
       ui::TBTABLESLE::construct(*field, *owner, {10, 300}, {200, 21});
       field->CREATETABLE();
       owner->SHOW();
       s.host().answer_modal(s.modal());
       field->OPENTABLE(true);
       if (s.looked() == 0 && field->TBTABLE) s.look(*field->TBTABLE);
       field->DESTROY();
       owner->DESTROY();
     }},
    // The option panel over the shell's area.
    {"MAINOPTIONWINDOW",
     [](Screen& s) {
       Principals p;
       app::register_option_panel_classes();
       auto panel = app::MAINOPTIONWINDOW::open(p.owner);
       look_once(s, panel);
     }},
    // The transaction log and the node table.
    {"TRNLOGBROWSER",
     [](Screen& s) {
       TransactionLog log;
       auto b = log.open();
       look_once(s, b);
     }},
    {"TRNLOGREMOVEWINDOW",
     [](Screen& s) {
       TransactionLog log;
       auto b = log.open();
       s.host().answer_modal(s.modal_if_named({}));
       s.host().answer_modal(s.modal_if_named({}));
       b->TBREMOVE();
       b->DESTROY();
     }},
    {"VIEWGLOBAL",
     [](Screen& s) {
       test::TempDir dir{"audit_nodes"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       data::server_services().lock_pause = [](std::chrono::milliseconds) {};
       settings::set_globalconst(make_ref<test::StandInGlobals>());
       ui::register_node_viewer_classes();
       {
         data::InitArgs shared;
         shared.shared = Usual(true);
         auto other = data::open_table<data::GLOBALTABLE>(shared);
         for (const char* kind : {"P", "C"}) {
           other->APPEND();
           other->FIELDPUT(Usual("TRNID"), Usual(kind));
           other->FIELDPUT(Usual("USERID"), Usual("WDESK07"));
           other->FIELDPUT(Usual("SR"), Usual("SI"));
           other->COMMITANDUNLOCK();
         }
         auto owner = make_ref<Window>();
         Window::construct(*owner, nullptr);
         owner->set_geometry({0, 0}, {1000, 700});
         Ref<ui::TBTABLE> v = ui::TBTABLE::create(Symbol("VIEWGLOBAL"), owner);
         if (v) {
           v->SHOW();
           look_once(s, v);
         }
         owner->DESTROY();
         other->CLOSE();
       }
       data::GLOBALCLOSE();
       data::server_services().lock_pause = nullptr;
       settings::set_globalconst({});
     }},
    // The conversion of post-dated cheques, both registers, and the cheque return.
    {"PDCVOUCHER",
     [](Screen& s) {
       test::TempDir dir{"audit_pdcvoucher"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       for (const char* series : {"Rp ", "Ip "}) {
         auto v = make_ref<accounting::pdc::PDCVOUCHER>();
         v->SHOW(nullptr, series, std::string_view(series) == "Rp " ? "PDC Deposit" : "PDC Clear");
         if (v->OPARAMWINDOW) {
           auto w = v->OPARAMWINDOW;
           look_once(s, w);
           w->DESTROY();
         }
       }
     }},
    {"CHEQUERETURN",
     [](Screen& s) {
       test::TempDir dir{"audit_chequereturn"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto w = make_ref<accounting::bank::CHEQUERETURN>();
       Window::construct(*w, nullptr);
       w->SHOW();
       look_once(s, w);
       w->DESTROY();
     }},
    // The import of a print format, and the variable list of the invoice.
    {"IMPORTFORMAT",
     [](Screen& s) {
       test::TempDir dir{"audit_importformat"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto w = make_ref<report::fmtdoc::IMPORTFORMAT>();
       Window::construct(*w, nullptr);
       w->SHOW();
       look_once(s, w);
       w->DESTROY();
     }},
    {"VARWINDOW",
     [](Screen& s) {
       Ref<report::fmtdoc::VARWINDOW> w = report::fmtdoc::VARWINDOW::open({}, "SI");
       w->SHOW();
       look_once(s, w);
       w->DESTROY();
     }},
    // The re-posting of post-dated cheques, and the cheque list's parameters.
    {"PDCREPOST",
     [](Screen& s) {
       test::TempDir dir{"audit_pdcrepost"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto run = make_ref<accounting::pdc::PDCREPOST>();
       s.host().answer_modal(s.modal());
       run->SHOW(nullptr);
     }},
    // The imports from another company, the voucher transfer, the printer
    // port mapping and the information texts.
    {"IMPORTDATA",
     [](Screen& s) {
       test::TempDir dir{"audit_importdata"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       for (const char* kind : {"A", "P", "K", "X"}) {
         s.host().answer_modal(s.modal());
         make_ref<accounting::datatransfer::IMPORTDATA>()->SHOW(kind, "Accounts", nullptr);
       }
     }},
    {"PRAXIMPORT",
     [](Screen& s) {
       test::TempDir dir{"audit_praximport"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       for (const char* mode : {"E", "I"}) {
         s.host().answer_modal(s.modal());
         make_ref<accounting::datatransfer::PRAXIMPORT>()->SHOW(mode, "Export Transaction", nullptr);
       }
     }},
    {"NETUSEWIN",
     [](Screen& s) {
       test::TempDir dir{"audit_netuse"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       s.host().answer_modal(s.modal());
       make_ref<accounting::datatransfer::NETUSEWIN>()->SHOW("Set Net Use LPT Port", nullptr);
     }},
    {"DEALERNETWORK",
     [](Screen& s) {
       test::TempDir dir{"audit_infotext"};
       const char* old = std::getenv("XDG_CONFIG_HOME");
       const std::string kept = old ? old : "";
       setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
       accounting::datatransfer::register_info_text_classes();
       for (const char* cls : {"DEALERNETWORK", "DATABACKUPINFO", "SUPPORTPOLICY"}) {
         Ref<Window> w = Window::create(rt::Symbol(cls), nullptr);
         s.host().answer_modal(s.modal());
         w->SHOW();
       }
       if (old) setenv("XDG_CONFIG_HOME", kept.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
     }},
    {"PDCPRINT",
     [](Screen& s) {
       test::TempDir dir{"audit_pdcprint"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto r = make_ref<accounting::pdc::PDCPRINT>();
       r->INIT(nullptr, false, false);
       r->expose_list("Rp ");
       look_once(s, Ref<Window>(r->param_window_as_window()));
     }},
    // The invoice posting run, and its repost mode (the same window).
    {"CMPOSTWSALE",
     [](Screen& s) {
       test::TempDir dir{"audit_posting"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto sys = make_ref<settings::SYSCONSTCLASS>();
       sys->WPOSTMETHOD = "D";
       sys->MULTISERIES = true;  // with the series button
       settings::set_sysconst(sys);
       const rt::Date today = util::working_dates().CURRENTDATE;
       util::working_dates().CURRENTDATE = rt::Date::from_ymd(2025, 4, 7);
       auto w = make_ref<accounting::CMPOSTWSALE>();
       Window::construct(*w, nullptr);
       w->SHOW();
       look_once(s, w);
       w->DESTROY();
       util::working_dates().CURRENTDATE = today;
       settings::set_sysconst({});
     }},
    {"WHREPOST",
     [](Screen& s) {
       test::TempDir dir{"audit_repost"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto sys = make_ref<settings::SYSCONSTCLASS>();
       sys->WPOSTMETHOD = "D";
       settings::set_sysconst(sys);
       auto w = make_ref<accounting::WHREPOST>();
       Window::construct(*w, nullptr);
       w->SHOW();
       look_once(s, w);
       w->DESTROY();
       settings::set_sysconst({});
     }},
    // The reposting tasks' parameter windows, with every row they can have.
    {"SALESPOST",
     [](Screen& s) {
       test::TempDir dir{"audit_salespost"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto sys = make_ref<settings::SYSCONSTCLASS>();
       sys->WPOSTMETHOD = "B";
       sys->MULTISERIES = true;
       settings::set_sysconst(sys);
       s.host().answer_modal(s.modal());
       make_ref<maintenance::reposting::SALESPOST>()->SHOW(Usual("S"));
       settings::set_sysconst({});
     }},
    {"PURCHPOST",
     [](Screen& s) {
       test::TempDir dir{"audit_purchpost"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto sys = make_ref<settings::SYSCONSTCLASS>();
       sys->MULTISERIES = true;
       settings::set_sysconst(sys);
       s.host().answer_modal(s.modal());
       make_ref<maintenance::reposting::PURCHPOST>()->SHOW(Usual("I"));
       settings::set_sysconst({});
     }},
    {"DELPOSTING",
     [](Screen& s) {
       test::TempDir dir{"audit_delposting"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       s.host().answer_modal(s.modal());
       make_ref<maintenance::reposting::DELPOSTING>()->SHOW();
     }},
    {"POSTINGRANGEWINDOW",
     [](Screen& s) {
       test::TempDir dir{"audit_postingrange"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto sys = make_ref<settings::SYSCONSTCLASS>();
       sys->MULTISERIES = true;
       settings::set_sysconst(sys);
       s.host().answer_modal(s.modal());
       rt::Date from = rt::Date::from_ymd(2025, 4, 1), upto = rt::Date::from_ymd(2025, 4, 30);
       make_ref<maintenance::reposting::POSTINGRANGEWINDOW>()->SHOW(from, upto, Usual(), "Invoice Posting");
       settings::set_sysconst({});
     }},
    {"CRDRREPOSTING",
     [](Screen& s) {
       test::TempDir dir{"audit_crdrreposting"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto sys = make_ref<settings::SYSCONSTCLASS>();
       sys->MULTISERIES = true;
       settings::set_sysconst(sys);
       s.host().answer_modal(s.modal());
       const Usual kind[] = {Usual("o")};
       make_ref<maintenance::reposting::CRDRREPOSTING>()->SHOW(kind);
       settings::set_sysconst({});
     }},
    {"RHREPOST",
     [](Screen& s) {
       test::TempDir dir{"audit_rhrepost"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       s.host().answer_modal(s.modal());
       make_ref<maintenance::reposting::RHREPOST>()->SHOW();
     }},
    // A purchase voucher of four accounts, one found only in the ledger.
    {"EDITCODEAMTARRAY",
     [](Screen& s) {
       maintenance::reposting::register_posting_amount_dialog();
       const std::vector<maintenance::reposting::PostedLine> ledger{{"\x80\x81", "S00001", 1100}, {"02", "PURCH", -950},
                                                                  {"04", "FREIGHT", -150}};
       auto names = [](const std::string& code) { return code == "PURCH" ? std::string("Purchases") : std::string(); };
       auto model = maintenance::reposting::PostingAmounts::load({"S00001", "PURCH", "INPVAT"}, {1120, -1000, -120},
                                                                 &ledger, names);
       auto w = make_ref<maintenance::reposting::EDITCODEAMTARRAY>();
       Window::construct(*w, nullptr);
       s.host().answer_modal(s.modal());
       w->show_amounts(model);
     }},
    {"ORXMRPPTREXPORT",
     [](Screen& s) {
       test::TempDir dir{"audit_prices"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto w = make_ref<transfer::ORXMRPPTREXPORT>();
       Window::construct(*w, nullptr);
       w->SHOW("12K", "U");
       look_once(s, w);
       w->DESTROY();
     }},
    // The lists of the master lookup fields.
    {"PRODUCTBROWSER",
     [](Screen& s) {
       master_list<inv::PRODUCT, inventory::EPRODUCTCODESLE>(
           s, {{{"PDCODE", Usual("P0001")}, {"PDNAME", Usual("Amoxycillin 500 Caps")}, {"PDPACKING", Usual("10's")}},
               {{"PDCODE", Usual("P0002")}, {"PDNAME", Usual("Paracetamol 650 Tabs")}, {"PDPACKING", Usual("15's")}}});
     }},
    {"TAXTYPEBROWSER",
     [](Screen& s) {
       master_list<inv::TAXTYPE, inventory::ETAXTYPESLE>(
           s, {{{"TXSEQNO", Usual("V5")}, {"TXDESC", Usual("VAT 5%")}}, {{"TXSEQNO", Usual("V12")}, {"TXDESC", Usual("VAT 12.5%")}}});
     }},
    {"SPMASBROWSER",
     [](Screen& s) {
       master_list<inv::SPMAS, inventory::ESALESPERSONSLE>(
           s, {{{"SPCODE", Usual("S01")}, {"SPNAME", Usual("Ravi Menon")}}, {{"SPCODE", Usual("S02")}, {"SPNAME", Usual("Anil Joshi")}}});
     }},
    {"PURMASBROWSER",
     [](Screen& s) {
       master_list<inv::PURMAS, inventory::EPURMASSLE>(s, {{{"PMNAME", Usual("LOCAL")}}, {{"PMNAME", Usual("CENTRAL")}}});
     }},
    {"MSGROUPBROWSER",
     [](Screen& s) {
       master_list<inv::MSGROUP, inventory::EMSGROUPSLE>(
           s, {{{"MGCODE", Usual("ANTI")}, {"MGNAME", Usual("Antibiotics")}}, {{"MGCODE", Usual("ANLG")}, {"MGNAME", Usual("Analgesics")}}});
     }},
    {"GROUPBROWSER",
     [](Screen& s) {
       master_list<inv::GROUP, inventory::EGROUPSLE>(
           s, {{{"GPCODE", Usual("TAB")}, {"GPNAME", Usual("Tablets")}}, {{"GPCODE", Usual("INJ")}, {"GPNAME", Usual("Injections")}}});
     }},
    {"DMBROWSER",
     [](Screen& s) {
       master_list<inv::DM, inventory::EDMNAMESLE>(
           s, {{{"DMCODE", Usual("D01")}, {"DMNAME", Usual("Arun Shah")}, {"DMREGION", Usual("West")}},
               {{"DMCODE", Usual("D02")}, {"DMNAME", Usual("Bina Rao")}, {"DMREGION", Usual("South")}}});
     }},
    {"MSRBROWSER",
     [](Screen& s) {
       master_list<inv::MSR, inventory::EMSRNAMESLE>(
           s, {{{"MRCODE", Usual("M01")}, {"MRNAME", Usual("Deepak Verma")}, {"MRHEADQTR", Usual("Pune")}},
               {{"MRCODE", Usual("M02")}, {"MRNAME", Usual("Sunita Patil")}, {"MRHEADQTR", Usual("Nashik")}}});
     }},
    {"PRODUCTHOBROWSER",
     [](Screen& s) {
       master_list<inv::PRODMAS, inventory::EHOPDNAMESLE>(
           s, {{{"PDCODE", Usual("H0001")}, {"PDNAME", Usual("Amoxycillin 500 Caps")}},
               {{"PDCODE", Usual("H0002")}, {"PDNAME", Usual("Cetirizine 10 Tabs")}}});
     }},
    {"GENERICBROWSER",
     [](Screen& s) {
       master_list<inv::GENMAST, inventory::EGENMASTSLE>(
           s, {{{"GENCODE", Usual("G01")}, {"GENNAME", Usual("Amoxycillin Trihydrate")}},
               {{"GENCODE", Usual("G02")}, {"GENNAME", Usual("Paracetamol")}}});
     }},
    {"PRODUCTTYPEBROWSER",
     [](Screen& s) {
       master_list<inv::CATMST, inventory::EPRODUCTTYPESLE>(
           s, {{{"PDCATCD", Usual("T01")}, {"PDCATNAME", Usual("TABLETS")}},
               {{"PDCATCD", Usual("S01")}, {"PDCATNAME", Usual("SYRUPS")}}});
     }},
    {"SUPPLIERBROWSER",
     [](Screen& s) {
       master_list<inv::SUPPLIER, inventory::ESUPPLIERNAMESLE>(
           s, {{{"SUCODE", Usual("S0001")}, {"SUNAME", Usual("Acme Pharma Distributors")}},
               {{"SUCODE", Usual("S0002")}, {"SUNAME", Usual("Western Drug Agencies")}}});
     }},
    {"BANKBROWSER",
     [](Screen& s) {
       master_list<inv::BANKMAS, inventory::EBANKNAMESLE>(
           s, {{{"BANKNAME", Usual("State Bank")}, {"BANKADD1", Usual("Camp, Pune")}},
               {{"BANKNAME", Usual("Union Bank")}, {"BANKADD1", Usual("Deccan, Pune")}}});
     }},
    {"TRANSPORTBROWSER",
     [](Screen& s) {
       master_list<inv::TRANMAS, inventory::ETRANSPORTNAMESLE>(
           s, {{{"TRANNAME", Usual("Shree Roadways")}, {"TRANADD1", Usual("Market Yard")}},
               {{"TRANNAME", Usual("Speed Carriers")}, {"TRANADD1", Usual("Hadapsar")}}});
     }},
    {"MSGBROWSER",
     [](Screen& s) {
       master_list<inv::MSGINFO, inventory::EMESSAGESLE>(
           s, {{{"MSGSR", Usual("ZZ")}, {"MSGISNO", Usual(1L)}, {"MESSAGE", Usual("Goods once sold will not be taken back")}},
               {{"MSGSR", Usual("ZZ")}, {"MSGISNO", Usual(2L)}, {"MESSAGE", Usual("Subject to Pune jurisdiction")}}});
     }},
    {"STPARTBROWSER",
     [](Screen& s) {
       master_list<inv::STPART, inventory::ESTPARTSLE>(
           s, {{{"STPNAME", Usual("DAMAGED")}}, {{"STPNAME", Usual("SHORT")}}}, [] {
             settings::sysconst().INVREMWIDTH = 20;
             settings::sysconst().INVREMSELECT = true;
           });
     }},
    {"LOCATIONBROWSER",
     [](Screen& s) {
       master_list<inv::LOCATION, inventory::ELOCATIONNAMESLE>(
           s, {{{"LOCCODE", Usual("01")}, {"LOCNAME", Usual("Main Godown")}},
               {{"LOCCODE", Usual("02")}, {"LOCNAME", Usual("Cold Storage")}}});
     }},
    {"SERIESBROWSER",
     [](Screen& s) {
       master_list<inv::SERIES, inventory::ESERIESSLE>(
           s, {{{"SRSERIES", Usual("A")}, {"SRLOCCODE", Usual("01")}, {"SRDESC", Usual("Retail bills")}},
               {{"SRSERIES", Usual("B")}, {"SRLOCCODE", Usual("01")}, {"SRDESC", Usual("Hospital bills")}}});
     }},
    {"REGDIVBROWSER",
     [](Screen& s) {
       master_list<inv::DM, inventory::EDMREGDIVSLE>(
           s, {{{"DMCODE", Usual("D01")}, {"DMREGION", Usual("West")}, {"DMDIVISION", Usual("Cardiac")}},
               {{"DMCODE", Usual("D02")}, {"DMREGION", Usual("South")}, {"DMDIVISION", Usual("Ortho")}}});
     }},
    // The schedule field's pick list: the schedule master's own list.
    {"SCHEDULEBROWSER",
     [](Screen& s) {
       accounting::register_schedule_classes();
       master_list<data::accounting::SCHEDULE, inventory::EREPCUSTSCHEDULENAMESLE>(
           s, {{{"SCISNO", Usual(9L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCCODE", Usual("B")}, {"SCBSFLAG", Usual("S")}},
               {{"SCISNO", Usual(21L)}, {"SCNAME", Usual("DEBTORS PUNE")}, {"SCCODE", Usual("B")}, {"SCMISNO", Usual(9L)},
                {"SCBSFLAG", Usual("S")}}});
     }},
    // The pick lists of reports and posting runs.
    {"GETPDLIST",
     [](Screen& s) {
       test::PickCompany co;
       s.host().answer_modal(s.modal());  // the categories
       s.host().answer_modal(s.modal());  // the products
       auto products = co.open<data::inventory::PRODUCT>("PD_CD");
       inventory::ProductPick p;
       p.window.show = true;
       Array d, r;
       inventory::GETPDLIST(*products, d, r, p);
     }},
    {"GETSCACCU",
     [](Screen& s) {
       test::PickCompany co;
       s.host().answer_modal(s.modal());
       Array d, r;
       inventory::GETSCACCU(d, r, inventory::PartyPick{});
     }},
    {"GETSCACSUP",
     [](Screen& s) {
       test::PickCompany co;
       s.host().answer_modal(s.modal());
       Array d, r;
       inventory::GETSCACSUP(d, r, inventory::PartyPick{});
     }},
    {"GETRMDMMRLIST",
     [](Screen& s) {
       test::PickCompany co;
       s.host().answer_modal(s.modal());
       auto dm = co.open<data::inventory::DM>();
       auto msr = co.open<data::inventory::MSR>();
       Array d, r;
       inventory::GETRMDMMRLIST(dm.get(), msr.get(), "R", d, r, inventory::titled_window(true, ""));
     }},
    {"GETADVPDLIST",
     [](Screen& s) {
       test::PickCompany co;
       s.host().answer_modal(s.modal());  // the categories
       s.host().answer_modal(s.modal());  // the products
       auto products = co.open<data::inventory::PRODUCT>("PD_CD");
       auto groups = co.open<data::inventory::GROUP>("GP_CD");
       inventory::MasterGroupPick p;
       p.master_groups = Array{Usual(Array{Usual("M1"), Usual(true)}), Usual(Array{Usual("M2"), Usual(true)})};
       Array d, r, g;
       inventory::GETADVPDLIST(*products, *groups, d, r, g, p);
     }},
    {"GETSERIESLIST",
     [](Screen& s) {
       test::PickCompany co;
       co.folder.sys().MULTISERIES = true;
       s.host().answer_modal(s.modal());
       Array d, r;
       inventory::PickWindow w = inventory::titled_window(true, "Series List");
       w.width = 50;
       inventory::GETSERIESLIST(d, r, true, w, "S");
     }},
    {"GETSERIES",
     [](Screen& s) {
       test::PickCompany co;
       s.host().answer_modal(s.modal());
       std::string letters;
       Array r;
       bool all = false;
       inventory::GETSERIES("B", letters, r, all, {}, Usual("Series"), Usual());
     }},
    // The transfer windows, over a shell stand-in.
    {"ORXEXPORTFILES",
     [](Screen& s) {
       transfer::register_transfer_classes();
       for (bool sale : {true, false}) {
         auto w = make_ref<transfer::ORXEXPORTFILES>();
         Window::construct(*w, nullptr);
         w->SHOW(sale, transfer::kVxPackage);
         look_once(s, w);
       }
     }},
    {"TRANSFERFILES",
     [](Screen& s) {
       transfer::register_transfer_classes();
       auto t = make_ref<transfer::TRANSFERFILES>();
       t->SHOW(nullptr, true, false, "", "12K", transfer::kVxPackage);
       if (ui::PARAMETERDATAWINDOW* w = t->param_window()) look_once(s, Ref<Window>(w));
     }},
    // The backups, the prompt at start, the restore and the disk test.
    {"BACKUPDATA",
     [](Screen& s) {
       Companies c;
       BackupStandIn b(c.program.path());
       auto d = make_ref<backup::BACKUPDATA>();
       d->SHOW(nullptr, 1, "Daily Backup");
       if (gui::Window* w = d->window()) look_once(s, Ref<Window>(w));
     }},
    {"BACKUPDATAMONTH",
     [](Screen& s) {
       Companies c;
       BackupStandIn b(c.program.path());
       util::WorkingDates& wd = util::working_dates();
       const util::WorkingDates before = wd;
       wd.STARTFY = rt::Date::from_ymd(2025, 4, 1), wd.ENDFY = rt::Date::from_ymd(2026, 3, 31);
       wd.SDATE = wd.STARTFY, wd.CURRENTDATE = rt::Date::from_ymd(2025, 4, 16);
       s.host().answer_modal(s.modal());
       make_ref<backup::BACKUPDATA>()->SHOW(nullptr, 2, "Send Data To HO", "VxData", true, ".D", true, "AB2",
                                            "Alpha Pharma", {}, "&Quit");
       wd = before;
     }},
    {"BACKUPDATAATSTART",
     [](Screen& s) {
       Companies c;
       BackupStandIn b(c.program.path());
       auto d = make_ref<backup::BACKUPDATAATSTART>();
       Window::construct(*d, nullptr);
       s.host().answer_modal(s.modal());
       d->SHOW();
     }},
    {"RESTOREDATA",
     [](Screen& s) {
       Companies c;
       BackupStandIn b(c.program.path());
       auto w = make_ref<backup::RESTOREDATA>();
       Window::construct(*w, nullptr);
       s.host().answer_modal(s.modal());
       w->SHOW();
     }},
    {"FORMATREMOVABLE",
     [](Screen& s) {
       Companies c;
       BackupStandIn b(c.program.path());
       auto f = make_ref<backup::FORMATREMOVABLE>();
       f->SHOW(nullptr);
       if (ui::ParamWindowBase* w = f->param_window()) look_once(s, Ref<Window>(&w->param_window()));
     }},
    {"VIEWFILEWINDOW",
     [](Screen& s) {
       transfer::register_transfer_classes();
       auto v = make_ref<transfer::VIEWFILEWINDOW>();
       Window::construct(*v, nullptr);
       v->SHOW("S", "Sales Transaction File", "", "12K", transfer::kVxPackage);
       look_once(s, v);
     }},
    // Mail.
    {"EMAILWINDOW",
     [](Screen& s) {
       s.host().answer_modal(s.modal());
       mail::show_email_window({}, "Sales Data Export", "Sales Data for Stockist: M012K033 for the month of April",
                               "/tmp/M012K033.zip", "Dear Sir,\nPlease find the month's data attached.");
     }},
    {"EMAILCONFIG",
     [](Screen& s) {
       s.host().answer_modal(s.modal([](Window& w) {
         gui::Driver(w).set_value("AUTHENTICATION", Usual(true)).type("SLESMTPPASSWORD", "secret");
         w.end_dialog();
       }));
       mail::show_smtp_settings({});
     }},
    // The mail queues' windows, over a principal's folder.
    {"MAILSCHEDULARBROWSER",
     [](Screen& s) {
       Principals p;
       mail::register_mail_classes();
       auto list = mail::MAILSCHEDULARBROWSER::open(p.owner);
       list->SHOW();
       look_once(s, list);
     }},
    {"MAILSCHEDULAR",
     [](Screen& s) {
       Principals p;
       mail::register_mail_classes();
       auto list = mail::MAILSCHEDULARBROWSER::open(p.owner);
       list->SHOW();
       list->TBADD();
       if (auto* form = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*form);
       list->DESTROY();
     }},
    {"MAILSETUP",
     [](Screen& s) {
       Principals p;
       s.host().answer_modal(s.modal([](Window& w) {
         gui::Driver(w).type("MEMAIL", "orders@citymedical.in").type("MPASSWORD", "secret");
         w.end_dialog();
       }));
       mail::show_mail_setup(p.owner);
     }},
    {"SMSSETUP",
     [](Screen& s) {
       Principals p;
       s.host().answer_modal(s.modal([](Window& w) {
         gui::Driver(w).type("MSENDAPI", "https://sms.example.in/api/send").type("MPASSWORDIDDATA", "secret");
         w.end_dialog();
       }));
       mail::show_sms_setup(p.owner);
     }},
    {"MAILMESSAGEWIN",
     [](Screen& s) {
       Principals p;
       mail::register_mail_classes();
       auto w = make_ref<mail::MAILMESSAGEWIN>();
       Window::construct(*w, p.owner);
       w->control(rt::Symbol("MTO"))->set_value(Usual("citymedical@example.in"));
       w->control(rt::Symbol("MMOBILE"))->set_value(Usual("9845012345"));
       w->control(rt::Symbol("MMESSAGE"))
           ->set_value(Usual("M/S.  CITY MEDICAL STORES ,\r\nWe acknowledge the receipt of Rs.     1234.50\r\n"));
       w->control(rt::Symbol("CHKEMAIL"))->set_value(Usual(true));
       w->ui::TBDIALOGWINDOW::SHOW();
       look_once(s, w);
     }},
    {"SENDMAILSMSWIN",
     [](Screen& s) {
       Principals p;
       mail::register_mail_classes();
       mail::QueuedMail m;
       m.receiver = "citymedical@example.in";
       m.subject = "Statement";
       m.message = "The month's statement";
       m.date = mail::working_date();
       mail::queue_email(m);
       auto w = make_ref<mail::SENDMAILSMSWIN>();
       Window::construct(*w, p.owner);
       w->SHOW();
       look_once(s, w);
     }},
    // The Vendra source's export window, on a data folder without settings.
    {"ORXVENDRAGRAPH",
     [](Screen& s) {
       test::TempDir dir{"audit_vendra"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       transfer::register_vendra_window();
       auto owner = make_ref<Window>();
       Window::construct(*owner, nullptr);
       owner->set_geometry({0, 0}, {1000, 700});
       look_once(s, transfer::ORXVENDRAGRAPH::open(owner, "12"));
       owner->DESTROY();
     }},
    // The standard tax-type set, as the user picks from it.
    {"CREATETAXTYPE",
     [](Screen& s) {
       inventory::register_tax_set_classes();
       auto w = make_ref<inventory::CREATETAXTYPE>();
       Window::construct(*w, nullptr);
       w->set_shown(true);
       s.host().answer_modal(s.modal());
       w->SHOW();
     }},
    // The account-code and schedule-number changes of the accounting masters.
    {"CHANGEACCOUNTCODE", code_change<accounting::CHANGEACCOUNTCODE>},
    {"CHANGESCHEDULENO", code_change<accounting::CHANGESCHEDULENO>},
    {"MISSINGVOUCHERNO", missing_voucher_numbers},
    {"BAL_VALID", [](Screen& s) { balance_validation_window(s, "BAL_VALID"); }},
    {"BALVALIDWINDOW", [](Screen& s) { balance_validation_window(s, "BALVALIDWINDOW"); }},
    {"OPBALDIFFWIN", [](Screen& s) { balance_validation_window(s, "OPBALDIFFWIN"); }},
    {"FREESCHEMEWINDOW", free_scheme_window},
    {"LOTRATEWINDOW", lot_rate_window},
    {"STOCKTRANSFERWIN", stock_transfer_window},
    {"COPYVOUCHERNO", voucher_number_dialog<accounting::vouchers::COPYVOUCHERNO>},
    {"CHANGEVOUCHERNO", voucher_number_dialog<accounting::vouchers::CHANGEVOUCHERNO>},
    {"RESEQUENCEVOUCHERNO", resequence_window},
    {"VOUCHERPRINT", voucher_print},
    {"VOUCHERBROWSER", [](Screen& s) { voucher_window(s, "VOUCHERBROWSER"); }},
    {"VOUCHERWINDOW", [](Screen& s) { voucher_window(s, "VOUCHERWINDOW"); }},
    {"VOUCHERDETAILWINDOW", [](Screen& s) { voucher_window(s, "VOUCHERDETAILWINDOW"); }},
    {"VOUCHERDETAILWINDOWNARRATION", [](Screen& s) { voucher_window(s, "VOUCHERDETAILWINDOWNARRATION"); }},
    // The post-dated cheque registers and the windows they open.
    {"PDCRECEIPTBROWSER", [](Screen& s) { cheque_window(s, "PDCRECEIPTBROWSER"); }},
    {"PDCISSUEBROWSER", [](Screen& s) { cheque_window(s, "PDCISSUEBROWSER"); }},
    {"PDCHDRWINDOW", [](Screen& s) { cheque_window(s, "PDCHDRWINDOW"); }},
    {"PDCDTLWINDOW", [](Screen& s) { cheque_window(s, "PDCDTLWINDOW"); }},
    {"BILLARRAYBROWSER", [](Screen& s) { cheque_window(s, "BILLARRAYBROWSER"); }},
    {"SCHEDULEWINDOW", schedule_form},
    // The tax-code change over a company's tax types.
    {"CHANGETAXCODEWINDOW",
     [](Screen& s) {
       Principals p;
       inventory::register_tax_change_classes();
       {
         data::InitArgs closed;
         closed.open_mode = Usual(false);
         auto t = data::open_table<data::inventory::TAXTYPE>(closed);
         data::DBFCREATE(*t);
         data::CREATEALLINDEX(*t);
       }
       auto w = make_ref<inventory::CHANGETAXCODEWINDOW>();
       Window::construct(*w, p.owner);
       s.host().answer_modal(s.modal());
       w->SHOW();
     }},
    // The tax break-up of an invoice of two tax types.
    {"TAXCALCWINDOW",
     [](Screen& s) {
       inventory::register_tax_view_classes();
       auto rule = [](const char* code, double rate) {
         inventory::TaxTypeSource::Row r;
         r.TXFLAG = "S";
         r.rules.TAXCD = code;
         r.rules.TAXRT = r.rules.RSTRT = rate;
         return r;
       };
       inventory::SITAXSYSTEM sys(inventory::TaxTypeSource{{rule("SV2", 12.5), rule("SV1", 4)}});
       inventory::SalesLine l;
       l.qty = 10, l.rate = 125.5, l.disc = 10;
       sys.SCALCITVALUE(nullptr, nullptr, "SV2", l);
       l.qty = 4, l.rate = 80;
       sys.SCALCITVALUE(nullptr, nullptr, "SV1", l);
       sys.SCALCTAXANDHDDISC(0);
       auto w = make_ref<inventory::TAXCALCWINDOW>();
       Window::construct(*w, nullptr);
       w->show_view(inventory::sales_tax_view(sys, {}), true);
       s.host().answer_modal(s.modal());
       w->SHOWVIEW();
     }},
    // The second collector's text export window, plain and rural.
    {"TELVAEXPORTTXTSALES",
     [](Screen& s) {
       transfer::register_transfer_classes();
       for (bool rural : {false, true}) {
         auto w = make_ref<transfer::TELVAEXPORTTXTSALES>();
         Window::construct(*w, nullptr);
         w->SHOW(rural, transfer::kVxPackage);
         look_once(s, w);
       }
     }},
    // The Vendra source's TELVA window, on a data folder without settings.
    {"TELVAVENDRA",
     [](Screen& s) {
       test::TempDir dir{"audit_telvavendra"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       transfer::register_telva_vendra_window();
       auto owner = make_ref<Window>();
       Window::construct(*owner, nullptr);
       owner->set_geometry({0, 0}, {1000, 700});
       look_once(s, transfer::TELVAVENDRA::open(owner, "12", false));
       owner->DESTROY();
     }},
    // The viewer of the second collector's files.
    {"VIEWTELVARURALFILES",
     [](Screen& s) {
       transfer::register_transfer_classes();
       auto w = make_ref<transfer::VIEWTELVARURALFILES>();
       Window::construct(*w, nullptr);
       w->SHOW();
       look_once(s, w);
     }},
    // The program's face, the background panel and the text preview.
    {"MAINSPLASH",
     [](Screen& s) {
       auto id = make_ref<app::APPLICATIONID>();
       id->CVERINFO = "Release 13.1 Oct 2013";
       auto w = ui::MAINSPLASH::make(nullptr);
       w->SHOWSPLASH(false, Usual(Ref<rt::Object>(id)));
       look_once(s, w);
     }},
    {"BACKGROUNDWINDOW", [](Screen& s) { look_once(s, ui::BACKGROUNDWINDOW::make(nullptr)); }},
    {"TEXTPREVIEW",
     [](Screen& s) {
       test::TempDir dir;
       const std::string file = dir / "WhatsNew.txt";
       std::FILE* f = std::fopen(file.c_str(), "wb");
       const std::string text = app::release_notes_text();
       std::fwrite(text.data(), 1, text.size(), f);
       std::fclose(f);
       look_once(s, ui::TEXTPREVIEW::open(nullptr, file, "What's New"));
     }},
    // The settings dialog's "Account" page, filled from a new company's
    // defaults: alone, and on its tab in the dialog.
    {"SYSCONSTPRAXTAB",
     [](Screen& s) {
       test::TempDir dir{"audit_acct"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = ui::DEFVXCONST::make();
       s.host().answer_modal(s.modal([](Window& w) { w.DESTROY(); }));
       d->ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTPRAXTAB"));
       if (Window* page = d->page("SYSCONSTPRAXTAB")) s.look(*page);
       d->SHOWMODAL();
       settings::set_globalconst({});
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},    // The settings dialog's "Color" page on a new company's scheme.
    {"SYSCONSTCOLORTAB",
     [](Screen& s) {
       test::TempDir dir{"audit_colour"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = ui::DEFVXCONST::make();
       s.host().answer_modal(s.modal([](Window& w) { w.DESTROY(); }));
       d->ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTCOLORTAB"));
       if (Window* page = d->page("SYSCONSTCOLORTAB")) s.look(*page);
       d->SHOWMODAL();
       settings::set_globalconst({});
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},    // The settings dialog's "Printer" page with a new company's settings.
    {"SYSCONSTPRINTERTAB",
     [](Screen& s) {
       test::TempDir dir{"audit_printer"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = ui::DEFVXCONST::make();
       s.host().answer_modal(s.modal([](Window& w) { w.DESTROY(); }));
       d->ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTPRINTERTAB"));
       if (Window* page = d->page("SYSCONSTPRINTERTAB")) s.look(*page);
       d->SHOWMODAL();
       settings::set_globalconst({});
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},
    // The per-user printer dialog for a user named by the caller.
    {"DEFPRINTERCONSTWINDOW",
     [](Screen& s) {
       test::TempDir dir{"audit_user_printer"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = ui::DEFPRINTERCONSTWINDOW::make(nullptr, "ADMIN");
       s.host().answer_modal(s.modal());
       d->SHOWMODAL();
       settings::set_globalconst({});
     }},    // The accounting constants dialog on a new company: Account, Printer, Color.
    {"DEFPRAXCONSTWINDOW",
     [](Screen& s) {
       test::TempDir dir{"audit_prax"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = ui::DEFPRAXCONSTWINDOW::make(nullptr);
       s.host().answer_modal(s.modal());
       d->SHOWMODAL();
       settings::set_globalconst({});
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},
    // A text report: its parameter window with the output choice, and its
    // pages in the preview.
    {"REPORTPARAMETERS",
     [](Screen& s) {
       auto r = make_ref<test::STOCKLIST>();
       r->INIT(nullptr, false, false);
       r->date_range = true;
       r->option("LPINCLCHLNQTY", true);
       r->option("LPLESSDISC", true);
       r->EXPOSE(Usual("Stock List"));
       look_once(s, Ref<Window>(r->param_window_as_window()));
     }},
    {"PREVIEWWINDOW",
     [](Screen& s) {
       test::TempDir dir{"audit_preview"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto r = make_ref<test::STOCKLIST>();
       r->INIT(nullptr, false, true, false);
       r->COMPANY = "KAVYADHARA PHARMA DISTRIBUTORS";
       r->DIRECTRUN();
       if (report::PREVIEWWINDOW* p = r->preview_window()) look_once(s, Ref<Window>(p));
     }},
    // A browse list's print and its print conditions.
    {"TBBROWSERPRINT", [](Screen& s) { browser_print_window(s, false); }},
    {"SETCONDITIONWINDOW", [](Screen& s) { browser_print_window(s, true); }},
    // The pick-list buttons of the inventory reports.
    {"PBATTRIBLIST", [](Screen& s) { press_report_button(s, "PBATTRIBLIST", 1); }},
    {"PBGROUPLIST", [](Screen& s) { press_report_button(s, "PBGROUPLIST", 1); }},
    {"PBCATEGORYLIST", [](Screen& s) { press_report_button(s, "PBCATEGORYLIST", 1); }},
    {"PBPRODUCTLIST", [](Screen& s) { press_report_button(s, "PBPRODUCTLIST", 2); }},
    {"PBADVPRODLIST", [](Screen& s) { press_report_button(s, "PBADVPRODLIST", 2); }},
    {"PBADVGROUPPRODLIST", [](Screen& s) { press_report_button(s, "PBADVGROUPPRODLIST", 2); }},
    {"PBADVGROUPCATPRODLIST", [](Screen& s) { press_report_button(s, "PBADVGROUPCATPRODLIST", 1); }},
    {"PBCUSTLIST", [](Screen& s) { press_report_button(s, "PBCUSTLIST", 1); }},
    {"PBSCACLIST",
     [](Screen& s) {
       // The settings' customer schedule taken as "all schedules".
       press_report_button(s, "PBSCACLIST", 1, [](invreport::TBWINREPORTVX&) { settings::vxconst().REPSCISNO = 0; });
     }},
    {"PBSUPLIST", [](Screen& s) { press_report_button(s, "PBSUPLIST", 1); }},
    {"PBSCSUPLIST",
     [](Screen& s) {
       rt::Ref<settings::SYSCONSTCLASS> old;
       if (settings::has_sysconst()) old = rt::Ref<settings::SYSCONSTCLASS>(&settings::sysconst());
       press_report_button(s, "PBSCSUPLIST", 1, [](invreport::TBWINREPORTVX&) {
         // The settings' supplier schedule taken as "all schedules".
         auto sys = make_ref<settings::SYSCONSTCLASS>();
         sys->SUPSCISNO = 0;
         settings::set_sysconst(sys);
       });
       settings::set_sysconst(old);
     }},
    {"PBMSRLIST", [](Screen& s) { press_report_button(s, "PBMSRLIST", 1); }},
    {"PBASMLIST", [](Screen& s) { press_report_button(s, "PBASMLIST", 1); }},
    {"PBSHELFLIST", [](Screen& s) { press_report_button(s, "PBSHELFLIST", 1); }},
    {"PBMONTHLIST", [](Screen& s) { press_report_button(s, "PBMONTHLIST", 1); }},
    {"PBCDTYPELIST", [](Screen& s) { press_report_button(s, "PBCDTYPELISTWITHCRDR", 1); }},
    {"PBCUSTLISTBYGROUP", [](Screen& s) { press_report_button(s, "PBCUSTLISTBYGROUP", 1); }},
    {"PBSUPLISTBYGROUP", [](Screen& s) { press_report_button(s, "PBSUPLISTBYGROUP", 1); }},
    {"CUSTLISTOPTWIN",
     [](Screen& s) {
       // The grouping the user decides: asked before the group row is added.
       test::PickCompany co;
       auto r = make_ref<invreport::TBWINREPORTVX>();
       r->INIT(nullptr, false, false);
       r->CUSTLISTOPT = "UD";
       s.host().answer_modal(s.modal());
       r->CUSTLISTGROUPADDPARAM(1, 2, 15, 22, 1, 40, 12);
     }},
    {"GETINVSERIES",
     [](Screen& s) {
       test::PickCompany co;
       s.host().answer_modal(s.modal());
       Array d, r;
       invreport::GETINVSERIES(nullptr, d, r, invreport::SeriesPick{});
     }},
    // A report drawn as pages: the screen viewer on its first page, and
    // the viewer's page selection for printing.
    {"TBSCREEN",
     [](Screen& s) {
       test::TempDir dir{"audit_viewer"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto r = make_ref<test::STOCKLIST>();
       r->INIT(nullptr, false, true, false);
       r->COMPANY = "KAVYADHARA PHARMA DISTRIBUTORS";
       r->DOSBASED = false;
       r->DIRECTRUN();
       Ref<Window> viewer = r->drawn().viewer;
       if (viewer) look_once(s, viewer);
       if (viewer && !viewer->destroyed()) viewer->DESTROY();
     }},
    {"PRINTOPTWIN",
     [](Screen& s) {
       test::TempDir dir{"audit_printopt"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto r = make_ref<test::STOCKLIST>();
       r->INIT(nullptr, false, true, false);
       r->DOSBASED = false;
       r->DIRECTRUN();
       auto* viewer = dynamic_cast<report::TBSCREEN*>(r->drawn().viewer.get());
       if (!viewer) return;
       auto w = report::PRINTOPTWIN::create(*viewer);
       w->SHOW();
       look_once(s, Ref<Window>(w));
       w->PBEXIT();
       viewer->DESTROY();
     }},
    // A text-mode report's parameter window, and its print options.
    {"TBREPORT", [](Screen& s) { text_report_window(s, false); }},
    {"F2OPTIONSWINDOW_TEXTREPORT", [](Screen& s) { text_report_window(s, true); }},
    // A report's Print Options, opened from its parameter window.
    {"F2OPTIONSWINDOW",
     [](Screen& s) {
       auto r = make_ref<test::STOCKLIST>();
       r->INIT(nullptr, false, false);
       r->EXPOSE(Usual("Stock List"));
       s.host().answer_modal(s.modal());
       report::open_print_options(*r, r->param_window_as_window());
       gui::Driver(*r->param_window_as_window()).click("PUSHREPEXITBUTTON");
     }},
    // The settings dialog's "System" page on a new company's settings.
    {"SYSCONSTSYSTEMTAB",
     [](Screen& s) {
       test::TempDir dir{"audit_sysconstsystemtab"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = ui::DEFVXCONST::make();
       s.host().answer_modal(s.modal([](Window& w) { w.DESTROY(); }));
       d->ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTSYSTEMTAB"));
       if (Window* page = d->page("SYSCONSTSYSTEMTAB")) s.look(*page);
       d->SHOWMODAL();
       settings::set_globalconst({});
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},
    // The settings dialog's "Standard Values" page on a new company's settings.
    {"SYSCONSTDEFAULTTAB",
     [](Screen& s) {
       test::TempDir dir{"audit_sysconstdefaulttab"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = ui::DEFVXCONST::make();
       s.host().answer_modal(s.modal([](Window& w) { w.DESTROY(); }));
       d->ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTDEFAULTTAB"));
       if (Window* page = d->page("SYSCONSTDEFAULTTAB")) s.look(*page);
       d->SHOWMODAL();
       settings::set_globalconst({});
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},
    // The settings dialog's "Posting A/c" page on a new company's settings.
    {"SYSCONSTPOSTINGTAB",
     [](Screen& s) {
       test::TempDir dir{"audit_sysconstpostingtab"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = ui::DEFVXCONST::make();
       s.host().answer_modal(s.modal([](Window& w) { w.DESTROY(); }));
       d->ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTPOSTINGTAB"));
       if (Window* page = d->page("SYSCONSTPOSTINGTAB")) s.look(*page);
       d->SHOWMODAL();
       settings::set_globalconst({});
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},
    // The settings dialog's "Edit Control" page on a new company's settings.
    {"SYSCONSTEDITCONTROLTAB",
     [](Screen& s) {
       test::TempDir dir{"audit_sysconsteditcontroltab"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = ui::DEFVXCONST::make();
       s.host().answer_modal(s.modal([](Window& w) { w.DESTROY(); }));
       d->ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTEDITCONTROLTAB"));
       if (Window* page = d->page("SYSCONSTEDITCONTROLTAB")) s.look(*page);
       d->SHOWMODAL();
       settings::set_globalconst({});
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},
    // The settings dialog's "Prompt" page on a new company's settings.
    {"SYSCONSTPROMPTTAB",
     [](Screen& s) {
       test::TempDir dir{"audit_sysconstprompttab"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = ui::DEFVXCONST::make();
       s.host().answer_modal(s.modal([](Window& w) { w.DESTROY(); }));
       d->ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTPROMPTTAB"));
       if (Window* page = d->page("SYSCONSTPROMPTTAB")) s.look(*page);
       d->SHOWMODAL();
       settings::set_globalconst({});
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},
    // The settings dialog's "Others" page on a new company's settings.
    {"SYSCONSTOTHERSTAB",
     [](Screen& s) {
       test::TempDir dir{"audit_sysconstotherstab"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = ui::DEFVXCONST::make();
       s.host().answer_modal(s.modal([](Window& w) { w.DESTROY(); }));
       d->ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTOTHERSTAB"));
       if (Window* page = d->page("SYSCONSTOTHERSTAB")) s.look(*page);
       d->SHOWMODAL();
       settings::set_globalconst({});
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},
    // The report constants dialog on a new company's settings.
    {"DEFREPCONST",
     [](Screen& s) {
       test::TempDir dir{"audit_defrepconst"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
       settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
       settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
       ui::register_settings_dialog_classes();
       auto d = make_ref<ui::DEFREPCONST>();
       Window::construct(*d, nullptr);
       s.host().answer_modal(s.modal());
       d->SHOWMODAL();
       settings::set_globalconst({});
       settings::set_sysconst({});
       settings::set_vxconst({});
     }},
    // The log-in, the supervisor check and the first run's password.
    {"LOGINWINDOW",
     [](Screen& s) {
       test::TempDir co{"audit_login"};
       const std::string old_dir = rt::settings().default_dir;
       rt::settings().default_dir = co.path() + "/";
       auto d = make_ref<app::LOGINWINDOW>();
       Window::construct(*d, nullptr);
       s.host().answer_modal(s.modal());
       d->SHOW(false);
       rt::settings().default_dir = old_dir;
     }},
    {"USERPASSWORDWIN",
     [](Screen& s) {
       test::TempDir co{"audit_userpwd"};
       const std::string old_dir = rt::settings().default_dir;
       rt::settings().default_dir = co.path() + "/";
       auto d = make_ref<app::USERPASSWORDWIN>();
       Window::construct(*d, nullptr);
       s.host().answer_modal(s.modal());
       d->SHOW(false);
       rt::settings().default_dir = old_dir;
     }},
    {"ADMINPASSWORDWIN",
     [](Screen& s) {
       auto d = make_ref<app::ADMINPASSWORDWIN>();
       Window::construct(*d, nullptr);
       s.host().answer_modal(s.modal());
       d->SHOW(true);
     }},
    {"GRIDWINDOW",
     [](Screen& s) {
       test::TempDir dir{"audit_grid"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto r = make_ref<test::STOCKLIST>();
       r->INIT(nullptr, false, true, false);
       r->PRINTOPT = report::kGrid;
       r->DIRECTRUN();
       if (Window* g = r->grid_window()) look_once(s, Ref<Window>(g));
     }},
    // The grid's graph column chooser, a column moved into each outer list.
    {"SELECTCOLUMN",
     [](Screen& s) {
       test::TempDir dir{"audit_graphcols"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto r = make_ref<test::STOCKLIST>();
       r->INIT(nullptr, false, true, false);
       r->PRINTOPT = report::kGrid;
       r->DIRECTRUN();
       auto* g = dynamic_cast<report::GRIDWINDOW*>(r->grid_window());
       if (!g) return;
       auto c = make_ref<report::graph::SELECTCOLUMN>();
       Window::construct(*c, {});
       c->POSTINIT(*g);
       c->column_server().GOTO(3);
       c->PBDESELECTCOL();
       c->column_server().GOTO(5);
       c->PBSELECTVAL();
       c->SHOW();
       look_once(s, c);
       g->DESTROY();
     }},
    // The chart options over two caption columns.
    {"GRAPHOPTIONS",
     [](Screen& s) {
       auto g = make_ref<report::graph::TBGRAPH>(nullptr, "Sales",
                                                 Usual(Array{Usual(Array{Usual("Amount"), Usual(true)})}),
                                                 Usual(Array{Usual("Month"), Usual("Region")}), "Rupees");
       g->ADDDATAINGRAPH(Usual(Array{Usual("April"), Usual("North")}), Usual(Array{Usual(1250.0)}));
       s.host().answer_modal(s.modal());
       g->SHOW();
     }},
    // A column chart of a few months.
    {"GRAPHWINDOW",
     [](Screen& s) {
       Array rows;
       for (const char* m : {"April", "May", "June", "July"})
         rows.add(Usual(Array{Usual(Array{Usual(m)}), Usual(Array{Usual(1200.0), Usual(800.0)})}));
       Array series{Usual(Array{Usual("Sales"), Usual(true)}), Usual(Array{Usual("Purchases"), Usual(true)})};
       auto w = report::graph::GRAPHWINDOW::open({}, Symbol("DRAWCOLUMN"), "Sales and Purchases", series, rows,
                                                 Array{Usual("Month")}, "Rupees");
       look_once(s, w);
     }},
    {"CHANGEPASSWORDWINDOW",
     [](Screen& s) {
       auto d = make_ref<app::CHANGEPASSWORDWINDOW>();
       Window::construct(*d, nullptr);
       s.host().answer_modal(s.modal());
       std::string typed;
       d->SHOW(std::string(8, ' '), typed);
     }},
    {"VNTYPEBROWSER",
     [](Screen& s) {
       Books b;
       look_once(s, b.list("VNTYPEBROWSER"));
     }},
    {"VNTYPEWINDOW",
     [](Screen& s) {
       Books b;
       auto list = b.list("VNTYPEBROWSER");
       list->TBMODIFY();
       if (auto* form = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*form);
       list->DESTROY();
     }},
    {"DAYBOOKBROWSER",
     [](Screen& s) {
       Books b;
       look_once(s, b.list("DAYBOOKBROWSER"));
     }},
    {"DAYBOOKWINDOW",
     [](Screen& s) {
       Books b;
       auto list = b.list("DAYBOOKBROWSER");
       list->TBMODIFY();
       if (auto* form = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*form);
       list->DESTROY();
     }},
    {"DAYBOOKDETAILWINDOW",
     [](Screen& s) {
       Books b;
       auto list = b.list("DAYBOOKBROWSER");
       list->TBMODIFY();
       if (auto* form = dynamic_cast<ui::TBFORM*>(list->TBWINDOW.get())) {
         form->TBMODIFY();
         if (form->TBDETAILWINDOW) s.look(*form->TBDETAILWINDOW);
       }
       list->DESTROY();
     }},
    {"WINUSERBROWSER",
     [](Screen& s) {
       Users u;
       auto list = app::WINUSERBROWSER::open(u.owner);
       list->SHOW();
       look_once(s, list);
     }},
    {"WINUSERWINDOW",
     [](Screen& s) {
       Users u;
       auto list = app::WINUSERBROWSER::open(u.owner);
       list->SHOW();
       list->TBADD();
       if (auto* form = dynamic_cast<Window*>(list->TBWINDOW.get())) s.look(*form);
       list->DESTROY();
     }},
    {"WINUSERREPFILEBROWSER",
     [](Screen& s) {
       Users u;
       {
         data::InitArgs closed;
         closed.open_mode = Usual(false);
         auto made = data::open_table<data::inventory::URFILE>(closed);
         data::CREATEIFNOTEXIST(*made);
         auto files = data::open_table<data::inventory::URFILE>();
         const std::pair<const char*, const char*> sets[] = {{"RAVI", "SALESREGISTER"}, {"RAVI", "STOCKLIST"},
                                                             {"MEENA", "SALESREGISTER"}};
         for (const auto& [code, file] : sets) {
           files->APPEND();
           files->FIELDPUT(Usual("URCODE"), Usual(code));
           files->FIELDPUT(Usual("URFILENAME"), Usual(file));
           files->COMMITANDUNLOCK();
         }
         files->CLOSE();
       }
       auto list = app::WINUSERREPFILEBROWSER::open(u.owner);
       list->SHOW();
       look_once(s, list);
     }},
    {"COPYUSERWIN",
     [](Screen& s) {
       Users u;
       auto w = make_ref<app::COPYUSERWIN>();
       Window::construct(*w, u.owner);
       w->SHOW();
       look_once(s, w);
     }},
    {"USEROPTIONSELECTIONWINDOW",
     [](Screen& s) {
       test::TempDir co{"audit_rights"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, co.path() + "/"};
       auto w = make_ref<app::USEROPTIONSELECTIONWINDOW>();
       Window::construct(*w, nullptr);
       // A user's menu shown, with the copy panel open over the hint row.
       gui::Driver d(*w);
       d.select("MUMNAME", 0);
       d.click("PBSHOWMENU");
       w->menu()->choose(24181);
       d.click("PBCOPYUSER");
       look_once(s, w);
     }},
    // The accounting masters: the place masters and the standard
    // narrations, each list and its entry form.
    {"AREABROWSER", [](Screen& s) { accounting_master(s, "AREABROWSER", false); }},
    {"AREAWINDOW", [](Screen& s) { accounting_master(s, "AREABROWSER", true); }},
    {"LOCALITYBROWSER", [](Screen& s) { accounting_master(s, "LOCALITYBROWSER", false); }},
    {"LOCALITYWINDOW", [](Screen& s) { accounting_master(s, "LOCALITYBROWSER", true); }},
    {"REGIONBROWSER", [](Screen& s) { accounting_master(s, "REGIONBROWSER", false); }},
    {"REGIONWINDOW", [](Screen& s) { accounting_master(s, "REGIONBROWSER", true); }},
    {"STATIONBROWSER", [](Screen& s) { accounting_master(s, "STATIONBROWSER", false); }},
    {"STATIONWINDOW", [](Screen& s) { accounting_master(s, "STATIONBROWSER", true); }},
    {"NARRATIONBROWSER", [](Screen& s) { accounting_master(s, "NARRATIONBROWSER", false); }},
    {"NARRATIONWINDOW", [](Screen& s) { accounting_master(s, "NARRATIONBROWSER", true, true); }},
    // The account master: its list, its form, the address book and the
    // account list print; the pick lists of the ledger-line and cheque fields.
    {"UPDATEOPBAL", [](Screen& s) { year_end_opening(s, "UPDATEOPBAL"); }},
    {"MISSINGSCHWIN", [](Screen& s) { year_end_opening(s, "MISSINGSCHWIN"); }},
    {"BILLBYBILLOPBALBROWSER", [](Screen& s) { year_end_opening(s, "BILLBYBILLOPBALBROWSER"); }},
    {"BILLBYBILLOPBALWINDOW", [](Screen& s) { year_end_opening(s, "BILLBYBILLOPBALWINDOW"); }},
    {"IMPORTACOUTSTANDING", [](Screen& s) { year_end_opening(s, "IMPORTACOUTSTANDING"); }},
    {"IMPPDBAL", [](Screen& s) { year_end_opening(s, "IMPPDBAL"); }},
    {"ACCOUNTBROWSER", [](Screen& s) { account_window(s, "ACCOUNTBROWSER"); }},
    {"ACCOUNTWINDOW", [](Screen& s) { account_window(s, "ACCOUNTWINDOW"); }},
    {"ACADDRESSWINDOW", [](Screen& s) { account_window(s, "ACADDRESSWINDOW"); }},
    {"ACADDRESSBROWSER", [](Screen& s) { account_window(s, "ACADDRESSBROWSER"); }},
    {"ACLISTPRINT", [](Screen& s) { account_window(s, "ACLISTPRINT"); }},
    {"CASHBOOKWINDOW", [](Screen& s) { cash_book_window(s, "CASHBOOKWINDOW"); }},
    {"CASHBOOKDETAILWINDOW", [](Screen& s) { cash_book_window(s, "CASHBOOKDETAILWINDOW"); }},
    {"CASHBOOKPRINT", [](Screen& s) { cash_book_window(s, "CASHBOOKPRINT"); }},
    {"BANKRECONCILEBROWSER", [](Screen& s) { bank_reconcile(s, "BANKRECONCILEBROWSER"); }},
    {"BANKRECONCILEWINDOW", [](Screen& s) { bank_reconcile(s, "BANKRECONCILEWINDOW"); }},
    {"BANKRECONCILEPRINT", [](Screen& s) { bank_reconcile(s, "BANKRECONCILEPRINT"); }},
    {"ACST", [](Screen& s) { account_statement(s, "ACST"); }},
    {"ACSTGRID", [](Screen& s) { account_statement(s, "ACSTGRID"); }},
    {"ACSTSERIES", [](Screen& s) { account_statement(s, "ACSTSERIES"); }},
    {"ACSTLIST", [](Screen& s) { account_statement(s, "ACSTLIST"); }},
    {"ACSTSCH", [](Screen& s) { account_statement(s, "ACSTSCH"); }},
    {"DUEBILLS", [](Screen& s) { due_bills_window(s); }},
    {"TRIALBALDETAIL", [](Screen& s) { schedule_summary(s, "TRIALBALDETAIL"); }},
    {"ACCSUM", [](Screen& s) { schedule_summary(s, "ACCSUM"); }},
    {"MULTISCH", [](Screen& s) { schedule_summary(s, "MULTISCH"); }},
    {"INQUIREBALANCEWINDOW", [](Screen& s) { balance_inquiry_screen(s, "INQUIREBALANCEWINDOW"); }},
    {"INQBALPRINT", [](Screen& s) { balance_inquiry_screen(s, "INQBALPRINT"); }},
    {"ACBAL", [](Screen& s) { balance_inquiry_screen(s, "ACBAL"); }},
    {"VATCREDITBROWSER", [](Screen& s) { balance_inquiry_screen(s, "VATCREDITBROWSER"); }},
    {"VATCREDITWINDOW", [](Screen& s) { balance_inquiry_screen(s, "VATCREDITWINDOW"); }},
    {"VATSUMLINKWIN", [](Screen& s) { balance_inquiry_screen(s, "VATSUMLINKWIN"); }},
    {"EVORANWIN", [](Screen& s) { exchange_window(s, "EVORANWIN"); }},
    {"EVORANREG", [](Screen& s) { exchange_window(s, "EVORANREG"); }},
    {"IMPORTCSVBROWSER", [](Screen& s) { exchange_window(s, "IMPORTCSVBROWSER"); }},
    {"IMPORTCSVWIN", [](Screen& s) { exchange_window(s, "IMPORTCSVWIN"); }},
    {"IMPORTCSVDTL", [](Screen& s) { exchange_window(s, "IMPORTCSVDTL"); }},
    {"PDCRECEIPTLISTBROWSER", [](Screen& s) { cheque_list_window(s, "PDCRECEIPTLISTBROWSER"); }},
    {"PDCISSUELISTBROWSER", [](Screen& s) { cheque_list_window(s, "PDCISSUELISTBROWSER"); }},
    {"PDCLPRINT", [](Screen& s) { cheque_list_window(s, "PDCLPRINT"); }},
    {"CHQDIS", [](Screen& s) { cheque_list_window(s, "CHQDIS"); }},
    {"SELFCHEQUES", [](Screen& s) { cheque_list_window(s, "SELFCHEQUES"); }},
    {"MISSINGCHEQUES", [](Screen& s) { cheque_list_window(s, "MISSINGCHEQUES"); }},
    {"INQUIRETRANWINDOW", [](Screen& s) { transaction_inquiry(s, "INQUIRETRANWINDOW"); }},
    {"INQUIRETRANWINDOW_LIST", [](Screen& s) { transaction_inquiry(s, "INQUIRETRANWINDOW_LIST"); }},
    {"INQUIRETRANWINDOW_DAILY", [](Screen& s) { transaction_inquiry(s, "INQUIRETRANWINDOW_DAILY"); }},
    {"INQUIRETRANPRINT", [](Screen& s) { transaction_inquiry(s, "INQUIRETRANPRINT"); }},
    {"DBPRINT", [](Screen& s) { common_book<accounting::commonbooks::DBPRINT>(s); }},
    {"CBPRINT", [](Screen& s) { common_book<accounting::commonbooks::CBPRINT>(s); }},
    {"BK_PRINTACJ",
     [](Screen& s) {
       // An account book that names no account: every row of its window.
       Books b;
       auto r = make_ref<accounting::daybook::BK_PRINTACJ>();
       r->INIT(b.owner.get(), false, false);
       r->EXPOSE_BOOK(Usual("AB"), Usual("ACCOUNT BOOK"), Usual("A"), Usual(""), Usual("Dr. Amount"),
                      Usual("Cr. Amount"), Usual(true), Usual(true));
       if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
     }},
    {"BK_PRINTCOL",
     [](Screen& s) {
       Books b;
       auto r = make_ref<accounting::daybook::BK_PRINTCOL>();
       r->INIT(b.owner.get(), false, false);
       r->EXPOSE_BOOK(Usual("CB"), Usual("Cash Columns"), Usual("M"), Usual("RC,JV,"), Usual("Dr. Amount"),
                      Usual("Cr. Amount"), Usual(false), Usual(true));
       if (Window* p = r->param_window_as_window()) look_once(s, Ref<Window>(p));
     }},
    {"DEPBOOKSBROWSER", [](Screen& s) { depreciation_window(s, "DEPBOOKSBROWSER"); }},
    {"DEPITBROWSER", [](Screen& s) { depreciation_window(s, "DEPITBROWSER"); }},
    {"DEPWINDOW", [](Screen& s) { depreciation_window(s, "DEPWINDOW"); }},
    {"DEPDETAILWINDOW", [](Screen& s) { depreciation_window(s, "DEPDETAILWINDOW"); }},
    {"DEPPRINT", [](Screen& s) { depreciation_window(s, "DEPPRINT"); }},
    {"INTERESTCALCBROWSER", [](Screen& s) { interest_window(s, "INTERESTCALCBROWSER"); }},
    {"INTERESTCALCWINDOW", [](Screen& s) { interest_window(s, "INTERESTCALCWINDOW"); }},
    {"INTERESTCALCDETAILWINDOW", [](Screen& s) { interest_window(s, "INTERESTCALCDETAILWINDOW"); }},
    {"INTERESTDATEWINDOW", [](Screen& s) { interest_window(s, "INTERESTDATEWINDOW"); }},
    {"INTRPRINT", [](Screen& s) { interest_window(s, "INTRPRINT"); }},
    {"CALCINTEREST", [](Screen& s) { interest_window(s, "CALCINTEREST"); }},
    {"DUELISTBROWSER", [](Screen& s) { account_pick_list<accounting::DUELISTSLE>(s); }},
    {"LINKADJWINDOW", [](Screen& s) { link_window(s, "LINKADJWINDOW"); }},
    {"LINKBROWSER", [](Screen& s) { link_window(s, "LINKBROWSER"); }},
    {"LINKBROWSER_DISPLAY", [](Screen& s) { link_window(s, "LINKBROWSER_DISPLAY"); }},
    {"LINKBROWSER_WIDEOWNER", [](Screen& s) { link_window(s, "LINKBROWSER_WIDEOWNER"); }},
    {"LINKWINDOW", [](Screen& s) { link_window(s, "LINKWINDOW"); }},
    {"CHEQUEBROWSER", [](Screen& s) { account_pick_list<accounting::CHEQUEISSUESLE>(s); }},
    {"LEDGER", [](Screen& s) { ledger_print_window(s, "LEDGER_GENERAL"); }},
    {"LEDGER_SUB", [](Screen& s) { ledger_print_window(s, "LEDGER_SUB"); }},
    {"VNPRINT", [](Screen& s) { ledger_print_window(s, "VNPRINT"); }},
    {"STTRIALBALANCE", [](Screen& s) { trial_balance_window(s); }},
    {"AGEINGBAL", [](Screen& s) { receivables_report_window(s, "AGEINGBAL_AGEWISE"); }},
    {"AGEINGBAL_MONTHLY", [](Screen& s) { receivables_report_window(s, "AGEINGBAL_MONTHLY"); }},
    {"BALQR", [](Screen& s) { receivables_report_window(s, "BALQR"); }},
    {"STATEMENTSTOCKVALUE", [](Screen& s) { stock_entry_window(s); }},
    {"STATEMENT_TRADINGAC", [](Screen& s) { statement_window(s, 1, "Trading A/c"); }},
    {"STATEMENT_BALSHEET", [](Screen& s) { statement_window(s, 3, "Balance Sheet"); }},
    {"STATEMENT_PRINTSCHONE", [](Screen& s) { statement_window(s, 8, "Print Schedule(One)"); }},
    {"BALANCELSHEET", [](Screen& s) { statement_view_screen(s, false); }},
    {"BALANCELSHEET_COMPARE", [](Screen& s) { statement_view_screen(s, true); }},
    {"TDSHDRWINDOW", [](Screen& s) { tds_certificate_window(s, "TDSHDRWINDOW"); }},
    {"FORMTDS16A", [](Screen& s) { tds_certificate_window(s, "FORMTDS16A"); }},
    {"TDSREGISTER", [](Screen& s) { tds_certificate_window(s, "TDSREGISTER"); }},
    {"TBWINFMTREPORTVX", [](Screen& s) { format_document_window(s); }},
    {"TBWINFMTREPORTAC", [](Screen& s) { accounting_format_document_window(s); }},
    {"IMPORTFORMATAC",
     [](Screen& s) {
       test::TempDir dir{"audit_importformatac"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto w = make_ref<report::fmtdoc::IMPORTFORMATAC>();
       Window::construct(*w, nullptr);
       w->SHOW();
       look_once(s, w);
       w->DESTROY();
     }},
    {"FORMATCONVERTDIALOG",
     [](Screen& s) {
       auto w = make_ref<report::fmtdoc::FORMATCONVERTDIALOG>();
       Window::construct(*w, nullptr);
       w->SHOW();
       look_once(s, w);
       w->DESTROY();
     }},
    {"FORMATMONTHLIST", [](Screen& s) { format_month_list_window(s); }},
    {"PPP", [](Screen& s) { payment_report_window(s, "PPP"); }},
    {"REMINDER", [](Screen& s) { payment_report_window(s, "REMINDER"); }},
    {"AGEINGREM", [](Screen& s) { fbt_and_reminder_window(s, "AGEINGREM"); }},
    {"FBTREPORT", [](Screen& s) { fbt_and_reminder_window(s, "FBTREPORT"); }},
    {"FBTMASTBROWSER", [](Screen& s) { fbt_and_reminder_window(s, "FBTMASTBROWSER"); }},
    {"FBTMASTWINDOW", [](Screen& s) { fbt_and_reminder_window(s, "FBTMASTWINDOW"); }},
    {"FBTACWINDOW", [](Screen& s) { fbt_and_reminder_window(s, "FBTACWINDOW"); }},
    {"CHANGECUCODEBROWSER", [](Screen& s) { master_mapping_window(s, "CHANGECUCODEBROWSER"); }},
    {"CHANGESUCODEBROWSER", [](Screen& s) { master_mapping_window(s, "CHANGESUCODEBROWSER"); }},
    {"CULINKBROWSER", [](Screen& s) { master_mapping_window(s, "CULINKBROWSER"); }},
    {"SULINKBROWSER", [](Screen& s) { master_mapping_window(s, "SULINKBROWSER"); }},
    {"CHANGECUCODEWINDOW", [](Screen& s) { master_mapping_window(s, "CHANGECUCODEWINDOW"); }},
    {"CHANGESUCODEWINDOW", [](Screen& s) { master_mapping_window(s, "CHANGESUCODEWINDOW"); }},
    {"UPDGENCATEGORYWIN", [](Screen& s) { master_mapping_window(s, "UPDGENCATEGORYWIN"); }},
    {"UPDDETAIL", [](Screen& s) { master_mapping_window(s, "UPDDETAIL"); }},
    {"TDSENTRYBROWSER", [](Screen& s) { tds_window(s, "TDSENTRYBROWSER"); }},
    {"TDSENTRYWINDOW", [](Screen& s) { tds_window(s, "TDSENTRYWINDOW"); }},
    {"TDSHDRBROWSER", [](Screen& s) { tds_window(s, "TDSHDRBROWSER"); }},
    {"DLYBROWSER", [](Screen& s) { daily_window(s, "DLYBROWSER"); }},
    {"DLYHDRWINDOW", [](Screen& s) { daily_window(s, "DLYHDRWINDOW"); }},
    {"DLYDTLWINDOW", [](Screen& s) { daily_window(s, "DLYDTLWINDOW"); }},
    {"CREATEVOUCHERWIN", [](Screen& s) { daily_window(s, "CREATEVOUCHERWIN"); }},
    {"INTCRDRWIN", [](Screen& s) { interest_and_vat_window(s, "INTCRDRWIN"); }},
    {"INTCRDRBROWSER", [](Screen& s) { interest_and_vat_window(s, "INTCRDRBROWSER"); }},
    {"VATPAYMENTBROWSER", [](Screen& s) { interest_and_vat_window(s, "VATPAYMENTBROWSER"); }},
    {"VATPAYMENTWINDOW", [](Screen& s) { interest_and_vat_window(s, "VATPAYMENTWINDOW"); }},
    {"FORMATDESCBROWSER", [](Screen& s) { format_list_window(s, "FORMATDESCBROWSER"); }},
    {"FORMATDESC", [](Screen& s) { format_list_window(s, "FORMATDESC"); }},
    {"FORMATEXPORT", [](Screen& s) { format_list_window(s, "FORMATEXPORT"); }},
    {"FORMATEDITOR", [](Screen& s) { format_list_window(s, "FORMATEDITOR"); }},
    {"FORMATDETAIL", [](Screen& s) { format_list_window(s, "FORMATDETAIL"); }},
    {"EDITFORMAT", [](Screen& s) { format_list_window(s, "EDITFORMAT"); }},
    {"FORMATEDITORAC", [](Screen& s) { accounting_format_editor_window(s, "FORMATEDITORAC"); }},
    {"FORMATDETAILAC", [](Screen& s) { accounting_format_editor_window(s, "FORMATDETAILAC"); }},
    {"EDITFORMATAC", [](Screen& s) { accounting_format_editor_window(s, "EDITFORMATAC"); }},
    {"FORMATDESCBROWSERAC", [](Screen& s) { format_list_ac_window(s, "FORMATDESCBROWSERAC"); }},
    {"FORMATDESCAC", [](Screen& s) { format_list_ac_window(s, "FORMATDESCAC"); }},
    {"TALLYEXPORTWINDOW", tally_export_window},
    {"BATCHARRAYBROWSER", [](Screen& s) { batch_entry_dialog(s, "BATCHARRAYBROWSER"); }},
    {"NEWBATCHWINDOW", [](Screen& s) { batch_entry_dialog(s, "NEWBATCHWINDOW"); }},
    {"DISPBHMARGINWINDOW", [](Screen& s) { batch_entry_dialog(s, "DISPBHMARGINWINDOW"); }},
    {"AUTOBATCHSELECTIONWINDOW", [](Screen& s) { batch_entry_dialog(s, "AUTOBATCHSELECTIONWINDOW"); }},
    {"CLOSEDATA", [](Screen& s) { year_end_window(s, "CLOSEDATA"); }},
    {"MISSINGCODES", [](Screen& s) { year_end_window(s, "MISSINGCODES"); }},
    {"BALVALID", stock_balance_validation_window},
    {"CORWINDOW", [](Screen& s) { corruption_removal_window(s, "CORWINDOW"); }},
    {"CORRUPTIONHANDLER", [](Screen& s) { corruption_removal_window(s, "CORRUPTIONHANDLER"); }},
    {"DISCONTINUEWIN", [](Screen& s) { master_update_windows(s, "DISCONTINUEWIN"); }},
    {"UPDCATEGORYWIN", [](Screen& s) { master_update_windows(s, "UPDCATEGORYWIN"); }},
    {"UPDCATEGORYWINDROPDOWN", [](Screen& s) { master_update_windows(s, "UPDCATEGORYWINDROPDOWN"); }},
    {"CREATEDISCOUNTWIN", [](Screen& s) { master_update_windows(s, "CREATEDISCOUNTWIN"); }},
    {"CREATEMASTERGROUPDISCOUNT", [](Screen& s) { master_update_windows(s, "CREATEMASTERGROUPDISCOUNT"); }},
    {"UPDATENETRATE",
     [](Screen& s) {
       test::TempDir dir{"audit_netrate"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       s.host().answer_modal(s.modal());
       make_ref<maintenance::batchrates::UPDATENETRATE>()->SHOW(Usual());
     }},
    {"UPDATEBATCH",
     [](Screen& s) {
       test::TempDir dir{"audit_batchtax"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       s.host().answer_modal(s.modal());
       make_ref<maintenance::batchrates::UPDATEBATCH>()->SHOW(Usual());
     }},
    {"UPDATEBATCHPART",
     [](Screen& s) {
       test::TempDir dir{"audit_batchscheme"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       s.host().answer_modal(s.modal());
       make_ref<maintenance::batchrates::UPDATEBATCHPART>()->SHOW(Usual());
     }},
    {"UPDATEINSTRATE",
     [](Screen& s) {
       test::TempDir dir{"audit_instrate"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       s.host().answer_modal(s.modal());
       make_ref<maintenance::batchrates::UPDATEINSTRATE>()->SHOW(Usual());
     }},
    {"PACKINGREPOSTING",
     [](Screen& s) {
       test::TempDir dir{"audit_packrepost"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       auto sys = make_ref<settings::SYSCONSTCLASS>();
       sys->MULTISERIES = true;
       settings::set_sysconst(sys);
       s.host().answer_modal(s.modal());
       make_ref<maintenance::reposting::PACKINGREPOSTING>()->SHOW(Usual());
       settings::set_sysconst({});
     }},
    {"PCHALLANREPOSTING",
     [](Screen& s) {
       test::TempDir dir{"audit_chlnrepost"};
       rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
       s.host().answer_modal(s.modal());
       make_ref<maintenance::reposting::PCHALLANREPOSTING>()->SHOW(Usual());
     }},
};

// ---------------------------------------------------------------- the test

class ScreenAudit : public test::QtAppTest<::testing::TestWithParam<Entry>> {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }
};

TEST_P(ScreenAudit, WindowAsTheUserSeesIt) {
  const Entry& e = GetParam();
  Screen s{e.name};
  e.open(s);
  std::vector<Fault> faults = s.faults();
  if (s.looked() == 0) faults.push_back({e.name, "", check::Opened, "the window never came up"});
  std::set<std::string> fired;
  for (const Fault& f : faults) {
    fired.insert(f.check);
    const std::string where = f.window + " " + (f.control.empty() ? "(window)" : f.control) + ": " + f.check;
    if (known(f))
      std::printf("known fault  %s  (%s)\n", where.c_str(), f.detail.c_str());
    else
      ADD_FAILURE() << where << " -- " << f.detail;
  }
  for (const KnownFault& k : kKnownFaults)
    if (e.name == std::string(k.window) && !fired.count(k.check))
      std::printf("no longer fires: {\"%s\", \"%s\"} can leave the table of known faults\n", k.window, k.check);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenAudit, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Entry>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// The checks themselves, on a window built to fail each of them once.
using AuditChecks = test::QtAppTest<>;

TEST_F(AuditChecks, EachCheckFiresOnTheControlAtFault) {
  AuditHost host;
  gui::HostGuard guard{host};
  auto w = make_ref<Window>();
  Window::construct(*w, nullptr);
  w->set_geometry({0, 0}, {1100, 200});  // wider than the screen
  using K = gui::ControlKind;
  auto put = [&](K kind, const char* name, const char* caption, gui::Point at, gui::Dimension size) {
    auto c = make_ref<gui::Control>(kind, name, caption);
    c->set_geometry(at, size);
    w->add_control(c);
    return c;
  };
  // Model coordinates: from the lower-left corner, y upward.
  put(K::Edit, "EMPTY", "", {10, 150}, {0, 0});
  put(K::FixedText, "SC_NAME", "Name", {240, 150}, {50, 18});  // right of its field
  put(K::Edit, "MNAME", "", {100, 150}, {80, 20});
  put(K::Edit, "MCODE", "", {100, 120}, {80, 20});
  put(K::Edit, "MCITY", "", {150, 125}, {80, 20});  // over MCODE
  put(K::PushButton, "PBREMOVE", "&Remove", {300, 10}, {20, 24});
  put(K::FixedText, "SC_PASS", "Password", {10, 60}, {80, 18});
  put(K::Edit, "MSECRET", "", {100, 60}, {80, 20});  // not masked
  put(K::Edit, "MOUT", "", {1090, 10}, {40, 20});    // past the right edge
  put(K::FixedText, "SC_OK", "Fine", {10, 90}, {60, 18});
  put(K::Edit, "MFINE", "", {100, 90}, {80, 20});
  put(K::FixedText, "SC_ABOVE", "Above", {400, 120}, {60, 18});  // above its field: fine
  put(K::Edit, "MBELOW", "", {400, 95}, {80, 20});
  put(K::FixedText, "SC_LONG", "Long label", {400, 150}, {90, 18});  // runs into its field
  put(K::Edit, "MLONG", "", {470, 150}, {80, 20});
  put(K::FixedText, "SC_OVER", "Over", {600, 150}, {60, 18});  // over a button
  put(K::Edit, "MOVER", "", {680, 150}, {80, 20});
  put(K::PushButton, "PBUNDER", "", {640, 140}, {30, 40});
  // A radio button lower than its circle: the view draws it at the
  // circle's height, so nothing is cut.
  put(K::RadioButton, "RBLOW", "", {600, 60}, {60, 8});
  // Padding blanks after a check box's caption are not drawn.
  put(K::CheckBox, "CBPADDED", "Stock by Batch                    ", {700, 60}, {130, 20});
  std::vector<Fault> faults;
  {
    qt::WindowView view{w};
    screens::audit_window(view, "BAD", faults);
  }
  std::set<std::pair<std::string, std::string>> got;
  for (const Fault& f : faults) got.insert({f.control, f.check});
  const std::set<std::pair<std::string, std::string>> want = {
      {"", check::Screen},           {"EMPTY", check::Size},      {"SC_NAME", check::Label},
      {"MCODE", check::Overlap},     {"PBREMOVE", check::Clipped}, {"MSECRET", check::Masked},
      {"MOUT", check::Inside},       {"SC_LONG", check::Label},   {"SC_OVER", check::Label},
  };
  EXPECT_EQ(got, want);
  w->DESTROY();
}

}  // namespace
