#include "platform/runtime/memvar.h"

#include <deque>

#include "platform/runtime/error.h"

namespace quim::rt::memvar {

namespace {

struct Var {
  Symbol name;
  Usual value;
};

struct Store {
  std::deque<Var> publics;
  std::deque<Var> privates;              // a stack; frames pop back to their mark
  std::vector<std::size_t> frame_marks;  // start of each open frame in `privates`
};

Store& store() {
  static Store s;
  return s;
}

Var* find_private(Symbol name) {
  auto& p = store().privates;
  for (auto it = p.rbegin(); it != p.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

Var* find_public(Symbol name) {
  for (Var& v : store().publics)
    if (v.name == name) return &v;
  return nullptr;
}

Var* find_var(Symbol name) {
  if (Var* v = find_private(name)) return v;
  return find_public(name);
}

}  // namespace

void declare_public(Symbol name, Usual initial) {
  if (Var* v = find_public(name)) {
    v->value = std::move(initial);
    return;
  }
  store().publics.push_back({name, std::move(initial)});
}

void declare_private(Symbol name, Usual initial) {
  Store& s = store();
  std::size_t mark = s.frame_marks.empty() ? 0 : s.frame_marks.back();
  for (std::size_t i = mark; i < s.privates.size(); ++i) {
    if (s.privates[i].name == name) {
      s.privates[i].value = std::move(initial);
      return;
    }
  }
  s.privates.push_back({name, std::move(initial)});
}

bool exists(Symbol name) { return find_var(name) != nullptr; }

std::optional<Usual> find(Symbol name) {
  if (Var* v = find_var(name)) return v->value;
  return std::nullopt;
}

Usual get(Symbol name) {
  if (Var* v = find_var(name)) return v->value;
  ErrorInfo e;
  e.GENCODE = EG_NOVAR;
  e.DESCRIPTION = "Variable does not exist";
  e.OPERATION = name.name();
  e.FUNCSYM = name;
  e.CANDEFAULT = true;
  raise_fatal(std::move(e));
}

void set(Symbol name, Usual value) {
  if (Var* v = find_var(name)) {
    v->value = std::move(value);
    return;
  }
  if (store().frame_marks.empty()) store().publics.push_back({name, std::move(value)});
  else store().privates.push_back({name, std::move(value)});
}

Usual& slot(Symbol name) {
  if (Var* v = find_var(name)) return v->value;
  set(name, Usual());
  return find_var(name)->value;
}

std::vector<Entry> list() {
  std::vector<Entry> out;
  Store& s = store();
  for (const Var& v : s.publics)
    if (!find_private(v.name)) out.push_back({v.name, true});
  for (std::size_t i = 0; i < s.privates.size(); ++i) {
    bool hidden = false;
    for (std::size_t j = i + 1; j < s.privates.size() && !hidden; ++j)
      hidden = s.privates[j].name == s.privates[i].name;
    if (!hidden) out.push_back({s.privates[i].name, false});
  }
  return out;
}

void release_all() {
  Store& s = store();
  s.publics.clear();
  s.privates.clear();
  for (std::size_t& m : s.frame_marks) m = 0;
}

PrivateFrame::PrivateFrame() : mark_(store().privates.size()) { store().frame_marks.push_back(mark_); }

PrivateFrame::~PrivateFrame() {
  Store& s = store();
  std::size_t mark = s.frame_marks.empty() ? 0 : s.frame_marks.back();
  while (s.privates.size() > mark) s.privates.pop_back();
  if (!s.frame_marks.empty()) s.frame_marks.pop_back();
}

}  // namespace quim::rt::memvar
