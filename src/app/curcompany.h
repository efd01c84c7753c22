// The current company: the company the program works in, and making a
// company current.
//
// `CURCOMPANYCLASS` holds the company's row of the company list in memory.
// `SETASCURRENT` is the one place where a company's password is asked, a
// second copy of the program in the same company folder is refused, and the
// default folder, the working dates, the shell's heading and the node table
// are switched to the company; it ends with the start mark in the company's
// transaction log (`UPDATELOG`).
//
// Start marks carry the station: the mark's document number is "999999"
// followed by the station's identity, so stations that work in one company
// keep their own marks and never take another station's for an abnormal end.
//
// Passwords stay in the scrambled form the company list keeps; the password
// that matched is kept for the run only while this company stays loaded,
// and is wiped when another company is loaded or the object is reset. None
// of them is reachable by name, logged or shown.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::company {
class COMPANY;
}

namespace quim::app {

// What making a company current asks of the shell window. Unset entries do
// nothing; the window layer fills them in.
struct ShellHooks {
  std::function<void(const std::string& caption)> set_caption;
  std::function<void()> update_status_bar;  // UPDATESTATUSBAR
  std::function<void()> repaint;            // invalidate and repaint the client area
};
ShellHooks& shell_hooks();

// The rights an answer to a company's password prompt gives. A company
// without any password opens with supervisor rights and asks nothing. A blank
// answer (the prompt given up, or nothing typed) is the blank operator
// password only: it never stands for a blank supervisor password beside a set
// operator one, so giving up never gives more than the password would.
enum class CompanyRights { Refused, Operator, Supervisor };
CompanyRights company_rights(std::string_view answer, std::string_view plain_super,
                             std::string_view plain_company);

class CURCOMPANYCLASS : public rt::Object {
 public:
  CURCOMPANYCLASS() { INIT(); }
  ~CURCOMPANYCLASS() override;

  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- fields (defaults as INIT sets them) ------------------------------------
  std::string ISNO, NAME, DIR, ADDRESS, ADDRESS1, ADDRESS2, STATION, PHONE1, PHONE2, RESPHONE, MOBILE, STATE,
      COUNTRY, PIN, TELEX, FAX, EMAIL, SIGNAUTH;
  rt::Date STARTDT, ENDDT;
  std::string RSTNO;
  rt::Date RSTDATE;
  std::string CSTNO;
  rt::Date CSTDATE;
  std::string LICNO, LICNO2;
  rt::Date LICDATE;
  std::string REMARKS, PANNO, TDSACNO, STREGNO;

  void INIT();
  // Loads the company from the list (its own list server when none is
  // given; a given one gets its order back). False, and the object reset,
  // when the number is not in the list.
  bool UPDATE(std::string_view company_no, company::COMPANY* list = nullptr);
  // Makes the company current; false when refused (wrong password, given
  // up, or the folder held by another copy), the object then reset.
  bool SETASCURRENT(const rt::Usual& owner, const rt::Usual& restore_block, bool ask_password);
  // Sets the print-format variables of a company (default: this one).
  bool GETCOMP(std::optional<std::string_view> company_no = std::nullopt);

  // The scrambled passwords as the list keeps them (for the entry form).
  const std::string& stored_password() const { return password_; }
  const std::string& stored_super_password() const { return super_password_; }
  void set_stored_passwords(std::string company, std::string super);
  // Whether a password was kept from the last time this company was made
  // current (never the password itself).
  bool has_entered_password() const { return !entered_.empty(); }

  // The default end of a year that starts on `start`: the day before the
  // same date a year later.
  static rt::Date year_end(rt::Date start);

 private:
  void forget_passwords();
  std::string password_;
  std::string super_password_;
  std::string entered_;  // plain, for this company only
};

// The program-wide current company; created empty on first use.
CURCOMPANYCLASS& current_company();
bool has_current_company();
void set_current_company(rt::Ref<CURCOMPANYCLASS> company);

// The folder of a company-list folder text as UPDATE normalises it: a drive
// with a relative folder gets the drive's current folder, a final "." goes,
// and a leading "\" gets the company list's drive.
std::string normalise_company_dir(std::string dir, std::string_view list_drive = "");

// Writes the start mark (close false) or removes it (close true) in the
// default folder's transaction log; false when the company has no log.
bool UPDATELOG(bool close = false, std::string_view owner_id = "1");
// The key of this station's start mark for an owner id.
std::string start_mark_key(std::string_view owner_id);

}  // namespace quim::app
