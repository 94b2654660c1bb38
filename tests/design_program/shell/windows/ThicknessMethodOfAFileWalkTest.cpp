#include "design_program/shell/windows/DefaultDesignText.h"
#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "model/T_Gear.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using ::testing::HasSubstr;

// The default design (20/40, Pd 8 at 3.75 in) with the pinion's thickness
// typed as transverse circular at the operating circle, 0.1990 to 0.2000 in,
// and the gear on percentage split.
const std::map<std::string, std::string> typedPinion = {{"frmMain_lblTThkHowInput#0", "1"},
                                                        {"frmMain_txtMinTThk#0", "0.1990"},
                                                        {"frmMain_txtMaxTThk#0", "0.2000"}};

class ThicknessMethodOfAFile : public WalkedProgram {
protected:
    std::filesystem::path write(const char* name, const std::string& text)
    {
        const auto path = folder.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void open(const std::filesystem::path& path) { ASSERT_TRUE(startup->gobjColData()->FileOpen(path.string())); }
    std::string method(int member)
    {
        return main().get<forms::Label>(QStringLiteral("lblTThkHowInput"), member).caption().toStdString();
    }
    forms::ComboBox& methodBox(int member)
    {
        return main().get<forms::ComboBox>(QStringLiteral("cmbTThkHowInput"), member);
    }
    std::vector<std::string> toldAbout(const char* title)
    {
        std::vector<std::string> texts;
        for (const auto& request : dialogs.requestsOf<dialogs::MessageBoxRequest>())
            if (request.title == QString::fromLatin1(title))
                texts.push_back(request.text.toStdString());
        return texts;
    }
    // The pinion's transverse thickness at the operating circle, Min and Max,
    // as the Tooth Thickness step rates it.
    std::pair<double, double> pinionRated()
    {
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        for (int i = 0; i < 4 && current() != "Tooth Proportions"; ++i)
            next();
        EXPECT_EQ(current(), "Tooth Proportions") << messagesShown();
        const auto& pinion = *navigator().Oset().oPinion;
        return {pinion.TTK_o(1, 0), pinion.TTK_o(1, 1)};
    }
};

// Opened after a design whose gear is measured over pins, the file is rated
// by the thickness it holds, as when it is opened alone, and saved with it.
TEST_F(ThicknessMethodOfAFile, IsRatedByItsOwnMethodWhateverWasOpenBefore)
{
    const auto pins = write("pins.cnd", designText({{"frmMain_lblTThkHowInput#1", "2"}}));
    const auto typed = write("typed.cnd", designText(typedPinion));
    for (const bool afterPins : {false, true}) {
        SCOPED_TRACE(afterPins ? "after the pins design" : "alone");
        if (afterPins) {
            ASSERT_NO_FATAL_FAILURE(open(pins));
            ASSERT_EQ(method(1), "2");
        }
        ASSERT_NO_FATAL_FAILURE(open(typed));
        EXPECT_EQ(method(0), "1");
        EXPECT_EQ(method(1), "0");
        EXPECT_EQ(methodBox(0).listIndex(), 1);
        EXPECT_EQ(methodBox(1).listIndex(), 0);
        const auto [minimum, maximum] = pinionRated();
        EXPECT_NEAR(minimum, 0.1990, 1e-12);
        EXPECT_NEAR(maximum, 0.2000, 1e-12);

        const auto saved = folder.file(afterPins ? "saved after.cnd" : "saved alone.cnd");
        dialogs.answerFile(QString::fromStdString(saved.string()));
        main().get<forms::MenuItem>(QStringLiteral("mnuFileSaveAs")).click();
        QCoreApplication::processEvents();
        EXPECT_THAT(fileText(saved), HasSubstr("\"frmMain_lblTThkHowInput#0\",\"1\"\r\n"));
    }
    EXPECT_TRUE(toldAbout("Tooth thickness method").empty());
}

// A ring gear holding a method its list does not offer falls back to
// percentage split, told once naming its box; the pinion keeps its method.
// A file that gives its kind of pair after the methods is judged by its own
// kind, not by the pair open before it.
TEST_F(ThicknessMethodOfAFile, ARingGearsUnofferedMethodFallsBackAloneAndIsTold)
{
    struct Case {
        const char* name;
        const char* gearMethod;
        const char* expectedGear;
        bool told;
    };
    const Case cases[] = {{"ring, span", "3", "0", true},
                          {"ring, addendum modification", "4", "0", true},
                          {"ring, pins", "2", "2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = toldAbout("Tooth thickness method").size();
        std::map<std::string, std::string> ring = typedPinion;
        ring["frmMain_lblMeshOption"] = "-1";
        ring["frmMain_lblTThkHowInput#1"] = c.gearMethod;
        // A design the fallback changed is asked about (not saved) before the next is read.
        if (startup->gobjColData()->DataChanged())
            dialogs.answerMessageBox(dialogs::ButtonNo);
        if (c.told)
            dialogs.answerMessageBox(dialogs::ButtonOK);
        ASSERT_NO_FATAL_FAILURE(open(write("ring.cnd", designText(ring))));
        EXPECT_EQ(startup->gobjColData()->DataChanged(), c.told) << "the design shown is not the file's";
        EXPECT_EQ(method(0), "1");
        EXPECT_EQ(method(1), c.expectedGear);
        EXPECT_EQ(methodBox(1).listCount(), 3);
        EXPECT_EQ(methodBox(1).listIndex(), std::stoi(c.expectedGear));
        EXPECT_EQ(methodBox(0).listIndex(), 1);
        const auto told = toldAbout("Tooth thickness method");
        ASSERT_EQ(told.size(), before + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_EQ(told.back(), std::string("\"") + (c.gearMethod[0] == '3' ? "Reverse Span Measurement"
                                                                                 : "Addendum Modification") +
                                       "\" is not offered for the gear of an internal pair: the gear's method (its "
                                       "box in the GEAR column of the Tooth Thickness step) is now \"Percentage "
                                       "Split\"; enter its percentage there. The pinion keeps \"Actual Thickness\".");
        }
    }

    // Still a ring pair on screen: an external design whose records give the
    // gear's span measurement before the kind of pair keeps it.
    std::string external = designText({{"frmMain_lblTThkHowInput#1", "3"}});
    const std::string mesh = "\"frmMain_lblMeshOption\",\"1\"\r\n";
    const std::size_t at = external.find(mesh);
    ASSERT_NE(at, std::string::npos);
    external.erase(at, mesh.size());
    external += mesh;
    const std::size_t before = toldAbout("Tooth thickness method").size();
    ASSERT_NO_FATAL_FAILURE(open(write("external.cnd", external)));
    EXPECT_TRUE(main().get<forms::OptionButton>(QStringLiteral("optMesh"), 0).isSelected());
    EXPECT_EQ(method(1), "3");
    EXPECT_EQ(methodBox(1).listCount(), 5);
    EXPECT_EQ(methodBox(1).listIndex(), 3);
    EXPECT_EQ(toldAbout("Tooth thickness method").size(), before);
}

} // namespace
