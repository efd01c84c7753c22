// TELVAEXPORTTXTSALES: the window that starts the second collector's text
// exports of a period from the VX or the Zorin tables: the plain sales file
// (of the chosen product groups) or the three rural files.
//
// A parameter window: From and UpTo dates, the "Group List..." button (plain
// export only), the destination folder. OK checks the entries (folder, both
// dates, first day not after the last, groups chosen for the plain export)
// and keeps the window open on a refused entry; otherwise it runs the
// export, shows a failure with what failed and where, and closes. The
// groups chosen are kept per user and offered again next time; while the
// window is open, the group list keeps the ticks of the last pick.
#pragma once

#include <string>

#include "platform/runtime/usual.h"
#include "transfer/telva/ruralexport.h"
#include "transfer/telva/textexport.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::transfer {

// The key the chosen groups are saved under for each user.
inline constexpr std::string_view kTelvaGroupsKey = "TLVMGRP.REP";

// Why the entries of the window cannot be exported, or empty. The checks run
// in the order the user is told: folder, first day, last day, the order of
// the days, and for the plain export the groups.
std::string telva_entry_problem(const std::string& path, const TextPeriod& period, bool rural,
                                const std::string& groups);

// "/" then each selected code and "/", from rows {code, selected, name}.
std::string telva_group_list(const rt::Array& rows);

class TELVAEXPORTTXTSALES : public ui::PARAMETERDATAWINDOW {
 public:
  TELVAEXPORTTXTSALES();
  ~TELVAEXPORTTXTSALES() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using ui::PARAMETERDATAWINDOW::SHOW;
  // Builds the rows for the rural or plain export of a source and shows the
  // window.
  TELVAEXPORTTXTSALES& SHOW(bool rural, std::string_view package);
  // The "Group List..." button: the pick list of the product groups, by
  // name. Leaving it changes nothing. True.
  bool PBGROUPLIST(bool show = true, bool select_all = false);
  // OK: false while the window must stay open.
  bool UPDATEPARAM();
  void DESTROY() override;

  bool EXPORTSALES();
  bool EXPORTRURALSALES();
  bool EXPORTSALESZORIN();
  bool EXPORTRURALSALESZORIN();

  rt::Date DATEFROM;
  rt::Date DATEUPTO;
  rt::Array MGARRAY;
  rt::Array MGRNGARRAY;
  std::string MGLIST;
  std::string PATH;
  std::string STKCODE;
  bool LRURAL = false;
  std::string MPACKAGE;

  // What the last run reported (empty before OK ran one, or after success).
  const std::string& last_error() const { return last_error_; }
  const std::string& last_archive() const { return last_archive_; }

 private:
  TextExportRequest request() const;
  std::string last_error_;
  std::string last_archive_;
  bool declined_ = false;  // the last run was declined for want of documents
  rt::Ref<rt::Object> callbacks_;
};

void register_telva_window();

}  // namespace quim::transfer
