// CREATEDISCOUNTWIN: the customer discount rules (DISCMAS) changed in bulk
// along one dimension - the category, the group or the party. "Create"
// copies every rule that has no code in that dimension into a rule that
// carries the code given under "Discount For"; "Update" moves the cash and
// credit discounts of every rule that carries that code. Only discounts of
// at least "Having Disc. >=" move, by "Change Disc. By +/-" points, floored
// at 0; "Filter By" narrows the rules.
//
// Promises:
//  - Only the chosen dimension's "Discount For" code is used; the codes of
//    the other two never move a rule.
//  - Every new discount is checked against its column (at most 99.99)
//    before the first write; one that does not fit refuses the whole run.
//    Create with the dimension's code empty is refused.
//  - Create appends no rule whose key (party + category + group + product
//    + minimum amount) exists already; such rows are listed in the summary.
//  - Update locks each rule by itself without waiting; a rule another
//    station holds keeps its discounts and is listed in the summary. With a
//    summary the window stays open.
//  - Each rule written leaves a line in the company's "REPAIR.LOG".
//  - The category fields show a category's name and yield its code; the
//    group and party fields take only codes their masters hold. A field the
//    run uses that names no record refuses "&Show" and "&Update".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "ui/grid/arrayserver.h"
#include "ui/windows/dialogwindow.h"

namespace quim::ui {
class TBBROWSER;
class TBTABLESLE;
}

namespace quim::maintenance::masterupd {

// What the window's fields say.
struct DiscountChoice {
  char mode = 'C';       // 'C' create, 'U' update
  char dimension = 'C';  // 'C' category, 'G' group, 'P' party
  std::string target_category, target_group, target_party;
  std::string filter_category, filter_group, filter_party;
  double threshold = 0;
  double change = 0;
  // A field the run uses that names no record of its master ("party of
  // code X"); empty when every one does.
  std::string unknown;
  // The target code of the chosen dimension.
  const std::string& target() const;
};

// One row of the working list: a distinct old discount and its new value.
struct DiscountStep {
  char opened_by = 'C';  // 'C' a cash discount, 'R' a credit discount
  double old_discount = 0;
  double new_discount = 0;
};

// One discount rule as read.
struct DiscountRule {
  std::string party, category, group, product;
  double minimum = 0, cash = 0, credit = 0, less = 0, commission = 0, scheme = 0;
  std::int64_t recno = 0;
  static DiscountRule read(data::DBFSERVER& t);
  // "MDCUCODE+MDCATCODE+MDGPCODE+MDPDCODE+Str(MDMINAMT,9,2)".
  std::string key() const;
};

// The rule passes the target and filter tests of the choice.
bool rule_chosen(const DiscountRule& r, const DiscountChoice& c);
// The working list over the rules in order.
std::vector<DiscountStep> preview_steps(const std::vector<DiscountRule>& rules, const DiscountChoice& c);
// The rules to write: the chosen rules whose cash or credit discount has a
// step, with the new discounts and, where the dimension's target is given,
// its code.
std::vector<DiscountRule> collect_changes(const std::vector<DiscountRule>& rules,
                                          const std::vector<DiscountStep>& steps, const DiscountChoice& c);
// Why the fields may not be used ("" when they may): a code or name that
// no record of its master carries.
std::string choice_refusal(const DiscountChoice& c);
// Why the changes may not be written ("" when they may): the fields'
// refusal, an empty target in create mode, a new discount beyond `limit`.
std::string changes_refusal(const std::vector<DiscountRule>& changes, const DiscountChoice& c, double limit = 99.99);

// The largest value a numeric column of `t` holds (99.99 for N5.2).
double column_limit(const data::DBFSERVER& t, const char* field);

// Every rule of the table in "MD_CD" order.
std::vector<DiscountRule> read_rules(data::DBFSERVER& discounts);

struct DiscountWrite {
  int created = 0, updated = 0;
  std::vector<std::string> existing;    // create: a rule of that key is there
  std::vector<std::string> not_locked;  // update: another station holds it
  std::vector<std::string> failed;
  std::string summary() const;
};
// Writes the changes as the mode says (checked by changes_refusal first).
DiscountWrite apply_changes(data::DBFSERVER& discounts, const std::vector<DiscountRule>& changes,
                            const DiscountChoice& c);

// The preview table.
class DISCSERVER final : public ui::BARRAYSERVER {
 public:
  DISCSERVER();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Appends a row with the values in field order and commits.
  void UPDATEDATA(const std::vector<rt::Usual>& values);
};

class CREATEDISCOUNTWIN final : public ui::TBDATADIALOG {
 public:
  CREATEDISCOUNTWIN();
  ~CREATEDISCOUNTWIN() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void DESTROY() override;
  void LISTBOXSELECT(const gui::Event& e) override;
  bool ENABLEDISABLECONTROL(const std::string& dimension);
  bool PBSHOW();
  bool PBUPDATE();
  bool PBEXIT();
  rt::Array GETBROWSERCOL() const;

  // The fields as they stand.
  DiscountChoice read_window();
  const std::vector<DiscountStep>& steps() const { return MRNGARRAY; }
  const DiscountWrite& last_write() const { return last_; }
  const std::string& last_refusal() const { return refusal_; }
  ui::TBBROWSER* browser() const;

  rt::Ref<DISCSERVER> OARRSERVER;
  std::unique_ptr<data::OpenedTable<data::DBFSERVER>> DISCTBL;
  std::vector<DiscountStep> MRNGARRAY;

 protected:
  void on_focus_lost(gui::Control& c) override;

 private:
  std::string text_of(const char* control) const;
  ui::TBTABLESLE* lookup(const char* control) const;
  void set_text(const char* control, const std::string& text);
  DiscountWrite last_;
  std::string refusal_;
};

void register_create_discount_window();

}  // namespace quim::maintenance::masterupd
