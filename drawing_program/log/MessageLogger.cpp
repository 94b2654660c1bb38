/*
 * Builds message-window lines from up to five labelled parts and appends each line to the window's
 * text. LogMessage and reportError drop a line when the off switch says so; LogNotice always shows
 * it.
 */
#include "log/MessageLogger.h"

namespace vantrope {

std::string messageLine(std::string_view module, std::string_view routine, std::string_view messNum,
                        std::string_view description, std::string_view extra)
{
    std::string line = "\r\n";
    auto part = [&line](std::string_view label, std::string_view text) {
        // An empty part is skipped along with its label: module "clsMesh", empty routine and
        // messNum "9" give "\r\nModule; clsMesh, Mess#9".
        if (text.empty())
            return;
        line += label;
        line += text;
    };
    part("Module; ", module);
    part(", Routine; ", routine);
    part(", Mess#", messNum);
    part(", Description; ", description);
    part(", ", extra);
    return line;
}

std::string asSentence(std::string_view text)
{
    std::string sentence(text);
    // Trailing spaces and commas go first, so "bad input, " becomes "bad input." and an empty text
    // stays empty.
    while (!sentence.empty() && (sentence.back() == ' ' || sentence.back() == ','))
        sentence.pop_back();
    if (!sentence.empty() && sentence.back() != '.' && sentence.back() != '!' && sentence.back() != '?')
        sentence += '.';
    return sentence;
}

void MessageLogger::LogMessage(std::string_view module, std::string_view routine, std::string_view messNum,
                               std::string_view description, std::string_view extra)
{
    // With no callback set, every message is shown.
    if (messagesOff_ && messagesOff_())
        return;
    show(messageLine(module, routine, messNum, description, extra));
}

void MessageLogger::LogNotice(std::string_view module, std::string_view description)
{
    show(messageLine(module, "", "", description, ""));
}

void MessageLogger::show(const std::string& line)
{
    window_.showMessages();
    window_.setText(window_.text() + line);
}

} // namespace vantrope
