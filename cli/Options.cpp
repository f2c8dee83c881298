/*
 * Turns the arguments after the program name into one Options value; no record is read or changed
 * yet. Field flags become writes queued in command-line order, which build_record applies later to
 * the starting record. parse_options hands a leading "record" to a small parser of its own;
 * otherwise it looks each flag up in one table, settles its value and lets apply_flag store the
 * effect. The same table feeds the help text, so a flag's spelling and its help share one row.
 * Errors raised here are CliErrors with status 64, and a final check over the finished options
 * keeps other output off a standard output that carries the record.
 */
#include "cli/Options.h"

#include <array>
#include <cstdlib>

#include "cli/CliError.h"
#include "cli/CommandLine.h"
#include "cli/FriendlyValues.h"
#include "dialog/RefusalRules.h"

namespace zortana::cli {
namespace {

using record::Field;

// What apply_flag switches on. The plain text flags share Text and differ only in their row's
// field. A new flag needs an enumerator, a row in kFlags with the array size raised, and a case in
// apply_flag; that switch has no default, so a compiler's switch warning can point out a forgotten
// case.
enum class Flag {
  Record,
  Out,
  WaitLock,
  Text,
  Buttons,
  Labels,
  Default,
  Icon,
  Checked,
  Sound,
  Countdown,
  Position,
  At,
  Set,
  SetBytes,
  Backend,
  Events,
  Refuse,
  Show,
  Json,
  Trace,
  ImageBase,
  NoSound,
  Help,
  Version,
};

// value does two jobs: it is the placeholder the help prints, and its being empty or not tells
// parse_options whether the flag takes a value. Line breaks in help are placed by hand; usage_text
// indents what follows them.
struct FlagRow {
  std::string_view name;
  Flag flag;
  std::string_view value;  // what the flag takes; empty: nothing
  std::string_view help;
  Field field = Field::Count;  // the text field of a Flag::Text
};

// Every flag of a dialog run, in the order --help lists them.
constexpr std::array<FlagRow, 34> kFlags{{
    {"--record", Flag::Record, "FILE",
     "start from this record file (575 bytes) and write the\nresult back to it; - reads the "
     "record from standard\ninput and writes the result to standard output"},
    {"--out", Flag::Out, "FILE",
     "write the resulting record here instead\n(- for standard output)"},
    {"--wait-lock", Flag::WaitLock, "",
     "wait while another run holds the --record file\n(default: end at once with 73)"},
    {"--title", Flag::Text, "TEXT", "window caption (TITLE, 50)", Field::TITLE},
    {"--line1", Flag::Text, "TEXT", "message line 1 (LINE_1, 50)", Field::LINE_1},
    {"--line2", Flag::Text, "TEXT", "message line 2 (LINE_2, 50)", Field::LINE_2},
    {"--line3", Flag::Text, "TEXT", "message line 3 (LINE_3, 50)", Field::LINE_3},
    {"--line4", Flag::Text, "TEXT", "message line 4 (LINE_4, 50)", Field::LINE_4},
    {"--buttons", Flag::Buttons, "SET",
     "BUTTON_SET: ok, okcancel, abortignorecancel,\nyesnocancel, yesno, retrycancel, none"},
    {"--labels", Flag::Labels, "A,B,C",
     "own captions of the shown buttons, left to right\n(CUSTOM_CAPTION_1 to 3, 10 characters "
     "each)"},
    {"--default", Flag::Default, "N", "default button 0..3 (DEFAULT_BUTTON)"},
    {"--icon", Flag::Icon, "ICON",
     "ICON_INDEX: stop, error, help, info, warning, inform,\nkey, lock, none"},
    {"--check", Flag::Text, "TEXT", "show the check box with this caption\n(CHECK_CAPTION, 20)",
     Field::CHECK_CAPTION},
    {"--checked", Flag::Checked, "", "tick the check box at the start (CHECK_INITIAL 1)"},
    {"--tip1", Flag::Text, "TEXT", "tip of button 1 (TIP_BT1, 50)", Field::TIP_BT1},
    {"--tip2", Flag::Text, "TEXT", "tip of button 2 (TIP_BT2, 50)", Field::TIP_BT2},
    {"--tip3", Flag::Text, "TEXT", "tip of button 3 (TIP_BT3, 50)", Field::TIP_BT3},
    {"--check-tip", Flag::Text, "TEXT", "tip of the check box (TIP_CHECK, 50)", Field::TIP_CHECK},
    {"--sound", Flag::Sound, "KIND",
     "SOUND_ON 1, SOUND_KIND: default, asterisk,\nquestion, exclamation, hand; off: SOUND_ON 0"},
    {"--countdown", Flag::Countdown, "SECONDS",
     "close by itself after 0 to 32767 seconds\n(COUNTDOWN_SECONDS; 0: no countdown)"},
    {"--position", Flag::Position, "MODE", "placement mode 0..4, or design (POS_MODE)"},
    {"--at", Flag::At, "X,Y", "place the window at X,Y (POS_MODE 4, POS_X, POS_Y)"},
    {"--set", Flag::Set, "FIELD=VALUE",
     "any field by its record name with any value of its\nwidth (texts UTF-8, integers -32768 to "
     "65535)"},
    {"--set-bytes", Flag::SetBytes, "FIELD=HEX",
     "a field's raw bytes in hex (texts padded with spaces)"},
    {"--backend", Flag::Backend, "NAME",
     "headless, qt or tty on Linux, win32 on Windows\n(default: headless with --events; "
     "win32 on\nWindows; on Linux qt when the display opens,\nelse tty on the terminal "
     "(/dev/tty), also with\ninput and output redirected)"},
    {"--events", Flag::Events, "LIST",
     "events of a headless run, comma-separated: click:N,\ntick, tick*K (K from 1 to 1000000),\n"
     "deliver:CONTROL:EVENT, open"},
    {"--refuse", Flag::Refuse, "CONTROL.OP", "refuse an operation (repeatable), or all"},
    {"--show", Flag::Show, "", "print the final form as a text picture"},
    {"--json", Flag::Json, "", "print the answer as one JSON object"},
    {"--trace", Flag::Trace, "FILE",
     "write JSON Lines of deliveries, operations and reports\n(- for standard output)"},
    {"--image-base", Flag::ImageBase, "DIR",
     "folder the icon paths are resolved against\n(default: environment variable "
     "ZORTANA_IMAGE_BASE)"},
    {"--no-sound", Flag::NoSound, "", "window backends play no sound"},
    {"--help", Flag::Help, "", "print this help"},
    {"--version", Flag::Version, "", "print the version"},
}};

// The one-letter spellings scripts expect, and the flag each stands for.
struct ShortName {
  std::string_view letter;
  std::string_view name;
};
constexpr std::array<ShortName, 2> kShortNames{{{"-h", "--help"}, {"-V", "--version"}}};

// The reverse of the lookup in find_flag, for the help: "--help" gives "-h". Empty for a flag
// without a letter.
std::string_view short_name_of(std::string_view name) {
  for (const auto& s : kShortNames) {
    if (s.name == name) return s.letter;
  }
  return {};
}

// The help of --events names the cap of tick*K.
static_assert(dialog::kMaxTickRepeat == 1000000);

// A letter is first replaced by its long name, so "-h" and "--help" reach the same row. Names must
// match whole: no abbreviations and no joined letters. The pointer is into the static table and
// stays valid; null means an unknown flag.
const FlagRow* find_flag(std::string_view name) {
  for (const auto& s : kShortNames) {
    if (s.letter == name) name = s.name;
  }
  for (const auto& row : kFlags) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// Returns the error rather than throwing it, so the throw stands at the call and the reader and
// the compiler both see that control ends there.
CliError usage(const std::string& message) {
  return CliError(kExitUsage, message);
}

// The record value of a friendly name, matched exactly and with case. The message lists the names
// from the same table, so it cannot fall behind it.
template <std::size_t N>
std::int16_t named(const std::array<NamedValue, N>& table, std::string_view flag,
                   const std::string& value) {
  const auto v = find_value(table, value);
  if (!v) {
    throw usage(std::string(flag) + ": unknown value '" + value +
                "' (accepted: " + accepted_names(table) + ")");
  }
  return *v;
}

// Both ends are allowed. The number is held in 64 bits until it is checked, so 40000 for
// --countdown is refused as out of range rather than wrapped into a 16-bit field.
std::int64_t ranged(std::string_view flag, const std::string& value, std::int64_t low,
                    std::int64_t high) {
  const auto n = record::parse_integer(value);
  if (!n || *n < low || *n > high) {
    throw usage(std::string(flag) + ": expected a number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", got '" + value + "'");
  }
  return *n;
}

// Empty parts are kept, since a position has a meaning: "A,,C" gives "A", "" and "C", and an empty
// list gives one empty part. There is thus always at least one part.
std::vector<std::string> split(const std::string& list, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = list.find(separator, start);
    // For the last part at is npos, and npos - start is a count past the end, which substr cuts to
    // the rest of the text.
    parts.push_back(list.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// value is empty for a flag that takes none. Repeated flags follow two rules: plain options keep
// the last value given, while writes and refusals pile up. Because the writes are applied in
// order, a later one to the same field wins, also between different flags such as --title and
// --set.
void apply_flag(const FlagRow& row, const std::string& value, Options& o) {
  const std::string_view name = row.name;
  switch (row.flag) {
    case Flag::Record:
      o.record_path = value;
      break;
    case Flag::Out:
      o.out_path = value;
      break;
    case Flag::WaitLock:
      o.wait_lock = true;
      break;
    case Flag::Text:
      o.writes.push_back(text_write(row.field, value, name));
      break;
    case Flag::Buttons:
      o.writes.push_back(integer_write(Field::BUTTON_SET, named(kButtonSets, name, value)));
      break;
    // Captions are kept as text, not queued as writes: which caption fields they go to depends on
    // BUTTON_SET, known only once the record is read and every other write is applied.
    // build_record then asks label_writes, so --labels may stand before --buttons.
    case Flag::Labels: {
      auto labels = split(value, ',');
      if (labels.size() > 3) throw usage("--labels: at most 3 captions, got " + value);
      // The result is dropped; the call is made so that a caption the field refuses fails here,
      // under this flag's name, before any record is read.
      for (const auto& label : labels) text_write(Field::CUSTOM_CAPTION_1, label, name);
      o.labels = std::move(labels);
      break;
    }
    case Flag::Default:
      o.writes.push_back(integer_write(Field::DEFAULT_BUTTON, ranged(name, value, 0, 3)));
      break;
    case Flag::Icon:
      o.writes.push_back(integer_write(Field::ICON_INDEX, named(kIcons, name, value)));
      break;
    case Flag::Checked:
      o.writes.push_back(FieldWrite{Field::CHECK_INITIAL, "1"});
      break;
    case Flag::Sound: {
      const auto kind = named(kSounds, name, value);
      // "off" clears SOUND_ON only and leaves the SOUND_KIND of the starting record as it is. The
      // marker -1 is never written to the record.
      o.writes.push_back(integer_write(Field::SOUND_ON, kind == kSoundOff ? 0 : 1));
      if (kind != kSoundOff) o.writes.push_back(integer_write(Field::SOUND_KIND, kind));
      break;
    }
    case Flag::Countdown:
      o.writes.push_back(integer_write(Field::COUNTDOWN_SECONDS, ranged(name, value, 0, 32767)));
      break;
    case Flag::Position:
      // "4" sets the mode alone; the coordinates stay those of the record unless other flags write
      // them.
      o.writes.push_back(integer_write(Field::POS_MODE, named(kPositions, name, value)));
      break;
    case Flag::At: {
      const auto xy = split(value, ',');
      if (xy.size() != 2) throw usage("--at: expected X,Y, got '" + value + "'");
      // One flag, three writes: --at=-5,10 gives POS_MODE 4, POS_X -5, POS_Y 10. A --position
      // after it changes the mode again but leaves the coordinates written.
      o.writes.push_back(integer_write(Field::POS_MODE, 4));
      o.writes.push_back(integer_write(Field::POS_X, ranged("--at X", xy[0], -32768, 32767)));
      o.writes.push_back(integer_write(Field::POS_Y, ranged("--at Y", xy[1], -32768, 32767)));
      break;
    }
    case Flag::Set:
      o.writes.push_back(raw_write(value));
      break;
    case Flag::SetBytes:
      o.writes.push_back(bytes_write(value));
      break;
    case Flag::Backend: {
      const auto b = parse_backend(value);
      if (!b)
        throw usage("--backend: unknown value '" + value +
                    "' (accepted: headless, qt, tty, win32)");
      o.backend = b;
      break;
    }
    case Flag::Events: {
      std::string error;
      // The script's presence matters beyond its events: run_dialog passes it to choose_backend.
      o.events = dialog::parse_event_script(value, &error);
      if (!o.events) throw usage("--events: " + error);
      break;
    }
    case Flag::Refuse: {
      // A throwaway rule set, used only to test the text now. The text itself is stored, and
      // open_dialog adds it to the form's own rules.
      dialog::RefusalRules check;
      if (const auto error = check.add(value)) throw usage("--refuse: " + *error);
      o.refusals.push_back(value);
      break;
    }
    case Flag::Show:
      o.show = true;
      break;
    case Flag::Json:
      o.json = true;
      break;
    case Flag::Trace:
      o.trace_path = value;
      break;
    case Flag::ImageBase:
      o.window.image_base = value;
      break;
    case Flag::NoSound:
      o.window.sound = false;
      break;
    case Flag::Help:
      // Parsing goes on after this, so a bad flag later on the line is still an error, and of
      // --help and --version the last one wins.
      o.command = Command::Help;
      break;
    case Flag::Version:
      o.command = Command::Version;
      break;
  }
}

// args[0] is the word "record" itself. The flags of a dialog run are not known here, and the image
// folder variable is not read.
Options parse_record_command(const std::vector<std::string>& args) {
  Options o;
  if (args.size() < 2) throw usage("record: expected 'record show FILE' or 'record new FILE'");
  const std::string& verb = args[1];
  if (verb != "show" && verb != "new") {
    throw usage("record: unknown command '" + verb + "' (accepted: show, new)");
  }
  o.command = verb == "show" ? Command::RecordShow : Command::RecordNew;
  // Each verb takes one option of its own; the other verb's is refused as unknown.
  const std::string extra = verb == "show" ? "--json" : "--force";
  // Tracked apart from o.file, so an empty argument still counts as the FILE given.
  bool have_file = false;
  bool options_ended = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    // Only the first "--" ends the options; after it everything is a FILE, so "record show --
    // --json" reads a file called --json.
    if (!options_ended && args[i] == "--") {
      options_ended = true;
    } else if (options_ended) {
      if (have_file) throw usage("record " + verb + ": one FILE only, got also '" + args[i] + "'");
      o.file = args[i];
      have_file = true;
    } else if (args[i] == extra) {
      (verb == "show" ? o.json : o.force) = true;
    } else if (args[i].starts_with("-") && args[i] != "-") {
      throw usage("record " + verb + ": unknown option '" + args[i] + "' (accepted: " + extra +
                  ")");
    } else if (!have_file) {
      o.file = args[i];
      have_file = true;
    } else {
      throw usage("record " + verb + ": one FILE only, got also '" + args[i] + "'");
    }
  }
  if (!have_file) throw usage("record " + verb + ": missing FILE");
  return o;
}

// Standard output that carries the record carries nothing else: a reader takes its bytes
// as the record.
void refuse_output_beside_record(const Options& o) {
  // With --record - and --out FILE the record goes to the file, so this is empty and --json or
  // --show may print.
  const std::string_view record_flag = record_to_standard_output(o);
  if (record_flag.empty()) return;
  std::string_view other;
  if (o.command == Command::Help) {
    other = "--help";
  } else if (o.command == Command::Version) {
    other = "--version";
  } else if (o.json) {
    other = "--json";
  } else if (o.show) {
    other = "--show";
  } else if (o.trace_path == kStandardStream) {
    other = "--trace -";
  } else {
    return;
  }
  // The hint fits a dialog run only: for --help and --version another place for the record would
  // not be of use.
  const bool dialog = o.command == Command::Dialog;
  throw usage(std::string(other) + " and " + std::string(record_flag) +
              ": both would write to standard output, which carries the record alone" +
              (dialog ? "; name a file with --out FILE" : ""));
}

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "record") return parse_record_command(args);
  Options o;
  // Read before the flags, so --image-base replaces it.
  if (auto base = environment_value("ZORTANA_IMAGE_BASE")) o.window.image_base = std::move(*base);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // "--" ends the options; a dialog run takes no other arguments after it.
    if (arg == "--") {
      if (i + 1 < args.size()) {
        throw usage("unexpected argument '" + args[i + 1] + "' after -- (see zortana --help)");
      }
      break;
    }
    std::optional<std::string> inline_value;
    // Only the first = splits, and only after a leading --: "--set=LINE_1=Hi" is the flag --set
    // with the value "LINE_1=Hi", while "-h=1" stays whole and is unknown.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      // Taken before arg is shortened; afterwards eq + 1 would lie past its end and substr would
      // throw.
      inline_value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    const FlagRow* row = find_flag(arg);
    if (row == nullptr) {
      throw usage(arg.starts_with("-") ? "unknown option '" + arg + "' (see zortana --help)"
                                       : "unexpected argument '" + arg + "' (see zortana --help)");
    }
    std::string value;
    if (!row->value.empty()) {
      // An empty inline value is still a value: "--title=" sets an empty caption.
      if (inline_value) {
        value = *inline_value;
      } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
        // Steps over the value so that the loop does not read it as a flag. A single dash is
        // accepted here, which lets "--at -5,10" and "--record -" work.
        value = args[++i];
      } else {
        // A next argument that starts with -- is the next option, not this one's value.
        throw usage(std::string(row->name) + ": missing " + std::string(row->value) +
                    (i + 1 < args.size()
                         ? " (got '" + args[i + 1] + "'; write " + std::string(row->name) + "=" +
                               args[i + 1] + " for a value that starts with --)"
                         : ""));
      }
    } else if (inline_value) {
      throw usage(std::string(row->name) + " takes no value");
    }
    apply_flag(*row, value, o);
  }
  // Runs after the loop because a clash depends on the whole line: "--json --out -" and "--out -
  // --json" are refused alike.
  refuse_output_beside_record(o);
  return o;
}

// An unset path compares unequal, so a run from the blank record gives false.
bool record_from_standard_input(const Options& o) {
  return o.record_path == kStandardStream;
}

// Gives the flag that sends the record to standard output, worded for messages, or empty when none
// does. --out decides alone when it is present: "--record FILE --out -" prints the record, and
// "--record - --out FILE" does not.
std::string_view record_to_standard_output(const Options& o) {
  if (o.out_path) return o.out_path == kStandardStream ? "--out -" : "";
  return record_from_standard_input(o) ? "--record -" : "";
}

std::string usage_text() {
  std::string text =
      "Usage: zortana [OPTION...]            open the message dialog\n"
      "       zortana record show FILE [--json]\n"
      "       zortana record new FILE [--force]\n"
      "       (FILE - is standard input or output; ./- names a file called -)\n"
      "\n"
      "Builds the exchange record from the blank record (or --record FILE), opens the\n"
      "dialog and reports the answer. Texts are UTF-8 and stored in Windows-1252.\n"
      "A value may also be written --flag=VALUE, which is how to give a value that\n"
      "starts with -- (--title=--x); -- ends the options. Numbers are decimal or 0x\n"
      "hex, with an optional sign before them.\n"
      "\n";
  for (const auto& row : kFlags) {
    // Appended piece by piece: "literal" + std::string(...) trips GCC 12's -Wrestrict at -O3.
    std::string left = "  ";
    if (const auto letter = short_name_of(row.name); !letter.empty()) {
      left += letter;
      left += ", ";
    }
    left += row.name;
    if (!row.value.empty()) {
      left += ' ';
      left += row.value;
    }
    // The help column starts at 26. A left part of 25 characters still has one space before its
    // help; from 26 on the help moves to the next line.
    if (left.size() < 26) {
      left.resize(26, ' ');
    } else {
      left += "\n" + std::string(26, ' ');
    }
    std::string help(row.help);
    for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1)) {
      // Indents each further line of the help to the same column; the search then goes on from the
      // inserted spaces to the next break.
      help.insert(at + 1, std::string(26, ' '));
    }
    text += left + help + "\n";
  }
  // Written by hand, not built from ExitStatus: a status added or changed there has to be changed
  // here too.
  text +=
      "\n"
      "Exit status: 1, 2, 3 button pressed; 4 countdown ran out; 5 window closed\n"
      "without answer; 6 events used up with the form open; 0 record show/new,\n"
      "--help; 64 bad option or value; 65 record (file or standard input) not 575\n"
      "bytes; 66 input unreadable; 69 backend not built or cannot start; 73 output\n"
      "not writable (a record on standard output too), or the --record file locked\n"
      "by another program; 74 --json, --show, --trace - or record show could not be\n"
      "written to standard output; 75 the --record file changed while the dialog was\n"
      "open, so the answer is not in it (--json and the message still say it); 70\n"
      "internal fault; 130 stopped by SIGINT; 143 stopped by SIGTERM (on Windows,\n"
      "130 for Ctrl+C, Ctrl+Break or a closed console).\n"
      "See zortana(1).\n"
      "Report problems (with the output of zortana --version and the command line)\n"
      "to " ZORTANA_BUG_REPORTS ".\n";
  return text;
}

}  // namespace zortana::cli
