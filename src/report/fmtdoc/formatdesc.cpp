#include "report/fmtdoc/formatdesc.h"

#include <algorithm>
#include <cmath>

#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/functions.h"
#include "report/formats/format.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

Usual whole(long n) { return Usual(static_cast<std::int64_t>(n)); }

long number_of(const Usual& v) { return v.is_number() ? static_cast<long>(std::lround(v.as_double())) : 0; }

std::string padded(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(s.size(), n)));
  t.resize(n, ' ');
  return t;
}

const gui::Font& bold_sans8() {
  static const gui::Font f{"Microsoft Sans Serif", 8, true};
  return f;
}

}  // namespace

const FormatLayout& format_desc_layout(std::string_view resource) {
  static const gui::ControlTemplate controls[] = {
      {"TBCOMBOBOX", "MFMTSR", "", {1, 10, 105, 46}},
      {"TBCOMBOBOX", "MFMTTYPE", "", {106, 10, 67, 42}},
      {"TBSINGLELINEEDIT", "MFMTDESC", "", {174, 10, 167, 12}, gui::tpl::UpperCase, 40},
      {"TBFIXEDTEXT", "SC_SERIES", "Series", {1, 0, 105, 9}, 0, 0, -1, &bold_sans8()},
      {"TBFIXEDTEXT", "SC_TYPE", "Type", {106, 0, 67, 9}, 0, 0, -1, &bold_sans8()},
      {"TBFIXEDTEXT", "SC_DESC", "Description", {174, 0, 167, 9}, 0, 0, -1, &bold_sans8()},
  };
  static const FormatLayout inventory{
      {"FormatDesc", 345, 25, ui::dialog_font(), "Format Discription Window", controls}, 37, 34};
  static const FormatLayout accounting{
      {"FormatDescAc", 345, 25, ui::dialog_font(), "Format Discription Window", controls}, 38, 35};
  return resource == "FormatDescAc" ? accounting : inventory;
}

namespace {

void fill_sorted(gui::Control* c, std::vector<std::pair<std::string, Usual>> items) {
  auto* box = dynamic_cast<ui::TBCOMBOBOX*>(c);
  if (!box) return;
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  box->fill(items);
}

// The default lines of a new format: the document base's creation, which
// may also offer an old text format of the description's name; where the
// program has none, the store's default format of the type.
void create_default_lines(Symbol function, formats::FORMAT* server, long id, const std::string& series,
                          const std::string& desc) {
  if (const rt::FunctionInfo* f = rt::find_function(function, rt::Trust::Program)) {
    Usual args[] = {whole(id), Usual(series), Usual(desc)};
    f->fn(std::span<Usual>(args));
    return;
  }
  if (server && server->USED()) server->CREATEFMT();
}

}  // namespace

DescRefusal desc_refusal(std::string_view series, std::string_view description) {
  if (util::trim(series).empty()) return {"Blank Format Series", "MFMTSR"};
  if (util::trim(description).empty()) return {"Blank Format Description", "MFMTDESC"};
  return {};
}

std::string copy_description(std::string_view description) {
  return ("Copy of " + padded(description, 40)).substr(0, 40);
}

void FORMATDESC::INIT() {
  ui::build_template(*this, format_desc_layout(resource_name()).dialog, [](const gui::ControlTemplate& t) -> rt::Ref<gui::Control> {
    if (t.name != std::string_view("MFMTDESC")) return {};
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    e->FIELDSPEC(rt::make_ref<data::CHARACTER40>());
    return e;
  });
  for (auto [member, name] : {std::pair{&ODCMFMTSR, "MFMTSR"}, std::pair{&ODCMFMTTYPE, "MFMTTYPE"},
                              std::pair{&ODCMFMTDESC, "MFMTDESC"}, std::pair{&ODCSC_SERIES, "SC_SERIES"},
                              std::pair{&ODCSC_TYPE, "SC_TYPE"}, std::pair{&ODCSC_DESC, "SC_DESC"}})
    *member = rt::Ref<gui::Control>(control(Symbol(name)));
  // The captions stand centred over their controls.
  for (const rt::Ref<gui::Control>* caption : {&ODCSC_SERIES, &ODCSC_TYPE, &ODCSC_DESC})
    if (*caption) (*caption)->set_alignment(gui::TextAlignment::Centre);
  set_caption("Format Discription Window");
  HYPERLABEL(data::make_label(class_info().name(), "Format Discription Window", {}, "Format Discription Window"));
}

bool FORMATDESC::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                          const Usual& extra) {
  std::vector<std::pair<std::string, Usual>> types;
  const Array sr = formats::FORMAT::GETFMTSR();
  for (const Usual& e : sr.items())
    if (e.is_array() && e.as_array().size() >= 2) types.emplace_back(rt::text_or_empty(e.as_array()[1]), e.as_array()[2]);
  fill_sorted(ODCMFMTSR.get(), types);
  fill_sorted(ODCMFMTTYPE.get(), {{"Plain", whole(0)}, {"Pre-Printed", whole(1)}});
  // A format is no entry of a period: the date lock never holds it.
  LALLOWALL = true;
  return ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
}

std::string FORMATDESC::series() const {
  return ODCMFMTSR ? util::trim(rt::text_or_empty(ODCMFMTSR->value())) : std::string();
}
std::string FORMATDESC::description() const {
  return ODCMFMTDESC ? rt::text_or_empty(ODCMFMTDESC->value()) : std::string();
}
long FORMATDESC::print_type() const { return ODCMFMTTYPE ? number_of(ODCMFMTTYPE->value()) : 0; }

void FORMATDESC::TBINIT() {
  ui::set_control_value(*this, "MFMTSR", Usual("  "));
  ui::set_control_value(*this, "MFMTDESC", Usual(std::string(40, ' ')));
  ui::set_control_value(*this, "MFMTTYPE", whole(0));
  if (ODCMFMTSR) {
    ODCMFMTSR->set_enabled(true);
    set_focus(ODCMFMTSR.get());
  }
}

void FORMATDESC::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s) return;
  MSTSR = rt::text_or_empty(s->FIELDGET(Usual("FMTSR")));
  ui::set_control_value(*this, "MFMTSR", Usual(MSTSR));
  ui::set_control_value(*this, "MFMTDESC", Usual(padded(rt::text_or_empty(s->FIELDGET(Usual("FMTBLOCK"))), 40)));
  ui::set_control_value(*this, "MFMTTYPE", whole(number_of(s->FIELDGET(Usual("FMTLINEINO")))));
  if (ODCMFMTSR) ODCMFMTSR->set_enabled(false);
  if (ODCMFMTDESC) set_focus(ODCMFMTDESC.get());
}

std::string FORMATDESC::TBVALIDATERECORD(bool) {
  const DescRefusal r = desc_refusal(series(), description());
  // A new format's number is read and its master row committed under the
  // table's file lock (held from here to the end of TBUPDATE), so that two
  // stations never take the same number.
  numbering_.reset();
  next_id_ = 0;
  if (r.message.empty() && ISAPPENDMODE() && SERVER()) {
    numbering_.emplace(*SERVER());
    if (!numbering_->ok()) {
      numbering_.reset();
      return "The print-format table is in use at another station, so no format number could be taken."
             "\r\nTry again in a moment.";
    }
    // Read before the row is appended: the append's index change is not
    // readable through another handle until it is committed.
    next_id_ = formats::GEN_FMTID();
    if (next_id_ == 0) {
      numbering_.reset();
      return "No format number is left: formats are numbered 1 to " + std::to_string(formats::kLastFormatNumber) +
             ".\r\nDelete a format no longer used before adding another.";
    }
  }
  if (r.message.empty()) return {};
  if (gui::Control* c = control(Symbol(r.control))) set_focus(c);
  return r.message;
}

void FORMATDESC::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  added_id_ = 0;
  if (ISAPPENDMODE()) {
    added_id_ = next_id_;
    s->FIELDPUT(Usual("FMTID"), whole(added_id_));
  }
  // The series of a stored format stays as it was.
  s->FIELDPUT(Usual("FMTSR"), Usual(ISAPPENDMODE() ? series() : MSTSR));
  s->FIELDPUT(Usual("FMTBLOCK"), Usual(padded(description(), 40)));
  s->FIELDPUT(Usual("FMTLINENO"), whole(-1));
  s->FIELDPUT(Usual("FMTLINEINO"), whole(print_type()));
  s->FIELDPUT(Usual("FMTACTIVE"), Usual(true));
  ui::TBFORM::TBUPDATE(commit);
  numbering_.reset();
}

bool FORMATDESC::TBFORMUNLOAD(bool saved) {
  rt::Ref<FORMATDESC> keep(this);
  const long added = added_id_;
  added_id_ = 0;
  if (saved && added > 0) {
    const std::string sr = series();
    if (sr != "VS") {
      create_default_lines(default_lines_function(), dynamic_cast<formats::FORMAT*>(SERVER()), added, sr, util::trim(description()));
    } else {
      util::info_box("Default Format",
                     "Unable to Create Default Format\r\nUse 'Print VAT Summary' Report to Create Format");
    }
    util::info_box("Information", "Completed");
  }
  return ui::TBFORM::TBFORMUNLOAD(saved);
}

void FORMATDESC::TBDELETE(bool) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED() || s->EOF_()) return;
  if (!s->RECLOCK()) {
    util::error_box("The format is in use on another station and was not changed");
    return;
  }
  const Usual a = s->FIELDGET(Usual("FMTACTIVE"));
  const bool active = a.is_logic() && a.as_logic();
  if (active)
    s->FIELDPUT(Usual("FMTACTIVE"), Usual(false));
  else if (util::yes_no_box("Delete Format", "Format allready Deleted\r\nDo you want to Recall It"))
    s->FIELDPUT(Usual("FMTACTIVE"), Usual(true));
  s->COMMITANDUNLOCK();
}

const rt::ClassInfo& FORMATDESC::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("FORMATDESC", &ui::TBFORM::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<FORMATDESC>());
  });
  return c;
}

void register_format_desc_classes() { rt::register_class(FORMATDESC::klass()); }

}  // namespace quim::report::fmtdoc
