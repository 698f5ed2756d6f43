#pragma once
// Records the addresses handed to the desktop. Install with
// QDesktopServices::setUrlHandler(scheme, &recorder, "open").

#include <QObject>
#include <QUrl>

#include <vector>

namespace brivna::test {

class OpenedUrls : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

}  // namespace brivna::test
