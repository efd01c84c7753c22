#include "util/messages.h"

#include <cstdio>

namespace quim::util {

namespace {

bool default_handler(const Box& b) {
  std::fprintf(stderr, "[%s] %s\n", b.caption.c_str(), b.text.c_str());
  return b.kind == BoxKind::Error || b.kind == BoxKind::Info || b.kind == BoxKind::Warning;
}

BoxHandler& handler() {
  static BoxHandler h = default_handler;
  return h;
}

bool show(Box b) {
  BoxHandler h = handler();  // a handler may install another while it runs
  return h ? h(b) : default_handler(b);
}

}  // namespace

bool show_box(const Box& b) { return show(b); }

BoxHandler set_box_handler(BoxHandler h) {
  BoxHandler old = std::move(handler());
  handler() = h ? std::move(h) : BoxHandler(default_handler);
  return old;
}

void error_box(std::string_view text) { show({BoxKind::Error, "Error", std::string(text), "", ""}); }

void info_box(std::string_view caption, std::string_view text) {
  show({BoxKind::Info, std::string(caption), std::string(text), "", ""});
}

void warning_box(std::string_view caption, std::string_view text) {
  show({BoxKind::Warning, std::string(caption), std::string(text), "", ""});
}

bool yes_no_box(std::string_view caption, std::string_view text, std::string_view yes, std::string_view no) {
  return show({BoxKind::YesNo, std::string(caption), std::string(text), std::string(yes), std::string(no)});
}

bool ok_cancel_box(std::string_view caption, std::string_view text) {
  return show({BoxKind::OkCancel, std::string(caption), std::string(text), "OK", "Cancel"});
}

bool retry_cancel_box(std::string_view caption, std::string_view text) {
  return show({BoxKind::RetryCancel, std::string(caption), std::string(text), "Retry", "Cancel"});
}

BoxRecorder::BoxRecorder(std::vector<bool> answers) : answers_(std::move(answers)) {
  old_ = set_box_handler([this](const Box& b) {
    boxes_.push_back(b);
    bool question = b.kind == BoxKind::YesNo || b.kind == BoxKind::OkCancel || b.kind == BoxKind::RetryCancel;
    if (!question) return true;
    return next_ < answers_.size() ? static_cast<bool>(answers_[next_++]) : false;
  });
}

BoxRecorder::~BoxRecorder() { set_box_handler(std::move(old_)); }

}  // namespace quim::util
