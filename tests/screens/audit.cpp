#include "screens/audit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>

#include "platform/gui/controls.h"
#include "platform/gui/text_fit.h"
#include "platform/gui/window.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/window_view.h"

namespace quim::screens {
namespace {

using gui::Control;
using gui::ControlKind;

// Controls that take a label: the fields.
bool is_field(ControlKind k) {
  switch (k) {
    case ControlKind::Edit:
    case ControlKind::ButtonEdit:
    case ControlKind::MultiLineEdit:
    case ControlKind::RichEdit:
    case ControlKind::ComboBox:
    case ControlKind::ListBox: return true;
    default: return false;
  }
}

// Controls a user types into, clicks or chooses from: the fields and the
// buttons, trees, lists and grids.
bool is_input(ControlKind k) {
  switch (k) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::PushButton:
    case ControlKind::TreeView:
    case ControlKind::ListView:
    case ControlKind::Grid: return true;
    default: return is_field(k);
  }
}

std::string str(const QString& s) { return s.toStdString(); }
std::string str(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}
std::string str(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// A caption as drawn: the mnemonic marks and the padding blanks at its end
// dropped, as the layout measures it.
QString shown(const QString& t) { return QString::fromStdString(gui::shown_text(t.toStdString())); }

// The extent of a text drawn line by line in `fm`.
QSize text_size(const QFontMetrics& fm, QString text) {
  text.remove('\r');
  const QStringList lines = text.split('\n');
  int w = 0;
  // Blanks at the end of a line are not seen.
  for (const QString& l : lines) {
    qsizetype n = l.size();
    while (n > 0 && l[n - 1].isSpace()) --n;
    w = std::max(w, fm.horizontalAdvance(l.left(n)));
  }
  return {w, fm.height() + static_cast<int>(lines.size() - 1) * fm.lineSpacing()};
}

// A control as drawn: its model, its widget and the name faults give it.
struct Shown {
  const Control* control;
  QWidget* widget;
  std::string name;
};

bool rows_meet(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }
bool columns_meet(const QRect& a, const QRect& b) { return a.left() <= b.right() && b.left() <= a.right(); }

// Controls that hold others and may lie under a label.
bool is_frame(ControlKind k) {
  return k == ControlKind::GroupBox || k == ControlKind::RadioGroup || k == ControlKind::TabControl;
}

struct Audit {
  const std::string& window;
  std::vector<Fault>& out;
  void fault(const std::string& control, const char* check, std::string detail) {
    out.push_back({window, control, check, std::move(detail)});
  }

  // A text `need` pixels large in an area `area` large.
  void fits(const std::string& control, const QString& text, QSize need, QSize area) {
    if (need.width() > area.width() || need.height() > area.height())
      fault(control, check::Clipped,
            "\"" + str(text) + "\" needs " + str(need) + ", has " + str(area));
  }

  // Each column caption in view must fit its cell, 2 pixels in from either
  // side; the column cut off by the grid's right edge is left alone (it
  // scrolls into view). The cells are found where the grid hit-tests them.
  void grid_captions(const std::string& name, const qt::GridView& grid, const QFontMetrics& fm) {
    std::vector<const gui::GridColumn*> open;
    for (const gui::GridColumn& c : grid.grid().columns())
      if (c.visible) open.push_back(&c);
    const int right = grid.scroll_bar() && !grid.scroll_bar()->isHidden() ? grid.width() - grid.scroll_bar()->width()
                                                                          : grid.width();
    std::map<int, std::pair<int, int>> spans;  // open column -> first and last x
    for (int x = 0; x < right; ++x) {
      const int col = grid.cell_at(QPoint(x, 1)).second;
      if (col <= 0) continue;
      auto [it, fresh] = spans.try_emplace(col, x, x);
      if (!fresh) it->second.second = x;
    }
    for (const auto& [col, span] : spans) {
      if (span.second >= right - 1 || col - 1 >= static_cast<int>(open.size())) continue;
      QString caption = QString::fromStdString(open[static_cast<std::size_t>(col - 1)]->caption);
      caption.replace("\r\n", "\n");
      int need = 0;
      for (const QString& line : caption.split(QLatin1Char('\n')))
        need = std::max(need, fm.horizontalAdvance(line.trimmed()));
      const int has = span.second - span.first + 1 - 5;
      if (need > has)
        fault(name, check::Clipped,
              "column caption \"" + str(caption) + "\" needs " + std::to_string(need) + " px, has " +
                  std::to_string(has));
    }
  }

  void texts(const std::string& name, QWidget* w) {
    const QFontMetrics fm(w->font());
    QStyle* style = w->style();
    if (auto* l = qobject_cast<QLabel*>(w)) {
      const QString t = l->text();
      if (t.isEmpty() || !l->pixmap().isNull()) return;
      const QRect area = l->contentsRect();
      if (l->wordWrap()) {
        const QRect r = fm.boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap, t);
        fits(name, t, {0, r.height()}, area.size());
      } else {
        fits(name, t, text_size(fm, t), area.size());
      }
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      // A check box's square or a radio button's circle lower than the
      // style draws it is cut at the button's edges.
      const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
      if (radio || qobject_cast<QCheckBox*>(b)) {
        const int mark =
            style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr, b);
        if (mark > b->height())
          fault(name, check::Clipped,
                std::string(radio ? "the circle" : "the box") + " needs " + std::to_string(mark) + " px, has " +
                    std::to_string(b->height()));
      }
      const QString t = shown(b->text());
      if (t.isEmpty()) return;
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.text = b->text();
      opt.icon = b->icon();
      opt.iconSize = b->iconSize();
      QStyle::SubElement area = QStyle::SE_PushButtonContents;
      if (qobject_cast<QCheckBox*>(b)) area = QStyle::SE_CheckBoxContents;
      if (qobject_cast<QRadioButton*>(b)) area = QStyle::SE_RadioButtonContents;
      if (auto* p = qobject_cast<QPushButton*>(b); p && p->isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
      QSize need = text_size(fm, t);
      if (area == QStyle::SE_PushButtonContents) {
        // The style's own margins either side of a push button's caption.
        need.rwidth() += style->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
        if (!b->icon().isNull()) need.rwidth() += b->iconSize().width() + 4;
      }
      // Across, the caption must stay inside the button's frame; up and
      // down, Qt cuts it only at the button's edges.
      fits(name, t, need, {style->subElementRect(area, &opt, b).width(), b->height()});
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      const QString t = shown(g->title());
      if (t.isEmpty()) return;
      QStyleOptionGroupBox opt;
      opt.initFrom(g);
      opt.text = g->title();
      opt.lineWidth = 1;
      opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      opt.textAlignment = g->alignment();
      const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
      if (label.right() >= g->width() || label.left() < 0)
        fault(name, check::Clipped, "title \"" + str(t) + "\" at " + str(label) + " in " + str(g->size()));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      // Tabs wider together than their control hide the last ones behind
      // scroll arrows.
      int need = 0;
      for (int i = 0; i < tabs->count(); ++i) need += tabs->tabBar()->tabRect(i).width();
      if (need > tabs->width())
        fault(name, check::Clipped,
              "the tabs need " + std::to_string(need) + " px, have " + std::to_string(tabs->width()));
    } else if (auto* grid = dynamic_cast<qt::GridView*>(w)) {
      grid_captions(name, *grid, fm);
    } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
      // An entry line lower than its font's line cuts what is typed.
      const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
      const int room = w->height() - 2 * frame;
      if (fm.height() > room)
        fault(name, check::Clipped,
              "a line of text needs " + std::to_string(fm.height()) + " px, the entry has " + std::to_string(room));
    }
  }

  // Finds each field's label by where it stands: the nearest fixed text on
  // the field's row that starts left of it, else the nearest one just above
  // it (no more than a line's height between them). A label must end left
  // of its field (or above it) and lie over no other control; a field with
  // no label there but a fixed text of no other field's right of it on its
  // row has its label on the wrong side. Returns field -> label, by index.
  std::map<std::size_t, std::size_t> labels(const std::vector<Shown>& shown) {
    std::map<std::size_t, std::size_t> found;
    std::vector<bool> taken(shown.size(), false);
    auto text_of = [&](std::size_t i) -> QLabel* {
      if (shown[i].control->kind() != ControlKind::FixedText) return nullptr;
      auto* l = qobject_cast<QLabel*>(shown[i].widget);
      return l && !l->text().trimmed().isEmpty() && l->pixmap().isNull() ? l : nullptr;
    };
    // Whether another field stands on the row of `field` starting between
    // x = from and x = to: a text on the far side of it is not this field's.
    auto field_between = [&](std::size_t f, int from, int to) {
      const QRect field = shown[f].widget->geometry();
      for (std::size_t g = 0; g < shown.size(); ++g) {
        if (g == f || !is_field(shown[g].control->kind())) continue;
        const QRect r = shown[g].widget->geometry();
        if (rows_meet(r, field) && r.left() > std::min(from, to) && r.left() < std::max(from, to)) return true;
      }
      return false;
    };
    for (std::size_t f = 0; f < shown.size(); ++f) {
      if (!is_field(shown[f].control->kind())) continue;
      const QRect field = shown[f].widget->geometry();
      std::optional<std::size_t> beside, above;
      for (std::size_t l = 0; l < shown.size(); ++l) {
        QLabel* label = text_of(l);
        if (!label) continue;
        const QRect r = label->geometry();
        if (rows_meet(r, field) && r.left() < field.left() && !field_between(f, r.left(), field.left())) {
          if (!beside || r.right() > shown[*beside].widget->geometry().right()) beside = l;
        } else if (columns_meet(r, field) && r.top() < field.top() &&
                   field.top() - r.bottom() <= QFontMetrics(label->font()).height() + 1) {
          if (!above || r.bottom() > shown[*above].widget->geometry().bottom()) above = l;
        }
      }
      const std::optional<std::size_t> label = beside ? beside : above;
      if (!label) continue;
      found[f] = *label;
      taken[*label] = true;
      const QRect r = shown[*label].widget->geometry();
      if (beside ? r.right() >= field.left() : r.bottom() >= field.top())
        fault(shown[*label].name, check::Label,
              "label " + str(r) + " runs into its field " + shown[f].name + " " + str(field));
      for (std::size_t o = 0; o < shown.size(); ++o) {
        if (o == *label || o == f || is_frame(shown[o].control->kind())) continue;
        const QRect both = r.intersected(shown[o].widget->geometry());
        if (both.width() > 0 && both.height() > 0)
          fault(shown[*label].name, check::Label,
                "label of " + shown[f].name + " lies over " + shown[o].name + " by " + str(both));
      }
    }
    for (std::size_t f = 0; f < shown.size(); ++f) {
      if (!is_field(shown[f].control->kind()) || found.count(f)) continue;
      const QRect field = shown[f].widget->geometry();
      std::optional<std::size_t> right;
      for (std::size_t l = 0; l < shown.size(); ++l) {
        if (taken[l] || !text_of(l)) continue;
        const QRect r = shown[l].widget->geometry();
        if (rows_meet(r, field) && r.left() > field.left() && !field_between(f, field.left(), r.left()) &&
            (!right || r.left() < shown[*right].widget->geometry().left()))
          right = l;
      }
      if (right)
        fault(shown[*right].name, check::Label,
              "label " + str(shown[*right].widget->geometry()) + " right of its field " + shown[f].name + " " +
                  str(field));
    }
    return found;
  }

  void controls(qt::WindowView& view, const std::string& prefix) {
    gui::Window& w = view.model();
    QWidget* top = view.widget();
    const QRect client = top->rect();
    std::vector<Shown> shown;
    for (const rt::Ref<Control>& c : w.controls()) {
      QWidget* widget = view.widget_for(*c);
      if (!widget || widget->isHidden()) continue;
      shown.push_back({c.get(), widget, prefix + c->name().name()});
    }
    const std::map<std::size_t, std::size_t> label_of = labels(shown);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const Shown& s = shown[i];
      const QRect r = s.widget->geometry();
      if (r.width() <= 0 || r.height() <= 0) {
        fault(s.name, check::Size, "is " + str(r));
        continue;
      }
      if (!client.contains(r)) fault(s.name, check::Inside, str(r) + " outside " + str(client));
      texts(s.name, s.widget);
      if (auto* e = qobject_cast<QLineEdit*>(s.widget)) {
        std::string upper = s.control->name().name();
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
        bool secret = upper.find("PASSWORD") != std::string::npos || upper.find("PWD") != std::string::npos;
        if (const auto at = label_of.find(i); at != label_of.end())
          if (auto* l = qobject_cast<QLabel*>(shown[at->second].widget))
            secret = secret || l->text().contains("password", Qt::CaseInsensitive);
        if (secret && e->echoMode() != QLineEdit::Password) fault(s.name, check::Masked, "shows what is typed");
      }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (!is_input(shown[i].control->kind())) continue;
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        if (!is_input(shown[j].control->kind())) continue;
        const QRect a = shown[i].widget->geometry(), b = shown[j].widget->geometry();
        const QRect both = a.intersected(b);
        if (both.width() > 0 && both.height() > 0)
          fault(shown[i].name, check::Overlap, "over " + shown[j].name + " by " + str(both));
      }
    }
    // The pages of tab controls: their windows inside the page, and their
    // controls checked as the window's own.
    for (const rt::Ref<Control>& c : w.controls()) {
      auto* tab = dynamic_cast<gui::TabControl*>(c.get());
      if (!tab) continue;
      for (const gui::TabControl::Page& p : tab->pages()) {
        if (!p.window) continue;
        qt::WindowView* pv = view.page_view(*p.window);
        if (!pv) continue;
        const std::string page = prefix + c->name().name() + "/" + p.name.name();
        QWidget* holder = pv->widget()->parentWidget();
        if (holder && !holder->rect().contains(pv->widget()->geometry()))
          fault(page, check::Inside, "page window " + str(pv->widget()->geometry()) + " outside " + str(holder->rect()));
        controls(*pv, page + "/");
      }
    }
  }
};

}  // namespace

void audit_window(qt::WindowView& view, const std::string& window, std::vector<Fault>& out) {
  view.sync();
  Audit a{window, out};
  const QSize s = view.widget()->frameGeometry().size().expandedTo(view.widget()->size());
  if (s.width() > kScreenWidth || s.height() > kScreenHeight)
    a.fault("", check::Screen, str(s) + " on a " + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + " screen");
  a.controls(view, "");
}

void audit_shell(QMainWindow& shell, const std::string& window, std::vector<Fault>& out) {
  Audit a{window, out};
  // The shell fills the screen: its frame is the desktop's.
  const QSize s = shell.size();
  if (s.width() > kScreenWidth || s.height() > kScreenHeight)
    a.fault("", check::Screen, str(s) + " on a " + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + " screen");
  for (QLabel* l : shell.statusBar()->findChildren<QLabel*>()) {
    if (l->isHidden()) continue;
    const std::string name = "status:" + str(l->objectName());
    if (l->width() <= 0 || l->height() <= 0) a.fault(name, check::Size, "is " + str(l->geometry()));
    a.texts(name, l);
  }
}

}  // namespace quim::screens
