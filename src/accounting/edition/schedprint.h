// The schedule prints of text-mode reports: schedules (account groups)
// with their accounts and amounts as lines of the caller's report.
//
//   PRSCHEDULE   one schedule with its sub-schedules, or every schedule,
//                one per page, with all its accounts;
//   PRSCRPRINT   the top schedules of one statement code that the
//                statement does not itemise;
//   SCRPRINT     one schedule and, when it shows its detail, its
//                sub-schedules with a non-zero balance, recursively;
//   SCPRINT      one schedule's heading, accounts and total.
//
// Amounts print with the picture "999999999.99"; ACTTRANS adds " Dr" or
// " Cr". The amount of an account comes from the caller's block, evaluated
// on the account server standing on the account.
//
// The prints only read. Where the whole-schedule and statement prints show
// a schedule in detail whose detail flag is off, they do so in the run,
// never by writing the flag into the shared table. A master chain that
// comes back to a schedule already being printed is not followed again; the
// cycle is logged and handed back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/object.h"

namespace quim::accounting::edition {

// What the prints use of a text-mode report.
class TextReport {
 public:
  virtual ~TextReport() = default;
  virtual void QOUT(const std::string& text) = 0;
  virtual void QQOUT(const std::string& text) = 0;
  virtual std::string UNDERLINE() = 0;
  virtual void PRINTHEADING() = 0;
  virtual void PRINTGROUPHEADING(bool first, bool second) = 0;
  virtual void PAGEBREAK() = 0;
  // PRINTOFF(NIL, TRUE) or, with `third`, PRINTOFF(NIL, TRUE, third).
  virtual void PRINTOFF(std::optional<bool> third) = 0;
  virtual bool CONTINUED() = 0;
  virtual void CONTINUED(bool on) = 0;
  virtual void HEADLINE(const std::vector<std::string>& lines) = 0;
  virtual void LINECOUNT(long n) = 0;
  virtual void PAGECOUNT(long n) = 0;
  virtual std::string REPONAME() = 0;
  virtual std::string PRINTMODE() = 0;
  virtual std::string HEAD1() = 0;
  virtual std::string HEAD2() = 0;
  // A printer code of the report's FONT by its name ("EMPH_DS").
  virtual std::string font(std::string_view code) = 0;
};

// A report object reached by name (stored text's reports).
class ObjectReport final : public TextReport {
 public:
  explicit ObjectReport(rt::Ref<rt::Object> report) : r_(std::move(report)) {}
  void QOUT(const std::string& text) override;
  void QQOUT(const std::string& text) override;
  std::string UNDERLINE() override;
  void PRINTHEADING() override;
  void PRINTGROUPHEADING(bool first, bool second) override;
  void PAGEBREAK() override;
  void PRINTOFF(std::optional<bool> third) override;
  bool CONTINUED() override;
  void CONTINUED(bool on) override;
  void HEADLINE(const std::vector<std::string>& lines) override;
  void LINECOUNT(long n) override;
  void PAGECOUNT(long n) override;
  std::string REPONAME() override;
  std::string PRINTMODE() override;
  std::string HEAD1() override;
  std::string HEAD2() override;
  std::string font(std::string_view code) override;

 private:
  std::string text(const char* name);
  rt::Ref<rt::Object> r_;
};

// The amount printed for the account the server stands on.
using AccountAmount = std::function<double(data::DBFSERVER& account)>;

// The schedule fields the prints read, with the run's roll-ups.
struct ScheduleLine {
  long number = 0;
  std::string name;
  std::string code;
  long master = 0;
  bool detail = false;
  double current = 0;  // SCCURBAL
  double report = 0;   // SCREPBAL
};

struct SchedulePrint {
  TextReport& report;
  AccountAmount amount;
  data::DBFSERVER& accounts;  // ACCOUNT, order AC_SC
  // Filled with the first master cycle met; empty when none.
  std::string cycle;
};

// SCPRINT for one schedule.
void SCPRINT(SchedulePrint& p, const ScheduleLine& s, bool top, bool top_without_subs, bool heading_amount_off,
             bool detail, std::string_view statement_type);

// SCRPRINT over the schedules of `schedules` (any order; left in SC_SC).
// `shown_in_detail`: a schedule printed as if its detail flag were on.
void SCRPRINT(SchedulePrint& p, data::DBFSERVER& schedules, long number, std::string_view statement_type,
              std::optional<long> shown_in_detail = std::nullopt);

// PRSCHEDULE: `number` 0 for every schedule. The company's SCHEDULE and
// ACCOUNT are opened here; false with `why` when one cannot be opened.
bool PRSCHEDULE(TextReport& report, long number, const AccountAmount& amount, std::string* why = nullptr);
// PRSCRPRINT for a statement code.
bool PRSCRPRINT(TextReport& report, std::string_view code, const AccountAmount& amount, std::string* why = nullptr);

// The closing-stock sign of the balance sheet, and the amount picture.
inline constexpr const char* kAmountPicture = "999999999.99";

void register_schedule_print_functions();

}  // namespace quim::accounting::edition
