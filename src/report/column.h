// The columns of a report: caption lines, widths, alignment and fonts, the
// text of the value of the current line, and five levels of totals.
//
// A column's text is always exactly its data width (the field spec's
// LENGTH); its print width NWIDTH counts normal characters with the extra
// space and the bar, a compressed font putting 1.7 and an elite font 1.2
// characters in the room of one.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/fieldspec.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::report {

class TBWINREPORT;

// One caption line of one column.
class TBCAPTION final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // A cell that takes other columns' room is centred (6) and underlined.
  void UPDATEWIDTH(long data_width, long print_width);

  rt::Usual VALUE;  // nil: this cell belongs to the next printable column's
  long ALIGNMENT = 1;
  long DATAWIDTH = 0;
  long PRNWIDTH = 0;
  bool UL = false;
};

// Symbols of the font names; FONTCONTINUE keeps the font in force.
rt::Symbol font_continue();

class TBREPORTCOL : public rt::Object {
 public:
  // The INIT arguments after the report, the name and the field spec; nil
  // (the default) takes each one's default.
  struct Options {
    rt::Usual caption;
    rt::Usual width;
    rt::Usual alignment;
    rt::Usual font;
    rt::Usual picture;  // a picture string, or a code block (value, column) -> text
    rt::Usual printable;
    rt::Usual totals;
    rt::Usual value_block;
    rt::Usual graph_role;
    rt::Usual extra_space;
    rt::Usual draw_bar;
    rt::Usual print_order;
  };
  TBREPORTCOL();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // INIT: a name longer than 10 characters is cut and an error box says so.
  virtual void INIT(TBWINREPORT& report, rt::Symbol name, rt::Ref<data::FIELDSPEC> spec, const Options& o);

  long data_width() const { return data_width_; }
  // The field spec holds numbers.
  bool numeric() const;
  const data::FIELDSPEC& field_spec() const { return *OFIELDSPEC; }

  const rt::Usual& VALUE() const { return UVALUE; }
  virtual const rt::Usual& VALUE(const rt::Usual& value);
  const std::string& TEXTVALUE() const { return CTEXTVALUE; }
  const std::string& TEXTVALUE(std::string_view text);
  virtual std::string TRANSFORM(const rt::Usual& value);
  std::string TRANSFORMVALUE(std::string_view text) const;
  static std::string TRANSFORMCAPTION(std::string_view text, long width, long alignment);

  long EXTRADATAWIDTH() const { return NEXTRASPACE + (LDRAWBAR ? 1 : 0); }
  std::string EXTRADATASPACE() const { return std::string(static_cast<std::size_t>(EXTRADATAWIDTH()), ' '); }
  long TOTALDATASPACE() const;
  std::string BARCHR(bool text_path) const;
  rt::Symbol FONTNAMEUL(const rt::Usual& font) const;
  void SETPRNWIDTH();
  TBCAPTION& CAPTION(long line) const;  // the caption object of a line (1-based)
  void INITCAPTION(const rt::Usual& caption);
  void REINITCAPTIONS();
  std::string CAPTIONSL() const;
  std::string CAPTIONML() const;

  bool COLCOMPRESS() const { return LCOLCOMPRESS; }
  bool COLCOMPRESS(bool on);
  bool COLELITE() const { return LCOLELITE; }
  bool COLELITE(bool on);

  // Totals by level 1 to 5.
  virtual rt::Usual TOTAL(int level) const;
  virtual bool TOTALCHANGED(int level) const;
  virtual bool TOTALISZERO(int level) const;
  bool REINITTOTALS(int level);
  double total(int level) const { return TOTALARRAY[static_cast<std::size_t>(level - 1)]; }

  rt::Symbol SYMNAME;
  std::vector<rt::Ref<TBCAPTION>> CAPTIONARRAY;
  rt::Ref<data::FIELDSPEC> OFIELDSPEC;
  long TOTCAP = 0;
  long NWIDTH = 0;
  long ALIGNMENT = 1;
  rt::Symbol FONTNAME;
  rt::Usual UVALUE;
  rt::Usual CBTEXTBLOCK;
  std::string CPICTURE;
  rt::Usual FOOTER;
  rt::Usual VALBLOCK;
  bool LPRINTABLE = true;
  bool LPRINTTOTAL = false;
  rt::Symbol SHOWINGRAPH;
  long NPRINTORDER = 1;
  long PPRINTORDER = 1;
  TBWINREPORT* OTBREPORT = nullptr;  // the report owns its columns
  std::array<double, 5> TOTALARRAY{};
  std::string EXTRASPACE;
  long NEXTRASPACE = 1;
  std::string COLREMARK;
  bool LDRAWBAR = false;
  std::string COLBARCHR;
  rt::Usual CARGO;
  std::string CCOLFONTON;
  std::string CCOLFONTOFF;

 protected:
  bool LCOLCOMPRESS = false;
  bool LCOLELITE = false;
  std::string CTEXTVALUE;

 private:
  long data_width_ = 0;
};

// Amounts: a dash for zero, and scaling to thousands, lakhs or crores.
class TBREPORTAMTCOL : public TBREPORTCOL {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string TRANSFORM(const rt::Usual& value) override;
  bool ZEROASDESH = false;
  long VALROUNDEDBY = 2;

 protected:
  // The amount scaled as VALROUNDEDBY asks; nil stays nil.
  rt::Usual scaled(const rt::Usual& value, bool round) const;
};

// Account amounts with a Dr/Cr suffix.
class TBREPORTACAMTCOL final : public TBREPORTAMTCOL {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // {amount, print suffix} sets LPRINTCRDR; any other amount sets it TRUE.
  const rt::Usual& VALUE(const rt::Usual& value) override;
  using TBREPORTCOL::VALUE;
  std::string TRANSFORM(const rt::Usual& value) override;
  rt::Usual TOTAL(int level) const override;
  bool TOTALCHANGED(int level) const override;
  bool TOTALISZERO(int level) const override;
  bool LPRINTCRDR = true;
  bool LTOTALCRDR = true;
  std::string CRDRPICTURE;
};


// A column's options by its alignment and font (a printer font's symbol
// name), printed or not and totalled or not.
TBREPORTCOL::Options column_options(long alignment, const char* font, bool printable = true,
                                    bool totals = false);
// The same, printed and not totalled, for a column that plays `role` (a
// symbol name; none for null) in the report's grid.
TBREPORTCOL::Options graph_column_options(long alignment, const char* font, const char* role);

}  // namespace quim::report
