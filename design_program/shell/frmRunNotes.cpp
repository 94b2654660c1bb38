#include "shell/ShellWindows.h"
#include "shell/Startup.h"

#include "forms/Label.h"
#include "forms/TextBox.h"
#include "ShellWindowLayouts.h"

#include <algorithm>
#include <memory>

namespace cindrel::shell {

namespace {

const QString QuoteMark = QStringLiteral("~dblquotes");

forms::Label& notesLabel(Startup& startup)
{
    return startup.windows()[QStringLiteral("frmMain")].get<forms::Label>(QStringLiteral("lblRunNotes"));
}

// Shows the stored notes; the placeholder is selected, so that typing replaces it.
void showNotes(forms::TextBox& box, const QString& stored)
{
    box.setText(notesForDisplay(stored));
    if (stored == QStringLiteral("Nothing")) {
        box.setSelStart(0);
        box.setSelLength(static_cast<int>(box.text().size()));
    }
}

} // namespace

QString notesForDisplay(const QString& stored)
{
    QString shown = stored;
    return shown.replace(QuoteMark, QStringLiteral("\""), Qt::CaseSensitive);
}

QString notesForStorage(const QString& shown)
{
    QString stored = shown;
    return stored.replace(QStringLiteral("\""), QuoteMark);
}

// The box shows the design's notes and the label holds them: each is kept
// equal to the other as it changes, so that a save, a print or a switch of
// windows takes what is typed, and a design read shows its own notes.
void defineRunNotes(Startup& startup)
{
    const auto box = [&startup]() -> forms::TextBox* {
        forms::Form* notes = startup.windows().find(QStringLiteral("frmRunNotes"));
        if (notes == nullptr || !notes->isLoaded())
            return nullptr;
        return dynamic_cast<forms::TextBox*>(notes->find(QStringLiteral("txtRunNotes")));
    };
    const auto show = [&startup, box] {
        forms::TextBox* shown = box();
        if (shown == nullptr)
            return;
        const QString stored = notesLabel(startup).caption();
        // The user's own typing comes back here through the label: it is left as it is.
        if (shown->text() == notesForDisplay(stored))
            return;
        showNotes(*shown, stored);
    };
    const auto store = [&startup, box] {
        forms::TextBox* shown = box();
        if (shown == nullptr)
            return;
        forms::Label& label = notesLabel(startup);
        // Shown as it is stored: a stored text is never rewritten by reading it back.
        if (notesForDisplay(label.caption()) != shown->text())
            label.setCaption(notesForStorage(shown->text()));
    };
    auto labelHandler = std::make_shared<int>(0);
    const auto load = [&startup, show, store, labelHandler](forms::Form& form) {
        form.setCaption(QStringLiteral("Notes For This Gear Set"));
        // Opened over the main window, by any path, and kept over it when the main window is shown again.
        form.keepInFrontOf(startup.windows().find(QStringLiteral("frmMain")));
        form.move(0, 0, 4800, 3600);
        forms::buildLayout(form, layouts::frmRunNotes());
        auto& text = form.get<forms::TextBox>(QStringLiteral("txtRunNotes"));
        text.setScrollBars(false, true);
        text.move(0, 0);
        text.onChange.connect(store);
        *labelHandler = notesLabel(startup).onChange.connect(show);
        showNotes(text, notesLabel(startup).caption());
        startup.GetWindowPosition(form);
    };
    forms::Form& notes = startup.windows().define(QStringLiteral("frmRunNotes"), load);
    notes.onResize.connect([&notes] {
        auto& box = notes.get<forms::TextBox>(QStringLiteral("txtRunNotes"));
        box.setWidth(std::max(0.0, notes.width() - 120));
        box.setHeight(std::max(0.0, notes.height() - 350));
    });
    notes.onUnload.connect([&startup, &notes, store, labelHandler](bool& cancel) {
        if (cancel)
            return;
        store();
        if (forms::Form* main = startup.windows().find(QStringLiteral("frmMain")); main != nullptr && main->isLoaded())
            notesLabel(startup).onChange.disconnect(*labelHandler);
        startup.SaveWindowPosition(notes);
    });
}

} // namespace cindrel::shell
