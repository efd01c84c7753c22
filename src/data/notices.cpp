#include "data/notices.h"

#include <string>
#include <utility>

namespace quim::data {

namespace {

NoticeReporter& reporter() {
  static NoticeReporter r;
  return r;
}

bool report(util::BoxKind kind, std::string_view caption, std::string_view text, std::string yes = "",
            std::string no = "") {
  const util::Box box{kind, std::string(caption), std::string(text), std::move(yes), std::move(no)};
  const NoticeReporter r = reporter();  // a reporter may install another while it runs
  return r ? r(box) : util::show_box(box);
}

}  // namespace

NoticeReporter set_notice_reporter(NoticeReporter r) { return std::exchange(reporter(), std::move(r)); }
const NoticeReporter& notice_reporter() { return reporter(); }

void notice_error(std::string_view text) { report(util::BoxKind::Error, "Error", text); }
void notice_info(std::string_view caption, std::string_view text) { report(util::BoxKind::Info, caption, text); }
void notice_warning(std::string_view caption, std::string_view text) {
  report(util::BoxKind::Warning, caption, text);
}
bool ask_yes_no(std::string_view caption, std::string_view text) {
  return report(util::BoxKind::YesNo, caption, text, "&Yes", "&No");
}
bool ask_retry_cancel(std::string_view caption, std::string_view text) {
  return report(util::BoxKind::RetryCancel, caption, text, "Retry", "Cancel");
}

}  // namespace quim::data
