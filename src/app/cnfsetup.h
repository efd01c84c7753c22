// The built-in principal set-ups of a C&F installation: each principal's
// depot table, the settings profile it imposes, its names and heading title,
// and the rules that pick the working period and the identity of the run.
//
// Everything here is a plain function over the settings objects and values
// passed in; MAINWINDOW::DEFINECNFCONST and ASSIGNCNFADDRESS apply them to the
// program-wide objects.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"

namespace quim::rt {
class Object;
}
namespace quim::settings {
class SYSCONSTCLASS;
class VXCONSTCLASS;
}  // namespace quim::settings

namespace quim::app::cnf {

// In precedence order: when several flags are on, the first wins.
enum class Setup { HOVEX, ZUF, YIZ, QOJ, XOQ, WYQ, KJW, JZQ, GZQ };
inline constexpr std::array<Setup, 9> kSetups = {Setup::HOVEX, Setup::ZUF, Setup::YIZ, Setup::QOJ, Setup::XOQ,
                                                 Setup::WYQ,   Setup::KJW, Setup::JZQ, Setup::GZQ};

// One depot: code, town (upper case, at most 20 characters, padded when
// loaded), agent firm ("" when the principal runs it), town address and up
// to three godown address lines (none when the depot has no godown).
struct DepotRow {
  const char* code;
  const char* town;
  const char* agent;
  const char* address;
  std::array<const char*, 3> godown;
};

struct SetupTexts {
  const char* code;           // "HOVEX"
  const char* firm_name;      // the principal's full firm name
  const char* short_name;     // CNFHOABBRIV
  const char* heading_title;  // "HOVEX LTD."
};

const SetupTexts& texts(Setup s);
std::span<const DepotRow> depot_rows(Setup s);
// The set-up's flag in the company constants.
bool& flag(settings::VXCONSTCLASS& vx, Setup s);
bool flag(const settings::VXCONSTCLASS& vx, Setup s);
// The first set-up whose flag is on, in precedence order.
std::optional<Setup> setup_in_force(const settings::VXCONSTCLASS& vx);

// A town as the depot table holds it: upper case, cut or padded to 20.
std::string station_text(std::string_view town);
// Up to three lines padded to 30 each, then 30 blanks: 120 characters; ""
// when there are no lines.
std::string godown_address(std::span<const char* const> lines);

// Replaces the five depot arrays by the set-up's table.
void load_depot_table(settings::VXCONSTCLASS& vx, Setup s);
// The table of the set-up in force; nothing when no set-up flag is on.
void load_depot_table(settings::VXCONSTCLASS& vx);

// Imposes the set-up's settings profile on the system, company and global
// constants (the global object is written by field name).
void impose_settings(Setup s, settings::SYSCONSTCLASS& sys, settings::VXCONSTCLASS& vx, rt::Object& global);

// ---- working period ------------------------------------------------------------
enum class InvoiceFile { Missing, WithoutIndex, Present };

struct PeriodInput {
  rt::Date lock_date;     // LOCKDATE, may be empty
  rt::Date end_fy;        // ENDFY
  rt::Date start_date;    // SDATE
  rt::Date current_date;  // CURRENTDATE
  rt::Date idate;         // IDATE as it stands
  bool head_office = false;
  InvoiceFile invoices = InvoiceFile::Missing;
  rt::Date last_invoice;  // the latest invoice date; empty when there is none
};

struct Period {
  bool changed = false;  // false: the lock date reaches the year's end
  rt::Date idate;
  bool month = false;    // a depot's month: the three dates below are set
  rt::Date start_fy, end_fy, last_date;
};

rt::Date first_of_month(rt::Date d);
rt::Date last_of_month(rt::Date d);
Period working_period(const PeriodInput& in);

// ---- identity ------------------------------------------------------------------
// The row (zero-based) of the depot table that gives the identity: the first
// for the head office, else the first whose town equals the station in upper
// case over 20 characters. None when the table has no such row.
std::optional<std::size_t> identity_row(const settings::VXCONSTCLASS& vx, bool head_office,
                                        std::string_view station);

// The heading's middle part: "(" code ")  " title town, cut to 45
// characters and centred in 45.
std::string heading_middle(std::string_view alias, std::string_view title, std::string_view cnfloc);

}  // namespace quim::app::cnf
