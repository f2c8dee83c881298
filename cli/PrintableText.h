#pragma once
// Text that zortana echoes in its messages (values, paths, library errors), made safe for
// one line of a terminal: control characters are shown escaped, so a message stays one
// line and no byte of it can move the cursor, change colours or retitle the window.

#include <string>
#include <string_view>

namespace zortana::cli {

// Valid printable UTF-8 stays as it is (accents, ✓). Shown escaped: \n \r \t \e, the other
// C0 characters and DEL as \xNN, the C1 characters U+0080..U+009F as the bytes of their
// UTF-8 form (\xc2\x9b), and every byte that is not part of valid UTF-8 (a lone \x9b,
// overlong forms, surrogates, beyond U+10FFFF, a cut sequence) as \xNN.
std::string printable_text(std::string_view text);

// Prints "zortana: " and the printable form of the message, one line on standard error.
// Every error and warning line of zortana goes out through here.
void print_message(std::string_view message);

}  // namespace zortana::cli
