// The master look-up fields (an area, a region, a voucher type, an
// account...) that the master forms place by class name. The fields are
// made by the code that defines them; it installs its maker here when the
// program starts, and the forms ask for a field by class and control name.
#pragma once

#include <functional>
#include <string_view>

#include "platform/gui/window.h"

namespace quim::accounting::masters {

// Makes a look-up field of the class named `klass` as the control `name`;
// null when it knows no such class.
using LookupFieldMaker = std::function<rt::Ref<gui::Control>(std::string_view klass, std::string_view name)>;

// Installs the maker and returns the one installed before.
LookupFieldMaker set_lookup_field_maker(LookupFieldMaker maker);

// The look-up field, or null when no maker is installed or it knows no such
// class (the form then shows a plain edit in its place).
rt::Ref<gui::Control> make_lookup_field(std::string_view klass, std::string_view name);

}  // namespace quim::accounting::masters
