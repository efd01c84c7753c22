#include <cmath>
#include <tuple>

#include "accounting/finals/lastyear.h"
#include "accounting/finals/statement.h"
#include "accounting/postingtools.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

long setting_long(const char* name) {
  const Usual v = data::global_setting(Symbol(name));
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}

void say_not_found(const std::string& reason) { util::info_box("Information", reason); }

}  // namespace

bool STATEMENT::FINALLAST(const std::string& code) {
  if (!OASERVER) OASERVER = rt::make_ref<SCACARRAYSERVER>();
  last_figures = {};
  const Usual number = data::global_setting(Symbol("LASTYEARCOIS"));
  const bool named = number.is_string() && !util::trim(number.as_string()).empty();
  std::string reason;
  const std::optional<LastYearCompany> company = last_year_company(&reason);
  if (!company) {
    say_not_found(reason);
    return named;
  }
  // Last year's tables, by the full path of its folder and only read: the
  // process's own folder and last year's report columns stay as they are.
  data::InitArgs args;
  args.folder = Usual(company->folder);
  data::OpenedTable<data::accounting::SCHEDULE> sc(
      data::OpenAs{.access = data::Access::ReadOnly, .order = Usual("SC_SR"), .quiet = true}, args);
  data::OpenedTable<data::accounting::ACCOUNT> ac(
      data::OpenAs{.access = data::Access::ReadOnly, .order = Usual("AC_SC"), .quiet = true}, args);
  data::OpenedTable<data::accounting::GRLEDGER> gl(
      data::OpenAs{.access = data::Access::ReadOnly, .order = Usual("GL_DV"), .quiet = true}, args);
  if (!sc || !ac || !gl) {
    const std::string why = !sc ? sc.failure() : !ac ? ac.failure() : gl.failure();
    if (!why.empty()) data::inventory::log_line("Last year's company: " + why);
    say_not_found("Path For Last Year Company Not Found");
    return true;
  }
  MLASTDATEUPTO = previous_year_end(MDATEUPTO);
  MLASTDATEFROM = previous_year_start(MDATEFROM);
  const bool movement = FSELECT == kTrading || FSELECT == kProfitLoss || FSELECT == kFundFlow;
  last_figures = trialbal::period_balances(MLASTDATEFROM, MLASTDATEUPTO, movement, *ac, *gl, &*sc,
                                           setting_long("CLSTKSNO"), setting_long("OPSTKSNO"));
  // A ledger without a line from the start of last year's period on gives
  // no figures at all.
  gl->SETORDER(Usual("GL_DV"));
  gl->SEEK(Usual(MLASTDATEFROM.dtos()), Usual(true));
  if (gl->EOF_())
    for (auto& a : last_figures.accounts) a.amount = 0;
  const BuildResult r = build_statement(*OASERVER, last_figures, &*sc, code, MLASTDATEUPTO, MLASTDATEFROM - 1,
                                        CLASTCLBAL, CLASTOPBAL, true);
  PLAMT = r.result;
  MLCTOTAL = r.first;
  MLDTOTAL = r.second;
  return true;
}

}  // namespace quim::accounting::finals
