// The depreciation charts: the lists DEPBOOKSBROWSER ("BK", the books) and
// DEPITBROWSER ("IT", income tax), both the one list DEPBROWSER over
// DEPHDR; the chart form DEPWINDOW with the chart's lines (DEPDTL) in a
// grid and the current line's figures in a panel under it; and the line
// form DEPDETAILWINDOW, which fetches a line's figures from the accounts
// and the ledger and computes its depreciation (depcalc.h).
//
// Promises:
//  - A list shows only the charts of its series, in every order; a chart
//    added from it is stored under that series.
//  - Chart numbers run per series and are reserved in the node table while
//    a new chart is open.
//  - A line is refused, and nothing written, while a figure is too large
//    for its field.
//  - The chart form closes every table it opened; the line form borrows the
//    chart's account and ledger servers and closes none of them.
#pragma once

#include <string>

#include "accounting/statutory/depcalc.h"
#include "ui/browse/table.h"
#include "ui/forms/form.h"

namespace quim::accounting::statutory {

class DEPBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  // The chart of the highlighted row as DEPPRINT.
  bool TBPRINT() override;
  void DESTROY() override;
  data::DBFSERVER* headers() const { return headers_.get(); }

  std::string MSR = "BK";

 protected:
  virtual std::string series() const { return "BK"; }

 private:
  rt::Ref<data::DBFSERVER> headers_;
  rt::Ref<rt::Object> printing_;
};

class DEPBOOKSBROWSER final : public DEPBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

 protected:
  std::string series() const override { return "BK"; }
};

class DEPITBROWSER final : public DEPBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

 protected:
  std::string series() const override { return "IT"; }
};

class DEPWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  rt::Ref<data::DBFSERVER> open_own_server() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void DESTROY() override;
  // A new chart of which nothing is written yet closes as Cancel does.
  bool QUERYCLOSE() override;

  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  void TBSHOW() override;
  void TBUPDATE(bool commit = true) override;
  bool TBFORMLOAD() override;
  bool TBFORMUNLOAD(bool saved) override;
  bool TBSETFOCUS() override;
  bool TBDETAILWINDOWATTOP() const override { return false; }
  bool GLOBALUNIQUECHECK(const rt::Usual& value, gui::Control* control, bool message,
                         const rt::Usual& order = rt::Usual()) override;

  const std::string& GLOBALSR() const { return series_; }
  long number() const;
  // The panel under the grid from the line the line server stands on.
  void show_panel();

  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);
  data::DBFSERVER* lines() const { return lines_.get(); }

  rt::Ref<data::DBFSERVER> ACCOUNTTBL, GRLEDGER;

 protected:
  void on_cell_event(const gui::Event& e) override;

 private:
  std::string series_ = "BK";
  rt::Ref<data::DBFSERVER> lines_;
};

class DEPDETAILWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  rt::Ref<data::DBFSERVER> open_own_server() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBFORMAT() override;
  bool TBSETFOCUS() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  // Each writes the line, then brings the chart's panel to it.
  void TBUPDATE(bool commit = true) override;
  void TBDELETE(bool move = true) override;

  bool TBSLEVALID_MASACISNO();
  bool TBSLEVALID_MASACNAME();
  bool TBSLEVALID_MDPACNAME();
  bool TBSLEVALID_MDPACISNO();
  // Fetches the opening figures and the year's debits and credits of the
  // chosen accounts, then CALCBALAMT.
  bool GETACDTL();
  // Recomputes the depreciation (for a rate of 0.01 or more) and the
  // figures that follow from it.
  bool CALCBALAMT();

  DEPWINDOW* chart() const { return dynamic_cast<DEPWINDOW*>(TBMASTERWINDOW.get()); }
  DepFigures figures() const;
  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);

 private:
  void show(const DepFigures& f);
  std::string code(const char* name) const;
  std::string account_name(const std::string& code) const;
  double opening_of(const std::string& code) const;
};

void register_depreciation_windows();

}  // namespace quim::accounting::statutory
