/*
 * Tests how stepping through the sequence copies the tables of the steps already passed onto the
 * clipboard as text: each table under its heading, one line per row, cells joined by commas and
 * lines ended by CRLF. Step handlers fill each step's TableRun, and the fixture's fake clipboard
 * counts clears and sets and keeps the last text. Failures are written to runLog. clipboardField
 * and clipboardText are also tested directly, on T_State chains linked by NextState.
 */
#include "SequenceFakes.h"

#include "results/TableRun.h"
#include "sequence/ClipboardText.h"

#include <gtest/gtest.h>

namespace cindrel::sequence {
namespace {

using namespace testing;
using results::TableRun;
using namespace results::ResultRow;

// Each step's table: one row keyed by the step's short name and one row left empty.
StepHandler twoRowTable(std::string key)
{
    StepHandler handler;
    // key is captured by value, so each handler keeps its own short name after this function
    // returns.
    handler.table = [key](T_StateNavigator&, T_State&, TableRun& run, bool&) {
        run.size(1);
        run.setRow(0);
        // pairRow fills the key, two value cells and a fourth cell; the untouched row comes out as
        // four empty cells, ",,," in the expected texts.
        run.pairRow(key, "1.000", "2.000", "(in) " + key);
    };
    return handler;
}

struct ClipboardTest : ::testing::Test, SequenceFixture {
    void startWithTables()
    {
        StepHandlers handlers;
        handlers.set("Main Inputs", twoRowTable("MI"))
            .set("Center Distance", twoRowTable("CD"))
            .set("Tooth Thickness", twoRowTable("TT"))
            .set("Tooth Proportions", twoRowTable("TP"));
        start(std::move(handlers));
        navigator->AgmaInputMode = 5;
    }
};

TEST_F(ClipboardTest, EmptyUntilTwoStepsAreDoneThenThePathsTables)
{
    startWithTables();
    // The first two presses each clear the clipboard but set no text.
    next();
    EXPECT_EQ(clipboard.clears, 1);
    EXPECT_FALSE(clipboard.text.has_value());
    next();
    EXPECT_EQ(clipboard.clears, 2);
    EXPECT_FALSE(clipboard.text.has_value());
    EXPECT_EQ(clipboard.sets, 0);

    // On the third step, the text holds the tables of the two steps before it, in walk order.
    next();
    EXPECT_EQ(clipboard.text, "Main Inputs\r\n"
                              "MI,1.000,2.000,(in) MI\r\n"
                              ",,,\r\n"
                              "Center Distance\r\n"
                              "CD,1.000,2.000,(in) CD\r\n"
                              ",,,\r\n");
    EXPECT_TRUE(runLog.errors.empty());
}

TEST_F(ClipboardTest, OnlyThePathAfterGoingBackTwoAndForwardOne)
{
    startWithTables();
    for (int i = 0; i < 4; ++i)
        next();
    ASSERT_EQ(current(), "Tooth Proportions");
    // Going back two steps and forward one leaves Tooth Thickness current; Tooth Thickness's table
    // from the earlier walk must not stay in the text.
    previous();
    previous();
    next();
    EXPECT_EQ(current(), "Tooth Thickness");
    EXPECT_EQ(clipboard.text,
              "Main Inputs\r\nMI,1.000,2.000,(in) MI\r\n,,,\r\nCenter Distance\r\nCD,1.000,2.000,(in) CD\r\n,,,\r\n");
}

TEST_F(ClipboardTest, StepWithoutATableAddsNothing)
{
    StepHandlers handlers;
    handlers.set("Main Inputs", twoRowTable("MI")).set("Tooth Thickness", twoRowTable("TT"));
    start(std::move(handlers));
    // Center Distance has no handler, so it adds neither a heading nor rows between the two
    // tables.
    for (int i = 0; i < 4; ++i)
        next();
    EXPECT_EQ(clipboard.text,
              "Main Inputs\r\nMI,1.000,2.000,(in) MI\r\n,,,\r\nTooth Thickness\r\nTT,1.000,2.000,(in) TT\r\n,,,\r\n");
    EXPECT_TRUE(runLog.errors.empty());
}

TEST_F(ClipboardTest, FailingClearOrSetIsReportedAndTheNextGoesOn)
{
    startWithTables();
    next();
    next();
    // A failing clear is logged as error 521, yet the new text is still set and the step still
    // advances.
    clipboard.failClear = true;
    next();
    EXPECT_EQ(current(), "Tooth Thickness");
    EXPECT_EQ(clipboard.sets, 1); // the new text still reaches it
    ASSERT_EQ(runLog.errors.size(), 1u);
    EXPECT_EQ(runLog.errors[0].module, "StateNavigator");
    EXPECT_EQ(runLog.errors[0].routine, "OutputToClipBoard");
    EXPECT_EQ(runLog.errors[0].errorNumber, "521");
    EXPECT_EQ(runLog.errors[0].description, "Can't open Clipboard");
    EXPECT_EQ(runLog.errors[0].other, "");

    clipboard.failClear = false;
    // A failing set leaves no text, logs a second error and shows no message box, while the step's
    // outputs are still filled.
    clipboard.failSet = true;
    const std::size_t fills = outputs.fills.size();
    next();
    EXPECT_EQ(current(), "Tooth Proportions");
    EXPECT_EQ(outputs.fills.size(), fills + 1);
    EXPECT_FALSE(clipboard.text.has_value());
    ASSERT_EQ(runLog.errors.size(), 2u);
    EXPECT_EQ(runLog.errors[1].routine, "OutputToClipBoard");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ClipboardTest, LabelCellsShowTheCaptionWhenRead)
{
    const ControlId material{"frmMain", "lblMaterial", 0};
    controls.add(material, "Steel, through hardened");
    StepHandlers handlers;
    StepHandler labelTable;
    labelTable.table = [](T_StateNavigator&, T_State&, TableRun& run, bool&) {
        run.size(0);
        run.setRow(0);
        // The cells name a label control, not text: its caption is read when the clipboard text is
        // built.
        run.textRow("Pinion", results::LabelRef{"frmMain", "lblMaterial", 0});
    };
    handlers.set("Main Inputs", labelTable);
    start(std::move(handlers));
    navigator->AgmaInputMode = 5;
    next();
    next();
    next();
    // The caption holds a comma, so each of the three cells is quoted.
    EXPECT_EQ(clipboard.text, "Main Inputs\r\nPinion,\"Steel, through hardened\",\"Steel, through hardened\","
                              "\"Steel, through hardened\"\r\n");

    controls.setValue(material, "AISI 4340");
    // The changed caption appears on the next press, so the text is rebuilt from the control on
    // each press.
    next();
    EXPECT_EQ(clipboard.text, "Main Inputs\r\nPinion,AISI 4340,AISI 4340,AISI 4340\r\n");

    controls.remove(material);
    // Once the control is gone, its cells come out empty rather than failing.
    next();
    EXPECT_EQ(clipboard.text, "Main Inputs\r\nPinion,,,\r\n");
}

TEST(ClipboardField, QuotedOnlyWhereASpreadsheetWouldSplitIt)
{
    // Fields holding a comma, a quote or a line break are quoted, and inner quotes are doubled;
    // parentheses and doubled spaces are left bare, and an empty field stays empty.
    EXPECT_EQ(clipboardField("1,234.500"), "\"1,234.500\"");
    EXPECT_EQ(clipboardField("Radial force (separating force)"), "Radial force (separating force)");
    EXPECT_EQ(clipboardField("a \"quoted\" word"), "\"a \"\"quoted\"\" word\"");
    EXPECT_EQ(clipboardField("two\r\nlines"), "\"two\r\nlines\"");
    EXPECT_EQ(clipboardField("(in) Base  (radius)"), "(in) Base  (radius)");
    EXPECT_EQ(clipboardField(""), "");
}

TEST(ClipboardText, WalkEndsAtAStepAlreadyPassed)
{
    T_State first;
    T_State second;
    first.PrintHeading = "First";
    second.PrintHeading = "Second";
    results::ResultTable table(1);
    table.set(0, Key, std::string("Z"));
    first.StateString = table;
    second.StateString = table;
    // The two states point at each other; the walk stops on reaching first again, so each table
    // appears once.
    first.NextState = &second;
    second.NextState = &first;
    EXPECT_EQ(clipboardText(&first, nullptr), "First\r\nZ,,,\r\nSecond\r\nZ,,,\r\n");
    // With no first state the text is empty.
    EXPECT_EQ(clipboardText(nullptr, nullptr), "");
}

// Two tables of one title, or one the report leaves out, must not be pasted
// as if they were one table: each block is titled, and a table not printed
// (a pinion's hob, shown in the gear's hob table) is not copied either.
TEST(ClipboardText, EachTableUnderItsTitleAndATableNotPrintedLeftOut)
{
    T_State proportions, pinionHob, gearHob;
    proportions.PrintHeading = "Tooth Proportions";
    pinionHob.PrintHeading = gearHob.PrintHeading = "Hob Information, both members";
    // This table is left out of the text, though gearHob shares its heading.
    pinionHob.PrintVariables = false;
    const auto oneRow = [](const char* key, const char* gear) {
        results::ResultTable table(1);
        table.set(0, Key, std::string(key));
        table.set(0, PinionValue, std::string("0.157"));
        table.set(0, GearValue, std::string(gear));
        return table;
    };
    proportions.StateString = oneRow("Add", "0.100");
    pinionHob.StateString = oneRow("HobTTK", "FRR");
    gearHob.StateString = oneRow("HobTTK", "0.160");
    proportions.NextState = &pinionHob;
    pinionHob.NextState = &gearHob;
    // The heading holds a comma, so it is quoted like a field. Only the Key, PinionValue and
    // GearValue cells are set, so each line ends with an empty fourth cell.
    EXPECT_EQ(clipboardText(&proportions, nullptr), "Tooth Proportions\r\n"
                                                    "Add,0.157,0.100,\r\n"
                                                    "\"Hob Information, both members\"\r\n"
                                                    "HobTTK,0.157,0.160,\r\n");
}

} // namespace
} // namespace cindrel::sequence
