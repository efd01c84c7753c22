// Events the window model delivers, with their payload at event time.
#pragma once

#include <cstdint>

#include "platform/runtime/object.h"

namespace quim::gui {

class Control;

// Virtual-key codes in the numbering the program's key handling uses (the
// Windows codes: letters and digits are their upper-case ASCII codes).
namespace vk {
inline constexpr int LBUTTON = 0x01;
inline constexpr int RBUTTON = 0x02;
inline constexpr int MBUTTON = 0x04;
inline constexpr int BACK = 0x08;
inline constexpr int TAB = 0x09;
inline constexpr int CLEAR = 0x0C;
inline constexpr int RETURN = 0x0D;
inline constexpr int SHIFT = 0x10;
inline constexpr int CONTROL = 0x11;
inline constexpr int MENU = 0x12;  // the Alt key
inline constexpr int PAUSE = 0x13;
inline constexpr int CAPITAL = 0x14;
inline constexpr int ESCAPE = 0x1B;
inline constexpr int SPACE = 0x20;
inline constexpr int PRIOR = 0x21;
inline constexpr int NEXT = 0x22;
inline constexpr int END = 0x23;
inline constexpr int HOME = 0x24;
inline constexpr int LEFT = 0x25;
inline constexpr int UP = 0x26;
inline constexpr int RIGHT = 0x27;
inline constexpr int DOWN = 0x28;
inline constexpr int SNAPSHOT = 0x2C;
inline constexpr int INSERT = 0x2D;
inline constexpr int DELETE_ = 0x2E;
inline constexpr int KEY_0 = 0x30;    // '0'..'9' follow in order
inline constexpr int KEY_A = 0x41;    // 'A'..'Z' follow in order
inline constexpr int NUMPAD0 = 0x60;  // NUMPAD1..NUMPAD9 follow in order
inline constexpr int NUMPAD1 = 0x61;
inline constexpr int NUMPAD9 = 0x69;
inline constexpr int MULTIPLY = 0x6A;
inline constexpr int ADD = 0x6B;
inline constexpr int SEPARATOR = 0x6C;
inline constexpr int SUBTRACT = 0x6D;
inline constexpr int DECIMAL = 0x6E;
inline constexpr int DIVIDE = 0x6F;
inline constexpr int F1 = 0x70;
inline constexpr int F2 = 0x71;
inline constexpr int F3 = 0x72;
inline constexpr int F4 = 0x73;
inline constexpr int F5 = 0x74;
inline constexpr int F6 = 0x75;
inline constexpr int F7 = 0x76;
inline constexpr int F8 = 0x77;
inline constexpr int F9 = 0x78;
inline constexpr int F10 = 0x79;
inline constexpr int F11 = 0x7A;
inline constexpr int F12 = 0x7B;
inline constexpr int NUMLOCK = 0x90;
inline constexpr int SCROLL = 0x91;
// The key of a letter or digit character ('a' and 'A' are both KEY_A).
constexpr int of_char(char c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
}
}  // namespace vk

// Modifier keys held when the event happened.
enum Modifier : unsigned { ModNone = 0, ModShift = 1, ModControl = 2, ModAlt = 4 };

// Mouse buttons of a mouse event.
enum class MouseButton { Left, Right, Middle };

enum class EventKind {
  FocusGained,
  FocusLost,
  KeyDown,
  ButtonClick,
  EditChange,
  Close,
  KeyUp,
  Char,  // a typed character: `key` holds its byte
  MouseDown,
  MouseDoubleClick,
  SelectionChange,  // list, combo, tab, tree or list-view selection: `index`
  CellClick,        // grid: `row` (1 = top visible row), `column` (1-based open column)
  CellDoubleClick,
  Activate,
  Deactivate,
  Resize,       // `size` is the new size
  MenuCommand,  // `command` and `id` of the chosen item
  Timer,        // `id` of the timer
};

struct Event {
  Event(EventKind k, Control* c = nullptr, int key = 0, unsigned modifiers = ModNone)
      : kind(k), control(c), key(key), modifiers(modifiers) {}
  EventKind kind;
  Control* control = nullptr;  // the control concerned, when any
  int key = 0;                 // virtual-key code of a key event; the byte of a Char event
  unsigned modifiers = ModNone;
  // Mouse events: where, in the control's (or window's) own pixels, origin
  // lower-left, and which button.
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::Left;
  int index = 0;  // selection events: the new selection (0-based; -1 none)
  long row = 0;   // grid cell events
  int column = 0;
  int width = 0;  // resize events
  int height = 0;
  int id = 0;          // menu item or timer id
  rt::Symbol command;  // menu and toolbar commands
};

}  // namespace quim::gui
