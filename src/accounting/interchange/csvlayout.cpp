#include "accounting/interchange/csvlayout.h"

#include "platform/os/files.h"
#include "platform/runtime/symbol.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::interchange {

using rt::Usual;

namespace {

constexpr const char* kHeader[] = {
    "Type Of Record H", "Document Format", "Invoice No",    "Invoice Date", "Purchase Order No", "Order Date",
    "Document Through", "Payment",         "Cheque No",     "Payment Due Date", "Transport No",  "LR Number",
    "LR Date",          "Destination",     "Nos.of Cases",  "Calculation Method", "Un Used"};

constexpr const char* kTransaction[] = {
    "Type of Record T", "Company Code", "Company Name", "Company Product Code", "Uniform Product Code",
    "Product Name", "Packing", "Manufacture Name", "Batch", "Expiry date", "VAT Applied On", "VAT On Free Qty",
    "VAT Percentage", "ptr (W/o Tax)", "PTS (W/o Tax)", "CST Amount", "MRP", "MRP Inclusive", "Excise Duty",
    "Education Cess", "Quantity", "Free Qty", "ptr Discount %", "ptr Discount Amt", "Special Discount % on PTS",
    "Special Discount Amt On PTS", "BarCode", "Un Used"};

constexpr const char* kFooter[] = {
    "Type of Record F", "Total Gross Amount", "ptr Discount Amount", "Special Discount Amount (on PTS)",
    "Excise Amount Total", "Education Cess Total", "VAT (MRP)", "VAT (PTS)", "VAT on Free Goods",
    "CST Suffered Amount", "Octori Reimbursement", "Debit Note No", "Debit Note Amount", "Credit Note No (1)",
    "Credit Note Amount(1)", "Credit Note No (2)", "Credit Note Amount(2)", "Credit Note No (3)",
    "Credit Note Amount(3)", "any Other (+/-)", "Bill Discount %", "Bill Discount Amount", "Round Off",
    "Net Amount", "Un Used"};

template <std::size_t N>
void add_names(std::vector<LayoutChoice>& out, const char* const (&names)[N]) {
  for (const char* n : names) out.push_back({n, n});
}

}  // namespace

std::vector<LayoutChoice> GETQUIMINFO(std::string_view kind) {
  std::vector<LayoutChoice> out;
  if (kind == "H")
    add_names(out, kHeader);
  else if (kind == "T")
    add_names(out, kTransaction);
  else if (kind == "F")
    add_names(out, kFooter);
  return out;
}

std::vector<LayoutChoice> GETQUIMINFO() {
  std::vector<LayoutChoice> out;
  add_names(out, kHeader);
  add_names(out, kTransaction);
  add_names(out, kFooter);
  return out;
}

std::vector<LayoutChoice> GETFORMATID(std::string_view field) {
  const std::string f = util::trim(field);
  if (f == "Invoice Date" || f == "Order Date" || f == "Payment Due Date" || f == "Expiry date" || f == "LR Date")
    return {{"ddmmyyyy", "A"},   {"ddmmyy", "B"},     {"mmddyyyy", "C"},   {"mmddyy", "D"},
            {"mmyyyy", "E"},     {"ddmmmyyyy", "F"},  {"dd/mm/yyyy", "G"}, {"mm-dd-yyyy", "H"}};
  if (f == "Payment")
    return {{"0/1  ->Cash/Credit", "K"}, {"C/R  ->Cash/Credit", "L"}, {"Cash/Credit", "M"}, {"True/False", "N"}};
  if (f == "VAT Applied On") return {{"0/1  ->Vat on MRP/Vat on PTS", "V"}, {"0/1  ->Vat on Free Qty Yes/No", "X"}};
  return {{" ", "Z"}};
}

std::vector<FileColumn> header_columns(std::string_view text, char separator) {
  const std::size_t end = text.find_first_of("\r\n");
  const std::string_view line = text.substr(0, end);
  std::vector<FileColumn> out;
  long position = 0;
  std::string piece;
  bool quoted = false;
  auto close_piece = [&] {
    ++position;
    const std::string name = util::trim(util::CHKSPLCHAR(piece));
    if (!name.empty()) out.push_back({name, position});
    piece.clear();
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      // A doubled quote inside a quoted heading stands for one quote, which
      // the cleaning then drops as it drops every quote.
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        piece += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
      continue;
    }
    if (c == separator && !quoted) {
      close_piece();
      continue;
    }
    piece += c;
  }
  // Text after the last separator is the last piece; a separator at the
  // very end adds none.
  if (!piece.empty()) close_piece();
  return out;
}

std::vector<FileColumn> READHEADER(const std::string& path, std::string_view separator) {
  if (separator.empty() || util::trim(path).empty()) return {};
  const std::string real = os::resolve_path_ci(os::native_path(util::trim(path)));
  if (os::is_directory(real)) return {};
  const std::optional<std::string> text = os::read_file(real);
  if (!text) return {};
  return header_columns(*text, separator.front());
}

std::vector<FileColumn> READFROMEXCEL() {
  std::vector<FileColumn> out;
  long position = 0;
  for (char c = 'A'; c <= 'Z'; ++c) out.push_back({std::string("Column (") + c + " )", ++position});
  for (char first : {'A', 'B', 'C'})
    for (char c = 'A'; c <= 'Z'; ++c) out.push_back({std::string("Column (") + first + c + ")", ++position});
  return out;
}

std::vector<FileColumn> layout_columns(std::string_view separator, bool col_heading, const std::string& path) {
  if (util::trim(separator).empty() || !col_heading) return READFROMEXCEL();
  return READHEADER(path, separator.substr(0, 1));
}

std::string stored_format_id(std::string_view chosen) {
  const std::string id = util::trim(chosen);
  return id.empty() ? "Z" : id.substr(0, 1);
}

bool layout_name_taken(data::DBFSERVER& headers, std::string_view name, std::int64_t own_recno) {
  const std::string wanted = rt::upper_ascii(util::trim(name));
  if (wanted.empty() || !headers.USED()) return false;
  util::PreservedServer keep(headers);
  headers.CLEARFILTER();
  headers.SETORDER(Usual("ICH_FS"));
  // The order holds the names upper-cased and padded to the field's width:
  // a soft seek finds the first that begins so, the walk compares whole
  // names (so "ABC" is not taken by "ABCD").
  headers.SEEK(Usual(wanted), Usual(true));
  for (; !headers.EOF_(); headers.SKIP(1)) {
    const std::string stored = rt::upper_ascii(util::trim(rt::text_or_empty(headers.FIELDGET(Usual("FNAME")))));
    if (stored.compare(0, wanted.size(), wanted) != 0) break;
    if (stored == wanted && headers.RECNO() != own_recno) return true;
  }
  return false;
}

std::string layout_line_refusal(std::string_view link, std::string_view field, std::string_view map_field) {
  if (util::trim(link).empty()) return "Blank Link";
  if (util::trim(field).empty()) return "Blank Quim Field";
  if (util::trim(map_field).empty()) return "Blank Mapped Field";
  return {};
}

}  // namespace quim::accounting::interchange
