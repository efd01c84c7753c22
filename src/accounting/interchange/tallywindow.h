// TALLYEXPORTWINDOW, "Import Format": the export of the books to the
// outside accounting product's import files. A parameter window with the
// voucher range, "Export Masters", "Export Vouchers", the series pick list
// and the folder; OK runs the export (tallyexport.h), remembers the folder
// for the user and closes with "Completed". A refused or failed run keeps
// the window open with the reason, so the folder can be put right.
#pragma once

#include <string>

#include "accounting/interchange/tallyexport.h"
#include "platform/runtime/usual.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::accounting::interchange {

class TALLYEXPORTWINDOW : public ui::PARAMETERDATAWINDOW {
 public:
  TALLYEXPORTWINDOW();
  ~TALLYEXPORTWINDOW() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Sets the initial values, builds the rows on the first call, applies
  // the enabling rule and shows the window.
  void SHOW() override;
  // Any click on a button or check box: the dates follow "Export Vouchers".
  void BUTTONCLICK();
  // "Select Series...": the voucher-series pick list.
  void PBSERIES();
  // OK: false while the window must stay open.
  bool UPDATEPARAM();
  void DESTROY() override;
  // The masters file alone, into PATH.
  bool EXPSCHEDULE();

  rt::Date DATEFROM, DATEUPTO;
  std::string PATH;
  std::string PARAMFILENAME = "TallyExport.REP";
  std::string MSERIES, MVTSERIES;
  bool LEXPMASTER = true;
  bool LEXPVOUCHER = false;
  rt::Array MVTSRRNGARRAY;

  const TallyExportResult& last_result() const { return last_; }

 private:
  TallyExportRequest request() const;
  void take_values();
  TallyExportResult last_;
  rt::Ref<rt::Object> callbacks_;
};

// The series list of the pick list's items {code, chosen, credit days, name}.
std::vector<TallySeries> tally_series_of(const rt::Array& items);

void register_tally_export_window();

}  // namespace quim::accounting::interchange
