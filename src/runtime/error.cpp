#include "runtime/error.h"

#include <cerrno>

namespace rt {

QString errorDescription(int number)
{
    switch (number) {
    case 3: return QStringLiteral("Return without GoSub");
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 54: return QStringLiteral("Bad file mode");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 67: return QStringLiteral("Too many files");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 380: return QStringLiteral("Invalid property value");
    case 32755: return QStringLiteral("Cancel was selected.");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

Error::Error(int number) : Error(number, errorDescription(number)) {}

Error::Error(int number, const QString &description)
    : std::runtime_error(QString::number(number).append(QStringLiteral(" : ")).append(description).toStdString()),
      number_(number), description_(description)
{
}

QString failureText(const QString &leadIn, const Error &e)
{
    return leadIn + QString::number(e.number()) + QStringLiteral(" : ") + e.description();
}

int errorFromErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT: return err::FileNotFound;
    case ENOTDIR: return err::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return err::PathFileAccessError;
    case ENAMETOOLONG:
    case EINVAL: return err::BadFileNameOrNumber;
    case ENOSPC: return err::DiskFull;
    case EMFILE: return err::TooManyFiles;
    default: return err::PathFileAccessError;
    }
}

int errorFromFileError(QFileDevice::FileError error, int errnoValue)
{
    if (errnoValue != 0)
        return errorFromErrno(errnoValue);
    return error == QFileDevice::ResourceError ? err::DiskFull : err::PathFileAccessError;
}

} // namespace rt
