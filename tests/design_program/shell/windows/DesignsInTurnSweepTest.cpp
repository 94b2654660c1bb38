// Random designs written as design files and opened one after another in one
// program, as a user opens them from the File menu, each walked by Next to
// its end: every design's results must be those of the same file opened
// alone in a fresh program. A rule run while a file is read, a factor not
// worked again, a value kept from the design before: each shows here as a
// difference, named by the design and the first cell that differs.

#include "design_program/sequence/RandomDesigns.h"

#include "dialogs/ScriptedDialogProvider.h"
#include "forms/CommandButton.h"
#include "forms/MenuItem.h"
#include "forms/TabStrip.h"
#include "registry/Store.h"
#include "results/ResultTable.h"
#include "sequence/T_StateNavigator.h"
#include "outputs/T_MFGOutputs.h"
#include "shell/ProgramFolders.h"
#include "shell/Startup.h"
#include "shell/T_colData.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Its own namespace: the test files may be compiled together in one unit.
namespace designs_in_turn_sweep {
namespace {

using namespace ::random_designs;

// Faults known at the time of writing, each behind its own switch so that
// the sweep can land before their cures: set one to false only to see what
// else the sample shows.
// A design is rated from its own file alone, whatever was open before it
// (a method coupled while a file is read, factors kept from the last design).
constexpr bool kCheckOrderIndependence = true;
// A factor the AGMA window works (Kb from the rim and the whole depth the
// steps write there) is worked again when its inputs change, whatever text
// the file saved.
constexpr bool kCheckFactorsWorkedFromTheirInputs = true;

// The manufacturing sheet's pins rest on the involute: above the base
// circle and above the form the hob cuts, undercut or not, at each thickness.
constexpr bool kCheckPinsOnTheInvolute = true;
// A ring's Min pin measurement row holds the smaller measurement (between
// pins the thickest teeth give it), as an external member's does.
constexpr bool kCheckRingPinRowsInOrder = true;

constexpr std::uint32_t kSeed = 74;
constexpr int kDesigns = 100;

constexpr const char* kLastStep = "Scoring and SubShear Graphs";
constexpr const char* kSheet = "Manufacturing sheet";

// A design file: the default design with the random design's records.
// Check boxes are written bare, as the program writes them.
std::string designFile(const Design& design)
{
    std::string text = testsupport::fileText(CINDREL_DEFAULT_DESIGN);
    for (const auto& [key, value] : designRecords(design)) {
        const std::string start = "\"" + key + "\",";
        const std::size_t at = text.find(start);
        if (at == std::string::npos) {
            ADD_FAILURE() << key << " is not a record of the default design";
            continue;
        }
        const bool bare = text.compare(at + start.size(), 1, "\"") != 0;
        const std::size_t end = text.find("\r\n", at);
        text.replace(at, end - at, start + (bare ? value : "\"" + value + "\""));
    }
    return text;
}

// What a walk shows: where it ended, what it told, and every results table.
struct Walked {
    std::string endedAt;
    std::vector<std::string> told;
    // Step, then rows of cells as shown.
    std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> tables;
};

// The first difference between two walks of one design, or none.
std::optional<std::string> firstDifference(const Walked& inTurn, const Walked& alone)
{
    if (inTurn.endedAt != alone.endedAt)
        return "ended at \"" + inTurn.endedAt + "\", alone at \"" + alone.endedAt + "\"";
    for (std::size_t t = 0; t < std::max(inTurn.tables.size(), alone.tables.size()); ++t) {
        if (t >= inTurn.tables.size() || t >= alone.tables.size() || inTurn.tables[t].first != alone.tables[t].first)
            return "the tables differ from \"" +
                   (t < alone.tables.size() ? alone.tables[t].first : inTurn.tables[t].first) + "\" on";
        const auto& [step, rows] = inTurn.tables[t];
        const auto& aloneRows = alone.tables[t].second;
        for (std::size_t r = 0; r < std::max(rows.size(), aloneRows.size()); ++r) {
            if (r >= rows.size() || r >= aloneRows.size())
                return "\"" + step + "\" has " + std::to_string(rows.size()) + " rows, alone " +
                       std::to_string(aloneRows.size());
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] != aloneRows[r][c])
                    return "\"" + step + "\" row " + rows[r][0] + " column " + std::to_string(c) + ": \"" +
                           rows[r][c] + "\", alone \"" + aloneRows[r][c] + "\"";
        }
    }
    for (std::size_t m = 0; m < std::max(inTurn.told.size(), alone.told.size()); ++m)
        if (m >= inTurn.told.size() || m >= alone.told.size() || inTurn.told[m] != alone.told[m])
            return "message " + std::to_string(m + 1) + ": \"" +
                   (m < inTurn.told.size() ? inTurn.told[m].substr(0, 160) : "(none)") + "\", alone \"" +
                   (m < alone.told.size() ? alone.told[m].substr(0, 160) : "(none)") + "\"";
    return std::nullopt;
}

// Each member's Kb as rated, against the rim typed and the member's own
// whole depth; nothing where the walk did not rate the factors.
std::optional<std::string> staleRimFactor(const Design& design, const Walked& walked)
{
    if (!design.agmaFactors)
        return std::nullopt;
    for (const auto& [step, rows] : walked.tables) {
        if (step != "AGMA Factors")
            continue;
        for (const auto& row : rows) {
            if (row[0] != "Kb")
                continue;
            for (int i : {0, 1}) {
                const auto k = static_cast<std::size_t>(i);
                const double byHand = rimThicknessFactor(design.member[k].wholeDepthFactor / design.normalPitch,
                                                         design.rim[k]);
                const std::string& shown = row[k + 1];
                char* end = nullptr;
                const double rated = std::strtod(shown.c_str(), &end);
                if (end == shown.c_str() || std::abs(rated - byHand) > 0.0051)
                    return std::string(i == 0 ? "pinion" : "gear") + " Kb \"" + shown + "\", by hand " +
                           typed(byHand) + " (rim " + typed(design.rim[k]) + " on a whole depth of " +
                           typed(design.member[k].wholeDepthFactor / design.normalPitch) + " in)";
            }
        }
    }
    return std::nullopt;
}

// The sheet's pin measurements against the thickness rated by hand: each is
// the measurement that thickness gives over the pin typed, and the pin rests
// on the involute, above the base circle and above the hob's form at that
// thickness (a ring's between-pins rest toward its root, always on it).
std::vector<std::string> sheetPinFaults(const Design& design, const Walked& walked)
{
    std::vector<std::string> faults;
    const Hand hand(design);
    for (const auto& [step, rows] : walked.tables) {
        if (step != kSheet)
            continue;
        for (const auto& row : rows) {
            const bool minimum = row[0].starts_with("Pin measurement (Min)");
            if (!minimum && !row[0].starts_with("Pin measurement (Max)"))
                continue;
            const int limit = minimum ? 0 : 1;
            for (int i : {0, 1}) {
                const auto k = static_cast<std::size_t>(i);
                const Member& m = design.member[k];
                const std::string& shown = row[k + 1];
                char* end = nullptr;
                const double measured = std::strtod(shown.c_str(), &end);
                // Left empty, told in its notice.
                if (shown.empty() || end == shown.c_str())
                    continue;
                const std::string at = std::string(i == 0 ? "pinion" : "gear") + (minimum ? " Min" : " Max");
                const bool ring = hand.outward(i) == -1;
                // Each limit's thickness at the standard circle, and the measurement it gives.
                std::array<double, 2> standards{}, measurements{};
                bool worked = true;
                for (int thickness : {0, 1}) {
                    const auto operating = operatingThickness(design, hand, i, thickness);
                    worked = worked && operating.has_value();
                    if (!operating)
                        break;
                    const auto t = static_cast<std::size_t>(thickness);
                    standards[t] = hand.carried(i, *operating, hand.rpO[k], hand.rp[k]);
                    measurements[t] = pinsFromThickness(hand, i, m.teeth, standards[t], m.sheetPin);
                }
                if (!worked)
                    continue;
                // The row of the smaller measurement: between pins, the thicker tooth's.
                const auto ofRow = static_cast<std::size_t>(ring && kCheckRingPinRowsInOrder ? 1 - limit : limit);
                const double standard = standards[ofRow];
                const double byHand = measurements[ofRow];
                if (std::abs(measured - byHand) > 2e-4 * (1 + byHand))
                    faults.push_back(at + " pin measurement " + shown + ", by hand " + typed(byHand) + " over " +
                                     typed(m.sheetPin) + " pins (by hand the measurements are " +
                                     typed(std::min(measurements[0], measurements[1])) + " to " +
                                     typed(std::max(measurements[0], measurements[1])) + ")");
                if (!kCheckPinsOnTheInvolute || ring)
                    continue;
                const double touches = pinContactRoll(hand, i, m.teeth, measured, m.sheetPin);
                double lowest = 0;
                std::string form = "base circle";
                if (m.hobbed) {
                    const double hobForm = hobFormRoll(hand, i, m, design.normalPitch, standard * std::cos(hand.psi));
                    if (hobForm > lowest) {
                        lowest = hobForm;
                        form = "hob's form";
                    } else if (design.helixDegrees == 0) {
                        // Undercut: where the path of the hob's round leaves the involute.
                        if (const auto undercut = undercutFormRadius(hand, i, m, design.normalPitch, standard)) {
                            lowest = Hand::roll(*undercut, hand.rb[k]);
                            form = "undercut form";
                        }
                    }
                }
                if (touches < lowest - 1e-4)
                    faults.push_back(at + " pin of " + typed(m.sheetPin) + " over " + shown + " touches at radius " +
                                     typed(std::hypot(touches, hand.rb[k])) + ", below the " + form + " at " +
                                     typed(std::hypot(lowest, hand.rb[k])) + " by hand");
            }
        }
    }
    return faults;
}

// The design program in this process, started through the disclaimer, with
// its folders and settings in a temporary folder and its boxes answered OK.
class Program {
public:
    Program()
    {
        std::filesystem::create_directories(folder_.file("program"));
        // The program folder holds the default design and the inch pin list, as an installed program's does.
        const std::filesystem::path shipped = std::filesystem::path(CINDREL_DEFAULT_DESIGN).parent_path();
        for (const char* file : {"Cindrel.def", "PinsE.dat"})
            std::filesystem::copy_file(shipped / file, folder_.file("program") / file);
        shellservices::setProgramFolderOverride(QString::fromStdString(folder_.file("program").string()));
        shellservices::setUserDataFolderOverride(QString::fromStdString(folder_.file("user").string()));
        store_ = std::make_unique<registry::Store>(folder_.file("registry.sqlite3"));
        startup_ = std::make_unique<cindrel::shell::Startup>(*store_, [](int) {});
        startup_->Main();
        forms::Form& disclaimer = window("frmDisclaimer");
        disclaimer.get<forms::CommandButton>(QStringLiteral("cmdAgree"), 1).click();
        QCoreApplication::processEvents();
        dialogs_.answerEveryMessageBox(dialogs::ButtonOK);
    }
    ~Program()
    {
        startup_.reset();
        store_.reset();
        shellservices::setProgramFolderOverride({});
        shellservices::setUserDataFolderOverride({});
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Opens the file from the File menu and walks it by Next to its end.
    Walked openAndWalk(const std::filesystem::path& design)
    {
        // The steps write boxes of the design: the last one asks to be saved first.
        if (startup_->gobjColData()->DataChanged())
            dialogs_.answerMessageBox(dialogs::ButtonNo);
        dialogs_.answerFile(QString::fromStdString(design.string()));
        const std::size_t before = messages().size();
        window("frmMain").get<forms::MenuItem>(QStringLiteral("mnuFileOpen")).click();
        QCoreApplication::processEvents();
        walk();
        Walked walked;
        walked.endedAt = current();
        for (const std::string& step : navigator().StateCollection().Keys())
            if (const auto& table = navigator().state(step).StateString)
                walked.tables.emplace_back(step, rows(*table));
        if (walked.endedAt == kLastStep)
            walked.tables.emplace_back(kSheet, manufacturingSheet());
        walked.told.clear();
        // Only the design walked before is asked to be saved.
        const std::vector<std::string> all = messages();
        for (std::size_t m = before; m < all.size(); ++m)
            if (!all[m].starts_with("Save current data?"))
                walked.told.push_back(all[m]);
        return walked;
    }

private:
    // The sheet of the rated pair, from the Manufacturing outputs menu, as a
    // user views it and closes it again.
    std::vector<std::vector<std::string>> manufacturingSheet()
    {
        window("frmMain").get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).click();
        QCoreApplication::processEvents();
        forms::Form& sheet = window("frmMFGOutputs");
        sheet.get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
        QCoreApplication::processEvents();
        std::vector<std::vector<std::string>> shown;
        if (startup_->gobjMFGOutputs() != nullptr && startup_->gobjMFGOutputs()->MFGArray())
            for (const auto& row : *startup_->gobjMFGOutputs()->MFGArray())
                shown.emplace_back(row.begin(), row.end());
        sheet.window()->close();
        QCoreApplication::processEvents();
        return shown;
    }

    forms::Form& window(const char* name) { return startup_->windows()[QString::fromLatin1(name)]; }
    cindrel::sequence::T_StateNavigator& navigator() { return *startup_->gobjStateNavigator(); }
    std::string current() { return navigator().CurrentState().Name; }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& request : dialogs_.requestsOf<dialogs::MessageBoxRequest>())
            texts.push_back(request.text.toStdString());
        return texts;
    }

    static bool shows(const forms::Control& control)
    {
        for (const forms::Control* at = &control; at != nullptr; at = at->container())
            if (!at->visible())
                return false;
        return true;
    }
    // Presses what a user can press; false when it does not show or is disabled.
    bool press(forms::Form& form, const char* name)
    {
        auto& button = form.get<forms::CommandButton>(QString::fromLatin1(name));
        if (!form.visible() || !shows(button) || !button.enabled())
            return false;
        button.click();
        QCoreApplication::processEvents();
        return true;
    }

    // Next until the last step, or until a step keeps the user where he is;
    // Finish from the analyses' inputs, the factors window's own Next on its
    // power tab.
    void walk()
    {
        for (int presses = 0; presses < 20 && current() != kLastStep; ++presses) {
            const std::string before = current();
            bool pressed = false;
            if (before == "AGMA Factors") {
                window("frmAGMA").get<forms::TabStrip>(QStringLiteral("tabMain")).setSelectedTab(8);
                pressed = press(window("frmAGMA"), "cmdNext");
            } else if (before == "Scoring and SubShear Inputs") {
                pressed = press(window("frmMain"), "cmdFinished");
            } else {
                pressed = press(window("frmMain"), "cmdNext");
            }
            if (!pressed || current() == before)
                return;
        }
    }

    std::string captionOf(const cindrel::results::LabelRef& label)
    {
        const forms::Control* control =
            window(label.window.c_str()).find(QString::fromStdString(label.name), label.index);
        return control != nullptr ? control->value().toString().toStdString() : "(no " + label.name + ")";
    }
    std::vector<std::vector<std::string>> rows(const cindrel::results::ResultTable& table)
    {
        std::vector<std::vector<std::string>> shown;
        for (int row = 0; row < table.rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < cindrel::results::ResultRow::ColumnCount; ++column)
                cells.push_back(cindrel::results::cellText(
                    table.at(row, column), [this](const cindrel::results::LabelRef& label) { return captionOf(label); }));
            shown.push_back(std::move(cells));
        }
        return shown;
    }

    TemporaryFolder folder_;
    dialogs::ScriptedDialogProvider dialogs_;
    dialogs::ScopedDialogProvider scopedDialogs_{dialogs_};
    std::unique_ptr<registry::Store> store_;
    std::unique_ptr<cindrel::shell::Startup> startup_;
};

TEST(DesignsInTurnSweep, EachDesignOpenedAfterOthersIsRatedAsWhenOpenedAlone)
{
    TemporaryFolder files;
    std::vector<Design> designs;
    std::vector<std::filesystem::path> paths;
    Draw draw(kSeed);
    for (int index = 0; index < kDesigns; ++index) {
        designs.push_back(drawDesign(draw, kSeed, index));
        paths.push_back(files.file("design " + std::to_string(index) + ".cnd"));
        std::ofstream(paths.back(), std::ios::binary) << designFile(designs.back());
    }

    std::vector<Walked> inTurn;
    {
        Program program;
        for (const auto& path : paths)
            inTurn.push_back(program.openAndWalk(path));
    }
    int rated = 0;
    int differing = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Program program;
        const Walked alone = program.openAndWalk(paths[i]);
        rated += alone.endedAt == kLastStep ? 1 : 0;
        // Worked by hand on the file opened alone; opened in turn, any other
        // number shows as a difference below.
        if (kCheckFactorsWorkedFromTheirInputs)
            if (const auto stale = staleRimFactor(designs[i], alone))
                ADD_FAILURE() << designs[i].describe() << ": " << *stale;
        for (const std::string& fault : sheetPinFaults(designs[i], alone))
            ADD_FAILURE() << designs[i].describe() << ": " << fault;
        if (!kCheckOrderIndependence)
            continue;
        if (const auto difference = firstDifference(inTurn[i], alone)) {
            ++differing;
            ADD_FAILURE() << designs[i].describe()
                          << (i == 0 ? std::string(", opened first") : ", opened after design #" + std::to_string(i - 1))
                          << ": " << *difference;
        }
    }
    EXPECT_EQ(differing, 0) << "designs rated otherwise when opened after another";
    // Most of the sample must reach the end, to compare what it rates.
    EXPECT_GT(rated, kDesigns / 2) << "designs walked to the end alone";
}

} // namespace
} // namespace designs_in_turn_sweep
