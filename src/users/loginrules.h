// The log-in's rules, callable without a window: whether a name and
// password let a user in, the texts of a refusal, the first run's missing
// administrator password, storing a password, and making a user current.
//
// Promises:
//  - Nobody is let in without a password; passwords are kept only in the
//    hashed form of user_password_form and compared in that form.
//  - Nothing here shows a box: each answers with a reason or a text, and
//    the window that asked shows it.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/object.h"

namespace quim::app {

// Why an entry was refused; None: the table stands on the user's row.
enum class LoginRefusal { None, EmptyName, UnknownName, WrongNode, NoPassword, WrongPassword, NotSupervisor };

// Checks a log-in against the user table (any order; the table is left in
// name order). `machine_id` is the workstation's id held before this
// log-in; a user tied to a machine is let in only there (the
// administrator everywhere). With `supervisor` only a supervisor with the
// right password passes, and the machine is not asked.
LoginRefusal check_login(data::DBFSERVER& users, std::string_view name, std::string_view password,
                         std::string_view machine_id, bool supervisor = false);

// The caption and text of a refusal's box.
struct RefusalText {
  std::string caption;
  std::string text;
};
RefusalText refusal_text(LoginRefusal r, bool supervisor = false);

// The first run: the administrator has no password yet.
bool administrator_needs_password(data::DBFSERVER& users);

// Stores a new password for the user of that code (hashed); false with the
// reason when the password is empty or too long, the user is missing or
// his row cannot be locked. The table is left in name order.
bool store_user_password(data::DBFSERVER& users, std::string_view code, std::string_view password,
                         std::string* error);

// Makes the user of the current row the current user: the global
// constants' user fields, the machine id and the data lock date (which
// follows the working date when the user has lock days, and only moves
// forward).
void make_user_current(data::DBFSERVER& users, rt::Object& globals);

}  // namespace quim::app
