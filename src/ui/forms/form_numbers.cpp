// Entry numbers unique across the network and the form's in-use mark in the
// node table.
#include <string>

#include "platform/gui/host.h"
#include "ui/forms/form.h"
#include "util/messages.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Symbol;
using rt::Usual;

namespace {

bool numeric_zero(const Usual& v) { return v.is_number() && v.as_double() == 0.0; }

// An information box titled "Generate No", owned by the form.
void generate_no_box(TBFORM& form, std::string_view text) {
  if (gui::has_host())
    gui::host().message_box(&form, text, "Generate No", gui::mb::OK | gui::mb::ICONINFORMATION);
  else
    util::info_box("Generate No", text);
}

// The number control as the uniqueness check sees it.
class NumberControl final : public util::EntryControl {
 public:
  NumberControl(Control* c, bool appending) : c_(c), appending_(appending) {}
  std::string caption() const override { return c_ ? c_->caption() : std::string(); }
  Usual value() const override { return c_ ? c_->value() : Usual(); }
  void set_value(const Usual& v) override {
    if (c_) c_->set_value(v);
  }
  bool owner_appending() const override { return appending_; }

 private:
  Control* c_;
  bool appending_;
};

}  // namespace

std::string TBFORM::MACHINEIDCLASSNAME() const { return util::trim(class_name().name()); }

bool TBFORM::CHECKGLOBALNOCTRL() {
  Control* c = GLOBALNOCTRL();
  if (!LAPPENDMODE || !APPENDRECORD || !c) return true;
  rt::Ref<Control> keep(c);
  const Usual v = c->value();
  if (!numeric_zero(v) && GLOBALUNIQUECHECK(v, c, false)) return true;
  generate_no_box(*this, c->caption() + " Not Genereted Properly");
  c->set_value(Usual(0));
  set_focus(c);
  return false;
}

bool TBFORM::GLOBALUNIQUECHECK(const Usual& value, Control* control, bool message, const Usual& order) {
  if (!server_ || !server_->USED()) return false;
  if (LAPPENDMODE && OGLOBALNOCTRL && numeric_zero(OGLOBALNOCTRL->value())) {
    if (message) generate_no_box(*this, "Empty " + (control ? control->caption() : std::string()) + " Not Allowed");
    return false;
  }
  const Usual ord = order.is_nil() ? Usual(server_->INDEXORD()) : order;
  const NumberControl c(control, LAPPENDMODE && APPENDRECORD);
  return util::UNIQUECHECKNEW(value, c, *server_, ord, message);
}

}  // namespace quim::ui
