#pragma once
// List files that the media player steps through: ".m3u"/".m3u8" (one entry a line, "#" lines are
// comments) and ".asx" with its siblings ".wax", ".wvx", ".wmx" (XML, the first <ref href="..."/>
// of each <entry>). Entries that are paths are taken against the list's own folder.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace platform {

// Whether the path names a list file, by its extension (any case).
bool isMediaListPath(const QString &path);

// The entries of the list file at the path, in file order. An unreadable file gives no entries.
QList<QUrl> readMediaList(const QString &path);

// The entries of list texts; baseFolder is the folder that relative paths are taken against.
// utf8Only: the text is UTF-8 (".m3u8"); otherwise text that is no valid UTF-8 is read as Latin-1.
QList<QUrl> parseM3u(const QByteArray &bytes, const QString &baseFolder, bool utf8Only = false);
QList<QUrl> parseAsx(const QByteArray &bytes, const QString &baseFolder);

// One entry's text as a URL: a URL with a scheme stays as it is, a path becomes a local file,
// relative ones against baseFolder. Backslashes count as separators when the path does not exist
// as written. An empty text gives an empty URL.
QUrl mediaEntryUrl(const QString &text, const QString &baseFolder);

} // namespace platform
