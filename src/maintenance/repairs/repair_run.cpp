#include "maintenance/repairs/repair_run.h"

#include <cmath>

#include "data/inventory/common.h"
#include "data/nodetable.h"
#include "platform/gui/host.h"
#include "platform/runtime/error.h"

namespace quim::maintenance::repairs {

using rt::Usual;

std::string completion_text(const RepairOutcome& r, std::string_view done) {
  std::string t(done);
  if (!r.left.empty()) {
    t += "\n\n" + std::to_string(r.left.size()) + (r.left.size() == 1 ? " entry was" : " entries were") +
         " left unchanged (in use at another station):";
    const std::size_t shown = std::min<std::size_t>(r.left.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) t += "\n" + r.left[i];
    if (shown < r.left.size()) t += "\n...";
  }
  return t;
}

RecordLocks::~RecordLocks() { release(); }

bool RecordLocks::lock(data::DBFSERVER& s, std::int64_t recno) {
  for (const auto& h : held_)
    if (h.first == &s && h.second == recno) return true;
  if (!s.RLOCK(recno)) return false;
  held_.emplace_back(&s, recno);
  return true;
}

void RecordLocks::release() {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    try {
      if (it->first->USED()) it->first->UNLOCK(it->second);
    } catch (const rt::RuntimeError&) {
      // The lock goes with the file's close; the failure was reported by the write.
    }
  }
  held_.clear();
}

void write_field(data::DBFSERVER& s, std::int64_t recno, const std::string& field, const Usual& value,
                 std::vector<SavedField>& undo) {
  s.GOTO(recno);
  undo.push_back({&s, recno, field, s.FIELDGET(Usual(field))});
  s.FIELDPUT(Usual(field), value);
  s.COMMIT();
}

bool undo_fields(std::vector<SavedField>& undo) {
  bool all = true;
  for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
    try {
      it->server->GOTO(it->recno);
      it->server->FIELDPUT(Usual(it->field), it->before);
      it->server->COMMIT();
    } catch (const rt::RuntimeError&) {
      all = false;
    }
  }
  undo.clear();
  return all;
}

CompanyAlone::CompanyAlone() { ok_ = !data::GLOBALISUSEDBYOTHERNODE(true); }

CompanyAlone::~CompanyAlone() {
  if (!ok_) return;
  try {
    data::GLOBALOPEN();
  } catch (const rt::RuntimeError& e) {
    data::inventory::log_line(e.what());
  }
}

void status_line(std::string_view text) {
  if (gui::has_host()) gui::host().status_text(text);
}

std::string text_of(data::DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_string() ? v.str() : std::string();
}

long long number_of(data::DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_number() ? std::llround(v.as_double()) : 0;
}

}  // namespace quim::maintenance::repairs

#include "ui/dialogs/progresswin.h"

namespace quim::maintenance::repairs {

ProgressShown::ProgressShown(gui::Window& shell, std::string_view caption) {
  if (!gui::has_host() || shell.destroyed()) return;
  window_ = rt::make_ref<ui::SCROLLBARPROCESS>();
  gui::Window::construct(*window_, rt::Ref<gui::Window>(&shell));
  window_->SHOW(Usual(), Usual(), {}, {}, {}, {}, Usual(false));
  window_->CAPTION(caption);
}

ProgressShown::~ProgressShown() { end(); }

void ProgressShown::end() {
  if (window_ && !window_->destroyed()) window_->DESTROY();
  window_ = nullptr;
}

}  // namespace quim::maintenance::repairs

namespace quim::maintenance::repairs {

void run_guarded(RepairOutcome& out, const std::function<void(RepairOutcome&)>& work) {
  try {
    work(out);
  } catch (const rt::RuntimeError& e) {
    out.failure = out.failure.empty() ? std::string(e.what()) : out.failure + "\n" + e.what();
  }
}

}  // namespace quim::maintenance::repairs
