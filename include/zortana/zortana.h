/* The message dialog in one call, for C and C++ hosts: fill a WK_ZORTANA record with the
   helpers of <zortana/record.h>, pass it to zortana_show, and read how the dialog ended
   from its result (and the answer fields from the record). C99 and C++, inside or
   outside extern "C"; link with libzorrt (pkg-config zortana, or CMake's
   zortana::zorrt). zortana_show and its four companions are off Windows only: the
   Windows zorrt.dll does not carry them, and hosts there drive the module through COM
   (<zortana/mzor.h>).

     unsigned char record[ZORTANA_RECORD_LENGTH];
     zortana_record_blank(record);
     zortana_record_set_text(record, ZORTANA_FIELD_TITLE, "Guardar cambios");
     int answer = zortana_show(record);      1..3 a button, ZORTANA_TIMED_OUT, ...
     if (answer < 0) puts(zortana_last_error());

   Nothing needs setting up first, and the host keeps no handle. The full object model
   (class objects, form objects, Activate and Deactivate) stays in <zortana/mzor.h> for
   hosts that need it. */
#ifndef ZORTANA_ZORTANA_H
#define ZORTANA_ZORTANA_H

#include <stddef.h>

#include "zortana/record.h"
#include "zortana/version.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What zortana_show returns: how the dialog ended (1 to 6), or why it did not open or
   gave no answer (negative). The two ranges never overlap, and 0 is never returned.

   BT1, BT2 or BT3 was pressed: ANSWER_BUTTON holds 1 to 3, ANSWER_CHECK the check box. */
#define ZORTANA_BUTTON_1 1
#define ZORTANA_BUTTON_2 2
#define ZORTANA_BUTTON_3 3
/* The countdown ran out: ANSWER_TIMEOUT holds the default button's number (1 for none). */
#define ZORTANA_TIMED_OUT 4
/* Closed without an answer (title bar, Escape): the answer fields are as the host left
   them. */
#define ZORTANA_CLOSED 5
/* The event script of ZorrtUseEventScript ran out with the dialog still open; nobody
   answered, and the answer fields are as the host left them. */
#define ZORTANA_EVENTS_ENDED 6

/* The record is a null pointer. */
#define ZORTANA_ERROR_NULL_RECORD (-1)
/* The module M-ZOR.so installed with libzorrt cannot be found or loaded, or gives no
   form object. */
#define ZORTANA_ERROR_NO_MODULE (-2)
/* WK_ZORTANA is shared with other storage already (ZorrtShareRecord). */
#define ZORTANA_ERROR_RECORD_IN_USE (-3)
/* A dialog is open already in this process (one is open at a time). */
#define ZORTANA_ERROR_BUSY (-4)
/* No window may be shown: ZORTANA_BACKEND names no backend or one that cannot start,
   there is no display and no terminal, an event script is set with a real window
   forced, or the call is not on the Qt application's thread. */
#define ZORTANA_ERROR_NO_WINDOW (-5)
/* The window system failed while the dialog was open; nobody answered. */
#define ZORTANA_ERROR_FAILED (-6)
/* The dialog closed itself but the record holds no answer (a fault of zortana). */
#define ZORTANA_ERROR_INTERNAL (-7)

/* The Windows zorrt.dll does not carry these five. */
#ifndef _WIN32
/* Shows the dialog the record describes and returns when it has closed: shares the
   record as WK_ZORTANA, opens the form F-ZOR of the module installed with this libzorrt
   modally on the calling thread, withdraws the record again, and returns one of the
   values above. The record is 575 bytes of the caller's; the dialog writes its answer
   and its placement defaults into it (see <zortana/record.h>). The window is chosen as
   for DoModal (<zortana/mzor.h>, "The window"): the Qt window when a display can be
   opened, else the terminal dialog, and the event script of ZorrtUseEventScript when
   one is set. Call it on the host's user-interface thread (in a Qt host, the thread of
   its QApplication). A record the host has shared itself as WK_ZORTANA may be passed;
   it stays shared. On a negative result zortana_last_error says why (the reason is not
   also written to standard error). */
int zortana_show(unsigned char record[ZORTANA_RECORD_LENGTH]);

/* What zortana_prepare returns (zortana_status_text describes zortana_show's results
   only). The Qt window of the next dialog is being made ready on a helper thread, or is
   ready already (an earlier zortana_prepare, or a Qt dialog has run). */
#define ZORTANA_PREPARED 0
/* The next dialog would not be a Qt window (an event script is set, ZORTANA_BACKEND
   chooses another backend, or there is no display but a terminal): those start at once
   and need no preparation. Nothing was loaded. */
#define ZORTANA_NOTHING_TO_PREPARE 1
/* zortana_prepare can also return ZORTANA_ERROR_NO_WINDOW (a dialog opened now would be
   refused, for the reason zortana_last_error gives: no display and no terminal, a
   ZORTANA_BACKEND that names no backend, a closed standard descriptor, a process forked
   from one that showed or was preparing the Qt window) and ZORTANA_ERROR_FAILED (no
   helper thread could be started; nothing was prepared, and dialogs open as without). */

/* Makes the window of the next zortana_show or DoModal ready ahead of it, so that the
   first dialog opens sooner: where that dialog would be the Qt window (chosen as
   zortana_show chooses it, at this moment), a helper thread loads the Qt plugin, Qt's
   libraries and the Qt plugins the first window loads, and initialises fontconfig;
   nothing of Qt's GUI is made there, so the application object is still made by the
   first dialog, on the thread that opens it. Returns at once (after the display check,
   a connection to the X server) with one of the values above. Optional, and may be
   called at any time, from any thread, any number of times: a dialog opened while the
   preparation runs waits for it to finish, then opens as usual; a later call, or one
   after a dialog, does nothing more. The dialog decides its window anew when it opens
   (a display gone since then is refused as without preparation). Process exit waits
   for a preparation that is still running. The helper thread reads fontconfig's
   settings from the environment: change the environment before calling it, not while
   it runs.

   What it costs a host that then never opens a dialog: the libraries stay mapped and
   fontconfig's configuration stays in memory, about 13 MiB more peak resident memory
   (17.4 MiB against 4.2 MiB for a host that only loaded the module, Debian 12 with Qt
   6.4; bench/README.md), and one short-lived helper thread, which takes no signals. A
   child forked while it runs cannot show the Qt window (its DoModal is refused with one
   line); a child forked after it has finished can. Not on Windows. */
int zortana_prepare(void);

/* One line saying why the calling thread's last zortana_show or zortana_prepare returned
   a negative value, naming what it looked at (the module's path, the setting); "" when
   it did not, or before the first call. Each thread has its own; the text stays valid
   until that thread calls zortana_show or zortana_prepare again. Never NULL. */
const char* zortana_last_error(void);

/* A short fixed description of any zortana_show result, e.g. "button 2 was pressed";
   "unknown status" for a value that is none of them. Never NULL. */
const char* zortana_status_text(int status);

/* The version of the libzorrt loaded at run time, e.g. "2026.4.22"; compare it with
   ZORTANA_VERSION, the version of the header compiled against. */
const char* zortana_version(void);
#endif

/* The record services of the full object model, for hosts that open the form
   themselves and for scripted runs of zortana_show.

   Makes the host's storage the exchange record of that name and length in this
   process: the dialog binds the same bytes. Share WK_ZORTANA before DoModal and keep the
   bytes alive while a modal run is open; withdrawn (and perhaps shared anew with other
   storage) between runs, the record is bound anew at the next delivery, so the dialog
   never writes to bytes the host took back. Returns
      0  shared (also when the same storage is shared again under the same name);
     -1  a null or empty name, null bytes or a length of 0;
     -2  the name is already shared with other storage;
     -3  the name is WK_ZORTANA and the length is not 575. */
int ZorrtShareRecord(const char* name, void* bytes, size_t length);
/* Withdraws a shared name (the storage stays the host's and the dialog stops using it). */
void ZorrtWithdrawRecord(const char* name);
/* Makes the next modal runs take their events from this script instead of a window
   (e.g. "click:2" or "tick*30"; see the headless backend), for tests and scripted
   hosts. Ticks reach the form only while its countdown runs. A null or empty script
   means none: the runs show a real window again. Returns 0, or -1 with one message
   line (see "Messages" in <zortana/mzor.h>) when the script does not parse or is longer
   than 1 MiB (1,048,576 bytes); the script in use then stays. */
int ZorrtUseEventScript(const char* script);

/* Receives one message of zorrt: a line of text without its newline, valid during the
   call; context is what was given to ZorrtSetMessageHandler. */
typedef void (*ZorrtMessageHandler)(const char* line, void* context);
/* Sends zorrt's messages to the handler instead of standard error (see "Messages" in
   <zortana/mzor.h>). The handler is called on the thread whose call to zorrt has
   something to say, one line at a time (so it must not wait for another thread's call to
   zorrt), and may call zorrt again itself; once this returns, the previous handler is
   not running and is not called again. A null handler sends the messages back to
   standard error, taken to be what descriptor 2 is at this moment. A refusal of
   zortana_show is not a message: it is kept for zortana_last_error. */
void ZorrtSetMessageHandler(ZorrtMessageHandler handler, void* context);

#ifdef __cplusplus
}
#endif

#endif
