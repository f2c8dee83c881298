#include "dialog/qt/DialogWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <vector>

#include "dialog/DialogKeys.h"
#include "dialog/LineBox.h"
#include "dialog/PicturePath.h"
#include "dialog/TabOrder.h"
#include "dialog/WindowPlacement.h"
#include "dialog/qt/AccessibleForm.h"
#include "dialog/qt/AccessibleNames.h"
#include "dialog/qt/DesignFont.h"
#include "dialog/qt/DesignPalette.h"
#include "dialog/qt/DesignTip.h"
#include "dialog/qt/KeyTranslation.h"
#include "dialog/qt/ShownText.h"
#include "dialog/qt/TextFit.h"
#include "dialog/qt/TipText.h"
#include "dialog/qt/TitleStrip.h"
#include "dialog/qt/WindowPlacer.h"

namespace zortana::dialog {
namespace {

// The lines of the message, which the form's description reads out.
constexpr std::array kMessageLines{Control::TEXTO1, Control::TEXTO2, Control::TEXTO3,
                                   Control::TEXTO4};

// Qt hides "[*]" in window titles (the modified mark); doubled, it shows as written.
QString literal_title(QString text) {
  return text.replace("[*]", "[*][*]");
}

QRect design_rect(Control c) {
  const ControlDesign& d = design(c);
  return {d.left, d.top, d.width, d.height};
}

// A one-line label's box grown to a whole line of its font (dialog/LineBox.h).
QRect label_rect(Control c, const QFont& font) {
  const ControlDesign& d = design(c);
  const Rect r = line_box({d.left, d.top, d.width, d.height}, QFontMetrics(font).height());
  return {r.x, r.y, r.width, r.height};
}

// A flat push button in the design colours.
class FlatButton final : public QPushButton {
 public:
  // Hover makes Qt repaint the button when the pointer enters or leaves, which the underMouse()
  // test in paintEvent relies on.
  explicit FlatButton(QWidget* parent) : QPushButton(parent) { setAttribute(Qt::WA_Hover); }
  // The caption as drawn: clear of the focus rectangle on both sides.
  FittedLine fitted() const {
    return fit_line(text(), font(), width() - 2 * kTextMargin, Qt::TextShowMnemonic);
  }
  void set_colours(QColor fore, QColor back) {
    fore_ = fore;
    back_ = back;
    // The colours live outside the palette, so Qt would not notice the change and repaint by
    // itself.
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QColor face = back_;
    // Pressed is tested first, because a button held down with the mouse is normally under the
    // pointer too.
    if (isDown()) {
      face = back_.darker(140);
    } else if (underMouse()) {
      face = back_.lighter(125);
    }
    p.fillRect(rect(), face);
    if (hasFocus()) {
      QPen pen(fore_);
      pen.setStyle(Qt::DotLine);
      p.setPen(pen);
      // A one pixel outline reaches one pixel past the rectangle's width and height, hence -4
      // against 3: on an 80 pixel wide button it runs from 3 to 76, three pixels clear of both
      // edges.
      p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    int flags = Qt::AlignCenter | Qt::TextSingleLine;
    // The style decides whether the shortcut letter is underlined; in either case the "&" that
    // marks it is not drawn.
    flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) != 0
                 ? Qt::TextShowMnemonic
                 : Qt::TextHideMnemonic;
    const FittedLine fit = fitted();
    p.setPen(fore_);
    p.setFont(fit.font);
    p.drawText(rect(), flags, fit.text);
  }

 private:
  // One more than the 3 pixel inset of the focus rectangle, so a fitted caption starts just inside
  // its line.
  static constexpr int kTextMargin = 4;
  QColor fore_{Qt::white};
  QColor back_{Qt::darkGray};
};

// A check box that answers to a click anywhere in its rectangle, not only on its text.
// Its caption is fitted into the room beside the box.
class WideCheckBox final : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;
  FittedLine fitted() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style says how much width is left beside its box, so the fit follows the theme in use.
    const QRect room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    return fit_line(text(), font(), room.width(), Qt::TextShowMnemonic);
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const FittedLine fit = fitted();
    option.text = fit.text;
    option.fontMetrics = QFontMetrics(fit.font);
    // The style's own focus frame is a faint tint of the selection colour; the caption
    // gets the buttons' dotted frame in the text colour instead.
    option.state &= ~QStyle::State_HasFocus;
    p.setFont(fit.font);
    p.drawControl(QStyle::CE_CheckBox, option);
    if (hasFocus()) {
      QPen pen(palette().color(QPalette::WindowText));
      pen.setStyle(Qt::DotLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      const QRect frame = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this);
      p.drawRect(frame.adjusted(0, 0, -1, -1));
    }
  }
};

// A message line whose text is fitted into its box; text() stays the whole line.
class FitLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  // No mnemonic flag, unlike the buttons: a label shows an "&" in the message as it is written.
  FittedLine fitted() const { return fit_line(text(), font(), contentsRect().width(), 0); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    const FittedLine fit = fitted();
    // Text that fits at its own font is left to QLabel; only a shortened or shrunk line is drawn
    // by hand below.
    if (fit.whole && fit.font == font()) {
      QLabel::paintEvent(e);
      return;
    }
    QPainter p(this);
    // QLabel's own painting is skipped on this path, so the sunken border of a framed label has to
    // be drawn here.
    drawFrame(&p);
    p.setFont(fit.font);
    style()->drawItemText(&p, contentsRect(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), fit.text, foregroundRole());
  }
};

}  // namespace

class DialogWindow::Form final : public QWidget {
 public:
  Form(std::filesystem::path image_base, WindowHandlers handlers, QStyle* style)
      : base_(std::move(image_base)), handlers_(std::move(handlers)), style_(style) {}

  void build(const DialogModel& model);
  bool apply(const OperationRecord& op, const DialogModel& model);
  void place(const DialogModel& model);
  void show_form(const DialogModel& model);
  // The flag goes up before hiding, so a close event or key arriving during or after it no longer
  // reaches the owner. Nothing lowers it again.
  void end_quietly() {
    quiet_ = true;
    hide();
  }

 protected:
  // Every key of the dialog goes to the one keyboard rule (DialogKeys.h) before Qt's
  // own handling: its mnemonics, Tab chain and button keys never see it.
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override {
    e->ignore();  // the owner ends the run and drops the window
    user_closed();
  }

 private:
  // The form stands for itself; the timer has no widget, so its entry stays null and must not be
  // dereferenced.
  QWidget* widget(Control c) { return c == Control::Form ? this : widgets_[index_of(c)]; }
  std::optional<Control> focused_control() const;
  void carry_out(const KeyOutcome& outcome);
  void user_closed() {
    if (!quiet_ && handlers_.closed_by_user) handlers_.closed_by_user();
  }
  void make_control(const ControlDesign& d, const DialogModel& model);
  void set_caption(Control c, const std::string& caption);
  void set_fore(Control c, Colour colour);
  bool set_picture(const std::string& relative);
  void refresh_tip(Control c);
  void describe(const DialogModel& model);

  std::filesystem::path base_;
  WindowHandlers handlers_;
  QStyle* style_;  // the design style, outliving the form
  const DialogModel* model_ = nullptr;
  std::array<QWidget*, kControlCount> widgets_{};
  std::array<QString, kControlCount> tips_{};  // the record tips, as shown
  TitleStrip* title_ = nullptr;                // where the window draws its own title bar
  int top_ = 0;                                // the design area's top: below the title strip
  bool quiet_ = false;
};

void DialogWindow::Form::build(const DialogModel& model) {
  model_ = &model;
  const ControlDesign& form = design(Control::Form);
  present_as_dialog(this);
  setObjectName(QString::fromLatin1(form.name.data(), qsizetype(form.name.size())));
  // A fixed size (minimum and maximum alike) and no minimise or maximise hints: what a
  // window manager or compositor reads to offer neither. With a title strip of its own
  // the window has no frame (Qt drops the frameless hint beside the title hints).
  if (needs_title_strip()) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    top_ = TitleStrip::kHeight;
  } else {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
  }
  setFixedSize(form.width, form.height + top_);
  QPalette palette = design_palette();
  palette.setColor(QPalette::Window, design_colour(form.back));
  palette.setColor(QPalette::WindowText, design_colour(form.fore));
  setPalette(palette);
  setStyle(style_);
  setAutoFillBackground(true);
  setFont(design_font(form.font));
  if (top_ > 0) title_ = new TitleStrip(this, [this] { user_closed(); });
  for (const ControlDesign& d : kFormDesign) {
    if (d.kind != ControlKind::Form) make_control(d, model);
  }
  QWidget* previous = nullptr;
  for (Control c : kTabOrder) {
    if (previous != nullptr) setTabOrder(previous, widget(c));
    previous = widget(c);
    widget(c)->installEventFilter(this);
  }
  installEventFilter(this);
}

// Gives nothing when the focus is on a widget outside the tab order, in another window or nowhere.
std::optional<Control> DialogWindow::Form::focused_control() const {
  const QWidget* focus = QApplication::focusWidget();
  for (Control c : kTabOrder) {
    if (widgets_[index_of(c)] == focus) return c;
  }
  return std::nullopt;
}

bool DialogWindow::Form::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::ShortcutOverride:
      e->accept();  // the key comes here as a key press, never to a mnemonic shortcut
      return true;
    case QEvent::KeyPress:
      if (const auto key = key_input(*static_cast<QKeyEvent*>(e)); key && !quiet_) {
        carry_out(key_outcome(*model_, focused_control(), *key));
      }
      return true;  // no key reaches Qt's own button handling
    case QEvent::KeyRelease:
      return true;
    case QEvent::ToolTip:
      show_design_tip(*static_cast<QWidget*>(watched), *static_cast<QHelpEvent*>(e));
      return true;
    default:
      return QWidget::eventFilter(watched, e);
  }
}

// Any effect other than None and Close must name a push button or the check box, as the cast
// relies on it. The control takes the focus before it is clicked, as with a mouse click, and
// click() comes last because the owner's handler may hide the window.
void DialogWindow::Form::carry_out(const KeyOutcome& outcome) {
  if (outcome.effect == KeyEffect::None) return;
  if (outcome.effect == KeyEffect::Close) {
    user_closed();
    return;
  }
  auto* w = static_cast<QAbstractButton*>(widget(*outcome.control));
  w->setFocus(Qt::ShortcutFocusReason);
  if (outcome.effect != KeyEffect::Focus) w->click();  // clicked() reaches the handlers
}

void DialogWindow::Form::make_control(const ControlDesign& d, const DialogModel& model) {
  QWidget* w = nullptr;
  const ControlState& s = model.state(d.control);
  switch (d.kind) {
    case ControlKind::Image:
    case ControlKind::Shape: {
      auto* label = new QLabel(this);
      if (d.back != kTransparent) {
        QPalette palette = design_palette();
        palette.setColor(QPalette::Window, design_colour(d.back));
        label->setPalette(palette);
        label->setAutoFillBackground(true);
      }
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      w = label;
      break;
    }
    case ControlKind::Label: {
      auto* label = new FitLabel(this);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(d.border ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
      if (d.back != kTransparent) {
        QPalette palette = design_palette();
        palette.setColor(QPalette::Window, design_colour(d.back));
        label->setPalette(palette);
        label->setAutoFillBackground(true);
      }
      if (d.border) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      if (d.control == Control::TEXTO5) present_as_countdown(label);
      w = label;
      break;
    }
    case ControlKind::PushButton: {
      auto* button = new FlatButton(this);
      button->setFocusPolicy(Qt::StrongFocus);
      connect(button, &QPushButton::clicked, this, [this, c = d.control] {
        if (handlers_.clicked) handlers_.clicked(c);
      });
      w = button;
      break;
    }
    case ControlKind::CheckBox: {
      auto* check = new WideCheckBox(this);
      check->setFocusPolicy(Qt::StrongFocus);
      QPalette palette = design_palette();
      palette.setColor(QPalette::Window, design_colour(d.back));
      check->setPalette(palette);
      check->setBackgroundRole(QPalette::Window);  // buttons otherwise fill with Button
      check->setAutoFillBackground(true);
      connect(check, &QCheckBox::clicked, this, [this](bool on) {
        if (handlers_.check_changed) handlers_.check_changed(on ? 1 : 0);
      });
      w = check;
      break;
    }
    case ControlKind::Timer:
    case ControlKind::Form:
      return;  // the timer is not drawn; the form is this widget
  }
  w->setObjectName(QString::fromLatin1(d.name.data(), qsizetype(d.name.size())));
  w->setStyle(style_);
  w->setFont(design_font(d.font));
  w->setGeometry((d.kind == ControlKind::Label && !d.border ? label_rect(d.control, w->font())
                                                            : design_rect(d.control))
                     .translated(0, top_));
  if (!d.tab_stop) w->setFocusPolicy(Qt::NoFocus);
  widgets_[index_of(d.control)] = w;
  set_fore(d.control, s.fore);
  w->setVisible(s.visible);
}

void DialogWindow::Form::set_caption(Control c, const std::string& caption) {
  const QString text = shown_text(caption);
  switch (design(c).kind) {
    case ControlKind::Form:
      setWindowTitle(literal_title(text));
      if (title_ != nullptr) title_->set_title(text);
      break;
    case ControlKind::Label:
      if (c == Control::TEXTO5) {
        set_countdown_caption(static_cast<QLabel*>(widget(c)), text);
      } else {
        static_cast<QLabel*>(widget(c))->setText(text);
      }
      break;
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
      static_cast<QAbstractButton*>(widget(c))->setText(text);
      break;
    default:
      return;
  }
  refresh_tip(c);
}

// The tooltip is the record tip, after the whole caption where the control cuts it.
void DialogWindow::Form::refresh_tip(Control c) {
  QWidget* w = widget(c);
  QString caption;
  bool cut = false;
  switch (design(c).kind) {
    case ControlKind::Label:
      caption = static_cast<FitLabel*>(w)->text();
      cut = !static_cast<FitLabel*>(w)->fitted().whole;
      break;
    case ControlKind::PushButton:
      caption = static_cast<FlatButton*>(w)->text();
      cut = !static_cast<FlatButton*>(w)->fitted().whole;
      break;
    case ControlKind::CheckBox:
      caption = static_cast<WideCheckBox*>(w)->text();
      cut = !static_cast<WideCheckBox*>(w)->fitted().whole;
      break;
    default:
      return;
  }
  const Marks marks = design(c).kind == ControlKind::Label ? Marks::Literal : Marks::AccessKeys;
  const QString plain = plain_tip(caption, cut, tips_[index_of(c)], marks);
  // A tip as wide as the screen less a margin on each side still shows on one line; with
  // no screen at all (it went away) the form's width stands in for it.
  const QScreen* screen = w->screen();
  const int screen_width =
      screen != nullptr ? screen->availableGeometry().width() - 16 : design(Control::Form).width;
  w->setToolTip(tooltip_text(plain, QToolTip::font(), screen_width));
  // Each setting is announced, so an unchanged one (every tick's) is not set again.
  if (w->accessibleDescription() != plain) w->setAccessibleDescription(plain);
}

void DialogWindow::Form::set_fore(Control c, Colour colour) {
  QWidget* w = widget(c);
  if (design(c).kind == ControlKind::PushButton) {
    static_cast<FlatButton*>(w)->set_colours(design_colour(colour), design_colour(design(c).back));
    return;
  }
  QPalette palette = w->palette();
  palette.setColor(QPalette::WindowText, design_colour(colour));
  palette.setColor(QPalette::Text, design_colour(colour));
  w->setPalette(palette);
}

bool DialogWindow::Form::set_picture(const std::string& relative) {
  auto* image = static_cast<QLabel*>(widget(Control::IMAGEN1));
  // Cleared first, so a path that cannot be resolved or read leaves an empty image without a name
  // rather than the previous icon.
  image->clear();
  image->setAccessibleName({});
  const auto path = resolve_picture_path(relative, base_);
  if (!path) return false;
  // Read by the format its name gives, so that a bitmap is decoded by Qt's own reader
  // without loading every image format plugin to probe the file.
  const QString file = QString::fromStdString(path->string());
  // The suffix is lowered to make a format name: "Ayuda.BMP" is read as "bmp".
  QImageReader reader(file, QFileInfo(file).suffix().toLower().toLatin1());
  reader.setAutoDetectImageFormat(false);
  const QImage picture = reader.read();
  if (picture.isNull()) return false;
  image->setPixmap(QPixmap::fromImage(picture));
  image->setAccessibleName(icon_accessible_name(relative));
  return true;
}

// The form's accessible description is the message: LINE_1 to LINE_4 as shown.
void DialogWindow::Form::describe(const DialogModel& model) {
  QStringList lines;
  for (Control c : kMessageLines) lines.append(shown_text(model.state(c).caption));
  const QString description = message_description(lines);
  if (description != accessibleDescription()) setAccessibleDescription(description);
}

bool DialogWindow::Form::apply(const OperationRecord& op, const DialogModel& model) {
  const ControlState& s = model.state(op.control);
  QWidget* w = widget(op.control);
  switch (op.op) {
    case Operation::Caption:
      set_caption(op.control, s.caption);
      if (std::ranges::find(kMessageLines, op.control) != kMessageLines.end()) describe(model);
      break;
    case Operation::ForeColor:
      set_fore(op.control, s.fore);
      break;
    case Operation::Refresh:
      if (w->isVisible()) w->repaint();
      break;
    case Operation::Visible:
      w->setVisible(s.visible);
      break;
    case Operation::SetFocus:
      w->setFocus(Qt::OtherFocusReason);
      break;
    case Operation::TipText:
      tips_[index_of(op.control)] = shown_text(s.tip);
      refresh_tip(op.control);
      break;
    case Operation::PictureFile:
      return set_picture(s.picture);
    case Operation::StartPosition:
    case Operation::FormLeft:
    case Operation::FormTop:
      if (isVisible()) place(model);
      break;
    case Operation::CheckValueSet:
      static_cast<QCheckBox*>(w)->setChecked(s.check != 0);
      break;
    default:
      break;  // ImageOption and SettleForm change nothing on screen
  }
  return true;
}

void DialogWindow::Form::place(const DialogModel& model) {
  const WindowPlacer placer = window_placer();
  if (placer == WindowPlacer::Compositor) return;  // a Wayland client cannot place itself
  const QList<QScreen*> all = QGuiApplication::screens();
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) return;
  const auto rect_of = [](const QRect& r) { return Rect{r.x(), r.y(), r.width(), r.height()}; };
  std::vector<Rect> screens{rect_of(primary->availableGeometry())};
  for (const QScreen* s : all) {
    if (s != primary) screens.push_back(rect_of(s->availableGeometry()));
  }
  const QPoint pointer = QCursor::pos();
  const PlacementScene scene{screens, Point{pointer.x(), pointer.y()}, std::nullopt,
                             placer == WindowPlacer::WindowManager};
  if (const auto at = place_window(model.placement(), Size{width(), height()}, scene)) {
    move(at->x, at->y);
  }
}

void DialogWindow::Form::show_form(const DialogModel& model) {
  // Placed before it is shown, so that it does not appear elsewhere and then jump.
  place(model);
  show();
  raise();
  activateWindow();
  if (const auto focus = initial_focus(model)) widget(*focus)->setFocus(Qt::OtherFocusReason);
}

DialogWindow::DialogWindow(const DialogModel& model, std::filesystem::path image_base,
                           WindowHandlers handlers)
    : style_(make_design_style()),
      form_(std::make_unique<Form>(std::move(image_base), std::move(handlers), style_.get())) {
  form_->build(model);
}

// Defined here, where Form is complete; the header only declares it, and unique_ptr cannot delete
// an incomplete type.
DialogWindow::~DialogWindow() = default;

bool DialogWindow::apply(const OperationRecord& op, const DialogModel& model) {
  return form_->apply(op, model);
}

void DialogWindow::show(const DialogModel& model) {
  form_->show_form(model);
}

void DialogWindow::be_modal_to_active_window() {
  // Set while the window is still hidden, because Qt does not apply a new modality to a window
  // already shown.
  form_->setWindowModality(Qt::ApplicationModal);
  QWidget* owner = QApplication::activeWindow();
  // Without another active window that has a native handle the dialog is still modal, but is not
  // tied above any window.
  if (owner == nullptr || owner == form_.get() || owner->windowHandle() == nullptr) return;
  form_->winId();  // the native window, so that it can stand above its owner's
  if (QWindow* own = form_->windowHandle()) own->setTransientParent(owner->windowHandle());
}

void DialogWindow::hide() {
  form_->end_quietly();
}

}  // namespace zortana::dialog
