#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/OptionButton.h"
#include "forms/TextBox.h"

#include <QTest>

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string RingRefusal = "Base radius of gear larger than addendum radius";

// A 13/29 internal pair at Pd 12, 20 degrees, full-depth addenda: the ring's
// pitch radius is 29/24 = 1.208333 in and its base radius 1.208333 cos 20 =
// 1.135459 in, so its tips, 1/12 in inside the pitch circle (1.125 in),
// lie inside the base circle and Tooth Proportions refuses the pair. The
// refusal's cure: an addendum of at most Rp (1 - cos phi) = 0.072874 in
// (factor 0.8745 at Pd 12), or more teeth (Rp (1 - cos 20) reaches 1/12 in
// from 33.2 teeth), or a larger pressure angle (cos phi at most 1 - 2/29:
// 21.4 degrees).
class RingTipRefusal : public WalkedProgram {
protected:
    void SetUp() override
    {
        WalkedProgram::SetUp();
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    }
    void type(const char* name, int index, const char* text)
    {
        main().get<forms::TextBox>(QString::fromLatin1(name), index).setText(QString::fromLatin1(text));
    }
    // The ring pair walked to Tooth Proportions with the inputs given,
    // Next pressed there: whether the ring's refusal was shown.
    bool refusedWith(const char* gearTeeth, const char* pressureAngle, const char* gearAddendumFactor)
    {
        next();
        EXPECT_EQ(current(), "Main Inputs");
        main().get<forms::ComboBox>(QStringLiteral("cmbToothOrient")).setListIndex(0);
        type("txtNumTeeth", 0, "13");
        type("txtNumTeeth", 1, gearTeeth);
        type("txtDP", -1, "12");
        type("txtPADeg", -1, pressureAngle);
        next();
        EXPECT_EQ(current(), "Center Distance") << messagesShown();
        auto& mesh = main().get<forms::OptionButton>(QStringLiteral("optMesh"), 1);
        QTest::mouseClick(mesh.widget(), Qt::LeftButton, {}, QPoint(6, mesh.widget()->height() / 2));
        QCoreApplication::processEvents();
        EXPECT_TRUE(mesh.isSelected());
        next();
        EXPECT_EQ(current(), "Tooth Thickness") << messagesShown();
        for (int member : {0, 1}) {
            type("txtMinEdgeBreak", member, "0");
            type("txtMaxEdgeBreak", member, "0");
        }
        next();
        EXPECT_EQ(current(), "Tooth Proportions") << messagesShown();
        type("txtODDim", 1, gearAddendumFactor);
        const std::size_t before = messages().size();
        next();
        const std::vector<std::string> all = messages();
        for (std::size_t i = before; i < all.size(); ++i)
            if (all[i].find(RingRefusal) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(RingTipRefusal, TheRefusalSaysWhatToChange)
{
    ASSERT_TRUE(refusedWith("29", "20", "1"));
    EXPECT_EQ(current(), "Tooth Proportions");
    const std::string said = messagesShown();
    EXPECT_THAT(said, HasSubstr("On an internal gear (a ring), shorten its addendum (a larger inside diameter) until "
                                "the addendum less the least edge break is at most the pitch radius times (1 - cosine "
                                "of the transverse pressure angle), or give the gear more teeth or a larger pressure "
                                "angle."));
}

// Each cure the refusal gives clears it, and only just: the values either
// side of each limit worked above.
TEST_F(RingTipRefusal, EachCureItGivesPassesTheCheck)
{
    struct Case {
        const char* what;
        const char* teeth;
        const char* angle;
        const char* factor;
        bool refused;
    };
    const Case cases[] = {
        {"addendum factor 0.87, tip radius 1.135833 in", "29", "20", "0.87", false},
        {"addendum factor 0.88, tip radius 1.135000 in", "29", "20", "0.88", true},
        {"34 teeth", "34", "20", "1", false},
        {"33 teeth", "33", "20", "1", true},
        {"22 degrees", "29", "22", "1", false},
        {"21 degrees", "29", "21", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A cure passes this check; the pair may still stop at another, with
        // its own words (at 0.87 the ring's tips, just outside its base
        // circle, give a contact ratio of 2.02).
        EXPECT_EQ(refusedWith(c.teeth, c.angle, c.factor), c.refused) << messagesShown();
        // Back to the start for the next pair.
        while (current() != "Startup Screen")
            press(main(), "cmdPrevious");
    }
}

} // namespace
