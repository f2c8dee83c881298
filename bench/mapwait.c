/* Runs a command under an X display and prints, in milliseconds from just before it
 * was started, when its first top-level window was mapped and when it ended, and the
 * command's own peak resident memory in KiB: its VmHWM, read just before it is sent
 * SIGTERM. (wait4's ru_maxrss would not do: it counts the pages this process had when
 * it forked, so a small command would show at least mapwait's own size.)
 *
 *   mapwait [-e] [-w] [-s MS] -- COMMAND [ARG...]
 *     -e     let the command end by itself after its window was mapped
 *     -w     a Wine program: its window is override-redirect (Wine manages its windows
 *            itself) and belongs to a process that Wine started beside the command, so
 *            any process's window counts, and that process is the one measured and
 *            sent SIGTERM together with the command
 *     -s MS  otherwise wait MS after the mapping (default 300), then send SIGTERM
 *
 * Prints "mapped_ms ended_ms peak_kib status"; peak_kib is 0 with -e, where the
 * command ends by itself and nothing reads it in time. Without a window manager every
 * top-level window is a child of the root window, so its MapNotify arrives on the
 * root's substructure. Exits 1 when no window was mapped within 30 s. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* The window's _NET_WM_PID, or 0 when it has none. */
static long window_pid(Display* dpy, Window w) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  long pid = 0;
  const Atom net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);
  if (XGetWindowProperty(dpy, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data != NULL) {
    if (count == 1 && format == 32) pid = (long)*(unsigned long*)data;
    XFree(data);
  }
  return pid;
}

/* Whether the event maps a real top-level window of the command (not a tooltip or menu,
 * and not a window of another client); *owner is the pid the window names, or 0. */
static int is_top_level_map(Display* dpy, const XEvent* ev, pid_t child, int wine, long* owner) {
  if (ev->type != MapNotify || (ev->xmap.override_redirect && !wine)) return 0;
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, ev->xmap.window, &a)) return 0;
  *owner = window_pid(dpy, ev->xmap.window);
  return a.width > 1 && a.height > 1 && (wine || *owner == 0 || *owner == (long)child);
}

/* The process's peak resident set size in KiB (VmHWM), 0 when it cannot be read. */
static long peak_rss_kib(pid_t pid) {
  char path[64], line[256];
  long kib = 0;
  snprintf(path, sizeof path, "/proc/%ld/status", (long)pid);
  FILE* f = fopen(path, "r");
  if (f == NULL) return 0;
  while (fgets(line, sizeof line, f) != NULL)
    if (sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  fclose(f);
  return kib;
}

int main(int argc, char** argv) {
  int wait_end = 0, wine = 0, settle = 300, i = 1;
  for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (strcmp(argv[i], "-e") == 0)
      wait_end = 1;
    else if (strcmp(argv[i], "-w") == 0)
      wine = 1;
    else if (strcmp(argv[i], "-s") == 0 && i + 1 < argc)
      settle = atoi(argv[++i]);
    else {
      fprintf(stderr, "mapwait: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (i + 1 >= argc) {
    fprintf(stderr, "usage: mapwait [-e] [-w] [-s MS] -- COMMAND [ARG...]\n");
    return 2;
  }
  char** command = argv + i + 1;

  Display* dpy = XOpenDisplay(NULL);
  if (dpy == NULL) {
    fprintf(stderr, "mapwait: cannot open display\n");
    return 2;
  }
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);

  const double start = now_ms();
  const pid_t pid = fork();
  if (pid == 0) {
    /* The command's output is not wanted, and a helper it leaves running (a bus that
     * autolaunches) must not hold the caller's pipe open. */
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execvp(command[0], command);
    _exit(127);
  }
  double mapped = -1;
  long owner = 0;
  struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
  while (mapped < 0 && now_ms() - start < 30000) {
    while (XPending(dpy) > 0) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (mapped < 0 && is_top_level_map(dpy, &ev, pid, wine, &owner)) mapped = now_ms() - start;
    }
    if (mapped < 0) poll(&p, 1, 100);
  }
  long peak_kib = 0;
  if (mapped < 0 || !wait_end) {
    if (mapped >= 0) usleep((useconds_t)settle * 1000u);
    const pid_t measured = wine && owner > 0 ? (pid_t)owner : pid;
    peak_kib = peak_rss_kib(measured);
    if (measured != pid) kill(measured, SIGTERM);
    kill(pid, SIGTERM);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const double ended = now_ms() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  printf("%.1f %.1f %ld %d\n", mapped, ended, peak_kib, code);
  XCloseDisplay(dpy);
  return mapped < 0 ? 1 : 0;
}
