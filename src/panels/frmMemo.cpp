/*
 * Lists the memo files of one folder, shows the selected one in a text box and writes the box back
 * to its file when the text changes. The selection in File1 is the only record of which memo is
 * open, so each save builds its path from it. The caption of Loading is state shared by the
 * handlers: Memo_Change returns at once unless it is "0", so the others mark themselves busy
 * before they fill the box and go back to idle on their way out, after a failure too. Errors of
 * the file work end in a message box.
 */
#include "panels/frmMemo.h"

#include "forms/dialogs.h"
#include "runtime/appfolder.h"
#include "runtime/clock.h"
#include "runtime/error.h"
#include "runtime/textfile.h"
#include "runtime/texts.h"
#include "shell/Main.h"
#include "shell/services/filetext.h"
#include "shell/services/findinlist.h"
#include "shell/services/services.h"

#include <QFileInfo>

using namespace forms;

namespace {

// Must agree with the pattern "*.mem" given to File1, or a memo just created would not appear in
// the list.
const QString kExtension = QStringLiteral(".mem");
const QString kBusy = QStringLiteral("1");
const QString kIdle = QStringLiteral("0");
const QString kBeep = QStringLiteral("Beep.wav");

// The longest file name the file system takes, in bytes.
constexpr qsizetype kMaxFileNameBytes = 255;

} // namespace

frmMemo::frmMemo()
    : PanelForm(QStringLiteral("frmMemo"), QStringLiteral("Tavimor-MEMO")), File1(*this, QStringLiteral("File1")),
      Memo(*this, QStringLiteral("Memo"), true), Loading(*this, QStringLiteral("Loading")),
      memCreate(*this, QStringLiteral("memCreate")), memDelete(*this, QStringLiteral("memDelete")),
      Shape1(*this, QStringLiteral("Shape1"), vbShapeRectangle), Shape2(*this, QStringLiteral("Shape2"), vbShapeRectangle)
{
    File1.Move(120, 120, 2475, 1380);
    File1.setPattern(QStringLiteral("*.mem"));
    File1.setBackColor(colors::Black);
    File1.setForeColor(colors::Grey);
    File1.setFont(QString::fromLatin1(design::kDisplayFont), 9.75, true);
    Memo.Move(120, 1680, 4395, 2595);
    Memo.setScrollBars(true, true);
    Memo.setBackColor(colors::Black);
    Memo.setForeColor(colors::Grey);
    Memo.setFont(QString::fromLatin1(design::kFixedFont), 9);
    Loading.Move(2640, 60, 315, 195);
    // Has to start as idle, because Memo_Change saves only while the caption equals kIdle.
    Loading.setCaption(kIdle);
    Loading.setVisible(false);
    design::labelButton(memCreate, QStringLiteral("Create"), 2760, 300, 1770, 285, 14.25, true);
    design::labelButton(memDelete, QStringLiteral("Delete"), 2760, 900, 1770, 330, 14.25, true);
    Shape1.Move(60, 60, 2595, 1515);
    Shape1.setBorderColor(colors::Grey);
    Shape2.Move(60, 1620, 4515, 2715);
    Shape2.setBorderColor(colors::Grey);

    File1.Click = [this] { File1_Click(); };
    Memo.Change = [this] { Memo_Change(); };
    memCreate.Click = [this] { memCreate_Click(); };
    memDelete.Click = [this] { memDelete_Click(); };
    MouseMove = [this](const MouseArgs &) { Form_MouseMove(); };
    File1.MouseMove = [this](const MouseArgs &) { File1_MouseMove(); };
    Memo.MouseMove = [this](const MouseArgs &) { Memo_MouseMove(); };
    memCreate.MouseMove = [this](const MouseArgs &) { memCreate_MouseMove(); };
    memDelete.MouseMove = [this](const MouseArgs &) { memDelete_MouseMove(); };
}

void frmMemo::Form_Load()
{
    attachToMain();
    try {
        File1.setPath(GetAppFolder() + QStringLiteral("Memo"));
    } catch (const rt::Error &e) {
        MsgBox(rt::failureText(QStringLiteral("Error loading memo list - "), e));
    }
}

QString frmMemo::MemoFolder()
{
    return GetAppFolder() + QStringLiteral("Memo") + rt::pathSeparator();
}

QString frmMemo::HeaderLine()
{
    // One reading of the clock serves both the date and the time, so the two cannot fall on
    // different sides of midnight.
    const QDateTime now = rt::now();
    return QStringLiteral("Memo for ") + rt::shortDateText(now.date()) + QStringLiteral(" at ") + rt::timeText(now.time());
}

bool frmMemo::IsValidSubject(const QString &subject)
{
    if (subject.isEmpty() || subject == QLatin1String(".") || subject == QLatin1String("..")) return false;
    // An unpaired surrogate has no UTF-8 form: toUtf8 would put a replacement character in its
    // place, and the file name would no longer match the subject.
    if (!subject.isValidUtf16()) return false;
    for (const QChar c : subject) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) return false;
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    }
    // The limit counts UTF-8 bytes, extension included, not characters. The extension takes 4, so
    // 251 ASCII letters just fit (251 + 4 = 255), while of letters that need two bytes each only
    // 125 do (250 + 4 = 254).
    return (subject + kExtension).toUtf8().size() <= kMaxFileNameBytes;
}

void frmMemo::ShowMemoCount()
{
    // The number comes from the rows of File1, so after a memo is created or deleted the list has
    // to be refreshed before this call.
    get<Main>().MemoMess.setCaption(MemoCountMessage(File1.ListCount()));
}

// ---- Opening and saving ---------------------------------------------------------------------

void frmMemo::File1_Click()
{
    // Nothing is selected when the program clears the selection: there is no memo to open.
    if (File1.ListIndex() < 0) return;
    try {
        // Filling the box changes its text; the busy mark keeps Memo_Change from writing the memo
        // back while it is still being read.
        Loading.setCaption(kBusy);
        encoding_ = ReadFileIntoBox(MemoFolder() + File1.FileName(), Memo);
        Loading.setCaption(kIdle);
    } catch (const rt::Error &e) {
        // Without this reset the caption would stay busy after a failed read, and later edits
        // would go unsaved without a message.
        Loading.setCaption(kIdle);
        CloseFile1AfterFailure();
        // The box no longer shows this memo's text: keep it from being saved over the memo by
        // leaving no memo selected.
        File1.setListIndex(-1);
        MsgBox(rt::failureText(QStringLiteral("Error opening memo - "), e));
    }
}

void frmMemo::Memo_Change()
{
    // The whole text is written at each change, so there is no separate save step. Any caption
    // other than "0" counts as busy.
    if (Loading.Caption() != kIdle) return;
    try {
        // With no memo selected the path is the folder itself, which cannot be written.
        WriteTextFile(MemoFolder() + File1.FileName(), Memo.Text(), encoding_);
    } catch (const rt::Error &e) {
        CloseFile1AfterFailure();
        MsgBox(rt::failureText(QStringLiteral("Error saving memo - "), e));
    }
}

// ---- Create and delete ----------------------------------------------------------------------

void frmMemo::memCreate_Click()
{
    Loading.setCaption(kBusy);
    const QString subject = InputBox(QStringLiteral("Enter the subject title"), QStringLiteral("Subject"), QString());
    // An empty answer ends the command before any file is touched; the busy mark set above has to
    // be taken back here, since this path does not reach the resets below.
    if (subject.isEmpty()) {
        Loading.setCaption(kIdle);
        return;
    }
    // From here on a refused subject and a failed file operation leave through the same catch,
    // which restores idle and shows the message.
    try {
        // A subject names a file inside the Memo folder and nothing else.
        if (!IsValidSubject(subject)) throw rt::Error(rt::err::BadFileNameOrNumber);
        const QString name = subject + kExtension;
        const QString path = MemoFolder() + name;

        // A memo of that subject already exists: it is opened as it stands, never rewritten.
        if (!QFileInfo(path).isFile()) {
            rt::TextFile &file = rt::file1();
            file.openOutput(path);
            Memo.setText(HeaderLine() + QStringLiteral("\r\n"));
            file.printLine(HeaderLine() + QStringLiteral("\r\n"));
            file.close();
        }

        // The list is read again first, or a new file would have no row to find. Selecting the row
        // then runs File1_Click, which reads the file into the box and sets encoding_; a memo that
        // already existed is opened in the same way.
        File1.Refresh();
        File1.setListIndex(rt::toInt16(double(FindInSortedList(File1, name))));
        Loading.setCaption(kIdle);
        Show();
        Memo.SetFocus();
        ShowMemoCount();
        PlaySoundFile(kBeep);
    } catch (const rt::Error &e) {
        Loading.setCaption(kIdle);
        CloseFile1AfterFailure();
        MsgBox(rt::failureText(QStringLiteral("Error creating memo - "), e));
    }
}

void frmMemo::memDelete_Click()
{
    // Without a selection there is no file name, and the path to delete would be the folder
    // itself.
    if (File1.ListIndex() < 0) return;
    try {
        Loading.setCaption(kBusy);
        // Read once, before the question, so that the file named in the question is the one
        // deleted.
        const QString name = File1.FileName();
        if (MsgBox(QStringLiteral("Are you sure you want to delete ") + name + QStringLiteral("?"), vbQuestion + vbYesNo,
                   QStringLiteral("Delete memo?")) != vbYes) {
            Loading.setCaption(kIdle);
            return;
        }
        // If the delete fails, the steps after it are skipped, so the list and the box stay as
        // they were.
        rt::killFile(MemoFolder() + name);
        File1.Refresh();
        // Done while still busy: in the idle state this change would make Memo_Change try to save
        // an empty text.
        Memo.setText(QString());
        Loading.setCaption(kIdle);
        ShowMemoCount();
        PlaySoundFile(kBeep);
    } catch (const rt::Error &e) {
        Loading.setCaption(kIdle);
        MsgBox(rt::failureText(QStringLiteral("Error deleting memo - "), e));
    }
}

// ---- Hover ----------------------------------------------------------------------------------

void frmMemo::ResetMenuColours()
{
    memCreate.setForeColor(colors::Orange);
    memDelete.setForeColor(colors::Orange);
}

// No handler tells when the mouse leaves a button, so moves over the panel, the list and the box
// turn the buttons orange again.
void frmMemo::Form_MouseMove() { ResetMenuColours(); }
void frmMemo::File1_MouseMove() { ResetMenuColours(); }
void frmMemo::Memo_MouseMove() { ResetMenuColours(); }

void frmMemo::LightMenu(Label &button)
{
    // Resetting both first leaves at most one button yellow, even when the mouse goes straight
    // from one to the other.
    ResetMenuColours();
    button.setForeColor(colors::Yellow);
}

void frmMemo::memCreate_MouseMove() { LightMenu(memCreate); }
void frmMemo::memDelete_MouseMove() { LightMenu(memDelete); }
