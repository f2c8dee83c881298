/* The stock Windows message box for comparison: MessageBoxW with Yes, No and Cancel,
 * a warning icon and the second button as default. */
#include <windows.h>

int main(void) {
  return MessageBoxW(NULL, L"El documento ha cambiado.", L"Figures",
                     MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
}
