// Storage of the company's settings: the parameter table "VXPARAM.DBF",
// the constants file "WVCONST.DBF" with its dated backups and the message
// file "MSG.DBF".
//
// The settings live as rows of the parameter table (one per principal and
// parameter, value scrambled). `RESVXPARAM` reads the rows of the current
// principal into the settings objects; `UPDATESYSPARAMETERS` writes rows,
// creating and filling the table the first time; `SAVEVXPARAM` stores every
// parameter of the current principal. The constants file is a memory-variable
// file holding only MCONST1 (the multi-principal setting when it was saved);
// its existence tells that the company's constants have been set up.
// `RESVXCONST` brings a company's settings into the objects when it becomes
// current and opens the system-constants dialog for a company (or principal)
// without settings; `SAVEVXCONST` writes the constants file, its backup of the
// day, the message file and, by default, all parameters.
//
// Promises:
//  - a parameter is found only by its whole key: "1ROUNDDT" never finds the
//    row of "1ROUNDDTCR";
//  - a table without the row "1MULTIPCOMP" loads the rows of principal "1"
//    and the missing row is written to the error log;
//  - while an empty or new table is being filled for every principal, the
//    system-constants dialog is not opened (the dialog's own save would fill
//    the table again from inside the fill); each principal keeps the values
//    the objects hold;
//  - an older edition's constants file ("VXCONST.DBF", "2VXCONST.DBF" ...)
//    is never overwritten, even while the constants file name names it;
//  - a parameter row that could not be written is logged by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/usual.h"
#include "settings/paramtable.h"

namespace quim::data {

// The parameter table, served through the settings code's ParamTable.
class VXPARAM final : public DBFSERVER, public settings::ParamTable {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // ---- settings::ParamTable ----------------------------------------------------
  bool seek(std::string_view key) override;
  settings::ParamRecord current() const override;
  bool replace_value(std::string_view pvalue) override;
  bool append(const settings::ParamRecord& record) override;
  using DBFSERVER::append;
};

// What the settings store needs from the layers above it.
struct SettingsStoreServices {
  // The system-constants dialog, shown modally with its two arguments; true
  // when the user saved. Unset: nothing is shown and the answer is false.
  std::function<bool(const rt::Usual& owner, bool start)> settings_dialog;
};

SettingsStoreServices& settings_store_services();

// Opens the parameter table of the default folder with the order "PP_FP"
// (creating "VXPARAM.CDX" when it is missing). With `create`, a missing table
// is created first and `created` says so. Without the table, or when it
// cannot be opened, the server returned is not USED.
rt::Ref<VXPARAM> open_param_table(bool create = false, bool* created = nullptr);

// The parameter table opened as open_param_table opens it, and closed
// however the holder leaves.
class OpenParams {
 public:
  explicit OpenParams(bool create = false) : t_(open_param_table(create)) {}
  ~OpenParams() {
    if (t_->USED()) t_->CLOSE();
  }
  OpenParams(const OpenParams&) = delete;
  OpenParams& operator=(const OpenParams&) = delete;
  bool used() const { return t_->USED(); }
  VXPARAM& table() { return *t_; }

 private:
  rt::Ref<VXPARAM> t_;
};

// True while an empty or new parameter table is being filled for every
// principal.
bool filling_param_table();

bool RESVXPARAM();
bool UPDATESYSPARAMETERS(rt::Array& rows, bool update = true);
// Only looks the rows up, for a window that shows them: element 4 of each
// row receives the stored plain text of the current principal's parameter,
// or, when the table or the row is missing, the text of element 3. Nothing
// is written and no table is created.
void READSYSPARAMETERS(rt::Array& rows);
bool SAVEVXPARAM();
bool RESVXCONST(bool start = true);
bool SAVEVXCONST(bool params = true);

// File names of the constants machinery, relative to the default folder.
// The principal prefix: "" for principal "1", else the code.
std::string principal_prefix(std::string_view code);
// Principal prefix + "WV" + the last five characters of the working date as
// YYYYMMDD + ".DBF" (15/04/2007 gives "WV70415.DBF").
std::string dated_backup_name(std::string_view code);
// True for the constants file of the accounting product's older edition.
bool is_older_constants_file(std::string_view file);

}  // namespace quim::data
