/*
 * Forwards drawing calls to a PainterDevice opened lazily on the image the target callback
 * returns. Pen, text colour and current position are kept on this object, so a painter reopened
 * after finish() starts in the same state. open() builds the painter and device once and reuses
 * them until finish() drops both. While no image is available, primitives draw nothing and the
 * setters only record.
 */
#include "shell/CanvasDevice.h"

namespace vantrope {

CanvasDevice::CanvasDevice(const PenTable& pens, Target target) : DrawDevice(pens), target_(std::move(target)) {}

CanvasDevice::~CanvasDevice()
{
    finish();
}

PainterDevice* CanvasDevice::open()
{
    // An open device is reused as is; the state below was applied to it when it opened.
    if (device_)
        return device_.get();
    // No callback, or a null or empty image, gives null, and every caller then skips its
    // primitive.
    QImage* image = target_ ? target_() : nullptr;
    if (!image || image->isNull())
        return nullptr;
    // A new painter starts from defaults, so the remembered font, pen, text colour and position
    // are replayed onto it.
    painter_ = std::make_unique<QPainter>(image);
    painter_->setFont(font_);
    device_ = std::make_unique<PainterDevice>(*painter_, pens());
    device_->SelectObject(selected_);
    device_->SetTextColor(textColor_);
    device_->MoveToEx(currentX_, currentY_);
    return device_.get();
}

void CanvasDevice::finish()
{
    // The device is built on *painter_, so it goes before the painter.
    device_.reset();
    painter_.reset();
}

void CanvasDevice::fill(const QColor& colour)
{
    // The painter is closed before the image is filled directly; the next primitive reopens it.
    finish();
    if (QImage* image = target_ ? target_() : nullptr)
        image->fill(colour);
}

void CanvasDevice::writeNotice(const QString& text, const QColor& colour)
{
    if (!open())
        return;
    // The notice colour is temporary: the drawing pen comes back afterwards.
    const QPen kept = painter_->pen();
    painter_->setPen(colour);
    constexpr int Margin = 8;
    const QRect area = painter_->device() != nullptr
                           ? QRect(0, 0, painter_->device()->width(), painter_->device()->height())
                           : QRect();
    // On a 200 by 100 image the text box is 184 by 84, starting at (8, 8).
    painter_->drawText(area.adjusted(Margin, Margin, -Margin, -Margin), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       text);
    painter_->setPen(kept);
}

PenHandle CanvasDevice::SelectObject(PenHandle pen)
{
    // Recorded even while closed, so that open() can select it later.
    const PenHandle previous = selected_;
    selected_ = pen;
    if (device_)
        device_->SelectObject(pen);
    return previous;
}

void CanvasDevice::MoveToEx(std::int32_t x, std::int32_t y)
{
    currentX_ = x;
    currentY_ = y;
    if (PainterDevice* d = open())
        d->MoveToEx(x, y);
}

void CanvasDevice::LineTo(std::int32_t x, std::int32_t y)
{
    if (PainterDevice* d = open())
        d->LineTo(x, y);
    // Updated even with no device, so a later open() resumes where the line ended.
    currentX_ = x;
    currentY_ = y;
}

void CanvasDevice::Polyline(std::span<const DevicePoint> points)
{
    if (PainterDevice* d = open())
        d->Polyline(points);
}

void CanvasDevice::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (PainterDevice* d = open())
        d->Ellipse(left, top, right, bottom);
}

void CanvasDevice::SetTextColor(std::int32_t color)
{
    textColor_ = color;
    if (device_)
        device_->SetTextColor(color);
}

TextSize CanvasDevice::GetTextExtentPoint32A(std::string_view text)
{
    if (PainterDevice* d = open())
        return d->GetTextExtentPoint32A(text);
    return {};
}

void CanvasDevice::DrawTextA(std::string_view text, DeviceRect box)
{
    if (PainterDevice* d = open())
        d->DrawTextA(text, box);
}

} // namespace vantrope
