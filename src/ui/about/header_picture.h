// The picture of the about window's header: a lake at sunset, painted by
// code at any size so it needs no image file.
#pragma once

#include <QImage>
#include <QSize>

namespace vestara::ui::about {

/// Paints the lake scene at the given size (RGB32).
QImage paintHeaderPicture(const QSize& size);

}  // namespace vestara::ui::about
