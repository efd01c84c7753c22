// The company constants object: which principal company is current, how
// its files are named, the print-format file names of its documents, the
// fixed letter sets of the stock-transaction series, the principal set-up
// flags and a few company options.
//
// One instance lives for the whole run (see constants.h), created right after
// the system constants object, whose SCH_CUST and SUPSCISNO it copies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "settings/sysconst.h"

namespace quim::settings {

class VXCONSTCLASS final : public rt::Object {
 public:
  // Defaults; REPSCISNO and REPSSCISNO from the program's system constants
  // object when one exists (else from a fresh one), then INITFILENAME("").
  VXCONSTCLASS();
  explicit VXCONSTCLASS(const SYSCONSTCLASS& sys);
  // INIT again on the same object, as the company selection does: the
  // principal, the options set at construction, the report lists and the
  // file names start over; the transfer-build and C&F switches and the
  // principal set-up keep what the start gave them.
  void INIT(const SYSCONSTCLASS& sys);

  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static bool field_kind(rt::Symbol name, FieldKind& kind);

  // Sets CONSTDBF and the 23 print-format names: the code is the prefix,
  // except that a missing, blank or "1" code means no prefix. Returns true.
  bool INITFILENAME(const rt::Usual& code = rt::Usual());
  // The file name with PCOMP in front when several principals are kept
  // (MULTIPCOMP of the program's system constants), else unchanged.
  std::string FILENAME(std::string_view file) const;
  // FILENAME's name as a full path in the default data folder.
  std::string DEFAULTDIRFILENAME(std::string_view file) const;

  // Stock-transaction code sets (codes are case-sensitive).
  static std::string SRETSERIES() { return "Rcsakomu"; }
  static std::string REPLISUSERIES() { return "rMwdblv"; }
  static std::string PRETSERIES() { return "Eei"; }
  static std::string REPLRECDSERIES() { return "NTtj"; }
  static std::string ISSUESERIES() { return "CSAOKHBLD" + REPLISUSERIES() + PRETSERIES(); }
  static std::string RECEIPTSERIES() { return "PpIU" + REPLRECDSERIES() + SRETSERIES(); }
  static std::string ADJSERIES() { return "HUBLD"; }
  static std::string F5SRETSERIES() { return "csau"; }
  static std::string F5REPLISUSERIES() { return "wdbv"; }

  // Principal, files and customer lists
  std::string PCOMP = "1";
  std::string CONSTDBF = "WVCONST.DBF";
  bool WITHSTOCK = true;
  bool PACKINGOCTROI = false;
  std::string FREEBASIS1 = "Q";
  std::uint32_t REPSCISNO = 9;
  rt::Array CUARRAY;
  rt::Array CURNGARRAY;
  std::uint32_t REPSSCISNO = 10;
  rt::Array SUARRAY;
  rt::Array SURNGARRAY;
  bool DBLINVOPT = false;
  bool USETCSINV = false;
  bool HISTORY = false;
  bool SYSADMIN = false;
  bool ORXSALETRANSFER = false;

  // Print-format files (INITFILENAME puts the principal prefix in front)
  std::string CINVPLNFMT, CINVPPRFMT, SINVPLNFMT, SINVPPRFMT, PKPLNFMT, PKPPRFMT;
  std::string TOPLNFMT, TOPPRFMT, TINVPLNFMT, TINVPPRFMT, CNPLNFMT, CNPPRFMT;
  std::string PRPLNFMT, PRPPRFMT, CHQPLNFMT, CHQPPRFMT, LOCPLNFMT, LOCPPRFMT;
  std::string FFORDFMT, FFSCHFMT, PURCFMT, TINFMT, RCDPLNFMT;

  // Principal set-up
  bool CNFFLAG = false;
  bool CNFHOFLAG = false;
  std::string CNFDIVISION;
  bool YIZFLAG = false, ZUFFLAG = false, HOVEXFLAG = false, QOJFLAG = false, XOQFLAG = false;
  bool WYQFLAG = false, KJWFLAG = false, JZQFLAG = false, GZQFLAG = false;
  rt::Array CNFPREFIXARRAY;
  rt::Array CNFNAMEARRAY;
  rt::Array CNFLOCARRAY;
  rt::Array CNFLOCADDARRAY;
  rt::Array CNFDEPOADDRARRAY;
  std::string CNFHOABBRIV;
  std::string CNFLOC;
  std::string DEPOADDR1, DEPOADDR2, DEPOADDR3, DEPOADDR4;
  bool USECASHDISCBYDD = false;
  bool EDITDDINFO = false;
  std::string APPLYCASHDISCON = "N";
  bool EDITCASHDISCON = true, EDITCASHDISC = true, EDITFREIGHT = true, EDITOCTROI = true;
  bool EDITCASHCR = true, EDITHDRDISC = true, EDITCDRTTYPE = true, ALLOWCDADJININV = true;
  bool EDITCDDISC = true;
  std::string CRDRTYPESET = "B/E/P/R/C/D/M/";
  std::string REPLTYPESET = "B/E/P/R/C/D/M/";
  std::string PRETTYPESET = "B/E/N/P/C/D/T/";
  // Set by the company start-up and by every principal set-up.
  bool LOCKINVOICE = false;
};

}  // namespace quim::settings
