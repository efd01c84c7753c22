// The posting-amount edit of a computed purchase voucher: every account
// with the amount that will be posted beside the amount just computed.
// The posting amounts of all lines but the party's may be changed, F10
// copies the computed amounts over, and only a balanced voucher is
// confirmed.
//
//   PostingAmounts p = PostingAmounts::load(accounts, amounts, &ledger_lines);
//   p.set_posting(2, 120.00);           // keeps the row's side
//   if (p.balanced()) p.take(accounts, amounts);   // OK
//   else p.take_loaded(accounts, amounts);         // Cancel: as loaded
//
// Promises:
//  - The rows are a plain model: EDITCODEAMTARRAY only shows them.
//  - Cancel hands back the accounts and posting amounts as loaded (the
//    ledger's when the voucher had lines, else the computed ones); edits
//    are discarded.
//  - Amounts of an account met more than once (in the computed voucher or
//    in the ledger) add up on one row.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/windows/dialogwindow.h"

namespace quim::ui {
class BARRAYSERVER;
class TBBROWSER;
}  // namespace quim::ui

namespace quim::maintenance::reposting {

// One line of the voucher as the ledger holds it.
struct PostedLine {
  std::string GLISNO, GLACISNO;
  double GLAMOUNT = 0;
};

struct PostingAmountRow {
  std::string ACISNO, ACNAME;
  double PAMOUNT = 0;
  std::string PCDPRMPT;  // "Dr" or "Cr"
  double CAMOUNT = 0;
  std::string CCDPRMPT;
  double posting() const { return PCDPRMPT == "Cr" ? PAMOUNT : -PAMOUNT; }
};

// "Dr" for a debit (negative), "Cr" otherwise.
std::string side_of(double signed_amount);

class PostingAmounts {
 public:
  // The computed voucher (entry 1 the party) and, when the ledger is to be
  // read, its posted lines. `name_of` gives an account's name.
  static PostingAmounts load(const std::vector<std::string>& accounts, const std::vector<double>& computed,
                             const std::vector<PostedLine>* ledger,
                             const std::function<std::string(const std::string&)>& name_of = {});

  const std::vector<PostingAmountRow>& rows() const { return rows_; }
  // Only the posting amount of a row after the first may change; it keeps
  // its side. Rows count from 1.
  static bool editable(std::size_t row, std::size_t column) { return row > 1 && column == 3; }
  bool set_posting(std::size_t row, double amount);
  // F10: every posting amount becomes the computed one.
  void copy_computed();
  // The posting amounts' sum, signed, rounded after each addition.
  double balance() const;
  bool balanced(double epsilon = 0.01) const;
  // "Voucher Is unbalanced By 0.01CR".
  std::string unbalanced_text() const;
  // After OK: the rows' accounts and signed posting amounts.
  void take(std::vector<std::string>& accounts, std::vector<double>& amounts) const;
  // After Cancel: the accounts and posting amounts as loaded.
  void take_loaded(std::vector<std::string>& accounts, std::vector<double>& amounts) const;

 private:
  std::vector<PostingAmountRow> rows_;
  std::vector<std::string> loaded_accounts_;
  std::vector<double> loaded_amounts_;
};

// The voucher's lines in the ledger (series, number padded to six).
std::vector<PostedLine> posted_lines(std::string_view series, std::string_view number);

class EDITCODEAMTARRAY final : public ui::TBDIALOGWINDOW {
 public:
  EDITCODEAMTARRAY();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Shows the voucher modally; the arrays are replaced by the result.
  // True when left with OK.
  bool SHOW(const rt::Usual& unused, std::string_view series, const rt::Usual& number, const rt::Usual& date,
            std::vector<std::string>& accounts, std::vector<double>& amounts, bool read_ledger);
  // With the model already loaded (tests and the posting hook).
  bool show_amounts(PostingAmounts amounts);
  bool PBF10();
  bool PBOK() { return TBOK(); }
  bool TBOK();
  void KEYDOWN(int key, unsigned modifiers) override;
  rt::Usual CELLEDIT(int mode, int row, int column, const rt::Usual& value = {});
  // Opens the editor on the current cell when it may be edited.
  bool edit_current();

  bool RTNVAL = false;
  bool LEDITABLE = false;
  const PostingAmounts& amounts() const { return model_; }
  ui::TBBROWSER* browser() const;

 private:
  void fill();
  PostingAmounts model_;
  rt::Ref<ui::BARRAYSERVER> CODEAMTSERVER;
};

// The edit as the purchase posting offers it: shows the dialog owned by
// `owner` and leaves in the two arrays what the caller posts (OK or
// Cancel alike).
void edit_posting_amounts(rt::Ref<gui::Window> owner, const std::string& series, long number, rt::Date date,
                          std::vector<std::string>& accounts, std::vector<double>& amounts, bool read_ledger);

void register_posting_amount_dialog();

}  // namespace quim::maintenance::reposting
