/*
 * Base of every form control: it keeps each property in its own fields and copies it to the Qt
 * widget once one is attached, so a control without a widget still reads and writes its values. A
 * subclass creates its widget and passes it to attachWidget. That call puts the widget in its
 * container's child area or the window's client area and registers it, and its key target, with
 * the Form's event filter. Geometry is stored in twips and turned into pixels only when applied.
 * Tab order is held by the Form and only reached through it here.
 */
#include "Control.h"

#include "Form.h"
#include "FormsError.h"
#include "Twips.h"

#include "runtime/RuntimeError.h"

#include <QApplication>
#include <QPalette>

namespace forms {

// A value outside the listed enumerators falls through to an empty string. MenuItem is spelled
// "Menu".
QString kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label: return QStringLiteral("Label");
    case ControlKind::TextBox: return QStringLiteral("TextBox");
    case ControlKind::CheckBox: return QStringLiteral("CheckBox");
    case ControlKind::OptionButton: return QStringLiteral("OptionButton");
    case ControlKind::ComboBox: return QStringLiteral("ComboBox");
    case ControlKind::CommandButton: return QStringLiteral("CommandButton");
    case ControlKind::Frame: return QStringLiteral("Frame");
    case ControlKind::PictureBox: return QStringLiteral("PictureBox");
    case ControlKind::MenuItem: return QStringLiteral("Menu");
    case ControlKind::Timer: return QStringLiteral("Timer");
    case ControlKind::TabStrip: return QStringLiteral("TabStrip");
    case ControlKind::ListView: return QStringLiteral("ListView");
    case ControlKind::TreeView: return QStringLiteral("TreeView");
    case ControlKind::Slider: return QStringLiteral("Slider");
    case ControlKind::Toolbar: return QStringLiteral("Toolbar");
    case ControlKind::Grid: return QStringLiteral("Grid");
    case ControlKind::Chart: return QStringLiteral("Chart");
    case ControlKind::PrintPreview: return QStringLiteral("PrintPreview");
    }
    return QString();
}

// Any negative index becomes -1, so index -5 and index -1 both mean "not an array member", and
// displayName then gives the bare name.
Control::Control(Form& form, ControlKind kind, const QString& name, int index, Control* container, int containerTab)
    : form_(form), kind_(kind), name_(name), index_(index < 0 ? -1 : index), container_(container),
      containerTab_(containerTab) {}

Control::~Control() = default;

QString Control::displayName() const {
    return isArrayMember() ? QStringLiteral("%1(%2)").arg(name_).arg(index_) : name_;
}

// The base childArea always returns null, so a container that is not a Frame, PictureBox or
// TabStrip override raises InvalidPropertyValue here.
QWidget* Control::parentArea() const {
    if (container_ == nullptr)
        return form_.clientArea();
    QWidget* area = container_->childArea(containerTab_);
    if (area == nullptr)
        raiseFormsError(InvalidPropertyValue);
    return area;
}

// Mouse tracking lets move events reach the Form's filter even with no button held. A separate key
// target, such as an edit field, is watched as well so that its key and focus events map back to
// this control.
void Control::attachWidget(QWidget* widget) {
    widget_ = widget;
    widget->setParent(parentArea());
    widget->setObjectName(displayName());
    widget->setMouseTracking(true);
    form_.watch(widget, this);
    if (QWidget* target = keyTarget(); target != nullptr && target != widget) {
        target->setMouseTracking(true);
        form_.watch(target, this);
    }
    widget->setVisible(true);
}

// These return the control's own flags rather than the widget's state, which also follows hidden
// or disabled parents.
bool Control::enabled() const { return ownEnabled_; }

void Control::setEnabled(bool enabled) {
    ownEnabled_ = enabled;
    if (widget_ != nullptr)
        widget_->setEnabled(enabled);
}

bool Control::visible() const { return ownVisible_; }

void Control::setVisible(bool visible) {
    ownVisible_ = visible;
    if (widget_ != nullptr)
        widget_->setVisible(visible);
}

// With a widget attached, the stored twips value is passed to keptTwips together with the widget's
// current pixel value. Without one, the stored value is returned unchanged.
double Control::left() const { return widget_ != nullptr ? keptTwips(left_, widget_->x()) : left_; }
double Control::top() const { return widget_ != nullptr ? keptTwips(top_, widget_->y()) : top_; }
double Control::width() const { return widget_ != nullptr ? keptTwips(width_, widget_->width()) : width_; }
double Control::height() const { return widget_ != nullptr ? keptTwips(height_, widget_->height()) : height_; }

// Each single-value setter reads the other three current values and goes through the four-value
// move, so the size check and applyGeometry happen in one place.
void Control::setLeft(double twips) { move(twips, top(), width(), height()); }
void Control::setTop(double twips) { move(left(), twips, width(), height()); }
void Control::setWidth(double twips) { move(left(), top(), twips, height()); }
void Control::setHeight(double twips) { move(left(), top(), width(), twips); }
void Control::move(double left, double top) { move(left, top, width(), height()); }

void Control::move(double left, double top, double width, double height) {
    // Sizes below zero are refused as the platform refuses them; positions may
    // be negative (a control partly outside its container).
    if (width < 0 || height < 0)
        raiseFormsError(InvalidPropertyValue);
    // The values are stored even when no widget exists yet, so a later applyGeometry can use them.
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    applyGeometry();
}

void Control::applyGeometry() {
    if (widget_ == nullptr)
        return;
    widget_->setGeometry(twipsToPixels(left_), twipsToPixels(top_), twipsToPixels(width_), twipsToPixels(height_));
}

int Control::tabIndex() const { return form_.tabPositionOf(this); }
void Control::setTabIndex(int position) { form_.setTabPosition(this, position); }
// Labels hold a tab place despite NoFocus. Other kinds need a widget that accepts focus, so
// controls without a widget never hold one.
bool Control::takesTabPlace() const {
    return widget_ != nullptr && (kind_ == ControlKind::Label || widget_->focusPolicy() != Qt::NoFocus);
}

void Control::setToolTipText(const QString& text) {
    toolTipText_ = text;
    if (widget_ != nullptr)
        widget_->setToolTip(text);
}

// Without a widget this reports the application font, and setFont does nothing.
QFont Control::font() const { return widget_ != nullptr ? widget_->font() : QApplication::font(); }

void Control::setFont(const QFont& font) {
    if (widget_ != nullptr)
        widget_->setFont(font);
}

QColor Control::foreColor() const {
    return widget_ != nullptr ? widget_->palette().color(widget_->foregroundRole()) : QColor();
}

void Control::setForeColor(const QColor& color) {
    if (widget_ == nullptr)
        return;
    // Text and ButtonText are set too, so that edit fields and buttons, which draw text in those
    // roles, take the color.
    QPalette palette = widget_->palette();
    palette.setColor(widget_->foregroundRole(), color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget_->setPalette(palette);
}

QColor Control::backColor() const {
    return widget_ != nullptr ? widget_->palette().color(widget_->backgroundRole()) : QColor();
}

void Control::setBackColor(const QColor& color) {
    if (widget_ == nullptr)
        return;
    // Base colors the inside of input fields. Auto-fill is needed for the background role to be
    // painted at all on plain widgets.
    QPalette palette = widget_->palette();
    palette.setColor(widget_->backgroundRole(), color);
    palette.setColor(QPalette::Base, color);
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
}

QVariant Control::value() const { return QVariant(); }

// Controls that do not override setValue refuse every value with NotSupported.
void Control::setValue(const QVariant&) { raiseFormsError(NotSupported); }

void Control::setZOrder(ZOrder position) {
    if (widget_ == nullptr)
        return;
    if (position == ZOrder::Front)
        widget_->raise();
    else
        widget_->lower();
}

void Control::setFocus() {
    QWidget* target = keyTarget();
    // isVisible is false when any ancestor is hidden, so a hidden container or window also raises
    // InvalidProcedureCall.
    if (target == nullptr || !target->isVisible() || !target->isEnabled() || target->focusPolicy() == Qt::NoFocus)
        runtime::raise(runtime::InvalidProcedureCall);
    target->setFocus(Qt::OtherFocusReason);
}

bool Control::hasFocus() const {
    QWidget* target = keyTarget();
    return target != nullptr && target->hasFocus();
}

void Control::refresh() {
    if (widget_ != nullptr)
        widget_->update();
}

void Control::setAcceptFiles(bool accept) {
    acceptFiles_ = accept;
    if (widget_ != nullptr)
        widget_->setAcceptDrops(accept);
}

QWidget* Control::childArea(int) const { return nullptr; }

double Control::toDouble(const QVariant& value) {
    bool ok = false;
    double number = 0;
    // True becomes -1 and false becomes 0 before any parsing. Strings are trimmed, so " 2.5 "
    // gives 2.5, while "abc" raises TypeMismatch.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (value.typeId() == QMetaType::QString)
        number = value.toString().trimmed().toDouble(&ok);
    else
        number = value.toDouble(&ok);
    if (!ok)
        runtime::raise(runtime::TypeMismatch);
    return number;
}

} // namespace forms
