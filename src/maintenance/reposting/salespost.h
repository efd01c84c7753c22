// Sales reposting: the documents of one kind ("S" distribution invoices,
// "A" packing-slip invoices, "C" wholesale invoices, "O" transfers out) in a
// date range and the chosen series, or one document by number, are worked
// out again from their stock lines: the lines take the document's date,
// the net amount is recomputed through the sales tax calculator and
// written into the header, and the document's voucher is posted anew.
// Transfers out not marked for posting lose their voucher instead.
//
//   SalesRepostRequest r{.kind = "S", .from = d1, .to = d2, .series = {"A"}};
//   RepairLog log("Sales Reposting");
//   SalesRepostResult done = repost_sales(r, log);
//
// Promises:
//  - A document is changed whole or not at all: its header and every stock
//    line are locked first; a document another station holds keeps its
//    lines, net amount and voucher, and is journaled as skipped.
//  - The voucher is posted before the document is written; a voucher that
//    names an account the account table lacks, or whose lines do not sum
//    to zero, is not posted: the old voucher and the document stay as they
//    were and the document is journaled.
//  - Quit (or a stop probe) ends the run between documents only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "maintenance/reposting/frame.h"
#include "platform/runtime/date.h"

namespace quim::maintenance::reposting {

struct SalesRepostRequest {
  std::string kind = "S";
  rt::Date from, to;
  long number = 0;  // one document; 0 the whole range
  std::vector<std::string> series;
  bool direct = true;  // the history rebuild of a direct range run
  rt::Ref<gui::Window> owner;
};

// Removed: transfers out whose voucher went because they are not marked
// for posting.
using SalesRepostResult = DocumentRunResult;

// The run itself, without any window; the progress given is read for Quit.
SalesRepostResult repost_sales(const SalesRepostRequest& r, RepairLog& log, RunProgress* progress = nullptr);

// The name of the documents of a kind as the window's caption shows it.
std::string sales_document_name(std::string_view kind);

// The salesperson's ledger account; "CASH" when the salesperson is not
// found or names none.
std::string GETSPACCODE(std::string_view code);

class SALESPOST final : public RepostTask {
 public:
  SALESPOST();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  long MINVICENO = 0;

  // The window run: true when the window was closed with OK.
  bool SHOW(const rt::Usual& kind = {});
  // The direct run: kind, first and last date, document number, series.
  bool PBOK(const rt::Usual& kind, const rt::Usual& from, const rt::Usual& to, const rt::Usual& number,
            const rt::Usual& series);

  const SalesRepostResult& last_result() const { return result_; }

 protected:
  std::string run_name() const override { return "Sales Reposting (" + MSR + ")"; }
  bool run(std::string& why) override;

 private:
  SalesRepostResult result_;
};


void register_sales_reposting();

}  // namespace quim::maintenance::reposting
