// The windows of the invoice posting run: CMPOSTWSALE posts the cash memos
// of a date range date-wise, WHREPOST does the same in repost mode (bill
// differences repaired as the user chooses).
//
// A parameter window captioned "Invoice Posting" asks "From :" and
// "UpTo :", offered from the day after the date the last run kept (not on
// or before the data-lock date) to the working date, and with several
// series a "&Series..." button. OK checks the range (a refused range keeps
// the window open with the reason), offers the dates still pending outside
// it, runs the posting under a progress window and closes with
// "Completed !", listing the dates that stayed pending.
//
// With bill-wise posting (WPOSTMETHOD "B") there is no date-wise run: the
// window says so and does not open.
#pragma once

#include <string>
#include <vector>

#include "accounting/posting/postingrun.h"
#include "platform/runtime/usual.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::accounting {

class CMPOSTWSALE : public ui::PARAMETERDATAWINDOW {
 public:
  CMPOSTWSALE();
  ~CMPOSTWSALE() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the rows on the first call and shows the window centred.
  void SHOW() override;
  // OK: false while the window must stay open.
  bool UPDATEPARAM();
  // "&Series...": the series pick list.
  void PBSERIES();
  void DESTROY() override;

  bool repost() const { return repost_; }
  // The first and last dates the window offers.
  static std::pair<rt::Date, rt::Date> offered_range();
  const PostingRunResult& last_result() const { return last_; }

 protected:
  explicit CMPOSTWSALE(bool repost);

 private:
  std::vector<std::string> chosen_series();
  bool repost_ = false;
  rt::Array series_display_, series_returns_;
  bool series_picked_ = false;
  PostingRunResult last_;
  rt::Ref<rt::Object> callbacks_;
};

class WHREPOST final : public CMPOSTWSALE {
 public:
  WHREPOST() : CMPOSTWSALE(true) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// The series a run without a window posts: every series of the series
// table outside the invoice kinds, else the default series.
std::vector<std::string> posting_series();

// Registers CMPOSTWSALE and WHREPOST. Idempotent.
void register_posting_windows();

}  // namespace quim::accounting
