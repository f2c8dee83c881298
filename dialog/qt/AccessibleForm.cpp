#include "dialog/qt/AccessibleForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QStringList>
#include <string_view>

#include "dialog/Control.h"
#include "dialog/ReadingOrder.h"
#include "dialog/qt/AccessibleNames.h"

namespace zortana::dialog {
namespace {

// The dynamic property that marks the widgets presented here, and its values.
constexpr char kPresentedAs[] = "zortanaPresentedAs";
enum Presented : int { kQtOwn = 0, kDialog = 1, kCountdown = 2 };

int presented_as(const QObject* object) {
  return object->property(kPresentedAs).toInt();
}

// A control is in the tree while it is shown and has something to say: a line without
// text, a picture that did not load and one without a name (the neutral bitmap, the
// form's own grey) are decoration, not unnamed objects.
bool presented_in_tree(const QWidget* w) {
  if (w->isWindow() || w->isHidden()) return false;
  if (presented_as(w) == kCountdown) return true;
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    return !label->text().trimmed().isEmpty() ||
           (!label->pixmap().isNull() && !label->accessibleName().isEmpty());
  }
  return true;
}

class DialogInterface final : public QAccessibleWidget {
 public:
  explicit DialogInterface(QWidget* form) : QAccessibleWidget(form, QAccessible::Dialog) {}

  int childCount() const override { return int(children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> shown = children();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr || !child->object()->isWidgetType()) return -1;
    return int(children().indexOf(static_cast<QWidget*>(child->object())));
  }
  // A modal window says so, whoever opened it: a host's application or the form's own.
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.modal = widget()->isModal();
    return s;
  }

 private:
  // The shown controls in reading order; each widget bears its control's name.
  QList<QWidget*> children() const {
    QList<QWidget*> shown;
    for (Control c : kReadingOrder) {
      const std::string_view name = control_name(c);
      auto* w = widget()->findChild<QWidget*>(
          QString::fromLatin1(name.data(), qsizetype(name.size())), Qt::FindDirectChildrenOnly);
      if (w != nullptr && presented_in_tree(w)) shown.append(w);
    }
    return shown;
  }
};

// The countdown box: a read-only label named by the time left, as a sentence, and
// described by what it counts. It has no actions: the count is the dialog's.
class CountdownInterface final : public QAccessibleWidget {
 public:
  explicit CountdownInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return countdown_accessible_value(static_cast<QLabel*>(widget())->text());
      case QAccessible::Description:
        return QStringLiteral("Tiempo restante");
      default:
        return QAccessibleWidget::text(t);
    }
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
  }
  QStringList actionNames() const override { return {}; }
};

QAccessibleInterface* make_interface(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  switch (presented_as(object)) {
    case kDialog:
      return new DialogInterface(static_cast<QWidget*>(object));
    case kCountdown:
      if (auto* label = qobject_cast<QLabel*>(object)) return new CountdownInterface(label);
      return nullptr;
    default:
      return nullptr;
  }
}

// Factories installed later are asked first, so this one comes before Qt's own.
void present(QWidget* w, Presented as) {
  static const bool installed = [] {
    QAccessible::installFactory(&make_interface);
    return true;
  }();
  (void)installed;
  w->setProperty(kPresentedAs, int(as));
}

}  // namespace

void present_as_dialog(QWidget* form) {
  present(form, kDialog);
}

void present_as_countdown(QLabel* countdown) {
  present(countdown, kCountdown);
}

void set_countdown_caption(QLabel* countdown, const QString& caption) {
  // The widget's own accessible name stands for the sentence: QLabel announces a new
  // text only while that name is empty, and setAccessibleName announces a new name.
  const QString said = countdown_accessible_value(caption);
  if (said != countdown->accessibleName()) countdown->setAccessibleName(said);
  countdown->setText(caption);
}

}  // namespace zortana::dialog
