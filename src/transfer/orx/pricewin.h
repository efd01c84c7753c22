// ORXMRPPTREXPORT: the window that starts the export of the batch prices
// of a period's purchases (exports.h) from the VX or the Zorin books.
//
// A parameter window asking for a From and an UpTo date, proposed from the
// working date (the 26th of the month before, the 25th of its month). OK
// with an empty date says "Empty Date" and keeps the window open;
// otherwise it runs the export from the first day of the From month to the
// UpTo date into the company's data folder and closes. A failed export is
// shown in an error box and leaves the month's older file as it was; values
// that did not fit their fields are listed after a completed export.
//
// The transfer commands create it by name and send SHOW (stockist code,
// package code): the VX package code ("U") reads the VX tables into the
// M file, any other code the Zorin tables into the R file.
#pragma once

#include <string>
#include <string_view>

#include "transfer/orx/exports.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::transfer {

class ORXMRPPTREXPORT : public ui::PARAMETERDATAWINDOW {
 public:
  ORXMRPPTREXPORT();
  ~ORXMRPPTREXPORT() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using ui::PARAMETERDATAWINDOW::SHOW;
  // Builds the rows on the first call and shows the window centred; a
  // later call only shows it again, keeping what was typed.
  ORXMRPPTREXPORT& SHOW(std::string_view stockist_code, std::string_view package);
  // OK: false while the window must stay open.
  bool UPDATEPARAM();
  void DESTROY() override;

  // The export of the package's books, as the window's values ask.
  ExportResult EXPORTPURCHASE();
  ExportResult EXPORTPURCHASEZORIN();

  std::string MSTKCODE;
  rt::Date DATEFROM;
  rt::Date DATEUPTO;
  std::string LPACKAGE = "U";

  const ExportResult& last_result() const { return last_; }

 private:
  ExportResult run(Source source);
  ExportResult last_;
  rt::Ref<rt::Object> callbacks_;
};

void register_price_window();

}  // namespace quim::transfer
