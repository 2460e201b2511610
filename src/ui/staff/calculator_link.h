// What the staff window needs of the main window: its base-data boxes, its
// decree inputs and the decree whose results it shows.
#pragma once

#include <optional>
#include <string>

#include "calc/controls.h"
#include "store/decree.h"

namespace vestara::ui::staff {

class CalculatorLink {
 public:
  virtual ~CalculatorLink() = default;

  /// Puts the base data into the seven base-data boxes.
  virtual void setBaseData(const vestara::calc::BaseDataLines& base) = 0;
  /// Puts an employee's name and decree inputs into the boxes and brings the
  /// window forward; the shown results no longer belong to them.
  virtual void setDecreeInputs(const std::string& name, const vestara::store::InputTexts& inputs) = 0;
  /// Empties the shown results (every amount back to the opening zero, the
  /// total blank), so another employee's amounts never stay on screen.
  virtual void clearResults() = 0;
  /// Shows a stored decree as it was made, read-only, until `endReadOnly`.
  virtual void showStoredDecree(const std::string& name, const vestara::calc::BaseDataLines& base,
                                const vestara::store::Decree& decree) = 0;
  virtual void endReadOnly() = 0;
  struct Shown {
    vestara::store::Decree decree;     // employee and year left empty
    vestara::calc::BaseDataLines base;  // the base data it was computed with
  };
  /// The decree of the last successful press while its results are shown;
  /// nothing otherwise.
  virtual std::optional<Shown> shownDecree() const = 0;
};

}  // namespace vestara::ui::staff
