// A Qt host with a window of its own that opens the dialog once its window is active, as
// an application does: the dialog is then modal to it and names it as its parent.
//   qt_host_window HOST_TITLE DIALOG_TITLE
// Prints the answer button and exits with it (0 when the dialog was closed unanswered,
// 9 when the host window never became active).

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string_view>

#include "dialog/FormRuntime.h"
#include "dialog/qt/QtWindowSystem.h"
#include "events/Entry.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/RecordRegistry.h"

namespace {

using zortana::record::Field;

void set_text(zortana::record::RecordBuffer& bytes, Field f, std::string_view text) {
  const auto& l = zortana::record::layout(f);
  for (std::size_t i = 0; i < l.length; ++i) {
    bytes[l.offset + i] = std::byte(i < text.size() ? static_cast<unsigned char>(text[i]) : ' ');
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QApplication app(argc, argv);
  QWidget host;
  host.setWindowTitle(QString::fromUtf8(argv[1]));
  host.resize(500, 300);
  host.show();

  zortana::record::RecordBuffer bytes = zortana::record::blank_record();
  zortana::runtime::RecordRegistry::instance().share(zortana::record::kRecordName, bytes);
  zortana::record::ExchangeRecord rec(bytes.data());
  set_text(bytes, Field::TITLE, argv[2]);
  set_text(bytes, Field::LINE_1, "Seguimos");
  rec.set_integer(Field::BUTTON_SET, 3);  // Sí, No, Cancelar
  rec.set_integer(Field::DEFAULT_BUTTON, 1);
  auto window = zortana::dialog::make_qt_window_system({{}, false});
  zortana::dialog::FormRuntime form(&zortana::events::entry, window.get());

  int status = 9;
  int waited_ms = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    waited_ms += 50;
    if (QApplication::activeWindow() != &host) {
      if (waited_ms >= 20000) app.quit();
      return;
    }
    poll.stop();
    form.do_modal();
    status = rec.integer(Field::ANSWER_BUTTON);
    app.quit();
  });
  poll.start(50);
  app.exec();
  std::printf("ANSWER_BUTTON=%d\n", status);
  return status;
}
