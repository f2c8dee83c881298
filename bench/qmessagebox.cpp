// The smallest Qt message box for comparison: a question with Yes, No and Cancel, a
// warning icon and a check box, as zortana's dialog in the figures.
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMessageBox box(QMessageBox::Warning, "Figures", "El documento ha cambiado.",
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::No);
  box.setCheckBox(new QCheckBox(QString::fromUtf8("No preguntar más")));
  return box.exec();
}
