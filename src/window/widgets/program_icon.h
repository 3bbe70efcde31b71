#pragma once

#include <QIcon>
#include <QPixmap>

namespace kiv {

// The program's icon, drawn rather than shipped so that the window needs no resource files.
QPixmap programPixmap(int size);
QIcon programIcon();

} // namespace kiv
