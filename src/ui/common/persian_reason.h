// A reason from below the windows as a clerk reads it: the engine's, the
// files' and the system's English forms in Persian, a Persian reason as it is.
#pragma once

#include <QString>
#include <string_view>

namespace vestara::ui::common {

/// «"۱۲x" عدد نیست» for the engine's conversion messages, the system's
/// common reasons (a full disk, no permission) in Persian; anything else in
/// English said in Persian with the system's words kept for whoever helps.
QString persianReason(std::string_view reason);

}  // namespace vestara::ui::common
