#include "ui/staff/dialog_runner.h"

#include <QDialog>

namespace vestara::ui::staff {
namespace {

DialogRunner& runner() {
  static DialogRunner r;
  return r;
}

}  // namespace

void setDialogRunner(DialogRunner r) { runner() = std::move(r); }

int runDialog(QDialog& dialog) { return runner() ? runner()(dialog) : dialog.exec(); }

}  // namespace vestara::ui::staff
