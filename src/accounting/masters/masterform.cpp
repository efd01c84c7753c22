#include "accounting/masters/masterform.h"

#include <optional>

#include "accounting/masters/masterprotocol.h"
#include "data/accounting/tables.h"
#include "ui/controls/edits.h"
#include "util/messages.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::accounting::masters {

using rt::Symbol;
using rt::Usual;

namespace {


// The unique check's view of a key control.
class KeyEntry final : public util::EntryControl {
 public:
  KeyEntry(MASTERFORM& f, gui::Control& c) : f_(f), c_(c) {}
  std::string caption() const override { return util::trim(c_.caption()); }
  Usual value() const override { return c_.value(); }
  void set_value(const Usual& v) override { c_.set_value(v); }
  bool owner_appending() const override { return f_.ISAPPENDMODE() && f_.APPENDRECORD; }

 private:
  MASTERFORM& f_;
  gui::Control& c_;
};

}  // namespace

// ============================================================ series

std::string MASTERFORM::GLOBALSR() const {
  const auto keys = master_keys();
  return keys.size() == 1 && keys[0].series ? keys[0].series : "";
}

std::string MASTERFORM::GLOBALSRSR() const {
  const auto keys = master_keys();
  return keys.size() == 2 && keys[0].series ? keys[0].series : "";
}

std::string MASTERFORM::GLOBALSRNM() const {
  const auto keys = master_keys();
  return keys.size() == 2 && keys[1].series ? keys[1].series : "";
}

// ============================================================ set-up

bool MASTERFORM::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                          const Usual& extra) {
  // Places and the like are no entries of a period: the data-lock date
  // does not keep them from being added, changed or deleted.
  if (exempt_from_lock_date()) LALLOWALL = true;
  return ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
}

rt::Ref<data::DBFSERVER> MASTERFORM::open_own_server() {
  const char* table = master_table();
  if (!table) return {};
  return open_master_table(table, nullptr);
}

// ============================================================ values

Usual MASTERFORM::value(const char* name) const {
  gui::Control* c = control(Symbol(name));
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(c)) return group->VALUE();
  return c ? c->value() : Usual();
}

void MASTERFORM::value(const char* name, const Usual& v) {
  gui::Control* c = control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c))
    t->VALUE(v);
  else if (c)
    c->set_value(v);
}

std::string MASTERFORM::text(const char* name) const { return rt::text_or_empty(value(name)); }

void MASTERFORM::focus(const char* name) {
  if (gui::Control* c = control(Symbol(name))) set_focus(c);
}

// ============================================================ keys

std::optional<MasterKey> MASTERFORM::key_of(const gui::Control& c) const {
  for (const MasterKey& k : master_keys())
    if (c.name() == Symbol(k.control)) return k;
  return std::nullopt;
}

bool MASTERFORM::check_key(const Usual& typed, gui::Control* c) {
  if (!c) return true;
  const std::optional<MasterKey> k = key_of(*c);
  if (!k) return true;
  const MasterKey& key = *k;
  const std::string v = key_value(rt::text_or_empty(typed), key.name, key.width);
  data::DBFSERVER* s = SERVER();
  KeyEntry entry(*this, *c);
  if (s && s->USED()) {
    if (!util::UNIQUECHECKNEW(v.empty() ? Usual() : Usual(v), entry, *s, Usual(key.order), true)) return false;
  } else if (v.empty()) {
    util::error_box("Empty " + entry.caption() + "\r\n" + " Not Allowed");
    return false;
  }
  if (!key.series || !*key.series) return true;
  return reserve_key(MACHINEID, ISAPPENDMODE(), key.series, v, c);
}

bool MASTERFORM::TBFORMLOAD() {
  if (ISAPPENDMODE()) return true;
  // A row shown for change, view or delete is held against other forms
  // changing it meanwhile: the code first, the name only once the code is
  // held.
  for (const MasterKey& k : master_keys()) {
    if (!k.series || !*k.series) continue;
    gui::Control* c = control(Symbol(k.control));
    if (!c) continue;
    if (!reserve_key(MACHINEID, false, k.series, key_value(text(k.control), k.name, k.width), c)) return false;
  }
  return true;
}

bool MASTERFORM::TBFORMUNLOAD(bool saved) {
  // The release goes by holder, mode and series, not by what the control
  // holds now: a value typed after the last reservation was never held.
  for (const MasterKey& k : master_keys())
    if (k.series && *k.series) release_key(MACHINEID, ISAPPENDMODE(), k.series, saved);
  return true;
}

void MASTERFORM::TBDEL() {
  rt::Ref<MASTERFORM> keep(this);
  const DeleteRefusal r = delete_refusal();
  if (!r.text.empty()) {
    util::info_box("Information", r.text);
    if (r.control) focus(r.control);
    return;
  }
  ui::TBFORM::TBDEL();
}

// ============================================================ class

const rt::ClassInfo& MASTERFORM::klass() {
  auto self = [](rt::Object& o) -> MASTERFORM& { return static_cast<MASTERFORM&>(o); };
  static const rt::ClassInfo c = rt::ClassInfo("MASTERFORM", &ui::TBFORM::klass())
                                     .access("GLOBALSR", [self](rt::Object& o) { return Usual(self(o).GLOBALSR()); })
                                     .access("GLOBALSRSR", [self](rt::Object& o) { return Usual(self(o).GLOBALSRSR()); })
                                     .access("GLOBALSRNM", [self](rt::Object& o) { return Usual(self(o).GLOBALSRNM()); });
  return c;
}

rt::ClassInfo&& MASTERFORM::with_key_checks(rt::ClassInfo&& c, std::initializer_list<const char*> controls) {
  for (const char* name : controls) {
    std::move(c).method(std::string("TBVALID_") + name, [](rt::Object& o, std::span<const Usual> a) {
      auto& f = static_cast<MASTERFORM&>(o);
      const Usual ctl = rt::arg(a, 1);
      gui::Control* control = ctl.is_object() ? dynamic_cast<gui::Control*>(ctl.as_object().get()) : nullptr;
      return Usual(f.check_key(rt::arg(a, 0), control));
    });
  }
  return std::move(c);
}

}  // namespace quim::accounting::masters
