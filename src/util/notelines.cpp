#include "util/notelines.h"

#include <cmath>

#include "platform/runtime/usual.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::util {

namespace {

// xBase `$`: the needle occurs in the haystack (an empty needle always does).
bool contained(std::string_view needle, std::string_view hay) {
  return hay.find(needle) != std::string_view::npos;
}

// Puts the tables of a walk back as they were, on every path out.
class WalkRestore {
 public:
  WalkRestore(NoteHeaderTable& header, NoteLineTable& lines, NoteServices& services)
      : header_(header), lines_(lines), services_(services) {
    header_rec_ = header_.recno();
    line_rec_ = lines_.recno();
    order_ = lines_.order();
    tables_ = services_.open_walk_tables();
    lines_.suspend_notification();
  }
  ~WalkRestore() {
    lines_.set_order(order_);
    lines_.go_to(line_rec_);
    header_.go_to(header_rec_);
    lines_.reset_notification();
    services_.close_walk_tables(tables_);
  }
  WalkRestore(const WalkRestore&) = delete;
  WalkRestore& operator=(const WalkRestore&) = delete;
  const NoteWalkTables& tables() const { return tables_; }

 private:
  NoteHeaderTable& header_;
  NoteLineTable& lines_;
  NoteServices& services_;
  std::int64_t header_rec_ = 0, line_rec_ = 0;
  std::string order_;
  NoteWalkTables tables_;
};

}  // namespace

double NoteServices::DECCDQTY(double quantity, double box_size) { return decimal_boxes(quantity, box_size); }

double decimal_boxes(double quantity, double box_size) {
  if (box_size == 0) box_size = 100;
  const double q = money::round(quantity, 2);
  const double whole = std::trunc(q);
  const double loose = money::round((q - whole) * 100, 0);
  return whole + loose / box_size;
}

NoteServices*& note_services() {
  static NoteServices* installed = nullptr;
  return installed;
}

std::string note_key(std::string_view series, std::string_view sub_series, std::int64_t entry_no) {
  return std::string(series) + std::string(sub_series) +
         pad_left(std::to_string(entry_no), kEntryNoWidth, '0');
}

CDAMTINFO CALCCDRECAMT(NoteLineTable& lines, NoteHeaderTable* header, const rt::Usual& tax_types,
                       const rt::Usual& batches, std::optional<int> option,
                       NoteTaxSummary* summary, const rt::Usual& pminfo, const rt::Usual& extra,
                       NoteServices& services) {
  NoteLine line = lines.current();
  if (contained(line.CDTYPE, "CD")) {
    // Plain credit or debit lines carry their amount without tax.
    CDAMTINFO info;
    info.MRPTOMRPFLAG = false;
    info.REPLFLAG = false;
    info.CDTXMETHOD = "N";
    info.CDTYPE = line.CDTYPE;
    info.MAMT = line.CDAMOUNT;
    if (summary) summary->CCALCITVALUE(std::string(7, ' '), info);
    return info;
  }

  if (header && (header->CHSERIES() != line.CDSERIES || header->CHSEQNO() != line.CDSEQNO))
    header->seek(note_key(line.CDSERIES, line.CDSSR, line.CDSEQNO));
  int opt = option ? *option : services.GETCDOPT(line.CDSERIES);

  CdAmtRequest request;
  request.tax_types = tax_types;
  request.batches = batches;
  request.option = opt;
  request.line = &line;
  request.quantity = services.DECCDQTY(line.CDQTY, line.CDLOWUNIT);
  request.extra = extra;
  request.pminfo = pminfo;
  CDAMTINFO info = services.CALCCDAMT(request);
  if (summary) summary->CCALCITVALUE(line.CDTXSEQNO, info);
  return info;
}

double UPDATECHNETAMT(NoteHeaderTable& header, NoteLineTable& lines, std::string_view series,
                      std::int64_t entry_no, double& replacement_balance,
                      std::string_view sub_series, NoteServices& services) {
  double mrp_repl = 0, mrp_other = 0, amount = 0, tax = 0;
  rt::Date note_date;
  {
    WalkRestore restore(header, lines, services);
    note_date = header.CHDATE();
    lines.set_order("CD_NO");
    lines.seek(note_key(series, sub_series, entry_no));
    std::optional<int> option;
    const std::string ssr = rtrim(sub_series);
    while (!lines.eof()) {
      NoteLine line = lines.current();
      if (line.CDSERIES != series || line.CDSEQNO != entry_no || rtrim(line.CDSSR) != ssr) break;
      if (!option) option = services.GETCDOPT(series);
      CDAMTINFO info = CALCCDRECAMT(lines, &header, restore.tables().tax_types,
                                    restore.tables().batches, option, nullptr,
                                    restore.tables().pminfo, rt::Usual(), services);
      if (info.MRPTOMRPFLAG) {
        (info.REPLFLAG ? mrp_repl : mrp_other) += info.DISCOUNTEDAMT();
      } else {
        amount += info.DISCOUNTEDAMT();
        tax += info.TOTALTAX();
      }
      lines.skip();
      services.process_events();
    }
  }
  int dec = 2;
  if (services.ROUNDIT() && note_date >= services.ROUNDDT()) dec = 0;
  replacement_balance = money::round(mrp_other - std::fabs(mrp_repl), dec);
  return money::round(amount + tax, dec);
}

std::string GETCDSR(std::string_view series) {
  if (series == "O") return "u";
  std::string r(series);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

}  // namespace quim::util
