#include "mail/schedpass.h"

#include <exception>
#include <filesystem>
#include <map>
#include <system_error>

#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/parties/customer.h"
#include "data/opened_table.h"
#include "mail/queues.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/dates.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::mail {

using rt::Symbol;
using rt::Usual;

namespace {


std::map<std::string, ScheduledReport>& reports() {
  static std::map<std::string, ScheduledReport> r;
  return r;
}

struct Kind {
  const char* code;
  bool customers;     // the recipients are customers, else representatives
  bool needs_groups;  // a representative without group codes gets none
  const char* ending;
  const char* subject;  // empty: the representatives' word + " wise Outstanding"
  bool address_list;    // a party list mails every listed party
};
constexpr Kind kKinds[] = {
    {"3346", false, false, "_OS.CSV", "", false},
    {"3329", true, false, "_AG.CSV", "Party Bill Wise Aging", false},
    {"3324", false, true, "_ST.CSV", "Sales And Stock Statement", true},
    {"3357", false, true, "_PCUST.CSV", "Product Customer Wise", true},
    {"3984", false, true, "_PCUSTBill.CSV", "Product Customer Bill Wise", true},
    {"3352", false, true, "_GrpSales.CSV", "Group Wise Sales", true},
    {"3353", false, true, "_GrpCustSales.CSV", "Group Customer Wise Sales", true},
    {"3356", false, true, "_ProdSales.CSV", "Product Wise Sales", true},
};

const Kind* kind_of(std::string_view code) {
  for (const Kind& k : kKinds)
    if (code == k.code) return &k;
  return nullptr;
}

struct PartyTable {
  const char* kind;
  const char* table;
  const char* tag;
  const char* code;
  const char* email;
  const char* mobile;
};
constexpr PartyTable kPartyTables[] = {
    {"CU", "CUSTOMER", "CU_CD", "CUCODE", "CUEMAIL", "CUMOBILE"},
    {"SU", "SUPPLIER", "SU_CD", "SUCODE", "SUEMAIL", "SUMOBILE"},
    {"MR", "MSR", "MR_CD", "MRCODE", "MREMAIL", "MRMOBILE"},
    {"DM", "DM", "Dm_cd", "DMCODE", "DMEMAIL", "DMMOBILE"},
};

const PartyTable* party_table(std::string_view kind) {
  for (const PartyTable& p : kPartyTables)
    if (kind == p.kind) return &p;
  return nullptr;
}

rt::Date date_in(int day, int month, int year) {
  if (day < 1 || day > rt::Date::days_in_month(year, month)) return {};
  return rt::Date::from_ymd(year, month, day);
}

int day_number(std::string_view text) {
  const std::string t = util::trim(text);
  int n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string padl0(std::string_view text) {
  std::string t(text);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  if (t.size() < 2) t.insert(0, 2 - t.size(), '0');
  return t;
}

rt::Date today() { return working_date(); }

bool mailing_on() {
  const Usual v = global_setting("ENABLEMAIL");
  return v.is_logic() && v.as_logic();
}

bool in_company(const char* name) {
  return util::find_file(util::in_default_dir(name)).has_value();
}

// One due entry's work for one party.
struct Entry {
  std::int64_t number = 0;
  std::string mail_flag, send_to, list_mode, message, from_day, to_day, option;
  const Kind* kind = nullptr;
};

// Runs the report for a party and queues its message. True when the
// party got its report (the entry is then done for the day).
bool serve_party(const Entry& e, data::DBFSERVER& party, data::DBFSERVER* links) {
  const bool email = e.mail_flag == "E";
  const std::string code = util::trim(rt::text_or_empty(party.FIELDGET(Usual(e.kind->customers ? "CUCODE" : "MRCODE"))));
  if (code.empty()) return false;
  const char* address_field = e.kind->customers ? (email ? "CUEMAIL" : "CUMOBILE") : (email ? "MREMAIL" : "MRMOBILE");
  const std::string address = util::trim(rt::text_or_empty(party.FIELDGET(Usual(address_field))));
  if (address.empty()) return false;
  std::string groups;
  if (!e.kind->customers) groups = rt::text_or_empty(party.FIELDGET(Usual("MRGPCODE")));
  if (e.kind->needs_groups && util::trim(groups).empty()) return false;

  ScheduledRun run;
  run.code = e.kind->code;
  run.file = attachment_name(e.kind->code, code);
  const Period p = GETREPORTDATE(e.from_day, e.to_day, e.option, today());
  run.from = p.from;
  run.to = p.to;
  run.party = code;
  run.group_codes = groups;
  std::string receiver = address;
  if (e.kind->address_list && e.list_mode != "A")
    receiver = GETPARTYEMAIL(e.number, e.send_to, e.list_mode, e.mail_flag, links);

  auto it = reports().find(run.code);
  if (it == reports().end()) {
    log_line("Scheduled mail entry " + std::to_string(e.number) + ": the report " + run.code +
             " is not in this version of the program; nothing was queued");
    return false;
  }
  const std::string path = util::in_default_dir(run.file);
  std::string error;
  bool written = false;
  try {
    written = it->second(run, error);
  } catch (const std::exception& x) {
    error = x.what();
  }
  std::error_code ec;
  if (written && !std::filesystem::is_regular_file(os::native_path(path), ec)) {
    written = false;
    error = "the report wrote no file";
  }
  if (!written) {
    log_line("Scheduled mail entry " + std::to_string(e.number) + ": the report " + run.code + " for " + code +
             " was not written (" + path + "): " + (error.empty() ? "no reason given" : error));
    return false;
  }
  if (email) {
    QueuedMail m;
    m.subject = *e.kind->subject ? std::string(e.kind->subject)
                                 : util::trim(settings::has_sysconst() ? settings::sysconst().MSRPRMPT : std::string()) +
                                       " wise Outstanding";
    m.receiver = receiver;
    m.date = today();
    m.message = e.message;
    m.attach = path;
    if (Queued q = queue_email(m); !q) {
      log_line("Scheduled mail entry " + std::to_string(e.number) + ": " + q.error);
      return false;
    }
  } else if (e.mail_flag == "S" && !util::trim(receiver).empty()) {
    QueuedSms s;
    s.mobile = receiver;
    s.date = today();
    s.message = e.message;
    if (Queued q = queue_sms(s); !q) {
      log_line("Scheduled mail entry " + std::to_string(e.number) + ": " + q.error);
      return false;
    }
  }
  return true;
}

}  // namespace

void register_scheduled_report(std::string code, ScheduledReport report) { reports()[std::move(code)] = std::move(report); }
void unregister_scheduled_report(const std::string& code) { reports().erase(code); }

Period GETREPORTDATE(std::string_view from_day, std::string_view to_day, std::string_view option, rt::Date t) {
  Period p;
  if (t.empty()) return p;
  if (option == "E") {
    p.from = p.to = t - (t.dow() == 2 ? 2 : 1);
    return p;
  }
  const int m = t.month(), y = t.year();
  const int pm = m == 1 ? 12 : m - 1, py = m == 1 ? y - 1 : y;
  const int last_pm = rt::Date::days_in_month(py, pm);
  int from = day_number(from_day), to = day_number(to_day);
  if (to < from) {
    p.to = date_in(to, m, y);
    p.from = date_in(from, pm, py);
    if (p.from.empty() && from >= 30) p.from = date_in(last_pm, pm, py);
  } else if (from == 0 && to == 0) {
    p.from = date_in(1, m, y);
    p.to = t;
  } else {
    if (to >= 30) to = last_pm;
    p.to = date_in(to, pm, py);
    p.from = date_in(from, pm, py);
  }
  return p;
}

bool report_due(std::string_view option, std::string_view day_name, std::string_view day, rt::Date last_run,
                rt::Date t) {
  if (t.empty() || last_run == t) return false;
  if (option == "E") return true;
  if (option == "W") return padl0(day_name) == two_digits(t.dow());
  if (option == "N") return padl0(day) == two_digits(t.day());
  return false;
}

std::string attachment_name(std::string_view report_code, std::string_view party_code) {
  const Kind* k = kind_of(report_code);
  if (!k) return {};
  std::string code = util::trim(party_code);
  for (char& c : code) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) c = '_';
  }
  return code + k->ending;
}

std::string GETPARTYEMAIL(std::int64_t entry, std::string_view kind, std::string_view list_mode,
                          std::string_view mail_flag, data::DBFSERVER* links) {
  const PartyTable* pt = party_table(util::trim(kind));
  if (!pt) return "";
  const bool email = util::trim(mail_flag) == "E";
  const std::int64_t at = links && links->USED() ? links->RECNO() : 0;
  std::string list;
  {
    data::OpenedTable<data::DBFSERVER> parties(data::create_table(Symbol(pt->table), data::unopened()),
                                               {.access = data::Access::ReadOnly, .order = Usual(pt->tag),
                                                .optional = true, .quiet = false});
    if (parties) {
      for (parties->GOTOP(); !parties->EOF_(); parties->SKIP()) {
        bool counts = list_mode == "A";
        if (!counts && links && links->USED())
          counts = links->SEEK(Usual(maillink_key(entry, kind, rt::text_or_empty(parties->FIELDGET(Usual(pt->code))))));
        if (!counts) continue;
        const std::string a = util::trim(rt::text_or_empty(parties->FIELDGET(Usual(email ? pt->email : pt->mobile))));
        if (!a.empty()) list += a + (email ? ";" : ",");
      }
    }
  }
  if (links && links->USED() && at > 0) links->GOTO(at);
  return list;
}

bool INSERTWISHESINTOQUIMMAIL() { return true; }

bool INSERTREPORTSINTOQUIMMAIL() {
  register_queue_classes();
  try {
    data::OpenedTable<MAILSCH> schedule({.access = data::Access::Shared, .order = Usual("MSC_TFLG"),
                                         .optional = true, .quiet = false});
    if (!schedule) return true;
    data::OpenedTable<MAILLINK> links({.access = data::Access::ReadOnly, .order = Usual("ML_NO"),
                                       .optional = true, .quiet = false});
    std::vector<std::int64_t> rows;
    for (schedule->SEEK(Usual("R")); !schedule->EOF_(); schedule->SKIP()) {
      if (util::trim(rt::text_or_empty(schedule->FIELDGET(Usual("TRANFLAG")))) != "R") break;
      rows.push_back(schedule->RECNO());
    }
    for (std::int64_t recno : rows) {
      schedule->GOTO(recno);
      // Another station working this entry now has it: it is theirs.
      if (!schedule->RLOCK(recno)) continue;
      schedule->GOTO(recno);
      auto f = [&](const char* n) { return rt::text_or_empty(schedule->FIELDGET(Usual(n))); };
      const Usual last = schedule->FIELDGET(Usual("UPDATEDT"));
      Entry e;
      e.option = util::trim(f("REPOPT"));
      const bool due = util::trim(f("TRANFLAG")) == "R" &&
                       report_due(e.option, f("REPDAYNAME"), f("REPDAY"), last.is_date() ? last.as_date() : rt::Date(),
                                  today());
      e.kind = kind_of(util::trim(f("TRANID")));
      if (!due || !e.kind) {
        schedule->UNLOCK(recno);
        continue;
      }
      const Usual n = schedule->FIELDGET(Usual("ENTRYNO"));
      e.number = n.is_number() ? n.as_long() : 0;
      e.mail_flag = util::trim(f("MAILFLAG"));
      e.send_to = f("SENDTO");
      e.list_mode = util::trim(f("SENDTOLIST"));
      e.message = f("MESSAGE");
      e.from_day = f("FROMDAY");
      e.to_day = f("TODAY");
      auto mark_done = [&] {
        schedule->FIELDPUT(Usual("UPDATEDT"), Usual(today()));
        schedule->COMMIT();
      };
      {
        data::OpenedTable<data::DBFSERVER> parties(
            data::create_table(Symbol(e.kind->customers ? "CUSTOMER" : "MSR"), data::unopened()),
            {.access = data::Access::ReadOnly, .order = Usual(e.kind->customers ? "CU_CD" : "MR_CD"),
             .optional = true, .quiet = false});
        if (parties) {
          if (e.list_mode == "A") {
            for (parties->GOTOP(); !parties->EOF_(); parties->SKIP())
              if (serve_party(e, *parties, links.get())) mark_done();
          } else if (links) {
            const std::string prefix = maillink_prefix(e.number, e.send_to);
            std::vector<std::string> codes;
            for (links->SEEK(Usual(prefix)); !links->EOF_(); links->SKIP()) {
              const Usual ln = links->FIELDGET(Usual("ENTRYNO"));
              if (!ln.is_number() || ln.as_long() != e.number || rt::text_or_empty(links->FIELDGET(Usual("SENDTO"))) != e.send_to)
                break;
              codes.push_back(rt::text_or_empty(links->FIELDGET(Usual("ACISNO"))));
            }
            const char* code_field = e.kind->customers ? "CUCODE" : "MRCODE";
            for (const std::string& code : codes) {
              // The listed party itself: a seek on "M1" would also stop at "M10".
              const bool found = parties->SEEK(Usual(util::trim(code))) &&
                                 util::trim(rt::text_or_empty(parties->FIELDGET(Usual(code_field)))) == util::trim(code);
              if (found && serve_party(e, *parties, links.get())) mark_done();
            }
          }
        }
      }
      schedule->GOTO(recno);
      schedule->UNLOCK(recno);
    }
  } catch (const std::exception& x) {
    log_line(std::string("The scheduled mailing stopped: ") + x.what());
  }
  return true;
}

void run_scheduled_mailing() {
  if (!mailing_on()) return;
  if (in_company("QUIMMAIL.DBF") && in_company("MAILSCH.CDX")) INSERTWISHESINTOQUIMMAIL();
  if (in_company("MAILSCH.DBF") && in_company("MAILSCH.CDX")) INSERTREPORTSINTOQUIMMAIL();
}

}  // namespace quim::mail
