/*
 * Turns the bytes of a playlist into a flat list of URLs. readMediaList reads the whole file,
 * picks the XML or the line parser by extension alone and passes on the list's own folder. Both
 * parsers hand each entry's text to mediaEntryUrl, which decides between a URL and a local path.
 * Trouble shows as fewer or no entries, not as an error.
 */
#include "platform/media_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace platform {

namespace {

QString suffixOf(const QString &path) { return QFileInfo(path).suffix().toLower(); }

bool isM3u(const QString &suffix) { return suffix == u"m3u" || suffix == u"m3u8"; }

bool isAsx(const QString &suffix)
{
    return suffix == u"asx" || suffix == u"wax" || suffix == u"wvx" || suffix == u"wmx";
}

QString decodeText(const QByteArray &bytes, bool utf8Only)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // One invalid sequence makes the whole text Latin-1, not just the bad bytes: a lone E9 byte
    // then reads as "é". With utf8Only the decoder's replacement characters stay.
    if (!utf8Only && utf8.hasError())
        text = QString::fromLatin1(bytes);
    // A mark left in front would hide the "#" of a first comment line from parseM3u, which would
    // then take the line for an entry.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Hand-written lists often carry a bare "&" in their URLs; make those well-formed before parsing.
QByteArray escapeBareAmpersands(const QByteArray &bytes)
{
    // In "?a=1&b=2" the "&" is escaped, as no ";" closes a name after it; "&amp;" and "&#38;" stay
    // as they are.
    static const QRegularExpression bare(QStringLiteral("&(?!(?:[A-Za-z]+|#[0-9]+|#[xX][0-9A-Fa-f]+);)"));
    // Latin-1 maps every byte onto one character and back, whatever the list's own encoding.
    QString text = QString::fromLatin1(bytes);
    text.replace(bare, QStringLiteral("&amp;"));
    return text.toLatin1();
}

QString attributeNoCase(const QXmlStreamAttributes &attributes, QStringView name)
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.name().compare(name, Qt::CaseInsensitive) == 0)
            return a.value().toString();
    }
    return {};
}

} // namespace

bool isMediaListPath(const QString &path)
{
    const QString suffix = suffixOf(path);
    return isM3u(suffix) || isAsx(suffix);
}

QUrl mediaEntryUrl(const QString &text, const QString &baseFolder)
{
    const QString entry = text.trimmed();
    if (entry.isEmpty())
        return {};
    // A scheme of two letters or more ("file:", "http:"); "C:" is a drive, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(entry).hasMatch()) {
        const QUrl url(entry);
        // Text that only looks like a URL falls through and is tried as a path.
        if (url.isValid())
            return url;
    }
    const QDir base(baseFolder);
    // An absolute entry ignores the base; "../a.mp3" against "/music/lists" gives "/music/a.mp3".
    QString path = QDir::cleanPath(base.absoluteFilePath(entry));
    // The path as written wins when it exists. The variant with slashes replaces it only if that
    // file is there, so a missing file still yields a URL.
    if (!QFileInfo::exists(path) && entry.contains(u'\\')) {
        QString withSlashes = entry;
        withSlashes.replace(u'\\', u'/');
        const QString other = QDir::cleanPath(base.absoluteFilePath(withSlashes));
        if (QFileInfo::exists(other))
            path = other;
    }
    return QUrl::fromLocalFile(path);
}

QList<QUrl> parseM3u(const QByteArray &bytes, const QString &baseFolder, bool utf8Only)
{
    QList<QUrl> entries;
    const QString text = decodeText(bytes, utf8Only);
    // Trimming each line also drops the "\r" of CRLF endings.
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QString entry = line.trimmed().toString();
        if (entry.isEmpty() || entry.startsWith(u'#'))
            continue;
        const QUrl url = mediaEntryUrl(entry, baseFolder);
        if (!url.isEmpty())
            entries.append(url);
    }
    return entries;
}

QList<QUrl> parseAsx(const QByteArray &bytes, const QString &baseFolder)
{
    QList<QUrl> entries;
    QXmlStreamReader xml(escapeBareAmpersands(bytes));
    int entryDepth = 0; // inside how many <entry> elements
    bool entryHasRef = false;
    // A parse error also makes atEnd() true, which ends the loop.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name().compare(u"entry", Qt::CaseInsensitive) == 0) {
                ++entryDepth;
                entryHasRef = false;
            } else if (entryDepth > 0 && !entryHasRef && xml.name().compare(u"ref", Qt::CaseInsensitive) == 0) {
                // Further <ref>s of an entry are fall-backs for the same item.
                const QUrl url = mediaEntryUrl(attributeNoCase(xml.attributes(), u"href"), baseFolder);
                // A <ref> without a usable href leaves the flag unset, so the entry's next one
                // gets its turn.
                if (!url.isEmpty()) {
                    entries.append(url);
                    entryHasRef = true;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (entryDepth > 0 && xml.name().compare(u"entry", Qt::CaseInsensitive) == 0)
                --entryDepth;
        }
    }
    // A malformed tail keeps the entries read before it.
    return entries;
}

QList<QUrl> readMediaList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const QString folder = QFileInfo(path).absolutePath();
    const QString suffix = suffixOf(path);
    if (isAsx(suffix))
        return parseAsx(bytes, folder);
    return parseM3u(bytes, folder, suffix == u"m3u8");
}

} // namespace platform
