/*
 * Turns a Qt key event into the dialog's own key. Ctrl or Meta ends the translation at once; then
 * the switch settles the named keys, and what is left goes to character_of, which tries the
 * event's text and then its key code.
 */
#include "dialog/qt/KeyTranslation.h"

#include <QKeyEvent>
#include <QString>

namespace zortana::dialog {
namespace {

// The character a key gives: its text, or with Alt (which often empties the text) the
// key code, which is the upper-case letter for Latin-1 and other Unicode keys.
std::optional<char32_t> character_of(const QKeyEvent& e, bool alt) {
  const QString text = e.text();
  if (!alt && !text.isEmpty()) {
    const QList<uint> ucs4 = text.toUcs4();
    // Control characters and texts of several code points are not one typed character, so they
    // fall through to the key code.
    if (ucs4.size() == 1 && ucs4.front() >= 0x20 && ucs4.front() != 0x7F) {
      return char32_t(ucs4.front());
    }
  }
  const int key = e.key();
  // Qt numbers its non-character keys, such as F1, from 0x01000000. Alt+B gives 0x42, an
  // upper-case B with or without Shift.
  if (key >= 0x21 && key < 0x01000000 && key != 0x7F) return char32_t(key);
  return std::nullopt;
}

}  // namespace

std::optional<KeyInput> key_input(const QKeyEvent& e) {
  const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
  if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) != 0) return std::nullopt;
  const bool alt = (mods & Qt::AltModifier) != 0;
  const bool shift = (mods & Qt::ShiftModifier) != 0;
  // With Alt held, a named key gives nothing.
  const auto plain = [alt](DialogKey k) -> std::optional<KeyInput> {
    if (alt) return std::nullopt;
    return KeyInput{k, 0, false};
  };
  switch (e.key()) {
    case Qt::Key_Tab:
      return plain(shift ? DialogKey::BackTab : DialogKey::Tab);
    case Qt::Key_Backtab:
      return plain(DialogKey::BackTab);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return plain(DialogKey::Enter);
    case Qt::Key_Space:
      return plain(DialogKey::Space);
    case Qt::Key_Escape:
      return plain(DialogKey::Escape);
    case Qt::Key_Left:
      return plain(DialogKey::Left);
    case Qt::Key_Right:
      return plain(DialogKey::Right);
    case Qt::Key_Up:
      return plain(DialogKey::Up);
    case Qt::Key_Down:
      return plain(DialogKey::Down);
    default:
      break;
  }
  if (const auto c = character_of(e, alt)) return KeyInput{DialogKey::Character, *c, alt};
  return std::nullopt;
}

}  // namespace zortana::dialog
