#include "maintenance/validation/balvalid.h"

#include "accounting/ledgerfaults.h"

#include <optional>

#include "data/fieldspecs.h"
#include "data/inventory/stock/locstock.h"
#include "data/opened_table.h"
#include "maintenance/repairs/repair_run.h"
#include "maintenance/reposting/frame.h"
#include "maintenance/validation/balvalid_run.h"
#include "maintenance/validation/batchchecks.h"
#include "maintenance/validation/commonbal.h"
#include "maintenance/validation/expirybal.h"
#include "maintenance/validation/notestock.h"
#include "maintenance/validation/stockbal.h"
#include "maintenance/validation/stockdate.h"
#include "platform/gui/host.h"
#include "platform/runtime/error.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::maintenance::validation {

using data::DBFSERVER;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kCaption = "Balance Validation";

Usual spec(rt::Ref<rt::Object> o) { return Usual(std::move(o)); }

bool logic_value(const Usual& v) { return v.is_logic() && v.as_logic(); }

struct Options {
  bool by_batch = true, expiry = true, shortage_surplus_offered = false, godowns = false;
  std::string batch_word = "Batch No.";
};

Options options() {
  Options o;
  if (!settings::has_sysconst()) return o;
  const settings::SYSCONSTCLASS& s = settings::sysconst();
  o.by_batch = s.STOCKBYBATCH;
  o.expiry = s.USEEXPIRY;
  o.shortage_surplus_offered = util::trim(s.STOCKCTRL) == "3";
  o.godowns = s.MULTIGODOWN;
  o.batch_word = util::trim(s.BTNAME);
  return o;
}

}  // namespace


bool BALVALID::SHOW(rt::Ref<gui::Window> owner, bool ask, bool check_batch_numbers, bool validate_balances,
                    bool duplicate_batches, bool dates, bool repost_notes, bool expiry_balances,
                    rt::Ref<gui::Control> message_control) {
  rt::Ref<rt::Object> keep(this);
  owner_ = owner;
  ASKQUESTION = ask;
  LCHECKBHNO = check_batch_numbers;
  LVALIDATEBAL = validate_balances;
  LCHECKDUPLICATEBH = duplicate_batches;
  LCHECKDATES = dates;
  LREPOSTCRNOTE = repost_notes;
  LVALIDATEEXBAL = expiry_balances;
  MSGCONTROL = message_control;
  if (!ASKQUESTION) return UPDATEPARAM();  // no window to wait on: the run starts at once

  const Options o = options();
  OPARAMWIN = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*OPARAMWIN, owner);
  const Usual box(Symbol("TBCHECKBOX"));
  long row = 0;
  auto add = [&](const std::string& caption, long width, const char* name, bool value) {
    OPARAMWIN->ADDPARAM(++row, 2L, caption, width, Symbol(name), 1L, Usual(value),
                        spec(rt::make_ref<data::LOGICALFS>()), box);
  };
  add("Repost Cr. Notes In Stock", 20, "LREPOSTCRNOTE", LREPOSTCRNOTE);
  if (o.by_batch) add(o.batch_word + " To Be Checked", 20, "LCHECKBHNO", LCHECKBHNO);
  add("Correct Duplicate " + o.batch_word, 20, "LCHECKDUPLICATEBH", LCHECKDUPLICATEBH);
  add("Validate Item Balances       ", 20, "LVALIDATEBAL", LVALIDATEBAL);
  add("Update Date and Stockist In Stock", 25, "LCHECKDATES", LCHECKDATES);
  add(std::string("Validate ") + (o.expiry ? "Exp.Brkg" : "Breakage") + " Balances", 20, "LVALIDATEEXBAL",
      LVALIDATEEXBAL);
  if (o.shortage_surplus_offered) add("Auto Create Shortage/Surplus.(Stock is diff.)", 25, "SSYN", SSYN);
  if (o.godowns) add("Update Stock Location Wise", 20, "LLOCATIONWISE", LLOCATIONWISE);
  if (!MSGCONTROL)
    OPARAMWIN->ADDPARAM(++row, 1L, "", 45L, Symbol("CMSG"), 1L, Usual(" "),
                        spec(rt::make_ref<data::CHARACTER50>()), Symbol("TBFIXEDTEXT"));
  OPARAMWIN->DRAWPARAM(Usual(kCaption), Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(keep), Usual(true));
  if (OPARAMWIN->destroyed()) return false;
  const bool ok = OPARAMWIN->SHOW(Usual());
  OPARAMWIN->OCALLBACKOBJECT = nullptr;
  return ok;
}

bool BALVALID::POSTINIT() {
  if (!MSGCONTROL && OPARAMWIN) {
    if (gui::Control* c = OPARAMWIN->GETCONTROL(Symbol("CMSG"))) {
      MSGCONTROL = rt::Ref<gui::Control>(c);
      c->set_font(gui::Font{"MS Sans Serif", 8, true});
    }
  }
  return true;
}

bool BALVALID::SHOWMSG(std::string_view text) {
  if (MSGCONTROL) MSGCONTROL->set_caption(text);
  return true;
}

bool BALVALID::UPDATEPARAM() {
  rt::Ref<rt::Object> keep(this);
  if (ASKQUESTION && OPARAMWIN) {
    const Options o = options();
    auto read = [&](const char* name) { return logic_value(OPARAMWIN->GETPARAMVALUE(Symbol(name))); };
    if (o.by_batch) LCHECKBHNO = read("LCHECKBHNO");
    LCHECKDUPLICATEBH = read("LCHECKDUPLICATEBH");
    LVALIDATEBAL = read("LVALIDATEBAL");
    LVALIDATEEXBAL = read("LVALIDATEEXBAL");
    LCHECKDATES = read("LCHECKDATES");
    LREPOSTCRNOTE = read("LREPOSTCRNOTE");
    SSYN = read("SSYN");
    if (o.godowns) LLOCATIONWISE = read("LLOCATIONWISE");
  }
  // From the menu the company is this station's alone while the jobs run.
  std::optional<repairs::CompanyAlone> alone;
  if (ASKQUESTION) {
    alone.emplace();
    if (!alone->ok()) {
      outcome_ = "Sharing By Others";
      return false;
    }
  }
  reposting::RepairLog log(kCaption);
  reposting::RunProgress progress(ASKQUESTION && gui::has_host(), owner_, kCaption);
  JobContext ctx(
      &log,
      [&](std::string_view text, long done, long total) {
        SHOWMSG(text);
        progress.document(text, done, total);
      },
      [&] { return progress.quit_requested(); });
  std::string failure;
  try {
    run_jobs(ctx);
  } catch (const rt::RuntimeError& e) {
    failure = std::string("The balance validation stopped: ") + e.what();
    log.note(failure);
  }
  stopped_ = ctx.stopped();
  if (stopped_) log.note("stopped by the user");
  log.close("BALVALID");
  progress.close();
  outcome_ = log.counts_text();
  if (!log.failure().empty()) outcome_ += ". " + log.failure();
  if (ASKQUESTION) {
    if (gui::has_host()) gui::host().status_text("");
    if (!failure.empty())
      util::error_box(failure);
    else
      util::info_box("Information", std::string(stopped_ ? "Stopped" : "Completed") + ": " + outcome_);
  }
  return true;
}

void BALVALID::run_jobs(JobContext& ctx) {
  BatchCheckReport report;
  report.message = [this](std::string_view text) { SHOWMSG(text); };
  report.log = ctx.log();
  if (LREPOSTCRNOTE && !ctx.stop()) repost_note_stock(ctx);
  if (LCHECKBHNO && !ctx.stop()) check_batch_numbers(report);
  // The books' own invariants, when the company keeps its accounts here:
  // each fault goes to the log in words.
  if (LVALIDATEBAL && util::ISDIREXIST(util::data_path("ACCOUNT.DBF")) &&
      util::ISDIREXIST(util::data_path("GRLEDGER.DBF")))
    for (const std::string& fault : accounting::ledger_faults()) ctx.note("Ledger: " + fault);

  data::OpenedTable<DBFSERVER> products(data::create_table(Symbol("PRODUCT"), data::unopened()),
                                        {.order = Usual("PD_CD"), .quiet = true});
  data::OpenedTable<DBFSERVER> batches(data::create_table(Symbol("BATCH"), data::unopened()),
                                       {.order = Usual("BH_PB"), .quiet = true});
  data::OpenedTable<DBFSERVER> ex_batches(data::create_table(Symbol("EXBATCH"), data::unopened()),
                                          {.order = Usual("BH_PB"), .optional = true, .quiet = true});
  data::OpenedTable<DBFSERVER> stock(data::create_table(Symbol("STOCK"), data::unopened()),
                                     {.order = Usual("St_pb"), .quiet = true});
  if (!products || !batches || !stock) {
    const std::string why = "The product, batch or stock table could not be opened.";
    ctx.note(why);
    if (ASKQUESTION) util::error_box(why);
    return;
  }
  if (LCHECKDUPLICATEBH && !ctx.stop()) {
    if (ex_batches)
      check_duplicate_batches(*batches, *ex_batches, LVALIDATEBAL, LVALIDATEEXBAL, report);
    else
      merge_duplicate_batches(*batches, "BATCH", report);
  }
  if (LVALIDATEBAL && !ctx.stop()) {
    const Usual common = data::global_setting(Symbol("COMDATAVXZN"));
    if (common.is_logic() && common.as_logic()) {
      validate_common_balances(*products, false, "", ctx);
    } else {
      const StockBalanceResult r =
          validate_stock_balances({*products, *batches, *stock}, StockBalanceOptions::current(SSYN), ctx);
      for (const std::string& letter : r.undefined_series) util::error_box("Undefined Series : " + letter);
    }
  }
  if (LCHECKDATES && !ctx.stop()) update_stock_dates(*stock, ctx);
  if (LVALIDATEEXBAL && !ctx.stop() && ex_batches) validate_expiry_balances({*products, *ex_batches, *stock}, ctx);
  if (LLOCATIONWISE && !ctx.stop()) {
    const data::inventory::LocationStockResult r = data::inventory::STKLOCBALVALID();
    if (!r.ok()) ctx.note("the location stock was not rebuilt whole");
  }
}

const rt::ClassInfo& BALVALID::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> BALVALID& { return static_cast<BALVALID&>(o); };
  auto flag = [](Args a, std::size_t i, bool dflt) {
    const Usual v = rt::arg(a, i);
    return v.is_logic() ? v.as_logic() : dflt;
  };
  static const rt::ClassInfo c =
      rt::ClassInfo("BALVALID")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<BALVALID>()); })
          .method("SHOW",
                  [self, flag](rt::Object& o, Args a) {
                    rt::Ref<gui::Window> owner;
                    if (rt::arg(a, 0).is_object())
                      if (auto* w = dynamic_cast<gui::Window*>(rt::arg(a, 0).as_object().get()))
                        owner = rt::Ref<gui::Window>(w);
                    rt::Ref<gui::Control> msg;
                    if (rt::arg(a, 8).is_object())
                      if (auto* ctl = dynamic_cast<gui::Control*>(rt::arg(a, 8).as_object().get()))
                        msg = rt::Ref<gui::Control>(ctl);
                    return Usual(self(o).SHOW(owner, flag(a, 1, true), flag(a, 2, false), flag(a, 3, false),
                                              flag(a, 4, false), flag(a, 5, false), flag(a, 6, false),
                                              flag(a, 7, false), msg));
                  })
          .method("POSTINIT", [self](rt::Object& o, Args) { return Usual(self(o).POSTINIT()); })
          .method("SHOWMSG",
                  [self](rt::Object& o, Args a) {
                    const Usual v = rt::arg(a, 0);
                    return Usual(self(o).SHOWMSG(v.is_string() ? v.str() : std::string()));
                  })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); });
  return c;
}

bool run_closing_balance_validation(rt::Ref<gui::Control> progress) {
  rt::Ref<BALVALID> task = rt::make_ref<BALVALID>();
  return task->SHOW(nullptr, false, true, true, true, false, false, true, std::move(progress));
}

bool show_balance_validation(gui::Window* owner) {
  rt::Ref<BALVALID> task = rt::make_ref<BALVALID>();
  return task->SHOW(rt::Ref<gui::Window>(owner), true, false, false, false, false, false, false, nullptr);
}

void register_balance_validation_class() { rt::register_class(BALVALID::klass()); }

}  // namespace quim::maintenance::validation
