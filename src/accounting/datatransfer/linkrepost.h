// The reposting of payments against bills: every ledger line's link totals
// are counted again from the link table, links whose lines are gone or
// belong to different accounts are deleted, and adjustment lines that the
// links record but the ledger lacks are made again.
//
// After a run, every line's GLLINK is the total of the kept links it made
// (a post-dated cheque's links excepted) and its GLLINKED minus the total
// of the kept links made to it; a second run on the same data changes
// nothing.
//
// Promises:
//  - A link from the cheque registers ("Rp", "Ip") is never deleted and
//    counts on its bill line only.
//  - An adjustment line is made again only when its settling line exists
//    (an adjustment link without one is deleted like any link whose own
//    line is gone). The settling line grows by the adjustment only when its
//    voucher does not balance without that; the accounts' current balances
//    move with every amount written, so the ledger and the accounts agree.
//  - Every row written is locked first; a row another station holds keeps
//    its values, is named among the problems, and the run goes on.
//  - The packed link copies (GLLINK.DBF) of settling lines whose links were
//    deleted are refreshed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quim::accounting::datatransfer {

// The run's title in the progress window.
inline constexpr const char* kLinkRepostTitle = "Reposting Payments Against Bills, Links and  Adjustments";

struct LinkRepostResult {
  int links = 0;              // rows of the link table read
  int deleted = 0;            // links deleted
  int recreated = 0;          // adjustment lines made again
  int grown = 0;              // settling lines grown by an adjustment
  int totals_written = 0;     // ledger lines whose totals changed
  std::vector<std::string> problems;
};

// `progress` (may be empty) gets the position (1, 2, 3), a title (empty
// keeps the one shown) and the message line.
LinkRepostResult repost_links(
    const std::function<void(int position, const std::string& title, const std::string& message)>& progress = {});

}  // namespace quim::accounting::datatransfer
