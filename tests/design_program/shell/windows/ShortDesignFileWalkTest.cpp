#include "design_program/shell/windows/WalkedProgram.h"

#include "shell/T_colData.h"
#include "shell/clsRegisty.h"

#include "forms/MenuItem.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"

#include <gmock/gmock.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Design files opened through the File menu, as a user opens them.
class ShortDesignFile : public WalkedProgram {
protected:
    // The shipped default design (20/40 at Pd 8) with values changed.
    std::string designWith(const std::vector<std::pair<std::string, std::string>>& values)
    {
        std::string design = fileText(programFolder() / "Cindrel.def");
        for (const auto& [key, value] : values) {
            const std::size_t at = design.find("\"" + key + "\",");
            if (at == std::string::npos) {
                ADD_FAILURE() << "no record " << key;
                continue;
            }
            design.replace(at, design.find("\r\n", at) - at, "\"" + key + "\",\"" + value + "\"");
        }
        return design;
    }
    std::filesystem::path write(const char* name, const std::string& bytes)
    {
        std::ofstream(folder.file(name), std::ios::binary) << bytes;
        return folder.file(name);
    }
    // Opened through File > Open, the walked design not saved; `told`: the
    // one message the opening shows is answered.
    void open(const std::filesystem::path& design, bool told = false)
    {
        if (startup->gobjColData()->DataChanged())
            dialogs.answerMessageBox(dialogs::ButtonNo);
        dialogs.answerFile(QString::fromStdString(design.string()));
        if (told)
            dialogs.answerMessageBox(dialogs::ButtonOK);
        main().get<forms::MenuItem>(QStringLiteral("mnuFileOpen")).click();
        QCoreApplication::processEvents();
    }
    // The pair the Main Inputs step takes from the boxes: pinion and gear teeth, Pd.
    std::tuple<double, double, double> pairRated()
    {
        next();
        next();
        EXPECT_EQ(current(), "Center Distance") << messagesShown();
        const auto& pair = navigator().Oset();
        return {pair.oPinion->N(), pair.oGear->N(), pair.Pd_n()};
    }
};

// Open a 30/60 design at Pd 12, then a 22/44 file cut at a line end after
// its first 18 records: the pinion's teeth (record 17) were read, the
// diametral pitch (19) and the gear's teeth (20) were not. Told once, with
// the mismatch report off or on, naming the boxes as the windows caption
// them, and rated as 22 teeth on the default
// design's 40-tooth gear at its Pd 8, never as 22/60 at Pd 12. An older
// build's whole file (no mark of a typed centre distance) tells nothing.
TEST_F(ShortDesignFile, ValuesAFileLacksComeFromTheDefaultDesignAndTheUserIsTold)
{
    const auto earlier =
        write("earlier.cnd", designWith({{"frmMain_txtNumTeeth#0", "30"}, {"frmMain_txtNumTeeth#1", "60"},
                                         {"frmMain_txtDP", "12"}}));
    const std::string whole =
        designWith({{"frmMain_txtNumTeeth#0", "22"}, {"frmMain_txtNumTeeth#1", "44"}, {"frmMain_txtDP", "10"}});
    std::size_t cut = 0;
    for (int record = 0; record < 18; ++record)
        cut = whole.find("\r\n", cut) + 2;
    const auto cutShort = write("cut short.cnd", whole.substr(0, cut));
    ASSERT_THAT(whole.substr(0, cut), HasSubstr("\"frmMain_txtNumTeeth#0\",\"22\"\r\n"));
    ASSERT_THAT(whole.substr(0, cut), ::testing::EndsWith("\"frmMain_txtFaceWidth#0\",\"1\"\r\n"));

    for (const int option : {0, 1}) {
        SCOPED_TRACE(option);
        startup->gobjRegisty()->FileVersionCheck(option);
        open(earlier);
        EXPECT_EQ(pairRated(), std::make_tuple(30.0, 60.0, 12.0));
        const std::size_t shown = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
        open(cutShort, true);
        ASSERT_EQ(current(), "Startup Screen") << "the design was read";
        auto told = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        told.erase(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(shown));
        // The walked design is asked about (not saved), then the file is told once.
        std::erase_if(told, [](const auto& request) { return request.title == QStringLiteral("Cindrel, Save?"); });
        ASSERT_EQ(told.size(), 1u) << messagesShown();
        EXPECT_EQ(told.back().title, QStringLiteral("Design file incomplete"));
        EXPECT_THAT(told.back().text.toStdString(),
                    HasSubstr(cutShort.string() + " lacks 157 of the 175 values every Cindrel design file holds "
                                                  "(Diametral Pitch (Main Inputs), Number of Teeth of the "
                                                  "gear (Main Inputs), Face Width of the gear (Main Inputs), "
                                                  "Helix Angle: DMS (Main Inputs), "));
        EXPECT_THAT(told.back().text.toStdString(), HasSubstr("taken from the default design (Cindrel.def)"));
        EXPECT_EQ(pairRated(), std::make_tuple(22.0, 40.0, 8.0));
    }

    const std::size_t shown = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
    open(write("older.cnd", whole));
    const auto told = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    for (std::size_t i = shown; i < told.size(); ++i)
        EXPECT_EQ(told[i].title, QStringLiteral("Cindrel, Save?")) << "asked about the walked design only";
    EXPECT_EQ(pairRated(), std::make_tuple(22.0, 44.0, 10.0));
}

// A file cut inside the diametral pitch's record ("1" of "10") leaves that
// record out and says so by the box's caption.
TEST_F(ShortDesignFile, ARecordCutInsideIsNamedByItsBox)
{
    const std::string whole = designWith({{"frmMain_txtDP", "10"}});
    const std::string record = "\"frmMain_txtDP\",\"10\"";
    const std::size_t at = whole.find(record);
    ASSERT_NE(at, std::string::npos);
    open(write("cut inside.cnd", whole.substr(0, at + record.size() - 2)), true);
    ASSERT_FALSE(messages().empty());
    EXPECT_THAT(messages().back(), HasSubstr("The cut record, Diametral Pitch (Main Inputs), was left out."));
    EXPECT_EQ(std::get<2>(pairRated()), 8.0) << "the default design's pitch";
}

} // namespace
