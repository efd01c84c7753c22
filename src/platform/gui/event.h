// Events the window model delivers, with their payload at event time.
#pragma once

#include <cstdint>

#include "platform/runtime/object.h"

namespace quim::gui {

class Control;

// Virtual-key codes in the numbering the program's key handling uses.
namespace vk {
inline constexpr int BACK = 0x08;
inline constexpr int TAB = 0x09;
inline constexpr int RETURN = 0x0D;
inline constexpr int ESCAPE = 0x1B;
inline constexpr int PRIOR = 0x21;
inline constexpr int NEXT = 0x22;
inline constexpr int END = 0x23;
inline constexpr int HOME = 0x24;
inline constexpr int LEFT = 0x25;
inline constexpr int UP = 0x26;
inline constexpr int RIGHT = 0x27;
inline constexpr int DOWN = 0x28;
inline constexpr int INSERT = 0x2D;
inline constexpr int DELETE_ = 0x2E;
inline constexpr int F1 = 0x70;  // F2..F12 follow in order
}  // namespace vk

// Modifier keys held when the event happened.
enum Modifier : unsigned { ModNone = 0, ModShift = 1, ModControl = 2, ModAlt = 4 };

enum class EventKind {
  FocusGained,
  FocusLost,
  KeyDown,
  ButtonClick,
  EditChange,
  Close,
};

struct Event {
  EventKind kind;
  Control* control = nullptr;  // the control concerned, when any
  int key = 0;                 // virtual-key code of a key event
  unsigned modifiers = ModNone;
};

}  // namespace quim::gui
