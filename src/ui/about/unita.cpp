/*
 * Sets up the about dialog: title and right-to-left layout.
 */
#include "ui/about/unita.h"

TFormA::TFormA(QWidget* parent) : QDialog(parent) {
  setObjectName("FormA");
  setWindowTitle(QStringLiteral("درباره برنامه"));
  setLayoutDirection(Qt::RightToLeft);
}
