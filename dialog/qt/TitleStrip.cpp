#include "dialog/qt/TitleStrip.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <utility>

namespace zortana::dialog {
namespace {

// Black on a light grey strip edged in mid grey: more contrast than black on the form's
// own grey.
constexpr QRgb kBack = 0xF0F0F0;
constexpr QRgb kText = 0x000000;
constexpr QRgb kLine = 0x808080;
constexpr QRgb kCloseHover = 0xD0D0D0;
constexpr int kMargin = 6;   // between the edges, the caption and the button
constexpr int kButton = 18;  // the close button's square
constexpr int kTitlePixels = 13;

}  // namespace

bool needs_title_strip() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

TitleStrip::TitleStrip(QWidget* window, std::function<void()> close)
    : QWidget(window), close_(std::move(close)) {
  setObjectName(QStringLiteral("TITLE"));
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  QFont f = font();
  f.setPixelSize(kTitlePixels);
  setFont(f);
  setGeometry(0, 0, window->width(), kHeight);
}

void TitleStrip::set_title(const QString& title) {
  title_ = title;
  setAccessibleName(title);
  update();
}

QRect TitleStrip::close_rect() const {
  return {width() - kMargin - kButton, (kHeight - 1 - kButton) / 2, kButton, kButton};
}

void TitleStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(kBack));
  // Edged on three sides and underlined, so that it stands apart from a light window
  // behind it as from the form below it.
  p.setPen(QColor(kLine));
  p.drawRect(0, 0, width() - 1, kHeight - 1);
  const QRect button = close_rect();
  if (over_close_) p.fillRect(button, QColor(kCloseHover));
  // The caption centred on the strip where it fits beside the button, else from the left
  // and cut with "…" before the button.
  const QRect room(kMargin, 0, button.left() - 2 * kMargin, kHeight - 1);
  const QFontMetrics metrics(font());
  const QString shown = metrics.elidedText(title_, Qt::ElideRight, room.width());
  const bool centred =
      shown == title_ && (width() + metrics.horizontalAdvance(shown)) / 2 <= room.right();
  p.setPen(QColor(kText));
  p.drawText(centred ? QRect(0, 0, width(), kHeight - 1) : room,
             Qt::AlignVCenter | Qt::TextSingleLine | (centred ? Qt::AlignHCenter : Qt::AlignLeft),
             shown);
  // The close cross.
  QPen pen{QColor(kText)};
  pen.setWidth(2);
  p.setPen(pen);
  const QRect cross = button.adjusted(5, 5, -5, -5);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawLine(cross.topLeft(), cross.bottomRight() + QPoint(1, 1));
  p.drawLine(cross.bottomLeft() + QPoint(0, 1), cross.topRight() + QPoint(1, 0));
}

void TitleStrip::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  if (close_rect().contains(e->position().toPoint())) {
    pressed_on_close_ = true;
    return;
  }
  if (QWindow* w = window()->windowHandle()) w->startSystemMove();
}

void TitleStrip::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const bool on_close = pressed_on_close_ && close_rect().contains(e->position().toPoint());
  pressed_on_close_ = false;
  if (on_close && close_) close_();
}

void TitleStrip::mouseMoveEvent(QMouseEvent* e) {
  const bool over = close_rect().contains(e->position().toPoint());
  if (over != over_close_) {
    over_close_ = over;
    update(close_rect());
  }
}

void TitleStrip::leaveEvent(QEvent*) {
  if (over_close_) {
    over_close_ = false;
    update(close_rect());
  }
}

}  // namespace zortana::dialog
