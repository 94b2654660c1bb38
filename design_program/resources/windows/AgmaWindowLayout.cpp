/*
 * Builds, once, the list of control specifications for a window with a nine-tab strip: its menus,
 * one borderless picture box per tab that holds that tab's page, the Previous and Next buttons, a
 * shared notes area and the controls of every page. A local Table collects ControlSpec entries in
 * call order. Its helpers fix the heights and the caption drop, and `saved` binds a control to a
 * data field name. Each page function places its controls through a Place that names the window, a
 * page picture box, a frame or an inner tab. build runs the functions in a fixed sequence into a
 * constant vector, and frmAGMA hands it out as a read-only span.
 */
#include "AgmaWindowLayout.h"

#include <vector>

namespace cindrel::layouts {

using forms::ControlKind;
using forms::ControlSpec;

namespace {

// Where a control goes: the window, a member of a container array, or a tab
// of a tab strip.
struct Place {
    // An empty container means the control sits on the window itself; -1 in containerIndex or tab
    // means no array member or no tab.
    const char* container = "";
    int containerIndex = -1;
    int tab = -1;
};

// All defaults, so a control placed here has no container, no index and no tab.
const Place Window{};
// Puts a control inside member `tab` of the "pict" picture box array, and windowFrame places each
// of those boxes on the tab with the same number, so page(3) is the Kb tab and page(8) the
// Horsepower tab.
Place page(int tab) { return {"pict", tab, -1}; }

// Controls in a page's grid: a caption column and one column per member.
constexpr double Row = 390;         // row pitch
// With a 390 pitch, boxes stacked one per row leave 75 between them. A label gets 255 of height
// and starts 30 lower, so beside a box at top t it spans t+30 to t+285, inside the box's t to
// t+315.
constexpr double BoxHeight = 315;
constexpr double LabelHeight = 255;
constexpr double ButtonHeight = 375;
constexpr double LabelDrop = 30;    // a caption sits a little lower than its box

// Collects the specifications in the order they are added; only the page functions, not this
// order, decide where a control appears on screen.
class Table {
public:
    // The returned reference points into rows_ and stays valid only until the next add, since
    // push_back may reallocate. Callers therefore set extra fields such as visible or items before
    // adding anything else.
    ControlSpec& add(ControlKind kind, const char* name, int index, const Place& place, double left, double top,
                     double width, double height, const char* caption = "")
    {
        ControlSpec spec;
        spec.kind = kind;
        // Names and containers go through Latin-1, while captions go through UTF-8 below, so only
        // captions may hold text beyond plain ASCII.
        spec.name = QString::fromLatin1(name);
        spec.index = index;
        spec.container = QString::fromLatin1(place.container);
        spec.containerIndex = place.containerIndex;
        spec.tab = place.tab;
        spec.left = left;
        spec.top = top;
        spec.width = width;
        spec.height = height;
        spec.caption = QString::fromUtf8(caption);
        rows_.push_back(std::move(spec));
        return rows_.back();
    }
    // Callers pass the top of the row, and the label moves down by LabelDrop itself. A label and a
    // box given the same top therefore line up: at top 630 the label lands at 660. Taller,
    // multi-line labels pass their own height.
    ControlSpec& label(const char* name, int index, const Place& place, double left, double top, double width,
                       const char* caption, double height = LabelHeight)
    {
        return add(ControlKind::Label, name, index, place, left, top + LabelDrop, width, height, caption);
    }
    // Every text box gets BoxHeight; `text` is the box's starting content and stays empty when not
    // given.
    ControlSpec& box(const char* name, int index, const Place& place, double left, double top, double width,
                     const char* text = "")
    {
        return add(ControlKind::TextBox, name, index, place, left, top, width, BoxHeight, text);
    }
    // Returns the same spec so it can wrap a box or add call in one expression; without a data
    // field a control is not recorded.
    ControlSpec& saved(ControlSpec& spec, const char* dataField)
    {
        spec.dataField = QString::fromLatin1(dataField);
        return spec;
    }
    // A hidden label that holds a mode or a key for the design file.
    ControlSpec& hidden(const char* name, int index, const Place& place, const char* caption, const char* dataField)
    {
        ControlSpec& spec = add(ControlKind::Label, name, index, place, 0, 0, 0, 0, caption);
        spec.visible = false;
        return saved(spec, dataField);
    }
    // Buttons get ButtonHeight, 60 more than a box, so a button at box top minus 30 is centred on
    // the box.
    ControlSpec& button(const char* name, int index, const Place& place, double left, double top, double width,
                        const char* caption)
    {
        return add(ControlKind::CommandButton, name, index, place, left, top, width, ButtonHeight, caption);
    }
    // `container` is the parent menu's name, empty for a top-level menu; the menu item gets no
    // array index, no container index and no tab.
    ControlSpec& menu(const char* name, const char* container, const char* caption)
    {
        ControlSpec& spec = add(ControlKind::MenuItem, name, -1, {container}, 0, 0, 0, 0, caption);
        return spec;
    }

    // Moves the rows out, leaving this Table's vector in a moved-from state, so it is meant to be
    // called once, at the end of build.
    std::vector<ControlSpec> take() { return std::move(rows_); }

private:
    std::vector<ControlSpec> rows_;
};

void windowFrame(Table& t)
{
    // Top-level menus name no container, and each child names its parent. The Materials menu and
    // its three items are built but start hidden.
    t.menu("mnuOptions", "", "&Options");
    t.menu("mnuNotes", "mnuOptions", "Show notes");
    t.menu("mnuMaterials", "", "&Materials Menu").visible = false;
    t.menu("mnuExpandAll", "mnuMaterials", "Expand Treeview");
    t.menu("mnuCollapseAll", "mnuMaterials", "Collapse Treeview");
    t.menu("mnuHardnessPatts", "mnuMaterials", "Show Hardness Patterns");
    t.menu("mnuPittingEq", "", "&Pitting Equation");
    t.menu("mnuBendEq", "", "&Bending Equation");
    t.menu("mnuAbout", "", "&About...");

    // The tab captions below are indexed 0 to 8, and page(n) in each page function refers to the
    // tab at that index.
    ControlSpec& tabs = t.add(ControlKind::TabStrip, "tabMain", -1, Window, 120, 120, 10080, 4980);
    tabs.items = {QStringLiteral("Set Inputs"), QStringLiteral("Materials"), QStringLiteral("Kv"), QStringLiteral("Kb"),
                  QStringLiteral("Km"), QStringLiteral("Ko, Kr, Kt, Ks"), QStringLiteral("Yn, Zn"),
                  QStringLiteral("Sf, Sh, Ch, Cf"), QStringLiteral("Horsepower")};
    // The count 9 must match the nine captions above. Each picture box is array member `tab` and
    // sits on tab `tab`, inset 60 from the tab area.
    for (int tab = 0; tab < 9; ++tab) {
        ControlSpec& pict = t.add(ControlKind::PictureBox, "pict", tab, {"tabMain", -1, tab}, 60, 60, 9180, 4380);
        pict.border = false;
    }
    t.button("cmdPrevious", -1, Window, 6840, 5160, 1620, "<- Previous");
    // Only Previous starts visible; Next is added hidden.
    t.button("cmdNext", -1, Window, 8580, 5160, 1620, "Next ->").visible = false;

    // The notes area: the help text and the two equation pictures share one place.
    t.add(ControlKind::PictureBox, "imaPac", -1, Window, 250, AgmaNotesTop, 7395, 1065);
    t.add(ControlKind::PictureBox, "ImaPat", -1, Window, 250, AgmaNotesTop, 7395, 1065);
    // The two pictures and this label share left 250, width 7395 and height 1065. The label passes
    // AgmaNotesTop - LabelDrop, so after its own drop it starts exactly at AgmaNotesTop, level
    // with the pictures.
    t.label("lblHelpText", -1, Window, 250, AgmaNotesTop - LabelDrop, 7395, "", 1065);
    t.label("lblDescription", -1, Window, 7800, AgmaNotesTop - LabelDrop, 2400, "", 1065);
}

void setInputsPage(Table& t)
{
    const Place p = page(0);
    static const char* const captions[] = {"Pinion speed, rpm.", "Effective face width, inch.",
                                           "Pinion pitch diameter, inch.", "Transverse diametral pitch",
                                           "Ratio, nG/nP, 1 or greater"};
    static const char* const initial[] = {"1000", "5", "12", "2", "4.21"};
    // Rows k = 0..4 sit at 240 + 390k, that is 240, 630, 1020, 1410 and 1800. Only the first box,
    // the speed, is bound to a field; the other four start with the fixed values in `initial`.
    for (int k = 0; k < 5; ++k) {
        const double top = 240 + k * Row;
        t.label("lblInps", k, p, 240, top, 3000, captions[k]);
        ControlSpec& box = t.box("txtInps", k, p, 3360, top, 1200, initial[k]);
        if (k == 0)
            t.saved(box, "AGMASpeedRPMPinion");
    }
    t.label("lblJay", 0, p, 240, 240 + 5 * Row, 3000, "J factor Pinion");
    t.box("txtJay", 0, p, 3360, 240 + 5 * Row, 1200, ".45");
    t.label("lblJay", 1, p, 240, 240 + 6 * Row, 3000, "J factor Gear");
    t.box("txtJay", 1, p, 3360, 240 + 6 * Row, 1200, ".40");
    t.label("lblEye", -1, p, 240, 240 + 7 * Row, 3000, "I factor");
    t.box("txtEye", -1, p, 3360, 240 + 7 * Row, 1200, ".11");
    // The boxes below the speed show the design's own values and take no typing.
    t.label("lblInpsSource", -1, p, 240, 240 + 8 * Row, 8700,
            "Only the speed is typed here. The face width, diametral pitch and numbers of teeth (the ratio) are "
            "set at Main Inputs, the pitch diameter at Center Distance; J and I follow from the tooth form.",
            2 * LabelHeight);
}

// Kb: one inner tab per member, the gear's built first.
void kbPage(Table& t)
{
    // The inner strip's tab 0 is Pinion and tab 1 is Gear, and m serves both as that tab number
    // and as the index into the field tables, so the "P" fields go with tab 0.
    const Place p = page(3);
    ControlSpec& inner = t.add(ControlKind::TabStrip, "TabKb", -1, p, 120, 120, 6600, 3300);
    inner.items = {QStringLiteral("Pinion"), QStringLiteral("Gear")};
    static const char* const depthField[] = {"AGMAKbWholeDepthP", "AGMAKbWholeDepthG"};
    static const char* const rimField[] = {"AGMAKbRimThicknessP", "AGMAKbRimThicknessG"};
    static const char* const kbField[] = {"AGMAKbFactorP", "AGMAKbFactorG"};
    for (int m : {1, 0}) {
        const Place tab{"TabKb", -1, m};
        // The two depth and rim boxes of member m take indices 2m and 2m+1, so pinion uses 0 and 1
        // and gear 2 and 3. mB and Kb use m itself.
        t.label("lblKBin", 2 * m, tab, 120, 240, 3360, "Height of tooth, or whole depth. ");
        t.saved(t.box("txtKBin", 2 * m, tab, 3600, 240, 1200, "2.25"), depthField[m]);
        t.label("lblKbUnits", 2 * m, tab, 4920, 240, 1080, "(in) ");
        t.label("lblKBin", 2 * m + 1, tab, 120, 240 + Row, 3360, "Thickness of rim.");
        t.saved(t.box("txtKBin", 2 * m + 1, tab, 3600, 240 + Row, 1200, "2.7"), rimField[m]);
        t.label("lblKbUnits", 2 * m + 1, tab, 4920, 240 + Row, 1080, "(in) ");
        t.label("lblKbmB", m, tab, 120, 240 + 2 * Row, 3360, "mB, Rim thickness/whole depth");
        // The mB box has no data field, unlike the three other boxes of each member.
        t.box("txtKbmB", m, tab, 3600, 240 + 2 * Row, 1200, "1.2");
        t.label("lblKb", m, tab, 120, 240 + 3 * Row, 3360, "Kb, Rim Thickness Factor");
        t.saved(t.box("txtKb", m, tab, 3600, 240 + 3 * Row, 1200, "1.0"), kbField[m]);
        // 240 + 4*390 + 120 puts the Notes button at 1920, one row plus 120 below the Kb row.
        t.button("cmdNotesKb", m, tab, 120, 240 + 4 * Row + 120, 1200, "Notes");
    }
}

void factorsPage(Table& t)
{
    const Place p = page(7);
    // The Ch frame is added hidden. Its controls are placed relative to it through Place{"fraCh"},
    // in a pinion column at 2880 and a gear column at 3960.
    ControlSpec& frame = t.add(ControlKind::Frame, "fraCh", -1, p, 3960, 120, 5100, 3240,
                               "Ch, Hardness Factor (through hardened steel gears)");
    frame.visible = false;
    const Place ch{"fraCh"};
    constexpr double pinion = 2880, gear = 3960, column = 960;
    t.label("lblRMS", -1, ch, 120, 360, 2640, "Pinion surface finish");
    t.saved(t.box("txtRMS", -1, ch, pinion, 360, column), "AGMAPinionSurfaceRa");
    t.label("lblRMSUnits", -1, ch, 120, 360 + Row, 2640, "(Ra, microinches)");
    t.label("lblChMember", 0, ch, pinion, 360 + 2 * Row, column, "Pinion");
    t.label("lblChMember", 1, ch, gear, 360 + 2 * Row, column, "Gear");
    t.saved(t.box("txtCh", 0, ch, pinion, 360 + 5 * Row, column, "1.0"), "AGMAChFactorP");
    // The hardness boxes sit at 360 + 3*390 + 90 = 1620. Their caption, two label heights tall at
    // 1530 + 30, runs from 1560 to 2130 beside them.
    t.saved(t.box("txtSurfaceBHN", 0, ch, pinion, 360 + 3 * Row + 90, column), "AGMAChMinSurfaceHardnessP");
    t.saved(t.box("txtSurfaceBHN", 1, ch, gear, 360 + 3 * Row + 90, column), "AGMAChMinSurfaceHardnessG");
    t.saved(t.box("txtCh", 1, ch, gear, 360 + 5 * Row, column, "1.0"), "AGMAChFactorG");
    t.label("lblSurfaceBHN", -1, ch, 120, 360 + 3 * Row, 2640, "Minimum surface hardness. (BHN)", 570);
    t.label("lblCh", -1, ch, 120, 360 + 5 * Row, 2640, "Ch, Hardness Ratio Factor");
    t.button("cmdNotesCh", -1, ch, 120, 360 + 6 * Row + 60, 1440, "  Ch   Notes");

    constexpr double left = 2160, right = 3000, box = 780;
    t.label("lblSfShMember", 0, p, left, 240, box, "Pinion");
    t.label("lblSfShMember", 1, p, right, 240, box, "Gear");
    // Gear boxes are added before pinion boxes here, but position comes only from left and top: Sf
    // is at row 1 (630), Sh at row 2 (1020), and the single Cf at row 3 (1410) in the pinion
    // column.
    t.saved(t.box("txtSh", 1, p, right, 240 + 2 * Row, box, "1.0"), "AGMAShG");
    t.saved(t.box("txtSh", 0, p, left, 240 + 2 * Row, box, "1.0"), "AGMAShP");
    t.saved(t.box("txtSf", 1, p, right, 240 + Row, box, "1.0"), "AGMASfG");
    t.saved(t.box("txtSf", 0, p, left, 240 + Row, box, "1.0"), "AGMASfP");
    t.saved(t.box("txtCf", -1, p, left, 240 + 3 * Row, box, "1.0"), "AGMACfFactor");
    t.label("lblSf", -1, p, 120, 240 + Row, 1920, "Sf, bending safety");
    t.label("lblSh", -1, p, 120, 240 + 2 * Row, 1920, "Sh, pitting safety");
    t.label("lblCf", -1, p, 120, 240 + 3 * Row, 1920, "Cf, surface condition");
    t.button("cmdNotesSf", -1, p, 120, 240 + 4 * Row + 120, 2160, "Safety Factor Notes");
    t.button("cmdNotesCf", -1, p, 2400, 240 + 4 * Row + 120, 1200, "Cf Notes");
}

void stressCyclesPage(Table& t)
{
    const Place p = page(6);
    constexpr double pinion = 2640, gear = 4320, column = 1560;
    static const char* const ynField[] = {"AGMAYnP", "AGMAYnG"};
    static const char* const znField[] = {"AGMAZnP", "AGMAZnG"};
    for (int i : {0, 1}) {
        // Pinion values go in the column at 2640 and gear values in the one at 4320, each 1560
        // wide.
        const double left = i == 0 ? pinion : gear;
        t.saved(t.box("txtYn", i, p, left, 240 + Row, column, "1.0"), ynField[i]);
        t.saved(t.box("txtZn", i, p, left, 240 + 2 * Row, column, "1.0"), znField[i]);
    }
    // Life boxes are added as indices 0, 2, 1, but each sits at row 3 + index: pinion cycles at
    // 1410, gear cycles at 1800 and hours at 2190.
    t.saved(t.box("txtLife", 0, p, pinion, 240 + 3 * Row, 2000), "AGMAZnPinionCycles");
    t.saved(t.box("txtLife", 2, p, pinion, 240 + 5 * Row, 2000), "AGMAZnHours");
    t.saved(t.box("txtLife", 1, p, pinion, 240 + 4 * Row, 2000), "AGMAZnGearCycles");
    t.saved(t.box("txtContacts", 0, p, pinion, 240 + 6 * Row, column, "1"), "AGMAZnNumberContactsP");
    t.saved(t.box("txtContacts", 1, p, gear, 240 + 6 * Row, column, "1"), "AGMAZnNumberContactsG");
    static const char* const conservativeField[] = {"AGMAZnConservativeP", "AGMAZnConservativeG"};
    for (int i : {0, 1})
        t.saved(t.add(ControlKind::CheckBox, "chkConservative", i, p, i == 0 ? pinion : gear, 240 + 7 * Row,
                      column, LabelHeight, "Conservative"),
                conservativeField[i]);

    t.label("lblCycleMember", 0, p, pinion, 240, column, "Pinion");
    t.label("lblCycleMember", 1, p, gear, 240, column, "Gear");
    t.label("lblYn", -1, p, 120, 240 + Row, 2400, "Yn, Bending");
    t.label("lblZn", -1, p, 120, 240 + 2 * Row, 2400, "Zn, Pitting");
    t.label("lblLife", 0, p, 120, 240 + 3 * Row, 2400, "Pinion stress cycles");
    t.label("lblLife", 1, p, 120, 240 + 4 * Row, 2400, "Gear stress cycles");
    t.label("lblLife", 2, p, 120, 240 + 5 * Row, 2400, "Hours at rated speed");
    t.label("lblContacts", -1, p, 120, 240 + 6 * Row, 2400, "Contacts per revolution");
    t.label("lblConservative", -1, p, 120, 240 + 7 * Row, 2400, "Past the knee");

    // The equations stay hidden until asked for; the button below them brings them up.
    t.add(ControlKind::Frame, "fraZn", -1, p, 6000, 120, 3060, 3300, "Yn and Zn equations").visible = false;
    // The frame spans 120 to 3420 and stays hidden; this button sits 120 below it and is always
    // visible.
    t.button("cmdShowZnYnEqs", -1, p, 6000, 3540, 3060, "Show Zn and Yn equations");
    const Place eq{"fraZn"};
    static const char* const member[] = {"Pinion", "Gear"};
    for (int i : {0, 1}) {
        // The two members' equation blocks start at 300 and 1800. Each exponent label starts at
        // 2400, where the 1740-wide factor label beginning at 660 ends, and sits 120 higher than
        // the factor, as a superscript.
        const double top = 300 + i * 1500;
        t.label("lblEquationMember", i, eq, 120, top, 2900, member[i]);
        t.label("lblYnName", i, eq, 120, top + 420, 540, "Yn =");
        t.label("lblYnFactor", i, eq, 660, top + 420, 1740, "");
        t.label("lblYnExponent", i, eq, 2400, top + 300, 600, "");
        t.label("lblZnName", i, eq, 120, top + 900, 540, "Zn =");
        t.label("lblZnFactor", i, eq, 660, top + 900, 1740, "");
        t.label("lblZnExponent", i, eq, 2400, top + 780, 600, "");
    }
}

void overloadReliabilityPage(Table& t)
{
    const Place p = page(5);
    // Ks is one row below Kt (2760), at 3150, to the right of the Kr frame.
    t.label("lblKs", -1, p, 5040, 2760 + Row, 2280, "Ks, Size Factor");
    t.saved(t.box("txtKs", -1, p, 7440, 2760 + Row, 840, "1.0"), "AGMAKsFactor");

    t.add(ControlKind::Frame, "fraKr", -1, p, 5040, 120, 4020, 2520, "Kr, Reliability Factor");
    const Place kr{"fraKr"};
    // Five reliability choices stacked 300 apart, from 600 to 1800; the hidden lblKrSelection
    // records which one is chosen.
    t.label("lblKrFewer", -1, kr, 120, 270, 2640, "Fewer than one failure in :");
    static const char* const reliability[] = {"10,000", "1,000", "100", "10", "2"};
    for (int k = 0; k < 5; ++k)
        t.add(ControlKind::OptionButton, "optKR", k, kr, 240, 600 + k * 300, 1200, LabelHeight, reliability[k]);
    t.label("lblKr", -1, kr, 1680, 600, 480, "Kr");
    t.saved(t.box("txtKr", -1, kr, 2160, 600, 840, "1.0"), "AGMAKrFactor");
    t.hidden("lblKrSelection", -1, kr, "lblKrSelection", "ReliabilityFactorOption");
    t.button("CmdnotesKr", -1, kr, 2160, 1260, 1200, "Notes!").visible = false;

    t.add(ControlKind::Frame, "fraKo", -1, p, 120, 120, 4800, 3660, "Ko, Overload Factor");
    const Place ko{"fraKo"};
    // The heading and the option captions use runs of spaces to line up the driving and driven
    // columns in the option text.
    t.label("lblKoHeading", -1, ko, 120, 270, 4560, "DRIVING MACHINE   DRIVEN MACHINE");
    static const char* const overload[] = {"uniform           uniform",         "moderate shock    uniform",
                                           "uniform           moderate shock",  "moderate shock    moderate shock",
                                           "heavy shock       moderate shock",  "moderate shock    heavy shock",
                                           "heavy shock       heavy shock"};
    // Seven overload choices 330 apart reach 2580 and end at 2835, above the Ko caption and box at
    // 3000.
    for (int k = 0; k < 7; ++k)
        t.add(ControlKind::OptionButton, "optKo", k, ko, 120, 600 + k * 330, 4560, LabelHeight, overload[k]);
    t.label("lblKo", -1, ko, 120, 3000, 480, "Ko");
    t.saved(t.box("txtKo", -1, ko, 600, 3000, 840, "1.0"), "AGMAKoFactor");
    t.hidden("lblKoSelection", -1, ko, "lblKoSelection", "AGMAKoSelection");

    t.label("lblKt", -1, p, 5040, 2760, 2280, "Kt, Temperature Factor");
    t.saved(t.box("txtKt", -1, p, 7440, 2760, 840, "1.0"), "AGMAKtFactor");
    // The Kt Notes button spans 2700 to 3075, its bottom level with the box's 3075. The Ks one at
    // 3120 to 3495 is centred on its box, which spans 3150 to 3465.
    t.button("cmdNotesKt", -1, p, 8400, 2760 - 60, 720, "Notes");
    t.button("cmdNotesKs", -1, p, 8400, 2760 + Row - 30, 720, "Notes");
}

void loadDistributionPage(Table& t)
{
    const Place p = page(4);
    // The Km row is at 3720, with the bearing span two rows above (2940) and the offset one row
    // above (3330).
    t.label("lblKm", -1, p, 120, 3720, 2880, "Km, Load Distribution Factor");
    t.saved(t.box("txtKm", -1, p, 6960, 3720, 1000, "1.0"), "AGMAKmFactor");
    t.label("lblKmSpan", -1, p, 120, 3720 - 2 * Row, 6720, "Length between bearings (S), inch");
    t.saved(t.box("txtKmSpan", -1, p, 6960, 3720 - 2 * Row, 1000), "AGMAKmBearingSpan");
    t.label("lblKmOffset", -1, p, 120, 3720 - Row, 6720,
            "Offset from centerline of face to bearing span centerline (S1), inch");
    t.saved(t.box("txtKmOffset", -1, p, 6960, 3720 - Row, 1000, "0"), "AGMAKmOffset");
    t.saved(t.add(ControlKind::CheckBox, "chkCMC", -1, p, 120, 2160, 6720, LabelHeight,
                  "Cmc, Leads properly modified by crowning or lead correction"),
            "AGMAKmCmc");
    // 60 less than a full row puts Ce at 2490, closer under Cmc at 2160. Their Cmc and Ce value
    // labels at 6960 use the same tops.
    t.saved(t.add(ControlKind::CheckBox, "chkCE", -1, p, 120, 2160 + Row - 60, 6720, LabelHeight,
                  "Ce, Gearing adjusted at assembly or improved by lapping"),
            "AGMAKmCe");
    t.hidden("lbloptGearStyle", -1, p, "lbloptGearStyle", "AGMAKmGearStyle");

    t.add(ControlKind::Frame, "fraGearStyle", -1, p, 120, 120, 4200, 1860, "Kind of gearing");
    static const char* const styles[] = {"Open gearing", "Commercial enclosed gear unit",
                                         "Precision enclosed gearing unit", "Extra precision enclosed gear unit"};
    // Four gear-style choices 360 apart run from 300 to 1635, inside the 1860-high frame; the
    // hidden lbloptGearStyle records the choice.
    for (int k = 0; k < 4; ++k)
        t.add(ControlKind::OptionButton, "optGearStyle", k, {"fraGearStyle"}, 120, 300 + k * 360, 3960, LabelHeight,
              styles[k]);
    // The sketch sits right of the frame with the same top and height.
    t.add(ControlKind::PictureBox, "picKmSketch", -1, p, 4440, 120, 4620, 1860);
    t.label("lblCmc", -1, p, 6960, 2160, 1200, "Cmc=1.0");
    t.label("lblCe", -1, p, 6960, 2160 + Row - 60, 1200, "Ce=1.0");
    t.label("lblCpm", -1, p, 8040, 3720 - Row, 1080, "Cpm= 1.0");
    // 3690 is 30 above the Km box's top, so the 375-high button is centred on the 315-high box.
    t.button("cmdNotesKM", -1, p, 8040, 3690, 1020, "Notes");
}

void dynamicFactorPage(Table& t)
{
    const Place p = page(2);
    t.saved(t.box("txtKV", -1, p, 3240, 240 + 3 * Row, 1000, "1.0"), "AGMAKvFactor");
    // Both members record under one field: the quality list position.
    t.hidden("lblComboQuality", 1, p, "\"5lblComboQuality\"", "AGMAKvQuality");
    // Both hidden labels carry the same caption and field and differ only in array index.
    t.hidden("lblComboQuality", 0, p, "\"5lblComboQuality\"", "AGMAKvQuality");
    static const char* const member[] = {"Pinion", "Gear"};
    for (int i : {0, 1}) {
        t.label("lblPoG", i, p, 240, 240 + i * Row, 1080, member[i]);
        // The two quality combos, pinion at 240 and gear at 630, are editable, so a value can also
        // be typed.
        ControlSpec& combo = t.add(ControlKind::ComboBox, "cmbKV", i, p, 1440, 240 + i * Row, 3000, BoxHeight);
        combo.editable = true;
    }
    t.label("lblKvLower", -1, p, 240, 240 + 2 * Row, 8700,
            "The lower of the two qualities entered above is used to calculate Kv");
    t.label("lblKV", -1, p, 240, 240 + 3 * Row, 2880, "Kv, Dynamic Factor");
    // At 210 + 3*390 = 1380 the button is centred on the Kv box at 1410.
    t.button("cmdNotesKV", -1, p, 4440, 210 + 3 * Row, 1080, "Notes");
    t.label("lblMaxPLVCaption", -1, p, 240, 240 + 4 * Row + 120, 5280,
            "Maximum recommended pitch line velocity (ft/min).");
    // These bordered, empty labels are output fields for the two maximum values, at 1920 and 2310.
    t.label("lblMaxPLV", -1, p, 5640, 240 + 4 * Row + 120, 1200, "").border = true;
    t.label("lblMaxRPMCaption", -1, p, 240, 240 + 5 * Row + 120, 5280, "Maximum recommended pinion speed (RPM).");
    t.label("lblMaxRPM", -1, p, 5640, 240 + 5 * Row + 120, 1200, "").border = true;
}

void materialsPage(Table& t)
{
    const Place p = page(1);
    // The caption column runs from 3840 to 5835, just left of the pinion column at 5880; gear
    // starts at 7500.
    constexpr double captions = 3840, captionWidth = 1995, pinion = 5880, gear = 7500, column = 1560;
    const double memberLeft[] = {pinion, gear};
    constexpr double youngsTop = 720, poissonTop = 1110, hardnessTop = 1500, unitTop = 1860, sacTop = 2400,
                     satTop = 2880, reversingTop = 3420, bestTop = 3780;
    static const char* const bestField = "BestMaterialAndConditions";
    for (int i : {1, 0}) {
        // The best-materials boxes are added hidden, and both members record under the one field
        // name.
        ControlSpec& best = t.add(ControlKind::CheckBox, "chkBestMats", i, p, memberLeft[i], bestTop, 300, LabelHeight);
        best.toolTip = QStringLiteral("If the best materials and methods are used");
        best.visible = false;
        t.saved(best, bestField);
    }
    t.saved(t.box("txtBHN", 1, p, gear, hardnessTop, 960), "AGMAHardnessG");
    t.saved(t.box("txtBHN", 0, p, pinion, hardnessTop, 960), "AGMAHardnessP");
    static const char* const reversingField[] = {"AGMAReversingP", "AGMAReversingG"};
    for (int i : {1, 0})
        t.saved(t.add(ControlKind::CheckBox, "chkReversing", i, p, memberLeft[i], reversingTop, 300, LabelHeight),
                reversingField[i]);
    t.hidden("lblRecordKey", 0, p, "lblRecordKey", "AGMARecordKeyP");
    t.hidden("lblRecordKey", 1, p, "lblRecordKey", "AGMARecordKeyG");

    t.add(ControlKind::TreeView, "TreeView", -1, p, 120, 120, 3600, 2640);
    t.label("lblNotes", -1, p, 120, 2790, 3600, "", 960);
    t.label("lblCP", -1, p, 120, 3900, 2400, "Coefficient of Elasticity");
    t.box("txtCP", -1, p, 2640, 3900, 1080);
    static const char* const member[] = {"Pinion", "Gear"};
    for (int i : {0, 1}) {
        const double left = memberLeft[i];
        // These member buttons are built through add with height 480 instead of button, so they
        // are taller than ButtonHeight.
        t.add(ControlKind::CommandButton, "cmdPoG", i, p, left, 120, column, 480, member[i]);
        t.box("txtYoungs", i, p, left, youngsTop, column);
        t.box("txtPoissons", i, p, left, poissonTop, column);
        // The "BHN" unit label starts 60 past the right edge of the 960-wide hardness box.
        t.label("lblHardType2", i, p, left + 1020, hardnessTop, 540, "BHN");
        t.label("lblHardType1", i, p, left, unitTop, column, "", 480).visible = false;
        t.box("txtSAC", i, p, left, sacTop, column);
        t.box("txtSAT", i, p, left, satTop, column);
    }
    t.label("lblYoungs", -1, p, captions, youngsTop, captionWidth, "Young's Modulus");
    t.label("lblPoissons", -1, p, captions, poissonTop, captionWidth, "Poisson's Ratio");
    t.label("lblBHN", -1, p, captions, hardnessTop, captionWidth, "Hardness");
    // Starting 60 above the box with a two-line height, the contact-stress caption spans 2370 to
    // 2820 beside the box at 2400 to 2715.
    t.label("lblSAC", -1, p, captions, sacTop - 60, captionWidth, "Allowable Contact Stress", 450);
    t.label("lblSAT", -1, p, captions, satTop - 60, captionWidth, "Allowable Bending Stress", 450);
    t.label("lblReversing", -1, p, captions, reversingTop, captionWidth, "Completely reversing");
    t.label("lblBestMaterials", -1, p, captions, bestTop, captionWidth, "Best materials").visible = false;
}

void powerPage(Table& t)
{
    const Place p = page(8);
    // Each power column leaves room after its figure for the limit mark,
    // which goes 50 twips right of the smallest power's label.
    constexpr double column = 2880, pitch = 2400, power = 1200, mark = 1080;
    // The pinion column starts at 2880 and the gear column at 2880 + 2400 = 5280.
    t.label("lblPowerMember", 0, p, column, 240, power, "Pinion");
    t.label("lblPowerMember", 1, p, column + pitch, 240, power, "Gear");
    t.label("lblPacCaption", -1, p, 120, 240 + Row, 2640, "Allowable Pitting Power");
    t.label("lblPatCaption", -1, p, 120, 240 + 2 * Row, 2640, "Allowable Bending Power");
    for (int i : {0, 1}) {
        t.label("lblPac", i, p, column + i * pitch, 240 + Row, power, "Pac");
        t.label("lblPat", i, p, column + i * pitch, 240 + 2 * Row, power, "Pat");
    }
    // The mark starts at 2880 + 2400 + 1200 + 50 = 6530, beside the gear's pitting figure, and is
    // added hidden and red.
    ControlSpec& limit = t.label("lblLimitT", -1, p, column + pitch + power + 50, 240 + Row, mark, "<- Limit");
    limit.visible = false;
    limit.foreColor = Qt::red;
    for (int i : {0, 1}) {
        // The two material source blocks start at 1650 and 2850; each source text label sits 300
        // below its type label and is two label rows tall.
        const double top = 240 + 3 * Row + 240 + i * 1200;
        t.label("lblMatSourceType", i, p, 120, top, 8940, "");
        t.label("lblMatSource", i, p, 120, top + 300, 8940, "", 600);
    }
}

// The order of these calls fixes the order of entries in the returned vector.
std::vector<ControlSpec> build()
{
    Table t;
    windowFrame(t);
    // Pages in the order their saved controls were first collected.
    setInputsPage(t);
    kbPage(t);
    factorsPage(t);
    stressCyclesPage(t);
    overloadReliabilityPage(t);
    loadDistributionPage(t);
    dynamicFactorPage(t);
    materialsPage(t);
    powerPage(t);
    return t.take();
}

// Built once when this file's namespace-scope objects are initialized, then never changed.
const std::vector<ControlSpec> agmaLayout = build();

} // namespace

// The span views agmaLayout, which has static storage, so it stays valid for the rest of the
// program.
std::span<const ControlSpec> frmAGMA() { return agmaLayout; }

} // namespace cindrel::layouts
