#include "design_program/model/ReferencePairs.h"
#include "design_program/shell/windows/MainWindowProgram.h"

#include "shell/Clipboard.h"

#include "dialogs/DialogTypes.h"
#include "forms/CommandButton.h"
#include "forms/Forms.h"
#include "grid/Grid.h"
#include "outputs/MfgTableViews.h"
#include "model/T_Gear.h"
#include "model/T_Hob.h"
#include "printing/PreviewControl.h"
#include "printing/PrinterOutput.h"
#include "runtime/NumberText.h"

#include "support/PdfReader.h"

#include <QPushButton>

#include <gmock/gmock.h>

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <variant>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class KeptOutput : public printing::PrinterOutput {
public:
    void print(const printing::ReportDocument& document, const dialogs::PrinterChoice&, const QString&) override
    {
        printed.push_back(document.pageCount());
    }
    std::vector<int> printed;
};

// The program with a 20/40 spur pair of diametral pitch 10, the manufacturing
// window opened from the main window, and the shipped inch pin list: the
// default pin is a list pin that passes the fit checks.
class ManufacturingWindow : public MainWindowProgram {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::filesystem::path(CINDREL_DEFAULT_DESIGN).parent_path() / "PinsE.dat",
                                   programFolder() / "PinsE.dat");
        MainWindowProgram::SetUp();
        cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::spurPairInputs());
        open();
    }
    void open() { on<forms::MenuItem>("mnuMFGOutputs").click(); }
    forms::Form& mfg() { return window("frmMFGOutputs"); }
    template <typename T = forms::Control>
    T& at(const char* name, int index = -1)
    {
        return mfg().get<T>(QString::fromLatin1(name), index);
    }
    forms::TextBox& text(const char* name, int index = -1) { return at<forms::TextBox>(name, index); }
    forms::ComboBox& list(const char* name, int index = -1) { return at<forms::ComboBox>(name, index); }
    void menu(const char* name) { at<forms::MenuItem>(name).click(); }
    cindrel::shell::frmMFGOutputs& object() { return startup->manufacturingWindow(); }
    const cindrel::outputs::T_MFGOutputs::Table& table() { return *startup->gobjMFGOutputs()->MFGArray(); }
    void moveDefaults() { at<forms::CommandButton>("cmdMoveDefaults").click(); }
    bool showing(const char* panel) { return at(panel).visible(); }
    int messages() { return static_cast<int>(dialogs.requestsOf<dialogs::MessageBoxRequest>().size()); }
    // Pictures of what the window shows, for a look beside the test run.
    static std::filesystem::path artefacts()
    {
        const std::filesystem::path folder = std::filesystem::current_path() / "mfg-artefacts";
        std::filesystem::create_directories(folder);
        return folder;
    }
    void snapshot(const char* name)
    {
        QWidget* shown = mfg().clientArea()->window();
        EXPECT_TRUE(shown->grab().save(QString::fromStdString((artefacts() / name).string())));
    }
};

TEST_F(ManufacturingWindow, OpensOnTheEditPanelWithTheDefaultsAndClosesBackToTheMainWindow)
{
    EXPECT_TRUE(mfg().visible());
    EXPECT_FALSE(main().visible());
    EXPECT_EQ(object().ViewState(), 3);
    EXPECT_TRUE(showing("pctData"));
    EXPECT_FALSE(showing("grdMFG"));
    EXPECT_FALSE(showing("prtMFG"));
    cindrel::model::T_Set& pair = *startup->Oset();
    for (int member : {0, 1}) {
        // 0.025 over the normal diametral pitch of 10.
        EXPECT_EQ(text("txtTIFdef", member).text(), "0.0025");
        EXPECT_EQ(text("txtTeethSpanneddef", member).text(),
                  QString::number(pair.member(member).SpanMeasNumbTeethBest()));
        forms::ComboBox& pins = list("cmbPin", member);
        ASSERT_GE(pins.listIndex(), 0);
        EXPECT_DOUBLE_EQ(pins.text().toDouble(), pair.member(member).PinDiamTested());
    }
    EXPECT_EQ(list("cmbDecimalPlacesMFG").text(), "4");
    moveDefaults();
    snapshot("edit-panel.png");

    text("txtMFGNotes").setText(QStringLiteral("kept"));
    menu("mnuExit");
    EXPECT_TRUE(main().visible());
    EXPECT_FALSE(mfg().visible());
    EXPECT_EQ(startup->gobjMFGOutputs(), nullptr);
    open();
    EXPECT_NE(startup->gobjMFGOutputs(), nullptr);
    EXPECT_EQ(text("txtMFGNotes").text(), "kept");
    mfg().unload(forms::UnloadReason::FormControlMenu);
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(startup->gobjMFGOutputs(), nullptr);
}

TEST_F(ManufacturingWindow, QualityIsSharedWithTheAgmaWindowByListPosition)
{
    forms::Form& agma = window("frmAGMA");
    auto& kv = agma.get<forms::ComboBox>(QStringLiteral("cmbKV"), 0);
    agma.get<forms::Label>(QStringLiteral("lblComboQuality"), 1).setCaption(QStringLiteral("3"));
    EXPECT_EQ(list("cmbQuality", 1).text(), "8");

    list("cmbQuality", 0).setListIndex(5); // quality 10 is accuracy 7 of the Kv list
    EXPECT_EQ(agma.get<forms::Label>(QStringLiteral("lblComboQuality"), 0).caption(), "5");
    EXPECT_EQ(kv.text(), "Quality = 7");
    list("cmbQuality", 0).setListIndex(9); // 14 has no Kv item
    EXPECT_EQ(kv.text(), "Quality = 7");

    on<forms::CheckBox>("chkAGMA").setCheckValue(1);
    mfg().onActivate();
    EXPECT_FALSE(list("cmbQuality", 0).enabled());
    on<forms::CheckBox>("chkAGMA").setCheckValue(0);
    mfg().onActivate();
    EXPECT_TRUE(list("cmbQuality", 1).enabled());
}

TEST_F(ManufacturingWindow, HelixHandsStayOppositeAndDefaultsMoveOneByOneOrTogether)
{
    list("cmbHelixHand", 0).setListIndex(1);
    EXPECT_EQ(list("cmbHelixHand", 0).text(), "Left");
    EXPECT_EQ(list("cmbHelixHand", 1).text(), "Right");
    EXPECT_EQ(at<forms::Label>("lblHelixHandPinion").caption(), "1");
    list("cmbHelixHand", 1).setListIndex(1);
    EXPECT_EQ(list("cmbHelixHand", 0).text(), "Left");
    list("cmbHelixHand", 1).setListIndex(0);
    EXPECT_EQ(list("cmbHelixHand", 0).text(), "Right");
    EXPECT_EQ(at<forms::Label>("lblHelixHandPinion").caption(), "0");

    text("txtTIF", 1).setText(QString());
    text("txtTIFdef", 1).onDblClick();
    EXPECT_EQ(text("txtTIF", 1).text(), "0.0025");
    EXPECT_EQ(text("txtTIF", 0).text(), "");
    moveDefaults();
    for (int member : {0, 1}) {
        EXPECT_EQ(text("txtTIF", member).text(), "0.0025");
        EXPECT_EQ(text("txtPinDiam", member).text(), list("cmbPin", member).text());
        EXPECT_EQ(text("txtTeethSpanned", member).text(), text("txtTeethSpanneddef", member).text());
    }

    at<forms::CheckBox>("chkUseMFGNotes").setCheckValue(0);
    EXPECT_FALSE(text("txtMFGNotes").visible());
    mfg().setHeight(4000);
    at<forms::CheckBox>("chkUseMFGNotes").setCheckValue(1);
    EXPECT_TRUE(text("txtMFGNotes").visible());
    EXPECT_EQ(mfg().height(), 5900);
}

TEST_F(ManufacturingWindow, TheGridShowsTheTableWithSizedColumnsAndTheCopyIsHeaded)
{
    moveDefaults();
    list("cmbDecimalPlacesMFG").setListIndex(2);
    EXPECT_EQ(at<forms::Label>("lblDecimalPlacesMFG").caption(), "3");
    list("cmbQuality", 0).setListIndex(5);
    list("cmbQuality", 1).setListIndex(4);
    menu("mnuViewGrid");
    EXPECT_EQ(object().ViewState(), 1);
    EXPECT_FALSE(showing("pctData"));
    auto& grid = at<grid::Grid>("grdMFG");
    ASSERT_TRUE(grid.visible());
    ASSERT_EQ(grid.rowCount(), 48);
    EXPECT_EQ(grid.cellText(0, 0), "DESCRIPTION");
    for (int row = 0; row < 46; ++row)
        for (int column = 0; column < 3; ++column)
            ASSERT_EQ(grid.cellText(row + 2, column).toStdString(), table()[row][column]) << row;
    // Figures worked by hand for the 20/40 pair, Pd 10, 20 degrees, three decimals:
    // tip 2 (20/20 + 1/10) = 2.200, base 2 (1.0 cos 20) = 1.879, the gear's 2 (2.0 + 0.1) = 4.200.
    EXPECT_EQ(grid.cellText(2, 0), "Number of teeth ");
    EXPECT_EQ(grid.cellText(2, 2), "40");
    EXPECT_EQ(grid.cellText(4, 1), "10.000");
    EXPECT_TRUE(grid.isRowMerged(3));
    EXPECT_TRUE(grid.isRowMerged(4));
    EXPECT_FALSE(grid.isRowMerged(5));
    EXPECT_EQ(grid.cellText(5, 1), "2.200");
    EXPECT_EQ(grid.cellText(5, 2), "4.200");
    EXPECT_EQ(grid.cellText(22, 1), "1.879");
    EXPECT_EQ(grid.cellText(47, 0), "Quality number ");
    EXPECT_EQ(grid.cellText(47, 1), "10");
    EXPECT_EQ(grid.cellText(47, 2), "9");

    mfg().move(0, 0, 9000, 7000);
    mfg().onResize();
    const double width = grid.width() - (grid.height() < cindrel::outputs::mfg::SumRowHeights(grid) ? 320 : 0);
    EXPECT_EQ(grid.height(), mfg().scaleHeight() - 100);
    EXPECT_NEAR(grid.columnWidth(0), 0.6 * width, 0.5);
    EXPECT_NEAR(grid.columnWidth(1), 0.2 * width, 0.5);
    EXPECT_LT(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2), grid.width());

    snapshot("grid.png");
    menu("mnuClip");
    EXPECT_EQ(object().ViewState(), 4);
    EXPECT_TRUE(grid.visible());
    const QString copied = shellservices::clipboardText();
    EXPECT_THAT(copied.toStdString(), StartsWith("Description, Pinion, Gear\r\nNumber of teeth ,20,40\r\n"));
    EXPECT_EQ(copied.count(QStringLiteral("\r\n")), 46);
    EXPECT_FALSE(copied.endsWith(QStringLiteral("\r\n")));
}

TEST_F(ManufacturingWindow, AHelicalPairShowsItsHandsAndMetricPinsAreTypedInMillimetres)
{
    menu("mnuExit");
    cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::helicalPairInputs());
    open();
    moveDefaults();
    for (int member : {0, 1})
        text("txtPinDiam", member).setText(QStringLiteral("0.216"));
    list("cmbHelixHand", 1).setListIndex(0);
    list("cmbHelixHand", 0).setListIndex(1);
    menu("mnuViewGrid");
    auto& grid = at<grid::Grid>("grdMFG");
    ASSERT_EQ(grid.rowCount(), 56);
    EXPECT_EQ(grid.cellText(6, 0), "Helix hand");
    EXPECT_EQ(grid.cellText(6, 1), "Left");
    EXPECT_EQ(grid.cellText(6, 2), "Right");
    EXPECT_FALSE(grid.isRowMerged(6));
    // 15 degrees of helix, merged across both members.
    EXPECT_EQ(grid.cellText(5, 1), "15.0000");
    EXPECT_TRUE(grid.isRowMerged(5));
    const std::string overPinsInches = grid.cellText(14, 1).toStdString();

    menu("mnuEditValues");
    on<forms::CheckBox>("chkMetricUnits").setCheckValue(1);
    ASSERT_EQ(startup->units().LengthFactor, 25.4);
    for (int member : {0, 1})
        text("txtPinDiam", member).setText(QStringLiteral("5.4864")); // 0.216 in
    menu("mnuViewGrid");
    EXPECT_EQ(grid.cellText(16, 0), "Pin diameter (mm) ");
    EXPECT_EQ(grid.cellText(16, 1), "5.4864");
    // The same pin over the same teeth: the measurement in millimetres is 25.4 times the one in inches.
    EXPECT_NEAR(grid.cellText(14, 1).toDouble(), 25.4 * std::stod(overPinsInches), 25.4 * 0.00005 + 0.00005);
}

// Each measurement the window's own checks reject is left empty on the sheet,
// the printout and the clipboard, and told at every build with the member,
// the limits, the pin or the teeth spanned, why and what to change; after the
// notes window was closed with its close box too. The cure names the
// nearest pin of the list that fits both limits.
//
// Worked apart from this code for the 20/40 pair of Pd 10, 20 degrees, at the
// standard centre 3.0, addendum 1.0/Pd, dedendum 1.0/Pd, no edge break, and
// arc thickness 0.150 (Min) to 0.156 (Max) on the pinion, 0.148 to 0.154 on
// the gear. Pins: inv(phi_c) = t/D + inv 20 deg + d/Db - pi/N and
// Rc = Db / (2 cos phi_c); the pin meets the root when Rc - d/2 < Rp - 0.1,
// rides on the tip corner when its contact point, on the base tangent through
// the centre half a pin toward the tangent point (r_c^2 = Rb^2 + (Rc sin phi_c
// - d/2)^2), lies past Rp + 0.1, and does not stand past the tips when
// Rc + d/2 < Rp + 0.1. Thresholds, Min / Max thickness:
//   pinion: sinks below 0.16643 / 0.16236 in, too big above 0.36281 / 0.35357 in
//   gear: root below 0.13551 in (Min), sinks below 0.16756 / 0.16343 in,
//         too big above 0.30415 / 0.29663 in
// Spans: over n teeth the jaws touch at D^2 = Db^2 + ((n - 1) p_b + t_b)^2,
// which must lie at or past the true involute form at both limits, 2 (r_lc -
// 0.0025) with r_lc from the mate's tip on the line of action (pinion 1.8828,
// gear 3.8620 in), and inside the tip. The gear's spans over 3 and 4 teeth
// touch at 3.8400 and 3.9110 in (Min): fewest 4, its tip most 6; the pinion
// over 1 tooth at 1.8870 in, most 4. 0.2 in pins over 3 and 4 teeth pass
// every check. The roots are generated, with no hob given: the flanks are
// held to the true involute form and the typed root. (Full-radius roots so
// shallow would leave their involutes only from 0.95374 and 1.94875 in, above
// the mates' reach.)
TEST_F(ManufacturingWindow, EachMeasurementItsChecksRejectIsLeftEmptyAndToldAtEveryBuild)
{
    cindrel::model::T_Set& pair = *startup->Oset();
    const double thickness[2][2] = {{0.150, 0.156}, {0.148, 0.154}}; // [member][limit]
    for (int member : {0, 1}) {
        cindrel::model::T_Gear& gear = pair.member(member);
        gear.aaDedendumFactor(1.0);
        gear.aaFilletRadius(1);
        gear.oHob->Forget();
        for (int limit : {0, 1})
            gear.aaToothThickness(1, limit, 1, 0, 0, thickness[member][limit]);
    }
    moveDefaults();
    const auto sound = [&] {
        for (int member : {0, 1}) {
            text("txtPinDiam", member).setText(QStringLiteral("0.2"));
            text("txtTeethSpanned", member).setText(member == 0 ? QStringLiteral("3") : QStringLiteral("4"));
        }
    };
    sound();
    menu("mnuViewGrid");
    ASSERT_EQ(object().ViewState(), 1);
    EXPECT_EQ(messages(), 0);
    for (const auto& row : table())
        EXPECT_TRUE(!row[1].empty() && !row[2].empty()) << row[0];

    const std::string pinTips = " does not reach past the tips of the teeth, so the measuring faces would rest on the "
                                "teeth, not on the pins. Choose a bigger pin.";
    const std::string pinTooBig = " is too big to fit in the tooth space and would rest on the tips of the teeth, not "
                                  "on the flanks. Choose a smaller pin.";
    // The frame's default pins and spans fit: the box points to them.
    const std::string defaultsFit = "\r\n\r\n\"<---  move defaults  <---\" puts in values that fit.";
    const auto cure = [&](const char* member, const char* pin) {
        return std::string(" The nearest pin in the pin list that fits the ") + member
               + " at both tooth thicknesses is " + pin + " in." + defaultsFit;
    };
    struct Case {
        const char* what;
        int member;
        const char* box;
        const char* typed;
        const char* rows; // "Pin" or "Span"
        bool emptyMax, emptyMin;
        std::string told;
        const char* cured; // the pin the cure names, typed in the next build
    };
    const Case cases[] = {
        {"pinion pin too big at Max", 0, "txtPinDiam", "0.358", "Pin", true, false,
         "The pinion's pin measurement (Max) is left empty: the pin of 0.3580 in" + pinTooBig + cure("pinion", "0.3456"),
         "0.3456"},
        {"gear pin too big at both", 1, "txtPinDiam", "0.32", "Pin", true, true,
         "The gear's pin measurement (Max) and (Min) are left empty: the pin of 0.3200 in" + pinTooBig
             + cure("gear", "0.2880"),
         "0.2880"},
        {"pinion pin not past the tips at Min", 0, "txtPinDiam", "0.164", "Pin", false, true,
         "The pinion's pin measurement (Min) is left empty: the pin of 0.1640 in" + pinTips + cure("pinion", "0.1728"),
         "0.1728"},
        {"gear pin not past the tips at both", 1, "txtPinDiam", "0.15", "Pin", true, true,
         "The gear's pin measurement (Max) and (Min) are left empty: the pin of 0.1500 in" + pinTips
             + cure("gear", "0.1728"),
         "0.1728"},
        {"gear pin on the root at Min", 1, "txtPinDiam", "0.131", "Pin", true, true,
         "The gear's pin measurement (Min) is left empty: the pin of 0.1310 in reaches the root circle, so it would "
         "rest on the root and not on the flanks. Choose a bigger pin.\r\n\r\n"
         "The gear's pin measurement (Max) and (Min) are left empty: the pin of 0.1310 in" + pinTips
             + cure("gear", "0.1728"),
         "0.1728"},
        {"gear span below its fewest teeth", 1, "txtTeethSpanned", "2", "Span", true, true,
         "The gear's span measurement (Max) and (Min) are left empty: a span over 2 teeth would touch the teeth "
         "toward the root, inside their true involute form diameter of 3.8620 in. Span 4 to 6 teeth." + defaultsFit,
         "4"},
        {"pinion span above its most teeth", 0, "txtTeethSpanned", "5", "Span", true, true,
         "The pinion's span measurement (Max) and (Min) are left empty: a span over 5 teeth would touch the teeth "
         "at their tips, beyond the involute flanks. Span 1 to 4 teeth." + defaultsFit, "4"},
    };
    const char* commands[] = {"mnuViewGrid", "mnuPrintPreview", "mnuClip"};
    int command = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu("mnuEditValues");
        sound();
        text(c.box, c.member).setText(QString::fromLatin1(c.typed));
        // Built twice, the notes window closed with its close box in between:
        // the second build tells it all the same.
        for (int build = 0; build < 2; ++build) {
            const char* used = commands[command++ % 3];
            SCOPED_TRACE(used);
            if (window("frmMisc").visible()) {
                window("frmMisc").window()->close();
                QCoreApplication::processEvents();
                ASSERT_FALSE(window("frmMisc").visible());
            }
            menu("mnuEditValues");
            const int before = messages();
            dialogs.answerMessageBox(dialogs::ButtonOK);
            menu(used);
            QCoreApplication::processEvents();
            ASSERT_EQ(messages(), before + 1);
            EXPECT_EQ(dialogs.requestsOf<dialogs::MessageBoxRequest>().back().text.toStdString(), c.told);

            const std::string clipboard = shellservices::clipboardText().toStdString();
            for (const char* limit : {"(Max)", "(Min)"}) {
                const std::string description = std::string(c.rows) + " measurement " + limit + " (in) ";
                const bool empty = std::string(limit) == "(Max)" ? c.emptyMax : c.emptyMin;
                const auto row = std::find_if(table().begin(), table().end(),
                                              [&](const auto& r) { return r[0] == description; });
                ASSERT_NE(row, table().end()) << description;
                const std::size_t column = static_cast<std::size_t>(c.member) + 1;
                EXPECT_EQ((*row)[column].empty(), empty) << description;
                EXPECT_FALSE((*row)[3 - column].empty()) << description << ": the other member";
                // The clipboard's line of the row, in the build's or the copy's layout.
                const std::size_t at = clipboard.find("\n" + description + ",");
                ASSERT_NE(at, std::string::npos) << description;
                const std::string line = clipboard.substr(at + 1, clipboard.find('\r', at) - at - 1);
                QStringList cells = QString::fromStdString(line).split(QLatin1Char(','));
                ASSERT_GE(cells.size(), 3) << line;
                EXPECT_EQ(cells[static_cast<int>(column)].trimmed().isEmpty(), empty) << line;
            }
            if (std::string(used) == "mnuPrintPreview") {
                // On the printed line: the description and the values that are not empty.
                const printing::ReportDocument& document =
                    at<printing::PreviewControl>("prtMFG").document();
                int lines = 0;
                for (const printing::Page& page : document.pages)
                    for (const printing::PageItem& item : page.items) {
                        const auto* description = std::get_if<printing::TextItem>(&item);
                        if (description == nullptr
                            || !description->text.startsWith(QString::fromLatin1(c.rows) + " measurement"))
                            continue;
                        const bool max = description->text.contains(QStringLiteral("(Max)"));
                        int onTheLine = 0;
                        for (const printing::PageItem& other : page.items)
                            if (const auto* text = std::get_if<printing::TextItem>(&other);
                                text != nullptr && std::abs(text->baseline.y() - description->baseline.y()) < 1)
                                ++onTheLine;
                        EXPECT_EQ(onTheLine, ((max ? c.emptyMax : c.emptyMin) ? 2 : 3))
                            << description->text.toStdString();
                        ++lines;
                    }
                EXPECT_EQ(lines, 2);
            }
        }
        // The cure followed once: what it names gives both rows, told of nothing.
        menu("mnuEditValues");
        text(c.box, c.member).setText(QString::fromLatin1(c.cured));
        const int before = messages();
        menu("mnuViewGrid");
        EXPECT_EQ(messages(), before) << "following the cure " << c.cured;
        for (const char* limit : {"(Max)", "(Min)"}) {
            const std::string description = std::string(c.rows) + " measurement " + limit + " (in) ";
            for (const auto& row : table()) {
                if (row[0] == description) {
                    EXPECT_FALSE(row[static_cast<std::size_t>(c.member) + 1].empty()) << description << " after the cure";
                }
            }
        }
    }
}

// A helical pair always shows the design's hands, and the sheet prints them:
// after the main window switches spur to helical, after a design file whose
// pinion hand is right (stored 0, as the label already holds) is opened, and
// when the stored hand is not in the list. Herringbone teeth print both hands.
TEST_F(ManufacturingWindow, AHelicalPairAlwaysShowsAndPrintsTheDesignsHand)
{
    const auto hands = [&] { return list("cmbHelixHand", 0).text() + "/" + list("cmbHelixHand", 1).text(); };
    const auto sheetHands = [&] {
        menu("mnuViewGrid");
        EXPECT_EQ(object().ViewState(), 1);
        for (const auto& row : table())
            if (row[0] == "Helix hand")
                return QString::fromStdString(row[1] + "/" + row[2]);
        return QStringLiteral("no hand row");
    };
    menu("mnuExit");
    ASSERT_EQ(caption("lblToothOrient"), "0");
    ASSERT_EQ(hands(), "/") << "spur teeth show no hand";
    ASSERT_EQ(at<forms::Label>("lblHelixHandPinion").caption(), "0");
    cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::helicalPairInputs());

    // Spur to helical on the main window: the stored right hand.
    combo("cmbToothOrient").setListIndex(1);
    open();
    EXPECT_EQ(hands(), "Right/Left");
    moveDefaults();
    EXPECT_EQ(sheetHands(), "Right/Left");
    menu("mnuEditValues");
    list("cmbHelixHand", 0).setListIndex(1);
    menu("mnuExit");
    // Through spur and back: the left hand chosen last.
    combo("cmbToothOrient").setListIndex(0);
    EXPECT_EQ(hands(), "/");
    combo("cmbToothOrient").setListIndex(1);
    open();
    EXPECT_EQ(hands(), "Left/Right");
    EXPECT_EQ(sheetHands(), "Left/Right");

    // A helical design with a right-hand pinion, saved and opened again after
    // the program went back to spur: the label reads "0" before and after.
    menu("mnuEditValues");
    list("cmbHelixHand", 0).setListIndex(0);
    menu("mnuExit");
    const auto path = folder.file("right-hand.cnd");
    dialogs.answerFile(QString::fromStdString(path.string()));
    ASSERT_TRUE(startup->gobjColData()->FileSaveAs());
    combo("cmbToothOrient").setListIndex(0);
    ASSERT_EQ(hands(), "/");
    ASSERT_EQ(at<forms::Label>("lblHelixHandPinion").caption(), "0");
    dialogs.answerEveryMessageBox(dialogs::ButtonNo);
    ASSERT_TRUE(startup->gobjColData()->FileOpen(path.string()));
    ASSERT_EQ(caption("lblToothOrient"), "1");
    cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::helicalPairInputs());
    open();
    EXPECT_EQ(hands(), "Right/Left");
    moveDefaults();
    EXPECT_EQ(sheetHands(), "Right/Left");

    // A hand that an edited file brings and the list lacks: right hand, noted.
    menu("mnuEditValues");
    at<forms::Label>("lblHelixHandPinion").setCaption(QStringLiteral("7"));
    EXPECT_EQ(hands(), "Right/Left");
    EXPECT_EQ(at<forms::Label>("lblHelixHandPinion").caption(), "0");
    EXPECT_EQ(sheetHands(), "Right/Left");

    // Herringbone: both hands on each member, the lists cleared.
    menu("mnuExit");
    label("lblToothOrient").setCaption(QStringLiteral("2"));
    open();
    EXPECT_EQ(hands(), "/");
    EXPECT_EQ(sheetHands(), "Both (herringbone)/Both (herringbone)");

    // Spur teeth named beside a helix angle (an edited design file): the
    // lists stay cleared, and the sheet still prints the stored left hand.
    menu("mnuExit");
    at<forms::Label>("lblHelixHandPinion").setCaption(QStringLiteral("1"));
    label("lblToothOrient").setCaption(QStringLiteral("0"));
    open();
    EXPECT_EQ(hands(), "/");
    EXPECT_EQ(sheetHands(), "Left/Right");
}

TEST_F(ManufacturingWindow, BadEntriesAreRefusedWithAMessageAndNothingIsApplied)
{
    moveDefaults();
    menu("mnuViewGrid");
    const auto built = table();
    menu("mnuEditValues");
    struct Case {
        const char* box;
        int member;
        const char* typed;
    };
    // An empty clearance is 0 and taken; an empty span is over no tooth.
    const Case cases[] = {{"txtPinDiam", 0, "abc"}, {"txtPinDiam", 1, "-0.2"}, {"txtTIF", 1, "-0.001"},
                          {"txtTIF", 0, "0.002x"}, {"txtTeethSpanned", 1, "40000"}, {"txtTeethSpanned", 0, "three"},
                          {"txtTeethSpanned", 1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        moveDefaults();
        text(c.box, c.member).setText(QString::fromLatin1(c.typed));
        const int before = messages();
        dialogs.answerMessageBox(dialogs::ButtonOK);
        menu("mnuViewGrid");
        ASSERT_EQ(messages(), before + 1);
        EXPECT_THAT(dialogs.requestsOf<dialogs::MessageBoxRequest>().back().text.toStdString(),
                    HasSubstr(std::string(c.member == 0 ? "pinion" : "gear")));
        EXPECT_EQ(object().ViewState(), 3);
        EXPECT_TRUE(showing("pctData"));
        EXPECT_EQ(text(c.box, c.member).text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(table(), built);
    }
    // Decimal places from a damaged design stay as the list had them.
    moveDefaults();
    at<forms::Label>("lblDecimalPlacesMFG").setCaption(QStringLiteral("12"));
    EXPECT_EQ(list("cmbDecimalPlacesMFG").text(), "4");
    at<forms::Label>("lblDecimalPlacesMFG").setCaption(QStringLiteral("2"));
    EXPECT_EQ(list("cmbDecimalPlacesMFG").text(), "2");
    menu("mnuViewGrid");
    EXPECT_EQ(object().ViewState(), 1);
    EXPECT_EQ(table()[2][1], "10.00");
}

TEST_F(ManufacturingWindow, RandomEntriesGiveATableOrAMessageAndTheWindowStaysUsable)
{
    std::mt19937 random(20261210);
    const std::vector<QString> pieces = {"", "0", "-1", "0.158", "0.1728", "3", "1e308", "1e-300", "abc", ".", "-", "2.5.1",
                                         "  4  ", "1,5", "nan", "inf", "&H10", "99999999999", "0.0025"};
    // Mostly sound values, so that both outcomes come up.
    const auto pick = [&](const QString& sound) {
        switch (random() % 8) {
        case 0: return pieces[random() % pieces.size()] + pieces[random() % pieces.size()];
        case 1: return pieces[random() % pieces.size()];
        default: return sound;
        }
    };
    int built = 0, toldPins = 0;
    dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    for (int round = 0; round < 150; ++round) {
        for (int member : {0, 1}) {
            text("txtTIF", member).setText(pick(QStringLiteral("0.0025")));
            text("txtPinDiam", member).setText(pick(QStringLiteral("0.1728")));
            text("txtTeethSpanned", member).setText(pick(QStringLiteral("3")));
        }
        list("cmbQuality", round % 2).setListIndex(static_cast<int>(random() % 12) - 1);
        list("cmbDecimalPlacesMFG").setListIndex(static_cast<int>(random() % 7));
        const int before = messages();
        menu(round % 3 == 0 ? "mnuPrintPreview" : "mnuViewGrid");
        // A measurement the table leaves empty is told after the build, not refused.
        bool refused = false, toldPin = false;
        const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        // A form told below where the root leaves the involute (an allowance
        // typed large) is told with the table too, and refuses nothing.
        for (std::size_t i = static_cast<std::size_t>(before); i < boxes.size(); ++i) {
            if (boxes[i].text.contains(QStringLiteral(" left empty: ")))
                toldPin = true;
            else if (!boxes[i].text.contains(QStringLiteral("'s true involute form diameter, ")))
                refused = true;
        }
        built += refused ? 0 : 1;
        EXPECT_EQ(object().ViewState(), refused ? 3 : round % 3 == 0 ? 2 : 1) << round;
        if (!refused) {
            // Every measurement cell left empty is told, and only those.
            bool emptyCell = false;
            for (const auto& row : table())
                if (row[0].rfind("Pin measurement", 0) == 0 || row[0].rfind("Span measurement", 0) == 0)
                    emptyCell = emptyCell || row[1].empty() || row[2].empty();
            EXPECT_EQ(toldPin, emptyCell) << round;
            toldPins += toldPin ? 1 : 0;
        }
        menu("mnuEditValues");
    }
    EXPECT_GT(built, 10);
    EXPECT_LT(built, 140);
    EXPECT_GT(toldPins, 0) << "no entry left a measurement empty";
    moveDefaults();
    menu("mnuViewGrid");
    EXPECT_EQ(object().ViewState(), 1);
    EXPECT_EQ(at<grid::Grid>("grdMFG").rowCount(), 48);
}

TEST_F(ManufacturingWindow, PrintPreviewShowsTheShopSheetAndPrintGoesToThePrinter)
{
    moveDefaults();
    at<forms::CheckBox>("chkUseMFGNotes").setCheckValue(1);
    text("txtMFGNotes").setText(QStringLiteral("Grind after heat treat, see \"Q7\".\r\nBreak all edges."));
    menu("mnuPrintPreview");
    EXPECT_EQ(object().ViewState(), 2);
    auto& print = at<printing::PreviewControl>("prtMFG");
    EXPECT_TRUE(print.visible());
    EXPECT_EQ(mfg().window()->focusWidget(), &print.preview()) << "the page takes the keys at once";
    EXPECT_FALSE(showing("pctData"));
    const printing::ReportDocument& document = print.document();
    ASSERT_GE(document.pageCount(), 1);
    QStringList all;
    for (int page = 0; page < document.pageCount(); ++page)
        all += document.pageTexts(page);
    EXPECT_TRUE(all.contains(QStringLiteral("NOTES:")));
    EXPECT_TRUE(all.contains(QStringLiteral("Quality number")));
    EXPECT_EQ(all.count(QStringLiteral("Description")), 1);
    for (const auto& row : table())
        EXPECT_TRUE(all.contains(QString::fromStdString(row[0]).trimmed())) << row[0];

    snapshot("print-preview.png");
    for (int page = 0; page < document.pageCount(); ++page) {
        const QImage image = printing::pageImage(document, page, 96);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QString::fromStdString((artefacts() / ("spur-page-" + std::to_string(page + 1) + ".png")).string())));
    }

    KeptOutput kept;
    printing::ScopedPrinterOutput scope(kept);
    dialogs.cancelPrinter();
    menu("mnuPrint");
    EXPECT_TRUE(kept.printed.empty());
    dialogs.answerPrinter({});
    menu("mnuPrint");
    EXPECT_EQ(kept.printed.size(), 1u);
}

// The sheet runs over more than one page: every row is on one of them, the
// preview steps through them all, and the PDF printer writes them all.
TEST_F(ManufacturingWindow, EveryRowPrintsAndPreviewsPageByPage)
{
    moveDefaults();
    menu("mnuPrintPreview");
    auto& print = at<printing::PreviewControl>("prtMFG");
    const printing::ReportDocument& document = print.document();
    const int pages = document.pageCount();
    ASSERT_GE(pages, 2) << "the spur sheet does not fit on one page";
    // Each row of the table on exactly one page, in the table's order.
    int page = 0;
    for (const auto& row : table()) {
        const QString description = QString::fromStdString(row[0]).trimmed();
        while (page < pages && !document.pageTexts(page).contains(description))
            ++page;
        ASSERT_LT(page, pages) << row[0] << " is on no page, or out of order";
    }
    const auto onLastPage = document.pageTexts(pages - 1);
    EXPECT_TRUE(onLastPage.contains(QStringLiteral("Quality number")));

    ASSERT_TRUE(print.navigationShown());
    EXPECT_TRUE(print.preview().isVisible());
    EXPECT_EQ(print.previewPage(), 1);
    EXPECT_EQ(print.pageText(), QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_FALSE(print.previousPageButton().isEnabled());
    for (int shown = 2; shown <= pages; ++shown) {
        ASSERT_TRUE(print.nextPageButton().isEnabled());
        print.nextPageButton().click();
        EXPECT_EQ(print.previewPage(), shown);
    }
    EXPECT_FALSE(print.nextPageButton().isEnabled());
    snapshot("print-preview-last-page.png");
    // A new printout opens on its first page.
    menu("mnuPrintPreview");
    EXPECT_EQ(print.previewPage(), 1);

    const QString pdf = QString::fromLatin1(dialogs::PdfPrinterName);
    dialogs.answerPrinter({.printerName = pdf});
    dialogs.answerFile(QString::fromStdString(folder.file("shop sheet").string()));
    menu("mnuPrint");
    const testsupport::PdfContents read = testsupport::readPdf(QString::fromStdString(folder.file("shop sheet.pdf").string()));
    ASSERT_EQ(read.pages, pages) << read.error.toStdString();
    EXPECT_TRUE(read.pageTexts.front().contains(QStringLiteral("Cindrel manufacturing outputs")));
    EXPECT_TRUE(read.pageTexts.back().contains(QStringLiteral("Quality number")));
    EXPECT_EQ(messages(), 0);
}

// A print that fails says so, and why, in a box; the run log may be off.
TEST_F(ManufacturingWindow, AFailedPrintIsShownWithItsReason)
{
    moveDefaults();
    // A table that cannot be built: the reason is in the box, not only in the run log.
    startup->Oset()->oPinion->aaNumberOfTeeth(0);
    dialogs.answerMessageBox(dialogs::ButtonOK);
    menu("mnuPrint");
    ASSERT_EQ(messages(), 1);
    const QString notBuilt = dialogs.requestsOf<dialogs::MessageBoxRequest>()[0].text;
    // No table was built before this one: none is said to be kept.
    EXPECT_TRUE(notBuilt.contains(QStringLiteral("could not be calculated for this gear set.\r\n\r\nDivision by zero")))
        << notBuilt.toStdString();
    EXPECT_FALSE(notBuilt.contains(QStringLiteral("previous table"))) << notBuilt.toStdString();
    EXPECT_FALSE(notBuilt.contains(QStringLiteral("run log"), Qt::CaseInsensitive));
    startup->Oset()->oPinion->aaNumberOfTeeth(20);

    const QString unwritable = QString::fromStdString(folder.file("gone/sheet.pdf").string());
    dialogs.answerPrinter({.printerName = QString::fromLatin1(dialogs::PdfPrinterName), .pdfFile = unwritable});
    dialogs.answerMessageBox(dialogs::ButtonOK);
    menu("mnuPrint");
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("The manufacturing sheet was not printed.\r\n\r\n")));
    EXPECT_TRUE(boxes[1].text.contains(unwritable)) << boxes[1].text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(folder.file("gone")));
}

TEST_F(ManufacturingWindow, ASavedDesignKeepsTheTenControls)
{
    text("txtTIF", 0).setText(QStringLiteral("0.003"));
    text("txtTIF", 1).setText(QStringLiteral("0.004"));
    text("txtPinDiam", 0).setText(QStringLiteral("0.1728"));
    text("txtPinDiam", 1).setText(QStringLiteral("0.192"));
    text("txtTeethSpanned", 0).setText(QStringLiteral("3"));
    text("txtTeethSpanned", 1).setText(QStringLiteral("5"));
    text("txtMFGNotes").setText(QStringLiteral("Shot peen \"roots\""));
    at<forms::CheckBox>("chkUseMFGNotes").setCheckValue(1);
    list("cmbHelixHand", 0).setListIndex(1);
    list("cmbDecimalPlacesMFG").setListIndex(5);
    const auto path = folder.file("mfg.cnd");
    dialogs.answerFile(QString::fromStdString(path.string()));
    ASSERT_TRUE(startup->gobjColData()->FileSaveAs());

    for (const char* box : {"txtTIF", "txtPinDiam", "txtTeethSpanned"})
        for (int member : {0, 1})
            text(box, member).setText(QStringLiteral("9"));
    text("txtMFGNotes").setText(QString());
    at<forms::CheckBox>("chkUseMFGNotes").setCheckValue(0);
    list("cmbHelixHand", 0).setListIndex(0);
    list("cmbDecimalPlacesMFG").setListIndex(1);
    dialogs.answerEveryMessageBox(dialogs::ButtonNo);
    ASSERT_TRUE(startup->gobjColData()->FileOpen(path.string()));

    EXPECT_EQ(text("txtTIF", 0).text(), "0.003");
    EXPECT_EQ(text("txtTIF", 1).text(), "0.004");
    EXPECT_EQ(text("txtPinDiam", 0).text(), "0.1728");
    EXPECT_EQ(text("txtPinDiam", 1).text(), "0.192");
    EXPECT_EQ(text("txtTeethSpanned", 0).text(), "3");
    EXPECT_EQ(text("txtTeethSpanned", 1).text(), "5");
    EXPECT_EQ(text("txtMFGNotes").text(), "Shot peen \"roots\"");
    EXPECT_EQ(at<forms::CheckBox>("chkUseMFGNotes").checkValue(), 1);
    EXPECT_EQ(list("cmbHelixHand", 0).text(), "Left");
    EXPECT_EQ(list("cmbHelixHand", 1).text(), "Right");
    EXPECT_EQ(list("cmbDecimalPlacesMFG").text(), "6");
}

// Stub pinion teeth (tip radius 1.02 in, root 0.99 in): no pin rests on their
// involute flanks at both thicknesses, as the model's own checks find. The
// frame offers none, and "move defaults" keeps the typed pin and says why,
// rather than putting in a guess the sheet then refuses; the gear's pin,
// which fits, moves.
TEST_F(ManufacturingWindow, MoveDefaultsPutsInNoPinTheSheetRefuses)
{
    menu("mnuExit");
    cindrel::model::T_Gear& pinion = *startup->Oset()->oPinion;
    for (std::int32_t limit : {0, 1})
        pinion.aaAddendumFactor(limit, 0.2);
    pinion.aaDedendumFactor(0.1);
    open();
    text("txtPinDiam", 0).setText(QStringLiteral("0.2"));
    const int before = messages();
    dialogs.answerMessageBox(dialogs::ButtonOK);
    moveDefaults();
    EXPECT_EQ(text("txtPinDiam", 0).text(), "0.2");
    EXPECT_EQ(text("txtPinDiam", 1).text(), list("cmbPin", 1).text());
    ASSERT_EQ(messages(), before + 1);
    const std::string told = dialogs.requestsOf<dialogs::MessageBoxRequest>().back().text.toStdString();
    EXPECT_EQ(list("cmbPin", 0).text(), "");
    // Its full-radius fillet, on a root 0.01 in inside the pitch circle, meets
    // the flank only at 1.05372 in, past the tips (hand_checks/pins_form.py):
    // no span fits either.
    EXPECT_THAT(told, HasSubstr("No pin is offered for the pinion, so none was moved. No pin diameter fits, nor does "
                                "any span: check its tooth thickness another way."));
    EXPECT_THAT(told, ::testing::Not(HasSubstr("gear's")));

    // Stubbier still (tip 1.01 in, root 0.995 in): no span fits either, so the
    // span is not offered as the cure. Over 2 teeth the jaws touch at 1.9375
    // in, below the 1.99 in root; over 3 at 2.0295 in, past the 2.02 in tip.
    menu("mnuExit");
    for (std::int32_t limit : {0, 1})
        pinion.aaAddendumFactor(limit, 0.1);
    pinion.aaDedendumFactor(0.05);
    open();
    dialogs.answerMessageBox(dialogs::ButtonOK);
    moveDefaults();
    EXPECT_EQ(text("txtPinDiam", 0).text(), "0.2");
    const std::string neither = dialogs.requestsOf<dialogs::MessageBoxRequest>().back().text.toStdString();
    EXPECT_THAT(neither, HasSubstr("No pin diameter fits, nor does any span: check its tooth thickness another way."));
    EXPECT_THAT(neither, ::testing::Not(HasSubstr("measure its span")));
}

// Without the pin list file the window names the file and why, once for both
// members, and offers each member the size worked out for its teeth, the
// list's tip saying so; the size moves as a number.
class ManufacturingWindowWithoutPinList : public MainWindowProgram {
protected:
    void SetUp() override
    {
        MainWindowProgram::SetUp();
        cindrel::model::testing::setUpPair(*startup->Oset(), cindrel::model::testing::spurPairInputs());
        on<forms::MenuItem>("mnuMFGOutputs").click();
    }
};

TEST_F(ManufacturingWindowWithoutPinList, TheMissingFileIsNamedOnceWithWhy)
{
    forms::Form& mfg = window("frmMFGOutputs");
    ASSERT_TRUE(mfg.visible());
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string told = boxes[0].text.toStdString();
    EXPECT_THAT(told, HasSubstr("The pin list " + (programFolder() / "PinsE.dat").string()
                                + " could not be read: No such file or directory."));
    EXPECT_THAT(told, ::testing::Not(HasSubstr("error reading")));
    for (int member : {0, 1}) {
        auto& pins = mfg.get<forms::ComboBox>(QStringLiteral("cmbPin"), member);
        const double offered = startup->Oset()->member(member).PinDiamTested();
        EXPECT_EQ(pins.text().toStdString(), runtime::numberText(offered));
        EXPECT_THAT(pins.toolTipText().toStdString(), HasSubstr("PinsE.dat could not be read"));
    }
    mfg.get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click();
    EXPECT_EQ(mfg.get<forms::TextBox>(QStringLiteral("txtPinDiam"), 0).text().toStdString(),
              runtime::numberText(startup->Oset()->member(0).PinDiamTested()));
}

} // namespace
