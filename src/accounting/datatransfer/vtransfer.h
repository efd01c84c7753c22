// The voucher transfer (PRAXIMPORT): the vouchers of one series and date
// range move from one company to another as a set of three table files in a
// folder ("VHEADER.Trn", "GLPART.Trn", "GRLEDGER.Trn"), each with the field
// structure of the company's own table and no index. The export writes a
// set from the current company; the import reads one into it.
//
// Promises:
//  - The export only reads the company's tables. Its files are built in a
//    private folder and each replaces the old one only when complete.
//  - The import reads the whole set (in a private folder, so no index of the
//    transfer folder is ever opened with it) before it writes anything: a
//    missing or damaged file stops it with a message naming the file.
//  - A voucher's lines are replaced only when the set holds one of them, and
//    never when a line of the company's voucher is linked to bills (the
//    voucher is then left and named).
//  - Imported lines arrive unlinked (GLLINK and GLLINKED 0); the accounts'
//    current balances follow the lines written and removed; FLAGG is set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::accounting::datatransfer {

struct TransferOptions {
  std::string series;      // the voucher series (padded to 3)
  rt::Date from, to;       // the range, both days included
  bool include_done = false;  // export: already exported; import: already imported
  std::string folder;      // the transfer folder
};

struct TransferResult {
  long vouchers = 0;   // vouchers written (exported, or imported)
  long headers = 0;    // headers written
  long lines = 0;      // ledger lines written
  long removed = 0;    // company lines removed before a voucher was imported again
  std::vector<std::string> missing_codes;  // accounts made as placeholders
  std::vector<std::string> problems;       // vouchers left as they were, and why
  std::string failure;                     // nothing was written: why
  bool ok() const { return failure.empty(); }
};

using TransferProgress = std::function<void(const std::string&)>;

TransferResult export_vouchers(const TransferOptions& o, const TransferProgress& progress = {});
TransferResult import_vouchers(const TransferOptions& o, const TransferProgress& progress = {});

// The missing-codes line of the import's status: the count in five places.
std::string missing_codes_text(std::size_t count);

class PRAXIMPORT final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool SHOW(std::string_view mode, std::string_view caption, const rt::Ref<gui::Window>& owner);
  bool POSTINIT();
  bool UPDATEPARAM();
  bool EXPORTTRANSACTION();
  bool IMPORTTRANSACTION();

  std::string MVTSERIES;
  rt::Date IDATE;
  rt::Date LDATE;
  bool MIMPORTED = false;
  bool MEXPORTED = false;
  std::string MFILENAME;
  std::string CCAPTION;
  rt::Ref<ui::PARAMETERWINDOW> OPARAMWINDOW;
  std::string SR;

  TransferResult last;

 private:
  void status(const std::string& text);
  TransferOptions options(bool include) const;
};

}  // namespace quim::accounting::datatransfer
