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
#include <numbers>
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

struct Circle {
    double x, y, r;
};

// What an independent DXF reader (ezdxf) reads of one file.
struct DxfDrawing {
    std::vector<Polyline> polylines;
    std::vector<Circle> circles;
};

// The circles of a text export ("Circle, X = ,x, Y = ,y, R = ,r").
std::vector<Circle> textCircles(const std::string& text)
{
    std::vector<Circle> circles;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("Circle,"))
            continue;
        std::istringstream fields(line);
        std::string field[7];
        for (std::string& f : field)
            std::getline(fields, f, ',');
        circles.push_back({std::stod(field[2]), std::stod(field[4]), std::stod(field[6])});
    }
    return circles;
}

// Each DXF file as an independent DXF reader reads it; nothing when no such
// reader is installed.
std::optional<std::vector<DxfDrawing>> dxfDrawings(const std::vector<std::filesystem::path>& files)
{
    QStringList arguments{QStringLiteral(VANTROPE_EXPORT_SCRIPTS "/dxf_polylines.py")};
    for (const auto& file : files)
        arguments.append(QString::fromStdString(file.string()));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() == 3)
        return std::nullopt;
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<DxfDrawing> read;
    std::istringstream in(python.readAllStandardOutput().toStdString());
    std::string line;
    while (std::getline(in, line)) {
        if (line == "FILE") {
            read.emplace_back();
            continue;
        }
        if (read.empty())
            continue;
        std::istringstream numbers(line);
        if (line.starts_with("CIRCLE ")) {
            std::string word;
            Circle circle{};
            numbers >> word >> circle.x >> circle.y >> circle.r;
            read.back().circles.push_back(circle);
            continue;
        }
        Polyline polyline;
        double x = 0, y = 0;
        while (numbers >> x >> y)
            polyline.push_back({x, y});
        read.back().polylines.push_back(std::move(polyline));
    }
    EXPECT_EQ(read.size(), files.size());
    return read;
}

// The polylines of each DXF file as an independent DXF reader reads them.
std::optional<std::vector<std::vector<Polyline>>> dxfPolylines(const std::vector<std::filesystem::path>& files)
{
    const auto drawings = dxfDrawings(files);
    if (!drawings)
        return std::nullopt;
    std::vector<std::vector<Polyline>> read;
    for (const DxfDrawing& drawing : *drawings)
        read.push_back(drawing.polylines);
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
                // The tools' meshes first: a hob-cut element of the pinion
                // and gear mesh is drawn with the tooth its tool cut there.
                for (int mesh : {0, 2, 1}) {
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

// The arc thickness at radius r of a tooth of z teeth cut by a rack of
// pressure angle a whose reference line stands x out from the pitch circle,
// lengths in units of one over the diametral pitch: the rack's space at its
// reference line, pi / 2 + 2 x tan a, is the tooth's thickness on the pitch
// circle, which the involute carries to r.
double rackCutThickness(int z, double a, double x, double r)
{
    const auto inv = [](double angle) { return std::tan(angle) - angle; };
    const double rb = z / 2.0 * std::cos(a);
    return 2.0 * r * ((std::numbers::pi / 2 + 2 * x * std::tan(a)) / z + inv(a) - inv(std::acos(rb / r)));
}

// The tooth outlines among the polylines that lie wholly within `reach` of
// the centre: the teeth of the element centred there whose tips lie within
// it, and none of its mate's (the line of action has only a few points).
std::vector<Polyline> teethWithin(const std::vector<Polyline>& polylines, double cx, double cy, double reach)
{
    std::vector<Polyline> teeth;
    for (const Polyline& line : polylines)
        if (line.size() >= 10 && std::all_of(line.begin(), line.end(), [&](const auto& p) {
                return std::hypot(p[0] - cx, p[1] - cy) <= reach;
            }))
            teeth.push_back(line);
    return teeth;
}

// The thickness of each tooth along the arc of radius r about the centre;
// every tooth must cross that circle on both flanks, once each.
std::vector<double> thicknessesAt(const std::vector<Polyline>& teeth, double cx, double cy, double r)
{
    std::vector<double> thicknesses;
    for (const Polyline& line : teeth) {
        std::vector<double> angles;
        for (std::size_t k = 1; k < line.size(); ++k) {
            const double r0 = std::hypot(line[k - 1][0] - cx, line[k - 1][1] - cy);
            const double r1 = std::hypot(line[k][0] - cx, line[k][1] - cy);
            if ((r0 - r) * (r1 - r) > 0 || r0 == r1)
                continue;
            const double f = (r - r0) / (r1 - r0);
            const double x = line[k - 1][0] + f * (line[k][0] - line[k - 1][0]) - cx;
            const double y = line[k - 1][1] + f * (line[k][1] - line[k - 1][1]) - cy;
            angles.push_back(std::atan2(y, x));
        }
        EXPECT_EQ(angles.size(), 2u) << "a tooth crosses the circle of radius " << r << " on each flank once";
        if (angles.size() == 2)
            thicknesses.push_back(r * std::fabs(std::remainder(angles[1] - angles[0], 2 * std::numbers::pi)));
    }
    return thicknesses;
}

struct ToolCutGear : ShellTest {
    TemporaryFolder folder;

    // 12/30 at 20 degrees, both roots cut by their tools (racks of addendum
    // 1.25 and tip radius 0.3), the pinion's tool shifted 0.5 out, the gear's
    // not at all; the pinion and gear mesh chosen.
    std::filesystem::path inputsFile()
    {
        const auto path = folder.file("12 30.VPX");
        std::ofstream(path, std::ios::binary)
            << "\"frmInputs_optMesh\",#FALSE#\r\n\"frmInputs_optMesh#1\",#TRUE#\r\n\"frmInputs_optMesh#0\",#FALSE#\r\n"
               "\"frmInputs_txtProtube#1\",\"0\"\r\n\"frmInputs_txtTTK#1\",\".5\"\r\n\"frmInputs_txtDed#1\",\"2.25\"\r\n"
               "\"frmInputs_txtAdd#1\",\"1.25\"\r\n\"frmInputs_txtEGB#1\",\".3\"\r\n\"frmInputs_txtN#1\",\"10000\"\r\n"
               "\"frmInputs_txtN#2\",\"12\"\r\n\"frmInputs_txtEGB#2\",\"0\"\r\n\"frmInputs_txtAdd#2\",\"1.5\"\r\n"
               "\"frmInputs_txtDed#2\",\"2.25\"\r\n\"frmInputs_txtTTK#2\",\".5\"\r\n\"frmInputs_chkFRR#2\",0\r\n"
               "\"frmInputs_txtTTK#3\",\".5\"\r\n\"frmInputs_txtDed#3\",\"1.75\"\r\n\"frmInputs_txtAdd#3\",\".5\"\r\n"
               "\"frmInputs_txtEGB#3\",\"0\"\r\n\"frmInputs_txtN#3\",\"30\"\r\n\"frmInputs_chkFRR#3\",0\r\n"
               "\"frmInputs_chkIntExt\",1\r\n\"frmInputs_txtProtube#4\",\"0\"\r\n\"frmInputs_txtTTK#4\",\".5\"\r\n"
               "\"frmInputs_txtDed#4\",\"2.25\"\r\n\"frmInputs_txtAdd#4\",\"1.25\"\r\n\"frmInputs_txtEGB#4\",\".3\"\r\n"
               "\"frmInputs_txtN#4\",\"10000\"\r\n\"frmInputs_txtDCO\",\".5\"\r\n\"frmInputs_txtDCO#1\",\".464\"\r\n"
               "\"frmInputs_txtDCO#2\",\"0\"\r\n\"frmInputs_txtBKL\",\"0\"\r\n\"frmInputs_txtPhi\",\"20\"\r\n";
        return path;
    }

    void open(const std::filesystem::path& path)
    {
        dialogProvider.answerFile(QString::fromStdString(path.string()));
        menu("mnuOpen").click();
        settle();
    }
    void chooseMesh(int mesh)
    {
        meshButton(mesh).setSelected(true);
        settle();
    }
    // The active mesh written as a DXF file and as a text file.
    std::pair<std::filesystem::path, std::filesystem::path> exportBoth(const std::string& name)
    {
        const auto dxf = folder.file(name + ".dxf"), text = folder.file(name + ".txt");
        dialogProvider.answerFile(QString::fromStdString(dxf.string()));
        menu("mnuDXF").click();
        dialogProvider.answerFile(QString::fromStdString(text.string()));
        menu("mnuText").click();
        settle();
        return {dxf, text};
    }
};

// The gear drawn beside its tool is the one that tool cuts: on the first
// drawing of the mesh, after a change of the tool's shift at the first
// redraw, and then in the pinion and gear mesh; in the DXF file (read by an
// outside reader) and the text file alike. Before its tools are drawn, the
// pinion and gear mesh says so on the drawing area and draws nothing.
TEST_F(ToolCutGear, TheGearIsTheOneItsToolCuts)
{
    startup->Osettings->GearSizer = 1.0;
    startup->Osettings->Element(vantrope::option::TipRadius).DrawThis = true;
    startup->messages().setText("");
    open(inputsFile());
    ASSERT_TRUE(meshButton(1).isSelected());
    expectNothingDrawn();
    const std::string why = startup->OmeshMaster->ActiveMesh().refusal();
    for (const char* words : {"pinion's and the gear's roots", "\"Pinion Tool and Pinion\"", "\"Gear and Gear Tool\"",
                              "tick \"FRR\""})
        EXPECT_NE(why.find(words), std::string::npos) << why;
    EXPECT_EQ(startup->messages().text().find("TrochoidalPoints"), std::string::npos) << startup->messages().text();

    const double a = 20 * std::numbers::pi / 180;
    struct Visit {
        const char* what;
        int mesh;
        const char* gearToolShift; // typed before the redraw; null: the mesh is chosen
        double x;
    } visits[] = {
        {"first visit", 2, nullptr, 0.0},
        {"shift changed to 0.3, one redraw", 2, "0.3", 0.3},
        {"shift changed back to 0, one redraw", 2, "0", 0.0},
        {"pinion and gear mesh", 1, nullptr, 0.0},
    };
    chooseMesh(0);
    ASSERT_EQ(startup->OmeshMaster->ActiveMesh().refusal(), "");
    std::vector<std::filesystem::path> dxfs;
    std::vector<DxfDrawing> texts;
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.what);
        if (v.gearToolShift) {
            box("txtDCO", 2).setText(v.gearToolShift);
            inputs().RedrawActiveMesh();
            settle();
        } else {
            chooseMesh(v.mesh);
        }
        ASSERT_EQ(&startup->OmeshMaster->ActiveMesh(), startup->OmeshMaster->mesh(v.mesh));
        ASSERT_EQ(startup->OmeshMaster->ActiveMesh().refusal(), "");
        const auto [dxf, text] = exportBoth("mesh" + std::to_string(dxfs.size()));
        dxfs.push_back(dxf);
        texts.push_back({textTeeth(fileText(text)), textCircles(fileText(text))});
    }
    ASSERT_EQ(startup->messages().text(), "");

    // A file opened on the pinion and gear mesh may bring other tools (here
    // the gear's shifted 0.3): the teeth of the design before are not drawn
    // for it.
    std::string shifted = fileText(inputsFile());
    const std::string gearToolShift = "\"frmInputs_txtDCO#2\",\"0\"";
    shifted.replace(shifted.find(gearToolShift), gearToolShift.size(), "\"frmInputs_txtDCO#2\",\"0.3\"");
    const auto other = folder.file("shifted.VPX");
    std::ofstream(other, std::ios::binary) << shifted;
    open(other);
    EXPECT_EQ(box("txtDCO", 2).text(), "0.3");
    expectNothingDrawn();
    EXPECT_NE(startup->OmeshMaster->ActiveMesh().refusal().find("pinion's and the gear's roots"), std::string::npos);

    // The text files, and the DXF files as an outside reader reads them.
    std::vector<DxfDrawing> drawings(std::size(visits));
    for (std::size_t i = 0; i < std::size(visits); ++i)
        drawings[i] = texts[i];
    const auto read = dxfDrawings(dxfs);
    if (read)
        drawings.insert(drawings.end(), read->begin(), read->end());
    ASSERT_EQ(drawings.size(), std::size(visits) * (read ? 2 : 1));
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        const std::size_t visit = i % std::size(visits);
        const Visit& v = visits[visit];
        SCOPED_TRACE(std::string(v.what) + (i < std::size(visits) ? ", text file" : ", DXF file"));
        // The gear's tip circle, 15.5, marks its centre.
        const std::vector<Circle>& circles = drawings[i].circles;
        const auto tip = std::find_if(circles.begin(), circles.end(),
                                      [](const Circle& c) { return std::fabs(c.r - 15.5) < 1e-9; });
        ASSERT_NE(tip, circles.end());
        const Circle centre = *tip;
        // The tools' and the pinion's teeth all reach 16 or further from
        // the gear's centre; a gear drawn too thick (15.72) stays within.
        const std::vector<Polyline> teeth = teethWithin(drawings[i].polylines, centre.x, centre.y, 15.9);
        const std::vector<double> measured = thicknessesAt(teeth, centre.x, centre.y, 15.0);
        ASSERT_FALSE(measured.empty()) << "no tooth of the gear measured";
        // Within what the flank's chords take off the convex involute (some
        // 0.001 on each side at the default point count); the faults give
        // 0.22 and more.
        const double expected = rackCutThickness(30, a, v.x, 15.0);
        for (double thickness : measured)
            EXPECT_NEAR(thickness, expected, 3e-3);
        // No tooth reaches past the tip circle.
        for (const Polyline& line : teeth)
            for (const auto& p : line)
                EXPECT_LE(std::hypot(p[0] - centre.x, p[1] - centre.y), 15.5 + 1e-9);
    }
    if (!read)
        GTEST_SKIP() << "the DXF files were not read by an independent reader: python3-ezdxf is not installed";
}

} // namespace exportedoutlines
