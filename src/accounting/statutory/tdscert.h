// The TDS certificate header form TDSHDRWINDOW ("TDS FORM") and the rules
// that tie TDS entries (TDSDTL) to a certificate (TFRMHDR).
//
// A certificate is one issue of a Form 16A to a party. "Create TDS Form"
// gathers the party's entries of a date range that belong to no
// certificate yet (TFRMSEQNO 0), one line per entry, and lets the user
// tick them. The ticked entries are tied to the certificate by writing its
// number into their TFRMSEQNO:
//  - in modify mode at once, to the stored number;
//  - in add mode when OK has stored the new certificate, to the number it
//    was stored under; Cancel of a new certificate ties nothing.
// Removing a certificate unties its entries again.
//
// Promises:
//  - An entry is tied only under its record lock and only when, read again
//    under that lock, it still belongs to no certificate: an entry another
//    station tied meanwhile keeps its certificate.
//  - The number of a stored certificate cannot be changed, so its entries
//    never point at a number no certificate carries.
//  - The party's PAN is read from its address row each time the form shows
//    the party; it is not stored with the certificate.
#pragma once

#include <string>
#include <vector>

#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "ui/forms/form.h"

namespace quim::accounting::statutory {

// One line of the pick list of "Create TDS Form".
struct CertificatePick {
  std::string party;   // ACISNO
  bool ticked = true;  // every line starts ticked
  std::string series;  // TDSVHVTSR
  std::string voucher;  // TDSVHNO
  double paid = 0;     // WDAMOUNT
  long entry = 0;      // TDSSEQNO
};

// The line the pick list shows: code, a blank, series, "-", voucher number
// and the amount as "99999999.99", each code in its stored width.
std::string pick_line(const CertificatePick& p);

// The party's entries dated from `from` to `to` that belong to no
// certificate, in date order, one line per entry (entries without a
// voucher yet share its blank number and are each offered); `leave_out`
// entries are not offered again.
// `entries` is a TDSDTL server; its order and position are kept.
std::vector<CertificatePick> unlinked_entries(data::DBFSERVER& entries, std::string_view party, rt::Date from,
                                              rt::Date to, const std::vector<long>& leave_out = {});

// What tying or untying did.
struct LinkCount {
  long done = 0;     // entries written
  long taken = 0;    // tied to another certificate meanwhile: left as they are
  long locked = 0;   // in use by another station: left as they are
  long missing = 0;  // no longer there
};

// Ties the entries (TDSSEQNO) to the certificate `certificate`, each under
// its lock and only while its TFRMSEQNO is still 0.
LinkCount link_entries(data::DBFSERVER& entries, const std::vector<long>& entry_numbers, long certificate);

// Unties every entry of the certificate (TFRMSEQNO back to 0), each under
// its lock; an entry that cannot be locked keeps its link.
LinkCount unlink_entries(data::DBFSERVER& entries, long certificate);

// The number a new certificate is offered: the highest stored one plus 1.
long next_certificate_number(data::DBFSERVER& headers);

class TDSHDRWINDOW : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void DESTROY() override;

  void TBINIT() override;
  void TBREAD() override;
  bool TBFORMLOAD() override;
  bool TBFORMUNLOAD(bool saved) override;
  void TBUPDATE(bool commit = true) override;
  void TBDELETE(bool move = true) override;
  bool GLOBALUNIQUECHECK(const rt::Usual& value, gui::Control* control, bool message,
                         const rt::Usual& order = rt::Usual()) override;
  // The certificate has no record date: the data-lock date does not hold it.
  bool FIRSTDATECONTROL(gui::Control* = nullptr) override { return true; }

  std::string GLOBALSR() const { return "TFR"; }
  bool TBSLEVALID_MPARTYAC();
  bool TBSLEVALID_MPARTYACNAME();
  bool PBCREATETDSFORM();

  // The entries ticked in add mode, tied when OK stores the certificate.
  const std::vector<long>& pending_entries() const { return pending_; }
  long entry_no() const;

  rt::Ref<data::accounting::ACADDRES> ACADDRESS;
  rt::Array MARRAY;
  rt::Array MRNGARRAY;

 private:
  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);
  void focus(const char* name);
  std::string party() const;
  void show_pan();
  void tie_pending(long certificate);

  rt::Ref<data::accounting::ACCOUNT> accounts_;
  std::vector<long> pending_;
};

void register_tds_certificate_form();

}  // namespace quim::accounting::statutory
