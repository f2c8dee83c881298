#pragma once
// Keeps the libraries' own chatter off standard error: Qt's warnings (a missing file, an
// unset XDG_RUNTIME_DIR) and the sound library's complaints about absent cards. Set
// ZORTANA_DEBUG=1 to see them. zortana's own one-line errors do not pass through here.

namespace zortana::dialog {

// True when ZORTANA_DEBUG is set to 1.
bool library_messages_wanted();

// Installs a Qt message handler that drops debug, info and warning messages unless
// they are wanted; critical and fatal ones still reach the previous handler, or `sink`
// (one line each) when it is given.
void quiet_qt_messages(void (*sink)(const char* line) = nullptr);

// Silences the ALSA library's error printing unless it is wanted; once per process,
// before the first sound. Nothing happens where ALSA is not installed.
void quiet_sound_library();

}  // namespace zortana::dialog
