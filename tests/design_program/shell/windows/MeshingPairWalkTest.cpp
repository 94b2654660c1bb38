#include "design_program/shell/windows/OpenedDesignWalk.h"

#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/TextBox.h"
#include "shell/T_colData.h"
#include "model/T_Set.h"
#include "results/ResultTable.h"
#include "sequence/T_StateNavigator.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The default design (20/40, Pd 8, 20 degrees, spur, addenda 1 / Pd less a
// 0.003 in tolerance, no edge breaks) opened from the File menu at other
// distances or teeth, and walked by Next. Worked by hand: base radii 1.25
// cos 20 = 1.174616 and 2.5 cos 20 = 2.349232 in, their sum 3.523848 in;
// least tips 1.372 and 2.622 in, whose roll lengths along the line of
// action are sqrt(1.372^2 - 1.174616^2) = 0.708986 and sqrt(2.622^2 -
// 2.349232^2) = 1.164472 in; base pitch pi cos 20 / 8 = 0.369016 in. At a
// distance C the tangent points lie sqrt(C^2 - 3.523848^2) apart, and the
// length of action is 1.873458 in less that.
class MeshingPairWalk : public OpenedDesignWalk {
protected:
    void openAt(const char* name, const char* distance)
    {
        open(name, {{"frmMain_lblOCDHowInput", "1"}, {"frmMain_txtOCD", distance}});
    }

    std::vector<std::string> titles()
    {
        std::vector<std::string> all;
        for (const auto& request : dialogs.requestsOf<dialogs::MessageBoxRequest>())
            all.push_back(request.title.toStdString());
        return all;
    }
    // No box titled as a fatal error and no error number, whatever was told.
    void expectNoBareError()
    {
        for (const std::string& title : titles())
            EXPECT_THAT(title, ::testing::Not(HasSubstr("FATAL"))) << messagesShown();
        for (const std::string& text : messages()) {
            EXPECT_THAT(text, ::testing::Not(HasSubstr("FATAL"))) << text;
            EXPECT_THAT(text, ::testing::Not(::testing::ContainsRegex("Error [0-9]"))) << text;
        }
    }

    static std::string textOf(forms::Form& form, const char* name, int index)
    {
        const forms::Control* control = form.find(QString::fromLatin1(name), index);
        return control != nullptr ? control->value().toString().toStdString() : "(no " + std::string(name) + ")";
    }
    std::string cell(const std::string& step, const std::string& key, int column)
    {
        const cindrel::results::ResultTable& table = *navigator().state(step).StateString;
        return cindrel::results::cellText(table.at(rowOf(table, key), column),
                                          [this](const cindrel::results::LabelRef& label) {
                                              return textOf(window(label.window.c_str()), label.name.c_str(),
                                                            label.index);
                                          });
    }

    bool rated() { return navigator().state("Horsepower and CP").StateString.has_value(); }

    // The distance offered, typed back: rated to the end with this contact
    // ratio, nothing told.
    void expectRatedAt(const char* name, const char* distance, const char* contactRatio)
    {
        ASSERT_NO_FATAL_FAILURE(openAt(name, distance));
        walkTo(AnalysesStep);
        ASSERT_EQ(current(), AnalysesStep) << messagesShown();
        EXPECT_EQ(cell("Tooth Proportions", "Mp", 1).substr(0, 5), contactRatio);
        press(main(), "cmdFinished");
        EXPECT_EQ(current(), "Scoring and SubShear Graphs");
        EXPECT_THAT(told(), ::testing::IsEmpty()) << messagesShown();
    }
};

// cos phi_o = 3.523848 / 3.8: 21.978 degrees. Length of action 1.873458 -
// sqrt(3.8^2 - 3.523848^2) = 0.451312 in, contact ratio 1.2230: nothing to
// tell, rated to the end.
TEST_F(MeshingPairWalk, TheDefaultDesignAtThreePointEightIsRatedToTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(openAt("at 3.80.cnd", "3.80"));
    walkTo(AnalysesStep);
    ASSERT_EQ(current(), AnalysesStep) << messagesShown();
    EXPECT_EQ(cell("Center Distance", "Phi_o", 1).substr(0, 6), "21.978");
    EXPECT_EQ(cell("Tooth Proportions", "Mp", 1).substr(0, 5), "1.223");
    press(main(), "cmdFinished");
    EXPECT_EQ(current(), "Scoring and SubShear Graphs");
    EXPECT_THAT(told(), ::testing::IsEmpty());
}

// The distances at which the default pair is rated, solved apart from the
// program: a contact ratio of 2 at L = 1.873458 - 2 x 0.369016 = 1.135426
// in, C = sqrt(L^2 + 3.523848^2) = 3.702255 in, and of 1 at L = 1.504442
// in, C = 3.831559 in; the gear's largest tip, 2.625 in, rolls 1.171211 in,
// past the pinion's base tangent point below C = 3.713386 in; the pinion's
// largest tip, 1.375 in, reaches its full-depth mate's root, 2.5 + 0.125 -
// 2.25 / 8 = 2.34375 in, below C = 3.71875 in. Rated from 3.71875 to
// 3.831559 in, shown inwards to four decimals: 3.7188 and 3.8315; the middle,
// 3.775155 in, is offered as 3.7752 (tangent points sqrt(3.7752^2 -
// 3.523848^2) = 1.354487 in apart, contact ratio (1.873458 - 1.354487) /
// 0.369016 = 1.406).
const char* const RatedRange = "The pair meshes with a contact ratio from 1 to 2, no tip reaching below the mate's "
                               "base circle or into its root, at center distances from 3.7188 in to 3.8315 in; ";

// 3.5 in lies inside the 3.523848 in of the base radii.
TEST_F(MeshingPairWalk, ADistanceInsideTheBaseCirclesIsRefusedWithADistanceThatIsRated)
{
    ASSERT_NO_FATAL_FAILURE(openAt("at 3.50.cnd", "3.5"));
    walkTo(AnalysesStep);
    EXPECT_EQ(current(), "Center Distance");
    EXPECT_THAT(told(),
                ElementsAre(std::string("The center distance you have input is too small: 3.5000 in, at or inside "
                                        "the sum of the base radii, 3.5238 in (pinion 1.1746 in + gear 2.3492 in). "
                                        "There the line of action has no length, the pair has no operating pressure "
                                        "angle and its teeth cannot mesh. The center distance must exceed it. ") +
                            RatedRange + "the middle of that range is 3.7752 in."));
    EXPECT_FALSE(rated());
    expectRatedAt("at 3.7752.cnd", "3.7752", "1.406");
}

// At 4.0 in the tangent points lie sqrt(16 - 12.417505) = 1.892749 in
// apart: length of action -0.019291 in. At 4.6875 in, the largest spread
// the step takes, -1.217683 in.
TEST_F(MeshingPairWalk, TeethThatDoNotMeetAreRefusedWithADistanceThatIsRated)
{
    const struct {
        const char* distance;
        const char* shown;
        const char* length;
    } cases[] = {{"4.0", "4.0000", "-0.0193"}, {"4.6875", "4.6875", "-1.2177"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        ASSERT_NO_FATAL_FAILURE(openAt("apart.cnd", c.distance));
        walkTo(AnalysesStep);
        EXPECT_EQ(current(), "Tooth Proportions");
        EXPECT_THAT(told(),
                    ElementsAre(std::string("Tooth Proportions: the teeth do not meet at this center distance, ") +
                                c.shown + " in. The length of action is " + c.length +
                                " in: the tip circles of the two members do not overlap along the line of action, "
                                "so no tooth ever touches a tooth of the mate, and nothing can be rated. " +
                                RatedRange + "the middle of that range is 3.7752 in."));
        EXPECT_FALSE(rated());
    }
}

// A ring of 40 teeth: base radii 2.349232 - 1.174616 = 1.174616 in apart,
// so 1.1 in is refused. The ring's least tip 2.378 in rolls 0.368772 in from
// its tangent point; a contact ratio of 1 at L = 0.369016 - 0.708986 +
// 0.368772 = 0.028802 in, C = 1.174969 in; the ring's innermost tip, 2.375
// in, rolls 0.348905 in, short of the pinion's base tangent point up to L =
// 0.348905 in, C = 1.225340 in. Offered: the middle, 1.200155 in, as 1.2002
// (tangent points 0.246491 in apart, contact ratio (0.708986 - 0.368772 +
// 0.246491) / 0.369016 = 1.590).
TEST_F(MeshingPairWalk, ARingPairIsOfferedADistanceThatIsRated)
{
    const std::map<std::string, std::string> ring = {
        {"frmMain_lblMeshOption", "-1"}, {"frmMain_lblOCDHowInput", "1"}, {"frmMain_txtOCD", "1.1"}};
    ASSERT_NO_FATAL_FAILURE(open("ring.cnd", ring));
    walkTo(AnalysesStep);
    EXPECT_EQ(current(), "Center Distance");
    ASSERT_EQ(told().size(), 1u) << messagesShown();
    EXPECT_THAT(told()[0], HasSubstr("The pair meshes with a contact ratio from 1 to 2, no tip reaching below the "
                                     "mate's base circle or into its root, at center distances from 1.1750 in to "
                                     "1.2253 in; the middle of that range is 1.2002 in."));
    std::map<std::string, std::string> offered = ring;
    offered["frmMain_txtOCD"] = "1.2002";
    ASSERT_NO_FATAL_FAILURE(open("ring at 1.2002.cnd", offered));
    walkTo(AnalysesStep);
    ASSERT_EQ(current(), AnalysesStep) << messagesShown();
    EXPECT_EQ(cell("Tooth Proportions", "Mp", 1).substr(0, 5), "1.590");
    expectNoBareError();
}

// Helical at 15 degrees (Pd 8 normal): Pd_t = 7.727407, phi_t = 20.646896
// degrees, standard distance 3.882286 in, base radii 1.210977 and 2.421954
// in; the least tips 1.416095 and 2.710190 in roll 0.734071 and 1.216253 in,
// the base pitch 0.380440 in: a contact ratio of 1 at L = 1.569884 in, C =
// 3.957616 in; the pinion's largest tip, 1.419095 in, reaches the gear's
// root, 2.588190 - 0.156250 in, below C = 3.851036 in. 4.3 in is refused at
// Tooth Proportions and the middle, 3.904326 in, offered as 3.9044 (tangent
// points 1.430437 in apart, contact ratio (1.950324 - 1.430437) / 0.380440 =
// 1.367).
TEST_F(MeshingPairWalk, AHelicalPairIsOfferedADistanceThatIsRated)
{
    const std::map<std::string, std::string> helical = {{"frmMain_lblToothOrient", "1"},
                                                        {"frmMain_txtHelixAngleDEG", "15"},
                                                        {"frmMain_txtHelixAngleRAD", "0.2617994"},
                                                        {"frmMain_lblOCDHowInput", "1"},
                                                        {"frmMain_txtOCD", "4.3"}};
    ASSERT_NO_FATAL_FAILURE(open("helical.cnd", helical));
    walkTo(AnalysesStep);
    EXPECT_EQ(current(), "Tooth Proportions");
    ASSERT_EQ(told().size(), 1u) << messagesShown();
    EXPECT_THAT(told()[0], HasSubstr("at center distances from 3.8511 in to 3.9576 in; the middle of that range is "
                                     "3.9044 in."));
    std::map<std::string, std::string> offered = helical;
    offered["frmMain_txtOCD"] = "3.9044";
    ASSERT_NO_FATAL_FAILURE(open("helical at 3.9044.cnd", offered));
    walkTo(AnalysesStep);
    ASSERT_EQ(current(), AnalysesStep) << messagesShown();
    EXPECT_EQ(cell("Tooth Proportions", "Mp", 1).substr(0, 5), "1.367");
    expectNoBareError();
}

// At 3.70 in: length of action 1.873458 - sqrt(13.69 - 12.417505) = 0.745407
// in over the base pitch 0.369016 in, 2.0200. At 3.75 in: 1.6012.
TEST_F(MeshingPairWalk, AHighContactRatioStopsWithItsNumbers)
{
    ASSERT_NO_FATAL_FAILURE(openAt("at 3.70.cnd", "3.70"));
    walkTo(AnalysesStep);
    EXPECT_EQ(current(), "Tooth Proportions");
    ASSERT_EQ(told().size(), 1u) << messagesShown();
    EXPECT_THAT(told()[0], ::testing::StartsWith("You have designed a High Contact Ratio Gear"));
    EXPECT_THAT(told()[0], HasSubstr("This pair's contact ratio is 2.0200 (length of action 0.7454 in over base "
                                         "pitch 0.3690 in)"));
    EXPECT_THAT(told()[0], HasSubstr("Nothing is rated past this step."));
    EXPECT_FALSE(rated());
    expectNoBareError();
}

// 14.5 degrees, pinion tips at 7/16 + 0.122 = 0.5595 and 10/16 + 0.122 =
// 0.747 in, base radii 0.423570 and 0.605106 in: tip roll lengths 0.365559
// and 0.438032 in, against the base pitch pi cos 14.5 / 8 = 0.380191 in. The
// 7-tooth pinion's lowest point of single contact falls 0.014632 in past its
// base circle's tangent point; the 10-tooth pinion's lies 0.057842 in short
// of it, and only the gear's tips reach below its base circle (start of
// contact 0.782438 - 1.008315 = -0.225877 in).
TEST_F(MeshingPairWalk, AnInterferingSevenToothPinionIsRefusedAndATenToothOneRated)
{
    const auto withPinion = [&](const char* name, const char* teeth) {
        return open(name, {{"frmMain_txtNumTeeth#0", teeth}, {"frmMain_txtPADeg", "14.5"},
                           {"frmMain_txtPARad", "0.2530727"}});
    };
    ASSERT_NO_FATAL_FAILURE(withPinion("seven.cnd", "7"));
    walkTo(AnalysesStep);
    EXPECT_EQ(current(), "Tooth Proportions");
    EXPECT_THAT(told(),
                ElementsAre("Tooth Proportions: the contact stress of this pair cannot be rated. The pinion's lowest "
                            "point of single tooth contact, one base pitch (0.3802 in) below where its tips leave "
                            "contact, lies 0.0146 in beyond the point where the line of action touches the pinion's "
                            "base circle: the pinion's flank has no involute there to carry the load. Give the pinion "
                            "more teeth, a larger pressure angle, or a longer addendum (shortening the gear's to "
                            "match). The gear's tips reach below the pinion's base circle: the pair interferes, and "
                            "the gear's tips would cut into the pinion's flanks."));
    EXPECT_FALSE(rated());
    expectNoBareError();

    ASSERT_NO_FATAL_FAILURE(withPinion("ten.cnd", "10"));
    walkTo(AnalysesStep);
    ASSERT_EQ(current(), AnalysesStep) << messagesShown();
    press(main(), "cmdFinished");
    EXPECT_EQ(current(), "Scoring and SubShear Graphs") << messagesShown();
    EXPECT_THAT(told(), ::testing::Contains("Tips of gear teeth contacting below base radius of pinion"));
    expectNoBareError();
}

// The offer made for 20/40 (3.750), the gear then given 50 teeth without
// Next: the box and the file hold 20/50's own offer, (20 + 50) / 16 = 4.375
// in, which is rated exactly. A distance the user typed stays.
TEST_F(MeshingPairWalk, AnEditedPairIsSavedWithItsOwnOffer)
{
    const auto box = [&] { return main().get<forms::TextBox>(QStringLiteral("txtOCD")).text(); };
    next();
    next();
    ASSERT_EQ(current(), "Center Distance");
    main().get<forms::OptionButton>(QStringLiteral("optOCDHowInput"), 1).setSelected(true);
    ASSERT_EQ(box(), QStringLiteral("3.750"));
    press(main(), "cmdPrevious");
    ASSERT_EQ(current(), "Main Inputs");
    main().get<forms::TextBox>(QStringLiteral("txtNumTeeth"), 1).setText(QStringLiteral("50"));
    EXPECT_EQ(box(), QStringLiteral("4.375"));

    const auto saved = folder.file("edited.cnd");
    dialogs.answerFile(QString::fromStdString(saved.string()));
    main().get<forms::MenuItem>(QStringLiteral("mnuFileSaveAs")).click();
    QCoreApplication::processEvents();
    const std::string design = fileText(saved);
    EXPECT_THAT(design, HasSubstr("\"frmMain_txtOCD\",\"4.375\"\r\n"));
    EXPECT_THAT(design, ::testing::Not(HasSubstr("frmMain_txtOCDTyped")));

    if (startup->gobjColData()->DataChanged())
        dialogs.answerMessageBox(dialogs::ButtonNo);
    dialogs.answerFile(QString::fromStdString(saved.string()));
    main().get<forms::MenuItem>(QStringLiteral("mnuFileOpen")).click();
    QCoreApplication::processEvents();
    ASSERT_EQ(current(), "Startup Screen") << messagesShown();
    walkTo("Tooth Thickness");
    ASSERT_EQ(current(), "Tooth Thickness") << messagesShown();
    EXPECT_EQ(navigator().Oset().DC_O(0), 4.375);

    // Typed, the distance is the user's and stays as the pair changes.
    press(main(), "cmdPrevious");
    ASSERT_EQ(current(), "Center Distance");
    main().get<forms::TextBox>(QStringLiteral("txtOCD")).setText(QStringLiteral("4.4"));
    press(main(), "cmdPrevious");
    ASSERT_EQ(current(), "Main Inputs");
    main().get<forms::TextBox>(QStringLiteral("txtNumTeeth"), 1).setText(QStringLiteral("48"));
    EXPECT_EQ(box(), QStringLiteral("4.4"));
}

} // namespace
