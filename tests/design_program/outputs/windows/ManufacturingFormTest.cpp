#include "design_program/outputs/windows/WalkedManufacturing.h"
#include "design_program/shell/windows/DefaultDesignText.h"

#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/MenuItem.h"
#include "forms/TextBox.h"
#include "outputs/T_MFGOutputs.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// An undercut pinion's sheet, opened from a design file and walked as a
// user walks it: 8/40, Pd 10, 14.5 deg, pinion teeth 0.1531 / 0.1571 in,
// cut by the standard hob (1.5708 thick, addendum 1.17306, edge radius
// 0.62254 per Pd). The gear's tips reach below the pinion's base circle, so
// the sheet has no form row for it; the hob's involute begins at 0.39412 in
// (Min) and 0.39266 in (Max), above the base circle, 0.38726 in. A pin of
// 0.165 in touches at 0.39282 in at Min, short of it; from 0.16727 in a pin
// touches above it at both thicknesses (hand_checks/pins_form.py).
class ManufacturingForm : public WalkedManufacturing {
protected:
    void openUndercutPinion()
    {
        const auto file = folder.file("undercut.cnd");
        std::ofstream(file, std::ios::binary) << designText({{"frmMain_txtNumTeeth#0", "8"},
                                                             {"frmMain_txtDP", "10"},
                                                             {"frmMain_txtPADeg", "14.5"},
                                                             {"frmMain_txtPARad", "0.2530727"},
                                                             {"frmMain_lblPADMS", "143000"},
                                                             {"frmMain_txtOCD", "2.4"},
                                                             {"frmMain_lblTThkHowInput#0", "1"},
                                                             {"frmMain_txtMinTThk#0", "0.1531"},
                                                             {"frmMain_txtMaxTThk#0", "0.1571"},
                                                             {"frmMain_lblFilletType#0", "1"},
                                                             {"frmMain_txtHobTThk#0", "1.5708"},
                                                             {"frmMain_txtHobAddendum#0", "1.17306"},
                                                             {"frmMain_txtHobEdgeRad#0", "0.62254"},
                                                             {"frmMain_txtHobPA#0", "14.5"},
                                                             {"frmMain_txtHobProtuberance#0", "0"}});
        ASSERT_TRUE(startup->gobjColData()->FileOpen(file.string()));
        for (int i = 0; i < 16 && current() != "Scoring and SubShear Graphs"; ++i)
            next();
        ASSERT_EQ(current(), "Scoring and SubShear Graphs") << messagesShown();
        main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(mfg().visible());
    }
    forms::TextBox& box(const char* name, int member)
    {
        return mfg().get<forms::TextBox>(QString::fromLatin1(name), member);
    }
    std::vector<std::string> shownBy(const std::function<void()>& act)
    {
        const std::size_t before = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
        act();
        QCoreApplication::processEvents();
        std::vector<std::string> shown;
        const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        for (std::size_t i = before; i < boxes.size(); ++i)
            shown.push_back(boxes[i].text.toStdString());
        return shown;
    }
    std::vector<std::string> calculate()
    {
        return shownBy([&] { mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click(); });
    }
    std::string cell(const std::string& description, std::size_t member)
    {
        for (const auto& row : *startup->gobjMFGOutputs()->MFGArray())
            if (row[0] == description)
                return row[member];
        ADD_FAILURE() << description;
        return {};
    }
};

TEST_F(ManufacturingForm, TheOfferedPinTouchesAboveTheHobsFormAndAShorterOneIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(openUndercutPinion());
    // The pin offered, moved in, is printed at both thicknesses with nothing told.
    const double offered = mfg().get<forms::ComboBox>(QStringLiteral("cmbPin"), 0).text().toDouble();
    EXPECT_GE(offered, 0.16727);
    mfg().get<forms::MenuItem>(QStringLiteral("mnuEditValues")).click();
    const auto moved = shownBy([&] { mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click(); });
    EXPECT_EQ(moved, std::vector<std::string>{});
    EXPECT_EQ(box("txtPinDiam", 0).text().toDouble(), offered);
    const auto built = calculate();
    for (const std::string& shown : built)
        EXPECT_THAT(shown, ::testing::Not(HasSubstr("pinion's pin"))) << shown;
    EXPECT_NE(cell("Pin measurement (Max) (in) ", 1), "");
    EXPECT_NE(cell("Pin measurement (Min) (in) ", 1), "");

    // A pin that drops short of the hob's form at Min is refused there, and told.
    mfg().get<forms::MenuItem>(QStringLiteral("mnuEditValues")).click();
    box("txtPinDiam", 0).setText(QStringLiteral("0.165"));
    const auto refused = calculate();
    ASSERT_EQ(refused.size(), 1u) << ::testing::PrintToString(refused);
    EXPECT_THAT(refused[0], HasSubstr("The pinion's pin measurement (Min) is left empty: the pin of 0.1650 in would "
                                      "touch the flanks inside the diameter of 0.7882 in at which the involute their "
                                      "hob cuts begins, where the flank is no involute. Choose a bigger pin."));
    EXPECT_EQ(cell("Pin measurement (Min) (in) ", 1), "");
    EXPECT_NE(cell("Pin measurement (Max) (in) ", 1), "");
}

} // namespace
