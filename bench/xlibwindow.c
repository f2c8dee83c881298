/* The lightest window for comparison: a bare Xlib top-level window titled "Figures" that
 * draws the message in the server's default font, without toolkit, buttons or icon. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <string.h>

int main(void) {
  Display* dpy = XOpenDisplay(NULL);
  if (dpy == NULL) return 1;
  const int screen = DefaultScreen(dpy);
  const Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, 360, 120, 0,
                                       BlackPixel(dpy, screen), WhitePixel(dpy, screen));
  XStoreName(dpy, w, "Figures");
  XSelectInput(dpy, w, ExposureMask);
  XMapWindow(dpy, w);
  const char* text = "El documento ha cambiado.";
  for (;;) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == Expose && ev.xexpose.count == 0)
      XDrawString(dpy, w, DefaultGC(dpy, screen), 20, 50, text, (int)strlen(text));
  }
}
