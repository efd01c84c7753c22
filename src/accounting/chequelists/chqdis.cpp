#include "accounting/chequelists/chqdis.h"

#include "accounting/chequelists/chequerules.h"
#include "accounting/chequelists/listcommon.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::chequelists {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

bool CHQDIS::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  return report::TBWINREPORT::EXPOSE(Usual("Cheque Dishonored List"));
}

bool CHQDIS::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool CHQDIS::DEFINECOLUMNS() {
  VDATECOL = ADDCOLUMN(Symbol("VDATECOL"), "Vh.Date", rt::make_ref<data::DATEFSYY>(), column_options(1, "FONTNORMAL"));
  VNOCOL = ADDCOLUMN(Symbol("VNOCOL"), "Voucher no.", rt::make_ref<data::CHARACTERFS>(15),
                     column_options(1, "FONTCONTINUE"));
  DVNOCOL = ADDCOLUMN(Symbol("DVNOCOL"), "DepositVhno", rt::make_ref<data::CHARACTERFS>(15),
                      column_options(1, "FONTCONTINUE"));
  auto amount = column_options(2, "FONTCONTINUE", true, true);
  amount.picture = side_picture("9999999.99");
  VHAMTCOL = ADDAMTCOLUMN(Symbol("VHAMTCOL"), "Amount (Rs.)", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  DESCCOL = ADDCOLUMN(Symbol("DESCCOL"), "Description", rt::make_ref<data::CHARACTERFS>(20),
                      column_options(1, "FONTCONTINUE"));
  return true;
}

bool CHQDIS::START() {
  LPRINTLINE = false;
  REPONAME = "Summary Cheque Dishonored Voucher wise From " + DATEFROM.dtoc() + " Upto " + DATEUPTO.dtoc();
  data::OpenedTable<data::DBFSERVER> headers(data::create_table(Symbol("VHEADER"), data::unopened()),
                                             open_in("VH_DT", data::Access::ReadOnly, true));
  data::OpenedTable<data::DBFSERVER> narrations(data::create_table(Symbol("GLPART"), data::unopened()),
                                                open_in("GP_SR", data::Access::ReadOnly, true));
  if (!headers || !narrations) {
    if (!headers && !headers.failure().empty()) report_unreadable("VHEADER", headers.failure());
    if (!narrations && !narrations.failure().empty()) report_unreadable("GLPART", narrations.failure());
    PRINTOFF(!ONSCREEN(), {}, true);
    return true;
  }
  util::NotificationPause quiet_headers(*headers);
  util::NotificationPause quiet_narrations(*narrations);
  headers->SEEK(Usual(DATEFROM.dtos()), Usual(true));
  for (; CONTINUED && !headers->EOF_() && !(DATEUPTO < date_at(*headers, "VHDATE")); headers->SKIP(1)) {
    if (FIRSTTIME) {
      CONTINUED = PRINTGROUPHEADING(true);
      FIRSTTIME = false;
    }
    const std::string series = padded(text_at(*headers, "VHVTSERIES"), 3);
    const std::string number = padded(text_at(*headers, "VHNO"), 6);
    // The voucher's own narration is kept under the item number of two blanks.
    if (!narrations->SEEK(Usual(series + number + "  "))) continue;
    const std::string line = text_at(*narrations, "GPPART");
    if (!marks_dishonoured(line)) continue;
    VDATECOL->VALUE(Usual(date_at(*headers, "VHDATE")));
    VNOCOL->VALUE(Usual(series + "-" + number));
    DVNOCOL->VALUE(Usual(text_at(*headers, "VHREFVNO")));
    VHAMTCOL->VALUE(Usual(number_at(*headers, "VHAMOUNT")));
    DESCCOL->VALUE(Usual(util::trim(line)));
    QOUTCOLS(Symbol("DATA"));
  }
  PRINTOFF(!ONSCREEN(), {}, true);
  return true;
}

const rt::ClassInfo& CHQDIS::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("CHQDIS", &report::TBWINREPORT::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<CHQDIS>());
  });
  return c;
}

}  // namespace quim::accounting::chequelists
