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
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include <algorithm>

#include "platform/gui/controls.h"
#include "platform/gui/window.h"
#include "platform/qt/window_view.h"

namespace quim::screens {
namespace {

using gui::Control;
using gui::ControlKind;

// Controls a user types into, clicks or chooses from.
bool is_input(ControlKind k) {
  switch (k) {
    case ControlKind::Edit:
    case ControlKind::ButtonEdit:
    case ControlKind::MultiLineEdit:
    case ControlKind::RichEdit:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::PushButton:
    case ControlKind::TreeView:
    case ControlKind::ListView:
    case ControlKind::Grid: return true;
    default: return false;
  }
}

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

std::string str(const QString& s) { return s.toStdString(); }
std::string str(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}
std::string str(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// A button caption as drawn: "&" marks the mnemonic, "&&" is one ampersand.
QString without_mnemonic(const QString& t) {
  QString out;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] == '&' && i + 1 < t.size()) ++i;
    else if (t[i] == '&') continue;
    out += t[i];
  }
  return out;
}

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
      const QString t = without_mnemonic(b->text());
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
      const QString t = without_mnemonic(g->title());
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
    } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
      // An entry line lower than its font's line cuts what is typed.
      const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
      const int room = w->height() - 2 * frame;
      if (fm.height() > room)
        fault(name, check::Clipped,
              "a line of text needs " + std::to_string(fm.height()) + " px, the entry has " + std::to_string(room));
    }
  }

  void controls(qt::WindowView& view, const std::string& prefix) {
    gui::Window& w = view.model();
    QWidget* top = view.widget();
    const QRect client = top->rect();
    struct Shown {
      const Control* control;
      QWidget* widget;
      std::string name;
    };
    std::vector<Shown> shown;
    for (const rt::Ref<Control>& c : w.controls()) {
      QWidget* widget = view.widget_for(*c);
      if (!widget || widget->isHidden()) continue;
      shown.push_back({c.get(), widget, prefix + c->name().name()});
    }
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
        if (i > 0 && shown[i - 1].control->kind() == ControlKind::FixedText)
          if (auto* l = qobject_cast<QLabel*>(shown[i - 1].widget))
            secret = secret || l->text().contains("password", Qt::CaseInsensitive);
        if (secret && e->echoMode() != QLineEdit::Password) fault(s.name, check::Masked, "shows what is typed");
      }
      // A fixed text just before a field (in the order the user tabs) is
      // its label: left of it on its row, or above it.
      if (i + 1 < shown.size() && s.control->kind() == ControlKind::FixedText &&
          is_field(shown[i + 1].control->kind())) {
        const QRect f = shown[i + 1].widget->geometry();
        const bool rows_meet = r.top() < f.bottom() && f.top() < r.bottom();
        const bool columns_meet = r.left() < f.right() && f.left() < r.right();
        const bool left = r.x() + r.width() <= f.x() + 1 && rows_meet;
        const bool above = r.y() + r.height() <= f.y() + 1 && columns_meet;
        if (!left && !above)
          fault(s.name, check::Label, "label " + str(r) + " of " + shown[i + 1].name + " " + str(f));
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
