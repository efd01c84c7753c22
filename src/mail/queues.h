// The mail and SMS queues that the outside sending service reads, and the
// mail schedule with its chosen parties. One set of four tables per company
// folder (not per principal); they create themselves when missing.
//
//   QUIMMAIL  "QuimMail.CDX"  SM_NO    ENTRYNO
//   QUIMSMS   "QuimSms.CDX"   SS_NO    ENTRYNO
//   MAILSCH   "MailSch.CDX"   MSC_NO   ENTRYNO
//                             MSC_TRID TRANID
//                             MSC_TFLG TRANFLAG
//   MAILLINK  "MAILLINK.CDX"  ML_NO    PADL(ENTRYNO,6,"0")+SENDTO+ACISNO
//
// The layouts are what the sending service reads: they do not change.
//
// Queue numbers: every row is appended under the queue's file lock, and the
// last number is read under that same lock, so two stations queueing at
// the same moment never share an ENTRYNO.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "platform/runtime/date.h"

namespace quim::mail {

class QUIMMAIL final : public data::DBFSERVER {
  QUIM_TABLE_CLASS(QUIMMAIL);
};

class QUIMSMS final : public data::DBFSERVER {
  QUIM_TABLE_CLASS(QUIMSMS);
};

class MAILSCH : public data::DBFSERVER {
  QUIM_TABLE_CLASS(MAILSCH);
  // The list columns: "Email" or "SMS"; what the entry applies on.
  std::string EMAIL();
  std::string TRANS();
};

// The parties chosen for a schedule entry.
class MAILLINK final : public MAILSCH {
  QUIM_TABLE_CLASS(MAILLINK);
};

void register_queue_classes();

// The ML_NO key: the entry number in six digits with leading zeros, the
// recipient kind in three characters, the party code in seven.
std::string maillink_key(std::int64_t entry, std::string_view send_to, std::string_view party = {});
// The first nine characters: every party of an entry and kind.
std::string maillink_prefix(std::int64_t entry, std::string_view send_to);

// The list texts of the schedule's codes.
std::string channel_text(std::string_view mail_flag);
std::string apply_on_text(std::string_view tran_flag);

// One e-mail for the queue. Texts are stored trimmed and cut to their
// fields' widths.
struct QueuedMail {
  std::string subject, receiver, bcc, message, attach;
  rt::Date date;  // the working date it was queued for; blank for none
};
struct QueuedSms {
  std::string mobile, message;
  rt::Date date;
};

// What an append did: the number the row got (0 when none) and why not.
struct Queued {
  std::int64_t entry = 0;
  std::string error;
  explicit operator bool() const { return entry > 0; }
};
Queued queue_email(const QueuedMail& m);
Queued queue_sms(const QueuedSms& s);

// Appends the message to the e-mail queue, the SMS queue or both (neither:
// nothing is written, and the answer is true). False when a queue could
// not be written; `why` then says which and why, and the error log has it.
bool INSERTINTOQUIMMAIL(std::string_view sender, std::string_view receiver, std::string_view mobile,
                        std::string_view message, bool as_email, bool as_sms, std::string_view subject,
                        std::string_view attach, std::string_view copies, std::string* why = nullptr);

// A value of the program's global constants by name; nil when there are
// none or they hold no such value.
rt::Usual global_setting(const char* name);
// The working date (CURRENTDATE).
rt::Date working_date();

// A line for the program's error log.
void log_line(std::string_view text);

}  // namespace quim::mail
