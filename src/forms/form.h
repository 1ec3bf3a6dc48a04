#pragma once
// A form: a window with controls as members and handlers as methods. Forms are created and
// loaded on first reference through the registry (forms::get<T>()), shown modeless or modal,
// hidden and unloaded.
#include "forms/control.h"
#include "forms/events.h"
#include "forms/window_hints.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class QEventLoop;

namespace forms {

class FormWidget;

enum ShowMode { vbModeless = 0, vbModal = 1 };
enum BorderStyle { vbBSNone = 0, vbFixedSingle = 1, vbSizable = 2, vbFixedDialog = 3, vbFixedToolWindow = 4 };
enum StartUpPosition { vbStartUpManual = 0, vbStartUpOwner = 1, vbStartUpScreen = 2, vbStartUpWindowsDefault = 3 };
enum FormWindowState { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
// Why a form is being unloaded, as Form_QueryUnload is told.
enum QueryUnloadMode { vbFormControlMenu = 0, vbFormCode = 1 };

class Form : public Container {
public:
    explicit Form(QString name);
    ~Form() override;
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    QWidget *containerWidget() const override;
    Form &ownerForm() override { return *this; }
    QWidget *widget() const;
    const QString &Name() const { return name_; }

    // Handlers that a form may override.
    virtual void Form_Load() {}
    // Runs before Form_Unload, for an unload from code and for the user's close request (the
    // window manager's close, Alt+F4), which only a form with a control box receives. Setting
    // cancel keeps the form loaded.
    virtual void Form_QueryUnload(int &cancel, int unloadMode) { (void)cancel, (void)unloadMode; }
    virtual void Form_Unload(int &cancel) { (void)cancel; }
    virtual void Form_Terminate() {}

    // Events of the form's own surface.
    Handler Click;
    MouseHandler MouseMove;
    MouseHandler MouseDown;
    MouseHandler MouseUp;

    // Design properties.
    QString Caption() const;
    void setCaption(const QString &c);
    long BackColor() const { return backColor_; }
    void setBackColor(long bgr);
    void setBorderStyle(BorderStyle s);
    // The control box (the close box and the window menu) and the minimise and maximise buttons.
    // A form without a control box has no buttons at all; a borderless form shows none, but the
    // user's close request still reaches a borderless form that has a control box.
    void setControlBox(bool v);
    bool ControlBox() const { return controlBox_; }
    void setMinButton(bool v);
    void setMaxButton(bool v);
    void setShowInTaskbar(bool v);
    void setStartUpPosition(StartUpPosition p);
    void setPicture(const QImage &img);
    const QImage &Picture() const { return picture_; }
    void setIcon(const QImage &img);
    const QImage &Icon() const { return icon_; }
    QString Tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }
    // The width in twips of a text written in the form's font.
    int TextWidth(const QString &text) const;

    // Geometry in twips. For a child form the position is relative to its parent window.
    int Left() const;
    int Top() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    void setLeft(int twips);
    void setTop(int twips);
    void Move(int left, int top, int width, int height);
    void setSize(int width, int height);

    // Show modeless (returns at once) or modal (returns when the form is hidden or unloaded;
    // timers keep ticking meanwhile, other windows take no input).
    void Show(ShowMode mode = vbModeless);
    void Hide();
    bool Visible() const;
    bool isModalOpen() const { return modalLoop_ != nullptr; }
    // Minimised (by the user or the window manager), maximised or neither.
    int WindowState() const;
    void setWindowState(int state);

    // What the window manager may do with the form's window, from its kind.
    WindowActions windowActions() const;

    // Makes this form's window a child window of another's, keeping its position relative to it.
    void setParentForm(Form &parent);

    bool isLoaded() const { return loaded_; }

private:
    friend class Registry;
    friend class FormWidget;
    void applyWindowFlags();
    void applySize();
    bool fixedSize() const;
    void place();

    QString name_;
    QPointer<FormWidget> widget_;
    long backColor_ = 0x8000000F;
    QImage picture_;
    QImage icon_;
    QString tag_;
    BorderStyle border_ = vbSizable;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool showInTaskbar_ = true;
    StartUpPosition startUp_ = vbStartUpWindowsDefault;
    bool placed_ = false;
    bool child_ = false;
    int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    QEventLoop *modalLoop_ = nullptr;
    bool loaded_ = false;
};

// The registry of the program's forms: one instance of each form class at most.
class Registry {
public:
    static Registry &instance();

    // The loaded form, loading it first (constructor, then Form_Load) if it is not loaded.
    template <class T> T &get()
    {
        auto it = forms_.find(typeid(T));
        if (it != forms_.end() && it->second) return static_cast<T &>(*it->second);
        auto *f = new T();
        adopt(typeid(T), f);
        return *f;
    }
    template <class T> bool isLoaded() const
    {
        auto it = forms_.find(typeid(T));
        return it != forms_.end() && it->second != nullptr;
    }
    // Unloads the form: runs Form_QueryUnload and Form_Unload (either may cancel), hides and
    // destroys it. The object is freed later, so a form may unload itself from inside its own
    // handler; a form whose window holds the windows of loaded forms (the main window and its
    // panels) is freed only after them. Returns false when cancelled or not loaded.
    template <class T> bool unload() { return unload(typeid(T), vbFormCode); }
    bool unload(Form &f);
    // The user asked to close the form's window: refused without a control box, else an unload
    // that the form's Form_QueryUnload hears of as a close from the control menu.
    void closeRequest(Form &f);
    // Unloads every form in reverse order of loading (tests: between cases).
    void unloadAll();
    // Frees forms that were unloaded from inside their handlers.
    void collect();

    std::vector<Form *> loadedForms() const;

private:
    void adopt(std::type_index type, Form *f);
    bool unload(std::type_index type, int mode);
    // Frees, from the forms given, every one whose window holds no window of a form still kept;
    // returns those that still hold one.
    std::vector<std::unique_ptr<Form>> freeUnheld(std::vector<std::unique_ptr<Form>> dead);
    std::unordered_map<std::type_index, std::unique_ptr<Form>> forms_;
    std::vector<std::type_index> order_;
    std::vector<std::unique_ptr<Form>> graveyard_;
};

template <class T> T &get() { return Registry::instance().get<T>(); }
template <class T> bool isLoaded() { return Registry::instance().isLoaded<T>(); }
template <class T> bool unload() { return Registry::instance().unload<T>(); }

} // namespace forms
