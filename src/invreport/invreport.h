// TBWINREPORTVX: the base of the inventory and party reports.
//
// It adds to the report base the choices of the master pick lists a report
// offers in its parameter window (each a display list and a range array:
// row i of the range array is {code, selected, ...}; a report keeps the
// records whose code is the code of a selected row), the quantity, packing
// and rate columns, and the customer and supplier grouping rows.
//
// A report opens the tables its pick lists read in its POSTINIT and puts
// them in the slots (PRODTBL, GROUPTBL, ...); a push button of its
// parameter window named after a method (PBGROUPLIST, PBPRODUCTLIST, ...)
// calls that method with the window. Every pick works on a copy of the
// stored choice, which takes the copy only on OK: Exit leaves the choice as
// it was. A changed attribute, group, master-group or category choice
// empties the product choice.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "invreport/invcolumns.h"
#include "invreport/invpicklists.h"
#include "report/report.h"

namespace quim::invreport {

// The customer or the supplier side of the grouping rows.
enum class PartySide { Customer, Supplier };

class TBWINREPORTVX : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT(gui::Window* owner, bool dialog_owned = false, bool dialog = true, bool with_window = true) override;

  // --- pick-list buttons (the window argument is not used; each returns true)
  bool PBATTRIBLIST(ui::ParamWindowBase* w = nullptr);
  bool PBGROUPLIST(ui::ParamWindowBase* w = nullptr, bool show = true, bool select_all = false);
  bool PBMSGROUPLIST(ui::ParamWindowBase* w = nullptr, bool show = true, bool select_all = false);
  bool PBCATEGORYLIST(ui::ParamWindowBase* w = nullptr);
  bool PBPRODUCTLIST(ui::ParamWindowBase* w = nullptr, bool show = true);
  bool PBADVPRODLIST(ui::ParamWindowBase* w = nullptr, rt::Ref<rt::CodeBlock> range_row = {}, bool windows = true);
  bool PBADVGROUPPRODLIST(ui::ParamWindowBase* w = nullptr, rt::Ref<rt::CodeBlock> range_row = {},
                          bool windows = true);
  bool PBADVGROUPCATPRODLIST(ui::ParamWindowBase* w = nullptr, rt::Ref<rt::CodeBlock> range_row = {},
                             bool windows = true);
  bool PBCUSTLIST(ui::ParamWindowBase* w = nullptr);
  bool PBSCACLIST(ui::ParamWindowBase* w = nullptr);
  bool PBSUPLIST(ui::ParamWindowBase* w = nullptr);
  bool PBSCSUPLIST(ui::ParamWindowBase* w = nullptr);
  virtual bool PBPOSTINGACLIST(ui::ParamWindowBase* w = nullptr, bool show = true);
  bool PBMSRLIST(ui::ParamWindowBase* w = nullptr);
  bool PBASMLIST(ui::ParamWindowBase* w = nullptr);
  bool PBSHELFLIST(ui::ParamWindowBase* w = nullptr);
  bool PBGENRICLIST(ui::ParamWindowBase* w = nullptr);
  bool PBMONTHLIST(ui::ParamWindowBase* w = nullptr);
  bool PBCDTYPELIST(ui::ParamWindowBase* w = nullptr, bool credit_debit = false, bool purchase = false);
  bool PBCDTYPELISTWITHCRDR(ui::ParamWindowBase* w = nullptr);
  // Every attribute (or generic name) selected, without a window.
  bool FILLATARRAY();
  // The valuation rates of a rate choice, after {name, code} when given.
  rt::Array FILLVALUEARRAY(const std::string& name = {}, const std::string& code = {}) const;
  // Is a note type among the chosen ones (SALERTNTYPES)?
  bool note_type_chosen(std::string_view code) const { return invreport::note_type_chosen(SALERTNTYPES, code); }

  // --- customer and supplier grouping ------------------------------------------
  // The group row and the list button. `limited`: the schedule look-up offers
  // the settings' schedule and those under it; `posting`: the posting-account
  // button instead of the customer list.
  bool CUSTLISTGROUPADDPARAM(double row, double col, long prompt_width, long field_width, double button_row,
                             double button_col, long button_width, bool limited = true, bool posting = false);
  bool SUPLISTGROUPADDPARAM(double row, double col, long prompt_width, long field_width, double button_row,
                            double button_col, long button_width, bool limited = true);
  bool CUSTLISTGROUPPOSTINIT() { return group_postinit(PartySide::Customer); }
  bool SUPLISTGROUPPOSTINIT() { return group_postinit(PartySide::Supplier); }
  bool CUSTLISTGROUPUPDATEPARAM() { return group_updateparam(PartySide::Customer); }
  bool SUPLISTGROUPUPDATEPARAM() { return group_updateparam(PartySide::Supplier); }
  bool CUSTLISTOPTWINUPDATEPARAM(ui::ParamWindowBase* w) { return option_window_ok(PartySide::Customer, w); }
  bool SUPLISTOPTWINUPDATEPARAM(ui::ParamWindowBase* w) { return option_window_ok(PartySide::Supplier, w); }
  std::string CUSTLISTGROUPPROMPT() const { return grouping_caption(CUSTLISTOPT); }
  std::string SUPLISTGROUPPROMPT() const { return grouping_caption(SUPLISTOPT); }
  long CUSTLISTGROUPNAMEWIDTH() const { return grouping_width(CUSTLISTOPT); }
  long SUPLISTGROUPNAMEWIDTH() const { return grouping_width(SUPLISTOPT); }
  bool PBCUSTLISTBYGROUP(ui::ParamWindowBase* w = nullptr, bool show = true) {
    return list_by_group(PartySide::Customer, show);
  }
  bool PBSUPLISTBYGROUP(ui::ParamWindowBase* w = nullptr, bool show = true) {
    return list_by_group(PartySide::Supplier, show);
  }
  static std::string grouping_caption(std::string_view code);
  static long grouping_width(std::string_view code);

  // --- quantity, packing and rate columns -------------------------------------------
  rt::Ref<TBREPORTPACKCOL> ADDPACKCOLUMN(rt::Symbol name, const rt::Usual& caption, rt::Ref<data::FIELDSPEC> spec,
                                         report::TBREPORTCOL::Options o = {});
  rt::Ref<TBREPORTQTYCOL> ADDQTYCOLUMN(rt::Symbol name, const rt::Usual& caption, rt::Ref<data::FIELDSPEC> spec,
                                       report::TBREPORTCOL::Options o = {}, TBREPORTPACKCOL* packing = nullptr);
  rt::Ref<TBREPORTRATECOL> ADDRATECOLUMN(rt::Symbol name, const rt::Usual& caption, rt::Ref<data::FIELDSPEC> spec,
                                         report::TBREPORTCOL::Options o = {}, TBREPORTPACKCOL* packing = nullptr);

  // --- fields --------------------------------------------------------------------
  rt::Array ATARRAY, ATRNGARRAY;
  rt::Array PDARRAY, PDRNGARRAY;
  rt::Array GPARRAY, GPRNGARRAY;
  rt::Array MGARRAY, MGRNGARRAY;
  rt::Array CUARRAY, CURNGARRAY;
  rt::Array SUARRAY, SURNGARRAY;
  rt::Array USARRAY, USRNGARRAY;
  rt::Array CATARRAY, CATRNGARRAY;
  rt::Array GENARRAY, GENRNGARRAY;
  rt::Array MNTHARRAY, MNTHRNGARRAY;
  rt::Array MRARRAY, MRRNGARRAY;
  rt::Array DMARRAY, DMRNGARRAY;
  rt::Array SHELFARRAY, SHELFRNGARRAY;
  long PRODLISTORDER = 2;
  long ADVPRODLISTORDER = 3;
  bool PRODLISTBYGROUP = false;
  bool PRODSELECTEDFLAG = true;
  bool SUPLISTOFMASTERAC = false;
  rt::Ref<data::DBFSERVER> PRODTBL, GROUPTBL, MGRPTBL, CUSTTBL, SUPTBL, MSRTBL, DMTBL, USERTBL, CATTBL;
  TBREPORTPACKCOL* PACKINGCOLUMN_ = nullptr;  // the packing column added last (the report owns it)
  bool REPORTINBOX = false;
  std::string CUSTLISTOPT, CUSTLISTGROUP;
  std::string SUPLISTOPT, SUPLISTGROUP;
  std::string MSCNAME;
  std::uint32_t MSCISNO = 0;
  std::string SALERTNTYPES;

 protected:
  // The pick window beside the parameter window, owned by it.
  ListWindow beside(std::string caption, rt::Usual rows = {}, rt::Usual width = {}) const;
  // A slot that must hold an open table: false, with a message, when empty.
  bool table_ready(const rt::Ref<data::DBFSERVER>& t, std::string_view what) const;
  // Stores a confirmed choice; empties the products when it changed.
  void store_resetting_products(rt::Array& display, rt::Array& range, rt::Array new_display, rt::Array new_range);

 private:
  bool group_add_param(PartySide side, double row, double col, long prompt_width, long field_width, double button_row,
                       double button_col, long button_width, bool limited, bool posting);
  bool group_postinit(PartySide side);
  bool group_updateparam(PartySide side);
  bool option_window_ok(PartySide side, ui::ParamWindowBase* w);
  bool list_by_group(PartySide side, bool show);
  bool pick_party_schedule(bool customers, long schedule, const std::string& name, const std::string& caption,
                           rt::Usual width, bool show);
  bool advanced_products(bool by_group, bool category_filter, rt::Ref<rt::CodeBlock> range_row, bool windows);
};

// Does a party belong to a group? The code-compared groupings ("SN", "SP",
// "LC", and the station's area "AR" or region "RG" already looked up)
// compare trimmed and without regard to letter case.
bool party_in_group(std::string_view party_value, std::string_view group);

}  // namespace quim::invreport
