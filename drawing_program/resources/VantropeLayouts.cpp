/*
 * Builds three fixed tables of control descriptions, one each for the drawing window, the inputs
 * window and the settings window, and hands each out as a read-only span. Each table is made once
 * by its builder when the program starts and kept in a vector at namespace scope, so the spans the
 * three accessors return stay valid for the program's whole run. Inside a table, a control is
 * placed in another by naming it in container, plus containerIndex when that container is one of
 * an indexed set; each container is listed ahead of the controls placed in it. Controls sharing a
 * name are told apart by index.
 */
#include "VantropeLayouts.h"

#include <vector>

namespace vantrope::layouts {

using forms::ControlKind;
using forms::ControlSpec;

namespace {

// The drawing area is one picture box; the rest is the menu tree, where an item with a container
// is an entry under that named item. The three mnuMesh entries are told apart by index 0 to 2, in
// the same order as the txtDCO boxes and optMesh buttons of the inputs table.
std::vector<ControlSpec> gearsLayout()
{
    return {
        {.kind = ControlKind::PictureBox, .name = "picDrawing", .left = 0, .top = 0, .width = 4575, .height = 5970, .border = false},
        {.kind = ControlKind::MenuItem, .name = "mnuFile", .caption = "&File"},
        {.kind = ControlKind::MenuItem, .name = "mnuOpen", .container = "mnuFile", .caption = "&Open"},
        {.kind = ControlKind::MenuItem, .name = "mnuSave", .container = "mnuFile", .caption = "&Save"},
        {.kind = ControlKind::MenuItem, .name = "mnuSettings", .caption = "&Settings"},
        {.kind = ControlKind::MenuItem, .name = "mnuOutputTop", .caption = "&Output"},
        {.kind = ControlKind::MenuItem, .name = "mnuDXF", .container = "mnuOutputTop", .caption = "Make &DXF file"},
        {.kind = ControlKind::MenuItem, .name = "mnuText", .container = "mnuOutputTop", .caption = "Make &Text file"},
        {.kind = ControlKind::MenuItem, .name = "mnuPrintSize", .container = "mnuOutputTop", .caption = "&Fix Drawing and Printer Ratio"},
        {.kind = ControlKind::MenuItem, .name = "mnuPrint", .container = "mnuOutputTop", .caption = "&Print drawing"},
        {.kind = ControlKind::MenuItem, .name = "mnuMeshMain", .caption = "&Mesh"},
        {.kind = ControlKind::MenuItem, .name = "mnuMesh", .index = 0, .container = "mnuMeshMain", .caption = "Pinion Tool and Pinion"},
        {.kind = ControlKind::MenuItem, .name = "mnuMesh", .index = 1, .container = "mnuMeshMain", .caption = "Pinion and Gear"},
        {.kind = ControlKind::MenuItem, .name = "mnuMesh", .index = 2, .container = "mnuMeshMain", .caption = "Gear and Gear Tool"},
        {.kind = ControlKind::MenuItem, .name = "mnuLOA", .caption = "&LOA"},
        {.kind = ControlKind::MenuItem, .name = "mnuToggleLOA", .container = "mnuLOA", .caption = "Toggle LOA side"},
        {.kind = ControlKind::MenuItem, .name = "mnuHelpTop", .caption = "&Help"},
        {.kind = ControlKind::MenuItem, .name = "mnuHelp", .container = "mnuHelpTop", .caption = "Help file"},
        {.kind = ControlKind::MenuItem, .name = "mnuAbout", .container = "mnuHelpTop", .caption = "About"},
        {.kind = ControlKind::MenuItem, .name = "mnuTime", .caption = "*"},
    };
}

// Two of the four columns show at a time, at 180 and 960 twips; the field
// labels stand to their right.
constexpr double ColumnWidth = 735, BoxLeft = 60, BoxWidth = 615, BoxHeight = 315;
constexpr double FrameTop = 120;
// A box in row r of a column sits at RowTop[r] within its fraGear frame; rows are 360 apart, so a
// 315-high box leaves a 45 gap.
constexpr double RowTop[] = {240, 600, 960, 1320, 1680, 2040, 2400, 2760}; // inside a column
// Labels start right of both column positions: the right column ends at 960 + 735 = 1695, short of
// 1800.
constexpr double LabelLeft = 1800, LabelWidth = 1380;

std::vector<ControlSpec> inputsLayout()
{
    // Indexed by element number 1 to 4 with entry 0 left empty, so the loop's i picks the value
    // directly: the tools at 1 and 4, the pinion at 2, the gear at 3.
    const char* gearCaption[] = {"", "Tool", "Pinion", "Gear", "Tool"};
    const char* teeth[] = {"", "10000", "16", "32", "10000"};
    const char* addendum[] = {"", "1.2", "1.22", "1.0871", "1.2"};
    const char* thickness[] = {"", ".5", ".527", ".473", ".5"};
    std::vector<ControlSpec> rows;
    for (int i = 1; i <= 4; ++i) {
        // Columns 1 and 3 share x 180, and 2 and 4 share x 960, so the frames of a pair lie on one
        // another; e.g. the gear's column spans 180 to 915.
        const double left = i == 1 || i == 3 ? 180 : 960;
        // Captures i and rows by reference: each box gets the column's element number as its index
        // and as its container index, so txtN with index 2 is the pinion's teeth box.
        auto box = [&](const char* name, int row, const char* text, int help) {
            rows.push_back({.kind = ControlKind::TextBox, .name = name, .index = i, .container = "fraGear", .containerIndex = i,
                            .left = BoxLeft, .top = RowTop[row], .width = BoxWidth, .height = BoxHeight, .caption = text,
                            .helpContextId = help});
        };
        // Tall enough for the last row: row 7 ends at 2760 + 315 = 3075, inside the 3180 height.
        rows.push_back({.kind = ControlKind::Frame, .name = "fraGear", .index = i, .left = left, .top = FrameTop,
                        .width = ColumnWidth, .height = 3180, .border = false});
        rows.push_back({.kind = ControlKind::Label, .name = "lblGear", .index = i, .container = "fraGear", .containerIndex = i,
                        .left = BoxLeft, .top = 0, .width = BoxWidth, .height = 225, .caption = gearCaption[i], .border = false});
        // The last argument of each box is its help context number; txtDed gets the same 2.35
        // default in every column.
        box("txtN", 1, teeth[i], 201);
        box("txtAdd", 2, addendum[i], 204);
        box("txtDed", 3, "2.35", 205);
        box("txtEGB", 4, "0", 206);
        box("txtTTK", 5, thickness[i], 207);
        // Only the tools (1 and 4) get a protuberance box in row 6; the pinion and gear get a full
        // root radius check box there, checked by default (value 1), and 60 wider than a box.
        if (i == 1 || i == 4)
            box("txtProtube", 6, "0", 209);
        else
            rows.push_back({.kind = ControlKind::CheckBox, .name = "chkFRR", .index = i, .container = "fraGear", .containerIndex = i,
                            .left = BoxLeft, .top = RowTop[6], .width = BoxWidth + 60, .height = BoxHeight, .caption = "FRR",
                            .value = 1, .helpContextId = 210});
        // Only the gear's column has this check box, so it carries no index; checked by default,
        // its caption reads "Ext.".
        if (i == 3)
            rows.push_back({.kind = ControlKind::CheckBox, .name = "chkIntExt", .container = "fraGear", .containerIndex = 3,
                            .left = BoxLeft, .top = RowTop[7], .width = BoxWidth + 60, .height = BoxHeight, .caption = "Ext.",
                            .value = 1, .helpContextId = 211});
    }
    // Labels default to visible; every one starts at LabelLeft with the same width and a height of
    // 255.
    auto label = [&](const char* name, double top, const char* caption, bool visible = true) {
        rows.push_back({.kind = ControlKind::Label, .name = name, .left = LabelLeft, .top = top, .width = LabelWidth,
                        .height = 255, .caption = caption, .visible = visible, .border = false});
    };
    // The extra 30 centres a 255-high label beside a 315-high box: (315 - 255) / 2 = 30, and
    // FrameTop shifts it from frame to window coordinates. E.g. lblTeeth lands at 120 + 30 + 600 =
    // 750.
    const double rowLabelTop = FrameTop + 30;
    label("lblTeeth", rowLabelTop + RowTop[1], "Teeth");
    label("lblAddendum", rowLabelTop + RowTop[2], "Addendum");
    label("lblWholeDepth", rowLabelTop + RowTop[3], "Whole depth");
    label("lblEdgeBreak", rowLabelTop + RowTop[4], "Edge Break");
    label("lblThickness", rowLabelTop + RowTop[5], "Tooth thickness");
    // rows.back() is the label just pushed, so the tip and the heights set below go to that label
    // alone.
    rows.back().toolTip = "fraction of operating circular thickness";
    // Too long for the window's width: two lines, as tall as the font needs.
    constexpr double TwoLines = 390;
    label("lblRootForm", rowLabelTop + RowTop[6], "Protuberance / Full root radius");
    rows.back().height = TwoLines;
    label("lblIntExt", rowLabelTop + RowTop[7], "Internal or External");
    rows.back().height = TwoLines;

    // The shared fields below the columns; the three center distance boxes
    // lie on top of one another, one shown at a time.
    constexpr double PhiTop = 3420, DcoTop = 3780, BklTop = 4140;
    rows.push_back({.kind = ControlKind::TextBox, .name = "txtPhi", .left = 540, .top = PhiTop, .width = 1035, .height = BoxHeight,
                    .caption = "27.236", .helpContextId = 202});
    label("lblPhi", PhiTop + 30, "Pressure Angle");
    // One default centre distance per mesh, indexed 0 to 2 like the mesh buttons; all three start
    // hidden at the same place.
    const char* dco[] = {".22", ".3", ".0871"};
    for (int m = 0; m <= 2; ++m)
        rows.push_back({.kind = ControlKind::TextBox, .name = "txtDCO", .index = m, .left = 540, .top = DcoTop, .width = 1035,
                        .height = BoxHeight, .caption = dco[m], .visible = false, .helpContextId = 203});
    label("lblDCO", DcoTop + 30, "Center Distance");
    rows.push_back({.kind = ControlKind::TextBox, .name = "txtBKL", .left = 540, .top = BklTop, .width = 1035, .height = BoxHeight,
                    .caption = "0", .helpContextId = 208});
    // Created hidden, unlike the other labels.
    label("lblBL", BklTop + 30, "Backlash", false);

    rows.push_back({.kind = ControlKind::Frame, .name = "Frame1", .left = 540, .top = 4560, .width = 1035, .height = 375, .border = false});
    // Each button is only as wide as its circle: its tip says what it draws.
    const char* meshTip[] = {"Draw the pinion tool and the pinion", "Draw the pinion and the gear",
                             "Draw the gear and the gear tool"};
    // Buttons sit 330 apart from 60: at 60, 390 and 720, so the last ends at 915 inside the
    // 1035-wide frame.
    for (int m = 0; m <= 2; ++m)
        rows.push_back({.kind = ControlKind::OptionButton, .name = "optMesh", .index = m, .container = "Frame1",
                        .left = 60.0 + m * 330.0, .top = 60, .width = 195, .height = 255, .caption = "Tool",
                        .toolTip = meshTip[m], .helpContextId = 212});
    label("lblMesh", 4620, "Mesh");
    rows.push_back({.kind = ControlKind::Label, .name = "lblControl", .left = 180, .top = 5040, .width = 2880, .height = 255,
                    .caption = "ctrl", .border = false});
    rows.push_back({.kind = ControlKind::Slider, .name = "sldSlider", .left = 120, .top = 5340, .width = 3000, .height = 450});
    // Starts hidden and with no caption.
    rows.push_back({.kind = ControlKind::Label, .name = "lblWhichMesh", .left = 180, .top = 5880, .width = 600, .height = 255,
                    .visible = false});
    return rows;
}

// Three pages of one size at the window's top-left, one shown at a time.
constexpr double PageWidth = 4680, PageHeight = 3840;

// Three menu items, then three pages pct1 0 to 2; every page-bound control goes through onPage,
// which picks one of these pages by index.
std::vector<ControlSpec> settingsLayout()
{
    std::vector<ControlSpec> rows;
    rows.push_back({.kind = ControlKind::MenuItem, .name = "mnu1", .caption = "Colors"});
    rows.push_back({.kind = ControlKind::MenuItem, .name = "mnu2", .caption = "Settings1"});
    rows.push_back({.kind = ControlKind::MenuItem, .name = "mnu3", .caption = "Settings2"});
    for (int p = 0; p <= 2; ++p)
        rows.push_back({.kind = ControlKind::PictureBox, .name = "pct1", .index = p, .left = 0, .top = 0, .width = PageWidth,
                        .height = PageHeight, .border = false});

    // Colors: the options with their draw flags, the colour box beside them,
    // the line editors and the reset buttons below.
    auto onPage = [&](int page, ControlSpec spec) {
        // The spec is taken by value, so the container fields are set on the copy and then moved
        // into the table.
        spec.container = "pct1";
        spec.containerIndex = page;
        rows.push_back(std::move(spec));
    };
    onPage(0, {.kind = ControlKind::ListView, .name = "lstDropts", .left = 120, .top = 120, .width = 3360, .height = 2880});
    onPage(0, {.kind = ControlKind::PictureBox, .name = "picColor", .left = 3600, .top = 120, .width = 960, .height = 2880,
               .toolTip = "Click to choose the colour"});
    onPage(0, {.kind = ControlKind::Label, .name = "lblLineThickness", .left = 120, .top = 3120, .width = 1260, .height = 255,
               .caption = "Line thickness", .border = false});
    onPage(0, {.kind = ControlKind::TextBox, .name = "txtLineThickness", .left = 1380, .top = 3090, .width = 420, .height = 315,
               .caption = "1"});
    onPage(0, {.kind = ControlKind::ComboBox, .name = "cmbLineStyle", .left = 1920, .top = 3090, .width = 1560, .height = 315,
               .caption = "Line type", .items = {"Solid", "Dash", "Dot", "Dash - dot", "Dash - dot - dot"}});
    onPage(0, {.kind = ControlKind::CommandButton, .name = "cmdDefault", .left = 3600, .top = 3090, .width = 960, .height = 315,
               .caption = "Default"});
    onPage(0, {.kind = ControlKind::CommandButton, .name = "cmdDefaultColors", .left = 120, .top = 3480, .width = 2160,
               .height = 315, .caption = "All default"});
    onPage(0, {.kind = ControlKind::CommandButton, .name = "cmdBlackOnWhite", .left = 2400, .top = 3480, .width = 2160,
               .height = 315, .caption = "All Black on White"});

    // Settings1: points per feature, then the switches.
    onPage(1, {.kind = ControlKind::Frame, .name = "Frame3", .left = 120, .top = 120, .width = 4440, .height = 1080,
               .caption = "Number of points per......"});
    const char* feature[] = {"Root", "Involute", "Edge break"};
    // These labels and boxes lie in Frame3, not on a page, so they are pushed directly rather than
    // through onPage. Columns are 1440 apart: 240, 1680, 3120, the last box ending at 4200 inside
    // the 4440 frame.
    for (int i = 0; i <= 2; ++i) {
        rows.push_back({.kind = ControlKind::Label, .name = "lblIncs", .index = i, .container = "Frame3", .left = 240.0 + i * 1440,
                        .top = 300, .width = 1200, .height = 255, .caption = feature[i], .border = false});
        rows.push_back({.kind = ControlKind::TextBox, .name = "txtIncs", .index = i, .container = "Frame3",
                        .left = 240.0 + i * 1440, .top = 600, .width = 1080, .height = 315});
    }
    struct Switch {
        const char* name;
        const char* caption;
        const char* tip;
    };
    // Each switch holds its control name, caption and tool tip; chkPrintBW gets an empty tip.
    const Switch switches[] = {
        {"chkPanZoom", "Zoom and Pan disabled", "Used when making animated gifs"},
        {"chkMessages", "Suppress Messages", "Suppress all error messages, most are programatic in nature."},
        {"chkLogged", "Append to Vantrope.Log", "This is for debugging: copy various internal events to a logfile "},
        {"chkSaveOnLoseFocus", "Save on lose focus", "Save these settings when you click back in main window"},
        {"chkPrintBW", "Print Black on White", ""},
    };
    // Five rows 420 apart from 1380: the last starts at 3060 and ends at 3375, above the page
    // bottom at 3840.
    for (int i = 0; i < 5; ++i)
        onPage(1, {.kind = ControlKind::CheckBox, .name = switches[i].name, .left = 240, .top = 1380.0 + i * 420,
                   .width = 4200, .height = 315, .caption = switches[i].caption, .toolTip = switches[i].tip});

    // Settings2: teeth drawn per element, then the gear size of the exports.
    onPage(2, {.kind = ControlKind::Frame, .name = "Frame2", .left = 120, .top = 120, .width = 4440, .height = 1080,
               .caption = "Number of teeth to draw."});
    // Indexed by element number 1 to 4, entry 0 empty, like the inputs columns.
    const char* element[] = {"", "PTool", "Pinion", "Gear", "GTool"};
    // Columns are 1050 apart from 240: 240, 1290, 2340, 3390; the last 900-wide box ends at 4290
    // inside Frame2.
    for (int i = 1; i <= 4; ++i) {
        rows.push_back({.kind = ControlKind::Label, .name = "Label1", .index = i, .container = "Frame2",
                        .left = 240.0 + (i - 1) * 1050, .top = 300, .width = 900, .height = 255, .caption = element[i],
                        .border = false});
        rows.push_back({.kind = ControlKind::TextBox, .name = "txtTeethDrawn", .index = i, .container = "Frame2",
                        .left = 240.0 + (i - 1) * 1050, .top = 600, .width = 900, .height = 315});
    }
    // This Frame1 is the settings window's own; the inputs table's Frame1 lives in another table.
    onPage(2, {.kind = ControlKind::Frame, .name = "Frame1", .left = 120, .top = 1380, .width = 4440, .height = 1080,
               .caption = "Transverse Gear Size"});
    rows.push_back({.kind = ControlKind::TextBox, .name = "txtSizer", .container = "Frame1", .left = 240, .top = 420,
                    .width = 1200, .height = 315});
    rows.push_back({.kind = ControlKind::OptionButton, .name = "optSizer", .index = 0, .container = "Frame1", .left = 1680,
                    .top = 300, .width = 2400, .height = 255, .caption = "Diametral Pitch"});
    rows.push_back({.kind = ControlKind::OptionButton, .name = "optSizer", .index = 1, .container = "Frame1", .left = 1680,
                    .top = 660, .width = 2400, .height = 255, .caption = "Module"});

    // Placed at PageHeight, just below the pages; index 1 is OK and 0 is Cancel.
    rows.push_back({.kind = ControlKind::Frame, .name = "fraCancelAccept", .left = 0, .top = PageHeight, .width = 2640,
                    .height = 495, .border = false});
    rows.push_back({.kind = ControlKind::CommandButton, .name = "cmdOKNo", .index = 1, .container = "fraCancelAccept",
                    .left = 120, .top = 60, .width = 1080, .height = 375, .caption = "OK"});
    rows.push_back({.kind = ControlKind::CommandButton, .name = "cmdOKNo", .index = 0, .container = "fraCancelAccept",
                    .left = 1440, .top = 60, .width = 1080, .height = 375, .caption = "Cancel"});
    return rows;
}

// Each table is built once, when the program starts; the accessors below only view these vectors.
const std::vector<ControlSpec> Gears = gearsLayout();
const std::vector<ControlSpec> Inputs = inputsLayout();
const std::vector<ControlSpec> Settings = settingsLayout();

} // namespace

// The returned span points into the vector above and copies nothing.
std::span<const ControlSpec> frmGears()
{
    return Gears;
}

std::span<const ControlSpec> frmInputs()
{
    return Inputs;
}

std::span<const ControlSpec> frmSettings()
{
    return Settings;
}

} // namespace vantrope::layouts
