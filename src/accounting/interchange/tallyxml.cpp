#include "accounting/interchange/tallyxml.h"

#include <cmath>
#include <cstdio>

#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/fieldspecs.h"
#include "report/services.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::interchange {

using rt::Usual;

// ---- text ---------------------------------------------------------------------------

std::string tally_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char ch : bytes) {
    if (ch < 0x20) {
      if (ch == '\t' || ch == '\r' || ch == '\n') out += static_cast<char>(ch);
    } else if (ch < 0x7F) {
      out += static_cast<char>(ch);
    } else if (ch >= 0xA0) {
      out += static_cast<char>(0xC0 | (ch >> 6));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    // DEL and the C1 controls (0x7F-0x9F) are dropped.
  }
  return out;
}

std::string tally_text(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  for (char c : stored) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

void TallyFile::line(std::string_view text) {
  bytes_ += tally_utf8(text);
  bytes_ += "\r\n";
  if (sink_ && bytes_.size() >= (1u << 20)) flush();
}

void TallyFile::flush() {
  if (!sink_) return;
  if (error_ == 0 && !bytes_.empty()) error_ = sink_->write(bytes_);
  streamed_ = true;
  bytes_.clear();
}

int TallyFile::finish() {
  flush();
  return error_;
}

std::string tally_amount(double amount) {
  double v = money::round(amount, 2);
  if (v == 0) v = 0;  // no "-0.00"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string tally_date(rt::Date date) { return date.empty() ? std::string(8, ' ') : date.dtos(); }

std::string tally_number(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", value);
  std::string t = buf;
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  if (t == "-0" || t.empty()) t = "0";
  return t;
}

std::string master_name(std::string_view stored) { return util::CHKSPLCHAR(util::trim(stored)); }
std::string ledger_name(std::string_view stored) { return util::trim(util::CHKSPLCHAR(stored)); }

// ---- envelope ------------------------------------------------------------------------

bool TALLYEXPSTART(TallyFile& file, std::string_view report, std::string_view request, std::string_view company) {
  file.line("<ENVELOPE>");
  file.line("<HEADER>");
  file.line("<TALLYREQUEST>" + tally_text(util::trim(request)) + "</TALLYREQUEST>");
  file.line("</HEADER>");
  file.line("<BODY>");
  file.line("<IMPORTDATA>");
  file.line("<REQUESTDESC>");
  file.line("<REPORTNAME>" + tally_text(report) + "</REPORTNAME>");
  file.line("<STATICVARIABLES>");
  file.line("<SVCURRENTCOMPANY>" + tally_text(util::trim(company)) + "</SVCURRENTCOMPANY>");
  file.line("</STATICVARIABLES>");
  file.line("</REQUESTDESC>");
  file.line("<REQUESTDATA>");
  return true;
}

bool STARTTALLYMSG(TallyFile& file) {
  file.line("<TALLYMESSAGE xmlns:UDF=\"TallyUDF\">");
  return true;
}

bool ENDTALLYMSG(TallyFile& file) {
  file.line("</TALLYMESSAGE>");
  return true;
}

bool TALLYEXPEND(TallyFile& file) {
  file.line("</REQUESTDATA>");
  file.line("</IMPORTDATA>");
  file.line("</BODY>");
  file.line("</ENVELOPE>");
  return true;
}

bool TALLYFORMASTER(TallyFile& file) {
  STARTTALLYMSG(file);
  for (const char* l : {"<CURRENCY NAME=\"Rs.\" RESERVEDNAME=\"\">", "<ADDITIONALNAME>Indian Rupees</ADDITIONALNAME>",
                        "<ORIGINALSYMBOL>Rs.</ORIGINALSYMBOL>", "<EXPANDEDSYMBOL>Indian Rupees</EXPANDEDSYMBOL>",
                        "<DECIMALSYMBOL>paisa</DECIMALSYMBOL>", "<ISSUFFIX>NO</ISSUFFIX>", "<HASSSPACE>YES</HASSSPACE>",
                        "<INMILLIONS>NO</INMILLIONS>", "<DECIMALPLACES>2</DECIMALPLACES>", "</CURRENCY>"})
    file.line(l);
  ENDTALLYMSG(file);
  return true;
}

// ---- settings ---------------------------------------------------------------------------

TallySettings program_tally_settings() {
  TallySettings s;
  if (const auto& value = report::report_services().company_value) {
    s.company = value("NAME");
    s.company_taxno = value("RSTNO");
  }
  const Usual cash = data::global_setting(rt::Symbol("CASH"));
  if (cash.is_string() && !util::trim(cash.str()).empty()) s.cash = cash.str();
  s.closing_stock_schedule = data::global_setting_long(rt::Symbol("CLSTKSNO"));
  return s;
}

// ---- reading rows -------------------------------------------------------------------------

FieldReader::FieldReader(data::DBFSERVER& s, std::initializer_list<const char*> names) : s_(s) {
  for (const char* n : names) pos_.push_back(s.FIELDPOS(Usual(n)));
}

std::string FieldReader::text(std::size_t i) const {
  if (pos_[i] == 0) return {};
  const Usual v = s_.FIELDGET(Usual(static_cast<long>(pos_[i])));
  return v.is_string() ? v.str() : std::string();
}

double FieldReader::number(std::size_t i) const {
  if (pos_[i] == 0) return 0;
  return util::field_number(s_.FIELDGET(Usual(static_cast<long>(pos_[i]))));
}

rt::Date FieldReader::date(std::size_t i) const {
  if (pos_[i] == 0) return {};
  const Usual v = s_.FIELDGET(Usual(static_cast<long>(pos_[i])));
  return v.is_date() ? v.as_date() : rt::Date();
}

// ---- accounts ---------------------------------------------------------------------------------

TallyAccounts TallyAccounts::load() {
  TallyAccounts out;
  {
    data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_SR", data::Access::ReadOnly, true));
    require_table(accounts, "account table (ACCOUNT.DBF)");
    if (accounts) {
      util::NotificationPause quiet(*accounts);
      const FieldReader f(*accounts, {"ACISNO", "ACNAME", "ACSCISNO", "ACOPBAL", "ACCREDITDY"});
      for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP()) {
        TallyAccount a;
        a.name = f.text(1);
        a.schedule = static_cast<long>(f.number(2));
        a.opening = f.number(3);
        a.credit_days = f.number(4);
        out.by_code_.emplace(util::rtrim(f.text(0)), std::move(a));
      }
    }
  }
  data::OpenedTable<data::accounting::ACADDRES> addresses(open_in("ACADD_SR", data::Access::ReadOnly, true));
  require_table(addresses, "account address table (ACADDRES.DBF)");
  if (addresses) {
    util::NotificationPause quiet(*addresses);
    const FieldReader f(*addresses,
                        {"ACISNO", "ACPAN", "ACTIN", "ACCSTNO", "ACDESC", "ACADDRESS1", "ACADDRESS2", "ACADDRESS3"});
    for (addresses->GOTOP(); !addresses->EOF_(); addresses->SKIP()) {
      auto it = out.by_code_.find(util::rtrim(f.text(0)));
      if (it == out.by_code_.end() || it->second.has_address) continue;  // the first row of a code is its row
      TallyAccount& a = it->second;
      a.has_address = true;
      a.pan = f.text(1);
      a.tin = f.text(2);
      a.cst = f.text(3);
      a.desc = f.text(4);
      a.address1 = f.text(5);
      a.address2 = f.text(6);
      a.address3 = f.text(7);
    }
  }
  return out;
}

const TallyAccount* TallyAccounts::find(std::string_view code) const {
  auto it = by_code_.find(util::rtrim(code));
  return it == by_code_.end() ? nullptr : &it->second;
}

}  // namespace quim::accounting::interchange
