// FORMTDS16A: the certificate of tax deducted at source ("FORM NO. 16A")
// that the company gives a party, one certificate per party on a page of
// its own: the deductor and deductee with the acknowledgement numbers of
// the quarterly returns, then every payment with its tax, cesses and
// challan, the totals and the amount in words, and the signature block.
//
// Two ways to run it:
//  - over a date range, from the main window's command: a schedule, the
//    parties ticked in the account list and the dates are asked; each
//    party's certificate holds all its entries of the range, and its header
//    values come from the party's first certificate header;
//  - for one certificate, from the certificate list: printed at once to the
//    screen with the entries tied to that certificate.
//
// Promises:
//  - "Certificate No." is the number of the certificate header printed
//    (over a range, the header used); blank when the party has none.
//  - The period of a single certificate runs from its first entry to its
//    latest one.
//  - A party without a header, an address or entries still gets its
//    certificate, with those values empty and totals of zero.
#pragma once

#include <string>
#include <vector>

#include "report/fmtdoc/fmtreport.h"
#include "data/accounting/account.h"
#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::accounting::statutory {

// One payment of a certificate.
struct CertificateEntry {
  rt::Date date;       // TDSDATE
  double paid = 0;     // WDAMOUNT
  double tds = 0;      // TDSAMT
  double higher = 0;   // TDSSCAMT: the higher-education cess
  double cess = 0;     // TDSEDUCESS
  std::string cheque, bsr, challan;
  rt::Date deposited;  // DEPOSITDT
  double total() const { return tds + higher + cess; }
};

// The party's entries dated from..upto, in date order (`entries` is a
// TDSDTL server; its order and position are kept).
std::vector<CertificateEntry> entries_of_party(data::DBFSERVER& entries, std::string_view party, rt::Date from,
                                               rt::Date upto);
// The entries tied to the certificate, in the order of the certificate tag.
std::vector<CertificateEntry> entries_of_certificate(data::DBFSERVER& entries, long certificate);

// The period a single certificate covers: its first entry's date " To "
// its latest entry's date; empty when it has no entries.
std::string certificate_period(const std::vector<CertificateEntry>& rows);

// The text cut or padded to the width, centred (the extra blank on the
// right).
std::string padc(std::string_view text, std::size_t width);

class FORMTDS16A : public report::fmtdoc::TBWINFMTREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  enum Alignment : long { _LEFT = 1, _RIGHT = 2, _CENTER = 3 };
  enum class Print { Normal, Compress, Expanded };
  bool drawn_output_available() const override { return false; }

  // A new, empty line; a new line holding the piece; the piece added to the
  // current line: each piece cut or padded to its width in characters of
  // its print and aligned in it (the statement set's ROUT and RROUT).
  bool ROUT();
  bool ROUT(std::string_view text, double width, Alignment a = _LEFT, Print p = Print::Normal);
  bool RROUT(std::string_view text, double width, Alignment a = _LEFT, Print p = Print::Normal);
  // A detail of the current company by its name (NAME, ADDRESS1, PANNO...).
  std::string company_value(std::string_view field) const;

  // lDirect, the party's code and the certificate number (direct mode).
  bool EXPOSE(const rt::Usual& direct = {}, const rt::Usual& account = {}, const rt::Usual& entry = {},
              const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool PBACLIST();
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool DEFINECOLUMNSPYMTDTL();
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;
  bool DETAILLINE(const std::string& left, const std::string& middle, const std::string& right);
  bool DETAILLINEPYMTDTL(double paid, const std::string& date, double tds, double higher, double cess, double total,
                         const std::string& cheque, const std::string& bsr, const std::string& deposited,
                         const std::string& challan);

  bool LDIRECT = false;
  long MSEQNO = 0;
  std::string MSCNAME = std::string(40, ' ');
  long MSCISNO = 0;
  rt::Array ACARRAY;
  rt::Array ACFLGARRAY;
  rt::Ref<report::TBREPORTCOL> NAME1COL, ACKCOL, NAME2COL;
  rt::Ref<report::TBREPORTCOL> AMTCOL, DOPCOL, TDSCOL, SCCOL, EDUCOL, TOTTAXCOL, CHEQUECOL, BSRCOL, DODCOL, CHLNNOCOL;

  // The certificates' tax totals of the last run, one per party printed.
  const std::vector<double>& printed_totals() const { return totals_; }

 private:
  void open_accounts();
  rt::Ref<data::accounting::ACCOUNT> accounts_;
  std::vector<double> totals_;
};

void register_form16a_class();

}  // namespace quim::accounting::statutory
