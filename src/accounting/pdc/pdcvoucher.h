// PDCVOUCHER: the window that turns post-dated cheques into bank vouchers,
// "PDC Deposit" for the cheques received ("Rp "), "PDC Clear" for those
// issued ("Ip "). Not a window itself: it owns a parameter window built at
// run time and answers its call-backs. "Select Cheques" lists the cheques
// due by the "PDC DATE"; OK checks the parameters, converts the selected
// cheques (convert_cheques), shows what was converted and skipped, prints
// the deposit slip of the cheques converted in that run when asked, and
// stays open for the next batch.
#pragma once

#include <string>
#include <vector>

#include "accounting/pdc/pdcconvert.h"
#include "platform/runtime/object.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::accounting::pdc {

class PDCVOUCHER final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds and shows the parameter window; false when it could not be shown.
  bool SHOW(const rt::Ref<gui::Window>& owner, std::string_view series, std::string_view caption);
  void POSTINIT();
  // "Select Cheques": the selection list.
  bool PDCLIST();
  bool VALIDVTSERIES(bool message = true);
  // OK: always false, so the window stays open for the next batch.
  bool UPDATEPARAM();
  void DESTROY();

  bool received() const { return received_; }
  const ConversionResult& last_result() const { return last_; }

  rt::Ref<ui::PARAMETERDATAWINDOW> OPARAMWINDOW;
  rt::Date PDCDATE, VPDCDATE;
  std::string VTSERIES = "   ";
  std::string BANKNAME, BANKAC, REBATEACNAME, REBATEAC, INTRACNAME, INTRAC;
  rt::Array PDCARRAY, PDCRNGARRAY;
  bool PRINTPDC = true;
  std::string MACHINEID, MPDCMSR;
  int MFACTOR = 1;
  bool SHOWALL = false, LMODIFY = false;
  std::vector<long> MSEQLIST;

 private:
  std::string text_of(const char* control) const;
  std::string account_of(const char* control) const;
  std::string name_of(const char* control) const;
  bool refuse(const std::string& text, const char* focus);
  bool received_ = true;
  ConversionResult last_;
};

// The register of issued cheques opened on one cheque for a change of its
// bill lines; "You cannot Access this entry from here." when the register
// is not in this version.
bool OPENPDCISSUE(const rt::Ref<gui::Window>& owner, long entry);

// The shell's commands "PDC Deposit" and "PDC Clear".
bool PDCRECEIPTVOUCHER(gui::Window& shell);
bool PDCISSUEVOUCHER(gui::Window& shell);

// Registers the classes of the cheque runs (PDCVOUCHER, PDCREPOST, PDCPRINT).
void register_pdc_run_classes();

}  // namespace quim::accounting::pdc
