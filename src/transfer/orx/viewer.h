// VIEWFILEWINDOW: one transfer file of one month in a grid, so that the
// stockist can check what the export wrote before sending it.
//
// The caller names the file by its letter (S, P, C, T, D or M) and gives
// the caption, the folder of the Vendra files, the stockist code and the
// package code. The user picks the month and presses "&Show": the month's
// file opens read-only with the columns of its layout, the closing count
// record hidden, and the number of rows under the grid. "&Change" goes back
// to choosing the month. A file that is not there is named in an error box
// and the window stays as it was.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "ui/windows/datawindow.h"

namespace quim::transfer {

class VIEWFILEWINDOW : public ui::TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  using ui::TBDATAWINDOW::SHOW;
  // File letter, caption, folder, stockist code, package code.
  void SHOW(std::string_view letter, std::string_view caption, std::string_view folder, std::string_view stockist_code,
            std::string_view package);
  // "&Show" or "&Change" by the button's caption; false when the month is
  // missing.
  bool PBSHOW();
  void DESTROY() override;

  // The fill routines: each opens its file in the grid, or reports the
  // missing file and answers false.
  bool FILLSALESTRAN();
  bool FILLSALESPROD();
  bool FILLSALESCUST();
  bool FILLPURCHTRAN();
  bool FILLPURCHMAST();
  bool FILLMRPPTR();
  bool FILLMRPPTRZORIN();

  std::string CFILEFLAG;
  std::string CFILENAME;
  std::string CFILEPATH;
  std::string MPACKAGE;

  // The table shown (null while choosing) and the rows it shows.
  data::DBFSERVER* shown_table() const { return table_.get(); }
  long shown_rows() const { return rows_; }

 protected:
  void on_button_click(gui::Control& c) override;
  // The first menu the viewer carries runs the shell's commands.
  bool on_menu_command(const gui::Event& e) override;

 private:
  bool fill(char letter, const std::string& filter);
  void close_tables();
  rt::Ref<data::DBFSERVER> table_;
  rt::Ref<data::DBFSERVER> master_;  // the purchase master beside a transaction file
  long rows_ = 0;
  rt::Date month_;
};

void register_viewer();

}  // namespace quim::transfer
