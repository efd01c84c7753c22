#include "accounting/finals/statement.h"

#include "accounting/finals/stview.h"

#include <tuple>

#include "accounting/finals/drilldown.h"
#include "accounting/postingtools.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"

namespace quim::accounting::finals {

using rt::Usual;

STATEMENT::STATEMENT() = default;
STATEMENT::~STATEMENT() = default;

bool STATEMENT::EXPOSE(const Usual&, const Usual& type, const Usual&, const Usual& caption, const Usual& help,
                       const Usual&) {
  // The type and the tables come first: the parameter rows depend on them.
  FSELECT = type.is_number() ? static_cast<long>(type.as_long()) : 0;
  const Usual date = data::global_setting(rt::Symbol("STMTDATE"));
  TRIALDATE = date.is_date() ? date.as_date() : rt::Date();
  if (!open_tables()) return false;
  if (!PARAMWINDOW()) return true;  // made without a window: the caller runs it
  return report::TBWINREPORT::EXPOSE(caption, {}, help);
}

bool STATEMENT::open_tables() {
  if (ACCOUNT && ACCOUNT->USED() && GRLEDGER && GRLEDGER->USED() && SCHEDULE && SCHEDULE->USED()) return true;
  close_tables();
  data::OpenedTable<data::accounting::GRLEDGER> gl(open_in("GL_DV", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::ACCOUNT> a(open_in("AC_SR", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::SCHEDULE> sc(open_in("SC_SR", data::Access::ReadOnly));
  for (const auto& [ok, what, why] : {std::tuple{gl.used(), "ledger", gl.failure()},
                                      std::tuple{a.used(), "account", a.failure()},
                                      std::tuple{sc.used(), "schedule", sc.failure()}}) {
    if (!ok) {
      util::error_box(std::string("Statement: the ") + what + " table could not be opened." +
                      (why.empty() ? std::string() : "\r\n" + why));
      return false;
    }
  }
  GRLEDGER = gl.release();
  ACCOUNT = a.release();
  SCHEDULE = sc.release();
  return true;
}

void STATEMENT::close_tables() {
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(GRLEDGER.get()), static_cast<data::DBFSERVER*>(ACCOUNT.get()),
                             static_cast<data::DBFSERVER*>(SCHEDULE.get())})
    if (s && s->USED()) s->CLOSE();
  GRLEDGER = {};
  ACCOUNT = {};
  SCHEDULE = {};
}

bool STATEMENT::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  return report::TBWINREPORT::DESTROY(window);
}

bool STATEMENT::GRIDCELLDOUBLECLICK(util::TableServer& server) {
  // The two sides of a T-format line are not one line to open.
  if (TFORMAT) return false;
  return SHOWSTATEMENTDETAIL(server, *this);
}

namespace {

Usual object_of(const rt::Ref<rt::Object>& o) { return o ? Usual(o) : Usual(); }

}  // namespace

bool STATEMENT::show_statement_view(const char* letter, bool with_result) {
  rt::Array a{Usual(MDATEFROM),
              Usual(MDATEUPTO),
              Usual(std::string(letter)),
              Usual(COPBAL),
              Usual(CCLBAL),
              Usual(CLASTOPBAL),
              Usual(CLASTCLBAL),
              Usual(COMPLASTYEAR),
              COMPLASTYEAR ? object_of(OBALSERVER) : object_of(OS1SERVER),
              COMPLASTYEAR ? object_of(OBALSERVER1) : object_of(OS2SERVER)};
  if (with_result) {
    a.add(Usual(PAMT));
    a.add(Usual(PLAMT));
    a.add(Usual(HEAD3));
  }
  last_view_arguments_ = a;
  BALANCELSHEET::open(OOWNER, a);
  return true;
}

bool STATEMENT::TRLASTYEAR() { return show_statement_view("T", true); }
bool STATEMENT::PLLASTYEAR() { return show_statement_view("P", true); }
bool STATEMENT::BLLASTYEAR() { return show_statement_view("B", false); }
bool STATEMENT::FFLASTYEAR() { return show_statement_view("F", false); }

bool run_schedule_print(gui::Window* owner, long schedule, std::string name, rt::Date from, rt::Date upto,
                        double closing, double opening, bool movement_only) {
  auto st = rt::make_ref<STATEMENT>();
  st->INIT(owner, false, false, true);
  st->LINECOUNT = 1;
  st->FDATE = upto;
  st->MDATEFROM = from;
  st->MDATEUPTO = upto;
  st->TRIALDATE = upto;
  if (!st->open_tables()) return false;
  st->PRINTOPT = report::kGrid;
  st->FSELECT = kScheduleOne;
  st->CCLBAL = closing;
  st->COPBAL = opening;
  st->MSCISNO = schedule;
  st->MSCNAME = std::move(name);
  st->recompute_figures(movement_only);
  st->DIRECTRUN();  // its answer is whether a parameter window would close
  st->close_tables();
  return st->last_run().ran && !st->last_run().failed;
}

// ---- class -------------------------------------------------------------------------------

namespace {

ui::ParamWindowBase* as_param(const Usual& u) {
  return u.is_object() ? dynamic_cast<ui::ParamWindowBase*>(u.as_object().get()) : nullptr;
}

Usual object(const rt::Ref<report::TBREPORTCOL>& c) { return c ? Usual(rt::Ref<rt::Object>(c)) : Usual(); }

}  // namespace

const rt::ClassInfo& STATEMENT::klass() {
  static const rt::ClassInfo c = [] {
    using Args = std::span<const Usual>;
    auto self = [](rt::Object& o) -> STATEMENT& { return static_cast<STATEMENT&>(o); };
    rt::ClassInfo k("STATEMENT", &report::TBWINREPORT::klass());
    std::move(k)
        .factory([] { return rt::Ref<rt::Object>(rt::make_ref<STATEMENT>()); })
        .method("CLSTKUPDATEPARAM",
                [self](rt::Object& o, Args a) { return Usual(self(o).CLSTKUPDATEPARAM(as_param(rt::arg(a, 0)))); })
        .method("PBCLOSINGSTOCK", [self](rt::Object& o, Args) { return Usual(self(o).PBCLOSINGSTOCK()); })
        .method("PBCOLLECTDIRECT", [self](rt::Object& o, Args) { return Usual(self(o).PBCOLLECTDIRECT()); })
        .method("TRLASTYEAR", [self](rt::Object& o, Args) { return Usual(self(o).TRLASTYEAR()); })
        .method("PLLASTYEAR", [self](rt::Object& o, Args) { return Usual(self(o).PLLASTYEAR()); })
        .method("BLLASTYEAR", [self](rt::Object& o, Args) { return Usual(self(o).BLLASTYEAR()); })
        .method("FFLASTYEAR", [self](rt::Object& o, Args) { return Usual(self(o).FFLASTYEAR()); })
        .method("SEPSSERVER", [self](rt::Object& o, Args) { return Usual(self(o).SEPSSERVER()); })
        .method("FILLBALDATA", [self](rt::Object& o, Args) { return Usual(self(o).FILLBALDATA()); })
        .method("PRINTBALSERVER", [self](rt::Object& o, Args) { return Usual(self(o).PRINTBALSERVER()); })
        .method("PRINTHEAD3",
                [self](rt::Object& o, Args a) { return Usual(self(o).PRINTHEAD3((rt::arg(a, 0).is_logic() && rt::arg(a, 0).as_logic()))); })
        .access("FSELECT", [self](rt::Object& o) { return Usual(self(o).FSELECT); })
        .access("MSELECT", [self](rt::Object& o) { return Usual(self(o).MSELECT); })
        .access("FDATE", [self](rt::Object& o) { return Usual(self(o).FDATE); })
        .access("TRIALDATE", [self](rt::Object& o) { return Usual(self(o).TRIALDATE); })
        .access("MDATEFROM", [self](rt::Object& o) { return Usual(self(o).MDATEFROM); })
        .access("MDATEUPTO", [self](rt::Object& o) { return Usual(self(o).MDATEUPTO); })
        .access("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); })
        .access("MSCNAME", [self](rt::Object& o) { return Usual(self(o).MSCNAME); })
        .access("F_CODE", [self](rt::Object& o) { return Usual(self(o).F_CODE); })
        .access("HEAD1", [self](rt::Object& o) { return Usual(self(o).HEAD1); })
        .access("HEAD2", [self](rt::Object& o) { return Usual(self(o).HEAD2); })
        .access("HEAD3", [self](rt::Object& o) { return Usual(self(o).HEAD3); })
        .access("COPBAL", [self](rt::Object& o) { return Usual(self(o).COPBAL); })
        .access("CCLBAL", [self](rt::Object& o) { return Usual(self(o).CCLBAL); })
        .access("COMPLASTYEAR", [self](rt::Object& o) { return Usual(self(o).COMPLASTYEAR); })
        .access("TFORMAT", [self](rt::Object& o) { return Usual(self(o).TFORMAT); })
        .access("OPRINT", [self](rt::Object& o) { return Usual(self(o).OPRINT); })
        .access("NAMECOL", [self](rt::Object& o) { return object(self(o).NAMECOL); })
        .access("SCHNOCOL", [self](rt::Object& o) { return object(self(o).SCHNOCOL); })
        .access("ACISNOCOL", [self](rt::Object& o) { return object(self(o).ACISNOCOL); })
        .access("AMTCOL", [self](rt::Object& o) { return object(self(o).AMTCOL); })
        .access("TOTAMTCOL", [self](rt::Object& o) { return object(self(o).TOTAMTCOL); });
    return k;
  }();
  return c;
}

void register_statement_class() { rt::register_class(STATEMENT::klass()); }

}  // namespace quim::accounting::finals
