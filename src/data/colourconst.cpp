#include "data/colourconst.h"

#include <array>
#include <exception>
#include <optional>
#include <string>

#include "data/dbfserver.h"
#include "platform/os/files.h"
#include "platform/runtime/memvar.h"
#include "settings/constants.h"
#include "util/memfile.h"
#include "util/paths.h"

namespace quim::data {

using rt::Symbol;
using rt::Usual;

namespace {

constexpr std::array<ColourSetting, 16> kColours = {{
    {"Application Background", "APPBKGND", "DEFAPPBKGND", 1, {222, 181, 139}, 12},
    {"Window Background", "WINBKGND", "DEFWINBKGND", 2, {238, 220, 202}, 15},
    {"Detail Window Background", "DTLWINBKGND", "DEFDTLWINBKGND", 16, {222, 181, 139}, -1},
    {"Window Text", "WINTEXT", "DEFWINTEXT", 3, {54, 0, 108}, 8},
    {"Active Caption Background", "ACTIVEBKGND", "DEFACTIVEBKGND", 4, {128, 0, 0}, 2},
    {"Active Caption Text", "ACTIVETEXT", "DEFACTIVETEXT", 5, {240, 232, 216}, 9},
    {"Inactive Caption Background", "INACTIVEBKGND", "DEFINACTIVEBKGND", 6, {141, 137, 97}, 3},
    {"Inactive Caption Text", "INACTIVETEXT", "DEFINACTIVETEXT", 7, {225, 224, 210}, 19},
    {"Menu Background", "MENUBKGND", "DEFMENUBKGND", 8, {238, 220, 202}, 4},
    {"Menu Text", "MENUTEXT", "DEFMENUTEXT", 9, {83, 0, 0}, 7},
    {"Button Text", "BUTTONTEXT", "DEFBUTTONTEXT", 10, {54, 0, 108}, 18},
    {"Disabled Text", "DISABLETEXT", "DEFDISABLETEXT", 11, {54, 0, 108}, 17},
    {"Highlight Background", "HLGHTBKGND", "DEFHLGHTBKGND", 12, {222, 181, 139}, 13},
    {"Highlight Text", "HLGHTTEXT", "DEFHLGHTTEXT", 13, {0, 50, 50}, 14},
    {"Current Control Background", "CURCTRLBKGND", "", 14, {214, 214, 214}, -1},
    {"Other Control BackGround", "OTHCTRLBKGND", "", 15, {230, 200, 160}, -1},
}};

void log_line(std::string_view text) {
  if (auto& log = server_services().error_log) log(text);
}

const ColourSetting& setting(std::string_view field) {
  for (const ColourSetting& c : kColours)
    if (c.field == field) return c;
  return kColours[0];
}

std::string var(int n) { return "MCONST" + std::to_string(n); }

// The scheme's defaults: the DEF twin's own object, else the fixed colour.
void set_defaults() {
  rt::Object& g = settings::globalconst();
  for (const ColourSetting& c : kColours) {
    if (!c.default_field.empty())
      g.set(Symbol(c.field), g.get(Symbol(c.default_field)));
    else
      set_colour_field(c.field, c.fallback);
  }
}

}  // namespace

std::span<const ColourSetting> colour_settings() { return kColours; }

util::Color colour_field(std::string_view field) {
  const Usual v = settings::globalconst().get(Symbol(field));
  if (!v.is_object()) return setting(field).fallback;
  rt::Object& o = *v.as_object();
  auto part = [&o](const char* name) {
    const Usual p = o.get(Symbol(name));
    return p.is_number() ? static_cast<int>(p.as_long()) : 0;
  };
  return {part("RED"), part("GREEN"), part("BLUE")};
}

void set_colour_field(std::string_view field, const util::Color& c) {
  rt::Object& g = settings::globalconst();
  const Usual held = g.get(Symbol(field));
  // A new object of the colour class the field holds; the field's old
  // object may be shared with another field.
  rt::Ref<rt::Object> o = held.is_object() ? held.as_object()->class_info().create() : rt::create_object(Symbol("COLOR"));
  if (!o) return;
  o->set(Symbol("RED"), Usual(c.red));
  o->set(Symbol("GREEN"), Usual(c.green));
  o->set(Symbol("BLUE"), Usual(c.blue));
  g.set(Symbol(field), Usual(o));
}

void RESCOLORCONST(std::string_view file) {
  const std::string path = util::data_path(file);
  if (!os::exists_ci(path)) {
    set_defaults();
    return;
  }
  rt::memvar::PrivateFrame frame;
  for (int i = 1; i <= 16; ++i) rt::memvar::declare_private(Symbol(var(i)));
  try {
    util::_MEMRESTORE(path, true);
  } catch (const std::exception& e) {
    log_line("The colour settings " + std::string(file) + " could not be read: " + e.what());
    set_defaults();
    return;
  }
  auto text = [](int n) -> std::optional<std::string> {
    const Usual v = rt::memvar::get(Symbol(var(n)));
    if (v.is_string()) return v.str();
    return std::nullopt;
  };
  for (const ColourSetting& c : kColours) {
    if (c.variable > 13) continue;
    const std::optional<std::string> t = text(c.variable);
    set_colour_field(c.field, t ? util::COLOROBJECT(*t) : c.fallback);
  }
  const auto cur = text(14), oth = text(15);
  set_colour_field("CURCTRLBKGND", cur && oth ? util::COLOROBJECT(*cur) : setting("CURCTRLBKGND").fallback);
  set_colour_field("OTHCTRLBKGND", cur && oth ? util::COLOROBJECT(*oth) : setting("OTHCTRLBKGND").fallback);
  if (const auto dtl = text(16))
    set_colour_field("DTLWINBKGND", util::COLOROBJECT(*dtl));
  else
    settings::globalconst().set(Symbol("DTLWINBKGND"), settings::globalconst().get(Symbol("APPBKGND")));
}

bool SAVECOLORCONST() {
  rt::memvar::PrivateFrame frame;
  for (const ColourSetting& c : kColours)
    rt::memvar::declare_private(Symbol(var(c.variable)), Usual(util::COLORSTRING(colour_field(c.field))));
  const std::string path = util::data_path("WINCOLOR.DBF");
  util::_MEMSAVE(path, "MCONST*", true);
  if (!os::exists_ci(path)) {
    log_line("The colour settings WINCOLOR.DBF could not be written");
    return false;
  }
  return true;
}

}  // namespace quim::data
