// The memory-variable store: public and private variables with dynamic scope.
//
// Publics live for the run. Privates belong to the frame (a `PrivateFrame`
// guard, one per procedure activation that declares privates) that declared
// them; a private hides any variable of the same name until its frame ends,
// when the hidden one becomes visible again. Reading finds the innermost
// visible variable. Assigning a name that no visible variable has creates a
// private in the innermost frame (a public when no frame is open), as the
// xBase run time does for undeclared assignments.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::rt::memvar {

void declare_public(Symbol name, Usual initial = Usual(false));
// Declares a private in the innermost frame (at top level: a frame-less
// private that lives until release_all()).
void declare_private(Symbol name, Usual initial = Usual());

bool exists(Symbol name);
// The value, or nothing when no variable of that name is visible.
std::optional<Usual> find(Symbol name);
// The value; raises the "variable does not exist" error (GENCODE 14) otherwise.
Usual get(Symbol name);
// A visible variable receives the value, else a new one is created.
void set(Symbol name, Usual value);
// A reference to the visible variable's slot (created nil when missing) for
// by-reference arguments. Valid until the store changes shape.
Usual& slot(Symbol name);

// All variables, publics first then the visible privates, in declaration order.
struct Entry {
  Symbol name;
  bool is_public;
};
std::vector<Entry> list();

// Releases every variable (publics and privates of all frames).
void release_all();

class PrivateFrame {
 public:
  PrivateFrame();
  ~PrivateFrame();
  PrivateFrame(const PrivateFrame&) = delete;
  PrivateFrame& operator=(const PrivateFrame&) = delete;

 private:
  std::size_t mark_;
};

}  // namespace quim::rt::memvar
