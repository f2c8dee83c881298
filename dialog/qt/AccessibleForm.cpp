#include "dialog/qt/AccessibleForm.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QList>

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
// text, the band and a picture that did not load are decoration, not unnamed objects.
bool presented_in_tree(const QWidget* w) {
  if (w->isWindow() || w->isHidden()) return false;
  if (presented_as(w) == kCountdown) return true;
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    return !label->text().trimmed().isEmpty() || !label->pixmap().isNull();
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

 private:
  QList<QWidget*> children() const {
    QList<QWidget*> shown;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w != nullptr && presented_in_tree(w)) shown.append(w);
    }
    return shown;
  }
};

// The countdown box: a timer named for what it counts, whose value is the time left,
// as a number and as a sentence.
class CountdownInterface final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit CountdownInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::Clock) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return QStringLiteral("Tiempo restante");
      case QAccessible::Value:
      case QAccessible::Description:
        return countdown_accessible_value(label()->text());
      default:
        return QAccessibleWidget::text(t);
    }
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
  }

  QVariant currentValue() const override {
    const auto seconds = countdown_seconds(label()->text());
    return seconds ? QVariant(*seconds) : QVariant();
  }
  void setCurrentValue(const QVariant&) override {}  // the count is the dialog's, not the reader's
  QVariant maximumValue() const override { return 99; }  // two digits
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  QLabel* label() const { return static_cast<QLabel*>(widget()); }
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

void countdown_changed(QLabel* countdown) {
  if (!QAccessible::isActive()) return;
  const auto seconds = countdown_seconds(countdown->text());
  if (!seconds) return;
  QAccessibleValueChangeEvent changed(countdown, *seconds);
  QAccessible::updateAccessibility(&changed);
  QAccessibleEvent described(countdown, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&described);
}

}  // namespace zortana::dialog
