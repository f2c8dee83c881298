#pragma once
// Runs a program in a private tmux server, as a person at an 80 by 24 terminal would:
// keys go in with send-keys, the screen comes back with capture-pane.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zortana::testing {

enum class Output { Captured, Discarded };

class TmuxDriver {
 public:
  // Starts `command` (run by sh) in a pane of the given size. A bell in the pane makes
  // the file "bell" in dir. The pane stays after the
  // program ends so its final state can be read.
  TmuxDriver(const std::filesystem::path& dir, int columns, int rows, const std::string& command);
  ~TmuxDriver();
  TmuxDriver(const TmuxDriver&) = delete;
  TmuxDriver& operator=(const TmuxDriver&) = delete;

  // tmux key names: "Enter", "Tab", "BTab", "Escape", "C-c", "M-n", "a" ...
  void keys(const std::vector<std::string>& names);
  // The visible screen, one line per row; with escapes, SGR colour sequences included.
  std::string screen(bool escapes = false);
  // Waits (up to a generous bound, polling) until the screen satisfies the test.
  bool wait_for(const std::function<bool(const std::string&)>& test, bool escapes = false);
  bool wait_for_text(const std::string& text) {
    return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  // Waits until the program in the pane has made the file.
  bool wait_for_file(const std::filesystem::path& file);
  // A tmux format of the pane, such as "#{alternate_on}".
  std::string pane(const std::string& format);
  void resize(int columns, int rows);
  // A left click (press and release) on a cell, as the terminal reports it (X10 form).
  void click(int row, int column);

 private:
  std::string tmux(std::vector<std::string> args, Output output = Output::Captured);

  std::filesystem::path socket_;
};

}  // namespace zortana::testing
