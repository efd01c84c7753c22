#include "accounting/interchange/tallyexport.h"

#include "accounting/interchange/tallyledger.h"
#include "platform/os/files.h"
#include "util/strings.h"

namespace quim::accounting::interchange {

namespace {

// Builds one file into its temporary file and puts it in place once it is
// complete, or records why not (the temporary file then goes).
template <class Build>
void write_file(TallyExportResult& result, const std::string& path, Build&& build) {
  // The folder is found whatever its letter case; the file keeps its own
  // name, so the files of "Rc " and "RC " stay two files.
  const std::size_t slash = path.rfind('/');
  const std::string target =
      slash == std::string::npos ? path : os::resolve_path_ci(path.substr(0, slash)) + path.substr(slash);
  os::AtomicFile out;
  int rc = out.open(target);
  if (rc == 0) {
    TallyFile file(out);
    try {
      build(file);
    } catch (const TallyError& e) {
      out.discard();
      result.errors.push_back(path + " was not written: " + e.what());
      return;
    }
    rc = file.finish();
  }
  if (rc == 0) rc = out.commit();
  if (rc != 0) {
    out.discard();
    result.errors.push_back("The file " + path + " could not be written: " + os::error_text(rc));
    return;
  }
  result.written.push_back(path);
}

}  // namespace

std::string tally_masters_file_name() { return "QuimMas.xml"; }

std::string tally_series_file_name(std::string_view code) {
  std::string safe;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '/' || c == '\\') {
      safe += '_';
    } else if (c == '.' && i + 1 < code.size() && code[i + 1] == '.') {
      safe += "__";
      ++i;
    } else {
      safe += c;
    }
  }
  return safe + "_QmTrn.xml";
}

std::string tally_export_problem(const TallyExportRequest& r) {
  if (util::trim(r.path).empty()) return "Specify the path of the folder that receives the export files.";
  return {};
}

std::string tally_file_path(std::string_view folder, std::string_view name) {
  return os::native_path(util::trim(folder) + "\\" + std::string(name));
}

SeriesFollowUp tally_follow_up(std::string_view code) {
  if (without_blanks(code) == "Rc") return SeriesFollowUp::Receipts;
  // The receipt and deposit series ("RC ", "DP ") reach the invoice export
  // too: it writes them as receipts against their bills, beside the plain
  // vouchers of the same series.
  if (code.size() > 1 && std::string_view("SCAOPto").find(code[1]) != std::string_view::npos)
    return SeriesFollowUp::Invoices;
  return SeriesFollowUp::None;
}

TallyExportResult run_tally_export(const TallyExportRequest& r) {
  TallyExportResult result;
  if (const std::string why = tally_export_problem(r); !why.empty()) {
    result.errors.push_back(why);
    return result;
  }
  const TallySettings& s = r.settings;
  TallyAccounts accounts;
  std::vector<TallySchedule> schedules;
  try {
    accounts = TallyAccounts::load();
    if (r.masters) schedules = load_tally_schedules();
  } catch (const TallyError& e) {
    result.errors.push_back(std::string("Nothing was exported: ") + e.what());
    return result;
  }
  if (r.masters) {
    write_file(result, tally_file_path(r.path, tally_masters_file_name()), [&](TallyFile& f) {
      TALLYEXPSTART(f, "All Masters", "Import Data", s.company);
      write_tally_masters(f, s, schedules, accounts);
      TALLYEXPEND(f);
    });
  }
  if (r.vouchers) {
    for (const TallySeries& series : r.series) {
      if (!series.chosen) continue;
      write_file(result, tally_file_path(r.path, tally_series_file_name(series.code)), [&](TallyFile& f) {
        TALLYEXPSTART(f, "Vouchers", "Import Data", s.company);
        EXPORTTRANSACTIONS(f, series.code, s, accounts);
        switch (tally_follow_up(series.code)) {
          case SeriesFollowUp::Receipts: {
            const ReceiptExport e = EXPTALLYRECEIPT(s.from, s.upto, f, s, accounts);
            result.receipts_without_lines.insert(result.receipts_without_lines.end(), e.without_lines.begin(),
                                                 e.without_lines.end());
            break;
          }
          case SeriesFollowUp::Invoices:
            EXPORTTRANS(f, series.code, s, accounts);
            break;
          case SeriesFollowUp::None:
            break;
        }
        TALLYEXPEND(f);
      });
    }
  }
  if (s.status) s.status("");
  return result;
}

std::string tally_export_summary(const TallyExportResult& r) {
  std::string text;
  for (const std::string& e : r.errors) text += (text.empty() ? "" : "\r\n") + e;
  if (!r.receipts_without_lines.empty()) {
    text += text.empty() ? "" : "\r\n\r\n";
    text += "Receipt entries without lines (exported with the cash entry only):";
    for (long n : r.receipts_without_lines) text += " " + std::to_string(n);
  }
  return text;
}

}  // namespace quim::accounting::interchange
