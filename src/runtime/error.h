#pragma once
// The program's one error type: a number and a description, as the message boxes show them
// ("lead-in, number, " : ", description"). Thrown by the runtime, the kit and the platform and
// caught per handler.
#include <QFileDevice>
#include <QString>
#include <stdexcept>

namespace rt {

namespace err {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DiskFull = 61;
constexpr int InputPastEndOfFile = 62;
constexpr int TooManyFiles = 67;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidPropertyValue = 380;
constexpr int DialogCancelled = 32755;
} // namespace err

// The standard description of an error number ("File not found" for 53, ...).
QString errorDescription(int number);

class Error : public std::runtime_error {
public:
    explicit Error(int number);                       // standard description
    Error(int number, const QString &description);
    int number() const { return number_; }
    const QString &description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The text of a failure message box: lead-in, the number, " : ", the description.
QString failureText(const QString &leadIn, const Error &e);

// Maps an errno value onto the error numbers above (ENOENT -> 53, EACCES -> 75, ENOTDIR -> 76, ...).
int errorFromErrno(int errnoValue);
// Maps a failed Qt file operation onto the error numbers: through the errno value it left behind when
// there is one (non-zero), otherwise by Qt's kind of failure (out of resources 61, anything else 75).
int errorFromFileError(QFileDevice::FileError error, int errnoValue);

} // namespace rt
