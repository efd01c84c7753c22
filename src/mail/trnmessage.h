// The message told to a party about a document made out to it: the
// schedule's transaction entries for the document's kind give the
// template and the channels, the document's values fill it, and the
// message is queued at once or shown for the user to confirm
// ("Show Mail Confirm. Window").
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/date.h"
#include "ui/windows/dialogwindow.h"

namespace quim::mail {

// The template variables of a message: name (without "&") and value.
using TemplateVariables = std::vector<std::pair<std::string, std::string>>;

// The document's variables (_PARTYNAME, _INVNO, _INVDATE, _AMOUNT,
// _DUEDATE) and the current company's.
TemplateVariables message_variables(std::string_view party_name, std::string_view number, rt::Date date,
                                    double amount, rt::Date due);
// Replaces every "&" followed by a variable's name (the longest that fits,
// letter case aside) by its value; a reference to no variable stays as
// typed. Nothing is evaluated.
std::string fill_references(std::string_view line, const TemplateVariables& vars);
// The lines of a text as a memo editor of that width shows them: CR LF
// ends a line, a longer line wraps at its last blank that fits, a longer
// word is cut.
std::vector<std::string> memo_lines(std::string_view text, std::size_t width = 79);
// The finished message of a template (a stored schedule message, its last
// character being the field's fill).
std::string CREATEQUIMMESSAGE(std::string_view message, std::string_view party_name, std::string_view number,
                              rt::Date date, double amount, rt::Date due);

// What a document's message needs.
struct TransactionDocument {
  std::string form_id;  // the kind's code ("3303", ...)
  std::string email, party, party_name, number, mobile, subject;
  rt::Date date, due;
  double amount = 0;
};

// What the schedule says for a document: the channels and the message of
// the entries that apply (the last one's message); `applies` false when
// none does.
struct MessagePlan {
  bool applies = false, email = false, sms = false;
  std::string message;
};
MessagePlan plan_for(const TransactionDocument& d);

class MAILMESSAGEWIN : public ui::TBDIALOGWINDOW {
 public:
  MAILMESSAGEWIN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
  // Sets the document (the ten values of the opener).
  void set_document(TransactionDocument d) { doc_ = std::move(d); }
  // Looks the schedule up: shows the window (confirmation wanted), queues
  // at once, or closes when no entry applies.
  void SHOW() override;
  // Queues what the boxes say and closes; a queue that cannot be written
  // is said and the window stays.
  bool PBSEND();
  void PBDONOTSEND();
  const TransactionDocument& document() const { return doc_; }

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  TransactionDocument doc_;
};

// Opens the message for a saved document over `owner`.
void offer_transaction_message(rt::Ref<gui::Window> owner, const TransactionDocument& d);

void register_message_classes();

}  // namespace quim::mail
