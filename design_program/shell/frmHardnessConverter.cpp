#include "shell/ShellWindows.h"
#include "shell/Startup.h"

#include "forms/Label.h"
#include "forms/TextBox.h"
#include "model/MMath.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberText.h"
#include "ShellWindowLayouts.h"

#include <QScopedValueRollback>

#include <memory>
#include <optional>

namespace cindrel::shell {

namespace {

// The converted hardness as a whole number; no value shows as 0, and so does
// an empty box. nullopt for a text that is no number ("400,5", "45.5x"):
// nothing is converted from its first digits.
std::optional<QString> convertedText(const QString& typed, std::optional<double> (*convert)(double))
{
    const std::string text = typed.toStdString();
    const std::optional<double> number = runtime::typedBoxValue(text);
    if (!number)
        return std::nullopt;
    const std::optional<double> converted = convert(*number);
    if (!converted)
        return QStringLiteral("0");
    return QString::number(static_cast<long long>(runtime::roundHalfEven(*converted)));
}

} // namespace

void defineHardnessConverter(Startup& startup)
{
    startup.windows().define(QStringLiteral("frmHardnessConverter"), [](forms::Form& form) {
        form.setCaption(QStringLiteral("hardness converter"));
        form.move(0, 0, 3075 + 120, 1905 + 420);
        forms::buildLayout(form, layouts::frmHardnessConverter());
        auto& bhn = form.get<forms::TextBox>(QStringLiteral("txtBHN"));
        auto& hrc = form.get<forms::TextBox>(QStringLiteral("txtHRC"));
        auto& notes = form.get<forms::Label>(QStringLiteral("lblNotes"));
        const QString note = notes.caption();
        // On while one box is filled from the other, so a conversion never echoes back.
        auto updating = std::make_shared<bool>(false);
        // A text that is no number converts to nothing: the other box is
        // emptied and the note says why, while the user types on.
        const auto fill = [updating, &notes, note](forms::TextBox& from, forms::TextBox& to, const char* caption,
                                                   std::optional<double> (*convert)(double)) {
            if (*updating)
                return;
            const QScopedValueRollback reset(*updating, true);
            const std::optional<QString> converted = convertedText(from.text(), convert);
            to.setText(converted.value_or(QString()));
            notes.setCaption(converted ? note
                                       : QString::fromStdString(runtime::notANumberMessage(caption, from.text().toStdString())));
        };
        bhn.onChange.connect([&bhn, &hrc, fill] { fill(bhn, hrc, "BHN", &model::MMath::BHNtoHRC); });
        hrc.onChange.connect([&bhn, &hrc, fill] { fill(hrc, bhn, "HRC", &model::MMath::HRCtoBHN); });
        bhn.setTabIndex(0);
    });
}

} // namespace cindrel::shell
