/*
 * Tests clsMeshMaster and its three clsMesh views against fakes: the tool and pinion mesh (index
 * 0), the pinion and gear mesh (index 1), and the gear and tool mesh (index 2). FakeSurface
 * records what is drawn and the reasons nothing was drawn. TableSource serves inputs by element
 * number: 1 is the pinion's tool, 2 the pinion, 3 the gear and 4 the gear's tool. Holder decides
 * which source the master reads from. Each test calls make() to build a master before using it,
 * changes inputs in source, then drives the master through LoadAndDraw, KeyDown, the mouse
 * handlers or Click and checks the geometry, the notices and the log.
 */
#include "drawing_program/geometry/ElementFixture.h"
#include "mesh/clsMeshMaster.h"
#include "runtime/RuntimeError.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <numbers>

using namespace vantropetest;
using vantrope::clsMesh;
using vantrope::clsMeshMaster;
using vantrope::ElementInputs;

namespace {

// A truncated pi; the checks that use it compare with tolerances from 1e-5 to 1e-12.
constexpr double Pi = 3.14159265358979;

// clear() empties the recorded calls, so after a draw device.calls holds only what that draw
// produced. The client size of 305 by 398 can be changed by a test.
struct FakeSurface : vantrope::DrawingSurface {
    explicit FakeSurface(RecordingDevice& d) : recording(d) {}
    vantrope::DrawDevice* device() override { return &recording; }
    double clientWidth() override { return width; }
    double clientHeight() override { return height; }
    void clear() override
    {
        ++clears;
        recording.calls.clear();
    }
    vantrope::CaptionTarget* timeTarget() override { return &time; }
    // A refusal counts as a clear and adds one notice, so tests count notices to tell a refused
    // read from a drawn one.
    void nothingDrawn(const std::string& why) override
    {
        clear();
        notices.push_back(why);
    }

    // Keeps the last caption set through timeTarget, which a test compares with "0-mSec".
    struct Caption : vantrope::CaptionTarget {
        void setCaption(std::string_view c) override { text = c; }
        std::string text;
    } time;
    RecordingDevice& recording;
    double width = 305, height = 398;
    int clears = 0;
    std::vector<std::string> notices;
};

// The inputs dialog's defaults, as a source of inputs by element number.
struct TableSource : vantrope::InputSource {
    // Indexed by element number, 1 to 4; slot 0 is never read, because GetInputs rejects index 0.
    ElementInputs element[5];
    // Indexed by mesh number. Entry 1 is the pair's centre distance; entries 0 and 2 hold the
    // tools' shifts, 0.22 and 0.3.
    double centerDistance[3] = {0.22, 0.3, 0.0871};
    // Returned by every call; a test sets it to 0 to have the read refused.
    std::int32_t result = 1;
    // Runs before the range check, so a test can raise an error in the middle of a read for a
    // chosen element.
    std::function<void(std::int16_t)> onCall;
    int calls = 0;

    TableSource()
    {
        // A pressure angle of 27.236 degrees in radians, shared by all four elements.
        const double pa = 27.236 * Pi / 180;
        element[1] = {10000, pa, 0, 1.2, 2.35, 0, 0.5, 1, 0, 0, true};
        element[2] = {16, pa, 0, 1.22, 2.35, 0, 0.527, 1, 0, 0, true};
        element[3] = {32, pa, 0, 1.0871, 2.35, 0, 0.473, 1, 0, 0, true};
        element[4] = {10000, pa, 0, 1.2, 2.35, 0, 0.5, 1, 0, 0, true};
    }

    // Raises SubscriptOutOfRange for an element outside 1..4 or a mesh outside 0..2. Otherwise it
    // copies the element and then overwrites CenterDist with the mesh's entry, so the same element
    // reads a different centre distance in each mesh.
    std::int32_t GetInputs(std::int16_t Index, ElementInputs& values, std::int16_t MeshIndex) override
    {
        ++calls;
        if (onCall)
            onCall(Index);
        if (Index < 1 || Index > 4 || MeshIndex < 0 || MeshIndex > 2)
            runtime::raise(runtime::SubscriptOutOfRange);
        values = element[Index];
        values.CenterDist = centerDistance[MeshIndex];
        return result;
    }
};

// Stands for the holder of the current input source. currentIsInputsDialog is true only when
// source is set and equals dialog, so a null dialog never counts as the inputs dialog.
struct Holder : vantrope::InputSourceHolder {
    vantrope::InputSource* current() override { return source; }
    vantrope::InputSource* adoptInputsDialog() override
    {
        ++adoptions;
        source = dialog;
        return source;
    }
    bool currentIsInputsDialog() override { return source != nullptr && source == dialog; }
    vantrope::InputSource* source = nullptr;
    vantrope::InputSource* dialog = nullptr;
    int adoptions = 0;
};

// surface and meshServices are built from members declared before them, such as device, timers and
// holder, so the declaration order matters.
struct Meshes : ::testing::Test, ElementFixture {
    FakeSurface surface{device};
    // A clock that always returns 0, so any elapsed time the master measures is 0.
    vantrope::Timers timers{[] { return 0u; }};
    TableSource source;
    Holder holder;
    vantrope::MeshServices meshServices{services, store, "Vantrope", timers, holder};
    std::unique_ptr<clsMeshMaster> master;

    // Reads find a source without adopting the dialog;
    // TheFirstReadWithoutASourceAdoptsTheInputsDialog clears it to test adoption.
    Meshes() { holder.source = &source; }

    // The new master is constructed before the old one is released. Tests that need the old master
    // gone first, as in ZoomIsStoredPerMeshAndReadBack, call master.reset() before make().
    clsMeshMaster& make()
    {
        master = std::make_unique<clsMeshMaster>(meshServices, surface);
        return *master;
    }

    // The pinion is element 2 and the gear element 3. gearSign goes to IntExt: 1 is external and
    // -1 internal. centerDistance is the pinion and gear mesh's entry.
    void setPair(std::int32_t pinion, std::int32_t gear, std::int16_t gearSign, double centerDistance)
    {
        source.element[2].NumbTeeth = pinion;
        source.element[3].NumbTeeth = gear;
        source.element[3].IntExt = gearSign;
        source.centerDistance[1] = centerDistance;
    }
};

TEST_F(Meshes, DefaultZoomAndCentreComeFromTheWindow)
{
    make();
    clsMesh& mesh = master->ActiveMesh();
    EXPECT_EQ(mesh.meshNumber(), 1);
    // The default zoom is a tenth of the geometric mean of the client size, sqrt(398 × 305) × 0.1
    // ≈ 34.8411. The centre is at half the width and half the height.
    EXPECT_NEAR(mesh.zoom(), std::sqrt(398.0 * 305.0) * 0.1, 1e-9);
    EXPECT_NEAR(mesh.zoom(), 34.8411, 1e-4);
    EXPECT_DOUBLE_EQ(mesh.centreX(), 152.5);
    EXPECT_DOUBLE_EQ(mesh.centreY(), 199);
    EXPECT_EQ(surface.clears, 0) << "nothing is drawn at creation";
}

TEST_F(Meshes, ElementsAreBoundAsCuttersAndMates)
{
    make();
    EXPECT_EQ(master->Opini->MatingCutters(), master->OpiniTool.get());
    EXPECT_EQ(master->OpiniTool->MatingCutters(), master->Opini.get());
    EXPECT_EQ(master->Ogear->MatingCutters(), master->OgearTool.get());
    EXPECT_EQ(master->OgearTool->MatingCutters(), master->Ogear.get());
    EXPECT_EQ(master->Opini->MatingGears(), master->Ogear.get());
    EXPECT_EQ(master->Ogear->MatingGears(), master->Opini.get());
    // A tool has a mating cutter but no mating gear.
    EXPECT_EQ(master->OpiniTool->MatingGears(), nullptr);
    EXPECT_EQ(master->Opini->Name, 2);
    EXPECT_EQ(master->OgearTool->Name, 4);
}

TEST_F(Meshes, ElementCentresAtTheOperatingCentreDistance)
{
    struct Case {
        const char* name;
        std::int16_t gearSign;
        double cd;
        double standard, pinionOffset, gearOffset; // offsets from the pitch point in units of k · zoom
    } cases[] = {
        {"external", 1, 0.0871, 24, -8, 16},
        {"internal: both centres left of the pitch point", -1, 0.0871, 8, -8, -16},
        {"standard external", 1, 0, 24, -8, 16},
    };
    make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPair(16, 32, c.gearSign, c.cd);
        master->LoadAndDraw(1);
        clsMesh& mesh = *master->OmeshPiniGear;
        // k stretches the standard distance to the operating one. For the external case it is
        // 24.0871 / 24 ≈ 1.003629; with cd 0 it is exactly 1. The standard distance is (16 + 32) /
        // 2 = 24 external and (32 − 16) / 2 = 8 internal.
        const double k = (c.standard + c.cd) / c.standard;
        EXPECT_DOUBLE_EQ(mesh.standardCenterDistance(), c.standard);
        EXPECT_NEAR(mesh.centerDistanceFactor(), k, 1e-12);
        // The pinion's centre lies half its 16 teeth, 8 units, left of the window centre. The gear
        // lies 16 units right when external and 16 units left when internal. Both offsets are
        // scaled by k and the zoom.
        EXPECT_NEAR(master->Opini->MidX(), 152.5 + c.pinionOffset * k * mesh.zoom(), 1e-9);
        EXPECT_NEAR(master->Ogear->MidX(), 152.5 + c.gearOffset * k * mesh.zoom(), 1e-9);
        EXPECT_DOUBLE_EQ(master->Opini->MidY(), 199);
        EXPECT_EQ(master->Ogear->Internal(), c.gearSign == -1);
    }
    EXPECT_TRUE(log.reports.empty());
}

TEST_F(Meshes, ToolMeshesPlaceTheRackBesideTheElement)
{
    make();
    master->LoadAndDraw(0);
    clsMesh& mesh = *master->OmeshToolPini;
    // S = (10000 + 16) / 2, the tool's shift 0.22 spread over it.
    EXPECT_DOUBLE_EQ(mesh.standardCenterDistance(), 5008);
    // k = 5008.22 / 5008. The tool's centre is half its 10000 teeth to the left, and the pinion's
    // centre is 8 units to the right.
    const double k = (5008 + 0.22) / 5008;
    EXPECT_NEAR(master->OpiniTool->MidX(), 152.5 - 5000 * k * mesh.zoom(), 1e-6);
    EXPECT_NEAR(master->Opini->MidX(), 152.5 + 8 * k * mesh.zoom(), 1e-9);
    // One LoadAndDraw clears the surface once before drawing.
    EXPECT_EQ(surface.clears, 1);
    EXPECT_TRUE(log.reports.empty());
}

TEST_F(Meshes, ToolsAreDrawnBeforeTheirElementAndTheGearBeforeThePinion)
{
    make();
    // Returns the pen colour of the first recorded Polyline, which is compared with each element's
    // colour setting to see which element was drawn first; -1 means nothing was drawn.
    auto firstPolylineColour = [&] {
        for (const auto& call : device.calls)
            if (call.what == "Polyline")
                return call.pen.color;
        return -1;
    };
    master->LoadAndDraw(1);
    EXPECT_EQ(firstPolylineColour(), settings.Element(vantrope::option::Gear).Color);
    master->LoadAndDraw(0);
    EXPECT_EQ(firstPolylineColour(), settings.Element(vantrope::option::PinionTool).Color);
    master->LoadAndDraw(2);
    EXPECT_EQ(firstPolylineColour(), settings.Element(vantrope::option::GearTool).Color);
}

// A gear cut by its tool takes its tooth from the tool of the same read:
// on the first read of the mesh, and at once after the tool's shift x
// changes. Cut by a rack of pressure angle a, its base half-tooth angle is
// (pi / 2 + 2 x tan a) / z + inv a.
TEST_F(Meshes, AGeneratedGearIsCutByTheToolOfTheSameRead)
{
    source.element[3].FRR = false;
    source.element[4].EdgeBreak = 0.3;
    make();
    const double a = source.element[3].PressAng;
    // The second 0 follows a shift of -0.2, so it shows the tooth follows the latest shift. At x =
    // 0 the expected value is (π/2)/32 + inv a ≈ 0.04909 + 0.03937 ≈ 0.0885.
    for (const double x : {0.0, 0.3, -0.2, 0.0}) {
        SCOPED_TRACE(x);
        source.centerDistance[2] = x;
        master->LoadAndDraw(2);
        ASSERT_EQ(master->OmeshGearTool->refusal(), "");
        EXPECT_NEAR(master->Ogear->BaseHalfTooth(), (Pi / 2 + 2 * x * std::tan(a)) / 32 + std::tan(a) - a, 1e-5);
    }
    EXPECT_TRUE(log.reports.empty());
}

// Started by a user, the meshes are chosen with the inputs window's three
// "Mesh" buttons (the Mesh menu shows only when the design program drives
// this one): the cure names the buttons, tool mesh left, gear tool mesh right.
TEST_F(Meshes, ForTheInputsWindowTheCureNamesItsMeshButtons)
{
    // With the dialog as the current source, currentIsInputsDialog is true, so the refusal names
    // the inputs window's buttons instead of the Mesh menu.
    holder.dialog = &source;
    struct Case {
        bool pinionCut, gearCut;
        const char* cure;
    };
    for (const Case& c :
         {Case{true, false, "draw \"Pinion Tool and Pinion\" with the left \"Mesh\" button of the inputs window first"},
          Case{false, true, "draw \"Gear and Gear Tool\" with the right \"Mesh\" button of the inputs window first"},
          Case{true, true, "draw \"Pinion Tool and Pinion\" and \"Gear and Gear Tool\" with the left and the right "
                           "\"Mesh\" buttons of the inputs window first"}}) {
        SCOPED_TRACE(c.cure);
        source.element[2].FRR = !c.pinionCut;
        source.element[3].FRR = !c.gearCut;
        source.element[1].EdgeBreak = source.element[4].EdgeBreak = 0.3;
        // Each case starts from a new master.
        make();
        master->LoadAndDraw(1);
        const std::string refusal = master->ActiveMesh().refusal();
        EXPECT_NE(refusal.find(c.cure), std::string::npos) << refusal;
        EXPECT_EQ(refusal.find("Mesh menu"), std::string::npos) << refusal;
    }
}

// The pinion and gear mesh draws a hob-cut element with the tooth its tool
// cut in that tool's mesh: until then it draws nothing and says which mesh
// to draw first, for each element that needs it.
TEST_F(Meshes, CutElementsWhoseToolsAreNotDrawnAreRefusedWithTheCure)
{
    // With FRR off for both, the pinion's and the gear's roots must come from teeth cut by their
    // tools.
    source.element[2].FRR = source.element[3].FRR = false;
    source.element[1].EdgeBreak = source.element[4].EdgeBreak = 0.3;
    make();
    master->LoadAndDraw(1);
    ASSERT_EQ(surface.notices.size(), 1u);
    EXPECT_EQ(surface.notices.back(),
              "Nothing is drawn. The pinion's and the gear's roots are cut by their tools (\"FRR\" not ticked), and "
              "they have not been drawn with their tools for these inputs: draw \"Pinion Tool and Pinion\" and "
              "\"Gear and Gear Tool\" from the Mesh menu first, or tick \"FRR\" for them.");
    // The clear done by nothingDrawn leaves no drawing calls.
    EXPECT_TRUE(device.calls.empty());

    // Drawing mesh 0 gives the pinion its cut tooth, so only the gear's part of the refusal
    // remains.
    master->LoadAndDraw(0);
    master->LoadAndDraw(1);
    ASSERT_EQ(surface.notices.size(), 2u);
    EXPECT_EQ(surface.notices.back(),
              "Nothing is drawn. The gear's root is cut by its tool (\"FRR\" not ticked), and the gear has not been "
              "drawn with its tool for these inputs: draw \"Gear and Gear Tool\" from the Mesh menu first, or tick "
              "\"FRR\" for the gear.");

    master->LoadAndDraw(2);
    master->LoadAndDraw(1);
    // No new notice, so the pair was drawn once both tools' meshes had been drawn.
    EXPECT_EQ(surface.notices.size(), 2u);
    EXPECT_EQ(master->ActiveMesh().refusal(), "");
    EXPECT_FALSE(device.calls.empty());

    // A full root radius drawn in this mesh replaces the cut tooth.
    source.element[2].FRR = true;
    master->LoadAndDraw(1);
    EXPECT_EQ(master->ActiveMesh().refusal(), "");
    source.element[2].FRR = false;
    master->LoadAndDraw(1);
    EXPECT_NE(master->ActiveMesh().refusal().find("The pinion's root is cut"), std::string::npos);
    // Nothing was traced from a tool that was not there.
    EXPECT_TRUE(log.reports.empty());

    // Nor one cut for other teeth or another pressure angle.
    master->LoadAndDraw(0);
    master->LoadAndDraw(1);
    ASSERT_EQ(master->ActiveMesh().refusal(), "");
    // The cut tooth matches only the tooth count it was cut for. Going back to 16 teeth reuses it
    // without redrawing mesh 0.
    source.element[2].NumbTeeth = 17;
    master->LoadAndDraw(1);
    EXPECT_NE(master->ActiveMesh().refusal().find("The pinion's root is cut"), std::string::npos);
    source.element[2].NumbTeeth = 16;
    master->LoadAndDraw(1);
    ASSERT_EQ(master->ActiveMesh().refusal(), "");
    // All four elements are changed so that tools and elements agree. Neither tool has been drawn
    // at 25 degrees, so both roots are refused.
    for (int e = 1; e <= 4; ++e)
        source.element[e].PressAng = 25 * Pi / 180;
    master->LoadAndDraw(1);
    EXPECT_NE(master->ActiveMesh().refusal().find("The pinion's and the gear's roots"), std::string::npos);
    for (int e = 1; e <= 4; ++e)
        source.element[e].PressAng = TableSource{}.element[e].PressAng;

    // A tool refused in its mesh leaves its element no tooth to draw.
    master->LoadAndDraw(0);
    // 1.2 is not between 0 and 1, so the tool mesh is refused and the pinion is left without a cut
    // tooth.
    source.element[1].ToothThickness = 1.2;
    master->LoadAndDraw(0);
    EXPECT_EQ(surface.notices.back(), "Nothing is drawn. The pinion's tool cannot be drawn: its tooth thickness, 1.2, "
                                      "is not above 0 and below 1 (a fraction of the circular pitch).");
    master->LoadAndDraw(1);
    EXPECT_NE(master->ActiveMesh().refusal().find("The pinion's root is cut"), std::string::npos);
}

TEST_F(Meshes, BacklashThinsTheTeethAndTurnsThePinionInThePinionAndGearMeshOnly)
{
    make();
    setPair(16, 32, 1, 0.0871);
    source.element[2].BackLash = source.element[3].BackLash = 0.1;
    master->LoadAndDraw(1);
    // F scales tooth thickness: the backlash of 0.1 is taken from the half pitch π/2, giving F ≈
    // 0.936338, so 0.527 becomes ≈ 0.49345. The pinion turns by the thinned part, (1 − F) · π/16 ·
    // k ≈ 0.012546.
    const double F = (Pi / 2 - 0.1) / (Pi / 2);
    const double k = 24.0871 / 24;
    EXPECT_NEAR(master->Opini->TTKin, F * 0.527, 1e-12);
    EXPECT_NEAR(master->Ogear->TTKin, F * 0.473, 1e-12);
    EXPECT_NEAR(master->Opini->AccumulatedAngle, (1 - F) * Pi / 16 * k, 1e-12);
    EXPECT_NEAR(master->Ogear->AccumulatedAngle, 0, 1e-12);
    // The rotation kept by the mesh is not the backlash turn.
    EXPECT_EQ(master->OmeshPiniGear->rotation(2), 0);

    // With backlash set in the tool and pinion mesh, the pinion is not turned, so the turn happens
    // only in the pinion and gear mesh.
    source.element[1].BackLash = source.element[2].BackLash = 0.1;
    master->LoadAndDraw(0);
    EXPECT_NEAR(master->Opini->AccumulatedAngle, 0, 1e-12);
}

TEST_F(Meshes, ArrowKeysTurnThePairInStepsOfTheFirstPitch)
{
    struct Case {
        std::int16_t key;
        double steps;
    } keys[] = {{37, 1}, {38, 5}, {39, -1}, {40, -5}, {65, 0}};
    // One pinion pitch, 2π/16, split into 75 steps: ≈ 0.005236 rad per step.
    const double step = 2 * Pi / 16 / 75;
    for (std::int16_t sign : {1, -1}) {
        make();
        setPair(16, 32, sign, 0.0871);
        master->LoadAndDraw(1);
        for (const auto& c : keys) {
            SCOPED_TRACE(c.key);
            const double before1 = master->ActiveMesh().rotation(2), before2 = master->ActiveMesh().rotation(3);
            master->KeyDown(c.key, 0);
            EXPECT_NEAR(master->ActiveMesh().rotation(2) - before1, c.steps * step, 1e-12);
            // An internal gear turns the same way as the pinion.
            EXPECT_NEAR(master->ActiveMesh().rotation(3) - before2, -c.steps * step * 16 / 32 * sign, 1e-12);
        }
        // The timers' clock always returns 0, and the caption expected after turning is "0-mSec".
        EXPECT_EQ(surface.time.text, "0-mSec");
    }
}

// Before any read there are no inputs, so a key neither turns the pair nor clears the surface.
TEST_F(Meshes, ArrowKeysBeforeTheFirstReadDoNothing)
{
    make();
    master->KeyDown(37, 0);
    EXPECT_EQ(master->ActiveMesh().rotation(2), 0);
    EXPECT_EQ(surface.clears, 0);
}

TEST_F(Meshes, RotationsResetOnTeethOrFlagChangeOrWhenAsked)
{
    make();
    setPair(16, 32, 1, 0.0871);
    master->LoadAndDraw(1);
    auto turn = [&] {
        master->KeyDown(37, 0);
        ASSERT_NE(master->ActiveMesh().rotation(2), 0);
    };
    const double step = 2 * Pi / 16 / 75;

    // A single step is kept across a change of Addendum. It also shows in the pinion's
    // AccumulatedAngle.
    turn();
    source.element[2].Addendum = 1.1;
    master->LoadAndDraw(1);
    EXPECT_NEAR(master->ActiveMesh().rotation(2), step, 1e-12) << "other inputs keep the rotations";
    EXPECT_NEAR(master->Opini->AccumulatedAngle, step, 1e-12);

    // A new tooth count resets the rotations.
    source.element[3].NumbTeeth = 33;
    master->LoadAndDraw(1);
    EXPECT_EQ(master->ActiveMesh().rotation(2), 0);

    turn();
    // The tooth count ends at 33 again, unchanged, so this reset comes from the IntExt change
    // alone.
    source.element[3].IntExt = -1;
    source.element[3].NumbTeeth = 40;
    source.element[3].NumbTeeth = 33;
    master->LoadAndDraw(1);
    EXPECT_EQ(master->ActiveMesh().rotation(2), 0);

    turn();
    // ReadInputs(true) resets the rotations of both elements.
    master->ActiveMesh().ReadInputs(true);
    EXPECT_EQ(master->ActiveMesh().rotation(2), 0);
    EXPECT_EQ(master->ActiveMesh().rotation(3), 0);
}

TEST_F(Meshes, PanAndZoomWithTheMouse)
{
    make();
    surface.width = 500;
    surface.height = 400;
    clsMesh& mesh = master->ActiveMesh();
    const double zoom = mesh.zoom(), x = mesh.centreX(), y = mesh.centreY();

    // A left drag (button 1) pans by the release position minus the press position: +30 across and
    // −10 down.
    master->MouseDown(1, 0, 100, 100);
    master->MouseUp(1, 0, 130, 90);
    EXPECT_DOUBLE_EQ(mesh.centreX(), x + 30);
    EXPECT_DOUBLE_EQ(mesh.centreY(), y - 10);

    // Right drag from y 200 to 100 in a client height of 400: factor 300 / 200.
    master->MouseDown(2, 0, 50, 200);
    master->MouseUp(2, 0, 50, 100);
    EXPECT_DOUBLE_EQ(mesh.zoom(), zoom * 1.5);
    // The zoom is taken about the client centre (250, 200), so the view centre moves away from it
    // by the same factor.
    EXPECT_DOUBLE_EQ(mesh.centreX(), (x + 30 - 250) * 1.5 + 250);
    EXPECT_DOUBLE_EQ(mesh.centreY(), (y - 10 - 200) * 1.5 + 200);

    // A release at or below the bottom edge would give a factor of 0 or less.
    for (float release : {400.0f, 450.0f}) {
        master->MouseDown(2, 0, 50, 200);
        master->MouseUp(2, 0, 50, release);
        EXPECT_DOUBLE_EQ(mesh.zoom(), zoom * 1.5);
    }
    // A press below the bottom makes the factor's denominator negative, (400 − 100) / (400 − 420),
    // so the drag is ignored.
    master->MouseDown(2, 0, 50, 420);
    master->MouseUp(2, 0, 50, 100);
    EXPECT_DOUBLE_EQ(mesh.zoom(), zoom * 1.5);

    // With booStopPanZoom set, neither a left nor a right drag changes the view.
    settings.booStopPanZoom = true;
    master->MouseDown(1, 0, 0, 0);
    master->MouseUp(1, 0, 50, 50);
    master->MouseDown(2, 0, 0, 200);
    master->MouseUp(2, 0, 0, 100);
    EXPECT_DOUBLE_EQ(mesh.zoom(), zoom * 1.5);
    EXPECT_DOUBLE_EQ(mesh.centreX(), (x + 30 - 250) * 1.5 + 250);
}

TEST_F(Meshes, ZoomIsStoredPerMeshAndReadBack)
{
    make();
    master->MouseDown(2, 0, 0, 200);
    master->MouseUp(2, 0, 0, 100);
    const double zoom = master->ActiveMesh().zoom();
    // Once the master is released, the store holds one zoom key per mesh, Scaler0 to Scaler2.
    master.reset();
    using Key = std::tuple<std::string, std::string, std::string>;
    for (const char* key : {"Scaler0", "Scaler1", "Scaler2"})
        EXPECT_TRUE(store.values.count(Key{"Vantrope", "DrawingOptions", key})) << key;
    make();
    EXPECT_NEAR(master->ActiveMesh().zoom(), zoom, 1e-9);
}

TEST_F(Meshes, StoredZoomThatIsNoUsableNumberIsReportedAndReplaced)
{
    using Key = std::tuple<std::string, std::string, std::string>;
    // Text that is not a number, zero, a negative number and a value beyond double's range
    // ("1e999") each fall back to the default zoom. Each gives one report from LoadMesh naming the
    // key.
    for (const char* text : {"abc", "0", "-3", "1e999"}) {
        SCOPED_TRACE(text);
        log.reports.clear();
        store.values[Key{"Vantrope", "DrawingOptions", "Scaler1"}] = text;
        make();
        EXPECT_NEAR(master->ActiveMesh().zoom(), 34.8411, 1e-4);
        ASSERT_EQ(log.reports.size(), 1u);
        EXPECT_EQ(log.reports[0].routine, "LoadMesh");
        EXPECT_EQ(log.reports[0].extra, "Scaler1");
        master.reset();
    }
}

// In a window of 305 x 398 a tooth (a circular pitch of pi units) is still a
// pixel wide at 1/pi = 0.318 pixels per unit and twice the window's height at
// 2 x 398 / pi = 253.4.
TEST_F(Meshes, StoredZoomThatHidesTheMeshIsReportedAndReplaced)
{
    using Key = std::tuple<std::string, std::string, std::string>;
    const struct {
        const char* text;
        double zoom;
        bool reported;
    } cases[] = {
        {"0.0896", 34.8411, true}, {"440.19", 34.8411, true}, {"0.3", 34.8411, true},
        {"0.33", 0.33, false},     {"250", 250, false},       {"260", 34.8411, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        log.reports.clear();
        store.values[Key{"Vantrope", "DrawingOptions", "Scaler1"}] = c.text;
        make();
        EXPECT_NEAR(master->ActiveMesh().zoom(), c.zoom, 1e-4);
        ASSERT_EQ(log.reports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(log.reports[0].extra, "Scaler1");
            EXPECT_NE(log.reports[0].description.find(c.text), std::string::npos) << log.reports[0].description;
        }
        master.reset();
    }
}

TEST_F(Meshes, ARightDragZoomsNoFurtherThanAStartTakesBack)
{
    make();
    clsMesh& mesh = master->ActiveMesh();
    // From the bottom edge to the top, again and again: at most 253.4.
    for (int i = 0; i < 5; ++i) {
        // Pressing at 397 and releasing at 0 asks for a factor of (398 − 0) / (398 − 397) = 398.
        // The zoom stops at 253.4, and the reverse drags stop at 1/π.
        master->MouseDown(2, 0, 150, 397);
        master->MouseUp(2, 0, 150, 0);
    }
    EXPECT_NEAR(mesh.zoom(), 2 * 398 / std::numbers::pi, 1e-9);
    for (int i = 0; i < 10; ++i) {
        master->MouseDown(2, 0, 150, 0);
        master->MouseUp(2, 0, 150, 397);
    }
    EXPECT_NEAR(mesh.zoom(), 1 / std::numbers::pi, 1e-9);
}

TEST_F(Meshes, CreationIsTracedWhenLogged)
{
    TemporaryFolder folder;
    bool on = true;
    // With tracing on, each object's initialisation is written as a quoted name and CRLF: the
    // master first, then four gears, then three meshes.
    vantrope::TraceLog file(on, folder.file("Vantrope.log"));
    vantrope::ElementServices tracedServices{run, file, log, settings, draw};
    vantrope::MeshServices tracedMeshes{tracedServices, store, "Vantrope", timers, holder};
    // A separate master built on the traced services, so the fixture's master plays no part.
    clsMeshMaster traced(tracedMeshes, surface);
    std::ifstream in(folder.file("Vantrope.log"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string expected = "\"clsMeshMaster_Initialize\"\r\n";
    for (int i = 0; i < 4; ++i)
        expected += "\"clsGear_Initialize\"\r\n";
    for (int i = 0; i < 3; ++i)
        expected += "\"clsMesh_Initialize\"\r\n";
    EXPECT_EQ(text, expected);
}

// A read that draws nothing leaves no drawing of the design before on the
// surface, to be taken for the one refused, and says why; the teeth the
// elements still hold are not turned back onto it.
TEST_F(Meshes, AReadThatDrawsNothingLeavesNoEarlierDrawing)
{
    make();
    master->LoadAndDraw(1);
    ASSERT_EQ(surface.clears, 1);
    ASSERT_TRUE(surface.notices.empty());
    EXPECT_EQ(master->ActiveMesh().refusal(), "");

    // With the inputs refused, the surface is still cleared (count 2), so the earlier drawing does
    // not remain.
    source.result = 0;
    master->LoadAndDraw(1);
    EXPECT_EQ(surface.clears, 2);
    EXPECT_TRUE(device.calls.empty());
    ASSERT_EQ(surface.notices.size(), 1u);
    EXPECT_EQ(surface.notices.back(), "Nothing is drawn. The inputs were refused.");

    source.result = 1;
    // The error raised while reading element 3 is caught. It shows on the surface and gives one
    // report from clsMesh ReadInputs with the number "6" and the error's description.
    source.onCall = [](std::int16_t index) {
        if (index == 3)
            runtime::raise(runtime::Overflow);
    };
    master->LoadAndDraw(1);
    ASSERT_EQ(surface.notices.size(), 2u);
    // Said on the drawing itself: the message window may be switched off.
    EXPECT_EQ(surface.notices.back(),
              "Nothing is drawn. The drawing failed: " + runtime::errorDescription(runtime::Overflow) + ".");
    ASSERT_EQ(log.reports.size(), 1u);
    EXPECT_EQ(log.reports[0], (Report{"clsMesh", "ReadInputs", "6", runtime::errorDescription(runtime::Overflow), ""}));

    // The gear refused by the element: its reason is on the surface.
    source.onCall = nullptr;
    // An internal gear with FRR off is refused by the element, and its reason, HobbedRingRefusal,
    // is the notice.
    source.element[3].IntExt = -1;
    source.element[3].FRR = false;
    master->LoadAndDraw(1);
    ASSERT_EQ(surface.notices.size(), 3u);
    EXPECT_EQ(surface.notices.back(), std::string("Nothing is drawn. ") + vantrope::HobbedRingRefusal);
    EXPECT_FALSE(master->ActiveMesh().refusal().empty());
    // Turning after the refusal draws nothing from the design before it.
    master->ActiveMesh().RotateGear(vantrope::key::Left, 0);
    EXPECT_TRUE(device.calls.empty()) << "the teeth of the design before are not drawn again";

    // Drawn again once the inputs can be.
    source.element[3].FRR = true;
    // Back to external with FRR ticked, the pair can be drawn again without a new notice.
    source.element[3].IntExt = 1;
    master->LoadAndDraw(1);
    EXPECT_EQ(surface.notices.size(), 3u);
    EXPECT_EQ(master->ActiveMesh().refusal(), "");
    EXPECT_FALSE(device.calls.empty());
}

TEST_F(Meshes, GarbageInputsDrawNothingAndNeverCrash)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each entry breaks one input: negative or zero teeth, a NaN angle, an infinite or negative
    // centre distance, an unknown IntExt, an oversized thickness, a negative dedendum, the largest
    // tooth count, an internal gear no bigger than the pinion, and a huge backlash.
    std::vector<std::function<void(TableSource&)>> garbage = {
        [](TableSource& s) { s.element[2].NumbTeeth = -16; },
        [](TableSource& s) { s.element[3].NumbTeeth = 0; },
        [&](TableSource& s) { s.element[2].PressAng = nan; },
        [&](TableSource& s) { s.centerDistance[1] = inf; },
        [](TableSource& s) { s.centerDistance[1] = -100; },
        [](TableSource& s) { s.element[3].IntExt = 7; },
        [](TableSource& s) { s.element[2].ToothThickness = 3; },
        [](TableSource& s) { s.element[3].Dedendum = -1; },
        [](TableSource& s) { s.element[2].NumbTeeth = std::numeric_limits<std::int32_t>::max(); },
        [](TableSource& s) { s.element[3].IntExt = -1; s.element[3].NumbTeeth = 16; },
        [](TableSource& s) { s.element[2].BackLash = s.element[3].BackLash = 1e300; },
    };
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        SCOPED_TRACE(i);
        // Every case starts from the default inputs and a new master, so only one input is broken
        // at a time.
        source = TableSource{};
        garbage[i](source);
        make();
        master->LoadAndDraw(1);
        master->KeyDown(37, 0);
        master->Click();
        for (const auto& call : device.calls)
            for (const auto& p : call.points)
                EXPECT_TRUE(std::abs(p.x) < (1 << 27) && std::abs(p.y) < (1 << 27));
        master.reset();
    }
}

TEST_F(Meshes, MeshChoiceByIndexAndByTheWatchedLabel)
{
    make();
    // The master starts with the pinion and gear mesh active.
    clsMesh* middle = &master->ActiveMesh();
    // Indices 3 and −1 are out of range and leave the active mesh as it was; LoadAndDraw(7) reads
    // no inputs at all.
    master->SetActiveMesh(3);
    master->SetActiveMesh(-1);
    EXPECT_EQ(&master->ActiveMesh(), middle);
    master->LoadAndDraw(7);
    EXPECT_EQ(source.calls, 0);

    master->MeshLabelChanged("2");
    EXPECT_EQ(&master->ActiveMesh(), middle) << "the label is watched only once asked";
    // SetOptionEvents starts watching the label only when the current source is the inputs dialog.
    master->SetOptionEvents();
    EXPECT_FALSE(master->watchingMeshLabel()) << "the source is not the inputs dialog";

    holder.dialog = &source;
    master->SetOptionEvents();
    master->MeshLabelChanged("2");
    EXPECT_EQ(&master->ActiveMesh(), master->OmeshGearTool.get());
    // "3", the empty string, "1 " with its trailing space and "x" are all ignored.
    for (const char* caption : {"3", "", "1 ", "x"})
        master->MeshLabelChanged(caption);
    EXPECT_EQ(&master->ActiveMesh(), master->OmeshGearTool.get());
    master->MeshLabelChanged("0");
    EXPECT_EQ(&master->ActiveMesh(), master->OmeshToolPini.get());
}

TEST_F(Meshes, TheFirstReadWithoutASourceAdoptsTheInputsDialog)
{
    // There is no current source but there is a dialog, so the first Click adopts the dialog once
    // and draws (one clear); the second Click reuses it.
    holder.source = nullptr;
    holder.dialog = &source;
    make();
    master->Click();
    EXPECT_EQ(holder.adoptions, 1);
    EXPECT_EQ(surface.clears, 1);
    master->Click();
    EXPECT_EQ(holder.adoptions, 1);
}

} // namespace
