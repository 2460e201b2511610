/*
 * Builds an empty right-to-left form named "Form2".
 */
#include "ui/report/unit2.h"

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
  setObjectName("Form2");
  setLayoutDirection(Qt::RightToLeft);
}
