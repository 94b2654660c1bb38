#include "ShellFixture.h"

#include "export/OutlineExport.h"
#include "mesh/clsMesh.h"
#include "support/TemporaryFolder.h"

#include <QProcess>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace vantropetest;

namespace exportedoutlines {

using Polyline = std::vector<std::array<double, 2>>;

std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tooth outlines of a text export: one polyline per run of point
// numbers from 0, each numbered without gaps.
std::vector<Polyline> textTeeth(const std::string& text)
{
    std::vector<Polyline> teeth;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue; // circles and the line of action
        std::istringstream fields(line);
        std::string tooth, number, x, y;
        std::getline(fields, tooth, ',');
        std::getline(fields, number, ',');
        std::getline(fields, x, ',');
        std::getline(fields, y, ',');
        const std::size_t k = std::stoul(number);
        if (k == 0)
            teeth.emplace_back();
        EXPECT_FALSE(teeth.empty());
        if (teeth.empty())
            return teeth;
        EXPECT_EQ(k, teeth.back().size()) << line;
        teeth.back().push_back({std::stod(x), std::stod(y)});
    }
    return teeth;
}

// The polylines of each DXF file as an independent DXF reader (ezdxf)
// reads them; nothing when no such reader is installed.
std::optional<std::vector<std::vector<Polyline>>> dxfPolylines(const std::vector<std::filesystem::path>& files)
{
    QStringList arguments{QStringLiteral(VANTROPE_EXPORT_SCRIPTS "/dxf_polylines.py")};
    for (const auto& file : files)
        arguments.append(QString::fromStdString(file.string()));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() == 3)
        return std::nullopt;
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<std::vector<Polyline>> read;
    std::istringstream in(python.readAllStandardOutput().toStdString());
    std::string line;
    while (std::getline(in, line)) {
        if (line == "FILE") {
            read.emplace_back();
            continue;
        }
        std::istringstream numbers(line);
        Polyline polyline;
        double x = 0, y = 0;
        while (numbers >> x >> y)
            polyline.push_back({x, y});
        if (!read.empty())
            read.back().push_back(std::move(polyline));
    }
    EXPECT_EQ(read.size(), files.size());
    return read;
}

// What each drawn tooth of an element must be written as: its points in the
// output frame, less every point within 1e-11 units of the point kept before
// it (a joint the outline holds twice).
std::vector<Polyline> expectedTeeth(const vantrope::clsGear& element, double gearSizer, std::size_t& repeats)
{
    const double X = vantrope::outputCentreX(element, gearSizer);
    std::vector<Polyline> teeth;
    for (const auto& tooth : element.Teeth()) {
        Polyline kept;
        const vantrope::PointArray& points = tooth->points();
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (!kept.empty() && std::hypot(points[k][0] - points[k - 1][0], points[k][1] - points[k - 1][1]) < 1e-11) {
                ++repeats;
                continue;
            }
            kept.push_back({points[k][0] * gearSizer + X, points[k][1] * gearSizer});
        }
        teeth.push_back(std::move(kept));
    }
    return teeth;
}

// The smallest step between consecutive points of a polyline.
double shortestStep(const Polyline& line)
{
    double shortest = INFINITY;
    for (std::size_t k = 1; k < line.size(); ++k)
        shortest = std::min(shortest, std::hypot(line[k][0] - line[k - 1][0], line[k][1] - line[k - 1][1]));
    return shortest;
}

void expectSamePolylines(const std::vector<Polyline>& written, const std::vector<Polyline>& expected, double size,
                         const std::string& what)
{
    ASSERT_EQ(written.size(), expected.size()) << what;
    for (std::size_t t = 0; t < written.size(); ++t) {
        ASSERT_EQ(written[t].size(), expected[t].size()) << what << ", tooth " << t;
        for (std::size_t k = 0; k < written[t].size(); ++k)
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(written[t][k][c], expected[t][k][c], 1e-13 * size) << what << ", tooth " << t << " point " << k;
        // Nothing near a zero-length segment is left: every step is a real one.
        EXPECT_GT(shortestStep(written[t]), 1e-6 * size) << what << ", tooth " << t;
    }
}

struct ExportedOutlines : ShellTest {
    ExportedOutlines() : ShellTest(false) {}
    TemporaryFolder folder;

    void setInputs(const std::vector<std::tuple<const char*, int, const char*>>& fields)
    {
        for (const auto& [name, index, text] : fields)
            box(name, index).setText(text);
    }
};

// A spur pair, a helical pair (its transverse values: 20° normal, 30° helix,
// lengths in transverse pitch units) and a ring, each with a full root
// radius and a hob-cut root (the ring: a full root radius only), a sharp tip
// and an edge break, in each of the three meshes: every tooth written is its
// outline less the repeated joints, and no segment has zero length.
TEST_F(ExportedOutlines, EveryToothIsItsOutlineLessTheRepeatedJoints)
{
    firstClick();
    startup->Osettings->GearSizer = 0.125; // diametral pitch 8
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, int, const char*>> fields;
        bool ring;
    };
    const Case cases[] = {
        {"spur 16/32, 20°",
         {{"txtPhi", -1, "20"}, {"txtN", 2, "16"}, {"txtN", 3, "32"}, {"txtAdd", 2, "1"}, {"txtAdd", 3, "1"},
          {"txtDed", 2, "2.25"}, {"txtDed", 3, "2.25"}, {"txtTTK", 2, ".5"}, {"txtTTK", 3, ".5"}, {"txtDCO", 1, "0"}},
         false},
        {"helical 24/48, 20° normal, 30° helix",
         {{"txtPhi", -1, "22.7959"}, {"txtN", 2, "24"}, {"txtN", 3, "48"}, {"txtAdd", 2, ".866"}, {"txtAdd", 3, ".866"},
          {"txtDed", 2, "1.9486"}, {"txtDed", 3, "1.9486"}, {"txtTTK", 2, ".5"}, {"txtTTK", 3, ".5"},
          {"txtDCO", 1, "0"}},
         false},
        {"ring 16/40, 20°",
         {{"txtPhi", -1, "20"}, {"txtN", 2, "16"}, {"txtN", 3, "40"}, {"txtAdd", 2, "1"}, {"txtAdd", 3, ".8"},
          {"txtDed", 2, "2.25"}, {"txtDed", 3, "2.25"}, {"txtTTK", 2, ".5"}, {"txtTTK", 3, ".5"}, {"txtDCO", 1, "0"}},
         true},
    };
    std::size_t dropped = 0;
    // Each DXF file and what it must hold, for the outside reader to read at the end.
    struct Written {
        std::filesystem::path dxf;
        std::vector<Polyline> expected;
        double size;
        bool lineOfAction;
        std::string what;
    };
    std::vector<Written> written;
    int file = 0;
    for (const Case& c : cases) {
        setInputs(c.fields);
        check("chkIntExt").setCheckValue(c.ring ? 0 : 1);
        for (const bool fullRoot : {true, false}) {
            if (c.ring && !fullRoot)
                continue;
            for (const char* edgeBreak : {"0", ".05"}) {
                check("chkFRR", 2).setCheckValue(fullRoot ? 1 : 0);
                check("chkFRR", 3).setCheckValue(fullRoot ? 1 : 0);
                for (int e = 1; e <= 4; ++e)
                    box("txtEGB", e).setText(e == 1 || e == 4 ? "0.3" : edgeBreak);
                for (int mesh : {0, 1, 2}) {
                    const std::string what = std::string(c.what) + (fullRoot ? ", full root radius" : ", hob-cut root") +
                                             ", edge break " + edgeBreak + ", mesh " + std::to_string(mesh);
                    SCOPED_TRACE(what);
                    menu("mnuMesh", mesh).click();
                    inputs().RedrawActiveMesh();
                    settle();
                    ASSERT_EQ(startup->messages().text(), "");
                    const vantrope::clsMesh& active = startup->OmeshMaster->ActiveMesh();
                    std::size_t repeats = 0;
                    std::vector<Polyline> expected;
                    double size = 0;
                    for (const vantrope::clsGear* element : {active.firstElement(), active.secondElement()}) {
                        for (Polyline& tooth : expectedTeeth(*element, 0.125, repeats))
                            expected.push_back(std::move(tooth));
                        size = std::max(size, std::fabs(vantrope::outputCentreX(*element, 0.125)));
                    }
                    dropped += repeats;
                    // The joints of every drawn tooth are held twice.
                    EXPECT_GE(repeats, 2 * expected.size());

                    const auto text = folder.file("outline" + std::to_string(++file) + ".txt");
                    const auto dxf = folder.file("outline" + std::to_string(file) + ".dxf");
                    dialogProvider.answerFile(QString::fromStdString(text.string()));
                    menu("mnuText").click();
                    dialogProvider.answerFile(QString::fromStdString(dxf.string()));
                    menu("mnuDXF").click();
                    ASSERT_EQ(startup->messages().text(), "");
                    expectSamePolylines(textTeeth(fileText(text)), expected, size, what + ", text");

                    written.push_back({dxf, std::move(expected), size, mesh == 1, what + ", DXF"});
                }
            }
        }
    }
    const auto files = [&] {
        std::vector<std::filesystem::path> names;
        for (const Written& w : written)
            names.push_back(w.dxf);
        return names;
    }();
    const std::optional<std::vector<std::vector<Polyline>>> read = dxfPolylines(files);
    for (std::size_t i = 0; read && i < read->size() && i < written.size(); ++i) {
        std::vector<Polyline> polylines = (*read)[i];
        const Written& w = written[i];
        // The line of action of the pinion and gear mesh comes first.
        if (w.lineOfAction) {
            ASSERT_FALSE(polylines.empty()) << w.what;
            EXPECT_EQ(polylines.front().size(), 5u) << w.what;
            EXPECT_GT(shortestStep(polylines.front()), 1e-6 * w.size) << w.what;
            polylines.erase(polylines.begin());
        }
        expectSamePolylines(polylines, w.expected, w.size, w.what);
    }
    EXPECT_GT(dropped, 0u);
    if (!read)
        GTEST_SKIP() << "the DXF files were not read by an independent reader: python3-ezdxf is not installed";
}

} // namespace exportedoutlines
