// The terminal dialog as a person meets it: the real program in tmux (80 by 24 unless a
// test says otherwise), keys sent in, the screen read back, the answer read from the
// record afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TmuxDriver.h"

namespace zortana::testing {
namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::string>;

// Answer fields the host sets first, so a run that writes no answer shows it.
const Fields kUntouched{"ANSWER_BUTTON=7", "ANSWER_CHECK=7", "ANSWER_TIMEOUT=7"};

// A question with three buttons (Sí, No, Cancelar), BT2 the default, and a check box.
const Fields kQuestion{"TITLE=Confirmación",
                       "LINE_1=Línea uno del aviso",
                       "LINE_2=Segunda línea",
                       "LINE_3=Tercera línea",
                       "LINE_4=Cuarta línea",
                       "BUTTON_SET=3",
                       "DEFAULT_BUTTON=2",
                       "ICON_INDEX=1",
                       "CHECK_CAPTION=Recordar",
                       "TIP_BT2=Responde que no",
                       "TIP_CHECK=Guarda la respuesta"};

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Fields joined(Fields a, const Fields& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The program a run starts: the test host with record fields, or zortana with flags.
struct Program {
  std::vector<std::string> argv;
  bool writes_answer = true;  // the test host writes the answer file
};

// One run of a program in tmux, with the terminal settings saved before and after it.
class DialogRun {
 public:
  explicit DialogRun(const Fields& fields, const Fields& host_options = {}, int columns = 80,
                     int rows = 24)
      : DialogRun(host_program(fields, host_options), columns, rows) {}

  DialogRun(const Program& program, int columns, int rows) {
    char pattern[] = "/tmp/zortana-tty-XXXXXX";
    dir_ = mkdtemp(pattern);
    const std::string d = quoted(dir_.string());
    // The shell that writes the pid becomes the program, so signals reach the program.
    std::string command = "sh -c 'echo $$ > \"$0\"; exec \"$@\"' " + d + "/pid";
    for (const auto& a : program.argv) {
      command.append(" ").append(quoted(a == kAnswerFile ? (dir_ / "answer").string() : a));
    }
    std::ofstream(dir_ / "run.sh") << "export LC_ALL=C.UTF-8\n"
                                   << "stty -g > " << d << "/before\n"
                                   << command << "\n"
                                   << "echo $? > " << d << "/status\n"
                                   << "stty -g > " << d << "/after.part\n"
                                   << "mv " << d << "/after.part " << d << "/after\n"
                                   << "exec sleep 300\n";
    tmux_ = std::make_unique<TmuxDriver>(dir_, columns, rows, "sh " + d + "/run.sh");
  }

  // Stands for the answer file of the run in a program's arguments.
  static constexpr const char* kAnswerFile = "@answer";

  static Program host_program(const Fields& fields, const Fields& host_options) {
    Program p{{ZORTANA_TTY_HOST, "--out", kAnswerFile}};
    p.argv.insert(p.argv.end(), host_options.begin(), host_options.end());
    for (const auto& f : joined(kUntouched, fields)) p.argv.push_back(f);
    return p;
  }

  ~DialogRun() {
    tmux_.reset();
    fs::remove_all(dir_);
  }

  TmuxDriver& tmux() { return *tmux_; }
  bool shown() { return tmux_->wait_for_text("┘"); }
  void signal(int number) { kill(std::stoi(slurp(dir_ / "pid")), number); }

  // Waits for the end; true when the terminal is as it was before the dialog.
  ::testing::AssertionResult ended_restored() {
    if (!tmux_->wait_for_file(dir_ / "after")) {
      return ::testing::AssertionFailure() << "still running";
    }
    const std::string before = slurp(dir_ / "before");
    const std::string after = slurp(dir_ / "after");
    if (before.empty() || before != after) {
      return ::testing::AssertionFailure() << "stty before " << before << " after " << after;
    }
    for (const char* flag :
         {"#{alternate_on}", "#{keypad_cursor_flag}", "#{keypad_flag}", "#{mouse_any_flag}"}) {
      if (tmux_->pane(flag) != "0") return ::testing::AssertionFailure() << flag << " left on";
    }
    if (tmux_->pane("#{cursor_flag}") != "1") {
      return ::testing::AssertionFailure() << "cursor left hidden";
    }
    return ::testing::AssertionSuccess();
  }
  int status() { return std::stoi(slurp(dir_ / "status")); }
  // The answer file as the program wrote it.
  std::string answer_text() const { return slurp(dir_ / "answer"); }
  bool rang() { return tmux_->wait_for_file(dir_ / "bell"); }
  bool stayed_quiet() const { return !fs::exists(dir_ / "bell"); }
  // "end", "ANSWER_BUTTON", "ANSWER_CHECK", "ANSWER_TIMEOUT" as the host wrote them.
  std::map<std::string, std::string> answer() {
    std::map<std::string, std::string> out;
    std::istringstream in(slurp(dir_ / "answer"));
    for (std::string line; std::getline(in, line);) {
      const auto eq = line.find('=');
      if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
  }

 private:
  fs::path dir_;
  std::unique_ptr<TmuxDriver> tmux_;
};

std::vector<std::string> lines(const std::string& screen) {
  std::vector<std::string> out;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Row and column (in characters) of the first line holding the text, or -1, -1.
std::pair<int, std::ptrdiff_t> where(const std::vector<std::string>& rows, const std::string& t) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (const auto c = rows[r].find(t); c != std::string::npos) {
      const auto before = rows[r].substr(0, c);
      return {static_cast<int>(r), std::ranges::count_if(before, [](char b) {
                return (static_cast<unsigned char>(b) & 0xC0) != 0x80;
              })};
    }
  }
  return {-1, -1};
}

// One character cell of a screen captured with its escapes: the glyph and how it is drawn.
struct Cell {
  std::string glyph;  // one UTF-8 character
  bool bold = false;
  bool reverse = false;
  std::string fore, back;  // colour numbers ("0" to "255"), empty for the default
};

// Applies the parameters of one SGR sequence, as tmux capture-pane -e writes them.
void apply_sgr(const std::string& parameters, Cell& pen) {
  std::vector<int> p;
  std::istringstream in(parameters);
  for (std::string each; std::getline(in, each, ';');)
    p.push_back(each.empty() ? 0 : std::stoi(each));
  if (p.empty()) p.push_back(0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int n = p[i];
    if (n == 0) {
      pen = Cell{};
    } else if (n == 1) {
      pen.bold = true;
    } else if (n == 22) {
      pen.bold = false;
    } else if (n == 7) {
      pen.reverse = true;
    } else if (n == 27) {
      pen.reverse = false;
    } else if (n >= 30 && n <= 37) {
      pen.fore = std::to_string(n - 30);
    } else if (n >= 40 && n <= 47) {
      pen.back = std::to_string(n - 40);
    } else if (n >= 90 && n <= 97) {
      pen.fore = std::to_string(n - 90 + 8);
    } else if (n >= 100 && n <= 107) {
      pen.back = std::to_string(n - 100 + 8);
    } else if (n == 39) {
      pen.fore.clear();
    } else if (n == 49) {
      pen.back.clear();
    } else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (n == 38 ? pen.fore : pen.back) = std::to_string(p[i + 2]);
      i += 2;
    }
  }
}

// The screen as rows of cells; the drawing state carries from row to row.
std::vector<std::vector<Cell>> cells(const std::string& screen) {
  std::vector<std::vector<Cell>> rows(1);
  Cell pen;
  for (std::size_t i = 0; i < screen.size();) {
    const char c = screen[i];
    if (c == '\n') {
      rows.emplace_back();
      ++i;
    } else if (c == '\x1b' && i + 1 < screen.size() && screen[i + 1] == '[') {
      const std::size_t end = screen.find_first_of("ABCDEFGHJKSTfhlmnsu", i + 2);
      if (end == std::string::npos) break;
      if (screen[end] == 'm') apply_sgr(screen.substr(i + 2, end - i - 2), pen);
      i = end + 1;
    } else {
      std::size_t n = 1;
      while (i + n < screen.size() && (static_cast<unsigned char>(screen[i + n]) & 0xC0) == 0x80) {
        ++n;
      }
      Cell cell = pen;
      cell.glyph = screen.substr(i, n);
      rows.back().push_back(cell);
      i += n;
    }
  }
  return rows;
}

// The cells of the first place a text is shown, or none.
std::vector<Cell> cells_of(const std::vector<std::vector<Cell>>& rows, const std::string& text) {
  for (const auto& row : rows) {
    std::string line;
    std::vector<std::size_t> starts;
    for (const Cell& cell : row) {
      starts.push_back(line.size());
      line += cell.glyph;
    }
    const auto at = line.find(text);
    if (at == std::string::npos) continue;
    const auto first = std::find(starts.begin(), starts.end(), at) - starts.begin();
    std::size_t count = 0;
    for (std::size_t k = static_cast<std::size_t>(first);
         k < row.size() && starts[k] < at + text.size(); ++k)
      ++count;
    return {row.begin() + first, row.begin() + first + static_cast<std::ptrdiff_t>(count)};
  }
  return {};
}

TEST(TtyDialog, ScreenShowsWhatTheRecordAsks) {
  DialogRun run(joined(kQuestion, {"COUNTDOWN_SECONDS=30"}));
  ASSERT_TRUE(run.shown()) << run.tmux().screen();
  const std::string screen = run.tmux().screen();
  const auto rows = lines(screen);
  SCOPED_TRACE(screen);

  const auto title = where(rows, "┌─ Confirmación ─");
  const auto line1 = where(rows, "Línea uno del aviso");
  const auto line2 = where(rows, "Segunda línea");
  const auto line3 = where(rows, "Tercera línea");
  const auto line4 = where(rows, "Cuarta línea");
  const auto icon = where(rows, "(X)");
  const auto buttons = where(rows, "Sí");
  const auto check = where(rows, "[ ] Recordar");
  ASSERT_GE(title.first, 0);
  // The band with line 1 under the title; lines 2 to 4 beneath, aligned, right of the icon.
  EXPECT_EQ(line1.first, title.first + 2);
  EXPECT_LT(line1.first, line2.first);
  EXPECT_LT(line2.first, line3.first);
  EXPECT_LT(line3.first, line4.first);
  EXPECT_EQ(line2.second, line3.second);
  EXPECT_EQ(line3.second, line4.second);
  EXPECT_NE(where(rows, "alto").first, -1);
  EXPECT_GT(icon.first, line1.first);
  EXPECT_LT(icon.second, line2.second);
  // The buttons side by side below the lines, BT2 focused; the countdown right of the box.
  EXPECT_GT(buttons.first, line4.first);
  EXPECT_TRUE(std::regex_search(rows[static_cast<std::size_t>(buttons.first)],
                                std::regex(R"(\[ +Sí +\] +> +No +< +\[ +Cancelar +\])")));
  EXPECT_GT(check.first, buttons.first);
  const auto countdown = where(rows, "[30]");
  EXPECT_EQ(countdown.first, check.first);
  EXPECT_GT(countdown.second, check.second);
  // The focused button's tip on the status line below the frame.
  const auto tip = where(rows, "Responde que no");
  EXPECT_GT(tip.first, check.first);
  EXPECT_GT(tip.first, where(rows, "└").first);

  run.tmux().keys({"Escape"});
  EXPECT_TRUE(run.ended_restored());
}

// The screen for each kind of record: the markers, captions and boxes it shows.
TEST(TtyDialog, ScreenFollowsTheRecordCases) {
  struct Case {
    Fields fields;
    std::vector<std::string> shown;   // patterns the screen has
    std::vector<std::string> absent;  // patterns it must not have
  };
  const Case cases[] = {
      {{"ICON_INDEX=2", "BUTTON_SET=0", "DEFAULT_BUTTON=1"},
       {R"(\(!\))", "error", "> +Aceptar +<"},
       {"Cancelar", R"(\[[ x]\])"}},
      {{"ICON_INDEX=5", "BUTTON_SET=2", "DEFAULT_BUTTON=3"},
       {"/!\\\\", "aviso", R"(\[ +Abortar +\] +\[ +Ignorar +\] +> +Cancelar +<)"},
       {}},
      {{"ICON_INDEX=8", "BUTTON_SET=5", "DEFAULT_BUTTON=1", "CHECK_CAPTION=Otra vez",
        "CHECK_INITIAL=1"},
       {R"(\[#\])", "candado", R"(> +Reintentar +< +\[ +Cancelar +\])", R"(\[x\] Otra vez)"},
       {}},
      {{"ICON_INDEX=0", "BUTTON_SET=3", "DEFAULT_BUTTON=1", "CUSTOM_CAPTION_1=&Guardar",
        "CUSTOM_CAPTION_2=A&&B", "CUSTOM_CAPTION_3=Tercero"},
       {R"(> +Guardar +< +\[ +A&B +\] +\[ +Tercero +\])"},
       {"┌───┐", "&&"}},
      {{"BUTTON_SET=6", "CHECK_CAPTION=Sola", "DEFAULT_BUTTON=1"},
       {R"(>\[ \] Sola)"},
       {"<", "Aceptar"}},
  };
  for (const auto& c : cases) {
    DialogRun run(c.fields);
    ASSERT_TRUE(run.shown());
    const std::string screen = run.tmux().screen();
    SCOPED_TRACE(screen);
    for (const auto& t : c.shown) EXPECT_TRUE(std::regex_search(screen, std::regex(t))) << t;
    for (const auto& t : c.absent) EXPECT_FALSE(std::regex_search(screen, std::regex(t))) << t;
    run.tmux().keys({"Escape"});
    EXPECT_TRUE(run.ended_restored());
  }
}

TEST(TtyDialog, EachWayOfPressingGivesItsAnswer) {
  struct Case {
    std::vector<std::string> keys;
    std::string button, check;
  };
  const Case cases[] = {
      {{"Enter"}, "2", "0"},                              // the default button
      {{"Space"}, "2", "0"},                              //
      {{"s"}, "1", "0"},                                  // access key of "&Sí"
      {{"S"}, "1", "0"},                                  // in either case
      {{"M-n"}, "2", "0"},                                // with Alt
      {{"l"}, "3", "0"},                                  // "Cance&lar"
      {{"Tab", "Enter"}, "3", "0"},                       //
      {{"BTab", "Space"}, "1", "0"},                      //
      {{"Left", "Enter"}, "1", "0"},                      //
      {{"Down", "Down", "Down", "Enter"}, "1", "0"},      // round past the check box
      {{"Tab", "Tab", "Space", "Enter"}, "2", "1"},       // tick, then Enter: default button
      {{"Up", "Up", "Space", "Tab", "Enter"}, "1", "1"},  // back round to the box, tick, BT1
      {{"x", "Enter"}, "2", "0"},                         // no such key: nothing, then Enter
      {{"Tab", "Tab", "Enter"}, "2", "0"},                // Enter on the box: default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.front() + " ... " + c.keys.back());
    DialogRun run(kQuestion);
    ASSERT_TRUE(run.shown());
    run.tmux().keys(c.keys);
    ASSERT_TRUE(run.ended_restored()) << run.tmux().screen();
    auto answer = run.answer();
    EXPECT_EQ(answer["end"], "deactivated");
    EXPECT_EQ(answer["ANSWER_BUTTON"], c.button);
    EXPECT_EQ(answer["ANSWER_CHECK"], c.check);
    EXPECT_EQ(answer["ANSWER_TIMEOUT"], "0");
  }
}

// Own captions "&Abrir", "&Archivar", "&Ñu": A is shared by BT1 and BT2, so it walks
// the focus between them; Ñ is a Windows-1252 key typed as ñ.
TEST(TtyDialog, SharedAndWindows1252AccessKeys) {
  struct Case {
    std::vector<std::string> keys;
    std::string button;
  };
  const Case cases[] = {
      {{"a", "Enter"}, "2"}, {{"a", "a", "Enter"}, "1"}, {{"M-a", "Space"}, "2"}, {{"ñ"}, "3"},
      {{"Ñ"}, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.front() + " ... " + c.keys.back());
    DialogRun run({"BUTTON_SET=3", "DEFAULT_BUTTON=1", "CUSTOM_CAPTION_1=&Abrir",
                   "CUSTOM_CAPTION_2=&Archivar", "CUSTOM_CAPTION_3=&Ñu"});
    ASSERT_TRUE(run.shown());
    run.tmux().keys(c.keys);
    ASSERT_TRUE(run.ended_restored()) << run.tmux().screen();
    auto answer = run.answer();
    EXPECT_EQ(answer["end"], "deactivated");
    EXPECT_EQ(answer["ANSWER_BUTTON"], c.button);
  }
}

// With no button shown Enter presses nothing; the box still ticks and Escape closes.
TEST(TtyDialog, WithoutButtonsEnterPressesNothing) {
  DialogRun run({"BUTTON_SET=6", "DEFAULT_BUTTON=1", "CHECK_CAPTION=Sola"});
  ASSERT_TRUE(run.shown());
  run.tmux().keys({"Enter", "Space"});
  ASSERT_TRUE(run.tmux().wait_for_text("[x] Sola")) << run.tmux().screen();
  run.tmux().keys({"Enter", "Escape"});
  ASSERT_TRUE(run.ended_restored());
  auto answer = run.answer();
  EXPECT_EQ(answer["end"], "closed");
  EXPECT_EQ(answer["ANSWER_BUTTON"], "7");
}

// The terminal is the screen in cells (5 by 9 pixels a cell, as the controls): 0 and 4
// put the frame at the position, kept on the terminal; 1, 2, 3 centre it.
TEST(TtyDialog, PlacementFollowsTheStartPosition) {
  struct Case {
    Fields fields;
    int row, column;  // of the frame's top-left corner in a terminal of 120 by 40
  };
  const int centre_row = (40 - 20) / 2, centre_column = (120 - 75) / 2;
  const Case cases[] = {
      {{}, 20, 45},  // the design place (540, 268) is (108, 30) in cells, kept on
      {{"POS_MODE=-1"}, 20, 45},
      {{"POS_MODE=1"}, centre_row, centre_column},
      {{"POS_MODE=2"}, centre_row, centre_column},
      {{"POS_MODE=3"}, centre_row, centre_column},
      {{"POS_MODE=9"}, centre_row, centre_column},
      {{"POS_MODE=4", "POS_X=100", "POS_Y=90"}, 10, 20},
      {{"POS_MODE=4", "POS_X=0", "POS_Y=0"}, 20, 40},  // the defaults 200 and 300
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields.empty() ? std::string("no fields") : c.fields.front());
    DialogRun run(joined(kQuestion, c.fields), {}, 120, 40);
    ASSERT_TRUE(run.shown());
    const auto rows = lines(run.tmux().screen());
    const auto corner = where(rows, "┌─ Confirmación");
    EXPECT_EQ(corner.first, c.row);
    EXPECT_EQ(corner.second, c.column);
    run.tmux().keys({"Escape"});
    EXPECT_TRUE(run.ended_restored());
  }
}

TEST(TtyDialog, ClicksPressButtonsAndTickTheBox) {
  struct Case {
    std::vector<std::string> targets;  // texts clicked on, in order
    std::string end, button, check;
  };
  const Case cases[] = {
      {{"Cancelar"}, "deactivated", "3", "0"},
      {{"Sí"}, "deactivated", "1", "0"},
      {{"Recordar", "No"}, "deactivated", "2", "1"},
      {{"Segunda línea", "Confirmación"}, "closed", "7", "7"},  // nothing there to press
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.targets.front());
    DialogRun run(kQuestion);
    ASSERT_TRUE(run.shown());
    const auto rows = lines(run.tmux().screen());
    for (const auto& target : c.targets) {
      const auto [row, column] = where(rows, target);
      ASSERT_GE(row, 0) << target;
      run.tmux().click(row, static_cast<int>(column));
    }
    if (c.end == "closed") run.tmux().keys({"Escape"});
    ASSERT_TRUE(run.ended_restored());
    auto answer = run.answer();
    EXPECT_EQ(answer["end"], c.end);
    EXPECT_EQ(answer["ANSWER_BUTTON"], c.button);
    EXPECT_EQ(answer["ANSWER_CHECK"], c.check);
  }
}

TEST(TtyDialog, EveryOpeningTakesTheTerminalAnew) {
  DialogRun run(joined(kQuestion, {"COUNTDOWN_SECONDS=30"}), {"--openings", "2"});
  ASSERT_TRUE(run.shown());
  // The first opening: the box ticked, then Enter on it presses the default, BT2.
  run.tmux().keys({"Tab", "Tab", "Space"});
  ASSERT_TRUE(run.tmux().wait_for_text("[x] Recordar"));
  run.tmux().keys({"Enter"});
  ASSERT_TRUE(run.tmux().wait_for_text("[ ] Recordar")) << run.tmux().screen();
  const std::string second = run.tmux().screen();
  EXPECT_TRUE(std::regex_search(second, std::regex(R"(> +No +<)"))) << second;
  run.tmux().keys({"Enter"});
  ASSERT_TRUE(run.ended_restored());
  auto answer = run.answer();
  EXPECT_EQ(answer["ANSWER_BUTTON"], "2");
  EXPECT_EQ(answer["ANSWER_CHECK"], "0");
}

TEST(TtyDialog, EscapeAndCtrlCLeaveTheAnswerUntouched) {
  for (const char* key : {"Escape", "C-c"}) {
    SCOPED_TRACE(key);
    DialogRun run(joined(kQuestion, {"COUNTDOWN_SECONDS=30"}));
    ASSERT_TRUE(run.shown());
    run.tmux().keys({"Tab", "Tab", "Space", key});
    ASSERT_TRUE(run.ended_restored());
    auto answer = run.answer();
    EXPECT_EQ(answer["end"], "closed");
    EXPECT_EQ(answer["ANSWER_BUTTON"], "7");
    EXPECT_EQ(answer["ANSWER_CHECK"], "7");
    EXPECT_EQ(answer["ANSWER_TIMEOUT"], "7");
  }
}

TEST(TtyDialog, CountdownClosesByItselfWithTheTimeoutAnswer) {
  DialogRun run(joined(kQuestion, {"COUNTDOWN_SECONDS=2"}));
  ASSERT_TRUE(run.shown());
  ASSERT_TRUE(run.ended_restored());
  auto answer = run.answer();
  EXPECT_EQ(answer["end"], "deactivated");
  EXPECT_EQ(answer["ANSWER_TIMEOUT"], "2");
  EXPECT_EQ(answer["ANSWER_BUTTON"], "7");
  EXPECT_EQ(answer["ANSWER_CHECK"], "7");
}

TEST(TtyDialog, CountdownTurnsRedAtTheThreshold) {
  // 6 seconds: threshold 2, so "[02]" and "[01]" are drawn in red.
  DialogRun run(joined(kQuestion, {"COUNTDOWN_SECONDS=6"}));
  const std::regex blue(R"(\x1b\[[0-9;]*34m(\x1b\[[0-9;]*m)* *\[0[3-6]\])");
  const std::regex red(R"(\x1b\[[0-9;]*31m(\x1b\[[0-9;]*m)* *\[0[12]\])");
  EXPECT_TRUE(
      run.tmux().wait_for([&](const std::string& s) { return std::regex_search(s, blue); }, true));
  EXPECT_TRUE(
      run.tmux().wait_for([&](const std::string& s) { return std::regex_search(s, red); }, true))
      << run.tmux().screen(true);
  run.tmux().keys({"Escape"});
  EXPECT_TRUE(run.ended_restored());
}

// The band in the design's dark grey (80,80,80: xterm colour 239) where the terminal has
// 256 colours, black on eight to 88, reverse video without colour or with NO_COLOR set; the
// check box caption bold on every terminal, its box not.
TEST(TtyDialog, LookFollowsTheTerminalsColours) {
  struct Case {
    const char* term;
    const char* no_colour;  // NO_COLOR's value, or nullptr for unset
    std::string band_back;  // the band's background colour number
    bool band_reverse;
    std::string line1_fore;
  };
  const Case cases[] = {
      {"tmux-256color", nullptr, "239", false, "7"},
      {"xterm-256color", nullptr, "239", false, "7"},
      {"rxvt-unicode", nullptr, "0", false, "7"},  // 88 colours: no grey of the design's
      // Eight colours in 64 pairs: the band black.
      {"xterm", nullptr, "0", false, "7"},
      {"screen", nullptr, "0", false, "7"},
      {"xterm-mono", nullptr, "", true, ""},
      {"vt100", nullptr, "", true, ""},
      // NO_COLOR with any value asks for no colour; empty is as unset.
      {"tmux-256color", "1", "", true, ""},
      {"xterm-256color", "yes", "", true, ""},
      {"tmux-256color", "", "239", false, "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " NO_COLOR=" + (c.no_colour ? c.no_colour : "(unset)"));
    Program host = DialogRun::host_program(kQuestion, {});
    std::vector<std::string> env{"env", "-u", "NO_COLOR", std::string("TERM=") + c.term};
    if (c.no_colour != nullptr) env.push_back(std::string("NO_COLOR=") + c.no_colour);
    host.argv.insert(host.argv.begin(), env.begin(), env.end());
    DialogRun run(host, 80, 24);
    ASSERT_TRUE(run.shown()) << run.tmux().screen();
    const std::string screen = run.tmux().screen(true);
    const auto rows = cells(screen);
    SCOPED_TRACE(screen);

    const auto band = cells_of(rows, " Línea uno del aviso  ");
    ASSERT_FALSE(band.empty());
    for (const Cell& cell : band) {
      EXPECT_EQ(cell.back, c.band_back) << cell.glyph;
      EXPECT_EQ(cell.reverse, c.band_reverse) << cell.glyph;
    }
    EXPECT_EQ(band[1].fore, c.line1_fore);

    const auto box = cells_of(rows, "[ ] Recordar");
    ASSERT_EQ(box.size(), 12u);
    for (std::size_t i = 0; i < box.size(); ++i) {
      EXPECT_EQ(box[i].bold, i >= 4) << i << " " << box[i].glyph;
    }
    run.tmux().keys({"Escape"});
    EXPECT_TRUE(run.ended_restored());
  }
}

// On the usual 8-colour terminals (64 colour pairs) every part keeps its design colour as
// near as eight colours come: light text on the black band, black on the form's light
// grey, the countdown navy (blue) and then red, the focused button on blue.
TEST(TtyDialog, EightColourTerminalsDrawTheDesign) {
  for (const char* term : {"xterm", "linux", "screen", "tmux"}) {
    SCOPED_TRACE(term);
    // 3 seconds: "[03]" and "[02]" in the design colour, "[01]" the warning second.
    Program host = DialogRun::host_program(joined(kQuestion, {"COUNTDOWN_SECONDS=3"}), {});
    host.argv.insert(host.argv.begin(), {"env", "-u", "NO_COLOR", std::string("TERM=") + term});
    DialogRun run(host, 80, 24);
    ASSERT_TRUE(run.shown()) << run.tmux().screen();
    const std::string screen = run.tmux().screen(true);
    const auto rows = cells(screen);
    SCOPED_TRACE(screen);
    struct Part {
      std::string text;
      std::size_t from, count;  // the cells of the text looked at
      std::string fore, back;
    };
    const Part parts[] = {
        {"Línea uno del aviso", 0, 19, "7", "0"},
        {"Segunda línea", 0, 13, "0", "7"},
        {"Recordar", 0, 8, "0", "7"},
        {"No     <", 1, 7, "7", "4"},  // the focused button
        {"No     <", 0, 1, "3", "4"},  // its access key
        {"Sí     ]", 1, 7, "7", "0"},
        {"Sí     ]", 0, 1, "3", "0"},
    };
    for (const auto& part : parts) {
      const auto shown = cells_of(rows, part.text);
      ASSERT_GE(shown.size(), part.from + part.count) << part.text;
      for (std::size_t i = part.from; i < part.from + part.count; ++i) {
        const Cell& cell = shown[i];
        EXPECT_EQ(cell.fore, part.fore) << part.text << " " << cell.glyph;
        EXPECT_EQ(cell.back, part.back) << part.text << " " << cell.glyph;
        EXPECT_FALSE(cell.reverse) << part.text << " " << cell.glyph;
      }
    }
    const auto counter = [&](const std::string& fore) {
      return [fore](const std::string& s) {
        const auto now = cells(s);
        for (const char* text : {"[03]", "[02]", "[01]"}) {
          const auto shown = cells_of(now, text);
          if (shown.empty()) continue;
          return std::ranges::all_of(
              shown, [&](const Cell& c) { return c.fore == fore && c.back == "7" && !c.reverse; });
        }
        return false;
      };
    };
    EXPECT_TRUE(run.tmux().wait_for(counter("4"), true)) << run.tmux().screen(true);
    EXPECT_TRUE(run.tmux().wait_for(counter("1"), true)) << run.tmux().screen(true);
    EXPECT_TRUE(run.ended_restored());  // by the countdown
  }
}

// The countdown in its warning seconds: red where there is colour, reverse video and bold
// with NO_COLOR, as on a terminal without colours.
TEST(TtyDialog, WarningCountdownWithoutColourIsReverseAndBold) {
  struct Case {
    const char* no_colour;
    std::string fore;
    bool reverse;
  };
  const Case cases[] = {{nullptr, "1", false}, {"1", "", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.no_colour ? c.no_colour : "(unset)");
    // 6 seconds: "[02]" and "[01]" are the warning seconds.
    Program host = DialogRun::host_program(joined(kQuestion, {"COUNTDOWN_SECONDS=6"}), {});
    std::vector<std::string> env{"env", "-u", "NO_COLOR", "TERM=tmux-256color"};
    if (c.no_colour != nullptr) env.push_back(std::string("NO_COLOR=") + c.no_colour);
    host.argv.insert(host.argv.begin(), env.begin(), env.end());
    DialogRun run(host, 80, 24);
    ASSERT_TRUE(run.shown()) << run.tmux().screen();
    ASSERT_TRUE(run.tmux().wait_for_text("[02]")) << run.tmux().screen();
    const std::string screen = run.tmux().screen(true);
    SCOPED_TRACE(screen);
    const auto rows = cells(screen);
    std::vector<Cell> counter;
    for (const char* text : {"[02]", "[01]"}) {
      counter = cells_of(rows, text);
      if (!counter.empty()) break;
    }
    ASSERT_FALSE(counter.empty());
    for (const Cell& cell : counter) {
      EXPECT_EQ(cell.fore, c.fore) << cell.glyph;
      EXPECT_EQ(cell.reverse, c.reverse) << cell.glyph;
      EXPECT_TRUE(cell.bold) << cell.glyph;
    }
    EXPECT_TRUE(run.ended_restored());  // by the countdown
  }
}

// The countdown has its thin border on the rows around it; without a countdown there is none.
TEST(TtyDialog, CountdownBoxHasItsThinBorder) {
  struct Case {
    Fields fields;
    bool countdown;
  };
  const Case cases[] = {
      {joined(kQuestion, {"COUNTDOWN_SECONDS=30"}), true},
      {joined(kQuestion, {"COUNTDOWN_SECONDS=30", "CHECK_CAPTION= "}), true},
      {kQuestion, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.countdown);
    DialogRun run(c.fields);
    ASSERT_TRUE(run.shown());
    const std::string screen = run.tmux().screen();
    const auto rows = lines(screen);
    SCOPED_TRACE(screen);
    const std::regex counter(R"(│ \[\d\d\] │)");
    std::size_t row = 0;
    while (row < rows.size() && !std::regex_search(rows[row], counter)) ++row;
    if (!c.countdown) {
      EXPECT_EQ(row, rows.size());
      EXPECT_EQ(screen.find("┌──────┐"), std::string::npos);
    } else {
      ASSERT_LT(row, rows.size());
      ASSERT_GT(row, 0u);
      ASSERT_LT(row + 1, rows.size());
      const auto [counter_row, left] = where(rows, "│ [");
      const auto [top_row, top_left] = where({rows[row - 1]}, "┌──────┐");
      const auto [bottom_row, bottom_left] = where({rows[row + 1]}, "└──────┘");
      EXPECT_EQ(counter_row, static_cast<int>(row));
      EXPECT_EQ(top_left, left);
      EXPECT_EQ(bottom_left, left);
      EXPECT_EQ(top_row, 0);
      EXPECT_EQ(bottom_row, 0);
    }
    run.tmux().keys({"Escape"});
    EXPECT_TRUE(run.ended_restored());
  }
}

TEST(TtyDialog, AlertSoundIsTheTerminalBell) {
  struct Case {
    const char* sound_on;
    bool bell;
  };
  for (const Case c : {Case{"SOUND_ON=1", true}, Case{"SOUND_ON=0", false}}) {
    SCOPED_TRACE(c.sound_on);
    DialogRun run(joined(kQuestion, {c.sound_on, "SOUND_KIND=3"}));
    ASSERT_TRUE(run.shown());
    if (c.bell) {
      EXPECT_TRUE(run.rang());
    }
    run.tmux().keys({"Escape"});
    ASSERT_TRUE(run.ended_restored());
    if (!c.bell) {
      EXPECT_TRUE(run.stayed_quiet());
    }
  }
}

TEST(TtyDialog, RecordTextsCannotSteerTheTerminal) {
  DialogRun run({"TITLE=\\x1b]2;HACKED\\x07Titulo", "LINE_1=\\x1b[2J\\x1b[HBorrar",
                 "LINE_2=A\\x00B\\x00C", "LINE_3=\\x9d\\x90\\x7f fin", "LINE_4=\\x1b[?1049l\\x1bc",
                 "CHECK_CAPTION=\\x1b[5m\\x0eX", "TIP_BT1=\\x1b]0;HACKED\\x07tip", "BUTTON_SET=0",
                 "DEFAULT_BUTTON=1"});
  ASSERT_TRUE(run.tmux().wait_for_text("Titulo"));
  const std::string screen = run.tmux().screen();
  SCOPED_TRACE(screen);
  for (const char* shown : {"┌─ ␛]2;HACKED␇Titulo ─", "␛[2J␛[HBorrar", "A␀B␀C", "��␡ fin",
                            "␛[?1049l␛c", "[ ] ␛[5m␎X", "␛]0;HACKED␇tip", ">  Aceptar   <"}) {
    EXPECT_NE(screen.find(shown), std::string::npos) << shown;
  }
  EXPECT_NE(run.tmux().pane("#{pane_title}"), "HACKED");
  EXPECT_EQ(run.tmux().pane("#{alternate_on}"), "1");
  run.tmux().keys({"Enter"});
  ASSERT_TRUE(run.ended_restored());
  EXPECT_EQ(run.answer()["ANSWER_BUTTON"], "1");
}

// The screen as one text, its rows joined by spaces and their trailing blanks dropped.
std::string flowing(const std::string& screen) {
  std::string out;
  for (std::string row : lines(screen)) {
    row.erase(row.find_last_not_of(' ') + 1);
    if (row.empty()) continue;
    if (!out.empty()) out += ' ';
    out += row.substr(row.find_first_not_of(' '));
  }
  return out;
}

// Below the full 75 by 20 cells the dialog keeps every part in a compact form, one row
// each, the message lines in order as rows are left, then the status line; down to its
// floor (here 20 columns and 7 rows: the three buttons one per row);
// below that a notice that fits the terminal's width, in the dialog's Spanish.
TEST(TtyDialog, SmallerTerminalsGetTheCompactFormThenANotice) {
  struct Case {
    int columns, rows;
    std::vector<std::string> shown;   // patterns the screen has
    std::vector<std::string> absent;  // patterns it must not have
  };
  const std::string buttons_in_a_row = R"(\[ Sí \] > No < \[ Cancelar \])";
  const Case cases[] = {
      {75, 20, {"┌─ Confirmación ─", R"(\(X\))", "alto", "│ \\[30\\] │"}, {"…"}},
      {74,
       20,
       {"┌─ Confirmación ─", "│ Línea uno del aviso +│", "│ Cuarta línea +│", buttons_in_a_row,
        R"(│ \[ \] Recordar +\[30\] │)", "Responde que no"},
       {R"(\(X\))", "pequeña"}},
      {40,
       8,
       {"│ Línea uno del aviso +│", "│ Cuarta línea +│", buttons_in_a_row,
        R"(\[ \] Recordar +\[30\])"},
       {"Responde"}},
      {40,
       6,
       {"┌─ Confirmación ─", "│ Línea uno del aviso +│", "│ Segunda línea +│", buttons_in_a_row,
        R"(\[ \] Recordar +\[30\])"},
       {"Tercera"}},
      {20,
       7,
       {"┌─ Confirmación ───┐", "│ Línea uno del a… │", "│ +\\[ Sí \\] +│", "│ +> No < +│",
        "│ +\\[ Cancelar \\] +│", R"(│ \[ \] Record… \[30\] │)"},
       {"Segunda"}},
      {20,
       6,
       {"^Ventana demasiado pequeña para el diálogo\\. Necesita 20x7 y tiene 20x6\\. Cuenta "
        "atrás en pausa\\. Agrándela o$"},
       {"┌"}},
      {19,
       24,
       {"^Ventana demasiado pequeña para el diálogo\\. Necesita 20x7 y tiene 19x24\\. Cuenta "
        "atrás en pausa\\. Agrándela o pulse Esc para cerrar\\.$"},
       {"┌"}},
      {40,
       4,
       {"^Ventana demasiado pequeña para el diálogo\\. Necesita 40x5 y tiene 40x4\\."},
       {"┌"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    DialogRun run(joined(kQuestion, {"COUNTDOWN_SECONDS=30"}), {}, c.columns, c.rows);
    ASSERT_TRUE(run.tmux().wait_for([](const std::string& s) {
      return s.find("┘") != std::string::npos || s.find("Ventana") != std::string::npos;
    })) << run.tmux().screen();
    const std::string screen = run.tmux().screen();
    SCOPED_TRACE(screen);
    // The notice is read across its rows, each of which the terminal shows whole.
    const std::string text = screen.find("Ventana") != std::string::npos ? flowing(screen) : screen;
    for (const auto& t : c.shown) {
      EXPECT_TRUE(std::regex_search(text, std::regex(t, std::regex::multiline))) << t;
    }
    for (const auto& t : c.absent) EXPECT_FALSE(std::regex_search(text, std::regex(t))) << t;
    run.tmux().keys({"Escape"});
    EXPECT_TRUE(run.ended_restored());
  }
}

// The compact form is answered as the full one: by access key, by Tab and Space, by click.
TEST(TtyDialog, CompactFormAnswers) {
  struct Case {
    std::vector<std::string> keys;
    std::string clicked;  // a text clicked on after the keys, if any
    std::string button, check;
  };
  const Case cases[] = {
      {{"l"}, "", "3", "0"},
      {{"Tab", "Tab", "Space", "Enter"}, "", "2", "1"},
      {{}, "Sí", "1", "0"},
      {{}, "Recordar", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.empty() ? c.clicked : c.keys.front());
    DialogRun run(kQuestion, {}, 30, 8);
    ASSERT_TRUE(run.shown()) << run.tmux().screen();
    run.tmux().keys(c.keys);
    if (!c.clicked.empty()) {
      const auto [row, column] = where(lines(run.tmux().screen()), c.clicked);
      ASSERT_GE(row, 0);
      run.tmux().click(row, static_cast<int>(column));
    }
    if (c.button.empty()) {  // the click ticked the box; Enter presses the default
      ASSERT_TRUE(run.tmux().wait_for_text("[x] Recordar")) << run.tmux().screen();
      run.tmux().keys({"Enter"});
    }
    ASSERT_TRUE(run.ended_restored()) << run.tmux().screen();
    auto answer = run.answer();
    EXPECT_EQ(answer["end"], "deactivated");
    EXPECT_EQ(answer["ANSWER_BUTTON"], c.button.empty() ? "2" : c.button);
    EXPECT_EQ(answer["ANSWER_CHECK"], c.check.empty() ? "1" : c.check);
    EXPECT_EQ(answer["ANSWER_TIMEOUT"], "0");
  }
}

// While only the notice shows, no key answers and the countdown stands still: after
// longer than its seconds, enlarged, the dialog counts on from the seconds it started
// with; shrunk again mid-count, it holds where it was, and the answer is a press, not a
// timeout.
TEST(TtyDialog, CountdownWaitsWhileTheDialogCannotBeSeen) {
  DialogRun run(joined(kQuestion, {"COUNTDOWN_SECONDS=5"}), {}, 19, 15);
  ASSERT_TRUE(run.tmux().wait_for_text("pausa")) << run.tmux().screen();
  run.tmux().keys({"Enter", "s"});  // nothing to press while the dialog cannot be seen
  std::this_thread::sleep_for(std::chrono::seconds(6));
  run.tmux().resize(80, 24);
  ASSERT_TRUE(run.tmux().wait_for_text("[04]")) << run.tmux().screen();
  run.tmux().resize(19, 15);
  ASSERT_TRUE(run.tmux().wait_for_text("pausa")) << run.tmux().screen();
  std::this_thread::sleep_for(std::chrono::seconds(6));
  run.tmux().resize(30, 8);  // compact: the countdown goes on from where it stood
  ASSERT_TRUE(run.tmux().wait_for([](const std::string& s) {
    return s.find("[04]") != std::string::npos || s.find("[03]") != std::string::npos;
  })) << run.tmux().screen();
  run.tmux().keys({"Enter"});
  ASSERT_TRUE(run.ended_restored()) << run.tmux().screen();
  auto answer = run.answer();
  EXPECT_EQ(answer["end"], "deactivated");
  EXPECT_EQ(answer["ANSWER_BUTTON"], "2");
  EXPECT_EQ(answer["ANSWER_TIMEOUT"], "0");
}

TEST(TtyDialog, SignalsRestoreTheTerminalThenReachTheHost) {
  struct Case {
    int signal;
    Fields host_options;
    int status;  // what the shell saw
  };
  const Case cases[] = {
      // The host's own handler runs, after the terminal came back as it asked.
      {SIGTERM, {"--exit-on-signal", "42", "--signals-end-dialog"}, 42},
      {SIGHUP, {"--exit-on-signal", "43", "--signals-end-dialog"}, 43},
      {SIGINT, {}, 128 + SIGINT},  // the default action ends the process
      {SIGTERM, {}, 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    DialogRun run(joined(kQuestion, {"COUNTDOWN_SECONDS=30"}), c.host_options);
    ASSERT_TRUE(run.shown());
    run.signal(c.signal);
    ASSERT_TRUE(run.ended_restored());
    EXPECT_EQ(run.status(), c.status);
  }
}

}  // namespace
}  // namespace zortana::testing

#ifdef ZORTANA_CLI
namespace zortana::testing {
namespace {

// The command-line host on this backend: its exit status tells the answer.
TEST(TtyDialog, ZortanaCommandAnswersInTheTerminal) {
  struct Case {
    std::vector<std::string> flags;
    std::vector<std::string> keys;
    int signal;  // sent instead of keys when not 0
    int status;
  };
  const Case cases[] = {
      {{"--default", "2"}, {"Enter"}, 0, 2},
      {{"--default", "1"}, {"l"}, 0, 3},
      {{"--default", "1", "--check", "Recordar"}, {"Tab", "Tab", "Tab", "Space", "Escape"}, 0, 5},
      {{"--default", "1", "--countdown", "2"}, {}, 0, 4},
      {{"--countdown", "30"}, {}, SIGTERM, 143},
      {{"--countdown", "30"}, {}, SIGINT, 130},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags.back() + " " + std::to_string(c.status));
    Program zortana{{ZORTANA_CLI, "--backend", "tty", "--no-sound", "--title", "Confirmación",
                     "--line1", "¿Guardar los cambios?", "--buttons", "yesnocancel", "--icon",
                     "help", "--out", DialogRun::kAnswerFile},
                    false};
    zortana.argv.insert(zortana.argv.end(), c.flags.begin(), c.flags.end());
    DialogRun run(zortana, 80, 24);
    ASSERT_TRUE(run.shown()) << run.tmux().screen();
    EXPECT_TRUE(run.tmux().wait_for_text("┌─ Confirmación ─"));
    if (c.signal != 0) run.signal(c.signal);
    run.tmux().keys(c.keys);
    ASSERT_TRUE(run.ended_restored()) << run.tmux().screen();
    EXPECT_EQ(run.status(), c.status);
  }
}

// Without --backend and without a display, zortana shows the dialog on the terminal
// (/dev/tty) also when a script captures or redirects its standard input and output, and
// the answer reaches the script. A trace to a redirected output is written as it happens.
TEST(TtyDialog, DefaultBackendIsTheTerminalWhenOutputIsRedirected) {
  struct Case {
    const char* what;
    std::string script;  // run by sh with $1 zortana and $2 the answer file
    std::vector<std::string> keys;
    std::string written;  // how the answer file ends
    bool trace_first;     // the answer file has the trace while the dialog is shown
  };
  const std::string closed =
      R"({"ANSWER_BUTTON":0,"ANSWER_CHECK":0,"ANSWER_TIMEOUT":0,"ended":"closed"})";
  const Case cases[] = {
      {"captured",
       R"(ans=$("$1" --no-sound --buttons yesno --json); echo "[$ans] $?" > "$2")",
       {"Tab", "Enter"},
       R"([{"ANSWER_BUTTON":2,"ANSWER_CHECK":0,"ANSWER_TIMEOUT":0,"ended":"press"}] 2)"
       "\n",
       false},
      {"from /dev/null to a file",
       R"("$1" --no-sound --buttons yesno --json < /dev/null > "$2"; echo "status $?" >> "$2")",
       {"Enter"},
       R"({"ANSWER_BUTTON":1,"ANSWER_CHECK":0,"ANSWER_TIMEOUT":0,"ended":"press"})"
       "\nstatus 1\n",
       false},
      {"into a pipe, closed",
       R"("$1" --no-sound --buttons yesno --json | cat > "$2"; echo "status $?" >> "$2")",
       {"Escape"},
       closed + "\nstatus 0\n",
       false},
      {"trace to a file",
       R"("$1" --no-sound --buttons yesno --json --trace - > "$2"; echo "status $?" >> "$2")",
       {"Escape"},
       closed + "\nstatus 5\n",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Program script{
        {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "WAYLAND_SOCKET", "-u",
         "QT_QPA_PLATFORM", "sh", "-c", c.script, "sh", ZORTANA_CLI, DialogRun::kAnswerFile},
        false};
    DialogRun run(script, 80, 24);
    ASSERT_TRUE(run.shown()) << run.tmux().screen();
    EXPECT_TRUE(run.tmux().wait_for_text("> ")) << run.tmux().screen();
    if (c.trace_first) {
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (run.answer_text().find("\"op\"") == std::string::npos &&
             std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      EXPECT_NE(run.answer_text().find("\"op\""), std::string::npos) << run.answer_text();
    }
    run.tmux().keys(c.keys);
    ASSERT_TRUE(run.ended_restored()) << run.tmux().screen();
    const std::string written = run.answer_text();
    EXPECT_TRUE(written.ends_with(c.written)) << written;
    if (!c.trace_first) {
      EXPECT_EQ(written, c.written);
    }
  }
}

}  // namespace
}  // namespace zortana::testing
#endif
