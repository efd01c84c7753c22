// The fringe-benefit-tax heads: the list FBTMASTBROWSER over FBTMAST, the
// head form FBTMASTWINDOW with the head's accounts (FBTAC) in a grid, and
// the one-line account form FBTACWINDOW.
//
// Promises:
//  - A head's code is unique, between 1 and 999, and cannot change once
//    the head is stored (outside add mode, or after its first account
//    line saved it), so its account rows always stay under it.
//  - An account is listed once per head.
//  - A head shown for change, view or delete holds its code ("FBTCD") and
//    its description in capitals ("FBTNM") in the node table until the
//    form closes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "accounting/masters/masterbrowser.h"
#include "accounting/masters/masterform.h"
#include "data/dbfserver.h"

namespace quim::accounting::statutory {

// ---- the rules, without a window ------------------------------------------------

// The highest code a head may have: the code is kept in three digits.
constexpr long kHighestHeadCode = 999;

struct FbtHead {
  long code = 0;
  std::string description;
  double rate = 0;
};

// A refusal of an entry: the message and the control that takes the
// focus; an empty message lets the entry through.
struct FbtRefusal {
  std::string message;
  const char* control = nullptr;
  bool refused() const { return !message.empty(); }
};

// The checks of a head's OK, in the form's field order: "Empty Code",
// "Empty Description", "FBT Rate should not be Zero", then "Head Code
// Cannot Exceed 999" and "Head Code Already Exists" (`taken`: another
// stored head has the code).
FbtRefusal head_refusal(const FbtHead& head, const std::function<bool(long)>& taken);

// The checks of an account line's OK: "Empty A/c" when the code or the
// name is blank, then "Account Already in Head" (`listed`: another row of
// the head holds the account).
FbtRefusal account_refusal(std::string_view code, std::string_view name, const std::function<bool()>& listed);

// The code proposed for a new head: the highest stored code plus 1, never
// below 1 (the server's order, filter and row are given back).
long next_head_code(data::DBFSERVER& heads);

// Whether a head row other than `own_recno` (0: none) has the code. The
// server's order and row are given back.
bool head_code_taken(data::DBFSERVER& heads, long code, std::int64_t own_recno);

// Whether an FBTAC row other than `own_recno` lists the account under
// the head. The server's order, scope and row are given back.
bool account_listed(data::DBFSERVER& lines, long head, std::string_view account, std::int64_t own_recno);

// The key of a head's rows in FBT_CD: the code in three digits.
std::string head_key(long code);

// ---- the windows ----------------------------------------------------------------

class FBTMASTBROWSER final : public masters::MASTERBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  masters::MasterList master_list() const override;
};

class FBTMASTWINDOW final : public masters::MASTERFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The code and the description, held under "FBTCD" and "FBTNM".
  std::vector<masters::MasterKey> master_keys() const override;
  const char* master_table() const override { return "FBTMAST"; }
  bool exempt_from_lock_date() const override { return true; }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void DESTROY() override;
  void TBINIT() override;
  void TBREAD() override;
  bool TBSETFOCUS() override;
  // Outside add mode: the code, then the description in capitals, held
  // against other forms; false (the form closes) when either is held.
  bool TBFORMLOAD() override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;
  bool SETSCOPE(bool flag = true) override;
  bool TBDETAILWINDOWATTOP() const override { return true; }
  bool TBDETAILWINDOWATTOPONGRID() const override { return true; }

  // The code on the form.
  long code() const;
  // The grid reads the head's accounts again; the code field is open only
  // while the head is not stored.
  void refresh_lines();
  data::DBFSERVER* accounts() const { return OACCOUNT.get(); }
  data::DBFSERVER* lines() const { return lines_.get(); }

  rt::Ref<data::DBFSERVER> OACCOUNT;

 private:
  rt::Ref<data::DBFSERVER> lines_;  // FBTAC in FBT_CD
};

class FBTACWINDOW final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  bool TBSETFOCUS() override;
  void TBFORMAT() override;
  bool TBFORMUNLOAD(bool saved) override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  void TBUPDATE(bool commit = true) override;

  bool TBSLEVALID_FBTACISNO(const rt::Usual& value);
  bool TBSLEVALID_FBTACNAME(const rt::Usual& value);

 private:
  FBTMASTWINDOW* head() const { return dynamic_cast<FBTMASTWINDOW*>(TBMASTERWINDOW.get()); }
  std::string code_text() const;
  std::string name_code() const;
  // The name of an account of the head form's account table; blank when
  // there is none.
  std::string account_name(std::string_view code) const;
  // The code and its account's name in the fields.
  void show_account(std::string_view code);
};

void register_fbt_head_classes();

}  // namespace quim::accounting::statutory
