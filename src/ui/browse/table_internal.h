// Helpers shared by the browse table's source files.
#pragma once

#include <initializer_list>
#include <string>

#include "data/dbfserver.h"
#include "platform/gui/controls.h"
#include "platform/runtime/usual.h"
#include "settings/globalvalues.h"
#include "util/tablestate.h"
#include "util/strings.h"

namespace quim::ui::table_detail {

using settings::global_value;
bool reports_only();
long screen_width();
long screen_height();
bool resolution_on();
// An access or method of the lookup field by name; nil when it lacks it.
rt::Usual field_get(const rt::Ref<gui::Control>& field, const char* name);
rt::Usual field_send(const rt::Ref<gui::Control>& field, const char* name, std::initializer_list<rt::Usual> args);
bool truth(const rt::Usual& v);
std::string text_of(const rt::Usual& v);
using util::rtrim;
data::DBFSERVER* as_dbf(util::TableServer* s);

}  // namespace quim::ui::table_detail
