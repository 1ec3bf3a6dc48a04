/*
 * Runs the playlist editor: drive, folder and file lists supply full paths to a playlist box,
 * which can be edited, kept in a text file with one path per line, and handed over to the media
 * panel. The list control plyLIST is itself the playlist and its ListIndex the current entry, so
 * the editing, file and hand-over steps work on the control directly. A drive change is passed to
 * the folder list and a folder change to the file list. The hand-over writes mode, entries and
 * selection into the media panel's controls before it gives the player a path.
 */
#include "media/frmPlaylist.h"

#include "forms/dialogs.h"
#include "forms/popupmenu.h"
#include "media/frmMedia.h"
#include "media/frmmen.h"
#include "media/modTextSearch.h"
#include "runtime/error.h"
#include "runtime/textfile.h"
#include "runtime/texts.h"
#include "shell/services/filetext.h"
#include "shell/services/services.h"

using namespace forms;

// Limits what the file list offers for adding. Entries read from a playlist file are not checked
// against it.
const QString frmPlaylist::kMediaPattern = QStringLiteral(
    "*.dat;*.avi;*.asf;*.asx;*.wav;*.wma;*.wax;*.mpg;*.mpeg;*.m1v;*.mp2;*.mp3;*.mpa;*.mpe;*.mid;*.rmi;*.qt;*.aif;"
    "*.aifc;*.aiff;*.mov;*.au;*.snd");

namespace {

// A description and its pattern, separated by a bar. Load and save share it, so both dialogs show
// the same kind of file.
const QString kPlaylistFilter = QStringLiteral("Audio/Video playlists *.avp|*.avp");

// Runs one step of the hand-over's start, going on with the next when it fails.
template <class F> void step(F &&f)
{
    // Only rt::Error is swallowed; an exception of another type still leaves the hand-over.
    try {
        f();
    } catch (const rt::Error &) {
    }
}

} // namespace

// The event handlers are assigned last, so whatever the layout and the first path setting raise
// finds no handler to run.
frmPlaylist::frmPlaylist()
    : PanelForm(QStringLiteral("frmPlaylist"), QStringLiteral("Tavimor-Playlist Editor")),
      Shape3(*this, QStringLiteral("Shape3"), vbShapeRectangle), Shape2(*this, QStringLiteral("Shape2"), vbShapeRectangle),
      Shape1(*this, QStringLiteral("Shape1"), vbShapeRectangle), Drive1(*this, QStringLiteral("Drive1")),
      Dir1(*this, QStringLiteral("Dir1")), File1(*this, QStringLiteral("File1")), plyLIST(*this, QStringLiteral("plyLIST")),
      filenametext(*this, QStringLiteral("filenametext")), mnuADD(*this, QStringLiteral("mnuADD")),
      mnuREMOVE(*this, QStringLiteral("mnuREMOVE")), Label3(*this, QStringLiteral("Label3")),
      Label1(*this, QStringLiteral("Label1")), Label2(*this, QStringLiteral("Label2")), mnuLOAD(*this, QStringLiteral("mnuLOAD")),
      mnuSave(*this, QStringLiteral("mnuSave")), mnuTRANS(*this, QStringLiteral("mnuTRANS")), Dialog1(QStringLiteral("Dialog1"))
{
    Shape3.Move(60, 60, 2295, 2115);
    Shape3.setBorderColor(colors::Grey);
    Shape2.Move(2340, 60, 2235, 2115);
    Shape2.setBorderColor(colors::Grey);
    Shape1.Move(60, 2160, 2775, 1935);
    Shape1.setBorderColor(colors::Grey);

    Drive1.Move(60, 60, 2295, 315);
    Dir1.Move(120, 420, 2175, 1665);
    File1.Move(2400, 120, 2115, 1980);
    plyLIST.Move(120, 2220, 2655, 1785);
    for (Control *c : {static_cast<Control *>(&Drive1), static_cast<Control *>(&Dir1), static_cast<Control *>(&File1),
                       static_cast<Control *>(&plyLIST)}) {
        c->setBackColor(colors::Black);
        c->setForeColor(colors::Silver);
    }
    // With several files selectable at once, AddSelectedFiles has to test each row's Selected flag
    // instead of taking ListIndex alone.
    File1.setMultiSelect(true);
    // An entry wider than a list is cut off at its edge (the file list's tooltip shows it whole).
    File1.setHorizontalScrollBar(false);
    // A cut-off playlist entry can be read in full by double-clicking it, which opens the track
    // information box.
    plyLIST.setHorizontalScrollBar(false);
    // A folder of thousands of files, and thousands of them added while the playlist shows.
    File1.setLargeList(true);
    plyLIST.setLargeList(true);
    File1.setToolTipText(QStringLiteral("Double click a file to add it to the playlist"));
    plyLIST.setToolTipText(QStringLiteral("Playlist - Double click to see details, right click to bring up menu."));
    // The file list starts in the folder list's folder, with the media files only.
    File1.setPattern(kMediaPattern);
    // The path is passed on by hand because Dir1.Change is not connected yet, so the file list
    // would not follow the folder list by itself.
    try {
        File1.setPath(Dir1.Path());
    } catch (const rt::Error &) {
        // A current folder that is gone leaves the file list empty.
    }

    // Empty until a playlist is loaded or saved, then the bare file name. The next save offers
    // this caption as its file name.
    design::label(filenametext, QString(), 120, 4140, 2715, 195, colors::Silver, true, colors::Black, vbLeftJustify, 8.25,
                  false);
    // The buttons are 225 twips high and follow each other every 240 within a group, as at 2160,
    // 2400 and 2640. The wider steps to 3060 and 3660 set off the move buttons and the file
    // buttons.
    design::labelButton(mnuADD, QStringLiteral("Add"), 2880, 2160, 1710, 225, 9.75, true, false, colors::Black);
    design::labelButton(mnuREMOVE, QStringLiteral("Remove"), 2880, 2400, 1710, 225, 9.75, true, false, colors::Black);
    design::labelButton(Label3, QStringLiteral("Clear"), 2880, 2640, 1710, 225, 9.75, true, false, colors::Black);
    design::labelButton(Label1, QStringLiteral("Move Up"), 2880, 3060, 1710, 225, 9.75, true, false, colors::Black);
    design::labelButton(Label2, QStringLiteral("Move Down"), 2880, 3300, 1710, 225, 9.75, true, false, colors::Black);
    design::labelButton(mnuLOAD, QStringLiteral("Load"), 2880, 3660, 1710, 225, 9.75, true, false, colors::Black);
    design::labelButton(mnuSave, QStringLiteral("Save"), 2880, 3900, 1710, 225, 9.75, true, false, colors::Black);
    design::labelButton(mnuTRANS, QStringLiteral("Transfer"), 2880, 4140, 1710, 225, 9.75, true, false, colors::Black);

    Drive1.Change = [this] { Drive1_Change(); };
    Dir1.Change = [this] { Dir1_Change(); };
    File1.MouseMove = [this](const MouseArgs &a) { File1_MouseMove(a); };
    File1.DblClick = [this] { File1_DblClick(); };
    mnuADD.Click = [this] { mnuADD_Click(); };
    mnuREMOVE.Click = [this] { mnuREMOVE_Click(); };
    Label1.Click = [this] { Label1_Click(); };
    Label2.Click = [this] { Label2_Click(); };
    Label3.Click = [this] { Label3_Click(); };
    mnuLOAD.Click = [this] { mnuLOAD_Click(); };
    mnuSave.Click = [this] { mnuSave_Click(); };
    mnuTRANS.Click = [this] { mnuTRANS_Click(); };
    plyLIST.DblClick = [this] { plyLIST_DblClick(); };
    plyLIST.MouseUp = [this](const MouseArgs &a) { plyLIST_MouseUp(a); };

    // These handlers need no mouse position and drop the arguments. The file list's handler,
    // connected above, keeps them to find the row under the pointer.
    Dir1.MouseMove = [this](const MouseArgs &) { Dir1_MouseMove(); };
    plyLIST.MouseMove = [this](const MouseArgs &) { plyLIST_MouseMove(); };
    mnuADD.MouseMove = [this](const MouseArgs &) { mnuADD_MouseMove(); };
    mnuREMOVE.MouseMove = [this](const MouseArgs &) { mnuREMOVE_MouseMove(); };
    Label3.MouseMove = [this](const MouseArgs &) { Label3_MouseMove(); };
    Label1.MouseMove = [this](const MouseArgs &) { Label1_MouseMove(); };
    Label2.MouseMove = [this](const MouseArgs &) { Label2_MouseMove(); };
    mnuLOAD.MouseMove = [this](const MouseArgs &) { mnuLOAD_MouseMove(); };
    mnuSave.MouseMove = [this](const MouseArgs &) { mnuSave_MouseMove(); };
    mnuTRANS.MouseMove = [this](const MouseArgs &) { mnuTRANS_MouseMove(); };
}

void frmPlaylist::Form_Load()
{
    attachToMain();
    // The file list is measured once here, and File1_MouseMove relies on the stored values. A
    // later change to the list's font or size would need them taken again, or the tooltip would
    // pick the wrong row or width.
    FileItemHeight = File1.ItemHeight();
    FileClientWidth = File1.ClientWidth();
    FileVisibleRows = File1.ClientHeight() / FileItemHeight;
    FileScrollBarWidth = SystemScrollBarWidth();
}

// ---- browsing ---------------------------------------------------------------------------------

void frmPlaylist::Drive1_Change()
{
    // A drive that cannot be read makes setPath fail; the user gets a message and the panel stays
    // usable.
    try {
        Dir1.setPath(Drive1.Drive());
    } catch (const rt::Error &e) {
        MsgBox(rt::failureText(QStringLiteral("Error selecting drive - "), e));
    }
}

void frmPlaylist::Dir1_Change()
{
    // Unlike the first path setting in the constructor, which fails silently, a failure after a
    // user's choice is reported.
    try {
        File1.setPath(Dir1.Path());
    } catch (const rt::Error &e) {
        MsgBox(rt::failureText(QStringLiteral("Error selecting directory - "), e));
    }
}

QString frmPlaylist::GetDirFolder() const
{
    QString folder = Dir1.Path();
    // A drive's root already ends with the separator while other folders do not, so it is added
    // only when needed. With a backslash, "C:\" stays as it is and "C:\Music" becomes "C:\Music\",
    // ready for a file name.
    if (!folder.endsWith(PathSeparator())) folder += PathSeparator();
    return folder;
}

void frmPlaylist::File1_MouseMove(const MouseArgs &a)
{
    ResetButtonColours();
    // The pointer's position and the row height are both brought to whole twips before the
    // division. With rows 195 twips high, y = 400 and TopIndex 10, the row is 400 / 195 + 10 = 12.
    const auto y = qint64(rt::roundHalfEven(a.y));
    const auto rowHeight = qint64(rt::roundHalfEven(double(kTwipsPerPixel) * FileItemHeight));
    // Guards the division below against a row height that is zero.
    if (rowHeight <= 0) return;
    const qint64 row = y / rowHeight + File1.TopIndex();
    // Over the blank space below the last entry the tooltip stays as it was. An empty list always
    // ends here, since its last index is -1.
    if (row > File1.ListCount() - 1) return;
    // The scroll bar takes width from the text only when there are more entries than fully visible
    // rows.
    const int scrollBar = File1.ListCount() > FileVisibleRows ? FileScrollBarWidth : 0;
    const int available = kTwipsPerPixel * (FileClientWidth - scrollBar);
    const QString name = File1.List(int(row));
    // A name that fits gets an empty tooltip, which also removes the one of the row before. The
    // double-click hint from the constructor therefore lasts only until the pointer first moves
    // over an entry.
    File1.setToolTipText(TextWidth(name) >= available ? name : QString());
}

// ---- editing ----------------------------------------------------------------------------------

void frmPlaylist::AddSelectedFiles()
{
    // ListIndex is -1 when the file list has no current entry, and nothing is added then.
    // Otherwise every selected file is appended in list order; a file already in the playlist is
    // added again, as duplicates are not looked for.
    if (File1.ListIndex() == -1) return;
    const int last = File1.ListCount() - 1;
    for (int i = 0; i <= last; ++i) {
        if (File1.Selected(i)) plyLIST.AddItem(GetDirFolder() + File1.List(i));
        // Lets the window repaint and react between entries, which matters in a folder with
        // thousands of files. Other handlers can run at this point.
        DoEvents();
    }
}

// A double click adds the whole selection, exactly as the Add button does.
void frmPlaylist::File1_DblClick() { AddSelectedFiles(); }
void frmPlaylist::mnuADD_Click() { AddSelectedFiles(); }

void frmPlaylist::mnuREMOVE_Click()
{
    try {
        // With no entry selected ListIndex is -1 and the click does nothing.
        if (plyLIST.ListIndex() >= 0) plyLIST.RemoveItem(plyLIST.ListIndex());
    } catch (const rt::Error &) {
    }
}

void frmPlaylist::Label1_Click()
{
    try {
        const int k = plyLIST.ListIndex();
        // Covers both no selection (-1) and the first entry (0), which has nowhere to go.
        if (k <= 0) return;
        const QString moved = plyLIST.List(k);
        // The texts of two neighbouring rows are swapped and the selection follows the moved one,
        // so repeated clicks carry it further up. With A, B, C and k = 2, row 2 gets B and row 1
        // gets C: the list reads A, C, B with row 1 selected.
        plyLIST.setList(k, plyLIST.List(k - 1));
        plyLIST.setList(k - 1, moved);
        plyLIST.setListIndex(k - 1);
    } catch (const rt::Error &) {
    }
}

void frmPlaylist::Label2_Click()
{
    try {
        const int k = plyLIST.ListIndex();
        // Stops without a selection and at the last entry, index 2 of three, which has no row
        // below to swap with.
        if (k < 0 || k >= plyLIST.ListCount() - 1) return;
        const QString moved = plyLIST.List(k);
        plyLIST.setList(k, plyLIST.List(k + 1));
        plyLIST.setList(k + 1, moved);
        plyLIST.setListIndex(k + 1);
    } catch (const rt::Error &) {
    }
}

void frmPlaylist::Label3_Click()
{
    if (MsgBox(QStringLiteral("Are you sure you want to clear the playlist?"), vbQuestion + vbYesNo, QStringLiteral("Sure?")) !=
        vbYes)
        return;
    // Only the entries go; the file name shown below the list stays and is still offered at the
    // next save.
    plyLIST.Clear();
    PlaySoundFile(QStringLiteral("Beep.wav"));
}

// ---- playlist files ---------------------------------------------------------------------------

void frmPlaylist::mnuLOAD_Click()
{
    DialogBracketOpen();
    try {
        // Makes a cancelled dialog raise DialogCancelled, which jumps to the handler below before
        // the playlist has been touched.
        Dialog1.CancelError = true;
        Dialog1.DialogTitle = QStringLiteral("Load audio/video playlist");
        Dialog1.Filter = kPlaylistFilter;
        Dialog1.FileName = QString();
        Dialog1.ShowOpen();
        DialogBracketClose();

        rt::TextFile &file = rt::file1();
        // The file is opened before the list is cleared, so one that cannot be opened leaves the
        // present playlist intact.
        file.openInput(Dialog1.FileName);
        setHourglass(true);
        plyLIST.Clear();
        // Every line is an entry, an empty one too; a line end just before the end adds none.
        while (!file.atEnd()) plyLIST.AddItem(file.lineInput());
        file.close();
        setHourglass(false);
        filenametext.setCaption(FileNameOfPath(Dialog1.FileName));
        PlaySoundFile(QStringLiteral("Beep.wav"));
    } catch (const rt::Error &e) {
        // Clean-up comes before the message, so the box does not appear under an hourglass or with
        // the file still open. A cancel passes through here too but shows no message.
        CloseFile1AfterFailure();
        setHourglass(false);
        if (e.number() != rt::err::DialogCancelled) MsgBox(rt::failureText(QStringLiteral("Error loading file - "), e));
        // A cancel or a failing dialog skips the close that follows ShowOpen, so the bracket is
        // closed here.
        DialogBracketClose();
    }
}

void frmPlaylist::mnuSave_Click()
{
    DialogBracketOpen();
    try {
        Dialog1.CancelError = true;
        Dialog1.DialogTitle = QStringLiteral("Save audio/video playlist");
        Dialog1.Filter = kPlaylistFilter;
        Dialog1.FileName = filenametext.Caption();
        Dialog1.ShowSave();
        DialogBracketClose();

        // Hidden while every entry is selected in turn, so it is not repainted once per entry.
        plyLIST.setVisible(false);
        rt::TextFile &file = rt::file1();
        file.openOutput(Dialog1.FileName);
        setHourglass(true);
        // For an empty playlist last is -1, the loop does not run and an empty file is written.
        const int last = plyLIST.ListCount() - 1;
        for (int i = 0; i <= last; ++i) {
            // The selection moves along with the writing, so after a save the last entry is the
            // current one.
            plyLIST.setListIndex(i);
            // One entry per line is the form that mnuLOAD_Click reads back with lineInput.
            file.printLine(plyLIST.List(i));
        }
        file.close();
        plyLIST.setVisible(true);
        setHourglass(false);
        filenametext.setCaption(FileNameOfPath(Dialog1.FileName));
        PlaySoundFile(QStringLiteral("Beep.wav"));
    } catch (const rt::Error &e) {
        CloseFile1AfterFailure();
        // The failure may have come while the list was hidden, so it is shown again here as well;
        // otherwise it would stay invisible.
        plyLIST.setVisible(true);
        setHourglass(false);
        if (e.number() != rt::err::DialogCancelled) MsgBox(rt::failureText(QStringLiteral("Error saving file - "), e));
        DialogBracketClose();
    }
}

// ---- track information and the track menu -----------------------------------------------------

void frmPlaylist::ShowTrackInformation()
{
    // Rows count from 0 and tracks from 1: the third of ten entries shows as track 3 of 10, and no
    // selection as track 0.
    const QString text = QStringLiteral("File : ") + SelectedText(plyLIST) + QStringLiteral("\r\n") +
                         QStringLiteral("Track No : ") + QString::number(plyLIST.ListIndex() + 1) + QStringLiteral("\r\n") +
                         QStringLiteral("Total : ") + QString::number(plyLIST.ListCount());
    MsgBox(text, vbInformation + vbOKOnly, QStringLiteral("File Information"));
}

void frmPlaylist::plyLIST_DblClick() { ShowTrackInformation(); }

void frmPlaylist::plyLIST_MouseUp(const MouseArgs &a)
{
    if (a.button != vbRightButton) return;
    frmmen &menu = get<frmmen>();
    // The menu belongs to another form and is shared, so its caption is set for the current entry
    // each time before the menu opens.
    menu.mediaplayerplaytrack.setCaption(QStringLiteral("Play ") + FileNameOfPath(SelectedText(plyLIST)));
    PopupMenu(menu.frmpop);
}

// ---- hand-over --------------------------------------------------------------------------------

void frmPlaylist::mnuTRANS_Click() { HandOver(HandOverStart::FirstOrRandom); }

// Copies the playlist into the media panel and starts it. Selected starts with the entry that was
// current here; FirstOrRandom starts with the first, or with a random one when the panel's random
// play is on.
void frmPlaylist::HandOver(HandOverStart start)
{
    if (plyLIST.ListCount() == 0) {
        MsgBox(QStringLiteral("There are no files to transfer!"), vbCritical + vbOKOnly);
        return;
    }
    frmMedia &media = get<frmMedia>();
    // Puts the panel into playlist mode, in which its visual switch judges the playlist's current
    // entry instead of the caption of mediafile.
    media.playlistfile.setCaption(QStringLiteral("1"));
    media.plyLIST.Clear();
    // With this set, giving the player a path is enough to start it; the random branch below
    // depends on that.
    media.Media1->setStartOnOpen(true);
    media.Media1.setVisible(true);
    // Must be read before the copy, because the loop moves the selection through all the entries.
    const int remembered = plyLIST.ListIndex();

    // Hidden while every entry is selected in turn. Waiting events run before each entry: the media
    // panel's display timer, and any click, find the copy part way done.
    plyLIST.setVisible(false);
    try {
        const int last = plyLIST.ListCount() - 1;
        for (int i = 0; i <= last; ++i) {
            DoEvents();
            plyLIST.setListIndex(i);
            media.plyLIST.AddItem(plyLIST.List(i));
        }
    } catch (const rt::Error &) {
        // A click during the copy emptied the playlist under it: the failure is reported as the
        // handler's own, and the box does not stay hidden.
        plyLIST.setVisible(true);
        throw;
    }
    plyLIST.setVisible(true);

    // Both lists return to the remembered entry. In the other case this list stays on its last
    // entry, where the copy left it, and only the panel's list goes to the first.
    if (start == HandOverStart::Selected) {
        media.plyLIST.setListIndex(remembered);
        plyLIST.setListIndex(remembered);
    } else {
        media.plyLIST.setListIndex(0);
    }

    // From here on a step that fails is skipped and the next one runs.
    if (start == HandOverStart::FirstOrRandom && media.randomtrk.Value() == 1) {
        step([&] { PickRandomEntry(media.plyLIST); });
        // No play call: the automatic start plays it.
        step([&] { media.Media1->setSourcePath(SelectedText(media.plyLIST)); });
        step([&] { media.Dialog1.FileName = QString(); });
        step([] { PlaySoundFile(QStringLiteral("Beep.wav")); });
        return;
    }
    // A blank entry, such as an empty line of a playlist file, gives the player nothing to open.
    // The hand-over ends without a sound, but the panel already holds the copied list.
    if (SelectedText(media.plyLIST).isEmpty()) return;
    step([&] { media.Media1->setSourcePath(SelectedText(media.plyLIST)); });
    // The path has to be set first. As each step stands alone, this one and those after it run
    // even when setting the path failed.
    step([&] { media.Media1->StartPlayback(); });
    step([&] { media.Dialog1.FileName = QString(); });
    step([] { PlaySoundFile(QStringLiteral("Beep.wav")); });
}

// ---- hover ------------------------------------------------------------------------------------

void frmPlaylist::ResetButtonColours()
{
    // Lists every button that light can colour; one left out would stay yellow once the pointer
    // had passed over it.
    for (Label *l : {&mnuADD, &mnuREMOVE, &Label1, &Label2, &mnuSave, &mnuLOAD, &mnuTRANS, &Label3})
        l->setForeColor(colors::Orange);
}

void frmPlaylist::light(Label &button)
{
    // All buttons are reset first, so only the one under the pointer is lit.
    ResetButtonColours();
    button.setForeColor(colors::Yellow);
}

// Moving onto one of the lists is what puts out the button last lit, as the buttons themselves
// have no handler for the pointer leaving.
void frmPlaylist::Dir1_MouseMove() { ResetButtonColours(); }
void frmPlaylist::plyLIST_MouseMove() { ResetButtonColours(); }
void frmPlaylist::mnuADD_MouseMove() { light(mnuADD); }
void frmPlaylist::mnuREMOVE_MouseMove() { light(mnuREMOVE); }
void frmPlaylist::Label3_MouseMove() { light(Label3); }
void frmPlaylist::Label1_MouseMove() { light(Label1); }
void frmPlaylist::Label2_MouseMove() { light(Label2); }
void frmPlaylist::mnuLOAD_MouseMove() { light(mnuLOAD); }
void frmPlaylist::mnuSave_MouseMove() { light(mnuSave); }
void frmPlaylist::mnuTRANS_MouseMove() { light(mnuTRANS); }
