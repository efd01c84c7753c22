// After the framework's one set-up call, the classes that stored text and
// late-bound calls name are all found.
#include "ui/windows/setup.h"

#include <gtest/gtest.h>

#include "platform/runtime/object.h"

namespace {

using quim::rt::Symbol;

TEST(UiSetup, EveryFrameworkClassIsFoundByName) {
  quim::ui::register_ui();
  quim::ui::register_ui();  // a second call changes nothing
  for (const char* name :
       {"TBDATAWINDOW", "TBDIALOGWINDOW", "TBDATADIALOG", "TBFORM", "TBTABLE", "TBMAINMENU", "TBOK",
        "TBDEL", "EMPTYENTRYMENU", "PARAMETERWINDOW", "SELECTIONWINDOW", "CHOICEWINDOW",
        "SCROLLBARPROCESS", "WAITWINDOW", "PASSWORDDIALOG", "TBYESNOBOX", "INPUTBOX",
        "MULTISCROLLBARWINDOW", "TBLISTSLE", "SPLASHSCREEN", "TBBUTTONSLE"}) {
    EXPECT_TRUE(quim::rt::class_exists(Symbol(name))) << name;
  }
}

}  // namespace
