#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace forms {
class Form;
}

namespace cindrel::outputs {
class T_MFGOutputs;
}

namespace cindrel::shell {

class Startup;

// The manufacturing window: the shop inputs of the manufacturing table in
// its edit panel, then the table as a grid, as a printout in its print
// control, or on the clipboard. It is loaded hidden at start-up and only
// shown and hidden until shut-down; the manufacturing outputs object exists
// while it is open.
class frmMFGOutputs {
public:
    explicit frmMFGOutputs(Startup& startup);

    // Declares the window; its controls come with each load.
    void define();

    // Fills the member's pin list and selects the pin; with loadList false
    // (the list could not be read) it offers the pin and tells why the list
    // could not be read, once for both members.
    void loadPinCombo(const std::vector<float>& PinList, double SelectedPin, std::int16_t Index, bool LoadList);
    // The grid command: applies the edit panel when it shows, then the table as a grid.
    void mnuViewGrid_Click();
    // Shows the edit panel, as the window opens.
    void EditScreen();

    enum Command { Edit, ViewGrid, Print, PrintPreview, Copy, Return };
    void command(Command which);

    // 0 before the first command, 3 edit panel, 1 grid, 2 print control, 4 after a copy.
    int ViewState() const { return viewState_; }

    // The default true involute form clearance (inches) of both members,
    // shown as the table shows values; it moves as shown.
    void showDefaultClearance(double inches);

    // Shows the design's helix hands (lblHelixHandPinion) in the hand lists;
    // while they are enabled, a stored hand that is not in the list is noted
    // in the run log and the pinion's falls back to right hand.
    void syncHelixHands();
    // Shows the gear's hand that goes with the pinion's for the pair's mesh:
    // the same hand in a ring gear, the other one on an external gear. The
    // stored pinion hand is not touched; cleared lists stay cleared.
    void showGearHand();

private:
    // Whether the pair the sheet is worked for is an internal one.
    bool internalPair() const;
    forms::Form& form();
    void load(forms::Form& window);
    void activate();
    void resize();
    void close();
    // Hands the edit panel to the outputs object and builds the table. A
    // value that cannot be read is told to the user and nothing is applied;
    // a pin the table cannot measure over is told after every build.
    bool ApplyEditedValues();
    // Whether the default values frame holds, for every pin and span the
    // last build left empty, a value that passes its checks.
    bool defaultsFitWhatWasLeftEmpty(const outputs::T_MFGOutputs& table);
    // Whether "move defaults" puts in the member's pin or span box a value
    // that passes its checks with the clearance that moves with it.
    bool defaultPinFits(int member);
    bool defaultSpanFits(int member);
    // What a refused pin or span box is told to do: move the defaults where
    // that fills in a value that fits, else the member's own cure.
    // The cure that does not depend on the member's own fits: the sheet's
    // refusal, or the defaults where they fit; none where the member decides.
    std::optional<QString> cureBeforeTheMember(bool defaultFits);
    QString pinCure(int member);
    QString spanCure(int member);
    void showPanel(int panel);
    // Where Tooth Thickness took a member's thickness from a span, the sheet
    // starts from the count that span was typed over, so that its span
    // measures what the design holds.
    void takeDesignsSpanCounts();
    // Labels the pin diameter with the display unit; the clearance is in inches.
    void showUnits();
    // Copies the chosen defaults of a member; a pin or a count the sheet
    // would refuse stays out, and the returned notice says why.
    QString moveDefaults(int member, bool tif, bool pin, bool span);
    void tellNotMoved(const QString& notices);
    void syncDecimalPlaces();
    void syncQualities();
    void showNotes();
    void showDefaultClearanceText();

    Startup& startup_;
    int viewState_ = 0;
    bool settingHands_ = false;
    // The default clearance the boxes show rounded.
    std::optional<double> defaultClearance_;
    // Why the pin list could not be read, as told since the window opened.
    QString pinListProblemTold_;
    // Why no sheet can be made for the pair, told as the window opened; empty when one can.
    QString refusal_;
};

} // namespace cindrel::shell
