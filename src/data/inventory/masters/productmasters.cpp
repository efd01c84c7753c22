#include "data/inventory/masters/productmasters.h"

#include "data/fieldspecs.h"
#include "data/notices.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using namespace desc;

namespace {
constexpr std::size_t kLine = 40;
constexpr int kMaxLines = 99;

std::string line_number(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}
}  // namespace

// ============================================================ PRODDTL

const rt::ClassInfo& PRODDTL::klass() {
  static const rt::ClassInfo c = table_class<PRODDTL>("PRODDTL", PDBFSERVER::klass());
  return c;
}

Array PRODDTL::FIELDDESC() const {
  return Array{field_row<CHARACTER2>("PLCD", "Seq. No."), field_row<CHARACTER12>("PLPDCODE", "Product Code"),
               field_row<CHARACTER40>("PLPDDESC", "Description")};
}

Array PRODDTL::INDEXLIST() const { return index_file("PRODDTL.CDX", {tag_row("Pl_cd", "PLPDCODE+PLCD")}); }

std::string PRODDTL::GETITEMDESC(std::string_view product) {
  std::string out;
  SEEK(Usual(std::string(product)), Usual(true));
  while (!EOF_() && text(FIELDGET(Usual("PLPDCODE"))) == product) {
    out += text(FIELDGET(Usual("PLPDDESC")));
    SKIP();
  }
  return out;
}

bool PRODDTL::UPDATEITEMDESC(std::string_view product, std::string_view desc_text) {
  std::string rest = util::rtrim(desc_text);
  bool all = true;
  if (rest.size() > kLine * kMaxLines) {
    notice_error("The description is longer than 99 lines of 40 characters; only the first 99 lines were stored.");
    rest.resize(kLine * kMaxLines);
    all = false;
  }
  const std::string code(product);
  int line = 1;
  auto take = [&rest] {
    std::string part = rest.substr(0, std::min(rest.size(), kLine));
    rest.erase(0, part.size());
    return part;
  };
  auto write = [&](const std::string& part) {
    FIELDPUT(Usual("PLPDCODE"), Usual(code));
    FIELDPUT(Usual("PLCD"), Usual(line_number(line)));
    FIELDPUT(Usual("PLPDDESC"), Usual(part));
  };
  SEEK(Usual(code), Usual(true));
  // Existing lines are overwritten in place, each under its own lock.
  while (!EOF_() && text(FIELDGET(Usual("PLPDCODE"))) == product && !rest.empty()) {
    const std::string part = take();
    if (RECLOCK()) {
      write(part);
      if (!COMMITANDUNLOCK()) all = false;
    } else {
      all = false;
    }
    ++line;
    SKIP();
  }
  // Then new lines.
  if (!rest.empty()) {
    while (!rest.empty()) {
      const std::string part = take();
      if (!APPEND()) {
        all = false;
        break;
      }
      write(part);
      if (!COMMITANDUNLOCK()) all = false;
      ++line;
    }
    SKIP();
  }
  // Then the lines beyond the text go.
  while (!EOF_() && text(FIELDGET(Usual("PLPDCODE"))) == product) {
    if (!DELETE_()) all = false;
    SKIP();
  }
  return all;
}

// ============================================================ the small masters

const rt::ClassInfo& ATTRIBS::klass() {
  static const rt::ClassInfo c = table_class<ATTRIBS>("ATTRIBS", PDBFSERVER::klass());
  return c;
}
Array ATTRIBS::FIELDDESC() const {
  return Array{field_row<CHARACTER3>("ATCODE", "Code"), field_row<CHARACTER40>("ATNAME", "Name"),
               field_row<CHARACTER255>("ATDESC", "Description")};
}
Array ATTRIBS::INDEXLIST() const { return index_file("ATTRIBS.CDX", {tag_row("AT_CD", "ATCODE")}); }

const rt::ClassInfo& ATLIST::klass() {
  static const rt::ClassInfo c = table_class<ATLIST>("ATLIST", PDBFSERVER::klass());
  return c;
}
Array ATLIST::FIELDDESC() const {
  return Array{field_row<CHARACTER3>("ALATCODE", "Attribute code"), field_row<CHARACTER12>("ALPDCODE", "Product Code")};
}
Array ATLIST::INDEXLIST() const {
  return index_file("ATLIST.CDX", {tag_row("AL_ATPD", "ALATCODE+ALPDCODE"), tag_row("AL_PDAT", "ALPDCODE+ALATCODE")});
}

const rt::ClassInfo& GENMAST::klass() {
  static const rt::ClassInfo c = table_class<GENMAST>("GENMAST", PDBFSERVER::klass());
  return c;
}
Array GENMAST::FIELDDESC() const {
  return Array{field_row<CHARACTER5>("GENCODE", "Gen Code"), field_row<CHARACTER50>("GENNAME", "Gen Name"),
               field_row<CHARACTER3>("GENCATCD", "Category Code")};
}
Array GENMAST::INDEXLIST() const {
  return index_file("GENMAST.CDX", {tag_row("GEN_CD", "GENCODE"), tag_row("GEN_NM", "Upper(GENNAME)")});
}

const rt::ClassInfo& MSGROUP::klass() {
  static const rt::ClassInfo c = table_class<MSGROUP>("MSGROUP", PDBFSERVER::klass());
  return c;
}
Array MSGROUP::FIELDDESC() const {
  return Array{field_row<CHARACTER7>("MGCODE", "Code"), field_row<CHARACTER30>("MGNAME", "Name")};
}
Array MSGROUP::INDEXLIST() const { return index_file("MSGROUP.CDX", {tag_row("MG_CD", "MGCODE")}); }

// ============================================================ PRODMAS

const rt::ClassInfo& PRODMAS::klass() {
  static const rt::ClassInfo c =
      table_class<PRODMAS>("PRODMAS", PDBFSERVER::klass())
          .method("SETORDER", [](rt::Object& o, std::span<const Usual> a) {
            return Usual(static_cast<PRODMAS&>(o).SETORDER(rt::arg(a, 0), rt::arg(a, 1)));
          });
  return c;
}

// The product table's own declaration, reached by class name; empty while
// no PRODUCT class is known, and then the table cannot be created.
Array PRODMAS::FIELDDESC() const {
  InitArgs closed;
  closed.open_mode = Usual(false);
  rt::Ref<DBFSERVER> product = create_table(rt::Symbol("PRODUCT"), closed);
  return product ? product->FIELDDESC() : Array();
}

Array PRODMAS::INDEXLIST() const {
  return index_file("PRODMAS.CDX", {tag_row("PDCDMAS", "PDCODE"), tag_row("PDNMMAS", "UPPER(PDNAME)"),
                                    tag_row("PDGPMAS", "PDGPCODE+PADL(PDPRINTORD,2,\"0\")+PDCODE")});
}

bool PRODMAS::SETORDER(const Usual& order, const Usual& file) {
  if (!order.is_string()) return DBFSERVER::SETORDER(order, file);
  std::string name = rt::upper_ascii(util::trim(order.as_string()));
  if (name == "PD_CD") name = "PDCDMAS";
  else if (name == "PD_NM") name = "PDNMMAS";
  else if (name == "PD_GP") name = "PDGPMAS";
  return DBFSERVER::SETORDER(Usual(name), file);
}

}  // namespace quim::data::inventory
