// The corruption check run over the current company's data and its report.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>

#include "maintenance/corruption/walk.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/window.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "ui/dialogs/multiprogress.h"
#include "util/messages.h"
#include "util/paths.h"

namespace quim::maintenance::corruption {

namespace {

constexpr int kSteps = 26;
constexpr const char* kReportFile = "Corruption.txt";

std::string time_of_day() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// The progress window of the run, destroyed however the run ends.
class Progress {
 public:
  explicit Progress(gui::Window& shell) : w_(ui::MULTISCROLLBARWINDOW::make(rt::Ref<gui::Window>(&shell))) {
    w_->CAPTION("Validating Records . . .");
    w_->SHOWRUN();
  }
  ~Progress() { destroy(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  void step() { w_->UPDATEMAINVALUE(counter_++, kSteps, "Checking Data Please Wait..."); }
  void destroy() {
    if (w_ && !w_->destroyed()) w_->DESTROY();
    w_ = nullptr;
  }

 private:
  rt::Ref<ui::MULTISCROLLBARWINDOW> w_;
  int counter_ = 1;
};

// The main window's status-bar text, cleared when the run ends.
class StatusText {
 public:
  explicit StatusText(gui::Window& shell) : shell_(shell) {}
  ~StatusText() { show(""); }
  void show(std::string_view text) {
    const rt::Symbol method("STATUSMESSAGE");
    if (shell_.has_method(method)) shell_.send(method, {rt::Usual(text)});
    else if (auto* s = dynamic_cast<gui::ShellWindow*>(&shell_)) s->set_status_message_text(text);
    else shell_.status_message(text);
  }

 private:
  gui::Window& shell_;
};

MasterCodes codes_of(std::string_view table, std::string_view field) {
  CheckedTable t = open_for_check(table);
  if (!*t) return {};
  try {
    return MasterCodes::load(**t, field);
  } catch (const rt::RuntimeError&) {
    // The table's own step reports what cannot be read.
    return {};
  }
}

using Check = std::function<bool(data::DBFSERVER&, const Masters&, std::string&, CorruptRows&)>;

struct Step {
  const char* heading;
  const char* table;  // its table class, or the file of a second-product table
  Check check;
};

using S = data::DBFSERVER;
using M = Masters;
using R = CorruptRows;
using T = std::string;

// The checks in the order the run takes them.
const std::vector<Step>& steps() {
  static const std::vector<Step> s = {
      {"Checking Product", "PRODUCT", [](S& t, const M&, T& x, R& r) { return CHECKCORRUPTIONINPRODUCT(t, x, r); }},
      {"Checking Batch", "BATCH", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINBATCH(m.products, t, x, r); }},
      {"Checking Customer", "CUSTOMER", [](S& t, const M&, T& x, R& r) { return CHECKCORRUPTIONINCUSTOMER(t, x, r); }},
      {"Checking Supplier", "SUPPLIER", [](S& t, const M&, T& x, R& r) { return CHECKCORRUPTIONINSUPPLIER(t, x, r); }},
      {"Checking STOCK", "STOCK", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINSTOCK(t, m.products, x, r); }},
      {"Checking CRDRDTL", "CRDRDTL", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINCRDRDTL(t, m.products, x, r, 1); }},
      {"Checking CR2DTL", "CR2DTL", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINCRDRDTL(t, m.products, x, r, 2); }},
      {"Checking CRDRHDR", "CRDRHDR", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINCRDRHDR(t, m.customers, x, r, 1); }},
      {"Checking CR2HDR", "CR2HDR", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINCRDRHDR(t, m.suppliers, x, r, 2); }},
      {"Checking CMHDR", "CMHDR", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINSALES(t, m.customers, x, true, r, 1); }},
      {"Checking SIHDR", "SIHDR", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINSALES(t, m.customers, x, false, r, 2); }},
      {"Checking TOHDR", "TOHDR", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINSALES(t, m.customers, x, false, r, 3); }},
      {"Checking SI2HDR", "SI2HDR", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINSALES(t, m.customers, x, false, r, 4); }},
      {"Checking PIHDR", "PIHDR", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINPURCHASE(t, m.suppliers, x, r, 1); }},
      {"Checking TIHDR", "TIHDR", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINPURCHASE(t, m.suppliers, x, r, 2); }},
      {"Checking PKHDR", "PKHDR", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINPACKINGHDR(t, m.customers, x, r); }},
      {"Checking PACKING", "PACKING", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINPACKINGDTL(t, m.products, x, r); }},
      {"Checking CHLNHDR", "CHLNHDR", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINCHLNHDR(t, m.suppliers, x, r); }},
      {"Checking ACCOUNT", "ACCOUNT", [](S& t, const M&, T& x, R& r) { return CHECKCORRUPTIONINACCOUNT(t, x, r); }},
      {"Checking GRLEDGER", "GRLEDGER", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINGRLEDGER(t, m.accounts, x, r); }},
      {"Checking VHEADER", "VHEADER", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINVHEADER(t, m.accounts, x, r); }},
      {"Checking C_STOCK", "C_STOCK.DBF", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINCSTOCK(t, m.products, x, r); }},
      {"Checking C_SIHDR", "C_SIHDR.DBF", [](S& t, const M&, T& x, R& r) { return CHECKCORRUPTIONINCSALES(t, x, r); }},
      {"Checking C_PIHDR", "C_PIHDR.DBF", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINCPURCHASE(t, m.suppliers, x, r); }},
      {"Checking C_SRHDR", "C_SRHDR.DBF", [](S& t, const M&, T& x, R& r) { return CHECKCORRUPTIONINCCRDRHDR(t, x, r); }},
      {"Checking C_CNDTL", "C_CNDTL.DBF", [](S& t, const M& m, T& x, R& r) { return CHECKCORRUPTIONINCCRDRDTL(t, m.suppliers, x, r); }},
  };
  return s;
}

// What one step found: nothing when its table is missing.
enum class StepRun { Missing, Clean, Corrupt };

// `starting` runs once the table is known to be there.
StepRun run_step(const Step& step, const Masters& masters, std::string& text, CorruptRows& rows,
                 const std::function<void()>& starting = {}) {
  CheckedTable t = open_for_check(step.table);
  if (t->missing()) return StepRun::Missing;
  if (starting) starting();
  if (const std::string problem = open_problem(*t, step.table); !problem.empty()) {
    text += std::string(kLineBreak) + problem;
    return StepRun::Corrupt;
  }
  (*t)->GOTOP();
  return step.check(**t, masters, text, rows) ? StepRun::Corrupt : StepRun::Clean;
}

}  // namespace

Masters load_masters() {
  Masters m;
  m.products = codes_of("PRODUCT", "PDCODE");
  m.customers = codes_of("CUSTOMER", "CUCODE");
  m.suppliers = codes_of("SUPPLIER", "SUCODE");
  m.accounts = codes_of("ACCOUNT", "ACISNO");
  return m;
}

const std::vector<std::string>& checked_tables() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Step& s : steps()) out.emplace_back(s.table);
    return out;
  }();
  return names;
}

bool check_table(std::string_view table, const Masters& masters, std::string& text, CorruptRows& rows) {
  for (const Step& s : steps())
    if (table == s.table) return run_step(s, masters, text, rows) == StepRun::Corrupt;
  text += std::string(kLineBreak) + std::string(table) + " is not a table the corruption check knows";
  return false;
}

bool CHECKCORRUPTION(gui::Window& shell) {
  {
    CheckedTable product = open_for_check("PRODUCT");
    if (product->missing()) return false;
    if (*product && (*product)->LASTREC() == 0) return false;
  }
  Progress progress(shell);
  StatusText status(shell);
  const Masters masters = load_masters();
  bool corrupted = false;
  CorruptRows rows;
  std::string report = "Checking Corruption Start Time :" + time_of_day() + "\r\n";
  progress.step();
  const std::vector<Step>& all = steps();
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (!corrupted) {
      std::string text;
      const StepRun r = run_step(all[k], masters, text, rows, [&] { status.show(all[k].heading); });
      if (r != StepRun::Missing) {
        report += std::string(all[k].heading) + "\r\n" + text + "\r\n" + "Time :" + time_of_day() + "\r\n";
        corrupted = r == StepRun::Corrupt;
      }
    }
    if (k + 1 < all.size()) progress.step();
  }
  progress.destroy();

  if (corrupted)
    corrupted = !util::yes_no_box("Corruption Check",
                                  "Data Of file May Be Corrupted .Do you wish to continue with corrupted data?");
  report += "Checking Corruption End Time :" + time_of_day() + "\r\n";
  const std::string target = util::data_path(kReportFile);
  if (const int err = os::write_file_atomic(target, report))
    util::error_box(std::string("The report ") + kReportFile + " could not be written to " + target + ": " +
                    std::strerror(err));
  return corrupted;
}

}  // namespace quim::maintenance::corruption
