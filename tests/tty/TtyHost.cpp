// A small host that opens the dialog in the terminal: it fills the exchange record
// from NAME=VALUE arguments, runs the dialog once and writes how it ended and the
// answer fields to a file. The terminal tests drive it in tmux.
//
//   tty_host --out FILE [--openings N] [--exit-on-signal STATUS] [--signals-end-dialog]
//            NAME=VALUE...
//
// With --openings the dialog opens N times in a row, each time anew; the file tells
// how the last one ended. --exit-on-signal installs a handler for SIGINT, SIGTERM and
// SIGHUP that ends the process with STATUS; --signals-end-dialog has such handlers end
// the dialog (and put the terminal back) before they run, as the command line does.
//
// Text values are UTF-8, stored in Windows-1252; "\xHH" puts any byte, "\\" a
// backslash. Integer fields take decimal numbers.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "dialog/FormRuntime.h"
#include "dialog/tty/TtyWindowSystem.h"
#include "events/Entry.h"
#include "record/BlankRecord.h"
#include "record/Cp1252.h"
#include "record/ExchangeRecord.h"
#include "runtime/RecordRegistry.h"

namespace {

using zortana::record::Field;

int g_signal_status = 0;

extern "C" void exit_on_signal(int) {
  _exit(g_signal_status);
}

std::optional<Field> field_named(std::string_view name) {
  for (std::size_t i = 0; i < zortana::record::kFields.size(); ++i) {
    if (zortana::record::kFields[i].name == name) return Field(i);
  }
  return std::nullopt;
}

// The Windows-1252 bytes of a value with "\xHH" and "\\" escapes.
std::string text_bytes(std::string_view value) {
  std::string out, run;
  auto flush = [&] {
    const auto encoded = zortana::record::utf8_to_cp1252(run);
    if (!encoded.ok) throw std::runtime_error("not in Windows-1252: " + encoded.bad_character);
    out += encoded.bytes;
    run.clear();
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 3 < value.size() && value[i + 1] == 'x') {
      flush();
      out.push_back(static_cast<char>(std::stoi(std::string(value.substr(i + 2, 2)), nullptr, 16)));
      i += 3;
    } else if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') {
      run.push_back('\\');
      ++i;
    } else {
      run.push_back(value[i]);
    }
  }
  flush();
  return out;
}

void set_field(zortana::record::RecordBuffer& bytes, Field f, std::string_view value) {
  const auto& l = zortana::record::layout(f);
  zortana::record::ExchangeRecord rec(bytes.data());
  switch (l.encoding) {
    case zortana::record::Encoding::Integer:
      rec.set_integer(f, static_cast<std::int16_t>(std::stoi(std::string(value))));
      return;
    case zortana::record::Encoding::Unsigned:
      rec.set_unsigned_integer(f, static_cast<std::uint16_t>(std::stoi(std::string(value))));
      return;
    default: {
      const std::string text = text_bytes(value);
      if (text.size() > l.length) throw std::runtime_error(std::string(l.name) + " is too long");
      for (std::size_t i = 0; i < l.length; ++i) {
        bytes[l.offset + i] =
            std::byte(i < text.size() ? static_cast<unsigned char>(text[i]) : ' ');
      }
    }
  }
}

std::string_view end_name(zortana::dialog::ModalEnd end) {
  switch (end) {
    case zortana::dialog::ModalEnd::Deactivated:
      return "deactivated";
    case zortana::dialog::ModalEnd::Closed:
      return "closed";
    default:
      return "script-ended";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_path;
  int openings = 1;
  zortana::dialog::WindowOptions options;
  zortana::record::RecordBuffer bytes = zortana::record::blank_record();
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      if (arg == "--out" && i + 1 < argc) {
        out_path = argv[++i];
      } else if (arg == "--openings" && i + 1 < argc) {
        openings = std::stoi(argv[++i]);
      } else if (arg == "--exit-on-signal" && i + 1 < argc) {
        g_signal_status = std::stoi(argv[++i]);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, exit_on_signal);
      } else if (arg == "--signals-end-dialog") {
        options.handled_signals = zortana::dialog::HandledSignals::End;
      } else if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        const auto f = field_named(arg.substr(0, eq));
        if (!f) throw std::runtime_error("no field " + std::string(arg.substr(0, eq)));
        set_field(bytes, *f, arg.substr(eq + 1));
      } else {
        throw std::runtime_error("unknown argument " + std::string(arg));
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "tty_host: " << e.what() << "\n";
    return 2;
  }

  zortana::runtime::RecordRegistry::instance().share(zortana::record::kRecordName, bytes);
  const auto window = zortana::dialog::make_tty_window_system(options);
  zortana::dialog::FormRuntime form(&zortana::events::entry, window.get());
  zortana::dialog::ModalEnd end{};
  try {
    for (int i = 0; i < openings; ++i) end = form.do_modal();
  } catch (const std::exception& e) {
    std::cerr << "tty_host: " << e.what() << "\n";
    return 1;
  }

  const zortana::record::ExchangeRecord rec(bytes.data());
  const std::string tmp = out_path + ".part";
  {
    std::ofstream out(tmp);
    out << "end=" << end_name(end) << "\n"
        << "ANSWER_BUTTON=" << rec.integer(Field::ANSWER_BUTTON) << "\n"
        << "ANSWER_CHECK=" << rec.integer(Field::ANSWER_CHECK) << "\n"
        << "ANSWER_TIMEOUT=" << rec.unsigned_integer(Field::ANSWER_TIMEOUT) << "\n";
  }
  if (!out_path.empty()) std::rename(tmp.c_str(), out_path.c_str());
  return 0;
}
