#pragma once
// The title bar the dialog draws itself where nobody else draws one: a Wayland
// compositor without server-side decorations leaves it to the client, and Qt's own
// offers minimise and maximise to a window of fixed size. This one holds the caption
// and a close button only; a press elsewhere on it hands the move to the compositor.

#include <QString>
#include <QWidget>
#include <functional>

namespace zortana::dialog {

// Whether the window gets a title strip of its own (and no frame from Qt): on Wayland.
bool needs_title_strip();

class TitleStrip final : public QWidget {
 public:
  static constexpr int kHeight = 26;  // pixels at 96 DPI, above the form's design area

  // `close` runs when the close button is clicked (pressed and released on it).
  TitleStrip(QWidget* window, std::function<void()> close);
  void set_title(const QString& title);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  QRect close_rect() const;

  std::function<void()> close_;
  QString title_;
  bool pressed_on_close_ = false;
  bool over_close_ = false;
};

}  // namespace zortana::dialog
