// The messages of the data layer's own runs: the table checks and repairs,
// the creation of tables and indexes, the transaction log, the version
// check, and the writes of a table class that fail after the caller has
// handed over (a row not stored, a text cut short).
//
// The data layer never shows a box itself. It hands each message to the
// one reporter installed here; the program installs one that shows the
// window layer's message boxes. Until one is installed (and in tests that
// install none) a message goes to util's message handler unchanged, so it
// is seen, recorded or answered the same way as any other box.
#pragma once

#include <functional>
#include <string_view>

#include "util/messages.h"

namespace quim::data {

// Shows one message; for a question, true when the first button is chosen.
using NoticeReporter = std::function<bool(const util::Box&)>;

// Installs the reporter and returns the previous one; an empty one goes
// back to util's message handler.
NoticeReporter set_notice_reporter(NoticeReporter r);
const NoticeReporter& notice_reporter();

// The messages by kind, as util's boxes of the same names take them.
void notice_error(std::string_view text);
void notice_info(std::string_view caption, std::string_view text);
void notice_warning(std::string_view caption, std::string_view text);
bool ask_yes_no(std::string_view caption, std::string_view text);
bool ask_retry_cancel(std::string_view caption, std::string_view text);

}  // namespace quim::data
