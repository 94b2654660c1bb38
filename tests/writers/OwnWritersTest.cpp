// Every file the programs write passes the one path guard of the runtime:
// the guarded open and the atomic writer. This scan of the project's own
// sources fails when code anywhere else opens a file for writing by itself,
// so that a new writer cannot skip the guard. It reads statements, not C++:
// comments and the texts of string literals are left out, and a call that
// runs over several lines is one statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A source with its comments and preprocessor lines blanked (line breaks
// kept, so lines still count), in two forms of the same length: `code` with
// the texts of string and character literals blanked too, `text` with them.
struct Blanked {
    // code is where statements are split and calls are found, so a ';', bracket or name inside a
    // string cannot cut or fake one; text is where arguments are read, since a mode such as "wb"
    // lives inside a literal.
    std::string code;
    std::string text;
};

// Tells whether the character before an R continues a name, in which case R" is not the start of a
// raw string.
bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// One pass over the source; lineStart stays true while only whitespace has followed the last line
// break, so a '#' counts as a directive only there.
Blanked blanked(std::string_view source)
{
    Blanked out{std::string(source), std::string(source)};
    // Line breaks are never blanked, so offsets and line counts stay the same in both forms;
    // alsoText is false for literal contents, which text keeps.
    const auto blank = [&out](std::size_t from, std::size_t to, bool alsoText) {
        for (std::size_t i = from; i < to && i < out.code.size(); ++i)
            if (out.code[i] != '\n') {
                out.code[i] = ' ';
                if (alsoText)
                    out.text[i] = ' ';
            }
    };
    const std::size_t size = source.size();
    bool lineStart = true;
    std::size_t i = 0;
    while (i < size) {
        const char c = source[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (lineStart && c == '#') {
            // A preprocessor line, with its continuations.
            std::size_t end = i;
            // The line runs on while its break is preceded by a backslash: a #define ending in a
            // backslash, followed by a line calling fopen, blanks both lines.
            while (end < size && (source[end] != '\n' || (end > 0 && source[end - 1] == '\\')))
                ++end;
            blank(i, end, true);
            i = end;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
        if (source.substr(i, 2) == "//") {
            // With no further line break, find gives npos and the comment runs to the end of the
            // source.
            const std::size_t end = std::min(source.find('\n', i), size);
            blank(i, end, true);
            i = end;
            continue;
        }
        if (source.substr(i, 2) == "/*") {
            const std::size_t close = source.find("*/", i + 2);
            // An unclosed block comment blanks the rest of the source.
            const std::size_t end = close == std::string_view::npos ? size : close + 2;
            blank(i, end, true);
            i = end;
            continue;
        }
        // Example: u8R"(x)" is taken since 8 precedes the R, while FOOR"x" is not, the R ending a
        // name.
        if (c == 'R' && i + 1 < size && source[i + 1] == '"' &&
            (i == 0 || !identifierChar(source[i - 1]) || source.substr(i - 1, 1) == "L" ||
             source.substr(i - 1, 1) == "u" || source.substr(i - 1, 1) == "U" || source.substr(i - 1, 1) == "8")) {
            const std::size_t open = source.find('(', i + 2);
            if (open != std::string_view::npos) {
                // The delimiter is what stands between R" and '('; R"x(a)x" gives the closing )x",
                // so a lone quote inside the string does not end it.
                const std::string closing = ")" + std::string(source.substr(i + 2, open - i - 2)) + "\"";
                const std::size_t close = source.find(closing, open);
                const std::size_t end = close == std::string_view::npos ? size : close + closing.size();
                // Only the code form loses the contents, from after '(' to before the final quote;
                // the text form keeps them. Without a '(' the R is passed over as an ordinary
                // character.
                blank(open + 1, end - 1, false);
                i = end;
                continue;
            }
        }
        if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(source[i - 1])) &&
                                       i + 1 < size && std::isxdigit(static_cast<unsigned char>(source[i + 1]))))) {
            // A literal, unless the quote separates the digits of a number (1'000).
            std::size_t end = i + 1;
            // A backslash skips the next character, so \" does not end the literal; a line break
            // ends an unclosed one.
            while (end < size && source[end] != c && source[end] != '\n')
                end += source[end] == '\\' ? 2 : 1;
            // The quotes themselves stay in both forms; only what lies between them is blanked in
            // code.
            blank(i + 1, std::min(end, size), false);
            i = end + 1;
            continue;
        }
        ++i;
    }
    return out;
}

// One statement: from after a ';', '{' or '}' to the next, in both forms.
struct Statement {
    std::string code;
    std::string text;
    std::size_t offset;
};

// Splits at ';', '{' and '}' in code, so a call running over several lines stays whole, and the
// header of an if or a function before its '{' is a statement of its own.
std::vector<Statement> statements(const Blanked& source)
{
    std::vector<Statement> found;
    std::size_t start = 0;
    // i runs one past the end so the text after the last terminator is also a statement.
    for (std::size_t i = 0; i <= source.code.size(); ++i)
        if (i == source.code.size() || source.code[i] == ';' || source.code[i] == '{' || source.code[i] == '}') {
            // Stretches holding only whitespace, such as between two closing braces, are skipped;
            // npos is never below i.
            if (source.code.find_first_not_of(" \t\r\n", start) < i)
                found.push_back({source.code.substr(start, i - start), source.text.substr(start, i - start), start});
            start = i + 1;
        }
    return found;
}

// The arguments of the call whose '(' is at `open`, as the text gives them.
std::vector<std::string> callArguments(const Statement& statement, std::size_t open)
{
    std::vector<std::string> arguments;
    int depth = 0;
    std::size_t start = open + 1;
    // Brackets are counted in code so those inside literals do not count; arguments are cut from
    // text, keeping their literals. fopen(path, "ab") gives path and "ab" with its quotes, and an
    // empty call () gives one empty argument.
    for (std::size_t i = open; i < statement.code.size(); ++i) {
        const char c = statement.code[i];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
            --depth;
        // A comma at depth 1 ends an argument; depth 0 is the call's closing bracket, which ends
        // the last one.
        if ((c == ',' && depth == 1) || depth == 0) {
            std::string argument = statement.text.substr(start, i - start);
            const std::size_t first = argument.find_first_not_of(" \t\r\n");
            const std::size_t last = argument.find_last_not_of(" \t\r\n");
            arguments.push_back(first == std::string::npos ? std::string() : argument.substr(first, last - first + 1));
            start = i + 1;
            if (depth == 0)
                break;
        }
    }
    return arguments;
}

// Whether the source declares `name` as a QBuffer, a device in memory.
bool inMemory(const std::string& source, const std::string& name)
{
    // Searched over the whole source, so a QBuffer of that name declared anywhere in the file
    // counts. Every caller passes an identifier, which needs no escaping in the pattern.
    const std::regex declared("\\bQBuffer\\s*[*&]?\\s*" + name + "\\b|\\b" + name + "\\s*=\\s*new\\s+QBuffer\\b");
    return std::regex_search(source, declared);
}

// The device a call writes to, when its first argument is one: "&name" or a pointer.
bool writesToMemory(const std::string& source, const std::string& firstArgument)
{
    // Only a bare name, with or without a leading &, can name a device; path.c_str() or a call
    // never counts as memory.
    static const std::regex device(R"(^&?\s*([A-Za-z_]\w*)$)");
    std::smatch name;
    return std::regex_match(firstArgument, name, device) && inMemory(source, name[1].str());
}

// One report: kind is the rule's name, line counts from 1 in the file, statement is its text on
// one line.
struct Finding {
    std::string kind;
    int line;
    std::string statement;
};

bool literalWithAny(const std::string& argument, std::string_view letters)
{
    // Example: "rb" has none of w, a and + and reads as not writing, "r+" has +, and a variable
    // such as mode fails the quote test.
    if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"')
        return true; // a mode the scan cannot read counts as writing
    return argument.find_first_of(letters) != std::string::npos;
}

// The places in `source` that open, make or replace a file by themselves.
std::vector<Finding> ownWriters(const std::string& source)
{
    const Blanked forms = blanked(source);
    std::vector<Finding> found;
    const auto lineOf = [&source](std::size_t offset) {
        return 1 + static_cast<int>(std::count(source.begin(), source.begin() + static_cast<long>(offset), '\n'));
    };
    const auto note = [&](const Statement& statement, std::size_t at, const char* kind) {
        // The text form is reported, its whitespace runs flattened to single spaces and leading
        // blanks dropped.
        std::string shown = statement.text;
        std::replace_if(shown.begin(), shown.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
        shown = std::regex_replace(shown, std::regex(" {2,}"), " ");
        shown.erase(0, shown.find_first_not_of(' '));
        found.push_back({kind, lineOf(statement.offset + at), shown});
    };
    struct Rule {
        const char* kind;
        std::regex pattern;
    };
    // Each rule gives at most one finding per statement, at its first match, but one statement can
    // meet several rules. The creat and truncate patterns skip names reached through '.' or '->'
    // and longer words, so create( does not count.
    static const std::vector<Rule> plain = {
        {"output file stream", std::regex(R"(\b(w?ofstream|basic_ofstream)\b)")},
        {"file stream that writes", std::regex(R"(\b(w?fstream|basic_fstream)\b)")},
        {"file stream that writes",
         std::regex(R"(\b(w?ifstream|basic_ifstream)\b[\s\S]*\bios(_base)?\s*::\s*(out|app|trunc)\b)")},
        {"QSaveFile", std::regex(R"(\bQSaveFile\b)")},
        {"QTemporaryFile", std::regex(R"(\bQTemporaryFile\b)")},
        {"creat", std::regex(R"((^|[^\w.>])creat\s*\()")},
        {"truncates a file by its name", std::regex(R"((^|[^\w.>])truncate\s*\(|\bresize_file\s*\()")},
        {"copies onto a file",
         std::regex(R"(\bQFile\s*::\s*copy\s*\(|\bcopy_file\s*\(|\b(filesystem|fs)\s*::\s*copy\s*\()")},
        {"QImageWriter", std::regex(R"(\bQImageWriter\b)")},
        {"names a file a library writes itself", std::regex(R"(\b(setOutputFileName|setFileName)\s*\()")},
        {"SQLite open", std::regex(R"(\bsqlite3_open(_v2|16)?\s*\()")},
    };
    // Any of these flags makes the statement an open for writing, unless the same statement calls
    // openForWriting.
    static const std::regex openFlags(R"(\bO_(CREAT|WRONLY|RDWR|TRUNC|APPEND)\b)");
    static const std::regex guardedOpen(R"(\bopenForWriting\s*\()");
    static const std::regex cFileOpen(R"(\b(fopen|fopen64|freopen)\s*\()");
    // The object is a name or the ')' ending an expression such as QFile(path); ::open( is left to
    // openFlags.
    static const std::regex deviceOpen(R"((\)|[A-Za-z_]\w*)\s*(\.|->)\s*open\s*\()");
    static const std::regex writeMode(R"(\b(WriteOnly|Append|ReadWrite|Truncate|NewOnly)\b)");
    // Made on a file name, or on a device (a QBuffer in memory is not a file).
    static const std::regex drawingWriter(R"(\b(QPdfWriter|QSvgGenerator)\s*(>\s*|[A-Za-z_]\w*\s*)?[({])");
    // Group 2 is the object, a name or the ')' of a call such as grab().
    static const std::regex imageSave(R"(((\)|[A-Za-z_]\w*)\s*(\.|->)\s*save\s*\())");
    static const std::regex imageMade(R"(\b(grab|toImage|pixmap|QImage|QPixmap|QPicture)\s*\()");
    // Matched against a whole argument, quotes included, so "PNG" counts but "T_Scoring" does not.
    static const std::regex imageFormat(R"x("(JPE?G|PNG|BMP|GIF|PPM|PGM|PBM|XPM|XBM|TIFF?|WEBP|SVG|ICO)")x",
                                        std::regex::icase);
    // Words one of the rules needs: a statement with none is passed over quickly.
    static const std::string_view words[] = {"fstream", "QSaveFile", "QTemporaryFile", "creat", "truncate",
                                             "resize_file", "copy", "QImageWriter", "FileName", "sqlite3_open",
                                             "O_", "open", "save", "QPdfWriter", "QSvgGenerator"};
    for (const Statement& statement : statements(forms)) {
        const auto has = [&statement](std::string_view word) { return statement.code.find(word) != std::string::npos; };
        // Each word is a substring some rule needs, so skipping these statements changes no
        // result.
        if (std::none_of(std::begin(words), std::end(words), has))
            continue;
        std::smatch match;
        for (const Rule& rule : plain)
            if (std::regex_search(statement.code, match, rule.pattern))
                note(statement, static_cast<std::size_t>(match.position(0)), rule.kind);
        if (std::regex_search(statement.code, match, openFlags) && !std::regex_search(statement.code, guardedOpen))
            note(statement, static_cast<std::size_t>(match.position(0)), "open for writing");
        for (auto it = std::sregex_iterator(statement.code.begin(), statement.code.end(), cFileOpen);
             it != std::sregex_iterator(); ++it) {
            // open is the index of the '(' that ends the match.
            const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
            const std::vector<std::string> arguments = callArguments(statement, open);
            // A mode the scan cannot see, from fewer than two arguments, is also reported.
            if (arguments.size() < 2 || literalWithAny(arguments[1], "wa+"))
                note(statement, static_cast<std::size_t>(it->position(0)), "C file opened for writing");
        }
        for (auto it = std::sregex_iterator(statement.code.begin(), statement.code.end(), deviceOpen);
             it != std::sregex_iterator(); ++it) {
            const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
            const std::vector<std::string> arguments = callArguments(statement, open);
            const bool writes = std::any_of(arguments.begin(), arguments.end(),
                                            [](const std::string& a) { return std::regex_search(a, writeMode); });
            // A ')' object, a temporary, is always reported; a named one only when it is not
            // declared a QBuffer, so QBuffer bytes; bytes.open(QIODevice::WriteOnly) passes.
            if (writes && (it->str(1) == ")" || !inMemory(source, it->str(1))))
                note(statement, static_cast<std::size_t>(it->position(0)), "device opened for writing");
        }
        if (std::regex_search(statement.code, match, drawingWriter)) {
            const std::size_t open = static_cast<std::size_t>(match.position(0) + match.length(0) - 1);
            const std::vector<std::string> arguments = callArguments(statement, open);
            // Reported unless the first argument names a QBuffer, as in QPdfWriter writer(&bytes).
            if (arguments.empty() || !writesToMemory(source, arguments.front()))
                note(statement, static_cast<std::size_t>(match.position(0)), "drawing written to a file");
        }
        for (auto it = std::sregex_iterator(statement.code.begin(), statement.code.end(), imageSave);
             it != std::sregex_iterator(); ++it) {
            const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
            const std::vector<std::string> arguments = callArguments(statement, open);
            const std::string object = it->str(2);
            // An image by its format, its declared type, or the call that made it.
            const auto declaredImage = [&source, &object] {
                return std::regex_search(source, std::regex("\\b(QImage|QPixmap|QPicture)\\s+" + object + "\\b"));
            };
            // A format argument settles it; otherwise a chained save such as
            // widget->grab().save(path) needs one of the making calls in the statement, and a
            // named object needs an image declaration, so painter.save() and settings.save() pass.
            const bool image =
                std::any_of(arguments.begin(), arguments.end(),
                            [](const std::string& a) { return std::regex_match(a, imageFormat); }) ||
                (object == ")" ? std::regex_search(statement.code, imageMade) : declaredImage());
            // A save whose first argument names a QBuffer writes to memory, not a file.
            if (image && !arguments.empty() && !writesToMemory(source, arguments.front()))
                note(statement, static_cast<std::size_t>(it->position(0)), "image saved to a file");
        }
    }
    return found;
}

// The places that may write by themselves, each with why.
struct Allowed {
    // Compared as a relative path with forward slashes.
    const char* file; // relative to the source folder
    const char* kind; // nullptr: every kind
    const char* reason;
};

// Each entry must match at least one finding, or the second test fails.
const Allowed AllowedWriters[] = {
    {"platform/runtime/AtomicFile.cpp", nullptr,
     "the guarded open and the atomic writer themselves: every other writer goes through them"},
    {"platform/registry/Database.cpp", "SQLite open",
     "the settings store: SQLite opens databases in memory only; the file is read whole and written by the runtime "
     "writer"},
    {"platform/shell/ProgramFolders.cpp", "QTemporaryFile",
     "asks whether the program folder may be written: a new name made exclusively (never through a link) and "
     "removed at once"},
    {"platform/dialogs/QtDialogProvider.cpp", "names a file a library writes itself",
     "preselects the PDF file in the printer dialog; that printer never prints, the runtime writer writes the file"},
};

bool allowed(const std::string& file, const Finding& finding)
{
    return std::any_of(std::begin(AllowedWriters), std::end(AllowedWriters), [&](const Allowed& place) {
        // Both the file and, unless kind is nullptr, the kind must match exactly.
        return file == place.file && (place.kind == nullptr || finding.kind == place.kind);
    });
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Kinds in the order found: statement by statement, the plain rules first, then the flag, C file,
// device, drawing and image checks.
std::vector<std::string> kindsIn(const std::string& source)
{
    std::vector<std::string> kinds;
    for (const Finding& finding : ownWriters(source))
        kinds.push_back(finding.kind);
    return kinds;
}

using Kinds = std::vector<std::string>;

// The scan itself: what it must see, across lines and around comments, and
// what it must leave alone.
TEST(OwnWriters, TheScanSeesAWriterHoweverItIsSpelt)
{
    struct Case {
        const char* source;
        Kinds kinds;
    };
    const Case cases[] = {
        {"std::ofstream out(path);", {"output file stream"}},
        {"auto out = std::make_unique<std::ofstream>(\n    path,\n    std::ios::binary);", {"output file stream"}},
        {"std::fstream both(path);", {"file stream that writes"}},
        {"std::ifstream in(path, std::ios::in | std::ios::out);", {"file stream that writes"}},
        {"std::ifstream in(path, std::ios::binary);", {}},
        {"QSaveFile file(path);", {"QSaveFile"}},
        {"QFile file(path);\nif (!file.open(QIODevice::WriteOnly\n               | QIODevice::Text)) return;",
         {"device opened for writing"}},
        {"file->open(QIODeviceBase::Append);", {"device opened for writing"}},
        {"QFile(path).open(QFile::ReadWrite);", {"device opened for writing"}},
        {"QFile file(path); file.open(QIODevice::ReadOnly);", {}},
        {"QBuffer bytes; bytes.open(QIODevice::WriteOnly);", {}},
        {"std::FILE* f = std::fopen(path.c_str(),\n \"ab\");", {"C file opened for writing"}},
        {"std::FILE* f = fopen(path, \"r+\");", {"C file opened for writing"}},
        {"std::FILE* f = fopen(path, mode);", {"C file opened for writing"}},
        {"std::FILE* f = std::fopen(path.c_str(), \"rb\");", {}},
        {"const int fd = ::open(path.c_str(),\n    O_WRONLY | O_CREAT, 0644);", {"open for writing"}},
        {"const int fd = open(path, O_RDONLY | O_CLOEXEC);", {}},
        {"const int fd = runtime::openForWriting(path, O_WRONLY | O_APPEND | O_CREAT);", {}},
        {"creat(path, 0644);", {"creat"}},
        {"QFile::copy(from, to);", {"copies onto a file"}},
        {"image.save(path, \"PNG\");", {"image saved to a file"}},
        {"QImage image; image.save(path);", {"image saved to a file"}},
        {"QBuffer bytes; image.save(&bytes, \"JPG\", 100);", {}},
        {"widget->grab().save(path);", {"image saved to a file"}},
        {"QBuffer bytes; widget->grab().toImage().save(&bytes);", {}},
        {"painter.save(); settings.save(); report.save(shell, \"T_Scoring\", \"GoScoring\");", {}},
        {"QPdfWriter writer(path);", {"drawing written to a file"}},
        {"QBuffer bytes; QPdfWriter writer(&bytes);", {}},
        {"auto writer = std::make_unique<QPdfWriter>(path);", {"drawing written to a file"}},
        {"printer.setOutputFileName(path);", {"names a file a library writes itself"}},
        {"sqlite3_open_v2(name.c_str(), &db, flags, nullptr);", {"SQLite open"}},
        // Mentions only: in comments, texts and includes.
        {"// std::ofstream out(path);\n/* fopen(path, \"w\") */ int x = 1;", {}},
        {"#include <fstream>\nconst char* told = \"std::ofstream and O_CREAT\";", {}},
        {"const char* raw = R\"(QSaveFile \" O_CREAT)\"; int big = 1'000;", {}},
        {"char quote = '\"'; std::ofstream out(path);", {"output file stream"}},
    };
    // The source is added to the message, so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(kindsIn(c.source), c.kinds) << c.source;
}

TEST(OwnWriters, NoSourceOpensAFileForWritingOutsideTheGuardedWriters)
{
    // GEARSUITE_SOURCE_DIR is the root the listed folders lie under.
    const fs::path root(GEARSUITE_SOURCE_DIR);
    std::ostringstream told;
    std::vector<std::string> allowancesUsed;
    int scanned = 0;
    for (const char* folder :
         {"design_program", "drawing_program", "registry_component", "automation_interface", "platform"}) {
        // ASSERT ends the test, so a missing folder fails instead of scanning less.
        ASSERT_TRUE(fs::is_directory(root / folder)) << (root / folder);
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                (extension != ".cpp" && extension != ".h" && extension != ".cc" && extension != ".hpp"))
                continue;
            ++scanned;
            // generic_string writes '/' on every platform, so the path compares equal with the
            // entries of AllowedWriters.
            const std::string file = entry.path().lexically_relative(root).generic_string();
            for (const Finding& finding : ownWriters(fileText(entry.path()))) {
                if (allowed(file, finding)) {
                    // Allowed findings are recorded so the last check can tell each allowance was
                    // needed.
                    allowancesUsed.push_back(file + "|" + finding.kind);
                    continue;
                }
                told << file << ":" << finding.line << ": " << finding.kind << ": " << finding.statement << "\n";
            }
        }
    }
    // Guards against a wrong root, where the scan would pass having read nothing.
    EXPECT_GT(scanned, 0) << "no source was read";
    EXPECT_EQ(told.str(), "") << "write through runtime::openForWriting, AppendedFile or AtomicFile instead";
    // An allowance that no longer matches anything is taken out, not kept for a writer to come.
    for (const Allowed& place : AllowedWriters) {
        const bool used = std::any_of(allowancesUsed.begin(), allowancesUsed.end(), [&](const std::string& use) {
            // The "|" keeps one file from matching another whose path starts with it; a nullptr
            // kind matches any use of the file.
            return use.starts_with(std::string(place.file) + "|") &&
                   (place.kind == nullptr || use == std::string(place.file) + "|" + place.kind);
        });
        EXPECT_TRUE(used) << place.file << " is allowed, yet writes nothing by itself";
    }
}

} // namespace
