#include "ui/staff/dialog_runner.h"

#include <QDialog>

#include "ui/common/accessible.h"

namespace vestara::ui::staff {
namespace {

DialogRunner& runner() {
  static DialogRunner r;
  return r;
}

}  // namespace

void setDialogRunner(DialogRunner r) { runner() = std::move(r); }

int runDialog(QDialog& dialog) {
  // Named and reached by keyboard as it is shown, whoever built it.
  common::makeAccessible(&dialog);
  return runner() ? runner()(dialog) : dialog.exec();
}

}  // namespace vestara::ui::staff
