// The corruption check run over the current company's data and its report.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>

#include "maintenance/corruption/walk.h"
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

// The status bar's text, cleared when the run ends.
class StatusText {
 public:
  explicit StatusText(gui::Window& shell) : shell_(shell) {}
  ~StatusText() { shell_.status_message(""); }
  void show(std::string_view text) { shell_.status_message(text); }

 private:
  gui::Window& shell_;
};

// A master: its table, its codes and why it could not be read, if so.
struct Master {
  CheckedTable table;
  MasterCodes codes;
  std::string problem;
};

Master open_master(std::string_view name, std::string_view code_field) {
  Master m{open_for_check(name), {}, {}};
  m.problem = open_problem(*m.table, name);
  if (!*m.table) return m;
  try {
    m.codes = MasterCodes::load(**m.table, code_field);
  } catch (const rt::RuntimeError& e) {
    m.problem = std::string(name) + " could not be read: " + e.info().summary();
  }
  return m;
}

using Check = std::function<bool(data::DBFSERVER&, std::string&, CorruptRows&)>;

struct Step {
  std::string heading;
  Master* master;     // a master walked in place, or
  std::string table;  // a table opened for the step (class name or file name)
  Check check;
};

}  // namespace

bool CHECKCORRUPTION(gui::Window& shell) {
  Master product = open_master("PRODUCT", "PDCODE");
  if (product.table->missing()) return false;
  if (*product.table && (*product.table)->LASTREC() == 0) return false;

  Progress progress(shell);
  StatusText status(shell);
  Master batch = open_master("BATCH", "BHPDCODE");
  Master customer = open_master("CUSTOMER", "CUCODE");
  Master supplier = open_master("SUPPLIER", "SUCODE");
  Master account = open_master("ACCOUNT", "ACISNO");
  const MasterCodes& products = product.codes;
  const MasterCodes& customers = customer.codes;
  const MasterCodes& suppliers = supplier.codes;
  const MasterCodes& accounts = account.codes;
  using S = data::DBFSERVER;
  using R = CorruptRows;
  const std::vector<Step> steps = {
      {"Checking Product", &product, "", [](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINPRODUCT(t, x, r); }},
      {"Checking Batch", &batch, "", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINBATCH(products, t, x, r); }},
      {"Checking Customer", &customer, "", [](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINCUSTOMER(t, x, r); }},
      {"Checking Supplier", &supplier, "", [](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINSUPPLIER(t, x, r); }},
      {"Checking STOCK", nullptr, "STOCK", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINSTOCK(t, products, x, r); }},
      {"Checking CRDRDTL", nullptr, "CRDRDTL", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINCRDRDTL(t, products, x, r, 1); }},
      {"Checking CR2DTL", nullptr, "CR2DTL", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINCRDRDTL(t, products, x, r, 2); }},
      {"Checking CRDRHDR", nullptr, "CRDRHDR", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINCRDRHDR(t, customers, x, r, 1); }},
      {"Checking CR2HDR", nullptr, "CR2HDR", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINCRDRHDR(t, suppliers, x, r, 2); }},
      {"Checking CMHDR", nullptr, "CMHDR", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINSALES(t, customers, x, true, r, 1); }},
      {"Checking SIHDR", nullptr, "SIHDR", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINSALES(t, customers, x, false, r, 2); }},
      {"Checking TOHDR", nullptr, "TOHDR", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINSALES(t, customers, x, false, r, 3); }},
      {"Checking SI2HDR", nullptr, "SI2HDR", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINSALES(t, customers, x, false, r, 4); }},
      {"Checking PIHDR", nullptr, "PIHDR", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINPURCHASE(t, suppliers, x, r, 1); }},
      {"Checking TIHDR", nullptr, "TIHDR", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINPURCHASE(t, suppliers, x, r, 2); }},
      {"Checking PKHDR", nullptr, "PKHDR", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINPACKINGHDR(t, customers, x, r); }},
      {"Checking PACKING", nullptr, "PACKING", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINPACKINGDTL(t, products, x, r); }},
      {"Checking CHLNHDR", nullptr, "CHLNHDR", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINCHLNHDR(t, suppliers, x, r); }},
      {"Checking ACCOUNT", nullptr, "ACCOUNT", [](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINACCOUNT(t, x, r); }},
      {"Checking GRLEDGER", nullptr, "GRLEDGER", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINGRLEDGER(t, accounts, x, r); }},
      {"Checking VHEADER", nullptr, "VHEADER", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINVHEADER(t, accounts, x, r); }},
      {"Checking C_STOCK", nullptr, "C_STOCK.DBF", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINCSTOCK(t, products, x, r); }},
      {"Checking C_SIHDR", nullptr, "C_SIHDR.DBF", [](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINCSALES(t, x, r); }},
      {"Checking C_PIHDR", nullptr, "C_PIHDR.DBF", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINCPURCHASE(t, suppliers, x, r); }},
      {"Checking C_SRHDR", nullptr, "C_SRHDR.DBF", [](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINCCRDRHDR(t, x, r); }},
      {"Checking C_CNDTL", nullptr, "C_CNDTL.DBF", [&](S& t, std::string& x, R& r) { return CHECKCORRUPTIONINCCRDRDTL(t, suppliers, x, r); }},
  };

  bool corrupted = false;
  CorruptRows rows;
  std::string report = "Checking Corruption Start Time :" + time_of_day() + "\r\n";
  progress.step();
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const Step& step = steps[k];
    if (!corrupted) {
      CheckedTable own;
      data::OpenedTable<data::DBFSERVER>* table = nullptr;
      std::string problem;
      if (step.master) {
        table = step.master->table.get();
        problem = step.master->problem;
      } else {
        own = open_for_check(step.table);
        table = own.get();
        problem = open_problem(*table, step.table);
      }
      if (!table->missing()) {
        std::string text;
        status.show(step.heading);
        report += step.heading + "\r\n";
        if (!problem.empty()) {
          text = std::string(kLineBreak) + problem;
          corrupted = true;
        } else {
          (*table)->GOTOP();
          corrupted = step.check(**table, text, rows);
        }
        report += text + "\r\n";
        report += "Time :" + time_of_day() + "\r\n";
      }
    }
    if (k + 1 < steps.size()) progress.step();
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
