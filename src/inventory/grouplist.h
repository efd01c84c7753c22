// The group pick list: the product groups (GROUP) or the master groups
// (MSGROUP) of a table, sorted by name, as two parallel lists the caller
// keeps between calls: display rows {name} and rows {code, selected, name}
// (code and name as stored). Lists handed in filled are used as they are,
// so the ticks of the last pick stay; empty ones are rebuilt from the table,
// ticked from the codes chosen before ("/" + code + "/" each, codes as
// stored) or, without any, all ticked or none.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "inventory/picklists.h"
#include "platform/runtime/usual.h"

namespace quim::inventory {

enum class GroupKind { Product, Master };

struct GroupPick {
  GroupKind kind = GroupKind::Master;
  bool select_all = false;  // every row ticked when no codes are given
  std::string chosen;       // "/" + code + "/" for each code chosen before
  PickWindow window = titled_window(false, "GROUP LIST");
};

// Fills the lists (when either is empty) from `groups`, which must be a
// GROUP server for product groups or an MSGROUP server for master groups
// (another class is a run-time error), read from its first record in its
// current order. Shows the pick list when asked: true after Ok, false when
// the user left it; without showing, true.
bool GETMGLIST(data::DBFSERVER& groups, rt::Array& display, rt::Array& rows, const GroupPick& p);

}  // namespace quim::inventory
