// The cheque lists (self, missing, dishonoured and post-dated cheques): their classes registered by name.
#pragma once

namespace quim::accounting::chequelists {

void register_cheque_list_classes();

}  // namespace quim::accounting::chequelists
