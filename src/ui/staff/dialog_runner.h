// Every dialog the staff window opens runs through here, so that a test can
// answer it headless: the default runs it modally.
#pragma once

#include <functional>

class QDialog;

namespace vestara::ui::staff {

/// Runs `dialog` and returns its result (QDialog::Accepted or Rejected).
using DialogRunner = std::function<int(QDialog& dialog)>;
/// Empty: `QDialog::exec`.
void setDialogRunner(DialogRunner runner);
int runDialog(QDialog& dialog);

}  // namespace vestara::ui::staff
