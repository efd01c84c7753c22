// ORXEXPORTFILES: the window that starts the export of the collector's
// sales files of a month, or purchase files of a period, from the VX or the
// Zorin tables.
//
// A parameter window of two variants. Sales: the month (MM/YYYY) and the
// four options (free quantity, discount, customer address, telephone).
// Purchase: a From and an UpTo date. OK checks the entry, stores it and
// runs the export (exports.h) into the company's data folder; the window
// closes once the export has run, and stays open on an empty entry. A
// failed export is shown in an error box and leaves the month's older files
// as they were; values that did not fit their fields are listed after a
// completed export.
#pragma once

#include <string>

#include "transfer/orx/exports.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::transfer {

class ORXEXPORTFILES : public ui::PARAMETERDATAWINDOW {
 public:
  ORXEXPORTFILES();
  ~ORXEXPORTFILES() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using ui::PARAMETERDATAWINDOW::SHOW;
  // Builds the rows of the variant on the first call and shows the window
  // centred; a later call only shows it again.
  ORXEXPORTFILES& SHOW(bool sale, std::string_view package);
  // OK: false while the window must stay open.
  bool UPDATEPARAM();
  void DESTROY() override;

  // The runs of the export, as the request the window built.
  ExportResult EXPORTSALES();
  ExportResult EXPORTSALESZORIN();
  ExportResult EXPORTPURCHASE();

  bool LSALEFLAG = true;
  std::string MSTKCODE;
  rt::Date DATEFROM;
  rt::Date DATEUPTO;
  bool TRANSFRQTY = false;
  bool TRANSDISC = false;
  bool TRANSADDR = false;
  bool TRANSTEL = false;
  std::string MPACKAGE;

  // The last export's result (none before OK ran one).
  const ExportResult& last_result() const { return last_; }

 private:
  ExportResult run(ExportKind kind, Source source);
  ExportResult last_;
  rt::Ref<rt::Object> callbacks_;
};

// The proposed periods: the sales month is that of the working date less
// 28 days; the purchase period runs from the 26th of the month before the
// working date's to the 25th of the working date's month.
rt::Date proposed_sales_month(rt::Date working);
struct Period {
  rt::Date from, upto;
};
Period proposed_purchase_period(rt::Date working);

void register_export_window();

}  // namespace quim::transfer
