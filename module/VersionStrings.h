/* The module's version and description, shared by its version block, its MODULEINFO
   recipe and its type library (this file is read by the resource compiler as well).
   These numbers belong to the module's design and stay as they are whatever the
   package's version (zortana/version.h) becomes. */
#pragma once

#define MZOR_VERSION_NUMBERS 2026, 4, 0, 22
#define MZOR_VERSION_TEXT "2026.4.22"
#define MZOR_TYPELIB_MAJOR 2026
#define MZOR_TYPELIB_MINOR 4
#define MZOR_INTERNAL_NAME "M-ZOR"
#define MZOR_ORIGINAL_FILENAME "M-ZOR.dll"
#define MZOR_COMMENTS "Sustituye a la rutina que muestra los mensajes"
