// The about window: author header, water-ripple picture and formula guide.
#pragma once

#include <QDialog>

class TFormA : public QDialog {
  Q_OBJECT
 public:
  explicit TFormA(QWidget* parent = nullptr);
};
