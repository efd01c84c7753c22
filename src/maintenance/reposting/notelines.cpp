#include "maintenance/reposting/notelines.h"

#include <algorithm>
#include <cmath>

#include "accounting/postingtools.h"
#include "accounting/purchasepost.h"
#include "data/accounting/fields.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "inventory/cdamount.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

namespace {

double r2(double v) { return money::round(v, 2); }

std::string zero6(long n) {
  std::string t = std::to_string(n);
  return t.size() >= 6 ? t : std::string(6 - t.size(), '0') + t;
}

bool blank(std::string_view s) { return util::trim(std::string(s)).empty(); }

}  // namespace

NoteVoucherSettings NoteVoucherSettings::current() {
  NoteVoucherSettings s;
  if (settings::has_sysconst()) {
    const auto& c = settings::sysconst();
    s.ONLYTPDISC = c.ONLYTPDISC;
    s.DISC_AC = c.DISC_AC;
    s.REPLADJSR = c.REPLADJSR;
    s.MULTIPCOMP = c.MULTIPCOMP;
    s.EDTPIVOUCHER = c.EDTPIVOUCHER;
    s.ROUNDIT = c.ROUNDIT;
    s.ROUNDDT = c.ROUNDDT;
    s.ROUND_AC = c.ROUND_AC;
  }
  if (settings::has_vxconst()) s.PCOMP = settings::vxconst().PCOMP;
  s.EPSILON = money::kTolerance;
  return s;
}

void NoteVoucher::add(std::string_view account, double amount, std::string_view narration) {
  if (amount == 0) return;
  const std::string key = padded(account, 7);
  for (std::size_t i = 0; i < accounts.size(); ++i)
    if (padded(accounts[i], 7) == key) {
      amounts[i] += amount;
      return;
    }
  accounts.emplace_back(account);
  amounts.push_back(amount);
  narrations.emplace_back(narration);
}

double NoteVoucher::imbalance() const {
  double sum = 0;
  for (double a : amounts) sum = r2(sum + r2(a));
  return sum;
}

bool NoteVoucher::unbalanced(double epsilon) const { return std::fabs(imbalance()) >= epsilon; }

int note_sign(int kind) { return kind == 4 ? 1 : -1; }

std::string note_narration(const NoteHead& h, const NoteVoucherSettings& s) {
  const std::string word = h.letter == "t" ? "Ret.to Sup." : (h.stored_net > 0 ? "Cr." : "Dr.");
  std::string n = word + " Note No. " + (s.MULTIPCOMP ? util::trim(s.PCOMP) : std::string()) + h.series +
                  zero6(h.number);
  if (!blank(h.reference)) n += " REF.No." + h.reference + " dt." + h.reference_date.dtoc();
  return n;
}

std::string note_voucher_series(std::string_view pcomp, std::string_view letter, std::string_view series) {
  return padded(util::trim(std::string(pcomp)) + std::string(letter) + std::string(series), 3);
}

NoteVoucher note_voucher(const NoteHead& h, const std::vector<NoteLineEntry>& lines, const NoteVoucherSettings& s) {
  const std::string narration = note_narration(h, s);
  const double sign = note_sign(h.kind);
  const std::string no_account(7, ' ');
  NoteVoucher v;
  v.accounts = {h.party};
  v.amounts = {0.0};
  v.narrations = {""};

  for (const NoteLineEntry& l : lines) {
    const util::CDAMTINFO& m = l.amounts;
    if (m.MRPTOMRPFLAG && s.REPLADJSR.find('L') == std::string::npos) continue;
    const bool plain = l.CDTYPE == "C" || l.CDTYPE == "D";
    const std::string line_narration = plain && !blank(l.CDREMARKS) ? l.CDREMARKS : narration;
    const bool separate = l.CDTXMETHOD == "T";
    std::string item, tax = no_account;
    if (plain) {
      item = l.CDPOSTAC;
    } else if (separate) {
      item = l.TXPOSTAC;
      tax = l.TXTAXAC;
    } else {
      item = blank(l.return_account) ? l.TXPOSTAC : l.return_account;
    }
    const double n = m.MAMT - m.MDISC - m.MSDISC - m.MLOTDISC;
    const double t = separate ? 0 : m.MTAXAMT + m.MSCAMT + m.MADSCAMT;
    const bool discount_apart = h.kind != 4 && !m.MRPTOMRPFLAG && !blank(s.DISC_AC) &&
                                !(s.ONLYTPDISC == 1 && l.TXRSTRATE != 0) && l.TXBEFOREDS;
    if (discount_apart) {
      v.add(item, sign * (m.MAMT + t), line_narration);
      v.add(s.DISC_AC, -sign * (m.MDISC + m.MSDISC + m.MLOTDISC), line_narration);
    } else {
      v.add(item, sign * (n + t), line_narration);
    }
    if (separate && !m.MRPTOMRPFLAG) {
      v.add(tax, sign * m.MTAXAMT, line_narration);
      v.add(!blank(l.TXSCHAC) && m.MSCAMT != 0 ? l.TXSCHAC : tax, sign * m.MSCAMT, narration);
      v.add(!blank(l.TXADSCHAC) && m.MADSCAMT != 0 ? l.TXADSCHAC : tax, sign * m.MADSCAMT, narration);
    }
  }

  // Rounded entry by entry; the party takes what the entries leave.
  double total = 0;
  for (double& a : v.amounts) {
    a = r2(a);
    total = r2(total + a);
  }
  double party = -total;

  if (s.ROUNDIT && !(h.date < s.ROUNDDT)) {
    const double d = r2(party - money::round(party, 0));
    if (std::fabs(d) >= s.EPSILON) {
      party = money::round(party, 0);
      if (blank(s.ROUND_AC)) {
        for (std::size_t i = 1; i < v.amounts.size(); ++i)
          if (v.amounts[i] != 0) {
            v.amounts[i] = r2(v.amounts[i] + d);
            break;
          }
      } else {
        v.add(s.ROUND_AC, d, "R/o Diff. for " + narration);
      }
    }
  }

  if (h.kind == 4) {
    double d = r2(-(h.stored_net + party));
    if (!blank(h.difference_account)) {
      v.add(h.difference_account, -d, narration);
    } else {
      for (std::size_t i = 1; i < v.amounts.size() && std::fabs(d) >= s.EPSILON; ++i) {
        double& a = v.amounts[i];
        double x;
        if (party > 0) x = std::max(a, d);
        else if (d < 0) x = d;
        else x = a > d ? d : a;
        a = r2(a - x);
        d = r2(d - x);
      }
    }
    party = -h.stored_net;
  }
  v.amounts[0] = party;
  v.narrations[0] = narration;
  v.net = party;
  return v;
}

NoteVoucher CRDRCODEARRAY(data::inventory::CRDRDTLSERVER& lines, data::inventory::TAXTYPE& taxtypes,
                          data::DBFSERVER& batches, const data::inventory::PMINFO& method, const NoteHead& head,
                          bool compute, const NoteVoucherSettings& s) {
  if (!compute && head.kind == 4 && s.EDTPIVOUCHER) {
    NoteVoucher v;
    const accounting::PostingArray posted = accounting::GLCODEAMTARR(
        note_voucher_series(s.PCOMP, head.letter, head.series), std::to_string(head.number));
    v.accounts = posted.accounts;
    v.amounts = posted.amounts;
    v.net = head.stored_net;
    return v;
  }
  static inventory::NoteAmountServices fallback;
  util::NoteServices& services = util::note_services() ? *util::note_services() : fallback;
  const Usual tax_types{rt::Ref<rt::Object>(&taxtypes)};
  const Usual batch_table{rt::Ref<rt::Object>(&batches)};
  const Usual pminfo{rt::Ref<rt::Object>(const_cast<data::inventory::PMINFO*>(&method))};

  std::vector<NoteLineEntry> entries;
  const std::string key = head.letter + head.series + zero6(head.number);
  for (lines.SEEK(Usual(key), Usual(true));
       !lines.EOF_() && text_at(lines, "CDSERIES") == head.letter &&
       static_cast<long>(number_at(lines, "CDSEQNO")) == head.number && text_at(lines, "CDSSR") == head.series;
       lines.SKIP(1)) {
    if (lines.DELETED()) continue;
    NoteLineEntry e;
    const std::int64_t at = lines.RECNO();
    e.amounts = lines.CALCRECAMT(nullptr, tax_types, batch_table, std::nullopt, nullptr, pminfo, services);
    lines.GOTO(at);
    e.CDTYPE = util::trim(text_at(lines, "CDTYPE"));
    e.CDTXMETHOD = util::trim(text_at(lines, "CDTXMETHOD"));
    e.CDPOSTAC = text_at(lines, "CDPOSTAC");
    e.CDREMARKS = util::trim(text_at(lines, "CDREMARKS"));
    const std::string code = text_at(lines, "CDTXSEQNO");
    if (taxtypes.SEEK(Usual(code))) {
      e.TXPOSTAC = text_at(taxtypes, "TXPOSTAC");
      e.TXTAXAC = text_at(taxtypes, "TXTAXAC");
      e.TXSCHAC = text_at(taxtypes, "TXSCHAC");
      e.TXADSCHAC = text_at(taxtypes, "TXADSCHAC");
      e.TXRSTRATE = number_at(taxtypes, "TXRSTRATE");
      e.TXBEFOREDS = data::inventory::logic_of(taxtypes.FIELDGET(Usual("TXBEFOREDS")));
      e.return_account = taxtypes.CDPOSTAC(e.CDTYPE, "R");
    }
    entries.push_back(std::move(e));
  }
  return note_voucher(head, entries, s);
}

}  // namespace quim::maintenance::reposting
