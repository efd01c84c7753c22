#include "maintenance/repairs/launchers.h"

namespace quim::maintenance::repairs {

// TODO: the launchers are being built; until then they do nothing.
bool SALEPOST(gui::Window&, std::span<const rt::Usual>) { return false; }
bool CRDRREPOST(gui::Window&, std::span<const rt::Usual>) { return false; }
bool PACKINGREPOST(gui::Window&, std::span<const rt::Usual>) { return false; }
bool PCHALLANREPOST(gui::Window&, std::span<const rt::Usual>) { return false; }

}  // namespace quim::maintenance::repairs
