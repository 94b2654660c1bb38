/*
 * Helpers that the report printouts share: they name the design's file, escape data text for the
 * printer's markup, tidy version and date text, and tell the user in a message box when a printout
 * failed.
 */
#include "outputs/PrintedTexts.h"

#include "outputs/ReportHost.h"

#include "dialogs/DialogTypes.h"
#include "dialogs/MessageBox.h"
#include "runtime/RuntimeError.h"

#include <QLocale>
#include <QStringList>

namespace cindrel::outputs::printed {

std::string designFileName(ReportHost& host, bool withExtension)
{
    // The active name is read once with both flags set, only to test for the new design. When it
    // is empty, equals the host's default file name or equals the fixed default-design literal,
    // the result is empty.
    const std::string active = host.ActiveFileName(true, true);
    if (active.empty() || active == host.DefaultFileName() || active == "Cindrel.def")
        return {};
    // The name is read a second time with the caller's extension choice and the second flag
    // cleared.
    return host.ActiveFileName(withExtension, false);
}

std::string designFileNameOrUnsaved(ReportHost& host)
{
    const std::string name = designFileName(host, true);
    // The fallback text is chosen here, so callers never receive an empty name.
    return name.empty() ? std::string("not saved") : name;
}

std::string plain(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // A backslash goes in front of each backslash and brace, so "a{b}" becomes "a\{b\}". Every
    // other character passes unchanged.
    for (char c : text) {
        if (c == '\\' || c == '{' || c == '}')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string cellPlain(std::string text)
{
    // Each character is replaced one for one, so "a|b\nc" becomes "a/b c" before the markup
    // escaping.
    for (char& c : text)
        if (c == '|')
            c = '/';
        else if (c == '\r' || c == '\n')
            c = ' ';
    return plain(text);
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // scanned again. For example, replaceAll("aa", "a", "ba") gives "baba".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string versionNumbers(const std::string& version)
{
    std::string result;
    // Each dot-separated part is trimmed and read as an integer. "01" is read as 1, and a part
    // that is not a number, such as "b", is kept as trimmed text.
    for (const QString& part : q(version).split(u'.')) {
        bool ok = false;
        const long long number = part.trimmed().toLongLong(&ok);
        if (!result.empty())
            result += '.';
        result += ok ? std::to_string(number) : part.trimmed().toStdString();
    }
    return result;
}

QString printedStamp(const QDateTime& now)
{
    // The C locale gives English month names and AM/PM markers whatever the user's locale is.
    const QLocale english = QLocale::c();
    return QStringLiteral("Printed ") + english.toString(now.date(), QStringLiteral("MMMM d, yyyy")) +
           QStringLiteral(" - ") + english.toString(now.time(), QStringLiteral("h:mm AP"));
}

void tellNotPrinted(const std::string& what, const std::exception& error)
{
    const auto [number, description] = runtime::errorTextOf(error);
    // When the error carries no text of its own, the standard description for its number is used.
    const std::string why = description.empty() ? runtime::errorDescription(number) : description;
    dialogs::messageBox(q(what + " was not printed.\r\n\r\n" + why),
                        dialogs::OKOnly | dialogs::IconExclamation, QStringLiteral("Print"));
}

} // namespace cindrel::outputs::printed
