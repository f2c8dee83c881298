// The smallest Qt message box for comparison: a question with Yes, No and Cancel.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMessageBox box(QMessageBox::Warning, "Figures", "El documento ha cambiado.",
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::No);
  return box.exec();
}
