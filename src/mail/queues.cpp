#include "mail/queues.h"

#include <exception>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "data/table_guards.h"
#include "platform/runtime/error.h"
#include "settings/constants.h"
#include "util/dates.h"
#include "util/strings.h"

namespace quim::mail {

using data::inventory::field_row;
using data::inventory::index_file;
using data::inventory::tag_row;
using rt::Array;
using rt::Usual;

namespace {

std::string cut(std::string_view text, std::size_t width) {
  std::string t = util::trim(text);
  if (t.size() > width) t.resize(width);
  return t;
}


// Appends one row numbered after the last one, all under the file lock.
// `fill` writes the row's own fields. The table and the lock are given back
// at the end of the scope however it ends; a failure while letting go is
// logged by the guards, and a failed write reaches the caller as an answer.
template <class Table, class Fill>
Queued append_numbered(const char* what, const char* order, Fill fill) {
  Queued q;
  const std::string queue = std::string("The ") + what + " queue";
  try {
    {
      data::InitArgs closed;
      closed.open_mode = Usual(false);
      data::CREATEIFNOTEXIST(*data::open_table<Table>(closed));
    }
    data::OpenedTable<Table> t({.order = Usual(order), .quiet = true});
    if (!t) {
      q.error = queue + " could not be opened";
      return q;
    }
    data::FileLock lock(*t);
    if (!lock.ok()) {
      q.error = queue + " is locked by another station";
      return q;
    }
    t->GOBOTTOM();
    std::int64_t next = 1;
    if (!t->EOF_()) {
      const Usual last = t->FIELDGET(Usual("ENTRYNO"));
      if (last.is_number()) next = last.as_long() + 1;
    }
    if (next > 999999) {
      q.error = queue + " is full (entry number 999999 reached)";
    } else if (!t->APPEND()) {
      q.error = "No row could be added to " + std::string(what) + " queue";
    } else {
      t->FIELDPUT(Usual("ENTRYNO"), Usual(next));
      fill(*t);
      t->FIELDPUT(Usual("SENT"), Usual(false));
      if (t->COMMIT())
        q.entry = next;
      else
        q.error = queue + "'s new row could not be written";
    }
  } catch (const std::exception& e) {
    q.entry = 0;
    q.error = queue + " could not be written: " + e.what();
  }
  return q;
}

}  // namespace

// ---------------------------------------------------------------- tables

const rt::ClassInfo& QUIMMAIL::klass() {
  static const rt::ClassInfo c = data::table_class<QUIMMAIL>("QUIMMAIL");
  return c;
}
Array QUIMMAIL::FIELDDESC() const {
  return Array{field_row<data::NUMERIC6>("ENTRYNO", "Entry No"),
               field_row<data::CHARACTER255>("SUBJECT", "Subject"),
               field_row<data::CHARACTER255>("RECEIVER", "Receiver"),
               field_row<data::DATEFS>("QUIMDT", "Date"),
               field_row<data::CHARACTER255>("BCC", "Bcc"),
               field_row<data::CHARACTER255>("MESSAGE", "Message"),
               field_row<data::CHARACTER255>("ATTACH", "Attachment"),
               field_row<data::LOGICALFS>("SENT", "Sent")};
}
Array QUIMMAIL::INDEXLIST() const { return index_file("QuimMail.CDX", {tag_row("SM_NO", "ENTRYNO")}); }

const rt::ClassInfo& QUIMSMS::klass() {
  static const rt::ClassInfo c = data::table_class<QUIMSMS>("QUIMSMS");
  return c;
}
Array QUIMSMS::FIELDDESC() const {
  return Array{field_row<data::NUMERIC6>("ENTRYNO", "Entry No"),
               field_row<data::CHARACTER100>("MOBILE", "Mobile No"),
               field_row<data::DATEFS>("QUIMDT", "Date"),
               field_row<data::CHARACTER255>("MESSAGE", "Message"),
               field_row<data::LOGICALFS>("SENT", "Sent")};
}
Array QUIMSMS::INDEXLIST() const { return index_file("QuimSms.CDX", {tag_row("SS_NO", "ENTRYNO")}); }

const rt::ClassInfo& MAILSCH::klass() {
  static const rt::ClassInfo c =
      data::table_class<MAILSCH>("MAILSCH")
          .access("EMAIL", [](rt::Object& o) { return Usual(static_cast<MAILSCH&>(o).EMAIL()); })
          .access("TRANS", [](rt::Object& o) { return Usual(static_cast<MAILSCH&>(o).TRANS()); });
  return c;
}
Array MAILSCH::FIELDDESC() const {
  return Array{field_row<data::NUMERIC6>("ENTRYNO", "Entry No"),
               field_row<data::CHARACTER1>("MAILFLAG", "Mail Flag"),
               field_row<data::CHARACTER1>("TRANFLAG", "Transaction"),
               field_row<data::DATEFS>("UPDATEDT", "Update Date"),
               field_row<data::CHARACTER1>("REPOPT", "Report Option"),
               field_row<data::CHARACTER2>("REPDAYNAME", "Report DayName"),
               field_row<data::CHARACTER2>("REPDAY", "Report Day"),
               field_row<data::CHARACTER6>("TRANID", "TransactionId"),
               field_row<data::CHARACTER50>("TRANNAME", "TransactionName"),
               field_row<data::CHARACTER2>("FROMDAY", "From Day"),
               field_row<data::CHARACTER2>("TODAY", "To Day"),
               field_row<data::CHARACTER3>("SENDTO", "SendTo"),
               field_row<data::CHARACTER1>("SENDTOLIST", "SendToList"),
               field_row<data::CHARACTER300>("MESSAGE", "Message")};
}
Array MAILSCH::INDEXLIST() const {
  return index_file("MailSch.CDX",
                    {tag_row("MSC_NO", "ENTRYNO"), tag_row("MSC_TRID", "TRANID"), tag_row("MSC_TFLG", "TRANFLAG")});
}
std::string MAILSCH::EMAIL() { return channel_text(rt::text_or_empty(FIELDGET(Usual("MAILFLAG")))); }
std::string MAILSCH::TRANS() { return apply_on_text(rt::text_or_empty(FIELDGET(Usual("TRANFLAG")))); }

const rt::ClassInfo& MAILLINK::klass() {
  static const rt::ClassInfo c = data::table_class<MAILLINK>("MAILLINK", MAILSCH::klass());
  return c;
}
Array MAILLINK::FIELDDESC() const {
  return Array{field_row<data::NUMERIC6>("ENTRYNO", "Entry No"),
               field_row<data::CHARACTER3>("SENDTO", "Mail Flag"),
               field_row<data::CHARACTER7>("ACISNO", "Transaction")};
}
Array MAILLINK::INDEXLIST() const {
  return index_file("MAILLINK.CDX", {tag_row("ML_NO", "PADL(ENTRYNO,6,\"0\")+SENDTO+ACISNO")});
}

void register_queue_classes() {
  static const bool once = [] {
    rt::register_class(QUIMMAIL::klass());
    rt::register_class(QUIMSMS::klass());
    rt::register_class(MAILSCH::klass());
    rt::register_class(MAILLINK::klass());
    return true;
  }();
  (void)once;
}

// ---------------------------------------------------------------- codes

std::string maillink_prefix(std::int64_t entry, std::string_view send_to) {
  std::string n = std::to_string(entry < 0 ? 0 : entry);
  if (n.size() < 6) n.insert(0, 6 - n.size(), '0');
  std::string kind(send_to.substr(0, std::min<std::size_t>(3, send_to.size())));
  kind.resize(3, ' ');
  return n + kind;
}

std::string maillink_key(std::int64_t entry, std::string_view send_to, std::string_view party) {
  std::string code(party.substr(0, std::min<std::size_t>(7, party.size())));
  code.resize(7, ' ');
  return maillink_prefix(entry, send_to) + code;
}

std::string channel_text(std::string_view mail_flag) { return mail_flag == "E" ? "Email" : "SMS"; }

std::string apply_on_text(std::string_view tran_flag) {
  if (tran_flag == "A") return "Anniversary";
  if (tran_flag == "B") return "BirthDay";
  if (tran_flag == "R") return "Report";
  return "Transaction";
}

// ---------------------------------------------------------------- queueing

Queued queue_email(const QueuedMail& m) {
  register_queue_classes();
  return append_numbered<QUIMMAIL>("e-mail", "SM_NO", [&](QUIMMAIL& t) {
    t.FIELDPUT(Usual("SUBJECT"), Usual(cut(m.subject, 255)));
    t.FIELDPUT(Usual("RECEIVER"), Usual(cut(m.receiver, 255)));
    t.FIELDPUT(Usual("MESSAGE"), Usual(cut(m.message, 255)));
    t.FIELDPUT(Usual("ATTACH"), Usual(cut(m.attach, 255)));
    t.FIELDPUT(Usual("BCC"), Usual(cut(m.bcc, 255)));
    if (!m.date.empty()) t.FIELDPUT(Usual("QUIMDT"), Usual(m.date));
  });
}

Queued queue_sms(const QueuedSms& s) {
  register_queue_classes();
  return append_numbered<QUIMSMS>("SMS", "SS_NO", [&](QUIMSMS& t) {
    t.FIELDPUT(Usual("MOBILE"), Usual(cut(s.mobile, 100)));
    t.FIELDPUT(Usual("MESSAGE"), Usual(cut(s.message, 255)));
    if (!s.date.empty()) t.FIELDPUT(Usual("QUIMDT"), Usual(s.date));
  });
}

bool INSERTINTOQUIMMAIL(std::string_view, std::string_view receiver, std::string_view mobile,
                        std::string_view message, bool as_email, bool as_sms, std::string_view subject,
                        std::string_view attach, std::string_view copies, std::string* why) {
  std::string failed;
  if (as_email) {
    QueuedMail m;
    m.subject = subject;
    m.receiver = receiver;
    m.message = message;
    m.attach = attach;
    m.bcc = copies;
    if (Queued q = queue_email(m); !q) failed = q.error;
  }
  if (as_sms) {
    QueuedSms s;
    s.mobile = mobile;
    s.message = message;
    if (Queued q = queue_sms(s); !q) failed += (failed.empty() ? "" : "\n") + q.error;
  }
  if (failed.empty()) return true;
  log_line(failed);
  if (why) *why = failed;
  return false;
}

rt::Usual global_setting(const char* name) {
  if (!settings::has_globalconst()) return {};
  try {
    return settings::globalconst().get(rt::Symbol(name));
  } catch (const rt::RuntimeError&) {
    return {};
  }
}

rt::Date working_date() {
  const Usual d = global_setting("CURRENTDATE");
  if (d.is_date() && !d.as_date().empty()) return d.as_date();
  return util::working_dates().CURRENTDATE;
}

void log_line(std::string_view text) {
  if (auto& log = data::server_services().error_log) log(text);
}

}  // namespace quim::mail
