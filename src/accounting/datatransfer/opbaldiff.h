// The opening balance difference window, OPBALDIFFWIN ("Opening Balance
// Diffrence"): the balance-sheet accounts whose closing balance in the
// previous year's company (LASTYEARCOIS) differs from their opening balance
// here; "&Update" copies the previous year's closing balance into the
// opening balance of the selected accounts.
//
// Promises:
//  - Only accounts of a previous-year schedule coded "B" that exist in both
//    years are listed; equal balances (to the cent) are not.
//  - The window closes without a word when there is no previous year, its
//    folder is unknown, or nothing differs.
//  - The previous year is only read; each opening balance written here is
//    written under its row's lock, and one that cannot be locked is kept.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "ui/windows/datawindow.h"

namespace quim::ui {
class BARRAYSERVER;
class TBBROWSER;
}  // namespace quim::ui

namespace quim::accounting::datatransfer {

struct OpeningDifference {
  std::string code, name;  // the previous year's
  double closing = 0;      // the previous year's ACCURBAL
  double opening = 0;      // this year's ACOPBAL
  std::string current_code;
};

// The data folder of the previous year's company (LASTYEARCOIS through the
// company list); empty when there is none.
std::string previous_year_folder();

// The accounts of the previous year in `folder` whose closing balance
// differs from this company's opening balance.
std::vector<OpeningDifference> opening_differences(const std::string& folder);

// Writes the closing balances of `rows` into the opening balances. How many
// accounts were found; `left` (may be null) receives the codes that were in
// use at another station.
int update_openings(const std::vector<OpeningDifference>& rows, std::vector<std::string>* left = nullptr);

class OPBALDIFFWIN final : public ui::TBDATAWINDOW {
 public:
  OPBALDIFFWIN();
  ~OPBALDIFFWIN() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  void DESTROY() override;

  bool PBOK();
  bool PBSELECT();
  bool PBSELECTALL();
  bool PBDESELECTALL();
  bool PBINVERTALL();
  bool PBEXIT();
  bool CELLDOUBLECLICK();

  ui::TBBROWSER* browser() const;
  // The rows with their marks as they stand.
  std::vector<OpeningDifference> selected_rows() const;

  rt::Array ADIFFARRAY;
  int updated = 0;  // accounts the last "&Update" found

 protected:
  void on_cell_event(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;

 private:
  void set_all(int how);  // 1 select, 0 deselect, -1 invert
  rt::Ref<ui::BARRAYSERVER> server_;
};

// The shell's command: the window over the shell; true unless it could not be made.
bool run_opbaldiffwin(gui::Window& shell);

void register_opbaldiff_classes();

}  // namespace quim::accounting::datatransfer
