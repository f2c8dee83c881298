/* The module's version and description, shared by its version block and its
   MODULEINFO recipe (this file is read by the resource compiler as well). */
#pragma once

#define MZOR_VERSION_NUMBERS 2026, 4, 0, 22
#define MZOR_VERSION_TEXT "2026.4.22"
#define MZOR_INTERNAL_NAME "M-ZOR"
#define MZOR_ORIGINAL_FILENAME "M-ZOR.dll"
#define MZOR_COMMENTS "Sustituye a la rutina que muestra los mensajes"
