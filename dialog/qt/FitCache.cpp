#include "dialog/qt/FitCache.h"

#include <array>
#include <cstddef>

namespace zortana::dialog {
namespace {

// Twice the captions a dialog shows at once, so that one opening's fits stay while the
// next opening asks for its own.
constexpr std::size_t kPlaces = 32;

struct KeptFit {
  QString text;
  QFont font;
  int width = -1;
  int flags = 0;
  FittedLine fit;
};

// Used on the thread of the application object only, as every widget is.
struct Kept {
  std::array<KeptFit, kPlaces> places;
  std::size_t next = 0;
};

// Never destroyed: its fonts must not be released after the application object is gone,
// at exit.
Kept& kept() {
  static Kept* const k = new Kept;
  return *k;
}

}  // namespace

std::optional<FittedLine> kept_fit(const QString& text, const QFont& font, int width, int flags) {
  for (const KeptFit& k : kept().places) {
    if (k.width == width && k.flags == flags && k.text == text && k.font == font) return k.fit;
  }
  return std::nullopt;
}

void keep_fit(const QString& text, const QFont& font, int width, int flags, const FittedLine& fit) {
  Kept& k = kept();
  k.places[k.next] = {text, font, width, flags, fit};
  k.next = (k.next + 1) % kPlaces;
}

}  // namespace zortana::dialog
