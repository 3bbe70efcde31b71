#include "window/platform/web_links.h"

#include <QDesktopServices>
#include <QUrl>

namespace kiv {

void openWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // Only web addresses are ever handed over, never a file or a program.
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))) {
        QDesktopServices::openUrl(url);
    }
}

} // namespace kiv
