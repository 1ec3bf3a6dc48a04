#pragma once
// The picture box, the shape and the line: drawing surfaces and decorations of a form.
#include "forms/control.h"

#include <QImage>

namespace forms {

// Fill and line styles of picture boxes and shapes.
enum FillStyle { vbFSSolid = 0, vbFSTransparent = 1 };
enum DrawStyle { vbSolid = 0, vbDash = 1, vbDot = 2, vbInvisible = 5 };

class PictureBox : public Control, public Container {
public:
    PictureBox(Container &parent, const QString &name);
    QWidget *containerWidget() const override { return widget(); }
    Form &ownerForm() override { return form(); }

    void setPicture(const QImage &img);
    const QImage &Picture() const { return picture_; }
    void setAutoSize(bool a);
    void setBorder(bool b);
    void setAutoRedraw(bool a) { autoRedraw_ = a; }
    bool AutoRedraw() const { return autoRedraw_; }
    void setFillStyle(int s) { fillStyle_ = s; }
    int FillStyle() const { return fillStyle_; }
    void setFillColor(long c) { fillColor_ = c; }
    void setDrawStyle(int s) { drawStyle_ = s; }
    int DrawStyle() const { return drawStyle_; }
    void setDrawWidth(int w) { drawWidth_ = w; }
    float CurrentX() const { return currentX_; }
    float CurrentY() const { return currentY_; }
    void setCurrentX(float x) { currentX_ = x; }
    void setCurrentY(float y) { currentY_ = y; }
    // Inner size in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;

    // Drawing in twips from the inner top-left corner, into the persistent image.
    void Cls();
    void Line(float x1, float y1, float x2, float y2, long color);
    void Box(float x1, float y1, float x2, float y2, long color, bool filled);
    void Print(const QString &text);
    const QImage &image() const { return image_; }
    void Move(int left, int top, int width, int height) override;

private:
    friend class PictureSurface;
    void ensureImage();
    // After a drawing: the screen is brought up to date once the handler's drawings are done, and
    // only when the image differs from what it shows.
    void drawn();
    void showIfChanged();
    QImage picture_;
    QImage image_;
    QImage shown_; // the image as the last repaint was asked for
    bool checkPosted_ = false;
    bool autoSize_ = false;
    bool border_ = true;
    bool autoRedraw_ = false;
    int fillStyle_ = vbFSTransparent;
    long fillColor_ = 0;
    int drawStyle_ = vbSolid;
    int drawWidth_ = 1;
    float currentX_ = 0, currentY_ = 0;
};

enum ShapeKind { vbShapeRectangle = 0, vbShapeSquare = 1, vbShapeOval = 2, vbShapeCircle = 3,
                 vbShapeRoundedRectangle = 4, vbShapeRoundedSquare = 5 };

// A decoration drawn on its container; it takes no mouse events.
class Shape : public Control {
public:
    Shape(Container &parent, const QString &name, ShapeKind kind);
    ShapeKind Kind() const { return kind_; }
    void setBorderColor(long c);
    long BorderColor() const { return borderColor_; }
    void setFill(int fillStyle, long fillColor);
    int FillStyle() const { return fillStyle_; }
    long FillColor() const { return fillColor_; }
    void setBackOpaque(bool opaque, long backColor);

private:
    friend class ShapeSurface;
    ShapeKind kind_;
    long borderColor_ = 0;
    int fillStyle_ = vbFSTransparent;
    long fillColor_ = 0;
    bool opaque_ = false;
};

// A straight line between two points of its container (twips); it takes no mouse events.
class LineControl : public Control {
public:
    LineControl(Container &parent, const QString &name, int x1, int y1, int x2, int y2, long color);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    long BorderColor() const { return color_; }

private:
    friend class LineSurface;
    int x1_, y1_, x2_, y2_;
    long color_;
};

} // namespace forms
