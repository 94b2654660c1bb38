/*
 * Runs the Notes log window. define registers a builder that lays out the text box, the Close and
 * Help buttons, the clear and auto-close menu items and the timer, and connects each to a member.
 * Lines given to prependLine wait in pending_ until a zero-delay timer calls flush, which puts
 * them in newest first above the old text and trims the text to MaximumText. re_FormLoad takes the
 * stored place and judges whether it is the user's own; that judgement decides whether
 * placeBesideOnFirstShow and showWindow move the window beside another window once. UnloadForm
 * stores the place again.
 */
#include "shell/frmMisc.h"

#include "shell/MHTMLHelp.h"
#include "shell/clsRegisty.h"
#include "shell/Startup.h"

#include "dialogs/CommonDialogs.h"
#include "forms/CommandButton.h"
#include "forms/MenuItem.h"
#include "forms/ScreenPlacement.h"
#include "forms/Twips.h"
#include "forms/TextBox.h"
#include "forms/Timer.h"
#include "runtime/RuntimeError.h"
#include "runtime/ResumeNext.h"
#include "shell/Help.h"
#include "ShellWindowLayouts.h"

#include <QTimer>

#include <algorithm>
#include <optional>

namespace cindrel::shell {

namespace {

const QString Name = QStringLiteral("frmMisc");
const QString CrLf = QStringLiteral("\r\n");
// Left and top, in twips, of a window with no stored place.
constexpr double DefaultPlace = 100;

forms::TextBox& notesBox(forms::Form& form) { return form.get<forms::TextBox>(QStringLiteral("txtNotes")); }

} // namespace

frmMisc::frmMisc(Startup& startup) : startup_(startup) {}

void frmMisc::define(forms::Forms& windows)
{
    forms::Form& window = windows.define(Name, [this](forms::Form& form) { build(form); });
    // A failing layout during a resize is swallowed, so the resize event never raises.
    window.onResize.connect([this] { runtime::ignoringAnyException([this] { layOut(); }); });
    // Its window button acts as Close: the log's text stays for the next showing.
    window.onQueryUnload.connect([&window](bool& cancel, forms::UnloadReason reason) {
        // Any other unload reason is not cancelled, so the window unloads as asked.
        if (reason != forms::UnloadReason::FormControlMenu)
            return;
        cancel = true;
        window.get<forms::CommandButton>(QStringLiteral("cmdClose")).click();
    });
}

void frmMisc::build(forms::Form& form)
{
    frmMisc& self = *this;
    form.setCaption(QStringLiteral("Notes"));
    // Shown at the start before the main window: it stays in front of it.
    form.keepInFrontOf(startup_.windows().find(QStringLiteral("frmMain")));
    form.move(0, 0, 4920, 4890);
    forms::buildLayout(form, layouts::frmMisc());
    notesBox(form).setScrollBars(false, true);
    // The auto-close count starts again at zero each time the window is built.
    ticks_ = 0;
    form.get<forms::CommandButton>(QStringLiteral("cmdClose")).onClick.connect([&form] {
        // Close hides the window instead of unloading it, so the text stays. The Help button stays
        // hidden until ShowHelpButton shows it again.
        form.hide();
        form.get<forms::CommandButton>(QStringLiteral("cmdHelp")).setVisible(false);
    });
    form.get<forms::CommandButton>(QStringLiteral("cmdHelp")).onClick.connect([&form] {
        shellservices::showHelpTopic(QString::fromStdString(HelpFilePath(1)),
                                     form.get<forms::CommandButton>(QStringLiteral("cmdHelp")).helpContextId());
    });
    form.get<forms::MenuItem>(QStringLiteral("mnuClear")).onClick.connect([&self] { self.clearText(); });
    // The menu item only toggles its own tick; timerTick reads that tick on every timer event.
    form.get<forms::MenuItem>(QStringLiteral("mnuAutoClose")).onClick.connect([&form] {
        auto& item = form.get<forms::MenuItem>(QStringLiteral("mnuAutoClose"));
        item.setChecked(!item.checked());
    });
    form.get<forms::Timer>(QStringLiteral("Timer")).onTimer.connect([&self] { self.timerTick(); });
}

forms::Form& frmMisc::form() { return startup_.windows()[Name]; }

void frmMisc::layOut()
{
    forms::Form& window = form();
    // Both sizes are clamped at 0, so no control is given a negative width or height.
    const double width = std::max(0.0, window.scaleWidth());
    const double height = std::max(0.0, window.scaleHeight());
    notesBox(window).move(0, 0, width, height);
    auto& close = window.get<forms::CommandButton>(QStringLiteral("cmdClose"));
    // Close sits in the client area's bottom-right corner over the text box, and Help sits just
    // left of it on the same row.
    close.move(width - close.width(), height - close.height());
    auto& help = window.get<forms::CommandButton>(QStringLiteral("cmdHelp"));
    help.move(close.left() - help.width(), close.top());
}

void frmMisc::timerTick()
{
    forms::Form& window = form();
    // With auto-close off, the count is left as it stands and resumes from there when the item is
    // ticked again.
    if (!window.get<forms::MenuItem>(QStringLiteral("mnuAutoClose")).checked())
        return;
    ++ticks_;
    // The window hides on the third counted tick: ticks_ goes 1, then 2, then 3, which passes this
    // test and resets the count to 0.
    if (ticks_ <= 2)
        return;
    ticks_ = 0;
    clearText();
    window.get<forms::CommandButton>(QStringLiteral("cmdHelp")).setVisible(false);
    window.hide();
}

void frmMisc::ShowHelpButton(int ContextID)
{
    // With no help file path there is nothing to open, so the button stays as it is.
    if (HelpFilePath(1).empty())
        return;
    auto& help = form().get<forms::CommandButton>(QStringLiteral("cmdHelp"));
    help.setVisible(true);
    help.setHelpContextId(ContextID);
}

void frmMisc::re_FormLoad()
{
    runtime::ignoringAnyException([&] {
        forms::Form& window = form();
        clsRegisty* registry = startup_.gobjRegisty();
        // This is asked before the place is read. Only a stored place can be judged the user's own
        // below.
        const bool stored = registry != nullptr && registry->HasWindowPosition("frmMisc");
        startup_.GetWindowPosition(window);
        // A place is its own when stored away from the default place (where
        // every run leaves a window never moved) and on a screen that is there.
        ownPlace_ = false;
        const QPoint corner(forms::twipsToPixels(window.left()), forms::twipsToPixels(window.top()));
        const QPoint defaultCorner(forms::twipsToPixels(DefaultPlace), forms::twipsToPixels(DefaultPlace));
        // Example: a corner 1 pixel right of and 1 pixel below the default corner has a Manhattan
        // length of 2, so it still counts as the default place.
        if (stored && (corner - defaultCorner).manhattanLength() > 2)
            for (const QRect& area : forms::availableScreenAreas())
                ownPlace_ = ownPlace_ || area.contains(corner);
        // Clamping comes after the judgement, so ownPlace_ rests on the corner as stored, not as
        // moved here.
        if (window.left() < 0)
            window.setLeft(0);
        if (window.top() < 0)
            window.setTop(0);
        // The window is kept at least 3000 by 4500 twips, whatever size was stored.
        if (window.width() < 3000)
            window.setWidth(3000);
        if (window.height() < 4500)
            window.setHeight(4500);
        layOut();
    });
}

void frmMisc::UnloadForm()
{
    runtime::ignoringAnyException([&] { startup_.SaveWindowPosition(form()); });
}

bool frmMisc::SetPrinter()
{
    dialogs::PrinterDialogRequest request;
    // cancelError makes a cancel raise instead of returning, which the catch below turns into
    // false.
    request.flags = dialogs::PrinterHidePrintToFile + dialogs::PrinterNoPageNumbers + dialogs::PrinterNoSelection;
    request.initial = dialogs::currentPrinter();
    request.cancelError = true;
    try {
        dialogs::showPrinterDialog(request);
    } catch (const runtime::RuntimeError& error) {
        // Only a cancel gives false. Any other error, of any type, is treated as a printer chosen.
        return error.number() != runtime::CancelError;
    } catch (const std::exception&) {
    }
    return true;
}

void frmMisc::placeBesideOnFirstShow(forms::Form& other)
{
    // Once the window has been placed, or when its stored place is the user's own, it never
    // follows another window.
    if (ownPlace_ || placedBeside_)
        return;
    besideOf_ = &other;
    forms::Form& window = form();
    // Otherwise besideOf_ stays set, and showWindow places the window the next time it shows.
    if (window.isLoaded() && window.visible() && other.visible())
        placeBeside(other);
}

void frmMisc::placeBeside(forms::Form& other)
{
    // Both flags are set before any early return, so a failed attempt is not tried again.
    besideOf_ = nullptr;
    placedBeside_ = true;
    forms::Form& window = form();
    QWidget* own = window.window();
    QWidget* beside = other.window();
    if (own == nullptr || beside == nullptr)
        return;
    // This is the other window's outer frame in pixels: its position plus its client size grown by
    // its planned frame margins.
    const QRect otherFrame(QPoint(forms::twipsToPixels(other.left()), forms::twipsToPixels(other.top())),
                           beside->size().grownBy(forms::plannedFrameMargins(*beside)));
    const std::optional<QRect> placed = forms::frameBesideOnScreen(*own, otherFrame);
    if (!placed)
        return;
    // The form's size is its frame's once framed, its client's until then.
    const QSize extra = own->frameGeometry().size() - own->geometry().size();
    // Example: once the window is framed, extra equals its margins, so the size given is the whole
    // placed frame. Before that, extra is zero, so the size given is the client area inside that
    // frame.
    const QSize size = placed->size().shrunkBy(forms::plannedFrameMargins(*own)) + extra;
    window.move(forms::pixelsToTwips(placed->left()), forms::pixelsToTwips(placed->top()),
                forms::pixelsToTwips(size.width()), forms::pixelsToTwips(size.height()));
}

void frmMisc::showWindow()
{
    forms::Form& window = form();
    // Placement only happens while this window is still hidden; a window already showing is left
    // where it is.
    if (besideOf_ != nullptr && !(window.isLoaded() && window.visible()) && besideOf_->visible()) {
        forms::Form& other = *besideOf_;
        // Placed before it shows, so that it never shows over `other`.
        runtime::ignoringAnyException([&] { placeBeside(other); });
    }
    window.show();
}

void frmMisc::prependLine(const std::string& line)
{
    pending_.push_back(line);
    // A flush is already queued and will take this line too.
    if (flushScheduled_)
        return;
    flushScheduled_ = true;
    // The log's own window has nowhere to report its failure but itself; the
    // lines are still in the run-notes file when it is kept.
    QTimer::singleShot(0, &context_, [this] { runtime::ignoringAnyException([this] { flush(); }); });
}

void frmMisc::flush()
{
    flushScheduled_ = false;
    if (pending_.empty())
        return;
    QString lines;
    // pending_ is oldest first, so walking it backwards puts the newest line at the top, each line
    // ending in CRLF. Example: pending "a" then "b" gives "b\r\na\r\n" above the old text.
    for (auto line = pending_.rbegin(); line != pending_.rend(); ++line)
        lines += QString::fromStdString(*line) + CrLf;
    pending_.clear();
    auto& box = notesBox(form());
    QString text = lines + box.text();
    if (text.size() > MaximumText) {
        // The text is cut just after the last line end finishing at or before MaximumText, so
        // whole lines are kept and the length never exceeds it. With no line end in range, the cut
        // falls at MaximumText exactly.
        const qsizetype lastLineEnd = text.lastIndexOf(CrLf, MaximumText - 2);
        text.truncate(lastLineEnd < 0 ? MaximumText : lastLineEnd + 2);
    }
    box.setText(text);
}

void frmMisc::clearText()
{
    // A flush that is already queued still runs, but it finds nothing pending.
    pending_.clear();
    notesBox(form()).setText(QString());
}

void frmMisc::replaceText(const std::string& text)
{
    pending_.clear();
    notesBox(form()).setText(QString::fromStdString(text));
}

QString frmMisc::text()
{
    // Flushing first makes callers see the lines that are still waiting.
    flush();
    return notesBox(form()).text();
}

} // namespace cindrel::shell
