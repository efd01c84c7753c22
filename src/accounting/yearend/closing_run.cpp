#include "accounting/yearend/closing_run.h"

#include "accounting/yearend/closefiles.h"
#include "accounting/yearend/closing_services.h"
#include "accounting/yearend/newcompany.h"
#include "accounting/yearend/transfer.h"
#include "company/company.h"
#include "company/companylist.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "ui/dialogs/paramwindow.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::yearend {

using rt::Symbol;
using rt::Usual;

ClosingServices& closing_services() {
  static ClosingServices s;
  return s;
}

namespace {

std::string text_of(const Usual& v) { return v.is_string() ? std::string(v.as_string()) : std::string(); }
rt::Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }

std::string without_trailing_separator(std::string d) {
  while (d.size() > 1 && (d.back() == '/' || d.back() == '\\')) d.pop_back();
  return d;
}

std::string current_company_id(const std::string& old_dir) {
  if (company::company_services().current_company) {
    if (rt::Ref<rt::Object> c = company::company_services().current_company()) {
      const std::string id = util::trim(text_of(c->get(Symbol("ISNO"))));
      if (!id.empty()) return id;
    }
  }
  // The row whose folder is the old folder.
  data::OpenedTable<company::COMPANY> list({.access = data::Access::ReadOnly, .quiet = true});
  if (!list) return {};
  const std::string base = rt::upper_ascii(old_dir.substr(old_dir.find_last_of("/\\") + 1));
  for (list->GOTOP(); !list->EOF_(); list->SKIP()) {
    const std::string dir = util::trim(text_of(list->FIELDGET(Usual("CODIR"))));
    const std::string tail = rt::upper_ascii(
        dir.substr(dir.find_last_of("/\\") == std::string::npos ? 0 : dir.find_last_of("/\\") + 1));
    if (tail == base) return util::trim(text_of(list->FIELDGET(Usual("COISNO"))));
  }
  return {};
}

// The principal companies of the old company, in the order of their codes.
std::vector<std::string> principal_companies(const ClosingContext& ctx) {
  if (!ctx.settings.MULTIPCOMP) return {std::string()};
  std::vector<std::string> out;
  data::InitArgs a;
  a.file = Usual(table_path(ctx.OLDDIR, "PCOMPANY.DBF"));
  rt::Ref<data::DBFSERVER> s = rt::make_ref<data::DBFSERVER>();
  s->INIT(data::unopened(a));
  data::OpenedTable<data::DBFSERVER> t(
      s, {.access = data::Access::Exclusive, .order = Usual("PC_CD"), .optional = true, .quiet = true});
  if (t)
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) out.push_back(util::trim(text_of(t->FIELDGET(Usual("PCCODE")))));
  if (out.empty()) out.push_back(std::string());
  return out;
}

bool ask(const ClosingRequest& r, const std::string& caption, const std::string& text) {
  if (r.ask) return r.ask(caption, text);
  return util::yes_no_box(caption, text);
}

void show_failure(const StepResult& f, bool removal) {
  std::string text = "The closing stopped: " + f.step + "\nFile: " + f.file + "\n" + f.reason;
  if (removal)
    text +=
        "\nThe new company is complete. Run the closing of this company again to finish removing the records "
        "that moved into the new year.";
  else
    text += "\nNothing was changed in the old company.";
  util::error_box(text);
}

// Runs a step; a run-time error inside it becomes the step's failure.
template <class F>
StepResult guarded(const std::string& step, const std::string& file, F&& f) {
  try {
    return f();
  } catch (const std::exception& ex) {
    return StepResult::failed(step, file, ex.what());
  }
}

// Puts the program's settings objects back as the old company has them and
// the company constants' principal back, however the run ends.
struct SettingsBack {
  std::string folder, pcomp;
  bool armed = false;
  ~SettingsBack() {
    if (!armed) return;
    try {
      restore_settings_from(folder, pcomp);
    } catch (...) {
    }
  }
};

// Finishes the removals an earlier run left in its journal.
ClosingOutcome finish_removals(const ClosingRequest& request, const std::string& old_dir) {
  ClosingOutcome out;
  std::vector<Removal> entries;
  std::size_t done = 0;
  rt::Date closing;
  read_journal(old_dir, entries, done, out.new_id, closing);
  util::info_box("Close Data",
                 "The closing into company " + out.new_id +
                     " had not finished removing the records of the new year from this company.\n"
                     "They are removed now.");
  if (StepResult r = run_removals(old_dir, closing, entries, done, request.show_msg); !r) {
    out.failure = r;
    show_failure(r, true);
    return out;
  }
  if (closing_services().balvalid && removes_stock_lines(entries))
    closing_services().balvalid(old_dir, "", request.progress2);
  util::info_box("Information", "Completed");
  out.completed = true;
  return out;
}

}  // namespace

ClosingSettings current_closing_settings() {
  ClosingSettings s;
  if (settings::has_sysconst()) {
    const settings::SYSCONSTCLASS& c = settings::sysconst();
    s.USENEGATIVEACTQTY = c.USENEGATIVEACTQTY;
    s.MULTIGODOWN = c.MULTIGODOWN;
    s.MULTIPCOMP = c.MULTIPCOMP;
    s.SPOUTSTANDING = c.SPOUTSTANDING;
    s.STOCKCTRL = c.STOCKCTRL;
    s.MENUITEMS = c.MENUITEMS;
    s.BHNOWIDTH = c.BHNOWIDTH;
  }
  if (settings::has_vxconst()) s.CNFFLAG = settings::vxconst().CNFFLAG;
  s.STARTFY = settings::global_date("STARTFY");
  s.ENDFY = settings::global_date("ENDFY");
  if (s.STARTFY.empty()) s.STARTFY = util::working_dates().STARTFY;
  if (s.ENDFY.empty()) s.ENDFY = util::working_dates().ENDFY;
  return s;
}

bool stock_after(const std::string& folder, const std::string& pcomp, rt::Date closing) {
  data::InitArgs a;
  a.file = Usual(table_path(folder, pcomp + "STOCK.DBF"));
  rt::Ref<data::DBFSERVER> s = rt::make_ref<data::DBFSERVER>();
  s->INIT(data::unopened(a));
  data::OpenedTable<data::DBFSERVER> t(s,
                                       {.access = data::Access::Exclusive, .optional = true, .quiet = true});
  if (!t) return false;
  return t->COUNT(Usual("DTOS(STDATE) > \"" + closing.dtos() + "\"")) > 0;
}

ClosingOutcome close_financial_year(const ClosingRequest& request) {
  ClosingOutcome out;
  ClosingContext ctx;
  ctx.OLDDIR =
      without_trailing_separator(request.old_dir.empty() ? rt::settings().default_dir : request.old_dir);
  if (auto found = os::find_path_ci(ctx.OLDDIR)) ctx.OLDDIR = *found;
  rt::SettingGuard<std::string> in_old(&rt::RunSettings::default_dir, ctx.OLDDIR + "/");

  if (os::find_file_ci(ctx.OLDDIR, "YECLOSE.JNL")) return finish_removals(request, ctx.OLDDIR);

  ctx.MCLOSINGDATE = request.closing;
  ctx.new_start = request.closing + 1;
  ctx.new_end = new_year_end(request.closing);
  ctx.options = request.options;
  ctx.settings = current_closing_settings();
  if (!ctx.settings.SPOUTSTANDING) ctx.options.MTRANSUNPAIDBILLS = false;
  ctx.show_msg = request.show_msg;
  ctx.progress2 = request.progress2;
  ctx.status = [](const std::string& t) {
    if (data::server_services().status_text) data::server_services().status_text(t);
  };
  auto fail = [&](StepResult r, bool box = true) {
    out.failure = r;
    if (box) show_failure(r, false);
    ctx.SHOWMSG("");
    ctx.STATUS("");
    return out;
  };
  if (ctx.MCLOSINGDATE.empty())
    return fail(StepResult::failed("Checking the closing date", ctx.OLDDIR, "the closing date is empty"));

  const std::string remembered_pcomp = settings::has_vxconst() ? settings::vxconst().PCOMP : std::string("1");
  const std::string old_id = request.old_id.empty() ? current_company_id(ctx.OLDDIR) : request.old_id;
  if (old_id.empty())
    return fail(StepResult::failed("Finding the company being closed", "COMPANY.DBF",
                                   "the current company is not in the company list"));

  // The new company's id and its chain of earlier years.
  NewCompanyChoice choice = choose_new_company(old_id, ctx.MCLOSINGDATE);
  if (!choice.result) return fail(choice.result, false);
  const YearChain chain =
      next_year_chain(current_year_chain(), choice.old_row.id, choice.old_row.start, choice.old_row.end);
  ctx.new_id = choice.id;
  ctx.final_dir = choice.final_dir;

  // The temporary folder: a leftover one goes first.
  remove_leftover_folders();
  ctx.NEWDIR = temporary_folder(choice.id);
  os::make_directory(ctx.NEWDIR);
  if (!os::is_directory(ctx.NEWDIR)) {
    util::info_box("Unable to Create New DATA DIR",
                   "Please Create a new company With DATA DIR & ALIAS AS " + util::trim(ctx.final_dir) +
                       "\n Do not select the newly created company & Rerun the "
                       "Procedure in This Company");
    return fail(
        StepResult::failed("Creating the new company's folder", ctx.NEWDIR, "the folder could not be made"),
        false);
  }
  struct TempFolder {
    ClosingContext& ctx;
    bool keep = false;
    ~TempFolder() {
      if (!keep) remove_tree(temporary_folder(ctx.new_id));
    }
  } temp{ctx};
  SettingsBack settings_back{ctx.OLDDIR, remembered_pcomp, false};

  // Checking pass.
  FileList master = GETMASTERFILES();
  const std::vector<std::string> principals = principal_companies(ctx);
  std::vector<bool> recalc(principals.size(), false);
  for (std::size_t i = 0; i < principals.size(); ++i) {
    ctx.PCOMP = principals[i];
    FileList data_files = GETDATAFILES(ctx);
    if (i == 0) {
      ctx.SHOWMSG("Checking Files Existence");
      if (!CHECKEXIST(ctx, master)) {
        DISPERRORLIST(master);
        return fail(StepResult::failed("Checking Files Existence", ctx.OLDDIR, "listed files are missing"),
                    false);
      }
    }
    ctx.SHOWMSG("Checking Files Existence");
    if (!CHECKEXIST(ctx, data_files)) {
      DISPERRORLIST(data_files);
      return fail(StepResult::failed("Checking Files Existence", ctx.OLDDIR, "listed files are missing"),
                  false);
    }
    ctx.SHOWMSG("Checking New Year Data ");
    if (stock_after(ctx.OLDDIR, ctx.PCOMP, ctx.MCLOSINGDATE)) {
      if (ask(request, "Continue",
              "Transaction Exist for New Financial Year in Old Company \nIt Will take Quiet some time.\nDO "
              "You want To "
              "Continue ?")) {
        recalc[i] = true;
      } else {
        util::error_box("Please Delete Transactions\nFor Date > " + util::DTOC2(ctx.MCLOSINGDATE) +
                        "\nFrom Existing Data\nand Run Closing again");
        return fail(
            StepResult::failed("Checking New Year Data", ctx.OLDDIR, "stock lines of the new year exist"),
            false);
      }
    }
  }

  // Transfer pass.
  const OtherFileSources sources = program_file_sources(ctx);
  for (std::size_t i = 0; i < principals.size(); ++i) {
    ctx.PCOMP = principals[i];
    ctx.first_pcomp = i == 0;
    ctx.recalc = recalc[i];
    FileList data_files = GETDATAFILES(ctx);
    ctx.SHOWMSG("Restoring File Names");
    settings_back.armed = true;
    if (settings::has_vxconst()) {
      settings::vxconst().PCOMP = ctx.PCOMP.empty() ? remembered_pcomp : ctx.PCOMP;
      settings::vxconst().INITFILENAME(Usual(ctx.PCOMP));
    }
    StepResult r = StepResult::success();
    if (i == 0)
      r = guarded("Copying the master files", ctx.NEWDIR, [&] { return TRANSFERFILES(ctx, master); });
    if (r) r = guarded("Copying the data files", ctx.NEWDIR, [&] { return TRANSFERFILES(ctx, data_files); });
    if (r) {
      OtherFileSources s = sources;
      if (settings::has_vxconst()) s.print_formats = program_file_sources(ctx).print_formats;
      const FileList others = GETOTHERFILES(ctx, i == 0, s);
      r = guarded("Copying the other files", ctx.NEWDIR, [&] { return TRANSFERFILES(ctx, others); });
    }
    bool new_year = false;
    if (r)
      r = guarded("Moving the records of the new year", ctx.NEWDIR,
                  [&] { return TRANSFERRECORDS(ctx, new_year); });
    if (new_year) recalc[i] = ctx.recalc = true;
    if (r)
      r = guarded("Updating Balance in Current Company", ctx.NEWDIR,
                  [&] { return UPDATEBALANCE(ctx, recalc[i]); });
    if (r)
      r = guarded("Refreshing the new company", ctx.NEWDIR, [&] { return REFRESHNEWCOMPANY(ctx, chain); });
    if (r) r = guarded("Transferring the stock holds", ctx.NEWDIR, [&] { return TRANSFERHOLDRELESE(ctx); });
    if (r)
      r = guarded("Copying the stock history", ctx.NEWDIR, [&] { return COPYSTOCKFILE(ctx, ctx.PCOMP); });
    if (!r) return fail(r);
  }
  ctx.PCOMP = principals.front();

  StepResult r = guarded("Carrying the VAT input credit", ctx.NEWDIR, [&] { return TRANSFERVATCREDIT(ctx); });
  if (r)
    r = guarded("Setting the account balances to zero", ctx.NEWDIR,
                [&] { return zero_account_balances(ctx); });
  if (r)
    r = guarded("Trimming the new company's masters", ctx.NEWDIR, [&] { return clean_new_company(ctx); });
  if (!r) return fail(r);
  ctx.SHOWMSG("Checking Record in File RCHDR");
  const bool receipts = receipts_after_closing(ctx);
  ctx.SHOWMSG("Updating Records Please Wait...");
  ctx.STATUS("Update Bank Recon Please Wait.. ");
  r = guarded("Carrying the bank reconciliation", ctx.NEWDIR, [&] { return TRANSFERBANKRECN(ctx); });
  ctx.STATUS("Update Intcrdrnote Please Wait.. ");
  if (r) r = guarded("Carrying the interest notes", ctx.NEWDIR, [&] { return TRANSFERPENDINGINTCRDR(ctx); });
  ctx.STATUS("Update Chqissue Please Wait.. ");
  if (r) r = guarded("Carrying the issued cheques", ctx.NEWDIR, [&] { return TRANSFERCHEQUEISSUE(ctx); });
  ctx.STATUS("");
  if (!r) return fail(r);

  // The new company is complete: it takes its name and its row.
  ctx.SHOWMSG("Registering the New Company");
  r = guarded("Registering the new company", "COMPANY.DBF",
              [&] { return register_new_company(ctx, choice); });
  if (!r) return fail(r);
  temp.keep = true;
  out.new_id = ctx.new_id;
  out.new_dir = ctx.NEWDIR;

  // The old company gives up what moved.
  if (!ctx.removals.empty()) {
    if (const int err = write_journal(ctx)) {
      out.failure =
          StepResult::failed("Listing the records to remove", journal_path(ctx.OLDDIR), os::error_text(err));
      show_failure(out.failure, true);
      return out;
    }
    r = run_removals(ctx.OLDDIR, ctx.MCLOSINGDATE, ctx.removals, 0, request.show_msg);
    if (!r) {
      out.failure = r;
      show_failure(r, true);
      return out;
    }
  }
  if (closing_services().balvalid && (ctx.options.LRECALCPRODBAL || removes_stock_lines(ctx.removals))) {
    ctx.SHOWMSG("Updating Balance in Old Company");
    for (const std::string& p : principals) closing_services().balvalid(ctx.OLDDIR, p, ctx.progress2);
    if (ctx.progress2) ctx.progress2("");
  }

  if (receipts)
    util::info_box("Information", "Receipts exist in Old Company \nfor Date >" +
                                      util::DTOC2(ctx.MCLOSINGDATE) + "\nPlease Delete them.");
  if (!ctx.close_data_lines.empty()) {
    std::string lines;
    for (const std::string& l : ctx.close_data_lines) lines += l + "\n";
    util::info_box("Close Data", lines);
  }
  if (ctx.options.MTRANSPKSLIP) util::info_box("Close Data", "Please Run Challan Integrity After Closing");
  if (ctx.options.LRECALCPRODBAL)
    util::warning_box("W A R N I N G", "Please run System --> Balance Validation in new company");
  ctx.SHOWMSG("");
  util::info_box("Information", "Completed");
  out.completed = true;
  return out;
}

// ---------------------------------------------------------------- the task object

bool CLOSEDATA::SHOW(const Usual& owner) {
  rt::Ref<rt::Object> keep(this);
  auto w = rt::make_ref<ui::PARAMETERWINDOW>();
  rt::Ref<gui::Window> parent;
  if (owner.is_object()) parent = rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(owner.as_object().get()));
  gui::Window::construct(*w, parent);
  OPARAMWIN = w;
  if (MCLOSINGDATE.empty()) MCLOSINGDATE = settings::global_date("ENDFY");
  if (MCLOSINGDATE.empty()) MCLOSINGDATE = util::working_dates().ENDFY;
  const Usual logic = Usual(rt::Ref<rt::Object>(rt::make_ref<data::LOGICALFS>()));
  const Usual date = Usual(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()));
  const Symbol box("TBCHECKBOX");
  w->ADDPARAM(1, 2, "Enter Closing Date             ", 15, Symbol("MCLOSINGDATE"), 10, Usual(MCLOSINGDATE),
              date, Symbol("TBSINGLELINEEDIT"));
  w->ADDPARAM(2, 2, "Re-Calculate Product Balances  ", 20, Symbol("LRECALCPRODBAL"), 2,
              Usual(options.LRECALCPRODBAL), logic, box);
  w->ADDPARAM(3, 2, "C/F Discontinued Customers     ", 20, Symbol("MDISCONTINUED"), 2,
              Usual(options.MDISCONTINUED), logic, box);
  w->ADDPARAM(4, 2, "Transfer Pending Sales Challans", 20, Symbol("MTRANSPKSLIP"), 2,
              Usual(options.MTRANSPKSLIP), logic, box);
  w->ADDPARAM(5, 2, "Transfer Stock as Opening Balance", 25, Symbol("MTRANSSTOCK"), 2,
              Usual(options.MTRANSSTOCK), logic, box);
  w->ADDPARAM(6, 2, "Transfer Pending Purchase Returns", 25, Symbol("MTRANSPRET"), 2,
              Usual(options.MTRANSPRET), logic, box);
  w->ADDPARAM(7, 2, "Transfer Hold And Release", 25, Symbol("MTRANSHOLD"), 2, Usual(options.MTRANSHOLD),
              logic, box);
  w->ADDPARAM(8, 2, "Transfer Cr./Dr Note (Posting=False,Adj=False)", 35, Symbol("MTRANSCRNOTE"), 2,
              Usual(options.MTRANSCRNOTE), logic, box);
  if (settings::has_sysconst() && settings::sysconst().SPOUTSTANDING)
    w->ADDPARAM(10, 2, "Transfer Unpaid Bills of Sales Person", 25, Symbol("MTRANSUNPAIDBILLS"), 2,
                Usual(options.MTRANSUNPAIDBILLS), logic, box);
  w->ADDPARAM(11, 2, " ", 35, Symbol("MPROGRESS1"), 35, Usual(""), {}, Symbol("TBFIXEDTEXT"));
  w->ADDPARAM(12, 2, " ", 35, Symbol("MPROGRESS2"), 35, Usual(""), {}, Symbol("TBFIXEDTEXT"));
  w->DRAWPARAM("Close Financial Year", {}, Usual(rt::Ref<rt::Object>(this)));
  if (w->destroyed()) return false;
  for (const char* name : {"MPROGRESS1", "MPROGRESS2"})
    if (gui::Control* c = w->GETCONTROL(Symbol(name))) c->set_caption("");
  const bool shown = w->SHOW(Usual());
  OPARAMWIN = nullptr;
  if (!w->destroyed()) w->DESTROY();
  return shown;
}

bool CLOSEDATA::SHOWMSG(const std::string& text) {
  if (OPARAMWIN && !OPARAMWIN->destroyed())
    if (gui::Control* c = OPARAMWIN->GETCONTROL(Symbol("MPROGRESS1"))) c->set_caption(text);
  return true;
}

bool CLOSEDATA::UPDATEPARAM(ui::ParamWindowBase& w) {
  if (!LREINIT) return true;
  auto logic = [&](const char* name, bool fallback) {
    const Usual v = w.GETPARAMVALUE(Symbol(name));
    return v.is_logic() ? v.as_logic() : fallback;
  };
  const Usual d = w.GETPARAMVALUE(Symbol("MCLOSINGDATE"));
  MCLOSINGDATE = d.is_date() ? d.as_date() : rt::Date();
  options.LRECALCPRODBAL = logic("LRECALCPRODBAL", options.LRECALCPRODBAL);
  options.MDISCONTINUED = logic("MDISCONTINUED", options.MDISCONTINUED);
  options.MTRANSPKSLIP = logic("MTRANSPKSLIP", options.MTRANSPKSLIP);
  options.MTRANSSTOCK = logic("MTRANSSTOCK", options.MTRANSSTOCK);
  options.MTRANSPRET = logic("MTRANSPRET", options.MTRANSPRET);
  options.MTRANSHOLD = logic("MTRANSHOLD", options.MTRANSHOLD);
  options.MTRANSCRNOTE = logic("MTRANSCRNOTE", options.MTRANSCRNOTE);
  options.MTRANSUNPAIDBILLS = settings::has_sysconst() && settings::sysconst().SPOUTSTANDING &&
                              logic("MTRANSUNPAIDBILLS", options.MTRANSUNPAIDBILLS);
  if (!util::yes_no_box(
          "Continue",
          "This Process Will Transfer Data,It Will take Quiet some time.\nDo You want to Continue ?"))
    return true;
  CLOSEFINANCIALYEAR();
  return true;
}

bool CLOSEDATA::CLOSEFINANCIALYEAR() {
  rt::Ref<rt::Object> keep(this);
  LREINIT = false;
  struct Idle {
    bool& flag;
    ~Idle() { flag = true; }
  } idle{LREINIT};
  ClosingRequest r;
  r.old_dir = OLDDIR;
  r.closing = MCLOSINGDATE;
  r.options = options;
  r.show_msg = [this](const std::string& t) { SHOWMSG(t); };
  r.progress2 = [this](const std::string& t) {
    if (OPARAMWIN && !OPARAMWIN->destroyed())
      if (gui::Control* c = OPARAMWIN->GETCONTROL(Symbol("MPROGRESS2"))) c->set_caption(t);
  };
  last = close_financial_year(r);
  NEWDIR = last.new_dir;
  return last.completed;
}

bool CLOSEDATA::CHECKNEWYEARDATA() {
  const std::string dir = OLDDIR.empty() ? without_trailing_separator(rt::settings().default_dir) : OLDDIR;
  return stock_after(dir, PCOMP, MCLOSINGDATE);
}

const rt::ClassInfo& CLOSEDATA::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CLOSEDATA& { return static_cast<CLOSEDATA&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CLOSEDATA")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CLOSEDATA>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(a.empty() ? Usual() : a[0])); })
          .method("UPDATEPARAM",
                  [self](rt::Object& o, Args a) {
                    auto* w = !a.empty() && a[0].is_object()
                                  ? dynamic_cast<ui::ParamWindowBase*>(a[0].as_object().get())
                                  : nullptr;
                    return Usual(w ? self(o).UPDATEPARAM(*w) : true);
                  })
          .method("CLOSEFINANCIALYEAR",
                  [self](rt::Object& o, Args) { return Usual(self(o).CLOSEFINANCIALYEAR()); })
          .method("CHECKNEWYEARDATA",
                  [self](rt::Object& o, Args) { return Usual(self(o).CHECKNEWYEARDATA()); })
          .method("SHOWMSG", [self](rt::Object& o, Args a) {
            return Usual(self(o).SHOWMSG(a.empty() ? std::string() : a[0].str()));
          });
  return c;
}

bool CLOSEDATA_command(const Usual& shell) {
  rt::Ref<CLOSEDATA> task = rt::make_ref<CLOSEDATA>();
  task->SHOW(shell);
  return true;
}

void register_closing_class() { rt::register_class(CLOSEDATA::klass()); }

}  // namespace quim::accounting::yearend
