// Colour conditions of the grid: rows (or cells of one column) painted in
// other colours while a condition holds for the row.
//
// BCOLORCONDITION is the plain condition: a condition (expression text, or
// a code block) evaluated on a server's current record, and up to six
// colours. The text is compiled as {|Server| text}, so it may name fields
// bare, through _FIELD->, or as Server:FIELDGET('NAME'). Its SERVER is the
// object the condition reads; without one it reads the grid's server.
//
// TBCOLORCONDITION asks an object instead: given a method prefix, the
// object answers prefix + "Condition"(server, column) for each row and may
// answer any of the six colours through prefix + "BackGround",
// "ForeGround", "InactiveSelBackGround", "InactiveSelForeGround",
// "SelectedBackGround" and "SelectedForeGround". Which colour methods the
// object has is settled once, when the condition is made.
//
//   grid->add_colour_condition(rt::make_ref<TBCOLORCONDITION>("Stock", report));
//   ...
//   CellColours c = grid->cell_colours(row, column);   // what to paint
//
// A colour is whatever the renderer takes as a brush or colour (a colour
// number or a colour object); nil leaves that colour to the grid's style.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::ui {

// The six colours of a cell; nil: the grid's own.
struct CellColours {
  enum Kind {
    Background,
    Foreground,
    InactiveSelectedBackground,
    InactiveSelectedForeground,
    SelectedBackground,
    SelectedForeground,
    Count
  };
  std::array<rt::Usual, Count> colour;
  const rt::Usual& operator[](Kind k) const { return colour[k]; }
  rt::Usual& operator[](Kind k) { return colour[k]; }
  bool any() const;
};

class BCOLORCONDITION : public rt::Object {
 public:
  // Condition (text or code block; nil always holds), the server it reads,
  // the foreground and the background.
  explicit BCOLORCONDITION(rt::Usual condition = {}, rt::Ref<rt::Object> server = {}, rt::Usual foreground = {},
                           rt::Usual background = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  const rt::Ref<rt::Object>& SERVER() const { return server_; }
  void SERVER(rt::Ref<rt::Object> server) { server_ = std::move(server); }
  const rt::Usual& CONDITION() const { return condition_; }

  // Whether the colours apply to the row the server stands on. The grid
  // passes its server and the column (nil for a condition of the grid).
  virtual rt::Usual EVAL(const rt::Usual& server, const rt::Usual& column);
  // The colour of a kind; nil when the condition leaves it to the grid.
  virtual rt::Usual colour(CellColours::Kind k);
  rt::Usual BACKGROUND() { return colour(CellColours::Background); }
  rt::Usual FOREGROUND() { return colour(CellColours::Foreground); }
  rt::Usual INACTIVESELECTEDBACKGROUND() { return colour(CellColours::InactiveSelectedBackground); }
  rt::Usual INACTIVESELECTEDFOREGROUND() { return colour(CellColours::InactiveSelectedForeground); }
  rt::Usual SELECTEDBACKGROUND() { return colour(CellColours::SelectedBackground); }
  rt::Usual SELECTEDFOREGROUND() { return colour(CellColours::SelectedForeground); }
  void set_colour(CellColours::Kind k, rt::Usual c) { colours_[k] = std::move(c); }

 private:
  rt::Usual condition_;
  rt::Ref<rt::Object> server_;
  CellColours colours_;
  rt::Ref<rt::CodeBlock> compiled_;
};

class TBCOLORCONDITION : public BCOLORCONDITION {
 public:
  // The answering object must have prefix + "Condition"; a missing one is
  // refused (std::invalid_argument) so the mistake shows when the
  // condition is made, not on the first paint.
  TBCOLORCONDITION(std::string_view prefix, rt::Ref<rt::Object> answering);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Usual EVAL(const rt::Usual& server, const rt::Usual& column) override;
  rt::Usual colour(CellColours::Kind k) override;

  std::string CMETHODPREFIX;
  bool SENDBG = false;
  bool SENDFG = false;
  bool SENDISBG = false;
  bool SENDISFG = false;
  bool SENDSBG = false;
  bool SENDSFG = false;

 private:
  bool& flag(CellColours::Kind k);
};

// The method suffix that answers a colour kind ("BackGround", ...).
std::string_view colour_method_suffix(CellColours::Kind k);

}  // namespace quim::ui
